/*
 * Pages a payee query into a ten-column grid: EdFiltro holds the page size and paginaAtual the
 * page number, and each query asks for one page. Typing in the search box queries at once.
 * modoSelecao, set by escolher, decides whether a double-click picks the row or opens it in the
 * payee editor; each new, edit or delete reruns the query. painelVazio, a child of the grid's
 * viewport, covers it while the grid has no rows.
 */
#include "SelFornecedor.h"

#include "CadFornecedor.h"
#include "Dialogs.h"
#include "FornecedorClass.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TFormSelFornecedor *FormSelFornecedor = nullptr;

namespace {

// Default page size, put back whenever the size box is emptied.
const QString PaginaPadrao = QStringLiteral("200");

} // namespace

TFormSelFornecedor::TFormSelFornecedor(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Selecionar Fornecedor"));
    btBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    EdBusca = new QLineEdit(this);
    EdBusca->setToolTip(QStringLiteral("Digite um dado  do cadastro do fornecedor"));
    btAnterior = new QPushButton(QStringLiteral("<"), this);
    EdFiltro = new QLineEdit(PaginaPadrao, this);
    EdFiltro->setToolTip(QStringLiteral("Filtro de limite, mostrar de X em X cobranças"));
    // Only digits can be typed; an emptied box is refilled by the textChanged handler below.
    EdFiltro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdFiltro));
    btProximo = new QPushButton(QStringLiteral(">"), this);

    Grid = new QTableWidget(0, 10, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Nome Fantasia"),
                                     QStringLiteral("CNPJ/CPF"), QStringLiteral("E-mail"), QStringLiteral("Telefone"),
                                     QStringLiteral("Endereco"), QStringLiteral("Complemento"), QStringLiteral("Cidade"),
                                     QStringLiteral("CEP")});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    // Parented to the viewport so it lies over the rows area; its white fill hides the grid behind
    // it.
    painelVazio = new QLabel(QStringLiteral("Nenhum fornecedor carregado.\n\nProvaveis motivos:\n"
                                            "  1) Você não pesquisou nenhum fornecedor.\n"
                                            "  2) Você não cadastrou nenhum fornecedor, para isso clique em Novo"),
                             Grid->viewport());
    painelVazio->setAutoFillBackground(true);
    painelVazio->setStyleSheet(QStringLiteral("background: white;"));

    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // No button is auto-default, so Enter in a line edit presses none of them; in the search box
    // it moves focus to Selecionar instead.
    for (QPushButton *b : {btBuscar, btAnterior, btProximo, btSelecionar, btNovo, btFechar})
        b->setAutoDefault(false);

    auto *menus = new QMenuBar(this);
    menuFornecedor = menus->addMenu(QStringLiteral("Fornecedor"));
    menuFornecedor->addAction(QStringLiteral("Novo"), this, &TFormSelFornecedor::novo);
    menuFornecedor->addAction(QStringLiteral("Editar selecionado"), this, &TFormSelFornecedor::editarSelecionado);
    // Deletes the current row's payee, then reloads so the row disappears.
    menuFornecedor->addAction(QStringLiteral("Excluir selecionado"), this, [this] {
        excluirselecionado();
        pesquisarFornecedores();
    });

    auto *busca = new QHBoxLayout;
    busca->addWidget(btBuscar);
    busca->addWidget(EdBusca, 1);
    busca->addWidget(btAnterior);
    busca->addWidget(EdFiltro);
    busca->addWidget(btProximo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btNovo);
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(busca);
    layout->addWidget(Grid, 1);
    layout->addLayout(botoes);
    resize(800, 450);

    connect(btBuscar, &QPushButton::clicked, this, [this] { pesquisarFornecedores(EdBusca->text()); });
    connect(EdBusca, &QLineEdit::textChanged, this, [this](const QString &texto) {
        // Non-empty text queries at once; emptied text queries on a later pass of the event loop,
        // with whatever the box then holds.
        if (!texto.isEmpty())
            pesquisarFornecedores(texto);
        else
            QTimer::singleShot(1, this, [this] { pesquisarFornecedores(EdBusca->text()); });
    });
    connect(EdBusca, &QLineEdit::returnPressed, btSelecionar, qOverload<>(&QWidget::setFocus));
    connect(btProximo, &QPushButton::clicked, this, [this] {
        // No upper bound: past the last page the query returns no rows and the empty panel shows.
        ++paginaAtual;
        pesquisarFornecedores();
    });
    connect(btAnterior, &QPushButton::clicked, this, [this] {
        if (paginaAtual > 0)
            --paginaAtual;
        pesquisarFornecedores();
    });
    // A new page size restarts at page 0; refilling an emptied box with 200 emits textChanged
    // again. The query itself waits for editingFinished.
    connect(EdFiltro, &QLineEdit::textChanged, this, [this](const QString &texto) {
        paginaAtual = 0;
        if (texto.isEmpty())
            EdFiltro->setText(PaginaPadrao);
    });
    connect(EdFiltro, &QLineEdit::editingFinished, this, [this] { pesquisarFornecedores(); });
    connect(btSelecionar, &QPushButton::clicked, this, &TFormSelFornecedor::selecionar);
    connect(btNovo, &QPushButton::clicked, this, &TFormSelFornecedor::novo);
    connect(btFechar, &QPushButton::clicked, this, &TFormSelFornecedor::fechar);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TFormSelFornecedor::duploClique);
    Grid->viewport()->installEventFilter(this);
}

int TFormSelFornecedor::escolher(const QString &busca)
{
    // Selection mode is set before the query, and the query runs before the window shows: when the
    // list cannot be read the window never opens and NaoAberto is returned.
    modoSelecao = true;
    if (!pesquisarFornecedores(busca))
        return NaoAberto;
    // Setting the text also fires textChanged, which runs the query again with it.
    if (!busca.isEmpty())
        EdBusca->setText(busca);
    // An accept whose id cell was empty still counts as Rejected.
    return exec() == QDialog::Accepted && !idSelecionado.isEmpty() ? QDialog::Accepted : QDialog::Rejected;
}

bool TFormSelFornecedor::pesquisarFornecedores(const QString &texto)
{
    TfornecedorClass fornecedor;
    TKxParams p = fornecedor.listarFornecedoresGp(m_usuario);
    // FILTRO is sent only while the search box holds non-blank text, and it carries texto.
    if (!EdBusca->text().trimmed().isEmpty())
        p.SetParam(QStringLiteral("FILTRO"), texto);
    p.SetParam(QStringLiteral("FIRST"), EdFiltro->text());
    // SKIP is page size times page: size 200 on page 2 skips 400 and shows rows 401 to 600. The
    // product is taken in 64 bits.
    p.SetParam(QStringLiteral("SKIP"), QString::number(qint64(KxUteis::ToInt(EdFiltro->text())) * paginaAtual));
    // On failure the grid keeps its previous rows.
    if (!ResultadoJanela::ok(fornecedor.listarFornecedores(p)))
        return false;
    limparGrid();
    // Database field per grid column; the null entry, column 6, is the street joined with its
    // number by enderecoComNumero.
    static const char *const colunas[] = {"ID_FAVORECIDO_FAV", "ST_NOME_FAV",   "ST_FANTASIA_FAV", "ST_CNPJ_FAV",
                                          "ST_EMAIL_FAV",      "ST_TELEFONE_FAV", nullptr,         "ST_BAIRRO_FAV",
                                          "ST_CIDADE_FAV",     "ST_CEP_FAV"};
    for (; !fornecedor.Eof(); fornecedor.Next()) {
        const int linha = Grid->rowCount();
        Grid->insertRow(linha);
        for (int c = 0; c < 10; ++c) {
            const QString texto = colunas[c]
                                      ? fornecedor.AsString(QLatin1String(colunas[c]))
                                      : TfornecedorClass::enderecoComNumero(fornecedor.AsString(QStringLiteral("ST_ENDERECO_FAV")),
                                                                           fornecedor.AsString(QStringLiteral("ST_NUMERO_FAV")));
            auto *item = new QTableWidgetItem(texto);
            // Odd rows get a light yellow background, striping the grid.
            if (linha % 2 == 1)
                item->setBackground(QColor(255, 255, 198));
            Grid->setItem(linha, c, item);
        }
    }
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
    painelVazio->setVisible(Grid->rowCount() == 0);
    painelVazio->resize(Grid->viewport()->size());
    return true;
}

void TFormSelFornecedor::limparGrid()
{
    Grid->setRowCount(0);
    // Shown at once; pesquisarFornecedores hides it again when rows arrive.
    painelVazio->show();
}

// Text of a column in the current row, empty with no current row or no item there. Columns 0, 1
// and 2 hold id, name and trade name.
QString TFormSelFornecedor::celula(int coluna) const
{
    const int linha = Grid->currentRow();
    const QTableWidgetItem *item = linha < 0 ? nullptr : Grid->item(linha, coluna);
    return item ? item->text() : QString();
}

void TFormSelFornecedor::excluirselecionado()
{
    if (Grid->currentRow() < 0)
        return;
    TfornecedorClass fornecedor;
    TKxParams p = fornecedor.excluirFornecedorGp(m_usuario);
    // The payee is deleted by the current row's id and name, with no prompt here;
    // ResultadoJanela::ok reports the outcome.
    p.SetParam(QStringLiteral("ST_NOME_FAV"), celula(1));
    p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), celula(0));
    ResultadoJanela::ok(fornecedor.excluirFornecedor(p));
}

void TFormSelFornecedor::selecionar()
{
    // No current row closes the dialog rejected, so escolher returns Rejected.
    if (Grid->currentRow() < 0) {
        reject();
        return;
    }
    nomeSelecionado = celula(1);
    idSelecionado = celula(0);
    fantasiaSelecionada = celula(2);
    // Clearing the box fires textChanged with empty text, which schedules an unfiltered query.
    EdBusca->clear();
    accept();
}

void TFormSelFornecedor::duploClique()
{
    if (modoSelecao) {
        selecionar();
        return;
    }
    // Outside selection mode a double-click edits the current payee, then reloads the page.
    TFormCadFornecedor editor(this, m_usuario);
    editor.editar(celula(0));
    pesquisarFornecedores();
}

void TFormSelFornecedor::editarSelecionado()
{
    if (Grid->currentRow() >= 0) {
        TFormCadFornecedor editor(this, m_usuario);
        editor.editar(celula(0));
    }
    pesquisarFornecedores();
}

void TFormSelFornecedor::novo()
{
    TFormCadFornecedor editor(this, m_usuario);
    editor.exec();
    pesquisarFornecedores();
}

void TFormSelFornecedor::fechar()
{
    EdBusca->clear();
    reject();
}

void TFormSelFornecedor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selecionar shows only in selection mode and Novo only outside it; the menu offers Novo
    // either way.
    btSelecionar->setVisible(modoSelecao);
    btNovo->setVisible(!modoSelecao);
    EdBusca->setFocus();
}

bool TFormSelFornecedor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keeps the empty panel covering the viewport as it resizes; the event still goes on to
    // QDialog.
    if (objeto == Grid->viewport() && evento->type() == QEvent::Resize)
        painelVazio->resize(Grid->viewport()->size());
    return QDialog::eventFilter(objeto, evento);
}
