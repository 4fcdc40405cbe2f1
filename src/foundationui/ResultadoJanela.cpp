/*
 * Reads the string list that a domain operation returns as "name=value" lines and turns a failure
 * into a dialog. valor finds a key, and falhou and mensagemErro judge the list from it. ok,
 * executar and mostrarAlerta show the message through Dialogs and answer whether the caller may go
 * on.
 */
#include "ResultadoJanela.h"

#include "Dialogs.h"
#include "KxParams.h"

#include <optional>

namespace ResultadoJanela {

namespace {

// The value of the first "nome=" line; nullopt when there is none.
std::optional<QString> valor(const QStringList &resultado, QLatin1StringView nome)
{
    // The size test keeps at() in range. The key is matched ignoring case, so "MSG_ERRO=x" gives
    // "x" and "msg_erro=" gives an empty string, while a bare "msg_erro" matches nothing.
    for (const QString &linha : resultado)
        if (linha.size() > nome.size() && linha.at(nome.size()) == QLatin1Char('=')
            && linha.startsWith(nome, Qt::CaseInsensitive))
            return linha.mid(nome.size() + 1);
    return std::nullopt;
}

void mostrar(const QString &texto, Caixa caixa)
{
    // A failure without a text is not shown as an empty box.
    if (texto.trimmed().isEmpty())
        return;
    if (caixa == Caixa::Erro)
        Dialogs::error(texto);
    else
        Dialogs::warning(texto);
}

} // namespace

bool falhou(const QStringList &resultado)
{
    // An "id_erro" line alone counts as a failure even with a blank message; ok then answers false
    // without showing any box.
    return valor(resultado, QLatin1StringView("id_erro")).has_value()
           || !mensagemErro(resultado).trimmed().isEmpty();
}

QString mensagemErro(const QStringList &resultado)
{
    return valor(resultado, QLatin1StringView("msg_erro")).value_or(QString());
}

bool ok(const QStringList &resultado, Caixa caixa)
{
    if (!falhou(resultado))
        return true;
    mostrar(mensagemErro(resultado), caixa);
    return false;
}

bool executar(const std::function<QStringList()> &operacao, Caixa caixa)
{
    QStringList resultado;
    // Only EKxParams is caught here; any other exception from the operation reaches the caller.
    try {
        resultado = operacao();
    } catch (const EKxParams &e) {
        mostrar(e.message(), caixa);
        return false;
    }
    return ok(resultado, caixa);
}

bool mostrarAlerta(const QStringList &resultado)
{
    const QString alerta = valor(resultado, QLatin1StringView("alerta")).value_or(QString());
    if (alerta.trimmed().isEmpty())
        return false;
    Dialogs::information(alerta);
    return true;
}

} // namespace ResultadoJanela
