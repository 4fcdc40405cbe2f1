// libFuzzer target: any header, second and detail line, any date position, kind and
// mode, and any field for the formatter and check digits. They must answer values,
// never fault, and the name=value text must keep one value per line. Every bank's
// return-line parser gets the same lines (it may refuse a date that is none with the
// conversion error), and every bank's return reader the lines as a file: a reader may
// refuse the file with its message, nothing else.
#include "RetornoPadrao.h"
#include "rkCobranca.h"

#include "Errors.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

// One value per line, each a name and "=".
void conferirTexto(const QByteArray &texto)
{
    const QByteArrayList linhas = texto.split('\n');
    if (!texto.isEmpty() && !texto.endsWith("\r\n"))
        std::abort();
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        if (!linhas[i].endsWith('\r') || !linhas[i].contains('=') || linhas[i].indexOf('\r') != linhas[i].size() - 1)
            std::abort();
}

// Puts the marks a return file of this bank starts with, so that the readers get past
// their header checks to the details.
void marcarArquivo(QByteArrayList &linhas, const QByteArray &codigo)
{
    QByteArray &cabecalho = linhas.first();
    if (cabecalho.size() >= 79) {
        cabecalho.replace(0, 19, "02RETORNO01COBRANCA");
        cabecalho.replace(76, 3, codigo);
    }
    if (cabecalho.size() == 240) {
        cabecalho.replace(0, 3, codigo);
        cabecalho[7] = '0';
        cabecalho[142] = '2';
        if (linhas.size() > 1 && linhas[1].size() >= 11)
            linhas[1].replace(8, 3, "T01");
    }
}

void lerEmCadaBanco(const QByteArray &cabecalho, const QByteArray &segunda, const QByteArray &detalhe,
                    bool marcar)
{
    using LinhaRetorno = rkCobranca::AssinaturaPadrao<"KxLerRetorno">::Tipo;
    using ArquivoRetorno = rkCobranca::AssinaturaPadrao<"LerRetorno">::Tipo;
    for (const QByteArray &nome : rkCobranca::ClassesRegistradas()) {
        const rkCobranca::ClasseBanco *classe = rkCobranca::ProcurarClasse(nome);
        if (LinhaRetorno *linha = classe->operacao<LinhaRetorno>("KxLerRetorno")) {
            QByteArray texto;
            try {
                linha(cabecalho, segunda, detalhe, texto);
                conferirTexto(texto);
            } catch (const ConversionError &) {
                // Bank 745 refuses a settlement date that is no date.
            }
        }
        if (ArquivoRetorno *arquivo = classe->operacao<ArquivoRetorno>("LerRetorno")) {
            QByteArrayList linhas{cabecalho};
            linhas += detalhe.split('\n');
            if (marcar)
                marcarArquivo(linhas, nome.mid(8));
            TrkCobranca cobranca;
            cobranca.NomeArquivo = QStringLiteral("RETORNO.TXT");
            try {
                arquivo(cobranca, linhas);
            } catch (const KxError &) {
                // A refusal with its message: what a reader may answer to a bad file.
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    static const int larguras[] = {120, 240, 400};
    const int escolha = fdp.ConsumeIntegralInRange(0, 3);
    QByteArray cabecalho = QByteArray::fromStdString(fdp.ConsumeRandomLengthString(500));
    if (escolha < 3)
        cabecalho = cabecalho.leftJustified(larguras[escolha], ' ', true);
    const QByteArray segunda = QByteArray::fromStdString(fdp.ConsumeRandomLengthString(50));
    const int posicao = fdp.ConsumeIntegralInRange(-5, 12000);
    const int tipo = fdp.ConsumeIntegralInRange(0, 9);
    const int modo = fdp.ConsumeIntegralInRange(-1, 3);
    const bool anoPrimeiro = fdp.ConsumeBool();
    const int largura = fdp.ConsumeIntegralInRange(-2, 500);
    const char fill = fdp.ConsumeIntegral<char>();
    const bool marcar = fdp.ConsumeBool();
    const QByteArray detalhe = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

    const TrkValores valores = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
    if (valores.texto().count('\n') != valores.count())
        std::abort();
    conferirTexto(valores.texto());
    const QByteArray dataLida = RetornoPadrao::LerDataRetornoPadrao(detalhe, posicao, tipo, modo, anoPrimeiro);
    if (!dataLida.isEmpty() && dataLida.size() != 10)
        std::abort();
    RetornoPadrao::MotivoRejeicaoPadrao(RetornoPadrao::Codigo(detalhe.left(4)));
    if (rkCobranca::Formatar(detalhe, largura, fill & 1, fill).size() != std::max(largura, 0))
        std::abort();
    if (rkCobranca::Modulo10(detalhe).size() != 1 || rkCobranca::Modulo11(detalhe, largura, fill & 1).isEmpty())
        std::abort();
    lerEmCadaBanco(cabecalho, segunda, detalhe, marcar);
    return 0;
}
