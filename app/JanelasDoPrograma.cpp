#include "JanelasDoPrograma.h"

#include "ArqRetorno.h"
#include "Assistente.h"
#include "CadCentroCusto.h"
#include "CadPlanoContas.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ImportarCobrancas.h"
#include "MenuPrincipal.h"
#include "Principal.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "ServicosJanelaPrincipal.h"
#include "customDados.h"

#include <QComboBox>
#include <QPointer>
#include <limits>

namespace JanelasDoPrograma {

namespace {

// What the opened windows ask of the main window, over its company selector.
class ServicosPrincipal final : public TServicosJanelaPrincipal, public AcoesAssistente
{
public:
    explicit ServicosPrincipal(TFormPrincipal &principal) : m_principal(principal) {}

    QString idEmpresaSelecionada() const override
    {
        return m_principal.idsEmpresas.value(m_principal.empresaSelecionada());
    }
    QString cnpjEmpresaSelecionada() const override
    {
        return m_principal.cnpjsEmpresas.value(m_principal.empresaSelecionada());
    }

    // An active customer by its identifier, then by its id; nothing is shown.
    bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado) override
    {
        QString texto = codigo.trimmed();
        bool numero = false;
        const qlonglong valor = texto.toLongLong(&numero);
        if (numero && valor > 0)
            texto = QString::number(valor);
        if (texto.isEmpty())
            return false;
        const QString ativo = QStringLiteral(" AND (DT_DESATIVACAO_SAC IS NULL OR DT_DESATIVACAO_SAC >= '%1')")
                                  .arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_SINCRO_SAC = '%1'")
                      .arg(QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")))
                  + ativo);
        if (d.Eof() && numero && valor > 0 && valor <= std::numeric_limits<int>::max())
            d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ID_SACADO_SAC = %1").arg(valor) + ativo);
        if (d.Eof())
            return false;
        idSacado = d.AsString(QStringLiteral("ID_SACADO_SAC"));
        return true;
    }

    // The registers the wizard walks through that do not exist yet say so.
    bool cadastrarEmpresa() override { return indisponivel(); }
    void recarregarEmpresas() override
    {
        m_principal.carregarEmpresas();
        m_principal.CbEmpresas->setCurrentIndex(m_principal.CbEmpresas->count() - 2);
        m_principal.CbEmpresasChange();
    }
    void reiniciarSessao() override { m_principal.reiniciarSessao(); }
    bool cadastrarConta(bool) override { return indisponivel(); }
    void escolherCadastroSacados() override { indisponivel(); }
    void abrirProdutosServicos() override { m_principal.abrirJanela(QStringLiteral("ProdutoseServicos1Click")); }

private:
    static bool indisponivel()
    {
        Dialogs::information(MenuPrincipal::Indisponivel);
        return false;
    }

    TFormPrincipal &m_principal;
};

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

template<typename Janela>
int abrirComServicos(TFormPrincipal &principal)
{
    ServicosPrincipal servicos(principal);
    Janela janela(servicos, &principal);
    return janela.exec();
}

} // namespace

void registrar()
{
    TFormPrincipal::registrarJanela(QStringLiteral("Assistente1Click"), [](TFormPrincipal &principal) {
        ServicosPrincipal acoes(principal);
        TFormAssistente assistente(acoes, &principal);
        return assistente.exec();
    });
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
    TFormPrincipal::registrarJanela(QStringLiteral("ArqRetornoClick"), abrirComServicos<TFormArqRetorno>);
    TFormPrincipal::registrarJanela(QStringLiteral("ImportarCobrancas1Click"),
                                    abrirComServicos<TFormImportarCobrancas>);
}

} // namespace JanelasDoPrograma
