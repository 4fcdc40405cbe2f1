#include "OcorrenciasGuardadas.h"

#include "KxBDados.h"
#include "KxUteis.h"
#include "Recorrencia.h"
#include "SqlTexto.h"

namespace OcorrenciasGuardadas {

namespace {

QString dataSql(const QDate &d)
{
    return SqlTexto::literal(KxUteis::SqlDate(d));
}

QDate primeiroDia(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate ultimoDia(const QDate &d)
{
    return primeiroDia(d).addMonths(1).addDays(-1);
}

} // namespace

QString condicao()
{
    // FL_VIRTUAL_MOV is left out on purpose: the editor stores 0, the settle window
    // leaves it empty, and both rows stand for their period alike.
    return QStringLiteral("FL_PERIODICIDADE_MOV IS NULL AND ID_ORIGEMVIRTUAL_MOV IS NOT NULL");
}

QString dataDoPeriodo()
{
    // a row stored without its original date stands where it was due
    return QStringLiteral("COALESCE(DT_VENCIMENTOORIGINAL_MOV, DT_VENCIMENTO_MOV)");
}

QString condicaoDoMes(const QString &idModelo, const QDate &mes)
{
    return condicao() + QStringLiteral(" AND ID_ORIGEMVIRTUAL_MOV = ") + idModelo + QStringLiteral(" AND ")
           + dataDoPeriodo() + QStringLiteral(" BETWEEN ") + dataSql(primeiroDia(mes)) + QStringLiteral(" AND ")
           + dataSql(ultimoDia(mes));
}

QSet<QString> chaves(ConexaoDados *conexao, const QDate &de, const QDate &ate)
{
    QSet<QString> resultado;
    if (!ate.isValid())
        return resultado;
    QString sql = QStringLiteral("SELECT ID_ORIGEMVIRTUAL_MOV, ") + dataDoPeriodo()
                  + QStringLiteral(" AS PERIODO FROM CONTABANCO_MOV WHERE ") + condicao() + QStringLiteral(" AND ")
                  + dataDoPeriodo() + QStringLiteral(" <= ") + dataSql(ultimoDia(ate));
    if (de.isValid())
        sql += QStringLiteral(" AND ") + dataDoPeriodo() + QStringLiteral(" >= ") + dataSql(primeiroDia(de));
    TKxBDados d(conexao);
    d.OpenSql(sql);
    for (; !d.Eof(); d.Next())
        resultado.insert(Recorrencia::chave(d.AsInteger(QStringLiteral("ID_ORIGEMVIRTUAL_MOV")),
                                            d.AsDateTime(QStringLiteral("PERIODO")).date()));
    return resultado;
}

QDate ultimaData(ConexaoDados *conexao, const QString &idModelo)
{
    TKxBDados d(conexao);
    d.OpenSql(QStringLiteral("SELECT MAX(") + dataDoPeriodo() + QStringLiteral(") AS ULTIMA FROM CONTABANCO_MOV WHERE ")
              + condicao()
              + QStringLiteral(" AND ID_ORIGEMVIRTUAL_MOV = ") + idModelo);
    return d.Eof() ? QDate() : d.AsDateTime(QStringLiteral("ULTIMA")).date();
}

} // namespace OcorrenciasGuardadas
