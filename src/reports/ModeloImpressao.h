#pragma once

// The letter printing window "Modelo de Impressão": a model, a kind (one letter
// per chosen customer, or one single document) and the paper; prints through the
// document library.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormModelo : public QDialog
{
    Q_OBJECT

public:
    // The customer picker with check boxes the program installs: answers the
    // chosen ids as "7,9" (empty when none). The customer windows live above this
    // folder.
    using EscolherClientes = std::function<QString(QWidget *pai, const QString &marcados)>;
    static void instalarEscolhaClientes(EscolherClientes escolher);

    explicit TFormModelo(QWidget *parent = nullptr);

    // The model chosen (number, name, kind 0 user / 1 default); used by tests.
    void escolherModelo(int id, const QString &nome, int tipo);
    void selecionarModelo();
    void selecionarClientes();
    void imprimir();

    QPushButton *btSelecionarModelo;
    QLabel *lbModelo;
    QRadioButton *rbCarta, *rbDocumento;
    QPushButton *btClientes;
    QTabWidget *PageControl1;
    QRadioButton *rbA4, *rbOficio;
    QCheckBox *cbVerso;
    QPushButton *btImprimir, *btFechar;

    QString clientes() const { return m_clientes; }

protected:
    void done(int resultado) override;

private:
    int m_idModelo = 0;
    int m_tipoModelo = 0;
    QString m_clientes;
};
