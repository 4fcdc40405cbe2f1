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
    // The checked instalments of the items list.
    void imprimirParcelas();
    // tipo 1 detailed agreement ("128A"), 2 horizontal default ("101C"); of the
    // checked agreements or of the selected one, undone ones left out.
    void imprimirRelatorio(int tipo, bool marcados);
    // "Termo de Acordo" ("128C") and "Acordo Detalhado" ("128I") of the checked agreements.
    void termoDeAcordo();
    void acordoDetalhado();

    QTreeWidget *ListView1, *ListView2;
    QLabel *pnNotificar;
    QAction *NovoAcordo, *BTDesfazer, *BTExcluir, *MarcarTodos, *DesmarcarTodos, *Fechar, *ImprimirDetalhado,
        *InadimplenciaHorizontal, *ImprimirMarcados, *TermoDeAcordo, *AcordoDetalhado, *ImprimirParcela;
    QPushButton *TbNovo, *TbDesfaz, *TbExcluir;

private:
    QString selecionado() const;
    QStringList marcados(bool comDesfeitos) const;

    TDadosSeguranca *m_usuario;
    TCobranca m_cobranca;
    TAcordoClass m_acordos;
};
