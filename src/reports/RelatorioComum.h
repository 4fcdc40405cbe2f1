#pragma once

// What the report classes share: reading the resolved parameters by name, writing
// one cell or row in a line, and the title block with the company's name and
// footer. Report classes stay small: they only hold their SQL and their rows.

#include "KxRelatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>

class ConexaoDados;
class TcustomDados;
class TEmpresa;
class TGenericoGlobalInfo;

namespace RelatorioComum {

// The value of the name=value line of that name (any case); "" when absent.
QString valor(const QStringList &params, const QString &nome);
// "1" or "SIM" in any case.
bool sim(const QStringList &params, const QString &nome);
// The digits of the value ("1. Cliente" is 1).
int inteiro(const QStringList &params, const QString &nome);
// The short date format; anything else raises ConversionError.
QDate data(const QStringList &params, const QString &nome);

// The session's company and connection; without a session, none and the shared one.
struct Sessao
{
    explicit Sessao(TGenericoGlobalInfo *sessao);
    TEmpresa *empresa = nullptr;
    ConexaoDados *conexao = nullptr;
    QString nomeRef() const;
    int idEmpresa() const;
};

// The title block: the company's reference name and the footer of company 1 come
// from the session; the other texts from the caller.
void titulo(TKxRelatorio &rel, const Sessao &sessao, const QString &titulo, const QString &tituloC,
            const QString &codigo, const QString &subtitulo);

// One cell.
void coluna(TKxRelatorio &rel, int largura, const QString &texto,
            int alinhamento = TKxColuna::Esquerda, bool negrito = false);
void dinheiro(TKxRelatorio &rel, int largura, Currency valor, bool negrito = false);
// Closes the row with its style.
void linha(TKxRelatorio &rel, const QString &estilo = QString());
// A row of one empty cell of width 100.
void linhaVazia(TKxRelatorio &rel, const QString &estilo);

// The customer's code: ST_SINCRO_SAC trimmed when not empty, else ID_SACADO_SAC.
QString codigoSacado(TcustomDados &dados);
// A date column as dd/mm/yyyy (or the given format); "" when null.
QString textoData(TcustomDados &dados, const QString &campo,
                  const QString &formato = QStringLiteral("dd/MM/yyyy"));
// A centred date cell, or an empty left-aligned one when the date does not apply
// (a settlement date of an open charge).
void colunaData(TKxRelatorio &rel, int largura, TcustomDados &dados, const QString &campo, bool seAplica);

} // namespace RelatorioComum
