#include "ServicosPrincipal.h"

#include "CadContaBancaria.h"
#include "CadEmpresas.h"
#include "CobrancaClass.h"
#include "Dialogs.h"
#include "ImpressaoPrincipal.h"
#include "KxUteis.h"
#include "ListaCobrancas.h"
#include "MarcacaoCobrancas.h"
#include "ModeloCobrancas.h"
#include "PrincipalUteis.h"
#include "MenuPrincipal.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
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

QStringList ServicosPrincipal::nomesEmpresas() const
{
    QStringList nomes;
    // the selector's last entry adds a company
    for (int i = 0; i + 1 < m_principal.CbEmpresas->count(); ++i)
        nomes << m_principal.CbEmpresas->itemText(i);
    return nomes;
}

QStringList ServicosPrincipal::idsEmpresas() const
{
    return m_principal.idsEmpresas.mid(0, nomesEmpresas().size());
}

QStringList ServicosPrincipal::cnpjsEmpresas() const
{
    return m_principal.cnpjsEmpresas.mid(0, nomesEmpresas().size());
}

int ServicosPrincipal::empresaAtual() const
{
    return m_principal.empresaSelecionada();
}

QList<CobrancaLiquidar> ServicosPrincipal::cobrancasMarcadas() const
{
    QList<CobrancaLiquidar> marcadas;
    const ModeloCobrancas *modelo = m_principal.modeloCobrancas;
    for (int linha : MarcacaoCobrancas::linhas(*modelo, m_principal.dadosCobrancas())) {
        const _TDado &d = m_principal.dadosCobrancas().at(linha);
        CobrancaLiquidar c;
        c.id = d.idRecebimento;
        c.nossoNumero = modelo->texto(linha, ListaCobrancas::ColNossoNumero);
        c.vencimento = d.vencimento;
        c.valorOriginal = modelo->texto(linha, ListaCobrancas::ColValorOriginal);
        c.cliente = modelo->texto(linha, ListaCobrancas::ColCliente);
        c.idSacado = modelo->texto(linha, ListaCobrancas::ColIdSacado).trimmed();
        c.observacao = modelo->texto(linha, ListaCobrancas::ColObservacao);
        c.formaPagamento = modelo->texto(linha, ListaCobrancas::ColFormaPagamento);
        marcadas << c;
    }
    return marcadas;
}

bool ServicosPrincipal::liquidarCobrancas(const PedidoLiquidacao &pedido, _TDado *ultima)
{
    return m_principal.liquidarCobrancas(pedido, ultima);
}

QString ServicosPrincipal::textoComposicao(const QString &idCobranca)
{
    // the same text the slips print, in the form the print-type dialog last chose
    return ImpressaoPrincipal::textoComposicao(idCobranca, m_principal.opcoesImpressao.modeloImpressao == 2);
}

void ServicosPrincipal::atualizarCobrancas()
{
    m_principal.executar(QStringLiteral("BTRecarregarClick"));
}
