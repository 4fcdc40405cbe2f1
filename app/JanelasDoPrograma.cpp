#include "JanelasDoPrograma.h"

#include "AlteraProxNumBoleto.h"
#include "Balancete.h"
#include "KxXMLUteis.h"
#include "SelecionarContaBanco.h"
#include "ArqRetorno.h"
#include "Assistente.h"
#include "CadCentroCusto.h"
#include "CadEmpresas.h"
#include "CadPlanoContas.h"
#include "ContaBancaria.h"
#include "Errors.h"
#include "FechamentoMes.h"
#include "ImpressaoBoletos.h"
#include "ImportarCobrancas.h"
#include "Marcadores.h"
#include "Principal.h"
#include "ProdServ.h"
#include "RelClientes.h"
#include "Sacado.h"
#include "SelSacado.h"
#include "planilha.h"
#include "ReDararoraraThread.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "SelTipoImpressao.h"
#include "SelecionarRel.h"
#include "ServicosPrincipal.h"
#include "TesourariaClass.h"
#include "TipoOcorrencia.h"

#include <QPointer>

namespace JanelasDoPrograma {

namespace {

// The pickers the main window keeps between openings; freed with it.
QPointer<TFormSelImposto> impostos;
QPointer<TFormSelFornecedor> fornecedores;

int abrirImpostos(TFormPrincipal &principal)
{
    if (!impostos)
        impostos = new TFormSelImposto(&principal);
    return impostos->carregarImpostos() ? impostos->exec() : 0;
}

int abrirFornecedores(TFormPrincipal &principal)
{
    if (!fornecedores)
        fornecedores = new TFormSelFornecedor(&principal);
    if (!fornecedores->pesquisarFornecedores()) {
        delete fornecedores;
        return 0;
    }
    // shown as the register, not to choose one
    fornecedores->modoSelecao = false;
    return fornecedores->exec();
}

// The selected company's accounts.
int abrirContas(TFormPrincipal &principal)
{
    TFormContaBancaria contas(usuarioGlobal, &principal);
    contas.listarContas(ServicosPrincipal(principal).idEmpresaSelecionada().toInt());
    return contas.exec();
}

// The selected company's register; OK (1) makes the main window reload its companies.
int abrirEmpresa(TFormPrincipal &principal)
{
    TFormCadEmpresas cadastro(usuarioGlobal, &principal);
    cadastro.carregarEmpresa(ServicosPrincipal(principal).idEmpresaSelecionada().toInt());
    return cadastro.exec() == QDialog::Accepted ? 1 : 0;
}

// Modal windows that need only their parent.
template<typename Janela>
int abrirModal(TFormPrincipal &principal)
{
    Janela janela(&principal);
    return janela.exec();
}

template<typename Janela>
int abrirComServicos(TFormPrincipal &principal)
{
    ServicosPrincipal servicos(principal);
    Janela janela(servicos, &principal);
    return janela.exec();
}

// The customer pickers opened meanwhile share the main window's recent searches.
struct BuscasRecentes
{
    explicit BuscasRecentes(TFormPrincipal &principal) { TFormSelSacado::definirListaBuscas(&principal.listaBuscas); }
    ~BuscasRecentes() { TFormSelSacado::definirListaBuscas(nullptr); }
};

// The treasury's consistency test that runs before the closing date moves.
QStringList testeNivel1(const QDate &inicio, const QDate &fim)
{
    TTesourariaClass tesouraria;
    TKxParams params = tesouraria.testeNivel1Gp(usuarioGlobal);
    params.SetParam(QStringLiteral("DATA_INICIO"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    params.SetParam(QStringLiteral("DATA_FIM"), fim.toString(QStringLiteral("dd/MM/yyyy")));
    return tesouraria.testeNivel1(params.CheckParams());
}

// The main window's slip print job as the bank-account register drives it.
class ImpressaoDaJanela : public TImpressaoBoletos
{
public:
    bool iniciarImpressao(bool semDialogo) override
    {
        return FormPrincipal && FormPrincipal->iniciarImpressao(semDialogo);
    }
    // A charge the bank's rules cannot number is left as it was; the others go on.
    void adicionarBoleto(int idCobranca) override
    {
        if (!FormPrincipal)
            return;
        try {
            FormPrincipal->adicionarBoleto(QString::number(idCobranca));
        } catch (const KxError &) {
        }
    }
    void finalizarImpressao() override
    {
        if (FormPrincipal)
            FormPrincipal->finalizarImpressao();
    }
};

int abrirSelTipoImpressao(TFormPrincipal &principal)
{
    TFormSelTipoImpressao dialogo(principal.opcoesImpressao, &principal);
    return dialogo.exec() == QDialog::Accepted ? 1 : 2;
}

// The report selector's pickers and e-mail queue live above the reports library.
void instalarSeletoresRelatorio()
{
    TFormSelecionarRel::Seletores &s = TFormSelecionarRel::seletores();
    s.contaBancaria = [](QWidget *pai, const QString &id) -> std::optional<std::pair<QString, QString>> {
        TFormSelecionarContaBanco seletor(pai);
        seletor.carregarContas();
        if (!id.isEmpty() && id != QLatin1String("-1"))
            seletor.selecionarConta(id.toInt());
        if (seletor.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{seletor.idContaSelecionada(), seletor.descricaoContaSelecionada()};
    };
    s.descricaoConta = [](const QString &id) {
        TFormSelecionarContaBanco seletor;
        seletor.carregarContas();
        seletor.selecionarConta(id.toInt());
        return seletor.idContaSelecionada() == id.trimmed() ? seletor.descricaoContaSelecionada() : QString();
    };
    s.sacados = [](QWidget *pai, const QString &ids) { return TFormSelSacado::selecionarSacados(pai, ids); };
    s.tipoOcorrencia = [](QWidget *pai) -> std::optional<std::pair<QString, QString>> {
        TFormSelecionarTipoOcorrencia seletor(pai);
        if (seletor.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{seletor.idSelecionado(), seletor.descricaoSelecionada()};
    };
    s.enviarEmail = [](const QString &para, const QString &copia, const QString &assunto, const QString &html) {
        KxXMLUteis::enfileirarEmailHtml(QString(), para, assunto, KxXMLUteis::lerNomeRemetente(), copia, QString(), html,
                                        QString());
        KxXMLUteis::executarEnvioEmails();
    };
}

} // namespace

void registrar()
{
    static ImpressaoDaJanela impressao;
    TImpressaoBoletos::instalar(&impressao);
    TFormPrincipal::registrarJanela(QStringLiteral("TFormSelTipoImpressao"), abrirSelTipoImpressao);
    TFormSelTipoImpressao::abrirConfiguracoes = [] {
        if (FormPrincipal)
            FormPrincipal->abrirJanela(QStringLiteral("Configuracoes1Click"));
    };
    TFormPrincipal::registrarJanela(QStringLiteral("Assistente1Click"), [](TFormPrincipal &principal) {
        ServicosPrincipal acoes(principal);
        TFormAssistente assistente(acoes, &principal);
        return assistente.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("Clientes1Click"), [](TFormPrincipal &principal) {
        const BuscasRecentes buscas(principal);
        int resultado = 0;
        {
            TFormSacado clientes(&principal);
            resultado = clientes.exec();
        }
        // the groups may have changed
        principal.carregarGrupos();
        return resultado;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("selecionarClienteFiltro"), [](TFormPrincipal &principal) {
        const BuscasRecentes buscas(principal);
        return TFormSelSacado::selecionarSacado(principal, &principal, QString(), true) ? 1 : 0;
    });
    // a sheet's "Imprimir" runs its report through the report engine
    TformPlanilha::definirRelatorio(imprimirRelatorioClientes);
    TFormPrincipal::registrarJanela(QStringLiteral("Contabancria1Click"), abrirContas);
    TFormPrincipal::registrarJanela(QStringLiteral("Empresa1Click"), abrirEmpresa);
    TFormPrincipal::registrarJanela(QStringLiteral("Imposto1Click"), abrirImpostos);
    TFormPrincipal::registrarJanela(QStringLiteral("Fornecedor1Click"), abrirFornecedores);
    TFormPrincipal::registrarJanela(QStringLiteral("PlanodeContas1Click"), [](TFormPrincipal &principal) {
        TFormCadPlanoContas::abrir(&principal);
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("CentrodeCusto1Click"), [](TFormPrincipal &principal) {
        TFormCadCentroCusto::abrir(&principal);
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ProdutoseServicos1Click"), [](TFormPrincipal &principal) {
        TFormProdServ produtos(&principal);
        return produtos.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ArqRetornoClick"), abrirComServicos<TFormArqRetorno>);
    TFormPrincipal::registrarJanela(QStringLiteral("ImportarCobrancas1Click"),
                                    abrirComServicos<TFormImportarCobrancas>);
    TFormPrincipal::registrarJanela(QStringLiteral("Marcadores1Click"), abrirModal<TFormMarcadores>);
    TFormPrincipal::registrarJanela(QStringLiteral("TiposdeOcorrencia1Click"), abrirModal<TFormTipoOcorrencia>);
    TFormPrincipal::registrarJanela(QStringLiteral("Alterarproxnmerodeboleto1Click"),
                                    abrirModal<TFormAlteraProxNumBoleto>);
    TFormPrincipal::registrarJanela(QStringLiteral("RelatoriosXML1Click"), [](TFormPrincipal &principal) {
        TFormSelecionarRel selecionar(globalInfo, &principal);
        return selecionar.exibirComSelecao(QString(), QDate()) ? 1 : 0;
    });
    instalarSeletoresRelatorio();
    const std::pair<const char *, QString> prestacoes[] = {
        {"PrestacaoContas1Click", QStringLiteral("Prestação de Contas")},
        {"PrestacaoContasResumida1Click", QStringLiteral("P.C. Resumida")},
        {"PrestacaoContasAnual1Click", QStringLiteral("P.C. Anual")},
        {"PrestacaoContasBoleto1Click", QStringLiteral("P.C. Boleto")}};
    for (const auto &[acao, selecao] : prestacoes)
        TFormPrincipal::registrarJanela(QLatin1String(acao), [selecao](TFormPrincipal &principal) {
            TFormSelecionarRel selecionar(globalInfo, &principal);
            return selecionar.exibirComSelecao(selecao, QDate()) ? 1 : 0;
        });
    TFormPrincipal::registrarJanela(QStringLiteral("Balancete1Click"), [](TFormPrincipal &principal) {
        TFormBalancete balancete(&principal);
        return balancete.exec();
    });
    FechamentoMes::registrarTesteNivel1(testeNivel1);
}

} // namespace JanelasDoPrograma
