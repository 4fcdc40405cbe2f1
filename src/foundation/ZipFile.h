#pragma once

#include <QString>

// gzip of one file, for the uploads to the online service.
namespace ZipFile {

// The name the gzip copy of a file gets: the extension replaced by ".gz"
// ("remessa.txt" -> "remessa.gz"), or ".gz" appended when there is none.
QString nomeCompactado(const QString &fileName);

// Writes the gzip copy of the file beside it (level 6, the file's name stored in
// the header), overwriting an older one, and shows the progress on the main
// window's bar. On failure answers false with the reason in erro; a cut copy never
// takes the place of the ".gz" file.
bool CompressFile(const QString &fileName, QString *erro = nullptr);

} // namespace ZipFile
