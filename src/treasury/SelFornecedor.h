#pragma once

// The payee list "Selecionar Fornecedor": a page of payees at a time, searched by
// any of their main columns. In selection mode it picks a payee for the treasury
// windows; otherwise it is the payee register, with new, edit and delete.

#include <QDialog>

class QLabel;
class QLineEdit;
class TDadosSeguranca;
class QMenu;
class QPushButton;
class QTableWidget;

class TFormSelFornecedor : public QDialog
{
    Q_OBJECT

public:
    // The operations run as usuario; without one, as the session's user.
    explicit TFormSelFornecedor(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Fills the grid with the current page; false after showing why not.
    bool pesquisarFornecedores(const QString &texto = QString());
    // One supplier chosen for a window's favoured-party box, with the text typed
    // there in the search box: Accepted with the chosen one's id and names, Rejected
    // when closed without one, NaoAberto when the list could not be read.
    enum { NaoAberto = -1 };
    int escolher(const QString &busca);
    void limparGrid();
    void excluirselecionado();

    bool modoSelecao = false;
    int paginaAtual = 0;
    QString idSelecionado, nomeSelecionado, fantasiaSelecionada;

    QLineEdit *EdBusca, *EdFiltro;
    QPushButton *btBuscar, *btAnterior, *btProximo, *btSelecionar, *btNovo, *btFechar;
    QTableWidget *Grid;
    QLabel *painelVazio;
    QMenu *menuFornecedor;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosSeguranca *m_usuario;
    void selecionar();
    void duploClique();
    void editarSelecionado();
    void novo();
    void fechar();
    QString celula(int coluna) const;
};

// The program's one payee list, when a caller left it allocated.
extern TFormSelFornecedor *FormSelFornecedor;
