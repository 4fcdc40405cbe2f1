#pragma once

// The operations of the main window on the marked charges, without widgets:
// deleting, cancelling, undoing a cancellation, reversing a settlement, moving
// the due date and setting a rate. Each charge is all or nothing: its statements run in one
// transaction, and a charge whose statement fails is counted as failed and left as
// it was. A charge is changed only from the status the list showed: one that a
// return file or another clerk changed since is left alone and its reason kept.
// The summaries are the texts the window shows at the end.

#include "CobrancaClass.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ConexaoDados;
class TKxBDados;
class TDadosSeguranca;

class OperacoesCobrancas
{
public:
    // Called after each charge with the number of charges done so far.
    using Passo = std::function<void(int feitos)>;

    OperacoesCobrancas(TDadosSeguranca *usuario, ConexaoDados *conexao, int idEmpresa);

    struct Exclusao
    {
        int excluidas = 0, liquidadas = 0, canceladas = 0, acordo = 0, remessa = 0, lojaVirtual = 0;
        // The domain's refusal that stopped the run; empty when it ran to the end.
        QString recusa;
        // Charges left whole because another user was changing them or they are in
        // no status of the summary ("Cobrança #12: ..."); in no count.
        QStringList recusas;
        QString resumo() const;
    };
    // Every record in turn (only the marked ones are given); the temporary charges
    // (status -2) are purged at the end whatever happened.
    Exclusao excluir(const QList<_TDado> &marcadas, const Passo &passo = {});

    struct Contagem
    {
        int feitas = 0, falhas = 0, outras = 0;
        // One line per charge left alone because it was no longer as the list
        // showed it, or whose agreement could not be looked up ("Cobrança #12:
        // Cobrança já liquidada."); counted in falhas.
        QStringList recusas;
        // Charges made open again whose write-off had already gone to the bank.
        QStringList baixadasPeloBanco;
        // Reversed originals replaced again by the agreement that stands.
        QStringList substituidas;
        // Charges whose new due date waits for the next remittance, the bank holding
        // their slips.
        QStringList aoBanco;
        // Charges left with their date (or rate) because of what the bank holds
        // ("Cobrança #12: ..."); counted in falhas.
        QStringList mantidasNoBanco;
        // Charges whose new date the bank holding the slip was not told, the program
        // writing no remittance for it (AlteracaoVencimento::semRemessa).
        QStringList semRemessa;
        // Charges whose write-off the clerk must ask the bank for, the program writing
        // no remittance for it (BaixaNoBanco::aPedir).
        QStringList baixasAPedir;
        // Other charges whose amount a settlement's difference leaving them changed,
        // each named with its new amount.
        QStringList valoresAlterados;
        // Charges whose settlement by a credit was reversed: the credit waits again
        // (LiquidacaoPeloCredito::desfazer).
        QStringList creditosDevolvidos;
    };
    // The lines of recusas as one text; empty when there are none.
    static QString textoRecusas(const Contagem &c);
    // Open charges become cancelled; agreement installments fail.
    // Summary with the settled ones unmarked before: resumoCancelamento.
    Contagem cancelar(const QList<_TDado> &marcadas, const Passo &passo = {});
    static QString resumoCancelamento(const Contagem &c, int liquidadasDesmarcadas);
    // Cancelled charges become open again; the others are left alone, and so is one
    // whose debt another charge bills again (an undone agreement's instalment, a
    // charge issued for the difference of a settlement reversed since), with its
    // reason. One the bank had already written off is no longer counted as held by
    // it, and the summary names it.
    Contagem desfazerCancelamento(const QList<_TDado> &marcadas, const Passo &passo = {});
    static QString resumoDesfazer(const Contagem &c);
    // Settled charges go back to open (to replaced, while an agreement that stands
    // holds them), with the composition lines their settlement made undone and the
    // charge it issued for a difference cancelled; one whose difference charge was
    // settled or renegotiated since is left alone with its reason. outras counts the
    // charges of a closed month.
    Contagem estornar(const QList<_TDado> &marcadas, const Passo &passo = {});
    static QString resumoEstorno(const Contagem &c);
    // The new date of each open charge, as AlteracaoVencimento decides it on the
    // stored row: a slip the bank holds gets the bank's instruction queued.
    Contagem alterarVencimento(const QList<_TDado> &marcadas, const QDate &vencimento, const Passo &passo = {});
    static QString resumoVencimento(const Contagem &c);
    // The interest (multa false) or fine rate of each marked charge made a percent
    // (taxa: a decimal with a point) or the company's rate (taxa "NULL"), as
    // TCobranca::alterarTaxaCobranca decides it on the stored row; charges made
    // online are left out. A slip the bank holds keeps its rate, its reason in
    // mantidasNoBanco. antigas: each charge's rate as the list showed it, for the
    // audit line.
    Contagem alterarTaxa(const QList<_TDado> &marcadas, const QStringList &antigas, bool multa, const QString &taxa,
                         const Passo &passo = {});
    static QString resumoTaxa(const Contagem &c, bool multa);

    // True when the charge is an installment of an agreement. A lookup that fails
    // also answers true (such a charge is neither deleted nor cancelled) and
    // leaves its message in *erro.
    bool cobrancaEmAcordo(int idCobranca, QString *erro = nullptr);

    // Statements of one charge (exposed for the tests of their text).
    static QStringList sqlEstorno(const _TDado &dado);

private:
    void contarPelaLinhaGravada(const _TDado &d, const QString &erro, Exclusao &r);
    // Runs the statements in one transaction; false (and nothing changed) when one fails.
    bool executarTransacao(const QStringList &sqls);
    // The charge's own update, made only while the charge still has the status
    // the list showed, then the other statements, in one transaction. A charge
    // that changed meanwhile is left alone and its reason added to c.recusas;
    // statusNovo names the "already done" case.
    bool executarNoStatus(const _TDado &d, const QString &atualizacao, const QStringList &depois,
                          std::optional<int> statusNovo, Contagem &c);
    // The same, with what follows the charge's update run on the transaction's data.
    bool executarNoStatusCom(const _TDado &d, const QString &atualizacao,
                             const std::function<void(TKxBDados &)> &depois, std::optional<int> statusNovo,
                             Contagem &c);

    TDadosSeguranca *m_usuario;
    ConexaoDados *m_conexao;
    int m_idEmpresa;
};
