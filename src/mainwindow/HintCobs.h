#pragma once

// The small borderless window that shows a charge's composition while the mouse
// rests on its row of the charges list. One exists at most; it closes itself 3 s
// after the last mouse move over it, or as soon as another window is active.

#include "CobrancaClass.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QTreeWidget;

class TFormHintCobs : public QWidget
{
    Q_OBJECT

public:
    static inline QPointer<TFormHintCobs> instancia;
    // The popup at the point with the lines (created when none exists).
    static TFormHintCobs *mostrar(QWidget *principal, const QPoint &posicao, const TComposicao &linhas);
    static void fechar();

    explicit TFormHintCobs(QWidget *principal);

    void desenharTitulo();

    QLabel *Image1;
    QTreeWidget *ListView1;
    QTimer *Timer1, *Timer2;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QPointer<QWidget> m_principal;
};
