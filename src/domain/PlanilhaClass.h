#pragma once

// Extra-data sheets: named sets of user-defined columns kept for one table (the
// customers, "sacado") and their cells, one text value per column, record and row
// number. The sheet whose name equals its table (sheet 1, "sacado") holds the
// customers' additional fields, one value per field under row number 0; any other
// sheet holds rows 1, 2, ... per customer.
//
// Every statement on PLANILHA, PLANILHA_COLUNAS and PLANILHA_DADOS lives here.
// Listings leave their rows open on the object, first row current. Texts go into
// statements as literals, apostrophes doubled.

#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>
#include <functional>

class TDadosSeguranca;

class TPlanilha : public TKxBDados
{
public:
    // nullptr means the shared connection.
    explicit TPlanilha(ConexaoDados *conexao = nullptr);

    // Operations with a parameter set; none tests an access right ---------------

    TKxParams listarDadosPlanilhaGp(TDadosSeguranca *usuario);
    // Every column of the sheet once per stored row of the record (row 1 of
    // PLANILHA_DADOS.ID_FK_PLD), its cell columns null where there is no cell.
    QStringList listarDadosPlanilha(const TKxParams &params);
    TKxParams listarColunasPlanilhaGp(TDadosSeguranca *usuario);
    QStringList listarColunasPlanilha(const TKxParams &params);
    TKxParams gravarColunasGp(TDadosSeguranca *usuario);
    // Updates the rows with an id, inserts the others; stops at the first failure.
    // The id_retorno is the id of the last column inserted (-1 when none was).
    QStringList gravarColunas(const TKxParams &params);
    TKxParams inserirDadosGp(TDadosSeguranca *usuario);
    QStringList inserirDados(const TKxParams &params);
    TKxParams excluirDadosGp(TDadosSeguranca *usuario);
    // Only the given row number, or every row of the record when IS_PLANILHA is set.
    QStringList excluirDados(const TKxParams &params);
    TKxParams excluirColunaGp(TDadosSeguranca *usuario);
    // The column's cells, then the column.
    QStringList excluirColuna(const TKxParams &params);
    TKxParams contarValoresColunaGp(TDadosSeguranca *usuario);
    // The number of cells with a value, as the first column.
    QStringList contarValoresColuna(const TKxParams &params);
    TKxParams listarOutrasPlanilhasGp(TDadosSeguranca *usuario);
    // The sheets of the table that have a column, except the one of that name.
    QStringList listarOutrasPlanilhas(const TKxParams &params);
    TKxParams inserirPlanilhaGp(TDadosSeguranca *usuario);
    // The id_retorno is the new sheet's id.
    QStringList inserirPlanilha(const TKxParams &params);
    TKxParams buscarIdPlanilhaGp(TDadosSeguranca *usuario);
    QStringList buscarIdPlanilha(const TKxParams &params);
    TKxParams contarLinhasColunasGp(TDadosSeguranca *usuario);
    // LINHAS: distinct row numbers stored for the record; COLUNAS: the sheet's columns.
    QStringList contarLinhasColunas(const TKxParams &params);
    TKxParams importarCamposAdicionaisGp(TDadosSeguranca *usuario);
    // Moves CAMPO1 to CAMPO4 of every customer into the additional-fields sheet;
    // cells that exist already keep their value. All or nothing: any failed write
    // undoes the whole move and answers the error.
    QStringList importarCamposAdicionais(const TKxParams &params);
    TKxParams excluirPlanilhaGp(TDadosSeguranca *usuario);
    // Refuses a sheet that has any stored cell.
    QStringList excluirPlanilha(const TKxParams &params);
    TKxParams renomearPlanilhaGp(TDadosSeguranca *usuario);
    // Answers no list on success.
    QStringList renomearPlanilha(const TKxParams &params);

    // Direct routines: no parameter set, no audit; a failing query raises --------

    // " Campos Adicionais, name2, ..." of the sheets in ids (a comma-separated list
    // of numbers); empty when none matches.
    void nomesPlanilhas(const QString &ids, QString &nomes);
    // The cells of the customer sheets, optionally of some sheets ("todas" or empty
    // for all) and records, optionally only those with a value.
    bool listarDadosPlanilhas(const QString &idsRegistros, const QString &idsPlanilhas, bool apenasPreenchidos);
    bool listarColunasPorIds(const QString &idPlanilha, const QString &idsColunas);
    // Whether another named sheet of the table has exactly that name; the
    // additional-fields sheet and the sheet idExceto never count.
    bool existeNomePlanilha(const QString &nome, const QString &tabela, const QString &idExceto);
    // False, without raising, when the query failed.
    bool listarValoresRegistro(int idRegistro, int idPlanilha, const QString &idsColunas);

    // The msg_erro of a result list; empty on success.
    static QString msgErro(const QStringList &resultado);

    // Lets the schema upgrade of old databases move the customers' additional
    // fields into sheet 1. Called once at start-up.
    static void instalarMigracao();

private:
    // Runs a statement or listing and answers success, or codigoErro "Erro!" when
    // the data layer raised.
    static QStringList responder(int codigoErro, const std::function<void()> &executar);
};
