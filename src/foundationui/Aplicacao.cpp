/*
 * Turns exceptions that escape event delivery into an error box instead of ending the program.
 * notify() wraps QApplication::notify, and whatever it catches goes to mostrarErro, which frees
 * any mouse grab and passes the text chosen by mensagemDoErro to the dialog layer. mensagemDoErro
 * picks a fixed sentence by the exception's type: it adds the database server's text under it for
 * ErroDados, and uses a KxError's own message when it has one. The constructor also installs Qt's
 * Brazilian Portuguese translations.
 */
#include "Aplicacao.h"

#include "Dialogs.h"
#include "Errors.h"
#include "customDados.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <new>

namespace {

const QString ErroBanco = QStringLiteral("Não foi possível concluir a operação no banco de dados.");
const QString ErroInesperado = QStringLiteral("Ocorreu um erro inesperado. A operação não foi concluída.");
const QString SemMemoria = QStringLiteral("Memória insuficiente. A operação não foi concluída.");

} // namespace

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    carregarTraducaoQt(*this);
}

bool TAplicacao::carregarTraducaoQt(QCoreApplication &app)
{
    // Parented to the application so an installed translator lives as long as it; a translator
    // that fails to load is deleted at once rather than kept until exit.
    auto *traducao = new QTranslator(&app);
    // qtbase holds the texts of the widgets and dialogs the program uses
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

QString TAplicacao::mensagemDoErro(const std::exception &erro)
{
    // the server's own text is the detail under the program's sentence
    if (const auto *dados = dynamic_cast<const ErroDados *>(&erro)) {
        const QString detalhe = dados->message().trimmed();
        // Example: an ErroDados whose message is "  timeout " gives ErroBanco, a CRLF line break,
        // then "timeout"; a blank message gives ErroBanco alone.
        return detalhe.isEmpty() ? ErroBanco : ErroBanco + QStringLiteral("\r\n") + detalhe;
    }
    if (const auto *kx = dynamic_cast<const KxError *>(&erro)) {
        const QString texto = kx->message().trimmed();
        return texto.isEmpty() ? ErroInesperado : texto;
    }
    if (dynamic_cast<const std::bad_alloc *>(&erro))
        return SemMemoria;
    return ErroInesperado;
}

void TAplicacao::mostrarErro(const std::exception &erro)
{
    // a mouse grab or a pressed button left by the failed action would eat the box's clicks
    if (QWidget *agarrado = QWidget::mouseGrabber())
        agarrado->releaseMouse();
    Dialogs::error(mensagemDoErro(erro));
}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        mostrarErro(erro);
    } catch (...) {
        // An exception not derived from std::exception carries no text to show, so it gets the
        // generic sentence.
        Dialogs::error(ErroInesperado);
    }
    // Reached only after a catch: false tells Qt the event was not handled, and the event loop
    // goes on.
    return false;
}
