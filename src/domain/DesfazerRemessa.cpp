/*
 * Takes back a remittance in two calls that decide the same way. ler reads whether the REMESSA row
 * exists and lists each charge carrying the number, filing each id under the effect aoDesfazer
 * gives it. recusa turns that grouping into a refusal, and efeitos turns it into the lines the
 * clerk reads. pergunta runs ler and recusa without writing anything, to build the confirmation
 * question. desfazer runs them again inside a transaction that is retried on conflict, then
 * deletes the REMESSA row and rewrites each charge, matching it against the values it was read
 * with. Both calls check right 28 first when a user is given.
 */
#include "DesfazerRemessa.h"

#include "AlteracaoVencimento.h"
#include "ComandoPreparado.h"
#include "ErroServidor.h"
#include "KxParams.h"
#include "SituacaoBanco.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <utility>

namespace {

// Separates the clerk's lines; desfazer replaces it with spaces to put the same text on one audit
// line.
const QString Crlf = QStringLiteral("\r\n");

// Gives "#1, #2" for ids 1 and 2, but only "#" for an empty list, so each caller checks that the
// list is not empty first.
QString lista(const QStringList &ids)
{
    return QStringLiteral("#") + ids.join(QStringLiteral(", #"));
}

} // namespace

// States in which the bank has answered keep the status and the number and return Respondida, and
// any one such charge makes recusa refuse the whole remittance. LiquidadaPeloBanco counts as an
// answer only when the charge is not open; an open charge falls through to the state table.
TDesfazerRemessa::Destino TDesfazerRemessa::aoDesfazer(int statusCobranca, int statusRemessa)
{
    using SituacaoBanco::Estado;
    const Estado de = SituacaoBanco::estado(statusRemessa);
    // A charge counts as open with status 0 or 3, both for the bank-settled case and for the
    // transition below.
    const bool aberta = statusCobranca == 0 || statusCobranca == 3;
    switch (de) {
    case Estado::Registrada:       // confirmed
    case Estado::BaixaNaFila:      // confirmed, or its write-off answered, before it was closed
    case Estado::VencimentoNaFila: // confirmed before its new due date was queued
    case Estado::BaixadaPeloBanco: // its write-off confirmed
    case Estado::Rejeitada:
        return {Efeito::Respondida, statusRemessa, true};
    case Estado::LiquidadaPeloBanco: // settled by the bank's return keeps the number of the remittance
        if (!aberta)
            return {Efeito::Respondida, statusRemessa, true};
        break;
    default:
        break;
    }
    // Every other state goes through SituacaoBanco's transition for a returned remittance. A
    // refused transition means the remittance left nothing on this charge, so the charge is
    // Mantida and desfazer skips it.
    const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, SituacaoBanco::Evento::RemessaDevolvida, aberta);
    if (!r.aceito)
        return {Efeito::Mantida, statusRemessa, true};
    const int status = SituacaoBanco::statusGravado(r.para);
    // Only EntradaAguarda and SemBaixa have mantemNumero false, so desfazer writes 0 to
    // NM_REMESSA_RECB for them. Queued write-offs and due-date changes keep the number, and any
    // other accepted target state falls to SegueRegistrada.
    switch (r.para) {
    case Estado::EntradaNaFila:
        return {Efeito::EntradaAguarda, status, false};
    case Estado::BaixaNaFila:
    case Estado::BaixaNaFilaSemResposta:
        return {Efeito::BaixaAguarda, status, true};
    case Estado::NuncaEnviada:
        return {Efeito::SemBaixa, status, false};
    case Estado::VencimentoNaFila:
    case Estado::VencimentoNaFilaSemResposta:
        return {Efeito::VencimentoAguarda, status, true};
    default:
        return {Efeito::SegueRegistrada, status, true};
    }
}

TDesfazerRemessa::TDesfazerRemessa(TDadosSeguranca *usuario, ConexaoDados *conexao)
    : m_usuario(usuario), m_conexao(conexao)
{
}

// Every charge lands in exactly one ids list, Mantida included, in id order. A remittance with no
// charges gives existe true and empty lists, which recusa refuses as having nothing to take back.
TDesfazerRemessa::Cobrancas TDesfazerRemessa::ler(int numero)
{
    Cobrancas c;
    c.existe = !ComandoPreparado(QStringLiteral("SELECT 1 AS HA FROM REMESSA WHERE ID_REMESSA_REM = ?"), m_conexao)
                    .consultar({ValorSql::inteiro(numero)})
                    .vazio();
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT ID_RECEBIMENTO_RECB, FL_STATUS_RECB, FL_REMESSASTATUS_RECB FROM "
                                        "RECEBIMENTO WHERE NM_REMESSA_RECB = ? ORDER BY ID_RECEBIMENTO_RECB"),
                         m_conexao)
            .consultar({ValorSql::inteiro(numero)});
    for (int i = 0; i < r.linhas(); ++i) {
        const Linha l{r.inteiro(i, QStringLiteral("ID_RECEBIMENTO_RECB")), r.inteiro(i, QStringLiteral("FL_STATUS_RECB")),
                      r.inteiro(i, QStringLiteral("FL_REMESSASTATUS_RECB"))};
        c.linhas << l;
        c.ids[aoDesfazer(int(l.status), int(l.statusRemessa)).efeito] << QString::number(l.id);
    }
    return c;
}

// The order of the checks decides which message is shown: a missing row first, then any charge the
// bank answered for, then a remittance whose charges are all Mantida or that has none. An empty
// string means it may be taken back.
QString TDesfazerRemessa::recusa(int numero, const Cobrancas &c)
{
    if (!c.existe)
        return QStringLiteral("A remessa %1 não existe ou já foi desfeita.").arg(numero);
    if (!c.ids.value(Efeito::Respondida).isEmpty())
        return QStringLiteral("O banco já respondeu pela remessa %1 (cobranças %2): ele a recebeu, e ela não pode ser "
                              "desfeita.")
            .arg(numero)
            .arg(lista(c.ids.value(Efeito::Respondida)));
    if (c.ids.value(Efeito::EntradaAguarda).isEmpty() && c.ids.value(Efeito::BaixaAguarda).isEmpty()
        && c.ids.value(Efeito::SemBaixa).isEmpty() && c.ids.value(Efeito::SegueRegistrada).isEmpty()
        && c.ids.value(Efeito::VencimentoAguarda).isEmpty())
        return QStringLiteral("Nenhuma cobrança da remessa %1 aguarda a resposta do banco: não há o que desfazer.")
            .arg(numero);
    return {};
}

// feitos picks past-tense wording after desfazer and present-tense wording for pergunta.
// Respondida is never listed, since recusa has already refused when it has ids. The result is
// empty when every other list is empty.
QString TDesfazerRemessa::efeitos(const Cobrancas &c, bool feitos)
{
    QStringList linhas;
    const auto linha = [&](Efeito e, const QString &texto) {
        if (!c.ids.value(e).isEmpty())
            linhas << QStringLiteral("- ") + texto + QStringLiteral(": ") + lista(c.ids.value(e));
    };
    linha(Efeito::EntradaAguarda, feitos ? QStringLiteral("entradas de título que voltaram a aguardar a próxima remessa")
                                         : QStringLiteral("entradas de título voltam a aguardar a próxima remessa"));
    linha(Efeito::BaixaAguarda, feitos ? QStringLiteral("baixas de título que voltaram a aguardar a próxima remessa")
                                       : QStringLiteral("baixas de título voltam a aguardar a próxima remessa"));
    linha(Efeito::VencimentoAguarda,
          feitos ? QStringLiteral("alterações de vencimento que voltaram a aguardar a próxima remessa")
                 : QStringLiteral("alterações de vencimento voltam a aguardar a próxima remessa"));
    linha(Efeito::SemBaixa, feitos ? QStringLiteral("cobranças encerradas que o banco nunca registrou e saíram da "
                                                    "remessa")
                                   : QStringLiteral("cobranças encerradas que o banco nunca registrou saem da remessa, "
                                                    "sem baixa a enviar"));
    linha(Efeito::SegueRegistrada, feitos ? QStringLiteral("cobranças reabertas cuja baixa saiu da remessa: seguem "
                                                           "registradas no banco")
                                          : QStringLiteral("cobranças reabertas depois da baixa saem da remessa e "
                                                           "seguem registradas no banco"));
    linha(Efeito::Mantida, feitos ? QStringLiteral("cobranças mantidas como estavam")
                                  : QStringLiteral("cobranças que ficam como estão"));
    return linhas.join(Crlf);
}

// Writes nothing. The rows may change before desfazer is called, and desfazer reads and decides
// again. Code 2 is a refusal, 3 a read failure, and -1 carries the question.
QStringList TDesfazerRemessa::pergunta(int numero)
{
    if (m_usuario && !m_usuario->HasRight(28))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso não permitido."));
    try {
        const Cobrancas c = ler(numero);
        const QString motivo = recusa(numero, c);
        if (!motivo.isEmpty())
            return TKxParams::ErrorResult(2, motivo);
        return TKxParams::ReturnResult(
            -1, QStringLiteral("Desfazer a remessa %1?\r\nFaça isto somente se o arquivo da remessa %1 não chegou ao "
                               "banco. As cobranças que ela levou voltam ao que eram antes dela:\r\n")
                        .arg(numero)
                    + efeitos(c, false)
                    + QStringLiteral("\r\nO sistema só sabe o que o banco respondeu nos arquivos de retorno já "
                                     "processados: leia antes os retornos que ainda não leu. Se o banco confirmou "
                                     "alguma cobrança desta remessa, ele a recebeu, e ela não deve ser desfeita.")
                    + QStringLiteral("\r\nDepois disso, o arquivo da remessa %1 não deve mais ser enviado ao banco.")
                          .arg(numero));
    } catch (const std::exception &e) {
        return TKxParams::ErrorResult(3, QStringLiteral("Não foi possível ler a remessa %1. ").arg(numero)
                                             + QString::fromUtf8(e.what()));
    }
}

// motivo and feitas live outside the retried lambda so that the last attempt's decision is what
// gets returned.
QStringList TDesfazerRemessa::desfazer(int numero)
{
    if (m_usuario && !m_usuario->HasRight(28))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso não permitido."));
    QString motivo;
    Cobrancas feitas;
    try {
        // Another clerk's change to one of its charges meanwhile: decided again on
        // the rows as they are then.
        TransacaoDados::repetirEmConflito(m_conexao, [&] {
            motivo.clear();
            // The reads, the refusal check and every write of one attempt share this transaction,
            // so the decision rests on the rows as this attempt sees them.
            TransacaoDados transacao(m_conexao, TransacaoDados::Tipo::Preparada);
            feitas = ler(numero);
            motivo = recusa(numero, feitas);
            if (!motivo.isEmpty())
                return;
            // Two clerks taking back one remittance meet on its row.
            if (ComandoPreparado(QStringLiteral("DELETE FROM REMESSA WHERE ID_REMESSA_REM = ?"), m_conexao)
                    .executar({ValorSql::inteiro(numero)})
                != 1)
                throw ErroServidor(FalhaServidor::Conflito, QStringLiteral("REMESSA %1").arg(numero));
            // The update matches id, remittance number, status and remittance status as read. A
            // row changed since the read updates nothing, the call throws Conflito, and the whole
            // attempt repeats.
            ComandoPreparado volta(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = ?, NM_REMESSA_RECB = ? "
                                                  "WHERE ID_RECEBIMENTO_RECB = ? AND NM_REMESSA_RECB = ? AND "
                                                  "FL_STATUS_RECB = ? AND FL_REMESSASTATUS_RECB = ?"),
                                   m_conexao);
            // aoDesfazer is applied again to each row and gives the same effect ler filed it
            // under. For example, an EntradaAguarda row gets statusGravado's status and number 0,
            // while a BaixaAguarda row keeps numero.
            for (const Linha &l : std::as_const(feitas.linhas)) {
                const Destino d = aoDesfazer(int(l.status), int(l.statusRemessa));
                if (d.efeito == Efeito::Mantida)
                    continue;
                // The row as read, or the work starts again.
                if (volta.executar({ValorSql::inteiro(d.statusRemessa), ValorSql::inteiro(d.mantemNumero ? numero : 0),
                                    ValorSql::inteiro(l.id), ValorSql::inteiro(numero), ValorSql::inteiro(l.status),
                                    ValorSql::inteiro(l.statusRemessa)})
                    != 1)
                    throw ErroServidor(FalhaServidor::Conflito, QStringLiteral("RECEBIMENTO %1").arg(l.id));
                // a write-off that never reached the bank: the slip keeps the bank's date,
                // whose instruction waits again
                ComandoPreparado(AlteracaoVencimento::sqlReenviarAposReabertura(l.id)
                                     + QStringLiteral(" AND FL_STATUS_RECB=0"),
                                 m_conexao)
                    .executar({});
                // Runs for every rewritten row whatever its status, while the statement before it
                // only matches rows with FL_STATUS_RECB 0. Neither statement's row count is
                // checked.
                ComandoPreparado(AlteracaoVencimento::sqlEsquecerVencimentoDoBanco(l.id), m_conexao).executar({});
            }
            // The audit is written inside the transaction, before the commit, so a rolled-back
            // attempt leaves no record; the effect lines are joined with spaces.
            if (m_usuario)
                m_usuario->WriteAudit(1, QStringLiteral("Remessa %1 desfeita. ").arg(numero)
                                             + efeitos(feitas, true).replace(Crlf, QStringLiteral(" ")));
            // The predicate is true when the REMESSA row for numero no longer exists.
            transacao.commitVerificando([&] {
                return ComandoPreparado(QStringLiteral("SELECT 1 AS HA FROM REMESSA WHERE ID_REMESSA_REM = ?"),
                                        m_conexao)
                    .consultar({ValorSql::inteiro(numero)})
                    .vazio();
            });
        });
    } catch (const std::exception &e) {
        // An uncertain outcome gets its own code 4. Asking again is harmless: if the row is gone,
        // recusa answers that the remittance does not exist or was already taken back.
        if (ErrosServidor::falhaDe(e) == FalhaServidor::ResultadoIncerto)
            return TKxParams::ErrorResult(
                4, QStringLiteral("A conexão com o banco de dados foi perdida enquanto a remessa %1 era desfeita, e "
                                  "ainda não é possível saber se ela foi desfeita. Quando a conexão voltar, peça de "
                                  "novo para desfazê-la: se ela já foi desfeita, o sistema dirá.")
                       .arg(numero));
        return TKxParams::ErrorResult(3, QStringLiteral("Não foi possível desfazer a remessa %1. ").arg(numero)
                                             + QString::fromUtf8(e.what()));
    }
    // A refusal is known only after the retries end, and it is returned as code 2, as pergunta
    // does.
    if (!motivo.isEmpty())
        return TKxParams::ErrorResult(2, motivo);
    return TKxParams::ReturnResult(-1, QStringLiteral("Remessa %1 desfeita.\r\n").arg(numero) + efeitos(feitas, true)
                                           + QStringLiteral("\r\nO arquivo da remessa %1 não deve mais ser enviado ao "
                                                            "banco.")
                                                 .arg(numero));
}
