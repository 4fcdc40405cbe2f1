#include "Dialogs.h"

#include "QtDialogs.h"

#include <QCoreApplication>

namespace {
Dialogs *g_installed = nullptr;

QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? QStringLiteral("ReDararorara") : caption;
}
} // namespace

Dialogs::~Dialogs() = default;

QStringList Dialogs::openFileNames(const QString &caption, const QString &dir, const QString &filter)
{
    const QString arquivo = openFileName(caption, dir, filter);
    return arquivo.isEmpty() ? QStringList() : QStringList{arquivo};
}

Dialogs &Dialogs::instance()
{
    if (g_installed)
        return *g_installed;
    static QtDialogs qtDialogs;
    return qtDialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installed = dialogs;
}

void Dialogs::information(const QString &text, const QString &caption)
{
    instance().message(captionOr(caption), text, Icon::Information, Ok, Ok);
}

void Dialogs::warning(const QString &text, const QString &caption)
{
    instance().message(captionOr(caption), text, Icon::Warning, Ok, Ok);
}

void Dialogs::error(const QString &text, const QString &caption)
{
    instance().message(captionOr(caption), text, Icon::Error, Ok, Ok);
}

bool Dialogs::confirm(const QString &text, const QString &caption, Button defaultButton)
{
    return instance().message(captionOr(caption), text, Icon::Question, Buttons(Yes) | No,
                              defaultButton)
           == Yes;
}

Dialogs::Button Dialogs::ask(const QString &text, const QString &caption)
{
    return instance().message(captionOr(caption), text, Icon::Question,
                              Buttons(Yes) | No | Cancel, Yes);
}
