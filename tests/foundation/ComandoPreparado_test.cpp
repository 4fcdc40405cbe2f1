#include "ComandoPreparado.h"
#include "ConexaoDados.h"
#include "TempDatabase.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <gtest/gtest.h>

namespace {

class ComandoPreparadoTest : public ::testing::TestWithParam<TransacaoDados::Tipo>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(60) CHARACTER SET WIN1252, "
                               "VL NUMERIC(18,4), DT DATE, MO TIMESTAMP)"));
    }

    static int contar()
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
        return d.AsInteger(QStringLiteral("N"));
    }

    TempDatabase db{TempDatabase::Esquema::Vazio};
};

// Every kind of value goes in bound and comes back the same, through the data
// objects' reading and through a prepared SELECT; in a transaction of prepared
// statements and in one of the driver's (where the driver binds money through a
// double unless it goes in as text).
TEST_P(ComandoPreparadoTest, ValuesGoInBoundAndComeBackExact)
{
    struct Caso
    {
        QString texto;
        Currency valor;
        QString valorLido; // as the engine writes the stored value
    };
    const Caso casos[] = {
        {QStringLiteral("Ação de cobrança"), Currency::fromDecimalText(QStringLiteral("12345678901234.5678")),
         QStringLiteral("12345678901234.5678")},
        {QStringLiteral("D'Ávila; DROP TABLE T; --"), Currency::fromDecimalText(QStringLiteral("-0.0001")),
         QStringLiteral("-0.0001")},
        {QStringLiteral("?"), Currency::fromDecimalText(QStringLiteral("922337203685477.5807")),
         QStringLiteral("922337203685477.5807")},
        {QString(), Currency(), QStringLiteral("0.0000")},
    };
    const QDate data(2024, 2, 29);
    const QDateTime momento(QDate(2024, 3, 1), QTime(13, 45, 7, 250));
    {
        TransacaoDados t(nullptr, GetParam());
        ComandoPreparado inserir(QStringLiteral("INSERT INTO T (ID, ST, VL, DT, MO) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < int(std::size(casos)); ++i)
            EXPECT_EQ(inserir.executar({ValorSql::inteiro(i + 1), ValorSql::texto(casos[i].texto),
                                        ValorSql::dinheiro(casos[i].valor), ValorSql::data(data),
                                        ValorSql::momento(momento)}),
                      1);
        inserir.executar({ValorSql::inteiro(99), ValorSql::nulo(), ValorSql::nulo(), ValorSql::data(QDate()),
                          ValorSql::nulo()});
        t.commit();
    }
    ComandoPreparado ler(QStringLiteral("SELECT ID, ST, VL, DT, MO FROM T WHERE ID = ?"));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        TcustomDados d;
        // The driver reads NUMERIC through a double: the engine's own text shows what is stored.
        d.OpenSql(QStringLiteral("SELECT ST, CAST(VL AS VARCHAR(30)) AS VL, DT, MO FROM T WHERE ID = %1").arg(i + 1));
        EXPECT_EQ(d.AsString(QStringLiteral("ST")), casos[i].texto.isNull() ? QString() : casos[i].texto);
        EXPECT_EQ(d.AsString(QStringLiteral("VL")), casos[i].valorLido);
        EXPECT_EQ(d.AsDateTime(QStringLiteral("DT")).date(), data);
        EXPECT_EQ(d.AsDateTime(QStringLiteral("MO")), momento);

        const ResultadoSql r = ler.consultar({ValorSql::inteiro(i + 1)});
        ASSERT_EQ(r.linhas(), 1);
        EXPECT_EQ(r.inteiro(0, QStringLiteral("id")), i + 1);
        EXPECT_EQ(r.texto(0, QStringLiteral("ST")), casos[i].texto.isNull() ? QStringLiteral("") : casos[i].texto);
        EXPECT_EQ(r.dinheiro(0, QStringLiteral("VL")), casos[i].valor);
        EXPECT_EQ(r.data(0, QStringLiteral("DT")), data);
        EXPECT_EQ(r.valor(0, QStringLiteral("MO")).toDateTime(), momento);
    }
    const ResultadoSql nulos = ler.consultar({ValorSql::inteiro(99)});
    ASSERT_EQ(nulos.linhas(), 1);
    for (const char *coluna : {"ST", "VL", "DT", "MO"})
        EXPECT_TRUE(nulos.valor(0, QLatin1String(coluna)).isNull()) << coluna;
    EXPECT_TRUE(ler.consultar({ValorSql::inteiro(1000)}).vazio());
}

// All or nothing, one transaction after another, with the statements prepared
// once: a failing statement takes the earlier ones of its transaction with it,
// and the committed transactions before it stay.
TEST_P(ComandoPreparadoTest, EachTransactionStandsOrFallsWhole)
{
    ComandoPreparado inserir(QStringLiteral("INSERT INTO T (ID, ST) VALUES (?, ?)"));
    ComandoPreparado marcar(QStringLiteral("UPDATE T SET ST = ? WHERE ID = ? AND ST = 'aberta'"));
    for (int i = 1; i <= 3; ++i) {
        TransacaoDados t(nullptr, GetParam());
        inserir.executar({ValorSql::inteiro(i), ValorSql::texto(QStringLiteral("aberta"))});
        EXPECT_EQ(marcar.executar({ValorSql::texto(QStringLiteral("paga")), ValorSql::inteiro(i)}), 1);
        // the guard: a second settlement of the same row changes nothing
        EXPECT_EQ(marcar.executar({ValorSql::texto(QStringLiteral("paga")), ValorSql::inteiro(i)}), 0);
        t.commit();
    }
    try {
        TransacaoDados t(nullptr, GetParam());
        inserir.executar({ValorSql::inteiro(4), ValorSql::texto(QStringLiteral("aberta"))});
        inserir.executar({ValorSql::inteiro(1), ValorSql::texto(QStringLiteral("repetida"))});
        t.commit();
        FAIL() << "the duplicate key should have failed";
    } catch (const ErroDados &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_EQ(contar(), 3);
    {
        TransacaoDados t(nullptr, GetParam());
        inserir.executar({ValorSql::inteiro(5), ValorSql::texto(QStringLiteral("desfeita"))});
    }
    EXPECT_EQ(contar(), 3);
    // The wrong number of values is refused before anything runs.
    EXPECT_THROW(inserir.executar({ValorSql::inteiro(6)}), ErroDados);
}

INSTANTIATE_TEST_SUITE_P(Transacoes, ComandoPreparadoTest,
                         ::testing::Values(TransacaoDados::Tipo::Preparada, TransacaoDados::Tipo::DoDriver),
                         [](const ::testing::TestParamInfo<TransacaoDados::Tipo> &info) {
                             return info.param == TransacaoDados::Tipo::Preparada ? "Preparada" : "DoDriver";
                         });

using ComandoPreparadoAvulsoTest = ComandoPreparadoTest;

// Inside a transaction of prepared statements a data object's statement without rows
// belongs to it; a SELECT of one, which would see another transaction, is refused.
TEST_F(ComandoPreparadoAvulsoTest, DataObjectsJoinTheTransactionOfPreparedStatements)
{
    TcustomDados d;
    {
        TransacaoDados t(nullptr, TransacaoDados::Tipo::Preparada);
        EXPECT_TRUE(t.propria());
        ComandoPreparado(QStringLiteral("INSERT INTO T (ID, ST) VALUES (?, ?)"))
            .executar({ValorSql::inteiro(1), ValorSql::texto(QStringLiteral("um"))});
        d.ExecSql(QStringLiteral("INSERT INTO T (ID, ST) VALUES (2, 'dois')"));
        EXPECT_EQ(d.linhasAfetadas(), 1);
        EXPECT_THROW(d.OpenSql(QStringLiteral("SELECT * FROM T")), ErroDados);
        {
            TransacaoDados interna; // joins
            EXPECT_FALSE(interna.propria());
        }
    }
    EXPECT_EQ(contar(), 0);
    {
        // Inside a driver's transaction the prepared kind joins it.
        TransacaoDados externa;
        TransacaoDados interna(nullptr, TransacaoDados::Tipo::Preparada);
        EXPECT_FALSE(interna.propria());
        ComandoPreparado(QStringLiteral("INSERT INTO T (ID, ST) VALUES (?, ?)"))
            .executar({ValorSql::inteiro(3), ValorSql::texto(QStringLiteral("três"))});
        externa.commit();
    }
    EXPECT_EQ(contar(), 1);
}

// A connection opened again prepares its statements again; a closed one runs nothing.
TEST_F(ComandoPreparadoAvulsoTest, ReopenedConnectionPreparesAgain)
{
    ComandoPreparado inserir(QStringLiteral("INSERT INTO T (ID) VALUES (?)"));
    inserir.executar({ValorSql::inteiro(1)});
    ConexaoDados &conexao = ConexaoDados::compartilhada();
    conexao.fechar();
    EXPECT_EQ(inserir.executar({ValorSql::inteiro(2)}), 0);
    QString erro;
    ASSERT_TRUE(conexao.abrir(db.path(), &erro)) << erro.toStdString();
    inserir.executar({ValorSql::inteiro(3)});
    EXPECT_EQ(contar(), 2);
}

} // namespace
