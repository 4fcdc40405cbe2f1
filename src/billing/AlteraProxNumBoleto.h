#pragma once

// "Alterar prox. número de boleto": moves the generator that numbers the charges
// forward so that the next charge gets a chosen number. Numbers only go up.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDadosSeguranca;

class TFormAlteraProxNumBoleto : public QDialog
{
    Q_OBJECT

public:
    // The change is audited as usuario; without one, as the session's user.
    explicit TFormAlteraProxNumBoleto(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // The number the next charge would get anyway; read when the window is shown.
    qint64 minimo() const { return m_minimo; }
    qint64 escolhido() const { return m_escolhido; }

    QLineEdit *EdProxNumero;
    QPushButton *BTMais, *BTMenos, *BTAlterar, *BTCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void lerGerador();
    void mostrar(qint64 numero);
    void BTMaisClick();
    void BTMenosClick();
    void EdProxNumeroChange(const QString &texto);
    void BTAlterarClick();

    TDadosSeguranca *m_usuario;
    qint64 m_minimo = 1;
    qint64 m_escolhido = 1;
};
