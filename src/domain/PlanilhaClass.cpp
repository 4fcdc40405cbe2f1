#include "PlanilhaClass.h"

#include "OperacaoDominio.h"
#include "SqlTexto.h"

namespace {
const QString Crlf = QStringLiteral("\r\n");
}

TPlanilha::TPlanilha(ConexaoDados *conexao)
    : TKxBDados(conexao)
{
}

bool TPlanilha::listarColunasPorIds(const QString &idPlanilha, const QString &idsColunas)
{
    QString sql = QStringLiteral("SELECT ID_COLUNA_PLC,ST_NOME_PLC,ST_TIPO_PLC ") + Crlf
                  + QStringLiteral("FROM PLANILHA_COLUNAS") + Crlf
                  + QStringLiteral("WHERE ID_PLANILHA_PLAN = ") + SqlTexto::literal(idPlanilha) + Crlf;
    if (!idsColunas.trimmed().isEmpty())
        sql += QStringLiteral("AND ID_COLUNA_PLC IN (") + OperacaoDominio::listaDeChaves(idsColunas)
               + QLatin1Char(')') + Crlf;
    OpenSql(sql + QStringLiteral("ORDER BY ID_COLUNA_PLC"));
    return true;
}

bool TPlanilha::listarValoresRegistro(int idRegistro, int idPlanilha, const QString &idsColunas)
{
    try {
        OpenSql(QStringLiteral("SELECT *") + Crlf + QStringLiteral("FROM PLANILHA_DADOS") + Crlf
                + QStringLiteral("     LEFT JOIN PLANILHA_COLUNAS ON(PLANILHA_COLUNAS.ID_COLUNA_PLC="
                                 "PLANILHA_DADOS.ID_COLUNA_PLC)")
                + Crlf + QStringLiteral("WHERE PLANILHA_DADOS.ID_PLANILHA_PLAN=") + QString::number(idPlanilha)
                + Crlf + QStringLiteral("AND PLANILHA_DADOS.ID_FK_PLD=") + QString::number(idRegistro) + Crlf
                + QStringLiteral("AND PLANILHA_DADOS.ID_COLUNA_PLC IN (")
                + OperacaoDominio::listaDeChaves(idsColunas) + QLatin1Char(')') + Crlf
                + QStringLiteral("ORDER BY PLANILHA_DADOS.ID_COLUNA_PLC"));
    } catch (const KxError &) {
        return false;
    }
    return true;
}
