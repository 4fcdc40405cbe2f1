#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The input box for a short text or a whole number. Callers ask through
// InputBox_Ex::pedirTexto and InputBox_Ex::pedirNumero, which go through the
// dialog layer (the program's layer shows this window).
class TFormInputBox : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInputBox(QWidget *parent = nullptr);

    // The text field: with senha typed characters show as "*"; when aceitos is not
    // empty other characters are dropped as they are typed.
    void prepararTexto(const QString &caption, const QString &prompt, const QString &texto,
                       bool senha, const QString &aceitos);
    // The spin field with the value and its limits.
    void prepararNumero(const QString &caption, const QString &prompt, int valor, int maximo,
                        int minimo);
    QString texto() const;
    // The spin field's value; the value given when the field was left blank.
    int numero() const;

    QLabel *LbPrompt = nullptr;
    QLineEdit *EdValue = nullptr;
    QSpinBox *SpValue = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void filtrar(const QString &texto);

    QString m_aceitos;
    int m_valorInicial = 0;
};

namespace InputBox_Ex {

// The field's text on OK, the cancel answer otherwise.
QString pedirTexto(const QString &caption, const QString &prompt, const QString &inicial,
                   bool senha = false, const QString &aceitos = QString(),
                   const QString &respostaCancelar = QString());
// The number on OK (the given value when the field was left blank), -1 on cancel.
int pedirNumero(const QString &caption, const QString &prompt, int valor, int maximo, int minimo);

} // namespace InputBox_Ex
