#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {
std::mutex g_mutex;
QString g_programDir;
} // namespace

QString Paths::programDir()
{
    std::lock_guard lock(g_mutex);
    if (!g_programDir.isEmpty())
        return g_programDir;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void Paths::setProgramDir(const QString &dir)
{
    std::lock_guard lock(g_mutex);
    g_programDir = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString Paths::toNative(const QString &windowsName)
{
    QString s = windowsName;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString Paths::findCaseInsensitive(const QString &dir, const QString &name)
{
    const QDir d(dir);
    if (d.exists(name))
        return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                            | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

QString Paths::resolve(const QString &windowsName)
{
    const QString native = toNative(windowsName);
    const bool trailingSlash = native.endsWith(QLatin1Char('/'));
    QString base;
    QString rest = native;
    if (QDir::isAbsolutePath(native)) {
        base = QStringLiteral("/");
        rest = native.mid(1);
    } else {
        base = programDir();
    }
    QString path = base;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString found = (part == QLatin1String(".") || part == QLatin1String(".."))
                            ? part
                            : findCaseInsensitive(path, part);
        if (found.isEmpty())
            found = part;
        path = QDir(path).filePath(found);
    }
    if (trailingSlash && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString Paths::userDataDir()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Telmarune");
}
