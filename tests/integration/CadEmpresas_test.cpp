/*
 * Tests TFormCadEmpresas on a ContasFixture database whose single company row is filled with a
 * valid CNPJ, address, city and state, so only the field under test can block a save.
 * carregarEmpresa loads that row for editing, and novaEmpresa starts a blank record. salvarEmpresa
 * or the save button validates, writes the row and updates the INI files. PrimeiraEmpresa points
 * the program folder at a new temporary directory to cover creating the first company from the
 * starting database.
 */
#include "CadEmpresas.h"

#include "IniFile.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "support/ContasFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class CadastroEmpresa : public ContasFixture
{
protected:
    void SetUp() override
    {
        ContasFixture::SetUp();
        // The DB folder must exist because a save records the company in DB/DBFiles.ini under the
        // database's folder.
        QDir(banco.dir()).mkpath(QStringLiteral("DB"));
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11222333000181', ST_ENDERECO_EMP='Rua A', "
                                  "ST_CIDADE_EMP='Manaus', ST_ESTADO_EMP='AM'"));
    }
    // Reads one column of EMPRESA, which holds a single row.
    QString daEmpresa(const char *coluna)
    {
        return ConsultaTeste::valor(QStringLiteral("SELECT %1 FROM EMPRESA").arg(QLatin1String(coluna)));
    }
};

TEST_F(CadastroEmpresa, RefusesAnythingButAValidCpfOrCnpj)
{
    // The valid CPF and CNPJ are followed by the same numbers with a different last check digit,
    // then an input that is too short and an empty one.
    const std::pair<const char *, bool> casos[] = {
        {"11144477735", true}, {"11222333000181", true}, {"11144477736", false},
        {"11222333000180", false}, {"123", false}, {"", false},
    };
    for (const auto &[documento, valido] : casos) {
        // Resetting per case makes lastText belong to this case, so the invalid-document message
        // must appear exactly when the save is refused.
        ScriptedDialogs::current().reset();
        TFormCadEmpresas cadastro(&usuario);
        cadastro.carregarEmpresa(1);
        cadastro.edCNPJ->setText(QString::fromLatin1(documento));
        EXPECT_EQ(cadastro.salvarEmpresa(), valido) << documento;
        EXPECT_EQ(ScriptedDialogs::current().lastText() == QStringLiteral("Campo CPF/CNPJ está inválido."), !valido)
            << documento;
    }
}

TEST_F(CadastroEmpresa, EditingWithoutTradeNameStoresTheCompanyName)
{
    // The security code is stored enciphered with the company phrase, and the stored value must
    // come through the save unchanged.
    const QString cifrado =
        Principal::cifrarCampoEmpresa(QStringLiteral("1234567890"), Principal::fraseSecretaEmpresa(), true);
    banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_SEGURANCA_EMP='%1'").arg(cifrado));
    TFormCadEmpresas cadastro(&usuario);
    cadastro.carregarEmpresa(1);
    EXPECT_TRUE(cadastro.editando());
    EXPECT_EQ(cadastro.edNome->text(), QStringLiteral("Empresa"));
    EXPECT_EQ(cadastro.cbUF->currentText(), QStringLiteral("AM"));
    // With the trade name empty, ST_NOMEREF_EMP takes the company name. The apostrophe in the
    // address checks that the text is stored as typed.
    cadastro.edFantasia->clear();
    cadastro.edEndereco->setText(QStringLiteral("Rua D'Ávila, 10"));
    cadastro.btSalvar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    EXPECT_EQ(daEmpresa("ST_NOMEREF_EMP"), QStringLiteral("Empresa"));
    EXPECT_EQ(daEmpresa("ST_ENDERECO_EMP"), QStringLiteral("Rua D'Ávila, 10"));
    // DBFiles.ini has a section per database file, named by the CNPJ plus .GDB, that holds the
    // company name.
    EXPECT_EQ(IniFile(QDir(banco.dir()).filePath(QStringLiteral("DB/DBFiles.ini")))
                  .readString(QStringLiteral("11222333000181.GDB"), QStringLiteral("name")),
              QStringLiteral("Empresa"));

    // The security code is kept enciphered and read back as it was.
    EXPECT_EQ(cadastro.codigoSeguranca(), QStringLiteral("1234567890"));
    EXPECT_EQ(daEmpresa("ST_SEGURANCA_EMP"), cifrado);
}

TEST_F(CadastroEmpresa, MissingRequiredFieldsStopTheSave)
{
    TFormCadEmpresas cadastro(&usuario);
    cadastro.carregarEmpresa(1);
    cadastro.edEndereco->clear();
    // A required field left empty refuses the save with the required-fields message and leaves the
    // row as it was.
    EXPECT_FALSE(cadastro.salvarEmpresa());
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Os campos em amarelo são obrigatórios e não foram preenchidos"));
    EXPECT_EQ(daEmpresa("ST_ENDERECO_EMP"), QStringLiteral("Rua A"));
}

TEST_F(CadastroEmpresa, NewCompanyStartsWithTheLastCityAndState)
{
    {
        TFormCadEmpresas nova(&usuario);
        nova.novaEmpresa();
        EXPECT_FALSE(nova.editando());
        EXPECT_EQ(nova.cbUF->currentText(), QStringLiteral("AM"));
        EXPECT_EQ(nova.codigoSeguranca().size(), 10);
    }
    TFormCadEmpresas cadastro(&usuario);
    cadastro.carregarEmpresa(1);
    cadastro.edCidade->setText(QStringLiteral("Campinas"));
    cadastro.cbUF->setCurrentIndex(cadastro.cbUF->findText(QStringLiteral("SP")));
    ASSERT_TRUE(cadastro.salvarEmpresa());
    TFormCadEmpresas nova(&usuario);
    nova.novaEmpresa();
    EXPECT_EQ(nova.edCidade->text(), QStringLiteral("Campinas"));
    EXPECT_EQ(nova.cbUF->currentText(), QStringLiteral("SP"));
}

TEST_F(CadastroEmpresa, NewCompanyWhoseDatabaseExistsChangesNothing)
{
    // An empty file at this CPF's database path counts as an existing company.
    QFile arquivo(TFormCadEmpresas::arquivoDaEmpresa(QStringLiteral("11144477735")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TFormCadEmpresas cadastro(&usuario);
    cadastro.novaEmpresa();
    cadastro.edCNPJ->setText(QStringLiteral("11144477735"));
    cadastro.edNome->setText(QStringLiteral("Outra"));
    cadastro.edEndereco->setText(QStringLiteral("Rua B"));
    // The dialog is shown so that isVisible can prove it stays open after the refusal. The row
    // count and the absent Zelvarino.ini show that nothing was written.
    cadastro.show();
    cadastro.btSalvar->click();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Já existe uma empresa com este CNPJ/CPF")));
    EXPECT_TRUE(cadastro.isVisible());
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(QDir(banco.dir()).filePath(QStringLiteral("Zelvarino.ini"))));
}

TEST_F(CadastroEmpresa, OnlineCompanyKeepsItsCnpjAndName)
{
    // A non-empty ST_MD5_EMP locks the CNPJ and name but leaves the address editable.
    banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_MD5_EMP='abc'"));
    TFormCadEmpresas cadastro(&usuario);
    cadastro.carregarEmpresa(1);
    EXPECT_FALSE(cadastro.edCNPJ->isEnabled());
    EXPECT_FALSE(cadastro.edNome->isEnabled());
    EXPECT_TRUE(cadastro.edEndereco->isEnabled());
}

} // namespace

namespace {

// A fresh installation: a program folder whose database folder holds only the
// clean starting database, and the session's user on it.
class PrimeiraEmpresa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        // The previous program folder and global user are kept so that TearDown can put them back
        // for later tests.
        anterior = Paths::programDir();
        Paths::setProgramDir(programa.path());
        usuarioAnterior = usuarioGlobal;
    }
    void TearDown() override
    {
        if (usuarioGlobal)
            usuarioGlobal->desconectar();
        usuarioGlobal = usuarioAnterior;
        Paths::setProgramDir(anterior);
        Clock::release();
    }

    QTemporaryDir programa;
    QString anterior;
    TUsuario *usuarioAnterior = nullptr;
};

TEST_F(PrimeiraEmpresa, CreatingTheCompanyRenamesTheStartingDatabaseAndStoresTheCompany)
{
    TUsuario usuario;
    usuarioGlobal = &usuario;
    // The new program folder is expected to start with db/Nova_empresa.GDB.
    const QString inicial = QDir(programa.path()).filePath(QStringLiteral("db/Nova_empresa.GDB"));
    ASSERT_TRUE(QFile::exists(inicial));

    TFormCadEmpresas cadastro(&usuario);
    cadastro.novaEmpresa();
    cadastro.edCNPJ->setText(QStringLiteral("11222333000181"));
    cadastro.edNome->setText(QStringLiteral("Nova Ltda"));
    cadastro.edEndereco->setText(QStringLiteral("Rua C"));
    cadastro.edCidade->setText(QStringLiteral("Manaus"));
    cadastro.show();
    cadastro.btSalvar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
    // Saving the first company renames the starting database to the CNPJ's file and makes it
    // current. It stores the name and uses the CNPJ as ST_APELIDO_EMP, and it writes no
    // DBFiles.ini in db/.
    EXPECT_FALSE(QFile::exists(inicial));
    EXPECT_TRUE(QFile::exists(TFormCadEmpresas::arquivoDaEmpresa(QStringLiteral("11222333000181"))));
    EXPECT_EQ(Principal::arquivoBancoAtual(), QStringLiteral("11222333000181.GDB"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_NOMEREF_EMP FROM EMPRESA")), QStringLiteral("Nova Ltda"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_APELIDO_EMP FROM EMPRESA")),
              QStringLiteral("11222333000181"));
    EXPECT_FALSE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("db/DBFiles.ini"))));
}

} // namespace
