#pragma once

// "Enviar boletos por e-mail": announces the slips of the checked charges to
// their customers. Each message carries the charge's second-copy address (and,
// when the text asks, the customer's portal login and password); the user keeps
// ten message pages and sends the one shown. Messages go into the e-mail queue
// (made by EnvioBoletos from the stored rows) and the companion program is
// started to send them.

#include "CobrancaClass.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TFormEnviarBoletos : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Paginas = 10;
    using Marcadas = std::function<QList<_TDado>()>;

    // marcadas answers the checked charges at the moment of each sending; only
    // their ids are taken.
    explicit TFormEnviarBoletos(Marcadas marcadas, QWidget *parent = nullptr);

    // "Enviar": queues one message per checked charge whose customer has an
    // e-mail stored; in somenteDados it only closes with OK.
    void Button2Click();

    // For another window's own message (a report): the address typed, the blind
    // copy, the page's text and subject; confirmado when closed through "Enviar".
    struct DadosEnvio
    {
        QString endereco, copia, texto, assunto;
        bool confirmado = false;
    };
    static DadosEnvio obterDadosEnvio(QWidget *parent = nullptr);
    bool somenteDados = false;

    QLineEdit *EdRemetente, *EdEmailRemetente, *Edit1, *EDCCO;
    QTabWidget *cbCarta;
    QList<QLineEdit *> EdTitulo;
    QList<QPlainTextEdit *> MemoCarta;
    QList<QComboBox *> ComboBox;
    QToolButton *ToolButton2, *ToolButton3, *ToolButton4;

protected:
    void done(int resultado) override;

private:
    void lerRemetente();

    Marcadas m_marcadas;
};
