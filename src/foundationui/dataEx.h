#pragma once

#include "Dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The period dialog: a month, a year or a free range; a single month; a year.
// Created once and kept, so its fields remember the last answers. Callers use the
// static Select* entry points, which go through the dialog layer (the program's
// layer shows this window) and leave their answers in the static fields below.
class TFormDateEx : public QDialog
{
    Q_OBJECT

public:
    static bool SelectPeriod(const QString &titulo);
    // With mes the month of the date (today for a null date), answered as its
    // first day; without it a single day.
    static bool SelectDate(const QString &titulo, bool mes, const QDate &data);
    static bool SelectYear(const QString &titulo);

    static inline QDateTime dataInicial;
    static inline QDateTime dataFinal;
    static inline QDate dataEscolhida;
    static inline int anoEscolhido = 0;

    // The one window, made on first use.
    static TFormDateEx &instancia();

    explicit TFormDateEx(QWidget *parent = nullptr);

    // The window's own runs, shown modally; nullopt when closed without OK.
    std::optional<Dialogs::Period> pedirPeriodo(const QString &titulo);
    std::optional<QDate> pedirData(const QString &titulo, bool mes, const QDate &data);
    std::optional<int> pedirAno(const QString &titulo, int ano);

    // The steps of those runs, apart from showing the window.
    void prepararPeriodo(const QString &titulo);
    void prepararData(const QString &titulo, bool mes, const QDate &data);
    void prepararAno(const QString &titulo, int ano);
    // Sets every field to the current month and year.
    void iniciarCampos();
    // What OK gave on the page shown.
    std::optional<Dialogs::Period> periodo() const { return m_periodo; }
    std::optional<QDate> data() const { return m_data; }
    std::optional<int> ano() const { return m_ano; }

    void accept() override;

    QLabel *LBTituloData = nullptr;
    QTabWidget *PgPrincipal = nullptr;
    QWidget *TabPeriodo = nullptr;
    QWidget *TabData = nullptr;
    QWidget *TabAno = nullptr;
    QGroupBox *RGFormData = nullptr;
    QRadioButton *RbMes = nullptr;
    QRadioButton *RbAno = nullptr;
    QRadioButton *RbPeriodo = nullptr;
    QWidget *PnMes = nullptr;
    QComboBox *CbMes = nullptr;
    QSpinBox *SpAnoB = nullptr;
    QPushButton *BtMesAnterior = nullptr;
    QPushButton *BtMesProximo = nullptr;
    QWidget *PnAno = nullptr;
    QSpinBox *SpAno = nullptr;
    QWidget *PnPeriodo = nullptr;
    QLineEdit *EdInicio = nullptr;
    QLineEdit *EdFim = nullptr;
    QPushButton *BtInicio = nullptr;
    QPushButton *BtFim = nullptr;
    QLineEdit *EdDataUnica = nullptr;
    QPushButton *BtDataUnica = nullptr;
    QPushButton *BtDataAnterior = nullptr;
    QPushButton *BtDataProxima = nullptr;
    QSpinBox *SpinAno = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtFechar = nullptr;

private:
    void montarPeriodo();
    void montarData();
    void montarAno();
    void mostrarForma();
    void passoMes(int delta);
    void escolherData(QLineEdit *campo);
    // The single-date field read as a date; reports the conversion error and
    // answers nullopt when it is unreadable.
    std::optional<QDate> lerDataUnica() const;
    void passoDataUnica(int delta);
    void escolherDataUnica();

    bool m_mes = true;
    std::optional<Dialogs::Period> m_periodo;
    std::optional<QDate> m_data;
    std::optional<int> m_ano;
};
