#include "AlteracaoNoBanco.h"

#include "ComandoPreparado.h"
#include "Currency.h"
#include "KxUteis.h"
#include "SituacaoBanco.h"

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
// "Santander" tem o boleto (Registrada no banco)"; the charge's stored amount to
// *emitido.
QString quemTem(ConexaoDados *conexao, qint64 idCobranca, Currency *emitido = nullptr)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT R.FL_REMESSASTATUS_RECB, R.VL_EMITIDO_RECB, C.ST_DESCRICAO_CB, "
                                        "C.ST_BANCO_CB FROM RECEBIMENTO R LEFT JOIN CONTA_BANCO C ON "
                                        "C.ID_CONTA_CB = R.ID_CONTA_CB WHERE R.ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    if (emitido)
        *emitido = r.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"));
    return QStringLiteral("o banco %1 da conta \"%2\" tem o boleto (%3)")
        .arg(r.texto(0, QStringLiteral("ST_BANCO_CB")).trimmed(),
             r.texto(0, QStringLiteral("ST_DESCRICAO_CB")).trimmed(),
             SituacaoBanco::descricao(
                 SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("FL_REMESSASTATUS_RECB"))))));
}

const QString ComoFazer = QStringLiteral("cancele esta cobrança (a baixa vai para o banco que tem o boleto) e gere "
                                         "uma nova cobrança");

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
    const QString banco = quemTem(conexao, idCobranca);
    if (banco.isEmpty())
        return {};
    return QStringLiteral("A cobrança #%1 não pode passar para outra conta: %2. Trocada a conta, o boleto continuaria "
                          "valendo nesse banco, o pagamento dele não seria encontrado e a baixa iria para um banco "
                          "que nunca o teve.\r\nPara cobrar pela outra conta, %3 na outra conta.")
        .arg(idCobranca)
        .arg(banco, ComoFazer);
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
    Currency emitido;
    const QString banco = quemTem(conexao, idCobranca, &emitido);
    if (banco.isEmpty())
        return {};
    return QStringLiteral("O valor da cobrança #%1 não pode passar de %2 para %3: %4. Alterado só aqui, o banco "
                          "continuaria cobrando %2 e o boleto impresso de novo mostraria um valor que o banco não "
                          "conhece.\r\nPara cobrar outro valor, %5 com o novo valor.")
        .arg(idCobranca)
        .arg(KxUteis::CurrencyToText(emitido), ok ? KxUteis::CurrencyToText(valor) : novoValor.trimmed(), banco,
             ComoFazer);
}

} // namespace AlteracaoNoBanco
