#pragma once

#include "Dialogs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <deque>
#include <utility>
#include <functional>
#include <variant>

// The dialog layer for tests: answers from a queue and records every question.
// Asked with nothing queued, it fails the running test and answers Cancel.
// test_main installs one for the whole run; a test reaches it with current().
class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Directory, Date };

    struct Asked
    {
        Kind kind;
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons;
    };

    // One queued answer: a button for a message box, a text for input/file/folder
    // pickers, a date, or Cancelled for any of them.
    struct Cancelled {};
    using Answer = std::variant<Button, QString, QDate, Cancelled>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    static ScriptedDialogs &current();

    void answer(Answer a) { m_answers.push_back(std::move(a)); }
    // Runs once while the next question that takes a scripted answer is open, before
    // it is answered: what another clerk does while this one reads it.
    void whileNextAsked(std::function<void()> acao) { m_whileAsked = std::move(acao); }
    // Message boxes with only an OK button are answered by themselves.
    void setAutoOk(bool on) { m_autoOk = on; }

    const QList<Asked> &asked() const { return m_asked; }
    QStringList texts() const;
    // The last text shown, empty when nothing was asked.
    QString lastText() const { return m_asked.isEmpty() ? QString() : m_asked.last().text; }
    int busyDepth() const { return m_busy; }
    bool pending() const { return !m_answers.empty(); }
    // Clears questions, answers and the busy count (each test starts clean).
    void reset();

    // Date questions go to a responder while the returned guard lives: the program's
    // own date window, or a test that looks at the program while the date is asked
    // and then answers from the script through scriptedDate().
    using DateResponder = std::function<std::optional<QDate>(const QString &caption, const QDate &initial)>;
    class DateGuard
    {
    public:
        explicit DateGuard(ScriptedDialogs &d, DateResponder r) : m_d(d), m_before(std::exchange(d.m_dates, std::move(r))) {}
        ~DateGuard() { m_d.m_dates = std::move(m_before); }
        DateGuard(const DateGuard &) = delete;
        DateGuard &operator=(const DateGuard &) = delete;

    private:
        ScriptedDialogs &m_d;
        DateResponder m_before;
    };
    [[nodiscard]] DateGuard datesThrough(DateResponder responder) { return DateGuard(*this, std::move(responder)); }
    // The next scripted answer to a date question, recorded as asked.
    std::optional<QDate> scriptedDate(const QString &caption);

    Button message(const QString &caption, const QString &text, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    std::optional<QString> input(const QString &caption, const QString &prompt,
                                 const QString &initial) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<QDate> date(const QString &caption, const QDate &initial) override;
    void setBusy(bool busy) override;

private:
    std::optional<Answer> next(const Asked &asked);
    QString pickText(Kind kind, const QString &caption, const QString &text);

    std::deque<Answer> m_answers;
    QList<Asked> m_asked;
    int m_busy = 0;
    bool m_autoOk = true;
    DateResponder m_dates;
    std::function<void()> m_whileAsked;
};
