#pragma once

// The table of monthly monetary-correction index values that the late-payment
// computation applies. The grid is the only working copy: the stored table is
// replaced as a whole on confirmation.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

class TFormCorrecaoMonetaria : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCorrecaoMonetaria(QWidget *parent = nullptr);

    void FormShow();
    void BtAtualizarClick();
    void BtConfirmarClick();
    // Normalises a row: year 1900-2500, month 1-12, value as a number.
    void atualizarLinha(int linha);
    void StringGrid1SelectCell(int linha);

    QTableWidget *StringGrid1;
    QComboBox *CbIndice;
    QCheckBox *ChAtualizarInternet;
    QPushButton *BtAtualizar;
    QPushButton *BtConfirmar;
    QPushButton *BtCancelar;

private:
    void limparTabela();
    void carregarTabela();
    void importarTabela();
    void escrever(int linha, int coluna, const QString &texto);
    QString texto(int linha, int coluna) const;
};
