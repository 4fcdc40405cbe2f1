#include "ListaProdServ.h"

#include "KxParams.h"
#include "MensalidadeClass.h"
#include "PlanilhaClass.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QStringList>

namespace {

QString aspas(const QString &texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// Answers whether a table has a row of the product.
bool usado(TcustomDados &dados, const QString &tabela, const QString &id)
{
    dados.OpenSql(QStringLiteral("SELECT FIRST 1 ID_PRODUTO_PRD FROM ") + tabela
                  + QStringLiteral(" WHERE ID_PRODUTO_PRD=") + SqlTexto::literal(id));
    return !dados.Eof();
}

} // namespace

TListaProdServ::TListaProdServ(TDadosSeguranca *usuario) : m_usuario(usuario) {}

QString TListaProdServ::sqlLista(int tipo, const QString &id, bool ativos, const QString &filtro)
{
    QStringList condicoes{QStringLiteral("FL_SERVICO_PRD=") + QString::number(tipo)};
    if (!id.isEmpty())
        condicoes << QStringLiteral("ID_PRODUTO_PRD=") + SqlTexto::literal(id);
    if (ativos)
        condicoes << QStringLiteral("FL_DESATIVADO_PRD=0");
    if (!filtro.isEmpty())
        condicoes << filtro;
    return QStringLiteral("SELECT * FROM PRODUTOS WHERE ") + condicoes.join(QStringLiteral(" AND "))
           + QStringLiteral(" ORDER BY ID_PRODUTO_PRD");
}

QString TListaProdServ::filtroBusca(const QString &campo, const QString &texto)
{
    return campo + QStringLiteral(" CONTAINING ") + SqlTexto::literal(texto);
}

TListaProdServ::Resultado TListaProdServ::desativarMarcados(const QList<Item> &itens, int desativar)
{
    QStringList ids, descricoes;
    for (auto it = itens.crbegin(); it != itens.crend(); ++it) {
        ids << it->id;
        descricoes << it->descricao;
    }
    TMensalidadeClass mensalidades;
    TKxParams p = mensalidades.desativarProdutosGp(m_usuario);
    p.SetParam(QStringLiteral("LISTA_PRODUTOS"), ids.join(QLatin1Char(',')));
    p.SetParam(QStringLiteral("TIPO"), desativar ? QStringLiteral("1") : QStringLiteral("0"));
    const QStringList resultado = mensalidades.desativarProdutos(p);
    const QString erro = TPlanilha::msgErro(resultado);
    if (!erro.isEmpty())
        return {erro, QString()};
    if (m_usuario)
        m_usuario->registrarAuditoria((desativar ? QStringLiteral("Produtos/Serviços desativados ")
                                                 : QStringLiteral("Produtos/Serviços reativados :"))
                                      + aspas(descricoes.join(QLatin1Char(','))) + QStringLiteral(" id: ")
                                      + aspas(ids.join(QLatin1Char(','))) + QLatin1Char('.'));
    return {QString(), Principal::valorDaLista(QStringLiteral("alerta"), resultado)};
}

TListaProdServ::Resultado TListaProdServ::excluirMarcados(const QList<Item> &itens)
{
    int excluidos = 0, mantidos = 0, desativados = 0;
    QString erro;
    TcustomDados dados;
    TMensalidadeClass mensalidades;
    try {
        for (const Item &item : itens) {
            const bool naComposicao = usado(dados, QStringLiteral("COMPO_RECEBIMENTO"), item.id);
            if (usado(dados, QStringLiteral("MENSALIDADE"), item.id)) {
                ++mantidos;
                continue;
            }
            if (naComposicao) {
                // Old charges still name it: it leaves the lists instead.
                TKxParams p = mensalidades.desativarProdutosGp(m_usuario);
                p.SetParam(QStringLiteral("LISTA_PRODUTOS"), item.id);
                p.SetParam(QStringLiteral("TIPO"), QStringLiteral("1"));
                if (TPlanilha::msgErro(mensalidades.desativarProdutos(p)).isEmpty())
                    ++desativados;
                else
                    ++mantidos;
                continue;
            }
            const QString id = SqlTexto::literal(item.id);
            for (const QString &sql : {QStringLiteral("DELETE FROM PRODUTO_CC WHERE ID_PRODUTO_PRD=") + id,
                                       QStringLiteral("DELETE FROM PRODUTOS WHERE ID_PRODUTO_PRD=") + id}) {
                try {
                    dados.ExecSql(sql);
                } catch (const KxError &) {
                }
            }
            if (m_usuario)
                m_usuario->registrarAuditoria(QStringLiteral("Excluído produto/serviço: ") + aspas(item.descricao)
                                              + QStringLiteral(", id: ") + aspas(item.id) + QStringLiteral(" ."));
            ++excluidos;
        }
    } catch (const KxError &) {
        erro = QStringLiteral("Erro ao excluir os produtos");
    }
    return {erro, QString::number(excluidos) + QStringLiteral(" excluido(s) com sucesso.\r\n")
                      + QString::number(mantidos)
                      + QStringLiteral(" não foram excluídos pois possuem vínculos com mensalidades\r\n")
                      + QString::number(desativados) + QStringLiteral(" foram desativados.")};
}
