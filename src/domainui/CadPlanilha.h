#pragma once

// The sheet designer "Configurar Planilha" / "Configurar Campos Adicionais": the
// columns of a named sheet or of the customers' additional fields, with their
// names, types and options. One window for the whole program, reused.

#include "PlanilhaDesignClass.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TFormCadPlanilha : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadPlanilha(QWidget *parent = nullptr);
    ~TFormCadPlanilha() override;

    // The program's one designer, created on first use.
    static TFormCadPlanilha &instancia();
    // Fills the one designer for a named sheet (new with empty id and name) or for
    // the additional fields, and shows it modally.
    static int configurarPlanilha(bool nomeada, const QString &idPlanilha, const QString &nomePlanilha);
    // Sets the designer's modal result (1 saved, 2 closed).
    static void fecharConfiguracao(int resultado);

    // What configurarPlanilha does before showing the window.
    void preparar(bool nomeada, const QString &idPlanilha, const QString &nomePlanilha);

    TGradeDados *grade() const { return m_grade; }

    QWidget *Panel1;
    QLabel *lbMsg;
    QPushButton *btSalvar;
    QPushButton *btExcluir;
    QPushButton *btFerchar;
    QLineEdit *edPlanilha;
    QLineEdit *edTabelaNome;
    QWidget *painelNome;
    QLabel *lb;
    QLineEdit *edNome;
    QTableView *GridTiposCamposAdicionais;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void btSalvarClick();
    void btExcluirClick();
    void garantirLinha();
    void excluirLinhaFocada();

    TGradeDados *m_grade;
    std::unique_ptr<TPlanilhaDesign> m_design;
    bool m_nomeada = false;
};
