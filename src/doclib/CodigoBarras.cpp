#include "CodigoBarras.h"

#include "Errors.h"
#include "rkCobranca.h"

#include <algorithm>

namespace {

bool soDigitos(const QByteArray &texto)
{
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray zeros(qint64 numero, int largura)
{
    return QByteArray::number(numero).rightJustified(largura, '0');
}

// One field of the line: the digits, their modulo-10 digit, a point after the fifth.
QByteArray campoLinha(const QByteArray &digitos)
{
    const QByteArray campo = digitos + rkCobranca::Modulo10(digitos);
    return campo.left(5) + '.' + campo.mid(5);
}

} // namespace

namespace CodigoBarras {

int FatorVencimento(const QDate &vencimento)
{
    static const QDate base(1997, 10, 7);
    if (!vencimento.isValid() || vencimento < base)
        return 0;
    const qint64 dias = base.daysTo(vencimento);
    if (dias <= 9999)
        return int(dias);
    return int(1000 + (dias - 10000) % 9000);
}

char DigitoGeral(const QByteArray &semDigito)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = semDigito.size() - 1; i >= 0; --i) {
        const char c = semDigito[i];
        soma += (c >= '0' && c <= '9' ? c - '0' : 0) * peso;
        peso = peso < 9 ? peso + 1 : 2;
    }
    const int digito = 11 - soma % 11;
    return digito == 0 || digito > 9 ? '1' : char('0' + digito);
}

QByteArray Montar(const QByteArray &banco, const QDate &vencimento, Currency valor,
                  const QByteArray &campoLivre)
{
    if (banco.size() != 3 || !soDigitos(banco))
        throw KxError(QStringLiteral("Código do banco inválido para o código de barras: \"%1\".")
                          .arg(QString::fromLatin1(banco)));
    if (campoLivre.size() != 25 || !soDigitos(campoLivre))
        throw KxError(QStringLiteral("O campo livre do código de barras do banco %1 deve ter 25 "
                                     "dígitos e tem \"%2\". Verifique a conta bancária.")
                          .arg(QString::fromLatin1(banco), QString::fromLatin1(campoLivre)));
    const qint64 centavos = valor.toCents();
    if (centavos < 0 || centavos > 9999999999LL)
        throw KxError(QStringLiteral("Valor fora do limite do código de barras: %1.")
                          .arg(valor.toDecimalText(2)));
    const QByteArray semDigito =
        banco + '9' + zeros(FatorVencimento(vencimento), 4) + zeros(centavos, 10) + campoLivre;
    return semDigito.left(4) + DigitoGeral(semDigito) + semDigito.mid(4);
}

bool Valido(const QByteArray &codigo)
{
    return codigo.size() == 44 && soDigitos(codigo)
           && DigitoGeral(codigo.left(4) + codigo.mid(5)) == codigo[4];
}

QByteArray LinhaDigitavel(const QByteArray &codigo)
{
    if (!Valido(codigo))
        return {};
    const QByteArray livre = codigo.mid(19);
    return campoLinha(codigo.left(4) + livre.left(5)) + ' ' + campoLinha(livre.mid(5, 10)) + ' '
           + campoLinha(livre.mid(15, 10)) + ' ' + codigo[4] + ' ' + codigo.mid(5, 14);
}

} // namespace CodigoBarras
