/*
 * Edits date cells with a CampoData. normalizar() turns the typed text into dd/MM/yyyy or a
 * refusal, and setModelData() writes only a changed value. A refused text is reported through
 * dataInvalida after the editor closes, and eventFilter() makes Enter commit and close even while
 * the text is no date.
 */
#include "DelegadoData.h"

#include "CampoData.h"

#include <QKeyEvent>
#include <QMetaObject>

QWidget *DelegadoData::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *campo = new CampoData(parent);
    campo->setFrame(false);
    return campo;
}

void DelegadoData::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *campo = qobject_cast<CampoData *>(editor))
        campo->setText(index.data(Qt::EditRole).toString());
}

void DelegadoData::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *campo = qobject_cast<CampoData *>(editor);
    if (!campo)
        return;
    const QString texto = campo->text();
    const auto data = normalizar(texto);
    if (!data) {
        // the message waits for the editor to close: a box shown while the grid
        // commits would take the focus from under it
        const QPersistentModelIndex onde(index);
        // The persistent index keeps pointing at the same cell if rows move before the queued call
        // runs.
        QMetaObject::invokeMethod(
            const_cast<DelegadoData *>(this), [this, onde, texto] { emit dataInvalida(onde, texto.trimmed()); },
            Qt::QueuedConnection);
        return;
    }
    // Writing only on a change keeps an unchanged cell from emitting a model change.
    if (index.data(Qt::EditRole).toString() != *data)
        model->setData(index, *data, Qt::EditRole);
}

bool DelegadoData::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (auto *campo = qobject_cast<CampoData *>(objeto); campo && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            emit commitData(campo);
            emit closeEditor(campo, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

std::optional<QString> DelegadoData::normalizar(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QString();
    // A throwaway CampoData reads the text, so the grid accepts exactly what the date field
    // accepts: "5/3/12" becomes 05/03/2012.
    CampoData campo;
    campo.setText(texto.trimmed());
    const QDate d = campo.data();
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
