#pragma once

// The rows of the charges list as a table model: one record per row, the texts
// from ListaCobrancas, check marks kept beside the records.

#include "CobrancaClass.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

class ModeloCobrancas : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The state image's index (-1 none).
    static const int PapelImagem = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Rows for the records, none marked; the company's rates stand in for empty ones.
    void definir(const QList<_TDado> &dados, const QString &jurosEmpresa, const QString &multaEmpresa);
    void limpar() { definir({}, QString(), QString()); }
    QString texto(int linha, int coluna) const { return m_textos.value(linha).value(coluna); }
    bool marcado(int linha) const { return m_marcados.value(linha); }
    // Sets or clears the mark of a row, or of every row (one change signal).
    void marcar(int linha, bool marcar);
    void marcarTodos(bool marcar);
    // The rows marked, in order.
    QList<int> linhasMarcadas() const;
    // The picture of a state image (an empty icon for -1).
    static QIcon icone(int imagem);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

private:
    QList<QStringList> m_textos;
    QList<int> m_status, m_statusRemessa, m_imagens;
    QStringList m_dicas;
    QList<bool> m_marcados;
};
