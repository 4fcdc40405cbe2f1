#pragma once

// Checking written bank-file lines against (line, position, width, text) tables.

#include <QByteArray>
#include <QByteArrayList>

#include <initializer_list>

namespace rkCnabTeste {

// One expected field: the 0-based index of the line in the file, the 1-based
// position, the width and the exact text.
struct Campo
{
    int linha;
    int posicao;
    int largura;
    QByteArray esperado;
};

// `n` blanks, for the fields a layout leaves blank.
inline QByteArray B(int n)
{
    return QByteArray(n, ' ');
}

// Checks every field; a failure names the line and the positions.
void ConferirCampos(const QByteArrayList &linhas, std::initializer_list<Campo> campos);

// Every line has `tamanho` characters and the record kinds (the characters at
// `posicao`, `largura` wide) are the expected ones, in order.
void ConferirTipos(const QByteArrayList &linhas, int tamanho, int posicao, int largura,
                   std::initializer_list<const char *> tipos);

} // namespace rkCnabTeste
