#include "CadDespesas.h"

#include "CampoData.h"
#include "Clock.h"
#include "DelegadoData.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "ImpostoClass.h"
#include "PrincipalUteis.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "LiquidarLancamento.h"
#include "MovRateio.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelCentroCusto.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "SelPlanoContas.h"
#include "TesourariaClass.h"
#include "TransacaoDados.h"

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

TFormCadDespesas *FormCadDespesas = nullptr;

const QString TFormCadDespesas::MaisDeUmItem = QStringLiteral("Mais de um item selecionado.");

namespace {

const QString Formato = QStringLiteral("dd/MM/yyyy");
const QString Despesa = QStringLiteral("2. Despesa");
const QString Receita = QStringLiteral("1. Receita");

QString moeda(Currency c)
{
    return KxUteis::CurrencyToText(c);
}

Currency ler(const QString &t)
{
    return KxUteis::ToCurrency(t);
}

// "outros" / "outras" ask for a complement.
bool pedeComplemento(const QString &descricao)
{
    const QString d = descricao.trimmed().toLower();
    return d == QLatin1String("outros") || d == QLatin1String("outras");
}

// day/month/year without leading zeros, or the month's last day when the day does
// not exist there.
QString dataParcela(int dia, int mes, int ano)
{
    if (QDate(ano, mes, dia).isValid())
        return QStringLiteral("%1/%2/%3").arg(dia).arg(mes).arg(ano);
    const QDate primeiro(ano, mes, 1);
    return primeiro.addMonths(1).addDays(-1).toString(Formato);
}

} // namespace

TFormCadDespesas::TFormCadDespesas(QWidget *parent, TDadosSeguranca *usuario, int idEmpresa)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_idEmpresa(idEmpresa),
      m_tesouraria(new TTesourariaClass)
{
    setWindowTitle(QStringLiteral("Lançamento"));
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
    CbNatureza->setCurrentIndex(1);
    EdVencimento = new CampoData(TabPrincipal);
    EdConta = linha(15);
    btSelConta = botao(QStringLiteral("..."));
    btRateioConta = botao(QStringLiteral("+"));
    EdDescricaoConta = linha(200);
    EdDescricaoConta->setEnabled(false);
    EdValor = linha(18);
    EdValor->installEventFilter(this);
    EdTotal = linha(0);
    EdTotal->setReadOnly(true);
    SpParcelas = new QSpinBox(this);
    SpParcelas->setRange(1, 1000);
    EdHistorico = linha(200);
    EdDocumento = linha(100);
    EdFavorecido = linha(0);
    EdFavorecido->installEventFilter(this);
    btFavorecido = botao(QStringLiteral("..."));
    CbCCProduto = new QComboBox(this);
    CbCCDepartamento = new QComboBox(this);
    for (QComboBox *c : {CbCCProduto, CbCCDepartamento}) {
        // room for "Mais de um item selecionado."
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    for (int c : {RetIdImposto, RetIdFavorecido, RetAliquota, RetId, RetStatus})
        GradeRetencao->setColumnHidden(c, true);
    GradeRetencao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GradeRetencao->horizontalHeader()->setSectionResizeMode(RetImposto, QHeaderView::Interactive);
    GradeRetencao->setColumnWidth(RetImposto, 140);
    GradeRetencao->verticalHeader()->hide();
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
    RgPeriodicidade->button(0)->setChecked(true);
    EdInicio = new CampoData(TabPeriodicidade);
    EdInicio->setEnabled(false);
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

    if (!FormMovRateio)
        FormMovRateio = new TFormMovRateio(this, m_usuario);
    carregarImpostos();

    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btSalvar, &QPushButton::clicked, this, &TFormCadDespesas::salvar);
    connect(btExcluir, &QPushButton::clicked, this, &TFormCadDespesas::excluir);
    connect(CbNatureza, &QComboBox::currentIndexChanged, this, &TFormCadDespesas::naturezaAlterada);
    connect(EdValor, &QLineEdit::editingFinished, this, [this] {
        ajustarSinal();
        EdTotalNF->setText(moeda(ler(EdValor->text())));
    });
    connect(EdValor, &QLineEdit::textEdited, this,
            [this] { EdTotal->setText(moeda(ler(EdValor->text()) * SpParcelas->value())); });
    connect(SpParcelas, &QSpinBox::valueChanged, this,
            [this] { EdTotal->setText(moeda(ler(EdValor->text()) * SpParcelas->value())); });
    connect(EdVencimento, &QLineEdit::editingFinished, this, [this] { EdInicio->setText(EdVencimento->text()); });
    connect(EdConta, &QLineEdit::textChanged, this, &TFormCadDespesas::sincronizarConta);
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
    connect(GradeRetencao, &QTableWidget::cellDoubleClicked, this, [this] {
        const int n = GradeRetencao->rowCount();
        if (n == 0 || !ret(n - 1, RetVencimento).isEmpty())
            novaRetencao();
    });
    connect(GradeRetencao, &QTableWidget::currentCellChanged, this, [this](int linha) {
        GradeRetencao->setEditTriggers(ret(linha, RetStatus) == QLatin1String("1")
                                           ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::AllEditTriggers);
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
    return qMax(0, RgPeriodicidade->checkedId());
}

QString TFormCadDespesas::idContaEscolhida() const
{
    return CbContaBanco->currentIndex() >= 0 ? CbContaBanco->currentData().toString() : QString();
}

QString TFormCadDespesas::ret(int linha, int coluna) const
{
    if (coluna == RetImposto) {
        if (auto *c = qobject_cast<QComboBox *>(GradeRetencao->cellWidget(linha, coluna)))
            return c->currentText();
    }
    const QTableWidgetItem *item = linha >= 0 ? GradeRetencao->item(linha, coluna) : nullptr;
    return item ? item->text() : QString();
}

void TFormCadDespesas::setRet(int linha, int coluna, const QString &valor)
{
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
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w)
            || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QTableWidget *>(w))
            w->setEnabled(habilitado);
    }
}

void TFormCadDespesas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cbCadastrarOutro->setVisible(!editando);
    btExcluir->setVisible(editando && paginas->currentWidget() == TabPrincipal && !modoRetencao);
    lbAviso->setVisible(somenteLeitura);
    findChild<QLabel *>(QStringLiteral("iconeAviso"))->setVisible(somenteLeitura);
    for (QPushButton *b : {btExcluir, btSalvar, btSelConta, btFavorecido})
        b->setEnabled(!somenteLeitura);
    if (EdDescricaoConta->text() == MaisDeUmItem) {
        btSelConta->setEnabled(false);
        EdConta->setEnabled(false);
    }
}

bool TFormCadDespesas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(evento)->text();
        if (objeto == EdValor && !t.isEmpty() && t.at(0).isPrint()) {
            for (const QChar c : t)
                if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-'))
                    return true;
        }
        if (objeto == EdFavorecido && !t.isEmpty() && t.at(0).isPrint() && t != QLatin1String(" ")) {
            if (t.at(0).isLetterOrNumber())
                selecionarFavorecido(t);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Loading ---------------------------------------------------------------------------

bool TFormCadDespesas::abrir(const QString &id)
{
    bool ok = true;
    try {
        if (id != QLatin1String("0") && !id.isEmpty()) {
            TKxParams p = m_tesouraria->listarLancamentoGp(m_usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
            if (!ResultadoJanela::ok(m_tesouraria->listarLancamento(p)) || m_tesouraria->Eof())
                ok = false;
            else {
                chaveParcelas = m_tesouraria->AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
                EdVencimento->setData(dataOcorrencia);
                idLancamento = m_tesouraria->AsString(QStringLiteral("ID_CONTABANCO_MOV"));
            }
        }
        if (ok) {
            prepararCentrosCusto();
            carregarContasBancarias();
            if (editando)
                ok = carregarLancamento();
            ignorarMudancaConta = !EdConta->text().trimmed().isEmpty();
            sincronizarConta();
        }
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
        ok = false;
    }
    if (!ok)
        reject();
    return ok;
}

void TFormCadDespesas::prepararCentrosCusto()
{
    TFormSelCentroCusto seletor(this, m_usuario);
    const QSignalBlocker a(CbCCProduto), b(CbCCDepartamento);
    seletor.carregarCentrosCusto(CbCCProduto, 1);
    seletor.carregarCentrosCusto(CbCCDepartamento, 0);
    if (!editando)
        for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
            if (c->currentIndex() >= 0) {
                centroCustoAlterado(c);
                sincronizarCentroCusto(tabelaDo(c), c);
            }
    for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
        if (c->currentIndex() < 0 && c->count() > 0) {
            c->setCurrentIndex(0);
            if (!editando)
                centroCustoAlterado(c);
        }
}

void TFormCadDespesas::carregarContasBancarias()
{
    CbContaBanco->clear();
    int idEmpresa = m_idEmpresa;
    if (!idEmpresa && empresaGlobal)
        idEmpresa = empresaGlobal->idEmpresa();
    TContaBanco contas;
    if (contas.carregarContas(idEmpresa, false))
        for (; !contas.Eof(); contas.Next())
            CbContaBanco->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")),
                                  contas.AsString(QStringLiteral("ID_CONTA_CB")));
    if (editando && contaDoCaixa > 0 && contaDoCaixa - 1 < CbContaBanco->count())
        CbContaBanco->setCurrentIndex(contaDoCaixa - 1);
    else
        CbContaBanco->setCurrentIndex(CbContaBanco->count() > 0 ? 0 : -1);
}

bool TFormCadDespesas::carregarLancamento()
{
    ignorarMudancaConta = true;
    carregandoRateio = true;
    // an entry is edited one instalment at a time
    findChild<QWidget *>(QStringLiteral("painelParcelas"))->hide();
    findChild<QWidget *>(QStringLiteral("lbTotal"))->hide();
    paginas->setTabVisible(paginas->indexOf(TabRetencao), true);
    TKxParams p = m_tesouraria->listarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
    if (!ResultadoJanela::ok(m_tesouraria->listarLancamento(p)))
        return false;
    if (m_tesouraria->Eof()) {
        Dialogs::warning(QStringLiteral("Impossível lista os lançamentos."));
        return false;
    }
    TTesourariaClass &t = *m_tesouraria;
    const bool modelo = t.AsInteger(QStringLiteral("FL_VIRTUAL_MOV")) == 1;
    if (modelo) {
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
        paginas->setCurrentWidget(TabPrincipal);
        const Dialogs::Button resposta = Dialogs::ask(QStringLiteral("Deseja editar todas as movimentações futuras?"));
        if (resposta == Dialogs::Cancel)
            return false;
        if (resposta == Dialogs::Yes) {
            EdInicio->setText(t.AsDateTime(QStringLiteral("DT_PERIODICIDADEINICIO_MOV")).date().toString(Formato));
            const QDate fim = t.AsDateTime(QStringLiteral("DT_PERIODICIDADEFIM_MOV")).date();
            if (fim.isValid())
                EdFinal->setText(fim.toString(Formato));
            if (QAbstractButton *b = RgPeriodicidade->button(t.AsInteger(QStringLiteral("FL_PERIODICIDADE_MOV"))))
                b->setChecked(true);
        } else {
            TTesourariaClass ocorrencia;
            TKxParams m = ocorrencia.materializarOcorrenciaGp(m_usuario);
            m.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
            m.SetParam(QStringLiteral("IS_EDITAR"), QStringLiteral("1"));
            m.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"),
                       t.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date().toString(QStringLiteral("dd"))
                           + QLatin1Char('/') + dataOcorrencia.toString(QStringLiteral("MM/yyyy")));
            if (!ResultadoJanela::ok(ocorrencia.materializarOcorrencia(m)))
                return false;
            chaveParcelas = ocorrencia.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
            idLancamento = ocorrencia.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
            return carregarLancamento();
        }
    } else {
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), false);
    }

    const Currency valor = t.AsCurrency(QStringLiteral("VL_VALOR_MOV"));
    {
        const QSignalBlocker b(CbNatureza);
        CbNatureza->setCurrentIndex(valor.isNegative() ? 1 : 0);
    }
    EdValor->setText(moeda(valor));
    EdHistorico->setText(t.AsString(QStringLiteral("ST_HISTORICO_MOV")));
    idFavorecido = t.AsString(QStringLiteral("ID_FAVORECIDO_FAV"));
    if (!modelo)
        EdVencimento->setData(t.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date());
    const QString fantasia = t.AsString(QStringLiteral("ST_FANTASIA_FAV"));
    EdFavorecido->setText(fantasia.isEmpty() ? t.AsString(QStringLiteral("ST_NOME_FAV")) : fantasia);
    {
        const QSignalBlocker b(EdConta);
        EdConta->setText(t.AsString(QStringLiteral("ST_CONTAS_CONT")).trimmed());
    }
    for (int a = 0; a < 3; ++a)
        FormMovRateio->limparTabela(FormMovRateio->tabela(a));
    EdDescricaoConta->setText(t.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed());
    const int banco = CbContaBanco->findText(t.AsString(QStringLiteral("ST_DESCRICAO_CB")), Qt::MatchExactly);
    CbContaBanco->setCurrentIndex(banco);

    const QString idConta = t.AsString(QStringLiteral("ID_CONTA_CB"));
    const bool retencao = !t.AsString(QStringLiteral("ID_RET_COD_IMP")).trimmed().isEmpty();
    int produtos = 0, departamentos = 0, contas = 0;
    if (retencao) {
        EdTotal->clear();
        btExcluir->hide();
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), false);
        paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
        modoRetencao = true;
        chaveParcelas = t.AsString(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"));
        if (banco < 0)
            idContaGravada = idConta;
        lerRateio(&produtos, &departamentos, &contas);
        carregarRetencoes();
        totalNotaFiscal();
        return true;
    }
    EdDocumento->setText(t.AsString(QStringLiteral("ST_DOCUMENTO_MOV")));
    if (banco < 0) {
        CbContaBanco->setEnabled(false);
        idContaGravada = idConta;
        cbLiquidarPrimeira->setEnabled(false);
    }
    chaveParcelas = t.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
    lerRateio(&produtos, &departamentos, &contas);
    TTesourariaClass totais;
    TKxParams v = totais.valorTotalParcelasGp(m_usuario);
    v.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
    if (!chaveParcelas.isEmpty() && !ResultadoJanela::falhou(totais.valorTotalParcelas(v)) && !totais.Eof())
        EdTotal->setText(moeda(totais.AsCurrency(QStringLiteral("VALOR_TOTAL"))));
    FormMovRateio->carregarRateio(idLancamento, ler(EdValor->text()));

    for (auto [combo, n] : {std::pair{CbCCProduto, produtos}, std::pair{CbCCDepartamento, departamentos}})
        if (n > 1) {
            const QSignalBlocker b(combo);
            combo->addItem(MaisDeUmItem);
            combo->setCurrentIndex(combo->count() - 1);
            combo->setEnabled(false);
            btSelConta->setEnabled(false);
        }
    if (FormMovRateio->GridTableRateioApro->rowCount() > 1) {
        const QSignalBlocker b(EdConta);
        EdConta->clear();
        EdDescricaoConta->setText(MaisDeUmItem);
        EdComplemento->setText(MaisDeUmItem);
        EdComplemento->setEnabled(false);
        btSelConta->setEnabled(false);
    }
    carregarRetencoes();
    totalNotaFiscal();
    calcularBase(ler(EdTotalNF->text()));
    periodoAlterado();
    naturezaAlterada();
    return true;
}

void TFormCadDespesas::lerRateio(int *produtos, int *departamentos, int *contas)
{
    TTesourariaClass &t = *m_tesouraria;
    const Currency valor = t.AsCurrency(QStringLiteral("VL_VALOR_MOV"));
    for (t.First(); !t.Eof(); t.Next()) {
        const QString tipo = t.AsString(QStringLiteral("FL_TIPO_CC")).trimmed();
        if (tipo == QLatin1String("1") || tipo == QLatin1String("0")) {
            QComboBox *combo = tipo == QLatin1String("1") ? CbCCProduto : CbCCDepartamento;
            const QString item = t.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                                 + t.AsString(QStringLiteral("ST_DESCRICAO_CC"));
            if (FormMovRateio->adicionarRateio(tabelaDo(combo), item, t.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC")),
                                               QString(), QString(), true,
                                               t.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")))) {
                const QSignalBlocker b(combo);
                combo->setCurrentIndex(combo->findText(item, Qt::MatchExactly));
                ++*(tipo == QLatin1String("1") ? produtos : departamentos);
            }
        }
        const QString conta = t.AsString(QStringLiteral("ST_CONTAS_CONT")).trimmed();
        if (!conta.isEmpty()) {
            QString percentual = t.AsString(QStringLiteral("NM_PARTICIPACAO_MOVA"));
            const Currency v = valor * KxUteis::ToFloat(QString(percentual).replace(QLatin1Char('.'), QLatin1Char(','))) / 100.0L;
            if (FormMovRateio->adicionarRateio(FormMovRateio->GridTableRateioApro,
                                               conta + QLatin1Char(' ') + t.AsString(QStringLiteral("ST_DESCRICAO_CONT")),
                                               percentual, moeda(v), QString(), true, QString())) {
                const QSignalBlocker b(EdConta);
                EdConta->setText(conta);
                EdDescricaoConta->setText(t.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed());
                EdComplemento->setText(t.AsString(QStringLiteral("ST_COMPLEMENTO_MOV")));
            }
            ++*contas;
        }
    }
    t.First();
}

// Field rules -------------------------------------------------------------------------

void TFormCadDespesas::sincronizarConta()
{
    if (ignorarMudancaConta) {
        ignorarMudancaConta = false;
        return;
    }
    const QString codigo = EdConta->text().trimmed();
    if (codigo.isEmpty())
        return;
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
    if (combo->currentIndex() < 0 || tabela->rowCount() > 1 || combo->currentText() == MaisDeUmItem)
        return;
    if (tabela->rowCount() == 1 && tabela->item(0, 0) && tabela->item(0, 0)->text() == combo->currentText())
        FormMovRateio->limparTabela(tabela);
    FormMovRateio->adicionarRateio(tabela, combo->currentText(), QStringLiteral("100"), EdValor->text(),
                                   EdComplemento->text(), true, combo->currentData().toString());
    FormMovRateio->manterProdutos = FormMovRateio->manterDepartamentos = true;
}

void TFormCadDespesas::centroCustoAlterado(QComboBox *combo)
{
    QTableWidget *tabela = tabelaDo(combo);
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
    if (modoRetencao)
        paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
    ajustarSinal();
}

void TFormCadDespesas::ajustarSinal()
{
    if (EdValor->text().trimmed().isEmpty())
        return;
    Currency v = ler(EdValor->text());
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
    if (!despesa())
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
}

void TFormCadDespesas::selecionarConta()
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    if (!seletor.selecionarConta(-1))
        return;
    {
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
    EdFavorecido->setText(seletor.fantasiaSelecionada.isEmpty() ? seletor.nomeSelecionado
                                                                : seletor.fantasiaSelecionada);
}

void TFormCadDespesas::descricaoAlterada()
{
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
    if ((aba == TFormMovRateio::AbaProduto && !r->manterProdutos)
        || (aba == TFormMovRateio::AbaDepartamento && !r->manterDepartamentos))
        r->carregarRateio(idLancamento, ler(EdValor->text()));
    r->mostrarSomente(aba);
    if (r->exec() != QDialog::Accepted)
        return false;
    EdValor->setText(moeda(r->valorTotal));
    EdTotal->setText(moeda(r->valorTotal * SpParcelas->value()));
    QTableWidget *t = r->tabela(aba);
    if (aba != TFormMovRateio::AbaApropriacao) {
        QComboBox *combo = aba == TFormMovRateio::AbaProduto ? CbCCProduto : CbCCDepartamento;
        const QSignalBlocker b(combo);
        const int mais = combo->findText(MaisDeUmItem, Qt::MatchExactly);
        if (mais >= 0)
            combo->removeItem(mais);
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
        EdDescricaoConta->clear();
        if (r->GridTableRateioDep->rowCount() > 1 || r->GridTableRateioProd->rowCount() > 1) {
            EdConta->setEnabled(false);
            EdDescricaoConta->setEnabled(false);
            btSelConta->setEnabled(false);
        }
    } else {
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

// Saving ------------------------------------------------------------------------------

void TFormCadDespesas::salvar()
{
    if (KxUteis::ToInt(EdValor->text()) == 0) {
        EdValor->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        Dialogs::warning(QStringLiteral("Campo Valor é obrigatório"));
        return;
    }
    EdValor->setStyleSheet(QString());
    if (EdHistorico->text().trimmed().isEmpty()) {
        if (EdDescricaoConta->text().trimmed().toLower() != MaisDeUmItem.toLower())
            EdHistorico->setText(EdDescricaoConta->text() + QStringLiteral(" - ") + EdFavorecido->text().left(30));
        else
            EdHistorico->setText(EdFavorecido->text());
    }
    if (!vencimentosValidos())
        return;
    bool gravado = false;
    try {
        gravado = editando ? gravarEdicao() : gravarNovo();
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
    }
    if (!gravado)
        return;
    if (editando) {
        if (cbLiquidarRetencoes->isChecked())
            liquidarRetencoes();
        accept();
        return;
    }
    if (cbLiquidarRetencoes->isChecked())
        liquidarRetencoes();
    if (cbCadastrarOutro->isChecked()) {
        limparCampos();
        EdVencimento->clear();
        for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
            if (c->count() > 0) {
                c->setCurrentIndex(0);
                centroCustoAlterado(c);
            }
        if (CbContaBanco->count() > 0)
            CbContaBanco->setCurrentIndex(0);
        CbNatureza->setCurrentIndex(1);
        return;
    }
    accept();
}

void TFormCadDespesas::limparCampos()
{
    for (QLineEdit *e : {EdConta, EdDescricaoConta, EdValor, EdTotal, EdHistorico, EdDocumento, EdFavorecido,
                         EdComplemento, EdTotalNF})
        e->clear();
    idFavorecido.clear();
    chaveParcelas.clear();
    SpParcelas->setValue(1);
    GradeRetencao->setRowCount(0);
    RgPeriodicidade->button(0)->setChecked(true);
    periodoAlterado();
}

void TFormCadDespesas::definirRateios(TKxParams &p, bool edicao)
{
    int n = 0;
    for (QTableWidget *t : {FormMovRateio->GridTableRateioProd, FormMovRateio->GridTableRateioDep})
        for (int i = 0; i < t->rowCount(); ++i) {
            ++n;
            QString percentual = t->item(i, TFormMovRateio::ColPercentual)->text().trimmed();
            if (percentual.isEmpty())
                percentual = edicao ? QStringLiteral("0") : QStringLiteral("0,00");
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), n, percentual);
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), n,
                         t->item(i, TFormMovRateio::ColIdCentro)->text());
        }
    QTableWidget *a = FormMovRateio->GridTableRateioApro;
    const QString plano = QString::number(planoContasClass::planoPadraoEmpresa());
    for (int i = 0; i < a->rowCount(); ++i) {
        QString percentual = a->item(i, TFormMovRateio::ColPercentual)->text().trimmed();
        if (percentual.isEmpty())
            percentual = edicao ? QStringLiteral("0") : QStringLiteral("0,00");
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), i + 1, percentual);
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), i + 1,
                     a->item(i, TFormMovRateio::ColCodigo)->text());
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), i + 1, plano);
        const QTableWidgetItem *c = a->item(i, TFormMovRateio::ColComplemento);
        if (!edicao || (c && !c->text().isEmpty()))
            p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_COMPLEMENTO_MOV"), i + 1, c ? c->text() : QString());
    }
    p.BindControl(QStringLiteral("APROPRIACAO"), EdDescricaoConta);
    p.BindControl(QStringLiteral("CCPRODUTO"), CbCCProduto);
    p.BindControl(QStringLiteral("CCDEPARTAMENTO"), CbCCDepartamento);
    if (despesa())
        p.BindControl(QStringLiteral("FAVORECIDO"), EdFavorecido);
}

bool TFormCadDespesas::gravarNovo()
{
    if (EdVencimento->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    if (idContaEscolhida().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a conta bancária."));
        return false;
    }
    if (pedeComplemento(EdDescricaoConta->text()) && EdComplemento->text().trimmed().isEmpty()) {
        EdComplemento->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        lbComplemento->setText(QStringLiteral("Complemento*"));
        return false;
    }
    EdComplemento->setStyleSheet(QString());
    const QDate d0 = EdVencimento->data();
    if (!d0.isValid()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    TTesourariaClass tesouraria;
    TKxParams p = tesouraria.inserirLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("NATUREZA"), QString::number(CbNatureza->currentIndex()));
    int dia = d0.day(), mes = d0.month(), ano = d0.year();
    const bool recorrente = periodo() != 0 && !EdInicio->text().trimmed().isEmpty();
    const int parcelas = SpParcelas->value();
    for (int k = 1; k <= parcelas; ++k) {
        if (mes > 12) {
            mes = 1;
            ++ano;
        }
        const QString vencimento = dataParcela(dia, mes, ano);
        ++mes;
        p.SetParamAt(QStringLiteral("MOV.ST_DOCUMENTO_MOV"), k, EdDocumento->text());
        p.SetParamAt(QStringLiteral("MOV.ID_FAVORECIDO_FAV"), k, idFavorecido);
        p.SetParamAt(QStringLiteral("MOV.DT_VENCIMENTO_MOV"), k,
                     QDate::fromString(vencimento, QStringLiteral("d/M/yyyy")).isValid()
                         ? QDate::fromString(vencimento, QStringLiteral("d/M/yyyy")).toString(Formato)
                         : vencimento);
        p.SetParamAt(QStringLiteral("MOV.ID_CONTA_CB"), k, idContaEscolhida());
        p.BindControlAt(QStringLiteral("MOV.VL_VALOR_MOV"), k, EdValor);
        p.SetParamAt(QStringLiteral("MOV.FL_STATUS_MOV"), k, QStringLiteral("0"));
        p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEINICIO_MOV"), k, EdInicio);
        p.BindControlAt(QStringLiteral("MOV.ST_HISTORICO_MOV"), k, EdHistorico);
        if (recorrente) {
            p.SetParamAt(QStringLiteral("MOV.FL_VIRTUAL_MOV"), k, QStringLiteral("1"));
            p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEFIM_MOV"), k, EdFinal);
            p.SetParamAt(QStringLiteral("MOV.FL_PERIODICIDADE_MOV"), k, QString::number(periodo()));
        }
        p.BindControlAt(QStringLiteral("MOV.VL_ORIGINAL_MOV"), k, EdValor);
        EdVencimento->setText(vencimento);
    }
    int indice = parcelas;
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        if (ret(i, RetIdImposto).isEmpty() || ret(i, RetVencimento).trimmed().isEmpty())
            continue;
        ++indice;
        p.SetParamAt(QStringLiteral("MOV.ID_FAVORECIDO_FAV"), indice, ret(i, RetIdFavorecido));
        p.SetParamAt(QStringLiteral("MOV.DT_VENCIMENTO_MOV"), indice, ret(i, RetVencimento));
        p.SetParamAt(QStringLiteral("MOV.ID_CONTA_CB"), indice, idContaEscolhida());
        p.SetParamAt(QStringLiteral("MOV.VL_VALOR_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.FL_STATUS_MOV"), indice, QStringLiteral("0"));
        p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEINICIO_MOV"), indice, EdInicio);
        p.BindControlAt(QStringLiteral("MOV.ST_HISTORICO_MOV"), indice, EdHistorico);
        p.SetParamAt(QStringLiteral("MOV.VL_ORIGINAL_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.ID_RET_COD_IMP"), indice, ret(i, RetIdImposto));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_VALORRETIDO_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_SUBEMPREITADA_MOV"), indice, ret(i, RetSubEmpreitada));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_MATERIAL_MOV"), indice, ret(i, RetMaterial));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_MAODEOBRA_MOV"), indice, ret(i, RetMaoDeObra));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_TOTALNF_MOV"), indice, EdTotalNF->text());
    }
    definirRateios(p, false);
    if (!p.MissingFieldsText().isEmpty()) {
        Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
        return false;
    }
    const QStringList r = tesouraria.inserirLancamento(p);
    if (ResultadoJanela::falhou(r)) {
        if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QLatin1String("2"))
            EdFavorecido->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        Dialogs::warning(ResultadoJanela::mensagemErro(r));
        return false;
    }
    chaveParcelas = Principal::valorDaLista(QStringLiteral("alerta"), r).trimmed();
    idLancamento = Principal::valorDaLista(QStringLiteral("id_retorno"), r);
    if (cbLiquidarPrimeira->isChecked()) {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
        if (janela) {
            janela->CbConta->setCurrentIndex(janela->CbConta->findData(idContaEscolhida()));
            janela->liquidar(idLancamento, false, d0.toString(Formato), d0.toString(Formato), recorrente);
        }
    }
    return true;
}

bool TFormCadDespesas::gravarEdicao()
{
    if (EdVencimento->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    // the entry and its retentions are stored together or not at all
    TransacaoDados transacao;
    if (!modoRetencao) {
        TKxParams p = m_tesouraria->editarLancamentoGp(m_usuario);
        p.SetParam(QStringLiteral("SOMENTE_LEITURA"), somenteLeitura ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("NATUREZA"), QString::number(CbNatureza->currentIndex()));
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
        p.SetParam(QStringLiteral("ST_DOCUMENTO_MOV"), EdDocumento->text());
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), idFavorecido);
        const QDate v = EdVencimento->data();
        if (v.isValid())
            EdVencimento->setText(v.toString(Formato));
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), EdVencimento->text());
        p.SetParam(QStringLiteral("ID_CONTA_CB"), idContaEscolhida().isEmpty() ? idContaGravada : idContaEscolhida());
        p.BindControl(QStringLiteral("VL_VALOR_MOV"), EdValor);
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        p.BindControl(QStringLiteral("ST_HISTORICO_MOV"), EdHistorico);
        if (periodo() != 0 && !EdInicio->text().trimmed().isEmpty()) {
            p.SetParam(QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1"));
            p.BindControl(QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), EdInicio);
            p.BindControl(QStringLiteral("DT_PERIODICIDADEFIM_MOV"), EdFinal);
            p.SetParam(QStringLiteral("FL_PERIODICIDADE_MOV"), QString::number(periodo()));
        } else {
            p.SetParam(QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("0"));
        }
        p.BindControl(QStringLiteral("VL_ORIGINAL_MOV"), EdValor);
        definirRateios(p, true);
        if (pedeComplemento(EdDescricaoConta->text()) && EdComplemento->text().trimmed().isEmpty()) {
            EdComplemento->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
            return false;
        }
        if (!p.MissingFieldsText().isEmpty()) {
            Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
            return false;
        }
        const QStringList r = m_tesouraria->editarLancamento(p);
        if (ResultadoJanela::falhou(r)) {
            transacao.rollback();
            if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QLatin1String("2"))
                EdFavorecido->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
            Dialogs::warning(ResultadoJanela::mensagemErro(r));
            return false;
        }
    }
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        // a settled retention is only reversed, never rewritten (that would reopen it)
        if (ret(i, RetIdImposto).isEmpty() || ret(i, RetVencimento).trimmed().isEmpty()
            || ret(i, RetStatus) == QLatin1String("1"))
            continue;
        FormMovRateio->carregarRateio(ret(i, RetId).isEmpty() ? idLancamento : ret(i, RetId),
                                      ler(ret(i, RetValorRetido)));
        if (!gravarRetencao(i))
            return false;
    }
    transacao.commit();
    if (cbLiquidarPrimeira->isChecked()) {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
        if (janela) {
            janela->CbConta->setCurrentIndex(janela->CbConta->findData(idContaEscolhida()));
            janela->liquidar(idLancamento, false, EdVencimento->text(), EdVencimento->text(),
                             periodo() != 0 && !EdInicio->text().trimmed().isEmpty());
        }
    }
    return true;
}

void TFormCadDespesas::excluir()
{
    TKxParams p = m_tesouraria->excluirLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
    const QStringList r = m_tesouraria->excluirLancamento(p);
    if (!ResultadoJanela::ok(r))
        return;
    const QString alerta = Principal::valorDaLista(QStringLiteral("alerta"), r).trimmed();
    if (!alerta.isEmpty() && Dialogs::confirm(alerta)) {
        modoSoRetencoes();
        return;
    }
    accept();
}

void TFormCadDespesas::modoSoRetencoes()
{
    paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
    paginas->setTabVisible(paginas->indexOf(TabRetencao), true);
    paginas->setCurrentWidget(TabRetencao);
    modoRetencao = true;
    EdTotal->clear();
    calcularBase(totalNotaFiscal());
    btExcluir->hide();
}
