#pragma once

// Helpers of the bank-class tests: fixed-position lines, bar codes and the calls of
// published operations by name.

#include "rkCobranca.h"

#include "Errors.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

namespace rkCnabTeste {

QByteArray cp1252(const char *utf8);

// A line of `tamanho` blanks with each text put at its 1-based position.
QByteArray Linha(int tamanho, std::initializer_list<std::pair<int, QByteArray>> campos);

// Checks a record against its layout: the fields, in order, must cover the line from
// position 1 to its end without a gap or an overlap, and each must hold its text.
void ConferirRegistro(const QByteArray &linha, int tamanho,
                      std::initializer_list<std::pair<int, QByteArray>> campos);

// The 44-digit bar code: bank, currency 9, check digit, due factor (4), value in
// cents (10) and the bank's 25-character free field.
QByteArray CodigoBarras(const QByteArray &banco, const QByteArray &fator, const QByteArray &valor,
                        const QByteArray &campoLivre);

// The published operation of a bank class by name; fails the test when absent.
template<typename Assinatura>
Assinatura *Operacao(const char *classe, const char *operacao)
{
    const rkCobranca::ClasseBanco *c = rkCobranca::ProcurarClasse(classe);
    return c ? c->operacao<Assinatura>(operacao) : nullptr;
}

// The names of the operations a bank class publishes, sorted; empty for no class.
QByteArrayList OperacoesPublicadas(const char *classe);

// A bank without remittance or return files: GerarRemessa and LerRetorno raise their
// messages ("retorno" or "remessa" in the second, as `redacao` says) and leave the
// batch and the lines as they were.
void ConferirSemArquivos(const char *codigo, const char *nome, const char *redacao);

// Runs the call and gives the message it raised, or "" when it raised nothing.
template<typename F>
QString MensagemDe(F &&chamada)
{
    try {
        chamada();
    } catch (const KxError &e) {
        return e.message();
    }
    return {};
}

// The value of one name in a name=value text of a return line; "<ausente>" when
// the name is not there.
QByteArray ValorDe(const QByteArray &texto, const QByteArray &nome);

// A title of the given bank with every field the writers use filled.
void PreencherTitulo(TrkTitulo &titulo, const QByteArray &banco, int n);

} // namespace rkCnabTeste
