#pragma once

// "Produtos": one product or service line of a charge's composition, chosen by
// its code or from the product list, with a complement, a quantity and a unit
// value whose product is the line's value. It writes straight into the caller's
// composition list: a new row, or the selected one when the caller edits a row.
// Under the caption "Acordo" the list is the agreement wizard's composition
// (hidden, "Descrição", "Valor", "Saldo", "Complemento") and the wizard's total is
// recomputed after each write.

#include "NovoBoletoDados.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormAddProdServ : public QDialog
{
    Q_OBJECT

public:
    // lista: the composition list written on save (columns "Código", "Descrição",
    // "Valor", "Complemento" and the hidden synchronisation mark).
    TFormAddProdServ(QTreeWidget *lista, TDadosSeguranca *usuario, QWidget *parent = nullptr);

    // Set by the caller while it edits the selected row of its list.
    bool editarLinha = false;

    // The agreement wizard's use: caption "Acordo", rows in the wizard's layout,
    // recalcular run after each write. Appends a row unless editarItemAcordo ran.
    void usarNoAcordo(std::function<void()> recalcular);
    // Rewrites the row (the wizard's selected one): only its value and complement
    // change, its description stays and no product can be chosen.
    void editarItemAcordo(const QTreeWidgetItem *linha);
    // Appends (true) or rewrites the selected row.
    bool adicionar = true;

    // Enter in the code box: the active product of that code, or the product
    // list when none is found and the window is visible.
    void Edit1KeyDown();
    void SpeedButton4Click();
    void Edit4Change();
    // Leaving the unit value: rewritten with two decimals, line value recomputed.
    void FormatNumber();
    void Button1Click();

    QLineEdit *Edit1, *Edit2, *EdComplemento, *Edit4, *Edit5, *Edit6;
    QLabel *Info;
    QToolButton *SpeedButton4;
    QPushButton *Button1, *Button2;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void preencher(const NovoBoletoDados::Produto &produto);
    void avisarTamanho();

    QTreeWidget *m_lista;
    TDadosSeguranca *m_usuario;
    NovoBoletoDados m_dados;
    QString m_codigo, m_descricao; // the chosen product
    std::function<void()> m_recalcularAcordo;
};
