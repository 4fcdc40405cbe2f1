#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now". Tests fix it; the program never does.
class Clock
{
public:
    static QDateTime now();
    static QDate today();

    static void fix(const QDateTime &moment);
    static void release();
    static bool isFixed();
};
