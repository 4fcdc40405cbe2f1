#pragma once

// Customers ("sacados") of table SACADO, their groups (GRUPO_CLIENTE), the
// selection of customers for reports, the list of defaulters and the occurrence
// book with its types and tags. A customer is active on a date when
// DT_DESATIVACAO_SAC is null or not before that date.

#include "GravacaoConferida.h"
#include "IdsSelecionados.h"
#include "KxBDados.h"
#include "KxParams.h"
#include "KxUteisListas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDadosSeguranca;

// One entry of the customer column catalogue that report windows offer.
struct TBancoDeDadosSacado
{
    QString titulo;
    QString coluna;
    QString largura;      // as the report windows take it, e.g. "100"
    qint32 selecionado = 0; // 1 for the columns the user picked
};

// The data object of customers. Operations come in pairs: X takes the set that
// XGp declares and answers a result list ("id_erro"/"msg_erro" or
// "id_retorno"/"alerta"). Listings leave their rows open on the object; those
// answering a bool raise the data layer's error when the query fails.
class TSacado : public TKxBDados
{
public:
    // nullptr means the shared connection.
    explicit TSacado(ConexaoDados *conexao = nullptr);

    // Customer records ---------------------------------------------------------

    TKxParams lerSacadoGp(TDadosSeguranca *usuario);
    QStringList lerSacado(const TKxParams &params);
    // The customer joined with every company row; id 0 is the newest customer.
    bool carregarSacadoEmpresa(int idSacado);

    TKxParams gravarSacadoGp(TDadosSeguranca *usuario);
    // Inserts, or updates with ISUPDATE "1"/"SIM"; DT_DESATIVACAO_SAC "1"
    // reactivates. A new customer's id is the id_retorno (an update answers -1).
    QStringList gravarSacado(const TKxParams &params);
    // The same, and an update writes only while the row still holds what the
    // editor loaded; otherwise nothing is written and "msg_erro" says why. Such an
    // update leaves CAMPO1 to CAMPO4, which no editor holds, as stored.
    QStringList gravarSacadoCarregado(const TKxParams &params, const ValoresCarregados &carregado);
    // The columns the customer editor shows and writes back.
    static const QStringList &colunasDoEditor();

    TKxParams desativarSacadoGp(TDadosSeguranca *usuario);
    // Writes the deactivation date; with lido (the date a list read) only while the
    // stored row still holds it: one another clerk changed since is left alone and
    // answered with id_erro ErroAlteradoDesdeALista.
    QStringList desativarSacado(const TKxParams &params) { return desativarSacado(params, ValoresCarregados()); }
    QStringList desativarSacado(const TKxParams &params, const ValoresCarregados &lido);
    static constexpr int ErroAlteradoDesdeALista = 2;
    // Clears the deactivation date while the stored row holds lido (the date a list
    // read); raises on a database error.
    GravacaoConferida::Desfecho reativarSacado(const QString &id, const ValoresCarregados &lido);
    // The deactivation date as a list read it (invalid: none stored).
    static ValoresCarregados desativacaoLida(const QDate &data);

    TKxParams listarIdsSacadosGp(TDadosSeguranca *usuario);
    QStringList listarIdsSacados(const TKxParams &params);

    TKxParams sacadoDoAcordoGp(TDadosSeguranca *usuario);
    // Opens the customer (ID_SACADO_SAC) of an agreement.
    QStringList sacadoDoAcordo(const TKxParams &params);

    // Searching and listing ----------------------------------------------------

    // One page of the customer picker. Mode 0 searches the pattern (upper case,
    // wrapped in '%' by the caller) in the text columns, and in the id with
    // comId; other modes list everyone. grupo > 0 keeps the group codigoGrupo and
    // the groups below it. Without comInativos only customers active today.
    bool buscarSacados(int modo, int tamanhoPagina, int pagina, int grupo, const QString &padrao,
                       bool comId, const QString &codigoGrupo, bool comInativos);
    // Id, identifier and name under the pending filter and the selected ids; order
    // 0 by id, 1 by name, others unordered.
    bool listarSacadosPorFiltro(int ordem);
    // Customers with their status under the pending filter and the selected ids.
    // The order is the program's own clause text.
    bool listarSacadosComStatus(const QString &ordem);
    // Customers of the selected ids (every customer without them); empties the
    // selection once the query ran.
    bool listarSacadosSelecionados(const QString &ordem);

    static void adicionarIdSelecionado(int id);
    // The active customer known by a typed code, as the customer picker finds it:
    // first by identifier (a positive number counts as that number), then by id.
    // True and the customer's id when found.
    bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado);
    // The same, with the name a window's customer box shows.
    bool buscarNomePorCodigo(const QString &codigo, QString &idSacado, QString &nome);
    static void liberarListaIds(QList<KxUteis::TListaId> &lista);

    // Groups -------------------------------------------------------------------

    TKxParams gravarGrupoGp(TDadosSeguranca *usuario);
    // Creates (UPDATE "0") or renames the group ID_GRUPO from a text made of an
    // optional dotted code and a name ("1.1 Escola"); without a code it goes at
    // the first level after the last group. At most three levels.
    QStringList gravarGrupo(const TKxParams &params);
    // Group names, indented, in tree order.
    void listarNomesGrupos();
    // Customers with their group name; grupo "Apenas desagrupados" keeps those
    // without a group. The pattern is matched as given.
    void listarSacadosPorGrupo(const QString &grupo, const QString &padrao);

    // Defaulters and status ----------------------------------------------------

    TKxParams listarInadimplentesGp(TDadosSeguranca *usuario);
    // Customers active today with open charges of the company: summed per
    // customer, or one row per charge with INAD.
    QStringList listarInadimplentes(const TKxParams &params);
    // The statement listarInadimplentes runs.
    static QString sqlListarInadimplentes(const TKxParams &params);
    // Needs the columns RECEBIMENTO.FL_STATUSFIN_RECB and ID_UNIDADE_UNI, which a
    // new company's database lacks: there the data layer's error is raised. Touches
    // the open charges late on referencia by the company's business days.
    bool alterarStatusFinanceiro(int unidade, int status, const QDate &referencia);

    // Occurrences, occurrence types and tags (SacadoOcorrencias.cpp) ------------

    // Opens one occurrence with its customer and type.
    bool carregarOcorrencia(int id);
    TKxParams listarOcorrenciasGp(TDadosSeguranca *usuario);
    // Right 42. Opens the occurrences by type, customer, date, return date (due up
    // to it), tag and activity; ORDENACAO is the caller's whole order clause.
    QStringList listarOcorrencias(const TKxParams &params);
    // Customers with their occurrences under the pending filter conditions.
    bool listarOcorrenciasPorFiltro();
    // Every tag with the number of occurrences bearing it (column TOTAL).
    bool listarTotaisTags();
    bool listarTiposOcorrencia();

    TKxParams gravarOcorrenciaGp(TDadosSeguranca *usuario);
    // Inserts (ID_OCORRENCIA_OCO empty or below 1) or updates one occurrence; a new
    // one's id is the id_retorno. No right is tested.
    QStringList gravarOcorrencia(const TKxParams &params);
    // Inserts one occurrence dated today, text and letter stored escaped; a null
    // return date is stored as 30/12/1899. Raises when the insert fails.
    void inserirOcorrencia(int id, int idTipo, int idModelo, int inativo, const QString &idSacado,
                           const QString &usuario, const QString &titulo, const QString &texto,
                           const QString &carta, const QDate &dataOcorrencia, const QDate &dataRetorno);
    TKxParams desativarOcorrenciaGp(TDadosSeguranca *usuario);
    // Right 42.
    QStringList desativarOcorrencia(const TKxParams &params);
    // Attaches the tag to the occurrence. Raises when the insert fails.
    bool adicionarTagOcorrencia(const QString &idOcorrencia, const QString &idTag, const QDate &entrada);

    // Rewrites every occurrence under a new key that the database draws, with all
    // its columns, and moves its tags to the new key. The ids are read before the
    // first row is rewritten; each row's copy, tags and removal are one
    // transaction, so a failure never loses or doubles an occurrence. progresso
    // gets (0, total) first, then each row done. Answers id_retorno -1, or id_erro 1
    // with the failing occurrence and the database's message (the rows before it
    // stay rewritten).
    QStringList corrigirOcorrencias(const std::function<void(int posicao, int total)> &progresso = {});

    // Right 81 for the three. Names are unique, compared exactly once trimmed.
    TKxParams inserirTipoOcorrenciaGp(TDadosSeguranca *usuario);
    QStringList inserirTipoOcorrencia(const TKxParams &params);
    TKxParams editarTipoOcorrenciaGp(TDadosSeguranca *usuario);
    QStringList editarTipoOcorrencia(const TKxParams &params);
    TKxParams excluirTipoOcorrenciaGp(TDadosSeguranca *usuario);
    // A type still used by an occurrence is kept (id_erro 2).
    QStringList excluirTipoOcorrencia(const TKxParams &params);

    // Text routines ------------------------------------------------------------

    // "Rua A, 10 Casa 2": empty parts left out with their separator.
    static QString formatarEndereco(const QString &endereco, const QString &numero,
                                    const QString &complemento);
    // "Cidade-UF": an empty part left out with the "-".
    static QString formatarCidadeEstado(const QString &cidade, const QString &estado);

    // The customer column catalogue --------------------------------------------

    void adicionarColunaCatalogo(const QString &titulo, const QString &coluna, const QString &largura);
    QList<TBancoDeDadosSacado> &catalogo() { return m_catalogo; }

private:
    QStringList m_sql; // the statement of the last listing
    QList<TBancoDeDadosSacado> m_catalogo;
};
