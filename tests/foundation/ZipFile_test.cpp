/*
 * Checks ZipFile, which writes a gzip copy of a file next to it, replacing the extension with
 * '.gz' and drawing a progress figure as it goes. The output is checked byte by byte and with the
 * system gunzip, which must list the right size and name and give back the exact content. The
 * fixture gives each test a temporary folder and routes progress drawing into desenhos, so tests
 * can compare the exact sequence of figures. Failure cases check the returned message, the dialog
 * shown and that no partial file is left.
 */
#include "PrincipalUteis.h"
#include "ScriptedDialogs.h"
#include "ZipFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers empty when the file cannot be opened, so a missing file reads the same as an empty one.
QByteArray ler(const QString &nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString &nome, const QByteArray &conteudo)
{
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

// Runs the system's gunzip and answers its standard output.
QByteArray gunzip(const QStringList &argumentos)
{
    // Waits up to 120000 ms, two minutes, which covers the 50 MiB case; a timeout, crash or
    // non-zero exit counts as a test failure and gives an empty answer.
    QProcess p;
    p.start(QStringLiteral("gunzip"), argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "gunzip " << argumentos.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The line of "gunzip -l -N" for the file: compressed, uncompressed, ratio, name.
QStringList listagem(const QString &gz)
{
    // gunzip -l prints a heading line plus one line for the file, so anything other than two lines
    // after trimming gives an empty list.
    const QList<QByteArray> linhas = gunzip({QStringLiteral("-l"), QStringLiteral("-N"), gz})
                                         .trimmed().split('\n');
    if (linhas.size() != 2)
        return {};
    // simplified() collapses the column padding, so the fields split on single spaces.
    return QString::fromLatin1(linhas.at(1)).simplified().split(u' ');
}

class ZipFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each figure the progress bar would draw is appended to desenhos instead.
        Principal::progresso().definirDesenho([this](int p) { desenhos.append(p); });
    }
    // Removes the drawer, which captures this fixture, before the fixture is destroyed.
    void TearDown() override { Principal::progresso().definirDesenho({}); }

    QString caminho(const QString &nome) const { return dir.filePath(nome); }

    QTemporaryDir dir;
    QList<int> desenhos;
};

} // namespace

TEST(ZipFileNames, ExtensionBecomesGz)
{
    // Only the last extension of the file name is replaced; a dot in a folder name does not count,
    // both kinds of separator are recognised, and a name already ending in .gz maps to itself.
    const struct { const char *origem, *destino; } casos[] = {
        {"remessa.txt", "remessa.gz"}, {"remessa", "remessa.gz"},
        {"/tmp/a.b/remessa", "/tmp/a.b/remessa.gz"}, {"C:\\a.b\\remessa", "C:\\a.b\\remessa.gz"},
        {"/tmp/arq.tar.txt", "/tmp/arq.tar.gz"}, {"/tmp/boletos.gz", "/tmp/boletos.gz"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ZipFile::nomeCompactado(QLatin1String(c.origem)), QLatin1String(c.destino));
}

TEST_F(ZipFileTest, HeaderNameAndGunzipRoundTrip)
{
    const QString origem = caminho(QStringLiteral("remessa.txt"));
    QByteArray conteudo;
    // Each line is 20 bytes: 'linha ', ten digits, CR LF and two bytes above 0x7F. So 2000 lines
    // make exactly 40000 bytes that include non-ASCII content.
    for (int i = 0; i < 40000 / 20; ++i)
        conteudo += QByteArray("linha ") + QByteArray::number(i).rightJustified(10, '0') + "\r\n\x80\xe7";
    ASSERT_EQ(conteudo.size(), 40000);
    gravar(origem, conteudo);
    // An older remessa.gz, which the compression must replace.
    gravar(caminho(QStringLiteral("remessa.gz")), "uma copia antiga");

    QString erro;
    ASSERT_TRUE(ZipFile::CompressFile(origem, &erro)) << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty());

    const QString gz = caminho(QStringLiteral("remessa.gz"));
    const QByteArray bytes = ler(gz);
    // The output starts with the fixed 10-byte gzip header and the source's bare file name,
    // zero-terminated; its last four bytes hold the uncompressed size.
    EXPECT_EQ(bytes.left(22), QByteArray("\x1f\x8b\x08\x08\0\0\0\0\0\0remessa.txt\0", 22));
    EXPECT_EQ(bytes.right(4), QByteArray("\x40\x9c\0\0", 4)); // 40000, little-endian

    const QStringList linha = listagem(gz);
    ASSERT_EQ(linha.size(), 4);
    // The fields are compressed size, uncompressed size, ratio and name; the name gunzip shows is
    // the source's full path.
    EXPECT_EQ(linha.at(0), QString::number(bytes.size()));
    EXPECT_EQ(linha.at(1), QStringLiteral("40000"));
    EXPECT_EQ(linha.at(3), origem);
    EXPECT_EQ(gunzip({QStringLiteral("-c"), gz}), conteudo);

    // a bar figure after each 16 KB block, then back to 0
    EXPECT_EQ(desenhos, (QList<int>{41, 82, 100, 0}));
    // The stored figure is back at 0 after the run.
    EXPECT_EQ(Principal::progresso().percentual(), 0);
}

TEST_F(ZipFileTest, NameInTheEightBitCodePage)
{
    // The ç in the name must be stored in the header as one 8-bit byte, not as UTF-8.
    const QString origem = caminho(QStringLiteral("cobrança.txt"));
    gravar(origem, "x");
    ASSERT_TRUE(ZipFile::CompressFile(origem));
    const QByteArray bytes = ler(caminho(QStringLiteral("cobrança.gz")));
    // Offset 10 skips the fixed header, and 13 bytes cover the name plus its terminating zero.
    EXPECT_EQ(bytes.mid(10, 13), QByteArray("cobran\xe7" "a.txt\0", 13));
}

TEST_F(ZipFileTest, EmptyFile)
{
    const QString origem = caminho(QStringLiteral("vazio.txt"));
    // Zero bytes in: the output must still be a valid gzip that lists size 0, expands to nothing
    // and passes gunzip -t.
    gravar(origem, QByteArray());
    ASSERT_TRUE(ZipFile::CompressFile(origem));

    const QString gz = caminho(QStringLiteral("vazio.gz"));
    const QStringList linha = listagem(gz);
    ASSERT_EQ(linha.size(), 4);
    EXPECT_EQ(linha.at(1), QStringLiteral("0"));
    EXPECT_EQ(linha.at(3), caminho(QStringLiteral("vazio.txt")));
    EXPECT_EQ(gunzip({QStringLiteral("-c"), gz}), QByteArray());
    EXPECT_EQ(gunzip({QStringLiteral("-t"), gz}), QByteArray());
}

TEST_F(ZipFileTest, FiftyMegabytes)
{
    // text-like lines with a random tail, so deflate has both kinds of work
    const qint64 tamanho = 50LL * 1024 * 1024;
    const QString origem = caminho(QStringLiteral("grande.dat"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A fixed seed makes the file the same on every run.
        QRandomGenerator gerador(20240501);
        QByteArray bloco(1024 * 1024, Qt::Uninitialized);
        // Writes 50 blocks of 1 MiB. Each 64-byte record starts with 'registro ' and its 12-digit
        // offset, and the rest is filled with random words.
        for (qint64 escrito = 0; escrito < tamanho; escrito += bloco.size()) {
            for (qsizetype i = 0; i < bloco.size(); i += 64) {
                const QByteArray linha = "registro " + QByteArray::number(escrito + i).rightJustified(12, '0');
                std::memcpy(bloco.data() + i, linha.constData(), size_t(linha.size()));
                for (qsizetype k = linha.size(); k < 64; k += 4) {
                    const quint32 r = gerador.generate();
                    std::memcpy(bloco.data() + i + k, &r, 4);
                }
            }
            ASSERT_EQ(f.write(bloco), bloco.size());
        }
    }
    QCryptographicHash hashOrigem(QCryptographicHash::Sha256);
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Hashes the source by streaming it from the file, for comparison with the hash of
        // gunzip's output.
        hashOrigem.addData(&f);
    }

    ASSERT_TRUE(ZipFile::CompressFile(origem));
    const QString gz = caminho(QStringLiteral("grande.gz"));
    const QStringList linha = listagem(gz);
    ASSERT_EQ(linha.size(), 4);
    // The listed uncompressed size must be the full 52428800 bytes.
    EXPECT_EQ(linha.at(1), QString::number(tamanho));
    EXPECT_EQ(linha.at(3), origem);
    EXPECT_EQ(QCryptographicHash::hash(gunzip({QStringLiteral("-c"), gz}),
                                       QCryptographicHash::Sha256),
              hashOrigem.result());

    // every figure from 0 to 100 once, then the reset
    QList<int> esperado;
    for (int p = 0; p <= 100; ++p)
        esperado.append(p);
    esperado.append(0);
    // With 3200 blocks of 16 KB, every whole percent is drawn exactly once, followed by the reset
    // to 0.
    EXPECT_EQ(desenhos, esperado);
}

TEST_F(ZipFileTest, FailuresAreReportedAndLeaveNoCutCopy)
{
    QString erro;
    const QString falta = caminho(QStringLiteral("falta.txt"));
    // A missing source returns false with its path in the message and creates no .gz.
    EXPECT_FALSE(ZipFile::CompressFile(falta, &erro));
    EXPECT_EQ(erro, QStringLiteral("Arquivo não encontrado: ") + falta);
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("falta.gz"))));
    EXPECT_FALSE(ZipFile::CompressFile(falta)); // no place for the reason: still no crash

    // a ".gz" would be compressed over itself
    const QString jaGz = caminho(QStringLiteral("boletos.gz"));
    gravar(jaGz, "conteudo");
    // A .gz source maps to itself, so it is refused and its content is left as it was.
    EXPECT_FALSE(ZipFile::CompressFile(jaGz, &erro));
    EXPECT_TRUE(erro.contains(jaGz));
    EXPECT_EQ(ler(jaGz), QByteArray("conteudo"));

    // a folder in place of the target: the older content stays, nothing cut is left
    const QString origem = caminho(QStringLiteral("dados.txt"));
    gravar(origem, "abc");
    // A folder named dados.gz stands where the output file would go.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dados.gz")));
    EXPECT_FALSE(ZipFile::CompressFile(origem, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo ") + caminho("dados.gz") + '.');
    // None of the three failures drew any progress figure.
    EXPECT_TRUE(desenhos.isEmpty());
}

TEST_F(ZipFileTest, PathLongerThanTheLimitIsRefusedWithTheMessage)
{
    // a folder that brings the target, without its ".gz", to exactly 240 characters
    const QString base = dir.path() + QLatin1Char('/');
    // base ends with '/', so base plus livre characters plus '/remessa' (8 characters) is exactly
    // 240.
    const qsizetype livre = 240 - base.size() - QStringLiteral("/remessa").size();
    ASSERT_GT(livre, 0);
    const QString pasta = base + QString(livre, u'p');
    ASSERT_TRUE(QDir().mkpath(pasta));

    const QString noLimite = pasta + QStringLiteral("/remessa.txt");
    gravar(noLimite, "abc");
    QString erro;
    // At exactly 240 characters the file is still compressed.
    EXPECT_TRUE(ZipFile::CompressFile(noLimite, &erro)) << erro.toStdString();
    EXPECT_EQ(gunzip({QStringLiteral("-c"), pasta + QStringLiteral("/remessa.gz")}), "abc");

    // one character more
    const QString alem = pasta + QStringLiteral("/remessa1.txt");
    gravar(alem, "abc");
    // '/remessa1' makes the name 241 characters, one over the limit, so it is refused.
    EXPECT_FALSE(ZipFile::CompressFile(alem, &erro));
    EXPECT_EQ(erro, QStringLiteral("Unable to GZip this file: path name is too long"));
    // The same message is also shown as a dialog.
    EXPECT_EQ(ScriptedDialogs::current().lastText(), erro);
    // The refusal comes before anything is written.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/remessa1.gz")));
}
