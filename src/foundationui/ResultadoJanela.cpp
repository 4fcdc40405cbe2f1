#include "ResultadoJanela.h"

#include "Dialogs.h"

namespace ResultadoJanela {

namespace {

// The value of the first "nome=" line; null when there is none.
QString valor(const QStringList &resultado, QLatin1StringView nome)
{
    for (const QString &linha : resultado)
        if (linha.size() > nome.size() && linha.at(nome.size()) == QLatin1Char('=')
            && linha.startsWith(nome, Qt::CaseInsensitive))
            return linha.mid(nome.size() + 1);
    return QString();
}

} // namespace

bool falhou(const QStringList &resultado)
{
    return !valor(resultado, QLatin1StringView("id_erro")).isNull()
           || !mensagemErro(resultado).trimmed().isEmpty();
}

QString mensagemErro(const QStringList &resultado)
{
    return valor(resultado, QLatin1StringView("msg_erro"));
}

bool ok(const QStringList &resultado, Caixa caixa)
{
    if (!falhou(resultado))
        return true;
    // A failure without a text is not shown as an empty box.
    const QString texto = mensagemErro(resultado);
    if (!texto.trimmed().isEmpty()) {
        if (caixa == Caixa::Erro)
            Dialogs::error(texto);
        else
            Dialogs::warning(texto);
    }
    return false;
}

bool mostrarAlerta(const QStringList &resultado)
{
    const QString alerta = valor(resultado, QLatin1StringView("alerta"));
    if (alerta.trimmed().isEmpty())
        return false;
    Dialogs::information(alerta);
    return true;
}

} // namespace ResultadoJanela
