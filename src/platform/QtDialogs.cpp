#include "QtDialogs.h"

#include "Clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap
{
    Dialogs::Button ours;
    QMessageBox::StandardButton qt;
    const char *caption;
};

// Captions in Portuguese whatever the installed Qt translations say.
constexpr ButtonMap kButtons[] = {
    {Dialogs::Ok, QMessageBox::Ok, "OK"},
    {Dialogs::Yes, QMessageBox::Yes, "Sim"},
    {Dialogs::No, QMessageBox::No, "Não"},
    {Dialogs::Cancel, QMessageBox::Cancel, "Cancelar"},
    {Dialogs::Abort, QMessageBox::Abort, "Abortar"},
    {Dialogs::Retry, QMessageBox::Retry, "Repetir"},
    {Dialogs::Ignore, QMessageBox::Ignore, "Ignorar"},
    {Dialogs::YesToAll, QMessageBox::YesToAll, "Sim para todos"},
    {Dialogs::NoToAll, QMessageBox::NoToAll, "Não para todos"},
};

// Widgets live on the application's thread only: a worker's question is asked there
// and the worker waits for the answer.
bool foraDaThreadDaJanela()
{
    return QCoreApplication::instance()
           && QThread::currentThread() != QCoreApplication::instance()->thread();
}

} // namespace

Dialogs::Button QtDialogs::message(const QString &caption, const QString &text, Icon icon,
                                   Buttons buttons, Button defaultButton)
{
    if (foraDaThreadDaJanela()) {
        Button resposta = Ok;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] { resposta = message(caption, text, icon, buttons, defaultButton); },
            Qt::BlockingQueuedConnection);
        return resposta;
    }
    QMessageBox box(toQt(icon), caption, text);
    for (const ButtonMap &b : kButtons) {
        if (!buttons.testFlag(b.ours))
            continue;
        QAbstractButton *button = box.addButton(b.qt);
        button->setText(QString::fromUtf8(b.caption));
        if (b.ours == defaultButton)
            box.setDefaultButton(b.qt);
    }
    box.exec();
    for (const ButtonMap &b : kButtons)
        if (box.clickedButton() && box.standardButton(box.clickedButton()) == b.qt)
            return b.ours;
    return buttons.testFlag(Cancel) ? Cancel : (buttons.testFlag(No) ? No : Ok);
}

std::optional<QString> QtDialogs::input(const QString &caption, const QString &prompt,
                                        const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFileName(const QString &caption, const QString &dir,
                                const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QStringList QtDialogs::openFileNames(const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, dir, filter);
}

QString QtDialogs::saveFileName(const QString &caption, const QString &dir,
                                const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtDialogs::directory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}

std::optional<QDate> QtDialogs::date(const QString &caption, const QDate &initial)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setSelectedDate(initial.isValid() ? initial : Clock::today());
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

void QtDialogs::setBusy(bool busy)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (foraDaThreadDaJanela()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, busy] { setBusy(busy); },
                                  Qt::QueuedConnection);
        return;
    }
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
