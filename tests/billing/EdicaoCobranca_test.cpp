// Editing a charge in the new-charge window: a month's recurring charge keeps what
// ties it to its recurring line, and a charge another clerk settled meanwhile is
// not written over.

#include "CampoData.h"
#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "Mensalidade.h"
#include "NovoBoleto.h"

#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class EdicaoCobranca : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        ana = sacado(QStringLiteral("Ana"));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES (1, 'Aula', 75.5, 0)"));
    }
    void TearDown() override
    {
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    // The charge's edit window as the main window opens it, shown.
    std::unique_ptr<TFormNovoBoleto> editar(int id)
    {
        auto janela = std::make_unique<TFormNovoBoleto>(&usuario);
        janela->idEmpresa = QStringLiteral("1");
        janela->CbFormaPagamento->setCurrentIndex(0);
        janela->carregarCobranca(QString::number(id));
        janela->show();
        return janela;
    }

    // Ana's charge of 100,00 due 20/03/2024 on the account with one line of "Aula",
    // its columns set as `extras` says.
    int cobrancaDeAula(const QStringList &extras)
    {
        const int id = cobranca(ana, idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"), extras);
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP, ST_MESANO_COMP) "
                                  "VALUES (%1, %2, 1, 100, %3, 0, '2024-03-01')")
                       .arg(id)
                       .arg(ana)
                       .arg(idConta));
        return id;
    }

    int idConta = 0, ana = 0;
};

TEST_F(EdicaoCobranca, UmaMensalidadeEditadaContinuaDoSeuMesEOMesNaoEGeradoDeNovo)
{
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ID_EMPRESA_MENS, "
                              "ST_DESCRICAO_MENS, ST_VALOR_MENS, ST_QNTD_MENS, ID_PRODUTO_PRD, ID_CONTA_CB, "
                              "DT_INICIO_MENS, FL_PERIODICIDADE_MENS) VALUES (-1, %1, 1, 'Aula', 75.5, '1', 1, %2, "
                              "'2024-01-01', 0)")
                   .arg(ana)
                   .arg(idConta));
    const QString mensalidade = valor(QStringLiteral("SELECT ID_MENSALIDADE_MENS FROM MENSALIDADE"));
    TFormMensalidade lista(nullptr, &usuario);
    const auto gerarFevereiro = [&] {
        dialogos().answer(QDate(2024, 2, 1));
        lista.BTGerar->click();
        return dialogos().lastText();
    };
    EXPECT_EQ(gerarFevereiro(), QStringLiteral("1 cobranças geradas com 1 mensalidades."));
    const int id = valor(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO")).toInt();

    // the clerk moves the due date
    {
        auto janela = editar(id);
        ASSERT_EQ(janela->ListView1->topLevelItemCount(), 1);
        janela->EdVencimento->setText(QStringLiteral("20/02/2024"));
        janela->BTSalvarClick();
        EXPECT_EQ(janela->result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_VENCIMENTO_RECB FROM RECEBIMENTO")), QStringLiteral("20/02/2024"));
    // the line still bills February of its recurring line
    EXPECT_EQ(coluna(QStringLiteral("SELECT COALESCE(ID_MENSALIDADE_COMP, 0) || ' ' || ST_MESANO_COMP || ' ' || "
                                    "CAST(ST_VALOR_COMP AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO "
                                    "WHERE ID_BOLETO_COMP = %1")
                         .arg(id)),
              QStringList{mensalidade + QStringLiteral(" 2024-02-01 75.50")});

    EXPECT_EQ(gerarFevereiro(), QStringLiteral("0 cobranças geradas com 0 mensalidades.\r\n"
                                               "1 mensalidades já haviam sido geradas neste mês."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("1"));
}

TEST_F(EdicaoCobranca, CobrancaLiquidadaPorOutroBalconistaDuranteAEdicaoNaoESobrescrita)
{
    const int id = cobranca(ana, idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                            {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
                             QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"), QStringLiteral("ST_COMPLEMENTO_RECB='antes'")});
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                              "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP, ST_MESANO_COMP) "
                              "VALUES (%1, %2, 1, 100, %3, 0, '2024-03-01')")
                   .arg(id)
                   .arg(ana)
                   .arg(idConta));
    auto janela = editar(id);
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 1);

    // meanwhile another clerk, on a connection of their own, settles it with interest and fine
    {
        ConexaoDados outra;
        ASSERT_TRUE(outra.abrir(banco.path()));
        TCobranca cobranca(&outra);
        usuario.setRight(11, true);
        TKxParams p = cobranca.liquidarCobrancaGp(&usuario);
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(id));
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("103,00"));
        p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), QStringLiteral("20/03/2024"));
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), QStringLiteral("20/03/2024"));
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
        p.SetParam(QStringLiteral("VALOR_MULTA"), QStringLiteral("1,00"));
        ASSERT_EQ(resultado(cobranca.liquidarCobranca(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
        outra.fechar();
    }
    const auto gravadas = [&] {
        return coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ' ' || CAST(ST_VALOR_COMP AS NUMERIC(18,2)) "
                                     "FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1 ORDER BY ID_PRODUTO_PRD")
                          .arg(id));
    };
    const QStringList liquidada = gravadas();
    ASSERT_EQ(liquidada.size(), 3);

    janela->EdComplemento->setText(QStringLiteral("depois"));
    janela->BTSalvarClick();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("A cobrança #%1 foi liquidada por outro usuário depois de aberta "
                                                    "para edição. As alterações não foram salvas.")
                                         .arg(id));
    EXPECT_NE(janela->result(), QDialog::Accepted);
    gravarJanela(*janela, QStringLiteral("EdicaoCobrancaRecusada"));
    // the settlement stands: status, total, its interest and fine lines, the charge's
    // own observation (the settlement brought none); nothing of the edit
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                   "COALESCE(ST_COMPLEMENTO_RECB, '') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                        .arg(id)),
              QStringLiteral("1 103.00 antes"));
    EXPECT_EQ(gravadas(), liquidada);
}

// The edit writes back every column it loaded, so it goes only over a charge that
// still holds them all: a due date moved from the list, a rate or a complement
// another clerk set meanwhile stays, and the clerk is told.
TEST_F(EdicaoCobranca, AEdicaoGravaSoSobreACobrancaComoFoiAberta)
{
    const struct
    {
        const char *caso;
        const char *outro; // what the other clerk sets meanwhile
        const char *guardada; // due date, interest rate and complement afterwards
    } casos[] = {
        {"nada", nullptr, "2024-03-20 - depois"},
        {"vencimento mudado na lista", "DT_VENCIMENTO_RECB = '2024-04-05'", "2024-04-05 - antes"},
        {"juros", "VL_TXJUROS_RECB = 2", "2024-03-20 2.0000 antes"},
        {"complemento", "ST_COMPLEMENTO_RECB = 'do outro'", "2024-03-20 - do outro"},
    };
    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(banco.path()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().reset();
        const int id = cobrancaDeAula({QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
                                       QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                                       QStringLiteral("ST_COMPLEMENTO_RECB='antes'")});
        auto janela = editar(id);
        if (c.outro)
            TcustomDados(&outra).ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB = %2")
                                             .arg(QLatin1String(c.outro))
                                             .arg(id));
        janela->EdComplemento->setText(QStringLiteral("depois"));
        janela->BTSalvarClick();
        EXPECT_EQ(janela->result() == QDialog::Accepted, !c.outro) << dialogos().lastText().toStdString();
        if (c.outro)
            EXPECT_EQ(dialogos().lastText(), QStringLiteral("A cobrança #%1 foi alterada por outro usuário depois de "
                                                            "aberta para edição. As alterações não foram salvas.")
                                                 .arg(id));
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_VENCIMENTO_RECB AS VARCHAR(10)) || ' ' || "
                                       "COALESCE(CAST(VL_TXJUROS_RECB AS VARCHAR(20)), '-') || ' ' || "
                                       "ST_COMPLEMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(id)),
                  QLatin1String(c.guardada));
    }
    outra.fechar();
}

// A charge the bank holds stays on the account of that bank: changing its account
// is refused and the clerk is told how to move it; one never sent, or only queued,
// moves. The stored row decides, as it is when the edit is saved: an entry another
// clerk sent after the window opened the charge keeps it where it is. Changing
// something else of a registered charge still saves.
TEST_F(EdicaoCobranca, UmaCobrancaQueOBancoTemNaoMudaDeConta)
{
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_BANCO_CB='033', ST_AGENCIABANCO_CB='0123-4', "
                              "ST_CONTA_CB='13001234-5', ST_DESCRICAO_CB='Santander' WHERE ID_CONTA_CB=%1")
                   .arg(idConta));
    const int itau = conta({QStringLiteral("ST_DESCRICAO_CB='Itaú'"), QStringLiteral("ST_BANCO_CB='341'"),
                            QStringLiteral("ST_AGENCIABANCO_CB='0057-1'"), QStringLiteral("ST_CONTA_CB='12345-7'")});
    const struct
    {
        const char *caso;
        int remessa;          // FL_REMESSASTATUS_RECB when the window opens the charge
        const char *depois;   // what another clerk's remittance sets meanwhile
        bool trocaConta;
        bool salva;
    } casos[] = {
        {"nunca enviada", 0, nullptr, true, true},
        {"entrada aguardando a remessa", 1, nullptr, true, true},
        {"entrada enviada", 2, nullptr, true, false},
        {"registrada", 3, nullptr, true, false},
        {"baixa aguardando a remessa", 6, nullptr, true, false},
        {"enviada por outro balconista depois de aberta", 1, "FL_REMESSASTATUS_RECB = 2, NM_REMESSA_RECB = 5", true,
         false},
        {"registrada, só o complemento muda", 3, nullptr, false, true},
    };
    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(banco.path()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().reset();
        const int id = cobrancaDeAula({QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_CONTA_CB='13001234-5'"),
                                       QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                                       QStringLiteral("ST_COMPLEMENTO_RECB='antes'"),
                                       QStringLiteral("FL_REMESSASTATUS_RECB=%1").arg(c.remessa)});
        auto janela = editar(id);
        ASSERT_EQ(janela->CbConta->currentText(), QStringLiteral("Santander"));
        if (c.depois)
            TcustomDados(&outra).ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB = %2")
                                             .arg(QLatin1String(c.depois))
                                             .arg(id));
        if (c.trocaConta)
            janela->CbConta->setCurrentIndex(janela->CbConta->findText(QStringLiteral("Itaú")));
        janela->EdComplemento->setText(QStringLiteral("depois"));
        janela->BTSalvarClick();
        EXPECT_EQ(janela->result() == QDialog::Accepted, c.salva) << dialogos().lastText().toStdString();
        const QString guardada =
            valor(QStringLiteral("SELECT ID_CONTA_CB || ' ' || ST_BANCO_CB || ' ' || ST_COMPLEMENTO_RECB FROM "
                                 "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                      .arg(id));
        if (c.salva) {
            EXPECT_EQ(guardada, c.trocaConta ? QStringLiteral("%1 341 depois").arg(itau)
                                             : QStringLiteral("%1 033 depois").arg(idConta));
            continue;
        }
        EXPECT_EQ(guardada, QStringLiteral("%1 033 antes").arg(idConta));
        const QString aviso = dialogos().lastText();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("A cobrança #%1 não pode passar para outra conta: o banco 033 da "
                                                    "conta \"Santander\" tem o boleto (")
                                         .arg(id)))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("Para cobrar pela outra conta, cancele esta cobrança (a baixa vai "
                                                  "para o banco que tem o boleto) e gere uma nova cobrança na outra "
                                                  "conta.")))
            << aviso.toStdString();
        if (c.remessa == 3)
            gravarJanela(*janela, QStringLiteral("EdicaoCobrancaContaDoBanco"));
    }
    outra.fechar();
}

} // namespace
