#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
ScriptedDialogs *g_current = nullptr;

// Resets the scripted dialogs before each test, so one test's leftovers never
// answer another's questions.
class ResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (g_current)
            g_current->reset();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (g_current && g_current->pending())
            ADD_FAILURE() << "Respostas roteirizadas não usadas ao fim do teste";
    }
};
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    g_current = this;
    static bool listening = false;
    if (!listening) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
        listening = true;
    }
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (g_current == this)
        g_current = nullptr;
}

ScriptedDialogs &ScriptedDialogs::current()
{
    return *g_current;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Asked &a : m_asked)
        out << a.text;
    return out;
}

void ScriptedDialogs::reset()
{
    m_answers.clear();
    m_asked.clear();
    m_busy = 0;
    m_autoOk = true;
    m_whileAsked = {};
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::next(const Asked &asked)
{
    m_asked.append(asked);
    if (m_whileAsked)
        std::exchange(m_whileAsked, {})();
    if (m_answers.empty()) {
        ADD_FAILURE() << "Diálogo sem resposta roteirizada: " << asked.caption.toStdString()
                      << " / " << asked.text.toStdString();
        return std::nullopt;
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

Dialogs::Button ScriptedDialogs::message(const QString &caption, const QString &text, Icon icon,
                                         Buttons buttons, Button)
{
    Asked asked{Kind::Message, caption, text, icon, buttons};
    if (m_autoOk && buttons == Buttons(Ok)) {
        m_asked.append(asked);
        return Ok;
    }
    const auto a = next(asked);
    if (a && std::holds_alternative<Button>(*a))
        return std::get<Button>(*a);
    if (a && !std::holds_alternative<Cancelled>(*a))
        ADD_FAILURE() << "Resposta de tipo errado para a mensagem: " << text.toStdString();
    return buttons.testFlag(Cancel) ? Cancel : (buttons.testFlag(No) ? No : Ok);
}

QString ScriptedDialogs::pickText(Kind kind, const QString &caption, const QString &text)
{
    const auto a = next(Asked{kind, caption, text, Icon::None, {}});
    if (a && std::holds_alternative<QString>(*a))
        return std::get<QString>(*a);
    if (a && !std::holds_alternative<Cancelled>(*a))
        ADD_FAILURE() << "Resposta de tipo errado para: " << caption.toStdString();
    return {};
}

std::optional<QString> ScriptedDialogs::input(const QString &caption, const QString &prompt,
                                              const QString &)
{
    const auto a = next(Asked{Kind::Input, caption, prompt, Icon::None, {}});
    if (a && std::holds_alternative<QString>(*a))
        return std::get<QString>(*a);
    return std::nullopt;
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &, const QString &)
{
    return pickText(Kind::OpenFile, caption, QString());
}

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &, const QString &)
{
    return pickText(Kind::SaveFile, caption, QString());
}

QString ScriptedDialogs::directory(const QString &caption, const QString &)
{
    return pickText(Kind::Directory, caption, QString());
}

std::optional<QDate> ScriptedDialogs::date(const QString &caption, const QDate &initial)
{
    return m_dates ? m_dates(caption, initial) : scriptedDate(caption);
}

std::optional<QDate> ScriptedDialogs::scriptedDate(const QString &caption)
{
    const auto a = next(Asked{Kind::Date, caption, QString(), Icon::None, {}});
    if (a && std::holds_alternative<QDate>(*a))
        return std::get<QDate>(*a);
    return std::nullopt;
}

void ScriptedDialogs::setBusy(bool busy)
{
    m_busy += busy ? 1 : -1;
}
