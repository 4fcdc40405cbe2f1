// libFuzzer target: any header, second and detail line, any date position, kind and
// mode, and any field for the formatter and check digits. They must answer values,
// never fault, and the name=value text must keep one value per line.
#include "RetornoPadrao.h"
#include "rkCobranca.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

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
    const QByteArray detalhe = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

    const TrkValores valores = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
    if (valores.texto().count('\n') != valores.count())
        std::abort();
    const QByteArray dataLida = RetornoPadrao::LerDataRetornoPadrao(detalhe, posicao, tipo, modo, anoPrimeiro);
    if (!dataLida.isEmpty() && dataLida.size() != 10)
        std::abort();
    RetornoPadrao::MotivoRejeicaoPadrao(RetornoPadrao::Codigo(detalhe.left(4)));
    if (rkCobranca::Formatar(detalhe, largura, fill & 1, fill).size() != std::max(largura, 0))
        std::abort();
    if (rkCobranca::Modulo10(detalhe).size() != 1 || rkCobranca::Modulo11(detalhe, largura, fill & 1).isEmpty())
        std::abort();
    return 0;
}
