/*
 * Checks TIniDB, which keeps ini-style values as rows of table ARQUIVO_INI, one per file, section
 * and key, in a temporary database. The helpers open a new TIniDB for each read or write, so every
 * value checked went through the database. linhas counts the rows directly. The tests cover
 * insert-or-update on write, deletion by an empty value, text kept exactly, names with quotes and
 * a refused insert.
 */
#include "TIniDBClass.h"

#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class TIniDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
    }

    // Counts rows straight from ARQUIVO_INI, to see whether a write added, reused or removed one.
    int linhas()
    {
        TcustomDados d;
        d.OpenSql("SELECT COUNT(*) AS N FROM ARQUIVO_INI");
        return d.AsInteger("N");
    }

    // '<padrão>' comes back whenever no row matches, which the tests treat as 'not stored'.
    QString ler(const QString &secao, const QString &chave, const QString &arquivo = "zelvarino.ini")
    {
        TIniDB ini(arquivo);
        return ini.ReadString(secao, chave, "<padrão>");
    }

    // inserir chooses the first write tried: true tries an insert, false only updates an existing
    // row.
    void gravar(const QString &secao, const QString &chave, bool inserir, const QString &valor,
                const QString &arquivo = "zelvarino.ini")
    {
        TIniDB ini(arquivo);
        ini.WriteString(secao, chave, inserir, valor);
    }

    TempDatabase banco;
};

} // namespace

TEST_F(TIniDBTest, WritesReadsAndDeletes)
{
    EXPECT_EQ(ler("conexao", "porta"), "<padrão>");

    gravar("conexao", "porta", true, "3050");
    EXPECT_EQ(ler("conexao", "porta"), "3050");
    // Keys are case-sensitive and files are separate, so neither lookup finds the value written
    // under 'porta' in zelvarino.ini.
    EXPECT_EQ(ler("conexao", "PORTA"), "<padrão>");
    EXPECT_EQ(ler("conexao", "porta", "empresa_1.ini"), "<padrão>");

    // An existing key written with insert first ends as an update of its row.
    gravar("conexao", "porta", true, "3051");
    EXPECT_EQ(ler("conexao", "porta"), "3051");
    EXPECT_EQ(linhas(), 1);

    gravar("conexao", "porta", false, "3052");
    EXPECT_EQ(ler("conexao", "porta"), "3052");
    EXPECT_EQ(linhas(), 1);

    // An empty value removes the row, so the read falls back to the default and the table is
    // empty.
    gravar("conexao", "porta", false, "");
    EXPECT_EQ(ler("conexao", "porta"), "<padrão>");
    EXPECT_EQ(linhas(), 0);
}

TEST_F(TIniDBTest, ValuesKeepTheirText)
{
    // 3000 characters, to check that long values are not cut.
    const QString longo = QString(3000, 'x');
    // The cases mix non-ASCII text, both kinds of quote with ';' and '=', CRLF breaks and the long
    // value; each must read back unchanged.
    const struct { const char *chave; QString valor; } casos[] = {
        {"acentos", "Relatório de cobranças – ação"},
        {"aspas", "D'Ávila \"sócio\"; a=b"},
        {"linhas", "um\r\ndois\r\n"},
        {"longo", longo},
    };
    for (const auto &c : casos)
        gravar("ALTERAR AQUI.geral", c.chave, true, c.valor);
    for (const auto &c : casos)
        EXPECT_EQ(ler("ALTERAR AQUI.geral", c.chave), c.valor) << c.chave;
}

TEST_F(TIniDBTest, NamesWithApostropheAreWrittenAndFound)
{
    // The apostrophe appears in the section, the key and the file name alike.
    gravar("seção d'água", "chave'x", true, "1", "arq'1.ini");
    EXPECT_EQ(ler("seção d'água", "chave'x", "arq'1.ini"), "1");
    gravar("seção d'água", "chave'x", false, "2", "arq'1.ini");
    EXPECT_EQ(ler("seção d'água", "chave'x", "arq'1.ini"), "2");
    gravar("seção d'água", "chave'x", false, "", "arq'1.ini");
    EXPECT_EQ(linhas(), 0);
}

TEST_F(TIniDBTest, UpdateOfAMissingKeyStoresNothing)
{
    // false means update only; with no row for 'nova', nothing is inserted.
    gravar("geral", "nova", false, "valor");
    EXPECT_EQ(ler("geral", "nova"), "<padrão>");
}

// What a user or a file supplies as a name or a value never changes a statement:
// it is stored and found as written, or refused, and the other rows stay.
TEST_F(TIniDBTest, UnsafeNamesAndValuesNeverReshapeAStatement)
{
    gravar("geral", "outra", true, "fica");
    // The first two are at most 200 characters and are also used as section, key and file name.
    // The third is 10001 characters ending in a quote and is tried only as a value and as a key.
    const QString entradas[] = {"x' OR '1'='1", "'; DELETE FROM ARQUIVO_INI; --",
                                QString(10000, 'a') + '\''};
    for (const QString &entrada : entradas) {
        SCOPED_TRACE(entrada.left(30).toStdString());
        gravar("geral", "valor", true, entrada);
        EXPECT_EQ(ler("geral", "valor"), entrada);
        if (entrada.size() <= 200) {
            gravar(entrada, entrada, true, "1", entrada);
            EXPECT_EQ(ler(entrada, entrada, entrada), "1");
            gravar(entrada, entrada, false, "", entrada);
        } else {
            // The overlong key may be refused with KxError or simply not stored; either way it
            // must not be readable afterwards.
            try {
                gravar("geral", entrada, true, "1");
            } catch (const KxError &e) {
                EXPECT_FALSE(e.message().isEmpty());
            }
            EXPECT_EQ(ler("geral", entrada), "<padrão>");
        }
        EXPECT_EQ(ler("geral", "outra"), "fica");
        // Only 'outra' and 'valor' remain after each pass, because the row named by the input was
        // removed by writing an empty value.
        EXPECT_EQ(linhas(), 2);
    }
}

// An insert the database refuses becomes the update, which stores the value only
// where the key has a row: with none, the refusal is raised, not a silent loss.
TEST_F(TIniDBTest, ARefusedInsertWithNoRowToUpdateIsRaised)
{
    gravar("geral", "porta", true, "3050");
    banco.exec("CREATE EXCEPTION E_INI 'chave recusada'");
    // From here on, every insert into ARQUIVO_INI raises E_INI.
    banco.exec("CREATE TRIGGER T_INI FOR ARQUIVO_INI BEFORE INSERT AS BEGIN EXCEPTION E_INI; END");
    // a row there: written by the update
    gravar("geral", "porta", true, "3051");
    // 'porta' already has a row, so the refused insert falls back to the update and stores 3051.
    EXPECT_EQ(ler("geral", "porta"), "3051");
    try {
        gravar("geral", "nova", true, "1");
        ADD_FAILURE() << "no error";
    } catch (const KxError &e) {
        // With no row for 'nova', the update stores nothing and the trigger's message is raised.
        EXPECT_TRUE(e.message().contains("chave recusada")) << e.message().toStdString();
    }
    EXPECT_EQ(ler("geral", "nova"), "<padrão>");
    EXPECT_EQ(linhas(), 1);
}
