#include "SituacaoBanco.h"

#include "SqlTexto.h"

#include <QDate>
#include <QStringList>

#include <functional>

namespace SituacaoBanco {

namespace {

using E = Estado;
using V = Evento;

const QList<Estado> Todos = {E::NuncaEnviada,     E::EntradaNaFila,      E::EntradaEnviada,
                             E::Registrada,       E::BaixaNaFila,        E::BaixaNaFilaSemResposta,
                             E::BaixaEnviada,     E::BaixaEnviadaSemResposta, E::BaixadaPeloBanco,
                             E::LiquidadaPeloBanco, E::Rejeitada, E::VencimentoNaFila, E::VencimentoEnviado,
                             E::VencimentoNaFilaSemResposta, E::VencimentoEnviadoSemResposta};

void linhas(QList<Transicao> &t, Evento ev, std::initializer_list<std::pair<Estado, Estado>> pares,
            Cobranca cobranca = Cobranca::Qualquer)
{
    for (const auto &[de, para] : pares)
        t.append({de, ev, cobranca, para});
}

// Every state not named stays as it is, and the event is taken.
void demais(QList<Transicao> &t, Evento ev)
{
    for (Estado e : Todos) {
        bool presente = false;
        for (const Transicao &x : t)
            presente = presente || (x.evento == ev && x.de == e);
        if (!presente)
            t.append({e, ev, Cobranca::Qualquer, e});
    }
}

QList<Transicao> montar()
{
    QList<Transicao> t;

    // Only what the bank does not hold gets an entry: never sent, rejected, or
    // written off by the bank itself (a slip it settled is opened again as never
    // sent, by the reversal). A slip it holds, or may hold, is left alone:
    // a second entry would make two live slips for one debt.
    linhas(t, V::Marcar,
           {{E::NuncaEnviada, E::EntradaNaFila},
            {E::EntradaNaFila, E::EntradaNaFila},
            {E::Rejeitada, E::EntradaNaFila},
            {E::BaixadaPeloBanco, E::EntradaNaFila}});
    // Only an entry still waiting is taken back.
    linhas(t, V::Desmarcar, {{E::EntradaNaFila, E::NuncaEnviada}});
    linhas(t, V::RemessaGerada,
           {{E::EntradaNaFila, E::EntradaEnviada},
            {E::BaixaNaFila, E::BaixaEnviada},
            {E::BaixaNaFilaSemResposta, E::BaixaEnviadaSemResposta},
            {E::VencimentoNaFila, E::VencimentoEnviado}});
    // A new due date queued before the bank answered the entry waits for that
    // answer: sent in a remittance of its own, it would tie the entry's fate to a
    // later remittance's. (Rows stored as sent so before keep reading as they are.)

    // A new due date reaches only a slip the bank holds and keeps open: one the
    // bank never received goes out once, as an entry with the date it has then.
    // Moved again before the remittance, the one instruction carries the last date.
    // Once an instruction went out, none follows until the bank answers it: its
    // answers name no date, so two outstanding could not be told apart.
    linhas(t, V::AlterarVencimento,
           {{E::EntradaEnviada, E::VencimentoNaFilaSemResposta},
            {E::Registrada, E::VencimentoNaFila},
            {E::VencimentoNaFila, E::VencimentoNaFila},
            {E::VencimentoNaFilaSemResposta, E::VencimentoNaFilaSemResposta}},
           Cobranca::Aberta);
    // The bank took the new date, and so holds the slip: registered. Read again
    // later, the answer changes nothing.
    linhas(t, V::VencimentoConfirmado,
           {{E::Registrada, E::Registrada},
            {E::VencimentoEnviado, E::Registrada},
            {E::VencimentoEnviadoSemResposta, E::Registrada}});
    // Refused, the slip stays at the bank with the date it had.
    linhas(t, V::VencimentoRecusado,
           {{E::VencimentoEnviado, E::Registrada}, {E::VencimentoEnviadoSemResposta, E::EntradaEnviada}});

    // The bank's answers move a charge only from a state that waits for them: an
    // old file read again never moves it back past a later answer.
    linhas(t, V::EntradaConfirmada,
           {{E::NuncaEnviada, E::Registrada},
            {E::EntradaNaFila, E::Registrada},
            {E::EntradaEnviada, E::Registrada},
            {E::Registrada, E::Registrada},
            {E::Rejeitada, E::Registrada}},
           Cobranca::Aberta);
    // A charge closed meanwhile (its remittance taken back, or an entry rejected
    // and then confirmed) has a live slip at the bank now: its write-off is queued.
    linhas(t, V::EntradaConfirmada,
           {{E::NuncaEnviada, E::BaixaNaFila},
            {E::EntradaNaFila, E::BaixaNaFila},
            {E::EntradaEnviada, E::BaixaNaFila},
            {E::Registrada, E::BaixaNaFila},
            {E::Rejeitada, E::BaixaNaFila}},
           Cobranca::Fechada);
    // a write-off queued or sent since still goes or waits, now for a slip known to be there
    linhas(t, V::EntradaConfirmada,
           {{E::BaixaNaFilaSemResposta, E::BaixaNaFila}, {E::BaixaEnviadaSemResposta, E::BaixaEnviada},
            {E::VencimentoEnviadoSemResposta, E::VencimentoEnviado}});
    // a new due date queued before the answer still goes; a charge closed since
    // needs its write-off instead
    linhas(t, V::EntradaConfirmada, {{E::VencimentoNaFilaSemResposta, E::VencimentoNaFila}}, Cobranca::Aberta);
    linhas(t, V::EntradaConfirmada, {{E::VencimentoNaFilaSemResposta, E::BaixaNaFila}}, Cobranca::Fechada);
    // A write-off queued for an entry the bank refused has nothing to write off.
    linhas(t, V::EntradaRejeitada,
           {{E::NuncaEnviada, E::Rejeitada},
            {E::EntradaEnviada, E::Rejeitada},
            {E::Rejeitada, E::Rejeitada},
            {E::BaixaNaFilaSemResposta, E::Rejeitada},
            {E::BaixaEnviadaSemResposta, E::Rejeitada},
            {E::VencimentoNaFilaSemResposta, E::Rejeitada},
            {E::VencimentoEnviadoSemResposta, E::Rejeitada}});
    // The bank's word ends the slip, also before a queued write-off went out.
    for (Evento ev : {V::BaixaConfirmada, V::BaixaPeloBanco})
        linhas(t, ev,
               {{E::EntradaEnviada, E::BaixadaPeloBanco},
                {E::Registrada, E::BaixadaPeloBanco},
                {E::BaixaNaFila, E::BaixadaPeloBanco},
                {E::BaixaNaFilaSemResposta, E::BaixadaPeloBanco},
                {E::BaixaEnviada, E::BaixadaPeloBanco},
                {E::BaixaEnviadaSemResposta, E::BaixadaPeloBanco},
                {E::BaixadaPeloBanco, E::BaixadaPeloBanco},
                {E::VencimentoNaFila, E::BaixadaPeloBanco},
                {E::VencimentoEnviado, E::BaixadaPeloBanco},
                {E::VencimentoNaFilaSemResposta, E::BaixadaPeloBanco},
                {E::VencimentoEnviadoSemResposta, E::BaixadaPeloBanco}});
    // Refused, the write-off of a charge still closed goes out again; one reopened
    // since stays registered, as the bank still holds it.
    // (one sent before the bank answered the entry waits for that answer again)
    linhas(t, V::BaixaRecusada,
           {{E::BaixaEnviada, E::BaixaNaFila}, {E::BaixaEnviadaSemResposta, E::BaixaNaFilaSemResposta}},
           Cobranca::Fechada);
    linhas(t, V::BaixaRecusada,
           {{E::BaixaEnviada, E::Registrada}, {E::BaixaEnviadaSemResposta, E::EntradaEnviada}}, Cobranca::Aberta);
    // Whatever the program knew of the slip, the bank had it and was paid: also one
    // the program never registered (a portfolio without registration, or a
    // remittance taken back that the bank did receive). Its entry waiting is taken
    // out, the bank's reversal of the payment finds the settlement to undo, and
    // nothing reopens a closed charge's debt the bank was paid for.
    linhas(t, V::Pagamento,
           {{E::NuncaEnviada, E::LiquidadaPeloBanco},
            {E::EntradaNaFila, E::LiquidadaPeloBanco},
            {E::EntradaEnviada, E::LiquidadaPeloBanco},
            {E::Registrada, E::LiquidadaPeloBanco},
            {E::BaixaNaFila, E::LiquidadaPeloBanco},
            {E::BaixaNaFilaSemResposta, E::LiquidadaPeloBanco},
            {E::BaixaEnviada, E::LiquidadaPeloBanco},
            {E::BaixaEnviadaSemResposta, E::LiquidadaPeloBanco},
            {E::BaixadaPeloBanco, E::LiquidadaPeloBanco},
            {E::LiquidadaPeloBanco, E::LiquidadaPeloBanco},
            {E::Rejeitada, E::LiquidadaPeloBanco},
            {E::VencimentoNaFila, E::LiquidadaPeloBanco},
            {E::VencimentoEnviado, E::LiquidadaPeloBanco},
            {E::VencimentoNaFilaSemResposta, E::LiquidadaPeloBanco},
            {E::VencimentoEnviadoSemResposta, E::LiquidadaPeloBanco}});
    // The bank holds the slip again, whatever the program did with it meanwhile: a
    // new entry waiting would be a second slip, a write-off sent or queued must
    // reach it again (a closed charge queues it, as on leaving the open status).
    // Only a slip never sent or rejected is not the bank's.
    linhas(t, V::EstornoNoBanco,
           {{E::EntradaNaFila, E::Registrada},
            {E::EntradaEnviada, E::Registrada},
            {E::Registrada, E::Registrada},
            {E::BaixaNaFila, E::BaixaNaFila},
            {E::BaixaNaFilaSemResposta, E::BaixaNaFila},
            {E::BaixaEnviada, E::Registrada},
            {E::BaixaEnviadaSemResposta, E::Registrada},
            {E::BaixadaPeloBanco, E::Registrada},
            {E::LiquidadaPeloBanco, E::Registrada},
            {E::VencimentoNaFila, E::VencimentoNaFila},
            {E::VencimentoNaFilaSemResposta, E::VencimentoNaFila},
            {E::VencimentoEnviado, E::VencimentoEnviado},
            {E::VencimentoEnviadoSemResposta, E::VencimentoEnviado}});

    // Leaving the open status: a slip the bank holds, or may hold, gets its
    // write-off queued, remembering whether the bank answered the entry; an entry
    // still waiting is taken out.
    for (Evento ev : {V::Cancelar, V::Acordo, V::LiquidacaoManual}) {
        linhas(t, ev,
               {{E::EntradaNaFila, E::NuncaEnviada},
                {E::EntradaEnviada, E::BaixaNaFilaSemResposta},
                {E::Registrada, E::BaixaNaFila},
                {E::BaixaNaFila, E::BaixaNaFila},
                {E::BaixaNaFilaSemResposta, E::BaixaNaFilaSemResposta},
                {E::BaixaEnviada, E::BaixaNaFila},
                {E::BaixaEnviadaSemResposta, E::BaixaNaFilaSemResposta},
                {E::VencimentoNaFila, E::BaixaNaFila},
                {E::VencimentoEnviado, E::BaixaNaFila},
                {E::VencimentoNaFilaSemResposta, E::BaixaNaFilaSemResposta},
                {E::VencimentoEnviadoSemResposta, E::BaixaNaFilaSemResposta}});
        demais(t, ev);
    }
    // Open again: the bank still holds what it never said it released, and a
    // write-off already sent is still on its way; only a slip the bank wrote off
    // or settled needs a new entry.
    for (Evento ev : {V::DesfazerCancelamento, V::DesfazerAcordo, V::Estorno}) {
        linhas(t, ev,
               {{E::BaixaNaFila, E::Registrada},
                {E::BaixaNaFilaSemResposta, E::EntradaEnviada},
                {E::BaixadaPeloBanco, E::NuncaEnviada},
                {E::LiquidadaPeloBanco, E::NuncaEnviada}});
        demais(t, ev);
    }
    // Only what the bank never had or wrote off is deleted: any other slip may still
    // be paid or answered for, and the return must find its charge; one the bank
    // settled is the only record of that payment.
    linhas(t, V::Excluir,
           {{E::NuncaEnviada, E::NuncaEnviada},
            {E::Rejeitada, E::Rejeitada},
            {E::BaixadaPeloBanco, E::BaixadaPeloBanco}});
    // Taken back, a remittance the bank never received leaves each charge it carried
    // (the charges with its number) as it was before it: an open charge's entry
    // waits again; a closed charge's write-off is queued again, and one whose entry
    // only that remittance carried, unanswered (closed since), was never at the
    // bank. A charge reopened after its write-off went out stays registered: the
    // write-off never reached the bank. A write-off for a slip the bank confirmed
    // is never dropped: that remittance reached the bank.
    linhas(t, V::RemessaDevolvida,
           {{E::EntradaEnviada, E::EntradaNaFila},
            {E::BaixaNaFilaSemResposta, E::EntradaNaFila},
            {E::BaixaEnviada, E::Registrada},
            {E::BaixaEnviadaSemResposta, E::EntradaEnviada},
            {E::VencimentoEnviado, E::VencimentoNaFila},
            {E::VencimentoEnviadoSemResposta, E::VencimentoNaFilaSemResposta},
            {E::VencimentoNaFilaSemResposta, E::EntradaNaFila}},
           Cobranca::Aberta);
    linhas(t, V::RemessaDevolvida,
           {{E::EntradaEnviada, E::NuncaEnviada},
            {E::BaixaNaFilaSemResposta, E::NuncaEnviada},
            {E::BaixaEnviada, E::BaixaNaFila},
            {E::BaixaEnviadaSemResposta, E::BaixaNaFilaSemResposta},
            {E::VencimentoEnviado, E::BaixaNaFila},
            {E::VencimentoEnviadoSemResposta, E::BaixaNaFilaSemResposta},
            {E::VencimentoNaFilaSemResposta, E::NuncaEnviada}},
           Cobranca::Fechada);
    return t;
}

bool semNumero(Estado e)
{
    return e == E::NuncaEnviada || e == E::EntradaNaFila;
}

QString col(const QString &prefixo, const char *nome)
{
    return prefixo + QLatin1String(nome);
}

QString condicaoUm(Estado e, const QString &p)
{
    const QString s = col(p, "FL_REMESSASTATUS_RECB");
    switch (e) {
    case E::NuncaEnviada: return QStringLiteral("COALESCE(%1, 0) = 0").arg(s);
    // a value no state writes counts as held: the safe side
    case E::Registrada: return QStringLiteral("(%1 = 3 OR %1 < -1 OR %1 > 13)").arg(s);
    default: return QStringLiteral("%1 = %2").arg(s).arg(statusGravado(e));
    }
}

QString condicaoCobranca(Cobranca c)
{
    switch (c) {
    case Cobranca::Aberta: return QStringLiteral(" AND FL_STATUS_RECB IN (0, 3)");
    case Cobranca::Fechada: return QStringLiteral(" AND FL_STATUS_RECB NOT IN (0, 3)");
    case Cobranca::Qualquer: break;
    }
    return QString();
}

QList<Transicao> doEvento(Evento ev, const QList<Estado> &apenas)
{
    QList<Transicao> r;
    for (const Transicao &t : tabela())
        if (t.evento == ev && (apenas.isEmpty() || apenas.contains(t.de)))
            r.append(t);
    return r;
}

QString casos(const QList<Transicao> &ts, const QString &coluna, const std::function<QString(const Transicao &)> &valor)
{
    if (ts.isEmpty())
        return coluna;
    QString sql = QStringLiteral("CASE");
    for (const Transicao &t : ts)
        sql += QStringLiteral(" WHEN ") + condicaoUm(t.de, QString()) + condicaoCobranca(t.cobranca)
               + QStringLiteral(" THEN ") + valor(t);
    return sql + QStringLiteral(" ELSE ") + coluna + QStringLiteral(" END");
}

QString valorNumero(const Transicao &t, qint64 numeroRemessa)
{
    if (semNumero(t.para))
        return QStringLiteral("0");
    if (t.evento == V::RemessaGerada)
        return QString::number(numeroRemessa);
    return QStringLiteral("NM_REMESSA_RECB");
}

} // namespace

const QList<Transicao> &tabela()
{
    static const QList<Transicao> t = montar();
    return t;
}

Resultado depois(Estado de, Evento evento, bool aberta)
{
    for (const Transicao &t : tabela()) {
        if (t.de != de || t.evento != evento)
            continue;
        if ((t.cobranca == Cobranca::Aberta && !aberta) || (t.cobranca == Cobranca::Fechada && aberta))
            continue;
        return {true, t.para};
    }
    return {false, de};
}

QList<Estado> aceitam(Evento evento)
{
    QList<Estado> r;
    for (const Transicao &t : tabela())
        if (t.evento == evento && !r.contains(t.de))
            r.append(t.de);
    return r;
}

Estado estado(int statusRemessa)
{
    for (Estado e : Todos)
        if (e != E::Registrada && statusGravado(e) == statusRemessa)
            return e;
    return E::Registrada;
}

const QList<Estado> &estados()
{
    return Todos;
}

Comando comando(Estado e)
{
    if (e == E::EntradaNaFila)
        return Comando::Entrada;
    if (e == E::BaixaNaFila || e == E::BaixaNaFilaSemResposta)
        return Comando::Baixa;
    if (e == E::VencimentoNaFila || e == E::VencimentoNaFilaSemResposta)
        return Comando::Vencimento;
    return Comando::Nenhum;
}

QList<Estado> naFila()
{
    return comComando(Comando::Entrada) + comComando(Comando::Baixa) + comComando(Comando::Vencimento);
}

QList<Estado> comComando(Comando c)
{
    QList<Estado> r;
    for (Estado e : Todos)
        if (comando(e) == c)
            r << e;
    return r;
}

QList<Estado> detidos()
{
    QList<Estado> r;
    for (Estado e : Todos)
        if (bancoDetem(e))
            r << e;
    return r;
}

QList<Estado> semEntradaNoBanco()
{
    return {E::NuncaEnviada, E::EntradaNaFila, E::Rejeitada};
}

QList<Estado> naRemessaOuNoBanco()
{
    QList<Estado> r;
    for (Estado e : Todos)
        if (e != E::NuncaEnviada && e != E::Rejeitada && !foraDoBanco(e))
            r << e;
    return r;
}

bool bancoDetem(Estado e)
{
    return e == E::EntradaEnviada || e == E::Registrada || e == E::BaixaNaFila || e == E::BaixaNaFilaSemResposta
           || e == E::BaixaEnviada || e == E::BaixaEnviadaSemResposta || alterandoVencimento(e);
}

bool alterandoVencimento(Estado e)
{
    return e == E::VencimentoNaFila || e == E::VencimentoEnviado || e == E::VencimentoNaFilaSemResposta
           || e == E::VencimentoEnviadoSemResposta;
}

QList<Estado> comVencimentoNoBanco()
{
    return {E::VencimentoNaFila, E::VencimentoEnviado, E::VencimentoNaFilaSemResposta,
            E::VencimentoEnviadoSemResposta};
}

bool foraDoBanco(Estado e)
{
    return e == E::BaixadaPeloBanco || e == E::LiquidadaPeloBanco;
}

int statusGravado(Estado e)
{
    switch (e) {
    case E::NuncaEnviada: return 0;
    case E::EntradaNaFila: return 1;
    case E::EntradaEnviada: return 2;
    case E::Registrada: return 3;
    case E::BaixaNaFila: return 6;
    case E::BaixaNaFilaSemResposta: return 7;
    case E::BaixaEnviada: return 4;
    case E::BaixaEnviadaSemResposta: return 9;
    case E::BaixadaPeloBanco: return 5;
    case E::LiquidadaPeloBanco: return 8;
    case E::Rejeitada: return -1;
    case E::VencimentoNaFila: return 10;
    case E::VencimentoEnviado: return 11;
    case E::VencimentoNaFilaSemResposta: return 12;
    case E::VencimentoEnviadoSemResposta: return 13;
    }
    return 0;
}

QString condicao(const QList<Estado> &estados, const QString &prefixo)
{
    if (estados.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList partes;
    for (Estado e : estados)
        partes << condicaoUm(e, prefixo);
    return QStringLiteral("(") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString condicaoAceita(Evento evento, const QList<Estado> &apenas)
{
    QStringList aceitos;
    for (const Transicao &t : doEvento(evento, apenas))
        aceitos << QStringLiteral("(") + condicaoUm(t.de, QString()) + condicaoCobranca(t.cobranca)
                       + QStringLiteral(")");
    if (aceitos.isEmpty())
        return QStringLiteral("1 = 0");
    return QStringLiteral("(") + aceitos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString expressaoStatus(Evento evento)
{
    return casos(doEvento(evento, {}), QStringLiteral("FL_REMESSASTATUS_RECB"),
                 [](const Transicao &t) { return QString::number(statusGravado(t.para)); });
}

QString expressaoNumero(Evento evento, qint64 numeroRemessa)
{
    return casos(doEvento(evento, {}), QStringLiteral("NM_REMESSA_RECB"),
                 [&](const Transicao &t) { return valorNumero(t, numeroRemessa); });
}

QString sqlAplicar(Evento evento, qint64 idCobranca, const QList<Estado> &apenas, qint64 numeroRemessa,
                   const QString &extra)
{
    const QList<Transicao> ts = doEvento(evento, apenas);
    // Firebird evaluates every SET on the row as it was: both columns read the
    // same starting state.
    return QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = ")
           + casos(ts, QStringLiteral("FL_REMESSASTATUS_RECB"),
                   [](const Transicao &t) { return QString::number(statusGravado(t.para)); })
           + QStringLiteral(", NM_REMESSA_RECB = ")
           + casos(ts, QStringLiteral("NM_REMESSA_RECB"),
                   [&](const Transicao &t) { return valorNumero(t, numeroRemessa); })
           + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ") + QString::number(idCobranca) + QStringLiteral(" AND ")
           + condicaoAceita(evento, apenas) + extra;
}

QString nome(Estado e)
{
    switch (e) {
    case E::NuncaEnviada: return QStringLiteral("NuncaEnviada");
    case E::EntradaNaFila: return QStringLiteral("EntradaNaFila");
    case E::EntradaEnviada: return QStringLiteral("EntradaEnviada");
    case E::Registrada: return QStringLiteral("Registrada");
    case E::BaixaNaFila: return QStringLiteral("BaixaNaFila");
    case E::BaixaNaFilaSemResposta: return QStringLiteral("BaixaNaFilaSemResposta");
    case E::BaixaEnviada: return QStringLiteral("BaixaEnviada");
    case E::BaixaEnviadaSemResposta: return QStringLiteral("BaixaEnviadaSemResposta");
    case E::BaixadaPeloBanco: return QStringLiteral("BaixadaPeloBanco");
    case E::LiquidadaPeloBanco: return QStringLiteral("LiquidadaPeloBanco");
    case E::Rejeitada: return QStringLiteral("Rejeitada");
    case E::VencimentoNaFila: return QStringLiteral("VencimentoNaFila");
    case E::VencimentoEnviado: return QStringLiteral("VencimentoEnviado");
    case E::VencimentoNaFilaSemResposta: return QStringLiteral("VencimentoNaFilaSemResposta");
    case E::VencimentoEnviadoSemResposta: return QStringLiteral("VencimentoEnviadoSemResposta");
    }
    return QString();
}

QString marcaPagoDepoisDeEncerrada()
{
    return QStringLiteral("Pago no banco depois de encerrada no sistema: nenhuma baixa a enviar.");
}

PagamentoGuardado pagamentoGuardado(int tipo, bool comValor, const QString &mensagem)
{
    switch (tipo) {
    case 1: return PagamentoGuardado::EmDuplicidade;
    case 2: return PagamentoGuardado::EstornadoPeloBanco;
    case 3: return PagamentoGuardado::EstornadoAqui;
    case 4: return PagamentoGuardado::AConferir;
    case -1:
        return comValor || mensagem == marcaPagoDepoisDeEncerrada() ? PagamentoGuardado::EmDuplicidade
                                                                    : PagamentoGuardado::Nenhum;
    default: return PagamentoGuardado::Nenhum;
    }
}

QString expressaoPagamentoGuardado(const QString &prefixo)
{
    return QStringLiteral("(CASE WHEN %1 IN (1, 2, 3, 4) THEN %1 WHEN %1 IS NULL AND (%2 IS NOT NULL OR COALESCE(%3, "
                          "'') = %4) THEN 1 ELSE 0 END)")
        .arg(col(prefixo, "FL_PAGOBANCO_RECB"), col(prefixo, "VL_PAGOBANCO_RECB"), col(prefixo, "TX_REMESSAMSG_RECB"),
             SqlTexto::literal(marcaPagoDepoisDeEncerrada()));
}

bool pagoDepoisDeEncerrada(PagamentoGuardado pagamento)
{
    return pagamento == PagamentoGuardado::EmDuplicidade || pagamento == PagamentoGuardado::AConferir;
}

QString condicaoPagoDepoisDeEncerrada(const QString &prefixo)
{
    return QStringLiteral("(") + expressaoPagamentoGuardado(prefixo) + QStringLiteral(" IN (1, 4))");
}

bool pagoNoBanco(Estado estado, PagamentoGuardado pagamento)
{
    return estado == E::LiquidadaPeloBanco || pagoDepoisDeEncerrada(pagamento)
           || pagamento == PagamentoGuardado::EstornadoAqui;
}

QString condicaoPagoNoBanco(const QString &prefixo)
{
    return QStringLiteral("(") + condicaoUm(E::LiquidadaPeloBanco, prefixo) + QStringLiteral(" OR ")
           + expressaoPagamentoGuardado(prefixo) + QStringLiteral(" IN (1, 3, 4))");
}

QString condicaoExcluivel(const QString &prefixo)
{
    return QStringLiteral("(") + condicao(aceitam(V::Excluir), prefixo) + QStringLiteral(" AND NOT ")
           + condicaoPagoNoBanco(prefixo) + QStringLiteral(")");
}

QString recusaExclusaoPagoNoBanco()
{
    return QStringLiteral("o banco informou o pagamento desta cobrança, que não pode ser excluída: ela é o único "
                          "registro desse pagamento.");
}

QString descricaoPagoDepoisDeEncerrada(PagamentoGuardado pagamento, const QString &valor, const QDate &data)
{
    QString pago = QStringLiteral("o banco informou o pagamento");
    if (!valor.isEmpty())
        pago += QStringLiteral(" de ") + valor;
    if (data.isValid())
        pago += QStringLiteral(" em ") + data.toString(QStringLiteral("dd/MM/yyyy"));
    if (pagamento == PagamentoGuardado::AConferir)
        return QStringLiteral("Paga no banco com a cobrança já liquidada no sistema: ") + pago
               + QStringLiteral("; confira se a liquidação feita aqui foi por esse pagamento; se não foi, devolva ou "
                                "credite o valor ao cliente");
    return QStringLiteral("Paga em duplicidade: já estava encerrada no sistema quando ") + pago
           + QStringLiteral("; devolva ou credite o valor ao cliente");
}

QString descricao(Estado e)
{
    switch (e) {
    case E::NuncaEnviada: return QStringLiteral("Não enviada ao banco");
    case E::EntradaNaFila: return QStringLiteral("Entrada aguardando a próxima remessa");
    case E::EntradaEnviada: return QStringLiteral("Entrada enviada ao banco, sem resposta até agora");
    case E::Registrada: return QStringLiteral("Registrada no banco");
    case E::BaixaNaFila: return QStringLiteral("Baixa aguardando a próxima remessa: o banco tem o boleto");
    case E::BaixaNaFilaSemResposta:
        return QStringLiteral("Baixa aguardando a próxima remessa: a entrada ainda não foi confirmada pelo banco");
    case E::BaixaEnviada: return QStringLiteral("Baixa enviada ao banco, sem resposta até agora");
    case E::BaixaEnviadaSemResposta:
        return QStringLiteral("Baixa enviada ao banco antes de a entrada ser confirmada, sem resposta até agora");
    case E::BaixadaPeloBanco: return QStringLiteral("Baixada pelo banco: o boleto não vale mais");
    case E::LiquidadaPeloBanco: return QStringLiteral("Liquidada pelo banco");
    case E::Rejeitada: return QStringLiteral("Rejeitada pelo banco");
    case E::VencimentoNaFila:
        return QStringLiteral("Alteração de vencimento aguardando a próxima remessa: o banco tem o boleto");
    case E::VencimentoEnviado: return QStringLiteral("Alteração de vencimento enviada ao banco, sem resposta até agora");
    case E::VencimentoNaFilaSemResposta:
        return QStringLiteral("Alteração de vencimento aguardando a resposta do banco à entrada: vai na remessa "
                              "seguinte à confirmação");
    case E::VencimentoEnviadoSemResposta:
        return QStringLiteral("Alteração de vencimento enviada ao banco antes de a entrada ser confirmada, sem "
                              "resposta até agora");
    }
    return QString();
}

QString descricao(Estado e, bool remessaEscrita)
{
    if (!remessaEscrita && comando(e) == Comando::Baixa)
        return QStringLiteral("Baixa a pedir ao banco: o banco tem o boleto e o programa não gera a remessa desse "
                              "banco");
    return descricao(e);
}

QString nome(Evento v)
{
    switch (v) {
    case V::Marcar: return QStringLiteral("Marcar");
    case V::Desmarcar: return QStringLiteral("Desmarcar");
    case V::RemessaGerada: return QStringLiteral("RemessaGerada");
    case V::EntradaConfirmada: return QStringLiteral("EntradaConfirmada");
    case V::EntradaRejeitada: return QStringLiteral("EntradaRejeitada");
    case V::BaixaConfirmada: return QStringLiteral("BaixaConfirmada");
    case V::BaixaRecusada: return QStringLiteral("BaixaRecusada");
    case V::BaixaPeloBanco: return QStringLiteral("BaixaPeloBanco");
    case V::Pagamento: return QStringLiteral("Pagamento");
    case V::EstornoNoBanco: return QStringLiteral("EstornoNoBanco");
    case V::Cancelar: return QStringLiteral("Cancelar");
    case V::DesfazerCancelamento: return QStringLiteral("DesfazerCancelamento");
    case V::Acordo: return QStringLiteral("Acordo");
    case V::DesfazerAcordo: return QStringLiteral("DesfazerAcordo");
    case V::LiquidacaoManual: return QStringLiteral("LiquidacaoManual");
    case V::Estorno: return QStringLiteral("Estorno");
    case V::Excluir: return QStringLiteral("Excluir");
    case V::RemessaDevolvida: return QStringLiteral("RemessaDevolvida");
    case V::AlterarVencimento: return QStringLiteral("AlterarVencimento");
    case V::VencimentoConfirmado: return QStringLiteral("VencimentoConfirmado");
    case V::VencimentoRecusado: return QStringLiteral("VencimentoRecusado");
    }
    return QString();
}

} // namespace SituacaoBanco
