#pragma once

// "Tipo de cadastro de cliente": how the user registers customers (by hand, from
// a CNAB remittance file, from a CSV file); the chosen window opens next.

#include <QDialog>

class QPushButton;
class QRadioButton;

class TFormSelTipoCadSac : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelTipoCadSac(QWidget *parent = nullptr);

    // "&Próximo >>": opens the chosen window modally, then closes.
    void BtProximoClick();

    QRadioButton *Manual = nullptr, *Cnab = nullptr, *Csv = nullptr;
    QPushButton *BtProximo = nullptr;
};
