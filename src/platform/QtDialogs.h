#pragma once

#include "Dialogs.h"

// The real dialogs: Qt message boxes, input dialog, file dialogs and a calendar.
// The program installs a descendant whose date and input boxes are its own windows.
class QtDialogs : public Dialogs
{
public:
    Button message(const QString &caption, const QString &text, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    std::optional<QString> input(const QString &caption, const QString &prompt,
                                 const QString &initial) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &dir,
                              const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<QDate> date(const QString &caption, const QDate &initial) override;
    void setBusy(bool busy) override;
};
