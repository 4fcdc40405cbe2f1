#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

// The row at the foot of the common dialogs: OK (the default button, so Enter
// presses it) and cancel at the right, bound to accept and reject.
struct LinhaBotoes
{
    QPushButton *ok = nullptr;
    QPushButton *cancelar = nullptr;

    static LinhaBotoes criar(QDialog *janela, QBoxLayout *layout, const QString &textoOk,
                             const QString &textoCancelar);
};
