/*
 * Turns a layout's text values into text. A value whose hex digits, after leading spaces, begin
 * with the bytes of "{\rtf" is decoded to bytes and read in the 8-bit code page; any other value
 * stays as it is. textoPlano also reduces RTF to plain text with "\n" line breaks.
 */
#include "TextoModelo.h"

#include "KxUteisHex.h"
#include "RtfEngine.h"
#include "Win1252.h"

namespace TextoModelo {

bool ehRtfHex(const QString &valor)
{
    static const QLatin1String inicio("7B5C727466"); // "{\rtf"
    qsizetype i = 0;
    while (i < valor.size() && valor.at(i).isSpace())
        ++i;
    return QStringView(valor).mid(i, inicio.size()).compare(inicio, Qt::CaseInsensitive) == 0;
}

QString decodificar(const QString &valor)
{
    return ehRtfHex(valor) ? Win1252::toUnicode(KxUteis::HexToBytes(valor)) : valor;
}

QString textoPlano(const QString &valor)
{
    const QString rtf = decodificar(valor);
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf")))
        return rtf;
    QString plano = RtfEngine(Win1252::fromUnicode(rtf)).textoPlano();
    plano.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One final line break is removed.
    if (plano.endsWith(QLatin1Char('\n')))
        plano.chop(1);
    return plano;
}

} // namespace TextoModelo
