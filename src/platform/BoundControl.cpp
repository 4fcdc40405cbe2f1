#include "BoundControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

BoundControl::Kind kindOf(QObject *control)
{
    if (!control)
        return BoundControl::Kind::Other;
    if (qobject_cast<QDateTimeEdit *>(control))
        return BoundControl::Kind::DateEdit;
    if (qobject_cast<QLineEdit *>(control))
        return control->property("kxDateEdit").toBool() ? BoundControl::Kind::DateEdit
                                                        : BoundControl::Kind::Edit;
    if (qobject_cast<QTextEdit *>(control) || qobject_cast<QPlainTextEdit *>(control))
        return BoundControl::Kind::Edit;
    if (qobject_cast<QComboBox *>(control))
        return BoundControl::Kind::ComboBox;
    return BoundControl::Kind::Other;
}

// QLineEdit's default limit, which stands for "no limit".
constexpr int kUnlimited = 32767;

} // namespace

BoundControl::BoundControl(QObject *control)
    : m_control(control), m_kind(kindOf(control))
{
}

QString BoundControl::name() const
{
    return m_control ? m_control->objectName() : QString();
}

QString BoundControl::text() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_control))
        return e->text();
    if (auto *d = qobject_cast<QDateTimeEdit *>(m_control))
        return d->text();
    if (auto *t = qobject_cast<QTextEdit *>(m_control))
        return t->toPlainText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_control))
        return p->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(m_control)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items.isEmpty() ? QString() : items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    return QString();
}

bool BoundControl::hasSelection() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_control))
        return c->currentIndex() >= 0;
    return !text().trimmed().isEmpty();
}

int BoundControl::maxLength() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_control))
        return e->maxLength() >= kUnlimited ? 0 : e->maxLength();
    return 0;
}

void BoundControl::paint(bool missing)
{
    auto *w = qobject_cast<QWidget *>(m_control);
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, missing ? QColor(QLatin1String(missingColorName()))
                                         : QApplication::palette(w).color(QPalette::Base));
    w->setPalette(pal);
}
