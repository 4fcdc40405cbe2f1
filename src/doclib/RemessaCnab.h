#pragma once

// The remittance file of a document of kind 12: the document's variables become one
// title per item and the bank's own remittance writer (GerarRemessa of its bank
// class) writes the lines. The names read are those the remittance dialog sets.

#include "KxXmlPadrao.h"

#include <QByteArrayList>
#include <QString>

namespace RemessaCnab {

// The lines of the file. Throws rkCobranca::Erro when the bank has no remittance
// writer or refuses a title, ConversionError for an amount or date it cannot read.
QByteArrayList Linhas(const TKxXmlPadrao::Documento &documento);

// The file's name: the document's "nomearquivo", else "CB" + ddMMyy of today +
// the remittance number in six digits + ".REM".
QString NomeArquivo(const TKxXmlPadrao::Documento &documento);

// Writes the lines, each closed by CR LF, into the document's "diretorio" (created
// when missing) and answers the full name. Nothing is left behind on failure: the
// file is written whole or not at all (KxError).
QString Gravar(const TKxXmlPadrao::Documento &documento);

} // namespace RemessaCnab
