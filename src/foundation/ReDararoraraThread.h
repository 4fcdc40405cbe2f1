#pragma once

#include "dadosSeguranca.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ConexaoDados;
class TEmpresa;
class TSacado;
class TCobranca;
class TContaBanco;

// The logged-in user: owns the session's connection settings, the list of company
// databases, the login, the schema version with its upgrade, and the settings kept in
// the database (ARQUIVO_INI "zelvarino.ini") and in "Zelvarino.ini" beside the program.
class TUsuario : public TDadosSeguranca
{
public:
    // Schema version the program works with.
    static constexpr int VersaoPrograma = 125;
    // The login window's fixed user and password: every login runs as SYSDBA.
    static inline const QString UsuarioPadrao = QStringLiteral("SYSDBA");
    static inline const QString SenhaPadrao = QStringLiteral("plumtoken");
    static inline const QString NovaEmpresa = QStringLiteral("Nova_empresa.GDB");

    // nullptr means the shared connection. Builds the database list.
    explicit TUsuario(ConexaoDados *conexao = nullptr);

    const QStringList &nomesTabelas() const { return m_tabelas; }
    const QStringList &nomesGenerators() const { return m_generators; }

    // Lines display name=database, one per company database. An empty folder
    // gets "Nova_empresa.GDB" written from the program's schema.
    void listarBasesDeDados();
    const QStringList &basesDeDados() const { return m_bases; }
    void setBasesDeDados(const QStringList &bases) { m_bases = bases; }
    // The value of a display name in the list; empty when missing.
    QString caminhoDaBase(const QString &nome) const;

    // Opens the database of the list entry chosen by chave, checks and upgrades its
    // schema and loads the settings cache. Answers the message for the user, empty
    // on success.
    QString efetuarLogin(const QString &usuario, const QString &senha, const QString &chave);

    // The message for the user of a connection that failed with the server's text;
    // a stopped local server is started, a missing network service set right.
    QString mensagemDeFalha(const QString &erro);

    // "[HARD]" + the ".lock" file's text, or "[SOFT]" + the ".lock2" one's, or empty.
    QString lerArquivoTrava() const;
    QString pastaBancos();
    QString portaBanco();
    QString servidorBanco() const { return QString(); }
    bool bancoLocal();
    bool conectado() const;
    void desconectar();
    // The three footer lines of company 1, each closed by a line break; the second
    // form reads them through another data object.
    QString rodapeEmpresa() { return rodapeEmpresa(*this); }
    static QString rodapeEmpresa(TcustomDados &dados);

    // Schema version and its upgrade.
    int versaoBaseDeDados();
    void definirVersao(int versao);
    // False when the database cannot be used (newer than the program, or the
    // user refused the upgrade); the application is then asked to end.
    bool atualizarVersao();
    // Mends what earlier releases of this program left wrong in a database of the
    // current version; finds nothing to do the second time. Failures are left for
    // the next login.
    void repararDados();
    // Runs section [n] of the script (blank: "skema.sbh" beside the program), each
    // statement in a transaction of its own; with encadear goes on up to the
    // program's version. The number of statements that failed.
    int aplicarSchema(int versao, const QString &arquivo, bool encadear);
    bool executarSchema(const QString &sql);
    void ajustarGenerator(const QString &generator, const QString &tabela, const QString &coluna);
    // The columns the upgrade to 123 adds for the bank's payment of a charge.
    bool colunasDoPagamentoNoBanco();
    bool colunaExiste(const QString &tabela, const QString &coluna);
    // The same query on the given data object, whose open result it replaces.
    static bool colunaExiste(TcustomDados &dados, const QString &tabela, const QString &coluna);
    // The statements of one section of the script, as the upgrade runs them.
    static QStringList separarComandos(const QString &secao);

    // Settings: the database store while connected to a schema above 74, else and as
    // the fallback "Zelvarino.ini". A missing setting is empty.
    QString lerIni(const QString &secao, const QString &chave, bool doBanco = true);
    void gravarIni(const QString &secao, const QString &chave, bool noBanco, const QString &valor);
    // The two halves of gravarIni, for a caller whose database writes run in one
    // transaction: the file is written only once that is committed.
    void gravarIniNoBanco(const QString &secao, const QString &chave, const QString &valor);
    void gravarIniNoArquivo(const QString &secao, const QString &chave, bool noBanco, const QString &valor);
    void carregarIniDoBanco();
    // "Zelvarino.ini" beside the program.
    static QString arquivoIni();

    QString bancoConfigurado() const { return m_bancoConfigurado; }
    QString textoBanco() const { return m_textoBanco; }
    void setTextoBanco(const QString &texto) { m_textoBanco = texto; }
    QString arquivoBanco() const { return m_arquivoBanco; }
    void setArquivoBanco(const QString &arquivo) { m_arquivoBanco = arquivo; }
    QString prefixo() const { return m_prefixo; }
    void setPrefixo(const QString &prefixo) { m_prefixo = prefixo; }
    int versao() const { return m_versao; }
    void setVersao(int versao) { m_versao = versao; }
    QString administradora() const { return m_administradora; }
    const QStringList &cacheIni() const { return m_cacheIni; }
    // The connection parameters of the last login attempt, name=value.
    const QStringList &parametrosConexao() const { return m_parametros; }

    // The old-database step that moves the customers' additional fields into the
    // extra-data sheets belongs to the sheets; they install it. It answers the
    // operation's "msg_erro" (empty when it went well).
    using MigracaoCamposAdicionais = std::function<QString(TUsuario &)>;
    static void definirMigracaoCamposAdicionais(MigracaoCamposAdicionais migracao);

private:
    QString arquivoTrava(const QString &extensao) const;
    void lerDadosDaSessao();
    void registrarErroSchema(const QString &erro, const QString &sql);

    QStringList m_tabelas;
    QStringList m_generators;
    QString m_bancoConfigurado;
    QString m_textoBanco;
    QString m_arquivoBanco;
    QStringList m_bases;
    QString m_prefixo;
    int m_versao = 0;
    QString m_administradora;
    QStringList m_cacheIni;
    bool m_inserirPrimeiro = false;
    QStringList m_parametros;
};

// The local IPv4 address: the last address of the host name, empty when the name
// cannot be resolved.
QString GetLocalIP();

namespace ReDararoraraThread {
// The step after the schema changes; there is nothing left to do in it.
void finalizarAtualizacao();
}

// The base type under which reports receive the session object.
class TGenericoGlobalInfo
{
public:
    TGenericoGlobalInfo() = default;
    virtual ~TGenericoGlobalInfo();
    TGenericoGlobalInfo(const TGenericoGlobalInfo &) = delete;
    TGenericoGlobalInfo &operator=(const TGenericoGlobalInfo &) = delete;
};

// The session object nearly every window, report and domain class receives: the
// user, the current company, and one shared customer, charge and bank-account
// object, all on the user's connection; and the executable's file name.
class TGlobalInfo : public TGenericoGlobalInfo
{
public:
    // The session's own data objects. The domain layer makes them (foundation does
    // not know their classes): each typed pointer with its owner in donos.
    struct ObjetosDaSessao
    {
        TSacado *sacado = nullptr;
        TCobranca *cobranca = nullptr;
        TContaBanco *contaBanco = nullptr;
        std::vector<std::unique_ptr<TcustomDados>> donos;
    };
    using Fabrica = std::function<ObjetosDaSessao(ConexaoDados *)>;
    // Installed once by the domain layer; without it inicializar() leaves the three
    // objects null.
    static void definirFabrica(Fabrica fabrica);

    TGlobalInfo();
    ~TGlobalInfo() override;

    // Binds the session (user and company are the caller's) and makes its data
    // objects anew on the connection.
    void inicializar(ConexaoDados *conexao, TEmpresa *empresa, TUsuario *usuario);
    // The user's connection, or padrao without a user.
    ConexaoDados *conexao(ConexaoDados *padrao = nullptr) const;
    TUsuario *definirConexao(ConexaoDados *conexao);

    TUsuario *usuario() const { return m_usuario; }
    TEmpresa *empresa() const { return m_empresa; }
    TSacado *sacado() const { return m_objetos.sacado; }
    TCobranca *cobranca() const { return m_objetos.cobranca; }
    TContaBanco *contaBanco() const { return m_objetos.contaBanco; }
    QString executavel() const { return m_executavel; }

private:
    TUsuario *m_usuario = nullptr;
    TEmpresa *m_empresa = nullptr;
    ObjetosDaSessao m_objetos;
    QString m_executavel;
};

// The session of the running program, set by whoever starts it (the program's
// entry, or a test); null before that.
extern TGlobalInfo *globalInfo;
extern TUsuario *usuarioGlobal;
