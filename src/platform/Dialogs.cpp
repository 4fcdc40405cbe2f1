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

std::optional<QString> Dialogs::inputText(const QString &caption, const QString &prompt,
                                          const QString &initial, bool, const QString &accepted)
{
    auto text = input(caption, prompt, initial);
    if (text && !accepted.isEmpty()) {
        QString kept;
        for (const QChar c : *text)
            if (accepted.contains(c))
                kept += c;
        text = kept;
    }
    return text;
}

std::optional<int> Dialogs::number(const QString &caption, const QString &prompt, int value,
                                   int maximum, int minimum)
{
    const auto text = input(caption, prompt, QString::number(value));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int n = text->trimmed().toInt(&ok);
    if (!ok)
        return value;
    return qBound(minimum, n, maximum);
}

std::optional<Dialogs::Period> Dialogs::period(const QString &title)
{
    const auto start = date(title, QDate());
    if (!start)
        return std::nullopt;
    const auto end = date(title, *start);
    if (!end)
        return std::nullopt;
    return Period{QDateTime(*start, QTime(0, 0)), QDateTime(*end, QTime(0, 0))};
}

std::optional<QDate> Dialogs::month(const QString &title, const QDate &initial)
{
    const auto d = date(title, initial);
    if (!d)
        return std::nullopt;
    return QDate(d->year(), d->month(), 1);
}

std::optional<int> Dialogs::year(const QString &title, int initial)
{
    return number(title, title, initial, 3000, 1900);
}
