// A slip the bank holds costs, late, what its remittance registered: the days late
// times the interest a day the entry sent. The writers of these layouts send no
// fine: the fine stays the charge's own or the company's, computed as for any
// charge, owed on top of what the bank asks. The settlement dialog offers both, the
// slip prints both, and a payment of what the bank asked read from the bank's
// return settles the interest as the bank computed it; the fine it did not ask is a
// short payment left for the customer's next charge, trusting the bank's figures or
// not. A neighbour the bank does not hold keeps the company's computation. Charges issued
// by the program, sent through the remittance window, confirmed and paid through
// the return window; the files written and read at the positions of the banks'
// layouts.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "support/RetornoBB240.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CobrancaClass.h"
#include "EmpresaClass.h"
#include "GerarRemessa.h"
#include "KxUteis.h"
#include "LiquidarBoletos.h"
#include "NovoAcordo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace {

QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

// One charge of the table: amount, its own monthly interest rate, days paid late,
// and the interest a day the bank holds (the remittance's field, in cents).
struct Caso
{
    const char *valor;
    const char *taxaJuros;
    int diasAtraso;
    qint64 jurosDiaCentavos;
};

// The sums the bank asks: 100,00 at 1 % a month is 0,0333 a day, 0,03 in the file,
// 0,90 for 30 days (not 1,00); 250,00 at 2 % is 0,1667, 0,17 in the file, 3,40 for 20
// days (not 3,33).
const Caso Casos[] = {
    {"100,00", "1", 30, 3},
    {"250,00", "2", 20, 17},
    {"1234,56", "1,5", 7, 62},
    {"80,00", "3", 45, 8},
    // a fraction of a percent is the charge's own rate, not the company's
    {"100,00", "0,5", 30, 2},
    // and zero is waived: the bank is sent none
    {"100,00", "0", 30, 0},
};

const QDate Vencimento(2024, 4, 10);

using Pago = PagoNoBanco;

// Itaú's answer to the remittance's detail: the slip's numbers, the occurrence at
// 109, the title's amount at 153; for a payment, the date paid at 111, the amount
// paid at 254, the interest at 267 and the credit date at 296, which an event that
// credits nothing leaves zeros.
QByteArray resposta341(const QByteArray &enviado, const char *codigo, const std::optional<Pago> &pago = std::nullopt,
                       int sequencia = 2)
{
    return LinhaFixa(400)
        .em(1, "1")
        .em(2, trecho(enviado, 2, 16))
        .em(18, trecho(enviado, 18, 12))
        .em(38, trecho(enviado, 38, 25))
        .em(63, trecho(enviado, 63, 8))
        .em(83, "109")
        .em(86, trecho(enviado, 63, 8))
        .em(94, "0")
        .em(108, "I")
        .em(109, codigo)
        .em(111, pago ? pago->dia.toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("150424"))
        .em(117, trecho(enviado, 111, 10))
        .em(127, trecho(enviado, 63, 8))
        .em(147, trecho(enviado, 121, 6))
        .em(153, trecho(enviado, 127, 13))
        .em(166, "341")
        .valor(176, 13, 0)
        .valor(254, 13, pago ? pago->valor.toCents() : 0)
        .valor(267, 13, pago ? pago->juros.toCents() : 0)
        .em(296, pago ? pago->dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("000000"))
        .em(395, QByteArray::number(sequencia).rightJustified(6, '0'));
}

QByteArray cabecalho341()
{
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(27, "005700123457")
        .em(77, "341")
        .em(95, "150424")
        .em(395, "000001");
}

// Sicoob's CNAB 400 answer to its remittance's detail: the company and its account
// at 2-37 and the company's and the slip's numbers at 38-74 as sent; the day paid at
// 111, the credit date at 176, the amount paid at 254 and what it took over the face
// at 267.
QByteArray resposta756(const QByteArray &enviado, const Pago &pago, int sequencia)
{
    return LinhaFixa(400)
        .em(1, trecho(enviado, 1, 37))
        .em(38, trecho(enviado, 38, 37))
        .em(75, "01")
        .em(107, "01")
        .em(109, "06")
        .em(111, pago.dia.toString(QStringLiteral("ddMMyy")).toLatin1())
        .em(147, trecho(enviado, 121, 6))
        .em(153, trecho(enviado, 127, 13))
        .em(166, "756")
        .em(169, "30691")
        .em(174, "01")
        .em(176, pago.dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1())
        .valor(182, 7, 0)
        .valor(189, 13, 0)
        .valor(254, 13, pago.valor.toCents())
        .valor(267, 13, pago.juros.toCents())
        .em(395, QByteArray::number(sequencia).rightJustified(6, '0'));
}

QByteArray cabecalho756()
{
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRAN\xC7" "A")
        .em(27, "30691")
        .em(32, "012345678")
        .em(77, "756BANCOOBCED")
        .em(95, "110524")
        .em(101, "0000001")
        .em(395, "000001");
}

QByteArray detalheDe(const QList<QByteArray> &remessa, int id)
{
    for (const QByteArray &l : remessa)
        if (l.startsWith('1') && trecho(l, 38, 25).trimmed() == QByteArray::number(id))
            return l;
    ADD_FAILURE() << "charge " << id << " not in the remittance";
    return QByteArray(400, ' ');
}

// Banco do Brasil's segment P of the charge.
QByteArray segmentoPDe(const QList<QByteArray> &remessa, int id)
{
    for (const QByteArray &l : remessa)
        if (trecho(l, 8, 1) == "3" && trecho(l, 14, 1) == "P" && trecho(l, 196, 25).trimmed() == QByteArray::number(id))
            return l;
    ADD_FAILURE() << "charge " << id << " not in the remittance";
    return QByteArray(240, ' ');
}

class EncargosNoBanco : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrincipalAberto::SetUp());
        // The company's rates, which a charge of its own rates does not follow; its
        // fine is no part of what the bank holds: the entry carries none.
        exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2, FL_PRORATADIA_EMP=1"));
        // as the session reads them: the slip prints the company's rates it holds
        ASSERT_TRUE(empresaGlobal && empresaGlobal->carregarEmpresa(1));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_DESATIVADO_PRD, "
                            "FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 100, 0, 1)"));
        fulano = sacado(QStringLiteral("Fulano"));
    }

    int novaConta(const QString &banco, const QString &agencia, const QString &numero, const QString &carteira,
                  const QString &cnab, const QString &extras = QString())
    {
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                            "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, NM_CNAB_CB, NM_EMISSAO_CB, "
                            "DT_SALDOINICIAL_CB) VALUES (1, '%1', 'Conta %1 %5', '%2', '%3', '%4', '123456', %5, '2', "
                            "'2024-01-01')")
                 .arg(banco, agencia, numero, carteira, cnab));
        const int id = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        if (!extras.isEmpty())
            exec(QStringLiteral("UPDATE CONTA_BANCO SET %1 WHERE ID_CONTA_CB=%2").arg(extras).arg(id));
        return id;
    }

    int contaBB()
    {
        return novaConta(QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                         QStringLiteral("17"), QStringLiteral("240"),
                         QStringLiteral("ST_CAMPOEXTRA_CB='1234567', ST_DESCRICAO_CB='BB 240'"));
    }

    void configurar(const QString &nome, const QString &valor)
    {
        exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = '%1'").arg(nome));
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) VALUES (1, '%1', '%2')")
                 .arg(nome, valor));
    }

    // Issued as the charge editor issues it, with its own interest rate (empty: the
    // company's) and one line of its amount.
    int emitir(int conta, const QString &quanto, const QString &taxaJuros, const QString &taxaMulta = QString(),
               int cliente = 0)
    {
        if (cliente == 0)
            cliente = fulano;
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(conta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("valor"), quanto);
        p.SetParam(QStringLiteral("vlTxjuros"), taxaJuros);
        p.SetParam(QStringLiteral("vlTxmulta"), taxaMulta);
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), r), QString()) << r.join(' ').toStdString();
        const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
        TCobranca linhas;
        linhas.gravarComposicao(quanto, QString::number(id), QString::number(cliente), QString(), QString(), QString(),
                                QString(), QStringLiteral("1"), QString::number(conta), QDate(2024, 3, 1), 0, QString(),
                                false);
        return id;
    }

    // Marked (none: what waits already) and sent in the remittance of that account
    // from the menu's window; the file's lines.
    QList<QByteArray> remessa(int conta, const QList<int> &ids)
    {
        if (!ids.isEmpty()) {
            carregarTodas();
            marcar(ids);
            acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        }
        ScriptedDialogs::current().reset();
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        const QString descricao =
            valor(QStringLiteral("SELECT ST_DESCRICAO_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(conta));
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           for (int i = 0; i < d->CbConta->count(); ++i)
                               if (d->CbConta->itemText(i).startsWith(descricao))
                                   d->CbConta->setCurrentIndex(i);
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1);
        QFile f(QDir(pasta).filePath(arquivos.value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (!l.isEmpty())
                linhas << l;
        }
        return linhas;
    }

    // The return read and settled from the menu's window; each row's message.
    QStringList retorno(const QString &nome, const QList<QByteArray> &linhas)
    {
        const QStringList mensagens = lerRetorno(nome, linhas);
        ScriptedDialogs::current().reset();
        return mensagens;
    }

    // What the settlement dialog offers for the charge paid on that day:
    // "interest/fine/amount paid".
    QString oferecido(int id, const QDate &pagamento)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        QString r;
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           d->Edliquidacao->setText(pagamento.toString(QStringLiteral("dd/MM/yyyy")));
                           r = d->EdJuros->text() + QLatin1Char('/') + d->EdMulta->text() + QLatin1Char('/')
                               + d->EdValor->text();
                           d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        EXPECT_TRUE(aberto.visto);
        ScriptedDialogs::current().reset();
        return r;
    }

    // The slip's text as its PDF reads.
    QString boleto(int id)
    {
        const QString pdf = pastas.filePath(QStringLiteral("boleto%1.pdf").arg(id));
        EXPECT_TRUE(janela->gravarBoletoPdf(QString::number(id), pdf));
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        leitor.waitForFinished(60000);
        return QString::fromUtf8(leitor.readAllStandardOutput());
    }

    // The settlement as stored: "status|total|interest lines|fine lines|difference lines".
    QString liquidacao(int id)
    {
        const auto soma = [](const char *produtos) {
            return QStringLiteral("COALESCE((SELECT CAST(SUM(C.ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO "
                                  "C WHERE (C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB OR C.ID_PGMTINDEVIDO_COMP = "
                                  "R.ID_RECEBIMENTO_RECB) AND C.ID_PRODUTO_PRD IN (%1)), CAST(0 AS NUMERIC(18,2)))")
                .arg(QLatin1String(produtos));
        };
        return valor(QStringLiteral("SELECT R.FL_STATUS_RECB || '|' || CAST(R.VL_TOTAL_RECB AS NUMERIC(18,2)) || '|' || "
                                    "%1 || '|' || %2 || '|' || (SELECT COUNT(*) FROM COMPO_RECEBIMENTO C WHERE "
                                    "(C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB OR C.ID_PGMTINDEVIDO_COMP = "
                                    "R.ID_RECEBIMENTO_RECB) AND C.ID_PRODUTO_PRD IN (999999988, 999999989, 999999990, "
                                    "999999991)) FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = %3")
                         .arg(soma("999999997"), soma("999999996"))
                         .arg(id));
    }

    static QString centavos(qint64 c)
    {
        return KxUteis::CurrencyToText(Currency::fromCents(c));
    }

    // The settlement as stored, line by line: "status|total|the special lines on the
    // charge|the lines waiting for the customer's next charge", each line
    // "product:amount" in the order written.
    QString lancamentos(int id)
    {
        const auto linhas = [&](const QString &onde) {
            return coluna(QStringLiteral("SELECT P.ST_DESCRICAO_PRD || ':' || CAST(C.ST_VALOR_COMP AS NUMERIC(18,2)) "
                                         "FROM COMPO_RECEBIMENTO C JOIN PRODUTOS P ON P.ID_PRODUTO_PRD = "
                                         "C.ID_PRODUTO_PRD WHERE %1 ORDER BY C.ID_COMPOSICAO_COMP")
                              .arg(onde))
                .join(QLatin1Char(','));
        };
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) FROM "
                                    "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id))
               + QLatin1Char('|') + linhas(QStringLiteral("C.ID_BOLETO_COMP = %1 AND C.FL_ESPECIAL_COMP = 1").arg(id))
               + QLatin1Char('|')
               + linhas(QStringLiteral("C.ID_PGMTINDEVIDO_COMP = %1 AND C.ID_BOLETO_COMP IS NULL").arg(id));
    }

    QTemporaryDir pastas;
    int remessas = 0;
    int fulano = 0;
};

// Itaú CNAB 400: the interest a day at 161-173 of the detail. The charges waive
// their fine: what the bank asks is all they owe.
TEST_F(EncargosNoBanco, ItauLatePaymentOfWhatTheBankAsksLeavesNoDifference)
{
    QList<int> ids;
    for (const Caso &c : Casos)
        ids << emitir(idConta, QString::fromLatin1(c.valor), QString::fromLatin1(c.taxaJuros), QStringLiteral("0"));
    // the neighbour the bank never gets: the company's computation
    const int naoEnviada = emitir(idConta, QStringLiteral("100,00"), QString());
    const QList<QByteArray> enviada = remessa(idConta, ids);

    // the company's rates change after the remittance: the bank keeps what it got
    exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP=5, VL_TXMULTA_EMP=10"));

    QList<QByteArray> retornoLinhas{cabecalho341()};
    QList<Currency> pagos;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Caso &c = Casos[i];
        const int id = ids.at(i);
        const QByteArray detalhe = detalheDe(enviada, id);
        const qint64 noArquivo = trecho(detalhe, 161, 13).toLongLong();
        EXPECT_EQ(noArquivo, c.jurosDiaCentavos) << c.valor;

        const Currency face = KxUteis::ToCurrency(QString::fromLatin1(c.valor));
        const Currency juros = Currency::fromCents(noArquivo * c.diasAtraso);
        const Currency pedido = face + juros;
        pagos << pedido;
        const QDate pagamento = Vencimento.addDays(c.diasAtraso);
        // what the dialog offers is what the bank asks, and the slip prints the day's sum
        EXPECT_EQ(oferecido(id, pagamento),
                  KxUteis::CurrencyToText(juros) + QStringLiteral("/0,00/") + KxUteis::CurrencyToText(pedido))
            << c.valor;
        const QString texto = boleto(id);
        // a waived interest prints none
        EXPECT_EQ(texto.contains(QStringLiteral("Juros= R$ %1/dia.").arg(centavos(noArquivo))), noArquivo > 0)
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Multa(")) || texto.contains(QStringLiteral("Multa="))) << texto.toStdString();

        // Itaú's payment: occurrence 06
        retornoLinhas << resposta341(detalhe, "06", Pago{pagamento, pedido, juros}, int(i) + 2);
    }
    retornoLinhas << Cnab400::fim();

    const QStringList mensagens = retorno(QStringLiteral("itau.ret"), retornoLinhas);
    EXPECT_EQ(mensagens, QStringList(ids.size(), QStringLiteral("Liquidado")));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Currency juros = Currency::fromCents(Casos[i].jurosDiaCentavos * Casos[i].diasAtraso);
        EXPECT_EQ(liquidacao(ids.at(i)), QStringLiteral("1|%1|%2|0.00|0")
                                             .arg(pagos.at(i).toDecimalText(2), juros.toDecimalText(2)))
            << Casos[i].valor;
    }

    // Unsent, 30 days late: the company's 5 % a month pro rata, 5,00, and its 10 % fine;
    // its slip prints the company's rates, not a sum the bank holds.
    EXPECT_EQ(oferecido(naoEnviada, Vencimento.addDays(30)), QStringLiteral("5,00/10,00/115,00"));
    EXPECT_FALSE(boleto(naoEnviada).contains(QStringLiteral("Juros= R$")));
}

// Banco do Brasil CNAB 240: the interest a day at 127-141 of segment P, code "1" at
// 118; the fines waived. The neighbour's account has no remittance at all: its
// charge is never the bank's and keeps the company's computation.
TEST_F(EncargosNoBanco, BancoDoBrasil240LatePaymentOfWhatTheBankAsksLeavesNoDifference)
{
    const int conta = contaBB();
    const int semRemessa = novaConta(QStringLiteral("237"), QStringLiteral("0456-7"), QStringLiteral("54321-0"),
                                     QStringLiteral("09"), QStringLiteral("400"),
                                     QStringLiteral("ST_DESCRICAO_CB='Bradesco'"));
    QList<int> ids;
    for (const Caso &c : Casos)
        ids << emitir(conta, QString::fromLatin1(c.valor), QString::fromLatin1(c.taxaJuros), QStringLiteral("0"));
    const int vizinha = emitir(semRemessa, QStringLiteral("250,00"), QStringLiteral("2"));

    const QList<QByteArray> enviada = remessa(conta, ids);
    QList<QByteArray> detalhes;
    QList<Currency> pagos;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Caso &c = Casos[i];
        const QByteArray p = segmentoPDe(enviada, ids.at(i));
        // "1" interest a day; "0" none, as the writer sends a waived one
        EXPECT_EQ(trecho(p, 118, 1), c.jurosDiaCentavos > 0 ? "1" : "0");
        const qint64 noArquivo = trecho(p, 127, 15).toLongLong();
        EXPECT_EQ(noArquivo, c.jurosDiaCentavos) << c.valor;

        const Currency face = KxUteis::ToCurrency(QString::fromLatin1(c.valor));
        const Currency juros = Currency::fromCents(noArquivo * c.diasAtraso);
        const Currency pedido = face + juros;
        pagos << pedido;
        const QDate pagamento = Vencimento.addDays(c.diasAtraso);
        EXPECT_EQ(oferecido(ids.at(i), pagamento),
                  KxUteis::CurrencyToText(juros) + QStringLiteral("/0,00/") + KxUteis::CurrencyToText(pedido))
            << c.valor;
        EXPECT_EQ(boleto(ids.at(i)).contains(QStringLiteral("Juros= R$ %1/dia.").arg(centavos(noArquivo))),
                  noArquivo > 0);
        // the bank's settlement: movement 06
        detalhes << resposta001(p, "06", Pago{pagamento, pedido, juros});
    }
    EXPECT_EQ(retorno(QStringLiteral("bb.ret"), retorno001(detalhes)),
              QStringList(ids.size(), QStringLiteral("Liquidado")));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Currency juros = Currency::fromCents(Casos[i].jurosDiaCentavos * Casos[i].diasAtraso);
        EXPECT_EQ(liquidacao(ids.at(i)), QStringLiteral("1|%1|%2|0.00|0")
                                             .arg(pagos.at(i).toDecimalText(2), juros.toDecimalText(2)))
            << Casos[i].valor;
    }

    // 250,00 at its own 2 % pro rata, 20 days: 3,33 once rounded, and the company's 2 % fine.
    EXPECT_EQ(oferecido(vizinha, Vencimento.addDays(20)), QStringLiteral("3,33/5,00/258,33"));
}

// Itaú's 400 and Banco do Brasil's 240 entries carry the interest a day and no
// fine: a held slip 30 days late owes the bank's 0,90 and the fine of the company
// (2 %) or of the charge (3 %), computed as for any charge. The dialog offers both
// and the slip prints both; the bank's payment of what it asks (100,90) is short by
// the fine: a short payment left for the next charge under "nunca" and under
// "sempre" alike (the 0,90 it asked is its interest). An unsent neighbour keeps the
// company's computation; so does a slip at Sicoob, whose entry sends the rates.
TEST_F(EncargosNoBanco, AHeldSlipOwesTheFineItsEntryDidNotRegister)
{
    struct Caso
    {
        const char *taxaMulta;
        const char *confiar;
        const char *oferecido;
        const char *linhaDoBoleto; // as pdftotext reads the slip
        // "status|total|interest|fine|difference lines"
        const char *liquidacao;
    };
    const Caso casos[] = {
        {"", "nunca", "0,90/2,00/102,90", "Multa= R$ 2,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|2.00|2"},
        {"3", "nunca", "0,90/3,00/103,90", "Multa= R$ 3,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|3.00|2"},
        {"", "sempre", "0,90/2,00/102,90", "Multa= R$ 2,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|2.00|2"},
        {"3", "sempre", "0,90/3,00/103,90", "Multa= R$ 3,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|3.00|2"},
    };
    const QDate pagamento = Vencimento.addDays(30);
    const Currency face = KxUteis::ToCurrency(QStringLiteral("100,00"));
    const Pago pedido{pagamento, KxUteis::ToCurrency(QStringLiteral("100,90")), KxUteis::ToCurrency(QStringLiteral("0,90"))};

    for (const bool bb : {false, true}) {
        SCOPED_TRACE(bb ? "001 240" : "341 400");
        const int conta = bb ? contaBB() : idConta;
        QList<int> ids;
        for (const Caso &c : casos)
            ids << emitir(conta, QStringLiteral("100,00"), QString(), QLatin1String(c.taxaMulta));
        const int naoEnviada = emitir(conta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
        const QList<QByteArray> enviada = remessa(conta, ids);

        // the bank confirms every entry
        QList<QByteArray> confirmacao;
        for (qsizetype i = 0; i < ids.size(); ++i)
            confirmacao << (bb ? resposta001(segmentoPDe(enviada, ids.at(i)), "02")
                               : QList<QByteArray>{resposta341(detalheDe(enviada, ids.at(i)), "02", std::nullopt,
                                                               int(i) + 2)});
        ASSERT_EQ(retorno(QStringLiteral("entradas%1.ret").arg(bb),
                          bb ? retorno001(confirmacao)
                             : QList<QByteArray>{cabecalho341()} + confirmacao + QList<QByteArray>{Cnab400::fim()}),
                  QStringList(ids.size(), QStringLiteral("Sucesso")));

        for (qsizetype i = 0; i < ids.size(); ++i) {
            // the charge keeps the interest its entry sent, and no fine
            EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_JUROSBANCO_RECB AS VARCHAR(20)) || '/' || "
                                           "COALESCE(CAST(VL_MULTABANCO_RECB AS VARCHAR(20)), '-') FROM RECEBIMENTO "
                                           "WHERE ID_RECEBIMENTO_RECB=%1")
                                .arg(ids.at(i))),
                      QStringLiteral("0.0300/-"));
            EXPECT_EQ(oferecido(ids.at(i), pagamento), QLatin1String(casos[i].oferecido)) << i;
            const QString texto = boleto(ids.at(i));
            EXPECT_TRUE(texto.contains(QLatin1String(casos[i].linhaDoBoleto))) << texto.toStdString();
        }
        // unsent: its own 3 % fine and the company's 1 % a month pro rata
        EXPECT_EQ(oferecido(naoEnviada, pagamento), QStringLiteral("1,00/3,00/104,00"));

        // the bank pays what it asks, read once under each setting
        for (const char *confiar : {"nunca", "sempre"}) {
            configurar(QStringLiteral("retorno.confiarbanco"), QLatin1String(confiar));
            QList<QByteArray> pagamentos;
            QList<int> pagas;
            for (qsizetype i = 0; i < ids.size(); ++i)
                if (qstrcmp(casos[i].confiar, confiar) == 0) {
                    pagas << ids.at(i);
                    pagamentos << (bb ? resposta001(segmentoPDe(enviada, ids.at(i)), "06", pedido)
                                      : QList<QByteArray>{resposta341(detalheDe(enviada, ids.at(i)), "06", pedido,
                                                                      int(pagamentos.size()) + 2)});
                }
            EXPECT_EQ(retorno(QStringLiteral("pagos%1%2.ret").arg(bb).arg(QLatin1String(confiar)),
                              bb ? retorno001(pagamentos)
                                 : QList<QByteArray>{cabecalho341()} + pagamentos + QList<QByteArray>{Cnab400::fim()}),
                      QStringList(pagas.size(), QStringLiteral("Liquidado")));
        }
        for (qsizetype i = 0; i < ids.size(); ++i)
            EXPECT_EQ(liquidacao(ids.at(i)), QLatin1String(casos[i].liquidacao)) << i;
    }

    // Sicoob's entry sends the rates: the bank computes as the program does
    const int sicoob = novaConta(QStringLiteral("756"), QStringLiteral("3069-1"), QStringLiteral("12345-6"),
                                 QStringLiteral("1"), QStringLiteral("400"),
                                 QStringLiteral("ST_DESCRICAO_CB='Sicoob', ST_CODIGOACENTE_CB='1234567-8', "
                                                "ST_CAMPOEXTRA_CB='01'"));
    const int naSicoob = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    remessa(sicoob, {naSicoob});
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || COALESCE(CAST(VL_JUROSBANCO_RECB AS "
                                   "VARCHAR(20)), '-') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(naSicoob)),
              QStringLiteral("2/-"));
    EXPECT_EQ(oferecido(naSicoob, pagamento), QStringLiteral("1,00/3,00/104,00"));
}

// Under "sempre" the bank's figures stand for what the bank computed, and no
// further. Itaú's 400 and Banco do Brasil's 240 entries carry the interest a day and
// no fine: a held slip paid 30 days late with what the bank asks (100,90) books the
// bank's interest and the fine of the company (2 %) or of the charge (3 %), the fine
// waiting whole for the customer's next charge, with no tolerance or one of 5,00.
// The tolerance measures the bank's own sum: its interest 0,03 over the program's is
// trusted within 0,05, not within 0,01. A payer who paid the fine the slip prints on
// top leaves nothing waiting.
TEST_F(EncargosNoBanco, UnderSempreAFineTheEntryDidNotCarryIsOwedAndWaits)
{
    struct Caso
    {
        const char *taxaMulta; // the charge's own; empty: the company's 2 %
        const char *tolerancia;
        const char *pago;
        const char *lancamentos; // as `lancamentos` reads them
    };
    const Caso casos[] = {
        {"", "0", "100,90",
         "1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00"},
        {"3", "0", "100,90",
         "1|100.90|Juros:0.90,Multa:3.00,Pagamento a menor:-3.00|Consumo de pagamento a menor:3.00"},
        {"", "5,00", "100,90",
         "1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00"},
        {"3", "5,00", "100,90",
         "1|100.90|Juros:0.90,Multa:3.00,Pagamento a menor:-3.00|Consumo de pagamento a menor:3.00"},
        {"", "0,05", "100,93",
         "1|100.93|Juros:0.93,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00"},
        {"", "0,01", "100,93",
         "1|100.93|Juros:0.90,Multa:2.00,Pagamento a menor:-1.97|Consumo de pagamento a menor:1.97"},
        {"3", "0", "103,90", "1|103.90|Juros:0.90,Multa:3.00|"},
        {"", "5,00", "102,90", "1|102.90|Juros:0.90,Multa:2.00|"},
    };
    const QDate pagamento = Vencimento.addDays(30);
    const Currency face = KxUteis::ToCurrency(QStringLiteral("100,00"));
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));

    for (const bool bb : {false, true}) {
        SCOPED_TRACE(bb ? "001 240" : "341 400");
        const int conta = bb ? contaBB() : idConta;
        QList<int> ids;
        for (const Caso &c : casos)
            ids << emitir(conta, QStringLiteral("100,00"), QString(), QLatin1String(c.taxaMulta));
        const QList<QByteArray> enviada = remessa(conta, ids);
        const auto resposta = [&](qsizetype i, const char *codigo, const std::optional<Pago> &pago, int sequencia) {
            return bb ? resposta001(segmentoPDe(enviada, ids.at(i)), codigo, pago)
                      : QList<QByteArray>{resposta341(detalheDe(enviada, ids.at(i)), codigo, pago, sequencia)};
        };
        const auto arquivo = [&](const QList<QByteArray> &detalhes) {
            return bb ? retorno001(detalhes) : QList<QByteArray>{cabecalho341()} + detalhes + QList<QByteArray>{Cnab400::fim()};
        };
        QList<QByteArray> confirmacao;
        for (qsizetype i = 0; i < ids.size(); ++i)
            confirmacao << resposta(i, "02", std::nullopt, int(i) + 2);
        ASSERT_EQ(retorno(QStringLiteral("entradas%1.ret").arg(bb), arquivo(confirmacao)),
                  QStringList(ids.size(), QStringLiteral("Sucesso")));

        // one return for each tolerance the clerk sets
        QStringList tolerancias;
        for (const Caso &c : casos)
            if (!tolerancias.contains(QLatin1String(c.tolerancia)))
                tolerancias << QLatin1String(c.tolerancia);
        for (const QString &tolerancia : tolerancias) {
            configurar(QStringLiteral("retorno.diferencapermitida"), tolerancia);
            QList<QByteArray> pagamentos;
            for (qsizetype i = 0; i < ids.size(); ++i)
                if (tolerancia == QLatin1String(casos[i].tolerancia)) {
                    const Currency pago = KxUteis::ToCurrency(QLatin1String(casos[i].pago));
                    pagamentos << resposta(i, "06", Pago{pagamento, pago, pago - face}, int(pagamentos.size()) + 2);
                }
            EXPECT_EQ(retorno(QStringLiteral("pagos%1-%2.ret").arg(bb).arg(tolerancias.indexOf(tolerancia)),
                              arquivo(pagamentos)),
                      QStringList(bb ? pagamentos.size() / 2 : pagamentos.size(), QStringLiteral("Liquidado")))
                << tolerancia.toStdString();
        }
        for (qsizetype i = 0; i < ids.size(); ++i)
            EXPECT_EQ(lancamentos(ids.at(i)), QLatin1String(casos[i].lancamentos)) << i;
    }
}

// Under "sempre" too, Sicoob's entry sends the rates, fine and all: the bank's sum
// is trusted whole, its fine included, and nothing waits. A charge the bank does not
// hold (printed, never sent) keeps the bank's figures as they came: what it took
// over the face is the fine first.
TEST_F(EncargosNoBanco, UnderSempreTheBankThatComputesTheFineIsTrustedForIt)
{
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));
    configurar(QStringLiteral("retorno.diferencapermitida"), QStringLiteral("5,00"));
    const QDate pagamento = Vencimento.addDays(30);
    const auto pago = [&](const char *valor) {
        const Currency v = KxUteis::ToCurrency(QLatin1String(valor));
        return Pago{pagamento, v, v - KxUteis::ToCurrency(QStringLiteral("100,00"))};
    };

    const int sicoob = novaConta(QStringLiteral("756"), QStringLiteral("3069-1"), QStringLiteral("12345-6"),
                                 QStringLiteral("1"), QStringLiteral("400"),
                                 QStringLiteral("ST_DESCRICAO_CB='Sicoob', ST_CODIGOACENTE_CB='1234567-8', "
                                                "ST_CAMPOEXTRA_CB='01'"));
    const int naSicoob = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const int sicoobDiferente = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const QList<QByteArray> enviada = remessa(sicoob, {naSicoob, sicoobDiferente});
    EXPECT_EQ(retorno(QStringLiteral("sicoob.ret"),
                      {cabecalho756(), resposta756(detalheDe(enviada, naSicoob), pago("104,00"), 2),
                       resposta756(detalheDe(enviada, sicoobDiferente), pago("103,90"), 3),
                       LinhaFixa(400).em(1, "9").em(2, "201756").em(395, "000004")}),
              QStringList(2, QStringLiteral("Liquidado")));
    EXPECT_EQ(lancamentos(naSicoob), QStringLiteral("1|104.00|Juros:1.00,Multa:3.00|"));
    EXPECT_EQ(lancamentos(sicoobDiferente), QStringLiteral("1|103.90|Juros:0.90,Multa:3.00|"));

    // Itaú's slips printed and never sent: the bank knows each by its number alone
    const int naoEnviada = emitir(idConta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const int naoEnviadaMenor = emitir(idConta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const auto semRemessa = [&](int id, const Pago &p, int sequencia) {
        boleto(id);
        const QString nn =
            valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        EXPECT_EQ(nn.size(), 14) << nn.toStdString(); // "109/00000012-3"
        const QByteArray numero = nn.mid(4, 8).toLatin1();
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(2, "02")
                              .em(18, "005700123457")
                              .em(83, "109")
                              .em(86, numero)
                              .em(94, nn.right(1).toLatin1())
                              .em(108, "I")
                              .em(109, "06")
                              .em(111, p.dia.toString(QStringLiteral("ddMMyy")).toLatin1())
                              .em(127, numero)
                              .em(147, Vencimento.toString(QStringLiteral("ddMMyy")).toLatin1())
                              .valor(153, 13, 10000)
                              .em(166, "341")
                              .valor(176, 13, 0)
                              .valor(254, 13, p.valor.toCents())
                              .valor(267, 13, p.juros.toCents())
                              .em(296, p.dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1())
                              .em(395, QByteArray::number(sequencia).rightJustified(6, '0')));
    };
    EXPECT_EQ(retorno(QStringLiteral("itau.ret"), {cabecalho341(), semRemessa(naoEnviada, pago("104,00"), 2),
                                                   semRemessa(naoEnviadaMenor, pago("100,90"), 3), Cnab400::fim()}),
              QStringList(2, QStringLiteral("Liquidado")));
    EXPECT_EQ(lancamentos(naoEnviada), QStringLiteral("1|104.00|Juros:1.00,Multa:3.00|"));
    EXPECT_EQ(lancamentos(naoEnviadaMenor), QStringLiteral("1|100.90|Multa:0.90|"));
}

// An agreement made 30 days after the due date folds a held slip with the bank's
// interest and the company's fine.
TEST_F(EncargosNoBanco, AnAgreementFoldsAHeldSlipWithItsFine)
{
    const int beltrano = sacado(QStringLiteral("Beltrano"));
    const int id = emitir(idConta, QStringLiteral("100,00"), QString(), QString(), beltrano);
    const QList<QByteArray> enviada = remessa(idConta, {id});
    ASSERT_EQ(retorno(QStringLiteral("entrada.ret"), {cabecalho341(), resposta341(detalheDe(enviada, id), "02"),
                                                      Cnab400::fim()}),
              QStringList{QStringLiteral("Sucesso")});
    Clock::fix(QDateTime(Vencimento.addDays(30), QTime(10, 0)));
    TFormNovoAcordo acordo(nullptr, usuarioGlobal);
    acordo.idSacado = QString::number(beltrano);
    acordo.carregarCobrancasAcordo();
    acordo.CheckBox1->setChecked(true);
    acordo.Button2->click();
    acordo.btProximo->click();
    EXPECT_EQ(KxUteis::CurrencyToText(acordo.totalAcordo), QStringLiteral("102,90"));
}

// A new due date the bank has not confirmed: the bank counts the days late from the
// date it still holds, and so do the dialog and the return. Confirmed, the new date
// counts.
TEST_F(EncargosNoBanco, APostponedSlipIsLateFromTheDateTheBankStillHolds)
{
    const int adiada = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const QList<QByteArray> entrada = remessa(idConta, {adiada});
    ASSERT_EQ(retorno(QStringLiteral("entrada.ret"), {cabecalho341(), resposta341(detalheDe(entrada, adiada), "02"),
                                                      Cnab400::fim()}),
              QStringList{QStringLiteral("Sucesso")});

    carregarTodas();
    marcar({adiada});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Vencimento.addDays(20));
    acionar(QStringLiteral("Alterardatadevencimentodascobranas1Click"));
    ScriptedDialogs::current().reset();
    ASSERT_EQ(valor(QStringLiteral("SELECT CAST(DT_VENCIMENTO_RECB AS VARCHAR(10)) || '/' || "
                                   "CAST(DT_VENCIMENTOBANCO_RECB AS VARCHAR(10)) FROM RECEBIMENTO WHERE "
                                   "ID_RECEBIMENTO_RECB=%1")
                        .arg(adiada)),
              QStringLiteral("2024-04-30/2024-04-10"));

    // paid 10 days after the bank's date, before the program's new one: 10 x 0,03,
    // and the company's fine the entry did not carry
    EXPECT_EQ(oferecido(adiada, Vencimento.addDays(10)), QStringLiteral("0,30/2,00/102,30"));
    // the same day the bank confirms the new date: nothing late
    const QList<QByteArray> instrucao = remessa(idConta, {});
    ASSERT_EQ(trecho(detalheDe(instrucao, adiada), 109, 2), "06");
    ASSERT_EQ(retorno(QStringLiteral("vencimento.ret"), {cabecalho341(), resposta341(detalheDe(instrucao, adiada), "14"),
                                                         Cnab400::fim()}),
              QStringList{QStringLiteral("Vencimento alterado no banco.")});
    EXPECT_EQ(oferecido(adiada, Vencimento.addDays(10)), QStringLiteral("0,00/0,00/100,00"));
}

// What a rejected entry registered is forgotten once the clerk changes the charge:
// the next slip the bank registers holds its own amounts.
TEST_F(EncargosNoBanco, WhatARejectedEntryRegisteredIsForgottenWhenTheChargeChanges)
{
    const int recusada = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const int vizinha = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const QList<QByteArray> entrada = remessa(idConta, {recusada, vizinha});
    retorno(QStringLiteral("recusa.ret"), {cabecalho341(), resposta341(detalheDe(entrada, recusada), "03"),
                                           Cnab400::fim()});
    const auto noBanco = [&](int id) {
        return valor(QStringLiteral("SELECT COALESCE(CAST(VL_JUROSBANCO_RECB AS VARCHAR(20)), '-') FROM RECEBIMENTO "
                                    "WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };
    ASSERT_EQ(noBanco(recusada), QStringLiteral("0.0300"));

    // "Alterar taxa" of interest on both: the rejected one changes and forgets; the
    // held neighbour keeps its rate and what its entry registered
    carregarTodas();
    marcar({recusada, vizinha});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(QStringLiteral("3"));
    acionar(QStringLiteral("alterarJurosDasMarcadasClick"));
    ScriptedDialogs::current().reset();
    EXPECT_EQ(noBanco(recusada), QStringLiteral("-"));
    EXPECT_EQ(noBanco(vizinha), QStringLiteral("0.0300"));
    // not held: the charge's own new rate, 3 % a month pro rata, 30 days
    EXPECT_EQ(oferecido(recusada, Vencimento.addDays(30)), QStringLiteral("3,00/2,00/105,00"));
}

} // namespace
