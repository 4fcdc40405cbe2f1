#pragma once

// What the report classes share: reading a resolved parameter, the title block
// with the company's name and footer, writing one cell, and showing an
// operation's error without stopping the report.

#include "KxRelatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDadosSeguranca;
class TcustomDados;
class TGenericoGlobalInfo;

namespace RelatorioApoio {

// The value of name=value in the resolved parameters; names compare without
// regard to case and the first line wins.
QString valor(const QStringList &params, const QString &nome);
// A date parameter (dd/mm/yyyy); the date 0 for an empty or bad one.
QDate data(const QStringList &params, const QString &nome);

// The user of the session, null without one.
TDadosSeguranca *usuario(TGenericoGlobalInfo *sessao);

// Fills the company's reference name (its full name with nomeCompleto) and the
// footer of company 1 into the builder's configuration, then writes the title
// block.
void tituloAdd(TKxRelatorio &rel, TGenericoGlobalInfo *sessao, bool nomeCompleto = false);

// Adds one cell to the current row.
void celula(TKxRelatorio &rel, const QString &texto, int largura,
            int alinhamento = TKxColuna::Esquerda, const QString &estilo = QString());
// Closes the current row with the style given.
void linha(TKxRelatorio &rel, const QString &estilo = QString());

// Shows the "msg_erro" of an operation's result in an error box; answers
// whether the operation failed.
bool mostrarErro(const QStringList &resultado);

// A customer's code: its identifier ST_SINCRO_SAC when not blank, else its id.
QString codigoSacado(TcustomDados &d, const QString &colunaId = QStringLiteral("ID_SACADO_SAC"));

// dd/mm/yy, as the subtitles show dates.
QString dataCurta(const QDate &d);

} // namespace RelatorioApoio
