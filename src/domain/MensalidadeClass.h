#pragma once

// Recurring charges ("mensalidades", table MENSALIDADE): a product or service a
// customer is billed for again and again, with value, quantity, bank account,
// start, end, readjustment date, periodicity and the months it falls due in.
// A recurring charge runs from DT_INICIO_MENS until DT_FIM_MENS (open-ended while
// null) and only while its customer is active.

#include "GravacaoConferida.h"
#include "Currency.h"
#include "KxBDados.h"
#include "KxParams.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDadosSeguranca;

// One row of the report of won and deactivated recurring charges.
class TBancoDeDadosDesativadas
{
public:
    TBancoDeDadosDesativadas(int idMensalidade, const QString &codigoSacado, const QDate &fimEfetivo,
                             const QDate &desativacaoSacado, const QString &nomeSacado, Currency total,
                             const QDate &fim, const QString &descricao, int idSacado)
        : idMensalidade(idMensalidade), codigoSacado(codigoSacado), fimEfetivo(fimEfetivo),
          desativacaoSacado(desativacaoSacado), nomeSacado(nomeSacado), total(total), fim(fim),
          descricao(descricao), idSacado(idSacado)
    {
    }

    int idMensalidade;
    QString codigoSacado;
    QDate fimEfetivo; // the earlier of the end and the customer's deactivation
    QDate desativacaoSacado;
    QString nomeSacado;
    Currency total; // value times quantity
    QDate fim;
    QString descricao;
    int idSacado;
};

class TMensalidadeClass : public TKxBDados
{
public:
    // nullptr means the shared connection.
    explicit TMensalidadeClass(ConexaoDados *conexao = nullptr);

    // Periodicities of FL_PERIODICIDADE_MENS.
    enum Periodicidade { Mensal = 0, Bimestral = 1, Trimestral = 2, Semestral = 3, Anual = 4 };

    // The twelve month flags as one text: "0" (due that month) or "-1", each
    // followed by ";", from December back to January. Monthly gives twelve empty
    // items; an unknown periodicity an empty text.
    static QString mesesPorPeriodicidade(int periodicidade, int mesInicio);

    // Plain register operations: no right, no audit; a failing statement (or a
    // month pattern that is not twelve flags of "0"/"-1") raises. A null date is
    // written as null (the end date's "no end"). The answer is always false.
    bool inserirMensalidade(int idCliente, int idConta, int idProduto, int online, int periodicidade,
                            const QString &descricao, const QString &conta, const QString &agencia,
                            const QString &banco, const QString &quantidade, const QString &complemento,
                            Currency valor, const QDate &atualizacao, const QDate &inicio,
                            const QDate &fim, const QString &meses);
    // Writes only while the row still holds what the editor loaded (carregado);
    // otherwise nothing and the answer says why.
    GravacaoConferida::Desfecho alterarMensalidade(int idMensalidade, int idCliente, int idConta, int idProduto,
                                                   int online, int periodicidade, const QString &descricao,
                                                   const QString &conta, const QString &agencia,
                                                   const QString &banco, const QString &quantidade,
                                                   const QString &complemento, Currency valor,
                                                   const QDate &atualizacao, const QDate &inicio,
                                                   const QDate &fim, const QString &meses,
                                                   const ValoresCarregados &carregado = {});
    // The columns the recurring-charge editor shows and writes back.
    static const QStringList &colunasDoEditor();

    // Operation pairs; listings leave their rows open on the object.
    TKxParams desativarProdutosGp(TDadosSeguranca *usuario);
    // TIPO "1" deactivates the listed products not used by any recurring charge;
    // any other reactivates them. The counts come back in "alerta".
    QStringList desativarProdutos(const TKxParams &params);

    TKxParams listarMensalidadesGp(TDadosSeguranca *usuario);
    QStringList listarMensalidades(TKxParams &params);

    TKxParams listarMensalidadesConquistadasGp(TDadosSeguranca *usuario);
    QStringList listarMensalidadesConquistadas(const TKxParams &params);

    TKxParams listarMensalidadesDesativadasGp(TDadosSeguranca *usuario);
    QStringList listarMensalidadesDesativadas(const TKxParams &params);

    TKxParams listarClientesSemMensalidadeGp(TDadosSeguranca *usuario);
    QStringList listarClientesSemMensalidade(const TKxParams &params);

    TKxParams alterarInicioMensalidadeGp(TDadosSeguranca *usuario);
    // Writes the start date only while the stored row holds what lido says (the
    // dates the list read); one another clerk changed since is left alone and
    // answered with id_erro ErroAlteradaDesdeALista.
    QStringList alterarInicioMensalidade(const TKxParams &params, const ValoresCarregados &lido = {});
    static constexpr int ErroAlteradaDesdeALista = 2;

    // The month's charges of the recurring charges in force in it (started on or
    // before its last day, not ended before its first, month flag 0, customer
    // active and with a due day): one charge per customer and account, due on the
    // customer's due day (the month's last day when it has no such day), with one
    // composition line per recurring charge, marked with its id and the month.
    // A recurring charge that already has a line for the month is skipped, so
    // generating a month twice creates nothing twice. Each customer's charge is
    // written all or nothing; a refused one is named in erros and the others go on.
    // Right 10 (that of issuing charges).
    // Reads of the recurring-charge windows; each leaves its rows open.
    void listarProdutosAtivos();
    void listarGrupos();
    // The charge with its customer's name and deactivation date.
    void carregarMensalidade(int idMensalidade);
    // Customer ids in id order: of the group code and every group below it (active
    // customers), of the ids given (deactivated ones too), or every active customer.
    QList<int> clientesDoGrupo(const QString &hierarquia);
    QList<int> clientesDosIds(const QString &ids);
    QList<int> clientesAtivos();
    // Ends the charge at the date while its stored row holds what lido says (the
    // dates a list read; empty: whatever it holds), else leaves it alone; raises on
    // a database error. Audit line written for a charge ended.
    GravacaoConferida::Desfecho encerrarMensalidade(int idMensalidade, const QDate &fim, TDadosSeguranca *usuario,
                                                    const ValoresCarregados &lido = {});
    // The start and end dates as a list read them (invalid: none stored).
    static ValoresCarregados datasLidas(const QDate &inicio, const QDate &fim);

    struct ResultadoGeracao
    {
        int cobrancas = 0;
        int composicoes = 0;
        int jaGeradas = 0;
        QStringList erros;
        // other charges whose amount a difference the month took changed
        QStringList avisos;
        // charges the customer's credit covered whole, issued settled by it
        QStringList liquidadasPeloCredito;
    };
    ResultadoGeracao gerarCobrancasDoMes(const QDate &mes, TDadosSeguranca *usuario,
                                         const std::function<void(int, int)> &progresso = {});
};
