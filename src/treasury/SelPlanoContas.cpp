/*
 * Implements the account picker: a tree page filled from the shared chart lines in contasGlobal, a
 * search page filled by a query on the description, and the accessor for the one shared instance.
 * Typing in EdBusca arms a one-second timer whose timeout reloads, and carregarContas picks the
 * page by whether the box holds text. selecionar accepts only rows that are not titles.
 * selecionarConta runs the dialog modally, then reads the code and description back out of the
 * chosen row's text with formatoLinha. Closing clears the search box, so the next opening starts
 * on the tree.
 */
#include "SelPlanoContas.h"

#include "EmpresaClass.h"
#include "GradeZebrada.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "PlanoContasClass.h"
#include "ResultadoJanela.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// Set by seletorContas on first use when nothing has set it yet.
TFormSelPlanoContas *FormSelPlanoContas = nullptr;

namespace {

// Column indices shared by both grids and by the row helpers below.
enum Coluna { ColConta = 0, ColNatureza = 1, ColOrdenacao = 2 };

// A code and a description in a row's text. The code may start with 0 ("0.1"):
// a chart may hold such accounts, and the one chosen is the one returned.
const QRegularExpression &formatoLinha()
{
    // Built once. The match is not anchored, so a row's leading indentation is skipped. For "
    // 1.2 Aluguel", captured(1) is "1.2" and captured(3) is " Aluguel", which selecionarConta
    // trims.
    static const QRegularExpression formato(QStringLiteral(
        "([0-9]{1,}(\\.[0-9]{1,5}){0,9})"
        "([ ]{1}[0-9 \\-éÉíÍóÓúÚàÀèÈìÌòÒùÙâÂêÊîÎôÔûÛäÄëËãÃïÏöÖõÕüÜçÇñÑáÁa-zA-z-\\.]{1,124})"));
    return formato;
}

QString natureza(const QTableWidget *grade)
{
    // Empty text when there is no current row or the row has no nature cell.
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, ColNatureza))
        return QString();
    return grade->item(linha, ColNatureza)->text();
}

bool titulo(const QTableWidget *grade)
{
    // A title is an account of nature 0, the same test adicionarLinha uses for bold. Having no
    // current row counts as a title too, so nothing is picked.
    return grade->currentRow() < 0 || KxUteis::ToInt(natureza(grade)) == 0;
}

} // namespace

TFormSelPlanoContas &planoContasClass::seletorContas()
{
    // Creates the picker without a parent and reuses it on every later call.
    if (!FormSelPlanoContas)
        FormSelPlanoContas = new TFormSelPlanoContas;
    return *FormSelPlanoContas;
}

int planoContasClass::planoPadraoEmpresa()
{
    // Falls back to 0 while no company is loaded.
    return empresaGlobal ? empresaGlobal->idPlanoContas : 0;
}

TFormSelPlanoContas::TFormSelPlanoContas(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selecionar Plano de Contas"));
    auto *aviso = new QLabel(QStringLiteral("Selecione uma conta (categoria), \"despesas\"(-) e \"receitas\"(+) referem-se "
                                            "sempre a empresa. Para adicionar uma conta entre em  Cadastro -> Plano de contas."),
                             this);
    aviso->setWordWrap(true);
    EdBusca = new QLineEdit(this);
    EdBusca->setToolTip(QStringLiteral("Busca: digite a descrição da conta."));
    paginas = new QTabWidget(this);
    GridTable = novaGrade();
    paginas->addTab(GridTable, QStringLiteral("Árvore de contas"));
    auto *busca = new QWidget(this);
    auto *buscaLayout = new QVBoxLayout(busca);
    buscaLayout->addWidget(new QLabel(QStringLiteral("Use a caixa de texto acima para buscar."), busca));
    GridBuscaTable = novaGrade();
    buscaLayout->addWidget(GridBuscaTable, 1);
    paginas->addTab(busca, QStringLiteral("Busca "));

    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btSelecionar->setDefault(true);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setAutoDefault(false);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btImprimir->setAutoDefault(false);
    btImprimir->hide();
    // Fires one second after the first edit that found it idle. Keystrokes during that second do
    // not restart it.
    Timer = new QTimer(this);
    Timer->setInterval(1000);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btImprimir);
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(aviso);
    layout->addWidget(EdBusca);
    layout->addWidget(paginas, 1);
    layout->addLayout(botoes);
    resize(520, 520);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Searching waits for a pause in the typing.
    connect(EdBusca, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (!texto.trimmed().isEmpty() && !Timer->isActive())
            Timer->start();
    });
    connect(Timer, &QTimer::timeout, this, [this] {
        // Reloads with no nature filter, then stops the repeating timer so it runs once per edit.
        carregarContas(-1);
        Timer->stop();
    });
    // Enter in the search box only moves focus to Selecionar; a second Enter then presses it as
    // the default button.
    connect(EdBusca, &QLineEdit::returnPressed, btSelecionar, qOverload<>(&QWidget::setFocus));
    connect(btSelecionar, &QPushButton::clicked, this, &TFormSelPlanoContas::selecionar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (QTableWidget *grade : {GridTable, GridBuscaTable})
        connect(grade, &QTableWidget::cellDoubleClicked, this, &TFormSelPlanoContas::selecionar);

    // The search box is empty here, so the first load fills the tree.
    carregarContas(-1);
}

QTableWidget *TFormSelPlanoContas::novaGrade()
{
    // The same three columns serve both the tree and the search grid.
    QTableWidget *grade = GradeZebrada::criar(this, {QStringLiteral("Conta"), QStringLiteral("Natureza"), QStringLiteral("Ordenação")},
                                              {ColNatureza, ColOrdenacao});
    grade->setShowGrid(false);
    return grade;
}

QTableWidget *TFormSelPlanoContas::gradeAtiva() const
{
    // Page 1 is a container holding GridBuscaTable, so any index other than 0 means the search
    // grid.
    return paginas->currentIndex() == 0 ? GridTable : GridBuscaTable;
}

void TFormSelPlanoContas::limparGrid(QTableWidget *view)
{
    for (int i = view->rowCount() - 1; i >= 0; --i)
        view->removeRow(i);
}

void TFormSelPlanoContas::adicionarLinha(QTableWidget *grade, const QString &conta, const QString &descricao,
                                         const QString &natureza, const QString &ordenacao, int nivelExtra)
{
    const int linha = grade->rowCount();
    // Indents 4 spaces for each level contarPontos reports, plus nivelExtra. A level-2 code gets 8
    // spaces on the tree and 12 in search, where nivelExtra is 1.
    const QString texto = QString(4 * (planoContasClass::contarPontos(conta) + nivelExtra), QLatin1Char(' ')) + conta
                          + QLatin1Char(' ') + descricao;
    GradeZebrada::adicionarLinha(grade, {texto, natureza, ordenacao});
    // Titles (nature 0) are bolded, matching what titulo refuses.
    if (KxUteis::ToInt(natureza) == 0)
        GradeZebrada::negrito(grade, linha, ColConta);
}

bool TFormSelPlanoContas::carregarContas(int natureza)
{
    // a load reads the search text as it is now: a search still waiting for the
    // pause in the typing has nothing left to do
    Timer->stop();
    const QString t = QString::number(planoContasClass::planoPadraoEmpresa());
    // Without a default chart it returns early, leaving the grids and idPlanoContasAtual as they
    // were.
    if (KxUteis::ToInt(t) == 0)
        return false;
    QTableWidget *grade;
    // Any non-blank search text routes the load to the search page and switches to it.
    if (!EdBusca->text().trimmed().isEmpty()) {
        paginas->setCurrentIndex(1);
        grade = GridBuscaTable;
        TPlanoContasClass plano;
        TKxParams p = plano.listarPlanoContasGp(nullptr);
        p.SetParam(QStringLiteral("ID_PLANOCONTAS_PLC"), t);
        p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QString::number(natureza));
        p.SetParam(QStringLiteral("ST_DESCRICAO_CONT"), EdBusca->text());
        // On failure the grid is still cleared and left empty, yet the load returns true.
        const bool ok = !ResultadoJanela::falhou(plano.listarPlanoContas(p));
        limparGrid(grade);
        for (; ok && !plano.Eof(); plano.Next())
            adicionarLinha(grade, plano.AsString(QStringLiteral("ST_CONTAS_CONT")),
                           plano.AsString(QStringLiteral("ST_DESCRICAO_CONT")),
                           plano.AsString(QStringLiteral("FL_NATUREZA_CONT")),
                           plano.AsString(QStringLiteral("ST_ORDENACAO_CONT")), 1);
    } else {
        paginas->setCurrentIndex(0);
        grade = GridTable;
        limparGrid(grade);
        // The shared chart lines are built from chart t only when none exist yet; later loads
        // reuse them.
        if (!contasGlobal)
            planoContasClass::renovarContasGlobal(nullptr, KxUteis::ToInt(t));
        for (const QString &linha : std::as_const(*contasGlobal)) {
            const auto campo = [&linha](const char *nome) { return TContas::campo(linha, QLatin1String(nome)); };
            adicionarLinha(grade, campo("ST_CONTAS_CONT"), campo("ST_DESCRICAO_CONT"), campo("FL_NATUREZA_CONT"),
                           campo("ST_ORDENACAO_CONT"), 0);
        }
    }
    // Focuses the first row so selecionar and selecionarConta have a current row.
    if (grade->rowCount() > 0)
        grade->setCurrentCell(0, ColConta);
    idPlanoContasAtual = t;
    return true;
}

void TFormSelPlanoContas::selecionar()
{
    // An empty search page ignores Selecionar and double-clicks.
    if (paginas->currentIndex() == 1 && GridBuscaTable->rowCount() == 0)
        return;
    // A title row leaves the dialog open.
    if (!titulo(gradeAtiva()))
        accept();
}

bool TFormSelPlanoContas::selecionarConta(int)
{
    if (exec() != QDialog::Accepted)
        return false;
    // Returns false when an accepted dialog has title rows focused in both grids.
    if (titulo(GridTable) && titulo(GridBuscaTable))
        return false;
    const QTableWidget *grade = gradeAtiva();
    const QTableWidgetItem *item = grade->currentRow() >= 0 ? grade->item(grade->currentRow(), ColConta) : nullptr;
    // With no current item the empty text fails to match, so both results come out empty while the
    // method still returns true.
    const QRegularExpressionMatch m = formatoLinha().match(item ? item->text() : QString());
    contaSelecionada = m.hasMatch() ? m.captured(1) : QString();
    descricaoSelecionada = m.hasMatch() ? m.captured(3).trimmed() : QString();
    EdBusca->clear();
    return true;
}

QString TFormSelPlanoContas::descricaoConta(const QString &codigo)
{
    // Overwrites idPlanoContasAtual with the default chart id before querying.
    idPlanoContasAtual = QString::number(planoContasClass::planoPadraoEmpresa());
    TPlanoContasClass plano;
    TKxParams p = plano.descricaoContaGp(nullptr);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), idPlanoContasAtual);
    p.SetParam(QStringLiteral("ST_CONTAS_CONT"), codigo);
    // Empty when the query fails, yields no result set, or finds no row for the code.
    if (ResultadoJanela::falhou(plano.descricaoConta(p)) || !plano.HasResult() || plano.Eof())
        return QString();
    return plano.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed();
}

void TFormSelPlanoContas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts with focus in the search box, the search grid empty and the tree page in
    // front.
    EdBusca->setFocus();
    limparGrid(GridBuscaTable);
    paginas->setCurrentIndex(0);
}

void TFormSelPlanoContas::done(int r)
{
    // Signals are blocked so clearing the box sends no textChanged to the search handler.
    EdBusca->blockSignals(true);
    EdBusca->clear();
    EdBusca->blockSignals(false);
    QDialog::done(r);
}
