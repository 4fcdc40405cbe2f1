#include "CadPlanoContas.h"
#include "SelPlanoContas.h"

#include "support/JanelasPlanoContasFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class JanelaCadPlanoContas : public JanelasPlanoContasFixture
{
protected:
    void SetUp() override
    {
        JanelasPlanoContasFixture::SetUp();
        usuario.setRight(78, true);
    }

    void plano(int id, const QString &nome, int contas)
    {
        banco.exec(QStringLiteral("INSERT INTO PLANOCONTAS (ID_PLANOCONTA_PLC, ST_NOME_PLC) VALUES (%1, '%2')").arg(id).arg(nome));
        for (int i = 1; i <= contas; ++i)
            conta(id, QStringLiteral("1.%1").arg(i), QStringLiteral("Conta %1").arg(i), 3);
    }

    QStringList contasDoPlano(int id)
    {
        return coluna(QStringLiteral("SELECT ST_CONTAS_CONT || ' ' || ST_DESCRICAO_CONT || ' ' || FL_NATUREZA_CONT "
                                     "FROM CONTAS WHERE ID_PLANOCONTA_PLC = %1 ORDER BY ST_ORDENACAO_CONT")
                          .arg(id));
    }

    QString configuracao(const QString &nome)
    {
        return valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ST_NOME_CONF = '%1'").arg(nome));
    }

    static int linhaDe(const QTableWidget *grade, const QString &texto, int c = 0)
    {
        for (int i = 0; i < grade->rowCount(); ++i)
            if (grade->item(i, c)->text().trimmed() == texto)
                return i;
        return -1;
    }

    ScriptedDialogs &dialogos() { return ScriptedDialogs::current(); }
};

} // namespace

TEST_F(JanelaCadPlanoContas, AbreNoPlanoPadraoComAsContasEspeciais)
{
    TFormCadPlanoContas janela(nullptr, &usuario);
    ASSERT_TRUE(janela.carregado);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Plano de Contas"));
    EXPECT_EQ(janela.CbPlanoConta->count(), 1);
    EXPECT_FALSE(janela.CbPlanoConta->isVisibleTo(&janela));
    EXPECT_EQ(janela.GridTable->rowCount(), 87);
    EXPECT_EQ(janela.GridTable->item(0, 0)->text(), QStringLiteral("1 Receitas"));
    EXPECT_TRUE(janela.GridTable->item(0, 0)->font().bold());
    const int inss = linhaDe(janela.GridTable, QStringLiteral("2.1.9 INSS"));
    ASSERT_GE(inss, 0);
    EXPECT_EQ(janela.GridTable->item(inss, 0)->text(), QStringLiteral("        2.1.9 INSS"));
    EXPECT_EQ(janela.GridTable->item(inss, 1)->text(), QStringLiteral("002.001.009.000"));
    EXPECT_TRUE(janela.paginas->isTabVisible(1));

    QTableWidget *especiais = janela.GridEspeciaisTable;
    ASSERT_EQ(especiais->rowCount(), 17);
    EXPECT_EQ(especiais->item(0, 0)->text(), QStringLiteral("Pagtos Indevidos"));
    EXPECT_EQ(especiais->item(0, 3)->text(), QStringLiteral("0"));
    const int juros = linhaDe(especiais, QStringLiteral("Juros (Natureza (+))"));
    EXPECT_EQ(especiais->item(juros, 0)->text(), QStringLiteral("   Juros (Natureza (+))"));
    EXPECT_EQ(especiais->item(juros, 1)->text(), QStringLiteral("1.2.2 Juros"));
    EXPECT_EQ(especiais->item(juros, 2)->text(), QStringLiteral("conta.receitas.juros"));
    EXPECT_EQ(especiais->item(juros, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(especiais->item(juros, 4)->text(), QStringLiteral("1.2.2"));
    EXPECT_EQ(especiais->currentRow(), 1);
    EXPECT_NE(FormSelPlanoContas, nullptr);

    janela.paginas->setCurrentIndex(1);
    EXPECT_FALSE(janela.acExcluirConta->isEnabled());
    janela.paginas->setCurrentIndex(0);
    EXPECT_TRUE(janela.acExcluirConta->isEnabled());
    EXPECT_TRUE(dialogos().asked().isEmpty());
}

TEST_F(JanelaCadPlanoContas, SemPlanosPedeUmNome)
{
    banco.exec(QStringLiteral("DELETE FROM CONTAS"));
    banco.exec(QStringLiteral("UPDATE PRODUTOS SET ID_PLANOCONTA_PLC = NULL, ST_CONTAS_CONT = NULL"));
    banco.exec(QStringLiteral("DELETE FROM PLANOCONTAS"));
    dialogos().answer(ScriptedDialogs::Cancelled{});
    {
        TFormCadPlanoContas janela(nullptr, &usuario);
        EXPECT_FALSE(janela.carregado);
        EXPECT_EQ(dialogos().asked().value(0).caption, QStringLiteral("Novo Plano de Contas"));
    }
    dialogos().answer(QStringLiteral("Principal"));
    TFormCadPlanoContas janela(nullptr, &usuario);
    ASSERT_TRUE(janela.carregado);
    EXPECT_EQ(janela.nomePlanoAtual(), QStringLiteral("Principal"));
    // The only chart becomes the default one when the window closes.
    janela.btFechar->click();
    EXPECT_EQ(configuracao(QStringLiteral("idPlanodeContas")), QString::number(janela.idPlanoAtual()));
    EXPECT_EQ(empresaGlobal->idPlanoContas, janela.idPlanoAtual());
}

TEST_F(JanelaCadPlanoContas, PlanosRenomearEExcluir)
{
    plano(2, QStringLiteral("Segundo"), 2);
    plano(3, QStringLiteral("Terceiro"), 1);
    TFormCadPlanoContas janela(nullptr, &usuario);
    ASSERT_TRUE(janela.carregado);
    EXPECT_TRUE(janela.CbPlanoConta->isVisibleTo(&janela));
    EXPECT_EQ(janela.nomePlanoAtual(), QStringLiteral("Plano de contas modelo"));

    janela.CbPlanoConta->setCurrentIndex(1);
    emit janela.CbPlanoConta->activated(1);
    EXPECT_EQ(janela.GridTable->rowCount(), 2);
    EXPECT_FALSE(janela.paginas->isTabVisible(1));

    dialogos().answer(QStringLiteral("Segundo plano"));
    janela.acAlterarPlano->trigger();
    EXPECT_EQ(dialogos().asked().last().text, QStringLiteral("Digite o novo nome para o plano de contas"));
    EXPECT_EQ(janela.nomePlanoAtual(), QStringLiteral("Segundo plano"));
    EXPECT_EQ(janela.idPlanoAtual(), 2);
    EXPECT_EQ(coluna(janela.GridTable), QStringList({"    1.1 Conta 1", "    1.2 Conta 2"}));

    // The default chart stays.
    janela.CbPlanoConta->setCurrentIndex(0);
    emit janela.CbPlanoConta->activated(0);
    janela.acExcluirPlano->trigger();
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("Impossível excluir este plano de contas. Motivo: \r\nEste plano de contas está definido como padrão."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANOCONTAS")), QStringLiteral("3"));

    janela.CbPlanoConta->setCurrentIndex(2);
    janela.acExcluirPlano->trigger();
    EXPECT_EQ(janela.CbPlanoConta->count(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE ID_PLANOCONTA_PLC = 3")), QStringLiteral("0"));
    // Two charts left: closing changes no setting.
    janela.btFechar->click();
    EXPECT_EQ(configuracao(QStringLiteral("idPlanodeContas")), QStringLiteral("1"));
}

TEST_F(JanelaCadPlanoContas, ContasNovaEditarExcluir)
{
    TFormCadPlanoContas janela(nullptr, &usuario);
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    dialogos().answer(QStringLiteral("2.1.99 Seguro de vida"));
    janela.acNovoItem->trigger();
    EXPECT_EQ(dialogos().asked().last().text, QStringLiteral("Digite a conta (Ex. 1.1 INSS)"));
    ASSERT_GE(linhaDe(janela.GridTable, QStringLiteral("2.1.99 Seguro de vida")), 0);
    // The cache and the picker follow.
    EXPECT_EQ(contasGlobal->buscarValor(QStringLiteral("ST_CONTAS_CONT=2.1.99"), QStringLiteral("ST_DESCRICAO_CONT")),
              QStringLiteral("Seguro de vida"));
    EXPECT_GE(linhaDe(seletor.GridTable, QStringLiteral("2.1.99 Seguro de vida")), 0);

    // A duplicate shows the reason and adds nothing.
    dialogos().answer(QStringLiteral("2.1.99 Outro"));
    janela.acNovoTitulo->trigger();
    EXPECT_EQ(dialogos().asked().last().icon, ScriptedDialogs::Icon::Warning);
    EXPECT_EQ(janela.GridTable->rowCount(), 88);

    // An edited title keeps what was typed and becomes an item.
    janela.GridTable->setCurrentCell(linhaDe(janela.GridTable, QStringLiteral("2 Custeio")), 0);
    dialogos().answer(QStringLiteral("2 Custeio Geral"));
    janela.acEditarItem->trigger();
    EXPECT_EQ(dialogos().asked().last().caption, QStringLiteral("Digite a nova conta para editar"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_CONT || '/' || FL_NATUREZA_CONT FROM CONTAS "
                                   "WHERE ID_PLANOCONTA_PLC = 1 AND ST_CONTAS_CONT = '2'")),
              QStringLiteral("Custeio Geral/3"));
    // The same text again changes nothing.
    const int custeio = linhaDe(janela.GridTable, QStringLiteral("2 Custeio Geral"));
    janela.GridTable->setCurrentCell(custeio, 0);
    dialogos().answer(QStringLiteral("2 Custeio Geral"));
    EXPECT_FALSE(janela.editarConta());

    const int seguro = linhaDe(janela.GridTable, QStringLiteral("2.1.99 Seguro de vida"));
    janela.GridTable->setCurrentCell(seguro, 0);
    dialogos().answer(ScriptedDialogs::Cancel);
    janela.acExcluirConta->trigger();
    EXPECT_EQ(dialogos().asked().last().text,
              QStringLiteral("Tem certeza que deseja exclui esta conta categoria? (2.1.99 Seguro de vida)"));
    EXPECT_EQ(janela.GridTable->rowCount(), 88);
    dialogos().answer(ScriptedDialogs::Ok);
    janela.acExcluirConta->trigger();
    EXPECT_EQ(janela.GridTable->rowCount(), 87);
    EXPECT_EQ(linhaDe(seletor.GridTable, QStringLiteral("2.1.99 Seguro de vida")), -1);
}

TEST_F(JanelaCadPlanoContas, ImportaEExportaOArquivo)
{
    QTemporaryDir pasta;
    plano(2, QStringLiteral("Segundo"), 5);
    TFormCadPlanoContas janela(nullptr, &usuario);
    janela.CbPlanoConta->setCurrentIndex(1);
    emit janela.CbPlanoConta->activated(1);

    const QString arquivo = pasta.filePath(QStringLiteral("plano.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1 Receitas*\r\n1.1 Venda\r\n\r\n  1.1 Venda  \r\n");
    f.close();

    dialogos().answer(arquivo);
    dialogos().answer(ScriptedDialogs::Cancel);
    janela.acImportar->trigger();
    EXPECT_EQ(contasDoPlano(2).size(), 5);
    dialogos().answer(arquivo);
    dialogos().answer(ScriptedDialogs::Ok);
    janela.acImportar->trigger();
    EXPECT_EQ(contasDoPlano(2), QStringList({"1 Receitas 0", "1.1 Venda 3"}));
    const QStringList textos = dialogos().texts();
    EXPECT_EQ(textos.last(), QStringLiteral("2 contas foram importadas com sucesso.\r\n1 Falharam."));
    EXPECT_EQ(dialogos().asked().size(), 6); // two files, two questions, the duplicate, the count
    EXPECT_EQ(coluna(janela.GridTable), QStringList({"1 Receitas", "    1.1 Venda"}));
    // The special accounts are chosen again.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_CONF WHERE ST_NOME_CONF STARTING WITH 'conta.' "
                                   "OR ST_NOME_CONF = 'produto.sem.composicao'")),
              QStringLiteral("0"));
    EXPECT_EQ(janela.GridEspeciaisTable->rowCount(), 17);
    EXPECT_EQ(janela.GridEspeciaisTable->item(1, 1)->text(), QStringLiteral("Clique para selecionar"));

    // Export: the name may come with or without the extension.
    dialogos().answer(pasta.filePath(QStringLiteral("saida.txt")));
    janela.acExportar->trigger();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Arquivo salvo com sucesso."));
    QFile saida(pasta.filePath(QStringLiteral("saida.txt")));
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    EXPECT_EQ(saida.readAll(), QByteArray("1 Receitas*\r\n1.1 Venda\r\n"));
    dialogos().answer(ScriptedDialogs::Cancelled{});
    janela.acExportar->trigger();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Erro ao salvar."));
}

TEST_F(JanelaCadPlanoContas, ContaEspecialEscolhidaNoSeletor)
{
    TFormCadPlanoContas janela(nullptr, &usuario);
    QTableWidget *especiais = janela.GridEspeciaisTable;
    const int juros = linhaDe(especiais, QStringLiteral("Juros (Natureza (+))"));

    // Answering No leaves it.
    dialogos().answer(ScriptedDialogs::No);
    emit especiais->cellDoubleClicked(juros, 1);
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Alterando a apropriação desta conta, todas as movimentações\r\n"
                                                    "que a utlizam serão modificadas. Deseja continar?"));

    banco.exec(QStringLiteral("UPDATE PRODUTOS SET ST_CONTAS_CONT = '1.2.1' WHERE ID_PRODUTO_PRD = 999999997"));
    dialogos().answer(ScriptedDialogs::Yes);
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &seletor) {
        seletor.GridTable->setCurrentCell(linhaDe(seletor.GridTable, QStringLiteral("1.2.2 Juros")), 0);
        seletor.btSelecionar->click();
    });
    emit especiais->cellDoubleClicked(juros, 1);
    EXPECT_EQ(especiais->item(juros, 1)->text(), QStringLiteral("1.2.2 Juros"));
    EXPECT_EQ(especiais->item(juros, 4)->text(), QStringLiteral("1.2.2"));
    EXPECT_EQ(configuracao(QStringLiteral("conta.receitas.juros")), QStringLiteral("1.2.2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_CONTAS_CONT || '/' || ID_PLANOCONTA_PLC FROM PRODUTOS "
                                   "WHERE ID_PRODUTO_PRD = 999999997")),
              QStringLiteral("1.2.2/1"));

    // Without right 78 the product keeps its account and the reason is shown.
    usuario.setRight(78, false);
    const int multa = linhaDe(especiais, QStringLiteral("Multa (Natureza (+))"));
    dialogos().answer(ScriptedDialogs::Yes);
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &seletor) {
        seletor.GridTable->setCurrentCell(linhaDe(seletor.GridTable, QStringLiteral("1.2.4 Estornos de receitas")), 0);
        seletor.btSelecionar->click();
    });
    emit especiais->cellDoubleClicked(multa, 1);
    EXPECT_EQ(dialogos().asked().last().icon, ScriptedDialogs::Icon::Error);
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Acesso negado."));
}
