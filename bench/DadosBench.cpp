// The data layer against bare QtSql on the same database file: 10,000 single-row
// SELECTs by key and 10,000 INSERTs each way, best of three rounds. Prints both
// times and the ratio.
#include "BancoBench.h"
#include "ConexaoDados.h"
#include "FirebirdFile.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Number of rows seeded into B and of SELECTs and INSERTs each side runs per round; the keys
// 1..Vezes looked up by the SELECTs are exactly the keys the seed block at 99 writes into B.
constexpr int Vezes = 10000;

QString selecao(int id)
{
    // The key is written into the statement text instead of bound, so each of the 10,000 SELECTs
    // is a different statement, and both sides send identical text.
    return QStringLiteral("SELECT ID, ST, VL FROM B WHERE ID = %1").arg(id);
}

// Milliseconds from QElapsedTimer for one side's SELECT phase and INSERT phase.
struct Tempos
{
    qint64 selects = 0;
    qint64 inserts = 0;
};

// One TcustomDados is reused for every statement of the round, as one QSqlQuery is on the bare
// side.
Tempos camadaDeDados()
{
    Tempos t;
    TcustomDados d;
    QElapsedTimer relogio;
    qint64 soma = 0;
    relogio.start();
    for (int i = 1; i <= Vezes; ++i) {
        d.OpenSql(selecao(i));
        // Both columns of each row are read and summed, so every SELECT is followed by a read of
        // its values.
        soma += d.AsString(QStringLiteral("ST")).size() + d.AsCurrency(QStringLiteral("VL")).raw();
    }
    // restart() returns the SELECT time and zeroes the timer, so the INSERT phase is timed from
    // here alone.
    t.selects = relogio.restart();
    for (int i = 1; i <= Vezes; ++i) {
        d.BeginFields();
        // The third argument is given only for ID and VL, the numeric columns; ST is text.
        d.AddField(QStringLiteral("ID"), QString::number(i), true);
        d.AddField(QStringLiteral("ST"), QStringLiteral("linha %1").arg(i));
        // For i = 7 this is "7.2500", which fits NUMERIC(18,4).
        d.AddField(QStringLiteral("VL"), QStringLiteral("%1.2500").arg(i), true);
        // This side fills C and the bare side fills D, so both insert keys 1..Vezes without
        // colliding.
        d.InsertFields(QStringLiteral("C"));
    }
    t.inserts = relogio.elapsed();
    if (soma == 0)
        std::puts("?");
    return t;
}

Tempos qtSqlPuro()
{
    Tempos t;
    QSqlQuery q(ConexaoDados::compartilhada().database());
    q.setForwardOnly(true);
    // High precision keeps VL from being read as a double; the text is then parsed by
    // Currency::fromDecimalText.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QElapsedTimer relogio;
    qint64 soma = 0;
    relogio.start();
    for (int i = 1; i <= Vezes; ++i) {
        q.exec(selecao(i));
        if (q.next())
            soma += q.value(1).toString().size() + Currency::fromDecimalText(q.value(2).toString()).raw();
    }
    t.selects = relogio.restart();
    for (int i = 1; i <= Vezes; ++i) {
        // %1 appears three times and one arg() fills them all: i = 3 gives VALUES ( 3, 'linha 3',
        // 3.2500 ).
        q.exec(QStringLiteral("INSERT INTO D ( ID\r\n,ST\r\n,VL\r\n) VALUES ( %1\r\n, 'linha %1'\r\n, %1.2500\r\n) \r\n")
                   .arg(i));
    }
    t.inserts = relogio.elapsed();
    if (soma == 0)
        std::puts("?");
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    // A failure at any of the three steps prints the error text and exits with 1.
    if (!FirebirdFile::create(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    {
        TcustomDados d;
        // Three tables of one shape: B is read by the SELECTs, C and D are the INSERT targets.
        for (const char *t : {"B", "C", "D"})
            d.ExecSql(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(60), VL NUMERIC(18,4))")
                          .arg(QLatin1String(t)));
        // B is seeded inside the server by one EXECUTE BLOCK, with VL = I + 0.5, so its cost is
        // outside every timing.
        d.ExecSql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO B VALUES (:I, 'linha ' || :I, :I + 0.5); I = I + 1; END END")
                      .arg(Vezes));
    }
    // Rounds alternate the two sides and each keeps its best time: the first round
    // warms both paths, and a busy machine slows a round but never speeds one up.
    constexpr int Rodadas = 3;
    // Starting at INT64_MAX makes the first round's times replace these in melhor.
    Tempos nosso{INT64_MAX, INT64_MAX}, puro{INT64_MAX, INT64_MAX};
    auto melhor = [](Tempos &m, const Tempos &t) {
        m.selects = qMin(m.selects, t.selects);
        m.inserts = qMin(m.inserts, t.inserts);
    };
    // C and D are emptied before each round, or the second round's INSERTs of keys 1..Vezes would
    // hit the primary key.
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        {
            // The block scope ends this object before either side starts timing.
            TcustomDados d;
            d.ExecSql(QStringLiteral("DELETE FROM C"));
            d.ExecSql(QStringLiteral("DELETE FROM D"));
        }
        melhor(nosso, camadaDeDados());
        melhor(puro, qtSqlPuro());
    }
    // qMax with 1 avoids a division by zero when a phase takes under a millisecond; 1200 ms
    // against 1000 ms gives 1.20, the printed target.
    const double razaoS = double(nosso.selects) / double(qMax<qint64>(1, puro.selects));
    const double razaoI = double(nosso.inserts) / double(qMax<qint64>(1, puro.inserts));
    const double razao = double(nosso.selects + nosso.inserts) / double(qMax<qint64>(1, puro.selects + puro.inserts));
    std::printf("%d SELECTs by key: TcustomDados %lld ms, QSqlQuery %lld ms, ratio %.2f\n", Vezes,
                static_cast<long long>(nosso.selects), static_cast<long long>(puro.selects), razaoS);
    std::printf("%d INSERTs:        TcustomDados %lld ms, QSqlQuery %lld ms, ratio %.2f\n", Vezes,
                static_cast<long long>(nosso.inserts), static_cast<long long>(puro.inserts), razaoI);
    std::printf("total:            TcustomDados %lld ms, QSqlQuery %lld ms, ratio %.2f (target <= 1.20)\n",
                static_cast<long long>(nosso.selects + nosso.inserts),
                static_cast<long long>(puro.selects + puro.inserts), razao);
    ConexaoDados::compartilhada().fechar();
    return 0;
}
