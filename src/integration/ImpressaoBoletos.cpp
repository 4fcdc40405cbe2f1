#include "ImpressaoBoletos.h"

namespace {
TImpressaoBoletos *g_impressao = nullptr;
}

TImpressaoBoletos *TImpressaoBoletos::instancia()
{
    return g_impressao;
}

void TImpressaoBoletos::instalar(TImpressaoBoletos *impressao)
{
    g_impressao = impressao;
}
