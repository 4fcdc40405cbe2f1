#pragma once

// The company's bank accounts (CONTA_BANCO), the banks (BANCOS) and the ranges of
// nosso número the banks hand out per account (RECEBIMENTO_FAIXAS). Charges,
// their composition lines and recurring charges keep copies of their account's
// bank, agency and account, rewritten by alterarConta while the account is not
// registered at the online slip service (ST_MD5_CB empty).

#include "Conta.h"
#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>

class TDadosSeguranca;

class TContaBanco : public TKxBDados
{
public:
    // The answer of a charge issued on an account whose ranges have all ended.
    static inline const QString FaixaExcedida =
        QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa.");
    // The refusal of a run of charges the account's ranges cannot number in full.
    static inline const QString FaixaInsuficiente =
        QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa");

    // NM_EMISSAO_CB / NM_DISTRIBUICAO_CB: the bank issues (numbers, prints and mails)
    // the slips, or the company does, the program numbering and printing them. A
    // new account starts with the company.
    static constexpr int EmissaoPeloBanco = 1;
    static constexpr int EmissaoPelaEmpresa = 2;

    // nullptr means the shared connection.
    explicit TContaBanco(ConexaoDados *conexao = nullptr);

    // Operations with a parameter set -------------------------------------------

    TKxParams novaContaGp(TDadosSeguranca *usuario);
    // A closing date stores the account deactivated. The id_retorno is the id the
    // database gave the account, which replaces the ID_CONTA_CB given. Without an
    // emission or a distribution the company issues and sends the slips.
    QStringList novaConta(const TKxParams &params);
    TKxParams editarContaGp(TDadosSeguranca *usuario);
    // Opens the account's row on the object.
    QStringList editarConta(const TKxParams &params);
    TKxParams alterarContaGp(TDadosSeguranca *usuario);
    // Updates the account and, while MD5ContaBanco is empty, the copies on the rows
    // EditConta selects; all or nothing.
    QStringList alterarConta(const TKxParams &params);
    // Why the change may not be saved: it changes who issues or who numbers the
    // account's slips (NM_EMISSAO_CB, or the bank, carteira or CNAB as
    // NumeroDoBanco::bancoNumera reads them) while the bank has slips of the account
    // numbered the current way. Empty when it may. Runs inside the writing
    // transaction, on the stored rows.
    QString recusaMudarEmissao(const TKxParams &params, const QString &id);
    TKxParams excluirContaGp(TDadosSeguranca *usuario);
    // Refuses an account that still has charges.
    QStringList excluirConta(const TKxParams &params);
    TKxParams listarContasGp(TDadosSeguranca *usuario);
    // The open accounts of the company: the online-only ones when FL_GERARONLINE_CB
    // reads 1, else the others.
    QStringList listarContas(const TKxParams &params);

    // Listings: the rows stay open on the object, first row current. A failing
    // statement raises.

    // The active accounts with their bank, for issuing charges; the object's filter
    // conditions narrow them.
    bool carregarContas(int idEmpresa, bool incluirOnline);
    // The current row of carregarContas as an account record; the wallet, document
    // kind and bank's-use fields only when completa.
    TConta contaAtual(bool completa = true);
    // Id, name, account, agency and bank of the active accounts, for the picker.
    bool carregarContasResumo(int idEmpresa);
    // The lines of the statement carregarContas or carregarContasResumo composed last.
    const QStringList &sqlContas() const { return m_sql; }
    // The open account of that number, bank and agency.
    bool localizarConta(const QString &conta, const QString &banco, const QString &agencia);
    // False on any failure.
    bool carregarBancos();

    // Number ranges ---------------------------------------------------------------

    bool carregarFaixas(int idConta);
    // The texts are stored as given.
    bool inserirFaixa(int idConta, const QString &inicio, const QString &fim);
    bool excluirFaixa(int idConta, qint64 idFaixa);
    bool gravarProximoNossoNumero(const QString &proximo, int idConta);
    // Writes proximo as the account's next number, decided on the stored row: when
    // it still holds visto (the number the clerk's choice was made against), or when
    // proximo is not behind it. Otherwise nothing is written, *atual receives the
    // stored number and the answer is false: charges were numbered meanwhile past
    // proximo, and writing it would hand their numbers out again.
    bool gravarProximoNossoNumeroSobre(const QString &proximo, const QString &visto, int idConta, QString *atual);
    // The number a new charge of an account that numbers from its ranges takes:
    // the account's next number, moved up to the start of the lowest range that has
    // not ended below it; the account keeps the number after it. False, with
    // nothing written, when every range has ended below it (FaixaExcedida). The
    // number is written as the document of the charge idCobranca in the same round
    // trip: from here to the commit the clerk holds the account's row.
    static bool reservarNossoNumero(ConexaoDados *conexao, const QString &idConta, qint64 idCobranca,
                                    qint64 &numero);
    // How many numbers the account's ranges still hold from its next number on, as
    // reservarNossoNumero would take them one by one (gaps skipped, overlaps counted
    // once); -1 when the account does not number from ranges.
    static qint64 numerosDisponiveis(ConexaoDados *conexao, const QString &idConta);

private:
    void abrirContas(QStringList linhas);

    QStringList m_sql;
};

// The session's shared bank-account object, made by the main window.
extern TContaBanco *contaBancoGlobal;
