// The line-by-line reader of big import files must hand out exactly the lines that
// reading the whole file gives: same encoding decision, same line breaks, also where
// a break or a character falls across the reader's 1 MiB blocks.

#include "Errors.h"
#include "TextoImportado.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList lidasUmaAUma(const QString &arquivo)
{
    TextoImportado::LeitorLinhas leitor(arquivo);
    QStringList linhas;
    QString linha;
    while (leitor.proxima(linha))
        linhas << linha;
    EXPECT_EQ(leitor.lidos(), leitor.tamanho());
    return linhas;
}

} // namespace

TEST(LeitorLinhas, DaAsMesmasLinhasQueOArquivoInteiro)
{
    const qsizetype bloco = 1 << 20;
    const QByteArray cheio(bloco - 1, 'a');
    const struct
    {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"vazio", QByteArray()},
        {"CR LF", "um\r\ndois\r\n"},
        {"LF e sem quebra no fim", "um\nd\xc3\xb3is\ntr\xc3\xaas"},
        {"só CR", "um\rdois\r\rquatro\r"},
        {"misturadas", "a\r\n\nb\rc\n\r\nd"},
        {"BOM UTF-8", "\xEF\xBB\xBFJos\xc3\xa9\r\n"},
        {"Windows-1252", "Jos\xe9;S\xe3o Paulo\r\n\x80 5\r\n"},
        {"UTF-8 cortado no fim", "abc\xc3"},
        {"CR LF entre dois blocos", cheio + "\r\nfim\r\n"},
        {"CR no fim do bloco", cheio + "\rfim"},
        {"caractere entre dois blocos", cheio + "\xc3\xa7\r\nfim"},
        {"Windows-1252 depois do primeiro bloco", cheio + cheio + "\r\n\xe7\r\n"},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        const QString arquivo = pasta.filePath(QStringLiteral("linhas.txt"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const QStringList esperadas = TextoImportado::linhas(TextoImportado::decodificar(c.bytes));
        EXPECT_EQ(lidasUmaAUma(arquivo), esperadas) << c.caso;
    }
}

TEST(LeitorLinhas, ArquivoQueNaoExisteERecusado)
{
    EXPECT_THROW(TextoImportado::LeitorLinhas(QStringLiteral("/nao/existe.csv")), FileError);
}
