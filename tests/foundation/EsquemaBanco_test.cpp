/*
 * Checks the schema that EsquemaBanco builds against a real Firebird database. The fixture creates
 * one database with criarBancoVazio and opens it through the QIBASE driver once for the whole
 * suite. Each fixture test then reads system tables or writes rows through that shared connection,
 * checking columns, the schema version, UDF results, triggers and generators, foreign keys, seed
 * rows and money scale. Rows and generator values left by one test stay visible to the later ones.
 * Separate suites test the script splitter, the refusal to create over existing files or into
 * missing folders, and running the schema scripts through isql-fb when it is installed.
 */
#include "EsquemaBanco.h"
#include "FirebirdFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures for text comparisons.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One database for the whole suite: creating it is the slow part.
class EsquemaBancoTest : public ::testing::Test
{
protected:
    // Runs once before the first fixture test. A failing ASSERT here only returns from this
    // function.
    static void SetUpTestSuite()
    {
        // The temporary folder owns the database file and deletes it when destroyed, so it must
        // outlive the connection. TearDownTestSuite resets it only after closing.
        pasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(pasta->isValid());
        // The file always gets a fresh path inside a new folder, because criarBancoVazio refuses
        // an existing file (see RecusaArquivoExistenteEPastaInexistente).
        caminho = pasta->filePath(QStringLiteral("Nova_empresa.GDB"));
        QString erro;
        ASSERT_TRUE(EsquemaBanco::criarBancoVazio(caminho, &erro)) << erro.toStdString();
        // A named connection leaves Qt's default connection alone. Every helper reaches this one
        // by name through db().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conexao());
        db.setDatabaseName(caminho);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        // The UTF8 client character set lets accented text such as "Cartão" or "Ação" compare
        // equal to the QString literals.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    // The order matters: close the connection, remove it from Qt's registry, and only then delete
    // the folder holding the file.
    static void TearDownTestSuite()
    {
        // Passing false fetches the connection without reopening it just to close it.
        QSqlDatabase::database(conexao(), false).close();
        QSqlDatabase::removeDatabase(conexao());
        pasta.reset();
    }

    static QString conexao() { return QStringLiteral("EsquemaBancoTest"); }
    static QSqlDatabase db() { return QSqlDatabase::database(conexao()); }

    // An ASSERT inside a void helper only returns from the helper, so the calling test goes on
    // after a failed statement, with the failure recorded.
    static void exec(const QString &sql)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // For statements a test expects to be refused, such as constraint violations. Only success or
    // failure is returned, and the error text is dropped.
    static bool tenta(const QString &sql)
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }

    // First column of the first row, as text (numbers are cast to text in the
    // statement: the driver reads NUMERIC through a double).
    static QString valor(const QString &sql)
    {
        QSqlQuery q(db());
        // Set before exec, because the policy applies to the statement executed next.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql)) {
            // A non-fatal failure. The marker text also makes the caller's comparison fail with a
            // readable value.
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return QStringLiteral("<erro>");
        }
        // Distinct markers for "no row" and NULL keep both apart from a real empty string. For
        // example, UDF_COPY('abc', 5, 1) must give "" and not "<null>".
        if (!q.next())
            return QStringLiteral("<sem linha>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    // Marker text and non-numeric results convert to 0, so a failed query shows up as 0 in integer
    // comparisons.
    static int inteiro(const QString &sql) { return valor(sql).toInt(); }

    // Inline static members (C++17) need no definition outside the class. All fixture tests share
    // them.
    static inline std::unique_ptr<QTemporaryDir> pasta;
    static inline QString caminho;
};

// Every "TABLE COLUMN" pair listed in the fixture file must exist in the new database.
TEST_F(EsquemaBancoTest, TemTodaColunaQueOProgramaUsa)
{
    QFile f(QStringLiteral(TEST_SOURCE_DIR "/fixtures/colunas.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> existentes;
    QSqlQuery q(db());
    // System names are blank-padded CHAR columns, so TRIM is needed to build "TABLE COLUMN" text
    // that matches the fixture lines exactly.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(A.RDB$RELATION_NAME) || ' ' || TRIM(A.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS A "
        "LEFT JOIN RDB$FIELDS B ON A.RDB$FIELD_SOURCE = B.RDB$FIELD_NAME")));
    while (q.next())
        existentes.insert(q.value(0).toString());

    int pares = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        // Blank lines and lines starting with '#' in the fixture are not pairs.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        ++pares;
        EXPECT_TRUE(existentes.contains(linha)) << "falta " << linha.toStdString();
    }
    // Guards against an empty or truncated fixture passing without checking anything.
    EXPECT_GT(pares, 400);

    // A new company's database must lack these, so the repair tools can add them.
    EXPECT_FALSE(existentes.contains(QStringLiteral("RECEBIMENTO FL_STATUSFIN_RECB")));
    EXPECT_FALSE(existentes.contains(QStringLiteral("RECEBIMENTO ID_UNIDADE_UNI")));
}

TEST_F(EsquemaBancoTest, VersaoDoEsquemaE125)
{
    // GEN_ID with step 0 reads the generator's current value without advancing it. The same idiom
    // is used throughout.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT GEN_ID(VERSAO,0) FROM RDB$DATABASE")), 125);
    EXPECT_EQ(EsquemaBanco::Versao, 125);
}

TEST_F(EsquemaBancoTest, FuncoesUdfRespondemSeuSignificado)
{
    struct Caso {
        const char *expressao;
        const char *esperado;
    };
    // Numeric results are cast to VARCHAR and show six decimals. As the cases show, UDF_COPY
    // counts from 1, treats start 0 like 1, stops at the end of the text and gives "" past it. On
    // a DATE it works on the 'YYYY-MM-DD' text. UDF_PADL never cuts longer input, UDF_POS gives
    // the first 1-based match or 0, and NULL passes through UDF_ABS and UDF_DIGITS.
    const Caso casos[] = {
        {"CAST(UDF_NVL(NULL) AS VARCHAR(30))", "0.000000"},
        {"CAST(UDF_NVL(12.5) AS VARCHAR(30))", "12.500000"},
        {"CAST(UDF_NVL(-0.0001) AS VARCHAR(30))", "-0.000100"},
        {"CAST(UDF_ABS(-3.25) AS VARCHAR(30))", "3.250000"},
        {"CAST(UDF_ABS(7) AS VARCHAR(30))", "7.000000"},
        {"CAST(UDF_ABS(UDF_NVL(NULL) - 100) AS VARCHAR(30))", "100.000000"},
        {"CAST(UDF_ABS(NULL) AS VARCHAR(30))", "<null>"},
        {"UDF_COPY('abcdef', 2, 3)", "bcd"},
        {"UDF_COPY('abc', 2, 10)", "bc"},
        {"UDF_COPY('abc', 5, 1)", ""},
        {"UDF_COPY('abc', 0, 2)", "ab"},
        {"UDF_COPY(CAST('2024-03-05' AS DATE), 1, 4)", "2024"},
        {"UDF_COPY(CAST('2024-03-05' AS DATE), 6, 2)", "03"},
        {"UDF_PADL('42', 12, '0')", "000000000042"},
        {"UDF_PADL('', 3, '0')", "000"},
        {"UDF_PADL('1234567890123', 12, '0')", "1234567890123"},
        {"UDF_PADL('x', 3, ' ')", "  x"},
        {"UDF_DIGITS('111.444.777-35')", "11144477735"},
        {"UDF_DIGITS('12.345.678/0001-95')", "12345678000195"},
        {"UDF_DIGITS('sem números')", ""},
        {"UDF_DIGITS(NULL)", "<null>"},
        {"UDF_POS('cd', 'abcdef')", "3"},
        {"UDF_POS('x', 'abcdef')", "0"},
        {"UDF_POS('a', 'banana')", "2"},
        {"UDF_REPLACE('1.234.567', '.', '')", "1234567"},
        {"UDF_REPLACE('aXbX', 'X', 'YZ')", "aYZbYZ"},
        {"UDF_REPLACE('abc', 'z', 'y')", "abc"},
    };
    // RDB$DATABASE always has exactly one row, so each expression yields a single value.
    for (const Caso &c : casos) {
        const QString sql = QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QLatin1String(c.expressao));
        // Compared as std::string so the expected side can be the raw C string. The expression is
        // printed on failure.
        EXPECT_EQ(valor(sql).toStdString(), std::string(c.esperado)) << c.expressao;
    }

    // As the year and month of a due date join the index table.
    exec(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, NM_INDICE_ATM) "
                        "VALUES (0, 2024, 3, 1.0234)"));
    // UDF_COPY of 2024-03-20 gives the text '2024' and '03', which compare equal to the numeric
    // year 2024 and month 3 stored in the row.
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(NM_INDICE_ATM AS VARCHAR(30)) FROM ATUALIZACAO_MONETARIA WHERE "
                                   "NM_ANO_ATM = UDF_COPY(CAST('2024-03-20' AS DATE), 1, 4) AND "
                                   "NM_MES_ATM = UDF_COPY(CAST('2024-03-20' AS DATE), 6, 2)")),
              QStringLiteral("1.0234"));
    // The database is shared by the whole suite, so the row is removed for the tests that follow.
    exec(QStringLiteral("DELETE FROM ATUALIZACAO_MONETARIA"));
}

TEST_F(EsquemaBancoTest, GatilhoDoSacadoGuardaDigitosEOrdem)
{
    // Read before the insert: the trigger draws the next value, so the new row's id must be
    // exactly antes + 1.
    const int antes = inteiro(QStringLiteral("SELECT GEN_ID(GEN_ID_SACADO,0) FROM RDB$DATABASE"));
    exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_CGC_SAC, ST_SINCRO_SAC, FL_STATUS_SAC) "
                        "VALUES (-1, 'Ana', '111.444.777-35', '42', -1)"));
    const int id = inteiro(QStringLiteral("SELECT GEN_ID(GEN_ID_SACADO,0) FROM RDB$DATABASE"));
    EXPECT_EQ(id, antes + 1);
    const QString onde = QStringLiteral(" FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id);
    // The trigger keeps only digits: '111.444.777-35' becomes '11144477735'.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_CGC_SAC") + onde), QStringLiteral("11144477735"));
    // The order column is ST_SINCRO_SAC padded on the left with zeros to 12 characters: '42'
    // becomes '000000000042'.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_SINCROORDER_SAC") + onde), QStringLiteral("000000000042"));

    // An update follows the same rules; without an identifier the id orders.
    exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC = '12.345.678/0001-95', ST_SINCRO_SAC = '' "
                        "WHERE ID_SACADO_SAC = %1").arg(id));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_CGC_SAC") + onde), QStringLiteral("12345678000195"));
    // With an empty ST_SINCRO_SAC, the order column falls back to the id as plain text, with no
    // padding.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_SINCROORDER_SAC") + onde), QString::number(id));

    // Any id given is replaced.
    exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (500, 'Bia')"));
    // The given 500 is dropped. The generator advanced once more, so Bia gets id + 1.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOME_SAC = 'Bia'")), id + 1);

    // The status must exist.
    EXPECT_FALSE(tenta(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, FL_STATUS_SAC) VALUES ('Caio', 77)")));
}

TEST_F(EsquemaBancoTest, GeradoresPreenchemAsChaves)
{
    // Tables whose trigger draws the key whatever the insert gives.
    // colunas/valores: the other NOT NULL columns of the table.
    struct Sempre {
        // colunas and valores start with ", " so they can be appended after the fixed column and
        // value. They default to empty for tables with no other required columns.
        const char *tabela, *chave, *gerador, *outra, *colunas = "", *valores = "";
    };
    const Sempre sempre[] = {
        {"RECEBIMENTO", "ID_RECEBIMENTO_RECB", "GEN_RECEBIMENTO_ID", "ST_COMPLEMENTO_RECB"},
        {"OCORRENCIAS", "ID_OCORRENCIA_OCO", "GEN_OCORRENCIAS", "ST_TITULO_UOC"},
        {"GRUPO_CLIENTE", "ID_GRUPO_GRP", "GEN_ID_GRP", "ST_NOME_GRP"},
        {"CONTA_BANCO", "ID_CONTA_CB", "GEN_CONTA_BANCO", "ST_DESCRICAO_CB"},
        {"MENSALIDADE", "ID_MENSALIDADE_MENS", "GEN_MENSALIDADE_ID", "ST_DESCRICAO_MENS"},
        {"PLANILHA", "ID_PLANILHA_PLAN", "GEN_ID_PLANILHA_PLAN", "ST_NOME_PLAN", ", ST_TABELA_PLAN", ", 'sacado'"},
        {"PLANILHA_COLUNAS", "ID_COLUNA_PLC", "GEN_ID_COLUNA_PLC", "ST_NOME_PLC", ", ID_PLANILHA_PLAN, ST_TIPO_PLC",
         ", 1, 'Inteiro'"},
    };
    for (const Sempre &s : sempre) {
        // For these tables even a positive key such as 777 is replaced by the generator.
        for (const char *dado : {"NULL", "0", "-1", "777"}) {
            // The marker, e.g. "kNULL" or "k777", differs for each value tried, so each inserted
            // row can be found again by its text column.
            const QString marca = QStringLiteral("k%1").arg(QLatin1String(dado));
            // Seven arguments fill %1 to %7. For PLANILHA with 777 this gives INSERT INTO PLANILHA
            // (ID_PLANILHA_PLAN, ST_NOME_PLAN, ST_TABELA_PLAN) VALUES (777, 'k777', 'sacado').
            exec(QStringLiteral("INSERT INTO %1 (%2, %3%6) VALUES (%4, '%5'%7)")
                     .arg(QLatin1String(s.tabela), QLatin1String(s.chave), QLatin1String(s.outra),
                          QLatin1String(dado), marca, QLatin1String(s.colunas), QLatin1String(s.valores)));
            // Right after the insert, the generator's current value is the key the trigger just
            // used, since nothing else draws from it in between.
            const int gerado = inteiro(QStringLiteral("SELECT GEN_ID(%1,0) FROM RDB$DATABASE").arg(QLatin1String(s.gerador)));
            EXPECT_EQ(inteiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                  .arg(QLatin1String(s.chave), QLatin1String(s.tabela), QLatin1String(s.outra), marca)),
                      gerado)
                << s.tabela << " " << dado;
        }
    }

    // Tables whose trigger draws the key only when none is given (NULL, 0, -1).
    struct SeFaltar {
        const char *tabela, *chave, *gerador, *outra;
    };
    const SeFaltar seFaltar[] = {
        {"COMPO_RECEBIMENTO", "ID_COMPOSICAO_COMP", "GEN_COMPO_RECEBIMENTO_ID", "ST_COMPLEMENTO_COMP"},
        {"TIPO_OCORRENCIA", "ID_TIPO_OCORRENCIA_TOCO", "IDTIPOOCORRENCIA", "ST_DESCRICAO_TOCO"},
        {"TAGS", "ID_TAG_TAG", "GEN_TAGS_ID", "ST_NOME_TAG"},
        {"CENTRO_CUSTO", "ID_CENTRO_CUSTO_CC", "GEN_CENTRO_CUSTO_ID", "ST_DESCRICAO_CC"},
        {"RECEBIMENTO_FAIXAS", "ID_FAIXA_FX", "GEN_RECEBIMENTO_FAIXAS", "ST_INICIOFAIXA_FX"},
        {"MODELOS", "ID_MODELO_MOD", "IDMODELOS", "ST_NOME_MOD"},
        {"RESUMO_PC", "ID_RESUMO_PC", "GEN_RESUMO_PC", "ST_NOME_RESUMO_PC"},
        {"PRODUTOS", "ID_PRODUTO_PRD", "GEN_PRODUTOS", "ST_DESCRICAO_PRD"},
        {"CONTABANCO_MOV", "ID_CONTABANCO_MOV", "GEN_CONTABANCO_MOV_ID", "ST_HISTORICO_MOV"},
        {"OCORRENCIAS_MODELO", "ID_MODELO_MOD", "GEN_OCORRENCIAS_MODELO_ID", "ST_TITULO_MOD"},
        {"MODELOS_PADRAO", "ID_MODELO_MOD", "IDMODELOSPADRAO", "ST_NOME_MOD"},
        {"CONTABANCO_MOV_APROPRIACAO", "ID_CONTABANCO_MOVA", "ID_CONTABANCO_MOVA", "ST_COMPLEMENTO_MOV"},
        {"TRANSFERENCIA", "ID_TRANSFERENCIA_TRANS", "GEN_TRANSFERENCIA_ID", "ST_OBSERVACAO_TRANS"},
        {"PLANOCONTAS", "ID_PLANOCONTA_PLC", "GEN_PLANOCONTAS_ID", "ST_NOME_PLC"},
        {"FAVORECIDO", "ID_FAVORECIDO_FAV", "GEN_FAVORECIDO_ID", "ST_NOME_FAV"},
        {"IMPOSTO", "ID_COD_IMP", "GEN_IMPOSTO_ID", "ST_NOME_IMP"},
    };
    for (const SeFaltar &s : seFaltar) {
        // Only the "no key" values. A real key is checked separately with 4321 below.
        for (const char *dado : {"NULL", "0", "-1"}) {
            const QString marca = QStringLiteral("n%1").arg(QLatin1String(dado));
            exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, '%5')")
                     .arg(QLatin1String(s.tabela), QLatin1String(s.chave), QLatin1String(s.outra),
                          QLatin1String(dado), marca));
            const int gerado = inteiro(QStringLiteral("SELECT GEN_ID(%1,0) FROM RDB$DATABASE").arg(QLatin1String(s.gerador)));
            // With dado "0", a trigger that kept the 0 would only match a generator still at 0.
            // Requiring a positive value rules that out.
            EXPECT_GT(gerado, 0) << s.tabela;
            EXPECT_EQ(inteiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                  .arg(QLatin1String(s.chave), QLatin1String(s.tabela), QLatin1String(s.outra), marca)),
                      gerado)
                << s.tabela << " " << dado;
        }
        // A positive key given by the insert must be stored as is.
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (4321, 'dado')")
                 .arg(QLatin1String(s.tabela), QLatin1String(s.chave), QLatin1String(s.outra)));
        // Looking the row up by 4321 proves the key was not replaced.
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 4321").arg(QLatin1String(s.chave), QLatin1String(s.tabela))),
                  QStringLiteral("4321"))
            << s.tabela;
    }

    // A product's share has no text column to mark the row with.
    exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD) VALUES (NULL, 999999990)"));
    // The share is found by its product id instead, one of the ids the new database ships with
    // (see BancoNovoTrazAsLinhasIniciais).
    EXPECT_EQ(inteiro(QStringLiteral("SELECT ID_PRODUTO_PROC FROM PRODUTO_CC WHERE ID_PRODUTO_PRD = 999999990")),
              inteiro(QStringLiteral("SELECT GEN_ID(ID_PRODUTOCC,0) FROM RDB$DATABASE")));
    // A positive value shows the trigger actually drew from the generator.
    EXPECT_GT(inteiro(QStringLiteral("SELECT GEN_ID(ID_PRODUTOCC,0) FROM RDB$DATABASE")), 0);

    // New system categories continue after the eight that come with the database.
    exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ST_DESCRICAO_TOCO) VALUES ('depois')"));
    // Ids 1 to 8 are seeded rows, so the generator must already stand past them.
    EXPECT_GT(inteiro(QStringLiteral("SELECT ID_TIPO_OCORRENCIA_TOCO FROM TIPO_OCORRENCIA WHERE ST_DESCRICAO_TOCO = 'depois'")), 8);
}

TEST_F(EsquemaBancoTest, RemessaCopiaONumero)
{
    // Dot-separated dates are read day.month.year, so '05.03.24' is 5 March 2024, as the MIN check
    // below confirms.
    exec(QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('05.03.24')"));
    exec(QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('06.03.24')"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID_REMESSA_REM, NM_SEQUENCIAL_REM, DT_REMESSA_REM FROM REMESSA ORDER BY 1")));
    // Tracks that ids strictly increase. It ends as the largest id, which must equal the largest
    // copied sequence number.
    int anterior = 0;
    while (q.next()) {
        EXPECT_GT(q.value(0).toInt(), anterior);
        // The trigger copies each row's id into its sequence number.
        EXPECT_EQ(q.value(1).toInt(), q.value(0).toInt());
        anterior = q.value(0).toInt();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(NM_SEQUENCIAL_REM) FROM REMESSA")), QString::number(anterior));
    // Casting a DATE to VARCHAR gives the ISO form YYYY-MM-DD.
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(MIN(DT_REMESSA_REM) AS VARCHAR(10)) FROM REMESSA")),
              QStringLiteral("2024-03-05"));
}

TEST_F(EsquemaBancoTest, ChavesEstrangeirasProtegemOQueEstaEmUso)
{
    // Occurrence type in use.
    exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ID_TIPO_OCORRENCIA_TOCO, ST_DESCRICAO_TOCO) VALUES (900, 'em uso')"));
    exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ID_TIPO_OCORRENCIA_TOCO, ST_DESCRICAO_TOCO) VALUES (901, 'livre')"));
    // The occurrence's own key is drawn by its trigger. Only its reference to type 900 matters
    // here.
    exec(QStringLiteral("INSERT INTO OCORRENCIAS (ID_OCORRENCIA_OCO, ID_TIPO_OCORRENCIA_TOCO, ID_MODELO_MOD) VALUES (-1, 900, -1)"));
    // The refused delete must leave the row in place (count 1). The unreferenced type 901 deletes
    // normally.
    EXPECT_FALSE(tenta(QStringLiteral("DELETE FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO = 900")));
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO = 900")), 1);
    EXPECT_TRUE(tenta(QStringLiteral("DELETE FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO = 901")));

    // Cost centre with a product share, and one with a treasury entry share.
    exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, FL_TIPO_CC) VALUES (910, '1', 0)"));
    exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, FL_TIPO_CC) VALUES (911, '2', 1)"));
    exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, FL_TIPO_CC) VALUES (912, '3', 0)"));
    // 910 is referenced through a product share and 911 through a treasury entry share. 912 has no
    // reference and must delete.
    exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) "
                        "VALUES (999999997, 910, 100)"));
    exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC (ID_CONTABANCO_MOV, ID_CENTROCUSTO_CC, NM_PARTICIPACAO_MOVC) "
                        "VALUES (1, 911, 100)"));
    EXPECT_FALSE(tenta(QStringLiteral("DELETE FROM CENTRO_CUSTO WHERE ID_CENTRO_CUSTO_CC = 910")));
    EXPECT_FALSE(tenta(QStringLiteral("DELETE FROM CENTRO_CUSTO WHERE ID_CENTRO_CUSTO_CC = 911")));
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO WHERE ID_CENTRO_CUSTO_CC IN (910, 911)")), 2);
    EXPECT_TRUE(tenta(QStringLiteral("DELETE FROM CENTRO_CUSTO WHERE ID_CENTRO_CUSTO_CC = 912")));

    // A sheet column with cells, and the sheet itself.
    exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) VALUES (1, 'Cor', 'Alfanumérico')"));
    // PLANILHA_COLUMNS always draws its key, so the new column's id is read from the generator.
    const int coluna = inteiro(QStringLiteral("SELECT GEN_ID(GEN_ID_COLUNA_PLC,0) FROM RDB$DATABASE"));
    // Sheet 1 is the "sacado" sheet the new database ships with.
    exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, ST_VALOR_PLD) "
                        "VALUES (1, %1, 5, 0, 'azul')").arg(coluna));
    // A second cell with the same sheet, column and row identifiers is refused.
    EXPECT_FALSE(tenta(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD) "
                                      "VALUES (1, %1, 5, 0)").arg(coluna)));
    // Neither the column holding a cell nor its sheet can be deleted.
    EXPECT_FALSE(tenta(QStringLiteral("DELETE FROM PLANILHA_COLUNAS WHERE ID_COLUNA_PLC = %1").arg(coluna)));
    EXPECT_FALSE(tenta(QStringLiteral("DELETE FROM PLANILHA WHERE ID_PLANILHA_PLAN = 1")));
}

TEST_F(EsquemaBancoTest, BancoNovoTrazAsLinhasIniciais)
{
    // Twelve products with fixed ids 999999988 to 999999999 come with the database, all flagged 2.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID_PRODUTO_PRD BETWEEN 999999988 AND 999999999 "
                                     "AND FL_SERVICO_PRD = 2")),
              12);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD = 999999998")),
              QStringLiteral("Boleto sem composição"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PLANILHA_PLAN || '|' || ST_NOME_PLAN || '|' || ST_TABELA_PLAN FROM PLANILHA")),
              QStringLiteral("1|sacado|sacado"));

    // 78 access rows, with ids 12, 23 and 31 absent from the numbering.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM ACESSO")), 78);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM ACESSO WHERE ID_ACESSO_ACE IN (12, 23, 31)")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_ACE FROM ACESSO WHERE ID_ACESSO_ACE = 3")),
              QStringLiteral("Cadastro de conta-bancária"));

    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO BETWEEN 1 AND 8")), 8);
    // BANCOS counts the seeded bank rows. The next check reads one of them by its code.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM BANCOS")), 31);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOMEBANCO_BAN FROM BANCOS WHERE ST_BANCO_CB = '341'")),
              QStringLiteral("Banco Itaú S.A."));
    // LIST over a subquery ordered by id gives the payment forms in id order.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ST_FORMA_PAG, ',') FROM (SELECT ST_FORMA_PAG FROM TIPO_FORMA_PAGAMENTO ORDER BY ID_FORMA_PAG)")),
              QStringLiteral("Boleto,Cheque,Dinheiro,Cartão"));
    // Status -1 must exist, since the SACADO test inserts rows with FL_STATUS_SAC = -1 and unknown
    // statuses are refused.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM STATUS_CLIENTE WHERE ID_STATUS_ST = -1")), 1);

    // The model chart and the settings that point into it.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_PLC FROM PLANOCONTAS WHERE ID_PLANOCONTA_PLC = 1")),
              QStringLiteral("Plano de contas modelo"));
    // The model chart, id 1, ships with 87 accounts.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE ID_PLANOCONTA_PLC = 1")), 87);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_ORDENACAO_CONT || ' ' || FL_NATUREZA_CONT FROM CONTAS WHERE ST_CONTAS_CONT = '2.1.10'")),
              QStringLiteral("002.001.010.000 3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_CONT || ' ' || FL_NATUREZA_CONT FROM CONTAS WHERE ST_CONTAS_CONT = '2.2'")),
              QStringLiteral("Adminstrativo 0"));
    // The settings point at chart 1, and the special accounts they name are looked up in that
    // chart.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ST_NOME_CONF = 'idPlanodeContas'")),
              QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ST_NOME_CONF = 'conta.despesas.txboleto'")),
              QStringLiteral("2.7.1"));
    // Every special account exists in the chart.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_CONF F LEFT JOIN CONTAS C ON C.ST_CONTAS_CONT = F.ST_VALOR_CONF "
                                     "AND C.ID_PLANOCONTA_PLC = 1 WHERE F.ST_NOME_CONF <> 'idPlanodeContas' "
                                     "AND C.ST_CONTAS_CONT IS NULL")),
              0);

    // Every application has its default model, its text in hex form closed by "}".
    EXPECT_GE(inteiro(QStringLiteral("SELECT COUNT(*) FROM MODELOS_APLICACAO")), 9);
    // The LEFT JOIN keeps applications with no default model, and IS NULL counts only those. The
    // count must be zero.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT COUNT(*) FROM MODELOS_APLICACAO A LEFT JOIN MODELOS_PADRAO P "
                                     "ON P.ST_APLICACAO_MOP = A.ST_APLICACAO_MOA WHERE P.ID_MODELO_MOD IS NULL")),
              0);
    const QString texto = valor(QStringLiteral(
        "SELECT ST_TEXTO_MOD FROM MODELOS_PADRAO WHERE ST_APLICACAO_MOP = 'Carta de Inadimplência'"));
    // Only the prefix and the closing brace are checked. On failure the first 20 characters are
    // printed.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("\r\n    7B5C727466"))) << texto.left(20).toStdString();
    EXPECT_TRUE(texto.endsWith(QLatin1Char('}')));
}

TEST_F(EsquemaBancoTest, DinheiroGuardaQuatroCasas)
{
    // Sixteen significant digits with four decimals, near the top of what a double holds exactly.
    exec(QStringLiteral("INSERT INTO RECEBIMENTO (VL_TOTAL_RECB, ST_COMPLEMENTO_RECB) VALUES (12345678901.2345, 'dinheiro')"));
    // The value is read back cast to text, so the driver never passes it through a double and the
    // last decimal survives.
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_TOTAL_RECB AS VARCHAR(30)) FROM RECEBIMENTO WHERE ST_COMPLEMENTO_RECB = 'dinheiro'")),
              QStringLiteral("12345678901.2345"));
}

TEST_F(EsquemaBancoTest, DinheiroTemQuatroCasasEmTodaColuna)
{
    // Every money column is NUMERIC(18,4); the ICMS/IPI rates and base stay floating.
    QSqlQuery q(db());
    // Selects columns named VL_ or MN_ plus two ST_VALOR columns, leaving out the three ICMS/IPI
    // columns, with each column's storage type and scale.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE "
        "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE (R.RDB$FIELD_NAME STARTING WITH 'VL_' OR R.RDB$FIELD_NAME STARTING WITH 'MN_' "
        "OR R.RDB$FIELD_NAME IN ('ST_VALOR_COMP', 'ST_VALOR_MENS')) "
        "AND R.RDB$FIELD_NAME NOT IN ('VL_ALIQICMS_PRD', 'VL_ALIQIPI_PRD', 'VL_BASEICMS_PRD')")));
    int colunas = 0;
    while (q.next()) {
        ++colunas;
        // Type 16 with scale -4 is NUMERIC(18,4): a 64-bit integer counting ten-thousandths.
        EXPECT_EQ(q.value(1).toInt(), 16) << q.value(0).toString().toStdString(); // 64-bit integer
        EXPECT_EQ(q.value(2).toInt(), -4) << q.value(0).toString().toStdString();
    }
    // Guards against the name filter matching nothing and passing without checking anything.
    EXPECT_GT(colunas, 20);
}

// The migration to the treasury adds these keys when they are missing; on a new
// database they must go in (and the cost-centre key is already there by name).
TEST_F(EsquemaBancoTest, ChavesDaMigracaoCabemNoBancoNovo)
{
    // Joins the foreign key to its referenced unique key to confirm it goes from PRODUTO_CC to
    // CENTRO_CUSTO under this exact name. trimmed() removes the CHAR padding of the system column.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT A.RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS A, RDB$REF_CONSTRAINTS B, "
                  "RDB$RELATION_CONSTRAINTS C WHERE A.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND "
                  "A.RDB$CONSTRAINT_NAME = B.RDB$CONSTRAINT_NAME AND B.RDB$CONST_NAME_UQ = C.RDB$CONSTRAINT_NAME AND "
                  "C.RDB$RELATION_NAME = 'CENTRO_CUSTO' AND A.RDB$RELATION_NAME = 'PRODUTO_CC' AND "
                  "A.RDB$CONSTRAINT_NAME = 'CENTROCUSTO_PRODUTO_CC_FK'"))
                  .trimmed(),
              QStringLiteral("CENTROCUSTO_PRODUTO_CC_FK"));

    // A second fresh database, so the keys meet only what a new database contains and not rows
    // other tests left in the shared one.
    QTemporaryDir pasta;
    const QString outro = pasta.filePath(QStringLiteral("migracao.GDB"));
    QString erro;
    ASSERT_TRUE(EsquemaBanco::criarBancoVazio(outro, &erro)) << erro.toStdString();
    {
        // The block ends m's lifetime before removeDatabase. Qt expects no QSqlDatabase copy of a
        // connection to be alive when that connection is removed.
        QSqlDatabase m = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("migracao"));
        m.setDatabaseName(outro);
        m.setUserName(QStringLiteral("SYSDBA"));
        m.setPassword(QStringLiteral("masterkey"));
        ASSERT_TRUE(m.open());
        const char *chaves[] = {
            "ALTER TABLE COMPO_RECEBIMENTO ADD CONSTRAINT FK_COMPORECEBIMENTO_PRODUTO FOREIGN KEY (ID_PRODUTO_PRD) "
            "REFERENCES PRODUTOS(ID_PRODUTO_PRD)",
            "ALTER TABLE COMPO_RECEBIMENTO ADD CONSTRAINT FK_COMPORECEBIMENTO_RECB FOREIGN KEY (ID_BOLETO_COMP) "
            "REFERENCES RECEBIMENTO(ID_RECEBIMENTO_RECB)",
            "ALTER TABLE PRODUTOS ADD CONSTRAINT FK_PRODUTOS_CONTAS FOREIGN KEY (ST_CONTAS_CONT,ID_PLANOCONTA_PLC) "
            "REFERENCES CONTAS(ST_CONTAS_CONT,ID_PLANOCONTA_PLC)",
            "ALTER TABLE IMPOSTO ADD CONSTRAINT FK_IMPOSTO_FAVORECIDO FOREIGN KEY (ID_FAVORECIDO_FAV) "
            "REFERENCES FAVORECIDO(ID_FAVORECIDO_FAV)",
            "ALTER TABLE IMPOSTO ADD CONSTRAINT FK_IMPOSTO_CONTAS FOREIGN KEY (ST_CONTAS_CONT,ID_PLANOCONTA_PLC) "
            "REFERENCES CONTAS(ST_CONTAS_CONT,ID_PLANOCONTA_PLC)",
            "ALTER TABLE PRODUTO_CC ADD CONSTRAINT PRODUTO_PRODUTOCC_FK FOREIGN KEY (ID_PRODUTO_PRD) "
            "REFERENCES PRODUTOS(ID_PRODUTO_PRD)",
        };
        // EXPECT rather than ASSERT, so every key is tried and each refusal is reported with its
        // error.
        for (const char *sql : chaves) {
            QSqlQuery q(m);
            EXPECT_TRUE(q.exec(QLatin1String(sql))) << sql << ": " << q.lastError().text().toStdString();
        }
        m.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("migracao"));
}

TEST(EsquemaBancoScript, DivideComandosComoOIsql)
{
    // Semicolons inside comments, string literals and the trigger body must not split a command. A
    // doubled quote stays inside its string, and between the SET TERM lines the terminator is ^.
    // The SET TERM and SET NAMES lines yield no command, so ten input lines give six commands.
    const QString texto = QStringLiteral(
        "/* cabeçalho; com ponto e vírgula */\n"
        "CREATE TABLE A (X VARCHAR(10)); -- comentário; aqui\n"
        "INSERT INTO A VALUES ('a;b -- c');\n"
        "INSERT INTO A VALUES ('it''s');\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 'x;y';\nEND^\n"
        "SET TERM ; ^\n"
        "SET GENERATOR G TO 5;\n"
        "COMMIT;\n"
        "SET NAMES UTF8;\n");
    const QStringList comandos = EsquemaBanco::dividirScript(texto);
    // On a count mismatch, every command is printed, separated by "|" lines.
    ASSERT_EQ(comandos.size(), 6) << comandos.join(QStringLiteral("\n|\n")).toStdString();
    // The trailing "--" comment and the terminator are gone from the command text.
    EXPECT_EQ(comandos[0], QStringLiteral("CREATE TABLE A (X VARCHAR(10))"));
    EXPECT_EQ(comandos[1], QStringLiteral("INSERT INTO A VALUES ('a;b -- c')"));
    EXPECT_EQ(comandos[2], QStringLiteral("INSERT INTO A VALUES ('it''s')"));
    EXPECT_TRUE(comandos[3].startsWith(QStringLiteral("CREATE TRIGGER T")));
    // The ^ terminator is stripped, so the trigger text ends at END, while the ';' inside its body
    // is kept.
    EXPECT_TRUE(comandos[3].endsWith(QStringLiteral("END")));
    EXPECT_TRUE(comandos[3].contains(QStringLiteral("NEW.X = 'x;y';")));
    EXPECT_EQ(comandos[4], QStringLiteral("SET GENERATOR G TO 5"));
    EXPECT_EQ(comandos[5], QStringLiteral("COMMIT"));
}

TEST(EsquemaBancoCriacao, RecusaArquivoExistenteEPastaInexistente)
{
    QTemporaryDir pasta;
    const QString existente = pasta.filePath(QStringLiteral("ja.GDB"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Known content, so the check below can prove the refused call left the file untouched.
        f.write("não é banco");
    }
    QString erro;
    // An existing file, even one that is not a database, must be refused with a message.
    EXPECT_FALSE(EsquemaBanco::criarBancoVazio(existente, &erro));
    EXPECT_FALSE(erro.isEmpty());
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("não é banco"));

    erro.clear();
    // A path inside folders that do not exist must fail without creating the file.
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/x.GDB"));
    EXPECT_FALSE(EsquemaBanco::criarBancoVazio(semPasta, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(semPasta));
}

// The scripts are plain isql scripts too: each one runs without a single error.
TEST(EsquemaBancoCriacao, IsqlRodaOsScriptsSemErro)
{
    // Searches PATH. Without the tool, the test is skipped, not failed.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb não instalado";
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("isql.GDB"));
    QString erro;
    // Creates the database file that the scripts are then run into.
    ASSERT_TRUE(FirebirdFile::create(banco, &erro)) << erro.toStdString();

    const QDir dir(QStringLiteral(PROJECT_SOURCE_DIR "/schema"));
    // Sorted by name, so the scripts run in file-name order. Their number must equal the program's
    // own script list.
    const QStringList scripts = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    ASSERT_EQ(scripts.size(), EsquemaBanco::scripts().size());
    for (const QString &script : scripts) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // -q suppresses isql's normal chatter, -b makes it stop with a non-zero exit code on an
        // error, and -ch UTF8 sets the connection character set.
        p.start(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                       QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                       QStringLiteral("masterkey"), QStringLiteral("-i"), dir.filePath(script), banco});
        ASSERT_TRUE(p.waitForFinished(120000)) << script.toStdString();
        // Both channels are joined. With -q any output at all, even a warning, counts as a
        // failure.
        const QByteArray saida = p.readAllStandardError() + p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << script.toStdString() << "\n" << saida.toStdString();
        EXPECT_TRUE(saida.trimmed().isEmpty()) << script.toStdString() << "\n" << saida.toStdString();
    }
    // Both ways give the same schema.
    QProcess p;
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                   QStringLiteral("masterkey"), banco});
    // SET LIST ON prints the column name beside its value. simplified() collapses the spacing, so
    // the output reads "V 125".
    p.write("SET LIST ON; SELECT GEN_ID(VERSAO,0) AS V FROM RDB$DATABASE; QUIT;\n");
    // Closing stdin gives isql end of input, so it exits even if QUIT is not reached.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(p.readAllStandardOutput().simplified().contains("V 125"));
}

} // namespace
