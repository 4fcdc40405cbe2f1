#include "PrincipalArquivos.h"

#include "ConexaoDados.h"
#include "EmpresaClass.h"
#include "EmpresasPrincipal.h"
#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "TempDatabase.h"
#include "ThreadsPrincipal.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PastaDoPrograma
{
    PastaDoPrograma() { Paths::setProgramDir(pasta.path()); }
    ~PastaDoPrograma() { Paths::setProgramDir(QString()); }
    QString arquivo(const QString &nome) const { return pasta.filePath(nome); }
    QTemporaryDir pasta;
};

void escrever(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrincipalArquivos, RecentSearchesKeepTheirLastTenLines)
{
    PastaDoPrograma programa;
    EXPECT_TRUE(PrincipalArquivos::lerBuscas().isEmpty());
    QByteArray texto;
    for (int i = 1; i <= 15; ++i)
        texto += "busca " + QByteArray::number(i) + "\r\n";
    escrever(programa.arquivo(QStringLiteral("busca.txt")), texto);
    const QStringList buscas = PrincipalArquivos::lerBuscas();
    ASSERT_EQ(buscas.size(), 10);
    EXPECT_EQ(buscas.first(), QStringLiteral("busca 6"));
    EXPECT_EQ(buscas.last(), QStringLiteral("busca 15"));

    PrincipalArquivos::gravarBuscas({QStringLiteral("José"), QStringLiteral("b")});
    EXPECT_EQ(ler(programa.arquivo(QStringLiteral("busca.txt"))), QByteArray("Jos\xe9\r\nb\r\n"));
}

TEST(PrincipalArquivos, OnlyXmlFilesOlderThanADayAreOld)
{
    PastaDoPrograma programa;
    const QDate hoje(2024, 5, 10);
    const struct { const char *nome; QDateTime escrito; bool vencido; } casos[] = {
        {"ontem.xml", QDateTime(QDate(2024, 5, 9), QTime(15, 0)), false},
        {"sub/anteontem.xml", QDateTime(QDate(2024, 5, 8), QTime(23, 0)), false},
        {"sub/tres.xml", QDateTime(QDate(2024, 5, 7), QTime(9, 0)), true},
    };
    for (const auto &c : casos) {
        const QString caminho = programa.arquivo(QLatin1String(c.nome));
        escrever(caminho, "<x/>");
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.escrito, QFileDevice::FileModificationTime));
    }
    escrever(programa.arquivo(QStringLiteral("sub/fundo/mais.xml")), "<x/>");
    const QStringList achados = PrincipalArquivos::xmlTemporarios();
    EXPECT_EQ(achados.size(), 3); // only one level of sub-folders
    for (const auto &c : casos)
        EXPECT_EQ(PrincipalArquivos::xmlVencido(programa.arquivo(QLatin1String(c.nome)), hoje), c.vencido) << c.nome;
}

TEST(PrincipalArquivos, TargetNameOfACompany)
{
    EXPECT_EQ(PrincipalArquivos::nomeArquivoEmpresa(QStringLiteral("12.345.678/0001-90")),
              QStringLiteral("12345678000190.GDB"));
    EXPECT_EQ(PrincipalArquivos::nomeArquivoEmpresa(QStringLiteral("1\\2,3")), QStringLiteral("123.GDB"));
}

TEST(CoresEmpresa, BlinksOnlyWithoutCompanyAndWithASession)
{
    using namespace CoresEmpresa;
    const struct { int entradas; bool sessao; QColor atual; QColor proxima; } casos[] = {
        {1, true, Repouso, Sinal},  {1, true, Sinal, Repouso},  {1, false, Sinal, Repouso},
        {2, true, Sinal, Repouso},  {2, true, Repouso, Repouso}, {0, true, Repouso, Repouso},
    };
    for (const auto &c : casos)
        EXPECT_EQ(proxima(c.entradas, c.sessao, c.atual), c.proxima) << c.entradas << c.sessao;
    EXPECT_EQ(Repouso, QColor(255, 255, 198));
    EXPECT_EQ(Sinal, QColor(255, 255, 0));
}

// The table is written whole, in Windows-1252, when missing; a file already there is
// left alone, and a folder that cannot hold it leaves the thread without a file.
TEST(TThrMunicipios, WritesTheTableWhenMissingAndOnlyThen)
{
    const auto rodar = [] {
        TThrMunicipios thread;
        thread.start();
        return thread.wait(QDeadlineTimer(30000));
    };
    {
        PastaDoPrograma programa;
        const QString arquivo = programa.arquivo(QStringLiteral("Municipios.txt"));
        ASSERT_TRUE(rodar());
        // the program's data in the program's code page: one byte a letter
        const QByteArray bytes = ler(arquivo);
        EXPECT_EQ(Win1252::toUnicode(bytes), QString::fromUtf8(ler(QStringLiteral(":/MUNICIPIOS"))));
        EXPECT_TRUE(bytes.contains("\r\n3550308|S\xC3O PAULO||\r\n"));
        const QStringList linhas = Win1252::toUnicode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(linhas.size(), 5570);
        const QRegularExpression forma(QStringLiteral("^[1-5]\\d{6}\\|[^|a-z]+\\|\\|$"));
        for (const QString &linha : linhas)
            ASSERT_TRUE(forma.match(linha).hasMatch()) << linha.toStdString();
        for (const char *esperada : {"3550308|SÃO PAULO||", "5300108|BRASÍLIA||", "3304557|RIO DE JANEIRO||",
                                     "4314902|PORTO ALEGRE||"})
            EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada;

        escrever(arquivo, "editado pelo usuário");
        ASSERT_TRUE(rodar());
        EXPECT_EQ(ler(arquivo), QByteArray("editado pelo usuário"));
    }
    {
        // the program's folder lies under a plain file: nothing can be written there
        QTemporaryDir pasta;
        escrever(pasta.filePath(QStringLiteral("arquivo")), "x");
        Paths::setProgramDir(pasta.filePath(QStringLiteral("arquivo/programa")));
        ASSERT_TRUE(rodar());
        EXPECT_FALSE(QFileInfo::exists(TThrMunicipios::arquivo()));
        Paths::setProgramDir(QString());
    }
}

TEST(EntradasEmpresas, EachCompanyWithoutCodeGetsItsOwnAndOthersKeepTheirs)
{
    PastaDoPrograma programa;
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "ST_SEGURANCA_EMP, FL_CRIPT_EMP, ST_APELIDO_EMP, FL_DESATIVAR_EMP, ST_ENDERECO_EMP, "
                           "ST_COMPLEMENTO_EMP, ST_CEP_EMP, ST_CIDADE_EMP, ST_ESTADO_EMP) VALUES "
                           "(1, 'Um', 'Matriz', '12.345.678/0001-90', '1234567890', 0, 'mãe', 0, 'Rua A', 'sala 2', "
                           "'69000-000', 'Manaus', 'AM')"));
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_CRIPT_EMP, FL_DESATIVAR_EMP) VALUES (2, 'Dois', 'Filial', '98.765.432/0001-10', 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, FL_DESATIVAR_EMP) "
                           "VALUES (3, 'Tres', 'Fechada', 1)"));
    escrever(programa.arquivo(QStringLiteral("empresa_1.udl")), "udl");

    TEmpresa empresa;
    const EntradasEmpresas entradas = EntradasEmpresas::carregar(empresa);
    EXPECT_EQ(entradas.nomes, QStringList({"Matriz", "Filial", "Adicionar nova empresa..."}));
    EXPECT_EQ(entradas.ids, QStringList({"1", "2", ""}));
    EXPECT_EQ(entradas.cnpjs, QStringList({"12.345.678/0001-90", "98.765.432/0001-10", ""}));
    EXPECT_EQ(entradas.enderecoCedente, QStringLiteral("Matriz\r\nRua A sala 2\r\n69000-000 Manaus/AM"));
    EXPECT_EQ(entradas.quantidadeEmpresas(), 2);
    EXPECT_EQ(empresa.apelidos, QStringList({"MÃE", "", ""}));
    ASSERT_EQ(empresa.chavesSeguranca.size(), 3);
    EXPECT_EQ(empresa.chavesSeguranca.at(0), QStringLiteral("1234567890"));
    const QString nova = empresa.chavesSeguranca.at(1);
    EXPECT_EQ(nova.size(), 10);

    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT ID_EMPRESA_EMP, ST_SEGURANCA_EMP FROM EMPRESA ORDER BY ID_EMPRESA_EMP"));
    EXPECT_EQ(dados.AsString(QStringLiteral("ST_SEGURANCA_EMP")), QStringLiteral("1234567890"));
    dados.Next();
    const QString guardada = dados.AsString(QStringLiteral("ST_SEGURANCA_EMP"));
    EXPECT_NE(guardada, nova); // kept enciphered
    EXPECT_EQ(TEmpresa::decifrarChaveSeguranca(guardada, true), nova);
    dados.Next();
    EXPECT_TRUE(dados.AsString(QStringLiteral("ST_SEGURANCA_EMP")).isEmpty());

    const IniFile nomes(programa.arquivo(QStringLiteral("DB/DBFiles.ini")));
    EXPECT_EQ(nomes.readString(QStringLiteral("12345678000190.GDB"), QStringLiteral("name")), QStringLiteral("Matriz"));
    EXPECT_EQ(nomes.readString(QStringLiteral("98765432000110.GDB"), QStringLiteral("name")), QStringLiteral("Filial"));

    // the selector makes a company current
    ASSERT_TRUE(tornarEmpresaAtual(empresa, QStringLiteral("2")));
    EXPECT_EQ(empresa.nome, QStringLiteral("Dois"));
    EXPECT_EQ(empresa.cgc, QStringLiteral("98.765.432/0001-10"));
    EXPECT_FALSE(tornarEmpresaAtual(empresa, QStringLiteral("9")));
}

TEST(RenomeacaoBanco, AnOlderFileThatCannotBePutAsideStopsTheRename)
{
    PastaDoPrograma programa;
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    const QDir pasta(db.dir());
    escrever(pasta.filePath(QStringLiteral("12345678000190.GDB")), "antigo");
    // DB_TEMP cannot be made: a file holds its name
    escrever(programa.arquivo(QStringLiteral("DB_TEMP")), "x");
    TUsuario usuario;
    const QString cnpj = QStringLiteral("12.345.678/0001-90");

    PrincipalArquivos::RenomeacaoBanco troca(usuario, cnpj);
    ASSERT_TRUE(troca.necessaria());
    EXPECT_EQ(troca.trocar(), PrincipalArquivos::RenomeacaoBanco::Resultado::FalhaDbTemp);
    EXPECT_TRUE(troca.mensagemErro().startsWith(QStringLiteral("Erro ao mover para DB_TEMP o arquivo ")));
    EXPECT_TRUE(troca.mensagemErro().endsWith(QStringLiteral("12345678000190.GDB . Fa?a isto manualmente!")));
    EXPECT_TRUE(QFileInfo::exists(db.path()));
    EXPECT_EQ(ler(pasta.filePath(QStringLiteral("12345678000190.GDB"))), QByteArray("antigo"));

    // the quiet way keeps the old name and the session's database open
    PrincipalArquivos::RenomeacaoBanco quieta(usuario, cnpj);
    EXPECT_EQ(quieta.renomear(), PrincipalArquivos::RenomeacaoBanco::Resultado::FalhaRenomear);
    EXPECT_TRUE(usuario.conectado());
    EXPECT_EQ(ConexaoDados::compartilhada().banco(), db.path());
    EXPECT_EQ(ler(pasta.filePath(QStringLiteral("12345678000190.GDB"))), QByteArray("antigo"));

    QFile::remove(programa.arquivo(QStringLiteral("DB_TEMP")));
    PrincipalArquivos::RenomeacaoBanco livre(usuario, cnpj);
    EXPECT_EQ(livre.renomear(), PrincipalArquivos::RenomeacaoBanco::Resultado::Renomeado);
    EXPECT_TRUE(usuario.conectado());
    EXPECT_EQ(QFileInfo(ConexaoDados::compartilhada().banco()).fileName(), QStringLiteral("12345678000190.GDB"));
    EXPECT_EQ(usuario.arquivoBanco(), QStringLiteral("12345678000190.GDB"));
    EXPECT_EQ(ler(programa.arquivo(QStringLiteral("DB_TEMP/12345678000190.GDB"))), QByteArray("antigo"));
    EXPECT_FALSE(PrincipalArquivos::RenomeacaoBanco(usuario, cnpj).necessaria());
    // a company without CNPJ never names the file ".GDB"
    EXPECT_FALSE(PrincipalArquivos::RenomeacaoBanco(usuario, QString()).necessaria());
}
