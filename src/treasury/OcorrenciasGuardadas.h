#pragma once

// Which periods of recurring templates already have their stored occurrence. A row
// linked to its template (ID_ORIGEMVIRTUAL_MOV) stands for the month of the date it
// was stored for (DT_VENCIMENTOORIGINAL_MOV), however it was saved (FL_VIRTUAL_MOV
// empty or 0), and whatever its due date or settlement date became since: the
// cash book, the balance, the end of a template and the storing of an occurrence
// all ask here, so that no period is computed beside its stored row.

#include <QDate>
#include <QSet>
#include <QString>

class ConexaoDados;

namespace OcorrenciasGuardadas {

// The condition on CONTABANCO_MOV that makes a row a stored occurrence.
QString condicao();

// The date whose month such a row stands for.
QString dataDoPeriodo();

// The same, for the template's occurrence of the month of mes.
QString condicaoDoMes(const QString &idModelo, const QDate &mes);

// The keys (Recorrencia::chave) of the stored occurrences standing for a month
// from the month of de (invalid: from the first one) to the month of ate.
QSet<QString> chaves(ConexaoDados *conexao, const QDate &de, const QDate &ate);

// The last date the template's stored occurrences stand for; invalid without any.
QDate ultimaData(ConexaoDados *conexao, const QString &idModelo);

} // namespace OcorrenciasGuardadas
