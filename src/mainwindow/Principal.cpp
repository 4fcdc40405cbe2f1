#include "Principal.h"

#include "AppExit.h"
#include "CarregamentoPrincipal.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "Constantes.h"
#include "ContaBancoClass.h"
#include "CorrecaoMonetaria.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "FechamentoMes.h"
#include "IniFile.h"
#include "Errors.h"
#include "KxUteisArquivos.h"
#include "KxUteisConversoes.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "PlanilhaClass.h"
#include "PrincipalArquivos.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SacadoClass.h"
#include "SelDate3.h"
#include "SessaoDominio.h"
#include "ThreadsPrincipal.h"
#include "customDados.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

TFormPrincipal *FormPrincipal = nullptr;
TKxBDados *dadosGlobal = nullptr;

namespace {

const QString Titulo = QStringLiteral("ReDararorara");

QHash<QString, TFormPrincipal::Janela> &janelas()
{
    static QHash<QString, TFormPrincipal::Janela> registro;
    return registro;
}

} // namespace

void TFormPrincipal::registrarJanela(const QString &acao, Janela janela)
{
    // an empty one takes the window away again
    if (!janela)
        janelas().remove(acao);
    else
        janelas().insert(acao, std::move(janela));
}

TFormPrincipal::TFormPrincipal(QWidget *parent) : QMainWindow(parent)
{
    FormPrincipal = this;
    criarSessao();

    listaBuscas = PrincipalArquivos::lerBuscas(10);
    montarJanela();
    apagarXmlTemporarios();
    habilitarControles(false);
    restaurarGeometria();

    cobrancas.limiteCobrancas = ListaCobrancas::LimitePadrao;
    cobrancas.indiceCobrancas = 0;
    EdVencimento->setText(Clock::today().toString(QStringLiteral("MM/yyyy")));
    atualizarTitulo();
    Principal::progresso().definirDesenho([this](int percentual) {
        ProgressBar->setPixmap(QPixmap::fromImage(Principal::imagemProgresso(percentual, ProgressBar->size())));
    });
    Principal::desenharProgresso();

    QDir().mkpath(Paths::resolve(QStringLiteral("TEMP\\")));
    QDir().mkpath(TcustomDados::pastaDebug());
}

TFormPrincipal::~TFormPrincipal()
{
    encerrarThreads();
    Principal::progresso().definirDesenho({});
    if (m_usuario)
        m_usuario->desconectar();
    if (globalInfo == m_sessao.get())
        globalInfo = nullptr;
    if (usuarioGlobal == m_usuario.get())
        usuarioGlobal = nullptr;
    if (empresaGlobal == m_empresa.get())
        empresaGlobal = nullptr;
    if (contaBancoGlobal == m_contaBanco.get())
        contaBancoGlobal = nullptr;
    if (dadosGlobal == m_dados.get())
        dadosGlobal = nullptr;
    if (FormPrincipal == this)
        FormPrincipal = nullptr;
}

// The session: the user on the shared connection, then the general data object,
// the bank-account object and the company on the user's connection, all bound to
// the session object. They become usable once the login opens the connection.
void TFormPrincipal::criarSessao()
{
    SessaoDominio::instalar();
    m_usuario = std::make_unique<TUsuario>(&ConexaoDados::compartilhada());
    m_dados = std::make_unique<TKxBDados>(m_usuario->conexao());
    m_contaBanco = std::make_unique<TContaBanco>(m_usuario->conexao());
    m_empresa = std::make_unique<TEmpresa>(m_usuario->conexao());
    if (!m_sessao)
        m_sessao = std::make_unique<TGlobalInfo>();
    ligarSessao();
}

void TFormPrincipal::ligarSessao()
{
    usuarioGlobal = m_usuario.get();
    dadosGlobal = m_dados.get();
    contaBancoGlobal = m_contaBanco.get();
    empresaGlobal = m_empresa.get();
    m_sessao->inicializar(m_usuario->conexao(), m_empresa.get(), m_usuario.get());
    globalInfo = m_sessao.get();
}

void TFormPrincipal::montarJanela()
{
    setObjectName(QStringLiteral("FormPrincipal"));
    montarAcoes();
    montarMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    CbEmpresas = new QComboBox(central);
    CbEmpresas->setObjectName(QStringLiteral("CbEmpresas"));
    // the program selects the company itself
    CbEmpresas->setVisible(false);
    CbEmpresas->installEventFilter(this);
    m_corEmpresas = CoresEmpresa::Repouso;
    QPalette paleta = CbEmpresas->palette();
    paleta.setColor(QPalette::Base, m_corEmpresas);
    paleta.setColor(QPalette::Button, m_corEmpresas);
    CbEmpresas->setPalette(paleta);
    layout->addWidget(CbEmpresas);

    PageControl1 = new QTabWidget(central);
    TabCobrancas = new QWidget(PageControl1);
    auto *layoutCobrancas = new QVBoxLayout(TabCobrancas);
    AreaCobrancas = new QWidget(TabCobrancas);
    AreaCobrancas->setObjectName(QStringLiteral("AreaCobrancas"));
    montarListaCobrancas(AreaCobrancas);
    layoutCobrancas->addWidget(AreaCobrancas, 1);
    PageControl1->addTab(TabCobrancas, QStringLiteral("Cobranças"));
    WebBrowser1 = new QTextBrowser(PageControl1);
    PageControl1->addTab(WebBrowser1, QStringLiteral("Treinamento"));
    const auto treinamento = [] {
        return QDir(Paths::programDir()).filePath(QStringLiteral("treinamento-redararorara.htm"));
    };
    // Without the training document beside the program the tab would only be blank.
    PageControl1->setTabVisible(PageControl1->indexOf(WebBrowser1), QFileInfo::exists(treinamento()));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, treinamento] {
        WebBrowser1->setSource(QUrl::fromLocalFile(treinamento()));
    });
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    for (int i = 0; i < 3; ++i) {
        PainelStatus[i] = new QLabel(this);
        statusBar()->addWidget(PainelStatus[i], i == 2 ? 1 : 0);
    }
    ProgressBar = new QLabel(this);
    ProgressBar->setFixedSize(120, 18);
    statusBar()->addPermanentWidget(ProgressBar);

    Timer3 = new QTimer(this);
    Timer3->setInterval(8000);
    connect(Timer3, &QTimer::timeout, this, &TFormPrincipal::Timer3Timer);
}

void TFormPrincipal::montarAcoes()
{
    const auto pagina = [this](const QString &acao) {
        m_acoes.insert(acao, [acao] { Principal::abrirEndereco(MenuPrincipal::endereco(acao)); });
    };
    for (const char *acao : {"Oque1Click", "SignificadoCores1Click", "SuporteChamados1Click",
                             "SuporteAcessoRemoto1Click", "SuporteChat1Click", "SiteTelmarune1Click",
                             "DownloadLite1Click", "DownloadProfissional1Click", "ApresentacaoClick"})
        pagina(QLatin1String(acao));
    // the third edition has no page of its own
    m_acoes.insert(QStringLiteral("DownloadCorporativo1Click"), [] {});

    m_acoes.insert(QStringLiteral("Logout1Click"), [this] { Logout1Click(); });
    m_acoes.insert(QStringLiteral("Sair1Click"), [this] { Sair1Click(); });
    m_acoes.insert(QStringLiteral("FazerBackup1Click"), [this] { FazerBackup1Click(); });
    m_acoes.insert(QStringLiteral("Assistente1Click"), [this] { Assistente1Click(); });
    m_acoes.insert(QStringLiteral("Clientes1Click"), [this] {
        // the customer groups of the list are reloaded after the register
        abrirJanela(QStringLiteral("Clientes1Click"));
    });
    m_acoes.insert(QStringLiteral("Contabancria1Click"), [this] { Contabancria1Click(); });
    m_acoes.insert(QStringLiteral("Empresa1Click"), [this] { Empresa1Click(); });
    m_acoes.insert(QStringLiteral("FecharMes1Click"),
                   [this] { fecharAbrirMes(QStringLiteral("Deseja fechar o mês ")); });
    m_acoes.insert(QStringLiteral("AbrirMes1Click"), [this] { fecharAbrirMes(QStringLiteral("Deseja abrir o mês ")); });
    m_acoes.insert(QStringLiteral("TestenivelClick"), [this] { TestenivelClick(); });
    m_acoes.insert(QStringLiteral("ReprocessarSkm1Click"), [this] { ReprocessarSkm1Click(); });
    m_acoes.insert(QStringLiteral("Migrarcamposadicionais1Click"), [this] { Migrarcamposadicionais1Click(); });
    m_acoes.insert(QStringLiteral("CorrigirDBOcorrencia1Click"), [this] { CorrigirDBOcorrencia1Click(); });
    m_acoes.insert(QStringLiteral("TabelaAtualizacao1Click"), [this] {
        TFormCorrecaoMonetaria janela(this);
        janela.FormShow();
        janela.exec();
    });
    m_acoes.insert(QStringLiteral("Configuracoes1Click"), [this] { Configuracoes1Click(); });
    m_acoes.insert(QStringLiteral("BTRecarregarClick"), [this] { BTRecarregarClick(); });
    m_acoes.insert(QStringLiteral("ArqRetornoClick"), [this] { ArqRetornoClick(); });
    m_acoes.insert(QStringLiteral("Liquidar1Click"), [this] { Liquidar1Click(); });
    m_acoes.insert(QStringLiteral("Marcarcobranaspararemessa1Click"), [this] { Marcarcobranaspararemessa1Click(); });
    m_acoes.insert(QStringLiteral("Desmarcarcobranaspararemessa1Click"),
                   [this] { Desmarcarcobranaspararemessa1Click(); });
    m_acoes.insert(QStringLiteral("Exportarcobranas1Click"), [this] { Exportarcobranas1Click(); });
    m_acoes.insert(QStringLiteral("Imprimirmarcados1Click"), [this] { Imprimirmarcados1Click(); });
    m_acoes.insert(QStringLiteral("ImprimirLote1Click"), [this] { Imprimiremlote1Click(); });
    m_acoes.insert(QStringLiteral("DiretorioInstalacao1Click"),
                   [] { KxUteis::OpenDocument(Paths::programDir(), QString(), QString()); });
    m_acoes.insert(QStringLiteral("DiretorioDepuracao1Click"),
                   [] { KxUteis::OpenDocument(TcustomDados::pastaDebug(), QString(), QString()); });
    m_acoes.insert(QStringLiteral("CaminhoDB1Click"), [this] {
        QGuiApplication::clipboard()->setText(m_usuario->textoBanco());
    });
}

void TFormPrincipal::montarMenus()
{
    QHash<QString, QMenu *> menus;
    for (const QString &titulo : MenuPrincipal::menusPrincipais()) {
        QMenu *menu = menuBar()->addMenu(titulo);
        menu->setObjectName(titulo);
        menus.insert(titulo, menu);
    }
    for (const MenuPrincipal::Entrada &entrada : MenuPrincipal::entradas()) {
        QString chave = entrada.caminho.first();
        QMenu *menu = menus.value(chave);
        for (qsizetype i = 1; i + 1 < entrada.caminho.size(); ++i) {
            chave += QLatin1Char('>') + entrada.caminho.at(i);
            QMenu *sub = menus.value(chave);
            if (!sub) {
                sub = menu->addMenu(entrada.caminho.at(i));
                menus.insert(chave, sub);
            }
            menu = sub;
        }
        QAction *item = menu->addAction(entrada.caminho.last());
        item->setObjectName(entrada.acao);
        item->setShortcut(QKeySequence(entrada.atalho));
        item->setVisible(entrada.visivel);
        const QString nome = entrada.acao;
        connect(item, &QAction::triggered, this, [this, nome] { executar(nome); });
        m_acoesMenu.insert(nome, item);
    }

    ToolBar1 = addToolBar(QStringLiteral("Barra"));
    ToolBar1->setObjectName(QStringLiteral("Barra"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    for (const MenuPrincipal::Botao &botao : MenuPrincipal::botoes()) {
        QAction *item = ToolBar1->addAction(botao.legenda);
        item->setObjectName(QStringLiteral("bt") + botao.acao);
        item->setToolTip(botao.dica);
        item->setVisible(botao.visivel);
        const QString nome = botao.acao;
        connect(item, &QAction::triggered, this, [this, nome] { executar(nome); });
        if (QWidget *w = ToolBar1->widgetForAction(item))
            w->setToolTipDuration(10000);
    }
    // F5 reloads whatever control has the focus
    auto *atualizar = new QAction(this);
    atualizar->setShortcut(Qt::Key_F5);
    atualizar->setShortcutContext(Qt::WindowShortcut);
    connect(atualizar, &QAction::triggered, this, [this] { executar(QStringLiteral("BTRecarregarClick")); });
    addAction(atualizar);
}

QAction *TFormPrincipal::acao(const QString &nome) const
{
    if (QAction *item = m_acoesMenu.value(nome))
        return item;
    for (QAction *item : ToolBar1->actions())
        if (item->objectName() == QStringLiteral("bt") + nome)
            return item;
    return nullptr;
}

void TFormPrincipal::executar(const QString &nome)
{
    if (const MenuPrincipal::Entrada *entrada = MenuPrincipal::entradaDaAcao(nome);
        entrada && !MenuPrincipal::permitido(*entrada)) {
        if (entrada->recusaComoAviso)
            Dialogs::warning(entrada->recusa);
        else
            Dialogs::information(entrada->recusa);
        return;
    }
    // without a company there is nothing these entries could act on
    if (MenuPrincipal::precisaEmpresa(nome) && empresaSelecionada() < 0) {
        Dialogs::information(MenuPrincipal::SemEmpresa);
        return;
    }
    if (const auto propria = m_acoes.constFind(nome); propria != m_acoes.constEnd())
        (*propria)();
    else
        abrirJanela(nome);
    // what these windows wrote shows in the charges list when they close
    if (MenuPrincipal::mudaCobrancas(nome) && empresaSelecionada() >= 0 && Principal::bancoConectado())
        relerCobrancas();
}

int TFormPrincipal::abrirJanela(const QString &nome)
{
    if (const auto janela = janelas().constFind(nome); janela != janelas().constEnd()) {
        if (!MenuPrincipal::mudaEmpresa(nome) || !m_empresa)
            return (*janela)(*this);
        // these windows read the company back on their own, without the selector's
        // nicknames the online services name it by
        const QStringList apelidos = m_empresa->apelidos;
        const int resultado = (*janela)(*this);
        relerEmpresa(apelidos);
        return resultado;
    }
    Dialogs::information(MenuPrincipal::Indisponivel);
    return -1;
}

void TFormPrincipal::habilitarControles(bool habilitar)
{
    ToolBar1->setEnabled(habilitar);
    TabCobrancas->setEnabled(habilitar);
    // the menus too, so no operation starts while another runs
    for (QMenu *menu : menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        menu->setEnabled(habilitar);
}

void TFormPrincipal::atualizarTitulo()
{
    setWindowTitle(QStringLiteral("ReDararorara Lite - ") + (m_empresa ? m_empresa->nome : QString()));
}

void TFormPrincipal::definirStatus(int painel, const QString &texto)
{
    PainelStatus[painel]->setText(texto);
}

void TFormPrincipal::apagarXmlTemporarios()
{
    const QStringList arquivos = PrincipalArquivos::xmlTemporarios();
    if (arquivos.isEmpty())
        return;
    Carregamento carregando(this, Titulo, QStringLiteral("Apagando arquivos temporários"), int(arquivos.size()));
    const QDate hoje = Clock::today();
    int feitos = 0;
    for (const QString &arquivo : arquivos) {
        if (PrincipalArquivos::xmlVencido(arquivo, hoje))
            QFile::remove(arquivo);
        carregando.posicao(++feitos);
    }
}

// Activation ---------------------------------------------------------------

bool TFormPrincipal::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate)
        // after the activation itself: the login is a modal window of its own
        QMetaObject::invokeMethod(this, &TFormPrincipal::FormActivate, Qt::QueuedConnection);
    return QMainWindow::event(evento);
}

void TFormPrincipal::showEvent(QShowEvent *evento)
{
    cobrancas.ordenacaoCobrancas = 0;
    cobrancas.colunaOrdenada = 0;
    QMainWindow::showEvent(evento);
}

std::function<void(TFormPrincipal &)> &TFormPrincipal::ativacoes()
{
    static std::function<void(TFormPrincipal &)> acao;
    return acao;
}

void TFormPrincipal::registrarAtivacao(std::function<void(TFormPrincipal &)> acao)
{
    ativacoes() = std::move(acao);
}

void TFormPrincipal::aoAtivar()
{
    // what is refreshed on every activation needs the session
    if (m_emAtivacao || !Principal::bancoConectado() || !ativacoes())
        return;
    m_emAtivacao = true;
    try {
        ativacoes()(*this);
    } catch (const std::exception &) {
        // a chart that cannot be read leaves the cache as it was
    }
    m_emAtivacao = false;
}

QString TFormPrincipal::arquivoGeometria()
{
    return Paths::resolve(QStringLiteral("Zelvarino.ini"));
}

void TFormPrincipal::restaurarGeometria()
{
    const IniFile ini(arquivoGeometria());
    const QByteArray geometria =
        QByteArray::fromBase64(ini.readString(QStringLiteral("JanelaPrincipal"), QStringLiteral("geometria")).toLatin1());
    const QByteArray estado =
        QByteArray::fromBase64(ini.readString(QStringLiteral("JanelaPrincipal"), QStringLiteral("estado")).toLatin1());
    if (!geometria.isEmpty() && restoreGeometry(geometria)) {
        if (!estado.isEmpty())
            restoreState(estado);
        return;
    }
    // the filter row and the columns of the charges list want about this much
    QSize tamanho = sizeHint().expandedTo(QSize(TamanhoPadrao));
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect area = tela->availableGeometry();
        if (tamanho.width() > area.width() || tamanho.height() > area.height()) {
            resize(area.size());
            setWindowState(windowState() | Qt::WindowMaximized);
            return;
        }
    }
    resize(tamanho);
    constantes::posicionarJanela(this);
}

void TFormPrincipal::gravarGeometria()
{
    IniFile ini(arquivoGeometria());
    ini.writeString(QStringLiteral("JanelaPrincipal"), QStringLiteral("geometria"),
                    QString::fromLatin1(saveGeometry().toBase64()));
    ini.writeString(QStringLiteral("JanelaPrincipal"), QStringLiteral("estado"),
                    QString::fromLatin1(saveState().toBase64()));
}

void TFormPrincipal::Sair1Click()
{
    close();
}

void TFormPrincipal::Logout1Click()
{
    if (Dialogs::instance().message(Titulo, QStringLiteral("Deseja mesmo fazer logout do sistema?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes)
        == Dialogs::Yes)
        reiniciarSessao();
}

void TFormPrincipal::encerrarPrograma()
{
    m_encerrando = true;
    encerrarThreads();
    AppExit::terminateApplication();
    close();
}

void TFormPrincipal::BTRecarregarClick()
{
    recarregar();
    if (CbEmpresas->count() > 1)
        renomearBanco();
}

void TFormPrincipal::fecharAbrirMes(const QString &pergunta)
{
    if (!Principal::temAcesso(74)) {
        Dialogs::error(QStringLiteral("Acesso negado."));
        return;
    }
    const QDate data = TFormSelData3::selecionarDataOuZero(Clock::today());
    if (!data.isValid()) {
        Dialogs::information(QStringLiteral("Operação cancelada."));
        return;
    }
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const auto resposta = Dialogs::instance().message(QString(), pergunta + data.toString(formato) + QStringLiteral(" ?"),
                                                      Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel,
                                                      Dialogs::Ok);
    if (resposta == Dialogs::Ok) {
        QString anterior = PainelStatus[1]->text().remove(QStringLiteral("Fechamento: ")).trimmed();
        if (anterior.isEmpty())
            anterior = QStringLiteral("31/12/1899");
        const QDate inicio = FechamentoMes::inicioDoTeste(QDate::fromString(anterior, formato), data);
        if (!FechamentoMes::testeConsistencia(m_empresa->cgc, data, inicio))
            return;
        // the status bar shows the stored date, never one that failed to be stored
        const QString erro = FechamentoMes::gravarFechamento(data);
        if (erro.isEmpty()) {
            definirStatus(1, QStringLiteral("Fechamento: ") + data.toString(formato));
            Dialogs::information(QStringLiteral("Data de fechamento alterada para ") + data.toString(formato)
                                 + QStringLiteral("."));
        } else {
            Dialogs::error(erro);
        }
    }
    m_usuario->WriteAudit(1, QStringLiteral("Mês aberto na data ") + FechamentoMes::lerFechamento(m_usuario.get()));
}

bool TFormPrincipal::desafioSuporte()
{
    const int desafio = QRandomGenerator::global()->bounded(100000, 1000000);
    const QString anterior = PainelStatus[0]->text();
    definirStatus(0, QString::number(desafio));
    const std::optional<QString> senha =
        Dialogs::instance().input(QStringLiteral("Senha"), QStringLiteral("Só o suporte pode fazer isto. Digite a senha"), QString());
    definirStatus(0, anterior);
    return senha && senha->trimmed() == FechamentoMes::respostaDoDesafio(desafio);
}

void TFormPrincipal::TestenivelClick()
{
    if (!desafioSuporte())
        return;
    const std::optional<QString> dias =
        Dialogs::instance().input(QStringLiteral("Testes de Consistência"),
                                  QStringLiteral("Escolha a quantidade de dias que deseja verificar:"), QStringLiteral("45"));
    if (!dias)
        return;
    // the test must run even when it passed today
    QFile::remove(FechamentoMes::arquivoTrava(m_empresa->cgc));
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const auto periodo = FechamentoMes::periodoDaFerramenta(
        QDate::fromString(FechamentoMes::lerFechamento(m_usuario.get()), formato), KxUteis::ToInt(*dias), Clock::today());
    Dialogs::warning(QStringLiteral("O teste será executado entre ") + periodo.inicio.toString(formato)
                     + QStringLiteral(" e ") + periodo.fim.toString(formato) + QStringLiteral("."));
    FechamentoMes::testeConsistencia(m_empresa->cgc, periodo.fim, periodo.inicio);
}

void TFormPrincipal::ReprocessarSkm1Click()
{
    if (!desafioSuporte())
        return;
    const QString arquivo = Dialogs::instance().openFileName(QString(), Paths::programDir(), QString());
    if (arquivo.isEmpty())
        return;
    // each statement of the script runs in a transaction of its own
    const int erros = m_usuario->aplicarSchema(0, arquivo, false);
    Dialogs::information(erros > 0 ? QStringLiteral("Ocorreu ") + QString::number(erros) + QStringLiteral(" erros.")
                                   : QStringLiteral("Sucesso!!"));
}

void TFormPrincipal::Migrarcamposadicionais1Click()
{
    if (!desafioSuporte())
        return;
    TPlanilha planilha;
    Dialogs::information(
        planilha.importarCamposAdicionais(planilha.importarCamposAdicionaisGp(m_usuario.get()).CheckParams()).join(QStringLiteral("\r\n")));
}

void TFormPrincipal::CorrigirDBOcorrencia1Click()
{
    QStringList resultado;
    {
        std::optional<Carregamento> carregando;
        TSacado sacado;
        resultado = sacado.corrigirOcorrencias([&](int posicao, int total) {
            if (!carregando)
                carregando.emplace(this, Titulo, QStringLiteral("Corrigindo BD Ocorrencia"), qMax(total, 1));
            carregando->posicao(posicao);
        });
    }
    if (ResultadoJanela::ok(resultado, ResultadoJanela::Caixa::Erro))
        Dialogs::information(QStringLiteral("Correção Concluida com sucesso."));
}

void TFormPrincipal::Assistente1Click()
{
    const int resultado = abrirJanela(QStringLiteral("Assistente1Click"));
    if (resultado == 101)
        executar(QStringLiteral("Nova1Click"));
    else if (resultado == 201)
        executar(QStringLiteral("LojaVirtualClick"));
}

void TFormPrincipal::Configuracoes1Click()
{
    if (Principal::bancoConectado())
        m_usuario->carregarIniDoBanco();
    abrirJanela(QStringLiteral("Configuracoes1Click"));
}

// The company as stored now, over the copy the session read, made current as the
// company selector makes it, with the selector's nicknames, one per company.
void TFormPrincipal::relerEmpresa(const QStringList &apelidos)
{
    if (!m_empresa || !Principal::bancoConectado())
        return;
    try {
        const int i = empresaSelecionada();
        const QString id = i >= 0 && i < idsEmpresas.size()
                               ? idsEmpresas.at(i)
                               : QString::number(m_empresa->idEmpresa() > 0 ? m_empresa->idEmpresa() : 1);
        tornarEmpresaAtual(*m_empresa, id);
        if (!apelidos.isEmpty())
            m_empresa->apelidos = apelidos;
        atualizarTitulo();
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
}

void TFormPrincipal::ArqRetornoClick()
{
    if (empresaSelecionada() < 0) {
        Dialogs::information(MenuPrincipal::SemEmpresa);
        return;
    }
    if (!Principal::verificarPermissao(47)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    abrirJanela(QStringLiteral("ArqRetornoClick"));
}

void TFormPrincipal::FazerBackup1Click()
{
    // The backup window runs here, over the open company, and the program goes on
    // where it was; should its connection have gone, it logs into the same database.
    const QString banco = m_usuario->arquivoBanco();
    abrirJanela(QStringLiteral("FazerBackup1Click"));
    if (Principal::bancoConectado()) {
        m_sessao->inicializar(m_usuario->conexao(), m_empresa.get(), m_usuario.get());
        globalInfo = m_sessao.get();
        usuarioGlobal = m_usuario.get();
        return;
    }
    QString erro;
    try {
        erro = m_usuario->efetuarLogin(TUsuario::UsuarioPadrao, TUsuario::SenhaPadrao, banco);
    } catch (const KxError &e) {
        erro = e.message();
    }
    if (!erro.isEmpty()) {
        Dialogs::error(erro);
        reiniciarSessao();
        return;
    }
    m_sessao->inicializar(m_usuario->conexao(), m_empresa.get(), m_usuario.get());
    recarregar();
}

bool TFormPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == CbEmpresas && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        const bool aceita = tecla->key() == Qt::Key_Backspace
                            || (texto.size() == 1 && texto.at(0).unicode() < 128 && texto.at(0).isLetterOrNumber());
        return !aceita;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// Background work -----------------------------------------------------------

void TFormPrincipal::Timer3Timer()
{
    if (!Principal::bancoConectado())
        return;
    QCoreApplication::processEvents();
    if (!m_thrCores) {
        m_thrCores = std::make_unique<TThrCores>(this, [this] { return passoCores(); });
        m_thrCores->start();
    }
    if (!m_thrMunicipios) {
        m_thrMunicipios = std::make_unique<TThrMunicipios>();
        m_thrMunicipios->start();
    }
    QCoreApplication::processEvents();
}

int TFormPrincipal::passoCores()
{
    const QColor cor = CoresEmpresa::proxima(CbEmpresas->count(), Principal::bancoConectado(), m_corEmpresas);
    if (cor != m_corEmpresas) {
        m_corEmpresas = cor;
        QPalette paleta = CbEmpresas->palette();
        paleta.setColor(QPalette::Base, cor);
        paleta.setColor(QPalette::Button, cor);
        CbEmpresas->setPalette(paleta);
    }
    return CbEmpresas->count();
}

void TFormPrincipal::encerrarThreads()
{
    if (m_thrCores) {
        m_thrCores->parar();
        m_thrCores->wait();
    }
    if (m_thrMunicipios)
        m_thrMunicipios->wait();
}

// Closing -------------------------------------------------------------------

void TFormPrincipal::closeEvent(QCloseEvent *evento)
{
    if (m_encerrando || FormClose()) {
        m_encerrando = true;
        gravarGeometria();
        evento->accept();
        return;
    }
    evento->ignore();
}

bool TFormPrincipal::FormClose()
{
    const bool sessao = Principal::bancoConectado();
    if (sessao && !Dialogs::confirm(QStringLiteral("FECHAR?"), QStringLiteral("Encerrando...")))
        return false;
    // there is no settings store of the database without a session
    if (sessao)
        Principal::gravarIniGlobal(QStringLiteral("empresa"), QStringLiteral("selecionada"), true,
                                   CbEmpresas->currentText());
    PrincipalArquivos::gravarBuscas(listaBuscas);
    if (sessao && Principal::temAcesso(29)
        && Dialogs::instance().message(QStringLiteral("BACKUP"), QStringLiteral("Deseja criar o BACKUP agora?"),
                                       Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes)
               == Dialogs::Yes)
        // The backup runs here, over the open company, before the program lets go of
        // it: a second process started now could not open the database this one holds.
        FazerBackup1Click();
    if (CbEmpresas->count() > 1 && empresaSelecionada() >= 0)
        PrincipalArquivos::RenomeacaoBanco(*m_usuario, cnpjsEmpresas.at(empresaSelecionada())).renomearAoFechar();
    encerrarThreads();
    AppExit::terminateApplication();
    return true;
}
