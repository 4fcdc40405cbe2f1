#pragma once

// "Selecionar Conta Bancária": another window's choice of one active bank account
// of the loaded company. The caller loads the accounts, may mark the current one,
// shows the picker modally and on OK reads the chosen id and reference name.

#include <QDialog>
#include <memory>

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class TContaBanco;

class TFormSelecionarContaBanco : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelecionarContaBanco(QWidget *parent = nullptr);
    ~TFormSelecionarContaBanco() override;

    // The loaded company's accounts that are neither deactivated, closed nor
    // online; the first one selected.
    void carregarContas();
    // Marks the item of that account id; nothing changes without one.
    void selecionarConta(int idConta);
    // The selected item's account id, and its reference name; empty without one.
    QString idContaSelecionada() const;
    QString descricaoContaSelecionada() const;

    // A click on a column's header: the same column again reverses the order,
    // another one sorts ascending.
    void ordenarPorColuna(int coluna);
    int colunaOrdenada() const { return m_coluna; }
    bool ordemDescendente() const { return m_descendente; }

    QTabWidget *PageControl1;
    QWidget *tsContas;
    QWidget *tsConta;
    QTreeView *lvContas;
    QPushButton *btSelecionar;
    QPushButton *btFechar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selecionar();
    void selecionarPrimeira();
    void mostrarSetas();

    QStandardItemModel *m_modelo;
    std::unique_ptr<TContaBanco> m_contas;
    TContaBanco *m_anterior = nullptr;
    int m_coluna = -1;
    bool m_descendente = false;
};
