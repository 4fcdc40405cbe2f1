#pragma once

// The chart-of-accounts register "Plano de Contas": the charts, the accounts of the
// chart chosen, the import and export of a chart as a text file, and the special
// accounts, the company settings naming which account of the default chart takes
// the amounts the system books by itself.

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDadosSeguranca;
class TPlanoContasClass;

class TFormCadPlanoContas : public QDialog
{
    Q_OBJECT

public:
    // Loads the charts at once; when that fails (or the clerk names no first chart)
    // carregado is false and the window is not to be shown.
    explicit TFormCadPlanoContas(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormCadPlanoContas() override;

    // Makes the register and shows it modally, unless loading failed.
    static void abrir(QWidget *parent = nullptr);

    bool carregarPlanos(bool selecionarPadrao);
    void carregarContas();
    bool novoPlanoContas();
    void editarPlanoConta();
    void excluirPlanoContasAtual();
    bool criarConta(int natureza, const QString &texto);
    bool editarConta();
    void excluirContaSelecionada(bool confirmar);
    bool importarPlanoContas();
    void exportarPlanoContas();
    void criarContasEspeciais(const QString &configuracao, const QString &legenda, int natureza);
    void gravarContasEspeciais();
    void mostrarContasEspeciais();
    // The double-click on a special row.
    void escolherContaEspecial(int linha);

    // The chart selected: its id (0 without one) and name.
    int idPlanoAtual() const;
    QString nomePlanoAtual() const;

    bool carregado = false;

    QComboBox *CbPlanoConta;
    QTabWidget *paginas;
    QTableWidget *GridTable, *GridEspeciaisTable;
    QAction *acNovoItem, *acNovoTitulo, *acEditarItem, *acExcluirConta, *acImprimir, *acNovoPlano, *acAlterarPlano,
        *acExcluirPlano, *acImportar, *acExportar, *acImprimirPlano;
    QPushButton *btFechar;

protected:
    void done(int r) override;

private:
    void adicionarContasEspeciais();
    void renovarCache();
    void selecionarPlanoPorNome(const QString &nome);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TPlanoContasClass> m_plano;
};

// The register while it is open.
extern TFormCadPlanoContas *FormCadPlanoContas;
