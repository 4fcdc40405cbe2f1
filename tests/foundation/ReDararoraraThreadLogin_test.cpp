/*
 * Drives the user object's login and schema upgrade against temporary Firebird databases. A login
 * finds the database files in the listed folders, refuses when lock files are present, connects,
 * and reads the user's rights. It then compares the database's VERSAO generator with the program's
 * 125. An older database is brought up by running the skema.sbh sections in turn, each statement
 * committed alone and each failure logged to erros-schema.txt. A newer database, a refused upgrade
 * or a user not allowed to upgrade ends the program instead. Dialogs are answered in advance by a
 * script, each test gets its own program and current folder, and statement splitting and engine
 * error messages are also checked on their own.
 */
#include "AppExit.h"
#include "ConexaoDados.h"
#include "IniFile.h"
#include "KxUteisArquivos.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "TempDatabase.h"
#include "Win1252.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Whether the program asked to end through its real way out, which remembers the
// request (the login runs before the application's loop). What the request queued
// for that loop runs out here, with a marker after it, so it reaches no later test.
bool pediuParaTerminar()
{
    const bool pedido = AppExit::terminationRequested();
    // Posted events run in the order they were posted, so when the queued exit(7) stops the loop,
    // whatever the request posted earlier has run. What is left is then dropped and the flag
    // cleared for the next test.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    AppExit::clearTerminationRequest();
    return pedido;
}

// The message the child process of a death test showed last, written to its error
// output as it ends, where the death test reads it.
void mostrarUltimaMensagemAoSair()
{
    // The handler must be registered inside the child, and it runs only on a normal exit. The
    // std::_Exit(9) after the call under test skips it, so a run that goes on past the halt ends
    // with code 9 and no message, failing the death test.
    std::atexit([] {
        std::fputs(ScriptedDialogs::current().lastText().toUtf8().constData(), stderr);
        std::fflush(stderr);
    });
}

void gravar(const QString &caminho, const QByteArray &bytes)
{
    // Parent folders are made first, so paths such as DB/… or rels/… can be written into an empty
    // program folder. The file is closed when f goes out of scope.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString nomeDoTeste()
{
    // Lock files are named after the running executable, so the test takes its own binary's base
    // name.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// A program folder of its own, its current folder there too (the upgrade writes
// its error file in the current folder).
class Programa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        AppExit::clearTerminationRequest();
        Paths::setProgramDir(programa.path());
        anterior = QDir::currentPath();
        QDir::setCurrent(programa.path());
    }
    void TearDown() override
    {
        // The current folder is restored before the fixture removes the temporary folder it
        // pointed into.
        QDir::setCurrent(anterior);
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }
    QString caminho(const QString &nome) const { return programa.filePath(nome); }
    // Points the database list at the temporary database's folder.
    void usarBanco(const TempDatabase &db)
    {
        IniFile(caminho(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), db.dir());
    }

    QTemporaryDir programa;
    QString anterior;
};

int versaoDoBanco()
{
    TcustomDados dados;
    // GEN_ID with a step of 0 reads the generator's current value without moving it.
    dados.OpenSql(QStringLiteral("SELECT GEN_ID(VERSAO,0) AS V FROM rdb$database"));
    return dados.AsInteger(QStringLiteral("V"));
}

} // namespace

TEST_F(Programa, EmptyDatabaseFolderGetsTheNewCompanyDatabase)
{
    TUsuario usuario;
    const QString novo = caminho(QStringLiteral("db/Nova_empresa.GDB"));
    // With no database anywhere, the user object creates one in the program's db folder. Each list
    // entry is the shown name, "=", and the full path.
    EXPECT_EQ(usuario.basesDeDados(), QStringList{QStringLiteral("Nova_empresa.GDB=") + novo});
    ASSERT_TRUE(QFileInfo::exists(novo));

    // It is the program's empty company database and logs in as it is.
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao,
                                   QStringLiteral("Nova_empresa.GDB")),
              QString());
    // The fresh file already carries the program's version, so the login asks nothing.
    EXPECT_EQ(usuario.versao(), 125);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
    usuario.desconectar();
}

TEST_F(Programa, DisplayNamesAndFilesOfTheProgramsOwnFolder)
{
    gravar(caminho(QStringLiteral("DB/12345678000199.GDB")), "x");
    gravar(caminho(QStringLiteral("DB/99999999000191.GDB")), "x");
    // DBFiles.ini names a file through a section headed by its file name; a file without a section
    // is listed by its file name.
    gravar(caminho(QStringLiteral("DB/DBFiles.ini")), "[12345678000199.GDB]\r\nname=Loja Centro\r\n");
    TUsuario usuario;
    EXPECT_EQ(usuario.basesDeDados(),
              (QStringList{QStringLiteral("Loja Centro=") + caminho(QStringLiteral("DB/12345678000199.GDB")),
                           QStringLiteral("99999999000191.GDB=") + caminho(QStringLiteral("DB/99999999000191.GDB"))}));
    // The path is found by shown name without regard to case.
    EXPECT_EQ(usuario.caminhoDaBase(QStringLiteral("loja centro")), caminho(QStringLiteral("DB/12345678000199.GDB")));

    // Another database folder is listed first; the program's own files keep their
    // own path instead of pointing into it.
    QTemporaryDir outra;
    gravar(outra.filePath(QStringLiteral("11111111000111.GDB")), "x");
    IniFile(caminho(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), outra.path());
    usuario.listarBasesDeDados();
    ASSERT_EQ(usuario.basesDeDados().size(), 3);
    EXPECT_EQ(usuario.basesDeDados().at(0),
              QStringLiteral("11111111000111.GDB=") + outra.filePath(QStringLiteral("11111111000111.GDB")));
    EXPECT_EQ(usuario.caminhoDaBase(QStringLiteral("99999999000191.GDB")),
              caminho(QStringLiteral("DB/99999999000191.GDB")));
}

TEST_F(Programa, LockFilesBlockTheLogin)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    usarBanco(db);
    TUsuario usuario;
    gravar(caminho(nomeDoTeste() + QStringLiteral(".lock2")), Win1252::fromUnicode(QStringLiteral("backup")));
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QStringLiteral("[SOFT]backup\r\n"));
    gravar(caminho(nomeDoTeste() + QStringLiteral(".lock")), Win1252::fromUnicode(QStringLiteral("manutenção")));
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QStringLiteral("[HARD]manutenção\r\n"));
    QFile::remove(caminho(nomeDoTeste() + QStringLiteral(".lock")));
    QFile::remove(caminho(nomeDoTeste() + QStringLiteral(".lock2")));
    // With both locks removed the login goes through, and the name is accepted in lower case.
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("sysdba"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QString());
}

TEST_F(Programa, SysdbaLoginOpensTheSession)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("INSERT INTO ADMINISTRADORA (ST_ADMINISTRADORA_ADM) VALUES ('Admin Ltda')"));
    db.exec(QStringLiteral("INSERT INTO ARQUIVO_INI (ST_NOMEARQUIVO_INI, ST_SESSAO_INI, ST_VARIAVEL_INI, ST_VAL_INI) "
                           "VALUES ('zelvarino.ini', '.logo', 'retangular', 'sim')"));
    usarBanco(db);
    TUsuario usuario;
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("sysdba"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QString());
    EXPECT_TRUE(usuario.conectado());
    // The name typed in lower case is stored as "SYSDBA", while the connection parameters below
    // keep it as typed.
    EXPECT_EQ(usuario.usuario(), QStringLiteral("SYSDBA"));
    // SYSDBA gets rights 1 and 81 and an empty prefix, unlike the other user below, whose prefix
    // is "ALTERAR AQUI".
    EXPECT_TRUE(usuario.HasRight(1) && usuario.HasRight(81));
    EXPECT_EQ(usuario.prefixo(), QString());
    EXPECT_EQ(usuario.administradora(), QStringLiteral("Admin Ltda"));
    // The settings cache is filled at login from the table's zelvarino.ini rows.
    EXPECT_EQ(usuario.cacheIni(), QStringList{QStringLiteral(".logo.retangular=sim")});
    // arquivoBanco is the chosen list key, and textoBanco the full path it stands for.
    EXPECT_EQ(usuario.arquivoBanco(), QStringLiteral("TESTE.GDB"));
    EXPECT_EQ(usuario.textoBanco(), db.path());
    // The chosen file is remembered in the file store, as the connection was closed.
    EXPECT_EQ(IniFile(caminho(QStringLiteral("Zelvarino.ini"))).readString(QStringLiteral("conexao"), QStringLiteral("dbsel")),
              QStringLiteral("TESTE.GDB"));
    EXPECT_TRUE(usuario.parametrosConexao().contains(QStringLiteral("User_Name=sysdba")));
    EXPECT_TRUE(usuario.parametrosConexao().contains(QStringLiteral("Database=") + db.path()));
}

TEST_F(Programa, OtherUsersGetTheirRightsAndAreSentAwayFromAnOldSchema)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    // The rights row stores the name in upper case, yet the login typed in lower case finds it and
    // keeps the name as typed.
    db.exec(QStringLiteral("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES ('JOÃO', 7)"));
    // Firebird checks the grants of a user who does not own the tables.
    for (const char *objeto : {"TABLE ACESSOS", "TABLE ADMINISTRADORA", "TABLE ARQUIVO_INI"})
        db.exec(QStringLiteral("GRANT SELECT ON %1 TO PUBLIC").arg(QLatin1String(objeto)));
    db.exec(QStringLiteral("GRANT USAGE ON SEQUENCE VERSAO TO PUBLIC"));
    usarBanco(db);
    TUsuario usuario;
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("joão"), QStringLiteral("x"), QStringLiteral("TESTE.GDB")), QString());
    EXPECT_EQ(usuario.usuario(), QStringLiteral("joão"));
    EXPECT_EQ(usuario.prefixo(), QStringLiteral("ALTERAR AQUI"));
    // Only the rights listed for the user are held: 7, but not 6.
    EXPECT_TRUE(usuario.HasRight(7));
    EXPECT_FALSE(usuario.HasRight(6));
    EXPECT_FALSE(pediuParaTerminar());

    // Reopening lets the test move the generator to 120, below the program's version.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path())); // as SYSDBA again
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 120"));
    // A user other than SYSDBA on an older database still gets an empty answer. The program is
    // asked to end with a message, and the schema stays at 120.
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("joão"), QStringLiteral("x"), QStringLiteral("TESTE.GDB")), QString());
    EXPECT_TRUE(pediuParaTerminar());
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(
        QStringLiteral("Este software precisa ser atualizado e você não tem autorização para faze-lo.\r\n")));
    EXPECT_EQ(versaoDoBanco(), 120); // nothing upgraded
}

// A database user the company's tables were never granted to: refused at the login
// in Portuguese, and not left connected.
TEST_F(Programa, AUserWithoutGrantsIsRefusedAndNotConnected)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES ('MARIA', 7)"));
    usarBanco(db);
    TUsuario usuario;
    // The refusal names the user as typed and leaves no connection, no user name and no rights
    // behind.
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("maria"), QStringLiteral("x"), QStringLiteral("TESTE.GDB")),
              QStringLiteral("O usuário maria não tem permissão de acesso aos dados desta empresa no servidor do "
                             "banco de dados. Peça ao administrador que conceda os direitos do programa a este "
                             "usuário."));
    EXPECT_FALSE(usuario.conectado());
    EXPECT_EQ(usuario.usuario(), QString());
    EXPECT_FALSE(usuario.HasRight(7));
    EXPECT_FALSE(pediuParaTerminar());

    // With the tables the login reads granted, the session opens.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path()));
    for (const char *objeto : {"TABLE ACESSOS", "TABLE ADMINISTRADORA", "TABLE ARQUIVO_INI"})
        db.exec(QStringLiteral("GRANT SELECT ON %1 TO PUBLIC").arg(QLatin1String(objeto)));
    db.exec(QStringLiteral("GRANT USAGE ON SEQUENCE VERSAO TO PUBLIC"));
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("maria"), QStringLiteral("x"), QStringLiteral("TESTE.GDB")), QString());
    EXPECT_TRUE(usuario.conectado());
    EXPECT_TRUE(usuario.HasRight(7));
}

TEST_F(Programa, UpgradeRunsTheSectionsUpToTheProgramsVersion)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 119"));
    usarBanco(db);
    // Statements in a section are enclosed in 0xA8 characters and separated by "^". A doubled 0xA8
    // inside a statement stands for one, which is how NOME's default becomes a single 0xA8
    // character.
    const QByteArray a8("\xA8");
    // The database stands at 119, so the upgrade runs from section [119]. Each section ends at the
    // next header, so [125] is needed to close [124].
    gravar(caminho(QStringLiteral("skema.sbh")),
           "[118]\r\n" + a8 + "CREATE TABLE NUNCA (ID INTEGER)" + a8 + "\r\n"
           "[119]\r\n" + a8 + "CREATE TABLE T119 (ID INTEGER,\r\n NOME VARCHAR(10) DEFAULT '" + a8 + a8 + "')" + a8 + "^\r\n"
           + a8 + "INSERT INTO T119 (ID) VALUES (1)" + a8 + " ^ " + a8 + "INSERT INTO NADA VALUES (1)" + a8 + "\r\n"
           "[120]\r\ncreate table T120 (id integer)\r\n"
           "[121]\r\n" + a8 + "SELECT 1 FROM RDB$DATABASE" + a8 + "\r\n"
           "[122]\r\n" + a8 + "SELECT 1 FROM RDB$DATABASE" + a8 + "\r\n"
           "[123]\r\n" + a8 + "SELECT 1 FROM RDB$DATABASE" + a8 + "\r\n"
           "[124]\r\n" + a8 + "SELECT 1 FROM RDB$DATABASE" + a8 + "\r\n"
           "[125]\r\n");
    // Ok accepts the notice the upgrade shows before it runs.
    ScriptedDialogs::current().answer(Dialogs::Ok);
    TUsuario usuario;
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QString());
    EXPECT_EQ(versaoDoBanco(), 125);
    EXPECT_EQ(usuario.versao(), 125);

    const QStringList vistos = ScriptedDialogs::current().texts();
    // However many statements fail, only two messages are shown: the notice and one summary with
    // the count.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos.at(0).startsWith(QStringLiteral("O sistema precisa de alguns segundos")));
    // One bad insert in [119]; [120] unquoted splits into five broken statements.
    EXPECT_EQ(vistos.at(1), QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão 119 para versão "
                                           "125. 6 erro(s) encontrado(s)."));

    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T119"));
    EXPECT_EQ(dados.AsInteger(QStringLiteral("N")), 1); // committed one by one, the failure alone rolled back
    dados.OpenSql(QStringLiteral("SELECT NOME FROM T119"));
    EXPECT_EQ(dados.AsString(QStringLiteral("NOME")), QString(QChar(0xA8)));
    dados.OpenSql(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA"));
    // One audit row records the move from the starting version to the program's.
    EXPECT_EQ(dados.AsString(QStringLiteral("ST_TEXTO_AUD")), QStringLiteral("Versão da DB atualizada de \"119\" para \"125\"."));
    dados.CloseQuery();

    QFile erros(caminho(QStringLiteral("erros-schema.txt")));
    ASSERT_TRUE(erros.open(QIODevice::ReadOnly));
    // The error file is Windows-1252 with CRLF lines, one per failure in the order they ran. Each
    // line is tagged with the date, the section's version and the failing statement.
    const QStringList linhas = Win1252::toUnicode(erros.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 6);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("[ERRO][") + hoje + QStringLiteral("][ DB Ver. 119 ][")));
    EXPECT_TRUE(linhas.at(0).endsWith(QStringLiteral("] INSERT INTO NADA VALUES (1)")));
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("[ERRO][") + hoje + QStringLiteral("][ DB Ver. 120 ][")));
    EXPECT_TRUE(linhas.at(1).endsWith(QStringLiteral("] create")));
    EXPECT_TRUE(linhas.at(5).endsWith(QStringLiteral("] integer)")));
}

// Below 108, 110 and 113 the upgrade mends data the old program left before the
// sections run; the old slip layouts go in any case.
TEST_F(Programa, OldDatabaseIsMendedBeforeItsSections)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 105"));
    // compositions keyed by hand past the generator, which would hand those keys out again
    for (int id : {7, 50, 12})
        db.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_COMPOSICAO_COMP) VALUES (%1)").arg(id));
    // charges 1 to 3 cancelled or open; 1 and 3 went into agreements, only 1 as type 10
    for (int status : {2, 2, 2, 0})
        db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (FL_STATUS_RECB) VALUES (%1)").arg(status));
    // Charge 1 was cancelled (status 2) and went into an agreement as type 10, and it alone is
    // mended to status 4. Charge 3 went in as type 1, and open charge 4 went in as type 10; both
    // keep their status.
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 1, 10)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 3, 1)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 4, 10)"));
    usarBanco(db);

    QByteArray script;
    // Every section from 105 to 124 holds a harmless statement and [125] closes the last, so any
    // error would come from the mending, not from the script.
    for (int versao = 105; versao <= 124; ++versao)
        script += "[" + QByteArray::number(versao) + "]\r\n\xA8SELECT 1 FROM RDB$DATABASE\xA8\r\n";
    gravar(caminho(QStringLiteral("skema.sbh")), script + "[125]\r\n");
    for (const char *modelo : {"rels/boletoA.rav", "rels/cartaOficio.rav", "rels/meuBoleto.rav"})
        gravar(caminho(QLatin1String(modelo)), "x");

    // (the additional fields' move belongs to the sheets: the domain's tests drive it
    // through this login with the real sheets)
    ScriptedDialogs::current().answer(Dialogs::Ok);
    TUsuario usuario;
    const QString mensagem =
        usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB"));
    EXPECT_EQ(mensagem, QString());
    EXPECT_EQ(usuario.versao(), 125);
    // the sections all ran: only the upgrade's notice, no error
    ASSERT_EQ(ScriptedDialogs::current().texts().size(), 1);
    EXPECT_TRUE(ScriptedDialogs::current().texts().first().startsWith(QStringLiteral("O sistema precisa de alguns segundos")));

    // Only the two layouts the upgrade names are removed; meuBoleto.rav, in the same folder,
    // stays.
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("rels/boletoA.rav"))));
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("rels/cartaOficio.rav"))));
    EXPECT_TRUE(QFileInfo::exists(caminho(QStringLiteral("rels/meuBoleto.rav"))));

    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT GEN_ID(GEN_COMPO_RECEBIMENTO_ID, 0) AS G FROM rdb$database"));
    // The generator is set to the highest key, 50, not the last inserted, 12, so the keys handed
    // out next start past all three.
    EXPECT_EQ(dados.AsInteger(QStringLiteral("G")), 50);
    QStringList status;
    dados.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB"));
    for (; !dados.Eof(); dados.Next())
        status << dados.AsString(QStringLiteral("FL_STATUS_RECB"));
    EXPECT_EQ(status, (QStringList{"4", "2", "2", "0"}));
    QStringList auditoria;
    dados.OpenSql(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD"));
    for (; !dados.Eof(); dados.Next())
        auditoria << dados.AsString(QStringLiteral("ST_TEXTO_AUD"));
    dados.CloseQuery();
    // The audit keeps the generator change first and the version move after it.
    EXPECT_EQ(auditoria, (QStringList{"Generator GEN_COMPO_RECEBIMENTO_ID setado com o valor 50",
                                      "Versão da DB atualizada de \"105\" para \"125\"."}));

    // a generator that does not exist is left alone, quietly
    usuario.ajustarGenerator(QStringLiteral("GEN_NAO_EXISTE"), QStringLiteral("COMPO_RECEBIMENTO"),
                             QStringLiteral("ID_COMPOSICAO_COMP"));
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("ARQUIVO_INI"), QStringLiteral("ST_VAL_INI")));
    EXPECT_FALSE(usuario.colunaExiste(QStringLiteral("ARQUIVO_INI"), QStringLiteral("ST_NADA_INI")));
    usuario.desconectar();
}

// Installments of agreements made before their lines carried the "Acordo" product
// get it at the next login that upgrades; other lines without product keep none.
TEST_F(Programa, AgreementInstallmentLinesGetTheirProductAtLogin)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    // charges 1 and 2 installments (2 of an undone agreement), 3 an original, 4 alone
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (FL_STATUS_RECB) VALUES (0)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 1, 11)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 2, 14)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, 3, 10)"));
    const auto linha = [&](int cobranca, const char *descricao) {
        db.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ST_VALOR_COMP, ST_DESCRICAO_COMP) "
                               "VALUES (%1, 10, '%2')")
                    .arg(cobranca)
                    .arg(QLatin1String(descricao)));
    };
    // Only the "ACORDO" lines of installment charges 1 and 2 get the product 999999999. The same
    // text on original charge 3 or on lone charge 4 gets none, and neither does charge 1's "Taxa"
    // line.
    linha(1, "ACORDO 1 de 2");
    linha(2, "ACORDO 2 de 2");
    linha(3, "ACORDO 1 de 1");
    linha(4, "ACORDO 1 de 1");
    linha(1, "Taxa");
    usarBanco(db);
    TUsuario usuario;
    ASSERT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")), QString());
    TcustomDados dados;
    QStringList linhas;
    dados.OpenSql(QStringLiteral("SELECT ID_BOLETO_COMP || ' ' || ST_DESCRICAO_COMP || ' ' || "
                                 "COALESCE(ID_PRODUTO_PRD, '-') AS L FROM COMPO_RECEBIMENTO ORDER BY ID_COMPOSICAO_COMP"));
    for (; !dados.Eof(); dados.Next())
        linhas << dados.AsString(QStringLiteral("L"));
    dados.CloseQuery();
    // The product is read through COALESCE, so a line without one shows "-".
    EXPECT_EQ(linhas, (QStringList{"1 ACORDO 1 de 2 999999999", "2 ACORDO 2 de 2 999999999", "3 ACORDO 1 de 1 -",
                                   "4 ACORDO 1 de 1 -", "1 Taxa -"}));
    EXPECT_EQ(usuario.versao(), 125);
    usuario.desconectar();
}

// Rows the earlier versions stored, by charge status, remittance status and
// number, and the remittance status the upgrade gives them: the state each meant,
// on the side where no slip stays payable for a closed debt and no write-off goes
// out forever. Run once, by the program's own script.
TEST_F(Programa, UpgradeStoresEachEarlierRemittanceStatusAsTheStateItMeant)
{
    // Each case gives the charge status, the stored remittance status, the remittance number, the
    // remittance status expected after the upgrade, and a note shown on failure.
    const struct
    {
        int status, remessa, numero, depois;
        const char *porque;
    } casos[] = {
        {0, 0, 0, 0, "never sent"},
        {0, 1, 0, 1, "open, entry queued"},
        {0, 1, 12, 1, "open, marked again after a rejection with its old number: an entry"},
        {3, 1, 12, 1, "open (status 3), marked again: an entry"},
        {2, 1, 0, 6, "registered without a number and cancelled: the write-off of a slip the bank holds"},
        {2, 1, 12, 6, "cancelled, write-off queued: the bank may hold it, never dropped by a take-back"},
        {1, 1, 12, 6, "settled by hand, write-off queued"},
        {4, 1, 12, 6, "replaced by an agreement, write-off queued"},
        {0, 2, 12, 2, "open, entry sent"},
        {2, 2, 12, 4, "closed, 2 stood for the write-off sent: refused, it goes again"},
        {0, 3, 12, 3, "open, registered"},
        {2, 3, 12, 5, "closed, 3 stood for the write-off confirmed: none goes again"},
        {1, 0, 12, 8, "settled by the bank, its number kept"},
        {0, 0, 12, 8, "settled by the bank and open again without the table"},
        {0, -1, 12, -1, "rejected"},
        {2, 4, 12, 4, "write-off sent"},
        {2, 5, 12, 5, "written off by the bank"},
    };
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 121"));
    // From the cases: an open charge (status 0 or 3) queued as 1 stays 1, while a closed one
    // (status 1, 2 or 4) queued as 1 becomes 6. Status 0 with a number becomes 8 for both charge
    // statuses shown, and every number is kept.
    for (const auto &c : casos)
        db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (FL_STATUS_RECB, FL_REMESSASTATUS_RECB, NM_REMESSA_RECB) "
                               "VALUES (%1, %2, %3)")
                    .arg(c.status)
                    .arg(c.remessa)
                    .arg(c.numero));
    usarBanco(db);
    // The script shipped with the program is copied into the program folder, so its own sections
    // run from 121.
    QFile original(QStringLiteral(PROJECT_SOURCE_DIR "/schema/skema.sbh"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    gravar(caminho(QStringLiteral("skema.sbh")), original.readAll());

    ScriptedDialogs::current().answer(Dialogs::Ok);
    TUsuario usuario;
    ASSERT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QString());
    EXPECT_EQ(versaoDoBanco(), 125);
    EXPECT_EQ(ScriptedDialogs::current().texts().size(), 1); // the notice, no error
    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT FL_REMESSASTATUS_RECB AS S, NM_REMESSA_RECB AS N FROM RECEBIMENTO "
                                 "ORDER BY ID_RECEBIMENTO_RECB"));
    // The rows are walked in key order alongside the cases, so each row must have been keyed in
    // the order it was inserted.
    for (const auto &c : casos) {
        ASSERT_FALSE(dados.Eof());
        EXPECT_EQ(dados.AsInteger(QStringLiteral("S")), c.depois) << c.porque;
        EXPECT_EQ(dados.AsInteger(QStringLiteral("N")), c.numero) << c.porque;
        dados.Next();
    }
    dados.CloseQuery();
    usuario.desconectar();
}

// A database of the version before the bank's second payment was kept: the
// program's own script adds its columns, empty, and the rows stored keep what they
// had, a payment marked after the charge was closed among them.
TEST_F(Programa, UpgradeAddsTheColumnsOfTheBanksSecondPaymentKeepingStoredRows)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    // Dropping these columns and the holiday column, with the generator at 122, gives the layout
    // of the earlier version.
    db.exec(QStringLiteral("ALTER TABLE RECEBIMENTO DROP VL_PAGOBANCO_RECB, DROP DT_PAGOBANCO_RECB, DROP "
                           "FL_PAGOBANCO_RECB, DROP FL_REMESSAANTERIOR_RECB, DROP DT_VENCIMENTOBANCO_RECB, "
                           "DROP VL_JUROSBANCO_RECB, DROP VL_MULTABANCO_RECB"));
    db.exec(QStringLiteral("ALTER TABLE EMPRESA DROP ST_FERIADOS_EMP"));
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 122"));
    // The stored row is settled (1), with remittance status 8, number 7 and a note. After the
    // upgrade all of these must come back unchanged.
    db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (FL_STATUS_RECB, FL_REMESSASTATUS_RECB, NM_REMESSA_RECB, "
                           "TX_REMESSAMSG_RECB, VL_TOTAL_RECB) VALUES (1, 8, 7, 'Pago no banco depois de encerrada "
                           "no sistema: nenhuma baixa a enviar.', 150)"));
    usarBanco(db);
    QFile original(QStringLiteral(PROJECT_SOURCE_DIR "/schema/skema.sbh"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    gravar(caminho(QStringLiteral("skema.sbh")), original.readAll());

    ScriptedDialogs::current().answer(Dialogs::Ok);
    TUsuario usuario;
    ASSERT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QString());
    EXPECT_EQ(versaoDoBanco(), 125);
    EXPECT_EQ(ScriptedDialogs::current().texts().size(), 1); // the notice, no error
    TcustomDados dados;
    // Joining everything into one string checks every kept value at once. The new columns are cast
    // to text inside COALESCE, so they show "nulo" when empty.
    dados.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB "
                                 "|| '/' || TX_REMESSAMSG_RECB || '/' || COALESCE(CAST(VL_PAGOBANCO_RECB AS VARCHAR(30)), 'nulo') || '/' "
                                 "|| COALESCE(CAST(DT_PAGOBANCO_RECB AS VARCHAR(10)), 'nulo') AS L FROM RECEBIMENTO"));
    EXPECT_EQ(dados.AsString(QStringLiteral("L")),
              QStringLiteral("1/8/7/Pago no banco depois de encerrada no sistema: nenhuma baixa a enviar./nulo/nulo"));
    dados.CloseQuery();
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("RECEBIMENTO"), QStringLiteral("FL_REMESSAANTERIOR_RECB")));
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("RECEBIMENTO"), QStringLiteral("DT_VENCIMENTOBANCO_RECB")));
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("RECEBIMENTO"), QStringLiteral("VL_JUROSBANCO_RECB")));
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("RECEBIMENTO"), QStringLiteral("VL_MULTABANCO_RECB")));
    // and the company's local holidays, empty
    EXPECT_TRUE(usuario.colunaExiste(QStringLiteral("EMPRESA"), QStringLiteral("ST_FERIADOS_EMP")));
    usuario.desconectar();
}

// The section adding those columns failed, yet set its version: each login runs
// it again, telling the error, until the columns are there; the version stays.
TEST_F(Programa, ASectionThatFailedToAddThePaymentColumnsRunsAgainAtLogin)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("ALTER TABLE RECEBIMENTO DROP FL_PAGOBANCO_RECB"));
    usarBanco(db);
    // Counts how many of the three payment columns exist, from the engine's own field list.
    const auto colunas = [&] {
        TcustomDados dados;
        dados.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                     "'RECEBIMENTO' AND RDB$FIELD_NAME IN ('VL_PAGOBANCO_RECB', 'DT_PAGOBANCO_RECB', "
                                     "'FL_PAGOBANCO_RECB')"));
        const int n = dados.AsInteger(QStringLiteral("N"));
        dados.CloseQuery();
        return n;
    };
    const QByteArray a8("\xA8");
    QFile original(QStringLiteral(PROJECT_SOURCE_DIR "/schema/skema.sbh"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const struct
    {
        QByteArray script;
        bool erro;
        int colunas;
    } logins[] = {
        {"[122]\r\n" + a8 + "ALTER TABLE NADA ADD X INTEGER" + a8 + "\r\n[123]\r\n", true, 2},
        {original.readAll(), false, 3},
        {"[122]\r\n" + a8 + "ALTER TABLE NADA ADD X INTEGER" + a8 + "\r\n[123]\r\n", false, 3},
    };
    // Three logins on the same database: first a broken section 122 while a column is missing,
    // then the shipped script, then the broken section again once the columns are back.
    // SCOPED_TRACE tags each failure with its error flag.
    for (const auto &l : logins) {
        SCOPED_TRACE(l.erro);
        gravar(caminho(QStringLiteral("skema.sbh")), l.script);
        // Dialogs are cleared for each login, so each sees only its own messages.
        ScriptedDialogs::current().reset();
        TUsuario usuario;
        ASSERT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
                  QString());
        const QStringList ditos = ScriptedDialogs::current().texts();
        // The first login shows only the error summary, with no upgrade notice. The later logins
        // show nothing, and the third proves the section is not run again once the columns exist.
        EXPECT_EQ(ditos, l.erro ? QStringList{QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão "
                                                             "122 para versão 123. 1 erro(s) encontrado(s).")}
                                : QStringList{});
        // The version stays 125 in every round, so it is the missing column, not the version, that
        // brings section 122 back.
        EXPECT_EQ(versaoDoBanco(), 125);
        EXPECT_EQ(usuario.versao(), 125);
        EXPECT_EQ(colunas(), l.colunas);
        usuario.desconectar();
    }
}

TEST_F(Programa, ErrorFileKeepsEarlierRuns)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    usarBanco(db);
    gravar(caminho(QStringLiteral("erros-schema.txt")), "[ERRO][01/01/20][ DB Ver. 100 ][x] y\r\n");
    TUsuario usuario;
    // Each failing statement appends a line and returns false; the earlier run's line stays at the
    // top, and two identical failures give two identical lines. A success returns true and writes
    // nothing.
    EXPECT_FALSE(usuario.executarSchema(QStringLiteral("DROP TABLE NADA")));
    EXPECT_FALSE(usuario.executarSchema(QStringLiteral("DROP TABLE NADA")));
    EXPECT_TRUE(usuario.executarSchema(QStringLiteral("CREATE TABLE ALGO (ID INTEGER)")));
    QFile erros(caminho(QStringLiteral("erros-schema.txt")));
    ASSERT_TRUE(erros.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(erros.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.at(0), QStringLiteral("[ERRO][01/01/20][ DB Ver. 100 ][x] y"));
    EXPECT_EQ(linhas.at(1), linhas.at(2));
}

TEST_F(Programa, NewerDatabaseEndsTheProgram)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 126"));
    usarBanco(db);
    TUsuario usuario;
    // The refusal and the login failure note are joined with no separator.
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB")),
              QStringLiteral("Um erro ocorreu ao atualizar a versão. Entre em contato com o suporte.Login falhou"));
    EXPECT_TRUE(pediuParaTerminar());
    // Exactly one dialog is asked, with this caption and text, and the database keeps its version.
    ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1);
    const auto &caixa = ScriptedDialogs::current().asked().first();
    EXPECT_EQ(caixa.caption, QStringLiteral("Erro: Versão Interna menor que versão banco de dados"));
    EXPECT_EQ(caixa.text, QStringLiteral("O banco de dados utilizado só trabalha com versões mais recentes deste software.\r\n"
                                         "Atualize o software antes de usar a base de dados ou use um outro arquivo(*.GDB)."));
    EXPECT_EQ(versaoDoBanco(), 126);
}

TEST_F(Programa, RefusedUpgradeEndsTheProgramAndChangesNothing)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 120"));
    usarBanco(db);
    // Cancel answers the upgrade notice: the login fails, the program is asked to end, and the
    // generator stays at 120.
    ScriptedDialogs::current().answer(Dialogs::Cancel);
    TUsuario usuario;
    EXPECT_TRUE(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB"))
                    .endsWith(QStringLiteral("Login falhou")));
    EXPECT_TRUE(pediuParaTerminar());
    EXPECT_EQ(versaoDoBanco(), 120);
}

TEST_F(Programa, MissingScriptOrSectionStopsAtOnce)
{
    // The child starts the test binary anew: the engine's threads are not forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    usarBanco(db);
    // No skema.sbh is written before the first death test, so an upgrade given an empty script
    // path finds no script and halts. The "\\." in the pattern matches the full stop literally.
    TUsuario usuario;
    // The real way out ends the process at once: in a child process of the test.
    EXPECT_EXIT(
        {
            mostrarUltimaMensagemAoSair();
            usuario.aplicarSchema(120, QString(), true);
            std::_Exit(9); // went on after the halt
        },
        ::testing::ExitedWithCode(0), "Um erro fatal ocorreu ao atualizar\\. SBH não encontrado!");

    // The last section is never found: a file must close with a header.
    gravar(caminho(QStringLiteral("skema.sbh")), "[119]\r\n\xA8SELECT 1 FROM RDB$DATABASE\xA8\r\n[120]\r\n\xA8SELECT 1 FROM RDB$DATABASE\xA8\r\n");
    // Section 119 is closed by the [120] header and returns 0. Section 120 has no header after it,
    // so the upgrade halts with "SBH desatualizado!".
    EXPECT_EQ(usuario.aplicarSchema(119, QString(), false), 0);
    EXPECT_EXIT(
        {
            mostrarUltimaMensagemAoSair();
            usuario.aplicarSchema(120, QString(), false);
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "Um erro fatal ocorreu ao atualizar\\. SBH desatualizado!");
}

TEST(SeparacaoDoSchema, StatementsOfASection)
{
    const QString a8(QChar(0xA8));
    const struct { QString secao; QStringList comandos; } casos[] = {
        {a8 + "CREATE TABLE X (ID INTEGER)" + a8, {"CREATE TABLE X (ID INTEGER)"}},
        {"\r\n " + a8 + "A\r\nB" + a8 + " ^\r\n" + a8 + "C " + a8 + a8 + "D" + a8 + "\r\n", {"A\r\nB", "C " + a8 + "D"}},
        {"create table X (id integer)", {"create", "table", "X", "(id", "integer)"}},
        {a8 + "A" + a8 + "^", {"A", ""}},
        {a8 + "A" + a8 + "^^" + a8 + "B" + a8, {"A", "", "B"}},
        {"  \r\n", {}},
    };
    // Blanks, line breaks and "^" between quoted statements are dropped. Inside a quote, line
    // breaks are kept and a doubled 0xA8 gives one. Unquoted text splits at every blank, a "^" at
    // the end or a second one in a row adds an empty statement, and a blank section gives none.
    for (const auto &c : casos)
        EXPECT_EQ(TUsuario::separarComandos(c.secao), c.comandos) << c.secao.toStdString();
}

TEST(TabelasDoUsuario, NamesInTheirOrder)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    // A database file in the program's DB folder means construction finds one instead of creating
    // the new company database.
    QDir().mkpath(programa.filePath(QStringLiteral("DB")));
    QFile(programa.filePath(QStringLiteral("DB/A.GDB"))).open(QIODevice::WriteOnly);
    TUsuario usuario;
    Paths::setProgramDir(QString());
    EXPECT_EQ(usuario.nomesTabelas().size(), 56);
    EXPECT_EQ(usuario.nomesTabelas().at(28), QStringLiteral("BANCOS"));
    EXPECT_EQ(usuario.nomesTabelas().last(), QStringLiteral("PLANILHA_DADOS"));
    EXPECT_EQ(usuario.nomesGenerators(),
              (QStringList{QStringLiteral("MIGRA_COMPOSICAO"), QStringLiteral("MIGRA_CONTABANCO"), QStringLiteral("NOSSONUMERO")}));
}

TEST_F(Programa, ShippedScriptBringsAnyOlderVersionToTheProgramsOwn)
{
    const QString script = QStringLiteral(PROJECT_SOURCE_DIR "/schema/skema.sbh");
    // Every section from 1 up to the one below the program's version must hold at least one
    // statement, so an upgrade can start from any of them.
    for (int versao = 1; versao < TUsuario::VersaoPrograma; ++versao)
        EXPECT_FALSE(TUsuario::separarComandos(KxUteis::ReadSchemaSection(QString::number(versao), script, false)).isEmpty())
            << versao;
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 70"));
    usarBanco(db);
    TUsuario usuario;
    // The shipped script is given by its path here rather than copied into the program folder.
    EXPECT_EQ(usuario.aplicarSchema(70, script, true), 0);
    EXPECT_EQ(versaoDoBanco(), 125);
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("erros-schema.txt"))));
}

TEST_F(Programa, ConnectionFailuresBecomeTheUsersMessages)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok());
    usarBanco(db);
    TUsuario usuario;
    const QString corrigido = QStringLiteral("Foi detectado um problema e corrigido, tente novamente.");
    const struct { QString erro; QString mensagem; } casos[] = {
        {"Your user name and password are not defined. Ask your database administrator to set up a Firebird login.",
         "Login ou senha incorreta."},
        {"YOUR USER NAME AND PASSWORD ARE NOT DEFINED. ASK YOUR DATABASE ADMINISTRATOR TO SET UP A FIREBIRD LOGIN. Unable to complete",
         "Login ou senha incorreta."},
        {"unavailable database\n", corrigido},
        {"unavailable database", corrigido},
        {"Failed to locate host machine.\nUndefined service gds_db/tcp.", corrigido},
        {"I/O error during \"open\" operation", "Ocorreu um erro ao se conectar, tente novamente.\r\nErro: I/O error during \"open\" operation"},
    };
    // The undefined-login text becomes the wrong-password message, in any case and with more text
    // after it. An unavailable database or an unknown host or service gets the "corrigido"
    // message. The I/O error follows the generic message after "\r\nErro: ".
    for (const auto &c : casos)
        EXPECT_EQ(usuario.mensagemDeFalha(c.erro), c.mensagem) << c.erro.toStdString();

    // A file that is not there reaches the user with the server's own words.
    IniFile(caminho(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("Conexao"), QStringLiteral("database"), db.dir() + QStringLiteral("/NADA.GDB"));
    // The Conexao database entry now points at a missing file, so the connection itself fails. The
    // generic message comes back with the engine's text, and nothing stays connected.
    EXPECT_TRUE(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB"))
                    .startsWith(QStringLiteral("Ocorreu um erro ao se conectar, tente novamente.\r\nErro: ")));
    EXPECT_FALSE(usuario.conectado());
}

// The engine's own refusals on a real server: a wrong password is the clerk's
// message; a server that is down is reported with the engine's words, and the
// login leaves nothing connected.
TEST_F(Programa, RefusalsOfARealServerBecomeTheUsersMessages)
{
    TempDatabase modelo;
    ASSERT_TRUE(modelo.ok()) << modelo.erro().toStdString();
    ConexaoDados::compartilhada().fechar();
    ServidorFirebird servidor;
    // The test is skipped where no server can be started, with the reason the helper gives.
    if (!servidor.falha().isEmpty())
        GTEST_SKIP() << servidor.falha().toStdString();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    // The model database is copied into the server's folder under a company file name. The folder
    // entry in Zelvarino.ini points there, and the database entry holds the server's name for the
    // file.
    ASSERT_TRUE(QFile::copy(modelo.path(), arquivo));
    IniFile ini(caminho(QStringLiteral("Zelvarino.ini")));
    ini.writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), servidor.pasta());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("database"), servidor.nome(arquivo));

    TUsuario usuario;
    const QString chave = QStringLiteral("12345678000199.GDB");
    EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), QStringLiteral("errada"), chave),
              QStringLiteral("Login ou senha incorreta."));
    EXPECT_FALSE(usuario.conectado());

    servidor.derrubar();
    const QString mensagem = usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, chave);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Ocorreu um erro ao se conectar, tente novamente.\r\nErro: ")))
        << mensagem.toStdString();
    // The generic prefix up to "Erro: " is 56 characters, so more than 60 means at least five of
    // the engine's own follow.
    EXPECT_GT(mensagem.size(), 60) << mensagem.toStdString(); // the engine's words follow
    EXPECT_FALSE(usuario.conectado());
    // A server that is down ends only the login; the program is not asked to end.
    EXPECT_FALSE(pediuParaTerminar());
}
