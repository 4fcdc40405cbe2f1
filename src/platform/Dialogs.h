#pragma once

#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

// The one way the system asks or tells the user something. The program installs
// the Qt implementation; tests install a scripted one that answers from a queue,
// so no test ever blocks on a window. Domain code uses it too where a data class
// shows a message or a busy cursor, without including a widget header.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button {
        NoButton = 0x0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
        YesToAll = 0x80,
        NoToAll = 0x100,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~Dialogs();

    // A message box: returns the button pressed (Cancel, or No when there is no
    // Cancel, when the box is closed without a choice).
    virtual Button message(const QString &caption, const QString &text, Icon icon,
                           Buttons buttons, Button defaultButton) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &initial) = 0;
    // File and folder pickers; an empty text when cancelled. filter as Qt writes it.
    virtual QString openFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // Several files at once; empty when cancelled. Without an override of its
    // own an implementation answers the one file of openFileName.
    virtual QStringList openFileNames(const QString &caption, const QString &dir,
                                      const QString &filter);
    virtual QString saveFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString directory(const QString &caption, const QString &dir) = 0;
    // A date; nullopt when cancelled.
    virtual std::optional<QDate> date(const QString &caption, const QDate &initial) = 0;
    // The hourglass around long work; calls nest.
    virtual void setBusy(bool busy) = 0;

    // The common input boxes and period choices. Each falls back on the plain
    // entries above, so a layer that answers those answers these too.
    // A text: with password the typed characters are hidden; when accepted is not
    // empty only its characters can be typed. nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial, bool password,
                                             const QString &accepted);
    // A whole number from minimum to maximum; a blank answer is the value given.
    virtual std::optional<int> number(const QString &caption, const QString &prompt, int value,
                                      int maximum, int minimum);
    // A period of days, asked as its first and its last day.
    struct Period
    {
        QDateTime start;
        QDateTime end;
    };
    virtual std::optional<Period> period(const QString &title);
    // A month, answered as its first day.
    virtual std::optional<QDate> month(const QString &title, const QDate &initial);
    // A year.
    virtual std::optional<int> year(const QString &title, int initial);

    // The installed implementation. Without one installed, the Qt one is used.
    static Dialogs &instance();
    // Takes no ownership; nullptr brings back the default.
    static void install(Dialogs *dialogs);

    // Short forms the whole system uses.
    static void information(const QString &text, const QString &caption = QString());
    static void warning(const QString &text, const QString &caption = QString());
    static void error(const QString &text, const QString &caption = QString());
    // Yes/No question: true for Yes.
    static bool confirm(const QString &text, const QString &caption = QString(),
                        Button defaultButton = Yes);
    // Yes/No/Cancel question.
    static Button ask(const QString &text, const QString &caption = QString());
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialogs::Buttons)

// Keeps the busy cursor for the life of a scope, whatever path leaves it.
class BusyCursor
{
public:
    BusyCursor() { Dialogs::instance().setBusy(true); }
    ~BusyCursor() { Dialogs::instance().setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
