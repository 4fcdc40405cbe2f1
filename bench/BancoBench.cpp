#include "BancoBench.h"

#include "ConexaoDados.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <ibase.h>
#include <vector>

namespace {

QByteArray dpb(bool semEscritaForcada)
{
    const QByteArray usuario = "SYSDBA", senha = "masterkey";
    QByteArray d;
    d += char(isc_dpb_version1);
    d += char(isc_dpb_user_name) + QByteArray(1, char(usuario.size())) + usuario;
    d += char(isc_dpb_password) + QByteArray(1, char(senha.size())) + senha;
    if (semEscritaForcada)
        d += char(isc_dpb_force_write) + QByteArray(1, char(1)) + QByteArray(1, char(0));
    return d;
}

bool anexar(const QString &caminho, bool semEscritaForcada, isc_db_handle *db)
{
    ISC_STATUS_ARRAY status = {};
    const QByteArray nome = caminho.toLocal8Bit();
    const QByteArray parametros = dpb(semEscritaForcada);
    return !isc_attach_database(status, 0, nome.constData(), db, short(parametros.size()),
                                parametros.constData());
}

QString mensagem(const ISC_STATUS *status)
{
    QString texto;
    char linha[512];
    const ISC_STATUS *vetor = status;
    while (fb_interpret(linha, sizeof linha, &vetor))
        texto += QString::fromLocal8Bit(linha) + QLatin1Char(' ');
    return texto.trimmed();
}

} // namespace

namespace BancoBench {

void semTelaSalvoEscolha()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool semEscritaForcada(const QString &caminho)
{
    isc_db_handle db = 0;
    if (!anexar(caminho, true, &db))
        return false;
    ISC_STATUS_ARRAY status = {};
    isc_detach_database(status, &db);
    return true;
}

QString plano(const QString &caminho, const QString &sql)
{
    isc_db_handle db = 0;
    if (!anexar(caminho, false, &db))
        return QStringLiteral("(no attachment)");
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    QString resposta;
    const QByteArray texto = sql.toUtf8();
    if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr)
        || isc_dsql_allocate_statement(status, &db, &stmt)
        || isc_dsql_prepare(status, &tr, &stmt, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
        resposta = mensagem(status);
    } else {
        const char pedido[] = {isc_info_sql_get_plan};
        std::vector<char> buffer(64 * 1024);
        if (isc_dsql_sql_info(status, &stmt, sizeof pedido, pedido, short(buffer.size() - 1),
                              buffer.data())) {
            resposta = mensagem(status);
        } else if (buffer[0] == isc_info_sql_get_plan) {
            const int tamanho = isc_vax_integer(buffer.data() + 1, 2);
            resposta = QString::fromLocal8Bit(buffer.data() + 3, tamanho).trimmed();
        }
    }
    if (stmt)
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
    if (tr)
        isc_rollback_transaction(status, &tr);
    isc_detach_database(status, &db);
    return resposta;
}

long picoDeMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

qint64 insercoesComprometidasNs(int quantas)
{
    QSqlDatabase db = ConexaoDados::compartilhada().database();
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE BENCH_INSERT (ID INTEGER, TX VARCHAR(40))"));
    QSqlQuery q(db);
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < quantas; ++i) {
        db.transaction();
        q.exec(QStringLiteral("INSERT INTO BENCH_INSERT (ID, TX) VALUES (%1, 'linha %1')").arg(i));
        db.commit();
    }
    return relogio.nsecsElapsed();
}

} // namespace BancoBench
