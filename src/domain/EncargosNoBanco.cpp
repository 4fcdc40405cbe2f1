#include "EncargosNoBanco.h"

#include "KxUteisConversoes.h"
#include "SituacaoBanco.h"
#include "customDados.h"
#include "rkCnab.h"
#include "rkRemessaInstrucoes.h"

#include <QStringList>

namespace EncargosNoBanco {

namespace {

// A NUMERIC column as the money text the remittance reads.
QString dinheiroDe(TcustomDados &linha, const char *coluna)
{
    return KxUteis::CurrencyToText(linha.AsCurrency(QLatin1String(coluna)));
}

QString decimal(Currency valor)
{
    return valor.toDecimalText();
}

} // namespace

Currency jurosPorDia(Currency valor, Currency taxaMensal)
{
    const long double taxa = taxaMensal.toLongDouble();
    return rkCnab::NoArquivo(valor * (taxa / 30) / 100);
}

bool taxaPropria(const QString &taxa)
{
    return !taxa.trimmed().isEmpty();
}

Currency taxaJurosDaRemessa(TcustomDados &linha)
{
    return KxUteis::ToCurrency(taxaPropria(linha.AsString(QStringLiteral("VL_TXJUROS_RECB")))
                                   ? dinheiroDe(linha, "VL_TXJUROS_RECB")
                                   : dinheiroDe(linha, "VL_TXJUROS_EMP"));
}

Currency jurosPorDiaDaRemessa(TcustomDados &linha)
{
    return jurosPorDia(linha.AsCurrency(QStringLiteral("VL_TOTAL_RECB")), taxaJurosDaRemessa(linha));
}

std::optional<Registrado> registrado(TcustomDados &linha)
{
    if (rkRemessaInstrucoes::encargos(linha.AsString(QStringLiteral("ST_BANCO_CB")),
                                      linha.AsString(QStringLiteral("NM_CNAB_CB")))
        != rkRemessaInstrucoes::Encargos::JurosPorDia)
        return std::nullopt;
    // These writers send no fine: the bank holds none, the charge's rate stays.
    return Registrado{jurosPorDiaDaRemessa(linha), std::nullopt};
}

std::optional<Registrado> doBanco(int statusRemessa, const QString &juros, const QString &multa,
                                  const QDate &vencimentoNoBanco)
{
    if (juros.trimmed().isEmpty() || !SituacaoBanco::bancoDetem(SituacaoBanco::estado(statusRemessa)))
        return std::nullopt;
    // A fine of 0 is no fine registered: the entries of the layouts without one were
    // kept so before NULL said it.
    const Currency registrada = KxUteis::ToCurrency(multa);
    return Registrado{KxUteis::ToCurrency(juros),
                      registrada.isZero() ? std::nullopt : std::optional<Currency>(registrada), vencimentoNoBanco};
}

std::optional<Registrado> doBanco(TcustomDados &linha)
{
    return doBanco(linha.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB")),
                   linha.AsString(QStringLiteral("VL_JUROSBANCO_RECB")),
                   linha.AsString(QStringLiteral("VL_MULTABANCO_RECB")),
                   vencimentoNoBanco(linha));
}

QDate vencimentoNoBanco(TcustomDados &linha)
{
    // read as text: a statement without the column reads no date
    return QDate::fromString(linha.AsString(QStringLiteral("DT_VENCIMENTOBANCO_RECB")).left(10),
                             QStringLiteral("dd/MM/yyyy"));
}

Currency multa(const Registrado &r, Currency calculada)
{
    return r.multa.value_or(calculada);
}

QString instrucao(const Registrado &r, Currency multaCalculada, const QString &moeda)
{
    QStringList partes;
    if (const Currency m = multa(r, multaCalculada); m > Currency())
        partes << QStringLiteral("Multa= %1%2.").arg(moeda, KxUteis::CurrencyToText(m));
    if (r.jurosPorDia > Currency())
        partes << QStringLiteral("Juros= %1%2/dia.").arg(moeda, KxUteis::CurrencyToText(r.jurosPorDia));
    return partes.join(QStringLiteral("  "));
}

QString sqlGuardar(qint64 idCobranca, const std::optional<Registrado> &r)
{
    return QStringLiteral("UPDATE RECEBIMENTO SET VL_JUROSBANCO_RECB = %1, VL_MULTABANCO_RECB = %2 "
                          "WHERE ID_RECEBIMENTO_RECB = %3 AND ")
               .arg(r ? decimal(r->jurosPorDia) : QStringLiteral("NULL"),
                    r && r->multa ? decimal(*r->multa) : QStringLiteral("NULL"), QString::number(idCobranca))
           + SituacaoBanco::condicao({SituacaoBanco::Estado::EntradaEnviada});
}

QString sqlEsquecer(qint64 idCobranca)
{
    return QStringLiteral("UPDATE RECEBIMENTO SET VL_JUROSBANCO_RECB = NULL, VL_MULTABANCO_RECB = NULL "
                          "WHERE ID_RECEBIMENTO_RECB = %1 AND VL_JUROSBANCO_RECB IS NOT NULL AND NOT ")
               .arg(idCobranca)
           + SituacaoBanco::condicao(SituacaoBanco::detidos());
}

QString sqlLinhaDaEntrada(qint64 idCobranca)
{
    return QStringLiteral("SELECT R.VL_TOTAL_RECB, R.VL_TXJUROS_RECB, E.VL_TXJUROS_EMP, C.ST_BANCO_CB, C.NM_CNAB_CB "
                          "FROM RECEBIMENTO R LEFT JOIN EMPRESA E ON E.ID_EMPRESA_EMP = R.ID_EMPRESA_EMP "
                          "LEFT JOIN CONTA_BANCO C ON C.ID_CONTA_CB = R.ID_CONTA_CB WHERE R.ID_RECEBIMENTO_RECB = ")
           + QString::number(idCobranca);
}

Currency juros(const Registrado &r, std::int64_t dias)
{
    return Currency::fromRaw(r.jurosPorDia.raw() * dias);
}

} // namespace EncargosNoBanco
