/*
 * Splits the gap between the paid and original amounts into additions or discount by the entry's
 * sign, and renders it as fixed-width text and a colour.
 */
#include "ResumoLiquidacao.h"

#include "KxUteis.h"

ResumoLiquidacao::ResumoLiquidacao(Currency original_, Currency pago_, int sinal_)
    : original(original_), pago(pago_), sinal(sinal_)
{
    const Currency diferenca = pago - original;
    // For an income (+1) paying 110 on 100, the difference 10 is an addition; for an expense (-1)
    // paying -110 on -100, -10 is one too. A zero difference lands in desconto, and the other
    // field keeps its default.
    const bool acrescimo = sinal > 0 ? diferenca > Currency() : diferenca < Currency();
    (acrescimo ? acrescimos : desconto) = diferenca;
}

QString ResumoLiquidacao::texto(const QString &vencimento) const
{
    const auto linha = [](const QString &rotulo, int largura, const QString &valor, int larguraValor) {
        return rotulo.leftJustified(largura, QLatin1Char(' ')) + valor.rightJustified(larguraValor, QLatin1Char(' '));
    };
    const auto absoluto = [](Currency v) { return KxUteis::CurrencyToText(v.abs()); };
    QStringList linhas;
    // Every line pads to 27 characters, the width of the dashed rule; amounts show unsigned, with
    // "+" on the side that matches the entry's sign.
    linhas << QString() << linha(QStringLiteral("Vencimento:"), 12, vencimento, 15) << QString()
           << linha(QStringLiteral("Valor Original"), 14, KxUteis::CurrencyToText(original), 13)
           << linha(QStringLiteral("Acréscimos "), 14,
                    (sinal > 0 ? QStringLiteral("+") : QString()) + absoluto(acrescimos), 13)
           << linha(QStringLiteral("Desconto "), 12, (sinal < 0 ? QStringLiteral("+") : QString()) + absoluto(desconto),
                    15)
           << QString() << QStringLiteral("--------").leftJustified(27, QLatin1Char(' ')) << QString()
           << linha(QStringLiteral("(=)Pago"), 14, KxUteis::CurrencyToText(pago), 13);
    return linhas.join(QLatin1Char('\n'));
}

QColor ResumoLiquidacao::cor() const
{
    const Currency a = pago.abs();
    const Currency b = original.abs();
    if (a > b)
        return QColor(0, 0, 128);
    if (a < b)
        return QColor(128, 0, 0);
    return QColor(Qt::black);
}

QString ResumoLiquidacao::comSinal(const QString &texto, int sinal)
{
    QString semSinal = texto;
    // Every minus goes: "-12,50" gives "12,50" for +1 and "-12,50" for -1.
    semSinal.remove(QLatin1Char('-'));
    return sinal < 0 ? QStringLiteral("-") + semSinal : semSinal;
}
