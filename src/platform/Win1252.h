#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 at every boundary (database, files, bank files), QString inside.
// Qt 6 has no codec for it, so this one is ours: Latin-1 plus the 0x80-0x9F block.
// Every byte round-trips; the five bytes Windows leaves unassigned map to the C1
// control of the same number.
namespace Win1252 {

QString toUnicode(const QByteArray &bytes);
QString toUnicode(const char *bytes);
// Characters outside the code page become '?'.
QByteArray fromUnicode(const QString &text);
// True when every character of the text has a byte in the code page.
bool canEncode(const QString &text);

} // namespace Win1252
