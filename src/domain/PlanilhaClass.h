#pragma once

// Extra-data sheets: user-defined columns (PLANILHA_COLUNAS) of a sheet
// (PLANILHA) and their values per customer (PLANILHA_DADOS). Sheet 1 ("sacado")
// holds the customers' additional fields, one value per field under row 0.
// Listings leave their rows open on the object.

#include "KxBDados.h"

#include <QString>

class TPlanilha : public TKxBDados
{
public:
    // nullptr means the shared connection.
    explicit TPlanilha(ConexaoDados *conexao = nullptr);

    // The columns of a sheet (id, name, definition) in ascending id, only those of
    // the comma-separated ids when there are any. A failing query raises.
    bool listarColunasPorIds(const QString &idPlanilha, const QString &idsColunas);
    // One record's values of the listed columns with their column rows, in
    // ascending column id; false when the query failed.
    bool listarValoresRegistro(int idRegistro, int idPlanilha, const QString &idsColunas);
};
