// The main window's session: the first activation, the login loop, the restart
// after a logout, and the company selector that makes a company current.

#include "Principal.h"

#include "AppExit.h"
#include "CarregamentoPrincipal.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "KxParams.h"
#include "Login.h"
#include "MenuPrincipal.h"
#include "PrincipalArquivos.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SessaoDominio.h"
#include "customDados.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

void TFormPrincipal::FormActivate()
{
    if (m_encerrando)
        return;
    if (m_ativado) {
        aoAtivar();
        return;
    }
    m_ativado = true;
    if (!fazerLogin()) {
        // a login that failed half-way leaves nothing to ask about at closing
        m_usuario->desconectar();
        close();
        return;
    }
    carregarAposLogin(true);
    aoAtivar();
}

void TFormPrincipal::carregarAposLogin(bool comPasso3)
{
    Carregamento carregando(this, QStringLiteral("Carregando ..."), QStringLiteral("Aguarde enquanto carrega..."), 4);
    // what was loaded is shown even when a step failed
    try {
        carregando.posicao(0);
        try {
            carregarGrupos();
        } catch (const std::exception &) {
            // the list shows every group then
        }
        carregando.posicao(1);
        carregarEmpresas();
        carregando.posicao(2);
        if (comPasso3)
            carregando.posicao(3);
        // the company made current loads its charges; without one the list empties
        if (CbEmpresas->count() >= 2) {
            CbEmpresas->setCurrentIndex(0);
            CbEmpresasChange();
        } else {
            carregarCobrancas();
        }
    } catch (const std::exception &) {
        m_carregandoCobrancas = false;
    }
    carregando.posicao(4);
    Timer3->start();
    habilitarControles(true);
}

bool TFormPrincipal::fazerLogin()
{
    for (;;) {
        if (Principal::bancoConectado())
            return true;
        // The login may ask the program to end (a database newer than the program,
        // a user who may not upgrade it): no further window comes up then.
        if (AppExit::terminationRequested())
            return false;
        TFormLogin login(Principal::obterGlobalInfo(), this);
        if (login.exec() != QDialog::Accepted)
            return false;
        raise();
        QString chave = login.empresaEscolhida();
        if (chave.trimmed() == TFormLogin::EntradaNovaEmpresa) {
            m_usuario->listarBasesDeDados();
            chave = TUsuario::NovaEmpresa;
        }
        QString mensagem;
        try {
            mensagem = m_usuario->efetuarLogin(login.usuarioDigitado(), login.senhaDigitada(), chave);
        } catch (const KxError &e) {
            mensagem = e.message();
        }
        if (AppExit::terminationRequested())
            return false;
        if (!mensagem.isEmpty()) {
            Dialogs::error(mensagem);
            continue;
        }
        break;
    }

    try {
        if (!m_empresa->baseDeDadosValida()) {
            Dialogs::error(QStringLiteral("Este banco de dados não é válido para o ReDararorara\r\n"
                                          "inicie o software com o banco de dados correto."));
            m_usuario->desconectar();
            AppExit::terminateApplication();
            return false;
        }
        m_empresa->carregarEmpresa(1);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    if (m_empresa->cgc.isEmpty())
        executar(QStringLiteral("Assistente1Click"));

    try {
        TKxParams params = m_empresa->lerConfiguracaoGp(m_usuario.get());
        params.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("fecharmes.anterior.a"));
        const QString fechamento =
            Principal::valorDaLista(QStringLiteral("Conf"), m_empresa->lerConfiguracao(params.CheckParams()));
        if (!fechamento.trimmed().isEmpty())
            definirStatus(1, QStringLiteral("Fechamento: ") + fechamento);
    } catch (const KxError &) {
    }
    return true;
}

void TFormPrincipal::reiniciarSessao()
{
    m_usuario->desconectar();
    limparListaCobrancas();
    EdSacado->clear();
    limparSacado();
    texto6.clear();
    CbEmpresas->clear();
    idsEmpresas.clear();
    md5Empresas.clear();
    cnpjsEmpresas.clear();
    // the session object is bound to the new objects at once: the login reads it
    ConexaoDados *conexao = m_usuario->conexao();
    m_usuario = std::make_unique<TUsuario>(conexao);
    m_dados = std::make_unique<TKxBDados>(conexao);
    m_empresa = std::make_unique<TEmpresa>(m_usuario->conexao());
    ligarSessao();
    if (!fazerLogin()) {
        m_usuario->desconectar();
        close();
        return;
    }
    carregarAposLogin(false);
}

void TFormPrincipal::Contabancria1Click()
{
    if (!Principal::temAcesso(3)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    if (CbEmpresas->count() < 2) {
        Dialogs::information(MenuPrincipal::SemEmpresa);
        return;
    }
    abrirJanela(QStringLiteral("Contabancria1Click"));
    renomearBanco();
}

void TFormPrincipal::Empresa1Click()
{
    // without a company the entry registers the first one, as the wizard does
    if (CbEmpresas->count() <= 1) {
        abrirJanela(QStringLiteral("NovaEmpresa"));
        return;
    }
    if (!Principal::temAcesso(1)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    if (abrirJanela(QStringLiteral("Empresa1Click")) != 1)
        return;
    carregarEmpresas();
    CbEmpresas->setCurrentIndex(0);
    CbEmpresasChange();
}

// Companies -----------------------------------------------------------------

int TFormPrincipal::empresaSelecionada() const
{
    const int i = CbEmpresas->currentIndex();
    return i >= 0 && i < CbEmpresas->count() - 1 ? i : -1;
}

void TFormPrincipal::carregarEmpresas()
{
    CbEmpresas->clear();
    idsEmpresas.clear();
    md5Empresas.clear();
    cnpjsEmpresas.clear();
    const EntradasEmpresas entradas = EntradasEmpresas::carregar(*m_empresa);
    if (!entradas.enderecoCedente.isEmpty()) {
        enderecoCedente = entradas.enderecoCedente;
        Principal::definirEnderecoEmpresa(enderecoCedente);
    }
    {
        const QSignalBlocker bloqueio(CbEmpresas);
        CbEmpresas->addItems(entradas.nomes);
    }
    idsEmpresas = entradas.ids;
    md5Empresas = entradas.md5s;
    cnpjsEmpresas = entradas.cnpjs;
    m_contaBanco = std::make_unique<TContaBanco>(m_usuario->conexao());
    contaBancoGlobal = m_contaBanco.get();
    // a company entered anew lists all its charges, whatever type the last one was filtered by
    cbOnline->setCurrentIndex(0);
    {
        const QSignalBlocker bloqueio(CbEmpresas);
        CbEmpresas->setCurrentIndex(CbEmpresas->count() - 2);
    }
    m_sessao->inicializar(m_usuario->conexao(), m_empresa.get(), m_usuario.get());
}

void TFormPrincipal::CbEmpresasChange()
{
    const int i = empresaSelecionada();
    if (i < 0)
        return;
    tornarEmpresaAtual(*m_empresa, idsEmpresas.at(i));
    cobrancas.indiceCobrancas = 0;
    atualizarTitulo();
    // the list shows the charges under the company now current
    recarregar();
    PrincipalArquivos::RenomeacaoBanco renomeacao(*m_usuario, cnpjsEmpresas.at(i));
    if (!renomeacao.necessaria())
        return;
    if (renomeacao.trocar() == PrincipalArquivos::RenomeacaoBanco::Resultado::Renomeado) {
        Timer3->start();
        return;
    }
    Dialogs::error(renomeacao.mensagemErro());
    encerrarPrograma();
}

void TFormPrincipal::renomearBanco()
{
    const int i = empresaSelecionada();
    if (CbEmpresas->count() <= 1 || i < 0)
        return;
    PrincipalArquivos::RenomeacaoBanco renomeacao(*m_usuario, cnpjsEmpresas.at(i));
    if (renomeacao.renomear() == PrincipalArquivos::RenomeacaoBanco::Resultado::Renomeado)
        Timer3->start();
}
