#pragma once

// The payees (FAVORECIDO, "Fornecedor" to the user): suppliers and other parties
// that treasury entries pay, and the bodies that receive withheld taxes. Entries
// (CONTABANCO_MOV) and taxes (IMPOSTO) name a payee by ID_FAVORECIDO_FAV, so a
// payee they name is never deleted.

#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>

class TDadosSeguranca;

// Every operation needs right 69.
class TfornecedorClass : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams listarFornecedoresGp(TDadosSeguranca *usuario);
    // One page (FIRST rows after SKIP) in id order: the payee ID_FAVORECIDO_FAV, or
    // those with FILTRO in any of their main columns.
    QStringList listarFornecedores(const TKxParams &params);

    TKxParams carregarFornecedorGp(TDadosSeguranca *usuario);
    QStringList carregarFornecedor(const TKxParams &params);

    TKxParams gravarFornecedorGp(TDadosSeguranca *usuario);
    // A new payee, or payee ID_FAVORECIDO_FAV when EDITAR is true.
    QStringList gravarFornecedor(const TKxParams &params);

    TKxParams excluirFornecedorGp(TDadosSeguranca *usuario);
    QStringList excluirFornecedor(const TKxParams &params);

    // The address as the payee list shows it: street and number joined by ","
    // when both are filled, otherwise whichever is.
    static QString enderecoComNumero(const QString &endereco, const QString &numero);

    // The columns the editor writes, in the signature's order.
    static const QStringList &colunasEditaveis();

    const QString &sqlAtual() const { return m_sql; }

private:
    QString m_sql;
};
