/*
 * Lists products and services in a checkable list each time the window shows, checking the ids
 * preset in idsSelecionados. The checked ids go back to idsSelecionados when the list reports a
 * selection.
 */
#include "SelecionarProdServ.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "PrincipalUteis.h"
#include "ResultadoJanela.h"

#include <QGroupBox>

TFormSelecionarProdServ::TFormSelecionarProdServ(TDadosSeguranca *usuario, QWidget *parent)
    : TListaMarcavel(QStringLiteral("Marcar/Desmarcar todos."), parent), m_usuario(usuario)
{
    setWindowTitle(QStringLiteral("Selecionar Produtos/Serviços"));
}

void TFormSelecionarProdServ::showEvent(QShowEvent *evento)
{
    // Loading here rather than in the constructor lets the caller preset idsSelecionados after
    // construction.
    carregar();
    TListaMarcavel::showEvent(evento);
}

void TFormSelecionarProdServ::carregar()
{
    limpar();
    TCobranca produtos;
    // If the query fails, an error box shows and the list stays empty.
    if (!ResultadoJanela::ok(produtos.listarProdutos(produtos.listarProdutosGp(m_usuario)), ResultadoJanela::Caixa::Erro))
        return;
    for (produtos.First(); !produtos.Eof(); produtos.Next())
        adicionar(produtos.AsString(QStringLiteral("ST_DESCRICAO_PRD")), produtos.AsString(QStringLiteral("ID_PRODUTO_PRD")));
    marcar(idsSelecionados);
}

void TFormSelecionarProdServ::aoSelecionar(const QString &ids)
{
    idsSelecionados = ids;
}
