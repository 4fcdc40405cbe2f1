#include "CadProdServ.h"

#include "BoundControl.h"
#include "LinhaGuardada.h"
#include "MovRateio.h"
#include "OutroBalconista.h"
#include "support/ProdServFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using CadProdServ = ProdServFixture;

TEST_F(CadProdServ, NovoProdutoGravaImpostosContaECentrosPadrao)
{
    TFormCadProdServ editor(nullptr, &usuario);
    editor.novoProduto();
    editor.show();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Produtos"));
    EXPECT_EQ(editor.EdConta->text(), QStringLiteral("1.1.5"));
    EXPECT_EQ(editor.EdDescricao->text(), QStringLiteral("Mensalidade"));
    EXPECT_EQ(editor.CbCCProdProj->currentText(), QStringLiteral("P1 Centro P1"));
    EXPECT_EQ(editor.CbCCDepartamento->currentText(), QStringLiteral("D1 Centro D1"));
    EXPECT_EQ(editor.EDAliqICMS->text(), QStringLiteral("0,00"));

    QTest::keyClicks(editor.EdNome, QStringLiteral("Caderno d'Água"));
    QTest::keyClicks(editor.EDValorUni, QStringLiteral("1x5,5"));
    EXPECT_EQ(editor.EDValorUni->text(), QStringLiteral("15,5"));
    QTest::keyClick(editor.EDValorUni, Qt::Key_Return);
    EXPECT_EQ(editor.EDValorUni->text(), QStringLiteral("15,50"));
    editor.EDAliqICMS->setText(QStringLiteral("18"));
    editor.EDUnidade->setText(QStringLiteral("UN"));
    editor.cbxInsideICMS->setChecked(true);
    // another department replaces the default one
    editor.CbCCDepartamento->setCurrentIndex(editor.CbCCDepartamento->findText(QStringLiteral("D2 Centro D2")));
    editor.Button1->click();

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const QString id = ultimoId();
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_PRD || '|' || VL_UNITARIO_PRD || '|' || FL_SERVICO_PRD || '|' || "
                                   "ST_UNIDADE_PRD || '|' || VL_ALIQICMS_PRD || '|' || FL_INSIDEICMS_PRD || '|' || "
                                   "ST_CONTAS_CONT || '|' || ID_PLANOCONTA_PLC FROM PRODUTOS WHERE ID_PRODUTO_PRD = ") + id),
              QStringLiteral("Caderno d'Água|15.5000|0|UN|18.00000000000000|1|1.1.5|1"));
    EXPECT_EQ(partes(id), (QStringList{QStringLiteral("2:100.0000000000"), QStringLiteral("3:100.0000000000")}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Novo produto cadastrado: \"Caderno d'Água\""));
}

// A unit value of billions is typed, stored and shown again whole: the field
// cuts no digit once the thousands points are put in.
TEST_F(CadProdServ, ValorUnitarioDeBilhoesGravadoEMostradoInteiro)
{
    TFormCadProdServ editor(nullptr, &usuario);
    editor.novoProduto();
    editor.show();
    editor.EdNome->setText(QStringLiteral("Usina"));
    QTest::keyClicks(editor.EDValorUni, QStringLiteral("9999999999999,99"));
    QTest::keyClick(editor.EDValorUni, Qt::Key_Return);
    EXPECT_EQ(editor.EDValorUni->text(), QStringLiteral("9.999.999.999.999,99"));
    editor.Button1->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const QString id = ultimoId();
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_UNITARIO_PRD AS VARCHAR(30)) FROM PRODUTOS WHERE ID_PRODUTO_PRD = ") + id),
              QStringLiteral("9999999999999.9900"));

    TFormCadProdServ aberto(nullptr, &usuario);
    ASSERT_TRUE(aberto.carregarProduto(id));
    EXPECT_EQ(aberto.EDValorUni->text(), QStringLiteral("9.999.999.999.999,99"));
}

// Another clerk registers a product right after this one is written: the shares
// of the cost centres still go to this one.
TEST_F(CadProdServ, NovoProdutoRecebeSuasPartesEnquantoOutroBalconistaCadastra)
{
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("PRODUTOS"),
                       QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, VL_UNITARIO_PRD) VALUES ('Do outro', 1)"));
    TFormCadProdServ editor(nullptr, &usuario);
    editor.novoProduto();
    editor.show();
    editor.EdNome->setText(QStringLiteral("Caderno"));
    editor.EDValorUni->setText(QStringLiteral("15,50"));
    editor.Button1->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const QString meu = valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM PRODUTOS WHERE ST_DESCRICAO_PRD = 'Caderno'"));
    const QString outro = valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM PRODUTOS WHERE ST_DESCRICAO_PRD = 'Do outro'"));
    EXPECT_EQ(outro.toInt(), meu.toInt() + 1);
    EXPECT_EQ(partes(meu), (QStringList{QStringLiteral("1:100.0000000000"), QStringLiteral("3:100.0000000000")}));
    EXPECT_TRUE(partes(outro).isEmpty());
}

TEST_F(CadProdServ, NovoServicoNaoMostraNemGravaImpostos)
{
    TFormCadProdServ editor(nullptr, &usuario);
    editor.definirServico(true);
    editor.novoProduto();
    editor.show();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Serviços"));
    EXPECT_FALSE(editor.Panel3->isVisible());
    editor.EdNome->setText(QStringLiteral("Consultoria"));
    editor.EDValorUni->setText(QStringLiteral("100,00"));
    editor.EDUnidade->setText(QStringLiteral("HR"));
    editor.Button1->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_SERVICO_PRD || '|' || COALESCE(ST_UNIDADE_PRD, '-') FROM PRODUTOS WHERE ID_PRODUTO_PRD = ")
                    + ultimoId()),
              QStringLiteral("1|-"));
}

TEST_F(CadProdServ, EditarComDoisDepartamentosMantemAsPartesEReativa)
{
    const QString id = produto(QStringLiteral("Apostila"), 0, 1);
    for (const char *parte : {"(%1, 1, 33.3333333333)", "(%1, 2, 66.6666666667)", "(%1, 4, 100)"})
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) VALUES ")
                   + QString::fromLatin1(parte).arg(id));
    TFormCadProdServ editor(nullptr, &usuario);
    ASSERT_TRUE(editor.carregarProduto(id));
    EXPECT_EQ(editor.EdNome->text(), QStringLiteral("Apostila"));
    EXPECT_EQ(editor.EDValorUni->text(), QStringLiteral("12,50"));
    EXPECT_EQ(editor.CbCCDepartamento->currentText(), TFormCadProdServ::MaisDeUmItem);
    EXPECT_FALSE(editor.CbCCDepartamento->isEnabled());
    EXPECT_EQ(editor.CbCCProdProj->currentText(), QStringLiteral("P2 Centro P2"));
    EXPECT_TRUE(editor.CbCCProdProj->isEnabled());

    editor.EdNome->setText(QStringLiteral("Apostila nova"));
    editor.Button1->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_PRD || '|' || FL_DESATIVADO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD = ") + id),
              QStringLiteral("Apostila nova|0"));
    EXPECT_EQ(partes(id), (QStringList{QStringLiteral("1:33.3333333333"), QStringLiteral("2:66.6666666667"), QStringLiteral("4:100.0000000000")}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Produto \"Apostila nova\" editado."));

    // another product/project centre replaces that kind's shares
    TFormCadProdServ outro(nullptr, &usuario);
    ASSERT_TRUE(outro.carregarProduto(id));
    outro.CbCCProdProj->setCurrentIndex(outro.CbCCProdProj->findText(QStringLiteral("P1 Centro P1")));
    outro.Button1->click();
    EXPECT_EQ(partes(id), (QStringList{QStringLiteral("1:33.3333333333"), QStringLiteral("2:66.6666666667"), QStringLiteral("3:100.0000000000")}));
}

TEST_F(CadProdServ, RecusasDeixamAJanelaAbertaENadaGravam)
{
    TFormCadProdServ semValor(nullptr, &usuario);
    semValor.novoProduto();
    semValor.EdNome->setText(QStringLiteral("Sem preço"));
    semValor.Button1->click();
    EXPECT_NE(semValor.result(), QDialog::Accepted);
    EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(QStringLiteral("VL_UNITARIO_PRD")))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(semValor.EDValorUni->palette().color(QPalette::Base),
              QColor(QLatin1String(BoundControl::missingColorName())));

    usuario.setRight(32, false);
    TFormCadProdServ semDireito(nullptr, &usuario);
    semDireito.novoProduto();
    semDireito.EDValorUni->setText(QStringLiteral("1,00"));
    semDireito.Button1->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso Negado."));
    EXPECT_NE(semDireito.result(), QDialog::Accepted);

    EXPECT_FALSE(semDireito.carregarProduto(QStringLiteral("999")));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso Negado."));
    usuario.setRight(32, true);
    TFormCadProdServ inexistente(nullptr, &usuario);
    EXPECT_FALSE(inexistente.carregarProduto(QStringLiteral("999")));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Erro ao carregar os itens."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE FL_SERVICO_PRD < 2")), QStringLiteral("0"));
}

} // namespace

namespace {

// "+" beside the department list: the shares in the apportionment editor; one left
// makes the list usable again at 100 %, two or more lock it.
TEST_F(CadProdServ, MaisAbreORateioEVoltaComAsPartes)
{
    const QString id = produto(QStringLiteral("Apostila"), 0, 1);
    for (const char *parte : {"(%1, 1, 40)", "(%1, 2, 60)", "(%1, 4, 100)"})
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) VALUES ")
                   + QString::fromLatin1(parte).arg(id));
    TFormCadProdServ editor(nullptr, &usuario);
    ASSERT_TRUE(editor.carregarProduto(id));
    ASSERT_TRUE(FormMovRateio);

    // closed with the window's close box: nothing changes
    QTimer::singleShot(0, [] { FormMovRateio->reject(); });
    EXPECT_FALSE(editor.carregarMovRateio(0));
    EXPECT_EQ(editor.CbCCDepartamento->currentText(), TFormCadProdServ::MaisDeUmItem);

    QTimer::singleShot(0, [] {
        QTableWidget *dep = FormMovRateio->GridTableRateioDep;
        EXPECT_EQ(dep->rowCount(), 2);
        EXPECT_EQ(dep->item(0, TFormMovRateio::ColValor)->text(), QStringLiteral("5,00")); // 40 % of 12,50
        dep->setCurrentCell(0, 0);
        FormMovRateio->btExcluir->click();
        FormMovRateio->btFechar->click();
    });
    EXPECT_TRUE(editor.carregarMovRateio(0));
    EXPECT_TRUE(editor.CbCCDepartamento->isEnabled());
    EXPECT_EQ(editor.CbCCDepartamento->currentText(), QStringLiteral("D2 Centro D2"));
    if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty()) {
        editor.show();
        editor.grab().save(pasta + QStringLiteral("/produto.png"));
    }
    editor.Button1->click();
    EXPECT_EQ(partes(id), (QStringList{QStringLiteral("2:100.0000000000"), QStringLiteral("4:100.0000000000")}));
}

// A product or service of any kind, with its online id, saved after a new name:
// every other column as stored (the save reactivates, by design).
TEST_F(CadProdServ, EditarSoMudaOQueOBalconistaMudou)
{
    for (int tipo : {0, 1, 2}) {
        SCOPED_TRACE(tipo);
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_SINCRO_PRD, FL_SERVICO_PRD, ST_DESCRICAO_PRD, "
                                  "VL_UNITARIO_PRD, ST_UNIDADE_PRD, VL_ALIQICMS_PRD, VL_ALIQIPI_PRD, VL_BASEICMS_PRD, "
                                  "ST_CLFISCAL_PRD, ST_SISTTRIB_PRD, FL_INSIDEICMS_PRD, FL_DESATIVADO_PRD, "
                                  "ST_CONTAS_CONT, ID_PLANOCONTA_PLC) VALUES ('P-9', %1, 'Apostila', 12.5, %2, 0, "
                                  "'1.1.5', 1)")
                       .arg(tipo)
                       .arg(tipo == 1 ? QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL")
                                      : QStringLiteral("'UN', 18, 5, 100, '4901', '000', 1")));
        const QString id = ultimoId();
        const QString sql = QStringLiteral("SELECT * FROM PRODUTOS WHERE ID_PRODUTO_PRD = ") + id;
        const auto antes = LinhaGuardada::ler(sql);
        {
            TFormCadProdServ editor(nullptr, &usuario);
            ASSERT_TRUE(editor.carregarProduto(id));
            editor.EdNome->setText(QStringLiteral("Apostila nova"));
            editor.Button1->click();
            ASSERT_EQ(editor.result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
        }
        const auto depois = LinhaGuardada::ler(sql);
        EXPECT_EQ(depois.value(QStringLiteral("ST_DESCRICAO_PRD")), QStringLiteral("Apostila nova"));
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, {QStringLiteral("ST_DESCRICAO_PRD")}), QStringList());
    }
}

} // namespace
