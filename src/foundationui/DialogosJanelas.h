#pragma once

#include "QtDialogs.h"

// The dialog layer the program installs: message and file boxes from Qt, the date,
// text, number, month, period and year boxes from the common windows.
class DialogosJanelas final : public QtDialogs
{
public:
    std::optional<QString> input(const QString &caption, const QString &prompt,
                                 const QString &initial) override;
    std::optional<QDate> date(const QString &caption, const QDate &initial) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool password,
                                     const QString &accepted) override;
    std::optional<int> number(const QString &caption, const QString &prompt, int value,
                              int maximum, int minimum) override;
    std::optional<Period> period(const QString &title) override;
    std::optional<QDate> month(const QString &title, const QDate &initial) override;
    std::optional<int> year(const QString &title, int initial) override;

    // Installs the one instance for the whole run.
    static void instalar();
};
