/*
 * Grid cell editing for typed values: createEditor first asks the Inicio hook whether the cell may
 * be edited, then builds the standard editor and, when the Valor hook names a typed value,
 * installs a key filter with that value's valid characters. initStyleOption paints the alternating
 * row backgrounds.
 */
#include "KxDataTypesDelegate.h"

#include "KxDataTypes.h"

#include <QKeyEvent>

namespace {

// Drops each typed character the typed value does not accept; keys without text
// (arrows, Enter) pass.
class FiltroTeclas : public QObject
{
public:
    // Parented to the editor, so the filter is deleted together with it.
    FiltroTeclas(TKxConjuntoCaracteres conjunto, QObject *parent) : QObject(parent), m_conjunto(std::move(conjunto)) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const QString texto = static_cast<QKeyEvent *>(evento)->text();
            // Only a single printable character is checked; returning true swallows that key
            // press.
            if (texto.size() == 1 && texto.at(0).isPrint() && !m_conjunto.contem(texto.at(0)))
                return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    TKxConjuntoCaracteres m_conjunto;
};

} // namespace

TKxDataTypesDelegate::TKxDataTypesDelegate(Inicio inicio, Valor valor, QObject *parent)
    : QStyledItemDelegate(parent), m_inicio(std::move(inicio)), m_valor(std::move(valor))
{
}

QColor TKxDataTypesDelegate::corLinhaPar()
{
    return QColor(0xFF, 0xFF, 0xC6);
}

QWidget *TKxDataTypesDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // A null editor means the view does not start editing that cell.
    if (m_inicio && !m_inicio(index))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    TKxDataTypes *valor = m_valor ? m_valor(index) : nullptr;
    if (editor && valor)
        editor->installEventFilter(new FiltroTeclas(valor->caracteresValidos, editor));
    return editor;
}

void TKxDataTypesDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Selected rows keep the selection brush; rows 0, 2, 4 get light yellow and odd rows the
    // palette's window colour.
    if (!(option->state & QStyle::State_Selected))
        option->backgroundBrush = index.row() % 2 == 0 ? QBrush(corLinhaPar()) : option->palette.window();
}
