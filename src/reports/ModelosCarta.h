#pragma once

// The rules of the letter-model windows that run without widgets: the
// applications a model can serve with the variables each offers, importing a
// text as a model, and the unknown variables of a model asked at print time.

#include <QString>
#include <QStringList>

class TModeloTexto;

namespace ModelosCarta {

// The applications offered by the editor, "Nenhum" last.
const QStringList &aplicacoes();
// The name=value lines the editor adds for the application (none checked: the
// notifications' list).
QStringList variaveisAplicacao(const QString &aplicacao);

// A user model made of the text (and the file's content, when it exists) in hex
// form; without a name it is named after the file. A given name is also linked as
// application. Answers the model's id, 0 when there was nothing to import.
int importarModelo(TModeloTexto &modelos, const QString &arquivo, const QString &texto, const QString &nome);
// The old default-notice text of setting "inadiplencia"/"carta" becomes the
// model "Carta de Inadimplência"; the setting is then emptied.
void migrarCartaInadimplencia(TModeloTexto &modelos);

// The names between pairs of % signs that are not among the known variables
// (name=value lines), once each without regard to case; a name with a blank at
// either end is not a variable.
QStringList variaveisDesconhecidas(const QString &texto, const QStringList &conhecidas);
// The placeholders still in a merged text that name a variable the program fills
// in its letters (the given name=value lines and those the applications offer):
// a reader would get them as typed. Once each, in text order.
QStringList variaveisSemValor(const QString &texto, const QStringList &variaveis);

} // namespace ModelosCarta
