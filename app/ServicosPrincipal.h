#pragma once

#include "EtapasAssistente.h"
#include "ServicosJanelaPrincipal.h"

class TFormPrincipal;

// What the opened windows ask of the main window, over its company selector.
class ServicosPrincipal final : public TServicosJanelaPrincipal, public AcoesAssistente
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

private:
    TFormPrincipal &m_principal;
};
