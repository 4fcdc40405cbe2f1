#include "Caixa.h"

#include "CadDespesas.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "JanelasTesouraria.h"
#include "KxUteis.h"
#include "LiquidarLancamento.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelFornecedor.h"
#include "TesourariaClass.h"
#include "Transferencia.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QAbstractTableModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFormCaixa *FormCaixa = nullptr;

const QString TFormCaixa::Placeholder = QStringLiteral("<filtrar pelo favorecido>");

namespace {

const QString SelecioneItem = QStringLiteral("Selecione um item.");
const QString CobrancaEditar =
    QStringLiteral("Cobranças não podem ser editadas por aqui. Entre no A Receber para fazer isso.");
const QString Formato = QStringLiteral("dd/MM/yyyy");

// The due date of a charge total comes as the zero date.
QString dataOuVazio(const QString &texto)
{
    return texto.startsWith(QLatin1String("30/12/1899")) ? QString() : texto.left(10);
}

} // namespace

// The rows of the cash book as texts by column; the grid draws them. A month holds
// thousands of rows, so no item object per cell.
class ModeloCaixa : public QAbstractTableModel
{
public:
    ModeloCaixa(QObject *pai, QStyle *estilo) : QAbstractTableModel(pai)
    {
        m_liquidado = estilo->standardIcon(QStyle::SP_DialogApplyButton);
        m_vencido = estilo->standardIcon(QStyle::SP_MessageBoxWarning);
        m_aVencer = estilo->standardIcon(QStyle::SP_MessageBoxInformation);
        m_recorrente = estilo->standardIcon(QStyle::SP_BrowserReload);
    }

    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : TFormCaixa::NumColunas; }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Vencimento"),
                                         QStringLiteral("Liquidação"), QString(), QStringLiteral("Data"), QString(),
                                         QStringLiteral("Histórico"), QStringLiteral("D/C"), QStringLiteral("Valor"),
                                         QStringLiteral("Cheque"), QStringLiteral("Saldo"),
                                         QStringLiteral("FL_TRANSFERENCIA_TRANS"), QString(), QString(), QString(),
                                         QString(), QString()};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
            return titulos.value(secao);
        return {};
    }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        const QStringList &linha = m_linhas.at(indice.row());
        const int c = indice.column();
        switch (papel) {
        case Qt::DisplayRole:
            return c == TFormCaixa::ColStatus || c == TFormCaixa::ColRecorrente ? QVariant() : QVariant(linha.at(c));
        case Qt::DecorationRole:
            if (c == TFormCaixa::ColStatus && linha.at(TFormCaixa::ColCodigo) != QLatin1String("-1")) {
                if (!linha.at(TFormCaixa::ColLiquidacao).isEmpty()
                    || linha.at(TFormCaixa::ColTransferencia) == QLatin1String("1"))
                    return m_liquidado;
                const QDate venc = QDate::fromString(linha.at(TFormCaixa::ColVencimento), Formato);
                if (venc.isValid())
                    return venc < Clock::today() ? m_vencido : m_aVencer;
            }
            if (c == TFormCaixa::ColRecorrente && linha.at(TFormCaixa::ColVirtual) == QLatin1String("1"))
                return m_recorrente;
            return {};
        case Qt::BackgroundRole:
            return indice.row() % 2 == 1 ? QVariant(QColor(255, 255, 198)) : QVariant();
        case Qt::TextAlignmentRole:
            if (c == TFormCaixa::ColData || c == TFormCaixa::ColDC)
                return int(Qt::AlignCenter);
            if (c == TFormCaixa::ColValor || c == TFormCaixa::ColSaldo)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
        }
    }

    void definir(QList<QStringList> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }

    QString celula(int linha, int coluna) const
    {
        return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).value(coluna) : QString();
    }

    void alterar(int linha, int coluna, const QString &texto)
    {
        m_linhas[linha][coluna] = texto;
        emit dataChanged(index(linha, 0), index(linha, TFormCaixa::NumColunas - 1));
    }

private:
    QList<QStringList> m_linhas;
    QIcon m_liquidado, m_vencido, m_aVencer, m_recorrente;
};

TFormCaixa::TFormCaixa(QWidget *parent, TDadosSeguranca *usuario, int idEmpresa)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_idEmpresa(idEmpresa),
      m_clonagem(new TTesourariaClass)
{
    setWindowTitle(QStringLiteral("Caixa"));
    const auto botao = [this](const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };
    btAtualizar = botao(QStringLiteral("Atualizar"), QStringLiteral("Atualiza o caixa"));
    btLiquidar = botao(QStringLiteral("Liquidar"), QStringLiteral("Liquida o lançamento selecionado"));
    btEstornar = botao(QStringLiteral("Estornar"), QStringLiteral("Estorna o lançamento selecionado"));
    btEditar = botao(QStringLiteral("Editar"), QStringLiteral("Edita o lançamento selecionado"));
    btNovo = botao(QStringLiteral("Novo"), QStringLiteral("Novo lançamento"));
    btTransferencia = botao(QStringLiteral("Transferência"), QStringLiteral("Nova transferência"));
    btClonar = botao(QStringLiteral("Clonar"), QStringLiteral("Clona um lançamento"));
    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {btAtualizar, btLiquidar, btEstornar, btEditar, btNovo, btTransferencia, btClonar})
        barra->addWidget(b);
    barra->addStretch();

    CbConta = new QComboBox(this);
    CbTipo = new QComboBox(this);
    CbTipo->addItems({QStringLiteral("Crédito/Débito"), QStringLiteral("Crédito"), QStringLiteral("Débito")});
    CbLiquidacao = new QComboBox(this);
    CbLiquidacao->addItems(
        {QStringLiteral("Liquidado/Não Liquidado"), QStringLiteral("Liquidados"), QStringLiteral("Não Liquidados")});
    EdFavorecido = new QLineEdit(Placeholder, this);
    EdFavorecido->setToolTip(QStringLiteral("Digite o nome do favorecido"));
    EdFavorecido->installEventFilter(this);
    const auto ferramenta = [this](const QString &texto, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        return b;
    };
    btFavorecido = ferramenta(QStringLiteral("..."), QStringLiteral("Seleciona um favorecido"));
    btLimparFavorecido = ferramenta(QStringLiteral("x"), QStringLiteral("Limpar filtro por cliente"));
    EdMes = new QLineEdit(this);
    EdMes->setReadOnly(true);
    EdMes->installEventFilter(this);
    EdMes->setToolTip(QStringLiteral("Filtro por data de vencimento"));
    EdMes->setFixedWidth(80);
    EdMes->setAlignment(Qt::AlignCenter);
    btAnterior = ferramenta(QStringLiteral("<"), QStringLiteral("Mês anterior"));
    btProximo = ferramenta(QStringLiteral(">"), QStringLiteral("Próximo mês"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(CbConta, 2);
    filtros->addWidget(CbTipo, 1);
    filtros->addWidget(CbLiquidacao, 1);
    filtros->addWidget(EdFavorecido, 2);
    filtros->addWidget(btFavorecido);
    filtros->addWidget(btLimparFavorecido);
    filtros->addSpacing(12);
    filtros->addWidget(btAnterior);
    filtros->addWidget(EdMes);
    filtros->addWidget(btProximo);

    Grade = new QTableView(this);
    m_modelo = new ModeloCaixa(this, style());
    Grade->setModel(m_modelo);
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 8);
    for (int c : {ColCodigo, ColVencimento, ColLiquidacao, ColCheque, ColTransferencia, ColMd5, ColLivre, ColVirtual,
                  ColRecebimento})
        Grade->setColumnHidden(c, true);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setShowGrid(false);
    Grade->setFocusPolicy(Qt::StrongFocus);
    Grade->verticalHeader()->hide();
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->setColumnWidth(ColStatus, 24);
    Grade->setColumnWidth(ColRecorrente, 24);
    Grade->setColumnWidth(ColData, 90);
    Grade->setColumnWidth(ColDC, 40);
    Grade->setColumnWidth(ColValor, 110);
    Grade->setColumnWidth(ColSaldo, 120);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addLayout(filtros);
    layout->addWidget(Grade);
    resize(900, 560);

    CbConta->addItem(QStringLiteral("Todas as contas"), QStringLiteral("-1"));
    {
        QComboBox contas;
        JanelasTesouraria::preencherContas(&contas, m_idEmpresa);
        for (int i = 0; i < contas.count(); ++i) {
            CbConta->addItem(contas.itemText(i), contas.itemData(i));
            m_contas << contas.itemData(i).toString() + QLatin1Char('=') + contas.itemText(i);
        }
    }
    CbConta->setCurrentIndex(0);
    EdMes->setText(Clock::today().toString(QStringLiteral("MM/yyyy")));
    tipoAlterado();

    connect(btAtualizar, &QPushButton::clicked, this, [this] { carregarCaixa(-1); });
    connect(btLiquidar, &QPushButton::clicked, this, &TFormCaixa::liquidarClick);
    connect(btEstornar, &QPushButton::clicked, this, &TFormCaixa::estornarClick);
    connect(btEditar, &QPushButton::clicked, this, &TFormCaixa::editarClick);
    connect(btNovo, &QPushButton::clicked, this, &TFormCaixa::novoClick);
    connect(btTransferencia, &QPushButton::clicked, this, &TFormCaixa::transferenciaClick);
    connect(btClonar, &QPushButton::clicked, this, &TFormCaixa::clonarClick);
    for (QComboBox *c : {CbConta, CbTipo, CbLiquidacao})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { carregarCaixa(-1); });
    connect(CbTipo, &QComboBox::currentIndexChanged, this, &TFormCaixa::tipoAlterado);
    connect(btAnterior, &QToolButton::clicked, this, [this] { mudarMes(-1); });
    connect(btProximo, &QToolButton::clicked, this, [this] { mudarMes(1); });
    connect(btFavorecido, &QToolButton::clicked, this, [this] { escolherFavorecido(QString()); });
    connect(btLimparFavorecido, &QToolButton::clicked, this, &TFormCaixa::limparFavorecido);
    connect(EdFavorecido, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.isEmpty())
            idFavorecido.clear();
    });
    connect(EdFavorecido, &QLineEdit::editingFinished, this, [this] {
        if (EdFavorecido->text().isEmpty())
            EdFavorecido->setText(Placeholder);
        carregarCaixa(-1);
    });
    connect(Grade, &QTableView::doubleClicked, this, [this](const QModelIndex &indice) {
        const int linha = indice.row();
        const int codigo = celula(linha, ColCodigo).toInt();
        if (codigo != -1 && codigo != 0 && celula(linha, ColLiquidacao).isEmpty()
            && celula(linha, ColTransferencia) != QLatin1String("1"))
            liquidarLinha(linha, true);
    });
}

TFormCaixa::~TFormCaixa()
{
    delete m_clonagem;
    if (FormCaixa == this)
        FormCaixa = nullptr;
}

QString TFormCaixa::celula(int linha, int coluna) const
{
    return m_modelo->celula(linha, coluna);
}

int TFormCaixa::linhas() const
{
    return m_modelo->rowCount();
}

void TFormCaixa::selecionarLinha(int linha)
{
    if (linha < 0) {
        Grade->setCurrentIndex(QModelIndex());
        Grade->clearSelection();
        return;
    }
    Grade->setCurrentIndex(m_modelo->index(linha, ColData));
}

QString TFormCaixa::idConta() const
{
    const QString id = CbConta->currentData().toString();
    return id.isEmpty() ? QStringLiteral("-1") : id;
}

int TFormCaixa::linhaAtual() const
{
    const QModelIndex atual = Grade->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

bool TFormCaixa::eCobranca(int linha) const
{
    return celula(linha, ColRecebimento) == QLatin1String("1");
}

void TFormCaixa::mostrarMes(const QString &mes)
{
    EdMes->setText(mes);
}

void TFormCaixa::mudarMes(int meses)
{
    QDate inicio = QDate::fromString(QStringLiteral("01/") + EdMes->text(), Formato);
    if (!inicio.isValid()) {
        const QDate hoje = Clock::today();
        EdMes->setText(hoje.toString(QStringLiteral("MM/yyyy")));
    } else {
        EdMes->setText(inicio.addMonths(meses).toString(QStringLiteral("MM/yyyy")));
    }
    carregarCaixa(-1); // a failure was shown; the grid keeps what it had
}

void TFormCaixa::escolherMes()
{
    const QDate mostrado = QDate::fromString(QStringLiteral("01/") + EdMes->text(), Formato);
    const QDate inicial = mostrado.isValid() ? mostrado : Clock::today();
    // cancelling keeps the month the picker started on
    const QDate dia = Dialogs::instance().date(QStringLiteral("Mês"), inicial).value_or(inicial);
    if (dia.isValid())
        EdMes->setText(dia.toString(QStringLiteral("MM/yyyy")));
    carregarCaixa(-1);
}

void TFormCaixa::tipoAlterado()
{
    const bool credito = CbTipo->currentIndex() == 1;
    EdFavorecido->setEnabled(!credito);
    btFavorecido->setEnabled(!credito);
    btLimparFavorecido->setEnabled(!credito);
}

void TFormCaixa::limparFavorecido()
{
    idFavorecido.clear();
    EdFavorecido->setText(Placeholder);
    carregarCaixa(-1);
}

void TFormCaixa::escolherFavorecido(const QString &busca)
{
    TFormSelFornecedor seletor(this, m_usuario);
    const int escolha = seletor.escolher(busca);
    if (escolha == TFormSelFornecedor::NaoAberto)
        return;
    if (escolha != QDialog::Accepted) {
        if (idFavorecido.isEmpty())
            EdFavorecido->setText(Placeholder);
    } else {
        idFavorecido = seletor.idSelecionado;
        EdFavorecido->setText(!busca.isEmpty() || seletor.fantasiaSelecionada.isEmpty()
                                  ? seletor.nomeSelecionado
                                  : seletor.fantasiaSelecionada);
    }
    CbConta->setFocus();
    carregarCaixa(-1);
}

bool TFormCaixa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdMes && evento->type() == QEvent::MouseButtonDblClick) {
        escolherMes();
        return true;
    }
    if (objeto == EdFavorecido) {
        if (evento->type() == QEvent::MouseButtonPress && EdFavorecido->text() == Placeholder)
            EdFavorecido->clear();
        if (evento->type() == QEvent::KeyPress && EdFavorecido->text() != Placeholder) {
            const QString t = static_cast<QKeyEvent *>(evento)->text();
            if (!t.isEmpty() && t.at(0).isLetterOrNumber()) {
                escolherFavorecido(t);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormCaixa::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int largura = Grade->viewport()->width();
    Grade->setColumnWidth(ColHistorico, largura < 516 ? 334 : largura - 430);
}

bool TFormCaixa::carregarCaixa(int idFocar)
{
    m_modelo->definir({});
    const bool filtrado = CbTipo->currentIndex() != 0 || CbLiquidacao->currentIndex() == 2
                          || EdFavorecido->text().trimmed().toLower() != Placeholder;
    const QDate inicio = QDate::fromString(QStringLiteral("01/") + EdMes->text(), Formato);
    const QString status = QString::number(qMax(0, CbLiquidacao->currentIndex()));
    QList<QStringList> linhas;
    const auto nova = [] { return QStringList(NumColunas, QString()); };
    Currency saldoAnterior;
    try {
        if (!filtrado) {
            TTesourariaClass saldo;
            TKxParams p = saldo.saldoGp(m_usuario);
            p.SetParam(QStringLiteral("ID_CONTA_CB"), idConta());
            const QDate dia = inicio.isValid() ? inicio.addDays(-1) : Clock::today();
            p.SetParam(QStringLiteral("DT_SALDO"), dia.toString(Formato));
            p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
            const QStringList r = saldo.saldo(p);
            if (!ResultadoJanela::ok(r))
                return false;
            saldoAnterior = KxUteis::ToCurrency(Principal::valorDaLista(QStringLiteral("SALDO"), r));
            QStringList linha = nova();
            linha[ColCodigo] = QStringLiteral("-1");
            linha[ColHistorico] = QStringLiteral("Saldo anterior");
            linha[ColSaldo] = KxUteis::CurrencyToText(saldoAnterior);
            linhas << linha;
        }
        TTesourariaClass caixa;
        TKxParams p = caixa.movimentoCaixaGp(m_usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), idConta());
        if (CbTipo->currentIndex() > 0)
            p.SetParam(QStringLiteral("TIPO"), QString::number(CbTipo->currentIndex()));
        if (inicio.isValid()) {
            p.SetParam(QStringLiteral("DT_INICIO"), inicio.toString(Formato));
            p.SetParam(QStringLiteral("DT_FIM"), inicio.addMonths(1).addDays(-1).toString(Formato));
        }
        p.SetParam(QStringLiteral("CODFORNECEDOR"), idFavorecido);
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
        p.SetParam(QStringLiteral("SALDO_ANTERIOR"), KxUteis::CurrencyToText(saldoAnterior));
        if (!ResultadoJanela::ok(caixa.movimentoCaixa(p)))
            return false;

        const QString conta = idConta();
        Currency b, filtradoSaldo;
        bool primeiro = true;
        QString dataAnterior;
        for (; !caixa.Eof(); caixa.Next()) {
            QStringList linha = nova();
            const Currency valor = KxUteis::ToCurrency(caixa.AsString(QStringLiteral("TotalApro")));
            const QString vencimento = dataOuVazio(caixa.AsString(QStringLiteral("DT_VENCIMENTO_MOV")));
            const QString data = dataOuVazio(caixa.AsString(QStringLiteral("DT_LIQUIDACAO_MOV")));
            const bool transferencia = caixa.AsInteger(QStringLiteral("FL_TRANSFERENCIA_TRANS")) == 1;
            linha[ColCodigo] = caixa.AsString(QStringLiteral("ID"));
            linha[ColVencimento] = vencimento.isEmpty() ? data : vencimento;
            linha[ColLiquidacao] = caixa.AsInteger(QStringLiteral("FL_STATUS_MOV")) == 1 ? data : QString();
            linha[ColData] = data.isEmpty() ? vencimento : data;
            if (transferencia) {
                const QString origem = caixa.AsString(QStringLiteral("origem"));
                const QString destino = caixa.AsString(QStringLiteral("destino"));
                const auto descricao = [this](const QString &id) {
                    for (const QString &l : m_contas)
                        if (l.section(QLatin1Char('='), 0, 0) == id)
                            return l.section(QLatin1Char('='), 1);
                    return QString();
                };
                if (origem == conta)
                    linha[ColHistorico] = QStringLiteral("Transferência para conta ") + descricao(destino);
                else if (destino == conta)
                    linha[ColHistorico] = QStringLiteral("Transferência da conta ") + descricao(origem);
            } else {
                linha[ColHistorico] = caixa.AsString(QStringLiteral("ST_HISTORICO_MOV"));
            }
            linha[ColDC] = valor.isNegative() ? QStringLiteral("D") : QStringLiteral("C");
            linha[ColValor] = KxUteis::CurrencyToText(valor.abs());
            linha[ColTransferencia] = transferencia ? QStringLiteral("1") : QString();
            linha[ColMd5] = caixa.AsString(QStringLiteral("MD5"));
            linha[ColVirtual] = caixa.AsInteger(QStringLiteral("FL_VIRTUAL_MOV")) == 1 ? QStringLiteral("1") : QString();
            linha[ColRecebimento] =
                caixa.AsInteger(QStringLiteral("isrecebimento")) == 1 ? QStringLiteral("1") : QString();
            if (filtrado) {
                filtradoSaldo -= valor.abs();
                linha[ColSaldo] = KxUteis::CurrencyToText(filtradoSaldo);
            } else {
                // the balance shows on the last row of each day
                if (!data.isEmpty() && !dataAnterior.isEmpty() && data != dataAnterior && !linhas.isEmpty())
                    linhas.last()[ColSaldo] = KxUteis::CurrencyToText(b);
                if (primeiro)
                    b = KxUteis::ToCurrency(caixa.AsString(QStringLiteral("SALDO")));
                else
                    b += valor;
                primeiro = false;
                if (!data.isEmpty())
                    dataAnterior = data;
            }
            linhas << linha;
        }
        if (!filtrado && !primeiro && !b.isZero())
            linhas.last()[ColSaldo] = KxUteis::CurrencyToText(b);
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
        return false;
    }

    int focar = -1;
    for (int i = 0; idFocar != -1 && i < linhas.size(); ++i)
        if (linhas.at(i).at(ColCodigo).toInt() == idFocar)
            focar = i;
    m_modelo->definir(std::move(linhas));
    if (focar >= 0)
        selecionarLinha(focar);
    return true;
}

void TFormCaixa::liquidarLinha(int linha, bool focarLiquidado)
{
    if (eCobranca(linha)) {
        Dialogs::information(
            QStringLiteral("Cobranças não podem ser liquidadas por aqui. Entre no A Receber para fazer isso."));
        return;
    }
    std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
    if (!janela) {
        Dialogs::warning(QStringLiteral("Não há conta bancária ativa para liquidação."));
        return;
    }
    const QString codigo = celula(linha, ColCodigo);
    const QStringList r = janela->liquidar(codigo, true, celula(linha, ColVencimento), QString(),
                                           celula(linha, ColVirtual) == QLatin1String("1"));
    // Refused after the clerk confirmed it, the row may be one another clerk settled
    // meanwhile: the reload shows it as stored.
    if (!r.isEmpty() || janela->result() == QDialog::Accepted)
        carregarCaixa(focarLiquidado ? codigo.toInt() : -1);
}

void TFormCaixa::liquidarClick()
{
    const int linha = linhaAtual();
    if (linha < 0) {
        Dialogs::information(SelecioneItem);
        return;
    }
    if (celula(linha, ColCodigo) == QLatin1String("-1") || !celula(linha, ColLiquidacao).isEmpty()
        || celula(linha, ColTransferencia) == QLatin1String("1"))
        return;
    liquidarLinha(linha, false);
}

void TFormCaixa::estornarClick()
{
    const int linha = linhaAtual();
    if (linha < 0) {
        Dialogs::information(SelecioneItem);
        return;
    }
    if (celula(linha, ColCodigo) == QLatin1String("-1"))
        return;
    if (eCobranca(linha)) {
        Dialogs::information(
            QStringLiteral("Cobranças não podem ser estornadas por aqui. Entre no A Receber para fazer isso."));
        return;
    }
    TTesourariaClass tesouraria;
    if (celula(linha, ColTransferencia) == QLatin1String("1")) {
        TKxParams p = tesouraria.desfazerTransferenciaGp(m_usuario);
        p.SetParam(QStringLiteral("ID_TRANSFERENCIA_TRANS"), celula(linha, ColCodigo));
        p.SetParam(QStringLiteral("VL_VALOR_TRANS"), celula(linha, ColValor));
        ResultadoJanela::ok(tesouraria.desfazerTransferencia(p));
        carregarCaixa(-1);
        return;
    }
    if (celula(linha, ColLiquidacao).isEmpty())
        return;
    TKxParams p = tesouraria.estornarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), celula(linha, ColCodigo));
    // only the settlement the row shows; a row with a group key is of the account shown
    p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), celula(linha, ColLiquidacao));
    const Currency valor = KxUteis::ToCurrency(celula(linha, ColValor));
    p.SetParam(QStringLiteral("VL_VALOR_MOV"),
               KxUteis::CurrencyToText(celula(linha, ColDC) == QLatin1String("D") ? -valor : valor));
    // ("Todas as contas" names none: the row's own settlement is then day and amount)
    if (!celula(linha, ColMd5).isEmpty() && idConta().toInt() > 0)
        p.SetParam(QStringLiteral("ID_CONTA_CB"), idConta());
    const QStringList r = tesouraria.estornarLancamento(p);
    if (!ResultadoJanela::ok(r)) {
        // settled again since: the reload shows it as stored
        if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QLatin1String("4"))
            carregarCaixa(celula(linha, ColCodigo).toInt());
        return;
    }
    // the other balances change on the next reload
    m_modelo->alterar(linha, ColSaldo, QString());
    m_modelo->alterar(linha, ColLiquidacao, QString());
}

// The editor of the cash book, made when absent.
static TFormCadDespesas *editor(QWidget *pai, TDadosSeguranca *usuario, int idEmpresa)
{
    if (!FormCadDespesas)
        FormCadDespesas = new TFormCadDespesas(pai, usuario, idEmpresa);
    return FormCadDespesas;
}

void TFormCaixa::editarClick()
{
    if (!m_usuario || !m_usuario->HasRight(71)) {
        Dialogs::warning(QStringLiteral("Acesso negado."));
        return;
    }
    const int linha = linhaAtual();
    if (linha < 0) {
        Dialogs::warning(SelecioneItem);
        return;
    }
    if (celula(linha, ColCodigo) == QLatin1String("-1") || celula(linha, ColTransferencia) == QLatin1String("1"))
        return;
    if (eCobranca(linha)) {
        Dialogs::information(CobrancaEditar);
        return;
    }
    TFormCadDespesas *janela = editor(this, m_usuario, m_idEmpresa);
    janela->contaDoCaixa = CbConta->currentIndex();
    // the editor decides on the entry as stored whether it is only shown
    janela->editando = true;
    janela->dataOcorrencia = QDate::fromString(celula(linha, ColVencimento), Formato);
    const QString codigo = celula(linha, ColCodigo);
    if (janela->abrir(codigo))
        janela->exec();
    delete FormCadDespesas;
    carregarCaixa(codigo.toInt()); // what the editor saved shows at once, on the same entry
}

void TFormCaixa::novoClick()
{
    TFormCadDespesas *janela = editor(this, m_usuario, m_idEmpresa);
    janela->contaDoCaixa = CbConta->currentIndex();
    if (janela->abrir(QStringLiteral("0")))
        janela->exec();
    delete FormCadDespesas;
    carregarCaixa(-1); // what the editor saved shows at once
}

void TFormCaixa::transferenciaClick()
{
    TFormTransferencia janela(this, m_usuario, m_idEmpresa);
    if (janela.exec() == QDialog::Accepted)
        carregarCaixa(-1);
}

void TFormCaixa::clonarClick()
{
    if (!m_usuario || !m_usuario->HasRight(71)) {
        Dialogs::warning(QStringLiteral("Acesso negado."));
        return;
    }
    const int linha = linhaAtual();
    if (linha < 0 || celula(linha, ColCodigo) == QLatin1String("-1")
        || celula(linha, ColTransferencia) == QLatin1String("1"))
        return;
    if (eCobranca(linha)) {
        Dialogs::information(CobrancaEditar);
        return;
    }
    TKxParams p = m_clonagem->materializarOcorrenciaGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), celula(linha, ColCodigo));
    p.SetParam(QStringLiteral("IS_EDITAR"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("IS_CLONAR"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), celula(linha, ColVencimento));
    if (!ResultadoJanela::ok(m_clonagem->materializarOcorrencia(p)))
        return;
    TFormCadDespesas *janela = editor(this, m_usuario, m_idEmpresa);
    janela->contaDoCaixa = CbConta->currentIndex();
    janela->editando = true;
    janela->dataOcorrencia = QDate::fromString(celula(linha, ColVencimento), Formato);
    janela->btCancelar->setEnabled(false);
    const QString copia = m_clonagem->AsString(QStringLiteral("ID_CONTABANCO_MOV"));
    if (janela->abrir(copia))
        janela->exec();
    delete FormCadDespesas;
    carregarCaixa(copia.toInt()); // the copy shows at once, selected
}
