#include "AlteracaoNoBanco.h"

#include "CamposConta.h"
#include "ComandoPreparado.h"
#include "Currency.h"
#include "KxUteis.h"
#include "SituacaoBanco.h"
#include "rkRemessaInstrucoes.h"

namespace AlteracaoNoBanco {

namespace {

// The change as a condition true on a stored row it would alter, and its values.
struct Mudanca
{
    QString condicao;
    QList<ValorSql> valores;
};

// Whether the stored row takes the change: false only when the bank holds the
// slip, or may, and the change would alter the row. The statement touches the row
// without changing it, so its count answers.
bool aceita(ConexaoDados *conexao, qint64 idCobranca, const Mudanca &mudanca)
{
    // through CASE, a NULL standing reads as never sent (as SituacaoBanco reads it), not as unknown
    const QString sql = QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB "
                                       "WHERE ID_RECEBIMENTO_RECB = ? AND CASE WHEN ")
                        + SituacaoBanco::condicao(SituacaoBanco::detidos()) + QStringLiteral(" AND (")
                        + mudanca.condicao + QStringLiteral(") THEN 1 ELSE 0 END = 0");
    QList<ValorSql> valores{ValorSql::inteiro(idCobranca)};
    valores << mudanca.valores;
    return ComandoPreparado(sql, conexao).executar(valores) == 1;
}

// The bank that holds the slip, as the clerk reads it: "o banco 033 da conta
// "Santander" tem o boleto (Registrada no banco)", and what the stored row holds of
// what the bank registered.
struct Detentor
{
    QString banco; // empty: the charge is gone
    QString comoFazer;
    Currency emitido;
    QString juros, multa; // as the clerk reads them
    QString cliente;
};

QString taxaLida(const ResultadoSql &r, const QString &coluna)
{
    if (!r.valor(0, coluna).isValid())
        return QStringLiteral("a taxa padrão da empresa");
    return KxUteis::CurrencyToText(r.dinheiro(0, coluna)) + QLatin1Char('%');
}

Detentor quemTem(ConexaoDados *conexao, qint64 idCobranca)
{
    const ResultadoSql r = ComandoPreparado(
                               QStringLiteral("SELECT R.FL_REMESSASTATUS_RECB, R.VL_EMITIDO_RECB, R.VL_TXJUROS_RECB, "
                                              "R.VL_TXMULTA_RECB, S.ST_NOME_SAC, C.ST_DESCRICAO_CB, C.ST_BANCO_CB, "
                                              "CAST(C.NM_CNAB_CB AS VARCHAR(10)) AS CNAB FROM RECEBIMENTO R "
                                              "LEFT JOIN CONTA_BANCO C ON C.ID_CONTA_CB = R.ID_CONTA_CB "
                                              "LEFT JOIN SACADO S ON S.ID_SACADO_SAC = R.ID_SACADO_SAC "
                                              "WHERE R.ID_RECEBIMENTO_RECB = ?"),
                               conexao)
                               .consultar({ValorSql::inteiro(idCobranca)});
    Detentor d;
    if (r.vazio())
        return d;
    const QString banco = r.texto(0, QStringLiteral("ST_BANCO_CB")).trimmed();
    d.banco = QStringLiteral("o banco %1 da conta \"%2\" tem o boleto (%3)")
                  .arg(banco, r.texto(0, QStringLiteral("ST_DESCRICAO_CB")).trimmed(),
                       SituacaoBanco::descricao(
                           SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("FL_REMESSASTATUS_RECB")))),
                           CamposConta::RemessaEscrita(banco)));
    // the write-off of a bank the program sends nothing to is asked of the bank
    d.comoFazer = rkRemessaInstrucoes::remessa(banco, r.texto(0, QStringLiteral("CNAB")))
                          == rkRemessaInstrucoes::Remessa::Nenhuma
                      ? QStringLiteral("cancele esta cobrança, peça ao banco a baixa do boleto (o programa não gera "
                                       "a remessa deste banco) e gere uma nova cobrança")
                      : QStringLiteral("cancele esta cobrança (a baixa vai para o banco que tem o boleto) e gere "
                                       "uma nova cobrança");
    d.emitido = r.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"));
    d.juros = taxaLida(r, QStringLiteral("VL_TXJUROS_RECB"));
    d.multa = taxaLida(r, QStringLiteral("VL_TXMULTA_RECB"));
    d.cliente = r.texto(0, QStringLiteral("ST_NOME_SAC")).trimmed();
    return d;
}

} // namespace

QString recusaTrocaDeConta(ConexaoDados *conexao, qint64 idCobranca, const QString &novaConta)
{
    // Moved, the bank keeps its slip payable, its payment matches no charge and its
    // write-off goes to a bank that never had it.
    bool numero = false;
    const qint64 conta = novaConta.trimmed().toLongLong(&numero);
    if (aceita(conexao, idCobranca,
               {QStringLiteral("ID_CONTA_CB IS DISTINCT FROM ?"), {numero ? ValorSql::inteiro(conta) : ValorSql::nulo()}}))
        return {};
    const Detentor d = quemTem(conexao, idCobranca);
    if (d.banco.isEmpty())
        return {};
    return QStringLiteral("A cobrança #%1 não pode passar para outra conta: %2. Trocada a conta, o boleto continuaria "
                          "valendo nesse banco, o pagamento dele não seria encontrado e a baixa iria para um banco "
                          "que nunca o teve.\r\nPara cobrar pela outra conta, %3 na outra conta.")
        .arg(idCobranca)
        .arg(d.banco, d.comoFazer);
}

QString recusaTrocaDeValor(ConexaoDados *conexao, qint64 idCobranca, const QString &novoValor)
{
    // Changed here alone, the bank goes on charging the registered amount while the
    // slip printed again reads another one. The slip prints the total and the
    // remittance sends it; the issued amount is what the charge was made for.
    bool ok = false;
    const Currency valor = Currency::fromDecimalText(KxUteis::ToSqlDecimal(novoValor), &ok);
    const ValorSql novo = ok ? ValorSql::dinheiro(valor) : ValorSql::nulo();
    if (aceita(conexao, idCobranca,
               {QStringLiteral("VL_TOTAL_RECB IS DISTINCT FROM ? OR VL_EMITIDO_RECB IS DISTINCT FROM ?"), {novo, novo}}))
        return {};
    const Detentor d = quemTem(conexao, idCobranca);
    if (d.banco.isEmpty())
        return {};
    return QStringLiteral("O valor da cobrança #%1 não pode passar de %2 para %3: %4. Alterado só aqui, o banco "
                          "continuaria cobrando %2 e o boleto impresso de novo mostraria um valor que o banco não "
                          "conhece.\r\nPara cobrar outro valor, %5 com o novo valor.")
        .arg(idCobranca)
        .arg(KxUteis::CurrencyToText(d.emitido), ok ? KxUteis::CurrencyToText(valor) : novoValor.trimmed(), d.banco,
             d.comoFazer);
}

QString recusaTrocaDeTaxa(ConexaoDados *conexao, qint64 idCobranca, Taxa taxa, std::optional<Currency> nova)
{
    // The bank charges the rates it registered with the entry; changed here alone, the
    // slip printed again and the amount expected from the bank tell other ones.
    const bool multa = taxa == Taxa::Multa;
    const QString coluna = multa ? QStringLiteral("VL_TXMULTA_RECB") : QStringLiteral("VL_TXJUROS_RECB");
    if (aceita(conexao, idCobranca,
               {coluna + QStringLiteral(" IS DISTINCT FROM ?"), {nova ? ValorSql::dinheiro(*nova) : ValorSql::nulo()}}))
        return {};
    const Detentor d = quemTem(conexao, idCobranca);
    if (d.banco.isEmpty())
        return {};
    return QStringLiteral("A taxa de %1 da cobrança #%2 não pode passar de %3 para %4: %5. Alterada só aqui, o banco "
                          "continuaria cobrando a taxa registrada com o boleto, e o boleto impresso de novo e o valor "
                          "esperado do banco mostrariam outra.\r\nPara cobrar outra taxa, %6 com a nova taxa.")
        .arg(multa ? QStringLiteral("multa") : QStringLiteral("juros"))
        .arg(idCobranca)
        .arg(multa ? d.multa : d.juros,
             nova ? KxUteis::CurrencyToText(*nova) + QLatin1Char('%') : QStringLiteral("a taxa padrão da empresa"),
             d.banco, d.comoFazer);
}

QString recusaTrocaDeCliente(ConexaoDados *conexao, qint64 idCobranca, const QString &novoCliente)
{
    // The bank registered the customer as the slip's payer: its notices, the payer's
    // list of slips at the banks and a protest go on naming that customer.
    bool numero = false;
    const qint64 cliente = novoCliente.trimmed().toLongLong(&numero);
    if (aceita(conexao, idCobranca,
               {QStringLiteral("ID_SACADO_SAC IS DISTINCT FROM ?"),
                {numero ? ValorSql::inteiro(cliente) : ValorSql::nulo()}}))
        return {};
    const Detentor d = quemTem(conexao, idCobranca);
    if (d.banco.isEmpty())
        return {};
    return QStringLiteral("A cobrança #%1 não pode passar para outro cliente: %2. O banco registrou o boleto em nome "
                          "de %3: os avisos do banco, a lista de boletos do pagador e um protesto continuariam em "
                          "nome dele.\r\nPara cobrar outro cliente, %4 para o outro cliente.")
        .arg(idCobranca)
        .arg(d.banco, d.cliente, d.comoFazer);
}

QString recusaDaEdicao(ConexaoDados *conexao, qint64 idCobranca, const Edicao &edicao)
{
    // Another customer changes the amount too (the first one's differences leave the
    // charge): the clerk hears of what was asked, the customer.
    QString recusa = recusaTrocaDeConta(conexao, idCobranca, edicao.conta);
    if (recusa.isEmpty())
        recusa = recusaTrocaDeCliente(conexao, idCobranca, edicao.cliente);
    if (recusa.isEmpty())
        recusa = recusaTrocaDeValor(conexao, idCobranca, edicao.valor);
    if (recusa.isEmpty())
        recusa = recusaTrocaDeTaxa(conexao, idCobranca, Taxa::Juros, edicao.juros);
    if (recusa.isEmpty())
        recusa = recusaTrocaDeTaxa(conexao, idCobranca, Taxa::Multa, edicao.multa);
    return recusa;
}

std::optional<Currency> taxaDoTexto(const QString &texto, bool *ok)
{
    if (ok)
        *ok = true;
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    bool lido = false;
    const Currency taxa = Currency::fromDecimalText(KxUteis::ToSqlDecimal(texto), &lido);
    if (ok)
        *ok = lido;
    return lido ? std::optional<Currency>(taxa) : std::nullopt;
}

} // namespace AlteracaoNoBanco
