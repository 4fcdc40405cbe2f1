#include "Login.h"

#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder with database files (empty files do: nothing opens them here)
// and a session whose user lists them.
class JanelaLogin : public ::testing::Test
{
protected:
    // Runs before each test: the program folder points at this test's temporary directory, and the
    // version is set because the product label shows it.
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        Paths::setProgramDir(programa.path());
        QCoreApplication::setApplicationVersion(QStringLiteral("3-8-14"));
    }
    // Clears the program folder so that later tests do not resolve paths into the removed
    // temporary directory.
    void TearDown() override { Paths::setProgramDir(QString()); }

    // Writes a file under the program folder, creating its parent folders first; the default
    // content is one byte, since the tests only need the file to exist.
    void arquivo(const QString &nome, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(caminho(nome)).absolutePath());
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString caminho(const QString &nome) const { return programa.filePath(nome); }
    QString ini(const QString &secao, const QString &chave) const
    {
        // Reads a key from Zelvarino.ini in the program folder; a missing key comes back as an
        // empty string.
        return IniFile(caminho(QStringLiteral("Zelvarino.ini"))).readString(secao, chave);
    }
    // Creates a fresh user and hands it to the session, with null first two arguments. The login
    // tests later read the user's database list.
    void iniciarSessao()
    {
        usuario = std::make_unique<TUsuario>();
        sessao.inicializar(nullptr, nullptr, usuario.get());
    }
    QStringList itens(const TFormLogin &janela) const
    {
        QStringList lista;
        for (int i = 0; i < janela.ComboBox1->count(); ++i)
            lista << janela.ComboBox1->itemText(i);
        return lista;
    }

    // The temporary folder is declared before the user and session, so it is destroyed after them.
    QTemporaryDir programa;
    std::unique_ptr<TUsuario> usuario;
    TGlobalInfo sessao;
};

} // namespace

TEST_F(JanelaLogin, FixedUserAndTheListOfDatabases)
{
    arquivo(QStringLiteral("DB/12345678000199.GDB"));
    arquivo(QStringLiteral("DB/22222222000122.GDB"));
    arquivo(QStringLiteral("DB/DBFiles.ini"), "[12345678000199.GDB]\r\nname=Loja Centro\r\n");
    // The remembered path selects its entry.
    IniFile(caminho(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"), caminho(QStringLiteral("DB/22222222000122.GDB")));
    iniciarSessao();

    TFormLogin janela(&sessao);
    EXPECT_EQ(janela.LabelProduto->text(), QStringLiteral("ReDararorara 3-8-14"));
    EXPECT_EQ(janela.LabelVersao->text(), QStringLiteral("Db. ver. 125"));
    EXPECT_FALSE(janela.EdUsuario->isEnabled());
    EXPECT_FALSE(janela.EdSenha->isEnabled());
    EXPECT_EQ(janela.usuarioDigitado(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(janela.senhaDigitada(), QStringLiteral("plumtoken"));
    EXPECT_EQ(janela.EdSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(janela.BTEntrar->text(), QStringLiteral("&Entrar"));
    EXPECT_EQ(janela.BTCancelar->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(janela.BtTesteConexao->text(), QStringLiteral("&Configurações"));

    janela.show();
    // The first file shows its DBFiles.ini name, the second shows its file name, and the
    // new-company entry is added last because no Nova_empresa file exists.
    EXPECT_EQ(itens(janela), (QStringList{QStringLiteral("Loja Centro"), QStringLiteral("22222222000122.GDB"),
                                          QStringLiteral("Nova_empresa")}));
    EXPECT_EQ(janela.empresaEscolhida(), QStringLiteral("22222222000122.GDB"));

    // A change of entry is remembered at once; the new-company entry has no path.
    janela.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(ini(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel")), caminho(QStringLiteral("DB/12345678000199.GDB")));
    janela.ComboBox1->setCurrentIndex(2);
    // Selecting the new-company entry writes an empty path.
    EXPECT_EQ(ini(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel")), QString());

    janela.ComboBox1->setCurrentIndex(0);
    janela.BTEntrar->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // On Entrar the user name is written under a section named after the local IP followed by
    // "Conexao".
    EXPECT_EQ(ini(GetLocalIP() + QStringLiteral("Conexao"), QStringLiteral("user")), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(JanelaLogin, SairCancelsAndAnUnknownPathSelectsTheFirst)
{
    arquivo(QStringLiteral("DB/Nova_empresa.GDB"));
    arquivo(QStringLiteral("DB/33333333000133.GDB"));
    iniciarSessao();
    TFormLogin janela(&sessao);
    janela.show();
    // The new company's file is listed: no extra entry for it.
    EXPECT_EQ(itens(janela), (QStringList{QStringLiteral("33333333000133.GDB"), QStringLiteral("Nova_empresa.GDB")}));
    EXPECT_EQ(janela.ComboBox1->currentIndex(), 0);
    janela.BTCancelar->click();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

TEST_F(JanelaLogin, OldDatabaseNameBecomesTheNewCompany)
{
    // A database under the old name is taken over as the new company's database when Entrar is
    // pressed.
    arquivo(QStringLiteral("DB/redararorara.gdb"), "antigo");
    iniciarSessao();
    TFormLogin janela(&sessao);
    janela.show();
    EXPECT_EQ(janela.empresaEscolhida(), QStringLiteral("redararorara.gdb"));
    janela.BTEntrar->click();
    // The old file is gone and its bytes are now under Nova_empresa.GDB, so the file is moved, not
    // copied.
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("DB/redararorara.gdb"))));
    QFile novo(caminho(QStringLiteral("DB/Nova_empresa.GDB")));
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_EQ(novo.readAll(), QByteArray("antigo"));
    EXPECT_EQ(janela.empresaEscolhida(), QStringLiteral("Nova_empresa.GDB"));
    // The user's database list holds one "name=path" entry for the moved file.
    EXPECT_EQ(usuario->basesDeDados(),
              QStringList{QStringLiteral("Nova_empresa.GDB=") + caminho(QStringLiteral("DB/Nova_empresa.GDB"))});
}

TEST_F(JanelaLogin, NewCompanyEntryWritesTheEmptyDatabase)
{
    arquivo(QStringLiteral("DB/44444444000144.GDB"));
    iniciarSessao();
    TFormLogin janela(&sessao);
    janela.show();
    janela.ComboBox1->setCurrentIndex(janela.ComboBox1->findText(QStringLiteral("Nova_empresa")));
    janela.BTEntrar->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // Choosing the new-company entry with no such file creates a non-empty database file and
    // registers its path with the user.
    EXPECT_GT(QFileInfo(caminho(QStringLiteral("DB/Nova_empresa.GDB"))).size(), 0);
    EXPECT_EQ(usuario->caminhoDaBase(QStringLiteral("Nova_empresa.GDB")), caminho(QStringLiteral("DB/Nova_empresa.GDB")));
}

TEST_F(JanelaLogin, NewCompanyEntryNeverWritesOverACompanysDatabase)
{
    // Renamed in DBFiles.ini, the new company's file no longer shows by its name,
    // so the list offers the entry again.
    arquivo(QStringLiteral("DB/Nova_empresa.GDB"), "dados da empresa");
    arquivo(QStringLiteral("DB/DBFiles.ini"), "[Nova_empresa.GDB]\r\nname=Matriz\r\n");
    iniciarSessao();
    TFormLogin janela(&sessao);
    janela.show();
    // The renamed file shows as "Matriz", and the new-company entry appears again at index 1.
    EXPECT_EQ(itens(janela), (QStringList{QStringLiteral("Matriz"), QStringLiteral("Nova_empresa")}));
    janela.ComboBox1->setCurrentIndex(1);
    janela.BTEntrar->click();
    QFile banco(caminho(QStringLiteral("DB/Nova_empresa.GDB")));
    ASSERT_TRUE(banco.open(QIODevice::ReadOnly));
    // Entrar on that entry leaves the existing company's file content unchanged.
    EXPECT_EQ(banco.readAll(), QByteArray("dados da empresa"));
}
