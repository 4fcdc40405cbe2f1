#pragma once

// How the data windows' grids edit a cell: a hook that may refuse the editing
// before it starts (and prepare the cell), the characters a typed value accepts,
// and the alternating row colours of those grids (light yellow in even rows).

#include <QStyledItemDelegate>
#include <functional>

class TKxDataTypes;

class TKxDataTypesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // False refuses the editing of that cell.
    using Inicio = std::function<bool(const QModelIndex &)>;
    // The typed value whose characters a cell accepts; nullptr accepts any.
    using Valor = std::function<TKxDataTypes *(const QModelIndex &)>;

    TKxDataTypesDelegate(Inicio inicio, Valor valor, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

    // The light yellow of even rows.
    static QColor corLinhaPar();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Inicio m_inicio;
    Valor m_valor;
};
