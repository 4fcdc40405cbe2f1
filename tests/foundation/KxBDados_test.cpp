#include "KxBDados.h"

#include "Dados.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

// Watches the busy cursor; everything else is the scripted layer's.
class BusyWatch final : public Dialogs
{
public:
    BusyWatch() { Dialogs::install(this); }
    ~BusyWatch() override { Dialogs::install(&ScriptedDialogs::current()); }

    Button message(const QString &c, const QString &t, Icon i, Buttons b, Button d) override
    {
        return ScriptedDialogs::current().message(c, t, i, b, d);
    }
    std::optional<QString> input(const QString &c, const QString &p, const QString &i) override
    {
        return ScriptedDialogs::current().input(c, p, i);
    }
    QString openFileName(const QString &c, const QString &d, const QString &f) override
    {
        return ScriptedDialogs::current().openFileName(c, d, f);
    }
    QString saveFileName(const QString &c, const QString &d, const QString &f) override
    {
        return ScriptedDialogs::current().saveFileName(c, d, f);
    }
    QString directory(const QString &c, const QString &d) override
    {
        return ScriptedDialogs::current().directory(c, d);
    }
    std::optional<QDate> date(const QString &c, const QDate &i) override
    {
        return ScriptedDialogs::current().date(c, i);
    }
    void setBusy(bool busy) override
    {
        depth += busy ? 1 : -1;
        if (busy)
            ++shown;
    }

    int depth = 0;
    int shown = 0;
};

class KxBDadosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        banco.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST_NOME VARCHAR(40), "
                   "FL_ATIVO BOOLEAN, VL_VALOR NUMERIC(18,4), DT_DATA DATE)");
        banco.exec("CREATE SEQUENCE GEN_T");
    }

    TempDatabase banco{TempDatabase::Esquema::Vazio};
};

} // namespace

TEST_F(KxBDadosTest, RunnersShowTheBusyCursorAndPutItBack)
{
    BusyWatch busy;
    TKxBDados d;
    d.exe("INSERT INTO T (ID, ST_NOME) VALUES (1, 'Ana')");
    d.ExecSimple("INSERT INTO T (ID, ST_NOME) VALUES (2, 'Bia')");
    EXPECT_EQ(busy.shown, 2);

    d.Open("SELECT ST_NOME FROM T ORDER BY ID");
    EXPECT_EQ(busy.shown, 3);
    EXPECT_EQ(d.AsString("ST_NOME"), "Ana");

    d.OpenSimple("SELECT ST_NOME FROM T ORDER BY ID DESC");
    EXPECT_EQ(busy.shown, 3); // the short SELECT has none
    EXPECT_EQ(d.AsString("ST_NOME"), "Bia");

    QString falhou;
    EXPECT_THROW(d.exe("INSERT INTO T (ID) VALUES (1)", 2, &falhou), ErroDados);
    EXPECT_EQ(falhou, "INSERT INTO T (ID) VALUES (1)");
    EXPECT_THROW(d.Open("SELECT NADA FROM T", &falhou), ErroDados);
    EXPECT_EQ(falhou, "SELECT NADA FROM T");
    EXPECT_EQ(busy.depth, 0);

    Tdados plano;
    plano.exe("UPDATE T SET ST_NOME = 'Ana Maria' WHERE ID = 1");
    plano.open("SELECT ST_NOME FROM T WHERE ID = 1");
    EXPECT_EQ(plano.AsString("ST_NOME"), "Ana Maria");
    EXPECT_THROW(plano.exe("UPDATE NADA SET X = 1"), ErroDados);
    EXPECT_EQ(busy.shown, 8);
    EXPECT_EQ(busy.depth, 0);
}

// A walk over a result may change each row as it goes: the statement runner
// leaves the rows being walked where they were.
TEST_F(KxBDadosTest, StatementsDuringAWalkLeaveItsRows)
{
    for (const char *nome : {"Ana", "Bia", "Caio"})
        banco.exec(QStringLiteral("INSERT INTO T (ID, ST_NOME) VALUES (GEN_ID(GEN_T, 1), '%1')").arg(nome));
    TKxBDados d;
    QStringList vistos;
    for (d.OpenSimple("SELECT ID, ST_NOME FROM T ORDER BY ID"); !d.Eof(); d.Next()) {
        vistos << d.AsString("ST_NOME");
        d.exe(QStringLiteral("UPDATE T SET ST_NOME = ST_NOME || '!' WHERE ID = %1").arg(d.AsInteger("ID")));
        vistos << d.AsString("ST_NOME");
    }
    EXPECT_EQ(vistos, QStringList({"Ana", "Ana", "Bia", "Bia", "Caio", "Caio"}));
    d.OpenSimple("SELECT LIST(ST_NOME, ',') AS L FROM (SELECT ST_NOME FROM T ORDER BY ID)");
    EXPECT_EQ(d.AsString("L"), "Ana!,Bia!,Caio!");

    // a failure is still handed back and thrown
    QString falhou;
    d.OpenSimple("SELECT ST_NOME FROM T ORDER BY ID");
    EXPECT_THROW(d.exe("UPDATE NADA SET X = 1", 2, &falhou), ErroDados);
    EXPECT_EQ(falhou, "UPDATE NADA SET X = 1");
    EXPECT_EQ(d.AsString("ST_NOME"), "Ana!");
}

TEST_F(KxBDadosTest, InsertArray)
{
    TKxBDados d;
    const auto programa = TcustomDados::OrigemValores::DoPrograma;
    d.InsertArray("T", {"ID", "ST_NOME"}, {"$NEWID$", "D'Ávila"}, programa);
    d.InsertArray("T", {"ID", "ST_NOME"}, {"$NEWID$"}, programa);
    d.OpenSimple("SELECT ID, ST_NOME FROM T ORDER BY ID");
    EXPECT_EQ(d.AsInteger("ID"), 1);
    EXPECT_EQ(d.AsString("ST_NOME"), "D'Ávila");
    d.Next();
    EXPECT_EQ(d.AsInteger("ID"), 2);
    EXPECT_EQ(d.AsString("ST_NOME"), "");
}

TEST_F(KxBDadosTest, FillListViewShowsEachRow)
{
    banco.exec("INSERT INTO T VALUES (1, 'Ana', TRUE, 12.5, '2024-01-31')");
    banco.exec("INSERT INTO T VALUES (2, 'Bia', FALSE, 123456.789, NULL)");
    banco.exec("INSERT INTO T VALUES (3, NULL, NULL, 0, NULL)");

    TKxBDados d;
    QStandardItemModel lista;
    lista.appendRow(new QStandardItem("já estava"));
    d.OpenSimple("SELECT FL_ATIVO, ST_NOME, VL_VALOR, ID, DT_DATA FROM T ORDER BY ID");
    d.FillListView(&lista);

    const QStringList esperado[] = {
        {"já estava", "", "", "", ""},
        {"Sim", "Ana", "12,5", "1", "31/01/2024"},
        {"Não", "Bia", "123456,79", "2", ""},
        {"Não", "", "0", "3", ""},
    };
    ASSERT_EQ(lista.rowCount(), 4);
    ASSERT_EQ(lista.columnCount(), 5);
    for (int r = 0; r < 4; ++r) {
        QStringList linha;
        for (int c = 0; c < 5; ++c)
            linha << lista.index(r, c).data().toString();
        EXPECT_EQ(linha, esperado[r]) << r;
    }
}

TEST(RegistroDados, CreatesDataObjectsByClassName)
{
    TempDatabase banco{TempDatabase::Esquema::Vazio};
    ASSERT_TRUE(banco.ok());
    std::unique_ptr<TcustomDados> d(RegistroDados::criar(" tdados "));
    ASSERT_TRUE(d);
    EXPECT_TRUE(dynamic_cast<Tdados *>(d.get()));
    d->OpenSql("SELECT 7 AS N FROM RDB$DATABASE");
    EXPECT_EQ(d->AsInteger("N"), 7);

    EXPECT_TRUE(RegistroDados::registrado("TcustomDados"));
    EXPECT_EQ(RegistroDados::criar("TNaoExiste"), nullptr);
}
