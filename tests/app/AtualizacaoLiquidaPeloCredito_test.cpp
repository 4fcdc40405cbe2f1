// A database of the version that left a charge its customer's credit covered open
// at 0,00: the upgrade, run by the program's own login and script, settles it by
// that credit as a charge is issued now (once), and leaves alone a charge of 0,00
// with no credit or whose slip the bank holds.

#include "support/DiferencaNaProximaCobranca.h"

#include "AssistenteInadGeral.h"
#include "support/LivroCaixa.h"

#include <QFile>
#include <QTreeWidget>

#include <algorithm>

namespace {

class AtualizacaoLiquidaPeloCredito : public DiferencaNaProximaCobranca
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DiferencaNaProximaCobranca::SetUp());
        // the upgrade writes its error file in the current folder
        anterior = QDir::currentPath();
        QDir::setCurrent(programa.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(anterior);
        DiferencaNaProximaCobranca::TearDown();
    }

    // "status|issued total sum-of-lines|settled on|credited on|remittance status/number|message".
    QString estado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_EMITIDO_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || COALESCE((SELECT "
                                    "CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO WHERE "
                                    "ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB), 0) || '|' || "
                                    "COALESCE(CAST(DT_LIQUIDACAO_RECB AS VARCHAR(30)), '-') || '|' || "
                                    "COALESCE(CAST(DT_RECEBIMENTO_RECB AS VARCHAR(10)), '-') || '|' || "
                                    "FL_REMESSASTATUS_RECB || '/' || COALESCE(NM_REMESSA_RECB, 0) || '|' || "
                                    "COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO R WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    // The charge as the previous version left it: open, no settlement, no message,
    // with the remittance status and number given.
    void comoAVersaoAnterior(int id, int remessa = 0, int numero = 0)
    {
        exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 0, DT_LIQUIDACAO_RECB = NULL, DT_RECEBIMENTO_RECB = "
                            "NULL, TX_REMESSAMSG_RECB = NULL, FL_REMESSASTATUS_RECB = %2, NM_REMESSA_RECB = %3 WHERE "
                            "ID_RECEBIMENTO_RECB = %1")
                 .arg(id)
                 .arg(remessa)
                 .arg(numero));
    }

    // Every charge and line as stored, to tell whether anything changed.
    QStringList tudo()
    {
        const auto texto = [](const QStringList &colunas) {
            QStringList partes;
            for (const QString &c : colunas)
                partes << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(2000)), '-')").arg(c);
            return partes.join(QStringLiteral(" || '|' || "));
        };
        return coluna(QStringLiteral("SELECT ") + texto({"ID_RECEBIMENTO_RECB", "FL_STATUS_RECB", "VL_TOTAL_RECB",
                                                         "VL_EMITIDO_RECB", "DT_LIQUIDACAO_RECB", "DT_RECEBIMENTO_RECB",
                                                         "FL_REMESSASTATUS_RECB", "NM_REMESSA_RECB", "TX_REMESSAMSG_RECB"})
                      + QStringLiteral(" FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB"))
               + coluna(QStringLiteral("SELECT ") + texto({"ID_COMPOSICAO_COMP", "ID_BOLETO_COMP", "ID_SACADO_COMP",
                                                           "ST_VALOR_COMP", "ID_PGMTINDEVIDO_COMP", "FL_ESPECIAL_COMP"})
                        + QStringLiteral(" FROM COMPO_RECEBIMENTO ORDER BY ID_COMPOSICAO_COMP"));
    }

    // The database set back to the previous version and the main window logged in
    // again as SYSDBA beside the program's own script: the upgrade runs as at the
    // client's, its notice answered.
    void atualizar()
    {
        exec(QStringLiteral("SET GENERATOR VERSAO TO 124"));
        QFile::remove(programa.filePath(QStringLiteral("skema.sbh")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PROJECT_SOURCE_DIR "/schema/skema.sbh"),
                                programa.filePath(QStringLiteral("skema.sbh"))));
        janela.reset();
        janela = std::make_unique<TFormPrincipal>();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Ok);
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(*janela));
        EXPECT_EQ(valor(QStringLiteral("SELECT GEN_ID(VERSAO, 0) FROM RDB$DATABASE")), QStringLiteral("125"));
        EXPECT_EQ(usuarioGlobal->versao(), 125);
        // every statement ran: a failed one leaves its line in the error file
        EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("erros-schema.txt"))));
    }

    // The customers the overdue wizard lists on that day, as "name|charges", sorted.
    QStringList inadimplentes(const QDate &dia)
    {
        TFormAssistenteInadGeral inad(nullptr, usuarioGlobal);
        inad.show();
        inad.EdVencimento->setData(dia);
        inad.ToolButton6->click();
        QStringList linhas;
        for (int i = 0; i < inad.ListView2->topLevelItemCount(); ++i)
            linhas << inad.ListView2->topLevelItem(i)->text(1).section(QLatin1Char('/'), 1) + QLatin1Char('|')
                          + inad.ListView2->topLevelItem(i)->text(2);
        ScriptedDialogs::current().reset();
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    }

    // The charges "Gerar remessa" lists for Itaú's next remittance.
    QStringList naFilaDaRemessa()
    {
        QStringList ids;
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           d->CbConta->setCurrentIndex(d->CbConta->findText(QStringLiteral("Itaú")));
                           for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                               ids << d->ListView1->topLevelItem(i)->text(1);
                           JanelaRemessa::fechar(d);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        ScriptedDialogs::current().reset();
        return ids;
    }

    QString anterior;
};

// Maria's month (the recurring generation's, which took her credit of 100,00) and
// Ana's charge (the editor's, which took her two credits of 50,00, its entry queued
// for the remittance), both left open at 0,00 by the previous version: overdue,
// queued. The upgrade settles each by its credit exactly as the program issues such
// a charge now, its entry out of the queue; no money comes in, nothing waits, the
// month is not billed again and the next month bills without the credit. Run again,
// the upgrade changes nothing.
TEST_F(AtualizacaoLiquidaPeloCredito, ACobrancaDeZeroQueOCreditoCobreFicaLiquidadaPorEle)
{
    mensalidade(maria);
    mensalidade(jose);
    const int deMaria = liquidadaCom(maria, QStringLiteral("200,00"));
    const int ana = sacado(QStringLiteral("ANA PRADO"), QStringLiteral("111.444.777-35"));
    const int deAna1 = liquidadaCom(ana, QStringLiteral("150,00"));
    const int deAna2 = liquidadaCom(ana, QStringLiteral("150,00"));
    gerarMes(QDate(2024, 4, 1));
    const int mes = doMes(maria, QStringLiteral("04/2024"));
    const int doJose = doMes(jose, QStringLiteral("04/2024"));
    const int daAna = emitir(ana);

    // what the program writes now, the lines and the cash book with it
    const QString dia = QStringLiteral("2024-03-15");
    const QString liquidadaDoMes = estado(mes);
    const QString liquidadaDaAna = estado(daAna);
    ASSERT_EQ(liquidadaDoMes,
              QStringLiteral("1|0.00 0.00 0.00|%1 00:00:00.0000|%1|0/0|Liquidada pelo crédito da cobrança #%2")
                  .arg(dia)
                  .arg(deMaria));
    ASSERT_EQ(liquidadaDaAna, QStringLiteral("1|0.00 0.00 0.00|%1 00:00:00.0000|%1|0/0|Liquidada pelo crédito das "
                                             "cobranças #%2, #%3")
                                  .arg(dia)
                                  .arg(deAna1)
                                  .arg(deAna2));
    const QStringList caixa = livroCaixaDeMarco(usuarioGlobal, idConta);

    comoAVersaoAnterior(mes);
    comoAVersaoAnterior(daAna, 1);
    EXPECT_EQ(estado(mes), QStringLiteral("0|0.00 0.00 0.00|-|-|0/0|"));
    EXPECT_EQ(inadimplentes(QDate(2024, 5, 1)),
              (QStringList{QStringLiteral("ANA PRADO|1"), QStringLiteral("JOSE LIMA|1"), QStringLiteral("MARIA SOUZA|1")}));
    EXPECT_EQ(naFilaDaRemessa(), QStringList{QString::number(daAna)});

    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(estado(mes), liquidadaDoMes);
    EXPECT_EQ(estado(daAna), liquidadaDaAna);
    EXPECT_EQ(tomadas(mes), QStringList{QStringLiteral("-100.00/%1").arg(deMaria)});
    EXPECT_EQ(tomadas(daAna), (QStringList{QStringLiteral("-50.00/%1").arg(deAna1), QStringLiteral("-50.00/%1").arg(deAna2)}));
    EXPECT_EQ(aguardando(maria), QStringList());
    EXPECT_EQ(aguardando(ana), QStringList());
    EXPECT_EQ(estado(doJose), QStringLiteral("0|100.00 100.00 100.00|-|-|0/0|"));
    // settled with no money: the cash book is the one of such charges issued now
    EXPECT_EQ(livroCaixaDeMarco(usuarioGlobal, idConta), caixa);
    EXPECT_EQ(caixa, QStringList{QStringLiteral("15/03/2024 5 cobrança(s) recebida(s) 500,00")});

    // neither overdue nor queued, nor refused as a charge of no amount; no slip
    EXPECT_EQ(inadimplentes(QDate(2024, 5, 1)), QStringList{QStringLiteral("JOSE LIMA|1")});
    EXPECT_EQ(naFilaDaRemessa(), QStringList());
    carregarTodas();
    marcar({mes});
    ScriptedDialogs::current().reset();
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList{QStringLiteral("Cobranças não marcadas para remessa:\r\n#%1 MARIA SOUZA: liquidada pelo "
                                         "crédito da cobrança #%2: não há valor a cobrar no banco")
                              .arg(mes)
                              .arg(deMaria)});
    ScriptedDialogs::current().reset();
    EXPECT_EQ(boleto(mes), QString());

    // the month stays billed once; the next one bills 100,00, the credit given once
    EXPECT_EQ(gerarMes(QDate(2024, 4, 1)),
              QStringLiteral("0 cobranças geradas com 0 mensalidades.\r\n2 mensalidades já haviam sido geradas neste "
                             "mês."));
    EXPECT_EQ(doMes(maria, QStringLiteral("04/2024")), mes);
    gerarMes(QDate(2024, 5, 1));
    const int maio = doMes(maria, QStringLiteral("05/2024"));
    EXPECT_EQ(estado(maio), QStringLiteral("0|100.00 100.00 100.00|-|-|0/0|"));
    EXPECT_EQ(tomadas(maio), QStringList());
    EXPECT_EQ(aguardando(maria), QStringList());

    // the upgrade run again finds nothing to settle
    const QStringList antes = tudo();
    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(tudo(), antes);
}

// A customer's credit of 105,00 and debt of 10,00 taken by her charge of 100,00, issued at
// 5,00; the previous version's reversal of the debt's settlement took the debt off
// and left the charge open at -5,00, the credit's rest given to no one. The upgrade
// splits the credit again as the charge's issue does: the charge settled by 100,00
// of it, the 5,00 it cannot use waiting for her next charge with its origin.
TEST_F(AtualizacaoLiquidaPeloCredito, ACobrancaAbaixoDeZeroDevolveOCreditoQueNaoUsa)
{
    // open as the program stores it, and in the open status 3 earlier versions kept
    const struct
    {
        const char *nome, *cpf;
        int status;
    } clientes[] = {{"ANA PRADO", "111.444.777-35", 0}, {"BIA COSTA", "222.333.444-05", 3}};
    struct Dela
    {
        int cliente, credito, cobranca;
    };
    QList<Dela> delas;
    for (const auto &c : clientes) {
        SCOPED_TRACE(c.status);
        Dela d;
        d.cliente = sacado(QString::fromUtf8(c.nome), QString::fromLatin1(c.cpf));
        d.credito = liquidadaCom(d.cliente, QStringLiteral("205,00"));
        const int divida = liquidadaCom(d.cliente, QStringLiteral("90,00"));
        d.cobranca = emitir(d.cliente);
        ASSERT_EQ(estado(d.cobranca), QStringLiteral("0|5.00 5.00 5.00|-|-|0/0|"));
        ASSERT_EQ(tomadas(d.cobranca),
                  (QStringList{QStringLiteral("-105.00/%1").arg(d.credito), QStringLiteral("10.00/%1").arg(divida)}));
        // as the previous version's reversal left it
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1 AND ID_PGMTINDEVIDO_COMP = %2")
                 .arg(d.cobranca)
                 .arg(divida));
        exec(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = -5, VL_EMITIDO_RECB = -5, FL_STATUS_RECB = %2 WHERE "
                            "ID_RECEBIMENTO_RECB = %1")
                 .arg(d.cobranca)
                 .arg(c.status));
        ASSERT_EQ(estado(d.cobranca), QStringLiteral("%1|-5.00 -5.00 -5.00|-|-|0/0|").arg(c.status));
        delas << d;
    }

    ASSERT_NO_FATAL_FAILURE(atualizar());
    for (const Dela &d : delas) {
        SCOPED_TRACE(d.cliente);
        EXPECT_EQ(estado(d.cobranca), QStringLiteral("1|0.00 0.00 0.00|2024-03-15 00:00:00.0000|2024-03-15|0/0|Liquidada "
                                                     "pelo crédito da cobrança #%1")
                                          .arg(d.credito));
        EXPECT_EQ(tomadas(d.cobranca), QStringList{QStringLiteral("-100.00/%1").arg(d.credito)});
        EXPECT_EQ(aguardando(d.cliente), QStringList{QStringLiteral("-5.00/%1").arg(d.credito)});
        // the credit given once: what the charge keeps and what waits
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) AS VARCHAR(20)) FROM "
                                       "COMPO_RECEBIMENTO WHERE ID_PGMTINDEVIDO_COMP = %1 AND ID_BOLETO_COMP IS "
                                       "DISTINCT FROM %1")
                          .arg(d.credito)),
                  QStringLiteral("-105.00"));
        // the customer's next charge takes the 5,00
        const int proxima = emitir(d.cliente);
        EXPECT_EQ(estado(proxima), QStringLiteral("0|95.00 95.00 95.00|-|-|0/0|"));
        EXPECT_EQ(aguardando(d.cliente), QStringList());
    }
}

// José's charges of 0,00: one with no credit, and three his credit covers whose
// entry the bank holds (sent, registered, a new due date queued): the upgrade leaves
// each as it was, and his credits where they were.
TEST_F(AtualizacaoLiquidaPeloCredito, SemCreditoOuNoBancoACobrancaDeZeroFicaComoEstava)
{
    const int semCredito = cobranca(jose, 0, QStringLiteral("2024-04-10"), QStringLiteral("0"));
    const struct
    {
        const char *caso;
        int remessa;
    } noBanco[] = {{"entrada enviada", 2}, {"registrada", 3}, {"alteração de vencimento na fila", 10}};
    QList<int> ids;
    for (const auto &c : noBanco) {
        const int origem = liquidadaCom(jose, QStringLiteral("200,00"));
        ids << emitir(jose);
        ASSERT_EQ(tomadas(ids.last()), QStringList{QStringLiteral("-100.00/%1").arg(origem)}) << c.caso;
    }
    for (int i = 0; i < ids.size(); ++i)
        comoAVersaoAnterior(ids.at(i), noBanco[i].remessa, 7);
    const QStringList antes = tudo();

    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(estado(semCredito), QStringLiteral("0|0.00 0.00 0.00|-|-|0/0|"));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(estado(ids.at(i)), QStringLiteral("0|0.00 0.00 0.00|-|-|%1/7|").arg(noBanco[i].remessa))
            << noBanco[i].caso;

    // Itaú refuses the entry of 0,00 the previous version sent: no slip at the bank,
    // the credit settles the charge as it settles one issued now
    const QString origem = tomadas(ids.at(0)).value(0).section(QLatin1Char('/'), 1);
    doBanco(ids.at(0), "03", 0, 0);
    EXPECT_EQ(estado(ids.at(0)).section(QLatin1Char('|'), 0, 1), QStringLiteral("1|0.00 0.00 0.00"));
    EXPECT_EQ(estado(ids.at(0)).section(QLatin1Char('|'), -1),
              QStringLiteral("Liquidada pelo crédito da cobrança #") + origem);
    EXPECT_EQ(tomadas(ids.at(0)), QStringList{QStringLiteral("-100.00/") + origem});
    // the ones the bank holds wait for its answer
    EXPECT_EQ(estado(ids.at(1)), QStringLiteral("0|0.00 0.00 0.00|-|-|3/7|"));
}

} // namespace
