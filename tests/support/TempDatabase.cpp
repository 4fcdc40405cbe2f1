#include "TempDatabase.h"

#include "ConexaoDados.h"
#include "FirebirdFile.h"
#include "customDados.h"

#include <gtest/gtest.h>

TempDatabase::TempDatabase()
{
    if (!m_dir.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("TESTE.GDB"));
    QString erro;
    if (!FirebirdFile::create(m_path, &erro)) {
        m_erro = erro;
        return;
    }
    if (!ConexaoDados::compartilhada().abrir(m_path, &erro))
        m_erro = erro;
}

TempDatabase::~TempDatabase()
{
    ConexaoDados::compartilhada().fechar();
}

void TempDatabase::exec(const QString &sql)
{
    try {
        TcustomDados dados;
        dados.ExecSql(sql);
    } catch (const ErroDados &e) {
        ADD_FAILURE() << "statement failed: " << e.what() << "\n" << sql.toStdString();
    }
}
