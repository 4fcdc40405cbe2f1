#include "ServicosPrincipal.h"

#include "Dialogs.h"
#include "MenuPrincipal.h"
#include "Principal.h"
#include "SacadoClass.h"
#include "SelTipoCadSac.h"

#include <QComboBox>

namespace {

bool indisponivel()
{
    Dialogs::information(MenuPrincipal::Indisponivel);
    return false;
}

} // namespace

QString ServicosPrincipal::idEmpresaSelecionada() const
{
    return m_principal.idsEmpresas.value(m_principal.empresaSelecionada());
}

QString ServicosPrincipal::cnpjEmpresaSelecionada() const
{
    return m_principal.cnpjsEmpresas.value(m_principal.empresaSelecionada());
}

bool ServicosPrincipal::buscarSacadoPorCodigo(const QString &codigo, QString &idSacado)
{
    TSacado sacados;
    return sacados.buscarSacadoPorCodigo(codigo, idSacado);
}

bool ServicosPrincipal::cadastrarEmpresa()
{
    return indisponivel();
}

void ServicosPrincipal::recarregarEmpresas()
{
    m_principal.carregarEmpresas();
    m_principal.CbEmpresas->setCurrentIndex(m_principal.CbEmpresas->count() - 2);
    m_principal.CbEmpresasChange();
}

void ServicosPrincipal::reiniciarSessao()
{
    m_principal.reiniciarSessao();
}

bool ServicosPrincipal::cadastrarConta(bool)
{
    return indisponivel();
}

void ServicosPrincipal::escolherCadastroSacados()
{
    TFormSelTipoCadSac escolha(&m_principal);
    escolha.exec();
}

void ServicosPrincipal::abrirProdutosServicos()
{
    m_principal.abrirJanela(QStringLiteral("ProdutoseServicos1Click"));
}
