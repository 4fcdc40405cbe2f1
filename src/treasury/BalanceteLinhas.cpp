/*
 * Turns the rows of a balancete query into tree entries, then the tree into display rows. acumular
 * walks the query cursor to its end, adding each row's value under its account code. linhas then
 * walks the tree in order. It opens a header at each top-level account (a code without a dot) and
 * indents the other accounts by depth. It closes each group with a total row taken from the
 * group's second value slot.
 */
#include "BalanceteLinhas.h"

#include "KxUteis.h"
#include "PlanoContasClass.h"
#include "TesourariaClass.h"

void BalanceteLinhas::acumular(TTesourariaClass &tesouraria, TArvorePlc &arvore)
{
    // The cursor is consumed. Afterwards Eof holds, so a second call adds nothing unless the
    // cursor is moved back first.
    for (; !tesouraria.Eof(); tesouraria.Next()) {
        QString descricao = tesouraria.AsString(QStringLiteral("DESCRICAO")).trimmed();
        const QString complemento = tesouraria.AsString(QStringLiteral("ST_COMPLEMENTO_MOV"));
        const QString minusculas = descricao.toLower();
        // The check is case-insensitive on the trimmed description. The complement is passed as
        // the description, so distinct complements reach the tree as distinct labels. A blank
        // complement keeps the generic word.
        if ((minusculas == QLatin1String("outras") || minusculas == QLatin1String("outros"))
            && !complemento.trimmed().isEmpty())
            descricao = complemento;
        arvore.adicionarValor(tesouraria.AsString(QStringLiteral("CONTA")).trimmed(), descricao, QString(),
                              tesouraria.AsCurrency(QStringLiteral("VALOR")), 1,
                              tesouraria.AsInteger(QStringLiteral("NATUREZA")));
    }
}

QList<LinhaBalancete> BalanceteLinhas::linhas(const TArvorePlc &arvore)
{
    QList<LinhaBalancete> linhas;
    const TGalhoArvorePlc *grupo = nullptr;
    // Captures grupo by reference, so the total always names whichever group is current at the
    // call. It is only called while grupo is non-null.
    const auto total = [&](const QString &tipo) {
        linhas << LinhaBalancete{tipo, QString(), QStringLiteral("Total ") + grupo->descricao + QLatin1Char(':'),
                                 KxUteis::CurrencyToText(grupo->valores[1])};
    };
    for (int i = 0; i < arvore.count(); ++i) {
        const TGalhoArvorePlc *g = arvore.galho(i);
        // A top-level account ends the previous group with its total. One with a blank description
        // gets neither a header nor a total, but its sub-accounts are still listed.
        if (!g->conta.contains(QLatin1Char('.'))) {
            if (grupo)
                total(QStringLiteral("1"));
            grupo = nullptr;
            if (!g->descricao.trimmed().isEmpty()) {
                linhas << LinhaBalancete{QStringLiteral("1"), g->descricao, QString(), QString()};
                grupo = g;
            }
            continue;
        }
        const bool movimentou = g->natureza != 0;
        // Four blanks per level. For example, a code for which contarPontos gives 2 gets a
        // 12-blank prefix before its description.
        const QString nivel = QString(4 * (planoContasClass::contarPontos(g->conta) + 1), QLatin1Char(' '));
        const Currency valor = g->valores[1];
        // Accounts with natureza 0 are typed "2" and never show a value. Accounts that moved are
        // typed by their code and show the value only when it is non-zero.
        linhas << LinhaBalancete{movimentou ? g->conta : QStringLiteral("2"), nivel + g->descricao, QString(),
                                 movimentou && valor != Currency() ? KxUteis::CurrencyToText(valor) : QString()};
    }
    if (grupo)
        total(QStringLiteral("2"));
    return linhas;
}
