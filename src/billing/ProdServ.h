#pragma once

// The list "Produtos / Serviços": the items of PRODUTOS by kind, searched by code
// or description, opened in the register, deactivated, reactivated or deleted in
// bulk; a caller may show "&Selecionar" and take the chosen id from the result.

#include "ListaProdServ.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormProdServ : public QDialog
{
    Q_OBJECT

public:
    // The modal result of a choice is the id plus this; below it nothing was chosen.
    static const int ResultadoEscolha = 20;

    explicit TFormProdServ(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Without an id the whole list; with one, only the selected row is rewritten.
    void carregarLista(const QString &id = QString());
    void novoClick();
    void editarClick();
    // 1 deactivates, 0 reactivates the checked items.
    void desativarMarcados(int desativar);
    void excluirMarcados();
    void marcarTodos(bool marcar);

    QString filtroBusca;
    QString campoBusca;

    QTabBar *TabControl1;
    QTreeWidget *ListViewPrds;
    QCheckBox *CbAtivos;
    QLineEdit *EdBusca;
    QPushButton *TbAtualizar, *BTNovo, *BTEditar, *BTApagar, *BtSelecionar, *BTFechar;
    QAction *MnNovo, *MnEditar, *MnDesativar, *MnReativar, *MnMarcar, *MnDesmarcar;
    QTimer *Timer;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void paginaAlterada();
    void buscaAlterada(const QString &texto);
    QList<TListaProdServ::Item> marcados() const;

    TDadosSeguranca *m_usuario;
    TListaProdServ m_lista;
};
