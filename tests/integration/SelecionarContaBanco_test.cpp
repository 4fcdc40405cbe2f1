/*
 * Integration tests for the bank-account picker. Each test seeds accounts with the fixture's conta
 * helper and calls carregarContas to fill lvContas. It then checks the view's model columns, the
 * selected id and description, tab visibility and the result the buttons give the dialog. The
 * tests also track contaBancoGlobal, which loading sets and destroying the picker clears. Header
 * clicks sort by the clicked column, and clicking the same column again reverses the order.
 */
#include "SelecionarContaBanco.h"

#include "support/ContasFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

namespace {

using SeletorContas = ContasFixture;

// Reads the display text of column c row by row from whatever model the view holds at that moment,
// so after a header sort it returns the sorted order; with no rows it returns an empty list.
QStringList coluna(const TFormSelecionarContaBanco &seletor, int c)
{
    QStringList textos;
    const QAbstractItemModel *m = seletor.lvContas->model();
    for (int r = 0; r < m->rowCount(); ++r)
        textos << m->index(r, c).data().toString();
    return textos;
}

TEST_F(SeletorContas, ListsOnlyTheActiveLocalAccountsWithTheFirstChosen)
{
    const int principal = conta(QStringLiteral("Principal"), QStringLiteral("300-1"));
    // Each extra assignment sets one flag that must keep the account off the list; only Principal
    // and Reserva carry none.
    conta(QStringLiteral("Desativada"), QStringLiteral("400-1"), {QStringLiteral("FL_DESATIVAR_CB=1")});
    conta(QStringLiteral("Fechada"), QStringLiteral("500-1"), {QStringLiteral("FL_FECHADA_CB=1")});
    conta(QStringLiteral("Online"), QStringLiteral("600-1"), {QStringLiteral("FL_GERARONLINE_CB=1")});
    const int reserva = conta(QStringLiteral("Reserva"), QStringLiteral("100-1"));

    TFormSelecionarContaBanco seletor;
    seletor.carregarContas();
    EXPECT_NE(contaBancoGlobal, nullptr);
    // The list is not ordered by account number here: 300-1 is shown before 100-1.
    EXPECT_EQ(coluna(seletor, 1), (QStringList{QStringLiteral("Principal"), QStringLiteral("Reserva")}));
    EXPECT_EQ(coluna(seletor, 2), (QStringList{QStringLiteral("300-1"), QStringLiteral("100-1")}));
    EXPECT_EQ(coluna(seletor, 4), (QStringList{QStringLiteral("237"), QStringLiteral("237")}));
    // Loading selects the first listed row.
    EXPECT_EQ(seletor.idContaSelecionada(), QString::number(principal));
    EXPECT_EQ(seletor.descricaoContaSelecionada(), QStringLiteral("Principal"));

    seletor.selecionarConta(reserva);
    EXPECT_EQ(seletor.idContaSelecionada(), QString::number(reserva));
    // An id with no row leaves the previous choice in place.
    seletor.selecionarConta(9999);
    EXPECT_EQ(seletor.idContaSelecionada(), QString::number(reserva));

    // The account the caller marked is still the choice once the picker shows.
    seletor.show();
    // Once shown, only tab 0 is visible.
    EXPECT_FALSE(seletor.PageControl1->isTabVisible(1));
    EXPECT_TRUE(seletor.PageControl1->isTabVisible(0));
    EXPECT_EQ(seletor.descricaoContaSelecionada(), QStringLiteral("Reserva"));
    seletor.btSelecionar->click();
    EXPECT_EQ(seletor.result(), QDialog::Accepted);
}

TEST_F(SeletorContas, SharedAccountObjectGoesWithThePicker)
{
    {
        TFormSelecionarContaBanco seletor;
        seletor.carregarContas();
        // A second load must leave contaBancoGlobal set; leaving the scope destroys the picker,
        // which must clear it.
        seletor.carregarContas();
        EXPECT_NE(contaBancoGlobal, nullptr);
    }
    EXPECT_EQ(contaBancoGlobal, nullptr);
}

TEST_F(SeletorContas, CompanyWithoutAccountsGivesAnEmptyListAndNoChoice)
{
    TFormSelecionarContaBanco seletor;
    seletor.carregarContas();
    seletor.show();
    EXPECT_EQ(seletor.lvContas->model()->rowCount(), 0);
    EXPECT_EQ(seletor.idContaSelecionada(), QString());
    // With no row chosen, the select button must not close the dialog; only the close button ends
    // it, as rejected.
    seletor.btSelecionar->click();
    EXPECT_TRUE(seletor.isVisible());
    seletor.btFechar->click();
    EXPECT_EQ(seletor.result(), QDialog::Rejected);
}

TEST_F(SeletorContas, HeaderClicksSortAscendingThenDescending)
{
    conta(QStringLiteral("B"), QStringLiteral("200-1"));
    conta(QStringLiteral("C"), QStringLiteral("100-1"));
    conta(QStringLiteral("A"), QStringLiteral("300-1"));
    TFormSelecionarContaBanco seletor;
    seletor.carregarContas();
    seletor.show();
    auto *cabecalho = seletor.lvContas->header();
    // An invalid decoration value in the header means the column shows no sort icon.
    auto icone = [&](int c) { return seletor.lvContas->model()->headerData(c, Qt::Horizontal, Qt::DecorationRole); };

    // Trace: the rows are B/200-1, C/100-1 and A/300-1. The first click on column 2 sorts
    // ascending to 100-1, 200-1, 300-1 and the second reverses it. A click on column 1 then sorts
    // ascending again and removes the icon from column 2.
    emit cabecalho->sectionClicked(2);
    EXPECT_EQ(coluna(seletor, 2), (QStringList{QStringLiteral("100-1"), QStringLiteral("200-1"), QStringLiteral("300-1")}));
    EXPECT_FALSE(seletor.ordemDescendente());
    EXPECT_TRUE(icone(2).isValid());
    EXPECT_FALSE(icone(1).isValid());
    emit cabecalho->sectionClicked(2);
    EXPECT_EQ(coluna(seletor, 2), (QStringList{QStringLiteral("300-1"), QStringLiteral("200-1"), QStringLiteral("100-1")}));
    EXPECT_TRUE(seletor.ordemDescendente());
    emit cabecalho->sectionClicked(1);
    EXPECT_EQ(coluna(seletor, 1), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_FALSE(seletor.ordemDescendente());
    EXPECT_FALSE(icone(2).isValid());
}

} // namespace
