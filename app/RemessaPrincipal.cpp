#include "RemessaPrincipal.h"

#include "GerarRemessa.h"

namespace {

class RemessaPrincipal final : public IPrincipalRemessa
{
public:
    explicit RemessaPrincipal(const EmpresasRemessa &empresas) : m_empresas(empresas) {}
    QStringList nomesEmpresas() const override { return m_empresas.nomes; }
    QStringList idsEmpresas() const override { return m_empresas.ids; }
    QStringList cnpjsEmpresas() const override { return m_empresas.cnpjs; }
    int empresaAtual() const override { return m_empresas.atual; }
    void remessaFechada() override {}

private:
    EmpresasRemessa m_empresas;
};

} // namespace

void abrirGeracaoRemessa(const EmpresasRemessa &empresas, QWidget *parent)
{
    RemessaPrincipal principal(empresas);
    TFormGerarRemessa::abrir(principal, parent);
}
