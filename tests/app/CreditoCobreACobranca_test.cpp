// A charge its customer's credit covers in full is issued settled by that credit:
// nothing to send to a bank, print, fold into an agreement or list as overdue. Its
// settlement deleted or reversed, the credit waits again and is given once; a
// credit that leaves an amount works as before. Through the charge editor and the
// month's recurring charges, everything from the main window's menu.

#include "support/DiferencaNaProximaCobranca.h"

#include "AssistenteInadGeral.h"
#include "EditarAcordos.h"
#include "NovoAcordo.h"
#include "TesourariaClass.h"
#include "support/LivroCaixa.h"
#include "support/NaJanela.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

class CreditoCobreACobranca : public DiferencaNaProximaCobranca
{
protected:
    // "status|issued total sum-of-lines|settled on|credited on|message" of the charge.
    QString liquidacao(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_EMITIDO_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || COALESCE((SELECT "
                                    "CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO WHERE "
                                    "ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB), 0) || '|' || "
                                    "COALESCE(CAST(CAST(DT_LIQUIDACAO_RECB AS DATE) AS VARCHAR(10)), '-') || '|' || "
                                    "COALESCE(CAST(DT_RECEBIMENTO_RECB AS VARCHAR(10)), '-') || '|' || "
                                    "COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO R WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    QString settled(int id, int origem, const QString &dia)
    {
        return QStringLiteral("1|0.00 0.00 0.00|%1|%1|Liquidada pelo crédito da cobrança #%2").arg(dia).arg(origem);
    }

    // The marked charges marked for remittance; what the clerk was told.
    QStringList marcarDizendo(const QList<int> &ids)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        const QStringList ditos = ScriptedDialogs::current().texts();
        ScriptedDialogs::current().reset();
        return ditos;
    }

    // The ids the new-agreement wizard offers for the customer's debt.
    QStringList noAcordo(int idSacado)
    {
        TFormEditarAcordos lista{nullptr, usuarioGlobal};
        lista.idSacado = QString::number(idSacado);
        lista.listarAcordos();
        lista.show();
        QStringList ids;
        naJanela<TFormNovoAcordo>([&](TFormNovoAcordo &w) {
            for (int i = 0; i < w.ListView2->topLevelItemCount(); ++i)
                ids << w.ListView2->topLevelItem(i)->text(1);
            w.reject();
        });
        lista.TbNovo->click();
        ScriptedDialogs::current().reset();
        return ids;
    }

    // The customers the overdue wizard lists on that day, as "code/name|charges".
    QStringList inadimplentes(const QDate &dia)
    {
        TFormAssistenteInadGeral inad(nullptr, usuarioGlobal);
        inad.show();
        inad.EdVencimento->setData(dia);
        inad.ToolButton6->click();
        QStringList linhas;
        for (int i = 0; i < inad.ListView2->topLevelItemCount(); ++i)
            linhas << inad.ListView2->topLevelItem(i)->text(1) + QLatin1Char('|') + inad.ListView2->topLevelItem(i)->text(2);
        ScriptedDialogs::current().reset();
        return linhas;
    }

    // "account value" of every row of the trial balance of March 2024 (the one report
    // 115A prints), sorted.
    QStringList balancete()
    {
        TTesourariaClass t;
        TKxParams p = t.balanceteGp(usuarioGlobal);
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
        const QStringList r = t.balancete(p);
        if (r.value(0) != QLatin1String("id_retorno=-1"))
            return QStringList{QStringLiteral("erro")} << r;
        QStringList linhas;
        for (; !t.Eof(); t.Next())
            linhas << t.AsString(QStringLiteral("CONTA")) + QLatin1Char(' ') + t.AsString(QStringLiteral("VALOR"));
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    }

    // "Liquidar" on the charge for what was paid, as the window proposes otherwise.
    void liquidar(int id, const QString &pago)
    {
        carregarTodas();
        marcar({id});
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           d->SpeedButton5->click();
                           d->EdValor->setText(pago);
                           d->BTContinuar->click();
                           if (d->isVisible())
                               d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        EXPECT_TRUE(aberto.visto);
        ScriptedDialogs::current().reset();
    }
};

// The credit is counted once in the trial balance (and so in report 115A) and the
// cash book: Maria's 200,00 paid at Itaú for a slip of 100,00 books the month and
// the credit once, and her next charge, settled by the credit, books the month and
// the credit consumed, with no money; José's 120,00 leaves 20,00 that his next
// charge takes, paid 80,00: the same two lines.
TEST_F(CreditoCobreACobranca, OCreditoConsumidoContaUmaVezNaTesouraria)
{
    exec(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, FL_NATUREZA_CONT, "
                        "ST_ORDENACAO_CONT) VALUES (1, '1.01', 'Mensalidades', 0, '001.001')"));
    exec(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, FL_NATUREZA_CONT, "
                        "ST_ORDENACAO_CONT) VALUES (1, '1.02', 'Créditos de clientes', 0, '001.002')"));
    exec(QStringLiteral("UPDATE PRODUTOS SET ST_CONTAS_CONT = '1.01', ID_PLANOCONTA_PLC = 1 WHERE ID_PRODUTO_PRD = 1"));
    exec(QStringLiteral("UPDATE PRODUTOS SET ST_CONTAS_CONT = '1.02', ID_PLANOCONTA_PLC = 1 WHERE ID_PRODUTO_PRD IN "
                        "(999999989, 999999991)"));
    // one department and one project take every line whole
    exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                        "ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (1, '1', 'Escola', 0, '001', 0)"));
    exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                        "ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (2, '1', 'Cursos', 1, '001', 0)"));
    int rateio = 0;
    for (const char *produto : {"1", "999999989", "999999991"})
        for (const int centro : {1, 2})
            exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                "NM_PARTICIPACAO_MOVC) VALUES (%1, %2, %3, 100)")
                     .arg(++rateio)
                     .arg(QLatin1String(produto))
                     .arg(centro));
    pagaNoBanco(maria, 20000);
    const int deMaria = emitir(maria);
    ASSERT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(deMaria)),
              QStringLiteral("1"));
    pagaNoBanco(jose, 12000);
    const int deJose = emitir(jose);
    liquidar(deJose, QStringLiteral("80,00"));
    ASSERT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(deJose)),
              QStringLiteral("1"));
    // four months billed, the credits' 120,00 received once and consumed once
    // (one row per day and description: the months of 15/03 and of 16/03, each credit's
    // consumption of 15/03 named by where it comes from, the origins of 16/03)
    EXPECT_EQ(balancete(), (QStringList{QStringLiteral("1.01 200"), QStringLiteral("1.01 200"),
                                        QStringLiteral("1.02 -100"), QStringLiteral("1.02 -20"),
                                        QStringLiteral("1.02 120")}));
    // the money as it came in: the charge the credit settled brings none
    EXPECT_EQ(livroCaixaDeMarco(usuarioGlobal, idConta, true),
              (QStringList{QStringLiteral("15/03/2024 2 cobrança(s) recebida(s) 80,00 80,00"),
                           QStringLiteral("16/03/2024 2 cobrança(s) recebida(s) 320,00 400,00")}));
}

// A credit of exactly the next charge, and a larger one: the charge issued in the
// editor is settled by it on its issue day with nothing received, the clerk told
// so; it is no slip to mark, send or print, no debt for an agreement nor for the
// overdue view, while José's open charge is all of those. The rest of the larger
// credit waits for the charge after.
TEST_F(CreditoCobreACobranca, OEditorEmiteACobrancaLiquidadaPeloCredito)
{
    const struct
    {
        const char *caso;
        const char *pago;
        QStringList resto; // what still waits, %1 the settled charge
    } casos[] = {
        {"crédito igual à cobrança", "200,00", {}},
        {"crédito maior que a cobrança", "250,00", {QStringLiteral("-50.00/%1")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const int origem = liquidadaCom(maria, QString::fromUtf8(c.pago));
        const int doJose = emitir(jose);
        const int proxima = emitir(maria);
        const QString hoje = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        EXPECT_EQ(liquidacao(proxima), settled(proxima, origem, hoje));
        EXPECT_EQ(tomadas(proxima), QStringList{QStringLiteral("-100.00/%1").arg(origem)});
        QStringList resto;
        for (const QString &r : c.resto)
            resto << r.arg(origem);
        EXPECT_EQ(aguardando(maria), resto);
        EXPECT_TRUE(ditosAoEmitir.contains(QStringLiteral("Cobrança #%1: Liquidada pelo crédito da cobrança #%2. O crédito "
                                                  "cobre todo o valor: não há boleto a pagar nem entrada a enviar ao "
                                                  "banco.")
                                       .arg(proxima)
                                       .arg(origem)))
            << ditosAoEmitir.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(liquidacao(doJose).left(22), QStringLiteral("0|100.00 100.00 100.00"));

        // refused in words at the mark; José's goes, and is all the remittance sends
        EXPECT_EQ(marcarDizendo({proxima, doJose}),
                  QStringList{QStringLiteral("Cobranças não marcadas para remessa:\r\n#%1 MARIA SOUZA: liquidada pelo "
                                             "crédito da cobrança #%2: não há valor a cobrar no banco")
                                  .arg(proxima)
                                  .arg(origem)});
        const QStringList entradas = remessa();
        ASSERT_EQ(entradas.size(), 1);
        EXPECT_TRUE(entradas.first().endsWith(QStringLiteral("/10000"))) << entradas.first().toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(proxima)),
                  QStringLiteral("0"));
        // no slip to pay is printed
        EXPECT_EQ(boleto(proxima), QString());

        // overdue, Maria owes only the charge of 30,00 she has open; José his
        const int aberta = cobranca(maria, 0, QStringLiteral("2024-03-01"), QStringLiteral("30"));
        EXPECT_EQ(noAcordo(maria), QStringList{QString::number(aberta)});
        EXPECT_EQ(inadimplentes(QDate(2024, 6, 1)),
                  (QStringList{QStringLiteral("%1/MARIA SOUZA|1").arg(maria), QStringLiteral("%1/JOSE LIMA|1").arg(jose)}));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(aberta));
        EXPECT_EQ(noAcordo(maria), QStringList());
        EXPECT_EQ(inadimplentes(QDate(2024, 6, 1)), QStringList{QStringLiteral("%1/JOSE LIMA|1").arg(jose)});
    }
}

// Undone, the settlement by credit gives the credit back once: deleted, the charge
// goes and the credit waits for the next one, which takes it whole again; cancelling
// is refused as for any settled charge; the settlement reversed, the charge bills
// its own 100,00 and the credit waits.
TEST_F(CreditoCobreACobranca, DesfeitaACobrancaOCreditoVoltaAAguardar)
{
    const int origem = liquidadaCom(maria, QStringLiteral("200,00"));
    const QStringList credito{QStringLiteral("-100.00/%1").arg(origem)};
    const QString hoje = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));

    const int excluida = emitir(maria);
    ASSERT_EQ(liquidacao(excluida), settled(excluida, origem, hoje));
    EXPECT_EQ(naLista({excluida}, QStringLiteral("Excluir1Click")),
              QStringList{QStringLiteral("Excluídas com sucesso: 1\r\n")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(excluida)),
              QStringLiteral("0"));
    EXPECT_EQ(aguardando(maria), credito);

    const int proxima = emitir(maria);
    EXPECT_EQ(liquidacao(proxima), settled(proxima, origem, hoje));
    EXPECT_EQ(aguardando(maria), QStringList());

    EXPECT_EQ(naLista({proxima}, QStringLiteral("Cancelar1Click")),
              QStringList{QStringLiteral("Canceladas com sucesso: 0\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 1")});
    EXPECT_EQ(liquidacao(proxima), settled(proxima, origem, hoje));

    EXPECT_EQ(naLista({proxima}, QStringLiteral("Desfazer1Click")),
              QStringList{QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está "
                                         "fechado: 0.\r\n\r\nCobrança #%1: o crédito da cobrança #%2, de 100,00, volta "
                                         "a aguardar a próxima cobrança do cliente; a cobrança #%1 volta a cobrar "
                                         "100,00.")
                              .arg(proxima)
                              .arg(origem)});
    EXPECT_EQ(liquidacao(proxima), QStringLiteral("0|100.00 100.00 100.00|-|-|"));
    EXPECT_EQ(tomadas(proxima), QStringList());
    EXPECT_EQ(aguardando(maria), credito);
    // open for its own amount, it goes to the bank as any charge
    EXPECT_EQ(marcarDizendo({proxima}), QStringList());
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("%1/10000").arg(valor(QStringLiteral(
                                                                        "SELECT SUBSTRING(ST_NOSSONUMERO_RECB FROM 5 FOR "
                                                                        "8) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                                                                        .arg(proxima)))});

    // the origin's settlement reversed while the credit waits takes it away
    EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
              QStringList{QStringLiteral(
                  "Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.")});
    EXPECT_EQ(aguardando(maria), QStringList());
}

// The month's recurring charges: Maria's month, covered by her credit, is generated
// settled by it and the clerk told so; José's is open. Maria's deleted, the month
// is generated again for her alone and takes the credit again; reversed, her
// charge bills the month and the next month takes the credit.
TEST_F(CreditoCobreACobranca, AsMensalidadesSaoLiquidadasPeloCredito)
{
    mensalidade(maria);
    mensalidade(jose);
    const int origem = liquidadaCom(maria, QStringLiteral("200,00"));
    const QString hoje = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString abril = QStringLiteral("04/2024");

    QString dito = gerarMes(QDate(2024, 4, 1));
    int deMaria = doMes(maria, abril);
    EXPECT_EQ(dito, QStringLiteral("2 cobranças geradas com 2 mensalidades.\r\nCobrança #%1: Liquidada pelo crédito da "
                                   "cobrança #%2. O crédito cobre todo o valor: não há boleto a pagar nem entrada a "
                                   "enviar ao banco.")
                        .arg(deMaria)
                        .arg(origem));
    EXPECT_EQ(liquidacao(deMaria), settled(deMaria, origem, hoje));
    EXPECT_EQ(liquidacao(doMes(jose, abril)).left(22), QStringLiteral("0|100.00 100.00 100.00"));

    naLista({deMaria}, QStringLiteral("Excluir1Click"));
    EXPECT_EQ(aguardando(maria), QStringList{QStringLiteral("-100.00/%1").arg(origem)});
    dito = gerarMes(QDate(2024, 4, 1));
    EXPECT_TRUE(dito.startsWith(QStringLiteral("1 cobranças geradas com 1 mensalidades.\r\n1 mensalidades já haviam "
                                               "sido geradas neste mês.")))
        << dito.toStdString();
    deMaria = doMes(maria, abril);
    EXPECT_EQ(liquidacao(deMaria), settled(deMaria, origem, hoje));
    EXPECT_EQ(aguardando(maria), QStringList());

    naLista({deMaria}, QStringLiteral("Desfazer1Click"));
    EXPECT_EQ(liquidacao(deMaria), QStringLiteral("0|100.00 100.00 100.00|-|-|"));
    EXPECT_EQ(gerarMes(QDate(2024, 4, 1)),
              QStringLiteral("0 cobranças geradas com 0 mensalidades.\r\n2 mensalidades já haviam sido geradas neste "
                             "mês."));
    gerarMes(QDate(2024, 5, 1));
    const int maio = doMes(maria, QStringLiteral("05/2024"));
    EXPECT_EQ(liquidacao(maio), settled(maio, origem, hoje));
    EXPECT_EQ(liquidacao(doMes(jose, QStringLiteral("05/2024"))).left(22), QStringLiteral("0|100.00 100.00 100.00"));
}

// A charge that took a credit and a short payment (100,00 - 100,00 + 20,00): the
// short payment's settlement reversed leaves it at 0,00 covered by the credit, so
// the same reversal settles it by the credit and says so beside its new amount.
TEST_F(CreditoCobreACobranca, OEstornoQueZeraACobrancaALiquidaPeloCredito)
{
    const int origem = liquidadaCom(maria, QStringLiteral("200,00"));
    const int curta = liquidadaCom(maria, QStringLiteral("80,00"));
    const int proxima = emitir(maria);
    ASSERT_EQ(liquidacao(proxima).left(20), QStringLiteral("0|20.00 20.00 20.00|"));
    const QString hoje = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));

    EXPECT_EQ(naLista({curta}, QStringLiteral("Desfazer1Click")),
              QStringList{QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está "
                                         "fechado: 0.\r\n\r\nA cobrança #%1 passou de 20,00 para 0,00: a diferença "
                                         "de 20,00 deixada pela liquidação da cobrança #%2 saiu dela com o estorno "
                                         "dessa liquidação.\r\nCobrança #%1: Liquidada pelo crédito da cobrança #%3. "
                                         "O crédito cobre todo o valor: não há boleto a pagar nem entrada a enviar ao "
                                         "banco.")
                              .arg(proxima)
                              .arg(curta)
                              .arg(origem)});
    EXPECT_EQ(liquidacao(proxima), settled(proxima, origem, hoje));
    EXPECT_EQ(tomadas(proxima), QStringList{QStringLiteral("-100.00/%1").arg(origem)});
    EXPECT_EQ(aguardando(maria), QStringList());
}

// A month whose charge, settled by the credit, is not written (its commit fails)
// tells nothing of a settlement: the credit still waits, and the month generated
// again takes it and says so once.
TEST_F(CreditoCobreACobranca, AMensalidadeNaoGravadaNaoDizQueFoiLiquidada)
{
    mensalidade(maria);
    mensalidade(jose);
    const int origem = liquidadaCom(maria, QStringLiteral("200,00"));
    exec(QStringLiteral("CREATE EXCEPTION FALHA_NO_COMMIT 'falha no commit'"));
    exec(QStringLiteral("CREATE TRIGGER FALHAR_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN IF (EXISTS(SELECT 1 FROM "
                        "RECEBIMENTO WHERE ID_SACADO_SAC = %1 AND FL_STATUS_RECB = 1 AND ST_COMPLEMENTO_RECB = "
                        "'Mensalidade 04/2024')) THEN EXCEPTION FALHA_NO_COMMIT; END")
             .arg(maria));
    TDadosSeguranca usuario;
    usuario.setRight(10, true);
    TMensalidadeClass m;
    TMensalidadeClass::ResultadoGeracao g = m.gerarCobrancasDoMes(QDate(2024, 4, 1), &usuario);
    EXPECT_EQ(g.cobrancas, 1);
    EXPECT_EQ(g.liquidadasPeloCredito, QStringList());
    ASSERT_EQ(g.erros.size(), 1);
    EXPECT_TRUE(g.erros.first().startsWith(QStringLiteral("Erro ao gerar a mensalidade do cliente %1: ").arg(maria)))
        << g.erros.first().toStdString();
    EXPECT_EQ(doMes(maria, QStringLiteral("04/2024")), 0);
    EXPECT_EQ(aguardando(maria), QStringList{QStringLiteral("-100.00/%1").arg(origem)});

    exec(QStringLiteral("DROP TRIGGER FALHAR_NO_COMMIT"));
    g = m.gerarCobrancasDoMes(QDate(2024, 4, 1), &usuario);
    EXPECT_EQ(g.cobrancas, 1);
    const int deMaria = doMes(maria, QStringLiteral("04/2024"));
    EXPECT_EQ(g.liquidadasPeloCredito,
              QStringList{QStringLiteral("Cobrança #%1: Liquidada pelo crédito da cobrança #%2. O crédito cobre todo o "
                                         "valor: não há boleto a pagar nem entrada a enviar ao banco.")
                              .arg(deMaria)
                              .arg(origem)});
    EXPECT_EQ(aguardando(maria), QStringList());
}

// A charge left open at 0,00 (issued before a credit settled such charges, its
// entry already marked): "Marcar" refuses it in words, and "Gerar remessa" leaves
// its entry out and says why; José's charge beside it goes.
TEST_F(CreditoCobreACobranca, UmaEntradaSemValorNaoVaiAoBanco)
{
    const int marcada = cobranca(maria, 0, QStringLiteral("2024-04-10"), QStringLiteral("0"),
                                 {QStringLiteral("FL_REMESSASTATUS_RECB = 1")});
    const int aberta = cobranca(maria, 0, QStringLiteral("2024-04-10"), QStringLiteral("0"));
    EXPECT_EQ(marcarDizendo({aberta}),
              QStringList{QStringLiteral("Cobranças não marcadas para remessa:\r\n#%1 MARIA SOUZA: cobrança sem valor a "
                                         "cobrar: o banco não registra boleto sem valor")
                              .arg(aberta)});
    ScriptedDialogs::current().reset();
    EXPECT_EQ(remessa(), QStringList());
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("As entradas das cobranças %1 não foram enviadas: não há valor a cobrar, e o banco não registra "
                       "boleto sem valor. Desmarque-as da remessa.")
            .arg(marcada)))
        << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
    ScriptedDialogs::current().reset();

    const int doJose = emitir(jose);
    marcarDizendo({doJose});
    ScriptedDialogs::current().reset();
    const QStringList entradas = remessa();
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_TRUE(entradas.first().endsWith(QStringLiteral("/10000"))) << entradas.first().toStdString();
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("As entradas das cobranças %1 não foram enviadas").arg(marcada)))
        << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
    ScriptedDialogs::current().reset();
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                        .arg(marcada)),
              QStringLiteral("1"));
}

} // namespace
