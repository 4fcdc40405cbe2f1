#include "ServicosPrincipal.h"

#include "CadContaBancaria.h"
#include "CadEmpresas.h"
#include "Principal.h"
#include "SacadoClass.h"
#include "ReDararoraraThread.h"
#include "dadosSeguranca.h"
#include "SelTipoCadSac.h"

#include <QComboBox>
#include <QDialog>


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
    TFormCadEmpresas cadastro(usuarioGlobal, &m_principal);
    cadastro.novaEmpresa();
    return cadastro.exec() == QDialog::Accepted;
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

bool ServicosPrincipal::cadastrarConta(bool online)
{
    // this program's path: the first company of the list; the web path: company 1
    const int idEmpresa = online ? 1 : m_principal.idsEmpresas.value(0).toInt();
    TFormCadContaBancaria cadastro(usuarioGlobal, &m_principal);
    cadastro.NewAccount(idEmpresa);
    if (online)
        cadastro.cbGerarBoletos->setCurrentIndex(1);
    return cadastro.exec() == QDialog::Accepted;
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
