#pragma once

// "Acordos": a customer's agreements with the charges each holds; starts the
// agreement wizard, undoes and deletes agreements.

#include "AcordoClass.h"
#include "CobrancaClass.h"

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDadosSeguranca;

class TFormEditarAcordos : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEditarAcordos(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    QString idSacado;
    QString idEmpresa = QStringLiteral("1");

    void listarAcordos();
    void carregarItens();
    void novoAcordo();
    void desfazer();
    void excluir();
    void marcarTodos(bool marcar);

    QTreeWidget *ListView1, *ListView2;
    QLabel *pnNotificar;
    QAction *NovoAcordo, *BTDesfazer, *BTExcluir, *MarcarTodos, *DesmarcarTodos, *Fechar;
    QPushButton *TbNovo, *TbDesfaz, *TbExcluir;

private:
    QString selecionado() const;

    TDadosSeguranca *m_usuario;
    TCobranca m_cobranca;
    TAcordoClass m_acordos;
};
