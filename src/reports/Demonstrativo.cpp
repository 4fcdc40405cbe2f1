/*
 * Wraps the TTesourariaClass queries used by the treasury statements. Each query builds its
 * parameters from the class's matching …Gp call with the session's user, passes dates as
 * dd/MM/yyyy text and reads named values from the returned lines. carregarMeses fills and sorts
 * the account tree month by month. grupos and visivelNoNivel only read the tree, so they are meant
 * for a tree that has already been loaded.
 */
#include "Demonstrativo.h"

#include "KxUteisConversoes.h"
#include "PlanoContasClass.h"
#include "ReDararoraraThread.h"
#include "RelatorioComum.h"
#include "TesourariaClass.h"

#include <algorithm>

namespace Demonstrativo {

namespace {

QString textoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TDadosSeguranca *usuario(TGenericoGlobalInfo *sessao)
{
    // A session that is not a TGlobalInfo yields a null user, which is passed on to the …Gp calls
    // as it is.
    auto *global = dynamic_cast<TGlobalInfo *>(sessao);
    return global ? global->usuario() : nullptr;
}

Currency saldoEm(TGenericoGlobalInfo *sessao, int conta, const QDate &dia, const QString &status)
{
    TTesourariaClass t;
    TKxParams p = t.saldoGp(usuario(sessao));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
    p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
    p.SetParam(QStringLiteral("DT_SALDO"), textoData(dia));
    return KxUteis::ToCurrency(RelatorioComum::valor(t.saldo(p), QStringLiteral("SALDO")));
}

Transferencias transferencias(TGenericoGlobalInfo *sessao, int conta, const QDate &inicio, const QDate &fim)
{
    // Any account below 1 (the -1 for all accounts, or 0) returns zero transfers without running a
    // query.
    if (conta < 1)
        return {};
    TTesourariaClass t;
    TKxParams p = t.totalTransferenciasGp(usuario(sessao));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
    p.SetParam(QStringLiteral("DT_INICIO"), textoData(inicio));
    p.SetParam(QStringLiteral("DT_FIM"), textoData(fim));
    const QStringList r = t.totalTransferencias(p);
    return {KxUteis::ToCurrency(RelatorioComum::valor(r, QStringLiteral("RECEBIDAS"))),
            KxUteis::ToCurrency(RelatorioComum::valor(r, QStringLiteral("ENVIADAS")))};
}

bool balancete(TTesourariaClass &t, TGenericoGlobalInfo *sessao, const QDate &inicio, const QDate &fim,
               const QList<QPair<QString, QString>> &extras)
{
    TKxParams p = t.balanceteGp(usuario(sessao));
    p.SetParam(QStringLiteral("DT_INICIO"), textoData(inicio));
    p.SetParam(QStringLiteral("DT_FIM"), textoData(fim));
    for (const auto &e : extras)
        p.SetParam(e.first, e.second);
    // Success needs both an empty "id_erro" in the returned lines and rows in t.
    return RelatorioComum::valor(t.balancete(p), QStringLiteral("id_erro")).isEmpty() && t.HasResult();
}

QString textoDetalhado(TcustomDados &d, bool detalhado)
{
    const QString descricao = d.AsString(QStringLiteral("DESCRICAO"));
    if (!detalhado)
        return descricao;
    const QString complemento = d.AsString(QStringLiteral("ST_COMPLEMENTO_MOV"));
    const QString simples = descricao.trimmed().toLower();
    // The match is on the trimmed, lower-cased description, so " Outros " counts. A blank
    // complement keeps the description. Any other account joins both: "Tarifas" with "DOC" gives
    // "Tarifas DOC".
    if (simples == QLatin1String("outras") || simples == QLatin1String("outros"))
        return complemento.trimmed().isEmpty() ? descricao : complemento;
    return descricao + QLatin1Char(' ') + complemento;
}

void carregarMeses(TArvorePlc &arvore, TGenericoGlobalInfo *sessao, const QList<QDate> &meses, bool detalhado)
{
    for (qsizetype k = 0; k < meses.size(); ++k) {
        // Any day of the month may be given: it is moved to day 1. The end is the next month's
        // first day minus one, so February ends on its 28th or 29th.
        const QDate inicio(meses.at(k).year(), meses.at(k).month(), 1);
        TTesourariaClass t;
        // A failed month is skipped. The column number comes from the position in meses, so later
        // months keep their columns.
        if (!balancete(t, sessao, inicio, inicio.addMonths(1).addDays(-1)))
            continue;
        for (; !t.Eof(); t.Next())
            arvore.adicionarValor(t.AsString(QStringLiteral("CONTA")).trimmed(), textoDetalhado(t, detalhado),
                                  t.AsString(QStringLiteral("ST_ORDENACAO_CONT")), t.AsCurrency(QStringLiteral("VALOR")),
                                  int(k) + 1, t.AsInteger(QStringLiteral("NATUREZA")));
    }
    // The tree is sorted once, after every month has been added.
    arvore.ordenar();
}

QString sufixoSubtitulo(bool detalhado, int nivel, int subTotal)
{
    QString sufixo;
    if (detalhado)
        sufixo += QStringLiteral("; Detalhado");
    if (nivel > 0)
        sufixo += QStringLiteral("; Agrupado pelo nivel ") + QString::number(nivel);
    if (subTotal > 0)
        sufixo += QStringLiteral("; Com subTotal");
    return sufixo;
}

int grupoDe(const QString &conta)
{
    // "3.1.02" gives 3. A non-numeric first part gives 0 through toInt.
    return conta.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

int pontos(const QString &conta)
{
    // "3.1.02" gives 2.
    return int(conta.count(QLatin1Char('.')));
}

QList<int> grupos(const TArvorePlc &arvore)
{
    QList<int> lista;
    for (int i = 0; i < arvore.count(); ++i)
        if (TArvorePlc::ehContaRaiz(arvore.galho(i)->conta) && !lista.contains(grupoDe(arvore.galho(i)->conta)))
            lista << grupoDe(arvore.galho(i)->conta);
    std::sort(lista.begin(), lista.end());
    return lista;
}

bool visivelNoNivel(const TArvorePlc &arvore, const TGalhoArvorePlc &g, int nivel)
{
    if (nivel == 0)
        return true;
    // The ordering key has one group of digits per level.
    const int posicao = nivel == 2 ? 2 : 3;
    if (g.ordenacao.section(QLatin1Char('.'), posicao, posicao).toInt() > 0)
        return false;
    // The node also needs a node in the tree with the same description whose account is its own
    // cut by TPlanoContasClass::contaAteNivel to the level above.
    return arvore.localizarGalho(TPlanoContasClass::contaAteNivel(g.conta, nivel - 1), g.descricao) != nullptr;
}

} // namespace Demonstrativo
