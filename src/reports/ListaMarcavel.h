#pragma once

// The common shape of the small id pickers of the report selector: a list with check
// boxes (caption, id), a box that checks or unchecks every item, "Selecionar" and
// "Cancelar". The checked ids, in list order, are joined by ",".

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QTreeWidget;

class TListaMarcavel : public QDialog
{
    Q_OBJECT
public:
    QTreeWidget *lista() const { return m_lista; }
    QCheckBox *marcarTodos() const { return m_todos; }
    // Clicks "Selecionar".
    void selecionar();

protected:
    TListaMarcavel(const QString &textoTodos, QWidget *parent);

    void limpar();
    void adicionar(const QString &legenda, const QString &id);
    // Checks the items whose id is in ids (split at ","), unchecks the others.
    void marcar(const QString &ids);
    QString idsMarcados() const;
    // Receives the result of "Selecionar" before the window closes with OK.
    virtual void aoSelecionar(const QString &ids) = 0;

    QGroupBox *m_grupo;

private:
    QTreeWidget *m_lista;
    QCheckBox *m_todos;
};
