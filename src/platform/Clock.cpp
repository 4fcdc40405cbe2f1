#include "Clock.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_mutex;
QDateTime g_fixed;
} // namespace

QDateTime Clock::now()
{
    std::lock_guard lock(g_mutex);
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::fix(const QDateTime &moment)
{
    std::lock_guard lock(g_mutex);
    g_fixed = moment;
}

void Clock::release()
{
    std::lock_guard lock(g_mutex);
    g_fixed = QDateTime();
}

bool Clock::isFixed()
{
    std::lock_guard lock(g_mutex);
    return g_fixed.isValid();
}
