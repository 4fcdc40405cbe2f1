#include "ConferirCampos.h"

#include <gtest/gtest.h>

namespace rkCnabTeste {

void ConferirCampos(const QByteArrayList &linhas, std::initializer_list<Campo> campos)
{
    for (const Campo &c : campos) {
        ASSERT_LT(c.linha, linhas.size()) << "no line " << c.linha;
        EXPECT_EQ(linhas[c.linha].mid(c.posicao - 1, c.largura), c.esperado)
            << "line " << c.linha << ", positions " << c.posicao << "-" << c.posicao + c.largura - 1;
    }
}

void ConferirTipos(const QByteArrayList &linhas, int tamanho, int posicao, int largura,
                   std::initializer_list<const char *> tipos)
{
    ASSERT_EQ(linhas.size(), qsizetype(tipos.size()));
    int i = 0;
    for (const char *tipo : tipos) {
        EXPECT_EQ(linhas[i].size(), tamanho) << "line " << i;
        EXPECT_EQ(linhas[i].mid(posicao - 1, largura), QByteArray(tipo)) << "line " << i;
        ++i;
    }
}

} // namespace rkCnabTeste
