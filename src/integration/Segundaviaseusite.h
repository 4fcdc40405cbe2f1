#pragma once

// "Como meus clientes podem acessar 2. via ?": the script snippets that put the
// online service's login box and slip list on the company's own web site, the
// site addresses, the security key for the administrator and the code that serves
// as the customers' login.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormSegundaviaseusite : public QDialog
{
    Q_OBJECT

public:
    static inline const QString PerguntaTipoCodigo =
        QStringLiteral("Isto poderá alterar as senhas dos seus clientes. Deseja continuar?");

    explicit TFormSegundaviaseusite(QWidget *parent = nullptr);

    // Keeps the addresses and, when confirmed, the new login code.
    void done(int resultado) override;

    QTabWidget *PageControl1;
    QPlainTextEdit *mmScriptLogin, *mmScriptBoletos;
    QLineEdit *edSite, *edLink;
    QLabel *lbChave;
    QPushButton *btVer, *btFechar;
    QRadioButton *rbTipo[3];

private:
    void tipoEscolhido(int indice);

    QButtonGroup *m_tipos;
    QString m_chave;
    int m_tipoLembrado = 0;
    bool m_confirmado = false;
};
