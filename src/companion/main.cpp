// deruvuzova: prints and previews report documents and sends the e-mail queue.
//   deruvuzova "<document>" <token>    preview with printing
//   deruvuzova ENVIAREMAILS            sends the queue, no window
//   deruvuzova CONFIGEMAILS            e-mail settings window
//   deruvuzova FILAEMAILS              queue window

#include "Aplicacao.h"
#include "ComandoCompanheiro.h"
#include "ConfigCompanheiro.h"
#include "Dialogs.h"
#include "Errors.h"
#include "FilaEmails.h"
#include "JanelaConfigEmails.h"
#include "JanelaFilaEmails.h"
#include "JanelaVisualizacao.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

QStringList argumentos(int argc, char **argv)
{
    QStringList lista;
    for (int i = 1; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

int enviarFila()
{
    int falhas = 0;
    QList<FilaEmails::Resultado> resultados;
    try {
        resultados = FilaEmails::enviarTodos(ConfigCompanheiro::ler());
    } catch (const KxError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    for (const FilaEmails::Resultado &r : std::as_const(resultados))
        if (!r.enviado) {
            ++falhas;
            // kept with the message too: the queue window shows it
            std::fprintf(stderr, "%s: %s %s\n", qPrintable(r.arquivo), qPrintable(r.erro), qPrintable(r.resposta));
        }
    return falhas == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const ComandoCompanheiro comando = ComandoCompanheiro::interpretar(argumentos(argc, argv));
    // Sending runs hidden: it needs no display.
    if (comando.tipo == ComandoCompanheiro::EnviarEmails) {
        QCoreApplication app(argc, argv);
        TAplicacao::carregarTraducaoQt(app);
        return enviarFila();
    }
    // Qt's own texts (buttons, print dialog) in Brazilian Portuguese, as in the program.
    TAplicacao app(argc, argv);
    QtDialogs dialogos;
    Dialogs::install(&dialogos);
    std::unique_ptr<QDialog> janela;
    switch (comando.tipo) {
    case ComandoCompanheiro::Imprimir:
        if (!comando.tokenConfere()) {
            Dialogs::error(QStringLiteral("O documento \"%1\" não foi gerado pelo sistema ou foi alterado.")
                               .arg(comando.documento));
            return 1;
        }
        janela = std::make_unique<JanelaVisualizacao>(comando.documento);
        break;
    case ComandoCompanheiro::ConfigurarEmails:
        janela = std::make_unique<JanelaConfigEmails>();
        break;
    case ComandoCompanheiro::FilaEmails:
        janela = std::make_unique<JanelaFilaEmails>();
        break;
    case ComandoCompanheiro::EnviarEmails:
    case ComandoCompanheiro::Invalido:
        Dialogs::error(QStringLiteral("Uso: deruvuzova \"documento\" código, ENVIAREMAILS, "
                                      "CONFIGEMAILS ou FILAEMAILS."));
        return 2;
    }
    janela->exec();
    return 0;
}
