/*
 * Shows one frameless, always-on-top tooltip window that lists a charge's composition lines and
 * their values under a painted grey title band. mostrar reuses the window held in instancia or
 * creates one. It then resizes the window to the number of lines, redraws the title, refills the
 * list, shows the window and starts both timers. Timer1 closes the window 3 s after its last
 * start, and any mouse move over the window, its label, the list or the list's viewport restarts
 * it. Timer2 checks every 100 ms and closes the window once any window other than the main one or
 * itself is active. Closing deletes the window through WA_DeleteOnClose, which nulls the QPointer
 * instancia, so the next mostrar builds a new one.
 */
#include "HintCobs.h"

#include "KxUteis.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

TFormHintCobs::TFormHintCobs(QWidget *principal)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_principal(principal)
{
    setObjectName(QStringLiteral("FormHintCobs"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSize(8);
    setFont(fonte);
    setFixedSize(346, 57);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 346, 57);
    Image1->setMouseTracking(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setGeometry(1, 24, 344, 32);
    ListView1->setFrameShape(QFrame::NoFrame);
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(2);
    ListView1->setColumnWidth(0, 240);
    ListView1->setColumnWidth(1, 90);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1->setMouseTracking(true);
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    // The window stays open while the main window or the popup itself is active, and also while no
    // window is active, since a null activeWindow never triggers the close.
    connect(Timer2, &QTimer::timeout, this, [this] {
        QWidget *ativa = QApplication::activeWindow();
        if (ativa && ativa != m_principal && ativa != this)
            close();
    });
    // Clicking a row gives activation back to the main window, so the next Timer2 check finds that
    // window active and keeps the popup open.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        if (m_principal) {
            m_principal->raise();
            m_principal->activateWindow();
        }
    });
    // The label and the list cover the whole window, so mouse moves land on them rather than on
    // the window itself; filtering all four lets every move restart Timer1.
    for (QWidget *w : std::initializer_list<QWidget *>{this, Image1, ListView1, ListView1->viewport()})
        w->installEventFilter(this);
    setMouseTracking(true);
}

bool TFormHintCobs::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseMove)
        Timer1->start();
    // The filter only watches events and passes every one on unchanged.
    return QWidget::eventFilter(objeto, evento);
}

void TFormHintCobs::desenharTitulo()
{
    QPixmap imagem(Image1->size());
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setPen(Qt::black);
    pintor.drawRect(0, 0, imagem.width() - 1, imagem.height() - 1);
    // The grey band is 22 px high inside the border; the list starts at y 24, just below it.
    pintor.fillRect(1, 1, imagem.width() - 2, 22, QColor(192, 192, 192));
    pintor.setFont(font());
    pintor.drawText(QRect(0, 4, imagem.width(), 16), Qt::AlignHCenter | Qt::AlignTop,
                    QStringLiteral("Composições da cobrança"));
    pintor.end();
    Image1->setPixmap(imagem);
}

TFormHintCobs *TFormHintCobs::mostrar(QWidget *principal, const QPoint &posicao, const TComposicao &linhas)
{
    if (!instancia)
        instancia = new TFormHintCobs(principal);
    TFormHintCobs *h = instancia;
    h->move(posicao);
    h->ListView1->clear();
    const int n = int(linhas.size());
    // Up to two lines keep the 57 px default. Above that, each row takes 16 px plus 25 px for the
    // title and border: 5 lines give an 80 px list and a 105 px window.
    const int alturaLista = n > 2 ? 16 * n : 32;
    const int altura = n > 2 ? 16 * n + 25 : 57;
    h->setFixedSize(346, altura);
    h->Image1->setGeometry(0, 0, 346, altura);
    h->ListView1->setGeometry(1, 24, 344, alturaLista);
    h->desenharTitulo();
    for (const _TComposicao &l : linhas) {
        auto *item = new QTreeWidgetItem(h->ListView1, {l.texto, KxUteis::CurrencyToText(Currency::fromDouble(l.valor))});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // An empty composition still shows one row with a message rather than a blank list.
    if (linhas.isEmpty())
        new QTreeWidgetItem(h->ListView1, {QStringLiteral("Nenhuma composição encontrada.")});
    h->show();
    h->Timer1->start();
    h->Timer2->start();
    return h;
}

void TFormHintCobs::fechar()
{
    if (instancia)
        instancia->close();
}
