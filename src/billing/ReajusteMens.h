#pragma once

// "Reajuste de Mensalidade": raises, by a rate or by an amount, the recurring
// charges last readjusted within a period; single values may be overwritten
// before the new values are written. It prints the old and new totals and, as a
// letter window, tells the customers by printed letter or e-mail.

#include "CobrancaClass.h"
#include "PrincipalTipos.h"

#include <QDialog>

class CampoData;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormReajusteMens : public QDialog, public TFormCarta
{
    Q_OBJECT

public:
    explicit TFormReajusteMens(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    void carregar();
    void processar();
    // Asks the row's new value (double click).
    void alterarValor(QTreeWidgetItem *item);
    void marcarTodas(bool marcar);
    // "&Relatório": old and new totals of the checked rows, to the companion program.
    void imprimirRelatorio();
    // "&Gerar carta": the letter dialog, which calls one of the two below.
    void gerarCarta();
    // One letter per checked row whose value changed, with its old and new values.
    void imprimirCartas() override;
    // One message per checked row, from the model's plain text.
    void enviarCartas() override;

    // The new value: old x (1 + rate / 100) or old + amount, four decimals.
    static Currency reajustado(Currency antigo, bool porTaxa, Currency taxaOuValor);

    CampoData *EdDtInicio, *EdDtFim, *EdDataReajuste;
    QRadioButton *RbTaxa, *RbValor;
    QLineEdit *EdTaxa, *EdValor;
    QTreeWidget *ListViewMens;
    QPushButton *BTCarregar, *BTRelatorio, *BTProcessar, *BTGerarCarta, *BTFechar;

private:
    QString textoReajuste(Currency antigo, Currency novo) const;

    TDadosSeguranca *m_usuario;
    TCobranca m_cobranca;
};
