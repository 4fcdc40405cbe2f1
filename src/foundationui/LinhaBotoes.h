#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The row of buttons at the foot of a window, at the right:
// - okCancelar: "&OK" (the default button, so Enter presses it) bound to accept,
//   "&Cancelar" bound to reject; criar does the same with other captions.
// - salvarFechar: "&Salvar" calls the window's save, "&Fechar" rejects. Neither
//   is a default button: Enter in a field of a form must not save it half filled.
// Further buttons or boxes go at the left of the row with adicionarAEsquerda.
struct LinhaBotoes
{
    QPushButton *ok = nullptr;       // OK / Salvar
    QPushButton *cancelar = nullptr; // Cancelar / Fechar
    QHBoxLayout *linha = nullptr;

    static LinhaBotoes criar(QDialog *janela, QBoxLayout *layout, const QString &textoOk,
                             const QString &textoCancelar);
    static LinhaBotoes okCancelar(QDialog *janela, QBoxLayout *layout);
    // Without salvar the window connects ok itself.
    static LinhaBotoes salvarFechar(QDialog *janela, QBoxLayout *layout,
                                    const std::function<void()> &salvar = {});

    // Puts a widget before the stretch, after those already put there.
    void adicionarAEsquerda(QWidget *widget) const;
    // Puts a button just before ok (an "Excluir" beside "Salvar").
    void adicionarAntes(QWidget *widget) const;
};
