/*
 * Fills the dialog layer with the program's own windows. Text and number requests open a modal
 * TFormInputBox over the active window, the date request opens a TFormSelData3, and period, month
 * and year go to the shared TFormDateEx. The local windows return nullopt unless accepted, and
 * instalar() hands a single static instance to Dialogs::install.
 */
#include "DialogosJanelas.h"

#include "InputBox_Ex.h"
#include "SelDate3.h"
#include "dataEx.h"

#include <QApplication>

std::optional<QString> DialogosJanelas::input(const QString &caption, const QString &prompt,
                                              const QString &initial)
{
    // A plain text request: no masking and, with an empty accepted set, no filter on the
    // characters.
    return inputText(caption, prompt, initial, false, QString());
}

std::optional<QDate> DialogosJanelas::date(const QString &caption, const QDate &initial)
{
    TFormSelData3 janela(QApplication::activeWindow());
    // An empty caption keeps the window's own title.
    if (!caption.isEmpty())
        janela.setWindowTitle(caption);
    janela.mostrarData(initial);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.dataSelecionada();
}

std::optional<QString> DialogosJanelas::inputText(const QString &caption, const QString &prompt,
                                                  const QString &initial, bool password,
                                                  const QString &accepted)
{
    TFormInputBox janela(QApplication::activeWindow());
    janela.prepararTexto(caption, prompt, initial, password, accepted);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.texto();
}

std::optional<int> DialogosJanelas::number(const QString &caption, const QString &prompt,
                                           int value, int maximum, int minimum)
{
    TFormInputBox janela(QApplication::activeWindow());
    janela.prepararNumero(caption, prompt, value, maximum, minimum);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.numero();
}

std::optional<Dialogs::Period> DialogosJanelas::period(const QString &title)
{
    return TFormDateEx::instancia().pedirPeriodo(title);
}

std::optional<QDate> DialogosJanelas::month(const QString &title, const QDate &initial)
{
    return TFormDateEx::instancia().pedirData(title, true, initial);
}

std::optional<int> DialogosJanelas::year(const QString &title, int initial)
{
    return TFormDateEx::instancia().pedirAno(title, initial);
}

void DialogosJanelas::instalar()
{
    // A function-local static, so repeated calls install the same object and it lives to the end
    // of the run.
    static DialogosJanelas dialogos;
    Dialogs::install(&dialogos);
}
