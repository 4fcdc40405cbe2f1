#pragma once

// The companion's e-mail settings: sender and mail server, in "deruvuzova.ini".

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

class JanelaConfigEmails : public QDialog
{
    Q_OBJECT
public:
    explicit JanelaConfigEmails(QWidget *parent = nullptr);

    QLineEdit *remetente, *email, *servidor, *usuario, *senha;
    QSpinBox *porta;
    QComboBox *seguranca;

    // Saves and closes; a sender address without "@" is refused with a message.
    void salvar();
};
