#pragma once

// The main window over a company whose clerk settles charges by hand from the list,
// through the settlement dialog, and what the tests read back of a settlement.

#include "PrincipalAberto.h"

#include "LiquidarBoletos.h"

#include <QStringList>
#include <functional>

class LiquidacaoManualTest : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                            "VALUES (1, 'boleto.spread', '2')"));
        idSacado = sacado(QStringLiteral("MARIA SOUZA"));
    }

    // Opens the dialog on the marked charges and runs the step in it; the dialog
    // is closed afterwards when the step left it open.
    bool liquidar(const std::function<void(TFormLiquidarBoletos *)> &passo)
    {
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>(
                                                   [&](TFormLiquidarBoletos *d) {
                                                       passo(d);
                                                       if (d->isVisible())
                                                           d->reject();
                                                   }));
        acionar(QStringLiteral("Liquidar1Click"));
        return aberto.visto;
    }

    // "product:value:charge:undue" of the special lines, in the order written.
    QStringList linhas()
    {
        return coluna(QStringLiteral(
            "SELECT ID_PRODUTO_PRD || ':' || CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || ':' || "
            "COALESCE(ID_BOLETO_COMP, '') || ':' || COALESCE(ID_PGMTINDEVIDO_COMP, '') FROM COMPO_RECEBIMENTO "
            "WHERE ID_PRODUTO_PRD >= 999999988 ORDER BY ID_COMPOSICAO_COMP"));
    }

    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }

    int idSacado = 0;
};
