#pragma once

// The cost-centre register "Cadastro Centro de Custo": the centres of each kind
// (page "Departamento" kind 0, "Produto/Projeto" kind 1) as an indented tree, with
// new, rename, delete and the kind's default centre.

#include <QDialog>
#include <memory>

class QAction;
class QPushButton;
class QTabBar;
class QTableWidget;
class TCentroCustoClass;
class TDadosSeguranca;

class TFormCadCentroCusto : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadCentroCusto(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormCadCentroCusto() override;

    // Makes the register and shows it modally, unless loading failed.
    static void abrir(QWidget *parent = nullptr);

    // Blanks before a centre's code: three per level below the first, read from
    // the ordering key.
    static QString indentacaoCentro(const QString &ordenacao);

    bool carregarCentros();
    void novo();
    void editar();
    void excluir();
    void definirPadrao();
    // Ctrl+Del on the list: the selected rows go after one confirmation, without
    // a message for those that stay.
    void excluirPelaGrade();
    // The kind of the active page.
    int tipo() const;

    bool carregado = false;

    QTabBar *paginas;
    QTableWidget *CxGridCCTableView1;
    QAction *acNovo, *acEditar, *acExcluir, *acPadrao;
    QPushButton *btPadrao, *btFechar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QList<int> linhasSelecionadas() const;
    QString excluirLinha(int linha, int colunaNome);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TCentroCustoClass> m_centros;
};

// The register while it is open.
extern TFormCadCentroCusto *FormCadCentroCusto;
