#pragma once

// "Instruções adicionais": the two texts added to the cashier instructions of
// every slip, one for ordinary charges and one for agreement installments, kept
// as settings (section "Cobranças", keys "inst1" and "inst2").

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFormInstAdicionais : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInstAdicionais(QWidget *parent = nullptr);

    // Writes both texts (escaped) and closes with OK.
    void Button1Click();

    QTabWidget *PageControl1;
    QPlainTextEdit *Memo1, *Memo2;
    QComboBox *ComboBox1, *ComboBox2;
    QPushButton *Button1, *Button2;

private:
    void inserirVariavel(QComboBox *lista, QPlainTextEdit *memo);
};
