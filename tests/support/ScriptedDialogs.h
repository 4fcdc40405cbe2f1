#pragma once

#include "Dialogs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <deque>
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
};
