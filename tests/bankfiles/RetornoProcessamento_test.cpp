/*
 * Tests how bank return lines are settled, reversed and archived against charges in the fixture's
 * database. Each test creates charges with nova. It builds TLinhaRetorno lines by hand with paga
 * or linha, or reads them with TLeitorRetorno from a CNAB file that gravarArquivo writes into the
 * test's temporary folder. It then runs TProcessadorRetorno::liquidar or estornar. Finally it
 * checks three things: the per-line messages, the TResumoRetorno counts and texts, and the
 * RECEBIMENTO and COMPO_RECEBIMENTO rows read back by SQL. The only state carried from one
 * processor call to the next is the database, because every call builds a new processor from
 * usuario and configuracaoEmpresa.
 */
#include "RetornoProcessamento.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "KxUteis.h"
#include "RetornoArquivamento.h"
#include "RetornoLeitura.h"
#include "SituacaoBanco.h"
#include "ScriptedDialogs.h"
#include "../domain/support/CobrancaFixture.h"
#include "support/ArquivosRetorno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts a Latin-1 text amount to Currency through KxUteis::ToCurrency. The tests pass both bare
// integers such as "150" and comma decimals such as "100,00", so both forms must parse to the same
// kind of value.
Currency reais(const char *texto)
{
    return KxUteis::ToCurrency(QString::fromLatin1(texto));
}

// A company database with one bank account and a user who may settle.
class RetornoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the database exists before the customer and account
        // below are inserted into it.
        CobrancaFixture::SetUp();
        usuario.setRight(11, true);
        // Clears the scripted dialogs, so that lastText in a test only reflects dialogs raised
        // during that test.
        ScriptedDialogs::current().reset();
        idSacado = sacado(QStringLiteral("Fulano"));
        idConta = conta();
    }

    // An open charge of the nosso número; due after the events unless told.
    int nova(const QString &nossoNumero, const QString &valor = QStringLiteral("100"), int status = 0,
             const QStringList &extras = {})
    {
        // Every charge starts with remittance standing 2, due 2024-03-30, with the given status
        // and face value. The extras are appended as further column assignments, for example a
        // total, a settlement date or a due date.
        return cobranca(idSacado, idConta, status, QStringLiteral("2024-03-30"), valor,
                        QStringList{QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                                    QStringLiteral("FL_REMESSASTATUS_RECB=2")}
                            + extras);
    }

    QString daCobranca(int id, const char *coluna)
    {
        // The column name is spliced into the SQL unquoted, so callers may pass a whole
        // expression. estado and the stored-payment lambdas use this to read several columns
        // joined into one text.
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }

    QDate dataDaCobranca(int id, const char *coluna)
    {
        // Read through TcustomDados rather than valor, so that the comparison is made on a QDate
        // and not on the database's text form of the date.
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %2").arg(QLatin1String(coluna)).arg(id));
        return d.AsDateTimeAt(0).date();
    }

    // The special lines of a settlement, "product=value" by product.
    QString linhasEspeciais(int id)
    {
        QStringList linhas;
        TcustomDados d;
        // A special line belongs to the settlement either through the boleto id or through the
        // undue-payment id. Sorting by product makes the joined string stable, so tests can
        // compare it exactly. With no rows the result is an empty string.
        d.OpenSql(QStringLiteral("SELECT ID_PRODUTO_PRD, ST_VALOR_COMP FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP = 1 "
                                 "AND (ID_BOLETO_COMP = %1 OR ID_PGMTINDEVIDO_COMP = %1) ORDER BY ID_PRODUTO_PRD")
                      .arg(id));
        // Each row becomes "product=amount", with the amount written by CurrencyToText. For
        // example, a row for product P with 2,00 yields "P=2,00".
        for (; !d.Eof(); d.Next())
            linhas << d.AsStringAt(0) + QLatin1Char('=') + KxUteis::CurrencyToText(d.AsCurrencyAt(1));
        return linhas.join(QLatin1Char(' '));
    }

    void configurar(const QString &nome, const QString &valor)
    {
        // Deleting before inserting keeps a single row per setting name for company 1. The value
        // is spliced without escaping, so it must not contain a quote.
        banco.exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = '%1'").arg(nome));
        banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                                  "VALUES (1, '%1', '%2')")
                       .arg(nome, valor));
    }

    // By default the occurrence is 25/03/2024 and the credit 27/03/2024. Nosso número and seu
    // número are set to the same text, so either search path can find the charge.
    static TLinhaRetorno paga(const QString &numero, const char *valor, QDate ocorrencia = QDate(2024, 3, 25),
                              QDate credito = QDate(2024, 3, 27))
    {
        TLinhaRetorno l;
        l.nossoNumero = l.seuNumero = numero;
        l.valorPago = reais(valor);
        l.liquidacao = ocorrencia;
        l.credito = credito;
        l.operacao = 1;
        return l;
    }

    TResumoRetorno liquidar(QList<TLinhaRetorno> &linhas)
    {
        // A fresh processor is built for each run from the fixture's user and company
        // configuration.
        return TProcessadorRetorno(&usuario, configuracaoEmpresa).liquidar(linhas);
    }

    // A line of 150,00 paid on 25/03/2024, or of another operation: the bank names
    // an amount and dates on its payments alone.
    static TLinhaRetorno linha(const QString &numero, OperacaoRetorno operacao)
    {
        // The line starts as a payment of 150,00 on 25/03 with credit on 27/03. For any operation
        // other than Liquidar, the amount and both dates are cleared, matching what the bank
        // writes for those occurrences.
        TLinhaRetorno l = paga(numero, "150", QDate(2024, 3, 25));
        l.operacao = int(operacao);
        if (operacao != OperacaoRetorno::Liquidar) {
            l.valorPago = Currency();
            l.liquidacao = l.credito = QDate();
        }
        return l;
    }

    // The line read alone through "Liquidar": its row's message.
    QString ler(const TLinhaRetorno &l)
    {
        // The list is a copy holding the single line; liquidar writes the outcome message into
        // that copy, and that message is what is returned.
        QList<TLinhaRetorno> linhas{l};
        liquidar(linhas);
        return linhas.at(0).mensagem;
    }

    // status / standing at the bank / kind of the bank's payment kept
    QString estado(int id)
    {
        // Example: "1/8/0" is status 1, standing 8, and no bank payment kept, because the COALESCE
        // turns a NULL flag into 0.
        return daCobranca(id, "FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || COALESCE(FL_PAGOBANCO_RECB, 0)");
    }

    QStringList mensagens(const QList<TLinhaRetorno> &linhas)
    {
        QStringList m;
        for (const TLinhaRetorno &l : linhas)
            m << l.mensagem;
        return m;
    }

    // Filled by SetUp and shared by every charge a test creates through nova.
    int idSacado = 0;
    int idConta = 0;
    // A temporary directory per test, where return files are written; it is removed when the
    // fixture is destroyed.
    QTemporaryDir pasta;
};

TEST_F(RetornoTest, FileOfBank104SettlesConfirmsAndRejectsOnceOnly)
{
    // Three charges are created. The file pays the first, rejects the second and writes off the
    // third. It also holds two lines that match no charge: one with an unknown number and one with
    // an empty number.
    const int paga = nova(QStringLiteral("14000000000000011"));
    const int rejeitada = nova(QStringLiteral("14000000000000029"));
    const int baixada = nova(QStringLiteral("14000000000000037"));
    using namespace Cnab240Caixa;
    // Each T segment is paired with its U segment, which carries the paid amount and the
    // occurrence and credit dates. The reader therefore yields one line per pair, five lines in
    // all, in file order.
    const QString arquivo = gravarArquivo(
        pasta.path(), QStringLiteral("caixa.ret"),
        {cabecalho(), lote(), segmentoT("06", "14000000000000011", 10000), segmentoU(10000, "25032024", "27032024"),
         segmentoT("03", "14000000000000029", 5000, "", "09"), segmentoU(0, "00000000", "00000000"),
         segmentoT("09", "14000000000000037", 5000), segmentoU(0, "00000000", "00000000"),
         segmentoT("06", "14000000000000099", 5000), segmentoU(5000, "25032024", "27032024"),
         segmentoT("06", "", 5000), segmentoU(5000, "25032024", "27032024"), fimLote(), fimArquivo()});

    QList<TLinhaRetorno> linhas;
    TLeitorRetorno(0, configuracaoEmpresa).lerArquivoRetorno(arquivo, linhas);
    TResumoRetorno resumo = liquidar(linhas);

    // the bank wrote off a charge still open here: it is off the bank, and the clerk
    // is told to register it again
    const QString baixadaEmAberto = QStringLiteral("Baixada pelo banco com a cobrança em aberto: marque-a para "
                                                   "remessa para registrá-la de novo.");
    // The lines with the unknown number and the empty number both end as "Não encontrado". Those
    // two lines are the "2 itens falharam" in the summary below; the rejection and the write-off
    // are counted separately.
    EXPECT_EQ(mensagens(linhas), (QStringList{QStringLiteral("Liquidado"), QStringLiteral("Cobrança rejeitada pelo banco."),
                                              baixadaEmAberto, QStringLiteral("Não encontrado"),
                                              QStringLiteral("Não encontrado")}));
    // After the counts, the summary lists each written-off charge by id, followed by the same
    // message its row received.
    EXPECT_EQ(resumo.mensagemLiquidacao(),
              QStringLiteral("1 itens processados com sucesso.\r\n2 itens falharam.\r\n0 itens ja estavam liquidados.\r\n"
                             "0 itens cancelados.\r\n1 recusas do banco: veja o motivo em cada linha.\r\n"
                             "1 baixas informadas pelo banco.\r\n\r\nCobrança #%1: ")
                      .arg(baixada)
                  + baixadaEmAberto);
    EXPECT_EQ(daCobranca(paga, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(paga, "FL_REMESSASTATUS_RECB"), QStringLiteral("8")); // settled by the bank
    // The bank paid exactly the face value of 100,00, so the total is unchanged. For the same
    // reason, the special-line check at the end expects no lines.
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(paga, "VL_TOTAL_RECB")), reais("100"));
    EXPECT_EQ(dataDaCobranca(paga, "DT_LIQUIDACAO_RECB"), QDate(2024, 3, 25));
    EXPECT_EQ(dataDaCobranca(paga, "DT_RECEBIMENTO_RECB"), QDate(2024, 3, 27));
    // the reason from the common 240-column table, not from a bank's 400 one
    EXPECT_EQ(daCobranca(rejeitada, "FL_REMESSASTATUS_RECB"), QStringLiteral("-1"));
    EXPECT_EQ(daCobranca(rejeitada, "TX_REMESSAMSG_RECB"), QStringLiteral("09 - Nosso número duplicado"));
    EXPECT_EQ(daCobranca(rejeitada, "FL_STATUS_RECB"), QStringLiteral("0"));
    // written off by the bank: it holds the slip no more
    EXPECT_EQ(daCobranca(baixada, "FL_REMESSASTATUS_RECB"), QStringLiteral("5"));
    EXPECT_EQ(daCobranca(baixada, "NM_REMESSA_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca(baixada, "FL_STATUS_RECB"), QStringLiteral("0"));

    // The same file again: the payment is not recorded twice.
    const QString auditadas = valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Liquidação%'"));
    linhas.clear();
    TLeitorRetorno(0, configuracaoEmpresa).lerArquivoRetorno(arquivo, linhas);
    resumo = liquidar(linhas);
    // On the second read, only the paid charge's outcome changes: it is counted as already settled
    // rather than as a success.
    EXPECT_EQ(linhas[0].mensagem, QStringLiteral("Cobrança já Liquidada"));
    EXPECT_EQ(resumo.sucesso, 0);
    EXPECT_EQ(resumo.jaLiquidados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Liquidação%'")), auditadas);
    EXPECT_EQ(linhasEspeciais(paga), QString());
}

// A charge settled by hand whose slip the bank pays too keeps the bank's payment as
// a second one; the same line read again keeps it once, another payment of the same
// slip is told and not kept over it; the bank taking back that payment keeps it as
// reversed, so that the payment read again, or the reversal, moves nothing more.
TEST_F(RetornoTest, ASecondPaymentIsKeptOnceAndGoesWithTheBanksReversal)
{
    // settled by hand on the 24th, its write-off waiting
    const int id = nova(QStringLiteral("14000000000000045"), QStringLiteral("150"), 1,
                        {QStringLiteral("VL_TOTAL_RECB=150"), QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-24'")});
    // Standing 6 marks the hand settlement's write-off as waiting to be sent. The bank's payment
    // must therefore be kept beside the settlement, not replace it.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=6 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    const auto guardado = [&] {
        // The result reads as stored amount/date/standing, with '-' for a NULL amount or date. For
        // example, "150.0000/2024-03-25/8" after the first case.
        return daCobranca(id, "COALESCE(CAST(VL_PAGOBANCO_RECB AS VARCHAR(30)), '-') || '/' || "
                              "COALESCE(CAST(DT_PAGOBANCO_RECB AS VARCHAR(10)), '-') || '/' || FL_REMESSASTATUS_RECB");
    };
    const struct
    {
        const char *porque;
        TLinhaRetorno linha;
        const char *mensagem, *depois;
        int duplicidade, jaLiquidados, falhas;
    } casos[] = {
        {"the bank's payment", paga(QStringLiteral("14000000000000045"), "150", QDate(2024, 3, 25)),
         "Cobrança já Liquidada: pago em duplicidade, o banco informou o pagamento de 150,00 em 25/03/2024. Devolva "
         "ou credite o valor ao cliente.",
         "150.0000/2024-03-25/8", 1, 0, 0},
        {"read again", paga(QStringLiteral("14000000000000045"), "150", QDate(2024, 3, 25)),
         "Cobrança já Liquidada: pagamento em duplicidade de 150,00 em 25/03/2024 já registrado por uma leitura "
         "anterior deste retorno.",
         "150.0000/2024-03-25/8", 0, 1, 0},
        {"another payment", paga(QStringLiteral("14000000000000045"), "151", QDate(2024, 3, 26)),
         "Cobrança já Liquidada: o banco informou mais um pagamento, de 151,00 em 26/03/2024, não registrado: a "
         "cobrança já guarda o pagamento em duplicidade de 150,00 em 25/03/2024. Confira com o banco e devolva ou "
         "credite o valor ao cliente.",
         "150.0000/2024-03-25/8", 0, 0, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        QList<TLinhaRetorno> linhas{c.linha};
        const TResumoRetorno resumo = liquidar(linhas);
        EXPECT_EQ(linhas.at(0).mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(resumo.pagosEmDuplicidade, c.duplicidade);
        EXPECT_EQ(resumo.jaLiquidados, c.jaLiquidados);
        EXPECT_EQ(resumo.falhas, c.falhas);
        EXPECT_EQ(guardado(), QLatin1String(c.depois));
    }
    // the hand settlement stays as the clerk made it
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), reais("150"));
    EXPECT_EQ(dataDaCobranca(id, "DT_LIQUIDACAO_RECB"), QDate(2024, 3, 24));

    // The reversal line carries no amount or date, as the bank writes it. The stored amount and
    // date must therefore survive the reversal.
    TLinhaRetorno estorno;
    estorno.nossoNumero = estorno.seuNumero = QStringLiteral("14000000000000045");
    estorno.operacao = int(OperacaoRetorno::BaixaOuLiquidacaoEstornada);
    QList<TLinhaRetorno> linhas{estorno};
    liquidar(linhas);
    EXPECT_TRUE(linhas.at(0).mensagem.startsWith(QStringLiteral("Pagamento estornado pelo banco")))
        << linhas.at(0).mensagem.toStdString();
    // the write-off goes again, and nothing says the customer paid twice any more
    EXPECT_EQ(guardado(), QStringLiteral("150.0000/2024-03-25/6"));
    // Kind 2 marks the stored payment as taken back. It stays, together with its amount and date,
    // so that later reads of the same payment can be matched against it.
    EXPECT_EQ(daCobranca(id, "FL_PAGOBANCO_RECB"), QStringLiteral("2"));
    const auto pagoDepois = [&] {
        // Counts this charge only when it meets SituacaoBanco's paid-after-closing condition. Zero
        // means nothing reports the customer as having paid twice.
        return valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1 AND ").arg(id)
                     + SituacaoBanco::condicaoPagoDepoisDeEncerrada());
    };
    EXPECT_EQ(pagoDepois(), QStringLiteral("0"));

    // the payment's file read again, then the reversal's
    linhas = {casos[0].linha};
    // The payment line is the same as in the first case (150,00 on 25/03). It matches the reversed
    // payment's stored amount and date, so it is reported and nothing moves.
    TResumoRetorno resumo = liquidar(linhas);
    EXPECT_EQ(linhas.at(0).mensagem, QStringLiteral("Pagamento de 150,00 em 25/03/2024 já estornado pelo banco "
                                                    "(retorno lido antes): nada alterado."));
    EXPECT_EQ(resumo.pagosEmDuplicidade, 0);
    EXPECT_EQ(guardado(), QStringLiteral("150.0000/2024-03-25/6"));
    EXPECT_EQ(daCobranca(id, "FL_PAGOBANCO_RECB"), QStringLiteral("2"));
    linhas = {estorno};
    liquidar(linhas);
    EXPECT_EQ(guardado(), QStringLiteral("150.0000/2024-03-25/6"));
    EXPECT_EQ(pagoDepois(), QStringLiteral("0"));
    // a new payment of the slip after that is a second payment again
    linhas = {paga(QStringLiteral("14000000000000045"), "150", QDate(2024, 3, 28))};
    resumo = liquidar(linhas);
    EXPECT_EQ(resumo.pagosEmDuplicidade, 1);
    EXPECT_EQ(guardado(), QStringLiteral("150.0000/2024-03-28/8"));
    EXPECT_EQ(pagoDepois(), QStringLiteral("1"));
}

// Every sequence of up to four steps: the bank's payment of the slip (file A), the
// bank's reversal (file B, as the bank writes it: no amount, no date), the
// write-off sent and confirmed by the bank (C) and the return window's Estornar of
// file A, on a charge settled by hand in cash or cancelled, whose write-off is
// queued. After each step the stored charge is read back against a model of what
// the bank holds: paid and not taken back, settled by the bank, told once as paid
// twice, nothing to send; a payment taken back (the reversal read first or last)
// never told as paid twice and never drops the write-off; Estornar gives back the
// standing the payment replaced.
TEST_F(RetornoTest, APaymentReversedOrUndoneIsNeverAssertedAgainInAnyOrder)
{
    enum Passo { A, B, C, E };
    // Builds every sequence of one to four steps by extending each sequence of the previous length
    // with each of the four steps. That gives 4 + 16 + 64 + 256 = 340 sequences, which run once
    // per status, 680 runs in all.
    QList<QList<Passo>> sequencias{{}};
    QList<QList<Passo>> todas;
    for (int n = 1; n <= 4; ++n) {
        QList<QList<Passo>> novas;
        for (const QList<Passo> &s : sequencias)
            for (Passo p : {A, B, C, E})
                novas << (QList<Passo>(s) << p);
        todas << novas;
        sequencias = novas;
    }
    const QDate dia(2024, 3, 25);
    int numero = 0;
    // Status 1 is a charge settled by hand in cash on 24/03; status 2 is a cancelled charge.
    for (int status : {1, 2}) {
        for (const QList<Passo> &sequencia : todas) {
            // The trace name shows the status and the steps. For example, "cancelada:BAC" is a
            // reversal, then a payment, then a confirmed write-off.
            QString nome = status == 1 ? QStringLiteral("dinheiro:") : QStringLiteral("cancelada:");
            for (Passo p : sequencia)
                nome += QLatin1Char("ABCE"[p]);
            SCOPED_TRACE(nome.toStdString());
            // Each run gets its own charge with a distinct nosso número: the counter padded to six
            // digits after "77". For example, run 1 gives "77000001", so no run can match another
            // run's charge.
            const QString nosso = QStringLiteral("77%1").arg(++numero, 6, 10, QLatin1Char('0'));
            const int id = nova(nosso, QStringLiteral("150"), status,
                                status == 1 ? QStringList{QStringLiteral("VL_TOTAL_RECB=150"),
                                                          QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-24'"),
                                                          QStringLiteral("ID_FORMAPAGAMENTO_RECB=2")}
                                            : QStringList{});
            // Starts every charge at standing 6, with its write-off queued, and sets the
            // remittance number column to 5.
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=6, NM_REMESSA_RECB=5 WHERE "
                                      "ID_RECEBIMENTO_RECB=%1")
                           .arg(id));
            const auto doBanco = [&](OperacaoRetorno operacao) {
                // Lines from the bank other than payments carry no amount and no dates.
                TLinhaRetorno l = paga(nosso, "0");
                l.valorPago = Currency();
                l.liquidacao = l.credito = QDate();
                l.operacao = int(operacao);
                return l;
            };
            // the model: standing, the payment kept (0 none, 1 paid twice, 2 taken
            // back) and whether its amount is known, the standing it replaced
            int situacao = 6, tipo = 0, antes = 6;
            bool comValor = false;
            for (Passo p : sequencia) {
                // Step E uses the same line as A, because Estornar undoes the payment that file A
                // carries.
                QList<TLinhaRetorno> linhas{p == B   ? doBanco(OperacaoRetorno::BaixaOuLiquidacaoEstornada)
                                            : p == C ? doBanco(OperacaoRetorno::BaixaConfirmada)
                                                     : paga(nosso, "150", dia)};
                // A reference into the list, so it shows the message the processor writes during
                // the step below.
                const QString &mensagem = linhas.at(0).mensagem;
                if (p == E) {
                    // Estornar only succeeds when the model holds a payment that was paid twice
                    // and not taken back.
                    const bool pago = tipo == 1;
                    const TResumoRetorno r = TProcessadorRetorno(&usuario, configuracaoEmpresa).estornar(linhas);
                    EXPECT_EQ(r.sucesso, pago ? 1 : 0) << mensagem.toStdString();
                    // (a cancelled charge is not reopened: a failure, as for any cancelled row)
                    EXPECT_EQ(r.falhas, status == 2 && !pago ? 1 : 0) << mensagem.toStdString();
                    if (pago) {
                        // The message says the write-off goes out again only when the payment had
                        // replaced standing 6, the queued write-off.
                        EXPECT_EQ(mensagem.endsWith(QStringLiteral("a baixa vai de novo na próxima remessa.")),
                                  antes == 6)
                            << mensagem.toStdString();
                        situacao = antes;
                        tipo = 0;
                        comValor = false;
                    }
                } else {
                    // The write-off is confirmed only after the remittance carried it. The test
                    // first moves the standing to 4, as sending would, and the confirmation then
                    // moves the model to 5.
                    if (p == C && situacao == 6) // the remittance carried the write-off
                        banco.exec(
                            QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=4 WHERE ID_RECEBIMENTO_RECB=%1")
                                .arg(id));
                    const TResumoRetorno r = liquidar(linhas);
                    // Only a payment read while nothing is kept is reported as paid twice and asks
                    // for the money to be returned. A payment read again, or read after a
                    // reversal, never is.
                    const bool novo = p == A && tipo == 0;
                    EXPECT_EQ(r.pagosEmDuplicidade, novo ? 1 : 0) << mensagem.toStdString();
                    EXPECT_EQ(mensagem.contains(QStringLiteral("Devolva")), novo) << mensagem.toStdString();
                    // A payment read after a reversal has one of two outcomes. If the reversal
                    // followed that payment, the amount is known and the message says already
                    // reversed. If the reversal came first with no amount, the clerk is told to
                    // check with the bank.
                    if (p == A && tipo == 2)
                        EXPECT_TRUE(mensagem.contains(comValor ? QStringLiteral("já estornado pelo banco")
                                                               : QStringLiteral("Confira com o banco")))
                            << mensagem.toStdString();
                    if (p == B && tipo == 2)
                        EXPECT_EQ(mensagem, QStringLiteral("Ocorrência anterior à situação atual da cobrança no "
                                                           "banco: status mantido."));
                    // Example trace "ABC": A sets standing 8, kind 1 and the amount. B sets
                    // standing 6 and kind 2 but keeps the amount. C then finds standing 6, so the
                    // database is set to 4 and the model to 5, leaving "150.0000/2024-03-25/2".
                    if (p == A && tipo == 0) {
                        antes = situacao;
                        situacao = 8;
                        tipo = 1;
                        comValor = true;
                    } else if (p == A && tipo == 2) {
                        comValor = true;
                    } else if (p == B && tipo != 2) {
                        situacao = 6;
                        tipo = 2;
                    } else if (p == C && situacao == 6) {
                        situacao = 5;
                    }
                }
                // read back: the charge's own closing, the standing, what the next
                // remittance carries, and the bank's payment the charge keeps
                EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QString::number(status));
                const int gravada = daCobranca(id, "FL_REMESSASTATUS_RECB").toInt();
                EXPECT_EQ(gravada, situacao);
                // A write-off command is due only while the standing is 6; every other standing
                // the model reaches sends nothing.
                EXPECT_EQ(SituacaoBanco::comando(SituacaoBanco::estado(gravada)),
                          situacao == 6 ? SituacaoBanco::Comando::Baixa : SituacaoBanco::Comando::Nenhum);
                EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1 AND ")
                                    .arg(id)
                                + SituacaoBanco::condicaoPagoDepoisDeEncerrada()),
                          QLatin1String(tipo == 1 ? "1" : "0"));
                // The stored amount and date appear only once a payment with an amount has been
                // read; a reversal alone leaves them NULL.
                EXPECT_EQ(daCobranca(id, "COALESCE(CAST(VL_PAGOBANCO_RECB AS VARCHAR(30)), '-') || '/' || "
                                         "COALESCE(CAST(DT_PAGOBANCO_RECB AS VARCHAR(10)), '-') || '/' || "
                                         "COALESCE(FL_PAGOBANCO_RECB, 0)"),
                          (comValor ? QStringLiteral("150.0000/2024-03-25/") : QStringLiteral("-/-/"))
                              + QString::number(tipo));
                if (status == 1)
                    EXPECT_EQ(dataDaCobranca(id, "DT_LIQUIDACAO_RECB"), QDate(2024, 3, 24));
            }
        }
    }
}

// The bank's reversal read again after the bank confirmed the write-off that
// followed it moves nothing back; the bank's own settlement taken back, its file
// read again, settles nothing.
TEST_F(RetornoTest, AReversalOrItsPaymentReadAgainLateMovesNothing)
{

    // cancelled, paid at the bank, the payment taken back, the write-off confirmed
    const QString cancelada = QStringLiteral("78000001");
    // The cancelled charge's write-off is queued with standing 6. After the bank's payment and its
    // reversal, the charge is back at 6 with the payment marked as taken back.
    const int id = nova(cancelada, QStringLiteral("150"), 2);
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=6, NM_REMESSA_RECB=5 WHERE "
                              "ID_RECEBIMENTO_RECB=%1")
                   .arg(id));
    const TLinhaRetorno estorno = linha(cancelada, OperacaoRetorno::BaixaOuLiquidacaoEstornada);
    ler(linha(cancelada, OperacaoRetorno::Liquidar));
    ler(estorno);
    ASSERT_EQ(estado(id), QStringLiteral("2/6/2"));
    // Simulates the remittance carrying the write-off, so that the confirmation that follows is
    // accepted and moves the standing to 5.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=4 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    ler(linha(cancelada, OperacaoRetorno::BaixaConfirmada));
    ASSERT_EQ(estado(id), QStringLiteral("2/5/2"));
    // The reversal now predates the confirmed write-off, so it must not put the standing back to
    // 6.
    EXPECT_EQ(ler(estorno), QStringLiteral("Ocorrência anterior à situação atual da cobrança no banco: status mantido."));
    EXPECT_EQ(estado(id), QStringLiteral("2/5/2"));

    // open, settled by the bank, the bank takes the payment back
    const QString aberta = QStringLiteral("78000002");
    const int outra = nova(aberta, QStringLiteral("150"));
    EXPECT_EQ(ler(linha(aberta, OperacaoRetorno::Liquidar)), QStringLiteral("Liquidado"));
    EXPECT_TRUE(ler(linha(aberta, OperacaoRetorno::BaixaOuLiquidacaoEstornada))
                    .startsWith(QStringLiteral("Liquidação estornada pelo banco")));
    // Only the status and the kind are checked here. The status is 0 (reopened) and the kind is 2
    // (taken back); the standing between them is left free.
    const QString reaberta = estado(outra);
    EXPECT_TRUE(reaberta.startsWith(QStringLiteral("0/")) && reaberta.endsWith(QStringLiteral("/2")))
        << reaberta.toStdString();
    // The same payment read again matches the reversed payment's amount and date, so it does not
    // settle the reopened charge.
    EXPECT_EQ(ler(linha(aberta, OperacaoRetorno::Liquidar)),
              QStringLiteral("Pagamento de 150,00 em 25/03/2024 já estornado pelo banco (retorno lido antes): nada "
                             "alterado."));
    EXPECT_EQ(estado(outra), reaberta);
}

// The bank taking back a payment whose settlement was undone here holds the slip
// again: open, it is registered; closed since, its write-off is queued.
TEST_F(RetornoTest, TheBanksReversalOfASettlementUndoneHereLeavesTheSlipAtTheBank)
{

    // Runs twice: once on a charge left open after the local undo, and once on a charge closed
    // after it. Each run uses its own number.
    for (const bool fechada : {false, true}) {
        SCOPED_TRACE(fechada ? "closed since" : "open");
        const QString numero = fechada ? QStringLiteral("79000003") : QStringLiteral("79000002");
        const int id = nova(numero, QStringLiteral("150"));
        QList<TLinhaRetorno> pagamento{linha(numero, OperacaoRetorno::Liquidar)};
        liquidar(pagamento);
        // Settled by the bank: status 1, standing 8, no second payment kept.
        ASSERT_EQ(estado(id), QStringLiteral("1/8/0"));
        pagamento = {linha(numero, OperacaoRetorno::Liquidar)};
        // Undoing the settlement here reopens the charge with standing 0 and kind 3.
        TProcessadorRetorno(&usuario, configuracaoEmpresa).estornar(pagamento);
        ASSERT_EQ(estado(id), QStringLiteral("0/0/3"));
        if (fechada)
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        ler(linha(numero, OperacaoRetorno::BaixaOuLiquidacaoEstornada));
        // The open charge is registered at the bank again (standing 3). The closed charge instead
        // has its write-off queued (standing 6). In both cases the payment is kept as taken back.
        EXPECT_EQ(estado(id), fechada ? QStringLiteral("2/6/2") : QStringLiteral("0/3/2"));
    }
}

TEST_F(RetornoTest, BankAmountsTrustedWithinTheTolerance)
{
    struct Caso
    {
        const char *confiar;
        const char *tolerancia;
        const char *pago;
        QString linhas;
        QString mensagem; // the row's outcome: what waits for the customer's next charge
    };
    // Face 100,00 due 10/01/2024 paid 25/03/2024: fine 2,00 and interest 2,00.
    const QString liquidado = QStringLiteral("Liquidado");
    const QString fica = QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: ");
    // With face 100,00, fine 2,00 and interest 2,00, the expected amount is 104,00. With "sempre",
    // the bank's amount is spread into two special lines (103,50 becomes 2,00 and 1,50), and an
    // underpayment goes into a single negative line. With a tolerance of 0,50, the payment of
    // 104,60 is 0,60 over, which is beyond the tolerance. The full charges are therefore kept and
    // the excess is carried as a credit pair.
    const Caso casos[] = {
        {"sempre", "", "103,50", QStringLiteral("999999996=2,00 999999997=1,50"), liquidado},
        {"sempre", "", "101,00", QStringLiteral("999999996=1,00"), liquidado},
        {"sempre", "", "98,00", QStringLiteral("999999993=-2,00"), liquidado},
        {"sempre", "0,50", "104,60",
         QStringLiteral("999999989=0,60 999999991=-0,60 999999996=2,00 999999997=2,00"),
         fica + QStringLiteral("crédito do pagamento a maior de 0,60")},
        {"nunca", "", "104,00", QStringLiteral("999999996=2,00 999999997=2,00"), liquidado},
        {"nunca", "", "103,00",
         QStringLiteral("999999988=-1,00 999999990=1,00 999999996=2,00 999999997=2,00"),
         fica + QStringLiteral("pagamento a menor de 1,00")},
    };
    int n = 0;
    for (const Caso &c : casos) {
        configurar(QStringLiteral("retorno.confiarbanco"), QLatin1String(c.confiar));
        configurar(QStringLiteral("retorno.diferencapermitida"), QLatin1String(c.tolerancia));
        // Numbers 77001 to 77006, one new charge per case, because the settings change between
        // cases.
        const QString numero = QStringLiteral("7700%1").arg(++n);
        const int id = nova(numero, QStringLiteral("100"), 0,
                            {QStringLiteral("DT_VENCIMENTO_RECB='2024-01-10'"), QStringLiteral("VL_TXMULTA_RECB=2"),
                             QStringLiteral("VL_TXJUROS_RECB=1")});
        QList<TLinhaRetorno> linhas{paga(numero, c.pago)};
        liquidar(linhas);
        EXPECT_EQ(linhas[0].mensagem, c.mensagem) << c.pago;
        EXPECT_EQ(linhasEspeciais(id), c.linhas) << c.confiar << " " << c.pago;
        // In every case, whether trusted or not, the stored total equals the amount the bank
        // reports as paid.
        EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), reais(c.pago));
    }
}

// One row beyond the tolerance does not withdraw the trust from the rows after it.
TEST_F(RetornoTest, TrustIsDecidedRowByRow)
{
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));
    configurar(QStringLiteral("retorno.diferencapermitida"), QStringLiteral("1,00"));
    const QStringList atrasada{QStringLiteral("DT_VENCIMENTO_RECB='2024-01-10'"), QStringLiteral("VL_TXMULTA_RECB=2"),
                               QStringLiteral("VL_TXJUROS_RECB=1")};
    // Both charges expect 104,00. The first is paid 109,00, which is 5,00 over a tolerance of
    // 1,00. The second is paid 104,50, which is 0,50 over and within the tolerance.
    const int longe = nova(QStringLiteral("8801"), QStringLiteral("100"), 0, atrasada);
    const int perto = nova(QStringLiteral("8802"), QStringLiteral("100"), 0, atrasada);
    QList<TLinhaRetorno> linhas{paga(QStringLiteral("8801"), "109,00"), paga(QStringLiteral("8802"), "104,50")};
    liquidar(linhas);
    // The row beyond the tolerance keeps the full charges plus a 5,00 pair. The next row is still
    // trusted: its 0,50 is added to the second line, making it 2,50.
    EXPECT_EQ(linhasEspeciais(longe), QStringLiteral("999999989=5,00 999999991=-5,00 999999996=2,00 999999997=2,00"));
    EXPECT_EQ(linhasEspeciais(perto), QStringLiteral("999999996=2,00 999999997=2,50"));
}

TEST_F(RetornoTest, RefusedSettlementStopsTheRunAndLeavesItsChargeUntouched)
{
    const int primeira = nova(QStringLiteral("9901"));
    const int semData = nova(QStringLiteral("9902"));
    const int liquidada = nova(QStringLiteral("9903"), QStringLiteral("100"), 1);
    const int cancelada = nova(QStringLiteral("9904"), QStringLiteral("100"), 2);
    const int recusada = nova(QStringLiteral("9905"));
    const int depois = nova(QStringLiteral("9906"));
    // Without a liquidation date the row fails, but the run carries on to the next line.
    TLinhaRetorno sem = paga(QStringLiteral("9902"), "100,00");
    sem.liquidacao = QDate();
    QList<TLinhaRetorno> linhas{paga(QStringLiteral("9901"), "100,00"), sem, paga(QStringLiteral("9903"), "100,00"),
                                paga(QStringLiteral("9904"), "100,00"),
                                paga(QStringLiteral("9905"), "100,00", QDate(2024, 3, 25), QDate(2024, 3, 20)),
                                paga(QStringLiteral("9906"), "100,00")};
    const TResumoRetorno resumo = liquidar(linhas);

    EXPECT_TRUE(resumo.interrompido);
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("A data de crédito não pode ser menor que a data de liquidação."));
    // the two closed here before the bank's payment: the customer paid twice
    const QString emDuplicidade = QStringLiteral(": pago em duplicidade, o banco informou o pagamento de 100,00 em "
                                                 "25/03/2024. Devolva ou credite o valor ao cliente.");
    EXPECT_EQ(mensagens(linhas), (QStringList{QStringLiteral("Liquidado"), QStringLiteral("Falhou liquidação"),
                                              QStringLiteral("Cobrança já Liquidada") + emDuplicidade,
                                              QStringLiteral("Cancelado") + emDuplicidade, QString(), QString()}));
    EXPECT_EQ(daCobranca(primeira, "FL_STATUS_RECB"), QStringLiteral("1"));
    for (int id : {semData, recusada, depois}) {
        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
        EXPECT_EQ(daCobranca(id, "DT_LIQUIDACAO_RECB"), QString());
        EXPECT_EQ(linhasEspeciais(id), QString());
    }
    EXPECT_EQ(daCobranca(liquidada, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(cancelada, "FL_STATUS_RECB"), QStringLiteral("2"));
}

// The bank's number may lack the check digit, so it is a prefix of the stored one;
// a prefix of several charges settles none of them.
TEST_F(RetornoTest, OnlyAnUnambiguousChargeIsSettled)
{
    // The three stored numbers are set up for prefix matching. "5550001" is itself a prefix of
    // "55500012". "6660001-7" carries a suffix after "6660001".
    const int exata = nova(QStringLiteral("5550001"));
    const int maior = nova(QStringLiteral("55500012"));
    const int comDigito = nova(QStringLiteral("6660001-7"));
    // Expected outcomes line by line. "555000" begins both 5550001 and 55500012, so it is
    // ambiguous and nothing is settled. "5550001" matches exactly and settles only its own charge.
    // "6660001" settles the charge stored with the check digit. " - " finds nothing. The ambiguous
    // line and " - " are the two failures.
    QList<TLinhaRetorno> linhas{paga(QStringLiteral("555000"), "100,00"), paga(QStringLiteral("5550001"), "100,00"),
                                paga(QStringLiteral("6660001"), "100,00"), paga(QStringLiteral(" - "), "100,00")};
    const TResumoRetorno resumo = liquidar(linhas);
    EXPECT_EQ(mensagens(linhas), (QStringList{QStringLiteral("Nosso número em mais de uma cobrança. A linha serve às "
                                                             "cobranças #%1 e #%2: nada foi alterado; confira o "
                                                             "retorno com o banco.")
                                                  .arg(exata)
                                                  .arg(maior),
                                              QStringLiteral("Liquidado"), QStringLiteral("Liquidado"),
                                              QStringLiteral("Não encontrado")}));
    EXPECT_EQ(resumo.falhas, 2);
    EXPECT_EQ(daCobranca(exata, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(maior, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca(comDigito, "FL_STATUS_RECB"), QStringLiteral("1"));
}

// A seu número that only begins another charge's number does not settle it when
// the bank's nosso número names the charge exactly.
TEST_F(RetornoTest, ExactNumberWinsOverAPrefix)
{
    const int curta = nova(QStringLiteral("19"));
    const int certa = nova(QStringLiteral("12345670000000001"));
    const int outra = nova(QStringLiteral("12345670000000002"));
    // The seu número "1" begins the charge "19", but the nosso número matches the intended charge
    // exactly, and only that charge is settled.
    TLinhaRetorno linha = paga(QStringLiteral("12345670000000001"), "100,00");
    linha.seuNumero = QStringLiteral("1");
    // "0000000002" only ends the third charge's number, and the seu número "2" begins no stored
    // number, so the line is not found.
    TLinhaRetorno soDocumento = paga(QStringLiteral("0000000002"), "100,00");
    soDocumento.seuNumero = QStringLiteral("2");
    QList<TLinhaRetorno> linhas{linha, soDocumento};
    liquidar(linhas);
    EXPECT_EQ(mensagens(linhas), (QStringList{QStringLiteral("Liquidado"), QStringLiteral("Não encontrado")}));
    EXPECT_EQ(daCobranca(certa, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(curta, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca(outra, "FL_STATUS_RECB"), QStringLiteral("0"));
}

TEST_F(RetornoTest, ReversalReopensSettledChargesButNotCancelledOnes)
{
    // With "nunca", the payment of 102,00 settles with the fine as a special line. The reversal
    // must remove that line and restore the total of 100,00.
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("nunca"));
    const int id = nova(QStringLiteral("4401"), QStringLiteral("100"), 0,
                        {QStringLiteral("DT_VENCIMENTO_RECB='2024-01-10'"), QStringLiteral("VL_TXMULTA_RECB=2")});
    const int cancelada = nova(QStringLiteral("4402"), QStringLiteral("100"), 2);
    QList<TLinhaRetorno> linhas{paga(QStringLiteral("4401"), "102,00")};
    liquidar(linhas);
    ASSERT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("1"));

    // The first line is kept, and a cancelled charge and an unknown number are added. Estornar
    // gives one success and two failures.
    linhas << paga(QStringLiteral("4402"), "100,00") << paga(QStringLiteral("4499"), "100,00");
    const TResumoRetorno resumo = TProcessadorRetorno(&usuario, configuracaoEmpresa).estornar(linhas);
    // its entry went out and the bank settled it: reopened, it needs a new entry
    EXPECT_EQ(mensagens(linhas),
              (QStringList{QStringLiteral("Pendente. Baixada pelo banco: marque-a para remessa para registrá-la de novo."),
                           QStringLiteral("Cancelado"), QStringLiteral("Não encontrado")}));
    EXPECT_EQ(resumo.mensagemEstorno(), QStringLiteral("1 itens estornados com sucesso.\r\n2 itens falharam."));
    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), reais("100"));
    EXPECT_EQ(daCobranca(id, "DT_LIQUIDACAO_RECB"), QString());
    EXPECT_EQ(linhasEspeciais(id), QString());
    EXPECT_EQ(daCobranca(cancelada, "FL_STATUS_RECB"), QStringLiteral("2"));
}

TEST(RetornoArquivamento, FilesOfOneDayGetNumberedNames)
{
    // The clock is fixed so that the file with no readable header is named after 15/03/2024.
    Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("processados/123/"));
    // Names come from the date in each file's header, written month-day, with a counter per name.
    // Both 240-layout files dated 02/04/2024 give 04-02-1 and then 04-02-2. The 400 file dated
    // 31/01/24 gives 01-31-1. The short text gives 03-15-1.
    const QString a = gravarArquivo(pasta.path(), QStringLiteral("a.ret"), {Cnab240Caixa::cabecalho("02042024")});
    const QString b = gravarArquivo(pasta.path(), QStringLiteral("b.ret"), {Cnab240Caixa::cabecalho("02042024")});
    const QString c = gravarArquivo(pasta.path(), QStringLiteral("c.ret"), {Cnab400::cabecalho("001", "310124")});
    const QString d = gravarArquivo(pasta.path(), QStringLiteral("d.txt"), {QByteArray("curta")});
    EXPECT_EQ(RetornoArquivamento::arquivarRetorno(a, destino), destino + QStringLiteral("04-02-1.ret"));
    EXPECT_EQ(RetornoArquivamento::arquivarRetorno(b, destino), destino + QStringLiteral("04-02-2.ret"));
    EXPECT_EQ(RetornoArquivamento::arquivarRetorno(c, destino), destino + QStringLiteral("01-31-1.ret"));
    EXPECT_EQ(RetornoArquivamento::arquivarRetorno(d, destino), destino + QStringLiteral("03-15-1.ret"));
    // Archiving moves the file: the source no longer exists.
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("04-02-2.ret")));
    // A file opened from the archive stays where it is.
    EXPECT_EQ(RetornoArquivamento::arquivarRetorno(destino + QStringLiteral("04-02-1.ret"), destino), QString());
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("04-02-1.ret")));
    // Releases the fixed clock so that later tests see the real time.
    Clock::release();
}

} // namespace

namespace {

// A paid amount that is not a number never settles: the line is refused and says why.
TEST_F(RetornoTest, AmountsThatAreNotNumbersSettleNothing)
{
    const int letras = nova(QStringLiteral("14000000000000011"));
    const int brancos = nova(QStringLiteral("14000000000000029"));
    const int negativo = nova(QStringLiteral("14000000000000037"));
    const int boa = nova(QStringLiteral("14000000000000045"));
    using namespace Cnab240Caixa;
    const auto pago = [](const QByteArray &texto) {
        // Builds a 240-column U segment with the given text in the paid-amount field at columns 78
        // to 92, and valid dates at columns 138 and 146.
        return QByteArray(LinhaFixa(240).em(1, "10400013").em(14, "U").em(78, texto).em(138, "25032024").em(146, "27032024"));
    };
    const QString arquivo = gravarArquivo(
        pasta.path(), QStringLiteral("ruim.ret"),
        {cabecalho(), lote(), segmentoT("06", "14000000000000011", 10000), pago("0000000001A0000"),
         segmentoT("06", "14000000000000029", 10000), pago("               "),
         segmentoT("06", "14000000000000037", 10000), pago("-00000000010000"),
         segmentoT("06", "14000000000000045", 10000), segmentoU(10000, "25032024", "27032024"), fimLote(),
         fimArquivo()});
    QList<TLinhaRetorno> linhas;
    TLeitorRetorno(0, configuracaoEmpresa).lerArquivoRetorno(arquivo, linhas);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].recusa, QStringLiteral("Linha 4: o valor pago \"0000000001A0000\" (posições 78 a 92) não é um número."));
    EXPECT_EQ(linhas[1].recusa, QStringLiteral("Linha 6: o valor pago \"               \" (posições 78 a 92) não é um número."));
    EXPECT_TRUE(linhas[2].recusa.startsWith(QStringLiteral("Linha 8: o valor pago \"-00000000010000\"")));
    EXPECT_EQ(linhas[0].operacao, 0);
    // The refusal is also what the row shows in its fourth column.
    EXPECT_EQ(linhas[0].colunas().value(3), linhas[0].recusa);
    EXPECT_TRUE(linhas[3].recusa.isEmpty());

    const TResumoRetorno resumo = liquidar(linhas);
    EXPECT_EQ(resumo.sucesso, 1);
    EXPECT_EQ(resumo.falhas, 3);
    // A refused line fails with the refusal as its message, and the amount is never read as zero
    // or partial.
    EXPECT_EQ(linhas[1].mensagem, linhas[1].recusa);
    for (int id : {letras, brancos, negativo}) {
        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
        EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), reais("100"));
        EXPECT_EQ(linhasEspeciais(id), QString());
    }
    EXPECT_EQ(daCobranca(boa, "FL_STATUS_RECB"), QStringLiteral("1"));
    // Reversing the same file leaves the refused lines alone too.
    const TResumoRetorno estorno = TProcessadorRetorno(&usuario, configuracaoEmpresa).estornar(linhas);
    EXPECT_EQ(estorno.sucesso, 1);
    EXPECT_EQ(estorno.falhas, 3);

    // The 400 layout alike.
    Cnab400::Detalhe d;
    d.nossoNumero = "00000000001";
    QByteArray linha400 = d.outros();
    linha400.replace(253, 13, "00000001O0000");
    linhas.clear();
    TLeitorRetorno(0, configuracaoEmpresa)
        .lerArquivoRetorno(gravarArquivo(pasta.path(), QStringLiteral("r400.ret"),
                                         {Cnab400::cabecalho("237"), linha400, Cnab400::fim()}),
                           linhas);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].recusa, QStringLiteral("Linha 2: o valor pago \"00000001O0000\" (posições 254 a 266) não é um número."));
}

// A search the database refuses (here for want of a grant) is the row's failure
// with its reason: never "Não encontrado", and nothing is settled.
TEST_F(RetornoTest, ASearchTheDatabaseRefusesIsTheRowsFailureNeverNotFound)
{
    const int id = nova(QStringLiteral("12345"));
    QString erro;
    // Reopens the shared connection as another user, who is refused the search.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco.path(), &erro, QStringLiteral("MARIA"), QStringLiteral("x")))
        << erro.toStdString();
    QList<TLinhaRetorno> linhas(1);
    linhas[0].nossoNumero = QStringLiteral("12345");
    linhas[0].liquidacao = QDate(2024, 3, 20);
    linhas[0].credito = QDate(2024, 3, 21);
    linhas[0].valorPago = reais("100,00");
    linhas[0].operacao = int(OperacaoRetorno::Liquidar);
    // An empty configuration is passed: the refusal happens at the search, before the
    // configuration matters.
    const TResumoRetorno resumo = TProcessadorRetorno(&usuario, {}).liquidar(linhas);
    EXPECT_EQ(linhas[0].mensagem, QStringLiteral("Falha ao procurar a cobrança: ")
                                      + ErrosServidor::mensagem(FalhaServidor::SemPermissao));
    EXPECT_EQ(resumo.falhas, 1);
    EXPECT_EQ(resumo.sucesso, 0);

    // The default connection is reopened before reading back, so the check does not run as the
    // refused user.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco.path(), &erro)) << erro.toStdString();
    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
}

} // namespace
