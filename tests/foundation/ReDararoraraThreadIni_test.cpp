/*
 * Checks the user object's settings store and the session object. A setting is written both to the
 * ARQUIVO_INI table and to Zelvarino.ini, under the section name with the user's prefix and a "."
 * before it. It is read back from the table first and from the file after. With an older schema
 * version it is kept in the file alone, and with the connection closed it goes there under the
 * plain section name. Also covered are the cache of the table's settings rows, the company footer,
 * and how the session object binds a user and a connection through a settable factory.
 */
#include "ConexaoDados.h"
#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own whose "Zelvarino.ini" points the database list at the
// temporary database's folder, so the user object finds a database and writes none.
class Sessao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        Paths::setProgramDir(programa.path());
        IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), db.dir());
        // The user object is built last, once the program folder and the database entry are in
        // place.
        usuario = std::make_unique<TUsuario>();
    }
    // Clears the program folder so no later test points at this deleted temporary one.
    void TearDown() override { Paths::setProgramDir(QString()); }

    int linhasNoBanco(const QString &secao, const QString &chave)
    {
        TcustomDados dados;
        dados.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM ARQUIVO_INI WHERE ST_NOMEARQUIVO_INI='zelvarino.ini' "
                                     "AND ST_SESSAO_INI='%1' AND ST_VARIAVEL_INI='%2'")
                          .arg(secao, chave));
        return dados.AsInteger(QStringLiteral("N"));
    }
    // Reads the file directly, past the user object, so the test sees what was really written
    // there.
    QString noArquivo(const QString &secao, const QString &chave, const QString &padrao = QString())
    {
        return IniFile(programa.filePath(QStringLiteral("Zelvarino.ini"))).readString(secao, chave, padrao);
    }

    TempDatabase db;
    QTemporaryDir programa;
    // Declared last, so it is destroyed first, before the folder and the database.
    std::unique_ptr<TUsuario> usuario;
};

} // namespace

TEST_F(Sessao, DatabaseStoreUsesThePrefixAndTheFileIsTheFallback)
{
    // Version 121 lets the table store be used; version 74, in a test below, keeps the setting in
    // the file alone.
    usuario->setVersao(121);
    usuario->setPrefixo(QStringLiteral("ALTERAR AQUI"));
    usuario->gravarIni(QStringLiteral("conexao"), QStringLiteral("dbsel"), true, QStringLiteral("X.GDB"));

    EXPECT_EQ(linhasNoBanco(QStringLiteral("ALTERAR AQUI.conexao"), QStringLiteral("dbsel")), 1);
    EXPECT_EQ(noArquivo(QStringLiteral("ALTERAR AQUI.conexao"), QStringLiteral("dbsel")), QStringLiteral("X.GDB"));
    EXPECT_EQ(usuario->lerIni(QStringLiteral("conexao"), QStringLiteral("dbsel")), QStringLiteral("X.GDB"));

    // Written again: the row is updated where it stands.
    usuario->gravarIni(QStringLiteral("conexao"), QStringLiteral("dbsel"), true, QStringLiteral("Y.GDB"));
    EXPECT_EQ(linhasNoBanco(QStringLiteral("ALTERAR AQUI.conexao"), QStringLiteral("dbsel")), 1);

    // Without a value in the database the file's own answers.
    db.exec(QStringLiteral("DELETE FROM ARQUIVO_INI"));
    IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("ALTERAR AQUI.conexao"), QStringLiteral("dbsel"), QStringLiteral("Z.GDB"));
    EXPECT_EQ(usuario->lerIni(QStringLiteral("conexao"), QStringLiteral("dbsel")), QStringLiteral("Z.GDB"));

    // A fresh SYSDBA session has no prefix: its sections begin with ".".
    usuario->setPrefixo(QString());
    usuario->gravarIni(QStringLiteral("logo"), QStringLiteral("retangular"), true, QStringLiteral("sim"));
    EXPECT_EQ(linhasNoBanco(QStringLiteral(".logo"), QStringLiteral("retangular")), 1);
    EXPECT_EQ(noArquivo(QStringLiteral(".logo"), QStringLiteral("retangular")), QStringLiteral("sim"));
}

TEST_F(Sessao, EmptyValueDeletesTheRowAndLeavesAnEmptyKey)
{
    usuario->setVersao(121);
    usuario->gravarIni(QStringLiteral("logo"), QStringLiteral("arquivo"), true, QStringLiteral("a.png"));
    usuario->gravarIni(QStringLiteral("logo"), QStringLiteral("arquivo"), true, QString());
    EXPECT_EQ(linhasNoBanco(QStringLiteral(".logo"), QStringLiteral("arquivo")), 0);
    // After the empty write the table holds no row and the file keeps the key with an empty value.
    // readString therefore gives an empty string, not the "ausente" default.
    EXPECT_EQ(noArquivo(QStringLiteral(".logo"), QStringLiteral("arquivo"), QStringLiteral("ausente")), QString());
    EXPECT_TRUE(IniFile(programa.filePath(QStringLiteral("Zelvarino.ini"))).keys(QStringLiteral(".logo"))
                    .contains(QStringLiteral("arquivo")));
}

TEST_F(Sessao, OldSchemaOrClosedConnectionKeepsEverythingInTheFile)
{
    usuario->setVersao(74);
    usuario->gravarIni(QStringLiteral("conexao"), QStringLiteral("dbsel"), true, QStringLiteral("V.GDB"));
    EXPECT_EQ(linhasNoBanco(QStringLiteral(".conexao"), QStringLiteral("dbsel")), 0);
    EXPECT_EQ(usuario->lerIni(QStringLiteral("conexao"), QStringLiteral("dbsel")), QStringLiteral("V.GDB"));

    // Closed: plain sections, whatever the flags say.
    usuario->setVersao(121);
    ConexaoDados::compartilhada().fechar();
    usuario->gravarIni(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"), true, QStringLiteral("/a/b.GDB"));
    EXPECT_EQ(noArquivo(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel")), QStringLiteral("/a/b.GDB"));
    // The read still finds the file's value although section and key differ in case from how they
    // were written.
    EXPECT_EQ(usuario->lerIni(QStringLiteral("CONEXAO"), QStringLiteral("CaminhoDbSel")), QStringLiteral("/a/b.GDB"));
}

TEST_F(Sessao, CacheAndFooterOfTheCompany)
{
    db.exec(QStringLiteral("INSERT INTO ARQUIVO_INI (ST_NOMEARQUIVO_INI, ST_SESSAO_INI, ST_VARIAVEL_INI, ST_VAL_INI) "
                           "VALUES ('zelvarino.ini', '.logo', 'retangular', 'sim')"));
    db.exec(QStringLiteral("INSERT INTO ARQUIVO_INI (ST_NOMEARQUIVO_INI, ST_SESSAO_INI, ST_VARIAVEL_INI, ST_VAL_INI) "
                           "VALUES ('outro.ini', 'x', 'y', 'z')"));
    usuario->carregarIniDoBanco();
    // Only rows whose file name is 'zelvarino.ini' enter the cache, each as section, ".", key,
    // "=", value. The 'outro.ini' row is left out.
    EXPECT_EQ(usuario->cacheIni(), QStringList{QStringLiteral(".logo.retangular=sim")});

    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_RODAPE1_EMP, ST_RODAPE2_EMP) "
                           "VALUES (1, 'Linha 1', 'Linha 2')"));
    // Each footer line ends in CRLF, and one more CRLF closes the text.
    EXPECT_EQ(usuario->rodapeEmpresa(), QStringLiteral("Linha 1\r\nLinha 2\r\n\r\n"));
}

TEST_F(Sessao, CacheOfAnOlderDatabaseReadsItsShortValueColumn)
{
    db.exec(QStringLiteral("ALTER TABLE ARQUIVO_INI DROP ST_VAL_INI"));
    db.exec(QStringLiteral("INSERT INTO ARQUIVO_INI (ST_NOMEARQUIVO_INI, ST_SESSAO_INI, ST_VARIAVEL_INI, ST_VALOR_INI) "
                           "VALUES ('zelvarino.ini', 'ALTERAR AQUI.conexao', 'dbsel', 'A.GDB')"));
    // With ST_VAL_INI dropped, the value comes from ST_VALOR_INI instead.
    usuario->carregarIniDoBanco();
    EXPECT_EQ(usuario->cacheIni(), QStringList{QStringLiteral("ALTERAR AQUI.conexao.dbsel=A.GDB")});
}

TEST_F(Sessao, SessionObjectBindsUserCompanyAndConnection)
{
    TGlobalInfo info;
    EXPECT_EQ(info.executavel(), QCoreApplication::applicationFilePath());
    ConexaoDados outra;
    // With no user bound, conexao returns the connection it is given.
    EXPECT_EQ(info.conexao(&outra), &outra); // no user yet

    int feitos = 0;
    TGlobalInfo::definirFabrica([&](ConexaoDados *conexao) {
        EXPECT_EQ(conexao, &outra);
        ++feitos;
        TGlobalInfo::ObjetosDaSessao objetos;
        objetos.donos.push_back(std::make_unique<TcustomDados>(conexao));
        return objetos;
    });
    info.inicializar(&outra, nullptr, usuario.get());
    // The factory captures this test's locals, so it is cleared right after the one call it is
    // meant for.
    TGlobalInfo::definirFabrica(nullptr);
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(info.usuario(), usuario.get());
    // Initialising also hands the connection to the user object, and conexao with no argument then
    // returns it.
    EXPECT_EQ(usuario->conexao(), &outra);
    EXPECT_EQ(info.conexao(), &outra);
}
