#include "Clock.h"
#include "GravarJanela.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Asked with no date, the date picker opens at the program's today.
TEST(QtDialogsData, SemDataAbreNoHojeDoPrograma)
{
    Clock::fix(QDateTime(QDate(2031, 7, 25), QTime(9, 0)));
    QtDialogs dialogs;
    QDate mostrada;
    QTimer::singleShot(0, [&mostrada] {
        QWidget *janela = QApplication::activeModalWidget();
        if (!janela) {
            // fail, and let the picker go rather than wait on it
            ADD_FAILURE() << "o seletor de data não apareceu";
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            return;
        }
        mostrada = janela->findChild<QCalendarWidget *>()->selectedDate();
        gravarJanela(*janela, QStringLiteral("seletor-de-data"));
        janela->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<QDate> escolhida = dialogs.date(QStringLiteral("Vencimento"), QDate());
    Clock::release();
    EXPECT_EQ(mostrada, QDate(2031, 7, 25));
    EXPECT_EQ(escolhida, QDate(2031, 7, 25));
}
