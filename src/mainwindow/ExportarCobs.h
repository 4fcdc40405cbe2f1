#pragma once

// "Exportar cobranças": the choice of the layout and of the file the marked
// charges are exported to. The choices are kept between openings.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormExportarCobs : public QDialog
{
    Q_OBJECT

public:
    explicit TFormExportarCobs(QWidget *parent = nullptr);

    // The choices after "&Gerar": the layout's folder name and the file to write
    // (a free name beside the one typed when that exists).
    QString layout;
    QString arquivo;

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    void Button1Click();
    void Button3Click();

    void done(int resultado) override;
};
