/*
 * Drives the first-run wizard's steps without a window. escolher() or iniciarSite() picks a path,
 * proximo() runs the current step of that path through the AcoesAssistente callbacks and marks its
 * bullet, and voltar() steps back and clears the bullet just left. m_etapa counts the steps done
 * on the path shown, and marcadores() gives the window that path's bullets.
 */
#include "EtapasAssistente.h"

#include "ConexaoDados.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxBDados.h"

AcoesAssistente::~AcoesAssistente() = default;

EtapasAssistente::EtapasAssistente(AcoesAssistente &acoes) : m_acoes(acoes)
{
}

const QList<bool> &EtapasAssistente::marcadores() const
{
    static const QList<bool> nenhum;
    switch (m_caminho) {
    case Caminho::Software: return m_software;
    case Caminho::Site: return m_site;
    case Caminho::Inicio: break;
    }
    return nenhum;
}

void EtapasAssistente::escolher(int item)
{
    if (item == 0)
        m_caminho = Caminho::Site;
    else if (item == 1)
        m_caminho = Caminho::Software;
}

void EtapasAssistente::iniciarSite()
{
    m_caminho = Caminho::Site;
    m_etapa = 1;
    m_site[SiteEmpresa] = true;
}

EtapasAssistente::Resultado EtapasAssistente::proximo()
{
    switch (m_caminho) {
    case Caminho::Software: return proximoSoftware();
    case Caminho::Site: return proximoSite();
    case Caminho::Inicio: break;
    }
    // On the start panel Próximo does nothing until a path is chosen.
    return Continua;
}

bool EtapasAssistente::cadastrarEmpresa(QList<bool> &marcas)
{
    if (!m_acoes.cadastrarEmpresa())
        return false;
    m_acoes.recarregarEmpresas();
    // Index 0 is the company bullet on both paths (SwEmpresa and SiteEmpresa).
    marcas[0] = true;
    m_etapa = 1;
    return true;
}

bool EtapasAssistente::somenteAdministrador()
{
    return ConexaoDados::compartilhada().usuario().trimmed().toUpper() != QLatin1String("SYSDBA");
}

int EtapasAssistente::contarSacados() const
{
    TKxBDados dados;
    try {
        dados.OpenSimple(ContarSacados);
        return dados.AsInteger(QStringLiteral("CONT"));
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return 0;
    }
}

EtapasAssistente::Resultado EtapasAssistente::proximoSoftware()
{
    if (m_etapa == 0) {
        // Only the database administrator may register a company.
        if (somenteAdministrador()) {
            if (Dialogs::confirm(PerguntaAdministrador))
                m_acoes.reiniciarSessao();
            return Continua;
        }
        cadastrarEmpresa(m_software);
        return Continua;
    }
    // The steps fall through, so one click can pass several: a saved account goes straight on to
    // the customer choice, which holds while the customer count is below 1.
    if (m_etapa == 1) {
        if (!m_acoes.cadastrarConta(false))
            return Continua;
        m_software[SwConta] = true;
        m_etapa = 2;
    }
    if (m_etapa == 2) {
        m_acoes.escolherCadastroSacados();
        if (contarSacados() < 1)
            return Continua;
        m_software[SwClientes] = true;
        m_etapa = 3;
    }
    if (m_etapa == 3) {
        m_acoes.abrirProdutosServicos();
        m_software[SwProdutos] = true;
        m_etapa = 4;
        return Continua;
    }
    return SoftwareConcluido;
}

EtapasAssistente::Resultado EtapasAssistente::proximoSite()
{
    switch (m_etapa) {
    case 0:
        cadastrarEmpresa(m_site);
        return Continua;
    case 1:
        // Repeats the account register while the clerk asks for another; a cancelled register
        // leaves the step at 1, keeping any account already marked.
        for (;;) {
            if (!m_acoes.cadastrarConta(true))
                return Continua;
            m_site[SiteConta] = true;
            if (!Dialogs::confirm(PerguntaOutraConta, TituloPrograma))
                break;
        }
        m_etapa = 2;
        return Continua;
    case 2:
        m_site[SiteBoletos] = true;
        m_etapa = 3;
        return Continua;
    default:
        return SiteConcluido;
    }
}

void EtapasAssistente::voltar()
{
    if (m_caminho == Caminho::Inicio)
        return;
    if (m_etapa == 0) {
        m_caminho = Caminho::Inicio;
        return;
    }
    if (m_etapa == 1)
        return;
    // The bullet of the last step done, by the step now left.
    if (m_caminho == Caminho::Software) {
        static const int desfeito[] = {0, 0, SwConta, SwClientes, SwProdutos};
        // For example, at software step 3 the clients bullet is cleared and the step becomes 2;
        // qMin keeps steps beyond the table on its last entry.
        m_software[desfeito[qMin(m_etapa, 4)]] = false;
    } else {
        static const int desfeito[] = {0, 0, SiteConta, SiteBoletos};
        m_site[desfeito[qMin(m_etapa, 3)]] = false;
    }
    --m_etapa;
}
