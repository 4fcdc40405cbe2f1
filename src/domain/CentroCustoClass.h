#pragma once

// The company's cost centres (CENTRO_CUSTO): two separate trees, departments
// (FL_TIPO_CC 0, "Departamento") and products/projects (1, "Produto/Projeto"), to
// which products (PRODUTO_CC) and treasury entries (CONTABANCO_MOV_CC) apportion
// their amounts. A centre has a dotted code of at most three levels (ST_NOME_CC),
// unique within its kind, a description and the ordering key of its code
// (ST_ORDENACAO_CC) that sorts the tree; FL_PADRAO_CC 1 marks the one default
// centre of a kind. A centre an apportionment still uses cannot be deleted.

#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>

class TDadosSeguranca;

// Every operation needs right 67.
class TCentroCustoClass : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams gravarCentroCustoGp(TDadosSeguranca *usuario);
    // Without ISUPDATE: a new centre from centrocusto, "[code] description"; no
    // code takes the next first-level code of the kind. With ISUPDATE ("1" or
    // "SIM"): centrocusto becomes the description of the centre of that ordering
    // key and kind.
    QStringList gravarCentroCusto(const TKxParams &params);

    TKxParams listarCentrosCustoGp(TDadosSeguranca *usuario);
    // Opens the tree of one kind in order (only ST_NOME_CC's centre when given).
    QStringList listarCentrosCusto(const TKxParams &params);

    TKxParams excluirCentroCustoGp(TDadosSeguranca *usuario);
    QStringList excluirCentroCusto(const TKxParams &params);

    TKxParams definirCentroCustoPadraoGp(TDadosSeguranca *usuario);
    // PADRAO "1" makes the centre its kind's only default, "0" leaves the kind
    // without one; any other value changes nothing.
    QStringList definirCentroCustoPadrao(const TKxParams &params);

    TKxParams carregarCentroCustoPadraoGp(TDadosSeguranca *usuario);
    // Opens the default centre of each kind.
    QStringList carregarCentroCustoPadrao(const TKxParams &params);
    // The same rows without a right: the repair tools read the defaults for any
    // user. Raises the data layer's error.
    void abrirCentrosCustoPadrao();

    // The statement the last operation ran or opened.
    const QString &sqlAtual() const { return m_sql; }

private:
    QStringList novoCentro(const TKxParams &params, const QString &texto, const QString &tipo);
    QStringList alterarDescricao(const TKxParams &params, const QString &descricao, const QString &tipo);
    void abrir(const QString &sql);

    QString m_sql;
};
