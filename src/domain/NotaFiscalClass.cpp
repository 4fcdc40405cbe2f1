#include "NotaFiscalClass.h"

#include "OperacaoDominio.h"

using namespace OperacaoDominio;

TKxParams TNotaFiscal::listarNotasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("CLIENTE;ORDERBY;DT_INICIO;DT_FIM;APENAS_EMITIDAS"), usuario);
}

QStringList TNotaFiscal::listarNotas(const TKxParams &params)
{
    if (!permitido(params, 76))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        QStringList sql = {
            QStringLiteral("SELECT NOTA.ST_NUMERO_NOT, NOTA.DT_EMISSAO_NOT, NOTA.VL_VALOR_NOT, "
                           "TRANSPORTE.ST_NOME_SAC AS TRANSPORTE,"),
            QStringLiteral("DESTINO.ST_NOME_SAC AS DESTINO"),
            QStringLiteral("FROM NOTA"),
            QStringLiteral("    LEFT JOIN SACADO DESTINO ON(NOTA.ID_CLIENTE_NOT =  DESTINO.ID_SACADO_SAC)"),
            QStringLiteral("    LEFT JOIN SACADO TRANSPORTE ON(NOTA.ID_TRANSPORTADORA_NOT =  TRANSPORTE.ID_SACADO_SAC)"),
            QStringLiteral("WHERE NOTA.DT_EMISSAO_NOT BETWEEN ") + dataSqlQuoted(param(params, "DT_INICIO"))
                + QStringLiteral(" AND ") + dataSqlQuoted(param(params, "DT_FIM")),
        };
        if (param(params, "APENAS_EMITIDAS").trimmed() == QLatin1String("1"))
            sql << QStringLiteral("AND NOTA.FL_STATUS_NOT = 0");
        const QString clientes = param(params, "CLIENTE").trimmed();
        if (!clientes.isEmpty())
            sql << QStringLiteral("AND (DESTINO.ID_SACADO_SAC IN(") + listaDeChaves(clientes) + QStringLiteral("))");
        const QString ordem = param(params, "ORDERBY").trimmed();
        if (ordem == QLatin1String("0"))
            sql << QStringLiteral(" ORDER BY NOTA.ST_NUMERO_NOT");
        else if (ordem == QLatin1String("1"))
            sql << QStringLiteral(" ORDER BY NOTA.DT_EMISSAO_NOT");
        else if (ordem == QLatin1String("2"))
            // The customer is joined as DESTINO; ordered by its id, as the option says.
            sql << QStringLiteral(" ORDER BY DESTINO.ID_SACADO_SAC");
        OpenSql(sql.join(QStringLiteral("\r\n")));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao listar as notas fiscais."));
    }
    return TKxParams::ReturnResult(-1);
}
