#pragma once

// The charts of accounts (PLANOCONTAS) and their accounts (CONTAS). An account has
// a dotted code of at most four levels ("2.1.9"), a description, a nature (0 a
// title that groups, 3 an item that receives amounts; 1 and 2 only the listing's
// nature filter tells apart) and an ordering key made of its code's runs of
// digits ("002.001.009.000") by which a chart is listed. Accounts have no id:
// they are found by chart and code and deleted by chart and ordering key.
//
// TArvorePlc adds amounts per account and month and rolls each amount up to every
// ancestor; TContas is the in-memory list of one chart's accounts, and contasGlobal
// the one of the company's default chart that every window and report consults.

#include "Currency.h"
#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class ConexaoDados;
class TDadosSeguranca;

// Every change needs right 66.
class TPlanoContasClass : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams listarPlanoContasGp(TDadosSeguranca *usuario);
    // With ID_PLANOCONTAS_PLC: that chart's accounts in ordering-key order, those
    // whose code or description holds ST_DESCRICAO_CONT when given; nature filter
    // 1 leaves out nature 2, filter 2 nature 1. Without it: every chart. The rows
    // stay on the object.
    QStringList listarPlanoContas(const TKxParams &params);

    TKxParams descricaoContaGp(TDadosSeguranca *usuario);
    // Opens ST_DESCRICAO_CONT of the account (no row when there is none). An empty
    // chart opens nothing and answers an empty list.
    QStringList descricaoConta(const TKxParams &params);

    TKxParams novaContaGp(TDadosSeguranca *usuario);
    // CONTA is a code, one blank and a description ("2.1.9 INSS").
    QStringList novaConta(const TKxParams &params);

    TKxParams alterarContaGp(TDadosSeguranca *usuario);
    // Replaces the account whose ordering key ST_CONTAS_CONT holds by the one
    // CONTA describes.
    QStringList alterarConta(const TKxParams &params);

    TKxParams excluirContaGp(TDadosSeguranca *usuario);
    QStringList excluirConta(const TKxParams &params);

    TKxParams gravarPlanoContasGp(TDadosSeguranca *usuario);
    // Names a new chart, or renames chart ID_PLANOCONTA_PLC when EDITAR is true.
    QStringList gravarPlanoContas(const TKxParams &params);

    TKxParams excluirPlanoContasGp(TDadosSeguranca *usuario);
    // Deletes a chart and its accounts, unless it is PLANOPADRAO (the default).
    QStringList excluirPlanoContas(const TKxParams &params);

    TKxParams limparPlanoContasGp(TDadosSeguranca *usuario);
    // Deletes every account of a chart, before an import.
    QStringList limparPlanoContas(const TKxParams &params);

    TKxParams nomePlanoContasGp(TDadosSeguranca *usuario);
    // Opens ST_NOME_PLC of chart ID_PLANO_CONTA; answers nothing.
    QStringList nomePlanoContas(const TKxParams &params);

    TKxParams idPlanoContasGp(TDadosSeguranca *usuario);
    // Opens the ids of the charts named ST_DESCRICAO_CONTA; answers nothing.
    QStringList idPlanoContas(const TKxParams &params);

    // The code cut to its first n + 1 groups: ("1.2.3", 1) -> "1.2".
    static QString contaAteNivel(const QString &codigo, int n);
    // The ordering key of a code: "2.1.10" -> "002.001.010.000".
    static QString ordenacaoConta(const QString &codigo);

    // Writes the chart to arquivo + ".txt", one "code description" line per
    // account ("*" after a title), and answers the message to show.
    QString exportarPlanoContas(int idPlano, const QString &arquivo);

    // The statement the last operation ran or opened.
    const QString &sqlAtual() const { return m_sql; }

private:
    QStringList gravarConta(const TKxParams &params, const QString *chaveAntiga);
    bool contaEmUso(const QString &plano, const QString &condicao);
    void abrir(const QString &sql);

    QString m_sql;
};

namespace planoContasClass {

// The number of "." in the text: an account's indentation in the windows.
int contarPontos(const QString &texto);

} // namespace planoContasClass

// One account of the tree with its amounts per month (valores[1] to valores[12]).
class TGalhoArvorePlc
{
public:
    TGalhoArvorePlc(const QString &conta, const QString &ordenacao, bool raiz, Currency valor, int mes,
                    int natureza, const QString &descricao);

    // Four blanks per level.
    QString indentacao() const;

    QString conta;
    QString descricao;
    int natureza = 0;
    std::array<Currency, 13> valores{};
    bool raiz = false;
    QString ordenacao;
};

namespace planoContasClass {

// The order TArvorePlc::ordenar sorts by: the number all the digits of the
// ordering key make.
int compararOrdenacao(const TGalhoArvorePlc &a, const TGalhoArvorePlc &b);

} // namespace planoContasClass

// Amounts per account and month, each one also added to every ancestor account;
// nodes in the order they were made (an ancestor before its descendants).
class TArvorePlc
{
public:
    TArvorePlc();
    ~TArvorePlc();
    TArvorePlc(const TArvorePlc &) = delete;
    TArvorePlc &operator=(const TArvorePlc &) = delete;

    // Adds valor to month mes (1 to 12; another month raises) of the node of conta
    // and descricao and of every ancestor, making the nodes that are missing. An
    // ancestor takes its description from contasGlobal and nature 0.
    void adicionarValor(const QString &conta, const QString &descricao, const QString &ordenacao,
                        Currency valor, int mes, int natureza);

    static QString contaPai(const QString &conta);
    static QString ordenacaoPai(const QString &ordenacao);
    static bool ehContaRaiz(const QString &conta);

    int count() const { return int(m_galhos.size()); }
    TGalhoArvorePlc *galho(int i) const { return m_galhos.at(std::size_t(i)).get(); }
    void ordenar();
    TGalhoArvorePlc *localizarGalho(const QString &conta, const QString &descricao) const;
    QString descricaoConta(const QString &conta) const;

    TPlanoContasClass &planoContas() { return *m_planoContas; }

private:
    std::vector<std::unique_ptr<TGalhoArvorePlc>> m_galhos;
    std::unique_ptr<TPlanoContasClass> m_planoContas;
};

// The accounts of one chart, one line per account in ordering-key order:
// "ST_CONTAS_CONT=<code>;ST_DESCRICAO_CONT=<description>;ST_ORDENACAO_CONT=<key>;
// FL_NATUREZA_CONT=<nature>".
class TContas : public QStringList
{
public:
    // nullptr means the shared connection.
    TContas(ConexaoDados *conexao, int idPlano);
    ~TContas();
    TContas(const TContas &) = delete;
    TContas &operator=(const TContas &) = delete;

    void carregarContas(int idPlano);
    // par is "KEY=value": the value of campo in the first line whose KEY, trimmed,
    // equals value, trimmed; "" when none does.
    QString buscarValor(const QString &par, const QString &campo) const;
    // The value of campo in one of the lines; "" when the line lacks it.
    static QString campo(const QString &linha, const QString &campo);

    ConexaoDados *conexao() const { return m_conexao; }

private:
    ConexaoDados *m_conexao;
    std::unique_ptr<TPlanoContasClass> m_planoContas;
};

// The accounts of the company's default chart; null until the session loads them.
extern TContas *contasGlobal;

namespace planoContasClass {

// Replaces contasGlobal (the previous one released) by the accounts of chart
// idPlano read on the connection.
void renovarContasGlobal(ConexaoDados *conexao, int idPlano);
void liberarContasGlobal();

} // namespace planoContasClass
