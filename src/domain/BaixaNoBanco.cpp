/*
 * Builds the texts that tell the clerk to ask a bank directly for the write-off of a slip: the
 * charge's write-off is queued, but its bank is one the program writes no remittance for. aPedir
 * reads one RECEBIMENTO row and formats one line for it; the list overload gathers the non-empty
 * lines, and aviso puts the warning in front of them. condicaoAPedir states the same test as SQL
 * for listings. comLinhas and linhas carry the lines through a "key=value" answer under chave, and
 * juntar joins several such messages into one text.
 */
#include "BaixaNoBanco.h"

#include "CamposConta.h"
#include "ComandoPreparado.h"
#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"
#include "SituacaoBanco.h"

namespace BaixaNoBanco {

// One query per charge reads the bank, the slip's number and the due date. The slip's number falls
// back from a non-blank nosso número to the external document number, and the due date from the
// bank's copy to the charge's own. An id with no row gives an empty line.
QString aPedir(ConexaoDados *conexao, qint64 idCobranca)
{
    // the bank is the one that registered the slip: the charge's own copy, else its account's
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT R.FL_REMESSASTATUS_RECB AS RS, COALESCE(NULLIF(TRIM(R.ST_BANCO_CB), "
                                        "''), C.ST_BANCO_CB) AS BANCO, COALESCE(NULLIF(TRIM(R.ST_NOSSONUMERO_RECB), ''), "
                                        "R.ST_DOCUMENTOEX_RECB) AS NN, COALESCE(R.DT_VENCIMENTOBANCO_RECB, "
                                        "R.DT_VENCIMENTO_RECB) AS VENCIMENTO, R.VL_EMITIDO_RECB FROM RECEBIMENTO R "
                                        "LEFT JOIN CONTA_BANCO C ON C.ID_CONTA_CB = R.ID_CONTA_CB "
                                        "WHERE R.ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    const QString banco = r.texto(0, QStringLiteral("BANCO")).trimmed();
    const SituacaoBanco::Estado estado = SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("RS"))));
    // Silent in two cases: the remittance state does not map to the write-off command, so nothing
    // is queued, or the bank has a written remittance, whose file carries the write-off itself.
    if (SituacaoBanco::comando(estado) != SituacaoBanco::Comando::Baixa || CamposConta::RemessaEscrita(banco))
        return {};
    // For charge 15 at bank 237, for example, the line reads "Cobrança #15 (banco 237): ..." with
    // the amount formatted by CurrencyToText and the date as dd/MM/yyyy.
    return QStringLiteral("Cobrança #%1 (banco %2): peça ao banco a baixa do boleto de nosso número %3, no valor de "
                          "%4, vencendo em %5.")
        .arg(QString::number(idCobranca), banco, r.texto(0, QStringLiteral("NN")).trimmed(),
             KxUteis::CurrencyToText(r.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"))),
             r.data(0, QStringLiteral("VENCIMENTO")).toString(QStringLiteral("dd/MM/yyyy")));
}

// alias is pasted directly before each column name, so it must end in "." or be empty. The bank
// expression repeats aPedir's fallback from the charge's trimmed bank to its account's, here as a
// subselect on CONTA_BANCO.
QString condicaoAPedir(const QString &alias)
{
    QStringList bancos;
    // Each code is wrapped in single quotes so the list can go straight into the NOT IN clause.
    for (const QString &codigo : CamposConta::BancosComRemessa())
        bancos << QLatin1Char('\'') + codigo + QLatin1Char('\'');
    // the bank that registered the slip: the charge's own copy, else its account's
    return QStringLiteral("(") + SituacaoBanco::condicao(SituacaoBanco::comComando(SituacaoBanco::Comando::Baixa), alias)
           + QStringLiteral(" AND COALESCE(NULLIF(TRIM(") + alias
           + QStringLiteral("ST_BANCO_CB), ''), (SELECT TRIM(CBP.ST_BANCO_CB) FROM CONTA_BANCO CBP WHERE "
                            "CBP.ID_CONTA_CB = ")
           + alias + QStringLiteral("ID_CONTA_CB)) NOT IN (") + bancos.join(QLatin1Char(',')) + QStringLiteral("))");
}

// Output order follows ids. Each id runs its own query through the connection the caller passes
// in.
QStringList aPedir(ConexaoDados *conexao, const QList<qint64> &ids)
{
    QStringList linhas;
    for (qint64 id : ids)
        if (const QString linha = aPedir(conexao, id); !linha.isEmpty())
            linhas << linha;
    return linhas;
}

QString aviso(const QStringList &linhas)
{
    if (linhas.isEmpty())
        return {};
    // The header ends in CRLF, and each line follows on its own row.
    return QStringLiteral("O banco tem o boleto destas cobranças e a baixa não vai ao banco, pois o programa não gera "
                          "a remessa desse banco. Peça ao banco a baixa de cada boleto, senão ele continua cobrando (e "
                          "pode protestar) uma dívida que não se cobra mais por ele:\r\n")
           + linhas.join(QStringLiteral("\r\n"));
}

QString chave()
{
    return QStringLiteral("baixa_no_banco");
}

// resposta is taken by value and returned with at most one added entry. With no lines it comes
// back unchanged, so linhas later finds no value.
QStringList comLinhas(QStringList resposta, const QStringList &linhas)
{
    if (!linhas.isEmpty())
        resposta << chave() + QLatin1Char('=') + linhas.join(QStringLiteral("\r\n"));
    return resposta;
}

QStringList linhas(const QStringList &resposta)
{
    // SkipEmptyParts turns an empty value into an empty list rather than a list holding one empty
    // line.
    return Principal::valorDaLista(chave(), resposta).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString juntar(const QStringList &textos)
{
    // For example, {"A", "", "B"} gives "A\r\n\r\nB": the empty text adds no extra blank line.
    QStringList partes;
    for (const QString &t : textos)
        if (!t.isEmpty())
            partes << t;
    return partes.join(QStringLiteral("\r\n\r\n"));
}

} // namespace BaixaNoBanco
