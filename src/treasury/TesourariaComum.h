#pragma once

// Small steps the treasury operations share: values of the parameter set as they
// go into a statement, and the month-closing check of the set's user.

#include "Conversion.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "dadosSeguranca.h"

#include <QString>

namespace Tesouraria {

inline const QString Crlf = QStringLiteral("\r\n");

// The treasury keeps every movement under company 1, as the billing side does.
constexpr int Empresa = 1;

// The one condition that keeps a listing to one bank account (conta 1 or above;
// below 1 stands for every account): the account column of the row itself. An
// entry, an instalment, a retention, a stored occurrence, a template and a charge
// each name their account there, whatever their group key says.
inline QString daConta(const QString &coluna, int conta)
{
    return conta >= 1 ? QStringLiteral("AND ") + coluna + QStringLiteral(" = ") + QString::number(conta) + Crlf
                      : QString();
}

// The same for transfers, which touch two accounts: the money leaves the origin and
// enters the destination.
inline QString transferenciasDaConta(int conta)
{
    const QString id = QString::number(conta);
    return conta >= 1 ? QStringLiteral("AND ((ID_CONTABANCOORIGEM_CB =") + id
                            + QStringLiteral(") OR (ID_CONTABANCODESTINO_CB =") + id + QStringLiteral("))") + Crlf
                      : QString();
}

// A settled entry counts from its account's opening date on: what was settled
// before it stands in the opening balance, as the charges received before it do.
// The balance and the cash book take it alike, so that a month closes where the
// next one opens.
inline QString liquidadoDesdeAbertura()
{
    return QStringLiteral("DT_SALDOINICIAL_CB <= DT_LIQUIDACAO_MOV");
}

// A value typed as money ("1.234,56", "-10") as a plain decimal for SQL; empty
// stays empty (null).
inline QString decimal(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QString() : KxUteis::ToSqlDecimal(t);
}

// An amount beyond the range of money: read leniently it would become the
// largest one instead of what was typed.
inline bool foraDoLimite(Currency valor)
{
    return valor.abs() >= Currency::max();
}

// What a clerk is told of such an amount, as typed.
inline QString valorForaDoLimite(const QString &texto)
{
    return QStringLiteral("O valor %1 é maior que o aceito (%2).")
        .arg(texto.trimmed(), KxUteis::CurrencyToText(Currency::max()));
}

// A date "dd/mm/yyyy" as a quoted SQL date; raises for anything else.
inline QString data(const QString &texto)
{
    return OperacaoDominio::dataSqlQuoted(texto);
}

// A date for the column builder (AddField quotes it); empty stays empty.
inline QString dataCampo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QString() : OperacaoDominio::dataSql(texto);
}

// A whole number for the column builder; empty stays empty, anything else raises.
inline QString inteiroCampo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QString() : OperacaoDominio::chaveInteira(texto);
}

// True when the day falls in a closed month; *mensagem then says why.
inline bool mesFechado(const TKxParams &params, const QDate &dia, QString *mensagem)
{
    TDadosSeguranca *usuario = params.user();
    if (!usuario || !usuario->CheckMonthClosed(Empresa, dia))
        return false;
    *mensagem = usuario->mensagemFechamento();
    return true;
}

// The same for a date typed "dd/mm/yyyy"; anything else raises ConversionError.
inline bool mesFechado(const TKxParams &params, const QString &texto, QString *mensagem)
{
    return mesFechado(params, Conversion::toDate(texto.trimmed()), mensagem);
}

// The entries (of the condition) whose shares in one table do not reach the total:
// 100 for the account shares, 200 for the cost-centre shares (departments and
// products/projects, 100 each). An entry without shares sums 0.
inline QString sqlRateioErrado(const QString &colunas, const QString &tabela, const QString &participacao,
                               int total, const QString &condicao, const QString &grupo)
{
    return QStringLiteral("SELECT ") + colunas + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
           + QStringLiteral("LEFT JOIN ") + tabela + QStringLiteral(" ON ") + tabela
           + QStringLiteral(".ID_CONTABANCO_MOV = CONTABANCO_MOV.ID_CONTABANCO_MOV") + Crlf + condicao + Crlf
           + QStringLiteral("GROUP BY ") + grupo + Crlf + QStringLiteral("HAVING (UDF_ABS(SUM(UDF_NVL(") + participacao
           + QStringLiteral(")) - ") + QString::number(total) + QStringLiteral(") NOT  BETWEEN -0.009 AND 0.009)");
}

} // namespace Tesouraria
