/*
 * Entry dialog for one income or expense posting ("Lançamento"), spread over three pages: main
 * fields, a tax-withholding grid, and recurrence. The constructor builds every widget and connects
 * the field rules. These rules keep the shared FormMovRateio split tables (account,
 * product/project, department) in step with the account field and the two cost-centre combos.
 * abrirRateio reads those tables back after the split dialog closes. The flags editando,
 * somenteLeitura, modoRetencao, ignorarMudancaConta and carregandoRateio are read by the handlers
 * to choose what is visible and whether a change should rebuild a split. Values are kept signed by
 * nature: expenses negative, income positive.
 */
#include "CadDespesas.h"
#include "CadDespesasTextos.h"

#include "CampoData.h"
#include "Clock.h"
#include "DelegadoData.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "MovRateio.h"
#include "ReDararoraraThread.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "SelPlanoContas.h"
#include "TesourariaClass.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The destructor clears it only while it still points at the instance being destroyed.
TFormCadDespesas *FormCadDespesas = nullptr;

// Marker placed in the cost-centre combos and the account description when a split has two or more
// lines. Several handlers compare against it to tell that a field stands for a split rather than
// for one choice.
const QString TFormCadDespesas::MaisDeUmItem = QStringLiteral("Mais de um item selecionado.");

using namespace CadDespesasTextos;

namespace {

// despesa() tests index 1, so the order in which these two are added to CbNatureza matters.
const QString Despesa = QStringLiteral("2. Despesa");
const QString Receita = QStringLiteral("1. Receita");

} // namespace

TFormCadDespesas::TFormCadDespesas(QWidget *parent, TDadosSeguranca *usuario, int idEmpresa)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_idEmpresa(idEmpresa),
      m_tesouraria(new TTesourariaClass)
{
    setWindowTitle(QStringLiteral("Lançamento"));
    // A size of 0 skips setMaxLength and keeps QLineEdit's default limit.
    const auto linha = [this](int tamanho) {
        auto *e = new QLineEdit(this);
        if (tamanho)
            e->setMaxLength(tamanho);
        return e;
    };
    const auto botao = [this](const QString &t) {
        auto *b = new QPushButton(t, this);
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        return b;
    };

    // Principal
    TabPrincipal = new QWidget;
    CbNatureza = new QComboBox(TabPrincipal);
    CbNatureza->addItems({Receita, Despesa});
    // The dialog starts as an expense.
    CbNatureza->setCurrentIndex(1);
    EdVencimento = new CampoData(TabPrincipal);
    EdConta = linha(15);
    btSelConta = botao(QStringLiteral("..."));
    btRateioConta = botao(QStringLiteral("+"));
    EdDescricaoConta = linha(200);
    EdDescricaoConta->setEnabled(false);
    // money is never cut: the field takes any amount the column holds
    EdValor = linha(0);
    // The filter limits typed characters in the value field to digits, comma and minus.
    EdValor->installEventFilter(this);
    EdTotal = linha(0);
    EdTotal->setReadOnly(true);
    SpParcelas = new QSpinBox(this);
    // Periodicity later forces this to 1 and disables it.
    SpParcelas->setRange(1, 1000);
    EdHistorico = linha(200);
    EdDocumento = linha(100);
    EdFavorecido = linha(0);
    // Typing in the payee field opens the supplier picker instead of editing the text, see
    // eventFilter.
    EdFavorecido->installEventFilter(this);
    btFavorecido = botao(QStringLiteral("..."));
    CbCCProduto = new QComboBox(this);
    CbCCDepartamento = new QComboBox(this);
    for (QComboBox *c : {CbCCProduto, CbCCDepartamento}) {
        // room for "Mais de um item selecionado."
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // 28 is the length of the marker "Mais de um item selecionado.".
        c->setMinimumContentsLength(28);
    }
    btCCProduto = botao(QStringLiteral("+"));
    btCCDepartamento = botao(QStringLiteral("+"));
    CbContaBanco = new QComboBox(this);
    EdComplemento = linha(200);
    lbComplemento = new QLabel(QStringLiteral("Complemento"), this);
    cbLiquidarPrimeira = new QCheckBox(QStringLiteral("Liquidar a primeira parcela"), this);
    lbAviso = new QLabel(QStringLiteral("Lançamentos liquidados não podem ser alterados!"), this);
    lbAviso->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    auto *icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    icone->setObjectName(QStringLiteral("iconeAviso"));

    auto *form = new QGridLayout(TabPrincipal);
    int r = 0;
    // Captures r by reference, so each call writes into whatever row r holds at that moment: the
    // label goes in coluna and the widget next to it.
    const auto par = [&](const QString &rotulo, QWidget *w, int coluna, int span = 1) {
        form->addWidget(new QLabel(rotulo, TabPrincipal), r, coluna);
        form->addWidget(w, r, coluna + 1, 1, span);
    };
    par(QStringLiteral("Natureza"), CbNatureza, 0);
    par(QStringLiteral("Vencimento*"), EdVencimento, 2);
    ++r;
    auto *conta = new QHBoxLayout;
    conta->addWidget(EdConta);
    conta->addWidget(btSelConta);
    conta->addWidget(btRateioConta);
    form->addWidget(new QLabel(QStringLiteral("Conta (categoria)*"), TabPrincipal), r, 0);
    form->addLayout(conta, r, 1);
    par(QStringLiteral("Descrição da Conta*"), EdDescricaoConta, 2);
    ++r;
    par(QStringLiteral("Valor*"), EdValor, 0);
    auto *total = new QHBoxLayout;
    total->addWidget(EdTotal);
    total->addWidget(new QLabel(QStringLiteral("Parcelas"), TabPrincipal));
    total->addWidget(SpParcelas);
    auto *painelTotal = new QWidget(TabPrincipal);
    painelTotal->setObjectName(QStringLiteral("painelParcelas"));
    painelTotal->setLayout(total);
    total->setContentsMargins(0, 0, 0, 0);
    auto *lbTotal = new QLabel(QStringLiteral("Total"), TabPrincipal);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    form->addWidget(lbTotal, r, 2);
    form->addWidget(painelTotal, r, 3);
    ++r;
    par(QStringLiteral("Histórico*"), EdHistorico, 0, 3);
    ++r;
    par(QStringLiteral("Nº Doc"), EdDocumento, 0);
    auto *favorecido = new QHBoxLayout;
    favorecido->addWidget(EdFavorecido);
    favorecido->addWidget(btFavorecido);
    auto *lbFavorecido = new QLabel(QStringLiteral("Favorecido*"), TabPrincipal);
    lbFavorecido->setObjectName(QStringLiteral("lbFavorecido"));
    form->addWidget(lbFavorecido, r, 2);
    form->addLayout(favorecido, r, 3);
    ++r;
    auto *prod = new QHBoxLayout;
    prod->addWidget(CbCCProduto, 1);
    prod->addWidget(btCCProduto);
    auto *dep = new QHBoxLayout;
    dep->addWidget(CbCCDepartamento, 1);
    dep->addWidget(btCCDepartamento);
    form->addWidget(new QLabel(QStringLiteral("CC Produto/Projeto*"), TabPrincipal), r, 0);
    form->addLayout(prod, r, 1);
    form->addWidget(new QLabel(QStringLiteral("CC Departamento*"), TabPrincipal), r, 2);
    form->addLayout(dep, r, 3);
    ++r;
    par(QStringLiteral("Conta Banco*"), CbContaBanco, 0);
    form->addWidget(lbComplemento, r, 2);
    form->addWidget(EdComplemento, r, 3);
    ++r;
    form->addWidget(cbLiquidarPrimeira, r, 0, 1, 2);
    auto *aviso = new QHBoxLayout;
    aviso->addWidget(icone);
    aviso->addWidget(lbAviso, 1);
    form->addLayout(aviso, r, 2, 1, 2);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    // Retenção
    TabRetencao = new QWidget;
    GradeRetencao = new QTableWidget(0, NumColRet, TabRetencao);
    GradeRetencao->setHorizontalHeaderLabels(
        {QStringLiteral("Vencimento"), QStringLiteral("Imposto"), QStringLiteral("Id_Imposto"),
         QStringLiteral("IdFavorecido"), QStringLiteral("Aliquota"), QStringLiteral("Valor Retido"),
         QStringLiteral("Abat. Sub. Empreitada"), QStringLiteral("Abat. Materias"), QStringLiteral("Abat. Mão De Obra"),
         QStringLiteral("Base De Calculo"), QStringLiteral("Complemento"), QString(), QStringLiteral("..."), QString()});
    // Ids, rate and status stay in hidden columns, where ret() still reads them.
    for (int c : {RetIdImposto, RetIdFavorecido, RetAliquota, RetId, RetStatus})
        GradeRetencao->setColumnHidden(c, true);
    GradeRetencao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GradeRetencao->horizontalHeader()->setSectionResizeMode(RetImposto, QHeaderView::Interactive);
    GradeRetencao->setColumnWidth(RetImposto, 140);
    GradeRetencao->verticalHeader()->hide();
    // a settled row is kept from editing by its cells' flags
    GradeRetencao->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // On a date the delegate rejects, the cursor is put back on that vencimento cell and an error
    // names the row and the typed text.
    auto *delegadoDatas = new DelegadoData(GradeRetencao);
    GradeRetencao->setItemDelegateForColumn(RetVencimento, delegadoDatas);
    connect(delegadoDatas, &DelegadoData::dataInvalida, this, [this](const QModelIndex &onde, const QString &texto) {
        GradeRetencao->setCurrentCell(onde.row(), RetVencimento);
        Dialogs::error(vencimentoInvalido(onde.row(), texto));
    });
    GradeRetencao->horizontalHeader()->setStretchLastSection(true);
    EdTotalNF = linha(0);
    EdTotalNF->setEnabled(false);
    lbVerifique = new QLabel(QStringLiteral("Verifique o valor do imposto!"), TabRetencao);
    lbVerifique->setStyleSheet(QStringLiteral("color: red"));
    lbVerifique->hide();
    btCalcularRetido = new QPushButton(QStringLiteral("Calcular valor retido"), TabRetencao);
    btCalcularRetido->hide();
    cbLiquidarRetencoes = new QCheckBox(QStringLiteral("Liquidar as retenções"), TabRetencao);
    btExcluirRetencao = new QPushButton(QStringLiteral("Excluir &Selecionada"), TabRetencao);
    btCadImposto = new QPushButton(QStringLiteral("Cadastro de &Imposto"), TabRetencao);
    for (QPushButton *b : {btCalcularRetido, btExcluirRetencao, btCadImposto})
        b->setAutoDefault(false);
    auto *lr = new QVBoxLayout(TabRetencao);
    lr->addWidget(new QLabel(
        QStringLiteral("Valor da nota fiscal deve ser cadastrada com o abatimento do imposto retido."), TabRetencao));
    lr->addWidget(GradeRetencao);
    auto *pr = new QHBoxLayout;
    pr->addWidget(new QLabel(QStringLiteral("Total da Nota Fiscal R$"), TabRetencao));
    pr->addWidget(EdTotalNF);
    pr->addWidget(lbVerifique);
    pr->addWidget(btCalcularRetido);
    pr->addStretch();
    lr->addLayout(pr);
    auto *br = new QHBoxLayout;
    br->addWidget(cbLiquidarRetencoes);
    br->addStretch();
    br->addWidget(btExcluirRetencao);
    br->addWidget(btCadImposto);
    lr->addLayout(br);

    // Periodicidade
    TabPeriodicidade = new QWidget;
    RgPeriodicidade = new QButtonGroup(this);
    auto *grupo = new QGridLayout;
    const QStringList periodos{QStringLiteral("Nenhuma"),    QStringLiteral("Mensal"),    QStringLiteral("Bimestral"),
                               QStringLiteral("Trimestral"), QStringLiteral("Semestral"), QStringLiteral("Anual")};
    for (int i = 0; i < periodos.size(); ++i) {
        auto *b = new QRadioButton(periodos.at(i), TabPeriodicidade);
        RgPeriodicidade->addButton(b, i);
        grupo->addWidget(b, i % 3, i / 3);
    }
    // Checking id 0 ("Nenhuma") makes periodo() start at 0, no recurrence.
    RgPeriodicidade->button(0)->setChecked(true);
    EdInicio = new CampoData(TabPeriodicidade);
    EdInicio->setEnabled(false);
    // The start date begins as today and afterwards copies the due date whenever that field is
    // finished.
    EdInicio->setData(Clock::today());
    EdFinal = new CampoData(TabPeriodicidade);
    EdFinal->setEnabled(false);
    lbPeriodicidade = new QLabel(QStringLiteral("Com a opção de periodicidade ativa, o número máximo de parcelas é 1 e "
                                                "a retenção fica dasabilitada"),
                                 TabPeriodicidade);
    lbPeriodicidade->setWordWrap(true);
    lbPeriodicidade->hide();
    auto *lpq = new QVBoxLayout(TabPeriodicidade);
    auto *caixaPeriodo = new QLabel(QStringLiteral("Periodicidade"), TabPeriodicidade);
    lpq->addWidget(caixaPeriodo);
    lpq->addLayout(grupo);
    auto *datas = new QFormLayout;
    datas->addRow(QStringLiteral("Inicio*"), EdInicio);
    datas->addRow(QStringLiteral("Final"), EdFinal);
    lpq->addLayout(datas);
    lpq->addWidget(lbPeriodicidade);
    lpq->addStretch();

    paginas = new QTabWidget(this);
    paginas->addTab(TabPrincipal, QStringLiteral("Principal"));
    paginas->addTab(TabRetencao, QStringLiteral("Retenção"));
    paginas->addTab(TabPeriodicidade, QStringLiteral("Periodicidade"));

    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    for (QPushButton *b : {btCancelar, btSalvar, btExcluir})
        b->setAutoDefault(false);
    cbCadastrarOutro = new QCheckBox(QStringLiteral("Após gravar cadastrar outro."), this);
    auto *pe = new QHBoxLayout;
    pe->addWidget(cbCadastrarOutro);
    pe->addStretch();
    pe->addWidget(btExcluir);
    pe->addWidget(btSalvar);
    pe->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addLayout(pe);
    resize(900, 420);

    // A single split dialog is shared through the global. It is created here only when none
    // exists, parented to this dialog. The destructor deletes it only while it is still this
    // dialog's child.
    if (!FormMovRateio)
        FormMovRateio = new TFormMovRateio(this, m_usuario);
    carregarImpostos();

    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btSalvar, &QPushButton::clicked, this, &TFormCadDespesas::salvar);
    connect(btExcluir, &QPushButton::clicked, this, &TFormCadDespesas::excluir);
    connect(CbNatureza, &QComboBox::currentIndexChanged, this, &TFormCadDespesas::naturezaAlterada);
    // On leaving the value field the sign is adjusted first, so the invoice total on the
    // withholding page mirrors the signed value.
    connect(EdValor, &QLineEdit::editingFinished, this, [this] {
        ajustarSinal();
        EdTotalNF->setText(moeda(ler(EdValor->text())));
    });
    // The total is value × instalments. For example, -100 with 3 instalments shows -300.
    connect(EdValor, &QLineEdit::textEdited, this,
            [this] { EdTotal->setText(moeda(ler(EdValor->text()) * SpParcelas->value())); });
    connect(SpParcelas, &QSpinBox::valueChanged, this,
            [this] { EdTotal->setText(moeda(ler(EdValor->text()) * SpParcelas->value())); });
    connect(EdVencimento, &QLineEdit::editingFinished, this, [this] { EdInicio->setText(EdVencimento->text()); });
    connect(EdConta, &QLineEdit::textChanged, this, &TFormCadDespesas::sincronizarConta);
    // Leaving the complement clears the one-shot skip, so the account split is rebuilt with the
    // new complement.
    connect(EdComplemento, &QLineEdit::editingFinished, this, [this] {
        ignorarMudancaConta = false;
        sincronizarConta();
    });
    connect(EdDescricaoConta, &QLineEdit::textChanged, this, &TFormCadDespesas::descricaoAlterada);
    connect(EdComplemento, &QLineEdit::textChanged, this, &TFormCadDespesas::descricaoAlterada);
    connect(btSelConta, &QPushButton::clicked, this, &TFormCadDespesas::selecionarConta);
    connect(btFavorecido, &QPushButton::clicked, this, [this] { selecionarFavorecido(QString()); });
    connect(CbCCProduto, &QComboBox::currentIndexChanged, this, [this] { centroCustoAlterado(CbCCProduto); });
    connect(CbCCDepartamento, &QComboBox::currentIndexChanged, this,
            [this] { centroCustoAlterado(CbCCDepartamento); });
    // Before the account split opens, each combo's single choice is pushed into its table and the
    // account line is rebuilt. The skip flag then keeps the next sincronizarConta call from
    // replacing what the dialog returns. On cancel the account fields are emptied with EdConta's
    // signals blocked.
    connect(btRateioConta, &QPushButton::clicked, this, [this] {
        sincronizarCentroCusto(FormMovRateio->GridTableRateioProd, CbCCProduto);
        sincronizarCentroCusto(FormMovRateio->GridTableRateioDep, CbCCDepartamento);
        sincronizarConta();
        ignorarMudancaConta = true;
        if (!abrirRateio(TFormMovRateio::AbaApropriacao)) {
            const QSignalBlocker b(EdConta);
            EdConta->clear();
            EdDescricaoConta->clear();
        }
    });
    connect(btCCProduto, &QPushButton::clicked, this, [this] {
        sincronizarCentroCusto(FormMovRateio->GridTableRateioProd, CbCCProduto);
        abrirRateio(TFormMovRateio::AbaProduto);
    });
    connect(btCCDepartamento, &QPushButton::clicked, this, [this] {
        sincronizarCentroCusto(FormMovRateio->GridTableRateioDep, CbCCDepartamento);
        abrirRateio(TFormMovRateio::AbaDepartamento);
    });
    connect(RgPeriodicidade, &QButtonGroup::idClicked, this, &TFormCadDespesas::periodoAlterado);
    connect(GradeRetencao, &QTableWidget::cellChanged, this, &TFormCadDespesas::retencaoAlterada);
    // Adds a row only when the grid is empty or its last row already has a due date, so
    // double-clicking never stacks blank rows.
    connect(GradeRetencao, &QTableWidget::cellDoubleClicked, this, [this] {
        const int n = GradeRetencao->rowCount();
        if (n == 0 || !ret(n - 1, RetVencimento).isEmpty())
            novaRetencao();
    });
    connect(btCalcularRetido, &QPushButton::clicked, this, [this] { verificarImpostos(true); });
    connect(btExcluirRetencao, &QPushButton::clicked, this, &TFormCadDespesas::excluirRetencao);
    connect(btCadImposto, &QPushButton::clicked, this, [this] {
        TFormSelImposto impostos(this, m_usuario);
        if (impostos.carregarImpostos())
            impostos.exec();
        carregarImpostos();
        novaRetencao();
    });
    // The withholding page gets focus and a fresh row, and shows the "..." column only while
    // editing. The delete button is shown only on the main page while editing.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (paginas->widget(i) == TabRetencao) {
            GradeRetencao->setFocus();
            novaRetencao();
            GradeRetencao->setColumnHidden(RetBotao, !editando);
            btExcluir->hide();
        } else if (paginas->widget(i) == TabPrincipal) {
            btExcluir->setVisible(editando);
        } else {
            btExcluir->hide();
        }
    });
    // Runs the nature rules once so the tabs and payee fields match the initial "Despesa".
    naturezaAlterada();
}

TFormCadDespesas::~TFormCadDespesas()
{
    delete m_tesouraria;
    if (FormMovRateio && FormMovRateio->parent() == this)
        delete FormMovRateio;
    if (FormCadDespesas == this)
        FormCadDespesas = nullptr;
}

bool TFormCadDespesas::despesa() const
{
    return CbNatureza->currentIndex() == 1;
}

int TFormCadDespesas::periodo() const
{
    // checkedId is -1 when no button is checked, and this is read as 0, no recurrence.
    return qMax(0, RgPeriodicidade->checkedId());
}

QString TFormCadDespesas::idContaEscolhida() const
{
    // The account id comes from the combo item's data. It is empty when nothing is selected.
    return CbContaBanco->currentIndex() >= 0 ? CbContaBanco->currentData().toString() : QString();
}

QString TFormCadDespesas::ret(int linha, int coluna) const
{
    // The tax column may hold a combo widget, whose text takes precedence over the cell item.
    if (coluna == RetImposto) {
        if (auto *c = qobject_cast<QComboBox *>(GradeRetencao->cellWidget(linha, coluna)))
            return c->currentText();
    }
    const QTableWidgetItem *item = linha >= 0 ? GradeRetencao->item(linha, coluna) : nullptr;
    return item ? item->text() : QString();
}

void TFormCadDespesas::setRet(int linha, int coluna, const QString &valor)
{
    // Signals are blocked so programmatic writes do not fire cellChanged into retencaoAlterada.
    const QSignalBlocker b(GradeRetencao);
    if (QTableWidgetItem *item = GradeRetencao->item(linha, coluna))
        item->setText(valor);
    else
        GradeRetencao->setItem(linha, coluna, new QTableWidgetItem(valor));
}

QTableWidget *TFormCadDespesas::tabelaDo(QComboBox *combo) const
{
    return combo == CbCCProduto ? FormMovRateio->GridTableRateioProd : FormMovRateio->GridTableRateioDep;
}

void TFormCadDespesas::habilitarControles(bool habilitado)
{
    // Toggles every input-type child, including those on hidden pages. Buttons and labels are left
    // as they are.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w)
            || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QTableWidget *>(w))
            w->setEnabled(habilitado);
    }
}

void TFormCadDespesas::mostrarSomenteLeitura()
{
    lbAviso->setVisible(somenteLeitura);
    findChild<QLabel *>(QStringLiteral("iconeAviso"))->setVisible(somenteLeitura);
    for (QPushButton *b : {btExcluir, btSalvar, btSelConta, btFavorecido})
        b->setEnabled(!somenteLeitura);
}

void TFormCadDespesas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cbCadastrarOutro->setVisible(!editando);
    btExcluir->setVisible(editando && paginas->currentWidget() == TabPrincipal && !modoRetencao);
    mostrarSomenteLeitura();
    // When the account already stands for a multi-line split, its picker and code field stay
    // disabled each time the dialog is shown.
    if (EdDescricaoConta->text() == MaisDeUmItem) {
        btSelConta->setEnabled(false);
        EdConta->setEnabled(false);
    }
}

bool TFormCadDespesas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(evento)->text();
        // Only printable input is checked, so keys with empty text such as arrows and backspace
        // pass. Any printable character other than a digit, comma or minus is swallowed.
        if (objeto == EdValor && !t.isEmpty() && t.at(0).isPrint()) {
            for (const QChar c : t)
                if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-'))
                    return true;
        }
        // A letter or digit opens the picker seeded with that character. Other printable keys are
        // swallowed, and a space reaches the field.
        if (objeto == EdFavorecido && !t.isEmpty() && t.at(0).isPrint() && t != QLatin1String(" ")) {
            if (t.at(0).isLetterOrNumber())
                selecionarFavorecido(t);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Field rules -------------------------------------------------------------------------

void TFormCadDespesas::sincronizarConta()
{
    // One-shot skip: the flag is consumed, so only the call right after it was set does nothing.
    if (ignorarMudancaConta) {
        ignorarMudancaConta = false;
        return;
    }
    const QString codigo = EdConta->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The account split is reset to one 100% line built from the looked-up description, the
    // current value and the complement.
    const QString descricao = planoContasClass::seletorContas().descricaoConta(codigo);
    EdDescricaoConta->setText(descricao);
    FormMovRateio->limparTabela(FormMovRateio->GridTableRateioApro);
    FormMovRateio->valorTotal = ler(EdValor->text());
    FormMovRateio->adicionarRateio(FormMovRateio->GridTableRateioApro, codigo + QLatin1Char(' ') + descricao,
                                   QStringLiteral("100"), EdValor->text(), EdComplemento->text(),
                                   !EdComplemento->isEnabled(), QString());
    FormMovRateio->manterContas = true;
}

void TFormCadDespesas::sincronizarCentroCusto(QTableWidget *tabela, QComboBox *combo)
{
    // Never overwrites a multi-line split. It returns when the combo is empty, the table has two
    // or more lines, or the combo shows the marker.
    if (combo->currentIndex() < 0 || tabela->rowCount() > 1 || combo->currentText() == MaisDeUmItem)
        return;
    // A single line naming the same centre is cleared first, so adding it again does not duplicate
    // it.
    if (tabela->rowCount() == 1 && tabela->item(0, 0) && tabela->item(0, 0)->text() == combo->currentText())
        FormMovRateio->limparTabela(tabela);
    FormMovRateio->adicionarRateio(tabela, combo->currentText(), QStringLiteral("100"), EdValor->text(),
                                   EdComplemento->text(), true, combo->currentData().toString());
    // Both tables are marked as kept, so abrirRateio will not reload product or department lines
    // from the stored posting.
    FormMovRateio->manterProdutos = FormMovRateio->manterDepartamentos = true;
}

void TFormCadDespesas::centroCustoAlterado(QComboBox *combo)
{
    QTableWidget *tabela = tabelaDo(combo);
    // carregandoRateio suppresses a rebuild only while the table holds two or more lines. It is
    // reset after every call, so it covers just one change.
    if (tabela->rowCount() <= 1)
        carregandoRateio = false;
    if (!carregandoRateio && combo->currentIndex() >= 0 && combo->currentText() != MaisDeUmItem) {
        FormMovRateio->limparTabela(tabela);
        FormMovRateio->adicionarRateio(tabela, combo->currentText(), QStringLiteral("100"), EdValor->text(),
                                       EdComplemento->text(), true, combo->currentData().toString());
        (combo == CbCCProduto ? FormMovRateio->manterProdutos : FormMovRateio->manterDepartamentos) = true;
    }
    carregandoRateio = false;
}

void TFormCadDespesas::naturezaAlterada()
{
    QWidget *rotulo = findChild<QWidget *>(QStringLiteral("lbFavorecido"));
    if (despesa()) {
        // For expenses the withholding tab shows only while instalments are enabled and no
        // recurrence is chosen.
        paginas->setTabVisible(paginas->indexOf(TabRetencao), SpParcelas->isEnabled() && periodo() == 0);
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), true);
        for (QWidget *w : {rotulo, static_cast<QWidget *>(EdFavorecido), static_cast<QWidget *>(btFavorecido)})
            w->show();
    } else {
        paginas->setTabVisible(paginas->indexOf(TabPrincipal), true);
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), true);
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
        for (QWidget *w : {rotulo, static_cast<QWidget *>(EdFavorecido), static_cast<QWidget *>(btFavorecido)})
            w->hide();
    }
    // In withholding mode the main page stays hidden whatever the nature.
    if (modoRetencao)
        paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
    ajustarSinal();
}

void TFormCadDespesas::ajustarSinal()
{
    if (EdValor->text().trimmed().isEmpty())
        return;
    Currency v = ler(EdValor->text());
    // Expenses end negative and income positive. For example, an expense typed as 150 becomes
    // -150, while zero is left unchanged.
    if ((despesa() && v > Currency()) || (!despesa() && v.isNegative()))
        v = -v;
    EdValor->setText(moeda(v));
    EdTotal->setText(moeda(v * SpParcelas->value()));
}

void TFormCadDespesas::periodoAlterado()
{
    const bool comPeriodo = periodo() != 0;
    lbPeriodicidade->setVisible(comPeriodo);
    if (comPeriodo) {
        // Recurrence allows one instalment only and discards any withholding rows.
        SpParcelas->setValue(1);
        SpParcelas->setEnabled(false);
        GradeRetencao->setRowCount(0);
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
        EdFinal->setEnabled(true);
    } else {
        SpParcelas->setEnabled(true);
        paginas->setTabVisible(paginas->indexOf(TabRetencao), !modoRetencao || true);
        EdFinal->clear();
        EdFinal->setEnabled(false);
    }
    // Income never shows the withholding tab, whatever the recurrence.
    if (!despesa())
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
}

void TFormCadDespesas::selecionarConta()
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    // Cancelling the picker returns false and leaves the fields untouched.
    if (!seletor.selecionarConta(-1))
        return;
    {
        // Blocking EdConta keeps sincronizarConta from doing a second lookup. The split line below
        // is built from the picker's own values.
        const QSignalBlocker b(EdConta);
        EdConta->setText(seletor.contaSelecionada);
    }
    EdDescricaoConta->setText(seletor.descricaoSelecionada);
    FormMovRateio->limparTabela(FormMovRateio->GridTableRateioApro);
    FormMovRateio->valorTotal = ler(EdValor->text());
    FormMovRateio->adicionarRateio(FormMovRateio->GridTableRateioApro,
                                   seletor.contaSelecionada + QLatin1Char(' ') + seletor.descricaoSelecionada,
                                   QStringLiteral("100"), EdValor->text(), QString(), true, QString());
    FormMovRateio->manterContas = true;
}

void TFormCadDespesas::selecionarFavorecido(const QString &busca)
{
    TFormSelFornecedor seletor(this, m_usuario);
    const int escolha = seletor.escolher(busca);
    // NaoAberto means the picker never showed, so nothing changes. A cancel after a typed search
    // clears both name and id, while a cancel from the button keeps the current payee.
    if (escolha == TFormSelFornecedor::NaoAberto)
        return;
    if (escolha != QDialog::Accepted) {
        if (!busca.isEmpty()) {
            EdFavorecido->clear();
            idFavorecido.clear();
        }
        return;
    }
    idFavorecido = seletor.idSelecionado;
    // Shows the trade name when there is one, otherwise the registered name.
    EdFavorecido->setText(seletor.fantasiaSelecionada.isEmpty() ? seletor.nomeSelecionado
                                                                : seletor.fantasiaSelecionada);
}

void TFormCadDespesas::descricaoAlterada()
{
    // The asterisk marks the complement as required only while the chosen account needs one and
    // the field is still empty.
    if (pedeComplemento(EdDescricaoConta->text()))
        lbComplemento->setText(EdComplemento->text().isEmpty() ? QStringLiteral("Complemento*")
                                                               : QStringLiteral("Complemento"));
    else
        lbComplemento->setText(QStringLiteral("Complemento"));
}

bool TFormCadDespesas::abrirRateio(int aba)
{
    TFormMovRateio *r = FormMovRateio;
    r->somenteLeitura(somenteLeitura);
    r->valorTotal = ler(EdValor->text());
    // Product and department tables are reloaded from the stored posting unless a handler marked
    // them kept. The account table is not reloaded here.
    if ((aba == TFormMovRateio::AbaProduto && !r->manterProdutos)
        || (aba == TFormMovRateio::AbaDepartamento && !r->manterDepartamentos))
        r->carregarRateio(idLancamento, ler(EdValor->text()));
    r->mostrarSomente(aba);
    // A cancelled split returns false and leaves the fields as they were.
    if (r->exec() != QDialog::Accepted)
        return false;
    // The split dialog may change the total, so the value and the instalment total are refreshed
    // from it.
    EdValor->setText(moeda(r->valorTotal));
    EdTotal->setText(moeda(r->valorTotal * SpParcelas->value()));
    QTableWidget *t = r->tabela(aba);
    if (aba != TFormMovRateio::AbaApropriacao) {
        QComboBox *combo = aba == TFormMovRateio::AbaProduto ? CbCCProduto : CbCCDepartamento;
        const QSignalBlocker b(combo);
        // The marker is removed first so it is never listed twice. Blocked signals keep
        // centroCustoAlterado from rebuilding the table from the combo.
        const int mais = combo->findText(MaisDeUmItem, Qt::MatchExactly);
        if (mais >= 0)
            combo->removeItem(mais);
        // Two or more lines show the marker and lock the combo and the account picker. One line
        // selects the matching centre (index -1 if its text is absent), and no lines select the
        // first item.
        if (t->rowCount() >= 2) {
            combo->addItem(MaisDeUmItem);
            combo->setCurrentIndex(combo->count() - 1);
            combo->setEnabled(false);
            btSelConta->setEnabled(false);
            EdConta->setEnabled(false);
        } else {
            combo->setEnabled(true);
            combo->setCurrentIndex(t->rowCount() == 1 ? combo->findText(t->item(0, 0)->text(), Qt::MatchExactly)
                                                      : (combo->count() > 0 ? 0 : -1));
        }
    } else if (t->rowCount() == 1) {
        // One account line: its code is written with signals blocked, and the skip flag stops the
        // next sincronizarConta call from replacing this split. The complement is copied only when
        // the line has one.
        EdComplemento->setEnabled(true);
        const QString codigo = t->item(0, TFormMovRateio::ColCodigo)->text();
        {
            const QSignalBlocker b(EdConta);
            EdConta->setText(codigo);
        }
        ignorarMudancaConta = true;
        EdDescricaoConta->setText(planoContasClass::seletorContas().descricaoConta(codigo).trimmed());
        if (QTableWidgetItem *c = t->item(0, TFormMovRateio::ColComplemento); c && !c->text().isEmpty())
            EdComplemento->setText(c->text());
    } else if (t->rowCount() == 0) {
        // No account lines: the description is emptied. Account editing is locked when either
        // cost-centre table holds several lines.
        EdDescricaoConta->clear();
        if (r->GridTableRateioDep->rowCount() > 1 || r->GridTableRateioProd->rowCount() > 1) {
            EdConta->setEnabled(false);
            EdDescricaoConta->setEnabled(false);
            btSelConta->setEnabled(false);
        }
    } else {
        // Several account lines: the code is cleared, the description and complement show the
        // marker, and account editing is locked.
        EdComplemento->setEnabled(false);
        {
            const QSignalBlocker b(EdConta);
            EdConta->clear();
        }
        EdDescricaoConta->setText(MaisDeUmItem);
        EdComplemento->setText(MaisDeUmItem);
        EdConta->setEnabled(false);
        btSelConta->setEnabled(false);
    }
    return true;
}
