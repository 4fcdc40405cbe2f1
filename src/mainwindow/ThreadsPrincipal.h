#pragma once

#include <QColor>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

// The background work of the session, started by the main window's Timer3 once a
// session is open, and stopped (and waited for) when the main window closes.

// The company selector's colours: resting light yellow, and the yellow that
// signals that no company exists yet.
namespace CoresEmpresa {
inline const QColor Repouso = QColor(255, 255, 198);
inline const QColor Sinal = QColor(255, 255, 0);
// The selector's next colour: it blinks while only the entry "Adicionar nova
// empresa..." exists and a session is open; otherwise it rests.
QColor proxima(int entradas, bool sessaoAberta, const QColor &atual);
} // namespace CoresEmpresa

// Keeps the colour of the company selector. The step runs on the main thread
// (queued, never waited for, so closing the window cannot wait on it) and answers
// the selector's entry count.
class TThrCores : public QThread
{
    Q_OBJECT

public:
    using Passo = std::function<int()>;
    // contexto: the window the step runs in; the step is dropped with it.
    TThrCores(QObject *contexto, Passo passo);
    ~TThrCores() override;

    // Asks the thread to end and wakes it from its sleep.
    void parar();

protected:
    void run() override;

private:
    // False when asked to stop meanwhile.
    bool dormir(int ms);

    QObject *m_contexto;
    Passo m_passo;
    std::atomic<int> m_entradas{0};
    QMutex m_mutex;
    QWaitCondition m_acordar;
    bool m_parar = false;
};

// Makes sure the municipality table "Municipios.txt" lies beside the program,
// written in Windows-1252 from the program's data "MUNICIPIOS". One attempt: a file
// that cannot be written (or no data) leaves the thread without it.
class TThrMunicipios : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
    static QString arquivo();

protected:
    void run() override;
};
