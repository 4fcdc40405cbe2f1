// The charges list of the main window: its filter controls, its view and the load.

#include "Principal.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "HintCobs.h"
#include "IdsSelecionados.h"
#include "KxUteis.h"
#include "ReDararoraraThread.h"
#include "ModeloCobrancas.h"
#include "PrincipalUteis.h"
#include "SacadoClass.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QFontMetrics>
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QToolButton *botao(QWidget *dono, const QString &nome, const QString &texto, const QString &dica = QString())
{
    auto *b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

QComboBox *lista(QWidget *dono, const QString &nome, const QStringList &itens, const QString &dica)
{
    auto *c = new QComboBox(dono);
    c->setObjectName(nome);
    c->addItems(itens);
    c->setToolTip(dica);
    return c;
}

// The customer box takes a code: digits and backspace; any other key is refused
// with a word on the picker beside it. Typing over a chosen customer starts anew.
class FiltroCodigoSacado : public QObject
{
public:
    FiltroCodigoSacado(TFormPrincipal *principal, QObject *dono) : QObject(dono), m_principal(principal) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *caixa = qobject_cast<QLineEdit *>(objeto);
        if (!caixa)
            return false;
        switch (evento->type()) {
        case QEvent::KeyPress: {
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->text().isEmpty())
                return false;
            if (!m_principal->idSacado.isEmpty()) {
                caixa->clear();
                m_principal->limparSacado();
            }
            const QChar c = tecla->text().at(0);
            if (tecla->key() == Qt::Key_Backspace || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return false;
            Dialogs::information(QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão ao "
                                                "lado caso queira fazer outro tipo de pesquisa."));
            return true;
        }
        case QEvent::MouseButtonPress:
            m_tinhaTexto = !caixa->text().isEmpty();
            caixa->clear();
            m_principal->limparSacado();
            return false;
        case QEvent::FocusIn:
            caixa->setText(m_principal->textoSacado);
            return false;
        case QEvent::FocusOut:
            if (!m_principal->textoSacado.isEmpty())
                caixa->setText(m_principal->textoSacado);
            else if (m_tinhaTexto)
                caixa->clear();
            m_tinhaTexto = false;
            return false;
        default:
            return false;
        }
    }

private:
    TFormPrincipal *m_principal;
    bool m_tinhaTexto = false;
};

} // namespace

void TFormPrincipal::montarListaCobrancas(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    auto *filtros = new QHBoxLayout;
    CbFiltro = lista(area, QStringLiteral("CbFiltro"),
                     {QStringLiteral("1. Mostrar todos."), QStringLiteral("2. Mostrar apenas itens não liquidados."),
                      QStringLiteral("3. Mostrar apenas itens liquidados."), QStringLiteral("4. Mostrar apenas itens vencidos."),
                      QStringLiteral("5. Mostrar itens cancelados.")},
                     QStringLiteral("Filtro por status das cobranças"));
    CbFiltro->setCurrentIndex(1);
    CbFiltro->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EdFiltro = new QLineEdit(QStringLiteral("100"), area);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));
    EdFiltro->setToolTip(QStringLiteral("Filtro de limite, mostrar de X em X cobranças"));
    EdFiltro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdFiltro));
    // wide enough for its text in any font: "1000" and "MM/YYYY"
    EdFiltro->setFixedWidth(EdFiltro->fontMetrics().horizontalAdvance(QStringLiteral("10000")) + 16);
    SpeedButton1 = botao(area, QStringLiteral("SpeedButton1"), QStringLiteral("<"));
    SpeedButton2 = botao(area, QStringLiteral("SpeedButton2"), QStringLiteral(">"));
    CbGrupos = lista(area, QStringLiteral("CbGrupos"), {QStringLiteral("Mostrar todos os grupos")}, QString());
    cbOnline = lista(area, QStringLiteral("cbOnline"),
                     {QStringLiteral("Todos os tipos"), QStringLiteral("De Redadirezu"), QStringLiteral("Loja Virtual")},
                     QStringLiteral("Filtrar pelo tipo"));
    cbOnline->setCurrentIndex(-1);
    SpeedButton3 = botao(area, QStringLiteral("SpeedButton3"), QStringLiteral("<"));
    BTSelData = botao(area, QStringLiteral("BTSelData"), QStringLiteral(">"));
    cbFiltroVencCanc = lista(area, QStringLiteral("cbFiltroVencCanc"),
                             {QStringLiteral("Vencimento"), QStringLiteral("Rec. / Canc.")},
                             QStringLiteral("Filtro por data de vencimento ou recebimento / cancelamento."));
    EdVencimento = new QLineEdit(area);
    EdVencimento->setObjectName(QStringLiteral("EdVencimento"));
    EdVencimento->setReadOnly(true);
    EdVencimento->setToolTip(QStringLiteral("Filtro por data de vencimento"));
    EdVencimento->setStyleSheet(QStringLiteral("color: red"));
    EdVencimento->setFixedWidth(EdVencimento->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 16);
    BTNaoPesquisarData = botao(area, QStringLiteral("BTNaoPesquisarData"), QStringLiteral("x"),
                               QStringLiteral("Limpar filtro por data"));
    EdSacado = new QLineEdit(area);
    EdSacado->setObjectName(QStringLiteral("EdSacado"));
    EdSacado->setToolTip(QStringLiteral("Digite o código do cliente e pressione enter"));
    EdSacado->installEventFilter(new FiltroCodigoSacado(this, EdSacado));
    SpeedButton4 = botao(area, QStringLiteral("SpeedButton4"), QStringLiteral("..."));
    SpeedButton5 = botao(area, QStringLiteral("SpeedButton5"), QStringLiteral("x"),
                         QStringLiteral("Limpar filtro por cliente"));
    for (QWidget *w : std::initializer_list<QWidget *>{CbFiltro, EdFiltro, SpeedButton1, SpeedButton2, CbGrupos, cbOnline,
                                                        cbFiltroVencCanc, SpeedButton3, EdVencimento, BTSelData,
                                                        BTNaoPesquisarData, EdSacado, SpeedButton4, SpeedButton5})
        filtros->addWidget(w);
    layout->addLayout(filtros);

    modeloCobrancas = new ModeloCobrancas(this);
    ListViewBoletos = new QTreeView(area);
    ListViewBoletos->setObjectName(QStringLiteral("ListViewBoletos"));
    ListViewBoletos->setRootIsDecorated(false);
    ListViewBoletos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewBoletos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewBoletos->setModel(modeloCobrancas);
    const int larguras[] = {80, 90, 200, 100, 95, 80, 90, 125, 70, 70, 80, 150, 300, 100, 0};
    // no column narrower than its title
    const QFontMetrics metricas = ListViewBoletos->header()->fontMetrics();
    for (int i = 0; i < ListaCobrancas::NumColunas; ++i) {
        const QString titulo = modeloCobrancas->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        ListViewBoletos->setColumnWidth(
            i, larguras[i] == 0 ? 0 : std::max(larguras[i], metricas.horizontalAdvance(titulo) + 24));
    }
    ListViewBoletos->setColumnHidden(ListaCobrancas::ColIdSacado, true);
    ListViewBoletos->header()->setSectionsClickable(true);
    ListViewBoletos->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListViewBoletos, 1);

    pnNotificar = new QWidget(area);
    pnNotificar->setObjectName(QStringLiteral("pnNotificar"));
    auto *aviso = new QVBoxLayout(pnNotificar);
    auto *titulo = new QLabel(QStringLiteral("<b>Nenhuma cobrança encontrada.</b>"), pnNotificar);
    aviso->addWidget(titulo);
    aviso->addWidget(new QLabel(QStringLiteral("Provavelmente um filtro acima está escondendo as cobranças, "
                                               "ou nenhuma cobrança foi adicionada ainda.\n"
                                               "Para adicionar uma cobrança use o botão \"Nova cobrança\" abaixo, "
                                               "ou o assistente de cobranças com composição no menu \"Cobranças\"."),
                                pnNotificar));
    aviso->itemAt(aviso->count() - 1)->widget()->setProperty("wordWrap", true);
    auto *btNovaCobranca = new QPushButton(QStringLiteral("Nova cobrança"), pnNotificar);
    btNovaCobranca->setObjectName(QStringLiteral("btNovaCobranca"));
    btNovaCobranca->setToolTip(QStringLiteral("Adicionar uma nova cobrança com apenas uma composição"));
    aviso->addWidget(btNovaCobranca, 0, Qt::AlignHCenter);
    connect(btNovaCobranca, &QPushButton::clicked, this, [this] {
        if (QAction *a = acao(QStringLiteral("Nova1Click")))
            a->trigger();
    });
    pnNotificar->hide();
    layout->addWidget(pnNotificar);

    connect(CbFiltro, &QComboBox::activated, this, [this] { recarregar(); });
    connect(cbFiltroVencCanc, &QComboBox::activated, this, [this](int item) {
        EdVencimento->setToolTip(item == 0 ? QStringLiteral("Filtro por data de vencimento")
                                           : QStringLiteral("Filtro por data de rec. / canc."));
        recarregar();
    });
    connect(cbOnline, &QComboBox::activated, this, [this] {
        cobrancas.indiceCobrancas = 0;
        recarregar();
    });
    connect(EdFiltro, &QLineEdit::returnPressed, this, &TFormPrincipal::EdFiltroEnter);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        cobrancas.paginaSeguinte(ListaCobrancas::tamanhoPagina(EdFiltro->text()));
        recarregar();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        cobrancas.paginaAnterior(ListaCobrancas::tamanhoPagina(EdFiltro->text()));
        if (CbEmpresas->count() > 0)
            recarregar();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { mudarMes(-1); });
    connect(BTSelData, &QToolButton::clicked, this, [this] { mudarMes(1); });
    connect(BTNaoPesquisarData, &QToolButton::clicked, this, [this] {
        if (m_carregandoCobrancas)
            return;
        EdVencimento->clear();
        cobrancas.indiceCobrancas = 0;
        if (CbEmpresas->count() > 0)
            recarregar();
    });
    connect(EdSacado, &QLineEdit::returnPressed, this, &TFormPrincipal::EdSacadoEnter);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormPrincipal::selecionarClienteFiltro);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        EdSacado->clear();
        limparSacado();
        recarregar();
    });
    connect(ListViewBoletos->header(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (cobrancas.ordenarPorColuna(coluna))
            recarregar();
    });
    connect(ListViewBoletos->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &ponto) {
        if (cobrancas.ordenarPorNome(ListViewBoletos->header()->logicalIndexAt(ponto)))
            recarregar();
    });
    montarAcoesCobrancas();
}

void TFormPrincipal::recarregar()
{
    try {
        carregarCobrancas();
    } catch (const std::exception &erro) {
        m_carregandoCobrancas = false;
        habilitarControles(true);
        Dialogs::error(QString::fromUtf8(erro.what()));
    }
}

void TFormPrincipal::relerCobrancas()
{
    QSet<int> marcadas;
    for (int linha : modeloCobrancas->linhasMarcadas())
        if (linha < dadosCobrancas().size())
            marcadas << dadosCobrancas().at(linha).idRecebimento;
    const QModelIndex atual = ListViewBoletos->currentIndex();
    const int idAtual = atual.isValid() && atual.row() < dadosCobrancas().size()
                            ? dadosCobrancas().at(atual.row()).idRecebimento
                            : 0;
    recarregar();
    for (int linha = 0; linha < dadosCobrancas().size(); ++linha) {
        const int id = dadosCobrancas().at(linha).idRecebimento;
        if (marcadas.contains(id))
            modeloCobrancas->marcar(linha, true);
        if (id == idAtual && idAtual != 0)
            ListViewBoletos->setCurrentIndex(modeloCobrancas->index(linha, 0));
    }
}

void TFormPrincipal::mudarMes(int delta)
{
    if (m_carregandoCobrancas)
        return;
    EdVencimento->setText(ListaCobrancas::mesVizinho(EdVencimento->text(), delta));
    cobrancas.indiceCobrancas = 0;
    recarregar();
}

void TFormPrincipal::EdFiltroEnter()
{
    cobrancas.indiceCobrancas = 0;
    recarregar();
}

// A code typed in the customer box: the active customer of that code.
void TFormPrincipal::EdSacadoEnter()
{
    const QString codigo = EdSacado->text().trimmed();
    if (codigo.isEmpty())
        return;
    const bool achado = TSacado().buscarNomePorCodigo(codigo, idSacado, textoSacado);
    EdSacado->setText(textoSacado);
    if (!achado)
        return;
    cobrancas.indiceCobrancas = 0;
    recarregar();
}

void TFormPrincipal::selecionarClienteFiltro()
{
    if (abrirJanela(QStringLiteral("selecionarClienteFiltro")) != 1)
        return;
    EdSacado->setText(textoSacado);
    CbGrupos->setCurrentIndex(0);
    cobrancas.indiceCobrancas = 0;
    recarregar();
}

void TFormPrincipal::carregarGrupos()
{
    gruposClientes.clear();
    CbGrupos->clear();
    CbGrupos->addItem(QStringLiteral("Mostrar todos os grupos"));
    CbGrupos->setCurrentIndex(0);
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP"));
    for (; !d.Eof(); d.Next()) {
        CbGrupos->addItem(d.AsString(QStringLiteral("ST_NOME_GRP")));
        gruposClientes << d.AsString(QStringLiteral("ID_GRUPO_GRP")) + QLatin1Char('=')
                              + d.AsString(QStringLiteral("ST_HIERARQUIA_GRP"));
    }
}

void TFormPrincipal::limparListaCobrancas()
{
    // the hover popup would read a row that is gone
    if (Timer4)
        Timer4->stop();
    TFormHintCobs::fechar();
    m_itemSobMouse = QPersistentModelIndex();
    modeloCobrancas->limpar();
    ListViewBoletos->selectionModel()->clear();
    ListViewBoletos->setCurrentIndex(QModelIndex());
    cobrancas.dadosCobrancas.clear();
    cobrancas.total = Currency();
    cobrancas.cobrancaProcurada = 0;
    cobrancas.indiceCobrancas = 0;
    idCobrancaEdicao.clear();
    qtdLiquidadasDesmarcadas = 0;
    qtdFalhas = 0;
    qtdFalhasLiquidacao = 0;
    vencimentoInicialMarcadas = vencimentoFinalMarcadas = QDate();
    TSacado::liberarListaIds(idsSelecionados);
    definirStatus(0, QString());
}

void TFormPrincipal::carregarCobrancas()
{
    pnNotificar->hide();
    PageControl1->setCurrentWidget(TabCobrancas);
    if (m_carregandoCobrancas)
        return;
    if (empresaSelecionada() < 0) {
        // without a company nothing is listed, least of all another database's rows
        limparListaCobrancas();
        return;
    }
    if (!Principal::temAcesso(38) && idSacado.isEmpty()) {
        // such a user sees charges customer by customer
        modeloCobrancas->limpar();
        cobrancas.dadosCobrancas.clear();
        return;
    }
    m_carregandoCobrancas = true;
    habilitarControles(false);

    bool excedeu = false;
    cobrancas.limiteCobrancas = ListaCobrancas::tamanhoPagina(EdFiltro->text(), &excedeu);
    if (excedeu)
        Dialogs::information(QStringLiteral("Não é aconselhável que mostre mais de 1.000 cobranças por vez."));
    EdFiltro->setText(QString::number(cobrancas.limiteCobrancas));
    definirStatus(0, QString());
    modeloCobrancas->limpar();

    FiltroCobrancas &f = cobrancas.filtro;
    f.status = CbFiltro->currentIndex();
    f.mes = EdVencimento->text();
    f.tipoData = cbFiltroVencCanc->currentIndex();
    f.idSacado = idSacado;
    f.online = cbOnline->currentIndex() - 1;
    f.grupo.clear();
    if (const int item = CbGrupos->currentIndex(); item > 0 && item <= gruposClientes.size())
        f.grupo = gruposClientes.at(item - 1).section(QLatin1Char('='), 1);

    TCobranca cobranca(m_usuario->conexao());
    const QString erro = cobrancas.carregar(cobranca, m_usuario.get(), m_empresa.get());
    if (!erro.isEmpty()) {
        Dialogs::warning(erro);
    } else {
        modeloCobrancas->definir(cobrancas.dadosCobrancas, m_empresa->juros, m_empresa->multa);
        definirStatus(0, cobrancas.textoStatus());
    }
    atualizarTitulo();
    pnNotificar->setVisible(cobrancas.dadosCobrancas.isEmpty());
    m_carregandoCobrancas = false;
    habilitarControles(true);
}

void TFormPrincipal::Encontrarboleto1Click()
{
    const std::optional<QString> codigo = Dialogs::instance().inputText(
        QStringLiteral("Localizar cobrança"), QStringLiteral("Digite o número da cobrança(cód)"), QString(), false,
        QString());
    if (!codigo)
        return;
    cobrancas.cobrancaProcurada = KxUteis::ToInt(*codigo);
    recarregar();
}
