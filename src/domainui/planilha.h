#pragma once

// The data entry of one customer's rows in a named sheet: one grid row per row
// number, one column per sheet column, each edited through the column's typed
// value; "Gravar" replaces the customer's rows, "Imprimir" hands report "163A"
// the sheet and the customer.

#include "PlanilhaDesignClass.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

class TformPlanilha : public QDialog
{
    Q_OBJECT

public:
    // Runs a report by its code with its parameter text; the reports install it.
    using Relatorio = std::function<void(const QString &codigo, const QString &parametros)>;
    static void definirRelatorio(Relatorio relatorio);

    explicit TformPlanilha(QWidget *parent = nullptr);
    ~TformPlanilha() override;

    // A new window for one editing, filled and shown modally.
    static int editarDadosPlanilha(const QString &tabela, const QString &nomePlanilha, int idPlanilha, int idRegistro);
    // Sets the modal result of the last window created (1 saved, 2 closed).
    static void fecharPlanilha(int resultado);
    // The window editarDadosPlanilha created last, while it lives.
    static TformPlanilha *ultima();

    // What editarDadosPlanilha does before showing the window.
    void preparar(const QString &tabela, const QString &nomePlanilha, int idPlanilha, int idRegistro);

    TGradeDados *grade() const { return m_grade; }
    TKxDataTypes *valorDaColuna(int coluna) const;

    QWidget *Panel1;
    QPushButton *btImprimir;
    QPushButton *btSalvar;
    QPushButton *btFechar;
    QLineEdit *edIdPlanilha;
    QLineEdit *edFK;
    QTableView *GridPlanilha;

private:
    void btSalvarClick();
    void btImprimirClick();

    TGradeDados *m_grade;
    TValoresTipados m_valores;
};
