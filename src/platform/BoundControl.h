#pragma once

#include <QString>

class QObject;

// What the parameter sets need of an input control they take a value from:
// its kind, text and the light-yellow painting of a field that is missing or
// invalid. Code without widgets reaches controls only through this class.
//
// Kinds: an edit is a QLineEdit (or a QTextEdit/QPlainTextEdit); a combo box a
// QComboBox; a date edit a QDateTimeEdit, or a QLineEdit whose property
// "kxDateEdit" is true (the typed dd/mm/yyyy fields of the windows).
class BoundControl
{
public:
    enum class Kind { Other, Edit, ComboBox, DateEdit };

    explicit BoundControl(QObject *control);

    Kind kind() const { return m_kind; }
    // The control's object name.
    QString name() const;
    // The text shown (edits and date edits); for a combo box every item, one a line.
    QString text() const;
    // A combo box with an entry chosen; other kinds answer whether text() is not blank.
    bool hasSelection() const;
    // Maximum length of an edit; 0 when the edit has no limit (or for other kinds).
    int maxLength() const;
    // Light yellow for a missing or invalid field, else the window colour.
    void paint(bool missing);

    // The light yellow of missing fields.
    static const char *missingColorName() { return "#ffffc6"; }

private:
    QObject *m_control;
    Kind m_kind;
};
