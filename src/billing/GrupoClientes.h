#pragma once

// "Grupos de clientes": the customer groups, a hierarchy of at most three levels
// written as dotted codes in front of the names ("1.2 Turma A").

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TDadosSeguranca;

class TFormGrupoClientes : public QDialog
{
    Q_OBJECT

public:
    explicit TFormGrupoClientes(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    void carregarGrupos();
    void BtNovoClick();
    void BtEditarClick();
    void BtExcluirClick();

    QTreeWidget *ListView = nullptr;
    QPushButton *BtNovo = nullptr, *BtEditar = nullptr, *BtExcluir = nullptr, *BtFechar = nullptr,
                *BtSelecionar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // Writes the typed text as a new group or over one; the message of a refusal.
    QString gravar(const QString &texto, const QString &idGrupo);

    TDadosSeguranca *m_usuario;
};
