#include "rkDuploDigito.h"

#include "rkCobranca.h"

namespace rkDuploDigito {

QByteArray DuploDigito(const QByteArray &texto)
{
    int d1 = rkCobranca::Modulo10(texto).toInt();
    // d1 weighs 2, so raising it moves the remainder off 1: the second pass ends it.
    for (;;) {
        const int resto = rkCobranca::Modulo11(texto + QByteArray::number(d1), 7, true).toInt();
        if (resto != 1)
            return QByteArray::number(d1) + QByteArray::number(resto == 0 ? 0 : 11 - resto);
        d1 = (d1 + 1) % 10;
    }
}

} // namespace rkDuploDigito
