#include "rkCnab.h"

#include "Conversion.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "Win1252.h"

#include <QMutexLocker>

#include <cmath>

namespace rkCnab {

Currency NoArquivo(Currency valor)
{
    return Currency::fromCents(valor.toCents());
}

QByteArray Centavos(Currency valor, int largura)
{
    const QByteArray digitos = QByteArray::number(NoArquivo(valor).raw() / 100);
    if (valor.isNegative() || digitos.size() > largura)
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QStringLiteral("Valor inválido para o arquivo do banco: %s"),
            {Win1252::fromUnicode(KxUteis::CurrencyToText(valor))}));
    return digitos.rightJustified(largura, '0');
}

QByteArray DDMMAA(const QDate &data)
{
    return rkCobranca::DataOuZero(data).toString(QStringLiteral("ddMMyy")).toLatin1();
}

void Remessa400(TrkCobranca &cobranca, QByteArrayList &linhas, const QByteArray &codigo,
                const QByteArray &nome, QByteArray (*cabecalho)(const TrkCobranca &),
                QByteArray (*detalhe)(const TrkTitulo &titulo, qsizetype registro))
{
    linhas.clear();
    linhas << cabecalho(cobranca);
    for (qsizetype i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TrkTitulo &titulo = cobranca.Titulos.Item(i);
        ConferirBanco(titulo, codigo, nome);
        linhas << detalhe(titulo, i + 2);
    }
    linhas << Trailer400(cobranca.Titulos.Count());
}

void LerDetalhes400(TrkCobranca &cobranca, const QByteArrayList &linhas, TrkTitulo &titulo,
                    void (*lerDetalhe)(const QByteArray &linha, TrkTitulo &titulo))
{
    for (qsizetype i = 1; i < linhas.size() - 1; ++i) {
        if (!linhas[i].startsWith('1'))
            continue;
        lerDetalhe(linhas[i], titulo);
        cobranca.Titulos.Adicionar(titulo);
    }
}

QByteArray DDMMAAOuZeros(const QDate &data)
{
    return data.isNull() ? QByteArray("000000") : DDMMAA(data);
}

QByteArray Trailer400(qsizetype titulos)
{
    return "9" + Brancos(393) + N(QByteArray::number(titulos + 2), 6);
}

void ConferirBanco(const TrkTitulo &titulo, const QByteArray &codigo, const QByteArray &nome)
{
    if (N(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3) != codigo)
        throw rkCobranca::Erro(rkCobranca::Mensagem(QStringLiteral("Titulo não pertence ao banco %s - %s"),
                                                    {codigo, nome}));
}

void OcorrenciaInvalida(const TrkTitulo &titulo)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        QStringLiteral("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s"),
        {titulo.NossoNumero, titulo.SeuNumero}));
}

void RetornoVazio()
{
    throw rkCobranca::Erro(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

void ConferirCabecalhoRetorno(const TrkCobranca &cobranca, const QByteArray &cabecalho,
                              const QByteArray &codigo, const QByteArray &nome, const QString &sufixo)
{
    if (rkCobranca::Trecho(cabecalho, 1, 19) != "02RETORNO01COBRANCA")
        throw rkCobranca::Erro(cobranca.NomeArquivo + sufixo);
    if (rkCobranca::Trecho(cabecalho, 77, 3) != codigo)
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QStringLiteral("Este não é um retorno de cobrança do banco %s - %s"), {codigo, nome}));
}

void Acrescentar(QByteArray &conselho, const char *utf8)
{
    conselho = Aparar(conselho + Texto(utf8));
}

QByteArray CodigoInscricao(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica:
        return "01";
    case tiPessoaJuridica:
        return "02";
    case tiOutro:
        break;
    }
    return "03";
}

TTipoInscricao TipoInscricao(const QByteArray &codigo)
{
    if (codigo == "01")
        return tiPessoaFisica;
    if (codigo == "02")
        return tiPessoaJuridica;
    return tiOutro;
}

QByteArray Aparar(const QByteArray &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ')
        ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QByteArray Texto(const char *utf8)
{
    return Win1252::fromUnicode(QString::fromUtf8(utf8));
}

QDate DataDDMMAA(int dia, int mes, int ano)
{
    if (dia == 0 && mes == 0)
        return {};
    return CodificarDDMMAA(dia, mes, ano);
}

QDate CodificarDDMMAA(int dia, int mes, int ano)
{
    const QDate data(ano > 69 ? 1900 + ano : 2000 + ano, mes, dia);
    if (!data.isValid() || ano < 0 || ano > 99)
        throw ConversionError(QStringLiteral("'%1/%2/%3' não é uma data válida")
                                  .arg(dia, 2, 10, QLatin1Char('0'))
                                  .arg(mes, 2, 10, QLatin1Char('0'))
                                  .arg(ano, 2, 10, QLatin1Char('0')));
    return data;
}

QDate LerDDMMAA(const QByteArray &campo)
{
    if (Aparar(campo).isEmpty())
        return {};
    return DataDDMMAA(LerInteiro(campo.mid(0, 2)), LerInteiro(campo.mid(2, 2)),
                      LerInteiro(campo.mid(4, 2)));
}

QDate LerDDMMAAEstrita(const QByteArray &campo)
{
    return CodificarDDMMAA(LerInteiro(campo.mid(0, 2)), LerInteiro(campo.mid(2, 2)), LerInteiro(campo.mid(4, 2)));
}

Currency LerCentavos(const QByteArray &campo)
{
    const QString texto = Win1252::toUnicode(campo);
    const double valor = Conversion::toFloat(texto);
    // The field holds cents; anything beyond the range of money is no amount at all.
    const long double unidades = static_cast<long double>(valor) / 100;
    if (std::fabs(unidades) >= static_cast<long double>(Currency::max().raw() / Currency::Scale))
        throw ConversionError(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
    return Currency::fromDouble(unidades);
}

void ConferirLargura(const QByteArray &valor, int largura, const char *campo, const QByteArray &codigo,
                     const QByteArray &nome)
{
    const QByteArray numero = Aparar(valor);
    if (numero.size() <= largura)
        return;
    throw rkCobranca::Erro(
        QStringLiteral("Banco %1 - %2: o %3 \"%4\" tem %5 caracteres e o campo do banco comporta %6. "
                       "O número não pode ser cortado: corrija a numeração do título.")
            .arg(Win1252::toUnicode(codigo), Win1252::toUnicode(nome), QString::fromUtf8(campo),
                 Win1252::toUnicode(numero))
            .arg(numero.size())
            .arg(largura));
}

QByteArray NumeroInteiro(const QByteArray &valor, int largura, const char *campo, const QByteArray &codigo,
                         const QByteArray &nome)
{
    ConferirLargura(valor, largura, campo, codigo, nome);
    return N(valor, largura);
}

qint64 LerInteiro64(const QByteArray &campo)
{
    const QByteArray numero = campo.trimmed();
    bool ok = !numero.isEmpty() && numero.size() <= 18;
    for (char c : numero)
        ok = ok && c >= '0' && c <= '9';
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Win1252::toUnicode(campo)));
    return numero.toLongLong();
}

int LerInteiro(const QByteArray &campo)
{
    return Conversion::toInt(Win1252::toUnicode(campo));
}

Currency LerDinheiro(const QByteArray &texto)
{
    return KxUteis::ToCurrency(Win1252::toUnicode(texto));
}

QByteArray Dinheiro(Currency valor)
{
    return Win1252::fromUnicode(KxUteis::CurrencyToText(valor));
}

Currency ValorDoArquivo::valor(const QByteArray &cabecalho)
{
    const QMutexLocker trava(&m_trava);
    return cabecalho == m_cabecalho ? m_valor : Currency();
}

void ValorDoArquivo::guardar(const QByteArray &cabecalho, Currency valor)
{
    const QMutexLocker trava(&m_trava);
    m_cabecalho = cabecalho;
    m_valor = valor;
}

} // namespace rkCnab
