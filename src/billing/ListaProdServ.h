#pragma once

// What the product and service list does to PRODUTOS apart from showing it: the
// list query, the search condition, and the deactivation, reactivation and
// deletion of the checked items with their audit lines and summaries.

#include <QList>
#include <QString>

class TDadosSeguranca;

class TListaProdServ
{
public:
    struct Item
    {
        QString id;
        QString descricao;
    };
    // Outcome of an operation: an error to show, or the text of its summary.
    struct Resultado
    {
        QString erro;
        QString resumo;
    };

    explicit TListaProdServ(TDadosSeguranca *usuario);

    // Items of a kind (0 product, 1 service, 2 other entries), one item when id is
    // given, active ones only when asked, within the search condition when set.
    static QString sqlLista(int tipo, const QString &id, bool ativos, const QString &filtro);
    // "<column> CONTAINING '<text>'".
    static QString filtroBusca(const QString &campo, const QString &texto);

    // desativar 1 deactivates, 0 reactivates; items as checked, first to last.
    Resultado desativarMarcados(const QList<Item> &itens, int desativar);
    // Deletes each item nothing refers to; one used by an old charge's composition
    // is deactivated instead, one a recurring charge uses is kept.
    Resultado excluirMarcados(const QList<Item> &itens);

private:
    TDadosSeguranca *m_usuario;
};
