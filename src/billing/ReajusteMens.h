#pragma once

// "Reajuste de Mensalidade": raises, by a rate or by an amount, the recurring
// charges last readjusted within a period; single values may be overwritten
// before the new values are written.

#include "CobrancaClass.h"

#include <QDialog>

class CampoData;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormReajusteMens : public QDialog
{
    Q_OBJECT

public:
    explicit TFormReajusteMens(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    void carregar();
    void processar();
    // Asks the row's new value (double click).
    void alterarValor(QTreeWidgetItem *item);
    void marcarTodas(bool marcar);

    // The new value: old x (1 + rate / 100) or old + amount, four decimals.
    static Currency reajustado(Currency antigo, bool porTaxa, Currency taxaOuValor);

    CampoData *EdDtInicio, *EdDtFim, *EdDataReajuste;
    QRadioButton *RbTaxa, *RbValor;
    QLineEdit *EdTaxa, *EdValor;
    QTreeWidget *ListViewMens;
    QPushButton *BTCarregar, *BTProcessar, *BTFechar;

private:
    QString textoReajuste(Currency antigo, Currency novo) const;

    TDadosSeguranca *m_usuario;
    TCobranca m_cobranca;
};
