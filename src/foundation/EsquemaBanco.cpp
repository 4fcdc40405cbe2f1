#include "EsquemaBanco.h"

#include "FirebirdFile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The schema scripts live in this library; a static library needs its resources
// pulled in by name.
static void iniciarRecursos()
{
    Q_INIT_RESOURCE(esquema);
}

namespace EsquemaBanco {

namespace {

// isql commands that are not SQL (COMMIT is kept: it ends a transaction).
bool comandoDoIsql(const QString &comando)
{
    static const QRegularExpression re(
        QStringLiteral("^(SET\\s+(TERM|NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|BAIL|LIST|COUNT|PLAN|STATS|"
                       "WARNINGS|HEADING|BLOBDISPLAY|ROWCOUNT|TIME)\\b|CONNECT\\b|INPUT\\b|OUTPUT\\b|"
                       "QUIT\\b|EXIT\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(comando).hasMatch();
}

bool ehCommit(const QString &comando)
{
    static const QRegularExpression re(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(comando).hasMatch();
}

QString lerRecurso(const QString &caminho, QString *erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Script do banco não encontrado: %1").arg(caminho);
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QString resumo(const QString &comando)
{
    QString s = comando.simplified();
    if (s.size() > 200)
        s = s.left(200) + QStringLiteral("...");
    return s;
}

// Each stretch between COMMITs runs in one transaction: a script commits where
// later statements need what it created (a trigger needs its table), and
// committing less often keeps creation fast.
bool executar(QSqlDatabase &db, const QString &script, const QStringList &comandos, QString *erro)
{
    auto falhou = [&](const QString &texto, const QString &comando) {
        if (erro)
            *erro = QStringLiteral("%1: %2\n%3").arg(QFileInfo(script).fileName(), texto, resumo(comando));
        db.rollback();
        return false;
    };
    if (!db.transaction())
        return falhou(db.lastError().text(), QString());
    for (const QString &comando : comandos) {
        if (ehCommit(comando)) {
            if (!db.commit())
                return falhou(db.lastError().text(), comando);
            if (!db.transaction())
                return falhou(db.lastError().text(), comando);
            continue;
        }
        QSqlQuery q(db);
        if (!q.exec(comando))
            return falhou(q.lastError().text(), comando);
    }
    if (!db.commit())
        return falhou(db.lastError().text(), QString());
    return true;
}

} // namespace

QStringList scripts()
{
    iniciarRecursos();
    QStringList lista;
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString &nome : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        lista << dir.filePath(nome);
    return lista;
}

QStringList dividirScript(const QString &texto)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = texto.size();
    qsizetype i = 0;

    auto fechar = [&]() {
        const QString comando = atual.trimmed();
        atual.clear();
        if (comando.isEmpty())
            return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(comando);
        if (m.hasMatch())
            terminador = m.captured(1);
        else if (!comandoDoIsql(comando))
            comandos << comando;
    };

    while (i < n) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && texto.at(i + 1) == QLatin1Char('-')) {
            while (i < n && texto.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && texto.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = texto.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            atual += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted name: copied as is, a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (texto.at(j) == c) {
                    if (j + 1 < n && texto.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            atual += texto.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (texto.mid(i, terminador.size()) == terminador) {
            fechar();
            i += terminador.size();
            continue;
        }
        atual += c;
        ++i;
    }
    fechar();
    return comandos;
}

bool criarBancoVazio(const QString &path, QString *erro)
{
    if (QFileInfo::exists(path)) {
        if (erro)
            *erro = QStringLiteral("O arquivo já existe: %1").arg(path);
        return false;
    }
    QString falha;
    if (!FirebirdFile::create(path, &falha)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(path, falha);
        return false;
    }

    static QAtomicInt contador;
    const QString conexao =
        QStringLiteral("EsquemaBanco-%1").arg(contador.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conexao);
        db.setDatabaseName(path);
        db.setUserName(QString::fromLatin1(FirebirdFile::DefaultUser));
        db.setPassword(QString::fromLatin1(FirebirdFile::DefaultPassword));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            falha = db.lastError().text();
            ok = false;
        }
        const QStringList lista = scripts();
        if (ok && lista.isEmpty()) {
            falha = QStringLiteral("Nenhum script do banco foi encontrado.");
            ok = false;
        }
        for (const QString &script : lista) {
            if (!ok)
                break;
            const QString texto = lerRecurso(script, &falha);
            ok = !texto.isNull() && executar(db, script, dividirScript(texto), &falha);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);

    if (!ok) {
        QFile::remove(path);
        if (erro)
            *erro = QStringLiteral("Erro ao criar o banco de dados %1: %2").arg(path, falha);
    }
    return ok;
}

} // namespace EsquemaBanco
