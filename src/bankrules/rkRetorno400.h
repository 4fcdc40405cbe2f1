#pragma once

// Steps the CNAB 400 return readers share: opening the file, and the amounts every
// detail line carries at the same positions.

#include "rkCobranca.h"

#include <QString>

namespace rkRetorno400 {

// Clears the batch's titles and checks the first line: none ("O retorno está vazio"),
// not 400 characters (Layout becomes lcInvalido), not a collection return (`sufixo`
// follows the file name in the message) or of another bank. Layout is lcCNAB400
// from the length check on.
void AbrirRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas, const QByteArray &codigo,
                  const QByteArray &nome, const QString &sufixo);

// The six amounts of a detail line, read strictly: document 153, IOF 215, abatement
// 228, discount 241, interest 267 and other credits 280 (trimmed), 13 digits of cents each.
void LerValores(const QByteArray &linha, TrkTitulo &titulo);

} // namespace rkRetorno400
