/*
 * The dialog in which a clerk builds a remittance for one bank account. It lists the charges
 * marked for remittance, with the action the file carries for each, and shows how many go and
 * their total. It then hands a TOpcoesRemessa to TGeracaoRemessa, either to generate (charges
 * marked as sent) or to export as XML. Nothing is loaded on construction: the first show fills the
 * accounts and companies, and contaMudou then loads the list and the summary. After a generation,
 * and after a build that wrote a file but failed, the list and the shown number are read again
 * from the database.
 */
#include "GerarRemessa.h"

#include "CampoDigitos.h"
#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "DesfazerRemessa.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "GeracaoRemessa.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Title of the boxes that refuse an additional text longer than MaximoLinhasTexto lines.
const QString Caixa = QStringLiteral("ReDararorara");

// Reads the UTF-8 literals so that the accented texts of labels and messages come out right.
QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The sequential is built with this, so it stays locked until desbloquearSequencia confirms the
// change.
QLineEdit *somenteLeitura(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The tab builders create the widgets that the connects below use, so they must run first. value()
// gives a default id when empresaAtual is out of range.
TFormGerarRemessa::TFormGerarRemessa(IPrincipalRemessa &principal, QWidget *parent)
    : QDialog(parent), m_principal(principal)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(s("Geração de remessa"));
    m_idEmpresa = m_principal.idsEmpresas().value(m_principal.empresaAtual());

    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(TabSheet1 = criarGeral(), QStringLiteral("Geral"));
    PageControl1->addTab(TabSheet2 = criarCentralizador(), QStringLiteral("Centralizador"));
    PageControl1->addTab(Tabsheet3 = criarTexto(), QStringLiteral("Texto adicional"));
    PageControl1->addTab(TabSheet4 = criarOpcoes(), s("Outras opções "));
    // The third tab, "Texto adicional", starts hidden; only the option of accounts of bank 341
    // shows it.
    PageControl1->setTabVisible(2, false);

    QRemessa = new QLabel(s("Selecione a conta bancária"), this);
    BtGerar = new QPushButton(QStringLiteral("&Gerar remessa"), this);
    BtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtDesfazer = new QPushButton(s("&Desfazer remessa..."), this);
    BtDesfazer->setToolTip(s("Devolve à espera da próxima remessa as cobranças de uma remessa cujo arquivo não "
                             "chegou ao banco"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(QRemessa, 1);
    botoes->addWidget(BtDesfazer);
    botoes->addWidget(BtGerar);
    botoes->addWidget(BtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(botoes);

    // These signals are connected before the combos hold anything; showEvent blocks them while it
    // fills the combos.
    connect(CbConta, &QComboBox::currentIndexChanged, this, &TFormGerarRemessa::contaMudou);
    connect(cbEmpresa, &QComboBox::currentIndexChanged, this, &TFormGerarRemessa::empresaMudou);
    connect(cbContaEmpresa, &QComboBox::currentIndexChanged, this, &TFormGerarRemessa::contaEmpresaMudou);
    connect(SpeedBSequencia, &QToolButton::clicked, this, &TFormGerarRemessa::desbloquearSequencia);
    connect(BtArq, &QPushButton::clicked, this, &TFormGerarRemessa::escolherPasta);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormGerarRemessa::paginaMudou);
    connect(MemoTextoAdicional, &QPlainTextEdit::textChanged, this, &TFormGerarRemessa::textoMudou);
    connect(CheckBoxRemessaItau, &QCheckBox::clicked, this, &TFormGerarRemessa::remessaItauClicada);
    connect(BtGerar, &QPushButton::clicked, this, &TFormGerarRemessa::gerarClicado);
    connect(BtexportarXml, &QPushButton::clicked, this, &TFormGerarRemessa::exportarClicado);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtDesfazer, &QPushButton::clicked, this, &TFormGerarRemessa::desfazerClicado);

    // With no folder stored, the default is the program's "remessa" folder with a trailing slash.
    const QString pasta = Principal::lerIniGlobal(QStringLiteral("remessa"), QStringLiteral("dir"));
    EdDir->setText(pasta.isEmpty() ? QDir(Paths::programDir()).filePath(QStringLiteral("remessa")) + QLatin1Char('/')
                                   : pasta);
    // The last remittance plus one: after remittance 41 the field shows 42.
    edSequencial->setText(QString::number(sequencialAtual()));

    PageControl1->setCurrentIndex(0);
    // -1 means no model, and salvarTexto then saves nothing.
    m_idModelo = -1;
    const QString modelo = Principal::lerIniGlobal(s("Cobranças"), QStringLiteral("modeloPC"));
    try {
        TKxBDados dados;
        dados.OpenSql(QStringLiteral("SELECT * FROM RESUMO_PC WHERE ST_NOME_RESUMO_PC=") + SqlTexto::literal(modelo));
        // Only a model of type 0 gives the id and the starting text.
        if (!dados.Eof() && dados.AsInteger(QStringLiteral("FL_TIPO_PC")) == 0) {
            m_idModelo = dados.AsInteger(QStringLiteral("ID_RESUMO_PC"));
            MemoTextoAdicional->setPlainText(dados.AsString(QStringLiteral("ST_TEXTO_PC")));
        }
    } catch (const KxError &) {
        // No model: the additional text starts empty.
    }
    // Called directly, so the line count is shown even when no model text was set and textChanged
    // never fired.
    textoMudou();
}

void TFormGerarRemessa::abrir(IPrincipalRemessa &principal, QWidget *parent)
{
    // The access right is checked before anything is built. WA_DeleteOnClose frees the modal
    // dialog once exec returns.
    if (!Principal::temAcesso(28)) {
        Dialogs::warning(s("Acesso não permitido."));
        return;
    }
    (new TFormGerarRemessa(principal, parent))->exec();
}

QWidget *TFormGerarRemessa::criarGeral()
{
    auto *pagina = new QWidget(this);
    CbConta = new QComboBox(pagina);
    edSequencial = somenteLeitura(pagina);
    aceitarSoDigitos(edSequencial);
    SpeedBSequencia = new QToolButton(pagina);
    SpeedBSequencia->setText(QStringLiteral("..."));
    EdDir = new QLineEdit(pagina);
    BtArq = new QPushButton(QStringLiteral("..."), pagina);
    ListView1 = new QTreeWidget(pagina);
    ListView1->setHeaderLabels({QString(), QStringLiteral("Boleto"), s("Ação"), QStringLiteral("Cliente"),
                                QStringLiteral("Valor")});
    // Column 0 has zero width; its UserRole data holds the charge id.
    ListView1->setColumnWidth(0, 0);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *sequencia = new QHBoxLayout;
    sequencia->addWidget(edSequencial);
    sequencia->addWidget(SpeedBSequencia);
    auto *pasta = new QHBoxLayout;
    pasta->addWidget(EdDir);
    pasta->addWidget(BtArq);
    auto *form = new QFormLayout;
    form->addRow(s("Conta bancária"), CbConta);
    form->addRow(QStringLiteral("Sequencial"), sequencia);
    form->addRow(QStringLiteral("Salvar em"), pasta);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(form);
    layout->addWidget(ListView1);
    return pagina;
}

QWidget *TFormGerarRemessa::criarCentralizador()
{
    auto *pagina = new QWidget(this);
    cbEmpresa = new QComboBox(pagina);
    cbContaEmpresa = new QComboBox(pagina);
    auto *form = new QFormLayout(pagina);
    form->addRow(QStringLiteral("Empresa"), cbEmpresa);
    form->addRow(s("Conta bancária"), cbContaEmpresa);
    form->addRow(s("Nº da Conta"), EdNumeroConta = somenteLeitura(pagina));
    form->addRow(s("Agência"), EdNumeroAgencia = somenteLeitura(pagina));
    form->addRow(QStringLiteral("Campo Extra"), EdCampoExtra = somenteLeitura(pagina));
    form->addRow(QStringLiteral("Carteira-Variação"), EdCarteiraVariacao = somenteLeitura(pagina));
    form->addRow(s("Campo \"Espécie Doc.\""), EdEspecieDoc = somenteLeitura(pagina));
    form->addRow(QStringLiteral("Campo \"Uso do Banco\""), EdUsoDoBanco = somenteLeitura(pagina));
    form->addRow(s("Código Cedente"), EdCodigoCedente = somenteLeitura(pagina));
    BtexportarXml = new QPushButton(QStringLiteral("Exportar Dados"), pagina);
    form->addRow(BtexportarXml);
    return pagina;
}

QWidget *TFormGerarRemessa::criarTexto()
{
    auto *pagina = new QWidget(this);
    MemoTextoAdicional = new QPlainTextEdit(pagina);
    MemoTextoAdicional->setFont(QFont(QStringLiteral("Courier New")));
    MemoTextoAdicional->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label14 = new QLabel(pagina);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(MemoTextoAdicional);
    layout->addWidget(Label14);
    return pagina;
}

QWidget *TFormGerarRemessa::criarOpcoes()
{
    auto *pagina = new QWidget(this);
    ChRemessaTeste = new QCheckBox(QStringLiteral("Gerar Remessa em ambiente de teste "), pagina);
    CheckBoxRemessaItau = new QCheckBox(QStringLiteral("Enviar texto adicional"), pagina);
    CheckBoxRemessaItau->setVisible(false);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(ChRemessaTeste);
    layout->addWidget(CheckBoxRemessaItau);
    layout->addStretch();
    return pagina;
}

// Loads only on the first show. The signal blockers stop the handlers from firing on every row
// added; empresaMudou and contaMudou then run once each, directly.
void TFormGerarRemessa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    {
        const QSignalBlocker bloqueio(CbConta);
        carregarContas(m_contas, CbConta, false);
    }
    {
        const QSignalBlocker bloqueio(cbEmpresa);
        cbEmpresa->clear();
        // Row 0 means no centralizer, so company i of the main window is row i+1; gerarClicado
        // subtracts 1.
        cbEmpresa->addItem(s("Não usar centralizador"));
        cbEmpresa->addItems(m_principal.nomesEmpresas());
        cbEmpresa->setCurrentIndex(0);
    }
    empresaMudou();
    contaMudou();
}

// Account i of contas is row i of combo, and every lookup by currentIndex relies on this. A load
// error is shown, and whatever was read before it stays in both.
void TFormGerarRemessa::carregarContas(QList<TConta> &contas, QComboBox *combo, bool completas)
{
    combo->clear();
    contas.clear();
    try {
        TContaBanco banco;
        banco.carregarContas(KxUteis::ToInt(m_idEmpresa), true);
        for (; !banco.Eof(); banco.Next()) {
            contas << banco.contaAtual(completas);
            combo->addItem(banco.AsString(QStringLiteral("ST_DESCRICAO_CB")));
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// With no account it returns before clearing, so any earlier list stays. When listing fails, the
// list stays empty.
void TFormGerarRemessa::carregarCobrancas()
{
    if (CbConta->count() == 0)
        return;
    ListView1->clear();
    ListView1->setColumnWidth(0, 0);
    TCobranca cobranca;
    TKxParams p = cobranca.listarMarcadasRemessaGp(usuarioGlobal);
    p.SetParam(QStringLiteral("ID_CONTA_CB"), m_contas.value(CbConta->currentIndex()).id);
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), m_idEmpresa);
    const QStringList resultado = cobranca.listarMarcadasRemessa(p);
    if (!ResultadoJanela::ok(resultado, ResultadoJanela::Caixa::Erro))
        return;
    for (; !cobranca.Eof(); cobranca.Next()) {
        const QString id = cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
        auto *item = new QTreeWidgetItem(ListView1);
        item->setText(1, id);
        // what the file carries for it, as the standing at the bank decides it
        const SituacaoBanco::Comando comando = SituacaoBanco::comando(
            SituacaoBanco::estado(cobranca.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB"))));
        const NumeroDoBanco::Espera espera = NumeroDoBanco::espera(cobranca);
        const bool aguarda = espera != NumeroDoBanco::Espera::Nenhuma;
        const bool vencimento = comando == SituacaoBanco::Comando::Vencimento;
        // Checked in order: an entry, a due date change waiting for the bank's answer to the
        // entry, a due date change waiting for the number, a due date change with its new date, a
        // write-off waiting, and a plain write-off. For example, a charge whose command is
        // Vencimento and that waits for no answer reads "Alteração de vencimento para" followed by
        // its date.
        item->setText(2, comando == SituacaoBanco::Comando::Entrada ? s("Entrada de título")
                         : espera == NumeroDoBanco::Espera::RespostaDaEntrada
                             ? s("Alteração de vencimento aguardando a resposta do banco à entrada")
                         : vencimento && aguarda ? s("Alteração de vencimento aguardando o número do banco")
                         : vencimento            ? s("Alteração de vencimento para ")
                                                  + cobranca.AsDate(QStringLiteral("DT_VENCIMENTO_RECB"))
                                                        .toString(QStringLiteral("dd/MM/yyyy"))
                         : aguarda               ? s("Baixa aguardando o número do banco")
                                                 : s("Baixa de título"));
        if (aguarda) {
            item->setToolTip(2, NumeroDoBanco::motivoEspera(espera));
            // The true flag in column 2 is what aguardaNumero reads, so valoresListados and the
            // summary leave this row out.
            item->setData(2, Qt::UserRole, true);
        }
        item->setText(3, cobranca.AsString(QStringLiteral("ST_NOME_SAC")));
        item->setText(4, KxUteis::CurrencyToText(cobranca.AsCurrency(QStringLiteral("VL_TOTAL_RECB"))));
        item->setData(0, Qt::UserRole, id);
    }
    // The action and the customer's name read whole.
    for (int coluna = 1; coluna < ListView1->columnCount(); ++coluna)
        ListView1->resizeColumnToContents(coluna);
}

// Values of the rows that wait for nothing, as shown in column 4. With three rows, one of them
// waiting, it returns two. An empty result stops gerarClicado.
QStringList TFormGerarRemessa::valoresListados() const
{
    QStringList valores;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (!aguardaNumero(i))
            valores << ListView1->topLevelItem(i)->text(4);
    return valores;
}

bool TFormGerarRemessa::aguardaNumero(int linha) const
{
    return ListView1->topLevelItem(linha)->data(2, Qt::UserRole).toBool();
}

void TFormGerarRemessa::contaMudou()
{
    carregarCobrancas();
    // Only accounts of bank 341 show the option to send the additional text; for them, the
    // company's stored "remessaComTexto" setting decides whether it starts checked.
    if (m_contas.value(CbConta->currentIndex()).banco.trimmed() != QLatin1String("341")) {
        CheckBoxRemessaItau->setVisible(false);
    } else {
        CheckBoxRemessaItau->setVisible(true);
        TEmpresa empresa;
        TKxParams p = empresa.lerConfiguracaoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("remessaComTexto"));
        const bool comTexto = Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(p))
                              == QLatin1String("1");
        // Remembers the stored setting, so that remessaItauClicada does not ask the question again
        // when the service is known.
        m_servicoTexto = comTexto ? 1 : 0;
        CheckBoxRemessaItau->setChecked(comTexto);
        if (comTexto)
            mostrarTextoAdicional(true);
    }
    mostrarResumo();
}

// The summary counts every waiting row apart. With five rows, two of them waiting, it reads "3
// Cobrança(s) nesta remessa", the total of the three, and a second line for the two.
void TFormGerarRemessa::mostrarResumo()
{
    const QStringList valores = valoresListados();
    Currency total;
    for (const QString &v : valores)
        total += KxUteis::ToCurrency(v);
    const int aguardando = ListView1->topLevelItemCount() - int(valores.size());
    QRemessa->setText(QString::number(valores.size()) + s(" Cobrança(s) nesta remessa, total R$ ")
                      + KxUteis::CurrencyToText(total)
                      + (aguardando > 0 ? s("\n%1 baixa(s) aguardando o número do banco").arg(aguardando) : QString()));
}

void TFormGerarRemessa::empresaMudou()
{
    if (cbEmpresa->currentIndex() == 0)
        for (QLineEdit *e : {EdNumeroConta, EdNumeroAgencia, EdCampoExtra, EdCarteiraVariacao, EdEspecieDoc,
                             EdUsoDoBanco, EdCodigoCedente})
            e->clear();
    // Blocked so that clearing and refilling does not call contaEmpresaMudou row by row; it is
    // called once at the end.
    const QSignalBlocker bloqueio(cbContaEmpresa);
    cbContaEmpresa->clear();
    m_contasCentralizador.clear();
    if (cbEmpresa->currentIndex() <= 0)
        return;
    // The accounts of the current company, whichever company the centralizer names.
    carregarContas(m_contasCentralizador, cbContaEmpresa, true);
    contaEmpresaMudou();
}

void TFormGerarRemessa::contaEmpresaMudou()
{
    for (QLineEdit *e : {EdNumeroConta, EdNumeroAgencia, EdCampoExtra, EdCarteiraVariacao, EdEspecieDoc,
                         EdUsoDoBanco, EdCodigoCedente})
        e->clear();
    // Fields are cleared first, so an index with no account leaves them empty rather than holding
    // the previous account.
    const int i = cbContaEmpresa->currentIndex();
    if (i < 0 || i >= m_contasCentralizador.size())
        return;
    const TConta &c = m_contasCentralizador.at(i);
    EdNumeroConta->setText(c.numeroConta);
    EdNumeroAgencia->setText(c.agencia);
    EdCampoExtra->setText(c.campoExtra);
    EdCarteiraVariacao->setText(c.carteira);
    EdEspecieDoc->setText(c.especie);
    EdUsoDoBanco->setText(c.usoDoBanco);
    EdCodigoCedente->setText(c.codigoCedente);
}

// Once confirmed, the field stays editable until a successful generation, or a failed one that can
// be reloaded, locks it again.
void TFormGerarRemessa::desbloquearSequencia()
{
    if (!edSequencial->isReadOnly())
        return;
    if (Dialogs::instance().message(QString(), s("Alteração Perigosa: Deseja realmente alterar a sequência do arquivo remessa?"),
                                    Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
        == Dialogs::Ok)
        edSequencial->setReadOnly(false);
}

// A file is picked only for its folder, which is shown with a trailing slash and stored for the
// next opening.
void TFormGerarRemessa::escolherPasta()
{
    const QString arquivo = Dialogs::instance().openFileName(QString(), Paths::resolve(EdDir->text()),
                                                             QStringLiteral("Todos (*.*)"));
    if (arquivo.isEmpty())
        return;
    EdDir->setText(QFileInfo(arquivo).absolutePath() + QLatin1Char('/'));
    Principal::gravarIniGlobal(QStringLiteral("remessa"), QStringLiteral("dir"), true, EdDir->text());
}

void TFormGerarRemessa::paginaMudou()
{
    // On the text tab the same button saves the text; gerarClicado makes the same check on the
    // tab.
    BtGerar->setText(PageControl1->currentWidget() == Tabsheet3 ? QStringLiteral("Salvar")
                                                                : QStringLiteral("Gerar Remessa"));
}

// Counts the lines: "a\nb" and "a\nb\n" both give 2, and an empty text gives 0.
int TFormGerarRemessa::linhasTextoAdicional() const
{
    const QString texto = MemoTextoAdicional->toPlainText();
    if (texto.isEmpty())
        return 0;
    return int(texto.count(QLatin1Char('\n'))) + (texto.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

void TFormGerarRemessa::textoMudou()
{
    const int linhas = linhasTextoAdicional();
    Label14->setText(s("Número de linhas:") + QString::number(linhas));
    // The label turns dark red above MaximoLinhasTexto. Saving and generating refuse that case
    // separately.
    Label14->setStyleSheet(linhas > MaximoLinhasTexto ? QStringLiteral("color: #800000")
                                                      : QStringLiteral("color: black"));
}

bool TFormGerarRemessa::textoAdicionalVisivel() const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(Tabsheet3));
}

void TFormGerarRemessa::mostrarTextoAdicional(bool visivel)
{
    PageControl1->setTabVisible(PageControl1->indexOf(Tabsheet3), visivel);
}

// Unchecking hides the text tab. Checking shows it at once when the stored setting was on;
// otherwise the clerk must answer Yes (the default is No), or the box is unchecked again.
void TFormGerarRemessa::remessaItauClicada()
{
    if (!CheckBoxRemessaItau->isChecked()) {
        mostrarTextoAdicional(false);
        return;
    }
    if (m_servicoTexto == 1) {
        mostrarTextoAdicional(true);
        return;
    }
    if (Dialogs::instance().message(QString(), s("Marque esta opção somente se possuir o serviço com o banco.\r\nVocê possui o serviço?"),
                                    Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No, Dialogs::No)
        == Dialogs::Yes) {
        mostrarTextoAdicional(true);
    } else {
        CheckBoxRemessaItau->setChecked(false);
        mostrarTextoAdicional(false);
    }
}

// Over the limit nothing is saved. Without a model it returns silently. The text is quoted through
// SqlTexto::literal before going into the UPDATE.
void TFormGerarRemessa::salvarTexto()
{
    if (linhasTextoAdicional() > MaximoLinhasTexto) {
        Dialogs::instance().message(Caixa, s("Impossível salvar.\r\nNúmero máximo de linhas: 60."), Dialogs::Icon::None,
                                    Dialogs::Ok, Dialogs::Ok);
        return;
    }
    if (m_idModelo == -1)
        return;
    try {
        TKxBDados dados;
        dados.ExecSql(QStringLiteral("UPDATE RESUMO_PC SET ST_TEXTO_PC=") + SqlTexto::literal(MemoTextoAdicional->toPlainText())
                      + QStringLiteral(" WHERE ID_RESUMO_PC=") + QString::number(m_idModelo));
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
}

// Asks the database each time: "posatual" plus one, so a remittance taken meanwhile by another
// clerk moves it.
int TFormGerarRemessa::sequencialAtual() const
{
    TCobranca cobranca;
    cobranca.ultimaRemessa(cobranca.ultimaRemessaGp(usuarioGlobal));
    return KxUteis::ToInt(cobranca.AsString(QStringLiteral("posatual"))) + 1;
}

// Checks run in order: the text tab saves instead; then a list with nothing to send, the text
// limit when the text is sent, an empty number, and the interest setting. Only then does the build
// run.
void TFormGerarRemessa::gerarClicado()
{
    if (PageControl1->currentWidget() == Tabsheet3) {
        salvarTexto();
        return;
    }
    if (valoresListados().isEmpty()) {
        // only write-offs waiting for the bank's number listed: the clerk reads why
        QStringList motivos;
        // Every row waits here, so each tooltip is a reason; duplicates are shown once.
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
            if (!motivos.contains(ListView1->topLevelItem(i)->toolTip(2)))
                motivos << ListView1->topLevelItem(i)->toolTip(2);
        Dialogs::error(s("Nenhuma cobrança para gerar remessa.")
                       + (motivos.isEmpty() ? QString() : QStringLiteral("\r\n") + motivos.join(QStringLiteral("\r\n"))));
        return;
    }
    if (CheckBoxRemessaItau->isChecked() && linhasTextoAdicional() > MaximoLinhasTexto) {
        Dialogs::instance().message(Caixa, s("Impossível gerar remessa.\r\nNúmero máximo de linhas para texto adicional: 60."),
                                    Dialogs::Icon::None, Dialogs::Ok, Dialogs::Ok);
        return;
    }
    // An emptied number would number the file with nothing.
    if (edSequencial->text().trimmed().isEmpty()) {
        Dialogs::error(s("Informe o sequencial da remessa."));
        return;
    }
    const int empresa = m_principal.empresaAtual();
    TOpcoesRemessa o;
    o.idEmpresa = m_idEmpresa;
    o.conta = m_contas.value(CbConta->currentIndex());
    o.cnpjEmpresa = m_principal.cnpjsEmpresas().value(empresa);
    o.nomeEmpresa = m_principal.nomesEmpresas().value(empresa);
    o.usarCentralizador = cbEmpresa->currentIndex() > 0;
    if (o.usarCentralizador) {
        // Minus one for the "Não usar centralizador" row at the top.
        o.cnpjCentralizador = m_principal.cnpjsEmpresas().value(cbEmpresa->currentIndex() - 1);
        o.nomeCentralizador = cbEmpresa->currentText();
        o.contaCentralizador = m_contasCentralizador.value(cbContaEmpresa->currentIndex());
    }
    o.diretorio = EdDir->text();
    o.sequencialDigitado = edSequencial->text();
    o.ambienteTeste = ChRemessaTeste->isChecked();
    o.enviarTextoAdicional = CheckBoxRemessaItau->isChecked();
    o.textoAdicional = MemoTextoAdicional->toPlainText();

    // jurosAceitos reads the database, so its KxError is caught here before any number is taken.
    TGeracaoRemessa geracao(o, usuarioGlobal);
    try {
        if (!geracao.jurosAceitos()) {
            Dialogs::warning(s("Para geração de remessa deste banco é necessário que\r\nseja alterada a configuração do tipo de juros para\r\n"
                               "Pro rata dia. Para Fazer a alteração\r\nclique no menu Cadastro => Configurações."));
            Dialogs::error(s("Impossível gerar remessa."));
            return;
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return;
    }

    // m_exportar is set only while exportarClicado runs this method.
    const TResultadoRemessa r = m_exportar ? geracao.exportar() : geracao.gerar();
    if (!r.ok && r.arquivoGravado) {
        // A file was written whose marks are not, or may not be, stored: the list is
        // read again from what the server holds, unless it cannot be asked yet.
        ListView1->clear();
        if (!r.marcasIncertas) {
            carregarCobrancas();
            edSequencial->setText(QString::number(sequencialAtual()));
            // The number shown is read again, since the failed build already took one, and the
            // field is locked again.
            edSequencial->setReadOnly(true);
        }
        mostrarResumo();
        Dialogs::warning(r.erro);
        return;
    }
    if (!r.ok) {
        // Nothing was marked: say so instead of ending in silence.
        Dialogs::error(s("Impossível gerar remessa.") + QStringLiteral("\r\n") + r.erro);
        return;
    }
    // The number shown or typed was no longer free (another clerk's remittance took
    // it meanwhile): the file went under the next free one, and the clerk is told.
    const int pedido = KxUteis::ToInt(o.sequencialDigitado);
    const QString outroNumero =
        r.numero == pedido
            ? QString()
            : s("\r\nSequencial da remessa: %1 (o sequencial %2 não estava disponível).").arg(r.numero).arg(pedido);
    // An export marks nothing, so the list and the number shown stay as they were.
    if (m_exportar) {
        Dialogs::warning(QStringLiteral("Arquivo Gerado com sucesso ") + outroNumero + baixasAguardando(r));
        return;
    }
    carregarCobrancas();
    mostrarResumo();
    edSequencial->setText(QString::number(sequencialAtual()));
    edSequencial->setReadOnly(true);
    Dialogs::information(QStringLiteral("Remessa gerada com Sucesso !!!") + outroNumero + baixasAguardando(r));
}

// One paragraph for each kind of charge left out: waiting write-offs, due date changes waiting for
// the entry's answer, and entries of no amount. It is empty when none was left out.
QString TFormGerarRemessa::baixasAguardando(const TResultadoRemessa &r)
{
    QString texto;
    if (!r.baixasAguardando.isEmpty())
        texto += s("\r\n\r\nNão foram nesta remessa as baixas das cobranças %1. ")
                     .arg(r.baixasAguardando.join(QStringLiteral(", ")))
                 + r.motivoDasEsperas();
    if (!r.vencimentosAguardando.isEmpty())
        texto += s("\r\n\r\nNão foram nesta remessa as alterações de vencimento das cobranças %1. ")
                     .arg(r.vencimentosAguardando.join(QStringLiteral(", ")))
                 + NumeroDoBanco::motivoEspera(NumeroDoBanco::Espera::RespostaDaEntrada);
    if (!r.semValor.isEmpty())
        texto += QStringLiteral("\r\n\r\n") + r.motivoSemValor();
    return texto;
}

// Runs the generation path with the export flag set and clears the flag afterwards, so the Gerar
// button keeps building normally.
void TFormGerarRemessa::exportarClicado()
{
    m_exportar = true;
    gerarClicado();
    m_exportar = false;
}

// Suggests the last remittance, one below the number shown, and accepts digits only. A cancel,
// zero or empty input stops it before anything is asked of the database.
void TFormGerarRemessa::desfazerClicado()
{
    const QString titulo = s("Desfazer remessa");
    const std::optional<QString> digitado =
        Dialogs::instance().inputText(titulo, s("Número da remessa cujo arquivo não chegou ao banco:"),
                                      QString::number(sequencialAtual() - 1), false, QStringLiteral("0123456789"));
    if (!digitado)
        return;
    const int numero = KxUteis::ToInt(digitado->trimmed());
    if (numero <= 0) {
        Dialogs::warning(s("Informe o número da remessa a desfazer."));
        return;
    }
    TDesfazerRemessa desfazer(usuarioGlobal);
    // Two steps: the question text comes from pergunta, and desfazer runs only after a Yes, with
    // No as the default.
    const QStringList pergunta = desfazer.pergunta(numero);
    if (!ResultadoJanela::ok(pergunta))
        return;
    if (Dialogs::instance().message(titulo, Principal::valorDaLista(QStringLiteral("alerta"), pergunta),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    const QStringList feito = desfazer.desfazer(numero);
    if (!ResultadoJanela::ok(feito))
        return;
    // The number shown stays: the one taken back is never handed out again, so a
    // write-off it queued again is never taken for another remittance's.
    carregarCobrancas();
    mostrarResumo();
    Dialogs::information(Principal::valorDaLista(QStringLiteral("alerta"), feito));
}

// On any close, the additional text option is stored as the company's "remessaComTexto" setting,
// and a failure to store it does not stop the closing. The main window is told before the dialog
// closes.
void TFormGerarRemessa::done(int resultado)
{
    try {
        TEmpresa empresa;
        TKxParams p = empresa.gravarConfiguracaoGp();
        p.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("remessaComTexto"));
        p.SetParam(QStringLiteral("ST_VALOR_CONF"), CheckBoxRemessaItau->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        empresa.gravarConfiguracao(p);
    } catch (const KxError &) {
        // The setting is a convenience: closing goes on.
    }
    m_principal.remessaFechada();
    QDialog::done(resultado);
}
