// Settling charges by hand from the main window's list, through the settlement
// dialog, on a real database.

#include "support/PrincipalAberto.h"

#include "AcordoClass.h"
#include "CobrancaClass.h"
#include "GerarRemessa.h"
#include "LiquidarBoletos.h"
#include "GravarJanela.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "ModeloTextoClass.h"
#include "kxxml.h"
#include "PrincipalUteis.h"
#include "TesourariaClass.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <thread>

namespace {

class LiquidacaoManualTest : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                            "VALUES (1, 'boleto.spread', '2')"));
        idSacado = sacado(QStringLiteral("MARIA SOUZA"));
    }

    // Opens the dialog on the marked charges and runs the step in it; the dialog
    // is closed afterwards when the step left it open.
    bool liquidar(const std::function<void(TFormLiquidarBoletos *)> &passo)
    {
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>(
                                                   [&](TFormLiquidarBoletos *d) {
                                                       passo(d);
                                                       if (d->isVisible())
                                                           d->reject();
                                                   }));
        acionar(QStringLiteral("Liquidar1Click"));
        return aberto.visto;
    }

    // "product:value:charge:undue" of the special lines, in the order written.
    QStringList linhas()
    {
        return coluna(QStringLiteral(
            "SELECT ID_PRODUTO_PRD || ':' || CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || ':' || "
            "COALESCE(ID_BOLETO_COMP, '') || ':' || COALESCE(ID_PGMTINDEVIDO_COMP, '') FROM COMPO_RECEBIMENTO "
            "WHERE ID_PRODUTO_PRD >= 999999988 ORDER BY ID_COMPOSICAO_COMP"));
    }

    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }

    int idSacado = 0;
};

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
    const int recibo = modelos.inserirModelo(QStringLiteral("Recibo"), QStringLiteral("Recibo"), QString(),
                                             KxUteis::BytesToHex("{\\rtf1\\ansi Recebemos de %sacado%.}"));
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
        TKxXmlGravador biblioteca;
        kxxml::Instalacao instalacao{&biblioteca};
        ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
            d->CBImprimir->setChecked(true);
            d->CbAutenticar->setChecked(true);
            d->BTContinuar->click();
            EXPECT_EQ(d->isVisible(), !caso.liquidada);
        }));
        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB"), caso.liquidada ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(ScriptedDialogs::current().texts().count(QStringLiteral("Autenticar Boleto!")),
                  caso.liquidada ? 1 : 0);
        // the value a variable was set to last is the one the receipt prints
        QHash<QString, QString> variaveis;
        for (const auto &chamada : biblioteca.de(QStringLiteral("SetVar")))
            if (chamada.argumentos.size() == 2)
                variaveis.insert(chamada.argumentos.first(), chamada.argumentos.last());
        if (!caso.liquidada) {
            EXPECT_TRUE(variaveis.isEmpty());
            EXPECT_FALSE(QFile::exists(porta));
            continue;
        }
        // the authentication stamped on the slip
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("\r\nAUT109/00000042-1103,4015/03/2024\r\n"));
        EXPECT_EQ(variaveis.value(QStringLiteral("sacado")), QStringLiteral("MARIA SOUZA LIMA"));
        EXPECT_EQ(variaveis.value(QStringLiteral("vencimento")), QStringLiteral("01/03/2024"));
        EXPECT_EQ(variaveis.value(QStringLiteral("nossonumero")), QStringLiteral("109/00000042-1"));
        EXPECT_EQ(variaveis.value(QStringLiteral("valor")), QStringLiteral("103,40"));
        EXPECT_EQ(variaveis.value(QStringLiteral("data")), QStringLiteral("15/03/2024"));
        EXPECT_EQ(variaveis.value(QStringLiteral("credito")), QStringLiteral("17/03/2024"));
        EXPECT_EQ(variaveis.value(QStringLiteral("codigo")), QString::number(id));
        // the settlement's lines, once each
        const QString composicao = variaveis.value(QStringLiteral("composicao"));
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


// The company selector the remittance window reads.
class EmpresaDaRemessa : public IPrincipalRemessa
{
public:
    QStringList nomesEmpresas() const override { return {QStringLiteral("Empresa Um Ltda")}; }
    QStringList idsEmpresas() const override { return {QStringLiteral("1")}; }
    QStringList cnpjsEmpresas() const override { return {QStringLiteral("11.222.333/0001-81")}; }
    int empresaAtual() const override { return 0; }
    void remessaFechada() override {}
};

// A slip the bank registered on the Itaú account, and the company's petty cash.
class LiquidacaoEmOutraConta : public LiquidacaoManualTest
{
protected:
    void SetUp() override
    {
        LiquidacaoManualTest::SetUp();
        const QString ativa = QStringLiteral("FL_DESATIVAR_CB, FL_FECHADA_CB, FL_GERARONLINE_CB");
        exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CAMPOEXTRA_CB='0', FL_DESATIVAR_CB=0, FL_FECHADA_CB=0, "
                            "FL_GERARONLINE_CB=0 WHERE ID_CONTA_CB=%1")
                 .arg(idConta));
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                            "ST_CONTA_CB, NM_CNAB_CB, DT_SALDOINICIAL_CB, %1) VALUES "
                            "(1, '001', 'Caixa interno', '0001-9', '99999-9', 400, '2024-01-01', 0, 0, 0)")
                 .arg(ativa));
        caixa = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                      {QStringLiteral("FL_REMESSASTATUS_RECB=3"), QStringLiteral("NM_REMESSA_RECB=15"),
                       QStringLiteral("ST_NOSSONUMERO_RECB='109/00000001-5'")});
    }

    // Paid at the counter into the petty cash.
    void liquidarNoCaixa()
    {
        carregarTodas();
        marcar({id});
        ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
            d->CbContaBancaria->setCurrentIndex(d->CbContaBancaria->findText(QStringLiteral("Caixa interno")));
            d->BTContinuar->click();
        }));
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("1 itens liquidados com sucesso.\r\n0 itens falharam.\r\n"
                                 "0 item(s) falhou(ram) pois o mês está fechado."));
    }

    // The remittance of the account as the clerk makes it: "movement/nosso número"
    // of the titles of its file.
    QStringList remessa(const QString &conta)
    {
        ScriptedDialogs::current().reset();
        const QString pasta = saida.filePath(conta);
        QDir().mkpath(pasta);
        for (const QString &antigo : QDir(pasta).entryList(QDir::Files))
            QFile::remove(QDir(pasta).filePath(antigo));
        TFormGerarRemessa janela(empresa);
        janela.show();
        janela.CbConta->setCurrentIndex(janela.CbConta->findText(conta));
        EXPECT_EQ(janela.CbConta->currentText(), conta);
        janela.EdDir->setText(pasta + QLatin1Char('/'));
        janela.BtGerar->click();
        QStringList titulos;
        for (const QString &arquivo : QDir(pasta).entryList(QDir::Files)) {
            QFile f(QDir(pasta).filePath(arquivo));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (QByteArray linha : f.readAll().split('\n')) {
                linha.replace('\r', QByteArray());
                if (linha.size() == 400 && linha.at(0) == '1')
                    titulos << QString::fromLatin1(linha.mid(108, 2) + '/' + linha.mid(62, 8));
            }
        }
        return titulos;
    }

    EmpresaDaRemessa empresa;
    QTemporaryDir saida;
    int caixa = 0, id = 0;
};

// The money is booked on the petty cash, and the write-off goes out in the
// remittance of the bank that holds the slip (read back at the positions of Itau's
// CNAB 400), not in the petty cash's.
TEST_F(LiquidacaoEmOutraConta, AWriteOffGoesToTheBankThatHoldsTheSlipWhateverAccountBooksTheMoney)
{
    ASSERT_NO_FATAL_FAILURE(liquidarNoCaixa());
    // booked on the petty cash; the slip's bank data and its write-off stay the bank's
    EXPECT_EQ(daCobranca(id, "ID_CONTA_CB"), QString::number(caixa));
    EXPECT_EQ(daCobranca(id, "ST_BANCO_CB || '/' || ST_AGENCIABANCO_CB || '/' || ST_CONTA_CB"),
              QStringLiteral("341/0057-1/12345-7"));
    EXPECT_EQ(daCobranca(id, "FL_REMESSASTATUS_RECB"), QStringLiteral("6"));

    EXPECT_TRUE(remessa(QStringLiteral("Caixa interno")).isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhuma cobrança para gerar remessa."));
    EXPECT_EQ(remessa(QStringLiteral("Itaú")), QStringList{QStringLiteral("02/00000001")});
    EXPECT_EQ(daCobranca(id, "FL_REMESSASTATUS_RECB"), QStringLiteral("4"));
}

// The settlement reversed from the list after the bank wrote the slip off: the
// charge, with its lines, is back on the Itaú account, whose remittance carries its
// new entry.
TEST_F(LiquidacaoEmOutraConta, AReversalPutsTheChargeBackOnItsSlipsAccount)
{
    exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                        "FL_ESPECIAL_COMP, ID_CONTA_CB, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB) VALUES "
                        "(%1, %2, 1, 100, 0, %3, '341', '0057-1', '12345-7')")
             .arg(id)
             .arg(idSacado)
             .arg(idConta));
    ASSERT_NO_FATAL_FAILURE(liquidarNoCaixa());
    ASSERT_EQ(remessa(QStringLiteral("Itaú")), QStringList{QStringLiteral("02/00000001")});
    // the bank confirmed the write-off, as its return file leaves the charge
    exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=5 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));

    carregarTodas();
    marcar({id});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Desfazer1Click"));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0."
                             "\r\n\r\n")
                  + TCobranca::avisoBaixadasPeloBanco({QString::number(id)}));
    EXPECT_EQ(daCobranca(id, "ID_CONTA_CB"), QString::number(idConta));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CONTA_CB || '/' || ST_BANCO_CB || '/' || ST_CONTA_CB FROM "
                                   "COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1")
                        .arg(id)),
              QStringLiteral("%1/341/12345-7").arg(idConta));

    carregarTodas();
    marcar({id});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    EXPECT_EQ(daCobranca(id, "FL_REMESSASTATUS_RECB"), QStringLiteral("1"));
    EXPECT_TRUE(remessa(QStringLiteral("Caixa interno")).isEmpty());
    EXPECT_EQ(remessa(QStringLiteral("Itaú")), QStringList{QStringLiteral("01/00000001")});
}

// The money of a settlement from the list goes to the account the clerk chose, the
// stored charge deciding inside the settlement whether it moves: not the list's
// copy, which a refused try in the same dialog or another clerk's move left behind.
// The charge, its lines (the interest and fine among them), the account's balance
// and the audit line all name the account chosen.
TEST_F(LiquidacaoEmOutraConta, TheMoneyGoesToTheChosenAccountWhateverTheListsCopySays)
{
    exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=1 WHERE ID_EMPRESA_EMP=1"));
    const QHash<QString, QString> dados{{QStringLiteral("Itaú"), QStringLiteral("341/0057-1/12345-7")},
                                        {QStringLiteral("Caixa interno"), QStringLiteral("001/0001-9/99999-9")}};
    const auto idDe = [&](const QString &nome) { return nome == QStringLiteral("Itaú") ? idConta : caixa; };
    const auto saldo = [&](const QString &nome) {
        TTesourariaClass tesouraria;
        TKxParams p = tesouraria.saldoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idDe(nome)));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_SALDO"), QStringLiteral("31/03/2024"));
        return KxUteis::ToCurrency(Principal::valorDaLista(QStringLiteral("SALDO"), tesouraria.saldo(p)));
    };
    // the charge and its lines on an account, as a charge's edit leaves them
    const auto porNaConta = [&](TKxBDados &&dados_, int cobranca, const QString &nome) {
        const QStringList d = dados.value(nome).split(QLatin1Char('/'));
        for (const char *tabela : {"RECEBIMENTO SET ID_CONTA_CB=%1, ST_BANCO_CB='%2', ST_AGENCIABANCO_CB='%3', "
                                   "ST_CONTA_CB='%4' WHERE ID_RECEBIMENTO_RECB=%5",
                                   "COMPO_RECEBIMENTO SET ID_CONTA_CB=%1, ST_BANCO_CB='%2', ST_AGENCIABANCO_CB='%3', "
                                   "ST_CONTA_CB='%4' WHERE ID_BOLETO_COMP=%5"})
            dados_.exe(QStringLiteral("UPDATE ") + QString::fromLatin1(tabela)
                                                        .arg(idDe(nome))
                                                        .arg(d.at(0), d.at(1), d.at(2))
                                                        .arg(cobranca));
    };

    const struct {
        const char *naLista;    // the account when the list was read
        const char *outroCaixa; // where another clerk moved it since (nullptr: nowhere)
        bool recusadaAntes;     // a first try refused for its credit date, in the same dialog
        const char *escolhida;
    } casos[] = {
        {"Itaú", nullptr, true, "Caixa interno"},
        {"Caixa interno", "Itaú", false, "Caixa interno"},
        {"Itaú", "Caixa interno", false, "Itaú"},
        {"Itaú", nullptr, false, "Itaú"},
        {"Itaú", nullptr, false, "Caixa interno"},
    };
    for (const auto &caso : casos) {
        const QString naLista = QString::fromUtf8(caso.naLista), escolhida = QString::fromUtf8(caso.escolhida);
        const QString outra = escolhida == QStringLiteral("Itaú") ? QStringLiteral("Caixa interno") : QStringLiteral("Itaú");
        SCOPED_TRACE(QStringLiteral("%1 -> %2 -> %3%4")
                         .arg(naLista, QString::fromUtf8(caso.outroCaixa ? caso.outroCaixa : "-"), escolhida,
                              caso.recusadaAntes ? QStringLiteral(" (recusada antes)") : QString())
                         .toStdString());
        // due on the 1st: fourteen days of interest and the fine, 103,40 in all
        const int cobranca_ = cobranca(idSacado, 0, QStringLiteral("2024-03-01"), QStringLiteral("100"),
                                       {QStringLiteral("VL_TXJUROS_RECB=3"), QStringLiteral("VL_TXMULTA_RECB=2")});
        exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                            "ST_VALOR_COMP, FL_ESPECIAL_COMP) VALUES (%1, %2, 1, 100, 0)")
                 .arg(cobranca_)
                 .arg(idSacado));
        porNaConta(TKxBDados(), cobranca_, naLista);
        carregarTodas();
        marcar({cobranca_});
        if (caso.outroCaixa) {
            ConexaoDados outroCaixa;
            ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
            porNaConta(TKxBDados(&outroCaixa), cobranca_, QString::fromUtf8(caso.outroCaixa));
        }
        const Currency antesEscolhida = saldo(escolhida), antesOutra = saldo(outra);

        auto &dialogos = ScriptedDialogs::current();
        dialogos.reset();
        ASSERT_TRUE(liquidar([&](TFormLiquidarBoletos *d) {
            d->CbContaBancaria->setCurrentIndex(d->CbContaBancaria->findText(escolhida));
            if (caso.recusadaAntes) {
                dialogos.answer(QDate(2024, 3, 10));
                d->BitBtn2->click();
                d->BTContinuar->click();
                ASSERT_TRUE(d->isVisible());
                EXPECT_EQ(dialogos.texts().value(dialogos.texts().size() - 2),
                          QStringLiteral("A data de crédito não pode ser menor que a data de liquidação."));
                dialogos.answer(QDate(2024, 3, 17));
                d->BitBtn2->click();
            }
            EXPECT_EQ(d->EdValor->text(), QStringLiteral("103,40"));
            d->BTContinuar->click();
            EXPECT_FALSE(d->isVisible());
        }));
        // the dialog's count of failures holds its refused try
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("1 itens liquidados com sucesso.\r\n%1 itens falharam.\r\n"
                                                      "0 item(s) falhou(ram) pois o mês está fechado.")
                                           .arg(caso.recusadaAntes ? 1 : 0));
        EXPECT_EQ(daCobranca(cobranca_, "ID_CONTA_CB"), QString::number(idDe(escolhida)));
        EXPECT_EQ(daCobranca(cobranca_, "ST_BANCO_CB || '/' || ST_AGENCIABANCO_CB || '/' || ST_CONTA_CB"),
                  dados.value(escolhida));
        // the charge's line, then the interest and the fine
        const QString ali = QStringLiteral(":%1:%2").arg(idDe(escolhida)).arg(dados.value(escolhida));
        EXPECT_EQ(coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ':' || ID_CONTA_CB || ':' || ST_BANCO_CB || '/' || "
                                        "ST_AGENCIABANCO_CB || '/' || ST_CONTA_CB FROM COMPO_RECEBIMENTO "
                                        "WHERE ID_BOLETO_COMP=%1 ORDER BY ID_COMPOSICAO_COMP")
                             .arg(cobranca_)),
                  (QStringList{QStringLiteral("1") + ali, QStringLiteral("999999997") + ali,
                               QStringLiteral("999999996") + ali}));
        EXPECT_EQ(saldo(escolhida) - antesEscolhida, KxUteis::ToCurrency(QStringLiteral("103,40")));
        EXPECT_EQ(saldo(outra), antesOutra);
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING WITH "
                                       "'Liquidação de cobrança: #%1 '")
                            .arg(cobranca_)),
                  QStringLiteral("Liquidação de cobrança: #%1 no valor de 103,40 na conta %2")
                      .arg(cobranca_)
                      .arg(idDe(escolhida)));
    }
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
    TTesourariaClass caixa;
    TKxParams p = caixa.movimentoCaixaGp(usuarioGlobal);
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
    p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
    p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
    ASSERT_EQ(caixa.movimentoCaixa(p).value(0), QStringLiteral("id_retorno=-1"));
    QStringList livro;
    for (; !caixa.Eof(); caixa.Next())
        livro << caixa.AsString(QStringLiteral("DT_LIQUIDACAO_MOV")) + QLatin1Char(' ')
                     + caixa.AsString(QStringLiteral("ST_HISTORICO_MOV")) + QLatin1Char(' ')
                     + KxUteis::CurrencyToText(caixa.AsCurrency(QStringLiteral("TotalApro")));
    EXPECT_EQ(livro, QStringList(QStringLiteral("08/03/2024 1 cobrança(s) recebida(s) 102,40")));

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
