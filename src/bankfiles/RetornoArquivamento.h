#pragma once

// The archive of processed return files: one folder per company under the
// program's folder, the files renamed by the date of their header.

#include <QString>

namespace RetornoArquivamento {

// <program folder>/processados/<company CNPJ text>/
QString pastaProcessados(const QString &cnpj);

// "MM-DD" from the date of the file's header, today's when the layout has none.
QString nomeBase(const QString &arquivo);

// Moves the file into the folder as <nomeBase>-<n>.ret with the first free n.
// A file already in the folder stays. When the copy fails the user is told and
// the original is kept; the answer is the archived name, or empty.
QString arquivarRetorno(const QString &arquivo, const QString &pasta);

} // namespace RetornoArquivamento
