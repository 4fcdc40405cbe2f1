#pragma once

// The treasury: entries of the cash book and payables (CONTABANCO_MOV) with their
// apportionment to accounts (CONTABANCO_MOV_APROPRIACAO) and cost centres
// (CONTABANCO_MOV_CC), their settlement and reversal, recurring templates, transfers
// between bank accounts (TRANSFERENCIA), balances, the cash book, the trial balance
// and the repair of entries whose apportionment is wrong.
//
// Amounts are signed: an income is stored positive, an expense and its retentions
// negative. The instalments of one entry share a group key (ST_MD5PARCELA_MOV); its
// retentions carry it in ST_RET_ORIGEMMD5PARCELA_MOV.
//
// Every operation comes in a pair X / XGp, answers a result list and never raises.
// A listing leaves its rows on the object. Every change is all or nothing.

#include "GravacaoConferida.h"
#include "Currency.h"
#include "KxBDados.h"
#include "KxParams.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TDadosSeguranca;
class TransacaoDados;

// One row of the cash book while it is assembled.
class TRegistroCaixa
{
public:
    TRegistroCaixa(const QDateTime &vencimento, const QDateTime &efetiva, int status, int id,
                   const QString &historico, const QString &md5, Currency valor, int virtualFlag,
                   int destino, int origem, int recebimento, int transferencia);

    QDateTime vencimento;
    QDateTime efetiva; // the settlement date, or the due date without one; the sort key
    int status = 0;
    int id = 0;
    QString historico;
    QString md5;
    Currency valor;
    int virtualFlag = 0;
    int destino = 0;
    int origem = 0;
    int recebimento = 0;
    int transferencia = 0;
};

namespace TesourariaClass {
// -1, 0 or 1 by effective date.
int compararRegistrosCaixa(const TRegistroCaixa &a, const TRegistroCaixa &b);
}

class TTesourariaClass : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    // Entries ---------------------------------------------------------------------

    // Right 65. One row per value of the MOV group (instalments, then retentions);
    // answers the first row's id and the group key as "alerta".
    TKxParams inserirLancamentoGp(TDadosSeguranca *usuario);
    QStringList inserirLancamento(const TKxParams &params);

    // Right 71. Changes the row of ID_CONTABANCO_MOV, or adds one (a retention of an
    // existing entry) without it; the object then holds the new id.
    TKxParams editarLancamentoGp(TDadosSeguranca *usuario);
    // An existing entry is written only while its row still holds what the editor
    // loaded (carregado) and is open as stored; otherwise nothing and "msg_erro" says
    // why.
    QStringList editarLancamento(const TKxParams &params, const ValoresCarregados &carregado = {});
    // After editarLancamento wrote (or may have written, its commit answer lost):
    // the row's id and its editor columns as that write left them.
    const QString &idGravado() const { return m_idGravado; }
    const ValoresCarregados &escrito() const { return m_escrito; }
    // The columns of an entry the entry editor shows and writes back.
    static const QStringList &colunasDoEditor();
    // Adds to carregado the entry's cost-centre and account shares as stored: the
    // editor writes them all again, so its save is made only while they are these.
    void lerRateioCarregado(ValoresCarregados &carregado, const QString &id);
    // Those columns of the entry of that id as stored now (empty when there is none).
    ValoresCarregados colunasGuardadas(const QString &id);

    // Right 72. A template with stored occurrences is ended, not deleted. An entry
    // settled as stored is refused.
    TKxParams excluirLancamentoGp(TDadosSeguranca *usuario);
    QStringList excluirLancamento(const TKxParams &params);

    TKxParams listarLancamentoGp(TDadosSeguranca *usuario);
    QStringList listarLancamento(const TKxParams &params);
    TKxParams listarRetencoesGp(TDadosSeguranca *usuario);
    QStringList listarRetencoes(const TKxParams &params);
    TKxParams listarRateioGp(TDadosSeguranca *usuario);
    QStringList listarRateio(const TKxParams &params);
    TKxParams valorTotalParcelasGp(TDadosSeguranca *usuario);
    QStringList valorTotalParcelas(const TKxParams &params);
    TKxParams listarFormasPagamentoGp(TDadosSeguranca *usuario);
    QStringList listarFormasPagamento(const TKxParams &params);

    // A change to an entry settled as stored, whatever the window that asks showed:
    // the settlement stays until it is reversed.
    static inline const QString LiquidadoNaoEditado =
        QStringLiteral("Este lançamento já foi liquidado. Nada foi gravado. Estorne-o para fazer a edição.");
    // The "id_erro" of the first.
    static constexpr int ErroLiquidado = 9;
    static inline const QString LiquidadoNaoExcluido =
        QStringLiteral("Este lançamento já foi liquidado e não foi excluído. Estorne-o para fazer a exclusão.");

    // Writes whose commit answer was lost ----------------------------------------

    // The "id_erro" of an entry, a transfer or a retention whose commit answer the
    // lost connection took while the server could not be asked since: it may have
    // been written. conferencia() then looks it up.
    static constexpr int GravacaoIncerta = 20;
    // Asks the server whether the write answered GravacaoIncerta last was made;
    // raises KxError while the server cannot be asked.
    const std::function<bool()> &conferencia() const { return m_conferencia; }
    // Whether a result list is that answer.
    static bool incerta(const QStringList &resultado)
    {
        return resultado.contains(QStringLiteral("id_erro=") + QString::number(GravacaoIncerta));
    }

    // Settlement and reversal -----------------------------------------------------

    // The answers of a settlement that another clerk (or a cash book loaded before)
    // already made: the stored one stays.
    static inline const QString LancamentoJaLiquidado = QStringLiteral("Este lançamento já foi liquidado.");
    static inline const QString LancamentoLiquidadoDeNovo =
        QStringLiteral("O lançamento foi liquidado de novo depois que a lista foi carregada: esta liquidação não foi "
                       "estornada. Atualize a lista.");
    static inline const QString OcorrenciaJaLiquidada =
        QStringLiteral("Esta ocorrência do lançamento periódico já foi liquidada.");
    static inline const QString OcorrenciaLiquidadaNaoEditada =
        QStringLiteral("Esta ocorrência do lançamento periódico já foi liquidada por outro usuário. Feche o caixa "
                       "e abra-o novamente para vê-la; para alterá-la, estorne-a.");
    static inline const QString OcorrenciaForaDoModelo =
        QStringLiteral("O lançamento recorrente foi encerrado ou alterado por outro usuário: atualize o caixa.");

    // Right 72; refused in a closed month, when the shares do not total 100
    // (accounts) and 200 (cost centres), and when the stored entry is settled or no
    // longer holds what the window showed (carregado).
    TKxParams liquidarLancamentoGp(TDadosSeguranca *usuario);
    QStringList liquidarLancamento(const TKxParams &params, const ValoresCarregados &carregado = {});
    // Right 72; restores the value as entered. Refused for an entry without a
    // settlement date and when the month of its stored one is closed. Answers
    // "ValorOriginal". The settlement the caller saw (DT_LIQUIDACAO_MOV,
    // VL_VALOR_MOV, ID_CONTA_CB, each when given) must be the stored one, else
    // LancamentoLiquidadoDeNovo (error 4): one made since is not undone.
    TKxParams estornarLancamentoGp(TDadosSeguranca *usuario);
    QStringList estornarLancamento(const TKxParams &params);
    // Right 71; stores an occurrence of a template (or a copy of an entry, IS_CLONAR
    // "1") as a row of its own; the object holds its ID_CONTABANCO_MOV and key. An
    // occurrence already stored for the template and that month is answered instead
    // of a second one; to be settled or edited, it must still be open.
    TKxParams materializarOcorrenciaGp(TDadosSeguranca *usuario);
    QStringList materializarOcorrencia(const TKxParams &params);

    // Balances, cash book, trial balance (read only) -------------------------------

    // Right 65; answers "SALDO".
    TKxParams saldoGp(TDadosSeguranca *usuario);
    QStringList saldo(const TKxParams &params);
    // Right 65; the rows of the period with a running balance, on the object.
    TKxParams movimentoCaixaGp(TDadosSeguranca *usuario);
    QStringList movimentoCaixa(const TKxParams &params);
    // Right 73; settled movements split by account, department and product/project.
    TKxParams balanceteGp(TDadosSeguranca *usuario);
    QStringList balancete(const TKxParams &params);

    // Transfers ---------------------------------------------------------------------

    // Right 65; refused in a closed month and between an account and itself.
    TKxParams registrarTransferenciaGp(TDadosSeguranca *usuario);
    QStringList registrarTransferencia(const TKxParams &params);
    TKxParams desfazerTransferenciaGp(TDadosSeguranca *usuario);
    QStringList desfazerTransferencia(const TKxParams &params);
    // Right 65; the transfers of one account (ID_CONTA_CB 1 or above) dated from
    // DT_INICIO (none: from the first) to DT_FIM, counted as its balance counts
    // them: "RECEBIDAS" what came in, "ENVIADAS" what left, both as positive amounts.
    TKxParams totalTransferenciasGp(TDadosSeguranca *usuario);
    QStringList totalTransferencias(const TKxParams &params);

    // Integrity ---------------------------------------------------------------------

    // Reverses the settled entries of the period whose shares are wrong.
    TKxParams corrigirVinculosGp(TDadosSeguranca *usuario);
    QStringList corrigirVinculos(const TKxParams &params);
    // The repair above, then the charge repairs (products' shares, composition
    // totals, settlement dates); answers what the last one answers.
    TKxParams testeNivel1Gp(TDadosSeguranca *usuario);
    QStringList testeNivel1(const TKxParams &params);

    // The statement the last operation opened or ran.
    const QString &sqlAtual() const { return m_sql; }

private:
    struct TotaisTransferencias
    {
        Currency recebidas, enviadas;
    };
    // The one reading of an account's transfers, for its balance and its totals;
    // raises when the query fails.
    TotaisTransferencias somarTransferencias(int conta, const QDate &desde, const QDate &ate);
    QString novaChaveGrupo();
    // FL_STATUS_MOV of the stored row, read in the open transaction; -1 without it.
    int statusGuardado(const QString &id);
    // The commit of a write that conferencia() looks up should its answer be lost:
    // false, with talvez and the reason in *incerta, when the server could not be
    // asked.
    bool confirmar(TransacaoDados &transacao, std::function<bool()> gravou, const QString &talvez,
                   QStringList *incerta);
    // What storing the template's occurrence of a month finds.
    enum class Ocorrencia { Nova, Guardada, Liquidada, ForaDoModelo };
    Ocorrencia ocorrenciaGuardada(const QString &origem, const QDate &vencimento, QString *id);
    QString copiarLancamento(const QString &origem, const QString &vencimento, bool clone);
    void abrir(const QString &sql);
    // A listing: the right (0 for none), then the statement opened on the object.
    QStringList listagem(const TKxParams &params, int direito, const QString &negado, const QString &falha,
                         const std::function<QString()> &sql);
    // The rows the statement changed.
    int executar(const QString &sql);
    void gravarRateios(const TKxParams &params, const QString &id, bool retencao, int erroCc,
                       int erroApropriacao, int *erro);
    QString sqlMovimentoCaixa(const TKxParams &params, const QString &status);
    int planoContasPadrao();

    QString m_sql;
    std::function<bool()> m_conferencia;
    QString m_idGravado;
    ValoresCarregados m_escrito;
};
