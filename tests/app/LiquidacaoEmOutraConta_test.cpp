// Settling by hand on another account than the charge's: where the money, the lines
// and the write-off go, through the settlement dialog on a real database.

#include "support/LiquidacaoManualFixture.h"

#include "CobrancaClass.h"
#include "GerarRemessa.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "TesourariaClass.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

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
// and the audit line all name the account chosen; the charge's bank data stay its slip's.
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
        // the charge keeps the bank data of its slip, wherever its money went
        EXPECT_EQ(daCobranca(cobranca_, "ST_BANCO_CB || '/' || ST_AGENCIABANCO_CB || '/' || ST_CONTA_CB"),
                  dados.value(caso.outroCaixa ? QString::fromUtf8(caso.outroCaixa) : naLista));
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

} // namespace
