// A clerk at the program's own executable, offscreen: preloaded into it
// (LD_PRELOAD), it enters with the login window's defaults, closes the main window
// once the session is open and answers its questions ("FECHAR?" yes, the backup
// no). Every message shown goes to the standard output as "MENSAGEM <text>".
// It knows the windows only by class and caption, as a person would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

bool entrou = false;
bool fechou = false;
// acted on the login window since it was last shown
bool noLogin = false;

void dizer(const QString &linha)
{
    std::printf("%s\n", linha.simplified().toUtf8().constData());
    std::fflush(stdout);
}

QWidget *visivel(const char *classe)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(classe))
            return w;
    return nullptr;
}

QAbstractButton *botao(QWidget *janela, const QString &texto)
{
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == texto)
            return b;
    return nullptr;
}

// Acts after the poll returns: a click may open a modal loop of its own.
void clicar(QAbstractButton *b)
{
    QTimer::singleShot(0, b, &QAbstractButton::click);
}

void responder(QMessageBox *caixa)
{
    if (caixa->property("piloto").toBool())
        return;
    caixa->setProperty("piloto", true);
    const QString texto = caixa->text();
    dizer(QStringLiteral("MENSAGEM ") + texto);
    QAbstractButton *escolha = nullptr;
    if (texto == QLatin1String("FECHAR?"))
        escolha = botao(caixa, QStringLiteral("Sim"));
    else if (texto.contains(QLatin1String("BACKUP")))
        escolha = botao(caixa, QStringLiteral("Não"));
    if (!escolha)
        escolha = caixa->defaultButton() ? static_cast<QAbstractButton *>(caixa->defaultButton())
                                         : caixa->buttons().value(0);
    if (escolha)
        clicar(escolha);
}

void olhar()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *caixa = qobject_cast<QMessageBox *>(modal)) {
        responder(caixa);
        return;
    }
    if (QWidget *login = visivel("TFormLogin")) {
        if (noLogin)
            return;
        // shown again, the login failed: left with "Sair", the program ends
        QAbstractButton *b = botao(login, entrou ? QStringLiteral("Sair") : QStringLiteral("Entrar"));
        if (b) {
            noLogin = true;
            dizer(entrou ? QStringLiteral("LOGIN RECUSADO") : QStringLiteral("ENTRANDO"));
            entrou = true;
            clicar(b);
        }
        return;
    }
    noLogin = false;
    if (modal) {
        // no other window is expected: named and closed, so the run ends
        if (!modal->property("piloto").toBool()) {
            modal->setProperty("piloto", true);
            dizer(QStringLiteral("JANELA ") + QString::fromLatin1(modal->metaObject()->className()));
            QTimer::singleShot(0, modal, &QWidget::close);
        }
        return;
    }
    if (entrou && !fechou) {
        if (QWidget *principal = visivel("TFormPrincipal")) {
            fechou = true;
            dizer(QStringLiteral("FECHANDO"));
            QTimer::singleShot(0, principal, &QWidget::close);
        }
    }
}

void iniciar()
{
    // The application object is still being built: the poll starts with its loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto *relogio = new QTimer(QCoreApplication::instance());
            QObject::connect(relogio, &QTimer::timeout, olhar);
            relogio->start(20);
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(iniciar)
