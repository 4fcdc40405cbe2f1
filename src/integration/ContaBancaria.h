#pragma once

// "Contas bancárias": the company's accounts that generate slips here (not the
// online ones), with the register opened to add or edit one.

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTreeView;
class TDadosSeguranca;

class TFormContaBancaria : public QDialog
{
    Q_OBJECT

public:
    enum Coluna { Codigo, NomeReferencia, NumeroConta, Agencia, Banco, Desativado };

    explicit TFormContaBancaria(TDadosSeguranca *usuario, QWidget *parent = nullptr);

    void listarContas(int idEmpresa);
    int idEmpresa() const { return m_idEmpresa; }

    QTreeView *lvContas;
    QPushButton *btNova;
    QPushButton *btEditar;
    QPushButton *btFechar;

private:
    void novaClick();
    void editarClick();

    TDadosSeguranca *m_usuario;
    QStandardItemModel *m_modelo;
    int m_idEmpresa = 0;
};
