#pragma once

// The default notice "Notificar Inadimplência": one letter per customer who owes
// any open charge among the checked ones, from the model serving "Carta de
// Inadimplência", and, when asked, one occurrence per checked charge.

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDadosSeguranca;

// A checked row of the main window's charges list, as the notice needs it.
struct CobrancaMarcada
{
    int idRecebimento = 0;
    QString idSacado;
    QString nomeSacado;
};

class TFormNotificarInadiplencia : public QDialog
{
    Q_OBJECT

public:
    TFormNotificarInadiplencia(const QList<CobrancaMarcada> &marcadas, QWidget *parent = nullptr,
                               TDadosSeguranca *usuario = nullptr);

    void carregarModelo();
    // "&Imprimir": the letters, the audit line and the occurrences.
    void imprimir();

    QTabWidget *PageControl1;
    QPlainTextEdit *MemoCarta;
    QLineEdit *Edit1, *EdVarExtrato;
    QCheckBox *CxFrenteVerso, *ChBoxOcorrencia, *cbxMostrarPendente;
    QRadioButton *A4, *Oficio;
    QPushButton *Button1, *Button2, *EdEditar;

private:
    QList<CobrancaMarcada> m_marcadas;
    TDadosSeguranca *m_usuario;
};
