#include "JanelasOnline.h"

#include "Assistente.h"
#include "CadContaBancaria.h"
#include "ConfProxy.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "Privacidade.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SegundaViaOnline.h"
#include "Segundaviaseusite.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "ServicosPrincipal.h"
#include "customDados.h"

#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>

namespace JanelasOnline {

namespace {

// The online actions see the main window's company selector.
class ServicosOnlineDaJanela final : public TServicosOnline
{
public:
    QString idEmpresaSelecionada() const override
    {
        return FormPrincipal ? FormPrincipal->idsEmpresas.value(FormPrincipal->empresaSelecionada())
                             : TServicosOnline::idEmpresaSelecionada();
    }
    QString md5PrimeiraEmpresa() const override
    {
        return FormPrincipal ? FormPrincipal->md5Empresas.value(0) : TServicosOnline::md5PrimeiraEmpresa();
    }
    QString md5EmpresaSelecionada() const override
    {
        return FormPrincipal ? FormPrincipal->md5Empresas.value(FormPrincipal->empresaSelecionada())
                             : TServicosOnline::md5EmpresaSelecionada();
    }
    QString apelidoEmpresaSelecionada() const override
    {
        return FormPrincipal && empresaGlobal ? empresaGlobal->apelidos.value(FormPrincipal->empresaSelecionada())
                                              : TServicosOnline::apelidoEmpresaSelecionada();
    }
    void recarregarEmpresas() override
    {
        if (FormPrincipal)
            ServicosPrincipal(*FormPrincipal).recarregarEmpresas();
    }
    void habilitarControles(bool habilitar) override
    {
        if (FormPrincipal)
            FormPrincipal->habilitarControles(habilitar);
    }
};

// True when the company keeps its online features; otherwise the box says why not.
bool onlineLiberado()
{
    if (!Principal::privacidadeAtivada())
        return true;
    Dialogs::error(Principal::TextoPrivacidade);
    return false;
}

// An online account's register, opened for a new account (idConta 0) or to edit one.
void abrirContaOnline(int idConta)
{
    if (!Principal::verificarPermissao(45)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    TFormCadContaBancaria cadastro(usuarioGlobal, FormPrincipal);
    if (idConta == 0) {
        cadastro.NewAccount(1);
        cadastro.cbGerarBoletos->setCurrentIndex(1);
    } else if (!cadastro.LoadAccount(1, idConta)) {
        return;
    }
    cadastro.exec();
}

// The account's example form on the online service, opened in the browser.
void abrirFormularioExemplo(int idConta)
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ST_MD5_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=") + QString::number(idConta));
    Principal::abrirEndereco(ServicoOnline::url(QStringLiteral("/boletoonline/exemplod.php?k="))
                             + TServicosOnline::instancia().md5PrimeiraEmpresa() + QStringLiteral("&c=")
                             + (d.Eof() ? QString() : d.AsStringAt(0)) + QStringLiteral("&Redirect=")
                             + Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link")));
}

// "Formulário exemplo" of an account's submenu.
void formularioExemplo(int idConta)
{
    if (!Principal::verificarPermissao(46)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    if (!onlineLiberado())
        return;
    abrirFormularioExemplo(idConta);
}

// The selected company's first online account (FL_GERARONLINE_CB 1), 0 when it has none.
int primeiraContaOnline(TFormPrincipal &principal)
{
    if (principal.empresaSelecionada() < 0)
        return 0;
    TContaBanco contas;
    TKxParams p = contas.listarContasGp(usuarioGlobal);
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), ServicosPrincipal(principal).idEmpresaSelecionada());
    p.SetParam(QStringLiteral("FL_GERARONLINE_CB"), QStringLiteral("1"));
    if (ResultadoJanela::falhou(contas.listarContas(p)))
        return 0;
    contas.First();
    return contas.Eof() ? 0 : contas.AsInteger(QStringLiteral("ID_CONTA_CB"));
}

void montarMenuContasOnline(QMenu *menu);

// Toolbar "Loja virtual": the example form of the company's first online account, or
// the first-run wizard on its web path while the company has none.
int abrirLojaVirtual(TFormPrincipal &principal)
{
    if (!onlineLiberado())
        return 0;
    if (!Principal::verificarPermissao(1)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return 0;
    }
    const bool comEmpresa = principal.empresaSelecionada() >= 0;
    int conta = comEmpresa ? primeiraContaOnline(principal) : 0;
    if (!comEmpresa || conta == 0) {
        ServicosPrincipal acoes(principal);
        TFormAssistente assistente(acoes, &principal);
        assistente.RbSite->click();
        if (comEmpresa)
            assistente.iniciarSite(); // at the bank-account step
        assistente.exec();
        if (!comEmpresa)
            conta = primeiraContaOnline(principal);
    }
    if (conta != 0)
        abrirFormularioExemplo(conta);
    if (QMenu *contas = principal.findChild<QMenu *>(QStringLiteral("ContasOnline")))
        montarMenuContasOnline(contas);
    return 1;
}

// "On-line" > "Boleto loja virtual" > "Contas bancárias": "Nova", then each online
// account with "Editar" and "Formulário exemplo"; rebuilt each time it opens, so an
// account saved meanwhile is there.
void montarMenuContasOnline(QMenu *menu)
{
    menu->clear();
    QAction *nova = menu->addAction(QStringLiteral("Nova"));
    nova->setObjectName(QStringLiteral("NovaContaOnline"));
    QObject::connect(nova, &QAction::triggered, [] { abrirContaOnline(0); });
    menu->addSeparator();
    try {
        TcustomDados contas;
        contas.OpenSql(QStringLiteral("SELECT * FROM CONTA_BANCO WHERE FL_GERARONLINE_CB=1 AND FL_DESATIVAR_CB=0"));
        for (; !contas.Eof(); contas.Next()) {
            const int id = contas.AsInteger(QStringLiteral("ID_CONTA_CB"));
            QMenu *conta = menu->addMenu(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
            QAction *editar = conta->addAction(QStringLiteral("Editar"));
            editar->setData(id);
            QObject::connect(editar, &QAction::triggered, [id] { abrirContaOnline(id); });
            QAction *exemplo = conta->addAction(QStringLiteral("Formulário exemplo"));
            exemplo->setData(id);
            QObject::connect(exemplo, &QAction::triggered, [id] { formularioExemplo(id); });
        }
    } catch (const KxError &) {
    }
}

} // namespace

void registrar()
{
    // the submenu goes under the menu of "O que é"
    if (FormPrincipal && FormPrincipal->acao(QStringLiteral("Oque1Click"))
        && !FormPrincipal->findChild<QMenu *>(QStringLiteral("ContasOnline"))) {
        if (auto *loja = qobject_cast<QMenu *>(FormPrincipal->acao(QStringLiteral("Oque1Click"))->parent())) {
            QMenu *contas = loja->addMenu(QStringLiteral("Contas bancárias"));
            contas->setObjectName(QStringLiteral("ContasOnline"));
            QObject::connect(contas, &QMenu::aboutToShow, contas, [contas] { montarMenuContasOnline(contas); });
        }
    }

    static ServicosOnlineDaJanela servicos;
    TServicosOnline::instalar(&servicos);
    const auto sincronizar = [](TFormPrincipal &principal) {
        SegundaViaOnline::Sincronizacaodeboletos(&principal);
        return 1;
    };
    TFormPrincipal::registrarJanela(QStringLiteral("Sincronizacao1Click"), sincronizar);
    TFormPrincipal::registrarJanela(QStringLiteral("SincronizacaoCompleta1Click"), sincronizar);
    TFormPrincipal::registrarJanela(QStringLiteral("AcessoAdministrativo1Click"), [](TFormPrincipal &principal) {
        SegundaViaOnline::AcessoAdministrativo(
            [&principal] { principal.abrirJanela(QStringLiteral("Configuracoes1Click")); }, &principal);
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("LojaVirtualClick"), abrirLojaVirtual);
    TFormPrincipal::registrarJanela(QStringLiteral("Privacidade1Click"), [](TFormPrincipal &principal) {
        if (!Principal::verificarPermissao(48)) {
            Dialogs::information(QStringLiteral("Acesso negado."));
            return 0;
        }
        TFormPrivacidade janela(&principal);
        return janela.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ComoAcessar2via1Click"), [](TFormPrincipal &principal) {
        if (!Principal::temAcesso(37)) {
            Dialogs::information(QStringLiteral("Acesso negado."));
            return 0;
        }
        if (!onlineLiberado())
            return 0;
        TFormSegundaviaseusite janela(&principal);
        return janela.exec();
    });
    // no menu item: the settings open it
    TFormPrincipal::registrarJanela(QStringLiteral("TFormConfProxy"), [](TFormPrincipal &principal) {
        if (!Principal::verificarPermissao(49)) {
            Dialogs::information(QStringLiteral("Acesso negado."));
            return 0;
        }
        TFormConfProxy janela(&principal);
        return janela.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("SegundaViaClick"), [](TFormPrincipal &principal) {
        if (!onlineLiberado())
            return 0;
        const QModelIndex atual = principal.ListViewBoletos->currentIndex();
        if (!atual.isValid() || atual.row() >= principal.dadosCobrancas().size()) {
            Dialogs::information(QStringLiteral("Selecione alguma cobrança. Para selecionar apenas clique sobre a "
                                                "cobrança."));
            return 0;
        }
        // the charge as stored now: another clerk may have moved it to another
        // customer, or deleted it, since the list was read
        const int idCobranca = principal.dadosCobrancas().at(atual.row()).idRecebimento;
        const std::optional<_TDado> gravada = TCobranca::lerGravada(nullptr, idCobranca);
        if (!gravada) {
            Dialogs::information(QStringLiteral("A cobrança #%1 não existe mais: foi excluída por outro usuário. "
                                                "Atualize a lista de cobranças.")
                                     .arg(idCobranca));
            return 0;
        }
        return SegundaViaOnline::abrirSegundaVia(*gravada) ? 1 : 0;
    });
}

} // namespace JanelasOnline
