#pragma once

// The letter-model list: the user's models ("Personalizado") and the shipped
// ones ("Padrão"), to pick, create, edit, clone, delete and print them.

#include "ModeloTextoClass.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;

class TFormSelecionarModelo : public QDialog
{
    Q_OBJECT

public:
    enum Coluna { colNome, colTitulo, colSubTitulo, colIdMod, colTipo, colAplicacao };

    explicit TFormSelecionarModelo(QWidget *parent = nullptr);

    // Refills the list for the active tab; with lerSelecao and a selected row it
    // keeps the selected model's data and answers its number, else 0.
    int carregarLista(bool lerSelecao);
    void selecionarModelo(int idModelo);
    // Opens the editor on the model, or on the user model serving the
    // application (made from its default model when none serves it).
    bool editarModeloAplicacao(const QString &aplicacao, int idModelo);

    // The selected row, as the opener reads it after the window closed.
    int idSelecionado() const;
    int tipoSelecionado() const;
    QString nomeSelecionado() const;
    // The model kept by carregarLista.
    const TDadosModelo &modeloLido() const { return m_lido; }

    QTabBar *abas;
    QLineEdit *edBusca;
    QPushButton *btBuscar;
    QTreeWidget *lista;
    QPushButton *btNovo;
    QPushButton *btEditar;
    QPushButton *btExcluir;
    QPushButton *btClonar;
    QPushButton *btImprimir;
    QPushButton *btSelecionar;
    QPushButton *btCancelar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void trocarAba();
    void novo();
    void editar();
    void clonar();
    void excluir();
    void imprimir();
    void selecionar();
    void duploClique();

    TModeloTexto m_modelos;
    TDadosModelo m_lido;
};
