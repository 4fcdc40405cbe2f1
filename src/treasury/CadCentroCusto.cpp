/*
 * The cost-centre register dialog. The constructor builds the toolbar, menu, page tabs and grid,
 * wires them, and loads the first page. New, edit, delete and default each send parameters through
 * the single TCentroCustoClass object and then reload the grid through carregarCentros. They
 * address a centre by reading the ordering, description and id cells of its grid row. The page
 * index is the centre kind sent with every request, so switching tabs reloads the list for the
 * other kind.
 */
#include "CadCentroCusto.h"

#include "CentroCustoClass.h"
#include "Dialogs.h"
#include "GradeZebrada.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

// Set by abrir. The destructor clears it only while it still points at the instance being
// destroyed.
TFormCadCentroCusto *FormCadCentroCusto = nullptr;

namespace {

// Fixed column positions of the grid. The actions read ColOrdenacao, ColDescricao and ColId back
// from a row to address the centre on the server.
enum Coluna { ColCentro = 0, ColOrdenacao = 1, ColPadrao = 2, ColDescricao = 3, ColId = 4 };

// Prompt text for the input dialog. Kind 0 gives "Financeiro", any other kind gives
// "Produto/Projeto". For example, exemplo(1, true) yields "Digite o Centro de Custo (Ex. 1
// Produto/Projeto)", where the "1 " shows that a new entry is typed with its code.
QString exemplo(int tipo, bool comCodigo)
{
    return QStringLiteral("Digite o Centro de Custo (Ex. ") + (comCodigo ? QStringLiteral("1 ") : QString())
           + (tipo == 0 ? QStringLiteral("Financeiro") : QStringLiteral("Produto/Projeto")) + QLatin1Char(')');
}

} // namespace

TFormCadCentroCusto::TFormCadCentroCusto(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_centros(std::make_unique<TCentroCustoClass>())
{
    setWindowTitle(QStringLiteral("Cadastro Centro de Custo"));
    auto *barra = new QToolBar(this);
    acNovo = barra->addAction(QStringLiteral("Novo"));
    acNovo->setToolTip(QStringLiteral("Novo Centro de Custo"));
    acEditar = barra->addAction(QStringLiteral("Editar"));
    acEditar->setToolTip(QStringLiteral("Edita Centro de Custo selecionado."));
    acExcluir = barra->addAction(QStringLiteral("Excluir"));
    acExcluir->setToolTip(QStringLiteral("Exclui Centro de Custo selecionado."));
    acPadrao = new QAction(QStringLiteral("Definir selecionado como padrão"), this);

    auto *menus = new QMenuBar(this);
    QMenu *cadastro = menus->addMenu(QStringLiteral("Cadastro"));
    cadastro->addAction(QStringLiteral("Novo"), this, &TFormCadCentroCusto::novo);
    cadastro->addAction(QStringLiteral("Editar"), this, &TFormCadCentroCusto::editar);
    cadastro->addAction(QStringLiteral("Excluir"), QKeySequence(QStringLiteral("Ctrl+N")), this, &TFormCadCentroCusto::excluir);
    cadastro->addAction(acPadrao);

    paginas = new QTabBar(this);
    paginas->addTab(QStringLiteral("Departamento"));
    paginas->addTab(QStringLiteral("Produto/Projeto"));
    // The third list names the ordering, description and id columns that the grid keeps beside the
    // display column.
    CxGridCCTableView1 = GradeZebrada::criar(this,
                                             {QStringLiteral("Centro de Custo"), QStringLiteral("Ordenação"),
                                              QStringLiteral("Padrão"), QStringLiteral("Descrição"), QString()},
                                             {ColOrdenacao, ColDescricao, ColId});
    CxGridCCTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CxGridCCTableView1->setToolTip(QStringLiteral("Duplo click para editar o item selecionado."));
    btPadrao = new QPushButton(acPadrao->text(), this);
    btPadrao->setAutoDefault(false);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btPadrao);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(barra);
    layout->addWidget(paginas);
    layout->addWidget(CxGridCCTableView1, 1);
    layout->addLayout(botoes);
    resize(520, 480);
    // Centres the dialog on the primary screen. It is skipped when no screen is reported.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // tipo() reads the current tab index, so reloading on a tab change fetches the other kind.
    connect(paginas, &QTabBar::currentChanged, this, &TFormCadCentroCusto::carregarCentros);
    connect(acNovo, &QAction::triggered, this, &TFormCadCentroCusto::novo);
    connect(acEditar, &QAction::triggered, this, &TFormCadCentroCusto::editar);
    connect(acExcluir, &QAction::triggered, this, &TFormCadCentroCusto::excluir);
    connect(acPadrao, &QAction::triggered, this, &TFormCadCentroCusto::definirPadrao);
    connect(btPadrao, &QPushButton::clicked, acPadrao, &QAction::trigger);
    connect(CxGridCCTableView1, &QTableWidget::cellDoubleClicked, this, &TFormCadCentroCusto::editar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The filter catches Ctrl+Del on the grid, see eventFilter.
    CxGridCCTableView1->installEventFilter(this);

    // The load result is kept so abrir can skip showing a register whose first query failed.
    carregado = carregarCentros();
}

TFormCadCentroCusto::~TFormCadCentroCusto()
{
    if (FormCadCentroCusto == this)
        FormCadCentroCusto = nullptr;
}

void TFormCadCentroCusto::abrir(QWidget *parent)
{
    // The global points at the dialog while it runs modally. Deleting it afterwards clears the
    // global through the destructor.
    auto *janela = new TFormCadCentroCusto(parent);
    FormCadCentroCusto = janela;
    if (janela->carregado)
        janela->exec();
    delete janela;
}

QString TFormCadCentroCusto::indentacaoCentro(const QString &ordenacao)
{
    // Each digit 1–9 followed by a dot or by the end counts as one level, so "0" segments do not
    // count. For example, "1.2.0" matches "1." and "2.": 2 levels, clamp(1,0,3)=1, 3 blanks.
    // "1.0.0" has 1 level and no indent. The result never exceeds 9 blanks.
    static const QRegularExpression nivel(QStringLiteral("([1-9])(\\.|$)"));
    int niveis = 0;
    for (QRegularExpressionMatchIterator i = nivel.globalMatch(ordenacao); i.hasNext(); i.next())
        ++niveis;
    return QString(3 * std::clamp(niveis - 1, 0, 3), QLatin1Char(' '));
}

int TFormCadCentroCusto::tipo() const
{
    return paginas->currentIndex();
}

bool TFormCadCentroCusto::carregarCentros()
{
    TKxParams p = m_centros->listarCentrosCustoGp(m_usuario);
    p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo()));
    // On a failed query the grid keeps its previous rows and false is returned.
    if (!ResultadoJanela::ok(m_centros->listarCentrosCusto(p)))
        return false;
    CxGridCCTableView1->setRowCount(0);
    for (; !m_centros->Eof(); m_centros->Next()) {
        const QString ordenacao = m_centros->AsString(QStringLiteral("ST_ORDENACAO_CC"));
        const QString descricao = m_centros->AsString(QStringLiteral("ST_DESCRICAO_CC"));
        // The display column joins the indent, the centre's name and its description.
        GradeZebrada::adicionarLinha(
            CxGridCCTableView1,
            {indentacaoCentro(ordenacao) + m_centros->AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ') + descricao,
             ordenacao, m_centros->AsInteger(QStringLiteral("FL_PADRAO_CC")) == 1 ? QStringLiteral("Sim") : QString(),
             descricao, m_centros->AsString(QStringLiteral("ID_CENTRO_CUSTO_CC"))});
    }
    // Selecting the first row gives editar and definirPadrao a current row right after loading.
    if (CxGridCCTableView1->rowCount() > 0)
        CxGridCCTableView1->setCurrentCell(0, ColCentro);
    return true;
}

QList<int> TFormCadCentroCusto::linhasSelecionadas() const
{
    QList<int> linhas;
    // selectedRows yields one index per fully selected row. Sorting makes the edit and delete
    // loops run from the top down.
    for (const QModelIndex &i : CxGridCCTableView1->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void TFormCadCentroCusto::novo()
{
    const std::optional<QString> resposta =
        Dialogs::instance().input(QStringLiteral("Digite a conta"), exemplo(tipo(), true), QString());
    // Cancel or a blank answer sends nothing and skips the reload.
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    TKxParams p = m_centros->gravarCentroCustoGp(m_usuario);
    p.SetParam(QStringLiteral("centrocusto"), *resposta);
    p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo()));
    // The result is reported by ResultadoJanela::ok, and the grid is reloaded whether or not it
    // succeeded.
    ResultadoJanela::ok(m_centros->gravarCentroCusto(p));
    carregarCentros();
}

void TFormCadCentroCusto::editar()
{
    // The current row only supplies the default text, its description. The answer is then written
    // to every selected row.
    const int atual = CxGridCCTableView1->currentRow();
    if (atual < 0)
        return;
    const std::optional<QString> resposta = Dialogs::instance().input(
        QStringLiteral("Digite a conta"), exemplo(tipo(), false), GradeZebrada::celula(CxGridCCTableView1, atual, ColDescricao));
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    QString erro;
    // Each selected row is saved as an update keyed by its trimmed ordering. erro is reassigned
    // for each row, so the warning shows the message of the last row written.
    for (int linha : linhasSelecionadas()) {
        TKxParams p = m_centros->gravarCentroCustoGp(m_usuario);
        p.SetParam(QStringLiteral("ISUPDATE"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo()));
        p.SetParam(QStringLiteral("ST_ORDENACAO_CC"), GradeZebrada::celula(CxGridCCTableView1, linha, ColOrdenacao).trimmed());
        p.SetParam(QStringLiteral("centrocusto"), *resposta);
        erro = ResultadoJanela::mensagemErro(m_centros->gravarCentroCusto(p));
    }
    if (!erro.isEmpty())
        Dialogs::warning(erro);
    carregarCentros();
}

void TFormCadCentroCusto::excluir()
{
    // Asks once per selected row. A "No" skips only that row, and each failed delete warns on its
    // own.
    for (int linha : linhasSelecionadas()) {
        if (Dialogs::instance().message(QString(), QStringLiteral("Deseja excluir o centro de custo selecionado?"),
                                        Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes)
            != Dialogs::Yes)
            continue;
        // This path sends the description column as the name. excluirPelaGrade sends the display
        // column instead.
        const QString erro = excluirLinha(linha, ColDescricao);
        if (!erro.isEmpty())
            Dialogs::warning(erro);
    }
    carregarCentros();
}

QString TFormCadCentroCusto::excluirLinha(int linha, int colunaNome)
{
    TKxParams p = m_centros->excluirCentroCustoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC"), GradeZebrada::celula(CxGridCCTableView1, linha, ColId));
    p.SetParam(QStringLiteral("ST_NOME_CC"), GradeZebrada::celula(CxGridCCTableView1, linha, colunaNome));
    return ResultadoJanela::mensagemErro(m_centros->excluirCentroCusto(p));
}

void TFormCadCentroCusto::excluirPelaGrade()
{
    const QList<int> linhas = linhasSelecionadas();
    // Nothing is done when nothing is selected or the confirmation is declined. Error messages
    // from excluirLinha are discarded here.
    if (linhas.isEmpty() || !Dialogs::confirm(QStringLiteral("Excluir os registros selecionados?")))
        return;
    for (int linha : linhas)
        excluirLinha(linha, ColCentro);
    carregarCentros();
}

bool TFormCadCentroCusto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == CxGridCCTableView1 && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+Del passes through. Returning true
        // keeps the key from the table.
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() == Qt::ControlModifier) {
            excluirPelaGrade();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormCadCentroCusto::definirPadrao()
{
    const int linha = CxGridCCTableView1->currentRow();
    if (linha < 0)
        return;
    TKxParams p = m_centros->definirCentroCustoPadraoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC"), GradeZebrada::celula(CxGridCCTableView1, linha, ColId));
    p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo()));
    // Works as a toggle. A row showing "Sim" sends PADRAO "0", any other row sends "1".
    p.SetParam(QStringLiteral("PADRAO"),
               GradeZebrada::celula(CxGridCCTableView1, linha, ColPadrao) == QLatin1String("Sim") ? QStringLiteral("0")
                                                                                                  : QStringLiteral("1"));
    // The grid is reloaded only when the request succeeded.
    if (ResultadoJanela::ok(m_centros->definirCentroCustoPadrao(p)))
        carregarCentros();
}
