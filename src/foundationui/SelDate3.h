#pragma once

#include <QDate>
#include <QDialog>

class QPushButton;
class QSpinBox;
class QTabWidget;
class TKxCalendarVCL;

// The date picker: a month calendar, "<" and ">" for the months and a spin field
// for the year. Callers ask through selecionarData, which goes through the dialog
// layer (the program's layer shows this window).
class TFormSelData3 : public QDialog
{
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Selecione a Data");

    // The chosen date; on cancel the given one (a null date stays null).
    static QDate selecionarData(const QDate &data);
    // The chosen date; a null date on cancel.
    static QDate selecionarDataOuZero(const QDate &data);

    explicit TFormSelData3(QWidget *parent = nullptr);

    // Shows the calendar on the date, or on today for a null date.
    void mostrarData(const QDate &data);
    QDate dataSelecionada() const;

    QTabWidget *PageControl1 = nullptr;
    TKxCalendarVCL *KxCalendar1 = nullptr;
    QPushButton *BtAnterior = nullptr;
    QPushButton *BtProximo = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QPushButton *BtSelecionar = nullptr;
    QPushButton *BtCancelar = nullptr;

private:
    void calendarioMudou();
};
