#include "ReDararoraraThread.h"

#include "AppExit.h"
#include "ConexaoDados.h"
#include "Dialogs.h"
#include "EsquemaBanco.h"
#include "ErroServidor.h"
#include "IniFile.h"
#include "KxUteisArquivos.h"
#include "Paths.h"
#include "PrincipalUteis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

TGlobalInfo *globalInfo = nullptr;
TUsuario *usuarioGlobal = nullptr;

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString pastaDoPrograma(const QString &nome)
{
    return QDir(Paths::programDir()).filePath(nome);
}

// Two folder names for the same place, whatever their letter case and final slash.
bool mesmaPasta(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).toUpper() == QDir::cleanPath(b).toUpper();
}

// The file name inside a database text: after the host, without the folders.
QString nomeDoArquivo(const QString &banco)
{
    QString caminho = banco;
    if (ConexaoDados::nomeDeServidor(banco))
        caminho = banco.mid(banco.indexOf(QLatin1Char(':')) + 1);
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
}

// Firebird's own text for a user the server does not know or a wrong password.
const QString LoginRecusado = QStringLiteral(
    "Your user name and password are not defined. Ask your database administrator to set up a Firebird login.");

} // namespace

TUsuario::TUsuario(ConexaoDados *conexao) : TDadosSeguranca(conexao)
{
    listarBasesDeDados();
    m_tabelas = QStringList{
        QStringLiteral("BANCOS"), QStringLiteral("COMPO_RECEBIMENTO"), QStringLiteral("CONTA_BANCO"),
        QStringLiteral("EMPRESA"), QStringLiteral("MENSALIDADE"), QStringLiteral("RECEBIMENTO"),
        QStringLiteral("SACADO"), QStringLiteral("ACESSOS"), QStringLiteral("STATUS_CLIENTE"),
        QStringLiteral("REMESSA"), QStringLiteral("FUNCIONALIDADES"), QStringLiteral("AUDITORIA"),
        QStringLiteral("ACORDO"), QStringLiteral("ACORDO_ITEM"), QStringLiteral("OCORRENCIAS"),
        QStringLiteral("OCORRENCIAS_MODELO"), QStringLiteral("NOTA"), QStringLiteral("NOTA_ADICIONAIS"),
        QStringLiteral("PRODUTOS"), QStringLiteral("CFOPS"), QStringLiteral("NOTA_PRODUTOS"),
        QStringLiteral("GRUPO_CLIENTE"), QStringLiteral("TIPO_FORMA_PAGAMENTO"), QStringLiteral("MODELOS"),
        QStringLiteral("MODELOS_APLICACAO"), QStringLiteral("MODELOS_PADRAO"), QStringLiteral("TAGS"),
        QStringLiteral("TAG_OCORRENCIAS"), QStringLiteral("BANCOS"), QStringLiteral("TAG_OCORRENCIAS"),
        QStringLiteral("VW_PENDENCIAS"), QStringLiteral("TIPO_OCORRENCIA"), QStringLiteral("ADMINISTRADORA"),
        QStringLiteral("ARQUIVO_INI"), QStringLiteral("MUNICIPIO"), QStringLiteral("ATUALIZACAO_MONETARIA"),
        QStringLiteral("INDICEATUALIZACAOMONETARIA"), QStringLiteral("CENTRO_CUSTO"),
        QStringLiteral("FAVORECIDO"), QStringLiteral("EMPRESA_CONF"), QStringLiteral("CONTAS"),
        QStringLiteral("PLANOCONTAS"), QStringLiteral("CONTABANCO_MOV"), QStringLiteral("CONTABANCO_MOV_CC"),
        QStringLiteral("CONTABANCO_MOV_APROPRIACAO"), QStringLiteral("IMPOSTO"),
        QStringLiteral("TRANSFERENCIA"), QStringLiteral("PRODUTO_CC"), QStringLiteral("LAYOUT_EXPORTACAO"),
        QStringLiteral("RELATORIO_CONF"), QStringLiteral("LOGOTIPO"), QStringLiteral("RECEBIMENTO_FAIXAS"),
        QStringLiteral("RESUMO_PC"), QStringLiteral("PLANILHA"), QStringLiteral("PLANILHA_COLUNAS"),
        QStringLiteral("PLANILHA_DADOS")};
    m_generators = QStringList{QStringLiteral("MIGRA_COMPOSICAO"), QStringLiteral("MIGRA_CONTABANCO"),
                               QStringLiteral("NOSSONUMERO")};
}

void TUsuario::listarBasesDeDados()
{
    const QString pasta = pastaBancos();
    QStringList arquivos;
    KxUteis::FindFiles(pasta, QStringLiteral("*.GDB"), arquivos, false, false);
    if (!mesmaPasta(Paths::resolve(pasta), Paths::resolve(QStringLiteral("db\\"))))
        KxUteis::FindFiles(QStringLiteral("db\\"), QStringLiteral("*.GDB"), arquivos, false, false);

    if (arquivos.isEmpty()) {
        const QString destino = Paths::resolve(QStringLiteral("db\\"));
        QDir().mkpath(destino);
        const QString novo = QDir(destino).filePath(NovaEmpresa);
        if (!QFileInfo::exists(novo))
            EsquemaBanco::criarBancoVazio(novo);
        arquivos << novo;
    }

    // Each file is listed where it was found: a file of the program's own "DB" folder
    // is opened there even when another database folder is configured.
    m_bases.clear();
    for (const QString &arquivo : std::as_const(arquivos))
        m_bases << QFileInfo(arquivo).fileName() + QLatin1Char('=') + QDir::cleanPath(arquivo);

    const IniFile nomes(Paths::resolve(QStringLiteral("DB\\DBFiles.ini")));
    for (QString &linha : m_bases) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString arquivo = linha.left(igual);
        linha = nomes.readString(arquivo, QStringLiteral("name"), arquivo) + linha.mid(igual);
    }
}

QString TUsuario::caminhoDaBase(const QString &nome) const
{
    for (const QString &linha : m_bases) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return QString();
}

QString TUsuario::arquivoTrava(const QString &extensao) const
{
    const QString executavel = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return pastaDoPrograma(executavel + extensao);
}

QString TUsuario::lerArquivoTrava() const
{
    // The text as a list of lines gives it: every line closed by a line break.
    const auto ler = [](const QString &caminho) { return Principal::lerArquivoTexto(caminho); };
    const QString dura = arquivoTrava(QStringLiteral(".lock"));
    if (QFileInfo::exists(dura))
        return QStringLiteral("[HARD]") + ler(dura);
    const QString branda = arquivoTrava(QStringLiteral(".lock2"));
    if (QFileInfo::exists(branda))
        return QStringLiteral("[SOFT]") + ler(branda);
    return QString();
}

QString TUsuario::pastaBancos()
{
    const QString pasta = lerIni(QStringLiteral("conexao"), QStringLiteral("pasta"), false);
    return pasta.isEmpty() ? pastaDoPrograma(QStringLiteral("DB/")) : Paths::resolve(pasta);
}

QString TUsuario::portaBanco()
{
    const QString porta = lerIni(QStringLiteral("conexao"), QStringLiteral("porta"), false);
    return porta.isEmpty() ? QStringLiteral("3050") : porta;
}

bool TUsuario::bancoLocal()
{
    const QString servidor = servidorBanco();
    return (servidor.isEmpty() || servidor == QLatin1String("127.0.0.1"))
           && QCoreApplication::arguments().size() < 2;
}

bool TUsuario::conectado() const
{
    return conexao() && conexao()->conectado();
}

void TUsuario::desconectar()
{
    if (conexao())
        conexao()->fechar();
}

QString TUsuario::rodapeEmpresa(TcustomDados &dados)
{
    dados.OpenSql(QStringLiteral("SELECT * FROM EMPRESA WHERE ID_EMPRESA_EMP=1"));
    QString rodape;
    for (const char *coluna : {"ST_RODAPE1_EMP", "ST_RODAPE2_EMP", "ST_RODAPE3_EMP"})
        rodape += dados.AsString(QLatin1String(coluna)) + Crlf;
    return rodape;
}

QString TUsuario::mensagemDeFalha(const QString &erro)
{
    const QString corrigido = QStringLiteral("Foi detectado um problema e corrigido, tente novamente.");
    if (erro.left(LoginRecusado.size()).toUpper() == LoginRecusado.toUpper())
        return QStringLiteral("Login ou senha incorreta.");
    // The old driver closed this text with a line feed; ours may not.
    if (erro.trimmed().toUpper() == QLatin1String("UNAVAILABLE DATABASE")) {
        KxUteis::StartDatabaseServer(QStringLiteral("fb\\bin\\"), portaBanco());
        return corrigido;
    }
    if (erro.contains(QLatin1String("gds_db/tcp"), Qt::CaseInsensitive)) {
        KxUteis::FixServicesPath();
        return corrigido;
    }
    return QStringLiteral("Ocorreu um erro ao se conectar, tente novamente.\r\nErro: ") + erro;
}

QString TUsuario::efetuarLogin(const QString &usuario, const QString &senha, const QString &chave)
{
    m_arquivoBanco = chave;
    setUsuario(QString());
    if (!conexao())
        return QStringLiteral("Ocorreu um erro ao abrir o software, contate o suporte. Erro nº001");
    const QString trava = lerArquivoTrava();
    if (!trava.isEmpty())
        return trava;

    // The parameters pile up over the attempts; the first line of a name counts.
    m_parametros << QStringLiteral("BlobSize=-1") << QStringLiteral("CommitRetain=False")
                 << QStringLiteral("Database=") << QStringLiteral("DriverName=Interbase")
                 << QStringLiteral("ErrorResourceFile=") << QStringLiteral("LocaleCode=0000")
                 << QStringLiteral("Password=") + SenhaPadrao << QStringLiteral("RoleName=RoleName")
                 << QStringLiteral("ServerCharSet=") << QStringLiteral("SQLDialect=3")
                 << QStringLiteral("Interbase TransIsolation=ReadCommited")
                 << QStringLiteral("User_Name=sysdba") << QStringLiteral("WaitOnLocks=True");
    const auto definir = [this](const QString &nome, const QString &valor) {
        for (QString &linha : m_parametros)
            if (linha.startsWith(nome + QLatin1Char('='), Qt::CaseInsensitive)) {
                linha = nome + QLatin1Char('=') + valor;
                return;
            }
    };

    desconectar();
    m_bancoConfigurado = lerIni(QStringLiteral("Conexao"), QStringLiteral("database"), false);
    QString banco = caminhoDaBase(chave);
    m_textoBanco = banco;
    // A configured database (a server's "host:path" as a rule) is the company's
    // database wherever the list points.
    if (!m_bancoConfigurado.isEmpty()) {
        const QString servidor = servidorBanco();
        banco = servidor.isEmpty() ? m_bancoConfigurado : servidor + QLatin1Char(':') + m_bancoConfigurado;
        m_textoBanco = banco;
    }
    definir(QStringLiteral("User_Name"), usuario);
    definir(QStringLiteral("Password"), senha);
    definir(QStringLiteral("Database"), banco);

    m_arquivoBanco = nomeDoArquivo(banco);
    gravarIni(QStringLiteral("conexao"), QStringLiteral("dbsel"), true, m_arquivoBanco);

    QString erro;
    if (!conexao()->abrir(banco, &erro, usuario, senha))
        return mensagemDeFalha(erro);

    if (usuario.trimmed().toUpper() != UsuarioPadrao) {
        setUsuario(usuario);
        m_prefixo = QStringLiteral("ALTERAR AQUI");
        // A server user the company's tables were not granted to gets no session:
        // connected without rights every window would fail.
        const auto recusar = [&](const KxError &e) -> QString {
            desconectar();
            for (int acesso = 1; acesso <= NumeroDeAcessos; ++acesso)
                setRight(acesso, false);
            setUsuario(QString());
            if (ErrosServidor::falhaDe(e) == FalhaServidor::SemPermissao)
                return QStringLiteral("O usuário ") + usuario
                       + QStringLiteral(" não tem permissão de acesso aos dados desta empresa no servidor do banco "
                                        "de dados. Peça ao administrador que conceda os direitos do programa a este "
                                        "usuário.");
            return mensagemDeFalha(e.message());
        };
        try {
            carregarAcessos();
            m_versao = versaoBaseDeDados();
        } catch (const KxError &e) {
            return recusar(e);
        }
        if (m_versao != VersaoPrograma) {
            Dialogs::warning(QStringLiteral(
                "Este software precisa ser atualizado e você não tem autorização para faze-lo.\r\n"
                "A atualização será feita de forma automatica ao entrar no software com o usuário "
                "SYSDBA.  Entre em contato com o administrador."));
            AppExit::terminateApplication();
        }
        try {
            lerDadosDaSessao();
        } catch (const KxError &e) {
            return recusar(e);
        }
        return QString();
    } else {
        setUsuario(UsuarioPadrao);
        for (int acesso = 1; acesso <= NumeroDeAcessos; ++acesso)
            setRight(acesso, true);
        const QString falhou =
            QStringLiteral("Um erro ocorreu ao atualizar a versão. Entre em contato com o suporte.");
        QString mensagem;
        try {
            if (!atualizarVersao())
                mensagem = falhou;
        } catch (const std::exception &) {
            mensagem = falhou;
            AppExit::terminateApplication();
        }
        if (!mensagem.isEmpty())
            return mensagem + QStringLiteral("Login falhou");
        m_versao = versaoBaseDeDados();
        if (m_versao != VersaoPrograma) {
            definirVersao(VersaoPrograma);
            desconectar();
            if (!conexao()->abrir(banco, &erro, usuario, senha))
                return mensagemDeFalha(erro);
        }
        repararDados();
    }
    lerDadosDaSessao();
    return QString();
}

void TUsuario::lerDadosDaSessao()
{
    TcustomDados dados(conexao());
    dados.OpenSql(QStringLiteral("SELECT ST_ADMINISTRADORA_ADM FROM ADMINISTRADORA"));
    m_administradora = dados.AsString(QStringLiteral("ST_ADMINISTRADORA_ADM"));
    dados.CloseQuery();
    carregarIniDoBanco();
}

QString GetLocalIP()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QString ip;
    for (const QHostAddress &endereco : info.addresses())
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol)
            ip = endereco.toString();
    return ip;
}

void ReDararoraraThread::finalizarAtualizacao()
{
}

// The session object.

namespace {
TGlobalInfo::Fabrica &fabricaDaSessao()
{
    static TGlobalInfo::Fabrica fabrica;
    return fabrica;
}
} // namespace

TGenericoGlobalInfo::~TGenericoGlobalInfo() = default;

void TGlobalInfo::definirFabrica(Fabrica fabrica)
{
    fabricaDaSessao() = std::move(fabrica);
}

TGlobalInfo::TGlobalInfo() : m_executavel(QCoreApplication::applicationFilePath())
{
}

TGlobalInfo::~TGlobalInfo() = default;

void TGlobalInfo::inicializar(ConexaoDados *conexao, TEmpresa *empresa, TUsuario *usuario)
{
    m_empresa = empresa;
    m_usuario = usuario;
    definirConexao(conexao);
    m_objetos = ObjetosDaSessao();
    if (fabricaDaSessao())
        m_objetos = fabricaDaSessao()(this->conexao());
}

ConexaoDados *TGlobalInfo::conexao(ConexaoDados *padrao) const
{
    return m_usuario ? m_usuario->conexao() : padrao;
}

TUsuario *TGlobalInfo::definirConexao(ConexaoDados *conexao)
{
    if (m_usuario && conexao)
        m_usuario->definirConexao(conexao);
    return m_usuario;
}
