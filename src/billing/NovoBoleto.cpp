#include "NovoBoleto.h"

#include "AddProdServ.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "LinhaBotoes.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "InstAdicionais.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SacadoClass.h"
#include "SelDate3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString SoCodigo = QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão ao lado "
                                        "caso queira fazer outro tipo de pesquisa.");
const QString Legenda = QStringLiteral(" Selecionar Produto / Serviço");
// A stored line's key and month ride on its list row, unseen.
constexpr int PapelComposicao = Qt::UserRole;
constexpr int PapelMes = Qt::UserRole + 1;
// A settlement's difference: set on the row; a waiting line's whole amount.
constexpr int PapelDiferenca = Qt::UserRole + 2;
constexpr int PapelInteira = Qt::UserRole + 3;
// A difference's whole amount and what stays waiting for the charge after.
constexpr int ColDiferenca = 5;
constexpr int ColFica = 6;

// "5/3/25" or "05/03/2025"; an invalid date otherwise.
QDate lerData(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    bool okDia = false, okMes = false, okAno = false;
    const int dia = partes[0].toInt(&okDia), mes = partes[1].toInt(&okMes);
    int ano = partes[2].toInt(&okAno);
    if (!okDia || !okMes || !okAno || partes[2].isEmpty())
        return {};
    if (partes[2].size() <= 2)
        ano += 2000;
    return QDate(ano, mes, dia);
}

QString dataTexto(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

QString taxaTexto(const QString &taxa) { return KxUteis::CurrencyToText(KxUteis::ToCurrency(taxa)); }

} // namespace

TFormNovoBoleto::TFormNovoBoleto(TDadosSeguranca *usuario, QWidget *parent)
    : QDialog(parent), m_usuario(usuario), m_dados(usuario)
{
    setWindowTitle(QStringLiteral("Nova cobrança"));
    setObjectName(QStringLiteral("FormNovoBoleto"));
    const auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    EdSacado = edit("EdSacado");
    EdSacado->setToolTip(QStringLiteral("Digite o código do cliente e pressione enter"));
    Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("..."));
    EdVencimento = new CampoData(this);
    EdVencimento->setObjectName(QStringLiteral("EdVencimento"));
    EdVencimento->setToolTip(QStringLiteral("Selecione uma data para o vencimento."));
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("..."));
    // The date field has its own calendar button.
    BitBtn1->setVisible(false);
    EdValor = edit("EdValor");
    EdValor->setReadOnly(true);
    EdValor->setAlignment(Qt::AlignRight);
    CbConta = new QComboBox(this);
    CbConta->setObjectName(QStringLiteral("CbConta"));
    CbConta->setToolTip(QStringLiteral("Selecione uma conta bancaria"));
    CbConta->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbConta->setMinimumContentsLength(24);
    EdParcelas = new QSpinBox(this);
    EdParcelas->setObjectName(QStringLiteral("EdParcelas"));
    EdParcelas->setRange(1, 500);
    EdComplemento = edit("EdComplemento");
    EdComplemento->setMaxLength(200); // ST_COMPLEMENTO_RECB
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Duplo clique para editar"));
    ListView1->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                QStringLiteral("Complemento"), QString(), QStringLiteral("Diferença"),
                                QStringLiteral("Fica para a próxima")});
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 230);
    ListView1->setColumnWidth(2, 90);
    ListView1->setColumnHidden(4, true);
    BTAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    BTAdicionar->setObjectName(QStringLiteral("BTAdicionar"));
    BTRemover = new QPushButton(QStringLiteral("&Remover"), this);
    BTRemover->setObjectName(QStringLiteral("BTRemover"));
    CheckBox1 = new QCheckBox(QStringLiteral("Alterar taxas para juros e multa"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdJuros = new CampoMoeda(this);
    EdJuros->setObjectName(QStringLiteral("EdJuros"));
    EdMulta = new CampoMoeda(this);
    EdMulta->setObjectName(QStringLiteral("EdMulta"));
    CbFormaPagamento = new QComboBox(this);
    CbFormaPagamento->setObjectName(QStringLiteral("CbFormaPagamento"));
    CbFormaPagamento->setToolTip(QStringLiteral("Escolha a Forma de Pagamento"));
    confgInstrucoes = new QPushButton(QStringLiteral("Configurar instruções adicionais"), this);
    confgInstrucoes->setObjectName(QStringLiteral("confgInstrucoes"));
    CheckBox2 = new QCheckBox(QStringLiteral("Não gerar nosso numero (não recomendado)"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CxAddOutro = new QCheckBox(QStringLiteral("Adicionar outro após esse"), this);
    CxAddOutro->setObjectName(QStringLiteral("CxAddOutro"));
    for (QPushButton *b : {BTAdicionar, BTRemover, confgInstrucoes})
        b->setAutoDefault(false);

    auto *grade = new QGridLayout;
    const auto rotulo = [this](const QString &texto) { return new QLabel(texto, this); };
    auto *linhaSacado = new QHBoxLayout;
    linhaSacado->addWidget(EdSacado, 1);
    linhaSacado->addWidget(Button1);
    grade->addWidget(rotulo(QStringLiteral("Cliente")), 0, 0);
    grade->addLayout(linhaSacado, 0, 1, 1, 3);
    auto *linhaVenc = new QHBoxLayout;
    linhaVenc->addWidget(EdVencimento, 1);
    linhaVenc->addWidget(BitBtn1);
    grade->addWidget(rotulo(QStringLiteral("Vencimento")), 1, 0);
    grade->addLayout(linhaVenc, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Valor")), 1, 2);
    grade->addWidget(EdValor, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Conta")), 2, 0);
    grade->addWidget(CbConta, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("Quantidade de Boletos")), 2, 2);
    grade->addWidget(EdParcelas, 2, 3);
    grade->addWidget(rotulo(QStringLiteral("Observação")), 3, 0);
    grade->addWidget(EdComplemento, 3, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Forma de cobrança*")), 4, 0);
    grade->addWidget(CbFormaPagamento, 4, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto *botoesLista = new QHBoxLayout;
    botoesLista->addWidget(BTAdicionar);
    botoesLista->addWidget(BTRemover);
    botoesLista->addStretch();

    auto *taxas = new QGridLayout;
    taxas->addWidget(CheckBox1, 0, 0, 1, 4);
    taxas->addWidget(rotulo(QStringLiteral("Juros ao mês (%)")), 1, 0);
    taxas->addWidget(EdJuros, 1, 1);
    taxas->addWidget(rotulo(QStringLiteral("Multa ao mês (%)")), 1, 2);
    taxas->addWidget(EdMulta, 1, 3);
    taxas->addWidget(CheckBox2, 2, 0, 1, 3);
    taxas->addWidget(confgInstrucoes, 2, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(ListView1, 1);
    layout->addLayout(botoesLista);
    layout->addLayout(taxas);
    const LinhaBotoes rodape = LinhaBotoes::salvarFechar(this, layout, [this] { BTSalvarClick(); });
    rodape.adicionarAEsquerda(CxAddOutro);
    BTSalvar = rodape.ok;
    BTSalvar->setText(QStringLiteral("&Gerar"));
    BTSalvar->setObjectName(QStringLiteral("BTSalvar"));
    BTFechar = rodape.cancelar;
    BTFechar->setObjectName(QStringLiteral("BTFechar"));
    resize(680, 540);

    // FormCreate
    CbFormaPagamento->addItems(m_dados.formasPagamento());
    CbFormaPagamento->setCurrentIndex(CbFormaPagamento->count() > 0 ? 0 : -1);
    EdJuros->setEnabled(false);
    EdMulta->setEnabled(false);

    for (QWidget *w : std::initializer_list<QWidget *>{EdSacado, EdVencimento, EdValor})
        w->installEventFilter(this);
    connect(EdSacado, &QLineEdit::returnPressed, this, &TFormNovoBoleto::EdSacadoEnter);
    connect(Button1, &QToolButton::clicked, this, &TFormNovoBoleto::selecionarSacado);
    connect(BitBtn1, &QToolButton::clicked, this, &TFormNovoBoleto::BitBtn1Click);
    connect(EdVencimento, &QLineEdit::editingFinished, this, &TFormNovoBoleto::EdVencimentoExit);
    connect(BTAdicionar, &QPushButton::clicked, this, &TFormNovoBoleto::BTAdicionarClick);
    connect(BTRemover, &QPushButton::clicked, this, &TFormNovoBoleto::BTRemoverClick);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormNovoBoleto::ListView1DblClick);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        EdJuros->setEnabled(marcado);
        EdMulta->setEnabled(marcado);
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [](bool marcado) {
        Principal::gravarIniGlobal(QStringLiteral("CobrançasComp"), QStringLiteral("NaoGerarNossoNumero"), true,
                                   marcado ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(confgInstrucoes, &QPushButton::clicked, this, &TFormNovoBoleto::confgInstrucoesClick);
}

// Window life ----------------------------------------------------------------------

bool TFormNovoBoleto::FormShow()
{
    CbConta->clear();
    m_contas = m_dados.contas(KxUteis::ToInt(idEmpresa) > 0 ? KxUteis::ToInt(idEmpresa) : 1);
    for (const NovoBoletoDados::ContaItem &c : std::as_const(m_contas))
        CbConta->addItem(c.descricao);
    if (m_contas.isEmpty())
        return false;
    CbConta->setCurrentIndex(0);
    if (m_edicao && !posicionarConta(m_carregada.idConta, m_carregada.banco, m_carregada.agencia, m_carregada.conta))
        CbConta->setCurrentIndex(-1);
    return true;
}

void TFormNovoBoleto::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (!FormShow())
        QTimer::singleShot(0, this, [this] {
            Dialogs::information(
                QStringLiteral("É preciso cadastrar pelo menos uma conta-bancária para gerar as cobranças."));
            reject();
        });
    else if (!m_edicao)
        EdSacado->setFocus();
}

void TFormNovoBoleto::done(int resultado)
{
    conferirIncertas();
    // the clerk leaves with the doubt: it must not be forgotten with the window
    for (const NovoBoletoDados::Incerta &incerta : m_dados.incertas())
        Dialogs::warning(NovoBoletoDados::avisoIncerta(incerta));
    if (!m_gerados.isEmpty()) {
        const QStringList ids = m_gerados;
        m_gerados.clear();
        const bool comSaida = isVisible()
                              && Dialogs::instance().message(QStringLiteral("Zelvarino"),
                                                             QStringLiteral("Deseja imprimir os boletos agora?"),
                                                             Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                                             Dialogs::Yes)
                                     == Dialogs::Yes;
        if (imprimirBoletos)
            imprimirBoletos(this, ids, !comSaida);
        else if (comSaida)
            Dialogs::information(QStringLiteral("A impressão de boletos ainda não está disponível; os boletos "
                                                "poderão ser impressos pela lista de cobranças."));
    }
    QDialog::done(resultado);
}

bool TFormNovoBoleto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdValor && evento->type() == QEvent::MouseButtonPress) {
        BTAdicionar->click();
        return true;
    }
    if (objeto == EdSacado) {
        if (evento->type() == QEvent::MouseButtonPress) {
            EdSacado->clear();
        } else if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            if (!idSacado.isEmpty())
                EdSacado->setText(nomeSacado);
        } else if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->text().isEmpty())
                return false;
            if (!idSacado.isEmpty()) {
                EdSacado->clear();
                idSacado.clear();
                nomeSacado.clear();
            }
            const QChar c = k->text().at(0);
            if (k->key() != Qt::Key_Backspace && !c.isDigit() && c.isPrint()) {
                Dialogs::information(SoCodigo);
                return true;
            }
        }
        return false;
    }
    if (objeto == EdVencimento && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->text().isEmpty() || k->key() == Qt::Key_Backspace || !k->text().at(0).isPrint())
            return false;
        const QChar c = k->text().at(0);
        return !(c.isDigit() || c == QLatin1Char('/'));
    }
    return QDialog::eventFilter(objeto, evento);
}

// Modes -----------------------------------------------------------------------------

void TFormNovoBoleto::novaCobranca()
{
    m_edicao = false;
    m_sacadoTrocado = false;
    EdParcelas->setEnabled(true);
    EdParcelas->setValue(1);
    ListView1->clear();
    EdSacado->clear();
    idSacado.clear();
    nomeSacado.clear();
    m_idCobranca.clear();
    m_composicaoAlterada = false;
    if (empresaGlobal) {
        EdJuros->setText(taxaTexto(empresaGlobal->juros));
        EdMulta->setText(taxaTexto(empresaGlobal->multa));
    }
    EdVencimento->setText(dataTexto(Clock::today().addMonths(1)));
    atualizarEdValor();
    if (isVisible())
        EdSacado->setFocus();
}

bool TFormNovoBoleto::carregarCobranca(const QString &id)
{
    m_edicao = true;
    m_sacadoTrocado = false;
    m_idCobranca = id;
    EdParcelas->setEnabled(false);
    BTSalvar->setText(QStringLiteral("&Salvar"));
    ListView1->clear();
    // The charge as stored decides, not the list it was chosen from: one another
    // clerk settled, cancelled or replaced since is not opened.
    const auto carregada = m_dados.carregarCobranca(id);
    if (!carregada) {
        Dialogs::information(QStringLiteral("Cobrança não encontrada."));
        return false;
    }
    if (const QString recusa = TCobranca::recusaEdicao(carregada->status.toInt(), carregada->online);
        !recusa.isEmpty()) {
        Dialogs::information(recusa);
        return false;
    }
    for (const NovoBoletoDados::Linha &l : m_dados.carregarComposicao(id))
        adicionarLinha(l);
    m_carregada = *carregada;
    idSacado = m_carregada.idSacado;
    nomeSacado = m_carregada.nomeSacado;
    EdSacado->setText(nomeSacado);
    EdComplemento->setText(m_carregada.complemento);
    EdVencimento->setText(m_carregada.vencimento);
    EdValor->setText(m_carregada.valor);
    EdJuros->setText(taxaTexto(!m_carregada.juros.trimmed().isEmpty() || !empresaGlobal ? m_carregada.juros
                                                                                         : empresaGlobal->juros));
    EdMulta->setText(taxaTexto(!m_carregada.multa.trimmed().isEmpty() || !empresaGlobal ? m_carregada.multa
                                                                                         : empresaGlobal->multa));
    // a charge with rates of its own shows them as its own, to be kept
    CheckBox1->setChecked(!m_carregada.juros.trimmed().isEmpty() || !m_carregada.multa.trimmed().isEmpty());
    m_jurosMostrado = EdJuros->text();
    m_multaMostrada = EdMulta->text();
    bool formaLida = false;
    const int forma = m_carregada.formaPagamento.trimmed().toInt(&formaLida);
    if (formaLida && forma >= 0 && forma < CbFormaPagamento->count())
        CbFormaPagamento->setCurrentIndex(forma);
    m_formaMostrada = CbFormaPagamento->currentIndex();
    CheckBox2->setChecked(m_carregada.nossoNumeroFixo);
    m_composicaoAlterada = false;
    atualizarEdValor();
    return true;
}

bool TFormNovoBoleto::posicionarConta(const QString &id, const QString &banco, const QString &agencia,
                                      const QString &conta)
{
    for (int i = 0; i < m_contas.size(); ++i) {
        const NovoBoletoDados::Conta &c = m_contas.at(i).conta;
        if (c.id == id && c.banco == banco && c.agencia == agencia && c.numeroConta == conta) {
            CbConta->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Customer -------------------------------------------------------------------------

void TFormNovoBoleto::mostrarSacado()
{
    EdSacado->setText(idSacado.isEmpty() ? QString() : nomeSacado);
    // A charge bills only its own customer's differences: another customer chosen,
    // the ones it took leave it (to wait for that customer's next charge) and the new
    // customer's waiting ones are offered, as on a new charge.
    const bool doCarregado = m_edicao && idSacado == m_carregada.idSacado;
    if (m_edicao && !m_sacadoTrocado && doCarregado)
        return;
    m_sacadoTrocado = m_edicao;
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i)
        if (ListView1->topLevelItem(i)->data(0, PapelDiferenca).toBool())
            delete ListView1->takeTopLevelItem(i);
    if (doCarregado) {
        for (const NovoBoletoDados::Linha &l : m_dados.carregarComposicao(m_idCobranca))
            if (l.diferenca)
                adicionarLinha(l);
    } else if (!idSacado.isEmpty()) {
        for (const NovoBoletoDados::Linha &l : m_dados.aguardando(idSacado))
            adicionarLinha(l);
        // told now rather than refused at the save
        if (m_edicao)
            if (const QString fica = m_dados.diferencaQueFica(m_idCobranca, idSacado); !fica.isEmpty())
                Dialogs::warning(fica);
    }
    totalizarComposicao();
    atualizarEdValor();
}

QTreeWidgetItem *TFormNovoBoleto::adicionarLinha(const NovoBoletoDados::Linha &l)
{
    auto *item = new QTreeWidgetItem(ListView1, {l.idProduto, l.descricao, l.valor, l.complemento, l.sincronizacao});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, PapelComposicao, l.idComposicao);
    item->setData(0, PapelMes, l.mes);
    item->setData(0, PapelDiferenca, l.diferenca);
    item->setData(0, PapelInteira, l.inteira);
    // a difference the charge took shows its amount whole, nothing left waiting
    if (l.diferenca && l.inteira.isEmpty()) {
        item->setText(ColDiferenca, l.valor);
        item->setTextAlignment(ColDiferenca, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

NovoBoletoDados::Linha TFormNovoBoleto::linhaDoItem(const QTreeWidgetItem *item)
{
    return {item->text(0),
            item->text(1),
            item->text(2),
            item->text(3),
            item->text(4),
            item->data(0, PapelComposicao).toString(),
            item->data(0, PapelMes).toDate(),
            item->data(0, PapelDiferenca).toBool(),
            item->data(0, PapelInteira).toString()};
}

void TFormNovoBoleto::EdSacadoEnter()
{
    const QString codigo = EdSacado->text().trimmed();
    if (codigo.isEmpty())
        return;
    TSacado().buscarNomePorCodigo(codigo, idSacado, nomeSacado);
    mostrarSacado();
}

void TFormNovoBoleto::selecionarSacado()
{
    if (!escolherSacado) {
        Dialogs::information(QStringLiteral("Esta função ainda não está disponível.\r\nDigite o código do cliente e "
                                            "pressione enter."));
        return;
    }
    if (escolherSacado(*this))
        mostrarSacado();
}

// Due date -------------------------------------------------------------------------

void TFormNovoBoleto::BitBtn1Click()
{
    const QDate data = TFormSelData3::selecionarData(Clock::today());
    if (data.isValid())
        EdVencimento->setText(dataTexto(data));
}

void TFormNovoBoleto::EdVencimentoExit()
{
    // A text that is no date stays, painted, for the clerk to mend.
    const QDate data = lerData(EdVencimento->text());
    if (data.isValid())
        EdVencimento->setText(dataTexto(data));
}

// Composition ----------------------------------------------------------------------

void TFormNovoBoleto::atualizarEdValor()
{
    EdValor->setEnabled(ListView1->topLevelItemCount() == 0);
}

void TFormNovoBoleto::totalizarComposicao()
{
    // A new charge shows of each waiting difference what it takes: a credit stops
    // where the charge reaches zero, the rest waiting for the one after. So does a
    // credit the charge took, once a line taken out leaves it more than it uses
    // (the save gives that back from the stored lines).
    Currency base;
    QList<NovoBoletoDados::Linha> aguardando;
    QList<QTreeWidgetItem *> itens;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView1->topLevelItem(i);
        const bool diferenca = item->data(0, PapelDiferenca).toBool();
        const bool aguarda = diferenca && !item->data(0, PapelInteira).toString().isEmpty();
        const bool creditoTomado = diferenca && !aguarda && KxUteis::ToCurrency(item->text(ColDiferenca)) < Currency();
        if (aguarda || creditoTomado) {
            NovoBoletoDados::Linha linha = linhaDoItem(item);
            if (creditoTomado)
                linha.inteira = item->text(ColDiferenca);
            aguardando << linha;
            itens << item;
        } else {
            base += KxUteis::ToCurrency(item->text(2));
        }
    }
    aguardando = NovoBoletoDados::repartir(base, aguardando);
    // Each waiting difference shows its whole amount and what stays for the charge
    // after; the amount this charge takes is left blank while it takes none.
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const Currency inteira = KxUteis::ToCurrency(aguardando.at(i).inteira);
        const Currency parte = KxUteis::ToCurrency(aguardando.at(i).valor);
        QTreeWidgetItem *item = itens.at(i);
        item->setText(2, parte.isZero() ? QString() : aguardando.at(i).valor);
        item->setText(ColDiferenca, KxUteis::CurrencyToText(inteira));
        item->setText(ColFica, parte == inteira ? QString() : KxUteis::CurrencyToText(inteira - parte));
        for (int coluna : {ColDiferenca, ColFica})
            item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
    }
    Currency total;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        total += KxUteis::ToCurrency(ListView1->topLevelItem(i)->text(2));
    EdValor->setText(KxUteis::CurrencyToText(total));
    m_composicaoAlterada = true;
}

void TFormNovoBoleto::abrirLinha(bool editar)
{
    TFormAddProdServ linha(ListView1, m_usuario, this);
    linha.setWindowTitle(Legenda);
    QTreeWidgetItem *atual = ListView1->currentItem();
    if (editar && atual && atual->data(0, PapelDiferenca).toBool()) {
        Dialogs::information(QStringLiteral("Esta linha é a diferença de pagamento de outra cobrança: o valor dela não "
                                            "pode ser alterado. Remova-a para deixá-la para a próxima cobrança."));
        return;
    }
    if (editar && atual) {
        linha.editarLinha = true;
        linha.Edit1->setText(atual->text(0));
        linha.Edit1KeyDown();
        linha.Edit2->setText(atual->text(1));
        linha.Edit5->setText(atual->text(2));
        linha.EdComplemento->setText(atual->text(3));
        linha.FormatNumber();
    }
    if (linha.exec() != QDialog::Rejected || editar)
        totalizarComposicao();
    atualizarEdValor();
}

void TFormNovoBoleto::BTAdicionarClick()
{
    abrirLinha(false);
}

void TFormNovoBoleto::ListView1DblClick()
{
    if (ListView1->currentItem())
        abrirLinha(true);
}

void TFormNovoBoleto::BTRemoverClick()
{
    QTreeWidgetItem *atual = ListView1->currentItem();
    if (atual && !atual->text(4).trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Impossível excluir composição importada."));
        return;
    }
    delete atual;
    totalizarComposicao();
    atualizarEdValor();
}

void TFormNovoBoleto::confgInstrucoesClick()
{
    if (!Principal::verificarPermissao(40)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    TFormInstAdicionais instrucoes(this);
    instrucoes.exec();
}

// Saving ---------------------------------------------------------------------------

// A charge whose save ended in doubt is looked up before anything else is issued:
// one that was written must not be issued twice. False when one was.
bool TFormNovoBoleto::conferirIncertas()
{
    QStringList gravadas;
    for (const QString &texto : m_dados.conferirIncertas(&gravadas))
        Dialogs::information(texto);
    m_gerados << gravadas;
    m_criouCobrancas = m_criouCobrancas || !gravadas.isEmpty();
    return gravadas.isEmpty();
}

void TFormNovoBoleto::BTSalvarClick()
{
    if (!conferirIncertas())
        return;
    if (ListView1->topLevelItemCount() == 0) {
        Dialogs::warning(QStringLiteral("É necessário que você adicione pelo menos 1 item nesta cobrança."));
        BTAdicionarClick();
        return;
    }
    if (CbFormaPagamento->currentText().isEmpty()) {
        Dialogs::warning(QStringLiteral("Selecione a Forma de Pagamento."));
        CbFormaPagamento->setFocus();
        return;
    }
    if (!salvarCobranca())
        return;
    if (!CxAddOutro->isChecked() || m_edicao)
        accept();
    else
        novaCobranca();
}

bool TFormNovoBoleto::salvarCobranca()
{
    const auto recusar = [](const QString &texto, QWidget *foco) {
        Dialogs::warning(texto);
        foco->setFocus();
        return false;
    };
    if (idSacado.isEmpty())
        return recusar(QStringLiteral("Selecione um cliente."), EdSacado);
    if (EdValor->text().trimmed().isEmpty())
        return recusar(QStringLiteral("Insira um valor para a cobrança."), BTAdicionar);
    if (EdVencimento->text().trimmed().isEmpty())
        return recusar(QStringLiteral("Insira uma data válida."), EdVencimento);
    if (!lerData(EdVencimento->text()).isValid())
        return recusar(EdVencimento->recusa(QStringLiteral("Vencimento")), EdVencimento);
    if (KxUteis::ToCurrency(EdValor->text()) < Currency())
        return recusar(QStringLiteral("Não é possível gerar cobrança com valor negativo."), BTAdicionar);
    if (CbConta->currentIndex() < 0 || CbConta->currentIndex() >= m_contas.size())
        return recusar(QStringLiteral("Selecione uma conta-bancária."), CbConta);

    if (m_edicao)
        EdParcelas->setValue(1);
    const QDate primeiro = lerData(EdVencimento->text());
    if (!primeiro.isValid()) {
        Dialogs::error(QStringLiteral("Erro ao gerar cobrança. ") + QStringLiteral("'") + EdVencimento->text()
                       + QStringLiteral("' não é uma data válida."));
        return false;
    }

    NovoBoletoDados::Dados dados;
    dados.edicao = m_edicao;
    dados.idSacado = idSacado;
    dados.statusCarregado = m_carregada.status;
    dados.emitidoCarregado = m_carregada.emitido;
    dados.carregado = m_carregada.colunas;
    dados.conta = m_contas.at(CbConta->currentIndex()).conta;
    dados.contaCarregada.id = m_carregada.idConta;
    dados.contaCarregada.banco = m_carregada.banco;
    dados.contaCarregada.agencia = m_carregada.agencia;
    dados.contaCarregada.numeroConta = m_carregada.conta;
    dados.complemento = EdComplemento->text();
    dados.formaPagamento = formaPagamentoFixa != 0 ? formaPagamentoFixa : qMax(0, CbFormaPagamento->currentIndex());
    dados.nossoNumeroFixo = CheckBox2->isChecked();
    dados.alterarTaxas = CheckBox1->isChecked();
    dados.juros = EdJuros->text();
    dados.multa = EdMulta->text();
    if (m_edicao) {
        dados.jurosGuardado = m_carregada.juros;
        dados.multaGuardada = m_carregada.multa;
        dados.jurosMostrado = m_jurosMostrado;
        dados.multaMostrada = m_multaMostrada;
        dados.formaGuardada = m_carregada.formaPagamento;
        dados.formaMostrada = m_formaMostrada;
    }
    // an edit that left the composition alone keeps the amount it was loaded with
    dados.valor = EdValor->text();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        dados.linhas << linhaDoItem(ListView1->topLevelItem(i));
    }
    // each installment from the first date: 31/01 gives 29/02 (or 28/02), then 31/03
    QStringList vencimentos;
    for (int i = 0; i < EdParcelas->value(); ++i)
        vencimentos << dataTexto(primeiro.addMonths(i));
    if (m_edicao)
        dados.idCobranca = m_idCobranca;
    // the run is saved whole or not at all
    QString erro;
    const qsizetype incertasAntes = m_dados.incertas().size();
    const QStringList ids = m_dados.salvarParcelas(dados, vencimentos, &erro);
    if (ids.isEmpty() && m_dados.incertas().size() > incertasAntes) {
        Dialogs::warning(erro);
        return false;
    }
    if (ids.isEmpty()) {
        Dialogs::error(erro);
        return false;
    }
    // a charge the credit settled has no slip to print
    const QMap<QString, QString> &peloCredito = m_dados.liquidadasPeloCredito();
    if (!m_edicao) {
        for (const QString &id : ids)
            if (!peloCredito.contains(id))
                m_gerados << id;
        m_criouCobrancas = true;
    }
    // another charge whose amount a difference changed is named, as is a new due date going to the bank
    if (!m_dados.aviso().isEmpty())
        Dialogs::information(m_dados.aviso());
    if (!peloCredito.isEmpty())
        Dialogs::information(peloCredito.values().join(QStringLiteral("\r\n")));
    return true;
}
