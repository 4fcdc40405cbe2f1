#include "TempDatabase.h"

#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "FirebirdFile.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// The full schema takes seconds to build, and ctest runs every test in a process of
// its own: the template is kept in the temporary folder under the digest of the
// scripts, so it is built once until the scripts change.
QString modeloCompleto(QString *erro)
{
    static QString caminho;
    static QString falha;
    if (caminho.isEmpty() && falha.isEmpty()) {
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const QString &script : EsquemaBanco::scripts()) {
            QFile f(script);
            if (f.open(QIODevice::ReadOnly))
                digest.addData(f.readAll());
        }
        const QString alvo = QDir::tempPath() + QStringLiteral("/redararorara-modelo-")
                             + QString::fromLatin1(digest.result().toHex().left(16))
                             + QStringLiteral(".GDB");
        if (!QFileInfo::exists(alvo)) {
            // Built under a name of its own: parallel tests never see half a file.
            const QString temporario =
                alvo + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
            QFile::remove(temporario);
            if (EsquemaBanco::criarBancoVazio(temporario, &falha) && !QFile::rename(temporario, alvo))
                QFile::remove(temporario); // another test finished first
        }
        if (falha.isEmpty())
            caminho = alvo;
    }
    *erro = falha;
    return caminho;
}
} // namespace

TempDatabase::TempDatabase(Esquema esquema)
{
    if (!m_dir.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("TESTE.GDB"));
    QString erro;
    if (esquema == Esquema::Completo) {
        const QString modelo = modeloCompleto(&erro);
        if (modelo.isEmpty() || !QFile::copy(modelo, m_path)) {
            m_erro = erro.isEmpty() ? QStringLiteral("could not copy the schema template") : erro;
            return;
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    } else if (!FirebirdFile::create(m_path, &erro)) {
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
