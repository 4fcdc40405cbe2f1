#include "OutroBalconista.h"

#include "SqlTexto.h"
#include "customDados.h"

#include <gtest/gtest.h>

void OutroBalconista::aCadaInsercao(const QString &tabela, const QString &insercao)
{
    // The other clerk's own rows mark their session, so they start no clerk of their own.
    const QString outro = QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN "
                                         "N = RDB$SET_CONTEXT('USER_SESSION', 'OUTRO_BALCONISTA', '1'); ")
                          + insercao + QStringLiteral("; END");
    const QString gatilho =
        QStringLiteral("CREATE TRIGGER OUTRO_%1 FOR %1 ACTIVE AFTER INSERT POSITION 32000 AS BEGIN "
                       "IF (RDB$GET_CONTEXT('USER_SESSION', 'OUTRO_BALCONISTA') IS NULL) THEN "
                       "EXECUTE STATEMENT %2 ON EXTERNAL %3 AS USER 'SYSDBA' PASSWORD 'masterkey' "
                       "WITH AUTONOMOUS TRANSACTION; END")
            .arg(tabela, SqlTexto::literal(outro), SqlTexto::literal(m_banco));
    try {
        TcustomDados dados;
        dados.ExecSql(gatilho);
    } catch (const ErroDados &e) {
        ADD_FAILURE() << "outro balconista em " << tabela.toStdString() << ": " << e.message().toStdString();
    }
}
