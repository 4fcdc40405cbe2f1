#pragma once

// The import preview's rows for the list: fifteen columns, a check box in the
// first, the row's colour by its state (green imported, red refused or already
// registered) and the refusal as the tool tip. The view asks only for the rows it
// shows, so a file of a million customers costs no widget per row.

#include "ClientesDados.h"

#include <QAbstractTableModel>

class ModeloImportacaoClientes : public QAbstractTableModel
{
public:
    ModeloImportacaoClientes(QList<ClientesDados::LinhaImportacao> &linhas, QObject *parent = nullptr);

    // The rows were replaced or changed as a whole.
    void recarregar();
    void marcarTodas(bool marcar);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override;

private:
    QList<ClientesDados::LinhaImportacao> &m_linhas;
};
