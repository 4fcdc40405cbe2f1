#pragma once

// An unbound grid: the program sets its row count and reads and writes cells by
// row and column index, as the data windows' tables do. A cell that never
// received a value differs from one holding an empty text. Views show it through
// the item-model interface; the column's caption, tag, width and visibility are
// the program's, the view applies them.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

class TGradeDados : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Coluna
    {
        QString nome;
        QString caption;
        int tag = 0;
        int largura = 0;
        bool visivel = true;
        // Typing into its cells (the view asks flags()).
        bool editavel = true;
    };

    // Header role holding the column's tag.
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit TGradeDados(QObject *parent = nullptr);

    int linhas() const { return int(m_celulas.size()); }
    // Adds empty rows at the end or drops the last ones.
    void setLinhas(int n);
    int adicionarLinha();
    void removerLinha(int linha);

    int colunas() const { return int(m_colunas.size()); }
    const Coluna &coluna(int c) const { return m_colunas.at(c); }
    void definirColunas(const QList<Coluna> &colunas);
    void setColuna(int c, const Coluna &coluna);
    int indiceColuna(const QString &nome) const;

    // An empty text for a cell without value or outside the grid.
    QString valor(int linha, int coluna) const;
    bool temValor(int linha, int coluna) const;
    void setValor(int linha, int coluna, const QString &valor);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The column set changed: the view reapplies widths and visibility.
    void colunasRedefinidas();

private:
    QList<Coluna> m_colunas;
    QList<QList<QVariant>> m_celulas;
};
