#pragma once

// The sheets as the windows see them: the designer of a sheet's columns, the
// data entry of a customer's rows in a named sheet and the customer's additional
// fields. Every routine works on an unbound grid (TGradeDados) filled by index, so
// the windows only show it; problems are shown as warnings and the routine stops.

#include "GradeDados.h"
#include "KxDataTypes.h"
#include "PlanilhaClass.h"

#include <memory>
#include <vector>

class QObject;
class TransacaoDados;

// The typed values of a grid's columns (data entry) or rows (additional fields).
using TValoresTipados = std::vector<std::unique_ptr<TKxDataTypes>>;

class TPlanilhaDesign : public TPlanilha
{
public:
    // Columns of the designer's grid.
    enum ColunaDesign {
        colIdColuna = 0, colIdPlanilha, colNomecampo, colTipo, colOpcoes, colTipoOld, colItens, colCampoUsado,
        ColunasDesign
    };
    // Indexes of the customer's additional-fields grid.
    enum ColunaCampo {
        campoIdPlanilha = 0, campoIdColuna, campoNome, campoValor, campoLivre, campoValorCarregado, campoOpcoes,
        campoNaCelula, ColunasCampos
    };
    // The shadow columns of the data-entry grid carry this after their caption.
    static inline const QString SufixoAntigo = QStringLiteral("_OLDReDARARORARA");
    static inline const QString MsgValoresAtribuidos =
        QStringLiteral("Impossível alterar. Já foi atribuído valores a este campo.");

    // The fields of the designer window besides its grid.
    struct CamposDesign
    {
        QString idPlanilha;   // edPlanilha
        QString nome;         // edNome
        QString tabela;       // edTabelaNome
    };

    // nullptr: the connection and the user of the session.
    explicit TPlanilhaDesign(ConexaoDados *conexao = nullptr, TDadosSeguranca *usuario = nullptr);

    // Designer ----------------------------------------------------------------

    static TGradeDados *novaGradeDesign(QObject *parent = nullptr);
    bool carregarDesignCamposAdicionais(const QString &tabela, TGradeDados &grade, CamposDesign &campos);
    bool carregarDesignPlanilha(const QString &tabela, const QString &nomePlanilha, TGradeDados &grade,
                                CamposDesign &campos);
    bool validarDesignCamposAdicionais(const TGradeDados &grade);
    bool validarDesignPlanilha(const TGradeDados &grade, const CamposDesign &campos);
    bool gravarDesignCamposAdicionais(const QString &tabela, const TGradeDados &grade, const QString &idPlanilha);
    // nomeEdit is the edit holding the sheet's name (painted when missing); a new
    // sheet's id comes back in idPlanilha.
    bool gravarDesignPlanilha(const QString &tabela, const TGradeDados &grade, QObject *nomeEdit,
                              QString &idPlanilha);
    void contarUsoCampo(const QString &tabela, const QString &idColuna, const QString &idPlanilha, QString &contagem);
    // Asks first; refuses a column with filled cells.
    bool excluirCampo(const QString &tabela, const QString &idColuna, const QString &idPlanilha);
    static QString proximoTipo(const QString &tipo);

    // The designer grid's gestures.
    // Double-click on a cell: the "Tipo" column cycles the type of a row whose
    // column holds no values yet.
    static void alternarTipo(TGradeDados &grade, int linha, int coluna);
    // Whether the cell may be edited (warns when not); appends the free row below
    // the last one.
    static bool iniciarEdicaoDesign(TGradeDados &grade, int linha, int coluna);
    static bool tipoSelecao(const TGradeDados &grade, int linha);
    // Rows whose name never received a value go (but one when manterUma is set
    // and only such rows are left: the grid has focus).
    static void removerLinhasSemNome(TGradeDados &grade);

    // Customer's additional fields ----------------------------------------------

    static TGradeDados *novaGradeCampos(QObject *parent = nullptr);
    // idRegistro -1: a customer not stored yet (every field with its default).
    bool carregarCamposAdicionais(const QString &tabela, int idRegistro, TValoresTipados &valores, TGradeDados &grade);
    void gravarCamposAdicionais(const QString &tabela, TGradeDados &grade, int idPlanilha, const QString &idRegistro);
    bool excluirValoresCampos(const QString &tabela, const QString &idRegistro, int idPlanilha);
    // Named sheets of the table with at least one column, its own never.
    bool carregarGradePlanilhas(const QString &tabela, TGradeDados &grade);
    // "name=id" of every sheet of the table with a column, the additional fields too.
    QStringList listarPlanilhasTabela(const QString &tabela);

    // Data entry of a named sheet ----------------------------------------------

    // A save replaces the record's values all or nothing: a failing insert keeps
    // what was stored.
    // Builds the grid's columns and fills its rows; legenda gets " " + the sheet's name.
    bool carregarPlanilha(const QString &tabela, const QString &nomePlanilha, int idPlanilha, TValoresTipados &valores,
                          TGradeDados &grade, int idRegistro, QString &legenda);
    void gravarDadosPlanilha(const QString &tabela, const TGradeDados &grade, const QString &nomePlanilha,
                             int idPlanilha, const QString &idRegistro);
    bool excluirDadosRegistro(const QString &tabela, const QString &idRegistro, int idPlanilha);

    // The data-entry grid's gestures.
    // Start of editing a cell of a typed column: false when the type is edited only
    // through its dialog.
    static bool iniciarEdicaoCelula(TGradeDados &grade, TKxDataTypes &valor, int linha, int coluna);
    // Double-click: the column's dialog, its answer into the cell.
    static void editarPorDialogo(TGradeDados &grade, TKxDataTypes &valor, int linha, int coluna);
    static bool linhaPreenchida(const TGradeDados &grade, int linha);
    // Leaving the grid: rows without a visible value go while there are two or more.
    static void removerLinhasVazias(TGradeDados &grade);
    // The report parameters of a customer's rows in one sheet.
    static QString parametrosRelatorio(const QString &idPlanilha, const QString &idRegistro);

private:
    // Fills the set through preencher, shows what is missing, runs the operation
    // and shows its msg_erro; false at the first warning.
    template <typename Gp, typename Op, typename Preencher>
    bool executar(Gp gp, Op op, Preencher preencher, QStringList *resposta = nullptr);
    void marcarUso(TGradeDados &grade, const QString &idPlanilha);
    static void confirmar(TransacaoDados &transacao);
    // Row 0 of the record in the sheet, or every row.
    bool excluirDoRegistro(const QString &idRegistro, int idPlanilha, bool todasAsLinhas);

    TDadosSeguranca *m_usuario;
};
