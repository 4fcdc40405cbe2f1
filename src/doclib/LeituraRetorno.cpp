#include "LeituraRetorno.h"

#include "RetornoPadrao.h"
#include "TrkValores.h"
#include "rkCobranca.h"

namespace {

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
                     bool de120, const QByteArray &doArquivo)
{
    const QByteArray codigo = rkCobranca::CodigoRegistro(banco.trimmed());
    const QByteArray extra = codigoExtra.left(3);
    if (de400 || de120) {
        QByteArray linha(de400 ? 400 : 120, ' ');
        escrever(linha, 1, "02RETORNO01COBRANCA");
        escrever(linha, de400 ? 77 : 57, codigo);
        if (de400)
            escrever(linha, 21, extra);
        if (de400 && doArquivo.size() >= 94 && doArquivo.mid(76, 3) == codigo)
            escrever(linha, 80, doArquivo.mid(79, 15));
        return linha;
    }
    QByteArray linha(240, ' ');
    escrever(linha, 1, codigo);
    escrever(linha, 33, extra);
    escrever(linha, 143, "2");
    return linha;
}

Leitor::Leitor(const QByteArray &banco, const QByteArray &codigoExtra, bool de400, bool de120,
               const QByteArray &cabecalhoDoArquivo)
    : m_cabecalho(Cabecalho(banco, codigoExtra, de400, de120, cabecalhoDoArquivo))
{
    const QByteArray codigo = rkCobranca::CodigoRegistro(banco.trimmed());
    if (const rkCobranca::ClasseBanco *classe = rkCobranca::ProcurarClasse("TrkBanco" + codigo)) {
        m_valores = classe->lerValoresRetorno;
        m_numeros = classe->operacao<LerNumeros>("LerNumerosRetorno");
        if (!m_valores)
            m_texto = classe->operacao<LerTexto>("KxLerRetorno");
    }
}

Numeros Leitor::ler(const QByteArray &linha) const
{
    if (m_numeros) {
        Numeros n;
        if (m_numeros(m_cabecalho, linha, n.nossoNumero, n.seuNumero))
            return n;
    }
    TrkValores lidos;
    try {
        if (m_valores) {
            m_valores(m_cabecalho, QByteArray(), linha, lidos);
        } else if (m_texto) {
            QByteArray texto;
            m_texto(m_cabecalho, QByteArray(), linha, texto);
            lidos = valores(texto);
        } else {
            lidos = RetornoPadrao::LerLinhaRetornoPadrao(m_cabecalho, QByteArray(), linha);
        }
    } catch (const std::exception &) {
        // A line the bank's reader chokes on: the default reading.
        lidos = RetornoPadrao::LerLinhaRetornoPadrao(m_cabecalho, QByteArray(), linha);
    }
    // Values pass through the text form trimmed; the same here.
    return {lidos.valor("nossonumero").trimmed(), lidos.valor("seunumero").trimmed()};
}

Numeros Ler(const QByteArray &linha, const QByteArray &banco, const QByteArray &codigoExtra,
            bool de400, bool de120)
{
    return Leitor(banco, codigoExtra, de400, de120).ler(linha);
}

} // namespace LeituraRetorno
