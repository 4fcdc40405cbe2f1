/*
 * Maintains the charts of accounts in a dialog with a chart selector above two tabs: the accounts
 * of the selected chart, and the special accounts, which are company settings tied to accounts of
 * the default chart. The constructor builds the widgets and connects the actions, then
 * carregarPlanos selects the default chart and fills the account grid, and
 * adicionarContasEspeciais fills the special grid from the ContasEspeciais table. Each chart or
 * account operation builds its parameters through the matching *Gp(m_usuario) call on m_plano,
 * runs it, checks the result with ResultadoJanela and reloads the grid. Account changes also call
 * renovarCache so the shared account list and any open selector see them. Closing with exactly one
 * chart saves that chart as the company's default.
 */
#include "CadPlanoContas.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "GradeZebrada.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PlanilhaClass.h"
#include "PlanoContasClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelPlanoContas.h"
#include "Win1252.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Set by abrir just after construction, so during the constructor it still holds whatever it held
// before; the destructor clears it only when it points at the window being destroyed.
TFormCadPlanoContas *FormCadPlanoContas = nullptr;

namespace {

// Text of the account cell of a special row with no setting. Several handlers compare the cell
// against it to tell an unset row from a set one, so the comparison and the text shown must stay
// identical.
const QString CliqueParaSelecionar = QStringLiteral("Clique para selecionar");

// The special accounts in the order shown; a row without a setting is a group.
// The reserved product takes the same account ("0": the fee has no product).
struct ContaEspecial
{
    // Company setting that stores the account code; nullptr marks a group heading row.
    const char *configuracao;
    const char *legenda;
    // Sent as ID_PRODUTO_PRD when the setting is saved, so that product is given the same account
    // in the default chart.
    const char *produto;
};

// The order here is the row order of the special grid, and each row's position depends on it; row
// 0 is a group, which is why adicionarContasEspeciais starts the selection at row 1.
const ContaEspecial ContasEspeciais[] = {
    {nullptr, "Pagtos Indevidos", nullptr},
    {"conta.receitas.pgmtmenor", "Pagamento A Menor  (+)", "999999988"},
    {"conta.receitas.consumopgmtmenor", "Consumo de pagamento a Menor (+)", "999999990"},
    {"conta.receitas.pgmtmaior", "Pagamento A Maior  (+)", "999999989"},
    {"conta.receitas.consumopgmtmaior", "Consumo de Pagamento A Maior  (+)", "999999991"},
    {nullptr, "Receitas", nullptr},
    {"conta.receitas.multa", "Multa (Natureza (+))", "999999996"},
    {"conta.receitas.desconto", "Desconto (Natureza (+))", "999999993"},
    {"conta.receitas.juros", "Juros (Natureza (+))", "999999997"},
    {"conta.despesas.txboleto", "Tx. Cobrança (Natureza (+))", "0"},
    {"conta.receitas.correcao", "Atualiz. Monet. (Natureza (+))", "999999995"},
    {nullptr, "Acordos", nullptr},
    {"conta.receitas.honorario", "Honorário (Natureza (+))", "999999994"},
    {"conta.receitas.acordo", "Acordo (Natureza (+))", "999999999"},
    {"conta.receitas.custoacordo", "Reembolso de Custo de Acordos", "999999992"},
    {nullptr, "Produtos e Serviços", nullptr},
    {"produto.sem.composicao", "Boleto sem composição", "999999998"},
};

// Linear search by setting name. For example "conta.receitas.multa" gives "999999996", and
// "conta.despesas.txboleto" gives "0". An unknown name returns an empty string, and group rows
// never match because their configuracao is null.
QString produtoDaConfiguracao(const QString &configuracao)
{
    for (const ContaEspecial &c : ContasEspeciais)
        if (c.configuracao && configuracao == QLatin1String(c.configuracao))
            return QLatin1String(c.produto);
    return QString();
}

// Asks an Ok/Cancel question with Ok as the default button; true only when Ok is pressed, so
// closing the box counts as Cancel.
bool okCancelar(const QString &texto)
{
    return Dialogs::instance().message(QString(), texto, Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel,
                                       Dialogs::Ok)
           == Dialogs::Ok;
}

} // namespace

// Without a user, the session's usuarioGlobal is used. Loading comes last, after every connection
// is made. If loading fails, the constructor returns early, adicionarContasEspeciais is skipped
// and carregado stays false.
TFormCadPlanoContas::TFormCadPlanoContas(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_plano(std::make_unique<TPlanoContasClass>())
{
    setWindowTitle(QStringLiteral("Plano de Contas"));
    CbPlanoConta = new QComboBox(this);
    paginas = new QTabWidget(this);

    auto *contas = new QWidget(this);
    auto *barra = new QToolBar(contas);
    acNovoItem = barra->addAction(QStringLiteral("Novo Item"));
    acNovoItem->setToolTip(QStringLiteral("Adiciona uma nova conta categoria"));
    acNovoTitulo = barra->addAction(QStringLiteral("Novo Titulo"));
    acNovoTitulo->setToolTip(QStringLiteral("Adiciona um novo título"));
    acImprimir = barra->addAction(QStringLiteral("Imprimir"));
    acImprimir->setVisible(false);
    auto *recomendacao = new QLabel(QStringLiteral("Recomendamos a utilização dos coringas \"Outros\" e \"Outras\" que serão "
                                                   "substituídos pelo campo complemento. Ex.: 1.3.5 Outras."),
                                    contas);
    recomendacao->setWordWrap(true);
    GridTable = GradeZebrada::criar(contas, {QStringLiteral("Conta Categoria"), QStringLiteral("Ordenação"), QStringLiteral("Natureza")},
                          {1, 2});
    GridTable->setToolTip(QStringLiteral("Duplo clique para editar a conta categoria"));
    auto *contasLayout = new QVBoxLayout(contas);
    contasLayout->addWidget(barra);
    contasLayout->addWidget(recomendacao);
    contasLayout->addWidget(GridTable, 1);
    paginas->addTab(contas, QStringLiteral("Conta Categoria"));

    auto *especiais = new QWidget(this);
    auto *explicacao = new QLabel(QStringLiteral("Contas (categorias) especiais são aquelas usadas automaticamente pelo "
                                                 "software. São configuradas de acordo com o plano de contas definido como padrão."),
                                  especiais);
    explicacao->setWordWrap(true);
    // The three untitled columns carry data that the handlers read back: column 2 is the setting
    // name, column 3 the natureza ("0" on group rows) and column 4 the bare account code.
    GridEspeciaisTable = GradeZebrada::criar(especiais, {QStringLiteral("Grupo"), QStringLiteral("Conta Categoria"), QString(),
                                               QString(), QString()},
                                   {2, 3, 4});
    // cellEntered, used for the hand cursor below, is only emitted while mouse tracking is on,
    // since no button is held.
    GridEspeciaisTable->setMouseTracking(true);
    auto *especiaisLayout = new QVBoxLayout(especiais);
    especiaisLayout->addWidget(explicacao);
    especiaisLayout->addWidget(GridEspeciaisTable, 1);
    paginas->addTab(especiais, QStringLiteral("Contas Especiais"));

    auto *menus = new QMenuBar(this);
    QMenu *menuPlano = menus->addMenu(QStringLiteral("Plano de Contas"));
    acNovoPlano = menuPlano->addAction(QStringLiteral("&Novo Plano de Contas"));
    acAlterarPlano = menuPlano->addAction(QStringLiteral("&Alterar Plano de Conta"));
    acExcluirPlano = menuPlano->addAction(QStringLiteral("&Excluir Plano de Conta"));
    acImportar = menuPlano->addAction(QStringLiteral("&Importar Plano de Contas"));
    acExportar = menuPlano->addAction(QStringLiteral("Exportar Plano de Contas"));
    acImprimirPlano = menuPlano->addAction(QStringLiteral("&Imprimir plano de contas atual"));
    acImprimirPlano->setVisible(false);
    menuPlano->addAction(QStringLiteral("&Fechar"), this, &QDialog::reject);
    QMenu *menuContas = menus->addMenu(QStringLiteral("Contas"));
    menuContas->addAction(acNovoItem);
    // Same effect as the toolbar's acNovoTitulo: natureza 0, which carregarContas shows in bold.
    menuContas->addAction(QStringLiteral("Novo Título"), this, [this] {
        if (criarConta(0, QString()))
            carregarContas();
    });
    acEditarItem = menuContas->addAction(QStringLiteral("Editar Item"));
    acExcluirConta = menuContas->addAction(QStringLiteral("Excluir Conta Selecionada"));

    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(CbPlanoConta);
    layout->addWidget(paginas, 1);
    layout->addLayout(botoes);
    resize(620, 560);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // activated fires only on the user's choice, not on setCurrentIndex, so code that changes the
    // selection itself must reload the accounts and the tab visibility.
    connect(CbPlanoConta, &QComboBox::activated, this, [this] {
        carregarContas();
        mostrarContasEspeciais();
    });
    // Deleting an account only applies to the account grid on tab 0.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int pagina) { acExcluirConta->setEnabled(pagina == 0); });
    connect(acNovoPlano, &QAction::triggered, this, &TFormCadPlanoContas::novoPlanoContas);
    connect(acAlterarPlano, &QAction::triggered, this, &TFormCadPlanoContas::editarPlanoConta);
    connect(acExcluirPlano, &QAction::triggered, this, &TFormCadPlanoContas::excluirPlanoContasAtual);
    connect(acImportar, &QAction::triggered, this, &TFormCadPlanoContas::importarPlanoContas);
    connect(acExportar, &QAction::triggered, this, &TFormCadPlanoContas::exportarPlanoContas);
    // Natureza 3 is an item; the title actions pass 0.
    connect(acNovoItem, &QAction::triggered, this, [this] {
        if (criarConta(3, QString()))
            carregarContas();
    });
    connect(acNovoTitulo, &QAction::triggered, this, [this] {
        if (criarConta(0, QString()))
            carregarContas();
    });
    connect(acEditarItem, &QAction::triggered, this, [this] {
        if (editarConta())
            carregarContas();
    });
    connect(GridTable, &QTableWidget::cellDoubleClicked, acEditarItem, &QAction::trigger);
    connect(acExcluirConta, &QAction::triggered, this, [this] { excluirContaSelecionada(true); });
    connect(GridEspeciaisTable, &QTableWidget::cellDoubleClicked, this, &TFormCadPlanoContas::escolherContaEspecial);
    // The hand over the account cell of an account row: that is where a click chooses.
    connect(GridEspeciaisTable, &QTableWidget::cellEntered, this, [this](int linha, int coluna) {
        // Column 3 is "0" on group rows, so only account rows in column 1 get the hand.
        const bool conta = coluna == 1 && GradeZebrada::celula(GridEspeciaisTable, linha, 3) != QLatin1String("0");
        GridEspeciaisTable->viewport()->setCursor(conta ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    // A failed load or no first chart leaves carregado false, and abrir then skips exec.
    if (!carregarPlanos(true))
        return;
    adicionarContasEspeciais();
    // Disabled when there is no chart to choose.
    CbPlanoConta->setEnabled(CbPlanoConta->count() > 0);
    carregado = true;
}

TFormCadPlanoContas::~TFormCadPlanoContas()
{
    if (FormCadPlanoContas == this)
        FormCadPlanoContas = nullptr;
}

// Modal: the window is deleted once exec returns, or right away when loading failed. Deleting it
// also clears FormCadPlanoContas through the destructor.
void TFormCadPlanoContas::abrir(QWidget *parent)
{
    auto *janela = new TFormCadPlanoContas(parent);
    FormCadPlanoContas = janela;
    if (janela->carregado)
        janela->exec();
    delete janela;
}

int TFormCadPlanoContas::idPlanoAtual() const
{
    // The chart id is kept as the item data string. With no current item the data is empty, which
    // gives 0 here.
    return KxUteis::ToInt(CbPlanoConta->currentData().toString());
}

QString TFormCadPlanoContas::nomePlanoAtual() const
{
    return CbPlanoConta->currentText();
}

bool TFormCadPlanoContas::carregarPlanos(bool selecionarPadrao)
{
    // The same list call, without a chart id, returns the charts instead of the accounts that
    // carregarContas asks for.
    TKxParams p = m_plano->listarPlanoContasGp(m_usuario);
    if (!ResultadoJanela::ok(m_plano->listarPlanoContas(p)))
        return false;
    // Index to select; it stays 0, the first chart, unless the default chart is found. For
    // example, with chart ids 4, 7, 9 and default 7, lembrado becomes 1.
    int lembrado = 0;
    {
        // Suppresses the combo's signals while clear and addItem move its index.
        const QSignalBlocker bloqueio(CbPlanoConta);
        CbPlanoConta->clear();
        const QString padrao = QString::number(planoContasClass::planoPadraoEmpresa());
        for (; !m_plano->Eof(); m_plano->Next()) {
            const QString id = m_plano->AsString(QStringLiteral("ID_PLANOCONTA_PLC"));
            if (selecionarPadrao && id == padrao)
                lembrado = CbPlanoConta->count();
            CbPlanoConta->addItem(m_plano->AsString(QStringLiteral("ST_NOME_PLC")), id);
        }
    }
    // With no chart, the clerk is asked to name a first one. novoPlanoContas calls
    // carregarPlanos(false) again, which now finds the new chart, and its result becomes this
    // method's result.
    if (CbPlanoConta->count() == 0) {
        TFormSelPlanoContas::limparGrid(GridTable);
        return novoPlanoContas();
    }
    CbPlanoConta->setCurrentIndex(lembrado);
    carregarContas();
    // A single chart needs no selector.
    CbPlanoConta->setVisible(CbPlanoConta->count() > 1);
    mostrarContasEspeciais();
    return true;
}

// Clears the grid even when the listing fails, so a failed load shows no stale accounts from
// another chart.
void TFormCadPlanoContas::carregarContas()
{
    if (CbPlanoConta->currentIndex() < 0)
        return;
    TKxParams p = m_plano->listarPlanoContasGp(m_usuario);
    p.SetParam(QStringLiteral("ID_PLANOCONTAS_PLC"), QString::number(idPlanoAtual()));
    const bool ok = !ResultadoJanela::falhou(m_plano->listarPlanoContas(p));
    TFormSelPlanoContas::limparGrid(GridTable);
    for (; ok && !m_plano->Eof(); m_plano->Next()) {
        const QString conta = m_plano->AsString(QStringLiteral("ST_CONTAS_CONT"));
        const QString natureza = m_plano->AsString(QStringLiteral("FL_NATUREZA_CONT"));
        // Each account is indented four spaces per contarPontos of its code, then the code and its
        // description. Column 1 gets ST_ORDENACAO_CONT, which editarConta and
        // excluirContaSelecionada send back as their key.
        const int linha = GradeZebrada::adicionarLinha(GridTable, {QString(4 * planoContasClass::contarPontos(conta), QLatin1Char(' ')) + conta
                                       + QLatin1Char(' ') + m_plano->AsString(QStringLiteral("ST_DESCRICAO_CONT")),
                                   m_plano->AsString(QStringLiteral("ST_ORDENACAO_CONT")), natureza});
        // Natureza "0" rows are titles and are drawn in bold.
        if (natureza == QLatin1String("0"))
            GradeZebrada::negrito(GridTable, linha, 0);
    }
    if (GridTable->rowCount() > 0)
        GridTable->setCurrentCell(0, 0);
}

// Exact match only, and findText returns the first match when two charts share a name. Without a
// match the selection is left as it is. It does not fire activated, so callers reload afterwards.
void TFormCadPlanoContas::selecionarPlanoPorNome(const QString &nome)
{
    const int i = CbPlanoConta->findText(nome, Qt::MatchExactly);
    if (i >= 0)
        CbPlanoConta->setCurrentIndex(i);
}

// Cancel or a blank name returns false without saving. After saving, the charts are reloaded
// without preferring the default, and the new chart is then selected by name.
bool TFormCadPlanoContas::novoPlanoContas()
{
    const std::optional<QString> nome = Dialogs::instance().input(QStringLiteral("Novo Plano de Contas"),
                                                                  QStringLiteral("Digite um nome para o plano de contas"),
                                                                  QString());
    if (!nome || nome->trimmed().isEmpty())
        return false;
    TKxParams p = m_plano->gravarPlanoContasGp(m_usuario);
    p.SetParam(QStringLiteral("NOME"), *nome);
    if (!ResultadoJanela::ok(m_plano->gravarPlanoContas(p)))
        return false;
    carregarPlanos(false);
    selecionarPlanoPorNome(*nome);
    carregarContas();
    mostrarContasEspeciais();
    return true;
}

void TFormCadPlanoContas::editarPlanoConta()
{
    const QString atual = nomePlanoAtual();
    const std::optional<QString> nome = Dialogs::instance().input(
        QStringLiteral("Editar Plano de Contas"), QStringLiteral("Digite o novo nome para o plano de contas"), atual);
    if (!nome || nome->trimmed().isEmpty())
        return;
    // ST_NOME_PLC carries the old name and NOME the new one, with EDITAR set to "1" and the chart
    // id given.
    TKxParams p = m_plano->gravarPlanoContasGp(m_usuario);
    p.SetParam(QStringLiteral("ST_NOME_PLC"), atual);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    p.SetParam(QStringLiteral("EDITAR"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("NOME"), *nome);
    if (!ResultadoJanela::ok(m_plano->gravarPlanoContas(p)))
        return;
    carregarPlanos(false);
    selecionarPlanoPorNome(*nome);
    carregarContas();
    mostrarContasEspeciais();
}

// The default chart id is sent along with the chart. After deletion, carregarPlanos selects the
// first chart left, or asks for a new one when none is left.
void TFormCadPlanoContas::excluirPlanoContasAtual()
{
    TKxParams p = m_plano->excluirPlanoContasGp(m_usuario);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    p.SetParam(QStringLiteral("ST_NOME_PLC"), nomePlanoAtual());
    p.SetParam(QStringLiteral("PLANOPADRAO"), QString::number(planoContasClass::planoPadraoEmpresa()));
    if (!ResultadoJanela::ok(m_plano->excluirPlanoContas(p)))
        return;
    carregarPlanos(false);
    carregarContas();
}

// Reloads the shared account list of the default chart, then reloads the account selector if one
// is open, so both show the change.
void TFormCadPlanoContas::renovarCache()
{
    planoContasClass::renovarContasGlobal(nullptr, planoContasClass::planoPadraoEmpresa());
    if (FormSelPlanoContas)
        FormSelPlanoContas->carregarContas(-1);
}

// A given texto skips the prompt, which is how the import creates accounts without asking. It
// returns false on cancel, blank text or a failed save. On success it refreshes the cache but not
// the grid, so callers call carregarContas themselves.
bool TFormCadPlanoContas::criarConta(int natureza, const QString &texto)
{
    QString conta = texto;
    if (conta.isEmpty()) {
        const std::optional<QString> resposta = Dialogs::instance().input(
            QStringLiteral("Digite a conta"), QStringLiteral("Digite a conta (Ex. 1.1 INSS)"), QString());
        conta = resposta.value_or(QString());
    }
    if (conta.trimmed().isEmpty())
        return false;
    TKxParams p = m_plano->novaContaGp(m_usuario);
    p.SetParam(QStringLiteral("CONTA"), conta);
    p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QString::number(natureza));
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    if (!ResultadoJanela::ok(m_plano->novaConta(p)))
        return false;
    renovarCache();
    return true;
}

// Works only on tab 0 with a row selected. The prompt is prefilled with column 0 trimmed, which
// drops the indentation. An empty or unchanged answer returns false without saving.
bool TFormCadPlanoContas::editarConta()
{
    const int linha = GridTable->currentRow();
    if (paginas->currentIndex() != 0 || linha < 0)
        return false;
    const QString atual = GradeZebrada::celula(GridTable, linha, 0).trimmed();
    const std::optional<QString> nova = Dialogs::instance().input(
        QStringLiteral("Digite a nova conta para editar"), QStringLiteral("Digite a nova conta para editar (Ex. INSS)"), atual);
    if (!nova || nova->isEmpty() || *nova == atual)
        return false;
    TKxParams p = m_plano->alterarContaGp(m_usuario);
    p.SetParam(QStringLiteral("ST_CONTAS_CONT"), GradeZebrada::celula(GridTable, linha, 1));
    p.SetParam(QStringLiteral("CONTA"), *nova);
    // The edit always saves the account with natureza 3.
    p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QStringLiteral("3"));
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    if (!ResultadoJanela::ok(m_plano->alterarConta(p)))
        return false;
    renovarCache();
    return true;
}

// confirmar false skips the question. The grid is reloaded before the cache, both only after a
// successful delete.
void TFormCadPlanoContas::excluirContaSelecionada(bool confirmar)
{
    const int linha = GridTable->currentRow();
    if (linha < 0)
        return;
    const QString atual = GradeZebrada::celula(GridTable, linha, 0).trimmed();
    if (confirmar && !okCancelar(QStringLiteral("Tem certeza que deseja exclui esta conta categoria? (") + atual + QLatin1Char(')')))
        return;
    TKxParams p = m_plano->excluirContaGp(m_usuario);
    p.SetParam(QStringLiteral("ST_ORDENACAO_CONT"), GradeZebrada::celula(GridTable, linha, 1));
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    p.SetParam(QStringLiteral("ST_DESCRICAO_CONT"), atual);
    if (!ResultadoJanela::ok(m_plano->excluirConta(p)))
        return;
    carregarContas();
    renovarCache();
}

// The file is read as Windows-1252 and split on CRLF, LF or CR line endings. The replace question
// is asked only after the file opens, and the current chart is emptied only after Ok.
bool TFormCadPlanoContas::importarPlanoContas()
{
    const QString arquivo = Dialogs::instance().openFileName(QStringLiteral("Importar Plano de Contas"), Paths::programDir(),
                                                             QStringLiteral("txt (*.txt);;* (*)"));
    if (arquivo.isEmpty())
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::warning(QStringLiteral("Impossível abrir o arquivo ") + arquivo);
        return false;
    }
    const QStringList linhas = Win1252::toUnicode(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!okCancelar(QStringLiteral("Deseja substituir o plano de contas atual?")))
        return false;
    TKxParams p = m_plano->limparPlanoContasGp(m_usuario);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoAtual()));
    p.SetParam(QStringLiteral("ST_NOME_PLC"), nomePlanoAtual());
    p.SetParam(QStringLiteral("PLANOPADRAO"), QString::number(planoContasClass::planoPadraoEmpresa()));
    if (!ResultadoJanela::ok(m_plano->limparPlanoContas(p)))
        return false;
    TFormSelPlanoContas::limparGrid(GridTable);
    int importadas = 0, falhas = 0;
    for (const QString &linha : linhas) {
        const QString conta = linha.trimmed();
        if (conta.isEmpty())
            continue;
        // A trailing '*' marks a title. For example, "1 RECEITAS*" becomes a title named "1
        // RECEITAS" with natureza 0, while "1.1 Aluguel" becomes an item with natureza 3. Each
        // line is counted as imported or failed.
        const bool ok = conta.endsWith(QLatin1Char('*')) ? criarConta(0, conta.chopped(1)) : criarConta(3, conta);
        ++(ok ? importadas : falhas);
    }
    Dialogs::warning(QString::number(importadas) + QStringLiteral(" contas foram importadas com sucesso.\r\n")
                     + QString::number(falhas) + QStringLiteral(" Falharam."));
    carregarContas();
    // The special accounts named accounts of the chart just replaced.
    for (const ContaEspecial &c : ContasEspeciais) {
        if (!c.configuracao)
            continue;
        TEmpresa empresa;
        TKxParams ler = empresa.lerConfiguracaoGp(m_usuario);
        ler.SetParam(QStringLiteral("ST_NOME_CONF"), QLatin1String(c.configuracao));
        if (Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(ler)).isEmpty())
            continue;
        TKxParams excluir = empresa.excluirConfiguracaoGp();
        excluir.SetParam(QStringLiteral("ST_NOME_CONF"), QLatin1String(c.configuracao));
        empresa.excluirConfiguracao(excluir);
    }
    TFormSelPlanoContas::limparGrid(GridEspeciaisTable);
    adicionarContasEspeciais();
    return true;
}

// The file name goes to exportarPlanoContas without its extension; the returned text is shown to
// the clerk, and an empty one is reported as an error.
void TFormCadPlanoContas::exportarPlanoContas()
{
    QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("Exportar Plano de Contas"), Paths::programDir(),
                                                       QStringLiteral("txt (*.txt)"));
    QString mensagem;
    if (!arquivo.isEmpty()) {
        // The export adds the extension itself: a name chosen with it would get two.
        if (arquivo.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            arquivo.chop(4);
        mensagem = m_plano->exportarPlanoContas(idPlanoAtual(), arquivo);
    }
    Dialogs::information(mensagem.isEmpty() ? QStringLiteral("Erro ao salvar.") : mensagem);
}

// Group rows get natureza 0 and account rows 3. Row 1 is selected because row 0 is the first group
// heading.
void TFormCadPlanoContas::adicionarContasEspeciais()
{
    for (const ContaEspecial &c : ContasEspeciais)
        criarContasEspeciais(c.configuracao ? QLatin1String(c.configuracao) : QString(), QString::fromUtf8(c.legenda),
                             c.configuracao ? 3 : 0);
    if (GridEspeciaisTable->rowCount() > 1)
        GridEspeciaisTable->setCurrentCell(1, 0);
}

// A group row holds only its legend and natureza. An account row indents the legend and shows
// "code description" for a saved setting, or the placeholder text when there is none.
void TFormCadPlanoContas::criarContasEspeciais(const QString &configuracao, const QString &legenda, int natureza)
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    if (configuracao.isEmpty()) {
        GradeZebrada::adicionarLinha(GridEspeciaisTable, {legenda, QString(), QString(), QString::number(natureza), QString()});
    } else {
        TEmpresa empresa;
        TKxParams p = empresa.lerConfiguracaoGp(m_usuario);
        p.SetParam(QStringLiteral("ST_NOME_CONF"), configuracao);
        const QString valor = Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(p));
        const QString conta = valor.isEmpty() ? CliqueParaSelecionar : valor + QLatin1Char(' ') + seletor.descricaoConta(valor);
        GradeZebrada::adicionarLinha(GridEspeciaisTable,
                       {QStringLiteral("   ") + legenda, conta, configuracao, QString::number(natureza), valor});
    }
    QTableWidgetItem *item = GridEspeciaisTable->item(GridEspeciaisTable->rowCount() - 1, 1);
    // Placeholder cells are drawn in dark red and everything else in dark blue, including the
    // empty cell of a group row. The item exists because the row was just added.
    item->setForeground(item->text() == CliqueParaSelecionar ? QColor(Qt::darkRed) : QColor(Qt::darkBlue));
}

// Making the row current is needed because gravarContasEspeciais reads the current row rather than
// a parameter.
void TFormCadPlanoContas::escolherContaEspecial(int linha)
{
    GridEspeciaisTable->setCurrentCell(linha, 0);
    // Changing a set row first needs an explicit Yes, and No is the default button; a row still
    // showing the placeholder is not asked.
    if (GradeZebrada::celula(GridEspeciaisTable, linha, 1) != CliqueParaSelecionar
        && Dialogs::instance().message(QString(),
                                       QStringLiteral("Alterando a apropriação desta conta, todas as movimentações\r\n"
                                                      "que a utlizam serão modificadas. Deseja continar?"),
                                       Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No, Dialogs::No)
               != Dialogs::Yes)
        return;
    if (GradeZebrada::celula(GridEspeciaisTable, linha, 3) == QLatin1String("0"))
        return;
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    // Opens the account selector with -1. Only a choice made there updates the shown text and the
    // bare code in column 4.
    if (seletor.selecionarConta(-1)) {
        GridEspeciaisTable->item(linha, 1)->setText(seletor.contaSelecionada + QLatin1Char(' ') + seletor.descricaoSelecionada);
        GridEspeciaisTable->item(linha, 1)->setForeground(QColor(Qt::darkBlue));
        GridEspeciaisTable->item(linha, 4)->setText(seletor.contaSelecionada);
    }
    // Runs even when the selection was cancelled. It then saves the code already in column 4, or
    // nothing if the row still shows the placeholder.
    gravarContasEspeciais();
}

// Skips group rows and unset rows. Otherwise it writes the code as the setting's value, then gives
// the row's product the same account in the default chart, not in the chart being shown.
void TFormCadPlanoContas::gravarContasEspeciais()
{
    const int linha = GridEspeciaisTable->currentRow();
    if (linha < 0 || GradeZebrada::celula(GridEspeciaisTable, linha, 3) == QLatin1String("0")
        || GradeZebrada::celula(GridEspeciaisTable, linha, 1) == CliqueParaSelecionar)
        return;
    const QString configuracao = GradeZebrada::celula(GridEspeciaisTable, linha, 2);
    const QString conta = GradeZebrada::celula(GridEspeciaisTable, linha, 4).trimmed();
    TEmpresa empresa;
    TKxParams gravar = empresa.gravarConfiguracaoGp();
    gravar.SetParam(QStringLiteral("ST_NOME_CONF"), configuracao);
    gravar.SetParam(QStringLiteral("ST_VALOR_CONF"), conta);
    empresa.gravarConfiguracao(gravar);
    TCobranca cobranca;
    TKxParams p = cobranca.alterarContaProdutoGp(m_usuario);
    p.SetParam(QStringLiteral("ST_CONTAS_CONT"), conta);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(planoContasClass::planoPadraoEmpresa()));
    p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), produtoDaConfiguracao(configuracao));
    // Only this second call has its result checked, and an error appears in an error box.
    ResultadoJanela::ok(cobranca.alterarContaProduto(p), ResultadoJanela::Caixa::Erro);
}

// Tab 1 is shown only when the selected chart is the default. For example, with default 7,
// selecting chart 7 shows it and chart 4 hides it; with no chart (id 0) it stays hidden.
void TFormCadPlanoContas::mostrarContasEspeciais()
{
    paginas->setTabVisible(1, idPlanoAtual() != 0 && idPlanoAtual() == planoContasClass::planoPadraoEmpresa());
}

// Every close passes through here, whether by Fechar, the menu or the window. With exactly one
// chart, its id is saved as the idPlanodeContas setting, and the global company is reloaded by its
// own id so it reads the new value.
void TFormCadPlanoContas::done(int r)
{
    // A single chart is the default chart, whatever the setting said.
    if (CbPlanoConta->count() == 1) {
        TEmpresa empresa;
        TKxParams p = empresa.gravarConfiguracaoGp();
        p.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("idPlanodeContas"));
        p.SetParam(QStringLiteral("ST_VALOR_CONF"), CbPlanoConta->itemData(0).toString());
        empresa.gravarConfiguracao(p);
        if (empresaGlobal)
            empresaGlobal->carregarEmpresa(empresaGlobal->idEmpresa());
    }
    QDialog::done(r);
}
