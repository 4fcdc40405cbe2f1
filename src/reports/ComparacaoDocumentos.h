#pragma once

// The differences between a report test's stored document and its new one, shown
// in a window of ours. The differences come from the system's "diff" (diffutils),
// as a unified listing: "-" lines only in the stored document, "+" lines only in
// the new one.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFormComparacaoDocumentos : public QDialog
{
    Q_OBJECT

public:
    struct Resultado
    {
        bool ok = false;     // false when the comparison could not run
        bool iguais = false; // the documents are alike
        QString texto;       // the listing of differences, or why it failed
    };
    // Compares the two files (stored first).
    static Resultado comparar(const QString &antigo, const QString &novo);

    TFormComparacaoDocumentos(const QString &antigo, const QString &novo, const Resultado &resultado,
                              QWidget *parent = nullptr);

    QPlainTextEdit *mmDiferencas = nullptr;
    QPushButton *btFechar = nullptr;
};
