#pragma once

// Stands in for the program's way out while a test drives its windows: the
// requests to end are counted instead of ending the process.

#include "AppExit.h"

class SaidaRegistrada final : public AppExit
{
public:
    SaidaRegistrada() { AppExit::install(this); }
    ~SaidaRegistrada() override
    {
        AppExit::clearTerminationRequest();
        AppExit::install(nullptr);
    }
    void terminate() override { ++pedidos; }
    void halt(int) override { ++pedidos; }
    int pedidos = 0;
};
