#include "ArqRetorno.h"

#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServicosJanelaPrincipal.h"
#include "../domain/support/CobrancaFixture.h"
#include "support/ArquivosRetorno.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window's company selector, standing where the main window will.
class Principal1 : public TServicosJanelaPrincipal
{
public:
    QString idEmpresaSelecionada() const override { return QStringLiteral("1"); }
    QString cnpjEmpresaSelecionada() const override { return QStringLiteral("12345678000199"); }
    bool buscarSacadoPorCodigo(const QString &, QString &) override { return false; }
};

class ArqRetornoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        sessao = std::make_unique<TUsuario>();
        sessao->setUsuario(QStringLiteral("TESTE"));
        sessao->setRight(11, true);
        usuarioGlobal = sessao.get();
        ScriptedDialogs::current().reset();
        QDir(programa.path()).mkpath(QStringLiteral("entrada"));
    }
    void TearDown() override
    {
        usuarioGlobal = nullptr;
        Paths::setProgramDir(QString());
        CobrancaFixture::TearDown();
    }

    QString arquivo(const QString &nome, const QList<QByteArray> &linhas)
    {
        return gravarArquivo(programa.filePath(QStringLiteral("entrada")), nome, linhas);
    }

    QTemporaryDir programa;
    std::unique_ptr<TUsuario> sessao;
    Principal1 principal;
};

TEST_F(ArqRetornoTest, OpensSettlesAndArchivesTheChosenFile)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("2024-03-30"),
                            QStringLiteral("100"), {QStringLiteral("ST_NOSSONUMERO_RECB='14000000000000011'")});
    using namespace Cnab240Caixa;
    const QString ret = arquivo(QStringLiteral("caixa.ret"),
                                {cabecalho(), lote(), segmentoT("06", "14000000000000011", 10000),
                                 segmentoU(10000, "25032024", "00000000"), fimLote(), fimArquivo()});
    auto &dialogos = ScriptedDialogs::current();
    {
        TFormArqRetorno janela(principal);
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Arquivo retorno"));
        EXPECT_FALSE(janela.cbxSalvarProcessador->isChecked());
        janela.SpDiaCredito->setValue(2);
        dialogos.answer(ret);
        janela.Button1->click();
        ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
        const QTreeWidgetItem *linha = janela.ListView1->topLevelItem(0);
        EXPECT_EQ(linha->text(0), QStringLiteral("14000000000000011"));
        EXPECT_EQ(linha->text(8), QStringLiteral("27/03/2024"));
        EXPECT_TRUE(janela.ListView1->isColumnHidden(9));
        EXPECT_FALSE(janela.ListView1->isColumnHidden(8));
        EXPECT_EQ(janela.lerIniEmpresa(), programa.filePath(QStringLiteral("entrada")));

        janela.cbxSalvarProcessador->setChecked(true);
        janela.Button2->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                                      "0 itens ja estavam liquidados.\r\n0 itens cancelados."));
        EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("Liquidado"));
        EXPECT_TRUE(janela.arquivosSelecionados().isEmpty());
        janela.reject();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(ret));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-15-1.ret"))));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("arqret"), QStringLiteral("salvar")), QStringLiteral("1"));
    TFormArqRetorno outra(principal);
    EXPECT_TRUE(outra.cbxSalvarProcessador->isChecked());
}

// The bank paid an original that an agreement replaced: the money is recorded on
// it, and the summary tells the clerk that the agreement's instalments are still due.
TEST_F(ArqRetornoTest, APaidOriginalOfAnAgreementIsSettledAndTheClerkWarned)
{
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int id = cobranca(cliente, conta(), 4, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='12345678901'")});
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (5, %1)").arg(cliente));
    banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                              "VALUES (5, %1, 14)")
                   .arg(id));
    Cnab400::Detalhe pago;
    pago.nossoNumero = "12345678901";
    const QString ret = arquivo(QStringLiteral("pago.ret"), {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});

    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    dialogos.answer(ret);
    janela.Button1->click();
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
    janela.Button2->click();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                             "0 itens ja estavam liquidados.\r\n0 itens cancelados.\r\n\r\n"
                             "A cobrança #%1 foi substituída pelo acordo #5 e foi liquidada: as parcelas do "
                             "acordo continuam em aberto e precisam ser revistas.")
                  .arg(id));
    EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("Liquidado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
}

TEST_F(ArqRetornoTest, ARefusedFileIsShownAndTheFolderKept)
{
    const QString bom = arquivo(QStringLiteral("bom.ret"), {Cnab400::cabecalho(), Cnab400::fim()});
    QDir(programa.path()).mkpath(QStringLiteral("outra"));
    const QString ruim = gravarArquivo(programa.filePath(QStringLiteral("outra")), QStringLiteral("ruim.ret"),
                                       {QByteArray("curta demais")});
    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    dialogos.answer(bom);
    janela.Button1->click();
    dialogos.answer(ruim);
    janela.Button1->click();
    EXPECT_EQ(dialogos.lastText(), ruim + QStringLiteral(" não é um arquivo de retorno de cobrança com layout "
                                                          "CNAB240, CNAB400 ou CNAB120.\r\nO arquivo tem 12 colunas."));
    EXPECT_EQ(janela.lerIniEmpresa(), programa.filePath(QStringLiteral("entrada")));
    EXPECT_EQ(janela.ListView1->topLevelItemCount(), 0);
}

TEST_F(ArqRetornoTest, AfterARefusedFileOnlyTheFilesReadWholeAreArchived)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("2024-03-10"),
                            QStringLiteral("100"), {QStringLiteral("ST_NOSSONUMERO_RECB='12345678901'")});
    Cnab400::Detalhe pago;
    pago.nossoNumero = "12345678901";
    const QString lido = arquivo(QStringLiteral("lido.ret"), {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});
    const QString ruim = arquivo(QStringLiteral("ruim.ret"), {QByteArray("curta demais")});
    const QString depois = arquivo(QStringLiteral("depois.ret"), {Cnab400::cabecalho("001", "160324"), Cnab400::fim()});

    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    janela.cbxSalvarProcessador->setChecked(true);
    EXPECT_FALSE(janela.abrirArquivos({lido, ruim, depois}));
    EXPECT_EQ(janela.arquivosSelecionados(), QStringList{lido});
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
    janela.Button2->click();
    EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral("1 itens processados com sucesso.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    // the file read whole went to the archive; the refused one and the one never read stay where they were
    EXPECT_FALSE(QFile::exists(lido));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-15-1.ret"))));
    EXPECT_TRUE(QFile::exists(ruim));
    EXPECT_TRUE(QFile::exists(depois));
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-16-1.ret"))));
}

} // namespace
