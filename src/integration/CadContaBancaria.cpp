/*
 * Edits one bank account of a company across three tabs (general data, billing slips and
 * remittance). The form is filled by LoadAccount or starts blank with NewAccount, and is saved
 * through salvarClick, SaveAccount and ValidateAccountFields. m_preenchendo is raised while code
 * fills the controls, so the change handlers neither clear m_md5 nor move the remittance lists.
 * While the window is shown, a 100 ms timer rebuilds the advice from the bank library and
 * recusaDaConta, and the advice's error icon can stop a save. m_md5 links the account to the
 * online service: editing an identity field clears it, and a saved edit is then renumbered instead
 * of synced.
 */
#include "CadContaBancaria.h"

#include "CamposBancoConta.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "CobrancaClass.h"
#include "Clock.h"
#include "ContaBancoClass.h"
#include "Conversion.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "LinhaBotoes.h"
#include "NumeroDoBanco.h"
#include "FaixaNN.h"
#include "ImpressaoBoletos.h"
#include "KxParams.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "PrincipalUteis.h"
#include "Errors.h"
#include "NumeracaoBoleto.h"
#include "kxxml.h"
#include "ResultadoJanela.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "upload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Wraps UTF-8 literals that carry accents; plain ASCII texts use QStringLiteral instead.
QString s(const char *texto) { return QString::fromUtf8(texto); }

// Section and key in the global ini that hold the cedente CNPJ checkbox. The value is read once in
// the constructor and written on every save click, even when the save fails.
const QString SecaoCobrancas = QString::fromUtf8("cobranças");
const QString ChaveCedenteCNPJ = QStringLiteral("cedentecomCNPJ");

// The validator is owned by the edit and must match the whole input. With "[0-9]*" the edit
// accepts "0123" and refuses "12a"; an empty pattern installs no validator.
QLineEdit *edit(QWidget *pai, const char *nome, const QString &aceitos = QString())
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (!aceitos.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(aceitos), e));
    return e;
}

QComboBox *lista(QWidget *pai, const QStringList &itens)
{
    auto *c = new QComboBox(pai);
    c->addItems(itens);
    return c;
}

// An item of a list the clerk can or cannot choose; the program may still show it
// (an account stored with it).
void oferecer(QComboBox *lista, int indice, bool oferecido)
{
    // Works only on a QStandardItemModel, which is the QComboBox default. A disabled item cannot
    // be picked by the clerk, but setCurrentIndex still selects it.
    if (auto *modelo = qobject_cast<QStandardItemModel *>(lista->model()))
        if (QStandardItem *item = modelo->item(indice))
            item->setEnabled(oferecido);
}

// "dd/mm/yyyy" when the text is a date, else the text as typed.
QString dataNormalizada(const QString &texto)
{
    // A text that Conversion::toDate cannot parse comes back untrimmed, exactly as typed.
    try {
        return Conversion::toDate(texto.trimmed()).toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const KxError &) {
        return texto;
    }
}

} // namespace

// The tabs are built before CamposBancoConta because it takes their widgets and labels. Each label
// is found through the tab's first QFormLayout, searched recursively, so the billing form nested
// in its QVBoxLayout is still found.
TFormCadContaBancaria::TFormCadContaBancaria(TDadosSeguranca *usuario, QWidget *parent)
    : QDialog(parent), m_usuario(usuario), m_contas(std::make_unique<TContaBanco>()), m_dica(new QTimer(this))
{
    setWindowTitle(s("Cadastro de conta bancária"));
    m_textoDica = s("Configurações estão aparentemente corretas. No entanto é exigido que você faça a homologação "
                    "da cobrança junto ao banco. Caso contrário é alto o risco dos valores não serem creditados em "
                    "sua conta. Clique no Botão \"Homologar\".");
    PageControl1 = new QTabWidget(this);
    tsGeral = new QWidget;
    tsCobranca = new QWidget;
    tsRemessa = new QWidget;
    PageControl1->addTab(tsGeral, QStringLiteral("Dados gerais"));
    PageControl1->addTab(tsCobranca, s("Cobranças"));
    PageControl1->addTab(tsRemessa, QStringLiteral("Remessa"));
    montarGeral();
    montarCobranca();
    montarRemessa();
    auto rotulo = [](QWidget *aba, QWidget *campo) {
        auto *form = aba->findChild<QFormLayout *>();
        return form ? qobject_cast<QLabel *>(form->labelForField(campo)) : nullptr;
    };
    m_camposBanco = std::make_unique<CamposBancoConta>(
        PageControl1,
        QList<CamposBancoConta::Campo>{
            {CamposConta::Campo::Carteira, edCarteira, rotulo(tsCobranca, edCarteira), tsCobranca},
            {CamposConta::Campo::CampoExtra, edCampoExtra, rotulo(tsCobranca, edCampoExtra), tsCobranca},
            {CamposConta::Campo::CodigoCedente, edCodigoCedente, rotulo(tsCobranca, edCodigoCedente), tsCobranca},
            {CamposConta::Campo::CodigoEmpresa, edCodEmpresa, rotulo(tsRemessa, edCodEmpresa), tsRemessa}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    // LinhaBotoes wires the save button to salvarClick; the close button is its cancel button.
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { salvarClick(); });
    btSalvar = botoes.ok;
    btFechar = botoes.cancelar;

    // The CNPJ flag is read from the global ini, not from the account row.
    ckCedenteCNPJ->setChecked(KxUteis::ToBool(Principal::lerIniGlobal(SecaoCobrancas, ChaveCedenteCNPJ)));
    PageControl1->setCurrentIndex(0);
    // Banks are loaded after every control exists; afterwards no bank is selected.
    carregarBancos();
    btFaixas->setVisible(ckUsarFaixa->isChecked());
    lbDica->setText(m_textoDica);
    // The advice refresh runs every 100 ms, only between showEvent and hideEvent.
    m_dica->setInterval(100);
    connect(m_dica, &QTimer::timeout, this, &TFormCadContaBancaria::atualizarDica);
}

TFormCadContaBancaria::~TFormCadContaBancaria()
{
    // The register may have changed what the loaded company's windows show.
    if (empresaGlobal && empresaGlobal->idEmpresa() > 0) {
        try {
            empresaGlobal->carregarEmpresa(empresaGlobal->idEmpresa());
        } catch (const KxError &) {
        }
    }
}

void TFormCadContaBancaria::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_dica->start();
}

void TFormCadContaBancaria::hideEvent(QHideEvent *evento)
{
    m_dica->stop();
    QDialog::hideEvent(evento);
}

void TFormCadContaBancaria::montarGeral()
{
    cbBanco = new QComboBox(tsGeral);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    edDescricao = edit(tsGeral, "edDescricao");
    edConta = edit(tsGeral, "edConta");
    edAgencia = edit(tsGeral, "edAgencia", QStringLiteral("[0-9x-]*"));
    edSaldoInicial = new CampoMoeda(tsGeral);
    edSaldoInicial->setObjectName(QStringLiteral("edSaldoInicial"));
    edDataInicio = new CampoData(tsGeral);
    edDataInicio->setObjectName(QStringLiteral("edDataInicio"));
    edDataEncerramento = new CampoData(tsGeral);
    edDataEncerramento->setObjectName(QStringLiteral("edDataEncerramento"));
    cbTipo = lista(tsGeral, {QStringLiteral("Conta Corrente* "), QStringLiteral("Caixinha"), QStringLiteral("Investimento")});
    cbTipo->setCurrentIndex(0);
    cbTipo->setToolTip(s("O tipo 'conta corrente' é a conta principal"));
    gbNossoNumero = new QGroupBox(s(" Próx. Nosso número "), tsGeral);
    edNossoNumero = edit(gbNossoNumero, "edNossoNumero", QStringLiteral("[0-9]*"));
    // The next nosso número stays locked until sequenciaClick frees it.
    edNossoNumero->setEnabled(false);
    btSequencia = new QPushButton(QStringLiteral("..."), gbNossoNumero);
    auto *nn = new QHBoxLayout(gbNossoNumero);
    nn->addWidget(edNossoNumero);
    nn->addWidget(btSequencia);
    // Hidden until LoadAccount shows it for an online account.
    gbNossoNumero->setVisible(false);

    auto *form = new QFormLayout(tsGeral);
    form->addRow(QStringLiteral("Banco"), cbBanco);
    form->addRow(s("Nome referência ( Ex: Conta principal )"), edDescricao);
    form->addRow(s("Nº Conta(Com dígito)"), edConta);
    form->addRow(s("Agência(com dígito)"), edAgencia);
    form->addRow(QStringLiteral("Saldo Inicial"), edSaldoInicial);
    form->addRow(QStringLiteral("Data de Inicio das Mov."), edDataInicio);
    form->addRow(QStringLiteral("Data de Encerramento"), edDataEncerramento);
    form->addRow(QStringLiteral("Tipo"), cbTipo);
    form->addRow(gbNossoNumero);

    for (QLineEdit *e : {edConta, edAgencia})
        e->setContextMenuPolicy(Qt::NoContextMenu);
    // Order matters here. m_banco is updated before the handlers that read it, and
    // identidadeEditada unlinks the online account unless code is filling. The labels then follow
    // the bank, and the remittance lists are narrowed before the emission text is rebuilt.
    // m_camposBanco is checked because it is created after this connection.
    connect(cbBanco, &QComboBox::currentIndexChanged, this, [this] {
        m_banco = bancoEscolhido();
        identidadeEditada();
        if (m_camposBanco)
            m_camposBanco->renomear(bancoDosCampos());
        atualizarRemessa();
        atualizarEmissao();
    });
    connect(edConta, &QLineEdit::textEdited, this, &TFormCadContaBancaria::identidadeEditada);
    connect(edAgencia, &QLineEdit::textEdited, this, &TFormCadContaBancaria::identidadeEditada);
    connect(btSequencia, &QPushButton::clicked, this, &TFormCadContaBancaria::sequenciaClick);
}

void TFormCadContaBancaria::montarCobranca()
{
    edLocalPagamento = edit(tsCobranca, "edLocalPagamento");
    edCampoExtra = edit(tsCobranca, "edCampoExtra");
    edCarteira = edit(tsCobranca, "edCarteira");
    edEspecieDoc = edit(tsCobranca, "edEspecieDoc");
    edUsoDoBanco = edit(tsCobranca, "edUsoDoBanco");
    edCodigoCedente = edit(tsCobranca, "edCodigoCedente");
    cbGerarBoletos = lista(tsCobranca, {QStringLiteral("Gerar pelo ReDararorara"), QStringLiteral("Gerar on-line")});
    cbGerarBoletos->setCurrentIndex(0);
    // The generation mode cannot be changed here; only LoadAccount shows a stored online choice.
    cbGerarBoletos->setEnabled(false);
    ckUsarFaixa = new QCheckBox(s("Usar faixa de Nosso Número (Não recomendado)"), tsCobranca);
    // Range use becomes editable only for a loaded account.
    ckUsarFaixa->setEnabled(false);
    btFaixas = new QPushButton(QStringLiteral("Faixas..."), tsCobranca);
    ckCedenteCNPJ = new QCheckBox(QStringLiteral("Inserir o CNPJ/CPF do cedente e sacado nos boletos"), tsCobranca);
    lbDica = new QLabel(tsCobranca);
    lbDica->setWordWrap(true);
    imgErro = new QLabel(tsCobranca);
    imgErro->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32));
    imgErro->setVisible(false);
    imgOk = new QLabel(tsCobranca);
    imgOk->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Local do pagamento"), edLocalPagamento);
    form->addRow(QStringLiteral("Campo extra"), edCampoExtra);
    form->addRow(s("Carteira-variação"), edCarteira);
    form->addRow(s("Espécie doc."), edEspecieDoc);
    form->addRow(QStringLiteral("Uso do banco"), edUsoDoBanco);
    form->addRow(s("Código do cedente"), edCodigoCedente);
    form->addRow(QStringLiteral("Gerar boletos"), cbGerarBoletos);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(ckUsarFaixa);
    faixa->addWidget(btFaixas);
    auto *dica = new QHBoxLayout;
    dica->addWidget(imgErro);
    dica->addWidget(imgOk);
    dica->addWidget(lbDica, 1);
    btNaoTenho = new QPushButton(s("&Não tenho os dados solicitados"), tsCobranca);
    btDuvidas = new QPushButton(s("&Dúvidas?"), tsCobranca);
    btHomologar = new QPushButton(QStringLiteral("&Homologar"), tsCobranca);
    btExportar = new QPushButton(QStringLiteral("Exportar Dados"), tsCobranca);
    auto *acoes = new QHBoxLayout;
    for (QPushButton *b : {btNaoTenho, btDuvidas, btHomologar, btExportar})
        acoes->addWidget(b);
    auto *layout = new QVBoxLayout(tsCobranca);
    layout->addLayout(form);
    layout->addLayout(faixa);
    layout->addWidget(ckCedenteCNPJ);
    layout->addLayout(dica);
    layout->addLayout(acoes);
    connect(btNaoTenho, &QPushButton::clicked, this, &TFormCadContaBancaria::naoTenhoClick);
    connect(btHomologar, &QPushButton::clicked, this, &TFormCadContaBancaria::homologarClick);
    connect(btExportar, &QPushButton::clicked, this, &TFormCadContaBancaria::exportarClick);
    connect(btDuvidas, &QPushButton::clicked, this,
            [] { Principal::abrirEndereco(QStringLiteral("https://www.redararorara.com.br/ajuda/contas-bancarias")); });

    for (QLineEdit *e : {edCampoExtra, edCodigoCedente})
        e->setContextMenuPolicy(Qt::NoContextMenu);
    // setText does not emit textEdited, so upper-casing does not re-enter this handler.
    connect(edEspecieDoc, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto != texto.toUpper())
            edEspecieDoc->setText(texto.toUpper());
    });
    connect(edCampoExtra, &QLineEdit::textEdited, this, &TFormCadContaBancaria::identidadeEditada);
    connect(edCodigoCedente, &QLineEdit::textEdited, this, &TFormCadContaBancaria::identidadeEditada);
    connect(ckUsarFaixa, &QCheckBox::toggled, this, &TFormCadContaBancaria::usarFaixaClick);
    connect(btFaixas, &QPushButton::clicked, this, &TFormCadContaBancaria::faixasClick);
}

void TFormCadContaBancaria::montarRemessa()
{
    cbCnab = lista(tsRemessa, {QStringLiteral("240"), QStringLiteral("400")});
    cbCarteira = lista(tsRemessa, {s("1.Cobrança Simples"), s("2.Cobrança Vinculada"), s("3.Cobrança Caucionada"),
                                   s("4.Cobrança Descontada"), s("5.Cobrança Direta Especial")});
    cbProtestar = lista(tsRemessa, {QStringLiteral("1.Dias corridos"), s("2.Dias úteis"), s("3.Não protestar")});
    edDiasProtesto = edit(tsRemessa, "edDiasProtesto", QStringLiteral("[0-9]*"));
    lbDiasProtesto = new QLabel(QStringLiteral("Protestar depois de(dias)"), tsRemessa);
    cbEmissao = lista(tsRemessa, {QStringLiteral("1.Banco"), QStringLiteral("2.Cliente / Cedente")});
    cbDistribuicao = lista(tsRemessa, {QStringLiteral("1.Banco"), QStringLiteral("2.Cliente / Cedente")});
    // A new account: the company issues and sends the slips the program numbers.
    cbEmissao->setCurrentIndex(TContaBanco::EmissaoPelaEmpresa - 1);
    cbDistribuicao->setCurrentIndex(TContaBanco::EmissaoPelaEmpresa - 1);
    lbEmissao = new QLabel(tsRemessa);
    lbEmissao->setObjectName(QStringLiteral("lbEmissao"));
    lbEmissao->setWordWrap(true);
    edCodEmpresa = edit(tsRemessa, "edCodEmpresa", QStringLiteral("[0-9]*"));
    edCodEmpresa->setContextMenuPolicy(Qt::NoContextMenu);

    auto *form = new QFormLayout(tsRemessa);
    form->addRow(QStringLiteral("CNAB:"), cbCnab);
    form->addRow(QStringLiteral("Carteira"), cbCarteira);
    form->addRow(QStringLiteral("Protestar"), cbProtestar);
    form->addRow(lbDiasProtesto, edDiasProtesto);
    form->addRow(s("Emissão"), cbEmissao);
    form->addRow(QString(), lbEmissao);
    form->addRow(s("Distribuição"), cbDistribuicao);
    form->addRow(s("Código da empresa"), edCodEmpresa);
    connect(cbProtestar, &QComboBox::currentIndexChanged, this, &TFormCadContaBancaria::protestarMudou);
    connect(cbEmissao, &QComboBox::currentIndexChanged, this, &TFormCadContaBancaria::atualizarEmissao);
    connect(cbCnab, &QComboBox::currentIndexChanged, this, &TFormCadContaBancaria::atualizarEmissao);
    connect(edCarteira, &QLineEdit::textChanged, this, &TFormCadContaBancaria::atualizarEmissao);
    // Called once here so the label has text before any change signal fires.
    atualizarEmissao();
    connect(edCodEmpresa, &QLineEdit::textEdited, this, &TFormCadContaBancaria::identidadeEditada);
}

void TFormCadContaBancaria::atualizarEmissao()
{
    // Returns while the remittance tab is not built yet, since connections made earlier can fire
    // first.
    if (!lbEmissao)
        return;
    // The save refuses the change while the bank has slips of the account.
    const QString fixa = s(" A emissão não muda enquanto o banco tiver boletos desta conta: para emitir de outra "
                           "forma, abra uma conta nova.");
    // Picks one of three texts: company issuance; bank issuance refused for this bank; or bank
    // issuance accepted. The accepted text gains an extra line when NumeroDoBanco says the bank
    // will not report its number for this carteira and CNAB. The fixed sentence ends each text.
    if (cbEmissao->currentIndex() + 1 != TContaBanco::EmissaoPeloBanco) {
        lbEmissao->setText(s("A empresa emite os boletos: o ReDararorara numera e imprime cada boleto, e a remessa "
                             "informa ao banco o número dele.")
                           + fixa);
        return;
    }
    // An account stored so at a bank whose remittance the program does not write.
    if (const QString recusa = CamposConta::EmissaoPeloBancoRecusada(m_banco); !recusa.isEmpty()) {
        lbEmissao->setText(recusa + fixa);
        return;
    }
    QString texto = s("O banco numera, emite e envia o boleto ao cliente. O ReDararorara só imprime, envia por "
                      "e-mail ou publica o boleto depois que o retorno do banco confirmar a entrada e informar o "
                      "número que o banco deu a ele.");
    if (!NumeroDoBanco::bancoNumera(m_banco, QString::number(TContaBanco::EmissaoPeloBanco), edCarteira->text(),
                                    cbCnab->currentText()))
        texto += s(" Com este banco e esta carteira o ReDararorara não recebe o número do banco: se é a empresa que "
                   "imprime os boletos, escolha \"2.Cliente / Cedente\".");
    lbEmissao->setText(texto + fixa);
}

void TFormCadContaBancaria::atualizarRemessa()
{
    const QString banco = bancoEscolhido();
    const QStringList layouts = CamposConta::LayoutsDaRemessa(banco);
    // An empty layout list from CamposConta offers every CNAB; otherwise only the listed layouts
    // stay choosable.
    for (int i = 0; i < cbCnab->count(); ++i)
        oferecer(cbCnab, i, layouts.isEmpty() || layouts.contains(cbCnab->itemText(i)));
    const bool bancoEmite = CamposConta::EmissaoPeloBancoRecusada(banco).isEmpty();
    oferecer(cbEmissao, TContaBanco::EmissaoPeloBanco - 1, bancoEmite);
    // A stored account is shown as stored; the advice and the save say what to change.
    if (m_preenchendo)
        return;
    // Only on a clerk's change: a CNAB the bank does not take is replaced by its initial layout,
    // and a refused bank issuance falls back to company issuance.
    if (!layouts.isEmpty() && !layouts.contains(cbCnab->currentText()))
        cbCnab->setCurrentIndex(cbCnab->findText(CamposConta::LayoutInicial(banco)));
    if (!bancoEmite && cbEmissao->currentIndex() + 1 == TContaBanco::EmissaoPeloBanco)
        cbEmissao->setCurrentIndex(TContaBanco::EmissaoPelaEmpresa - 1);
}

// Runs the checks in order and returns the first refusal, pointing campo at the control to fix
// when campo is not null. The order is the bank's form rules, the CNAB layout, a newly chosen bank
// issuance, then slip numbering. Missing required fields return an empty text here, because
// conferir reports them.
QString TFormCadContaBancaria::recusaDaConta(QWidget **campo) const
{
    const QString banco = bancoDosCampos();
    auto ir = [campo](QWidget *w) {
        if (campo)
            *campo = w;
    };
    const CamposConta::Dados dados = m_camposBanco->dados(banco);
    if (const auto recusa = CamposConta::FormaRecusada(dados)) {
        ir(recusa->campo == CamposConta::Campo::CodigoCedente ? static_cast<QWidget *>(edCodigoCedente)
           : recusa->campo == CamposConta::Campo::Carteira    ? edCarteira
           : recusa->campo == CamposConta::Campo::CodigoEmpresa ? edCodEmpresa
                                                              : edCampoExtra);
        return recusa->texto;
    }
    if (const QString layout = CamposConta::LayoutRecusado(banco, cbCnab->currentText()); !layout.isEmpty()) {
        ir(cbCnab);
        return layout;
    }
    // A stored account keeps its emission (it may not change while the bank holds
    // slips of it): only a new choice of "1.Banco" is refused.
    const int emissao = cbEmissao->currentIndex() + 1;
    if (emissao == TContaBanco::EmissaoPeloBanco && emissao != m_emissaoGuardada)
        if (const QString recusa = CamposConta::EmissaoPeloBancoRecusada(banco); !recusa.isEmpty()) {
            ir(cbEmissao);
            return recusa;
        }
    if (!CamposConta::Faltando(dados).isEmpty())
        return {};
    TKxBoleto conta;
    // The two appended blanks make at(1) safe without a dash: "1234-5" gives number 1234 and digit
    // 5, while "1234" gives an empty digit.
    const QStringList numeroConta = KxUteis::SplitText(edConta->text(), QStringLiteral("-")) << QString() << QString();
    const QStringList agencia = KxUteis::SplitText(edAgencia->text(), QStringLiteral("-")) << QString() << QString();
    conta.banco = banco;
    conta.numeroConta = numeroConta.at(0);
    conta.digitoConta = numeroConta.at(1);
    conta.agencia = agencia.at(0);
    conta.digitoAgencia = agencia.at(1);
    conta.codigoCedente = edCodigoCedente->text();
    conta.campoExtra = edCampoExtra->text();
    conta.carteira = edCarteira->text();
    conta.codigoEmpresa = edCodEmpresa->text();
    const QString numeracao = NumeracaoBoleto::ContaRecusada(conta);
    if (!numeracao.isEmpty()) {
        ir(edCarteira);
        return s("Os boletos desta conta não seriam numerados: ") + numeracao;
    }
    return {};
}

void TFormCadContaBancaria::carregarBancos()
{
    // m_preenchendo stays raised while the list is rebuilt, so index changes from clear and
    // addItem do not act as a clerk's choice.
    m_preenchendo = true;
    cbBanco->clear();
    m_bancoParaTexto.clear();
    m_textoParaBanco.clear();
    if (m_contas->carregarBancos()) {
        for (m_contas->First(); !m_contas->Eof(); m_contas->Next()) {
            const QString codigo = m_contas->AsString(QStringLiteral("ST_BANCO_CB"));
            // Each item reads "code | name". Both maps are kept so a stored code finds its item
            // and the selected text finds its code.
            const QString texto = codigo + QStringLiteral(" | ") + m_contas->AsString(QStringLiteral("ST_NOMEBANCO_BAN"));
            cbBanco->addItem(texto);
            m_bancoParaTexto.insert(codigo, texto);
            m_textoParaBanco.insert(texto, codigo);
        }
    }
    cbBanco->setCurrentIndex(-1);
    m_preenchendo = false;
}

QString TFormCadContaBancaria::bancoEscolhido() const
{
    // Empty when nothing is selected or the text is not in the map.
    return m_textoParaBanco.value(cbBanco->currentText());
}

void TFormCadContaBancaria::NewAccount(int idEmpresa)
{
    // A new account only presets the place of payment, m_banco and the first nosso número; the
    // bank list stays unselected.
    m_editando = false;
    m_idEmpresa = idEmpresa;
    edLocalPagamento->setText(LocalPagamentoPadrao);
    m_banco = QStringLiteral("001");
    edNossoNumero->setText(QStringLiteral("1"));
}

bool TFormCadContaBancaria::LoadAccount(int idEmpresa, int idConta)
{
    m_editando = true;
    TKxParams p = m_contas->editarContaGp(m_usuario);
    p.SetParam(QStringLiteral("CONTA_BANCO.ID_EMPRESA_EMP"), QString::number(idEmpresa));
    p.SetParam(QStringLiteral("CONTA_BANCO.ID_CONTA_CB"), QString::number(idConta));
    // ResultadoJanela reports a failed query in an error box, and no account is loaded.
    if (!ResultadoJanela::ok(m_contas->editarConta(p), ResultadoJanela::Caixa::Erro))
        return false;
    // An id of another company, or one since deleted, reads no row: saving it
    // would change nothing and say it did.
    if (m_contas->Eof()) {
        Dialogs::error(s("Conta bancária não encontrada."));
        return false;
    }
    auto coluna = [this](const char *nome) { return m_contas->AsString(QLatin1String(nome)); };

    // Raised for the whole fill, so the edits' signals neither clear m_md5 nor reset the CNAB or
    // emission lists.
    m_preenchendo = true;
    m_md5 = coluna("ST_MD5_CB");
    m_banco = coluna("ST_BANCO_CB");
    m_agencia = coluna("ST_AGENCIABANCO_CB");
    m_conta = coluna("ST_CONTA_CB");
    m_idConta = KxUteis::ToInt(coluna("ID_CONTA_CB"));
    // The WHERE condition that the update sends as EditConta.
    m_condicao = QStringLiteral("ID_CONTA_CB = '%1'").arg(m_idConta);

    // The stored code is turned into its list text through m_bancoParaTexto.
    cbBanco->setCurrentIndex(cbBanco->findText(m_bancoParaTexto.value(m_banco)));
    edDescricao->setText(coluna("ST_DESCRICAO_CB"));
    edConta->setText(m_conta);
    edAgencia->setText(m_agencia);
    edLocalPagamento->setText(coluna("ST_LOCALPAGAMENTO_CB"));
    edCampoExtra->setText(coluna("ST_CAMPOEXTRA_CB"));
    edCarteira->setText(coluna("ST_CARTEIRA_CB"));
    edEspecieDoc->setText(coluna("ST_ESPECIEDOC_CB"));
    edUsoDoBanco->setText(coluna("ST_USODOBANCO_CB"));
    edCodigoCedente->setText(coluna("ST_CODIGOACENTE_CB"));
    edCodEmpresa->setText(coluna("ST_CODEMPRESA_CB"));
    edDiasProtesto->setText(coluna("NM_DIAPROTESTO_CB"));
    edNossoNumero->setText(coluna("ST_NOSSONUMERO_CB"));
    edDataInicio->setData(m_contas->AsDateTime(QStringLiteral("DT_SALDOINICIAL_CB")).date());
    const QDate fim = m_contas->AsDateTime(QStringLiteral("DT_SALDOFINAL_CB")).date();
    // The zero day stands for "not closed".
    edDataEncerramento->setData(fim == QDate(1899, 12, 30) ? QDate() : fim);
    edSaldoInicial->setValor(m_contas->AsCurrency(QStringLiteral("VL_SALDOINICIAL_CB")));

    const int tipo = KxUteis::ToInt(coluna("ID_TIPOCONTABANCO_CB"));
    // A type outside 1 to 3 leaves the list as it was.
    if (tipo >= 1 && tipo <= 3)
        cbTipo->setCurrentIndex(tipo - 1);
    const bool online = KxUteis::ToInt(coluna("FL_GERARONLINE_CB")) == 1;
    cbGerarBoletos->setCurrentIndex(online ? 1 : 0);
    cbCnab->setCurrentIndex(cbCnab->findText(coluna("NM_CNAB_CB").trimmed()));
    // Stored without a layout (an import, an older register): the one its remittance goes in.
    if (cbCnab->currentIndex() < 0)
        cbCnab->setCurrentIndex(cbCnab->findText(CamposConta::LayoutInicial(m_banco)));
    cbCarteira->setCurrentIndex(KxUteis::ToInt(coluna("NM_REMESSACARTEIRA_CB")) - 1);
    cbProtestar->setCurrentIndex(KxUteis::ToInt(coluna("NM_TIPOPROTESTO_CB")) - 1);
    // Called directly because currentIndexChanged does not fire when the stored value equals the
    // current index, and the days field must still follow that value.
    protestarMudou(cbProtestar->currentIndex());
    for (auto [lista, nome] : {std::pair{cbEmissao, "NM_EMISSAO_CB"}, std::pair{cbDistribuicao, "NM_DISTRIBUICAO_CB"}}) {
        const int v = KxUteis::ToInt(coluna(nome));
        // Only codes 1 and 2 select an item; any other value keeps the current item.
        if (v == 1 || v == 2)
            lista->setCurrentIndex(v - 1);
    }
    // The raw stored code, kept so that recusaDaConta refuses bank issuance only when it is newly
    // chosen.
    m_emissaoGuardada = KxUteis::ToInt(coluna("NM_EMISSAO_CB"));
    ckUsarFaixa->setChecked(KxUteis::ToBool(coluna("FL_USARFAIXANN_CB")));
    ckUsarFaixa->setEnabled(true);
    btFaixas->setVisible(ckUsarFaixa->isChecked());

    // An online account already linked to the service keeps its identity: the bank, account,
    // agency, cedente code and extra field are locked.
    if (online && !m_md5.isEmpty())
        for (QWidget *w : std::initializer_list<QWidget *>{cbBanco, edConta, edAgencia, edCodigoCedente, edCampoExtra})
            w->setEnabled(false);
    if (edNossoNumero->text().isEmpty())
        edNossoNumero->setText(QStringLiteral("1"));
    gbNossoNumero->setVisible(online);
    m_idEmpresa = idEmpresa;
    m_preenchendo = false;
    return true;
}

// Accepts either text without a dash of at most two characters, or one dash followed by one or two
// characters. "12", "1234-5" and "1234-56" pass; "1234", "1234-", "1234-567", "-1" and "1-2-3"
// fail.
bool TFormCadContaBancaria::CheckAgencyFormat(const QString &texto)
{
    if (texto.isEmpty() || texto.startsWith(QLatin1Char('-')))
        return false;
    const int tracos = int(texto.count(QLatin1Char('-')));
    if (tracos > 1)
        return false;
    if (tracos == 0)
        return texto.size() <= 2;
    const qsizetype depois = texto.size() - texto.indexOf(QLatin1Char('-')) - 1;
    return depois == 1 || depois == 2;
}

bool TFormCadContaBancaria::ValidateAccountFields()
{
    // Every field failure switches to the general tab, focuses the field and shows a warning or an
    // information box, then yields false.
    auto falha = [this](QLineEdit *campo, const QString &texto, bool aviso) {
        PageControl1->setCurrentWidget(tsGeral);
        campo->setFocus();
        aviso ? Dialogs::warning(texto) : Dialogs::information(texto);
        return false;
    };
    if (edDescricao->text().trimmed().isEmpty())
        return falha(edDescricao, s("Defina um nome de referência para a conta bancária."), false);
    if (!CheckAgencyFormat(edAgencia->text()))
        return falha(edAgencia,
                     s("Formato da agência inválida. \"numero-d\". Se a sua agência não possui dígito, coloque 0."),
                     false);
    // Needs digits, a dash and a check digit that may be x: "1234-5" and "1234-X" match, while
    // "1234" does not.
    static const QRegularExpression conta(QStringLiteral("([0-9]{1,100}-[0-9xX])"));
    if (!conta.match(edConta->text()).hasMatch())
        return falha(edConta, s("Formato do número da conta inválido. \"numero-d\"."), true);
    // What the bank's slips and remittance cannot do without, then what its rules
    // cannot number or send.
    if (!m_camposBanco->conferir(bancoDosCampos()))
        return false;
    // A refusal switches to the tab that holds the control (its parent widget) and focuses the
    // control before the warning.
    QWidget *campo = nullptr;
    const QString recusa = recusaDaConta(&campo);
    if (recusa.isEmpty())
        return true;
    if (campo) {
        PageControl1->setCurrentWidget(campo->parentWidget());
        campo->setFocus();
    }
    Dialogs::warning(recusa);
    return false;
}

QString TFormCadContaBancaria::bancoDosCampos() const
{
    // No bank chosen yet asks nothing more: the required-field check names the bank.
    return bancoEscolhido();
}

bool TFormCadContaBancaria::SaveAccount()
{
    if (!ValidateAccountFields())
        return false;
    // Both paths stamp this date in DT_ALTERACAO_SINCRO.
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    // The normalised start date is written back before BindControl reads it from the control.
    const QString inicio = dataNormalizada(edDataInicio->text());
    edDataInicio->setText(inicio);
    // Index 2 is "3.Não protestar"; the update then stores no protest days.
    const bool semProtesto = cbProtestar->currentIndex() == 2;

    // The columns both writes take as the controls show them.
    auto comuns = [&](TKxParams &p) {
        p.SetParam(QStringLiteral("ST_CAMPOEXTRA_CB"), edCampoExtra->text());
        p.SetParam(QStringLiteral("ST_DESCRICAO_CB"), edDescricao->text());
        p.SetParam(QStringLiteral("ST_CARTEIRA_CB"), edCarteira->text());
        p.SetParam(QStringLiteral("ST_ESPECIEDOC_CB"), edEspecieDoc->text());
        p.SetParam(QStringLiteral("ST_USODOBANCO_CB"), edUsoDoBanco->text());
        p.SetParam(QStringLiteral("ST_LOCALPAGAMENTO_CB"), edLocalPagamento->text());
        p.SetParam(QStringLiteral("ST_CODIGOACENTE_CB"), edCodigoCedente->text());
        p.SetParam(QStringLiteral("NM_CNAB_CB"), cbCnab->currentText());
        p.SetParam(QStringLiteral("NM_REMESSACARTEIRA_CB"), QString::number(cbCarteira->currentIndex() + 1));
        p.SetParam(QStringLiteral("NM_TIPOPROTESTO_CB"), QString::number(cbProtestar->currentIndex() + 1));
        p.SetParam(QStringLiteral("NM_EMISSAO_CB"), QString::number(cbEmissao->currentIndex() + 1));
        p.SetParam(QStringLiteral("NM_DISTRIBUICAO_CB"), QString::number(cbDistribuicao->currentIndex() + 1));
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), hoje);
        p.SetParam(QStringLiteral("ST_CODEMPRESA_CB"), edCodEmpresa->text());
        p.SetParam(QStringLiteral("VL_SALDOINICIAL_CB"), edSaldoInicial->text());
        p.BindControl(QStringLiteral("DT_SALDOINICIAL_CB"), edDataInicio);
        p.SetParam(QStringLiteral("DT_SALDOFINAL_CB"), edDataEncerramento->text());
        p.SetParam(QStringLiteral("FL_USARFAIXANN_CB"), ckUsarFaixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_TIPOCONTABANCO_CB"), QString::number(cbTipo->currentIndex() + 1));
    };
    // Warns once about the yellow required fields and tells the caller to stop.
    auto faltando = [](const TKxParams &p) {
        if (p.MissingFieldsText().isEmpty())
            return false;
        Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
        return true;
    };

    QStringList resultado;
    if (m_editando) {
        // An update identifies the row by the stored m_banco, the condition and the id, with the
        // agency and account as typed. m_md5 is sent as loaded, or cleared if an identity field
        // was edited.
        TKxParams p = m_contas->alterarContaGp(m_usuario);
        p.SetParam(QStringLiteral("MD5ContaBanco"), m_md5);
        p.SetParam(QStringLiteral("BANCO"), m_banco);
        p.SetParam(QStringLiteral("AGENCIABANCO"), edAgencia->text());
        p.SetParam(QStringLiteral("CONTA"), edConta->text());
        p.SetParam(QStringLiteral("EditConta"), m_condicao);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(m_idConta));
        comuns(p);
        p.SetParam(QStringLiteral("NM_DIAPROTESTO_CB"), semProtesto ? QString() : edDiasProtesto->text());
        if (faltando(p))
            return false;
        resultado = m_contas->alterarConta(p);
    } else {
        // The window is disabled while inserting and re-enabled on every way out.
        setEnabled(false);
        try {
            TKxParams p = m_contas->novaContaGp(m_usuario);
            // Binding lets the missing-field check mark the bank list; the value sent is then
            // overwritten with the code.
            p.BindControl(QStringLiteral("ST_BANCO_CB"), cbBanco);
            // The bound list paints itself when no bank is chosen; the value is the code.
            p.SetParam(QStringLiteral("ST_BANCO_CB"), bancoEscolhido());
            p.BindControl(QStringLiteral("ST_AGENCIABANCO_CB"), edAgencia);
            p.BindControl(QStringLiteral("ST_CONTA_CB"), edConta);
            comuns(p);
            p.SetParam(QStringLiteral("NM_DIAPROTESTO_CB"), edDiasProtesto->text());
            // The list index is the flag: 0 for generation here and 1 for online.
            p.SetParam(QStringLiteral("FL_GERARONLINE_CB"), QString::number(cbGerarBoletos->currentIndex()));
            p.SetParam(QStringLiteral("ST_NOSSONUMERO_CB"), edNossoNumero->text());
            p.SetParam(QStringLiteral("FL_VISA_CB"), QStringLiteral("0"));
            p.SetParam(QStringLiteral("FL_PARCELASVISA_CB"), QStringLiteral("1"));
            if (faltando(p)) {
                setEnabled(true);
                return false;
            }
            resultado = m_contas->novaConta(p);
            // After an insert, the stored identity and the id_retorno from the answer fill the
            // members, so a later faixas window uses the new row.
            if (!ResultadoJanela::falhou(resultado)) {
                m_banco = p.GetParam(QStringLiteral("ST_BANCO_CB"));
                m_agencia = edAgencia->text();
                m_conta = edConta->text();
                m_idConta = KxUteis::ToInt(Principal::valorDaLista(QStringLiteral("id_retorno"), resultado));
            }
        } catch (const KxError &) {
            setEnabled(true);
            Dialogs::warning(QStringLiteral("Erro ao salvar conta. Verifique os campos."));
            return false;
        }
        setEnabled(true);
    }
    if (!ResultadoJanela::ok(resultado))
        return false;
    // Only an online account linked to the service (m_md5 set) is sent to it.
    if (cbGerarBoletos->currentIndex() == 1 && !m_md5.isEmpty())
        SyncAccountOnline();
    return true;
}

void TFormCadContaBancaria::SyncAccountOnline()
{
    // Defaults sent when the card columns cannot be read: card off, no code and installments "2".
    QString visa = QStringLiteral("0"), codigoVisa, parcelas = QStringLiteral("2");
    try {
        TKxBDados cartao;
        cartao.OpenSimple(QStringLiteral("SELECT FL_VISA_CB, ST_CODVISA_CB, FL_PARCELASVISA_CB FROM CONTA_BANCO "
                                         "WHERE ID_CONTA_CB=")
                          + QString::number(m_idConta));
        // With no row, the defaults stay.
        if (!cartao.Eof()) {
            visa = KxUteis::ToBool(cartao.AsString(QStringLiteral("FL_VISA_CB"))) ? QStringLiteral("1")
                                                                                 : QStringLiteral("0");
            codigoVisa = cartao.AsString(QStringLiteral("ST_CODVISA_CB"));
            // the list index of "01" to "12"
            parcelas = QString::number(KxUteis::ToInt(cartao.AsString(QStringLiteral("FL_PARCELASVISA_CB"))) + 1);
        }
    } catch (const KxError &) {
    }
    // The upload runs in the background without questions. Its answer is not checked, and
    // fecharAtual closes it afterwards.
    TFormUpload *janela = TFormUpload::nova(this);
    janela->segundoPlano = true;
    janela->semPergunta = true;
    const std::pair<const char *, QString> campos[] = {
        {"DESCRICAO", edDescricao->text()},      {"BANCO", m_banco},
        {"AGENCIA", m_agencia},                   {"CONTA", m_conta},
        {"CODCEDENTE", edCodigoCedente->text()},  {"CARTEIRA", edCarteira->text()},
        {"ESPECIEDOC", edEspecieDoc->text()},     {"USODOBANCO", edUsoDoBanco->text()},
        {"LOCALDOPAG", edLocalPagamento->text()}, {"CAMPOEXTRA", edCampoExtra->text()},
        {"NOSSONUMERO", edNossoNumero->text()},   {"VISA_ATIVO", visa},
        {"VISA_CODIGO", codigoVisa},              {"VISA_PARCELAS", parcelas},
        {"MD5Conta", m_md5},                      {"MD5Empresa", TServicosOnline::instancia().md5EmpresaSelecionada()},
    };
    for (const auto &[nome, valor] : campos)
        janela->AddField(QLatin1String(nome), valor);
    // the account is saved whatever the service answers
    janela->Send(ServicoOnline::url(QStringLiteral("/boletoonline/sincro_contab.php")), QString(), false, false);
    TFormUpload::fecharAtual();
}

void TFormCadContaBancaria::salvarClick()
{
    // An empty place of payment is filled with the default before the advice is judged.
    if (edLocalPagamento->text().isEmpty())
        edLocalPagamento->setText(LocalPagamentoPadrao);
    // If the advice shows the error icon, the clerk may stop to check it: answering yes opens the
    // billing tab and nothing is saved.
    if (dicaDeErro()
        && Dialogs::confirm(s("Foi detectado possíveis erros na configuração da conta para emissão de boleto bancário:")
                            + QStringLiteral("\r\n\"") + lbDica->text() + QStringLiteral("\"\r\nDeseja verificar?"))) {
        PageControl1->setCurrentWidget(tsCobranca);
        return;
    }
    const bool salvou = SaveAccount();
    // The charges of an account not (or no longer) known to the online service
    // take their nosso número from the account's saved data: renumber them.
    if (salvou && m_editando && m_md5.isEmpty())
        renumerarCobrancas();
    // The CNPJ flag is written whether or not the save succeeded.
    Principal::gravarIniGlobal(SecaoCobrancas, ChaveCedenteCNPJ, true,
                               ckCedenteCNPJ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (salvou)
        accept();
}

void TFormCadContaBancaria::renumerarCobrancas()
{
    TImpressaoBoletos *impressao = TImpressaoBoletos::instancia();
    // Nothing is renumbered when no print job can start.
    if (!impressao || !impressao->iniciarImpressao(true))
        return;
    QList<int> ids;
    try {
        TKxBDados cobrancas;
        // only those whose number may still change; the print job checks it again as it writes
        cobrancas.OpenSimple(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ID_CONTA_CB =")
                             + QString::number(m_idConta) + QStringLiteral(" AND ") + TCobranca::condicaoRenumeravel());
        for (cobrancas.First(); !cobrancas.Eof(); cobrancas.Next())
            ids << cobrancas.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
    } catch (const KxError &) {
        // A failed query adds no charge, yet the job that was started is still finished below.
        ids.clear();
    }
    for (int id : ids)
        impressao->adicionarBoleto(id);
    impressao->finalizarImpressao();
}

void TFormCadContaBancaria::atualizarDica()
{
    // Splits the typed account, agency and cedente code into a number and a digit for the library.
    QStringList conta = KxUteis::SplitText(edConta->text(), QStringLiteral("-"));
    QStringList agencia = KxUteis::SplitText(edAgencia->text(), QStringLiteral("-"));
    const QStringList cedente = KxUteis::SplitText(edCodigoCedente->text(), QStringLiteral("-"));
    // The two appended blanks keep at(1) valid for texts without a dash.
    conta << QString() << QString();
    agencia << QString() << QString();
    auto perguntar = [&] {
        // The hint uses m_banco rather than the list, so it follows the bank handler's update.
        return kxxml::HintParaHomologacao(m_banco, conta.at(0), conta.at(1), cedente.value(0), agencia.at(0),
                                          agencia.at(1), edCampoExtra->text(), edCarteira->text())
            .trimmed();
    };
    QString dica = perguntar();
    // The advice shown is the library's second answer.
    if (!dica.isEmpty())
        dica = perguntar();
    // The library is not told the client code; the register knows whether the bank needs it.
    const QString semCodigo = CamposConta::Aviso(m_camposBanco->dados(bancoDosCampos()), {CamposConta::Campo::CodigoEmpresa});
    if (!semCodigo.isEmpty())
        dica = dica.isEmpty() ? semCodigo : semCodigo + QLatin1Char(' ') + dica;
    // What the save refuses is never shown as right.
    if (const QString recusa = recusaDaConta(); !recusa.isEmpty() && !dica.contains(recusa))
        dica = dica.isEmpty() ? recusa : recusa + QLatin1Char(' ') + dica;
    // The labels are renamed on each tick to follow the bank.
    m_camposBanco->renomear(bancoDosCampos());
    // This icon alone is what dicaDeErro reads when saving.
    imgErro->setVisible(!dica.isEmpty());
    imgOk->setVisible(dica.isEmpty());
    lbDica->setText(dica.isEmpty() ? m_textoDica : dica);
}

bool TFormCadContaBancaria::dicaDeErro() const
{
    // isHidden reads the label's own flag, so the answer holds even when the billing tab is not
    // current and isVisible would be false.
    return !imgErro->isHidden();
}

void TFormCadContaBancaria::faixasClick()
{
    TFormFaixaNN faixas(m_usuario, this);
    // Passes the stored account, agency and id, not the ones typed.
    faixas.exibirFaixas(m_conta, m_banco, m_idConta, m_agencia);
}

void TFormCadContaBancaria::sequenciaClick()
{
    // The service keeps the account's next number; any error leaves the one typed.
    if (!m_md5.isEmpty()) {
        TFormUpload *janela = TFormUpload::nova(this);
        janela->segundoPlano = true;
        janela->semPergunta = true;
        janela->AddField(QStringLiteral("MD5Empresa"), TServicosOnline::instancia().md5PrimeiraEmpresa());
        janela->AddField(QStringLiteral("MD5Conta"), m_md5);
        // Only a successful send is parsed; a failed one keeps the typed number.
        if (janela->Send(ServicoOnline::url(QStringLiteral("/boletoonline/conta_info.php")), QString(), false, false)) {
            // a reply without the number must not turn the account's sequence to 0
            bool numero = false;
            const qlonglong proximo =
                Principal::valorDaLista(QStringLiteral("NM_NOSSONUMERO_EMP"), janela->resposta).trimmed().toLongLong(&numero);
            if (numero && proximo > 0)
                edNossoNumero->setText(QString::number(proximo));
            else
                Dialogs::warning(ProximoNumeroAusente);
        }
        TFormUpload::fecharAtual();
    }
    // Whatever the service answered, the button works once: it hides, and the number becomes
    // editable.
    edNossoNumero->setEnabled(true);
    btSequencia->setVisible(false);
}

void TFormCadContaBancaria::usarFaixaClick(bool marcado)
{
    // The question is skipped while loading, so a stored range setting is shown as stored.
    if (marcado && !m_preenchendo
        && !Dialogs::confirm(s("A carteira de cobrança escolhida permite trabalhar com faixas de nosso número?"))) {
        // Blocked so that unchecking does not call this handler again.
        const QSignalBlocker bloqueio(ckUsarFaixa);
        ckUsarFaixa->setChecked(false);
    }
    btFaixas->setVisible(ckUsarFaixa->isChecked());
}

void TFormCadContaBancaria::protestarMudou(int indice)
{
    // Index 2 is "3.Não protestar": the days field and its label are hidden.
    const bool dias = indice != 2;
    edDiasProtesto->setVisible(dias);
    lbDiasProtesto->setVisible(dias);
}

void TFormCadContaBancaria::identidadeEditada()
{
    // A clerk's edit of the bank, account, agency, extra field, cedente code or company code
    // unlinks the account from the online service.
    if (!m_preenchendo)
        m_md5.clear();
}
