#pragma once

// The letter-model editor: name, title, subtitle, the application the model
// serves and its text, edited in the document library's editor.

#include "ModeloTextoClass.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormEditModelo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEditModelo(QWidget *parent = nullptr);

    // The model to edit; 0 loads the one serving the application.
    int idModelo = 0;
    void carregar(const QString &aplicacao);
    // The checked application, empty when none.
    QString aplicacaoMarcada() const;

    QLineEdit *edNome;
    QLineEdit *edTitulo;
    QLineEdit *edSubTitulo;
    QPlainTextEdit *memoTexto;
    QListWidget *CLBUsarEm;
    QPushButton *btEditarTexto;
    QPushButton *btSalvar;
    QPushButton *btCancelar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void marcar(const QString &aplicacao);
    void editarTexto();
    void salvar();

    TModeloTexto m_modelos;
    QString m_texto;
    bool m_marcando = false;
};
