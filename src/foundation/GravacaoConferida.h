#pragma once

#include "ValorSql.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ConexaoDados;
class TcustomDados;

// The columns an editor showed, with the values it loaded them with. What it
// writes back later is written only while the row still holds these.
class ValoresCarregados
{
public:
    void definir(const QString &coluna, const ValorSql &valor);
    // The listed columns of the current row of the data object that loaded it, in
    // place of all that was held.
    void ler(TcustomDados &lido, const QStringList &colunas);
    // Rows of another table that hang on the row (an entry's shares), as the editor
    // loaded them: a save that writes them again is made only while the stored ones
    // are the same rows. consulta: a SELECT of their columns, its "?" take parametros.
    // A failing statement raises ErroDados.
    void lerDependentes(const QString &consulta, const QList<ValorSql> &parametros, ConexaoDados *conexao = nullptr);
    // True while every set read by lerDependentes is stored as it was read.
    bool dependentesIguais(ConexaoDados *conexao = nullptr) const;
    void limpar()
    {
        m_itens.clear();
        m_dependentes.clear();
    }
    bool vazio() const { return m_itens.isEmpty() && m_dependentes.isEmpty(); }
    const QList<QPair<QString, ValorSql>> &itens() const { return m_itens; }

private:
    struct Dependentes
    {
        QString consulta;
        QList<ValorSql> parametros;
        QStringList linhas; // one text per row, sorted: their order means nothing
    };
    static QStringList linhasGuardadas(const QString &consulta, const QList<ValorSql> &parametros,
                                       ConexaoDados *conexao);

    QList<QPair<QString, ValorSql>> m_itens;
    QList<Dependentes> m_dependentes;
};

// Writes one row back only over what its editor loaded: the UPDATE holds, for
// every column the editor showed, the condition that the column still has the
// value it was loaded with, so the save of a clerk whose copy is stale changes
// nothing; rows hanging on it that the editor loaded are compared in the same
// transaction. Runs in the transaction open on the connection (or its own), so the
// editor's other writes of the same save go with it.
class GravacaoConferida
{
public:
    enum class Desfecho { Gravada, Alterada, Excluida };

    // chave: the condition that picks the row ("ID_SACADO_SAC = 12").
    GravacaoConferida(QString tabela, QString chave, ValoresCarregados carregados,
                      ConexaoDados *conexao = nullptr);

    // atualizacao: "UPDATE <tabela> SET ..." without WHERE; its "?" take valores.
    // When no row changed, tells a row deleted meanwhile from one another clerk
    // changed. A failing statement raises ErroDados.
    Desfecho executar(const QString &atualizacao, const QList<ValorSql> &valores = {});
    // True while the row holds every value given: after a commit whose answer was
    // lost, whether what was written is stored. A failing statement raises ErroDados.
    bool conferir() const;

    // What the editor tells the clerk; empty for a row written.
    static QString mensagem(Desfecho desfecho);

private:
    QString m_tabela;
    QString m_chave;
    ValoresCarregados m_carregados;
    ConexaoDados *m_conexao;
};
