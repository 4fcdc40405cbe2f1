/*
 * Runs the Principal session helpers against a temporary company database opened as the shared
 * connection, with the clock fixed so the dates the code writes are predictable.
 * PrincipalDadosTest covers SQL execution, remittance numbering, company footers and customer
 * addresses. PrincipalSessaoTest adds a program folder whose ini file points at that database,
 * plus a TUsuario that tests install in usuarioGlobal; the helpers consult it for settings, rights
 * and the connection. The fixture-free tests check the company-field cipher and the customer code
 * and web password rules.
 */
#include "Clock.h"
#include "ConexaoDados.h"
#include "IniFile.h"
#include "OutroBalconista.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty company database, open as the session's connection.
class PrincipalDadosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fails before the test body runs if the temporary database could not be created, and
        // shows its error.
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    // Releases the fixed clock so no later test sees it.
    void TearDown() override { Clock::release(); }

    // Runs a statement through the code under test and reports the SQL if it fails.
    static void executar(const QString &sql)
    {
        EXPECT_TRUE(Principal::executarSQL(sql)) << sql.toStdString();
    }

    // Opens a query and returns one column of its first row as text.
    static QString primeiro(const QString &sql, const QString &coluna)
    {
        TcustomDados dados;
        dados.OpenSql(sql);
        return dados.AsString(coluna);
    }

    TempDatabase banco;
};

} // namespace

TEST_F(PrincipalDadosTest, StatementsAndRemittanceNumbers)
{
    // A failing statement answers false instead of throwing, and the maximum of an empty column is
    // 0. A table name carrying extra SQL throws ErroDados.
    EXPECT_FALSE(Principal::executarSQL(QStringLiteral("INSERT INTO NAO_EXISTE VALUES (1)")));
    EXPECT_EQ(Principal::maximoDaColuna(QStringLiteral("REMESSA"), QStringLiteral("NM_SEQUENCIAL_REM")), 0);
    EXPECT_THROW(Principal::maximoDaColuna(QStringLiteral("REMESSA; DELETE FROM SACADO"),
                                           QStringLiteral("NM_SEQUENCIAL_REM")),
                 ErroDados);

    // each new remittance answers the number the database gave its row, dated today
    const int primeira = Principal::novaRemessa();
    EXPECT_EQ(primeira, primeiro(QStringLiteral("SELECT NM_SEQUENCIAL_REM FROM REMESSA"),
                                 QStringLiteral("NM_SEQUENCIAL_REM")).toInt());
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(primeiro(QStringLiteral("SELECT DT_REMESSA_REM FROM REMESSA"),
                       QStringLiteral("DT_REMESSA_REM")),
              QStringLiteral("15/03/2024"));
    EXPECT_EQ(Principal::novaRemessa(), primeira + 1);

    // a number asked for moves the generator forward to it, never back below a stored
    // number: one already taken, or set back by hand, gives the next free number
    EXPECT_EQ(Principal::novaRemessa(10), 10);
    EXPECT_EQ(Principal::novaRemessa(5), 11);
    // After the generator is set back to 0 by hand, the next number is still 12, one past the
    // stored 11, and the generator itself moves to 12. The table then holds five rows: the two
    // automatic numbers, 10, 11 and 12.
    executar(QStringLiteral("SET GENERATOR ID_REMESSA TO 0"));
    EXPECT_EQ(Principal::novaRemessa(), 12);
    EXPECT_EQ(primeiro(QStringLiteral("SELECT GEN_ID(ID_REMESSA, 0) AS G FROM RDB$DATABASE"), QStringLiteral("G")),
              QStringLiteral("12"));
    EXPECT_EQ(primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM REMESSA"), QStringLiteral("N")),
              QStringLiteral("5"));
    EXPECT_EQ(Principal::maximoDaColuna(QStringLiteral("REMESSA"), QStringLiteral("NM_SEQUENCIAL_REM")), 12);

    // without a database nothing runs, and nobody is told it did
    ConexaoDados::compartilhada().fechar();
    EXPECT_FALSE(Principal::executarSQL(QStringLiteral("DELETE FROM REMESSA")));
    // Unlike executarSQL, novaRemessa throws when there is no connection.
    EXPECT_THROW(Principal::novaRemessa(), ErroDados);
}

// Another clerk registers a remittance right after ours: ours keeps its own number.
TEST_F(PrincipalDadosTest, TheRemittanceNumberIsTheRowsOwnWhileAnotherClerkRegistersOne)
{
    // In the expected rows, each of our inserts is followed by one from the other connection,
    // which takes 2 and 4. Ours must report 1 and 3, the numbers of its own rows, not the
    // generator's latest value.
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("REMESSA"), QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('01.01.24')"));
    EXPECT_EQ(Principal::novaRemessa(), 1);
    EXPECT_EQ(Principal::novaRemessa(), 3);
    EXPECT_EQ(primeiro(QStringLiteral("SELECT LIST(NM_SEQUENCIAL_REM || ':' || DT_REMESSA_REM) AS L FROM "
                                      "(SELECT * FROM REMESSA ORDER BY 1)"),
                       QStringLiteral("L")),
              QStringLiteral("1:2024-03-15,2:2024-01-01,3:2024-03-15,4:2024-01-01"));
}

TEST_F(PrincipalDadosTest, AddressAndFooterTexts)
{
    // the footer of company 1 only
    EXPECT_EQ(Principal::rodapeEmpresaGlobal(), QStringLiteral("\r\n\r\n\r\n"));
    // Company 2 is inserted first to show that only company 1's footer is read.
    executar(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_RODAPE1_EMP, ST_RODAPE3_EMP) "
                            "VALUES (2, 'outra', 'empresa')"));
    executar(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_RODAPE1_EMP, ST_RODAPE3_EMP) "
                            "VALUES (1, 'Atendimento: (92) 3333-4444', 'Obrigado pela preferência')"));
    // Three footer lines, each ended by CRLF; the missing second line comes out empty.
    EXPECT_EQ(Principal::rodapeEmpresaGlobal(),
              QStringLiteral("Atendimento: (92) 3333-4444\r\n\r\nObrigado pela preferência\r\n"));


    executar(QStringLiteral(
        "INSERT INTO SACADO (ST_NOMEREF_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
        "ST_COMPLEMENTO_SAC, ST_CEP_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC) VALUES ('José da Conceição', "
        "'Rua das Flores', '120', 'Apto 3', '69000-000', 'Manaus', 'AM')"));
    executar(QStringLiteral(
        "INSERT INTO SACADO (ST_NOMEREF_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
        "ST_COMPLEMENTO_SAC, ST_CEP_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC) VALUES ('Maria', "
        "'Av. Brasil', '', '', '01000-000', 'São Paulo', 'SP')"));
    const QString jose = primeiro(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOMEREF_SAC LIKE 'Jos%'"),
                                  QStringLiteral("ID_SACADO_SAC"));
    const QString maria = primeiro(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOMEREF_SAC='Maria'"),
                                   QStringLiteral("ID_SACADO_SAC"));

    // The address is the name, then street, number and complement, then postal code, city and
    // state joined by a hyphen. Maria's empty number and complement leave a trailing space after
    // the street.
    EXPECT_EQ(Principal::enderecoSacado(jose),
              QStringLiteral("José da Conceição\r\nRua das Flores, 120 Apto 3\r\n69000-000 Manaus-AM"));
    EXPECT_EQ(Principal::enderecoSacado(maria),
              QStringLiteral("Maria\r\nAv. Brasil \r\n01000-000 São Paulo-SP"));
    // An unknown id, SQL text in the id and an empty id all give empty text.
    EXPECT_EQ(Principal::enderecoSacado(QStringLiteral("999999")), QString());
    EXPECT_EQ(Principal::enderecoSacado(QStringLiteral("1' OR '1'='1")), QString());
    EXPECT_EQ(Principal::enderecoSacado(QString()), QString());
}

TEST(Principal, CompanyFieldCipher)
{
    // With the flag false, both directions return the input unchanged, and empty text stays empty
    // when enciphering.
    const QString frase = Principal::fraseSecretaEmpresa();
    EXPECT_EQ(frase, QStringLiteral("QWTRAM"));
    // RC4 under the SHA-1 of the pass phrase, in Base64
    EXPECT_EQ(Principal::cifrarCampoEmpresa(QStringLiteral("4812345670"), frase, true),
              QStringLiteral("hzPsntvTeiJlZA=="));
    EXPECT_EQ(Principal::decifrarCampoEmpresa(QStringLiteral("hzPsntvTeiJlZA=="), frase, true),
              QStringLiteral("4812345670"));
    // a company that keeps its fields in clear
    EXPECT_EQ(Principal::cifrarCampoEmpresa(QStringLiteral("4812345670"), frase, false),
              QStringLiteral("4812345670"));
    EXPECT_EQ(Principal::decifrarCampoEmpresa(QStringLiteral("hzPsntvTeiJlZA=="), frase, false),
              QStringLiteral("hzPsntvTeiJlZA=="));
    EXPECT_EQ(Principal::cifrarCampoEmpresa(QString(), frase, true), QString());
}

TEST(Principal, CustomerCodeAndWebPassword)
{
    // Type 0 uses the id, and type 1 the identifier even when it is empty. Type 2 uses the
    // identifier, falling back to the id, and any other type gives empty text.
    const struct { const char *id, *identificador; int tipo; const char *codigo; } codigos[] = {
        {"15", "", 0, "15"},   {"15", "A7", 0, "15"}, {"15", "A7", 1, "A7"}, {"15", "", 1, ""},
        {"15", "", 2, "15"},   {"15", "A7", 2, "A7"}, {"15", "A7", 3, ""},   {"15", "A7", -1, ""},
    };
    for (const auto &c : codigos)
        EXPECT_EQ(Principal::codigoSacado(QLatin1String(c.id), QLatin1String(c.identificador), c.tipo),
                  QLatin1String(c.codigo))
            << c.id << " " << c.identificador << " " << c.tipo;

    // MD5 of the upper-cased code and the key, in the 8-bit code page
    const QString chave = QStringLiteral("4812345670");
    // The password is six upper-case hex characters, and the code's letter case does not matter.
    // An empty key gives an empty password.
    const struct { QString codigo, chave, senha; } senhas[] = {
        {"A7", chave, "6C92DC"},   {"a7", chave, "6C92DC"}, {"15", chave, "5E5B7E"},
        {"joão", chave, "405E85"}, {"", chave, "502003"},   {"A7", "", ""},
    };
    for (const auto &c : senhas)
        EXPECT_EQ(Principal::senhaSacado(c.codigo, c.chave), c.senha) << c.codigo.toStdString();
}

namespace {

// The session as the main window holds it: a program folder whose "Zelvarino.ini"
// points the database list at the temporary database, and a user on it.
class PrincipalSessaoTest : public PrincipalDadosTest
{
protected:
    void SetUp() override
    {
        // The program folder is set before the ini is written, so Zelvarino.ini lands where the
        // session helpers look. The user gets the program version and a section prefix but is not
        // yet the session user.
        PrincipalDadosTest::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        arquivo().writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), banco.dir());
        usuario = std::make_unique<TUsuario>();
        usuario->setVersao(TUsuario::VersaoPrograma);
        usuario->setPrefixo(QStringLiteral("ALTERAR AQUI"));
    }
    void TearDown() override
    {
        // The globals hold raw pointers to fixture objects destroyed after this, so they are
        // cleared before any later test runs.
        usuarioGlobal = nullptr;
        globalInfo = nullptr;
        Paths::setProgramDir(QString());
        PrincipalDadosTest::TearDown();
    }

    // A handle on the program folder's ini file, used to read back what the code wrote.
    IniFile arquivo() const { return IniFile(programa.filePath(QStringLiteral("Zelvarino.ini"))); }

    QTemporaryDir programa;
    std::unique_ptr<TUsuario> usuario;
};

} // namespace

TEST_F(PrincipalSessaoTest, SettingsThroughTheSessionUser)
{
    // before a login there is no session: the file alone, its sections unprefixed
    EXPECT_FALSE(Principal::bancoConectado());
    // With no session user, settings go straight to the ini file under the bare section name, and
    // captions fall back to CampoN.
    Principal::gravarIniGlobal(QStringLiteral("remessa"), QStringLiteral("dir"), true, QStringLiteral("/tmp/r"));
    EXPECT_EQ(arquivo().readString(QStringLiteral("remessa"), QStringLiteral("dir"), QString()),
              QStringLiteral("/tmp/r"));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("remessa"), QStringLiteral("dir")), QStringLiteral("/tmp/r"));
    EXPECT_EQ(Principal::tituloCampoAdicional(1), QStringLiteral("Campo1"));

    // Installing the user makes bancoConectado true, since the shared connection is already open.
    usuarioGlobal = usuario.get();
    EXPECT_TRUE(Principal::bancoConectado());

    // the captions of the additional fields live in the database under the user's prefix
    EXPECT_EQ(Principal::tituloCampoAdicional(3), QStringLiteral("Campo3"));
    // Captions are stored in the ARQUIVO_INI table under the lower-cased file name, a section made
    // of the user's prefix plus "camposadicionais", and a lower-cased variable name. Other
    // captions keep their default.
    Principal::gravarTituloCampoAdicional(3, QStringLiteral("Matrícula"));
    EXPECT_EQ(Principal::tituloCampoAdicional(3), QStringLiteral("Matrícula"));
    EXPECT_EQ(Principal::tituloCampoAdicional(4), QStringLiteral("Campo4"));
    EXPECT_EQ(primeiro(QStringLiteral("SELECT ST_VAL_INI FROM ARQUIVO_INI WHERE ST_NOMEARQUIVO_INI='zelvarino.ini' "
                                      "AND ST_SESSAO_INI='ALTERAR AQUI.camposadicionais' AND ST_VARIAVEL_INI='campo3'"),
                       QStringLiteral("ST_VAL_INI")),
              QStringLiteral("Matrícula"));

    // A section and value with accented letters survive the round trip through the database.
    Principal::gravarIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1"), true, QStringLiteral("Não receber após 30 dias"));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1")),
              QStringLiteral("Não receber após 30 dias"));
    // an empty caption gives the default back
    Principal::gravarTituloCampoAdicional(3, QString());
    EXPECT_EQ(Principal::tituloCampoAdicional(3), QStringLiteral("Campo3"));
}

TEST_F(PrincipalSessaoTest, RightsDatabaseNamesAndTheSessionObject)
{
    // Without a session user, no right is granted, there is no database file and there is no
    // session object.
    EXPECT_FALSE(Principal::temAcesso(38));
    EXPECT_EQ(Principal::arquivoBancoAtual(), QString());
    EXPECT_EQ(Principal::obterGlobalInfo(), nullptr);

    usuarioGlobal = usuario.get();
    // Rights come from the session user: only the one that was set is granted, and 0 and 82 are
    // refused.
    EXPECT_FALSE(Principal::temAcesso(38));
    usuario->setRight(38, true);
    EXPECT_TRUE(Principal::temAcesso(38));
    EXPECT_FALSE(Principal::temAcesso(37));
    EXPECT_FALSE(Principal::temAcesso(0));
    EXPECT_FALSE(Principal::temAcesso(82));

    // The file name is read back through Principal, and the full path through the session user's
    // textoBanco.
    Principal::definirArquivoBanco(QStringLiteral("11222333000181.GDB"));
    Principal::definirCaminhoBanco(QStringLiteral("servidor:/dados/11222333000181.GDB"));
    EXPECT_EQ(Principal::arquivoBancoAtual(), QStringLiteral("11222333000181.GDB"));
    EXPECT_EQ(usuario->textoBanco(), QStringLiteral("servidor:/dados/11222333000181.GDB"));

    // the session object's user is shown the session user's databases
    usuario->setBasesDeDados({QStringLiteral("Matriz=11222333000181.GDB"), QStringLiteral("Filial=x.GDB")});
    TUsuario outro;
    TGlobalInfo info;
    // inicializar gives the session object's own user the session user's database list, so the two
    // lists match.
    info.inicializar(nullptr, nullptr, &outro);
    globalInfo = &info;
    EXPECT_EQ(Principal::obterGlobalInfo(), &info);
    EXPECT_EQ(outro.basesDeDados(), usuario->basesDeDados());
}

TEST_F(PrincipalSessaoTest, StatementsRunOnTheSessionUsersConnection)
{
    // The session user brings its own, still closed, connection, and the helpers use it instead of
    // the open shared one.
    ConexaoDados propria;
    TUsuario usuarioProprio(&propria);
    usuarioGlobal = &usuarioProprio;

    // the shared connection is open, the user's own is not
    EXPECT_FALSE(Principal::bancoConectado());
    EXPECT_FALSE(Principal::executarSQL(QStringLiteral("DELETE FROM REMESSA")));
    EXPECT_THROW(Principal::novaRemessa(), ErroDados);

    QString erro;
    ASSERT_TRUE(propria.abrir(banco.path(), &erro)) << erro.toStdString();
    EXPECT_TRUE(Principal::bancoConectado());
    EXPECT_GT(Principal::novaRemessa(), 0);
    // Disconnecting the user's connection makes the session unconnected again.
    usuarioProprio.desconectar();
    EXPECT_FALSE(Principal::bancoConectado());
}
