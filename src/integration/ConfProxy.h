#pragma once

// "Proxy": the proxy server every HTTP transfer goes through, kept in the settings
// and in the companion program's "deruvuzova.ini".

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormConfProxy : public QDialog
{
    Q_OBJECT

public:
    explicit TFormConfProxy(QWidget *parent = nullptr);

    void salvarClick();

    QLineEdit *edServidor, *edPorta, *edUsuario, *edSenha;
    QPushButton *btSalvar, *btFechar;
};
