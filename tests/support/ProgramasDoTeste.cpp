#include "ProgramasDoTeste.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <vector>

namespace ProgramasDoTeste {

std::unique_ptr<QProcess> iniciar(const QString &teste, const QProcessEnvironment &ambiente)
{
    auto programa = std::make_unique<QProcess>();
    programa->setProcessEnvironment(ambiente);
    programa->setProcessChannelMode(QProcess::MergedChannels);
    programa->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + teste});
    return programa;
}

QList<Resultado> rodar(const QString &teste, const QProcessEnvironment &ambiente, int quantos)
{
    std::vector<std::unique_ptr<QProcess>> programas;
    for (int i = 0; i < quantos; ++i)
        programas.push_back(iniciar(teste, ambiente));
    QList<Resultado> resultados;
    for (const auto &p : programas) {
        p->waitForFinished(-1);
        Resultado r;
        r.saida = QString::fromUtf8(p->readAll());
        if (p->exitStatus() == QProcess::NormalExit)
            r.codigo = p->exitCode();
        resultados << r;
    }
    return resultados;
}

void escrever(const QString &linha)
{
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace ProgramasDoTeste
