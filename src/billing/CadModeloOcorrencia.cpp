/*
 * Provides two dialogs over the letter templates stored through OcorrenciasDados. TFormCadModelo
 * lists the templates with a check box per row, and TFormEditarModelo edits one template's title
 * and text. The list opens the editor modally for a new template or for the current row, then
 * reads the database again. Deletion acts on the checked rows, not on the selected one. The editor
 * must get novoModelo or editarModelo before exec, because that call decides between insert and
 * update.
 */
#include "CadModeloOcorrencia.h"

#include "BotaoDeTexto.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "LinhaBotoes.h"
#include "OcorrenciasDados.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("ReDararorara");

// Builds a bold caption on a white, filled background with a 10-pixel margin, used as the editor's
// heading.
QLabel *cabecalho(QWidget *dono, const QString &texto)
{
    auto *rotulo = new QLabel(QStringLiteral("<b>") + texto + QStringLiteral("</b>"), dono);
    rotulo->setAutoFillBackground(true);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::Window, Qt::white);
    rotulo->setPalette(p);
    rotulo->setMargin(10);
    return rotulo;
}

} // namespace

// Editor -----------------------------------------------------------------------

TFormEditarModelo::TFormEditarModelo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEditarModelo"));
    setWindowTitle(QStringLiteral("Editar Modelo"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho(this, QStringLiteral("Editar carta de modelo")));
    auto *campos = new QFormLayout;
    EdTitulo = new QLineEdit(this);
    EdTitulo->setObjectName(QStringLiteral("EdTitulo"));
    EdTitulo->setMaxLength(200);
    MMCarta = new QPlainTextEdit(this);
    MMCarta->setObjectName(QStringLiteral("MMCarta"));
    campos->addRow(QStringLiteral("Título"), EdTitulo);
    campos->addRow(QStringLiteral("Carta"), MMCarta);
    layout->addLayout(campos, 1);
    // Save runs Button1Click, which closes the dialog only after both fields pass validation.
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { Button1Click(); });
    Button1 = botoes.ok;
    Button2 = botoes.cancelar;
    resize(560, 440);
    constantes::posicionarJanela(this);
    EdTitulo->setFocus();
}

void TFormEditarModelo::novoModelo()
{
    m_emEdicao = false;
    // New templates carry "-1" as their id, which the insert does not use.
    m_idModelo = QStringLiteral("-1");
}

void TFormEditarModelo::editarModelo(const QString &id)
{
    m_idModelo = id;
    m_emEdicao = true;
    // Reads the template from the database and fills both fields. Edit mode makes Button1Click
    // update instead of insert.
    const ModeloOcorrencia modelo = OcorrenciasDados::modelo(id);
    EdTitulo->setText(modelo.titulo);
    MMCarta->setPlainText(modelo.carta);
}

bool TFormEditarModelo::validarCampos()
{
    // A blank or whitespace-only title or text is refused, with focus moved to the empty field.
    // Text that passes is saved as typed, untrimmed.
    if (EdTitulo->text().trimmed().isEmpty()) {
        Dialogs::information(QStringLiteral("Insira um título para o modelo de carta."));
        EdTitulo->setFocus();
        return false;
    }
    if (MMCarta->toPlainText().trimmed().isEmpty()) {
        Dialogs::information(QStringLiteral("Insira um texto para o modelo de carta."));
        MMCarta->setFocus();
        return false;
    }
    return true;
}

void TFormEditarModelo::Button1Click()
{
    if (!validarCampos())
        return;
    const QString carta = MMCarta->toPlainText();
    if (m_emEdicao)
        OcorrenciasDados::alterarModelo(m_idModelo, EdTitulo->text(), carta);
    else
        OcorrenciasDados::inserirModelo(EdTitulo->text(), carta);
    // Closes with the Salvo result; the list reloads after exec whatever the result.
    done(Salvo);
}

// Register ---------------------------------------------------------------------

TFormCadModelo::TFormCadModelo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCadModelo"));
    setWindowTitle(QStringLiteral("Modelos de carta"));
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    // Ctrl+A and Ctrl+D check or clear every row's box, and those marks are what excluirMarcados
    // deletes.
    marcar->addAction(QStringLiteral("Marcar todos"), QKeySequence(QStringLiteral("Ctrl+A")), this,
                      [this] { marcarTodos(true); });
    marcar->addAction(QStringLiteral("Desmarcar todos"), QKeySequence(QStringLiteral("Ctrl+D")), this,
                      [this] { marcarTodos(false); });
    layout->setMenuBar(menus);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto botao = [barra](const QString &nome, const QString &texto, const QString &dica) {
        return botaoDeTexto(barra, nome, texto, dica);
    };
    ToolButton2 = botao(QStringLiteral("ToolButton2"), QStringLiteral("Novo"), QStringLiteral("Adicionaar novo modelo"));
    ToolButton3 = botao(QStringLiteral("ToolButton3"), QStringLiteral("Editar"),
                        QStringLiteral("Clique para editar o modelo selecionado"));
    ToolButton4 = botao(QStringLiteral("ToolButton4"), QStringLiteral("Excluir"),
                        QStringLiteral("Clique para editar o modelo selecionado"));
    // Editing needs a current row, so the button starts disabled and then follows clicks and
    // currentItemChanged.
    ToolButton3->setEnabled(false);
    layout->addWidget(barra);

    ListViewModelos = new QTreeWidget(this);
    ListViewModelos->setObjectName(QStringLiteral("ListViewModelos"));
    ListViewModelos->setRootIsDecorated(false);
    ListViewModelos->setHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Título")});
    ListViewModelos->setColumnWidth(0, 70);
    ListViewModelos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewModelos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ListViewModelos, 1);

    // When no template exists, this panel replaces the list with instructions; carregarModelos
    // toggles the two.
    pnNotificar = new QWidget(this);
    pnNotificar->setObjectName(QStringLiteral("pnNotificar"));
    pnNotificar->setAutoFillBackground(true);
    QPalette p = pnNotificar->palette();
    p.setColor(QPalette::Window, Qt::white);
    pnNotificar->setPalette(p);
    auto *aviso = new QVBoxLayout(pnNotificar);
    aviso->addWidget(new QLabel(QStringLiteral("<b>Nenhum modelo de carta encontrado</b>"), pnNotificar));
    aviso->addWidget(new QLabel(QStringLiteral("Para cadastrar uma carta modelo, siga os seguintes passos:\n"
                                               "1. Clique no botão Novo abaixo;\n"
                                               "2. Preencha os campos Título e Carta;\n"
                                               "3. Clique no botão Salvar."),
                                pnNotificar));
    aviso->addStretch();
    layout->addWidget(pnNotificar, 1);

    StatusBar1 = new QStatusBar(this);
    m_status = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_status);
    layout->addWidget(StatusBar1);

    connect(ToolButton2, &QToolButton::clicked, this, &TFormCadModelo::novoModelo);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormCadModelo::editarSelecionado);
    connect(ToolButton4, &QToolButton::clicked, this, &TFormCadModelo::excluirMarcados);
    connect(ListViewModelos, &QTreeWidget::itemClicked, this,
            [this] { ToolButton3->setEnabled(ListViewModelos->currentItem() != nullptr); });
    connect(ListViewModelos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { ToolButton3->setEnabled(atual != nullptr); });

    resize(480, 400);
    constantes::posicionarJanela(this);
    carregarModelos();
}

void TFormCadModelo::carregarModelos()
{
    ListViewModelos->clear();
    // Each row shows id and title, with an unchecked box in the id column, so a rebuild drops all
    // marks.
    for (const ModeloOcorrencia &m : OcorrenciasDados::modelos()) {
        auto *item = new QTreeWidgetItem(ListViewModelos, {m.id, m.titulo});
        item->setCheckState(0, Qt::Unchecked);
    }
    const bool vazio = ListViewModelos->topLevelItemCount() == 0;
    pnNotificar->setVisible(vazio);
    ListViewModelos->setVisible(!vazio);
    m_status->setText(QString::number(ListViewModelos->topLevelItemCount()) + QStringLiteral(" itens"));
    // After the rebuild, the edit button follows whether any row is current.
    ToolButton3->setEnabled(ListViewModelos->currentItem() != nullptr);
}

void TFormCadModelo::novoModelo()
{
    TFormEditarModelo editor(this);
    editor.novoModelo();
    editor.exec();
    // Reloads even when the editor was cancelled.
    carregarModelos();
}

void TFormCadModelo::editarSelecionado()
{
    QTreeWidgetItem *item = ListViewModelos->currentItem();
    // With no current row, both the edit and delete buttons are disabled.
    if (!item) {
        ToolButton3->setEnabled(false);
        ToolButton4->setEnabled(false);
        return;
    }
    const QString id = item->text(0);
    TFormEditarModelo editor(this);
    editor.editarModelo(id);
    editor.exec();
    // Only this row's title is read again, so the other rows and their check marks stay.
    item->setText(1, OcorrenciasDados::modelo(id).titulo);
}

void TFormCadModelo::excluirMarcados()
{
    // Confirmation comes before the marked rows are counted, so the "none marked" warning can
    // follow a yes.
    if (!Dialogs::confirm(QStringLiteral("Deseja excluir os marcados?"), Caption))
        return;
    QStringList marcados;
    for (int i = 0; i < ListViewModelos->topLevelItemCount(); ++i)
        if (ListViewModelos->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << ListViewModelos->topLevelItem(i)->text(0);
    if (marcados.isEmpty()) {
        Dialogs::warning(QStringLiteral("Nenhum item foi marcado."));
        return;
    }
    // Each checked id is deleted on its own, then the list is rebuilt.
    for (const QString &id : marcados)
        OcorrenciasDados::excluirModelo(id);
    Dialogs::information(QString::number(marcados.size()) + QStringLiteral(" modelos excluídos."));
    carregarModelos();
}

void TFormCadModelo::marcarTodos(bool marcar)
{
    // Only column 0 holds the check box.
    for (int i = 0; i < ListViewModelos->topLevelItemCount(); ++i)
        ListViewModelos->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}
