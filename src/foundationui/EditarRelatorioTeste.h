#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Edits one row of the report-comparison tests: report, parameters and the
// current and old MD5 of its output.
class TFormEditarRelatorioTeste : public QDialog
{
    Q_OBJECT

public:
    // Shows the four values for editing and writes the fields back into them, on
    // cancel too. True when "Gravar" was pressed.
    static bool editarTeste(QString &relatorio, QString &parametros, QString &md5Atual,
                            QString &md5Antigo);
    // The same with the test's file name (without ".xml") first.
    static bool editarTeste(QString &arquivo, QString &relatorio, QString &parametros, QString &md5Atual,
                            QString &md5Antigo);

    explicit TFormEditarRelatorioTeste(QWidget *parent = nullptr);

    QLineEdit *EdArquivo = nullptr;
    QLineEdit *EdRelatorio = nullptr;
    QLineEdit *EdParametros = nullptr;
    QLineEdit *EdMd5Atual = nullptr;
    QLineEdit *EdMd5antigo = nullptr;
    QPushButton *BtGravar = nullptr;
    QPushButton *BtCancelar = nullptr;
};
