#include "AmbienteBackup.h"

#include "ConexaoDados.h"
#include "IniFile.h"
#include "Paths.h"
#include "customDados.h"

AmbienteBackup::AmbienteBackup()
{
    Paths::setProgramDir(m_programa.path());
    IniFile(m_programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), m_banco.dir());
    m_banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC) VALUES (901, '")
                 + NomeCentro + QStringLiteral("')"));
}

AmbienteBackup::~AmbienteBackup()
{
    Paths::setProgramDir(QString());
}

QString AmbienteBackup::centroDeCusto(const QString &banco)
{
    ConexaoDados conexao;
    if (!conexao.abrir(banco))
        return QString();
    QString nome;
    {
        TcustomDados dados(&conexao);
        dados.OpenSql(QStringLiteral("SELECT ST_NOME_CC FROM CENTRO_CUSTO WHERE ID_CENTRO_CUSTO_CC = 901"));
        nome = dados.AsString(QStringLiteral("ST_NOME_CC"));
    }
    conexao.fechar();
    return nome;
}
