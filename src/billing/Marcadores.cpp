/*
 * Builds the markers window and the small editor for one marker, both working through
 * MarcadoresDados. TFormCadTags takes a name and a group. On save it inserts a new marker, or
 * updates the one given to editarMarcador, and it ends with Salvo only when the write succeeded.
 * TFormMarcadores reloads its rows from TAGS on every show and after every change, and opens the
 * editor for new and edited markers. It deletes the selected marker, and after each successful
 * change it refreshes an open occurrence book and writes an audit line. Once selecionarPara has
 * set a destination, a double click and the Incluir button no longer edit. They hand the chosen
 * markers, with a date, to that destination and accept the dialog.
 */
#include "Marcadores.h"

#include "Clock.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "Ocorrencias.h"
#include "ReDararoraraThread.h"
#include "SelDate3.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Window title of both dialogs.
const QString Titulo = QStringLiteral("Marcadores");
// Message selecionado shows before it returns an empty marker.
const QString NenhumSelecionado = QStringLiteral("Nenhum marcador selecionado.");
// As wide as the columns of TAGS.
const int TamanhoMaximo = 100;

} // namespace

// The marker dialog ---------------------------------------------------------

TFormCadTags::TFormCadTags(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Titulo);
    EDNome = new QLineEdit(this);
    // Typing stops at TamanhoMaximo characters, so a name longer than the column never reaches
    // inserir or alterar.
    EDNome->setMaxLength(TamanhoMaximo);
    EDGrupo = new QComboBox(this);
    EDGrupo->setEditable(true);
    // Enter in the editable combo does not add the typed text to its list; the text stays as
    // currentText for Button1Click, so a new group is listed only in a later dialog, once grupos
    // reads it back from TAGS.
    EDGrupo->setInsertPolicy(QComboBox::NoInsert);
    EDGrupo->lineEdit()->setMaxLength(TamanhoMaximo);
    // Offers the groups already in use; index -1 and an empty edit text make a new marker start
    // with no group instead of the first one listed.
    EDGrupo->addItems(MarcadoresDados::grupos());
    EDGrupo->setCurrentIndex(-1);
    EDGrupo->setEditText(QString());
    Button1 = new QPushButton(QStringLiteral("&Salvar"), this);
    Button2 = new QPushButton(QStringLiteral("&Fechar"), this);
    // Enter moves from the name to the group and saves from the group.
    Button1->setAutoDefault(false);
    // With both buttons off autoDefault, Enter in either field reaches its returnPressed handler
    // and does not press a button.
    Button2->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nome (Ex. Não retornou.)"), this));
    layout->addWidget(EDNome);
    layout->addWidget(new QLabel(QStringLiteral("Grupo (Ex. Retorno de clientes)"), this));
    layout->addWidget(EDGrupo);
    layout->addLayout(botoes);
    constantes::posicionarJanela(this);

    // qOverload picks the argument-less setFocus, since QWidget::setFocus is overloaded.
    connect(EDNome, &QLineEdit::returnPressed, EDGrupo, qOverload<>(&QWidget::setFocus));
    connect(EDGrupo->lineEdit(), &QLineEdit::returnPressed, this, &TFormCadTags::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TFormCadTags::Button1Click);
    // Callers compare exec() with Salvo only, so Fechado (2), like closing the window, means
    // nothing was written.
    connect(Button2, &QPushButton::clicked, this, [this] { done(Fechado); });
}

// Clearing the id makes Button1Click insert; it must be called before exec. The text fields keep
// what they hold.
void TFormCadTags::novoMarcador()
{
    m_emEdicao = false;
    m_idMarcador.clear();
}

// Loads the stored name and group; an id with no row reads as an empty Marcador and leaves both
// fields empty. m_emEdicao makes the save an update of this id.
void TFormCadTags::editarMarcador(const QString &id)
{
    m_emEdicao = true;
    m_idMarcador = id;
    const Marcador m = MarcadoresDados::ler(id);
    EDNome->setText(m.nome);
    EDGrupo->setEditText(m.grupo);
}

void TFormCadTags::Button1Click()
{
    // Both values are trimmed, so a name or group of spaces only counts as missing and nothing is
    // written.
    const QString nome = EDNome->text().trimmed();
    const QString grupo = EDGrupo->currentText().trimmed();
    if (nome.isEmpty()) {
        Dialogs::warning(QStringLiteral("Preencha o nome do marcador."));
        return;
    }
    if (grupo.isEmpty()) {
        Dialogs::warning(QStringLiteral("Preencha o grupo do marcador."));
        return;
    }
    // On insert, m_idMarcador takes the new id, or stays empty when the insert failed;
    // idMarcador() gives it to the caller.
    if (!m_emEdicao)
        m_idMarcador = MarcadoresDados::inserir(nome, grupo);
    // An edit succeeds by alterar's result; an insert succeeds when an id came back.
    const bool gravado = m_emEdicao ? MarcadoresDados::alterar(m_idMarcador, nome, grupo) : !m_idMarcador.isEmpty();
    // A marker that was not written must not be shown nor audited as if it were.
    if (!gravado) {
        Dialogs::error(QStringLiteral("Erro ao salvar o marcador."));
        return;
    }
    done(Salvo);
}

// The register and picker ----------------------------------------------------

TFormMarcadores::TFormMarcadores(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(Titulo);
    ListViewTags = new QTreeWidget(this);
    ListViewTags->setRootIsDecorated(false);
    // Columns follow the Coluna enum: the check box column has no title and the id column is
    // hidden but still read by selecionado.
    ListViewTags->setHeaderLabels({QString(), QStringLiteral("Cód."), QStringLiteral("Nome"), QStringLiteral("Grupo")});
    ListViewTags->setColumnHidden(ColunaId, true);
    ListViewTags->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewTags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewTags->setToolTip(QStringLiteral("Clique com Botão direto para editar o marcador"));
    // A right click on the list opens the editor (see the handler below) instead of a menu.
    ListViewTags->setContextMenuPolicy(Qt::CustomContextMenu);

    auto botao = [this](const QString &texto, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        return b;
    };
    BTNovo = botao(QStringLiteral("Novo"), QStringLiteral("Cadastrar um novo marcardor"));
    BTEditar = botao(QStringLiteral("Editar"), QStringLiteral("Editar marcador selecionado"));
    ToolButton7 = botao(QStringLiteral("Excluir"), QStringLiteral("Excluir marcados"));
    ToolButton3 = botao(QStringLiteral("Incluir"), QStringLiteral("Inclui o marcador selecionado"));
    // The register has no entry to add markers to.
    ToolButton3->setVisible(false);
    auto *barra = new QHBoxLayout;
    for (QToolButton *b : {BTNovo, BTEditar, ToolButton7, ToolButton3})
        barra->addWidget(b);
    barra->addStretch();

    auto *menus = new QMenuBar(this);
    QMenu *marcadores = menus->addMenu(QStringLiteral("Marcadores"));
    // The menu actions call the same slots as the tool buttons, so shortcut and button behave
    // alike.
    marcadores->addAction(QStringLiteral("Novo"), QKeySequence(QStringLiteral("Ctrl+N")), this,
                          &TFormMarcadores::Cadastrarmarcador1Click);
    marcadores->addAction(QStringLiteral("Editar selecionado"), QKeySequence(QStringLiteral("Ctrl+E")), this,
                          &TFormMarcadores::Editarselecionado1Click);
    marcadores->addAction(QStringLiteral("Excluir Selecionado"), QKeySequence(QStringLiteral("Ctrl+X")), this,
                          &TFormMarcadores::Excluirmarcados1Click);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    marcar->addAction(QStringLiteral("Marcar todos"), QKeySequence(QStringLiteral("Ctrl+A")), this,
                      [this] { marcarTodos(true); });
    marcar->addAction(QStringLiteral("Desmarcar todos"), QKeySequence(QStringLiteral("Ctrl+D")), this,
                      [this] { marcarTodos(false); });

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(barra);
    layout->addWidget(ListViewTags, 1);
    resize(420, 380);
    constantes::posicionarJanela(this);

    connect(BTNovo, &QToolButton::clicked, this, &TFormMarcadores::Cadastrarmarcador1Click);
    connect(BTEditar, &QToolButton::clicked, this, &TFormMarcadores::Editarselecionado1Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TFormMarcadores::Excluirmarcados1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormMarcadores::ToolButton3Click);
    connect(ListViewTags, &QTreeWidget::itemDoubleClicked, this, &TFormMarcadores::ListViewTagsDblClick);
    // The row under the pointer becomes current before editing; a click on empty space edits
    // whatever is already current, or reports that none is selected.
    connect(ListViewTags, &QWidget::customContextMenuRequested, this, [this](const QPoint &ponto) {
        if (QTreeWidgetItem *item = ListViewTags->itemAt(ponto))
            ListViewTags->setCurrentItem(item);
        Editarselecionado1Click();
    });
}

// A null destino returns the window to register mode and hides Incluir again.
void TFormMarcadores::selecionarPara(DestinoMarcadores *destino)
{
    m_destino = destino;
    ToolButton3->setVisible(destino != nullptr);
}

// Reloading before each show picks up changes made elsewhere and leaves every check box unchecked.
void TFormMarcadores::showEvent(QShowEvent *event)
{
    carregarMarcadores();
    QDialog::showEvent(event);
}

void TFormMarcadores::carregarMarcadores()
{
    // clear() also drops the selection, so callers that want a row chosen again call selecionar
    // afterwards.
    ListViewTags->clear();
    for (const Marcador &m : MarcadoresDados::listar()) {
        auto *item = new QTreeWidgetItem({QString(), m.id, m.nome, m.grupo});
        item->setCheckState(ColunaMarca, Qt::Unchecked);
        ListViewTags->addTopLevelItem(item);
    }
}

// Makes current the row whose hidden id equals id; when none matches, the list stays without a
// current row.
void TFormMarcadores::selecionar(const QString &id)
{
    for (int i = 0; i < ListViewTags->topLevelItemCount(); ++i)
        if (ListViewTags->topLevelItem(i)->text(ColunaId) == id)
            ListViewTags->setCurrentItem(ListViewTags->topLevelItem(i));
}

Marcador TFormMarcadores::selecionado() const
{
    const QTreeWidgetItem *item = ListViewTags->currentItem();
    // A current row that is no longer selected counts as no selection.
    if (!item || !item->isSelected()) {
        Dialogs::error(NenhumSelecionado);
        return {};
    }
    // Rebuilt from the row's texts, not read again from TAGS.
    return {item->text(ColunaId), item->text(ColunaNome), item->text(ColunaGrupo)};
}

// The book is reloaded keeping its own selected marker. The audit line is the action followed by
// the quoted name, for example Novo Marcador : "Não retornou" .
void TFormMarcadores::auditar(const QString &acao, const QString &nome)
{
    // Every change is audited: the open occurrence book's marker list follows it.
    if (TFormOcorrencias *livro = TFormOcorrencias::aberto())
        livro->carregarMarcadores(livro->marcadorSelecionado());
    // Without a user, the book is still refreshed but no audit line is written.
    if (m_usuario)
        m_usuario->registrarAuditoria(acao + QLatin1Char('"') + nome + QStringLiteral("\" ."));
}

void TFormMarcadores::Cadastrarmarcador1Click()
{
    TFormCadTags dialogo(this);
    dialogo.novoMarcador();
    if (dialogo.exec() != TFormCadTags::Salvo)
        return;
    // Reads the stored row back, so the list selection and the audit line use the id and name as
    // saved.
    const Marcador novo = MarcadoresDados::ler(dialogo.idMarcador());
    carregarMarcadores();
    selecionar(novo.id);
    auditar(QStringLiteral("Novo Marcador : "), novo.nome);
}

void TFormMarcadores::Editarselecionado1Click()
{
    const Marcador m = selecionado();
    if (m.id.isEmpty())
        return;
    TFormCadTags dialogo(this);
    dialogo.editarMarcador(m.id);
    if (dialogo.exec() != TFormCadTags::Salvo)
        return;
    // The audit names the marker as stored after the edit, not as it was before.
    const Marcador alterado = MarcadoresDados::ler(m.id);
    carregarMarcadores();
    selecionar(m.id);
    auditar(QStringLiteral("Alteração no Marcador : "), alterado.nome);
}

void TFormMarcadores::Excluirmarcados1Click()
{
    // Only the selected marker, whatever is checked.
    const Marcador m = selecionado();
    if (m.id.isEmpty())
        return;
    // The confirmation defaults to No, so Enter cancels.
    if (Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Deseja excluir o selecionado?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    // excluir deletes the marker's uses on entries before the marker itself; after a failure the
    // list is reloaded to show what is stored, and nothing is audited.
    if (!MarcadoresDados::excluir(m.id)) {
        Dialogs::error(QStringLiteral("Erro ao excluir o marcador."));
        carregarMarcadores();
        return;
    }
    carregarMarcadores();
    auditar(QStringLiteral("Excluído o Marcador : "), m.nome);
}

QDate TFormMarcadores::perguntarData() const
{
    // A cancelled picker gives today.
    return TFormSelData3::selecionarData(Clock::today());
}

// In register mode a double click edits; in picker mode it adds the one selected marker.
void TFormMarcadores::ListViewTagsDblClick()
{
    if (!m_destino) {
        Editarselecionado1Click();
        return;
    }
    const Marcador m = selecionado();
    if (m.id.isEmpty())
        return;
    // A marker the destination already holds is refused and the window stays open for another
    // choice.
    if (m_destino->marcadorIncluido(m.id)) {
        Dialogs::error(QStringLiteral("Esse marcador já foi adicionado."));
        return;
    }
    // The date is asked only after the checks pass; accept() then closes the picker.
    m_destino->incluirMarcador(m, perguntarData());
    accept();
}

// Adds every checked row with one shared date. Nothing checked returns at once, without asking a
// date and without closing.
void TFormMarcadores::ToolButton3Click()
{
    if (!m_destino)
        return;
    QList<Marcador> marcados;
    for (int i = 0; i < ListViewTags->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewTags->topLevelItem(i);
        if (item->checkState(ColunaMarca) == Qt::Checked)
            marcados.append({item->text(ColunaId), item->text(ColunaNome), item->text(ColunaGrupo)});
    }
    if (marcados.isEmpty())
        return;
    const QDate data = perguntarData();
    // Duplicates are reported one by one and skipped; the rest are still added.
    for (const Marcador &m : marcados) {
        if (m_destino->marcadorIncluido(m.id))
            Dialogs::error(QStringLiteral("O marcador ") + m.nome + QStringLiteral(" já foi adicionado."));
        else
            m_destino->incluirMarcador(m, data);
    }
    // Closes even when every checked marker was already in the destination.
    accept();
}

// Sets the check box of each row, for the picker's Incluir button.
void TFormMarcadores::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListViewTags->topLevelItemCount(); ++i)
        ListViewTags->topLevelItem(i)->setCheckState(ColunaMarca, marcar ? Qt::Checked : Qt::Unchecked);
}
