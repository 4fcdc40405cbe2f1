#pragma once

// The account picker "Selecionar Plano de Contas": one account of the company's
// default chart, from the whole chart as an indented tree or from a search by text.
// One shared instance serves every window that needs an account; closing it only
// hides it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimer;
class TDadosSeguranca;

class TFormSelPlanoContas : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelPlanoContas(QWidget *parent = nullptr);

    // Fills the tree, or the search page while EdBusca holds text. natureza is the
    // search's nature filter (-1 none). False, nothing changed, without a default chart.
    bool carregarContas(int natureza);
    // Shows the picker modally; true when an account was chosen, its code and
    // description then in contaSelecionada and descricaoSelecionada.
    bool selecionarConta(int natureza);
    // The description of an account of the default chart; "" for a code it lacks.
    QString descricaoConta(const QString &codigo);
    static void limparGrid(QTableWidget *view);

    QString contaSelecionada;
    QString descricaoSelecionada;
    QString idPlanoContasAtual;

    QLineEdit *EdBusca;
    QTabWidget *paginas;
    QTableWidget *GridTable, *GridBuscaTable;
    QPushButton *btSelecionar, *btCancelar, *btImprimir;
    QTimer *Timer;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    QTableWidget *novaGrade();
    QTableWidget *gradeAtiva() const;
    void adicionarLinha(QTableWidget *grade, const QString &conta, const QString &descricao, const QString &natureza,
                        const QString &ordenacao, int nivelExtra);
    void selecionar();
};

// The program's one account picker, made at login or by the first caller.
extern TFormSelPlanoContas *FormSelPlanoContas;

namespace planoContasClass {

// The shared picker, made when it does not exist yet.
TFormSelPlanoContas &seletorContas();
// The company's default chart id; 0 without a loaded company or default chart.
int planoPadraoEmpresa();

} // namespace planoContasClass
