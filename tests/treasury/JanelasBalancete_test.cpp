/*
 * Checks the trial-balance window, and the apportionment window it opens, against a small month of
 * settled entries. SetUp renews the account cache after changing "1.01", books and settles each
 * entry through liquidado, and gives two "2.03" shares a complement; TearDown frees the cache
 * again. The tests read tree widgets back as "|"-joined rows with linhas and look for clipped text
 * with cortadas. Scripted dialogs answer OK and record each message, so a refusal shows up as an
 * entry in asked().
 */
#include "Balancete.h"

#include "PlanoContasClass.h"
#include "ScriptedDialogs.h"
#include "support/TesourariaFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// March: an income of 300,00 on "1.01"; an expense of 200,00 split 60/40 between
// "2.01" and "2.03" (complement "Luz"); an expense of 50,00 on "2.03" (complement
// "Água", department Comercial); 50,00 in and out of "2.02". April: 10,00 on "2.01".
class JanelasBalancete : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        // Dialogs recorded by earlier tests are dropped, so asked() counts only this test's
        // messages, and OK answers each message without blocking.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        banco.exec(QStringLiteral("UPDATE CONTAS SET FL_NATUREZA_CONT=3 WHERE ST_CONTAS_CONT='1.01'"));
        // The cache is renewed after the UPDATE so that the cached chart carries the new
        // FL_NATUREZA_CONT of "1.01".
        planoContasClass::renovarContasGlobal(nullptr, 1);
        idConta = contaAberta();
        Rateio receita;
        receita.contas = {QStringLiteral("1.01")};
        liquidado(QStringLiteral("300,00"), QStringLiteral("10/03/2024"), QStringLiteral("Venda"), receita);
        Rateio dividido;
        dividido.contas = {QStringLiteral("2.01"), QStringLiteral("2.03")};
        // Shares of 60 and 40 split the -200,00 into -120,00 on "2.01" and -80,00 on "2.03", the
        // rows the tree shows later.
        dividido.participacoesContas = {QStringLiteral("60"), QStringLiteral("40")};
        dividida = liquidado(QStringLiteral("-200,00"), QStringLiteral("11/03/2024"), QStringLiteral("Aluguel e luz"),
                             dividido);
        complemento(dividida, QStringLiteral("Luz"));
        Rateio comercial;
        comercial.contas = {QStringLiteral("2.03")};
        // These centres keep the 50,00 outside Administrativo, which is why that filter later
        // drops the "Água" row.
        comercial.centros = {QStringLiteral("2"), QStringLiteral("3")};
        complemento(liquidado(QStringLiteral("-50,00"), QStringLiteral("12/03/2024"), QStringLiteral("Água"), comercial),
                    QStringLiteral("Água"));
        Rateio energia;
        energia.contas = {QStringLiteral("2.02")};
        // The 50,00 in and the 50,00 out on "2.02" net to nothing, so its tree row shows an empty
        // value.
        liquidado(QStringLiteral("50,00"), QStringLiteral("13/03/2024"), QStringLiteral("Estorno"), energia);
        liquidado(QStringLiteral("-50,00"), QStringLiteral("13/03/2024"), QStringLiteral("Energia"), energia);
        // With an empty Rateio the entry takes the fixture's default split, which the April view
        // shows on "2.01".
        liquidado(QStringLiteral("-10,00"), QStringLiteral("02/04/2024"), QStringLiteral("Abril"), {});
    }

    void TearDown() override { planoContasClass::liberarContasGlobal(); }

    int liquidado(const QString &valor, const QString &data, const QString &historico, const Rateio &r)
    {
        const int id = lancamento(idConta, {{QStringLiteral("VL_VALOR_MOV"), valor},
                                            {QStringLiteral("ST_HISTORICO_MOV"), historico}},
                                  r);
        // Each settlement must give exactly this reply. On any other reply the test fails, but the
        // id is still returned, so SetUp goes on.
        EXPECT_EQ(lista(liquidar(id, valor, idConta, data)), "id_retorno=-1|alerta=");
        return id;
    }

    void complemento(int id, const QString &texto)
    {
        // Only the entry's "2.03" share gets the text. The text is spliced into the SQL, so it
        // must hold no quote.
        banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV_APROPRIACAO SET ST_COMPLEMENTO_MOV='%1' "
                                  "WHERE ID_CONTABANCO_MOV=%2 AND ST_CONTAS_CONT='2.03'")
                       .arg(texto)
                       .arg(id));
    }

    // Every row as "kind|Conta|label|Valor".
    static QStringList linhas(const QTreeWidget *lista, int colunas = 4)
    {
        QStringList textos;
        // Only top-level items are read, and only the first colunas columns, so each row becomes
        // one flat string.
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celulas;
            for (int c = 0; c < colunas; ++c)
                celulas << lista->topLevelItem(i)->text(c);
            textos << celulas.join(QLatin1Char('|'));
        }
        return textos;
    }

    // "column: text" of every cell whose text is wider than its column.
    static QStringList cortadas(const QTreeWidget *lista)
    {
        QStringList r;
        // The last column is left out and hidden columns are skipped. Each cell is measured in its
        // own font, so bold totals count at their bold width.
        for (int c = 0; c < lista->columnCount() - 1; ++c) {
            if (lista->isColumnHidden(c))
                continue;
            for (int i = 0; i < lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = lista->topLevelItem(i);
                if (QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)) > lista->columnWidth(c))
                    r << QString::number(c) + QStringLiteral(": ") + item->text(c);
            }
        }
        return r;
    }

    int idConta = 0, dividida = 0;
};

TEST_F(JanelasBalancete, TheMonthAsATreeWithGroupTotals)
{
    // Renaming centre 2 to "Adm" gives two departments where one name begins with the other, which
    // the prefix rule below depends on.
    banco.exec(QStringLiteral("UPDATE CENTRO_CUSTO SET ST_DESCRICAO_CC='Adm' WHERE ID_CENTRO_CUSTO_CC=2"));
    TFormBalancete janela(nullptr, &usuario);
    EXPECT_EQ(janela.CbDepartamento->count(), 2);
    EXPECT_EQ(janela.CbProduto->itemText(0), QStringLiteral("Projeto A"));
    janela.show();
    EXPECT_EQ(janela.EdPeriodo->text(), QStringLiteral("03/2024"));
    QStringList vistas = linhas(janela.Lista);
    // There are nine rows: two group headers, two totals and five account lines, with 2.03
    // appearing once per complement.
    ASSERT_EQ(vistas.size(), 9) << vistas.join(QLatin1Char('\n')).toStdString();
    // The two complements of "Outras" come in either order.
    std::sort(vistas.begin() + 6, vistas.begin() + 8);
    // Total Custeio is -120,00 + 0 - 80,00 - 50,00 = -250,00.
    EXPECT_EQ(vistas, QStringList({"1|Receitas||", "1.01|        Vendas||300,00", "1||Total Receitas:|300,00",
                                   "1|Custeio||", "2.01|        Aluguel||-120,00", "2.02|        Energia||",
                                   "2.03|        Luz||-80,00", "2.03|        Água||-50,00",
                                   "2||Total Custeio:|-250,00"}));
    EXPECT_TRUE(janela.Lista->topLevelItem(0)->font(1).bold());
    EXPECT_FALSE(janela.Lista->topLevelItem(1)->font(1).bold());
    EXPECT_EQ(janela.Lista->topLevelItem(1)->background(1).color(), QColor(255, 255, 198));
    EXPECT_NE(janela.Lista->topLevelItem(2)->background(1).color(), QColor(255, 255, 198));

    // A department selects every one whose description begins with it.
    janela.CbDepartamento->setCurrentText(QStringLiteral("Administra"));
    // Filters take effect only on btAtualizar, so each change of department is followed by a
    // click.
    janela.btAtualizar->click();
    EXPECT_EQ(linhas(janela.Lista).size(), 9) << "a text that is no item filters nothing";
    janela.CbDepartamento->setCurrentIndex(janela.CbDepartamento->findText(QStringLiteral("Adm")));
    janela.btAtualizar->click();
    EXPECT_EQ(linhas(janela.Lista).size(), 9) << "Adm takes Administrativo too";
    janela.CbDepartamento->setCurrentIndex(janela.CbDepartamento->findText(QStringLiteral("Administrativo")));
    janela.btAtualizar->click();
    // Without the 50,00 of "Água", the Custeio total drops to -120,00 - 80,00 = -200,00.
    EXPECT_EQ(linhas(janela.Lista),
              QStringList({"1|Receitas||", "1.01|        Vendas||300,00", "1||Total Receitas:|300,00", "1|Custeio||",
                           "2.01|        Aluguel||-120,00", "2.02|        Energia||", "2.03|        Luz||-80,00",
                           "2||Total Custeio:|-200,00"}));
    janela.CbDepartamento->setCurrentIndex(-1);

    janela.btAnterior->click();
    EXPECT_EQ(janela.EdPeriodo->text(), QStringLiteral("02/2024"));
    // February holds no entries, so the list is empty, headers included.
    EXPECT_TRUE(linhas(janela.Lista).isEmpty());
    janela.btProximo->click();
    janela.btProximo->click();
    EXPECT_EQ(janela.EdPeriodo->text(), QStringLiteral("04/2024"));
    EXPECT_EQ(linhas(janela.Lista), QStringList({"1|Custeio||", "2.01|        Aluguel||-10,00", "2||Total Custeio:|-10,00"}));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());

    // With this right withdrawn, the refresh shows one error message and leaves the list empty.
    usuario.setRight(73, false);
    janela.btAtualizar->click();
    EXPECT_EQ(ScriptedDialogs::current().asked().size(), 1);
    EXPECT_EQ(ScriptedDialogs::current().asked().last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(linhas(janela.Lista).isEmpty());
}

// The window is fixed: its columns take the width of their longest text, so that
// long account names and group totals are read whole.
TEST_F(JanelasBalancete, ColumnsAreAsWideAsTheirLongestText)
{
    banco.exec(QStringLiteral("UPDATE CONTAS SET ST_DESCRICAO_CONT='Produtos e serviços vendidos com nota fiscal' "
                              "WHERE ST_CONTAS_CONT='1.01'"));
    // The cache is renewed so that the longer description reaches the window.
    planoContasClass::renovarContasGlobal(nullptr, 1);
    TFormBalancete janela(nullptr, &usuario);
    janela.show();
    ASSERT_EQ(janela.Lista->topLevelItem(1)->text(1), QStringLiteral("        Produtos e serviços vendidos com nota fiscal"));
    EXPECT_EQ(cortadas(janela.Lista), QStringList());
    // A picture is written only when GRAVAR_JANELAS names a folder.
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(QStringLiteral("balancete.png")));

    TFormApropriacao apropriacao(nullptr, &usuario);
    apropriacao.carregarItens(QStringLiteral("2.01"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    apropriacao.ListaItens->setCurrentItem(apropriacao.ListaItens->topLevelItem(0));
    // The signal is emitted directly, as a click would emit it, to fill the split list with two
    // shares and a total.
    apropriacao.ListaItens->itemClicked(apropriacao.ListaItens->topLevelItem(0), 1);
    ASSERT_EQ(apropriacao.ListaApropriacao->topLevelItemCount(), 3);
    EXPECT_EQ(cortadas(apropriacao.ListaItens), QStringList());
    EXPECT_EQ(cortadas(apropriacao.ListaApropriacao), QStringList());
}

TEST_F(JanelasBalancete, DoubleClickingAnAccountShowsItsMovementsAndTheirSplit)
{
    TFormBalancete janela(nullptr, &usuario);
    janela.show();
    // Headers, totals and parents open nothing.
    for (int i : {0, 2, 3}) {
        janela.Lista->setCurrentItem(janela.Lista->topLevelItem(i));
        janela.Lista->itemDoubleClicked(janela.Lista->topLevelItem(i), 1);
    }

    QString titulo;
    QStringList itens, apropriacao;
    QList<QColor> cores;
    bool totalNegrito = false;
    // This is queued before the double-click, which blocks in the modal window. It runs inside
    // that window's event loop, reads both lists and rejects the window so that the double-click
    // returns.
    QTimer::singleShot(0, [&] {
        auto *ap = qobject_cast<TFormApropriacao *>(QApplication::activeModalWidget());
        ASSERT_NE(ap, nullptr);
        titulo = ap->windowTitle();
        itens = linhas(ap->ListaItens, 7);
        ap->ListaItens->setCurrentItem(ap->ListaItens->topLevelItem(0));
        ap->ListaItens->itemClicked(ap->ListaItens->topLevelItem(0), 1);
        apropriacao = linhas(ap->ListaApropriacao, 5);
        for (int i = 0; i < ap->ListaApropriacao->topLevelItemCount(); ++i)
            cores << ap->ListaApropriacao->topLevelItem(i)->foreground(1).color();
        totalNegrito = ap->ListaApropriacao->topLevelItem(2)->font(1).bold();
        ap->reject();
    });
    janela.Lista->setCurrentItem(janela.Lista->topLevelItem(4));
    janela.Lista->itemDoubleClicked(janela.Lista->topLevelItem(4), 1);
    EXPECT_EQ(titulo, QStringLiteral("Apropriação do item: 2.01 Aluguel"));
    // The item row carries the entry id in its last column, and 11/03/2024 is the settlement date
    // given in SetUp.
    EXPECT_EQ(itens, QStringList({QStringLiteral("2.01|Aluguel e luz|20/03/2024|11/03/2024|-120,00|1|%1").arg(dividida),
                                  "total||||-120,00||"}));
    // The split covers the whole entry. The other share shows under its account description
    // "Outras", not its complement, and the total is -200,00.
    EXPECT_EQ(apropriacao, QStringList({"2.01|Aluguel|Projeto A|Administrativo|-120,00",
                                        "2.03|Outras|Projeto A|Administrativo|-80,00", "total||||-200,00"}));
    // Only the share on another account than the one opened is greyed.
    EXPECT_EQ(cores, QList<QColor>({Qt::black, QColor(207, 207, 207), Qt::black}));
    EXPECT_TRUE(totalNegrito);
}

TEST_F(JanelasBalancete, AChargeAppearsAsASlipWithItsProductsSplit)
{
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, ST_CONTAS_CONT, "
                              "ID_PLANOCONTA_PLC) VALUES (500, 'Serviço', '1.01', 1)"));
    // The product gets two centre rows at 100 each, which show as the department and the project
    // of its one split row.
    for (int centro : {1, 3})
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                  "NM_PARTICIPACAO_MOVC) VALUES (%1, 500, %1, 100)")
                       .arg(centro));
    const int boleto = cobranca(sacado(QStringLiteral("Fulano")), idConta, 1, QStringLiteral("2024-03-08"),
                                QStringLiteral("150"), {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")});
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                              "ST_COMPLEMENTO_COMP) VALUES (%1, 500, 150, 'Mensalidade')")
                   .arg(boleto));

    TFormApropriacao janela(nullptr, &usuario);
    janela.carregarItens(QStringLiteral("1.01"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList itens = linhas(janela.ListaItens, 2);
    ASSERT_EQ(itens.size(), 3);
    // The two item rows come in either order, and "Boleto" sorts before "Venda".
    std::sort(itens.begin(), itens.begin() + 2);
    EXPECT_EQ(itens, QStringList({QStringLiteral("1.01|Boleto #%1").arg(boleto), "1.01|Venda", "total|"}));
    // The total adds the 300,00 sale and the 150,00 charge: 450,00.
    EXPECT_EQ(janela.ListaItens->topLevelItem(2)->text(4), QStringLiteral("450,00"));
    EXPECT_TRUE(janela.ListaItens->topLevelItem(2)->font(1).bold());

    QTreeWidgetItem *item = janela.ListaItens->findItems(QStringLiteral("Boleto #%1").arg(boleto), Qt::MatchExactly, 1)
                                .value(0);
    ASSERT_NE(item, nullptr);
    janela.ListaItens->setCurrentItem(item);
    janela.ListaItens->itemClicked(item, 1);
    EXPECT_EQ(linhas(janela.ListaApropriacao, 5),
              QStringList({"1.01|Vendas|Projeto A|Administrativo|150,00", "total||||150,00"}));
    // The total row selected loads nothing.
    janela.ListaItens->setCurrentItem(janela.ListaItens->topLevelItem(2));
    janela.ListaItens->itemClicked(janela.ListaItens->topLevelItem(2), 1);
    // The list still holds the two rows loaded for the charge: clicking the total row leaves the
    // split list as it was.
    EXPECT_EQ(janela.ListaApropriacao->topLevelItemCount(), 2);
}

} // namespace
