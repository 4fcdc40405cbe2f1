/*
 * Builds a customer's delinquency statement as text. A template from the global ini section first
 * takes column headings, then one line per charge with its amounts, then a total line. Amounts
 * come from TCobranca::calcularEncargos at the clock's current time and are read back by name from
 * its Name=value lines. The charges are walked on a second TCobranca, because calcularEncargos
 * opens its statement on the object it is called on. The result is Name=value lines with escaped
 * values.
 */
#include "CobrancaClass.h"

#include "Clock.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString direita(const QString &texto, int largura)
{
    // Every heading and amount is padded with spaces to its column's width, so headings and rows
    // line up.
    return KxUteis::PadText(texto, largura, false, QLatin1Char(' '));
}

QString dinheiro(Currency valor, int largura)
{
    return direita(KxUteis::CurrencyToText(valor), largura);
}

QString semUltimaVirgula(QString texto)
{
    // Drops the separator the loop leaves after the last item. An empty list stays empty.
    if (texto.endsWith(QStringLiteral(", ")))
        texto.chop(2);
    return texto;
}

} // namespace

QStringList TCobranca::extratoInadimplencia(int idSacado)
{
    const QString secao = QStringLiteral("inadiplencia");
    const bool pendentes = KxUteis::ToBool(Principal::lerIniGlobal(secao, QStringLiteral("Pendentes")));
    const QString modelo = Principal::lerIniGlobal(secao, QStringLiteral("Reg"));
    // No setting means no indent; a setting that is not a number is refused.
    const QString espacoTexto = Principal::lerIniGlobal(secao, QStringLiteral("ExtratoEspaco")).trimmed();
    const int espaco = espacoTexto.isEmpty() ? 0 : Conversion::toInt(espacoTexto);

    // Headings use the same placeholders and widths as the row fields below, so each sits over its
    // column.
    const QList<QPair<const char *, QString>> titulos = {
        {"%id_cobranca%", direita(QStringLiteral("CÓDIGO"), 6)},
        {"%vencimento%", direita(QStringLiteral("VENCIMENTO"), 12)},
        {"%valor%", direita(QStringLiteral("ORIGINAL"), 12)},
        {"%multa%", direita(QStringLiteral("MULTA"), 8)},
        {"%juros%", direita(QStringLiteral("JUROS"), 8)},
        {"%atualizacao%", direita(QStringLiteral("ATUALIZ."), 10)},
        {"%honorarios%", direita(QStringLiteral("HONOR"), 8)},
        {"%valor_atualizado%", direita(QStringLiteral("TOTAL"), 12)}};
    QString extrato = modelo;
    for (const auto &t : titulos)
        extrato = KxUteis::ReplaceAll(extrato, QLatin1String(t.first), t.second);
    extrato += Crlf + QString(80, QLatin1Char('-'));

    Currency total;
    QString vencimentos, cobrancas;
    TCobranca lista(conexao());
    lista.listarCobrancasSacado(idSacado, pendentes ? 1 : 2);
    for (; !lista.Eof(); lista.Next()) {
        const int id = lista.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
        const QDate vencimento = lista.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
        const Currency emitido = lista.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
        // Each charge runs its own statement here, one per row, and Clock::now() is read again for
        // each charge.
        const QStringList encargos = calcularEncargos(id, Clock::now());
        auto encargo = [&](const char *nome) {
            return KxUteis::ToCurrency(Principal::valorDaLista(QLatin1String(nome), encargos));
        };
        const Currency multa = encargo("Multa"), juros = encargo("Juros"),
                       atualizacao = encargo("Atualizacao"), honorarios = encargo("Honorarios");
        // The total owed adds the late amounts to the issued value. The discount is not
        // subtracted.
        const Currency atualizado = emitido + multa + juros + honorarios + atualizacao;
        // Each row starts with espaco spaces of indent and uses the template lowercased, so
        // placeholders typed in any case match the lowercase keys below.
        QString linha = KxUteis::FixedField(QString(), espaco, true, QLatin1Char(' '))
                        + KxUteis::LowerCaseLatin(modelo);
        const QList<QPair<const char *, QString>> campos = {
            {"%id_cobranca%", direita(QString::number(id), 6)},
            {"%vencimento%", direita(vencimento.toString(QStringLiteral("dd/MM/yy")), 12)},
            {"%valor%", KxUteis::FixedField(KxUteis::CurrencyToText(emitido), 12, false, QLatin1Char(' '))},
            {"%multa%", dinheiro(multa, 8)},
            {"%juros%", dinheiro(juros, 8)},
            {"%atualizacao%", dinheiro(atualizacao, 10)},
            {"%honorarios%", dinheiro(honorarios, 8)},
            {"%valor_atualizado%", KxUteis::FixedField(KxUteis::CurrencyToText(atualizado), 12, false,
                                                       QLatin1Char(' '))}};
        for (const auto &c : campos)
            linha = KxUteis::ReplaceAll(linha, QLatin1String(c.first), c.second);
        extrato += Crlf + linha;
        total += atualizado;
        cobrancas += QString::number(id) + QStringLiteral(", ");
        vencimentos += vencimento.toString(QStringLiteral("dd\\MM\\yyyy")) + QStringLiteral(", ");
    }
    // The label, 50 wide, plus the amount, 30 wide, fills the 80 columns of the dashed rules.
    extrato += Crlf + QString(80, QLatin1Char('-')) + Crlf
               + KxUteis::PadText(QStringLiteral("Total inadimplente"), 50, true, QLatin1Char(' '))
               + dinheiro(total, 30);

    // The total goes out twice, as pendencia and as extrato.total. Each value passes EscapeTokens
    // before it is joined to its name.
    const QString totalTexto = KxUteis::EscapeTokens(KxUteis::CurrencyToText(total));
    return {QStringLiteral("vencimento=") + KxUteis::EscapeTokens(semUltimaVirgula(vencimentos)),
            QStringLiteral("pendencia=") + totalTexto,
            QStringLiteral("cobranca=") + KxUteis::EscapeTokens(semUltimaVirgula(cobrancas)),
            QStringLiteral("extrato.total=") + totalTexto,
            QStringLiteral("extrato=") + KxUteis::EscapeTokens(extrato)};
}
