// Settling charges by hand from the main window's list, through the settlement
// dialog, on a real database.

#include "support/LiquidacaoManualFixture.h"
#include "support/LivroCaixa.h"

#include "AcordoClass.h"
#include "CobrancaClass.h"
#include "LiquidarBoletos.h"
#include "GravarJanela.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "ImpressaoEmPdf.h"
#include "ModeloTextoClass.h"
#include "PrincipalUteis.h"
#include "TesourariaClass.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <thread>

namespace {

// The receipt and the authentication stamp tell a settlement that was stored, as it
// was stored: another clerk who moved the due date or changed the amount after the
// list was read gets the settlement refused, and the customer no receipt and no stamp;
// one who corrected the customer's name and numbered the slip gets both, with the
// name, the nosso número, the amount, the dates and the settlement's own lines as
// stored.
TEST_F(LiquidacaoManualTest, ReceiptTellsTheChargeAndCustomerAsStored)
{
    exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=1 WHERE ID_EMPRESA_EMP=1"));
    TModeloTexto modelos;
    const int recibo = modelos.inserirModelo(
        QStringLiteral("Recibo"), QStringLiteral("Recibo"), QString(),
        KxUteis::BytesToHex("{\\rtf1\\ansi Recebemos de %sacado% R$ %valor% em %data%, credito %credito%, pela "
                            "cobranca %codigo%, nosso numero %nossonumero%, vencimento %vencimento%. "
                            "Composicao: %composicao% Fim.}"));
    modelos.definirAplicacao(QStringLiteral("Recibo para Boleto"), recibo);
    const QString porta = programa.filePath(QStringLiteral("porta.txt"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("vias"), true, QStringLiteral("1"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("prefixo"), true, QStringLiteral("AUT"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("porta"), true, porta);

    const struct {
        const char *outroCaixa; // what the other clerk changed, "%1" the charge
        bool liquidada;
    } casos[] = {
        {"UPDATE RECEBIMENTO SET DT_VENCIMENTO_RECB='2024-03-12' WHERE ID_RECEBIMENTO_RECB=%1", false},
        {"UPDATE RECEBIMENTO SET VL_EMITIDO_RECB=120 WHERE ID_RECEBIMENTO_RECB=%1", false},
        {"UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB='109/00000042-1' WHERE ID_RECEBIMENTO_RECB=%1", true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.outroCaixa);
        QFile::remove(porta);
        exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='MARIA SOUZA' WHERE ID_SACADO_SAC=%1").arg(idSacado));
        // due on the 1st: fourteen days of interest and the fine
        const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-01"), QStringLiteral("100"),
                                {QStringLiteral("VL_TXJUROS_RECB=3"), QStringLiteral("VL_TXMULTA_RECB=2")});
        carregarTodas();
        marcar({id});
        ConexaoDados outra;
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
        TKxBDados(&outra).exe(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='MARIA SOUZA LIMA' WHERE ID_SACADO_SAC=%1")
                                  .arg(idSacado));
        TKxBDados(&outra).exe(QString::fromLatin1(caso.outroCaixa).arg(id));
        outra.fechar();

        ScriptedDialogs::current().reset();
        QString impresso;
        {
            const ImpressaoEmPdf pdf(programa.filePath(QStringLiteral("recibo-%1.pdf").arg(id)));
            ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
                d->CBImprimir->setChecked(true);
                d->CbAutenticar->setChecked(true);
                d->BTContinuar->click();
                EXPECT_EQ(d->isVisible(), !caso.liquidada);
            }));
            impresso = pdf.texto();
        }
        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), caso.liquidada ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(ScriptedDialogs::current().texts().count(QStringLiteral("Autenticar Boleto!")),
                  caso.liquidada ? 1 : 0);
        if (!caso.liquidada) {
            EXPECT_EQ(impresso, QString());
            EXPECT_FALSE(QFile::exists(porta));
            continue;
        }
        // the authentication stamped on the slip
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("\r\nAUT109/00000042-1103,4015/03/2024\r\n"));
        // the receipt as printed, read back from its PDF
        EXPECT_TRUE(impresso.contains(
            QStringLiteral("Recibo Recebemos de MARIA SOUZA LIMA R$ 103,40 em 15/03/2024, credito 17/03/2024, pela "
                           "cobranca %1, nosso numero 109/00000042-1, vencimento 01/03/2024. Composicao: ")
                .arg(id)))
            << impresso.toStdString();
        // the settlement's lines, once each
        const QString composicao = impresso.section(QStringLiteral("Composicao: "), 1).section(QStringLiteral(" Fim."), 0, 0);
        EXPECT_EQ(composicao.count(QStringLiteral("Juros")), 1) << composicao.toStdString();
        EXPECT_EQ(composicao.count(QStringLiteral("Multa")), 1) << composicao.toStdString();
        EXPECT_TRUE(composicao.contains(QStringLiteral("1,40"))) << composicao.toStdString();
    }
}

TEST_F(LiquidacaoManualTest, UnderPaymentWithANewChargeForTheMissingAmount)
{
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                            {QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=15")});
    carregarTodas();
    marcar({id});
    auto &dialogos = ScriptedDialogs::current();
    dialogos.answer(QDate(2024, 4, 20)); // the new charge's due date
    const bool aberto = liquidar([&](TFormLiquidarBoletos *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Liquidar cobrança(s)"));
        EXPECT_FALSE(d->liquidacaoMultipla);
        EXPECT_EQ(d->Edliquidacao->text(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(d->EdCredito->text(), QStringLiteral("17/03/2024"));
        EXPECT_EQ(d->EdValor->text(), QStringLiteral("100,00"));
        EXPECT_FALSE(d->EdValor->isEnabled());
        EXPECT_TRUE(d->CBImprimir->isEnabled());
        EXPECT_EQ(d->CbContaBancaria->currentText(), QStringLiteral("Itaú"));
        EXPECT_FALSE(d->cbTipo->isEnabled());
        EXPECT_TRUE(d->MemoResumo->toPlainText().startsWith(QStringLiteral("Código: %1\nNn: ").arg(id)));

        d->SpeedButton5->click();
        EXPECT_TRUE(d->EdValor->isEnabled());
        d->EdValor->setText(QStringLiteral("80,00"));
        EXPECT_TRUE(d->cbTipo->isEnabled());
        EXPECT_TRUE(d->terceiraOpcaoPresente());
        EXPECT_TRUE(d->MemoResumo->toPlainText().endsWith(QStringLiteral("(=)Debitar*       20,00")));
        d->opcoesTipo[2]->setChecked(true);
        d->BTContinuar->click();
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(aberto);
    // the message, the date picker, the summary
    ASSERT_EQ(dialogos.texts().size(), 3);
    EXPECT_EQ(dialogos.texts().first(), QStringLiteral("Escolha a data de vencimento para o novo boleto."));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("1 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                                                      "0 item(s) falhou(ram) pois o mês está fechado."));

    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(id, "VL_TOTAL_RECB"), QStringLiteral("80"));
    // its entry went out unanswered: the write-off waits, for a slip the bank may hold
    EXPECT_EQ(daCobranca(id, "FL_REMESSASTATUS_RECB"), QStringLiteral("7"));
    EXPECT_EQ(daCobranca(id, "DT_RECEBIMENTO_RECB"), QStringLiteral("17/03/2024"));
    const int novo = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    ASSERT_NE(novo, id);
    EXPECT_EQ(daCobranca(novo, "VL_EMITIDO_RECB"), QStringLiteral("20"));
    EXPECT_EQ(daCobranca(novo, "DT_VENCIMENTO_RECB"), QStringLiteral("20/04/2024"));
    EXPECT_EQ(daCobranca(novo, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("999999990:20.00:%1:%2").arg(novo).arg(id),
                                     QStringLiteral("999999988:-20.00:%1:").arg(id)}));
    // the list was reloaded: the settled charge shows as such
    carregarTodas();
    for (const _TDado &d : janela->dadosCobrancas())
        EXPECT_EQ(d.status, d.idRecebimento == id ? 1 : 0);
}

namespace {

// Whether another thread could use the data layer: the due-date picker must hold
// nothing while the clerk chooses.
bool dadosLivres()
{
    bool livre = false;
    std::thread outro([&] {
        livre = secaoCriticaDados.try_lock();
        if (livre)
            secaoCriticaDados.unlock();
    });
    outro.join();
    return livre;
}

} // namespace

// The clerk picks the new charge's due date with nothing held: the data layer is
// free for the program's other work, and another clerk may settle the charge
// meanwhile, in which case this settlement is refused whole.
TEST_F(LiquidacaoManualTest, TheDueDateIsAskedBeforeTheSettlementHoldsAnything)
{
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    carregarTodas();
    marcar({id});
    const QString cobrancas = valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO"));
    ConexaoDados outroCaixa;
    ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
    // While the due date is asked: is the data layer free, and another clerk settles the charge.
    std::optional<bool> dataComDadosLivres;
    const auto datas = ScriptedDialogs::current().datesThrough([&](const QString &titulo, const QDate &) {
        dataComDadosLivres = dadosLivres();
        TcustomDados(&outroCaixa)
            .ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=100, "
                                    "DT_RECEBIMENTO_RECB='2024-03-16' WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
        return ScriptedDialogs::current().scriptedDate(titulo);
    });
    ScriptedDialogs::current().answer(QDate(2024, 4, 20));
    const bool aberto = liquidar([&](TFormLiquidarBoletos *d) {
        d->SpeedButton5->click();
        d->EdValor->setText(QStringLiteral("80,00"));
        d->opcoesTipo[2]->setChecked(true);
        d->BTContinuar->click();
    });
    ASSERT_TRUE(aberto);
    ASSERT_TRUE(dataComDadosLivres.has_value());
    EXPECT_TRUE(*dataComDadosLivres);
    const QStringList textos = ScriptedDialogs::current().texts();
    ASSERT_GE(textos.size(), 2);
    EXPECT_EQ(textos.at(textos.size() - 2), QStringLiteral("Cobrança já liquidada."));
    EXPECT_EQ(textos.last(), QStringLiteral("0 itens liquidados com sucesso.\r\n1 itens falharam.\r\n"
                                            "0 item(s) falhou(ram) pois o mês está fechado."));
    // the other clerk's settlement stands; no charge for the missing amount, no lines
    EXPECT_EQ(daCobranca(id, "VL_TOTAL_RECB"), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), cobrancas);
    EXPECT_TRUE(linhas().isEmpty());
}

// What another clerk did to the stored charge after this clerk's list loaded decides
// the settlement: a slip sent to the bank meanwhile waits for its write-off in the
// next remittance; an original an agreement replaced meanwhile is settled, and the
// clerk is told that the agreement's instalments are still due.
TEST_F(LiquidacaoManualTest, TheStoredChargeDecidesTheWriteOffAndTheAgreementWarning)
{
    const int enviada = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    const int substituida = cobranca(idSacado, 0, QStringLiteral("2024-03-21"), QStringLiteral("50"));
    const int aguardando = cobranca(idSacado, 0, QStringLiteral("2024-03-22"), QStringLiteral("30"));
    carregarTodas();
    marcar({enviada, substituida, aguardando});

    ConexaoDados outroCaixa;
    ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
    TcustomDados outro(&outroCaixa);
    outro.ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=15 "
                                 "WHERE ID_RECEBIMENTO_RECB=%1")
                      .arg(enviada));
    // marked for its entry meanwhile: settled, the bank will never need it
    outro.ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=1 WHERE ID_RECEBIMENTO_RECB=%1")
                      .arg(aguardando));
    outro.ExecSql(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (3, %1)").arg(idSacado));
    outro.ExecSql(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                 "VALUES (3, %1, 10)")
                      .arg(substituida));
    // replaced, and its write-off already went out to the bank
    outro.ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=4, FL_REMESSASTATUS_RECB=4, NM_REMESSA_RECB=16 "
                                 "WHERE ID_RECEBIMENTO_RECB=%1")
                      .arg(substituida));

    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) { d->BTContinuar->click(); }));
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              (QStringList{QStringLiteral("A cobrança #%1 foi substituída pelo acordo #3 e foi liquidada: as parcelas "
                                          "do acordo continuam em aberto e precisam ser revistas.")
                               .arg(substituida),
                           QStringLiteral("3 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                                          "0 item(s) falhou(ram) pois o mês está fechado.")}));
    EXPECT_EQ(daCobranca(aguardando, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(aguardando, "FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca(enviada, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(enviada, "FL_REMESSASTATUS_RECB"), QStringLiteral("7"));
    EXPECT_EQ(daCobranca(enviada, "NM_REMESSA_RECB"), QStringLiteral("15"));
    EXPECT_EQ(daCobranca(substituida, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(substituida, "VL_TOTAL_RECB"), QStringLiteral("50"));
    // no second write-off for it
    EXPECT_EQ(daCobranca(substituida, "FL_REMESSASTATUS_RECB"), QStringLiteral("4"));

    // the agreement undone afterwards: the paid original stays paid
    TAcordoClass acordos;
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), acordos.desfazerAcordo(3, usuarioGlobal)), QString());
    EXPECT_EQ(daCobranca(substituida, "FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(substituida, "FL_REMESSASTATUS_RECB"), QStringLiteral("4"));
}

TEST_F(LiquidacaoManualTest, DifferencesBecomeCompositionLines)
{
    const struct {
        const char *pago;
        int opcao;
        bool terceira;
        QStringList esperadas; // %1 the charge
    } casos[] = {
        // over-payment carried to the next charge
        {"120,00", 1, false, {"999999989:20.00:%1:", "999999991:-20.00::%1"}},
        // under-payment carried to the next charge
        {"70,00", 1, true, {"999999988:-30.00:%1:", "999999990:30.00::%1"}},
        // a difference disregarded is recorded on the charge only
        {"90,00", 0, true, {"999999988:-10.00:%1:"}},
    };
    for (const auto &caso : casos) {
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
        carregarTodas();
        marcar({id});
        ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
            d->SpeedButton5->click();
            d->EdValor->setText(QString::fromLatin1(caso.pago));
            EXPECT_EQ(d->terceiraOpcaoPresente(), caso.terceira) << caso.pago;
            d->opcoesTipo[caso.opcao]->setChecked(true);
            d->BTContinuar->click();
        }));
        QStringList esperadas;
        for (const QString &e : caso.esperadas)
            esperadas << e.arg(id);
        EXPECT_EQ(linhas(), esperadas) << caso.pago;
        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("1")) << caso.pago;
        ScriptedDialogs::current().reset();
    }
}

// The observation is the charge's own: a settlement writes one only when the clerk
// typed it, and only over the one the list showed; several charges settled at once
// keep each its own.
TEST_F(LiquidacaoManualTest, TheObservationIsWrittenOnlyWhenTheClerkTypedOne)
{
    const struct {
        const char *nome;
        int cobrancas;
        const char *outroCaixa;  // the other clerk's observation of the first charge, written after the list loaded
        const char *digitada;    // what the clerk types in the box; nullptr leaves it as loaded
        const char *status;      // of the first charge afterwards
        QStringList observacoes; // stored afterwards, in charge order
    } casos[] = {
        {"one, the other clerk's note kept", 1, "NOTA DE B", nullptr, "1", {QStringLiteral("NOTA DE B")}},
        {"one, the clerk's own text written", 1, nullptr, "PAGO NO CAIXA", "1", {QStringLiteral("PAGO NO CAIXA")}},
        {"one, typed over a note written since: refused", 1, "NOTA DE B", "PAGO NO CAIXA", "0",
         {QStringLiteral("NOTA DE B")}},
        {"several, each keeps its own", 2, nullptr, nullptr, "1", {QStringLiteral("OBS 0"), QStringLiteral("OBS 1")}},
        {"several, the other clerk's note kept", 2, "NOTA DE B", nullptr, "1",
         {QStringLiteral("NOTA DE B"), QStringLiteral("OBS 1")}},
        {"several, the typed text for each", 2, nullptr, "LOTE", "1", {QStringLiteral("LOTE"), QStringLiteral("LOTE")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        QList<int> ids;
        for (int i = 0; i < caso.cobrancas; ++i)
            ids << cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                            {QStringLiteral("ST_COMPLEMENTO_RECB='OBS %1'").arg(i)});
        carregarTodas();
        marcar(ids);
        if (caso.outroCaixa) {
            ConexaoDados outra;
            ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
            TKxBDados(&outra).exe(QStringLiteral("UPDATE RECEBIMENTO SET ST_COMPLEMENTO_RECB='%1' WHERE "
                                                 "ID_RECEBIMENTO_RECB=%2")
                                      .arg(QLatin1String(caso.outroCaixa))
                                      .arg(ids.first()));
            outra.fechar();
        }
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
            EXPECT_EQ(d->EdComplemto->text(), caso.cobrancas == 1 ? QStringLiteral("OBS 0") : QString());
            if (caso.digitada)
                d->EdComplemto->setText(QLatin1String(caso.digitada));
            d->BTContinuar->click();
        }));
        EXPECT_EQ(daCobranca(ids.first(), "FL_STATUS_RECB"), QLatin1String(caso.status));
        QStringList observacoes;
        for (int id : ids)
            observacoes << daCobranca(id, "ST_COMPLEMENTO_RECB");
        EXPECT_EQ(observacoes, caso.observacoes);
    }
}

// The receipt and the stamp print this settlement as it stored it. Another clerk who
// reverses the charge (and settles it again, for another amount on another day)
// while this one reads the run's summary gets no receipt printed for a payment no
// longer recorded: the clerk is told it was reversed.
TEST_F(LiquidacaoManualTest, TheReceiptIsOfThisSettlementOrTellsItWasReversed)
{
    const QString porta = programa.filePath(QStringLiteral("porta.txt"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("vias"), true, QStringLiteral("1"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("prefixo"), true, QStringLiteral("AUT"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("porta"), true, porta);
    const QString estornada = QStringLiteral("A liquidação da cobrança #%1 foi estornada por outro usuário depois de "
                                             "gravada: o recibo e a autenticação não foram impressos.");
    const struct {
        const char *nome;
        const char *outroCaixa; // while the summary is open; "%1" the charge
        bool modelo;            // a model is linked to the receipt
        QString aviso;          // among the texts shown, "%1" the charge
    } casos[] = {
        {"untouched, no receipt model", nullptr, false,
         QStringLiteral("A cobrança #%1 foi liquidada, mas não foi possível gerar o recibo. Aplicação \"Recibo para "
                        "Boleto\" invalida. Contate o suporte.")},
        {"reversed", "UPDATE RECEBIMENTO SET FL_STATUS_RECB=0, VL_TOTAL_RECB=100, DT_LIQUIDACAO_RECB=NULL, "
                     "DT_RECEBIMENTO_RECB=NULL WHERE ID_RECEBIMENTO_RECB=%1",
         true, estornada},
        {"reversed and settled again", "UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=80, "
                                       "DT_LIQUIDACAO_RECB='2024-03-10', DT_RECEBIMENTO_RECB='2024-03-11', "
                                       "ID_FORMAPAGAMENTO_RECB=1 WHERE ID_RECEBIMENTO_RECB=%1",
         true, estornada},
        {"untouched", nullptr, true, QStringLiteral("Autenticar Boleto!")},
    };
    bool modeloLigado = false;
    exec(QStringLiteral("DELETE FROM MODELOS_PADRAO WHERE ST_APLICACAO_MOP='Recibo para Boleto'"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(porta);
        if (caso.modelo && !modeloLigado) {
            TModeloTexto modelos;
            modelos.definirAplicacao(QStringLiteral("Recibo para Boleto"),
                                     modelos.inserirModelo(QStringLiteral("Recibo"), QStringLiteral("Recibo"), QString(),
                                                           KxUteis::BytesToHex("{\\rtf1\\ansi Recebemos %valor%.}")));
            modeloLigado = true;
        }
        const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(false);
        // the run's summary, then what follows it
        for (int i = caso.modelo ? 2 : 3; i > 0; --i)
            ScriptedDialogs::current().answer(Dialogs::Ok);
        if (caso.outroCaixa)
            ScriptedDialogs::current().whileNextAsked([&] {
                ConexaoDados outra;
                ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
                TKxBDados(&outra).exe(QString::fromLatin1(caso.outroCaixa).arg(id));
                outra.fechar();
            });
        QString impresso;
        {
            const ImpressaoEmPdf pdf(programa.filePath(QStringLiteral("recibo-%1.pdf").arg(id)));
            ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
                d->CBImprimir->setChecked(true);
                d->CbAutenticar->setChecked(true);
                d->BTContinuar->click();
            }));
            impresso = pdf.texto();
        }
        ScriptedDialogs::current().setAutoOk(true);
        EXPECT_TRUE(ScriptedDialogs::current().texts().contains(QString(caso.aviso).replace(
            QLatin1String("%1"), QString::number(id))))
            << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        if (caso.outroCaixa) {
            EXPECT_EQ(impresso, QString());
            EXPECT_FALSE(QFile::exists(porta));
            continue;
        }
        // the company's heading, then the receipt of this settlement
        EXPECT_EQ(impresso.section(QStringLiteral(" Recibo "), 1),
                  caso.modelo ? QStringLiteral("Recebemos 100,00.") : QString())
            << impresso.toStdString();
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("\r\nAUT100,0015/03/2024\r\n"));
    }
}

TEST_F(LiquidacaoManualTest, SeveralChargesAreSettledEachForItsOwnAmount)
{
    const int a = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    const int b = cobranca(idSacado, 0, QStringLiteral("2024-03-21"), QStringLiteral("50"));
    const int c = cobranca(idSacado, 0, QStringLiteral("2024-03-22"), QStringLiteral("25.5"));
    carregarTodas();
    marcar({a, b, c});
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        EXPECT_TRUE(d->liquidacaoMultipla);
        EXPECT_FALSE(d->CBImprimir->isEnabled());
        EXPECT_FALSE(d->EdJuros->isEnabled());
        EXPECT_FALSE(d->SpeedButton5->isEnabled());
        EXPECT_EQ(d->MemoResumo->toPlainText(),
                  QStringLiteral("Liquidação Multipla\n \nQtd. Cobrança: 3\n \nTotal            175,50"));
        d->BTContinuar->click();
    }));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("3 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                             "0 item(s) falhou(ram) pois o mês está fechado."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_STATUS_RECB || ':' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) FROM "
                                    "RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("1:100.00"), QStringLiteral("1:50.00"), QStringLiteral("1:25.50")}));
}

TEST_F(LiquidacaoManualTest, SettledAndCancelledChargesAreRefused)
{
    const int liquidada = cobranca(idSacado, 1, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    const int cancelada = cobranca(idSacado, 2, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    const int aberta = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    carregarTodas();
    auto &dialogos = ScriptedDialogs::current();

    // nothing open among the marked: the dialog does not open
    marcar({liquidada, cancelada});
    EXPECT_FALSE(liquidar([](TFormLiquidarBoletos *) {}));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("1 cobrança(s) já liquidada(s) e 1 cancelada(s) ou em outra situação foram "
                                         "desmarcadas: apenas cobranças em aberto podem ser liquidadas.")});
    dialogos.reset();
    marcar({});
    acionar(QStringLiteral("Liquidar1Click"));
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Nenhuma cobrança marcada.")});
    dialogos.reset();

    // a charge settled since the list was loaded is not settled twice
    marcar({aberta});
    exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1 WHERE ID_RECEBIMENTO_RECB=%1").arg(aberta));
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        d->BTContinuar->click();
        EXPECT_TRUE(d->isVisible());
    }));
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Cobrança já liquidada."),
                           QStringLiteral("0 itens liquidados com sucesso.\r\n1 itens falharam.\r\n"
                                          "0 item(s) falhou(ram) pois o mês está fechado.")}));
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_F(LiquidacaoManualTest, AClosedMonthUndoesTheNewChargeOfThatSettlement)
{
    exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                        "VALUES (1, 'fecharmes.anterior.a', '31/03/2024')"));
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    carregarTodas();
    marcar({id});
    ScriptedDialogs::current().answer(QDate(2024, 4, 20));
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        d->SpeedButton5->click();
        d->EdValor->setText(QStringLiteral("60,00"));
        d->opcoesTipo[2]->setChecked(true);
        d->BTContinuar->click();
    }));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("0 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                             "1 item(s) falhou(ram) pois o mês está fechado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("1"));
    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_TRUE(linhas().isEmpty());
}

// "Liquidado em" and "Creditado em" take no typing: their calendar buttons date a
// payment received earlier, and the late amounts, the stored dates and the cash
// book's day follow the days picked. A day of a closed month is still refused.
TEST_F(LiquidacaoManualTest, TheCalendarButtonsDateTheSettlement)
{
    exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=1 WHERE ID_EMPRESA_EMP=1"));
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-01"), QStringLiteral("100"),
                            {QStringLiteral("VL_TXJUROS_RECB=3"), QStringLiteral("VL_TXMULTA_RECB=2")});
    carregarTodas();
    marcar({id});
    auto &dialogos = ScriptedDialogs::current();
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        // today, 15/03: fourteen days late
        EXPECT_EQ(d->EdJuros->text(), QStringLiteral("1,40"));
        EXPECT_EQ(d->EdMulta->text(), QStringLiteral("2,00"));
        QTest::keyClicks(d->Edliquidacao, QStringLiteral("01012024"));
        EXPECT_EQ(d->Edliquidacao->text(), QStringLiteral("15/03/2024"));

        // paid on the 5th: four days late, credited after the company's two days
        dialogos.answer(QDate(2024, 3, 5));
        d->BitBtn1->click();
        EXPECT_EQ(d->Edliquidacao->text(), QStringLiteral("05/03/2024"));
        EXPECT_EQ(d->EdCredito->text(), QStringLiteral("07/03/2024"));
        EXPECT_EQ(d->EdJuros->text(), QStringLiteral("0,40"));
        EXPECT_EQ(d->EdMulta->text(), QStringLiteral("2,00"));
        EXPECT_EQ(d->EdValor->text(), QStringLiteral("102,40"));
        // the credit on its own calendar, without the spread; a cancelled calendar changes nothing
        dialogos.answer(QDate(2024, 3, 8));
        d->BitBtn2->click();
        dialogos.answer(ScriptedDialogs::Cancelled{});
        d->BitBtn1->click();
        EXPECT_EQ(d->Edliquidacao->text(), QStringLiteral("05/03/2024"));
        EXPECT_EQ(d->EdCredito->text(), QStringLiteral("08/03/2024"));
        EXPECT_EQ(d->EdValor->text(), QStringLiteral("102,40"));
        gravarJanela(*d, QStringLiteral("liquidacao-datas-do-calendario"));
        d->BTContinuar->click();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("1 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                                                  "0 item(s) falhou(ram) pois o mês está fechado."));
    EXPECT_EQ(daCobranca(id, "DT_LIQUIDACAO_RECB"), QStringLiteral("05/03/2024"));
    EXPECT_EQ(daCobranca(id, "DT_RECEBIMENTO_RECB"), QStringLiteral("08/03/2024"));
    EXPECT_EQ(daCobranca(id, "CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ''"), QStringLiteral("102.40"));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("999999997:0.40:%1:").arg(id),
                                     QStringLiteral("999999996:2.00:%1:").arg(id)}));
    // the cash book shows the payment on the day it was credited
    EXPECT_EQ(livroCaixaDeMarco(usuarioGlobal, idConta),
              QStringList(QStringLiteral("08/03/2024 1 cobrança(s) recebida(s) 102,40")));

    // February is closed: a payment dated in it is refused and the charge stays open
    exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                        "VALUES (1, 'fecharmes.anterior.a', '29/02/2024')"));
    const int fevereiro = cobranca(idSacado, 0, QStringLiteral("2024-02-10"), QStringLiteral("50"));
    carregarTodas();
    marcar({fevereiro});
    dialogos.reset();
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        dialogos.answer(QDate(2024, 2, 20));
        d->BitBtn1->click();
        EXPECT_EQ(d->EdCredito->text(), QStringLiteral("22/02/2024"));
        d->BTContinuar->click();
        EXPECT_TRUE(d->isVisible());
    }));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("0 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                                                  "1 item(s) falhou(ram) pois o mês está fechado."));
    EXPECT_EQ(daCobranca(fevereiro, "FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_TRUE(daCobranca(fevereiro, "DT_LIQUIDACAO_RECB").isEmpty());
}

// Each copy of the stamp follows the settlement; settings missing stop before anything is written.
TEST_F(LiquidacaoManualTest, AuthenticationLineIsWrittenPerCopyOfTheStoredSettlement)
{
    const QString porta = programa.filePath(QStringLiteral("porta.txt"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("vias"), true, QStringLiteral("2"));
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("prefixo"), true, QStringLiteral("AUT"));
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000001-5'")});
    carregarTodas();
    marcar({id});
    // no printer port yet: the clerk is told before anything is settled
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        d->CbAutenticar->setChecked(true);
        d->BTContinuar->click();
        EXPECT_TRUE(d->isVisible());
    }));
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList{QStringLiteral("Porta de Impressão não esta configurado! ara configurar clique em "
                                         "cadastro->Configurações.")});
    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("0"));
    ScriptedDialogs::current().reset();
    Principal::gravarIniGlobal(QStringLiteral("autenticar"), QStringLiteral("porta"), true, porta);
    ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
        gravarJanela(*d, QStringLiteral("liquidar-cobrancas"));
        d->CbAutenticar->setChecked(true);
        d->BTContinuar->click();
    }));
    EXPECT_EQ(ScriptedDialogs::current().texts().count(QStringLiteral("Autenticar Boleto!")), 2);
    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray linha = "\r\nAUT" + janela->modeloCobrancas->texto(0, 7).toLatin1() + "100,0015/03/2024\r\n";
    EXPECT_EQ(f.readAll(), linha + linha);
    EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), QStringLiteral("1"));
}

} // namespace
