/*
 * Lists the taxes in a grid whose hidden columns carry each row's id and payee. carregarImpostos
 * fills it, and the constructor does not call it; Novo, Editar and a double-click open the tax
 * editor modally and reload the grid once it closes.
 */
#include "SelImposto.h"

#include "CadImposto.h"
#include "Dialogs.h"
#include "ImpostoClass.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Hidden column holding ID_COD_IMP, the key editorDoSelecionado passes to the editor.
const int ColunaId = 3;

} // namespace

TFormSelImposto::TFormSelImposto(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Selecionar Imposto"));
    Grid = new QTableWidget(0, 5, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Imposto"), QStringLiteral("Cód. Imposto"), QStringLiteral("Alíquota"),
                                     QStringLiteral("ID_IMPOSTO_IMP"), QStringLiteral("Favorecido")});
    Grid->setColumnHidden(3, true);
    Grid->setColumnHidden(4, true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btEditar = new QPushButton(QStringLiteral("&Editar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btNovo);
    botoes->addWidget(btEditar);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(botoes);

    connect(btNovo, &QPushButton::clicked, this, &TFormSelImposto::novo);
    connect(btEditar, &QPushButton::clicked, this, &TFormSelImposto::editar);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TFormSelImposto::editar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormSelImposto::carregarImpostos()
{
    TImpostoClass imposto;
    // On failure the grid keeps its rows and false is returned.
    if (!ResultadoJanela::ok(imposto.listarImpostos(imposto.listarImpostosGp(m_usuario))))
        return false;
    Grid->setRowCount(0);
    for (; !imposto.Eof(); imposto.Next()) {
        const int linha = Grid->rowCount();
        Grid->insertRow(linha);
        // Same order as the headers set in the constructor, the two hidden columns last.
        const QStringList valores{imposto.AsString(QStringLiteral("ST_NOME_IMP")),
                                  imposto.AsString(QStringLiteral("ST_CODRETECAO_IMP")),
                                  imposto.AsString(QStringLiteral("NM_ALIQUOTA_IMP")),
                                  imposto.AsString(QStringLiteral("ID_COD_IMP")),
                                  imposto.AsString(QStringLiteral("ID_FAVORECIDO_FAV"))};
        for (int c = 0; c < valores.size(); ++c) {
            auto *item = new QTableWidgetItem(valores.at(c));
            // Odd rows are tinted light yellow.
            if (linha % 2 == 1)
                item->setBackground(QColor(255, 255, 198));
            Grid->setItem(linha, c, item);
        }
    }
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
    return true;
}

void TFormSelImposto::novo()
{
    TFormCadImposto editor(this, m_usuario);
    editor.exec();
    // Reloads whether the editor saved or was cancelled.
    carregarImpostos();
}

// Returns null when no row is current or the editor fails to load the tax; editando is set before
// carregarImposto is called.
std::unique_ptr<TFormCadImposto> TFormSelImposto::editorDoSelecionado()
{
    const int linha = Grid->currentRow();
    if (linha < 0)
        return nullptr;
    auto editor = std::make_unique<TFormCadImposto>(this, m_usuario);
    editor->editando = true;
    // The item exists, since carregarImpostos gives every row an item in all five columns.
    if (!editor->carregarImposto(Grid->item(linha, ColunaId)->text()))
        return nullptr;
    return editor;
}

void TFormSelImposto::editar()
{
    // The editor is destroyed when this statement ends; the grid reloads even when nothing was
    // opened.
    if (const auto editor = editorDoSelecionado())
        editor->exec();
    carregarImpostos();
}
