#pragma once

// Charges ("cobranças"): the bank slips of table RECEBIMENTO and their composition
// lines in COMPO_RECEBIMENTO. Status codes of FL_STATUS_RECB: 0 open, 1 settled,
// 2 cancelled, 3 open as well, 4 replaced by an agreement (never listed), -1 left
// out of the list of all charges, -2 temporary rows of the main window.

#include "Currency.h"
#include "KxBDados.h"
#include "KxParams.h"
#include "GravacaoConferida.h"
#include "ValorSql.h"
#include "SituacaoBanco.h"
#include "kxxml.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class TDadosSeguranca;

// One grouped composition line of a charge, as the charge windows show it.
struct _TComposicao
{
    QString texto;
    double valor = 0;
    bool mostrar = true;
};
using TComposicao = QList<_TComposicao>;

// One listed charge: the charges list fills one per row and hands single records to
// printing, the second copy, upload and remittance. Texts as the list reads them.
struct _TDado
{
    int idRecebimento = 0;          // ID_RECEBIMENTO_RECB
    QString numeroAgencia;          // ST_AGENCIABANCO_CB before its first "-"
    QString agencia;                // ST_AGENCIABANCO_CB
    QString banco;                  // ST_BANCO_CB
    QString campo1, campo2, campo3, campo4; // the customer's CAMPO1 to CAMPO4
    QString campoExtra;             // ST_CAMPOEXTRA_CB
    QString carteira;               // ST_CARTEIRA_CB
    // The beneficiary: the company's own fields.
    QString cedenteNome, cedenteComplemento, cedenteCep, cedenteCidade, cedenteCnpj,
        cedenteEndereco, cedenteNomeRef, cedenteTelefone, cedenteEstado;
    QString codigoCedente;          // ST_CODIGOACENTE_CB
    QString flComposicao;           // FL_COMPOSICAO_RECB
    QString numeroConta;            // beneficiary code (or account) before its first "-"
    QString conta;                  // ST_CONTA_CB
    QString digitoAgencia;          // ST_AGENCIABANCO_CB after its first "-"
    QString digitoConta;            // after the "-" of the text that gave numeroConta
    QString especieDoc;             // ST_ESPECIEDOC_CB
    QString dataProcessamento;      // today
    QString codigoSacado;           // ST_SINCRO_SAC, else ID_SACADO_SAC
    QString instrucoes;             // ST_INSTRUCOES_RECB
    QString idConta;                // ID_CONTA_CB
    QString txJuros;                // VL_TXJUROS_RECB as stored
    QString localPagamento;         // ST_LOCALPAGAMENTO_CB
    QString txMulta;                // VL_TXMULTA_RECB as stored
    QString md5Conta;               // ST_MD5_CB
    QString nossoNumero;            // ST_NOSSONUMERO_RECB
    QString nossoNumeroFixo;        // FL_NOSSONUMEROFIXO_RECB
    QString tipoProtesto, diasProtesto; // NM_TIPOPROTESTO_CB, NM_DIAPROTESTO_CB
    QString numeroRemessa;          // NM_REMESSA_RECB
    QString remessaCarteira, cnab, distribuicao, emissao; // NM_REMESSACARTEIRA_CB ... NM_EMISSAO_CB
    QString sacadoNome, sacadoComplemento, sacadoCep, sacadoCidade, sacadoCpfCnpj, sacadoEmail;
    QString sacadoEndereco;         // address, then ", " and the number when there is one
    QString idSacado;               // ID_SACADO_SAC
    QString sacadorCpfCnpj, sacadorNome; // ST_SACADORCGC_SAC, ST_SACADORNOME_SAC
    QString sacadoEstado;           // ST_ESTADO_SAC
    QString sacadoTelefone;         // ST_TELEFONE_SAC
    QString formaPagamento;         // ID_FORMAPAGAMENTO_RECB
    QString usoDoBanco;             // ST_USODOBANCO_CB
    QString valorEmitido;           // VL_EMITIDO_RECB
    QString valorPago;              // VL_TOTAL_RECB unless open, then the issued amount
    QString vencimento;             // DT_VENCIMENTO_RECB, dd/mm/yyyy
    QString diaVencimento;          // ST_DIAVENCIMENTO_SAC
    QString observacao;             // ST_COMPLEMENTO_RECB
    QString instrucoesSegundaVia;   // ST_INSTRUCOES_RECB
    QString seuNumero;              // ST_DOCUMENTOEX_RECB
    // Left 0 by the list; the settlement from the list adds the first, second, third
    // and fifth to a charge's value and subtracts the fourth.
    std::array<Currency, 5> valores{};
    bool importado = false;         // FL_IMPORTACAO_RECB = "1"
    bool online = false;            // FL_ONLINE_RECB = 1
    int status = 0;                 // FL_STATUS_RECB
    int idOnline = 0;               // ID_ONLINE_RECB
    int proRata = 0;                // the company's FL_PRORATADIA_EMP
    int statusRemessa = 0;          // FL_REMESSASTATUS_RECB
    SituacaoBanco::PagamentoGuardado pagamentoNoBanco = SituacaoBanco::PagamentoGuardado::Nenhum; // FL_PAGOBANCO_RECB
    QString valorPagoNoBanco;       // VL_PAGOBANCO_RECB
    QDate dataPagoNoBanco;          // DT_PAGOBANCO_RECB
    int impressoes = 0;             // NM_IMPRESSOES_RECB
    int tipoOnline = 0;             // FL_ONLINE_RECB
    QDateTime dataCredito, dataLiquidacao, dataCancelamento;

    // The bank paid the slip after the charge was closed here (the customer paid
    // twice, or to be checked against the settlement made here).
    bool pagoEmDuplicidade() const { return SituacaoBanco::pagoDepoisDeEncerrada(pagamentoNoBanco); }
};

// The data object of charges. Operations come in pairs: X takes the set that XGp
// declares and answers a result list ("id_erro"/"msg_erro" or "id_retorno"/"alerta").
class TCobranca : public TKxBDados
{
public:
    // nullptr means the shared connection.
    explicit TCobranca(ConexaoDados *conexao = nullptr);
    ~TCobranca() override;

    // A second cursor on the same connection, for statements run while this
    // object's own rows are being walked.
    TKxBDados *auxiliar() const { return m_auxiliar.get(); }
    // The id of the charge the last gerarBoleto wrote; empty when it wrote none.
    // Several clerks issue at once: the generator's current value or the highest id
    // may be another clerk's charge.
    QString idEmitido() const { return m_idEmitido; }
    // Whether the charge of that id is in the database (its id was drawn for it
    // alone): what a commit whose answer was lost looks for.
    static bool gravada(ConexaoDados *conexao, qint64 idCobranca);

    // The charges list ----------------------------------------------------------

    // The grouped composition of a charge (an empty id: the pending lines). A query
    // that fails leaves the lines as they were.
    void composicaoCobranca(const QString &idCobranca, TComposicao &linhas);

    TKxParams listarComposicaoAgrupadaGp(TDadosSeguranca *usuario);
    // Opens the grouped composition lines of ID_BOLETO_COMP on the object.
    QStringList listarComposicaoAgrupada(const TKxParams &params);

    TKxParams listarCobrancasGp(TDadosSeguranca *usuario);
    // Opens one page of charges, one charge (ID_BOLETO_COMP, by its id or its online
    // id) or the count of the page's charges (NUMERO_LOTE, column CONT).
    QStringList listarCobrancas(const TKxParams &params);
    // The statement listarCobrancas opens; throws KxError for a value that cannot
    // go into it.
    static QString sqlListarCobrancas(const TKxParams &params);

    // Fills the record from the current row of listarCobrancas; the beneficiary
    // fields and the pro-rata flag are the company's and stay as they were.
    void lerDado(_TDado &dado);
    // The charge of that id as stored now, with its customer and account, read as
    // the list reads a row (a replaced charge too); nullopt when it is gone. What
    // leaves the program about a charge is built from this, not from a list's copy
    // read earlier.
    static std::optional<_TDado> lerGravada(ConexaoDados *conexao, int idCobranca);
    // The same into the record of dado.idRecebimento, which keeps the company's fields;
    // false, the record untouched, when the charge is gone.
    static bool relerGravada(ConexaoDados *conexao, _TDado &dado);
    // The charges of those ids as lerGravada reads each, by id, in a few statements
    // instead of one per charge; a charge that is gone is not in the answer.
    static QHash<int, _TDado> lerGravadas(ConexaoDados *conexao, const QList<int> &ids);
    // The company's fields, which the list fills and the charge's row does not hold.
    static void copiarCedente(const _TDado &de, _TDado &para);

    // Issuing, editing and deleting --------------------------------------------

    TKxParams gerarBoletoGp(TDadosSeguranca *usuario);
    // A new charge with its nosso número from the document library.
    QStringList gerarBoleto(const TKxParams &params);
    // The charge the last successful gerarBoleto of this object wrote: its id and
    // the bank, branch and account copied into it; id 0 before any.
    struct CobrancaEmitida
    {
        qint64 id = 0;
        QString banco, agencia, conta;
    };
    const CobrancaEmitida &ultimaEmitida() const { return m_ultimaEmitida; }
    // A charge of a range account takes the account's next number last, just before
    // its commit: clerks issuing on that account queue for the number from then until
    // they commit, so the less comes after it the more they issue. Inside the
    // caller's transaction and asked to (adiar), gerarBoleto writes the charge without
    // it; the caller writes the charge's other rows and then calls numerarEmitida().
    void adiarNumeracao(bool adiar) { m_adiarNumeracao = adiar; }
    // Numbers the charge the last gerarBoleto left waiting: an error result as
    // gerarBoleto's, or an empty list (also when nothing waited).
    QStringList numerarEmitida();

    // While it lives, the charges the object issues read each bank account once
    // instead of once per charge (the monthly generation, imports). The account's
    // range of numbers is still taken charge by charge.
    class LoteEmissao
    {
    public:
        explicit LoteEmissao(TCobranca &cobranca);
        ~LoteEmissao();
        LoteEmissao(const LoteEmissao &) = delete;
        LoteEmissao &operator=(const LoteEmissao &) = delete;

    private:
        TCobranca &m_cobranca;
    };

    TKxParams editarCobrancaGp(TDadosSeguranca *usuario);
    // Rewrites an open charge. Only a charge whose stored row is open (0 or 3) is
    // rewritten, and, when given, still has the status (FL_STATUS_RECB) and the
    // issued amount (VL_EMITIDO_RECB, a decimal with a point) the editor loaded,
    // checked inside the writing transaction: any other is left as stored and
    // answered with id_erro 3 and the reason. With carregado (the editor's columns
    // as it loaded them), only while the stored row still holds every one of them.
    // A charge the bank holds (SituacaoBanco::bancoDetem, read on the stored row) is
    // not moved to another account: id_erro 3, saying how to move it.
    QStringList editarCobranca(const TKxParams &params, const ValoresCarregados &carregado = {});
    // The columns of a charge the charge editor loads and writes back.
    static const QStringList &colunasDoEditor();
    // Why a charge in that status may not be opened for editing, in the words of
    // the charges list; empty for an open charge.
    static QString recusaEdicao(int status, bool online);
    // Why no payable slip goes out for the charge as stored now (read when the slip
    // or its message is made): "liquidada", "cancelada", ...; empty while it is open
    // (0 or 3). semBoleto reads the row; avisoSemBoleto is the line of one left out
    // in what the clerk is told.
    static QString situacaoSemBoleto(std::optional<int> status);
    static QString semBoleto(ConexaoDados *conexao, int idCobranca);
    static QString avisoSemBoleto(int idCobranca, const QString &situacao);
    // Why the slip of the charge as read may not go out yet on any path (printed,
    // e-mailed, put online, second copy): the bank numbers its account's slips and
    // its number is not stored yet (NumeroDoBanco::semNumero); empty when it may go.
    static QString semNumeroDoBanco(const _TDado &cobranca);
    // What the clerk is told of the slips left out for that reason: naoForam as
    // "Não foram impressos", linhas as avisoSemBoleto gives them.
    static QString avisoSemNumeroDoBanco(const QString &naoForam, const QStringList &linhas);
    // SQL condition on the stored row: the charge's number may be computed again
    // (its account's data changed). Open, not a number the clerk fixed, and never
    // received by the bank: a slip sent or confirmed keeps the number the bank knows.
    static QString condicaoRenumeravel(const QString &prefixo = QString());

    TKxParams excluirCobrancaGp(TDadosSeguranca *usuario);
    // Deletes the charge; its composition lines become pending again, or are deleted
    // with FL_DELETE_COMP unless the online service knows them. Only a charge whose
    // stored row is still open (0 or 3) and was never sent to the bank (remittance
    // status 0) is deleted, checked inside the deleting transaction: any other, or one
    // another user is changing at that moment, is left whole and answered with
    // id_erro 3 ExclusaoRecusada.
    QStringList excluirCobranca(const TKxParams &params);
    static constexpr int ErroExclusaoRecusada = 3;
    static inline const QString ExclusaoRecusada =
        QStringLiteral("A cobrança foi alterada por outro usuário e não pode mais ser excluída.");

    TKxParams alterarTaxaCobrancaGp(TDadosSeguranca *usuario);
    // TIPO "MULTA" or "JUROS"; VALOR a decimal with a point, or NULL for the
    // company's rate. A slip the bank holds keeps the rate it registered: answered
    // with id_erro ErroTaxaNoBanco and why.
    QStringList alterarTaxaCobranca(const TKxParams &params);
    static constexpr int ErroTaxaNoBanco = 3;

    // Marks the charge's nosso número as never (or again) recomputed by printing;
    // the session user's audit line tells which. False when the update failed.
    bool fixarNossoNumero(int idCobranca, bool fixo);

    // Writes one composition line (update: the line compositionId). Errors raise.
    void gravarComposicao(const QString &valor, const QString &idCobranca,
                          const QString &idSacado, const QString &idComposicao,
                          const QString &banco, const QString &agencia, const QString &conta,
                          const QString &idProduto, const QString &idConta, const QDate &mes,
                          int idCobrancaPgmtIndevido, const QString &complemento,
                          bool atualizar);

    // Late-payment amounts, settlement and reversal, remittance marks ------------
    // (declared here, defined in their own files)

    // Late-payment amounts and correction indexes (CobrancaEncargos.cpp).
    // Five lines per charge: "Juros=", "Multa=", "Atualizacao=", "Desconto=",
    // "Honorarios=" with money texts; empty for an unknown charge or a failed query.
    QStringList calcularEncargos(int idCobranca, const QDateTime &referencia);
    // Opens the company's pro-rata flag; true when the query ran.
    bool lerProRataDia();
    // Deletes every index row; a failure leaves the old rows and raises.
    void excluirIndicesCorrecao();
    bool gravarIndiceCorrecao(int tipo, int mes, const QString &valor, int ano);
    // The index rows, newest month first.
    void listarIndicesCorrecao();
    void listarTiposIndiceCorrecao();

    // Settlement and reversal (CobrancaLiquidacao.cpp).
    TKxParams liquidarCobrancaGp(TDadosSeguranca *usuario);
    // Settles a charge, or records the bank's confirmation of its remittance, with
    // the special composition lines of the amounts that differ; all or nothing.
    // Only an open charge (status 0 or 3), or an original an agreement replaced
    // (4), is settled, checked by the statement that settles it: another user who
    // settled it first gets id_erro 6 LiquidacaoJaFeita, and a charge cancelled or
    // being changed at the same moment id_erro 7. A replaced original is answered
    // with an "alerta=" telling that the agreement's instalments are still due.
    // BAIXA_REMESSA "1" (a settlement outside the bank) takes the remittance status
    // from the stored row, through the table of SituacaoBanco: a slip the bank holds,
    // or may hold, waits for its write-off; FL_REMESSASTATUS_RECB and NM_REMESSA_RECB
    // are then not written from the parameters.
    // VL_EMITIDO_RECB (a decimal with a point), when given, is the issued amount the
    // caller computed the amount due from: a charge stored with another one since
    // is left as it is and answered with id_erro ErroValorAlterado. DT_VENCIMENTO_RECB,
    // when given, with VL_TXJUROS_RECB and VL_TXMULTA_RECB (decimals with a point,
    // empty for none), are what the interest and fine were computed from: a charge
    // stored with others since is answered the same way (encargosAlterados).
    // ST_COMPLEMENTO_RECB, the observation, is written only with COMPLEMENTO_ALTERADO
    // "1", and only while the stored one is still ST_COMPLEMENTO_LIDO, the text the
    // clerk replaced (else encargosAlterados); without it the charge keeps its own.
    // What waits for the customer's next charge is passed by its kind: VALOR_CONSUMO_MAIOR
    // a credit, VALOR_CONSUMO_MENOR a short payment, VALOR_MULTA_NAO_COBRADA the fine
    // a bank's payment of a slip it held left unpaid (the entry carried none).
    QStringList liquidarCobranca(const TKxParams &params);
    static inline const QString LiquidacaoJaFeita = QStringLiteral("Cobrança já liquidada.");
    static constexpr int ErroValorAlterado = 8;
    static QString valorAlterado(qint64 idCobranca);
    static QString encargosAlterados(qint64 idCobranca);
    // Removes the special lines of the settlement and puts the charge back with the
    // status and total given; all or nothing. No right is tested. Only a charge
    // that still has the status the caller read (statusLido), or without one an
    // open or settled charge (0, 1 or 3), is reversed, checked by the statement
    // that reverses it; otherwise false with the reason in *recusa. Put back open
    // (0), it goes back to replaced (4) while an agreement that stands holds it, and
    // takes back the charge issued for its difference (recolherCobrancaDaDiferenca),
    // or is refused with that charge's reason.
    // valoresAlterados names each other charge whose amount the settlement's
    // difference leaving it changed (with the reversal written).
    bool estornarCobranca(int idCobranca, int status, Currency total, std::optional<int> statusLido = std::nullopt,
                          QString *recusa = nullptr, QStringList *valoresAlterados = nullptr);
    // Opens the charges, with their accounts, whose nosso número begins with the number.
    bool buscarPorNossoNumero(const QString &numero);
    // What a settlement from a return file reads of the charges a line may be of, in
    // one statement prepared once per shape, as it runs once per line: those whose
    // nosso número begins with one of the numbers, those whose id is one of the ids,
    // and those whose kept bank's number (ST_DOCUMENTOEX_RECB) begins with one of the
    // documents (each filtered, with a digit). Id, status, nosso número, face value,
    // due date, the charge's rates and company, the bank's number it keeps, its
    // standing at the bank (RS), the account it is booked to (ID_CONTA_CB) and the
    // bank data its slip was registered with (ST_BANCO_CB, ST_AGENCIABANCO_CB,
    // ST_CONTA_CB). A failing search raises.
    ResultadoSql buscarParaLiquidacao(const QStringList &numeros, const QList<qint64> &ids,
                                      const QStringList &documentos = {});
    // Every bank account of every company, with what tells which account a return
    // file is for and who numbers its slips.
    ResultadoSql contasParaRetorno();
    // Keeps the bank's number on the charge that still keeps `lido` there, with the
    // audit line, in one transaction; false when the charge changed since it was read.
    bool guardarNumeroDoBanco(qint64 idCobranca, const QString &lido, const QString &numero,
                              TDadosSeguranca *usuario, const QString &auditoria);
    // Blanks, "-", "/" and digits, in their order.
    static QString filtrarNossoNumero(const QString &numero);

    // What the bank must hear of a charge whose status changed, as a statement to run
    // in the same transaction as the change, through the table of SituacaoBanco
    // (each does nothing to other charges):
    // - cancelled, or replaced by an agreement (status 4): a slip the bank holds, or
    //   may hold (entry sent, registered, write-off sent and unanswered), waits for
    //   the next remittance, which sends it as a write-off; an entry still waiting is
    //   taken out of the remittance, the bank never had it;
    // - open again (sqlRegistroAposReabertura): a write-off that had not gone yet is
    //   dropped and the charge stays registered.
    static QString sqlBaixaAposCancelamento(int idCobranca);
    static QString sqlBaixaAposSubstituicao(int idCobranca);
    static QString sqlRegistroAposReabertura(int idCobranca);
    // A charge just made open again (cancellation, agreement or settlement undone),
    // in the caller's transaction: a write-off still queued is dropped and the charge
    // stays registered; a write-off sent and not answered keeps the charge at the
    // bank, which has not said it let it go. Only a slip the bank wrote off or settled
    // (its own word, from a return file) waits to be marked for a new entry, keeping
    // its nosso número (printing and the return files know the charge by it). True
    // in that last case.
    static bool reabrirNaRemessa(TKxBDados &dados, int idCobranca,
                                 SituacaoBanco::Evento evento = SituacaoBanco::Evento::DesfazerCancelamento);
    // A settlement reversed, in the caller's transaction: a charge booked on another
    // account goes back, with its composition lines, to the company's account its
    // slip belongs to (the one with the slip's bank, agency and account), whose
    // remittances carry it; with no such account it stays where it is.
    static void voltarParaContaDoBoleto(TKxBDados &dados, int idCobranca);
    // What the clerk is told of the charges reabrirNaRemessa found written off;
    // empty for none.
    static QString avisoBaixadasPeloBanco(const QStringList &ids);

    // One step of a charge's history undone while another still bills its debt
    // (CobrancaDesfazer.cpp), in the caller's transaction, decided on the stored rows.
    // The status a reversed settlement leaves, as an SQL expression on the charge's
    // row: replaced (4) while an agreement that stands holds it as an original, whose
    // instalments bill its debt; open (0) otherwise.
    static QString sqlStatusAposEstorno(int idCobranca);
    // A settlement as the one who reverses it saw it (a list's row, a return file's
    // row): its day, credit day, amount, form of payment (0 none) and, when known,
    // account.
    struct LiquidacaoVista
    {
        QDate liquidacao;
        QDate credito;
        Currency total;
        int formaPagamento = 0;
        std::optional<int> conta;
    };
    // The condition on RECEBIMENTO a reversal adds to the statement that holds or
    // reverses the charge: settled still, and by that very settlement. Anything else
    // was settled again since and is not undone.
    static QString condicaoLiquidacaoVista(const LiquidacaoVista &vista);
    // The settlement a charges list row shows.
    static LiquidacaoVista liquidacaoDaLista(const _TDado &dado);
    static inline const QString LiquidadaDeNovo = QStringLiteral(
        "A cobrança foi liquidada de novo depois que a lista foi carregada: esta liquidação não foi estornada. "
        "Atualize a lista.");
    // The condition on COMPO_RECEBIMENTO of the line a charge issued for the
    // difference of a settlement carries: it ties that charge to the settled one
    // (ID_PGMTINDEVIDO_COMP) and stays with it whatever happens to its own settlement.
    static QString condicaoLinhaDaDiferenca();
    // Run after that statement: holds those agreements, so that an undo of one of them
    // and this reversal cannot both commit. True when there is one (the charge went
    // back to replaced).
    static bool travarAcordosDoOriginal(TKxBDados &dados, int idCobranca);
    // A settlement reversed: the charge issued for what it left unpaid ("Criar boleto
    // com a diferença") is cancelled with it, its write-off queued when the bank
    // holds it. Empty when done or there is none; otherwise why the reversal must not
    // go on (that charge was settled or renegotiated meanwhile): the caller rolls back.
    // aPedir takes the lines of the slips whose write-off is asked of the bank
    // (BaixaNoBanco::aPedir); valoresAlterados names each other charge the
    // settlement's difference left, with its new amount.
    static QString recolherCobrancaDaDiferenca(TKxBDados &dados, int idCobranca, QStringList *aPedir = nullptr,
                                               QStringList *valoresAlterados = nullptr);
    // Why a cancelled charge must not come back: an instalment of an agreement that
    // was undone (its originals bill the debt again), or a charge issued for the
    // difference of a settlement reversed since. Empty when it may.
    static QString recusaReabertura(TKxBDados &dados, int idCobranca);
    // The bank paid the charge's slip after it was settled here by hand: reopened,
    // it would bill money already received.
    static bool pagaNoBancoDepoisDeEncerrada(TKxBDados &dados, int idCobranca);
    // As the bank's own settlement of the charge is reversed: its amount and date
    // stay kept as the given kind, so that its file read again is known. Read from
    // the stored settlement, or from vista once a statement checked the row
    // against it and cleared it.
    static void guardarPagamentoDoBanco(TKxBDados &dados, int idCobranca, SituacaoBanco::PagamentoGuardado tipo,
                                        const std::optional<LiquidacaoVista> &vista = std::nullopt);

    // Remittance marks, agreements and other listings (CobrancaRemessa.cpp).
    // Listings leave their rows open on the object.
    TKxParams marcarRemessaGp(TDadosSeguranca *usuario);
    // "1" marks an open charge the bank does not hold (never sent, rejected, or written
    // off by the bank) for its entry; "0" takes back a mark still waiting for its entry; any other
    // status is written as it is and forgets the remittance number. Decided on the
    // stored row: "id_retorno" is 1 when the charge changed, 0 when it was passed over.
    QStringList marcarRemessa(const TKxParams &params);
    TKxParams listarMarcadasRemessaGp(TDadosSeguranca *usuario);
    QStringList listarMarcadasRemessa(const TKxParams &params);
    TKxParams ultimaRemessaGp(TDadosSeguranca *usuario);
    QStringList ultimaRemessa(const TKxParams &params);
    TKxParams listarAcordosGp(TDadosSeguranca *usuario);
    QStringList listarAcordos(const TKxParams &params);
    TKxParams listarItensAcordoGp(TDadosSeguranca *usuario);
    QStringList listarItensAcordo(const TKxParams &params);
    TKxParams listarMensalidadesReajusteGp(TDadosSeguranca *usuario);
    QStringList listarMensalidadesReajuste(const TKxParams &params);
    TKxParams reajustarMensalidadeGp(TDadosSeguranca *usuario);
    // Writes the new price and date. VALOR_ANTERIOR (a decimal with a point), when
    // given, is the price the new one was computed from: a recurring charge stored
    // with another price since, gone, or being changed at that moment is left as it
    // is and answered with id_erro ErroMensalidadeAlterada.
    QStringList reajustarMensalidade(const TKxParams &params);
    static constexpr int ErroMensalidadeAlterada = 3;
    // A recurring charge as stored now; nullopt when it is gone.
    struct MensalidadeGravada
    {
        Currency valor;     // ST_VALOR_MENS
        int quantidade = 0; // ST_QNTD_MENS, whole as the lists show it
        QDate fim;          // DT_FIM_MENS; null when open-ended
        QString idCliente;  // ID_CLIENTE_MENS
    };
    static std::optional<MensalidadeGravada> mensalidadeGravada(ConexaoDados *conexao, int idMensalidade);
    TKxParams listarCobrancasPendentesGp(TDadosSeguranca *usuario);
    QStringList listarCobrancasPendentes(const TKxParams &params);

    bool listarPendenciaMaisAntiga(int ordem, const QDate &data);
    // idsSacados: keys separated by commas; anything else is refused (false).
    bool listarResumoInadimplencia(int ordem, const QString &idsSacados, bool apenasAtivos,
                                   const QDate &data);
    bool listarCobrancasPorFiltro(int ordem);
    // Composition lines with their charge and customer, under the pending filter
    // conditions or else restricted to the charges of idsSelecionados; empties
    // idsSelecionados when the query ran.
    bool listarComposicoesPorFiltro(int ordem);
    bool listarMensalidadesVigentes(int ordem, const QString &idsProdutos, bool apenasContar,
                                    const QDate &data, const QString &idsSacados);
    bool listarResumoRecebimentos();
    bool listarCobrancasEmpresa(const QString &idEmpresa, bool comComposicao, bool apenasContar);
    // The charges of the company marked for the remittance of that account, each
    // with the account's own row in CONTA_BANCO's columns.
    bool listarRemessaConta(const QString &idEmpresa, int idConta);
    // Whether the charge (RECEBIMENTO) goes out in the remittance of the account in
    // CONTA_BANCO: a charge of the account, or a write-off of a slip registered at
    // that account's bank (its bank data are the account's) that a settlement booked
    // on another account. A charge of the account whose slip another account of the
    // company registered goes out there, not here.
    static QString condicaoRemessaDaConta();
    // Charges of agreements not undone: every row (detalhes) or their sum (Total);
    // tipo 1 unpaid, 2 paid, other values all; restricted to the customers of
    // idsSelecionados when it holds any (the list is left as it is).
    bool listarCobrancasAcordos(bool detalhes, int ordem, int tipo);
    bool listarCobrancasSacado(int idSacado, int modo);
    // ST_SINCRO_SAC of the customer; empty for an empty id.
    QString identificadorSacado(const QString &idSacado);
    // Opens the ID_CONTA_CB of the charge.
    bool contaBancariaCobranca(int idCobranca);
    // Empties idsSelecionados.
    static void liberarListaIds();

    // Texts for people (CobrancaTextos.cpp) --------------------------------------

    // The text of a bank's rejection code ("66 - Título/carne rejeitado"); code 0
    // empties it; an unknown code leaves it as it was.
    static void descricaoMotivoRejeicao(int codigo, QString &texto);
    // The web address of a charge's second copy: the online service's viewing page
    // for a charge created online, else the second-copy page (or the company's own
    // page, setting "2viaseusite"/"link") with the customer's web login.
    void linkSegundaVia(const QString &chave, const QString &idSacado, QString &link, bool online,
                        const QString &idOnline, const QString &idCobranca);
    // The fixed-width statement of a customer's overdue charges with their
    // late-payment amounts at today, and its totals, as escaped name=value lines
    // "vencimento", "pendencia", "cobranca", "extrato.total" and "extrato". A
    // setting "ExtratoEspaco" that is not a whole number raises ConversionError.
    // An empty line template (setting "Reg") takes LinhaExtratoPadrao.
    QStringList extratoInadimplencia(int idSacado);
    static inline const QString LinhaExtratoPadrao =
        QStringLiteral("%id_cobranca%%vencimento%%valor%%multa%%juros%%atualizacao%%honorarios%%valor_atualizado%");
    // The names written between pairs of "%", in order; "%%" gives an empty name.
    static QStringList extrairVariaveis(const QString &texto);

    // Products and services (CobrancaProdutos.cpp): PRODUTOS with their shares in
    // cost centres (PRODUTO_CC, one PRODUTO_APRO row each, in percent). Right 32,
    // the product's account right 78, the listing none; listings leave their rows
    // open on the object.
    TKxParams inserirProdutoGp(TDadosSeguranca *usuario);
    // The product and its shares, all or nothing.
    QStringList inserirProduto(const TKxParams &params);
    TKxParams editarProdutoGp(TDadosSeguranca *usuario);
    // Rewrites the product and replaces its shares as a whole (no rows: none left);
    // all or nothing.
    QStringList editarProduto(const TKxParams &params);
    TKxParams carregarProdutoGp(TDadosSeguranca *usuario);
    QStringList carregarProduto(const TKxParams &params);
    TKxParams listarCentrosCustoProdutoGp(TDadosSeguranca *usuario);
    // The product's shares with their cost centres.
    QStringList listarCentrosCustoProduto(const TKxParams &params);
    TKxParams alterarContaProdutoGp(TDadosSeguranca *usuario);
    QStringList alterarContaProduto(const TKxParams &params);
    TKxParams listarProdutosGp(TDadosSeguranca *usuario);
    // Products and services with a description, the reserved ones left out, by
    // description.
    QStringList listarProdutos(const TKxParams &params);

    // Repair and migration tools (CobrancaReparos.cpp). They test no right of
    // their own and write audit lines for the set's user. Each repair is all or
    // nothing and may run again: what it repaired is not found a second time.
    TKxParams corrigirTotaisComposicaoGp(TDadosSeguranca *usuario);
    // Charges settled or due in the period (every charge without dates) whose
    // lines do not add up to their total get a balancing line of a reserved
    // product; lines of products that do not exist move to 999999998.
    QStringList corrigirTotaisComposicao(const TKxParams &params);
    TKxParams corrigirDatasLiquidacaoGp(TDadosSeguranca *usuario);
    // Reports settled charges and treasury entries without settlement dates, and
    // clears the dates of open ones, in the audit log.
    QStringList corrigirDatasLiquidacao(const TKxParams &params);
    TKxParams corrigirRateioProdutosGp(TDadosSeguranca *usuario);
    // Each product's department and project shares are brought to 100 with a
    // share of what is missing on the default centre of the tree.
    QStringList corrigirRateioProdutos(const TKxParams &params);
    TKxParams migrarProdutosEspeciaisGp(TDadosSeguranca *usuario);
    // Prepares the database for the treasury: reserved products with their shares
    // and accounts, repaired composition lines, missing columns and foreign keys;
    // then the setting "Migracao"/"status" "1". A failed step does not stop the
    // next; the answer names every failure.
    QStringList migrarProdutosEspeciais(const TKxParams &params);

private:
    void gravarLinhasEspeciais(const TKxParams &params, const QString &idCobranca);
    bool buscarNossoNumero(const QString &numero, const QString &selecao);
    void gravarProduto(const TKxParams &params, const QString &idProduto);
    // Opens the statement, ended by the product's id, under right 32.
    QStringList abrirDoProduto(const TKxParams &params, const QString &sqlAteId);

    // What issuing reads of a bank account.
    struct ContaEmissao
    {
        QString banco, agencia, conta, codigoCedente, campoExtra, carteira, codigoEmpresa;
        bool usaFaixa = false;
    };
    ContaEmissao contaEmissao(const QString &idConta);

    // What a charge of a range account needs once its number is taken.
    struct NumeracaoPendente
    {
        qint64 idCobranca = 0;
        QString idConta;
        QString idOnline;      // numbers the slip when given; otherwise the number taken does
        bool calcular = false; // the library numbers the slip from the document
        TKxBoleto boleto;
        QString nossoNumero; // given, or calculated already
        bool soDigitos = false;
        QString idSacado, valor, vencimento;
        TDadosSeguranca *usuario = nullptr;

        // The audit line and the failure message of the charge with that document.
        QString auditoria(const QString &documento) const;
        QString falha(const QString &documento, const QString &motivo) const;
    };
    QStringList numerar(const NumeracaoPendente &pendente);
    // The charge's nosso número and its audit line, in one round trip where the
    // charge and the audit go through one connection.
    void gravarNossoNumero(qint64 idCobranca, const QString &nossoNumero, TDadosSeguranca *usuario,
                           const QString &auditoria);

    std::unique_ptr<TKxBDados> m_auxiliar;
    // The accounts read by the open LoteEmissao, by id.
    std::optional<QHash<QString, ContaEmissao>> m_contasDoLote;
    CobrancaEmitida m_ultimaEmitida;
    QString m_idEmitido;
    std::optional<NumeracaoPendente> m_pendente;
    bool m_adiarNumeracao = false;
};
