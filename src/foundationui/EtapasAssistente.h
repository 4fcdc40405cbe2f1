#pragma once

#include <QList>
#include <QString>

// What the first-run wizard asks of its opener: the register windows of the other
// modules and the main window's session. The wizard itself writes nothing.
class AcoesAssistente
{
public:
    virtual ~AcoesAssistente();
    // The company register prepared for a new company; true when it ended with OK.
    virtual bool cadastrarEmpresa() = 0;
    // After a new company: reload the companies and select the next-to-last entry
    // of the company selector.
    virtual void recarregarEmpresas() = 0;
    // The main window's new login.
    virtual void reiniciarSessao() = 0;
    // The bank-account register prepared for a new account; true when it ended with
    // OK. Without online it is for the first company of the company list; with it
    // for company 1, with "Gerar on-line" chosen.
    virtual bool cadastrarConta(bool online) = 0;
    // The choice of how to register customers.
    virtual void escolherCadastroSacados() = 0;
    // The products and services window.
    virtual void abrirProdutosServicos() = 0;
};

// The steps of the first-run wizard, apart from its window: which path is shown,
// the step reached and which bullets are done.
class EtapasAssistente
{
public:
    // The panel shown: the start, this program's path or the web site's path.
    enum class Caminho { Inicio, Software, Site };
    // How the wizard ended (the window's result); Continua while it goes on.
    enum Resultado { Continua = 0, Cancelado = 2, SoftwareConcluido = 101, SiteConcluido = 201 };

    // Bullets of this program's path, in the order of the panel.
    enum MarcadorSoftware { SwEmpresa, SwConta, SwClientes, SwBoletos, SwProdutos, SwTotal };
    // Bullets of the web path.
    enum MarcadorSite { SiteEmpresa, SiteConta, SiteBoletos, SiteTotal };

    static inline const QString PerguntaAdministrador = QStringLiteral(
        "Somente o administrador pode cadastrar uma empresa, deseja logar-se como administrador agora?");
    static inline const QString PerguntaOutraConta = QStringLiteral("Deseja cadastrar outra conta-bancária?");
    static inline const QString TituloPrograma = QStringLiteral("ReDararorara");
    static inline const QString ContarSacados = QStringLiteral("SELECT COUNT(*) AS CONT FROM SACADO");

    explicit EtapasAssistente(AcoesAssistente &acoes);

    // True when the connection's user is not the database administrator, who alone
    // may register a company.
    static bool somenteAdministrador();

    Caminho caminho() const { return m_caminho; }
    int etapa() const { return m_etapa; }
    // Whether a bullet of the path shown is done.
    bool marcado(int marcador) const { return marcadores().value(marcador); }

    // The start panel's choice: 0 the web site or shop, 1 this program.
    void escolher(int item);
    // The web path at step 1 with the company done (the online-shop action).
    void iniciarSite();
    // "&Próximo >>" of the path shown; the wizard's end or Continua.
    Resultado proximo();
    // "<< &Voltar" of the path shown.
    void voltar();

private:
    Resultado proximoSoftware();
    Resultado proximoSite();
    bool cadastrarEmpresa(QList<bool> &marcas);
    int contarSacados() const;
    const QList<bool> &marcadores() const;

    AcoesAssistente &m_acoes;
    Caminho m_caminho = Caminho::Inicio;
    int m_etapa = 0;
    QList<bool> m_software = QList<bool>(SwTotal, false);
    QList<bool> m_site = QList<bool>(SiteTotal, false);
};
