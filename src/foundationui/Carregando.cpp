/*
 * Runs the single loading window. criar() makes it once and recentres it over the main window on
 * every call. Showing it disables that window, and a close is refused until the bar reaches its
 * maximum. The static pointer is cleared both on close and in the destructor, so a later criar()
 * builds a new window.
 */
#include "Carregando.h"

#include "Constantes.h"

#include <QCloseEvent>
#include <QLabel>

TFormCarregando *TFormCarregando::criar(QWidget *principal)
{
    // Reuses the live instance; the QPointer reads null once the widget has been deleted.
    if (!FormCarregando)
        FormCarregando = new TFormCarregando(principal);
    if (principal)
        FormCarregando->move(principal->geometry().center() - FormCarregando->rect().center());
    return FormCarregando;
}

TFormCarregando::TFormCarregando(QWidget *principal)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_principal(principal)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ReDararorara - Cobranças"));
    setFixedSize(325, 76);
    LbTitulo = new QLabel(QStringLiteral("ReDararorara"), this);
    LbTitulo->setGeometry(0, 0, 325, 18);
    LbTitulo->setAutoFillBackground(true);
    Label2 = new QLabel(QStringLiteral("Carregando cobranças, espere um momento"), this);
    Label2->setGeometry(8, 22, 309, 18);
    Image1 = new QLabel(this);
    Image1->setFixedSize(309, 25);
    Label1 = new QLabel(this);
    barra.definirImagem(Image1);
    barra.definirRotulo(Label1);
    barra.definirEsquerda(8);
    barra.definirTopo(44);
    barra.definirPosicao(0);
    constantes::posicionarJanela(this);
}

TFormCarregando::~TFormCarregando()
{
    if (FormCarregando == this)
        FormCarregando = nullptr;
}

void TFormCarregando::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_principal)
        m_principal->setEnabled(false);
}

void TFormCarregando::closeEvent(QCloseEvent *event)
{
    // Closing early, whether by the user or by code, is ignored until the bar is full.
    if (barra.posicao() != barra.maximo()) {
        event->ignore();
        return;
    }
    FormCarregando = nullptr;
    if (m_principal)
        m_principal->setEnabled(true);
    QWidget::closeEvent(event);
}
