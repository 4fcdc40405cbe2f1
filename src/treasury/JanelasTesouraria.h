#pragma once

// What the treasury windows share.

class QComboBox;
class QEvent;
class QString;

namespace JanelasTesouraria {
// The company's active, not closed accounts, online-only ones included, by
// description with the id attached; none selected. idEmpresa 0 is the session's
// company. A failure is shown and leaves the list as far as it was filled.
void preencherContas(QComboBox *lista, int idEmpresa);

// True for a typed character that is neither a digit nor one of permitidos;
// editing keys always pass.
bool teclaRecusada(QEvent *evento, const QString &permitidos);
}
