// A run of installments asked of the new-charge window is made whole or not at
// all: an account whose ranges cannot number every installment is refused before
// anything is written, and an installment refused halfway takes the earlier ones
// back with it, so the clerk is never told of a failure while charges stay.

#include "AddProdServ.h"
#include "CampoData.h"
#include "GravarJanela.h"
#include "NovoBoleto.h"

#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class LoteNovaCobranca : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                                  "VALUES (1, 'Mensalidade', 123.45)"));
        ana = sacado(QStringLiteral("Ana"));
    }
    void TearDown() override
    {
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    // The window as the main window opens it, filled by the clerk for `parcelas`
    // monthly charges from 15/04/2024 on the account of that description.
    std::unique_ptr<TFormNovoBoleto> preencher(const QString &conta, int parcelas)
    {
        auto janela = std::make_unique<TFormNovoBoleto>(&usuario);
        janela->idEmpresa = QStringLiteral("1");
        janela->novaCobranca();
        janela->show();
        janela->CbConta->setCurrentIndex(janela->CbConta->findText(conta));
        janela->EdSacado->setText(QString::number(ana));
        emit janela->EdSacado->returnPressed();
        naJanela<TFormAddProdServ>([](TFormAddProdServ &linha) {
            linha.Edit1->setText(QStringLiteral("1"));
            linha.Edit1KeyDown();
            linha.Edit4->setText(QStringLiteral("1"));
            linha.Button1->click();
        });
        janela->BTAdicionar->click();
        janela->EdVencimento->setText(QStringLiteral("15/04/2024"));
        janela->EdParcelas->setValue(parcelas);
        return janela;
    }

    QString contar(const QString &tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela); }

    int ana = 0;
};

TEST_F(LoteNovaCobranca, FaixaQueNaoNumeraTodasAsParcelasRecusaAntesDeGravarQualquerUma)
{
    const int idConta = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'", "ST_DESCRICAO_CB='Faixa'"});
    const auto faixa = [&](const char *inicio, const char *fim) {
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                                  "VALUES (%1, '%2', '%3')")
                       .arg(idConta)
                       .arg(QLatin1String(inicio), QLatin1String(fim)));
    };
    faixa("700", "700");

    auto janela = preencher(QStringLiteral("Faixa"), 2);
    janela->BTSalvar->click();
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa\r\n"
                             "Nenhuma das 2 cobranças foi gerada."));
    EXPECT_EQ(contar(QStringLiteral("RECEBIMENTO")), QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("COMPO_RECEBIMENTO")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB = %1").arg(idConta)),
              QStringLiteral("1"));
    // the clerk keeps what was typed, to try again
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->EdVencimento->text(), QStringLiteral("15/04/2024"));
    EXPECT_EQ(janela->idsGerados(), QStringList());
    gravarJanela(*janela, QStringLiteral("nova-cobranca-faixa-excedida"));

    // A second range, past a gap, holds the other number: both charges now, whole.
    faixa("800", "800");
    dialogos().reset();
    dialogos().answer(Dialogs::No); // no printing now
    janela->BTSalvar->click();
    EXPECT_FALSE(janela->isVisible()) << dialogos().lastText().toStdString();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB || ' ' || DT_VENCIMENTO_RECB FROM RECEBIMENTO "
                                    "ORDER BY ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("700 2024-04-15"), QStringLiteral("800 2024-05-15")}));
    EXPECT_EQ(contar(QStringLiteral("COMPO_RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Deseja imprimir os boletos agora?")});
}

TEST_F(LoteNovaCobranca, ParcelaRecusadaNoMeioDesfazAsAnterioresENadaFicaParaImprimir)
{
    conta({"ST_DESCRICAO_CB='Principal'"});
    // the engine refuses the second installment's charge, as it would any other row
    banco.exec(QStringLiteral("CREATE EXCEPTION PARCELA_RECUSADA 'Parcela recusada'"));
    banco.exec(QStringLiteral("CREATE TRIGGER RECUSAR_MAIO FOR RECEBIMENTO BEFORE INSERT AS BEGIN "
                              "IF (NEW.DT_VENCIMENTO_RECB = '2024-05-15') THEN EXCEPTION PARCELA_RECUSADA; END"));

    auto janela = preencher(QStringLiteral("Principal"), 3);
    janela->BTSalvar->click();
    EXPECT_TRUE(dialogos().lastText().endsWith(QStringLiteral("\r\nNenhuma das 3 cobranças foi gerada.")))
        << dialogos().lastText().toStdString();
    EXPECT_EQ(contar(QStringLiteral("RECEBIMENTO")), QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("COMPO_RECEBIMENTO")), QStringLiteral("0"));
    EXPECT_TRUE(janela->isVisible());

    // nothing was created, so nothing is offered for printing
    dialogos().reset();
    janela->BTFechar->click();
    EXPECT_EQ(dialogos().texts(), QStringList());
}

} // namespace
