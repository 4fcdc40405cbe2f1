#include "CheckDoc.h"

#include <array>
#include <span>
#include <utility>

namespace {

// The digits of a number written either as bare digits or in the punctuated form
// of the mask ('#' a digit, any other character itself); empty when the text is
// neither or holds a non-digit.
QList<int> digitos(const QString &texto, QLatin1StringView mascara)
{
    const qsizetype quantos = mascara.count(QLatin1Char('#'));
    QString numero;
    if (texto.size() == mascara.size()) {
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (mascara.at(i) == QLatin1Char('#'))
                numero.append(texto.at(i));
            else if (texto.at(i) != mascara.at(i))
                return {};
        }
    } else if (texto.size() == quantos) {
        numero = texto;
    } else {
        return {};
    }

    QList<int> resultado;
    resultado.reserve(quantos);
    for (const QChar c : std::as_const(numero)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        resultado.append(c.unicode() - '0');
    }
    return resultado;
}

// Modulo 11 over the first weights.size() digits: 0 for a remainder of 0 or 1.
int digitoVerificador(const QList<int> &numero, std::span<const int> pesos)
{
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += numero.at(qsizetype(i)) * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool cpfConfere(const QString &texto)
{
    const QList<int> d = digitos(texto, QLatin1StringView("###.###.###-##"));
    if (d.size() != 11)
        return false;
    static constexpr std::array pesos1{10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array pesos2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoVerificador(d, pesos1) == d.at(9) && digitoVerificador(d, pesos2) == d.at(10);
}

bool cnpjConfere(const QString &texto)
{
    const QList<int> d = digitos(texto, QLatin1StringView("##.###.###/####-##"));
    if (d.size() != 14)
        return false;
    static constexpr std::array pesos1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array pesos2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitoVerificador(d, pesos1) == d.at(12) && digitoVerificador(d, pesos2) == d.at(13);
}

} // namespace

TCheckDoc::TCheckDoc(QObject *owner)
    : QObject(owner)
{
}

void TCheckDoc::setInput(const QString &input)
{
    m_input = input;
    m_result = valido(input, m_mode);
}

bool TCheckDoc::valido(const QString &numero, TMode mode)
{
    return mode == moCGC ? cnpjConfere(numero) : cpfConfere(numero);
}
