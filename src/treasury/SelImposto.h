#pragma once

// The tax register "Selecionar Imposto": the withholding taxes by name, with new
// and edit through the tax editor.

#include <QDialog>
#include <memory>

class QPushButton;
class TFormCadImposto;
class QTableWidget;
class TDadosSeguranca;

class TFormSelImposto : public QDialog
{
    Q_OBJECT

public:
    // The operations run as usuario; without one, as the session's user.
    explicit TFormSelImposto(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Fills the grid; false after showing why not.
    bool carregarImpostos();
    // The editor for the focused tax, loaded; null when there is no row or the tax
    // could not be read. Editar shows it modally.
    std::unique_ptr<TFormCadImposto> editorDoSelecionado();

    QTableWidget *Grid;
    QPushButton *btNovo, *btEditar, *btFechar;

private:
    void novo();
    void editar();

    TDadosSeguranca *m_usuario;
};
