/*
 * Fixing a moment pins now() and today() to it, and release() hands both back to the live system
 * clock.
 */
#include "Clock.h"

#include <gtest/gtest.h>

TEST(Clock, TestsFixItAndReleaseIt)
{
    const QDateTime moment(QDate(2011, 10, 15), QTime(9, 30));
    Clock::fix(moment);
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::now(), moment);
    EXPECT_EQ(Clock::today(), QDate(2011, 10, 15));

    Clock::release();
    EXPECT_FALSE(Clock::isFixed());
    // After release, now() must track the system time within a minute of slack.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(Clock::today(), Clock::now().date());
}
