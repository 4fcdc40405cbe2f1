/*
 * A dialog that keeps the models for the boleto body, either text or image, stored through
 * TResumoPc in m_dados. carregarModelos fills parallel lists of models and texts, and the combo
 * box selects one of them. Switching models offers to save the previous text model, which is
 * tracked in m_anterior, and reloads the new text from the table. Typing wraps lines at the active
 * limit, refreshes the alert for the chosen boleto variant, and refreshes the table of variants
 * that fit after a 5-second single-shot timer or when the editor loses focus. An image model
 * stores a PNG named after the model in the program directory. The CaixaAlta option lives in the
 * global ini and the more-columns option in the company settings.
 */
#include "ResumoPC.h"

#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Paths.h"
#include "PlanilhaClass.h"
#include "PrestacaoBoleto.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelecionarRel.h"
#include "dataEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

using namespace PrestacaoBoleto;

namespace {

const QString PerguntaSalvar = QStringLiteral("Deseja salvar o texto anterior?");
const QString PerguntaNome = QStringLiteral("Insira um nome de referência:");
const QString NomeEmUso = QStringLiteral("O nome do modelo já está sendo usado.");
// Name of the company setting that holds the more-columns option as "1" or "0".
const QString MaisColunasConf = QStringLiteral("Prestacao.MaisColunas");
// Selection name passed to TFormSelecionarRel when building a report text.
const QString SelecaoPCBoleto = QStringLiteral("P.C. Boleto");
const QString PaginaImagens = QStringLiteral("https://www.redararorara.com.br/imagens-boleto");

// Variables offered for insertion into the text. The constructor adds one "%adicional.<name>%"
// entry for each spreadsheet column.
const QStringList VariaveisSacado{
    QStringLiteral("%sacado%"),          QStringLiteral("%sacado.fantasia%"),
    QStringLiteral("%sacado.endereco%"), QStringLiteral("%sacado.bairro%"),
    QStringLiteral("%sacado.cidade%"),   QStringLiteral("%sacado.estado%"),
    QStringLiteral("%sacado.CEP%"),      QStringLiteral("%sacado.CNPJ/RG%"),
    QStringLiteral("%sacado.email%"),    QStringLiteral("%sacado.Login%"),
    QStringLiteral("%sacado.Senha%"),    QStringLiteral("%sacado.numero%"),
    QStringLiteral("%sacado.inscricao%"), QStringLiteral("%sacado.diavencimento%"),
    QStringLiteral("%sacado.idsacado%"), QStringLiteral("%sacado.identificador%"),
    QStringLiteral("%sacado.sacador%"),  QStringLiteral("%sacado.sacadorCNPJ%"),
};

// Reads one company setting by name, starting from the read parameters for the global user, and
// returns the "Conf" value of the result list.
QString configuracaoEmpresa(const QString &nome)
{
    TEmpresa empresa;
    TKxParams params = empresa.lerConfiguracaoGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    return Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(params));
}

// A failed write is shown in an error box and is not retried.
void gravarConfiguracaoEmpresa(const QString &nome, const QString &valor)
{
    TEmpresa empresa;
    TKxParams params = empresa.gravarConfiguracaoGp();
    params.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    params.SetParam(QStringLiteral("ST_VALOR_CONF"), valor);
    ResultadoJanela::ok(empresa.gravarConfiguracao(params), ResultadoJanela::Caixa::Erro);
}

// A 16×16 standard icon shown in a label.
QLabel *icone(QStyle::StandardPixmap figura, QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setPixmap(pai->style()->standardIcon(figura).pixmap(16, 16));
    return l;
}

} // namespace

TFormResumoPC::TFormResumoPC(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dados(nullptr)
{
    setWindowTitle(QStringLiteral("Modelo de informações para o corpo do boleto"));

    CBModelo = new QComboBox(this);
    btNovoTexto = new QPushButton(QStringLiteral("Novo Texto"), this);
    btNovaImagem = new QPushButton(QStringLiteral("Nova Imagem"), this);
    btRenomear = new QPushButton(QStringLiteral("..."), this);
    btSalvar = new QPushButton(QStringLiteral(" Salvar"), this);
    btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);

    abas = new QTabWidget(this);
    tabModeloAtual = new QWidget;
    tabTodos = new QWidget;
    abas->addTab(tabModeloAtual, QStringLiteral("Modelo atual"));
    abas->addTab(tabTodos, QStringLiteral("Todos os modelos"));

    MemoPrestacao = new QPlainTextEdit(this);
    MemoPrestacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPrestacao->setFont(QFont(QStringLiteral("Courier New"), 9));
    // The filter is installed on both the editor and its viewport. Focus changes reach the editor
    // and mouse presses reach the viewport, and eventFilter reacts to both.
    MemoPrestacao->installEventFilter(this);
    MemoPrestacao->viewport()->installEventFilter(this);
    // Item 0 is only a prompt. The activated handler inserts only items above 0 and always resets
    // the selection to the prompt.
    CbVariaveis = new QComboBox(this);
    CbVariaveis->addItem(QStringLiteral("Inserir variável"));
    CbVariaveis->addItems(VariaveisSacado);
    chCaixaAlta = new QCheckBox(QStringLiteral("Converter texto para maúsculo."), this);
    chMaisColunas = new QCheckBox(QStringLiteral("Mais colunas."), this);
    btSequencial = new QPushButton(QStringLiteral("Adicionar Nº sequencial"), this);
    // Marker above the editor, placed left or right according to the more-columns option.
    lbLimite = new QLabel(QStringLiteral("|"), this);

    CbTipoBoleto = new QComboBox(tabModeloAtual);
    // One entry per variant, in the order of variantes(). atualizarCapacidades, atualizarAlerta
    // and atualizarTabela index the same list.
    for (const TBoleto &b : variantes())
        CbTipoBoleto->addItem(b.nome);
    lbLinhasNormal = new QLabel(tabModeloAtual);
    lbTextoNormal = new QLabel(QStringLiteral("linhas em fonte normal."), tabModeloAtual);
    lbLinhasReduzida = new QLabel(tabModeloAtual);
    lbTextoReduzida = new QLabel(QStringLiteral("linhas em fonte reduzida/ou com mais colunas."), tabModeloAtual);
    lbAlerta = new QLabel(tabModeloAtual);
    lbAlerta->setWordWrap(true);
    imgAviso = icone(QStyle::SP_MessageBoxWarning, tabModeloAtual);
    imgCruz = icone(QStyle::SP_MessageBoxCritical, tabModeloAtual);
    auto *atual = new QVBoxLayout(tabModeloAtual);
    atual->addWidget(CbTipoBoleto);
    for (auto par : {std::pair{lbLinhasNormal, lbTextoNormal}, std::pair{lbLinhasReduzida, lbTextoReduzida}}) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(par.first);
        linha->addWidget(par.second, 1);
        atual->addLayout(linha);
    }
    auto *linhaAlerta = new QHBoxLayout;
    linhaAlerta->addWidget(imgAviso);
    linhaAlerta->addWidget(imgCruz);
    linhaAlerta->addWidget(lbAlerta, 1);
    atual->addLayout(linhaAlerta);
    atual->addStretch();

    lbTodos = new QLabel(tabTodos);
    // Columns are the fit mark, the line capacity and the variant name.
    tabela = new QTableWidget(0, 3, tabTodos);
    tabela->setHorizontalHeaderLabels({QString(), QStringLiteral("Linhas"), QStringLiteral("Modelo")});
    tabela->verticalHeader()->setVisible(false);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *todos = new QVBoxLayout(tabTodos);
    todos->addWidget(lbTodos);
    todos->addWidget(tabela, 1);

    imagem = new QLabel(this);
    imagem->setMaximumSize(535, 550);
    imagem->setScaledContents(true);
    grupoNovaImagem = new QGroupBox(QStringLiteral(" Nova imagem "), this);
    btFormatarImagem = new QPushButton(QStringLiteral("Formatar imagem"), grupoNovaImagem);
    btSelecionarImagem = new QPushButton(QStringLiteral("Selecionar imagem"), grupoNovaImagem);
    auto *passos = new QVBoxLayout(grupoNovaImagem);
    passos->addWidget(new QLabel(QStringLiteral("Passo 1:"), grupoNovaImagem));
    passos->addWidget(btFormatarImagem);
    passos->addWidget(new QLabel(QStringLiteral("Passo 2:"), grupoNovaImagem));
    passos->addWidget(btSelecionarImagem);

    menu = new QMenuBar(this);
    QMenu *relatorios = menu->addMenu(QStringLiteral("Relatórios"));
    acAdicionarSelecao = relatorios->addAction(QStringLiteral("Adicionar Seleção"));
    acConfigurarSelecao = relatorios->addAction(QStringLiteral("Configurar seleção"));

    status = new QStatusBar(this);
    painelTotal = new QLabel(status);
    painelPosicao = new QLabel(status);
    status->addWidget(painelTotal);
    status->addWidget(painelPosicao, 1);

    auto *topo = new QHBoxLayout;
    topo->addWidget(CBModelo, 1);
    for (QPushButton *b : {btRenomear, btNovoTexto, btNovaImagem, btSalvar, btExcluir})
        topo->addWidget(b);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(CbVariaveis);
    opcoes->addWidget(chCaixaAlta);
    opcoes->addWidget(chMaisColunas);
    opcoes->addWidget(btSequencial);
    auto *editor = new QVBoxLayout;
    editor->addLayout(opcoes);
    editor->addWidget(lbLimite);
    editor->addWidget(MemoPrestacao, 1);
    editor->addWidget(imagem, 1);
    editor->addWidget(grupoNovaImagem);
    auto *meio = new QHBoxLayout;
    meio->addLayout(editor, 2);
    meio->addWidget(abas, 1);
    auto *geral = new QVBoxLayout(this);
    geral->setMenuBar(menu);
    geral->addLayout(topo);
    geral->addLayout(meio, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btFechar);
    geral->addLayout(rodape);
    geral->addWidget(status);

    // Creation: the options come from their settings before any signal is wired.
    chCaixaAlta->setChecked(Principal::lerIniGlobal(QStringLiteral("ResumoPC"), QStringLiteral("CaixaAlta"))
                            == QLatin1String("1"));
    chMaisColunas->setChecked(configuracaoEmpresa(MaisColunasConf) == QLatin1String("1"));
    // m_limite has to follow the checkbox set just above before any text arrives.
    definirLimite();

    // textoAlterado only starts the timer when it is idle, so the table refreshes 5 s after the
    // first change of a burst. atualizarTabela stops the timer.
    timer.setInterval(5000);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { atualizarTabela(); });
    connect(MemoPrestacao, &QPlainTextEdit::textChanged, this, [this] { textoAlterado(); });
    connect(MemoPrestacao, &QPlainTextEdit::cursorPositionChanged, this, [this] { atualizarStatus(); });
    connect(CbVariaveis, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            MemoPrestacao->insertPlainText(CbVariaveis->itemText(i));
        CbVariaveis->setCurrentIndex(0);
    });
    connect(chCaixaAlta, &QCheckBox::toggled, this, [this](bool m) { caixaAlta(m); });
    connect(chMaisColunas, &QCheckBox::toggled, this, [this](bool m) { maisColunas(m); });
    // Appends lines numbered 1 to 300. The textChanged handler then wraps any line over the limit.
    connect(btSequencial, &QPushButton::clicked, this, [this] {
        QStringList numeros;
        for (int i = 1; i <= 300; ++i)
            numeros << QString::number(i);
        MemoPrestacao->appendPlainText(numeros.join(QLatin1Char('\n')));
    });
    // The order matters: atualizarAlerta reads the capacities from the labels that
    // atualizarCapacidades has just set.
    connect(CbTipoBoleto, &QComboBox::currentIndexChanged, this, [this] {
        atualizarCapacidades();
        atualizarAlerta();
    });
    // m_trocando suppresses this while carregarModelos refills the list.
    connect(CBModelo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_trocando)
            trocarModelo(i);
    });
    connect(btNovoTexto, &QPushButton::clicked, this, [this] { novoModelo(0); });
    connect(btNovaImagem, &QPushButton::clicked, this, [this] { novoModelo(1); });
    connect(btRenomear, &QPushButton::clicked, this, [this] { renomear(); });
    connect(btSalvar, &QPushButton::clicked, this, [this] { salvarTexto(posicao()); });
    connect(btExcluir, &QPushButton::clicked, this, [this] { excluir(); });
    // Closes without offering to save the editor text.
    connect(btFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(acAdicionarSelecao, &QAction::triggered, this, [this] { adicionarSelecao(); });
    connect(acConfigurarSelecao, &QAction::triggered, this, [this] { configurarSelecao(); });
    connect(btSelecionarImagem, &QPushButton::clicked, this, [this] { selecionarImagem(); });
    connect(btFormatarImagem, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(PaginaImagens)); });

    // Columns are listed for ids "1". Each one becomes an insertable variable.
    TPlanilha planilha;
    planilha.listarColunasPorIds(QStringLiteral("1"), QString());
    for (; !planilha.Eof(); planilha.Next())
        CbVariaveis->addItem(QStringLiteral("%adicional.")
                             + planilha.AsString(QStringLiteral("ST_NOME_PLC")).trimmed() + QLatin1Char('%'));
}

// -1 when the list is empty.
int TFormResumoPC::posicao() const
{
    return CBModelo->currentIndex();
}

// Any position out of range, -1 included, gives a default Modelo.
TFormResumoPC::Modelo TFormResumoPC::modelo(int posicao) const
{
    return posicao >= 0 && posicao < m_modelos.size() ? m_modelos.at(posicao) : Modelo{};
}

// Example: the name " Aviso " gives "Aviso-imagem.png" in the program directory.
QString TFormResumoPC::arquivoImagem(const QString &nome)
{
    return QDir(Paths::programDir()).filePath(nome.trimmed() + QStringLiteral("-imagem.png"));
}

// The models are reloaded from the table each time the dialog is shown.
void TFormResumoPC::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    preparar();
}

// For a text model the variant resets to the first one. m_anterior then records the shown model so
// the next switch can offer to save it.
void TFormResumoPC::preparar()
{
    lbLimite->setAlignment(chMaisColunas->isChecked() ? Qt::AlignRight : Qt::AlignLeft);
    carregarModelos();
    mostrarModelo();
    if (modeloDeTexto(posicao())) {
        CbTipoBoleto->setCurrentIndex(0);
        atualizarCapacidades();
        atualizarAlerta();
    }
    m_anterior = posicao();
}

// The base filter's result is returned, so the events still reach the widgets.
bool TFormResumoPC::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == MemoPrestacao && evento->type() == QEvent::FocusOut)
        atualizarTabela();
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::KeyRelease)
        atualizarStatus();
    return QDialog::eventFilter(objeto, evento);
}

// On a failed load an error box is shown and the lists stay as they were. m_modelos and m_textos
// are filled in step and share their indexes.
bool TFormResumoPC::carregarModelos()
{
    if (!ResultadoJanela::ok(m_dados.carregarModelosPrestacao(m_dados.carregarModelosPrestacaoGp(usuarioGlobal)),
                             ResultadoJanela::Caixa::Erro))
        return false;
    m_modelos.clear();
    m_textos.clear();
    for (; !m_dados.Eof(); m_dados.Next()) {
        m_modelos << Modelo{m_dados.AsString(QStringLiteral("ST_NOME_RESUMO_PC")),
                            m_dados.AsInteger(QStringLiteral("FL_TIPO_PC")),
                            m_dados.AsInteger(QStringLiteral("ID_RESUMO_PC"))};
        m_textos << m_dados.AsString(QStringLiteral("ST_TEXTO_PC"));
    }
    m_trocando = true;
    CBModelo->clear();
    for (const Modelo &m : m_modelos)
        CBModelo->addItem(m.nome);
    // The first load selects m_posicaoInicial. Every later load selects the last model.
    const int selecionado = m_carregado ? int(m_modelos.size()) - 1 : m_posicaoInicial;
    // The index is clamped to the list: with 3 models, 7 becomes 2. With no models both bounds are
    // -1, so nothing is selected.
    CBModelo->setCurrentIndex(qBound(qMin(0, int(m_modelos.size()) - 1), selecionado, int(m_modelos.size()) - 1));
    m_trocando = false;
    m_carregado = true;
    // The table stores CRLF and the editor works with \n. Setting the text fires textChanged,
    // which enables saving and starts the timer.
    MemoPrestacao->setPlainText(posicao() >= 0 ? QString(m_textos.at(posicao())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString());
    return true;
}

bool TFormResumoPC::modeloDeTexto(int posicao) const
{
    return modelo(posicao).tipo == 0;
}

// Image models hide the text tools and the current-model tab, show the picture and the two-step
// box, disable the selection actions, and swap the explanation above the table.
void TFormResumoPC::modoTexto(bool texto)
{
    for (QWidget *w : std::initializer_list<QWidget *>{MemoPrestacao, CbVariaveis, chCaixaAlta, chMaisColunas,
                                                       btSequencial, lbLimite})
        w->setVisible(texto);
    imagem->setVisible(!texto);
    acAdicionarSelecao->setEnabled(texto);
    acConfigurarSelecao->setEnabled(texto);
    grupoNovaImagem->setVisible(!texto);
    abas->setTabVisible(abas->indexOf(tabModeloAtual), texto);
    lbTodos->setText(texto ? QStringLiteral("Cada modelo de boleto suporta um limitado\r\nnúmero de linhas.\r\n"
                                            "Na tabela a seguir você poderá verificar\r\nquais modelos são "
                                            "indicados para a quanti-\r\ndade atual de linhas da sua Prestação de\r\n"
                                            "Contas.")
                           : QStringLiteral("Na tabela a seguir você poderá verificar\r\nquais modelos suportão a "
                                            "imagem no corpo\r\ndo boleto."));
}

void TFormResumoPC::mostrarModelo()
{
    const bool texto = modeloDeTexto(posicao());
    modoTexto(texto);
    if (!texto)
        carregarImagem();
    atualizarTabela();
}

// With no file, an empty pixmap clears the previous picture.
void TFormResumoPC::carregarImagem()
{
    QPixmap figura;
    if (QFile::exists(arquivoImagem(modelo(posicao()).nome)))
        figura.load(arquivoImagem(modelo(posicao()).nome));
    imagem->setPixmap(figura);
}

// Only asks when m_anterior points at a text model. It has to run before the editor receives the
// new text, because Yes saves whatever the editor holds at that moment.
void TFormResumoPC::perguntarSalvarAnterior()
{
    if (m_anterior < 0 || m_anterior >= m_modelos.size() || !modeloDeTexto(m_anterior))
        return;
    if (Dialogs::instance().message(QString(), PerguntaSalvar, Dialogs::Icon::Warning,
                                    Dialogs::Yes | Dialogs::No, Dialogs::Yes)
        == Dialogs::Yes)
        salvarTexto(m_anterior);
}

// Runs in order: offer to save the old model, load the new text by id, then show the model and
// move m_anterior. Image models leave the editor untouched.
void TFormResumoPC::trocarModelo(int posicao)
{
    perguntarSalvarAnterior();
    if (modeloDeTexto(posicao) && posicao >= 0) {
        // The text comes back from the table, not from what the list kept.
        TKxParams params = m_dados.carregarModelosPrestacaoGp(usuarioGlobal);
        params.SetParam(QStringLiteral("ID_RESUMO_PC"), QString::number(modelo(posicao).id));
        // When the load fails or returns no row, the cached text is shown instead.
        if (ResultadoJanela::ok(m_dados.carregarModelosPrestacao(params), ResultadoJanela::Caixa::Erro)
            && !m_dados.Eof())
            m_textos[posicao] = m_dados.AsString(QStringLiteral("ST_TEXTO_PC"));
        MemoPrestacao->setPlainText(QString(m_textos.at(posicao)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    mostrarModelo();
    m_anterior = posicao;
}

// Missing fields are returned as error result 1 without calling the operation, so
// ResultadoJanela::ok shows them like any other failure.
QStringList TFormResumoPC::executar(TKxParams params, QStringList (TResumoPc::*operacao)(const TKxParams &))
{
    const QString faltando = params.MissingFieldsText();
    if (!faltando.isEmpty())
        return TKxParams::ErrorResult(1, faltando);
    return (m_dados.*operacao)(params);
}

// Only text models with a non-zero id are saved. The editor's \n are turned back into CRLF, and
// the cached text is updated from the saved parameter.
bool TFormResumoPC::salvarTexto(int posicao)
{
    const Modelo m = modelo(posicao);
    if (m.id == 0 || m.tipo != 0)
        return false;
    TKxParams params = m_dados.editarModeloPrestacaoGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ID_RESUMO_PC"), QString::number(m.id));
    params.SetParam(QStringLiteral("ST_NOME_RESUMO_PC"), m.nome.trimmed());
    params.SetParam(QStringLiteral("ST_TEXTO_PC"), MemoPrestacao->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    params.SetParam(QStringLiteral("FL_TIPO_PC"), QStringLiteral("0"));
    if (!ResultadoJanela::ok(executar(params, &TResumoPc::editarModeloPrestacao), ResultadoJanela::Caixa::Erro))
        return false;
    m_textos[posicao] = params.GetParam(QStringLiteral("ST_TEXTO_PC"));
    return true;
}

// Names are compared after trimming and case-sensitively, so "Aviso" and "Aviso " clash.
bool TFormResumoPC::nomeEmUso(const QString &nome) const
{
    for (const Modelo &m : m_modelos)
        if (m.nome.trimmed() == nome.trimmed())
            return true;
    return false;
}

// Asks again for as long as the name is taken. Cancel, a blank name or the current name give no
// name.
std::optional<QString> TFormResumoPC::pedirNome(const QString &titulo, const QString &atual)
{
    for (;;) {
        const std::optional<QString> nome = Dialogs::instance().input(titulo, PerguntaNome, QString());
        if (!nome || nome->trimmed().isEmpty() || *nome == atual)
            return std::nullopt;
        if (!nomeEmUso(*nome))
            return nome;
        Dialogs::error(NomeEmUso);
    }
}

// Inserts the model with empty text. The reload then selects the last model.
void TFormResumoPC::novoModelo(int tipo)
{
    if (modeloDeTexto(posicao()))
        perguntarSalvarAnterior();
    const std::optional<QString> nome =
        pedirNome(tipo == 0 ? QStringLiteral("Texto") : QStringLiteral("Imagem"), QString());
    if (!nome)
        return;
    TKxParams params = m_dados.inserirModeloPrestacaoGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ST_NOME_RESUMO_PC"), *nome);
    params.SetParam(QStringLiteral("ST_TEXTO_PC"), QString());
    params.SetParam(QStringLiteral("FL_TIPO_PC"), QString::number(tipo));
    if (!ResultadoJanela::ok(executar(params, &TResumoPc::inserirModeloPrestacao), ResultadoJanela::Caixa::Erro))
        return;
    carregarModelos();
    mostrarModelo();
    m_anterior = posicao();
}

// The new name is saved together with the editor's current text and the model's type. With or
// without a new name, the list is reloaded and, because it has already been loaded, the last model
// is selected.
void TFormResumoPC::renomear()
{
    const Modelo m = modelo(posicao());
    const std::optional<QString> nome = pedirNome(QStringLiteral("Texto"), m.nome.trimmed());
    if (nome && m.id != 0) {
        TKxParams params = m_dados.editarModeloPrestacaoGp(usuarioGlobal);
        params.SetParam(QStringLiteral("ID_RESUMO_PC"), QString::number(m.id));
        params.SetParam(QStringLiteral("ST_NOME_RESUMO_PC"), *nome);
        params.SetParam(QStringLiteral("ST_TEXTO_PC"),
                        MemoPrestacao->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        params.SetParam(QStringLiteral("FL_TIPO_PC"), QString::number(m.tipo));
        if (!ResultadoJanela::ok(executar(params, &TResumoPc::editarModeloPrestacao), ResultadoJanela::Caixa::Erro))
            return;
    }
    carregarModelos();
    mostrarModelo();
    m_anterior = posicao();
}

void TFormResumoPC::excluir()
{
    // Deletion is only offered when at least two models exist. Answering No returns without
    // reloading. With fewer than two models nothing is deleted, but the list is still reloaded.
    if (m_modelos.size() >= 2
        && Dialogs::instance().message(QString(), QStringLiteral("Deseja excluir o modelo selecionado?"),
                                       Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No, Dialogs::No)
               == Dialogs::Yes) {
        const Modelo m = modelo(posicao());
        TKxParams params = m_dados.excluirModeloPrestacaoGp(usuarioGlobal);
        params.SetParam(QStringLiteral("ID_RESUMO_PC"), QString::number(m.id));
        params.SetParam(QStringLiteral("ST_NOME_RESUMO_PC"), m.nome.trimmed());
        if (!ResultadoJanela::ok(executar(params, &TResumoPc::excluirModeloPrestacao), ResultadoJanela::Caixa::Erro))
            return;
        // Removes the model's image file, whether or not one exists.
        QFile::remove(arquivoImagem(m.nome));
    } else if (m_modelos.size() >= 2) {
        return;
    }
    carregarModelos();
    mostrarModelo();
    m_anterior = posicao();
}

void TFormResumoPC::selecionarImagem()
{
    const QString escolhida = Dialogs::instance().openFileName(QString(), QString(),
                                                               QStringLiteral("Imagens PNG (*.PNG *.png)"));
    if (escolhida.isEmpty())
        return;
    const QString destino = arquivoImagem(modelo(posicao()).nome);
    if (QFile::exists(destino)) {
        if (Dialogs::instance().message(QString(), QStringLiteral("Deseja substituir a imagem existente?"),
                                        Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::Cancel, Dialogs::Cancel)
            != Dialogs::Yes)
            return;
        // QFile::copy does not overwrite, so an existing image is removed once replacing it is
        // confirmed.
        QFile::remove(destino);
    }
    if (!QFile::copy(escolhida, destino))
        Dialogs::error(QStringLiteral("Não foi possível copiar a imagem."));
    carregarImagem();
}

void TFormResumoPC::textoAlterado()
{
    // insertBlock fires textChanged again, and m_quebrando makes that nested call return at once.
    if (m_quebrando)
        return;
    m_quebrando = true;
    // A line past the limit goes on in a new line; the cursor moves along.
    for (QTextBlock bloco = MemoPrestacao->document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        // A block's length counts its paragraph separator, hence the -1. The inserted block comes
        // next in the loop, so a line three times the limit is split twice.
        if (bloco.length() - 1 > m_limite) {
            QTextCursor quebra(bloco);
            quebra.setPosition(bloco.position() + m_limite);
            quebra.insertBlock();
        }
    }
    m_quebrando = false;
    btSalvar->setEnabled(true);
    if (!timer.isActive())
        timer.start();
    atualizarAlerta();
}

void TFormResumoPC::atualizarCapacidades()
{
    // An index of -1 falls back to the first variant. Variants with a negative modelo hide the
    // reduced-font count.
    const TBoleto &b = variantes().at(qMax(0, CbTipoBoleto->currentIndex()));
    const bool arquivo = b.modelo < 0;
    lbLinhasNormal->setText(QString::number(linhasNormal(b)));
    lbLinhasReduzida->setText(QString::number(linhasReduzida(b)));
    lbLinhasReduzida->setVisible(!arquivo);
    lbTextoReduzida->setVisible(!arquivo);
}

void TFormResumoPC::atualizarAlerta()
{
    const TBoleto &b = variantes().at(qMax(0, CbTipoBoleto->currentIndex()));
    const Alerta a = alerta(b, MemoPrestacao->toPlainText(), lbLinhasNormal->text().toInt(),
                            lbLinhasReduzida->text().toInt());
    lbAlerta->setText(a.texto);
    lbAlerta->setVisible(a.tipo != Alerta::Nenhum);
    imgCruz->setVisible(a.tipo == Alerta::NaoCabe);
    imgAviso->setVisible(a.tipo == Alerta::Aviso);
}

void TFormResumoPC::atualizarTabela()
{
    timer.stop();
    // Image models hide the capacity column and fit according to aceitaImagem. Text models fit
    // when the variant's capacity for this text reaches its line count.
    const bool texto = modeloDeTexto(posicao());
    const QString conteudo = MemoPrestacao->toPlainText();
    const int linhas = contarLinhas(conteudo);
    tabela->setRowCount(int(variantes().size()));
    tabela->setColumnHidden(1, !texto);
    for (int i = 0; i < variantes().size(); ++i) {
        const TBoleto &b = variantes().at(i);
        const int capacidade = linhasPara(b, conteudo);
        const bool cabe = texto ? capacidade >= linhas : aceitaImagem(b);
        auto *marca = new QTableWidgetItem(
            style()->standardIcon(cabe ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton),
            cabe ? QStringLiteral("✓") : QStringLiteral("✗"));
        tabela->setItem(i, 0, marca);
        tabela->setItem(i, 1, new QTableWidgetItem(QString::number(capacidade)));
        tabela->setItem(i, 2, new QTableWidgetItem(b.nome));
    }
}

void TFormResumoPC::atualizarStatus()
{
    const QTextCursor cursor = MemoPrestacao->textCursor();
    painelTotal->setText(QStringLiteral(" Total de ") + QString::number(contarLinhas(MemoPrestacao->toPlainText()))
                         + QStringLiteral(" linha(s)."));
    // Block and column numbers start at 0, so one is added to show them from 1.
    painelPosicao->setText(QStringLiteral(" Linha: ") + QString::number(cursor.blockNumber() + 1)
                           + QStringLiteral(", Coluna: ") + QString::number(cursor.positionInBlock() + 1));
}

void TFormResumoPC::definirLimite()
{
    m_limite = chMaisColunas->isChecked() ? LimiteMaisColunas : LimiteNormal;
}

void TFormResumoPC::caixaAlta(bool marcado)
{
    // Checking the option uppercases the current text. Unchecking it saves the setting but leaves
    // the text as it is.
    if (marcado)
        MemoPrestacao->setPlainText(MemoPrestacao->toPlainText().toUpper());
    Principal::gravarIniGlobal(QStringLiteral("ResumoPC"), QStringLiteral("CaixaAlta"), true,
                               marcado ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFormResumoPC::maisColunas(bool marcado)
{
    // The setting is written at once, and textoAlterado rewraps the text to the new limit.
    gravarConfiguracaoEmpresa(MaisColunasConf, marcado ? QStringLiteral("1") : QStringLiteral("0"));
    definirLimite();
    lbLimite->setAlignment(marcado ? Qt::AlignRight : Qt::AlignLeft);
    textoAlterado();
}

void TFormResumoPC::adicionarSelecao()
{
    // Replacement is confirmed only when the editor holds two or more lines.
    if (MemoPrestacao->blockCount() >= 2
        && !Dialogs::confirm(QStringLiteral("Tem certeza que deseja substituir a prestação de contas.")))
        return;
    // the columns option may have been changed by another window meanwhile
    {
        // Blocking the signals keeps maisColunas from writing the refreshed value back to the
        // company settings.
        const QSignalBlocker bloqueio(chMaisColunas);
        chMaisColunas->setChecked(configuracaoEmpresa(MaisColunasConf) == QLatin1String("1"));
    }
    definirLimite();
    lbLimite->setAlignment(chMaisColunas->isChecked() ? Qt::AlignRight : Qt::AlignLeft);
    // a cancelled date leaves the selector's own month
    const QDate referencia = TFormDateEx::SelectDate(QStringLiteral("Escolha a data de referência para o(s) relatório(s)"),
                                                     true, Clock::today())
                                 ? TFormDateEx::dataEscolhida
                                 : QDate();
    MemoPrestacao->clear();
    // The text is built once, at 82 or 66 columns. Later additions reuse it, whatever date is
    // chosen, until configurarSelecao clears it.
    if (m_textoRelatorio.isNull())
        m_textoRelatorio = TFormSelecionarRel::textoSelecao(Principal::obterGlobalInfo(), SelecaoPCBoleto, referencia,
                                                            chMaisColunas->isChecked() ? 82 : 66);
    MemoPrestacao->setPlainText(QString(m_textoRelatorio).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFormResumoPC::configurarSelecao()
{
    // The editor is replaced only when a text comes back, but the cached report text is cleared
    // either way.
    const auto texto = TFormSelecionarRel::configurarSelecaoPCBoleto(Principal::obterGlobalInfo(), this, QDate());
    if (texto)
        MemoPrestacao->setPlainText(QString(*texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_textoRelatorio = QString();
}
