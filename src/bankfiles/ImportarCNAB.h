#pragma once

// "Importar clientes": customers from the remittance files of another slip program.

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

class TFormImportarCNAB : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImportarCNAB(QWidget *parent = nullptr);

    // Imports the files in order and shows one row per recognised file; answers
    // the number recognised.
    int importarArquivos(const QStringList &arquivos);
    // "File, Linha N: why" of every record the last import refused.
    QStringList recusas() const { return m_recusas; }
    static QString textoRecusas(const QStringList &recusas);
    void BTAbrirClick();

    QPushButton *BTAbrir = nullptr;
    QPushButton *BTFechar = nullptr;
    QTreeWidget *ListView1 = nullptr;

protected:
    void reject() override;

private:
    QStringList m_recusas;
};
