#include "AlteraProxNumBoleto.h"

#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "support/JanelasFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Aviso = QStringLiteral("Próximo número não pode ser menor que o número atual.");

class ProxNumBoleto : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        banco.exec(QStringLiteral("SET GENERATOR GEN_RECEBIMENTO_ID TO 120"));
    }
    QString gerador() { return valor(QStringLiteral("SELECT GEN_ID(GEN_RECEBIMENTO_ID, 0) FROM rdb$database")); }
};

} // namespace

TEST_F(ProxNumBoleto, ProposesTheNextNumberAndNeverGoesBelowIt)
{
    TFormAlteraProxNumBoleto janela(nullptr, &usuario);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Alterar prox. número de boleto"));
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("121"));
    janela.BTMenos->click();
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("121"));
    janela.BTMais->click();
    janela.BTMais->click();
    janela.BTMenos->click();
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("122"));

    // The proposed number itself changes nothing.
    janela.BTMenos->click();
    janela.BTAlterar->click();
    EXPECT_EQ(dialogos().texts(), QStringList{Aviso});
    EXPECT_EQ(gerador(), QStringLiteral("120"));
    EXPECT_TRUE(janela.isVisible());

    // A lower number is refused and the proposal comes back.
    dialogos().reset();
    janela.EdProxNumero->clear();
    QTest::keyClicks(janela.EdProxNumero, QStringLiteral("5x0"));
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("50"));
    EXPECT_EQ(janela.escolhido(), 121);
    janela.BTAlterar->click();
    EXPECT_EQ(dialogos().texts(), QStringList{Aviso});
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("121"));
    EXPECT_EQ(gerador(), QStringLiteral("120"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ProxNumBoleto, EnterMovesTheGeneratorSoTheNextChargeGetsTheNumber)
{
    TFormAlteraProxNumBoleto janela(nullptr, &usuario);
    janela.show();
    janela.EdProxNumero->clear();
    QTest::keyClicks(janela.EdProxNumero, QStringLiteral("150"));
    QTest::keyClick(janela.EdProxNumero, Qt::Key_Return);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    EXPECT_EQ(gerador(), QStringLiteral("149"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Próximo id de cobrança alterado para 150")});
    EXPECT_EQ(cobranca(sacado(QStringLiteral("Ana")), conta(), 0, QStringLiteral("2024-03-20"), QStringLiteral("10")),
              150);
}

TEST_F(ProxNumBoleto, NumbersBeyondTheGeneratorAreRefused)
{
    TFormAlteraProxNumBoleto janela(nullptr, &usuario);
    janela.show();
    janela.EdProxNumero->setText(QStringLiteral("99999999999999999999"));
    janela.BTAlterar->click();
    EXPECT_EQ(dialogos().texts(), QStringList{Aviso});
    EXPECT_EQ(gerador(), QStringLiteral("120"));
}

// Another clerk issues charges on a connection of their own while the window is
// open: the generator never goes back under their numbers, and the clerk is told.
TEST_F(ProxNumBoleto, ChargesIssuedMeanwhileAreNeverNumberedAgain)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const int idConta = conta();
    TFormAlteraProxNumBoleto janela(nullptr, &usuario);
    janela.show();
    ASSERT_EQ(janela.EdProxNumero->text(), QStringLiteral("121"));

    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(banco.path()));
    for (int i = 0; i < 10; ++i)
        TcustomDados(&outra).ExecSql(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, "
                                                    "FL_STATUS_RECB, DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                                                    "VALUES (%1, 1, %2, 0, '2024-04-10', 10, 10)")
                                         .arg(ana)
                                         .arg(idConta));
    janela.EdProxNumero->setText(QStringLiteral("125"));
    janela.BTAlterar->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Outras cobranças foram geradas enquanto esta janela "
                                                             "estava aberta. O próximo número agora é 131.")});
    EXPECT_EQ(gerador(), QStringLiteral("130"));
    EXPECT_EQ(janela.EdProxNumero->text(), QStringLiteral("131"));
    EXPECT_TRUE(janela.isVisible());
    gravarJanela(janela, QStringLiteral("alterar-proximo-numero"));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(cobranca(ana, idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("10")), 131);

    // A number past theirs still moves it, from where the generator is now.
    dialogos().reset();
    janela.EdProxNumero->setText(QStringLiteral("140"));
    janela.BTAlterar->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    EXPECT_EQ(gerador(), QStringLiteral("139"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Próximo id de cobrança alterado para 140")});
}
