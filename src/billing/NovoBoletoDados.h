#pragma once

// What the new-charge dialog reads and writes, without widgets: payment forms,
// the company's accounts, a charge and its composition as loaded for editing,
// products by code, and the saving of one charge (or a run of installments) with
// its composition lines, all or nothing.

#include "Conta.h"
#include "Currency.h"
#include "GravacaoConferida.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class ConexaoDados;
class TCobranca;
class TDadosSeguranca;

class NovoBoletoDados
{
public:
    // One composition row of the dialog's list.
    struct Linha
    {
        QString idProduto;
        QString descricao;
        QString valor;       // money text, two decimals
        QString complemento;
        QString sincronizacao; // not empty: imported, kept on rewrite
        // A stored line (edit mode): written over in place, keeping the recurring
        // charge and the month it bills.
        QString idComposicao;
        QDate mes;
        // A settlement's difference: the customer's line that waits, the charge
        // taking valor of it (its whole amount in inteira; idComposicao is the
        // waiting line's), or one the charge took already (inteira empty). The
        // clerk cannot change its amount.
        bool diferenca = false;
        QString inteira;
    };

    // The account the dialog keeps per entry of its list.
    using Conta = TConta;

    struct Produto
    {
        QString id, descricao, unitario; // unitario as money text
    };

    // The charge as loaded for editing.
    struct Carregada
    {
        QString idSacado, nomeSacado, idConta, banco, conta, agencia, complemento, vencimento, valor,
            juros, multa; // juros, multa: as stored, empty where the charge follows the company's
        QString formaPagamento; // ID_FORMAPAGAMENTO_RECB as stored
        QString status; // FL_STATUS_RECB as loaded: the save goes only over that
        QString emitido; // VL_EMITIDO_RECB as loaded, a decimal with a point: likewise
        bool nossoNumeroFixo = false;
        bool online = false;
        // every column the save writes back, as loaded: the save goes only over these
        ValoresCarregados colunas;
    };

    // What one save writes.
    struct Dados
    {
        bool edicao = false;
        QString idCobranca;   // edit mode
        QString statusCarregado; // edit mode: the status the charge was loaded in
        QString emitidoCarregado; // edit mode: the issued amount it was loaded with
        ValoresCarregados carregado; // edit mode: the columns it writes, as loaded
        QString idSacado;
        Conta conta;         // the selected account
        Conta contaCarregada; // edit mode: the account copy of the loaded charge (for the lines)
        QString valor, vencimento, complemento;
        int formaPagamento = 0;
        bool nossoNumeroFixo = false;
        bool alterarTaxas = false;
        QString juros, multa;
        // Edit mode: the rates as stored (empty: the company's) and as the editor
        // showed them; a rate the clerk left as shown goes back as stored.
        QString jurosGuardado, multaGuardada, jurosMostrado, multaMostrada;
        // Edit mode: the payment form as stored, written back while the clerk left
        // the one shown (formaMostrada) alone.
        QString formaGuardada;
        int formaMostrada = -1;
        QList<Linha> linhas;
    };

    NovoBoletoDados(TDadosSeguranca *usuario, ConexaoDados *conexao = nullptr);

    QStringList formasPagamento();
    struct ContaItem
    {
        QString descricao; // ST_DESCRICAO_CB, the entry's text
        Conta conta;
    };
    // The company's active accounts, online-only ones left out.
    QList<ContaItem> contas(int idEmpresa);
    std::optional<Carregada> carregarCobranca(const QString &id);
    QList<Linha> carregarComposicao(const QString &id);
    // The customer's lines that wait for the next charge, as new rows of the list
    // (diferenca set, the whole amount in valor and inteira).
    QList<Linha> aguardando(const QString &idSacado);
    // Why the stored charge cannot go to idSacado (it bills another customer's
    // shortfall), in words; empty when it can.
    QString diferencaQueFica(const QString &id, const QString &idSacado);
    // What a charge of the other rows' total shows of each waiting row: the linhas
    // given, valor set to the part the charge takes ("0,00": none, it waits on).
    static QList<Linha> repartir(Currency base, QList<Linha> linhas);
    // A product by its id; deactivated ones only when asked for.
    std::optional<Produto> produto(const QString &id, bool incluirDesativados);

    // A run of installments, one per due date, each with every line, all in one
    // transaction (edit mode: the charge, with one date): the ids on success; on
    // failure none is written, the list is empty and *erro the message to show. An
    // account numbering from its ranges must hold a number for each before anything
    // is written.
    QStringList salvarParcelas(const Dados &dados, const QStringList &vencimentos, QString *erro);

    // New charges whose commit answer the lost connection took while the server
    // could not be asked since: they may have been written (all of them or none).
    struct Incerta
    {
        QStringList ids;
        QString idSacado, valor;
        QStringList vencimentos;
    };
    const QList<Incerta> &incertas() const { return m_incertas; }
    // What the last saved edit tells the clerk (a new due date going to the bank).
    const QString &aviso() const { return m_aviso; }
    // The charges the last save issued settled by the customer's credit (no slip to
    // pay), with what the clerk is told of each.
    const QMap<QString, QString> &liquidadasPeloCredito() const { return m_peloCredito; }
    // Asks the server about each charge in doubt; those it answers for leave the
    // list, the written ones' ids going to *gravadas. The clerk's text for each.
    QStringList conferirIncertas(QStringList *gravadas = nullptr);
    // The clerk's text for a charge still in doubt.
    static QString textoIncerta(const Incerta &incerta);
    // What the window says of it when the clerk leaves with the doubt.
    static QString avisoIncerta(const Incerta &incerta);

private:
    // One attempt of salvarParcelas(), in a transaction of its own.
    QStringList gravar(const Dados &dados, const QStringList &vencimentos, QString *erro);
    // One charge and its lines inside gravar's transaction, a range account's number
    // left for cobranca.numerarEmitida(); its id, or empty with *erro.
    QString gravarCobranca(TCobranca &cobranca, const Dados &dados, QString *erro);
    // Edit mode: the amount to write, the credits the charge took counted whole as
    // stored (the list may show one split again).
    QString valorComOsCreditos(const Dados &dados);
    // Edit mode: the charge's stored lines the clerk took out of the list.
    void apagarLinhasRemovidas(const QString &id, const QList<Linha> &linhas);

    TDadosSeguranca *m_usuario;
    ConexaoDados *m_conexao;
    // the new charge whose commit is on its way
    std::optional<Incerta> m_emConfirmacao;
    QList<Incerta> m_incertas;
    QString m_aviso;
    QMap<QString, QString> m_peloCredito;
};
