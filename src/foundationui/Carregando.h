#pragma once

#include "KxProgressBar.h"

#include <QWidget>
#include <QPointer>

class QLabel;

// The borderless loading window shown during long operations. While it is shown
// the main window is disabled, and it cannot be closed before its bar is full;
// then it frees itself and enables the main window again.
class TFormCarregando : public QWidget
{
    Q_OBJECT

public:
    // The one instance, null while none is shown.
    static inline QPointer<TFormCarregando> FormCarregando;

    // Makes the instance over the main window (centred on it).
    static TFormCarregando *criar(QWidget *principal);

    explicit TFormCarregando(QWidget *principal = nullptr);
    ~TFormCarregando() override;

    TKxProgressBar barra;

    QLabel *LbTitulo = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_principal;
};
