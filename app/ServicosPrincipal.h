#pragma once

#include "EtapasAssistente.h"
#include "GerarRemessa.h"
#include "LiquidarBoletos.h"
#include "ServicosJanelaPrincipal.h"

class TFormPrincipal;

// What the opened windows ask of the main window, over its company selector.
class ServicosPrincipal final : public TServicosJanelaPrincipal,
                                public AcoesAssistente,
                                public IPrincipalLiquidacao,
                                public IPrincipalRemessa
{
public:
    explicit ServicosPrincipal(TFormPrincipal &principal) : m_principal(principal) {}

    QString idEmpresaSelecionada() const override;
    QString cnpjEmpresaSelecionada() const override;
    // An active customer by its identifier, then by its id; nothing is shown.
    bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado) override;

    // The registers the wizard walks through; the customer chooser says that it is
    // not there yet until the customer windows register it.
    bool cadastrarEmpresa() override;
    void recarregarEmpresas() override;
    void reiniciarSessao() override;
    bool cadastrarConta(bool online) override;
    void escolherCadastroSacados() override;
    void abrirProdutosServicos() override;

    // The company selector as the remittance dialog sees it.
    QStringList nomesEmpresas() const override;
    QStringList idsEmpresas() const override;
    QStringList cnpjsEmpresas() const override;
    int empresaAtual() const override;
    void remessaFechada() override {}

    // The settlement dialog's view of the marked charges.
    QList<CobrancaLiquidar> cobrancasMarcadas() const override;
    bool liquidarCobrancas(const PedidoLiquidacao &pedido, _TDado *ultima) override;
    QString textoComposicao(const QString &idCobranca) override;
    void atualizarCobrancas() override;

private:
    TFormPrincipal &m_principal;
};
