#pragma once

// A customer's waiting lines: the difference a settlement left for the customer's
// next charge ("Consumo de pagamento a menor", owed; "Consumo de pagamento a
// maior", a credit), kept in COMPO_RECEBIMENTO without a charge (ID_BOLETO_COMP
// NULL) and naming the settled charge (ID_PGMTINDEVIDO_COMP). The next charge of the
// customer in the same company takes them once, and its amount includes them; the
// lines the online service knows (ST_SINCRO_COMP) stay with it.
//
// A line on a charge keeps the settled charge's id: deleted or cancelled, the
// charge gives it back to wait again; the settlement reversed, the line leaves the
// charge and so does its amount. A line a cancelled charge gave back leaves that
// charge's amount when another charge takes it, and waits while the bank still
// holds the cancelled charge's slip. A charge moved to another customer gives the
// first customer's lines back to wait for that customer's next charge. Each line
// says where it comes from (textoOrigem, in its complement). Everything is decided
// on the stored rows inside the caller's transaction.

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class ConexaoDados;

namespace LinhasAguardando {

// The company every charge the program issues is written under.
constexpr int EmpresaDasCobrancas = 1;

struct Linha
{
    qint64 id = 0;
    QString idProduto, descricao, complemento;
    Currency valor; // the whole line: above zero owed, below zero a credit
};

// What a charge takes of a line: the whole line, or the part of a credit that
// brings the charge to zero.
struct Parte
{
    Linha linha;
    Currency valor;
};

// What a settlement's difference is, as the clerk and the customer read it.
enum class Origem { PagamentoAMenor, MultaNaoCobrada, Credito };

// A difference a settlement leaves for the customer's next charge, of the kind its
// caller knows (above zero owed, below zero a credit).
struct Deixada
{
    Origem origem;
    Currency valor;
};

// What the clerk reads of them: "multa não cobrada pelo banco de 2,00 e pagamento a
// menor de 5,90"; empty when none.
QString textoDeixadas(const QList<Deixada> &deixadas);

// The line's complement naming where it comes from: "Pagamento a menor da cobrança
// #12 em 15/01/2024" (the charge settled and the date of its payment).
QString textoOrigem(Origem origem, qint64 idCobranca, const QDate &pagamento);

// The complement of a COMPO_RECEBIMENTO row (under alias, "C." or ""): as stored,
// or for a settlement's difference stored without one (earlier versions) where it
// comes from, derived from the settled charge and its lines. Those rows never said
// their kind: a shortfall is the fine the bank did not collect only where the bank
// settled a slip it held whose entry carried no fine, and the shortfall is the
// settlement's fine line; any other is a short payment.
QString sqlComplemento(const QString &alias);

// The customer's lines waiting in the company, oldest first.
QList<Linha> doSacado(ConexaoDados *conexao, qint64 idSacado, int idEmpresa = EmpresaDasCobrancas);

// What a charge of amount base takes of the lines: every debt whole, then the
// credits, oldest first, while the charge stays above zero; a credit left over
// (or the part of one) waits for the charge after.
QList<Parte> repartir(Currency base, const QList<Linha> &linhas);

// Puts the parts on the charge (which must be of the lines' customer and company).
// A part smaller than its line splits it, the rest waiting as a line of its own.
// An empty answer when all went; otherwise why not (a line another clerk's charge
// took meanwhile), with nothing written by this call worth keeping: the caller
// rolls back.
// A cancelled charge a part leaves (it gave the line back) is named in *avisos
// with its new amount.
QString tomar(ConexaoDados *conexao, qint64 idCobranca, const QList<Parte> &partes, QStringList *avisos = nullptr);

// What a new charge of the customer, of amount base, takes of the lines waiting
// in the company (repartir over doSacado).
QList<Parte> paraCobranca(ConexaoDados *conexao, qint64 idSacado, Currency base,
                          int idEmpresa = EmpresaDasCobrancas);

// The sum of the parts.
Currency soma(const QList<Parte> &partes);

// The charge, moved to its customer, bills no difference of another customer:
// why not (a line of another customer still on it), empty when none is.
QString recusaDeOutroSacado(ConexaoDados *conexao, qint64 idCobranca);
// What the charge, moved to idSacadoNovo, would still bill of another customer
// (a line a settlement wrote on it for that customer's shortfall), in words;
// empty when nothing. The ones it took of the waiting lines leave it instead.
QString diferencaQueFica(ConexaoDados *conexao, qint64 idCobranca, qint64 idSacadoNovo);

// The charge takes every line of its customer waiting in its company and its
// amount (total and issued) grows by them. The amount added; a line taken meanwhile
// raises KxError.
Currency tomarTodas(ConexaoDados *conexao, qint64 idCobranca, QStringList *avisos = nullptr);

// Deleted or cancelled, the charge gives the lines it took back to wait again;
// they keep its id (ID_BOLETOPMM_COMP) for the cancellation undone.
QString sqlDevolver(qint64 idCobranca);

// The charge's cancellation undone: the lines it gave back that still wait come
// back to it, the amount it was issued for billing them again. Why not, when
// another charge took one since (billed there, it would be billed twice); empty
// when done.
QString retomar(ConexaoDados *conexao, qint64 idCobranca);

// The settlement of idOrigem reversed: its lines other charges took leave them,
// and so does their amount, each charge changed named in *avisos with its new
// amount; a charge holding a credit is balanced again (CreditoNaCobranca), a debt
// leaving one settled by the credit alone included. Why not, when a charge the bank
// holds, or one paid (otherwise) or folded into an agreement, has one; empty when
// done.
QString recolher(ConexaoDados *conexao, qint64 idOrigem, QStringList *avisos = nullptr);

// Why a settlement may not be reversed while the charge named (the text opens the
// sentence) bills what it left, in that status: paid, or folded into an agreement;
// empty otherwise.
QString recusaPelaSituacao(const QString &cobranca, int status);

// The credits (below zero) the charge holds, oldest first: those it took, or, for
// a cancelled one, those it gave back that still wait for its cancellation undone.
// Only id, product and amount are read.
QList<Linha> creditosDa(ConexaoDados *conexao, qint64 idCobranca, bool cancelada);

// Of a credit the charge holds (as creditosDa read it) it keeps fica (zero: none);
// the rest waits free for the customer's next charge as a line of its own, with the
// same origin and complement. False when the stored line is no longer as read.
bool devolver(ConexaoDados *conexao, qint64 idCobranca, bool cancelada, const Linha &credito, Currency fica);

// True on a COMPO_RECEBIMENTO row (under alias, "C." or "") that a charge took
// while it waited.
QString condicaoTomada(const QString &alias = QString());

} // namespace LinhasAguardando
