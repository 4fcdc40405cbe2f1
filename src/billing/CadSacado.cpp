/*
 * Runs the customer register dialog, with tabs for personal data, billing due day, drawer, sync
 * identifier, second-copy login, extra fields, linked sheets and active/inactive status.
 * carregarSacado fills the tabs from a SACADO row and keeps a snapshot of that row in m_carregado;
 * novoSacado clears them for an insert. A save validates the fields and then, inside one
 * transaction, writes the customer (passing the snapshot when editing), deactivates it if asked,
 * rereads the snapshot and commits. BTSalvarClick then stores the extra fields and either starts a
 * new blank customer or closes. A module pointer lets other windows find the open editor through
 * aberto().
 */
#include "CadSacado.h"

#include "CadPlanilha.h"
#include "CampoCpfCnpj.h"
#include "ClientesDados.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "GradeDados.h"
#include "GradeVisao.h"
#include "KxDataTypesDelegate.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "LinhaBotoes.h"
#include "ListaEstados.h"
#include "Mensalidade.h"
#include "ModeloTextoClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "Sacado.h"
#include "SacadoClass.h"
#include "SelSacado.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "customDados.h"
#include "planilha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QPointer turns null when the dialog is destroyed, so aberto() returns either the most recently
// constructed editor that still exists or null.
QPointer<TFormCadSacado> editorAberto;

// Builds a line edit with an object name and a maximum length; the lengths used match the limits
// textosValidos checks again.
QLineEdit *caixa(QWidget *dono, const char *nome, int largura)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(largura);
    return e;
}

// A memo's text kept within its column.
class Memo : public QPlainTextEdit
{
public:
    // The limit counts characters of the plain text as typed, before any token escaping.
    Memo(QWidget *dono, int limite) : QPlainTextEdit(dono), m_limite(limite)
    {
            connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (toPlainText().size() > m_limite) {
                // a paste longer than the column is cut where the typing stopped
                QTextCursor c = textCursor();
                const int pos = c.position();
                // Setting the text emits textChanged again, but the text is then within the limit,
                // so the handler does not recurse.
                setPlainText(toPlainText().left(m_limite));
                // With a limit of 1200 and the cursor at 1350 after a paste, the cursor lands at
                // 1200, the new end of the text.
                c.setPosition(qMin(pos, m_limite));
                setTextCursor(c);
            }
        });
    }

private:
    int m_limite;
};

// Turns the selected tab's text red. Timer1 switches this sheet on and off to make the tabs blink.
const QString CorPagina = QStringLiteral("QTabBar::tab:selected { color: red; }");

} // namespace

TFormCadSacado::TFormCadSacado(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent),
      m_usuario(usuario ? usuario : usuarioGlobal),
      m_design(std::make_unique<TPlanilhaDesign>()),
      m_campos(TPlanilhaDesign::novaGradeCampos(this)),
      m_planilhas(new TGradeDados(this))
{
    // Registers this dialog as the open editor for aberto().
    editorAberto = this;
    setObjectName(QStringLiteral("FormCadSacado"));
    setWindowTitle(QStringLiteral("Cadastro de clientes"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);

    // Dados pessoais
    TabDados = new QWidget;
    auto *dados = new QFormLayout(TabDados);
    EdNomeSacado = caixa(TabDados, "EdNomeSacado", 80);
    EdNomeRef = caixa(TabDados, "EdNomeRef", 80);
    EdCNPJ = new CampoCpfCnpj(TabDados);
    EdCNPJ->setObjectName(QStringLiteral("EdCNPJ"));
    EdCNPJ->setMaxLength(18);
    EdInscricao = caixa(TabDados, "EdInscricao", 18);
    EdEmail = caixa(TabDados, "EdEmail", 80);
    EdTelefone = caixa(TabDados, "EdTelefone", 30);
    EdEndereco = caixa(TabDados, "EdEndereco", 80);
    EdNumero = caixa(TabDados, "EdNumero", 10);
    EdComplemento = caixa(TabDados, "EdComplemento", 80);
    EdCidade = caixa(TabDados, "EdCidade", 40);
    EdCEP = caixa(TabDados, "EdCEP", 20);
    CbUF = new QComboBox(TabDados);
    CbUF->setObjectName(QStringLiteral("CbUF"));
    // The list is "--" followed by 27 state codes, 28 items in all. m_ufsDaLista records that
    // count, so limparCampos can drop any items appended past it.
    CbUF->addItems(QStringLiteral("--,AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,RN,RO,RR,RS,SC,SE,SP,TO")
                       .split(QLatin1Char(',')));
    // No state is selected until a customer is loaded or novoSacado applies the saved default.
    CbUF->setCurrentIndex(-1);
    m_ufsDaLista = CbUF->count();
    CbUF->setMinimumContentsLength(3);
    // The memo caps the raw text at 1200; textosValidos checks again after escaping, which can
    // make the text longer.
    MemoContatos = new Memo(TabDados, 1200);
    MemoContatos->setObjectName(QStringLiteral("MemoContatos"));
    // Tab leaves this memo instead of inserting a tab character.
    MemoContatos->setTabChangesFocus(true);
    MemoObservacoes = new Memo(TabDados, 1200);
    MemoObservacoes->setObjectName(QStringLiteral("MemoObservacoes"));
    // The event filter sends Tab from this memo to the due-day combo on the next tab.
    MemoObservacoes->installEventFilter(this);
    for (QPlainTextEdit *m : {MemoContatos, MemoObservacoes})
        m->setFixedHeight(60);
    dados->addRow(QStringLiteral("Nome:*"), EdNomeSacado);
    dados->addRow(QStringLiteral("Nome fantasia:"), EdNomeRef);
    auto *doc = new QHBoxLayout;
    doc->addWidget(EdCNPJ);
    doc->addWidget(new QLabel(QStringLiteral("IE / RG:"), TabDados));
    doc->addWidget(EdInscricao);
    dados->addRow(QStringLiteral("CNPJ/CPF:"), doc);
    dados->addRow(QStringLiteral("E-mail:"), EdEmail);
    dados->addRow(QStringLiteral("Telefone:"), EdTelefone);
    auto *end = new QHBoxLayout;
    end->addWidget(EdEndereco, 1);
    end->addWidget(new QLabel(QStringLiteral("Número"), TabDados));
    EdNumero->setMaximumWidth(70);
    end->addWidget(EdNumero);
    dados->addRow(QStringLiteral("Endereço:"), end);
    dados->addRow(QStringLiteral("Complemento:"), EdComplemento);
    auto *cidade = new QHBoxLayout;
    cidade->addWidget(EdCidade, 1);
    cidade->addWidget(new QLabel(QStringLiteral("UF:"), TabDados));
    cidade->addWidget(CbUF);
    cidade->addWidget(new QLabel(QStringLiteral("CEP:"), TabDados));
    EdCEP->setMaximumWidth(100);
    cidade->addWidget(EdCEP);
    dados->addRow(QStringLiteral("Cidade:"), cidade);
    dados->addRow(QStringLiteral("Contatos:"), MemoContatos);
    dados->addRow(QStringLiteral("Observações:"), MemoObservacoes);
    PageControl1->addTab(TabDados, QStringLiteral("Dados pessoais"));

    // Mensalidade *
    TabMensalidade = new QWidget;
    auto *mens = new QFormLayout(TabMensalidade);
    CbDiaVencimento = new QComboBox(TabMensalidade);
    CbDiaVencimento->setObjectName(QStringLiteral("CbDiaVencimento"));
    // The items are 0 to 31 in order, so an item's index equals its day. carregarSacado selects by
    // index and the save reads currentText.
    for (int d = 0; d <= 31; ++d)
        CbDiaVencimento->addItem(QString::number(d));
    // No day is selected at first, so a save refuses until one is chosen. novoSacado picks 0.
    CbDiaVencimento->setCurrentIndex(-1);
    mens->addRow(QStringLiteral("Vencimento:*"), CbDiaVencimento);
    mens->addRow(new QLabel(QStringLiteral("Valor \"0\" desabilita geração de mensalidade para o cliente."),
                            TabMensalidade));
    PageControl1->addTab(TabMensalidade, QStringLiteral("Mensalidade *"));

    // Sacador
    TabSacador = new QWidget;
    auto *sacador = new QFormLayout(TabSacador);
    DBEdit1 = caixa(TabSacador, "DBEdit1", 80);
    DBEdit2 = new CampoCpfCnpj(TabSacador);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(18);
    sacador->addRow(QStringLiteral("Nome:"), DBEdit1);
    sacador->addRow(QStringLiteral("CNPJ/CPF:"), DBEdit2);
    PageControl1->addTab(TabSacador, QStringLiteral("Sacador"));

    // Identificador
    TabIdentificador = new QWidget;
    auto *ident = new QFormLayout(TabIdentificador);
    Edit1 = caixa(TabIdentificador, "Edit1", 64);
    ident->addRow(QStringLiteral("Identificador"), Edit1);
    auto *atencao = new QLabel(QStringLiteral("Atenção: Se você estiver usando o recurso de \"Sincronização de "
                                              "clientes\" não altere este campo."),
                               TabIdentificador);
    atencao->setWordWrap(true);
    ident->addRow(atencao);
    // Stays hidden until verificarIdentificador finds another customer with the same identifier.
    PanelIdentificador = new QLabel(TabIdentificador);
    PanelIdentificador->setObjectName(QStringLiteral("PanelIdentificador"));
    PanelIdentificador->setStyleSheet(QStringLiteral("color: red"));
    PanelIdentificador->setWordWrap(true);
    PanelIdentificador->hide();
    ident->addRow(PanelIdentificador);
    PageControl1->addTab(TabIdentificador, QStringLiteral("Identificador"));

    // Senha 2.via
    TabSenha = new QWidget;
    auto *senha = new QFormLayout(TabSenha);
    Edit2 = new QLineEdit(TabSenha);
    Edit3 = new QLineEdit(TabSenha);
    Edit4 = new QLineEdit(TabSenha);
    // These are only displayed; carregarSacado fills them from global settings and company data.
    for (QLineEdit *e : {Edit2, Edit3, Edit4})
        e->setReadOnly(true);
    senha->addRow(QStringLiteral("Site"), Edit2);
    senha->addRow(QStringLiteral("Login"), Edit3);
    senha->addRow(QStringLiteral("Senha"), Edit4);
    // Shown by carregarSacado when the company's code type is 1 and no login came back.
    PanelSemCodigo = new QLabel(QStringLiteral("<span style='color:red'><b>X</b></span> A 2. via está disponível "
                                               "apenas para clientes com código externo. Este cliente não possui "
                                               "código externo e portanto está desativado."),
                                TabSenha);
    PanelSemCodigo->setWordWrap(true);
    PanelSemCodigo->hide();
    senha->addRow(PanelSemCodigo);
    PageControl1->addTab(TabSenha, QStringLiteral("Senha 2.via"));

    // Campos adicionais
    TabCampos = new QWidget;
    auto *campos = new QVBoxLayout(TabCampos);
    GridCamposAdicionaisTable = new QTableView(TabCampos);
    GridCamposAdicionaisTable->setObjectName(QStringLiteral("GridCamposAdicionaisTable"));
    GradeVisao::ligar(GridCamposAdicionaisTable, m_campos);
    // Maps a grid row to its value in m_valores; a row outside that vector gives null.
    auto valorDaLinha = [this](const QModelIndex &i) -> TKxDataTypes * {
        return i.row() >= 0 && size_t(i.row()) < m_valores.size() ? m_valores[size_t(i.row())].get() : nullptr;
    };
    // In-place editing starts only when the row has a value and the design accepts editing that
    // cell.
    GridCamposAdicionaisTable->setItemDelegate(new TKxDataTypesDelegate(
        [this, valorDaLinha](const QModelIndex &i) {
            TKxDataTypes *valor = valorDaLinha(i);
            return valor && TPlanilhaDesign::iniciarEdicaoCelula(*m_campos, *valor, i.row(), i.column());
        },
        valorDaLinha, this));
    // A double click opens the dialog editor for the cell instead of editing in place.
    connect(GridCamposAdicionaisTable, &QAbstractItemView::doubleClicked, this, [this, valorDaLinha](const QModelIndex &i) {
        if (TKxDataTypes *valor = valorDaLinha(i))
            TPlanilhaDesign::editarPorDialogo(*m_campos, *valor, i.row(), i.column());
    });
    LbSemCampos = new QLabel(QStringLiteral("Nenhum  campo adicional. Clique em \"Novo Campo\" para adicionar um."),
                             TabCampos);
    campos->addWidget(GridCamposAdicionaisTable, 1);
    campos->addWidget(LbSemCampos);
    auto *botoesCampos = new QHBoxLayout;
    btAddNovoCampo = new QPushButton(QStringLiteral("Novo campo"), TabCampos);
    Button2 = new QPushButton(QStringLiteral("Configurar campos"), TabCampos);
    botoesCampos->addWidget(btAddNovoCampo);
    botoesCampos->addWidget(Button2);
    botoesCampos->addStretch();
    campos->addLayout(botoesCampos);
    PageControl1->addTab(TabCampos, QStringLiteral("Campos adicionais "));

    // Planilhas
    TabPlanilhas = new QWidget;
    auto *planilhas = new QVBoxLayout(TabPlanilhas);
    gridPlanilhaTable = new QTableView(TabPlanilhas);
    gridPlanilhaTable->setObjectName(QStringLiteral("gridPlanilhaTable"));
    GradeVisao::ligar(gridPlanilhaTable, m_planilhas);
    // The sheet grid is never edited in place; the buttons below open the sheet configuration or
    // the sheet data.
    gridPlanilhaTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPlanilhaTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPlanilhaTable->installEventFilter(this);
    planilhas->addWidget(gridPlanilhaTable, 1);
    auto *botoesPlanilhas = new QHBoxLayout;
    btVisualizar = new QPushButton(QStringLiteral("Visualizar selecionada"), TabPlanilhas);
    btEditar = new QPushButton(QStringLiteral("Configurar planilha selecionada"), TabPlanilhas);
    Button5 = new QPushButton(QStringLiteral("Nova planilha"), TabPlanilhas);
    botoesPlanilhas->addWidget(btVisualizar);
    botoesPlanilhas->addWidget(btEditar);
    botoesPlanilhas->addWidget(Button5);
    botoesPlanilhas->addStretch();
    planilhas->addLayout(botoesPlanilhas);
    PageControl1->addTab(TabPlanilhas, QStringLiteral("Planilhas"));

    // Status
    TabStatus = new QWidget;
    auto *status = new QFormLayout(TabStatus);
    CbDesativar = new QComboBox(TabStatus);
    CbDesativar->setObjectName(QStringLiteral("CbDesativar"));
    CbDesativar->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    status->addRow(QStringLiteral("Status:"), CbDesativar);
    auto *data = new QHBoxLayout;
    EdDesativacao = new QLineEdit(TabStatus);
    EdDesativacao->setObjectName(QStringLiteral("EdDesativacao"));
    EdDesativacao->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("..."), TabStatus);
    BitBtn1->setMaximumWidth(30);
    data->addWidget(EdDesativacao);
    data->addWidget(BitBtn1);
    LbInativo = new QLabel(QStringLiteral("Inativo desde:"), TabStatus);
    status->addRow(LbInativo, data);
    PageControl1->addTab(TabStatus, QStringLiteral("Status"));

    const LinhaBotoes rodape = LinhaBotoes::salvarFechar(this, layout, [this] { BTSalvarClick(); });
    BTSalvar = rodape.ok;
    BTCancelar = rodape.cancelar;
    // Despite its caption, this button only switches to the Status tab, where the inactive choice
    // and date are made.
    BTExcluir = new QPushButton(QStringLiteral("&Desativar"), this);
    BTExcluir->setAutoDefault(false);
    rodape.linha->insertWidget(rodape.linha->indexOf(BTCancelar), BTExcluir);
    BTMensalidade = new QPushButton(QStringLiteral("Mensalidade"), this);
    BTMensalidade->setAutoDefault(false);
    // Hidden here; nothing in this dialog shows it, so only another caller can make it visible.
    BTMensalidade->setVisible(false);
    rodape.linha->insertWidget(rodape.linha->indexOf(BTExcluir), BTMensalidade);
    CxAddOutro = new QCheckBox(QStringLiteral("Adicionar outro após esse"), this);
    rodape.adicionarAEsquerda(CxAddOutro);

    // Every 500 ms the tabs blink, while a duplicate identifier goes unseen.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    // Each tick switches the red style on or off. The blinking stops, and the style is cleared,
    // once the identifier tab is current.
    connect(Timer1, &QTimer::timeout, this, [this] {
        const int i = PageControl1->indexOf(TabIdentificador);
        if (PageControl1->currentIndex() == i) {
            Timer1->stop();
            PageControl1->setStyleSheet(QString());
            return;
        }
        PageControl1->setStyleSheet(PageControl1->styleSheet().isEmpty() ? CorPagina : QString());
    });

    connect(BTExcluir, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(TabStatus); });
    connect(BTMensalidade, &QPushButton::clicked, this, &TFormCadSacado::BTMensalidadeClick);
    // The duplicate check runs when typing in the identifier ends, not on every keystroke.
    connect(Edit1, &QLineEdit::editingFinished, this, &TFormCadSacado::verificarIdentificador);
    // activated fires only on a user choice, so the programmatic index changes in carregarSacado
    // and limparCampos never open the date picker.
    connect(CbDesativar, &QComboBox::activated, this, &TFormCadSacado::CbDesativarChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCadSacado::escolherDataDesativacao);
    // The sheet list is loaded each time its tab is opened, not at construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl1->widget(i) == TabPlanilhas)
            carregarPlanilhas();
    });
    // After the configuration dialog closes, the extra fields are reloaded for the current
    // customer, or with -1 when none is stored yet.
    connect(btAddNovoCampo, &QPushButton::clicked, this, [this] {
        TFormCadPlanilha::configurarPlanilha(false, QStringLiteral("1"), QString());
        carregarCampos(idSacado.isEmpty() ? -1 : idSacado.toInt());
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // This configures the register's own sheet, found at construction. A text template cache
        // is reset afterwards because the fields may have changed.
        TFormCadPlanilha::configurarPlanilha(false, QString::number(idPlanilha), QString());
        carregarCampos(idSacado.isEmpty() ? -1 : idSacado.toInt());
        TModeloTexto::reiniciarCache();
    });
    connect(Button5, &QPushButton::clicked, this, [this] {
        TFormCadPlanilha::configurarPlanilha(true, QString(), QString());
        carregarCampos(idSacado.isEmpty() ? -1 : idSacado.toInt());
        carregarPlanilhas();
    });
    connect(btEditar, &QPushButton::clicked, this, [this] {
        const int r = gridPlanilhaTable->currentIndex().row();
        if (r < 0 || r >= m_planilhas->linhas())
            return;
        // The selected row's first two columns are passed on, in the same order visualizarPlanilha
        // reads them.
        TFormCadPlanilha::configurarPlanilha(true, m_planilhas->valor(r, 0).trimmed(), m_planilhas->valor(r, 1).trimmed());
        carregarPlanilhas();
    });
    connect(btVisualizar, &QPushButton::clicked, this, &TFormCadSacado::visualizarPlanilha);
    connect(gridPlanilhaTable, &QAbstractItemView::doubleClicked, this, &TFormCadSacado::visualizarPlanilha);

    // Looks up the sheet that holds the customer extra fields. With no matching row, idPlanilha
    // keeps its initial value; a query error sets it to -1. BTSalvarClick stores extra fields only
    // when it is above zero.
    try {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_PLANILHA_PLAN FROM PLANILHA WHERE ST_NOME_PLAN='sacado' AND "
                                 "ST_TABELA_PLAN = 'sacado'"));
        if (!d.Eof())
            idPlanilha = d.AsInteger(QStringLiteral("ID_PLANILHA_PLAN"));
    } catch (const KxError &) {
        idPlanilha = -1;
    }
    // The deactivation date widgets appear only for an inactive customer.
    LbInativo->setVisible(false);
    EdDesativacao->setVisible(false);
    BitBtn1->setVisible(false);
    // only a stored customer can be made inactive
    CbDesativar->setEnabled(false);
    resize(780, 560);
}

TFormCadSacado::~TFormCadSacado() = default;

// Returns null when no editor is open.
TFormCadSacado *TFormCadSacado::aberto()
{
    return editorAberto.data();
}

// An empty document is accepted; otherwise any type result other than "0" passes.
bool TFormCadSacado::documentoValido(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || Principal::tipoDocumento(t) != QLatin1String("0");
}

// Clears the visible fields and the remembered contract and identifier. The mode and idSacado are
// left for the caller to set.
void TFormCadSacado::limparCampos()
{
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{EdNomeSacado, EdNomeRef, EdCNPJ, EdInscricao, EdEmail, EdTelefone, EdEndereco, EdNumero,
                         EdComplemento, EdCidade, EdCEP, DBEdit1, DBEdit2, Edit1, Edit2, Edit3, Edit4, EdDesativacao})
        e->clear();
    MemoContatos->clear();
    MemoObservacoes->clear();
    // Drops the states appended past the fixed list.
    while (CbUF->count() > m_ufsDaLista)
        CbUF->removeItem(CbUF->count() - 1);
    CbUF->setCurrentIndex(-1);
    m_contratoGuardado.clear();
    m_identificadorGuardado.clear();
    CbDiaVencimento->setCurrentIndex(-1);
    CbDesativar->setCurrentIndex(0);
    PanelIdentificador->hide();
    PanelSemCodigo->hide();
}

void TFormCadSacado::carregarSacado(const QString &id)
{
    editando = true;
    limparCampos();
    TcustomDados d;
    // The id is passed through SqlTexto::literal rather than pasted in raw.
    d.OpenSql(QStringLiteral("SELECT * from SACADO where ID_SACADO_SAC = ") + SqlTexto::literal(id));
    m_carregado.limpar();
    // The snapshot is read from the same row the fields show, so the save compares against what
    // was on screen.
    if (!d.Eof())
        m_carregado.ler(d, TSacado::colunasDoEditor());
    auto v = [&](const char *c) { return d.AsString(QLatin1String(c)); };
    EdNomeSacado->setText(v("ST_NOME_SAC"));
    EdNomeRef->setText(v("ST_NOMEREF_SAC"));
    EdCNPJ->setText(v("ST_CGC_SAC"));
    EdInscricao->setText(v("ST_INSCRICAO_SAC"));
    EdEmail->setText(v("ST_EMAIL_SAC"));
    EdTelefone->setText(v("ST_TELEFONE_SAC"));
    EdEndereco->setText(v("ST_ENDERECO_SAC"));
    EdNumero->setText(v("ST_NUMERO_SAC"));
    EdComplemento->setText(v("ST_COMPLEMENTO_SAC"));
    EdCidade->setText(v("ST_CIDADE_SAC"));
    EdCEP->setText(v("ST_CEP_SAC"));
    // Stored tokens are unescaped for display; the save escapes them again.
    MemoContatos->setPlainText(KxUteis::UnescapeTokens(v("TX_CONTATOS_SAC")));
    MemoObservacoes->setPlainText(KxUteis::UnescapeTokens(v("TX_OBSERVACAO_SAC")));
    ListaEstados::mostrar(CbUF, m_ufsDaLista, v("ST_ESTADO_SAC"));
    // These are kept so a save can restore the same contract when the identifier is left
    // unchanged.
    m_contratoGuardado = v("ST_CONTRATO_SAC");
    m_identificadorGuardado = v("ST_SINCRO_SAC");
    const int dia = KxUteis::ToInt(v("ST_DIAVENCIMENTO_SAC"));
    // A stored "15" selects index 15, whose text is "15". A value outside 0 to 31 leaves no day
    // selected, forcing a choice before saving.
    CbDiaVencimento->setCurrentIndex(dia >= 0 && dia <= 31 ? dia : -1);
    DBEdit1->setText(v("ST_SACADORNOME_SAC"));
    DBEdit2->setText(v("ST_SACADORCGC_SAC"));
    Edit1->setText(v("ST_SINCRO_SAC"));

    Edit2->setText(Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("site")));
    // If this fails, the login and password stay empty from limparCampos and the panel keeps its
    // hidden state.
    try {
        TEmpresa empresa;
        Edit3->setText(empresa.loginSacadoHP(id, v("ST_SINCRO_SAC")));
        Edit4->setText(empresa.senhaSacadoHP(id, v("ST_SINCRO_SAC")));
        TcustomDados tipo;
        tipo.OpenSql(QStringLiteral("SELECT FL_TIPOCOD_EMP FROM EMPRESA"));
        PanelSemCodigo->setVisible(tipo.AsInteger(QStringLiteral("FL_TIPOCOD_EMP")) == 1 && Edit3->text().isEmpty());
    } catch (const KxError &) {
        // the second copy is only shown
    }

    const QString desativacao = v("DT_DESATIVACAO_SAC");
    // Any non-empty deactivation date marks the customer inactive; the date is shown with a
    // four-digit year.
    const bool inativo = !desativacao.isEmpty();
    // The status combo is enabled only here, so deactivation is possible only for a stored
    // customer.
    CbDesativar->setEnabled(true);
    CbDesativar->setCurrentIndex(inativo ? 1 : 0);
    EdDesativacao->setText(inativo ? ClientesDados::lerData(desativacao).toString(QStringLiteral("dd/MM/yyyy"))
                                   : QString());
    LbInativo->setVisible(inativo);
    EdDesativacao->setVisible(inativo);
    BitBtn1->setVisible(inativo);

    // idSacado is set before these calls, so the extra fields load for this customer and the
    // duplicate check leaves this customer out.
    idSacado = id;
    carregarCampos(id.toInt());
    verificarIdentificador();
    // The second-copy tab is shown only for a stored customer; novoSacado hides it.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSenha), true);
}

void TFormCadSacado::novoSacado()
{
    editando = false;
    limparCampos();
    CbDesativar->setCurrentIndex(0);
    CbDesativar->setEnabled(false);
    LbInativo->setVisible(false);
    EdDesativacao->setVisible(false);
    BitBtn1->setVisible(false);
    idSacado.clear();
    // City and state default to the last values saved by salvarSacado.
    EdCidade->setText(Principal::lerIniGlobal(QStringLiteral("Clientes"), QStringLiteral("Cidade")));
    CbUF->setCurrentIndex(CbUF->findText(Principal::lerIniGlobal(QStringLiteral("Clientes"), QStringLiteral("Estado"))));
    CbDiaVencimento->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSenha), false);
    // With id -1, the extra fields load with no customer values.
    carregarCampos(-1);
    TModeloTexto::reiniciarCache();
}

void TFormCadSacado::carregarCampos(int id)
{
    try {
        // On error a message is shown, and the grid or label below still follows the rows the
        // field model holds.
        m_design->carregarCamposAdicionais(QStringLiteral("sacado"), id, m_valores, *m_campos);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    const bool comCampos = m_campos->linhas() > 0;
    GridCamposAdicionaisTable->setVisible(comCampos);
    LbSemCampos->setVisible(!comCampos);
}

void TFormCadSacado::carregarPlanilhas()
{
    try {
        m_design->carregarGradePlanilhas(QStringLiteral("sacado"), *m_planilhas);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
}

void TFormCadSacado::visualizarPlanilha()
{
    const int r = gridPlanilhaTable->currentIndex().row();
    if (r < 0 || r >= m_planilhas->linhas())
        return;
    // Sheet data is tied to a customer id, so an unsaved customer cannot open it.
    if (idSacado.isEmpty()) {
        Dialogs::information(QStringLiteral("Salve o cliente antes de preencher as planilhas dele."));
        return;
    }
    TformPlanilha::editarDadosPlanilha(QStringLiteral("sacado"), m_planilhas->valor(r, 1).trimmed(),
                                       m_planilhas->valor(r, 0).trimmed().toInt(), idSacado.toInt());
}

void TFormCadSacado::verificarIdentificador()
{
    const QString identificador = Edit1->text();
    if (identificador.isEmpty()) {
        PanelIdentificador->hide();
        return;
    }
    // A query error counts as zero, so no warning appears. While editing, the customer's own row
    // is left out of the count.
    int total = 0;
    try {
        TcustomDados d;
        QString sql = QStringLiteral("SELECT COUNT(*) AS TOTAL FROM SACADO WHERE ST_SINCRO_SAC = ")
                      + SqlTexto::literal(identificador);
        if (!idSacado.isEmpty())
            sql += QStringLiteral(" AND ID_SACADO_SAC <> ") + SqlTexto::literal(idSacado);
        d.OpenSql(sql);
        total = d.AsInteger(QStringLiteral("TOTAL"));
    } catch (const KxError &) {
        total = 0;
    }
    if (total > 0) {
        PanelIdentificador->setText(QStringLiteral("Atenção: Existe um outro cliente com o mesmo identificador '")
                                    + identificador + QStringLiteral("'."));
        PanelIdentificador->show();
        // The tab blinks only while the identifier tab is not current, which is where the warning
        // sits.
        if (PageControl1->currentWidget() != TabIdentificador)
            Timer1->start();
    } else {
        PanelIdentificador->hide();
    }
}

void TFormCadSacado::CbDesativarChange()
{
    const bool inativo = CbDesativar->currentIndex() == 1;
    LbInativo->setVisible(inativo);
    EdDesativacao->setVisible(inativo);
    BitBtn1->setVisible(inativo);
    // Choosing Inactive with no date opens the picker. If it is cancelled, the date stays empty
    // and salvarSacado refuses to save until a date is chosen.
    if (inativo && EdDesativacao->text().isEmpty())
        escolherDataDesativacao();
}

void TFormCadSacado::escolherDataDesativacao()
{
    const std::optional<QDate> dia = Dialogs::instance().date(QStringLiteral("Selecione a Data"), Clock::today());
    if (dia && dia->isValid())
        EdDesativacao->setText(dia->toString(QStringLiteral("dd/MM/yy")));
}

bool TFormCadSacado::textosValidos()
{
    struct Caixa
    {
        QWidget *controle;
        QWidget *pagina;
        const char *campo;
        QString texto;
        int largura;
    };
    const Caixa caixas[] = {
        {EdNomeSacado, TabDados, "Nome", EdNomeSacado->text(), 80},
        {EdNomeRef, TabDados, "Nome fantasia", EdNomeRef->text(), 80},
        {EdCNPJ, TabDados, "CNPJ/CPF", EdCNPJ->text(), 18},
        {EdInscricao, TabDados, "IE / RG", EdInscricao->text(), 18},
        {EdEmail, TabDados, "E-mail", EdEmail->text(), 80},
        {EdTelefone, TabDados, "Telefone", EdTelefone->text(), 30},
        {EdEndereco, TabDados, "Endereço", EdEndereco->text(), 80},
        {EdNumero, TabDados, "Número", EdNumero->text(), 10},
        {EdComplemento, TabDados, "Complemento", EdComplemento->text(), 80},
        {EdCidade, TabDados, "Cidade", EdCidade->text(), 40},
        {EdCEP, TabDados, "CEP", EdCEP->text(), 20},
        // tokens take room in the column: the stored text is what must fit
        {MemoContatos, TabDados, "Contatos", KxUteis::EscapeTokens(MemoContatos->toPlainText()), 1200},
        {MemoObservacoes, TabDados, "Observações", KxUteis::EscapeTokens(MemoObservacoes->toPlainText()), 1200},
        {DBEdit1, TabSacador, "Nome do sacador", DBEdit1->text(), 80},
        {DBEdit2, TabSacador, "CNPJ/CPF do sacador", DBEdit2->text(), 18},
        {Edit1, TabIdentificador, "Identificador", Edit1->text(), 64},
    };
    // Checking stops at the first failing box: its tab is shown, the message appears and the box
    // gets focus. Later boxes are not checked.
    for (const Caixa &c : caixas)
        if (const QString problema = ClientesDados::verificarTexto(QString::fromUtf8(c.campo), c.texto, c.largura);
            !problema.isEmpty()) {
            PageControl1->setCurrentWidget(c.pagina);
            Dialogs::error(problema);
            c.controle->setFocus();
            return false;
        }
    return true;
}

QString TFormCadSacado::grupoDaJanelaAberta() const
{
    QString linha;
    // The group comes from the open customer list, where combo index 2 and above maps to
    // gruposLinhas[index - 2], or else from an open customer picker.
    if (TFormSacado *lista = TFormSacado::aberto())
        linha = lista->CbGrupos->currentIndex() >= 2 ? lista->gruposLinhas.value(lista->CbGrupos->currentIndex() - 2)
                                                     : QString();
    else if (TFormSelSacado *picker = TFormSelSacado::aberto())
        linha = picker->grupoEscolhido();
    // The part before '=' is the group id: a line "12=Norte" gives "12". An empty, missing or
    // non-numeric part gives "-1".
    const QString id = linha.section(QLatin1Char('='), 0, 0).trimmed();
    bool ok = false;
    id.toInt(&ok);
    return ok ? id : QStringLiteral("-1");
}

bool TFormCadSacado::salvarSacado()
{
    // Checks run in this order: name, document, due day, text lengths, then the deactivation date.
    // Each failure shows its tab and returns before anything is written.
    if (EdNomeSacado->text().trimmed().isEmpty()) {
        PageControl1->setCurrentWidget(TabDados);
        Dialogs::error(QStringLiteral("Campo \"Nome\" é obrigatório."));
        EdNomeSacado->setFocus();
        return false;
    }
    if (!documentoValido(EdCNPJ->text())) {
        PageControl1->setCurrentWidget(TabDados);
        Dialogs::error(QStringLiteral("Campo \"CPF/CNPJ\" está inválido."));
        EdCNPJ->setFocus();
        return false;
    }
    if (CbDiaVencimento->currentIndex() < 0) {
        PageControl1->setCurrentWidget(TabMensalidade);
        Dialogs::error(QStringLiteral("Preencha o campo \"Vencimento\"."));
        CbDiaVencimento->setFocus();
        return false;
    }
    if (!textosValidos())
        return false;
    // An empty trade name takes the customer's name.
    if (EdNomeRef->text().trimmed().isEmpty())
        EdNomeRef->setText(EdNomeSacado->text());
    const bool inativo = CbDesativar->currentIndex() == 1;
    if (inativo && EdDesativacao->text().trimmed().isEmpty()) {
        PageControl1->setCurrentWidget(TabStatus);
        Dialogs::error(QStringLiteral("Escolha a data de desativação do cliente."));
        return false;
    }

    // Today's date goes into both the change date and the registration date parameters.
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    TSacado sacados;
    QStringList resultado;
    // the first failing result, shown once the writes are undone
    QStringList falha;
    try {
        // the customer's update and its deactivation are stored together or not at all
        TransacaoDados transacao;
        TKxParams p = sacados.gravarSacadoGp(m_usuario);
        p.SetParam(QStringLiteral("ID_GRUPO_GRP"), grupoDaJanelaAberta());
        // Each pair binds a parameter to the line edit it reads.
        const struct { const char *param; QLineEdit *caixa; } ligados[] = {
            {"ST_NOME_SAC", EdNomeSacado}, {"ST_NOMEREF_SAC", EdNomeRef}, {"ST_CGC_SAC", EdCNPJ},
            {"ST_EMAIL_SAC", EdEmail},     {"ST_TELEFONE_SAC", EdTelefone}, {"ST_ENDERECO_SAC", EdEndereco},
            {"ST_COMPLEMENTO_SAC", EdComplemento}, {"ST_CIDADE_SAC", EdCidade}, {"ST_CEP_SAC", EdCEP},
            {"ST_INSCRICAO_SAC", EdInscricao}, {"ST_SINCRO_SAC", Edit1}, {"ST_SACADORNOME_SAC", DBEdit1},
            {"ST_SACADORCGC_SAC", DBEdit2}, {"ST_NUMERO_SAC", EdNumero}};
        for (const auto &l : ligados)
            p.BindControl(QLatin1String(l.param), l.caixa);
        p.SetParam(QStringLiteral("ST_ESTADO_SAC"), CbUF->currentText());
        p.SetParam(QStringLiteral("TX_OBSERVACAO_SAC"), KxUteis::EscapeTokens(MemoObservacoes->toPlainText()));
        p.SetParam(QStringLiteral("TX_CONTATOS_SAC"), KxUteis::EscapeTokens(MemoContatos->toPlainText()));
        p.SetParam(QStringLiteral("ST_DIAVENCIMENTO_SAC"), CbDiaVencimento->currentText());
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), hoje);
        p.SetParam(QStringLiteral("DT_CADASTRO_SAC"), hoje);
        // For an active customer, the deactivation parameter is set to "1". For an inactive one it
        // is left unset, and the date goes through desativarSacado below.
        if (!inativo)
            p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("1"));
        if (editando) {
            p.SetParam(QStringLiteral("ISUPDATE"), QStringLiteral("1"));
            p.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
            // the contract column holds ten characters: a longer identifier stays only in its own column
            const QString contrato = KxUteis::ReplaceQuotes(Edit1->text());
            // An identifier of "ABC123" also becomes the contract; a 12-character one leaves the
            // contract empty. An unchanged identifier restores the contract as loaded.
            p.SetParam(QStringLiteral("ST_CONTRATO_SAC"), Edit1->text() == m_identificadorGuardado
                                                              ? m_contratoGuardado
                                                              : contrato.size() <= 10 ? contrato : QString());
        } else {
            p.SetParam(QStringLiteral("ISUPDATE"), QStringLiteral("0"));
            p.SetParam(QStringLiteral("FL_STATUS_SAC"), QStringLiteral("-1"));
        }
        // Edits pass the snapshot from the load or the last save; an insert passes an empty one.
        resultado = sacados.gravarSacadoCarregado(p.CheckParams(), editando ? m_carregado : ValoresCarregados());
        if (ResultadoJanela::falhou(resultado)) {
            falha = resultado;
        } else if (inativo) {
            // Runs only after the customer write succeeded. The inactive choice is enabled only
            // for stored customers, so idSacado is set here.
            TKxParams d = sacados.desativarSacadoGp(m_usuario);
            d.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
            d.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), EdDesativacao->text().trimmed());
            d.SetParam(QStringLiteral("ST_NOME_SAC"), EdNomeSacado->text().trimmed());
            const QStringList r = sacados.desativarSacado(d);
            if (ResultadoJanela::falhou(r))
                falha = r;
        }
        if (falha.isEmpty()) {
            // A new customer is the row its own insert made, whoever else is registering one.
            if (!editando && idSacado.isEmpty())
                idSacado = Principal::valorDaLista(QStringLiteral("id_retorno"), resultado);
            // The next save compares with the row as this one left it, read while its
            // own update still holds it: no other clerk's change slips in between.
            lerCarregado();
            // The commit is reached only when both writes succeeded. Otherwise, including on an
            // exception, the transaction object leaves scope uncommitted.
            transacao.commit();
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return false;
    }
    // The failure is shown after the transaction has been left.
    if (!falha.isEmpty()) {
        ResultadoJanela::ok(falha, ResultadoJanela::Caixa::Erro);
        return false;
    }
    // Remembered as the city and state defaults for the next novoSacado.
    Principal::gravarIniGlobal(QStringLiteral("Clientes"), QStringLiteral("Cidade"), true, EdCidade->text());
    Principal::gravarIniGlobal(QStringLiteral("Clientes"), QStringLiteral("Estado"), true, CbUF->currentText());
    return true;
}

void TFormCadSacado::lerCarregado()
{
    // Cleared first, so an empty id or a failed read leaves an empty snapshot.
    m_carregado.limpar();
    if (idSacado.isEmpty())
        return;
    TSacado sacados;
    TKxParams p = sacados.lerSacadoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
    if (!ResultadoJanela::falhou(sacados.lerSacado(p)) && !sacados.Eof())
        m_carregado.ler(sacados, TSacado::colunasDoEditor());
}

void TFormCadSacado::BTSalvarClick()
{
    // Taken before saving, because salvarSacado fills idSacado for a new customer.
    const bool novo = idSacado.isEmpty();
    if (!salvarSacado())
        return;
    try {
        // The extra fields are written after the customer's transaction has been committed. An
        // error here is shown, but the dialog still goes on to reset or close.
        if (idPlanilha > 0)
            m_design->gravarCamposAdicionais(QStringLiteral("sacado"), *m_campos, idPlanilha, idSacado);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    TModeloTexto::reiniciarCache();
    // "Add another" applies only to a new customer; an edit closes the dialog.
    if (CxAddOutro->isChecked() && novo) {
        novoSacado();
        return;
    }
    accept();
}

void TFormCadSacado::BTMensalidadeClick()
{
    try {
        if (!salvarSacado())
            return;
        // Once saved, the customer exists, so later saves from this dialog update it instead of
        // inserting again.
        editando = true;
        TFormMensalidade mensalidades(this);
        mensalidades.definirCliente(idSacado, EdNomeSacado->text());
        mensalidades.exec();
    } catch (const KxError &) {
        // the register stays as it was saved; the list is only a shortcut
    }
}

bool TFormCadSacado::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Tab in the observations memo jumps to the due-day combo on the billing tab.
        if (objeto == MemoObservacoes && tecla == Qt::Key_Tab) {
            PageControl1->setCurrentWidget(TabMensalidade);
            CbDiaVencimento->setFocus();
            return true;
        }
        if (objeto == gridPlanilhaTable && tecla == Qt::Key_Delete) {
            // only the view: the sheet itself stays
            if (const int r = gridPlanilhaTable->currentIndex().row(); r >= 0 && r < m_planilhas->linhas())
                m_planilhas->removerLinha(r);
            // The Delete key is consumed even when no valid row is selected.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
