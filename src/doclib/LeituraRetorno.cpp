#include "LeituraRetorno.h"

#include "RetornoPadrao.h"
#include "TrkValores.h"
#include "rkCobranca.h"

namespace {

const rkCobranca::Mensagens MensagensRetorno = {
    "O retorno para o banco %s não está disponível",
    "A leitura do retorno para o banco %s não está disponível"};

void escrever(QByteArray &linha, int posicao, const QByteArray &texto)
{
    linha.replace(posicao - 1, texto.size(), texto);
}

TrkValores valores(const QByteArray &texto)
{
    TrkValores v;
    for (const QByteArray &linha : texto.split('\n')) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0)
            v.definir(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return v;
}

} // namespace

namespace LeituraRetorno {

QByteArray Cabecalho(const QByteArray &banco, const QByteArray &codigoExtra, bool de400,
                     bool de120)
{
    const QByteArray codigo = rkCobranca::CodigoRegistro(banco.trimmed());
    const QByteArray extra = codigoExtra.left(3);
    if (de400 || de120) {
        QByteArray linha(de400 ? 400 : 120, ' ');
        escrever(linha, 1, "02RETORNO01COBRANCA");
        escrever(linha, de400 ? 77 : 57, codigo);
        if (de400)
            escrever(linha, 21, extra);
        return linha;
    }
    QByteArray linha(240, ' ');
    escrever(linha, 1, codigo);
    escrever(linha, 33, extra);
    escrever(linha, 143, "2");
    return linha;
}

Numeros Ler(const QByteArray &linha, const QByteArray &banco, const QByteArray &codigoExtra,
            bool de400, bool de120)
{
    const QByteArray cabecalho = Cabecalho(banco, codigoExtra, de400, de120);
    TrkValores lidos;
    try {
        QByteArray texto;
        rkCobranca::Executar<"KxLerRetorno">(banco.trimmed(), MensagensRetorno, cabecalho,
                                             QByteArray(), linha, texto);
        lidos = valores(texto);
    } catch (const std::exception &) {
        // A bank without rules, or a line its reader chokes on: the default reading.
        lidos = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, QByteArray(), linha);
    }
    return {lidos.valor("nossonumero"), lidos.valor("seunumero")};
}

} // namespace LeituraRetorno
