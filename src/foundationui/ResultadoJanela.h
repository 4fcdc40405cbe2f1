#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// How a window reads the result list of a domain operation: on failure the list
// holds "id_erro" and "msg_erro", on success "id_retorno" and "alerta". ok() is
// the one place a window shows the failure to the clerk, through the dialog layer.
namespace ResultadoJanela {

enum class Caixa { Aviso, Erro };

// Whether the operation failed: an "id_erro" line, or a "msg_erro" that is not blank.
bool falhou(const QStringList &resultado);
// The "msg_erro" of the list; empty on success.
QString mensagemErro(const QStringList &resultado);

// True on success. On failure shows the "msg_erro" in a warning box (an error
// box with Caixa::Erro) and answers false.
bool ok(const QStringList &resultado, Caixa caixa = Caixa::Aviso);

// As ok, for an operation whose parameters are checked first: the missing-fields
// message that TKxParams::CheckParams raises is shown as a failure's would be.
bool executar(const std::function<QStringList()> &operacao, Caixa caixa = Caixa::Aviso);

// Shows the "alerta" of a successful result, when it has one, as information;
// answers whether it did.
bool mostrarAlerta(const QStringList &resultado);

} // namespace ResultadoJanela
