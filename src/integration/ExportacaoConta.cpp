#include "ExportacaoConta.h"

#include "Clock.h"
#include "KxUteisTexto.h"
#include "kxxml.h"

#include <QRegularExpression>

namespace ExportacaoConta {

Dados normalizar(Dados d)
{
    for (QString *texto : {&d.banco, &d.nomeBanco, &d.agencia, &d.campoExtra, &d.cedente, &d.conta})
        *texto = texto->trimmed();
    d.carteira = KxUteis::OnlyAlphanumeric(d.carteira.trimmed());
    return d;
}

QString nossoNumeroExemplo(const Dados &d)
{
    return d.banco == QLatin1String("756") && d.usarFaixa ? QStringLiteral("1234567") : QStringLiteral("12345678");
}

QStringList numeroEDigito(const QString &texto)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return {texto, QString()};
    return {texto.left(traco), texto.mid(traco + 1, traco + 1)};
}

QStringList linhasLayout(const Dados &d)
{
    const QStringList conta = numeroEDigito(d.conta);
    const QStringList agencia = numeroEDigito(d.agencia);
    return {QStringLiteral("[layout]"),
            d.banco + d.nomeBanco + d.carteira + QStringLiteral(".ini"),
            QStringLiteral("banco=") + d.banco,
            QStringLiteral("carteira=") + d.carteira,
            QStringLiteral("agencia=") + agencia.at(0),
            QStringLiteral("digitoagencia=") + agencia.at(1),
            QStringLiteral("conta=") + conta.at(0),
            QStringLiteral("digitoconta=") + conta.at(1),
            QStringLiteral("campoextra=") + d.campoExtra,
            QStringLiteral("cedente=") + d.cedente,
            QStringLiteral("nossonumero=") + nossoNumeroExemplo(d)};
}

QString nomeArquivo(const Dados &d)
{
    static const QRegularExpression brancos(QStringLiteral("\\s"));
    return QString(d.banco + d.nomeBanco + d.carteira).remove(brancos);
}

QString xmlExemplo(const Dados &d)
{
    const QStringList conta = numeroEDigito(d.conta);
    const QStringList agencia = numeroEDigito(d.agencia);
    kxxml::Nova(19, 1, QString());
    kxxml::AdicionarBoleto(TKxBoleto::deTextos(
        {d.banco, conta.at(0), conta.at(1), d.cedente, agencia.at(0), agencia.at(1), QStringLiteral("100"),
         d.campoExtra, d.carteira, nossoNumeroExemplo(d), QStringLiteral("Teste"), QStringLiteral("23/07/2008"),
         QStringLiteral("20/07/2008"), QStringLiteral("Teste"), QStringLiteral("00000000000"), QStringLiteral("Teste"),
         QStringLiteral("Juros, multa..."), QString(), QString(), QString()}));
    kxxml::Adicionar();
    const QString data = QStringLiteral("<dataprocessamento>") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral("</dataprocessamento>");
    QStringList linhas = kxxml::ObterXML().split(QLatin1Char('\n'));
    linhas.removeIf([&data](const QString &linha) { return linha.trimmed() == data; });
    return linhas.join(QLatin1Char('\n'));
}

} // namespace ExportacaoConta
