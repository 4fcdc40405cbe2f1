#pragma once

// Text and letter models: RTF documents kept as hex text with "%name%"
// placeholders. The user's models live in MODELOS, the shipped ones in
// MODELOS_PADRAO; an application (a named use, as "Carta de Inadimplência") is
// served by the user model linked to it in MODELOS_APLICACAO, else by its default
// model. None of these operations tests a right or writes an audit line; a
// failing statement raises the data layer's error.

#include "KxBDados.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One loaded model, a snapshot of its row. Id 0 means nothing was loaded; the
// status then says why.
struct TDadosModelo
{
    int id = 0;
    QString nome;
    QString titulo;
    QString subtitulo;
    QString texto;
    QString aplicacao;
    QString status;
};

class TModeloTexto : public TKxBDados
{
public:
    static inline const QString CartaInadimplencia = QStringLiteral("Carta de Inadimplência");

    // nullptr means the shared connection. The first object builds the
    // process-wide cache of the customers' additional-field names.
    explicit TModeloTexto(ConexaoDados *conexao = nullptr);

    // The template variables of a customer and the company, as name=value lines;
    // customer 0 is the customer with the highest id.
    QStringList variaveisSacado(int idSacado);

    // Models --------------------------------------------------------------------

    // Answers the id the database gave the new user model.
    int inserirModelo(const QString &nome, const QString &titulo, const QString &subtitulo,
                      const QString &texto);
    // A user model copied from a default (padrao) or user model.
    int clonarModelo(int idModelo, bool padrao);

    // Listings leave their rows open on the object; id 0 lists all. The object's
    // filter conditions restrict them.
    bool listarModelos(int idModelo);
    bool listarModelosPadrao(int idModelo);
    bool listarModelosAplicacao(const QString &aplicacao);
    // User (TIPO 0) and default (TIPO 1) models together.
    void listarTodosModelos();

    TDadosModelo modeloPorAplicacao(const QString &aplicacao);
    // Tipo "x" loads the default model, anything else the user model.
    TDadosModelo carregarModelo(int idModelo, const QString &tipo);
    QString textoModelo(int idModelo, bool padrao);
    bool gravarCampoModelo(int idModelo, const QString &coluna, const QString &valor);
    // Links the model to the application, releasing the one it served before.
    void definirAplicacao(const QString &aplicacao, int idModelo);
    // The model serves no application any more.
    void liberarAplicacao(int idModelo);

    // Letters -------------------------------------------------------------------

    // Opens the document library's editor on the model's text (idModelo's stored
    // text when given) and answers the edited text in texto; with gravar it is
    // stored into that model (id 0 names none).
    void editarTexto(int idModelo, bool gravar, const QString &textoInicial, const QStringList *extras,
                     QString &texto);
    // Letters of the model for the customers (ids separated by ","), or one letter
    // with cartaUnica, through a document-library session. Answers the plain text
    // of the letter merged with the last customer's variables; nothing for a model
    // of id 0.
    // cartas, when given, gets the text of each customer's own letter by customer
    // id, and only once the document was shown; nullopt when it was not.
    std::optional<QString> gerarCartas(const TDadosModelo &modelo, const QString &idsSacados,
                                       const QStringList *extras, bool definirVariaveis, int layout,
                                       int frenteVerso, bool cartaUnica, QMap<QString, QString> *cartas = nullptr);

    // Every variable a letter of the model gets for the customer before the
    // caller's own: the customer and company variables, the names the standard
    // models use for them ("cidade" the company's city, "login"/"codigo" and
    // "senha" the customer's site access) and, for a notice or a model that
    // prints the statement, the overdue statement ("extrato", "pendencia",
    // "cobranca", "cobrancas", "extrato.total", "extrato.vencimentos").
    QStringList variaveisCarta(int idSacado, const TDadosModelo &modelo);
    // The variables of one customer's letter of the model as the letter is merged
    // with them, printed or e-mailed: the lines above with the caller's own
    // (extras) before the statement, "contato" and "telefone" named as the letters
    // name them, and no "vencimento" (its dates go as "extrato.vencimentos").
    QStringList variaveisDaCarta(int idSacado, const TDadosModelo &modelo, const QStringList *extras = nullptr);
    // The model's text (hex RTF) as every letter of it is merged: the statement and
    // the composition in the fixed font, and in a dunning letter "%vencimento%"
    // naming the statement's due dates.
    static QString textoDaCarta(const TDadosModelo &modelo);
    // The letter's text (textoDaCarta) merged with escaped name=value lines, as
    // plain text: what the document library prints, and what an e-mail carries.
    static QString mesclarCarta(const QString &carta, const QStringList &variaveis);

    // Marks the cache for rebuilding by the next object (after the customers'
    // additional fields changed).
    static void reiniciarCache();

private:
    QString abrirListagem(const QStringList &linhas);
    TDadosModelo dadosDaLinha(const QString &aplicacaoColuna, const QString &status);

    QStringList m_sql;
    QString m_filtro;
};
