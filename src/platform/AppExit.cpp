#include "AppExit.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdlib>

namespace {

class RealExit final : public AppExit
{
public:
    void terminate() override
    {
        // Queued, so that a request made before the loop started still ends it.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    void halt(int code) override { std::exit(code); }
};

RealExit g_real;
AppExit *g_installed = nullptr;

} // namespace

AppExit::~AppExit() = default;

AppExit &AppExit::instance()
{
    return g_installed ? *g_installed : static_cast<AppExit &>(g_real);
}

void AppExit::install(AppExit *exit)
{
    g_installed = exit;
}
