#include "rkCnabRegistro.h"

#include "Errors.h"

#include <stdexcept>

namespace rkCnab {

Registro::Registro(int tamanho)
    : m_linha(tamanho, ' ')
{
}

Registro &Registro::Fixo(int posicao, const QByteArray &texto)
{
    if (posicao < 1 || posicao - 1 + texto.size() > m_linha.size())
        throw std::logic_error("bank file field outside its record");
    m_linha.replace(posicao - 1, texto.size(), texto);
    return *this;
}

Registro &Registro::Campo(int posicao, int largura, const QByteArray &valor, bool alinharEsquerda,
                          char preenchimento)
{
    return Fixo(posicao, rkCobranca::Formatar(valor, largura, alinharEsquerda, preenchimento));
}

Registro &Registro::N(int posicao, int largura, const QByteArray &valor)
{
    return Fixo(posicao, rkCnab::N(valor, largura));
}

Registro &Registro::N(int posicao, int largura, qint64 valor)
{
    return N(posicao, largura, QByteArray::number(valor));
}

Registro &Registro::A(int posicao, int largura, const QByteArray &valor)
{
    return Fixo(posicao, rkCnab::A(valor, largura));
}

Registro &Registro::Valor(int posicao, int largura, Currency valor)
{
    return Fixo(posicao, Centavos(valor, largura));
}

Registro &Registro::Data(int posicao, const QDate &data, const char *padrao)
{
    return Fixo(posicao, rkCobranca::DataOuZero(data).toString(QLatin1String(padrao)).toLatin1());
}

Registro &Registro::Hora(int posicao, const QTime &hora, const char *padrao)
{
    return Fixo(posicao, (hora.isValid() ? hora : QTime(0, 0)).toString(QLatin1String(padrao)).toLatin1());
}

QDate LerDDMMAAAA(const QByteArray &campo)
{
    if (Aparar(campo).isEmpty())
        return {};
    const int dia = LerInteiro(campo.mid(0, 2));
    const int mes = LerInteiro(campo.mid(2, 2));
    const int ano = LerInteiro(campo.mid(4, 4));
    if (dia == 0 && mes == 0)
        return {};
    const QDate data(ano, mes, dia);
    if (!data.isValid() || campo.size() != 8)
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(QString::fromLatin1(campo)));
    return data;
}

} // namespace rkCnab
