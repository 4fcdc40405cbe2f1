#pragma once

// The in-place editor of the settings grid's values: a drop-down with the items
// of a selection, and for numbers and texts a line edit. A number that is no
// number is refused with a warning naming the setting, and the value stays.

#include <QStyledItemDelegate>
#include <functional>

class EditorConfiguracao final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The type word of the row ("inteiro", "moeda", "seleção"...).
    std::function<QString(int)> tipoDaLinha;
    // The items a selection row offers.
    std::function<QStringList(int)> opcoesDaLinha;
    // The setting's caption, for the warning.
    std::function<QString(int)> tituloDaLinha;

    // The warning for a text that a number setting cannot take; empty when it can.
    static QString recusaNumero(const QString &tipo, const QString &titulo, const QString &texto);

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

private:
    QString tipo(const QModelIndex &indice) const { return tipoDaLinha ? tipoDaLinha(indice.row()) : QString(); }
};
