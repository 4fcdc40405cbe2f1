/*
 * Checks how TcustomDados reads and walks results. It covers typed accessors by name and by
 * position, field metadata, First, Next and Eof, values overridden with SetValue, and rows added
 * with AppendRow or removed with DeleteRow. It also covers errors, the shared lock
 * secaoCriticaDados, the shared connection closing, and the debug log written when its file
 * exists. The fixture opens an empty TempDatabase with table T holding one column per type.
 * doisRegistros seeds two rows, and travaLivre checks from another thread that no failed call left
 * the lock held. A last test opens the full company database.
 */
#include "Clock.h"
#include "ConexaoDados.h"
#include "TempDatabase.h"
#include "Win1252.h"
#include "customDados.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

class DadosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        // One column per type the accessors handle: integer, text, exact numeric, date, timestamp,
        // text blob, binary blob and double.
        db.exec(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(300), VL NUMERIC(18,4), "
            "DT DATE, TS TIMESTAMP, TX BLOB SUB_TYPE TEXT, BB BLOB, DP DOUBLE PRECISION)"));
    }

    // An empty condition adds no WHERE, so contar() counts every row.
    int contar(const QString &condicao = QString())
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T") + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao));
        return d.AsInteger(QStringLiteral("N"));
    }

    void doisRegistros()
    {
        // The literals are written month/day/year. Row 2 leaves DT, TS, DP and TX null, and the
        // tests read those nulls.
        db.exec(QStringLiteral("INSERT INTO T (ID, ST, VL, DT, TS, DP) VALUES (1, 'um', 1234.5000, '03/15/2011', '03/15/2011 10:20:30', 2.5)"));
        db.exec(QStringLiteral("INSERT INTO T (ID, ST, VL) VALUES (2, 'dois', -10)"));
    }

    // Another thread can take the lock: nothing of ours still holds it.
    static bool travaLivre()
    {
        // The lock is re-entrant, so a tryLock from this thread would succeed even while held.
        // Only another thread can show it is free.
        bool livre = false;
        std::thread outro([&] {
            livre = secaoCriticaDados.tryLock();
            if (livre)
                secaoCriticaDados.unlock();
        });
        // join comes before reading livre, so the other thread's answer has been written.
        outro.join();
        return livre;
    }

    TempDatabase db{TempDatabase::Esquema::Vazio};
};

TEST_F(DadosTest, ExactNumericTextsAreTheStoredValues)
{
    // NUMERIC columns of different scales are read as exact texts with a comma decimal and no
    // trailing zeros: 1234.56 stored at scale 4 reads "1234,56".
    db.exec(QStringLiteral("CREATE TABLE N (A NUMERIC(18,4), B NUMERIC(18,2), C NUMERIC(9,2))"));
    db.exec(QStringLiteral("INSERT INTO N VALUES (1234.56, 0.1, 1234.56)"));
    db.exec(QStringLiteral("INSERT INTO N VALUES (-9876543210.1234, 12345678901234.07, -0.03)"));
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT A, B, C FROM N ORDER BY A DESC"));
    EXPECT_EQ(QStringList({d.AsString(QStringLiteral("A")), d.AsString(QStringLiteral("B")), d.AsString(QStringLiteral("C"))}),
              QStringList({QStringLiteral("1234,56"), QStringLiteral("0,1"), QStringLiteral("1234,56")}));
    d.Next();
    EXPECT_EQ(QStringList({d.AsString(QStringLiteral("A")), d.AsString(QStringLiteral("B")), d.AsString(QStringLiteral("C"))}),
              QStringList({QStringLiteral("-9876543210,1234"), QStringLiteral("12345678901234,07"), QStringLiteral("-0,03")}));
}

TEST_F(DadosTest, ReadsTypedValuesByNameAndPosition)
{
    doisRegistros();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID, ST, VL, DT, TS, DP, TX FROM T ORDER BY ID"));
    ASSERT_FALSE(d.Eof());
    // Lookup by name ignores case: "id" finds ID.
    EXPECT_EQ(d.AsInteger(QStringLiteral("id")), 1);
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("um"));
    // 1234.5000 drops its trailing zeros to "1234,5".
    EXPECT_EQ(d.AsString(QStringLiteral("VL")), QStringLiteral("1234,5"));
    // Currency keeps four decimals in its raw value: 1234.5 × 10000 = 12345000.
    EXPECT_EQ(d.AsCurrency(QStringLiteral("VL")), Currency::fromRaw(12345000));
    // Dates and timestamps read as day/month/year text.
    EXPECT_EQ(d.AsString(QStringLiteral("DT")), QStringLiteral("15/03/2011"));
    EXPECT_EQ(d.AsString(QStringLiteral("TS")), QStringLiteral("15/03/2011 10:20:30"));
    EXPECT_EQ(d.AsDateTime(QStringLiteral("DT")), QDateTime(QDate(2011, 3, 15), QTime(0, 0)));
    EXPECT_EQ(d.AsDate(QStringLiteral("DT")), QDate(2011, 3, 15));
    // Position 4 is TS, and AsDateAt keeps only its day.
    EXPECT_EQ(d.AsDateAt(4), QDate(2011, 3, 15)); // the day of a timestamp
    // A text that is no date raises instead of answering an invalid date.
    EXPECT_THROW(d.AsDate(QStringLiteral("ST")), ErroDados);
    EXPECT_DOUBLE_EQ(d.AsFloat(QStringLiteral("DP")), 2.5);
    EXPECT_EQ(d.AsString(QStringLiteral("TX")), QString());
    EXPECT_EQ(d.AsStringAt(1), QStringLiteral("um"));
    EXPECT_EQ(d.AsCurrencyAt(2), Currency::fromRaw(12345000));
    EXPECT_EQ(d.FieldCount(), 7);
    EXPECT_EQ(d.FieldName(1), QStringLiteral("ST"));
    EXPECT_EQ(d.FieldSize(1), 300);
    // A position past the last column answers an empty name and size -1.
    EXPECT_EQ(d.FieldName(9), QString());
    EXPECT_EQ(d.FieldSize(9), -1);
    // NUMERIC and DOUBLE PRECISION both report etFloat, and DATE and TIMESTAMP both report etDate.
    const QStringList tipos = {"etInteger", "etString", "etFloat", "etDate", "etDate", "etFloat", "etBlob"};
    for (int i = 0; i < tipos.size(); ++i) {
        QString tipo;
        EXPECT_TRUE(d.FieldTypeName(i, tipo));
        EXPECT_EQ(tipo, tipos.at(i)) << i;
    }
    QString semMudanca = QStringLiteral("x");
    // On failure FieldTypeName answers false and leaves the output text as it was.
    EXPECT_FALSE(d.FieldTypeName(9, semMudanca));
    EXPECT_EQ(semMudanca, QStringLiteral("x"));

    // A missing column: AsString is empty, the others raise.
    EXPECT_EQ(d.AsString(QStringLiteral("NADA")), QString());
    EXPECT_THROW(d.AsInteger(QStringLiteral("NADA")), ErroDados);
    // The raise for the missing column left the lock free.
    EXPECT_TRUE(travaLivre());

    d.Next();
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 2);
    EXPECT_EQ(d.AsCurrency(QStringLiteral("VL")), Currency::fromUnits(-10));
    // Row 2's null DT gives an invalid date and time, without raising.
    EXPECT_FALSE(d.AsDateTime(QStringLiteral("DT")).isValid());
    EXPECT_FALSE(d.AsDate(QStringLiteral("DT")).isValid());
    d.Next();
    EXPECT_TRUE(d.Eof());
    // First rewinds after Eof, back to row 1.
    d.First();
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_FALSE(d.Eof()); // RecordCount rewinds
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 1);
    EXPECT_THROW(d.Prior(), ErroDados);
    // Called again to read the message, since EXPECT_THROW does not expose it.
    try {
        d.Prior();
    } catch (const ErroDados &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Prior desativado."));
    }
}

TEST_F(DadosTest, EmptyResultIsAtEndWithNoRecords)
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM T"));
    EXPECT_TRUE(d.Eof());
    // An empty result still counts as a result until CloseQuery.
    EXPECT_TRUE(d.HasResult());
    EXPECT_EQ(d.RecordCount(), 0);
    d.CloseQuery();
    EXPECT_FALSE(d.HasResult());
    // After CloseQuery the count is 0 and names are empty, without raising.
    EXPECT_EQ(d.RecordCount(), 0);
    EXPECT_EQ(d.FieldName(0), QString());
}

TEST_F(DadosTest, OverriddenValuesAnswerForTheExactNameOnly)
{
    doisRegistros();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID, ST, VL, BB FROM T ORDER BY ID"));
    d.SetValue(QStringLiteral("ST"), QStringLiteral("trocado"));
    // A second SetValue on the same name does not replace the first: "trocado" still answers.
    d.SetValue(QStringLiteral("ST"), QStringLiteral("segundo"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("trocado"));
    EXPECT_EQ(d.AsString(QStringLiteral("st")), QStringLiteral("um")); // not the exact name
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 1);

    // Answers the ErroDados message, or an empty QString if SetValue accepted the column.
    auto mensagem = [&](const QString &coluna) {
        try {
            d.SetValue(coluna, QStringLiteral("x"));
        } catch (const ErroDados &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(QStringLiteral("BB")),
              QStringLiteral("Não é possível alterar o valor da coluna BB pois é do tipo blob."));
    EXPECT_EQ(mensagem(QStringLiteral("NADA")),
              QStringLiteral("Não é possível alterar o valor da coluna NADA pois ela não existe."));

    // The value belongs to the first position of the walk and survives First.
    d.Next();
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("dois"));
    d.First();
    // After First, the override still answers for row 1.
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("trocado"));
}

TEST_F(DadosTest, AppendedRowsReadTheirOwnValues)
{
    doisRegistros();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID, ST, VL, DT FROM T WHERE ID = 1"));
    // AppendRow adds a row after the result and makes it current. Its columns start unset.
    d.AppendRow();
    // The comma is the decimal mark: "-10,00" is -10 units.
    d.SetValue(QStringLiteral("VL"), QStringLiteral("-10,00"));
    EXPECT_EQ(d.AsCurrency(QStringLiteral("VL")), Currency::fromUnits(-10));
    // In "1.234,50" the dot groups thousands: 1234.5, raw 12345000.
    d.SetValue(QStringLiteral("ST"), QStringLiteral("1.234,50"));
    EXPECT_EQ(d.AsCurrency(QStringLiteral("ST")), Currency::fromRaw(12345000));
    // An unset column reads as empty text, 0, false and a zero Currency. AsDateTime raises
    // instead.
    EXPECT_EQ(d.AsString(QStringLiteral("ID")), QString());
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 0);
    EXPECT_FALSE(d.AsBoolean(QStringLiteral("ID")));
    EXPECT_EQ(d.AsCurrency(QStringLiteral("ID")), Currency());
    try {
        d.AsDateTime(QStringLiteral("DT"));
        ADD_FAILURE() << "no error";
    } catch (const ErroDados &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Coluna DT não é uma data válida."));
    }
    // The date error left the lock free.
    EXPECT_TRUE(travaLivre());
    d.SetValue(QStringLiteral("DT"), QStringLiteral("31/12/2020"));
    EXPECT_EQ(d.AsDateTime(QStringLiteral("DT")).date(), QDate(2020, 12, 31));
    // One fetched row plus the appended one gives 2.
    EXPECT_EQ(d.RecordCount(), 2);
}

// A two-digit year falls within fifty years of the program's today.
TEST_F(DadosTest, AnoDeDoisDigitosContaDoHojeDoPrograma)
{
    doisRegistros();
    // Pins the program's today at 2090-01-01.
    Clock::fix(QDateTime(QDate(2090, 1, 1), QTime(9, 0)));
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID, DT FROM T WHERE ID = 1"));
    d.AppendRow();
    // "30" could be 2030, which is 60 years back, or 2130, which is 40 years ahead. Only 2130 is
    // within fifty years.
    d.SetValue(QStringLiteral("DT"), QStringLiteral("15/03/30"));
    const QDate lida = d.AsDate(QStringLiteral("DT"));
    // Released before the check, so later tests see the real clock.
    Clock::release();
    EXPECT_EQ(lida, QDate(2130, 3, 15));
}

TEST_F(DadosTest, WalkVisitsRecordsThenAppendedRows)
{
    doisRegistros();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    QStringList visitados;
    int n = 0;
    // Trace: on row 1, A1 is appended and Next goes to row 2. On row 2, A2 is appended and Next
    // passes the result's end into the appended rows. n is 2 by then, so no more are appended.
    while (!d.Eof()) {
        visitados << d.AsString(QStringLiteral("ID"));
        if (n < 2) {
            d.AppendRow();
            d.SetValue(QStringLiteral("ID"), QStringLiteral("A%1").arg(++n));
        }
        d.Next();
    }
    // Right after OpenSql the appended-row index starts at 0: the first one is skipped.
    EXPECT_EQ(visitados, QStringList({"1", "2", "A2"}));

    visitados.clear();
    // First starts the appended rows from the beginning too, so A1 is visited this time.
    for (d.First(); !d.Eof(); d.Next())
        visitados << d.AsString(QStringLiteral("ID"));
    EXPECT_EQ(visitados, QStringList({"1", "2", "A1", "A2"}));

    // Deleted rows are skipped by every later walk.
    d.First();
    // Deleting row 1 makes row 2 current at once.
    d.DeleteRow();
    EXPECT_EQ(d.AsString(QStringLiteral("ID")), QStringLiteral("2"));
    visitados.clear();
    for (d.First(); !d.Eof(); d.Next())
        visitados << d.AsString(QStringLiteral("ID"));
    EXPECT_EQ(visitados, QStringList({"2", "A1", "A2"}));
}

TEST_F(DadosTest, ClosedConnectionSkipsStatementsSilently)
{
    doisRegistros();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    ConexaoDados::compartilhada().fechar();
    QString sqlErro = QStringLiteral("antes");
    // With the connection closed, the statement is skipped without raising, and sqlErro keeps its
    // earlier text.
    EXPECT_NO_THROW(d.ExecSql(QStringLiteral("DELETE FROM T"), 2, &sqlErro));
    EXPECT_NO_THROW(d.OpenSql(QStringLiteral("SELECT nada"), 2, &sqlErro));
    EXPECT_EQ(sqlErro, QStringLiteral("antes"));
    // the open result closed with the connection: the engine lets go of no
    // attachment with its work still open
    EXPECT_EQ(d.AsString(QStringLiteral("ID")), QString());
    EXPECT_TRUE(d.Eof());

    // Opened again, the same object works on the new attachment.
    QString erro;
    // Reopening uses the same file. The same TcustomDados then works without being rebuilt.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path(), &erro)) << erro.toStdString();
    d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    EXPECT_EQ(d.AsInteger(QStringLiteral("N")), 2);
}

TEST_F(DadosTest, AcuteAccentBecomesDoubleQuoteOutsideLiterals)
{
    TcustomDados d;
    // The acute accent around T becomes a double quote and so a quoted name, while the one inside
    // the literal is kept.
    d.ExecSql(QString::fromUtf8("INSERT INTO ´T´ (ID, ST) VALUES (1, 'D´Ávila')"));
    d.OpenSql(QStringLiteral("SELECT ST FROM T"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QString::fromUtf8("D´Ávila"));
}

class DebugLogTest : public DadosTest
{
protected:
    void SetUp() override
    {
        DadosTest::SetUp();
        // Saves the old XDG_DATA_HOME so that TearDown can put it back.
        antigo = qgetenv("XDG_DATA_HOME");
        // Points pastaDebug at the temporary folder, so the log lands under it.
        qputenv("XDG_DATA_HOME", pasta.path().toLocal8Bit());
        // Only the folder is made. Whether the file exists is what each test varies.
        QDir().mkpath(TcustomDados::pastaDebug());
        log.setFileName(TcustomDados::pastaDebug() + QStringLiteral("debug.txt"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", antigo); }

    QString conteudo()
    {
        log.open(QIODevice::ReadOnly);
        // The log is read as Windows-1252, so accented text round-trips.
        const QString texto = Win1252::toUnicode(log.readAll());
        log.close();
        return texto;
    }

    QTemporaryDir pasta;
    QByteArray antigo;
    QFile log;
};

TEST_F(DebugLogTest, WrittenOnlyByObjectsCreatedWhileTheFileExists)
{
    // This object is created before debug.txt exists, so it writes nothing even after the file
    // appears.
    TcustomDados antes;
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    EXPECT_TRUE(log.fileName().contains(QStringLiteral("/Telmarune/Debug/debug.txt")));
    antes.ExecSql(QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(conteudo(), QString());

    TcustomDados depois;
    // This one is created after the file exists, so it logs.
    EXPECT_TRUE(depois.debugLogEnabled());
    depois.ExecSql(QStringLiteral("DELETE FROM T"));
    const QString estrelas(60, QLatin1Char('*'));
    // One entry is a line of 60 asterisks, the statement, and the time taken in ms, each ending in
    // CRLF.
    const QRegularExpression sucesso(QStringLiteral("^\\*{60}\r\nDELETE FROM T\r\nExecutado em: \\d+ ms\r\n$"));
    EXPECT_TRUE(sucesso.match(conteudo()).hasMatch()) << conteudo().toStdString();

    // Truncated, so the next check sees only the failing statement's entry.
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    log.close();
    QString sqlErro;
    EXPECT_THROW(depois.ExecSql(QStringLiteral("DELETE FROM NAO_EXISTE"), 2, &sqlErro), ErroDados);
    EXPECT_EQ(sqlErro, QStringLiteral("DELETE FROM NAO_EXISTE"));
    // A failing statement is still logged, with 0 ms and the (Bug!!) marker. sqlErro receives the
    // statement text.
    EXPECT_EQ(conteudo(), estrelas + QStringLiteral("\r\nDELETE FROM NAO_EXISTE\r\nExecutado em: 0 ms (Bug!!)\r\n"));
    EXPECT_TRUE(travaLivre());

    // WriteLog appends its text under an asterisk line, like a statement entry.
    depois.WriteLog(QString::fromUtf8("ação"));
    EXPECT_TRUE(conteudo().endsWith(estrelas + QString::fromUtf8("\r\nação\r\n")));
}

TEST_F(DadosTest, FailingStatementRaisesTheServersTextAndFreesTheLock)
{
    TcustomDados d;
    QString sqlErro;
    try {
        d.OpenSql(QStringLiteral("SELECT * FROM NAO_EXISTE"), 2, &sqlErro);
        ADD_FAILURE() << "no error";
    } catch (const ErroDados &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE"))) << e.what();
        // ErroDados carries the failing statement in sql(), as well as the server's message.
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT * FROM NAO_EXISTE"));
    }
    EXPECT_EQ(sqlErro, QStringLiteral("SELECT * FROM NAO_EXISTE"));
    EXPECT_TRUE(travaLivre());
    // The lock is re-entrant: a holder may run statements.
    secaoCriticaDados.lock();
    d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    EXPECT_EQ(d.AsInteger(QStringLiteral("N")), 0);
    secaoCriticaDados.unlock();
    EXPECT_TRUE(travaLivre());
}

// The engine refuses some metadata changes only when they are committed.
TEST_F(DadosTest, ChangeRefusedAtCommitRaises)
{
    db.exec(QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY)"));
    db.exec(QStringLiteral("CREATE TABLE FILHO (ID_PAI INTEGER)"));
    // Row 5 has no PAI row, so the engine cannot add the foreign key.
    db.exec(QStringLiteral("INSERT INTO FILHO (ID_PAI) VALUES (5)"));
    const QString chave = QStringLiteral("ALTER TABLE FILHO ADD CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) "
                                         "REFERENCES PAI (ID)");
    TcustomDados d;
    EXPECT_THROW(d.ExecSql(chave), ErroDados);
    EXPECT_TRUE(travaLivre());
    // Nothing was created: a child without a parent is still accepted.
    EXPECT_NO_THROW(d.ExecSql(QStringLiteral("INSERT INTO FILHO (ID_PAI) VALUES (6)")));
}

// Some statements fail only when their rows are fetched: that is an error, not a
// result without rows, on the first row as on a later one.
TEST_F(DadosTest, StatementRefusedWhileFetchingRaises)
{
    db.exec(QStringLiteral("INSERT INTO T (ID, ST) VALUES (1, '7')"));
    db.exec(QStringLiteral("INSERT INTO T (ID, ST) VALUES (2, 'sete')"));
    TcustomDados d;
    // ID is compared to the text 1' OR '1'='1, which cannot become an integer, so fetching the
    // first row fails and OpenSql raises.
    EXPECT_THROW(d.OpenSql(QStringLiteral("SELECT ID FROM T WHERE ID='1'' OR ''1''=''1'")), ErroDados);
    d.OpenSql(QStringLiteral("SELECT CAST(ST AS INTEGER) AS N FROM T ORDER BY ID"));
    // Row 1's '7' casts. Next then reaches 'sete' and raises.
    EXPECT_EQ(d.AsInteger(QStringLiteral("N")), 7);
    EXPECT_THROW(d.Next(), ErroDados);
    EXPECT_TRUE(travaLivre());
}

// Shares in percent keep ten decimals; the driver hands them over through a double.
TEST_F(DadosTest, TenDecimalsComeBackAsStored)
{
    db.exec(QStringLiteral("CREATE TABLE P (V NUMERIC(18,10))"));
    for (const char *v : {"33.3333333333", "66.6666666667", "-0.0000000001", "99.9999999999", "100"})
        db.exec(QStringLiteral("INSERT INTO P (V) VALUES (%1)").arg(QLatin1String(v)));
    TcustomDados d;
    QStringList lidos;
    for (d.OpenSql(QStringLiteral("SELECT V FROM P")); !d.Eof(); d.Next())
        lidos << d.AsString(QStringLiteral("V"));
    // 100 reads without a decimal part. The other values keep all ten decimals.
    EXPECT_EQ(lidos, QStringList({"33,3333333333", "66,6666666667", "-0,0000000001", "99,9999999999", "100"}));
}

// Every Windows-1252 character and money of 15 significant digits come back as written.
TEST_F(DadosTest, TextAndMoneyComeBackExactly)
{
    QString pagina;
    // Covers the 128 byte values of the upper half of the code page.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QString c = Win1252::toUnicode(QByteArray(1, char(b)));
        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are no characters in the code page.
        if (c.at(0).unicode() >= 0x80 && c.at(0).unicode() < 0xA0)
            continue;
        pagina += c;
    }
    // 128 bytes, less the five with no character, leaves 123.
    ASSERT_EQ(pagina.size(), 123);
    const QString todos = QString::fromUtf8("Acentuação: àéîõü ÀÉÎÕÜ ç Ç ñ ") + pagina;
    // 15-digit raws at both signs, plus the smallest raw step either way.
    const QList<Currency> valores = {Currency::fromRaw(Q_INT64_C(123456789012345)),
                                     Currency::fromRaw(Q_INT64_C(-999999999999999)),
                                     Currency::fromRaw(Q_INT64_C(100000000000001)),
                                     Currency::fromRaw(1), Currency::fromRaw(-1)};
    TcustomDados d;
    int id = 0;
    for (const Currency &valor : valores) {
        d.BeginFields();
        d.AddField(QStringLiteral("ID"), QString::number(++id), true);
        d.AddField(QStringLiteral("ST"), todos);
        // Written as the exact decimal text and unquoted, so no conversion passes through a
        // double.
        d.AddField(QStringLiteral("VL"), valor.toDecimalText(), true);
        d.AddBlobField(QStringLiteral("TX"), todos);
        d.InsertFields(QStringLiteral("T"));
    }
    d.OpenSql(QStringLiteral("SELECT ID, ST, VL, TX FROM T ORDER BY ID"));
    for (const Currency &valor : valores) {
        ASSERT_FALSE(d.Eof());
        EXPECT_EQ(d.AsString(QStringLiteral("ST")), todos);
        EXPECT_EQ(d.AsString(QStringLiteral("TX")), todos);
        // Raw values are compared so that no rounding can hide a difference.
        EXPECT_EQ(d.AsCurrency(QStringLiteral("VL")).raw(), valor.raw());
        d.Next();
    }
}

} // namespace

namespace {
// The fixture later database tests start from: the program's empty company database.
TEST(TempDatabaseCompleto, OpensTheCompanyDatabaseAtTheCurrentVersion)
{
    for (int i = 0; i < 2; ++i) { // the second one comes from the same template
        TempDatabase db;
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT GEN_ID(VERSAO, 0) AS V FROM RDB$DATABASE"));
        // GEN_ID with step 0 reads the VERSAO generator without moving it.
        EXPECT_EQ(d.AsInteger(QStringLiteral("V")), 125);
        // Creating SO_NESTE succeeds in both passes only if each pass gets its own copy of the
        // database.
        d.ExecSql(QStringLiteral("CREATE TABLE SO_NESTE (ID INTEGER)"));
    }
}
} // namespace
