#pragma once

#include <QString>

// The program's folder and the Windows-style relative names used throughout
// ("DB\", "TEMP\", "relatorios\temp\"): they live under the program's folder with
// '/', and an existing entry is found whatever its letter case.
class Paths
{
public:
    // The folder beside the executable, unless a test or the command line set another.
    static QString programDir();
    static void setProgramDir(const QString &dir);

    // "DB\Nova_empresa.GDB" -> <programDir>/DB/Nova_empresa.GDB. Absolute names stay.
    // Each existing component is matched without regard to case; missing ones are
    // kept as written.
    static QString resolve(const QString &windowsName);

    // Backslashes to slashes, nothing else.
    static QString toNative(const QString &windowsName);

    // Finds an existing entry of the folder whose name equals the given one without
    // regard to case; empty when there is none.
    static QString findCaseInsensitive(const QString &dir, const QString &name);

    // Where the maker's per-user data lives (debug log, settings of helpers):
    // $XDG_DATA_HOME/Telmarune or ~/.local/share/Telmarune.
    static QString userDataDir();
};
