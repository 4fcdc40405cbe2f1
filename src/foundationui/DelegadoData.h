#pragma once

// A grid column of dates edited in the program's date field (CampoData): what is
// typed is kept as dd/MM/yyyy, a blank leaves the cell blank, and a text that is
// no date is refused: the cell keeps what it held and dataInvalida tells the
// window, which names the row and the column to the clerk.

#include <QStyledItemDelegate>
#include <optional>

class DelegadoData : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The stored form of a typed date ("5/3/12" gives "05/03/2012"); empty for a
    // blank text; nullopt for a text that is no date.
    static std::optional<QString> normalizar(const QString &texto);

protected:
    // Enter posts what was typed even when it is no date, so that it is refused
    // with its message instead of leaving the editor open without a word.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

signals:
    // Sent after the editing ends, so that the window may show its message then.
    void dataInvalida(const QModelIndex &index, const QString &texto) const;
};
