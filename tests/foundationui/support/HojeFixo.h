#pragma once

#include "Clock.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

// Window tests on a fixed day, 17/05/2012, with a clean scripted dialog layer.
class HojeFixo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        Clock::fix(QDateTime(QDate(2012, 5, 17), QTime(10, 0)));
    }
    void TearDown() override { Clock::release(); }
};
