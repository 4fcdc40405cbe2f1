#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "TempDatabase.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A copy of the empty company database on a server of its own.
class ServidorFirebirdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modelo.ok()) << modelo.erro().toStdString();
        ConexaoDados::compartilhada().fechar();
        if (!servidor.falha().isEmpty())
            GTEST_SKIP() << servidor.falha().toStdString();
        ASSERT_TRUE(QFile::copy(modelo.path(), arquivo));
    }

    TempDatabase modelo;
    ServidorFirebird servidor;
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
};

} // namespace

// A company's database kept on a Firebird server: the setting [Conexao] database
// names it with its host, and the login reaches it there.
TEST_F(ServidorFirebirdTest, LoginThroughTheServer)
{
    ScriptedDialogs::current().reset();
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    IniFile ini(programa.filePath(QStringLiteral("Zelvarino.ini")));
    ini.writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), servidor.pasta());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("database"), servidor.nome(arquivo));

    {
        TUsuario usuario;
        ASSERT_EQ(usuario.basesDeDados(), QStringList{QStringLiteral("12345678000199.GDB=") + arquivo});
        EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), QStringLiteral("errada"),
                                       QStringLiteral("12345678000199.GDB")),
                  QStringLiteral("Login ou senha incorreta."));
        EXPECT_FALSE(usuario.conectado());

        EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao,
                                       QStringLiteral("12345678000199.GDB")),
                  QString());
        EXPECT_TRUE(usuario.conectado());
        EXPECT_EQ(usuario.textoBanco(), servidor.nome(arquivo));
        EXPECT_EQ(usuario.arquivoBanco(), QStringLiteral("12345678000199.GDB"));
        EXPECT_EQ(usuario.versao(), TUsuario::VersaoPrograma);
        usuario.gravarIni(QStringLiteral("conexao"), QStringLiteral("teste"), true, QStringLiteral("servidor"));
        EXPECT_EQ(usuario.lerIni(QStringLiteral("conexao"), QStringLiteral("teste")), QStringLiteral("servidor"));
        usuario.desconectar();
    }
    Paths::setProgramDir(QString());
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// A server lost under an open connection: this client reports it as an error writing
// or reading the connection; every statement raises (each later one trying to
// connect again), none is skipped as if it had run.
TEST_F(ServidorFirebirdTest, StatementsOnALostServerRaise)
{
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM SACADO"));
    EXPECT_EQ(d.AsInteger(QStringLiteral("N")), 0);

    servidor.derrubar();
    const QString atualizar = QStringLiteral("UPDATE SACADO SET ST_NOME_SAC = 'x'");
    const QString contar = QStringLiteral("SELECT COUNT(*) AS N FROM SACADO");
    for (int vez = 0; vez < 2; ++vez) {
        QString sqlErro;
        EXPECT_THROW(d.ExecSql(atualizar, 2, &sqlErro), ErroDados) << vez;
        EXPECT_EQ(sqlErro, atualizar);
        EXPECT_THROW(d.OpenSql(contar, 2, &sqlErro), ErroDados) << vez;
        EXPECT_EQ(sqlErro, contar);
    }
    ConexaoDados::compartilhada().fechar();
}

// The server restarted under an open session: the statement that meets the dead
// connection says so in Portuguese, and so does every later one of the transaction
// it broke (none runs by itself on a new connection); once that transaction is over,
// the next statement opens the connection again. Nothing of the broken transaction
// is kept.
TEST_F(ServidorFirebirdTest, TheNextOperationAfterARestartConnectsAgain)
{
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    const auto inserir = [](const char *nome) {
        return QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC) VALUES ('%1', '123.456.789-09')")
            .arg(QLatin1String(nome));
    };
    const auto perdida = [](const std::function<void()> &operacao) {
        try {
            operacao();
        } catch (const ErroDados &e) {
            EXPECT_EQ(ErrosServidor::falhaDe(e), FalhaServidor::ConexaoPerdida) << e.message().toStdString();
            return e.message();
        }
        return QStringLiteral("<nenhum erro>");
    };
    const QString mensagem = ErrosServidor::mensagem(FalhaServidor::ConexaoPerdida);
    ASSERT_TRUE(mensagem.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")));

    TcustomDados d;
    d.ExecSql(inserir("antes"));
    {
        TransacaoDados transacao;
        d.ExecSql(inserir("pela metade"));
        ASSERT_TRUE(servidor.reiniciar()) << servidor.falha().toStdString();
        for (int vez = 0; vez < 2; ++vez) {
            QString sqlErro;
            EXPECT_EQ(perdida([&] { d.ExecSql(inserir("na transação perdida"), 2, &sqlErro); }), mensagem) << vez;
            EXPECT_EQ(sqlErro, inserir("na transação perdida"));
        }
        EXPECT_EQ(perdida([&] { transacao.commit(); }), mensagem);
    }
    d.ExecSql(inserir("depois"));
    EXPECT_TRUE(ConexaoDados::compartilhada().conectado());
    d.OpenSql(QStringLiteral("SELECT LIST(ST_NOME_SAC, ',') AS NOMES FROM (SELECT ST_NOME_SAC FROM SACADO "
                             "ORDER BY ID_SACADO_SAC)"));
    EXPECT_EQ(d.AsString(QStringLiteral("NOMES")), QStringLiteral("antes,depois"));

    // A server that stays down: each statement tries again and says so.
    servidor.derrubar();
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(perdida([&] { d.ExecSql(inserir("sem servidor")); }), mensagem) << vez;
    ConexaoDados::compartilhada().fechar();
}
