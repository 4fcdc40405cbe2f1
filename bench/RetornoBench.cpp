// Reading a bank return file of 400 columns through the reader the return dialog
// uses (TLeitorRetorno: both numbers of each line through the document library and
// the bank's rules, the amounts, dates and occurrence of the row), beside the floor
// (the file split into lines and one amount summed) and the generic return-line
// reader alone on the same lines, and the process's memory while reading, against
// the file's size.
//
//   retorno [details] [bank] [file]
//
// Defaults 100000 details of bank 237; with a file the return is written there and kept.
#include "BancoBench.h"
#include "Errors.h"
#include "RetornoLeitura.h"
#include "RetornoPadrao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

void escrever(QByteArray &linha, int posicao, const QByteArray &texto)
{
    linha.replace(posicao - 1, texto.size(), texto);
}

QByteArray numero(qint64 n, int largura)
{
    return QByteArray::number(n).rightJustified(largura, '0');
}

// Header, details and trailer of a 400-column return of `banco`, each line ended by
// CR LF as the banks send them.
void gravarRetorno(const QString &caminho, int detalhes, const QByteArray &banco)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(caminho));
    QByteArray cabecalho(400, ' ');
    escrever(cabecalho, 1, "02RETORNO01COBRANCA");
    escrever(cabecalho, 27, "12340001234567");
    escrever(cabecalho, 47, "EMPRESA DE TESTE LTDA");
    escrever(cabecalho, 77, banco);
    escrever(cabecalho, 95, "101226");
    escrever(cabecalho, 395, "000001");
    f.write(cabecalho + "\r\n");
    for (int i = 0; i < detalhes; ++i) {
        QByteArray d(400, '0');
        escrever(d, 1, "1");
        escrever(d, 2, "02");
        escrever(d, 38, QByteArray("SEU").append(numero(i + 1, 10)).leftJustified(25, ' '));
        escrever(d, 22, "009");
        escrever(d, 63, numero(1000000 + i, 12));
        escrever(d, 71, numero(20000000000LL + i, 11));
        escrever(d, 83, "009");
        escrever(d, 86, numero(10000000 + i, 8));
        escrever(d, 109, "06");
        escrever(d, 111, "101226");
        escrever(d, 117, numero(i + 1, 10));
        escrever(d, 147, "201226");
        escrever(d, 153, numero(10000 + i % 90000, 13));
        escrever(d, 176, numero(250, 13));
        escrever(d, 254, numero(10000 + i % 90000 + 150, 13));
        escrever(d, 296, "111226");
        escrever(d, 395, numero(i + 2, 6));
        f.write(d + "\r\n");
    }
    QByteArray trailer(400, ' ');
    escrever(trailer, 1, "9");
    escrever(trailer, 395, numero(detalhes + 2, 6));
    f.write(trailer + "\r\n");
}

// Resident memory now, in kB.
long memoriaAtualKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// CPU seconds of this process so far, user and system: what the reading itself costs,
// whatever else the machine is running.
double segundosDeCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// Starts the peak over from the present (Linux: "5" into clear_refs).
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    int detalhes = args.value(1).toInt(&ok);
    if (!ok || detalhes <= 0)
        detalhes = 100000;
    const QByteArray banco = args.size() > 2 ? args.at(2).toLatin1() : QByteArray("237");
    QTemporaryDir pasta;
    const QString caminho = args.size() > 3 ? args.at(3) : pasta.filePath(QStringLiteral("retorno.ret"));
    gravarRetorno(caminho, detalhes, banco);
    const qint64 tamanho = QFileInfo(caminho).size();
    std::printf("return file: %d details of bank %s, %.1f MB\n", detalhes, banco.constData(),
                tamanho / 1e6);

    // The return dialog's reader, from the file on disk to the rows it lists.
    const TLeitorRetorno leitor(0, [](const QString &) { return QStringLiteral("1,50"); });
    double melhor = 0;
    double melhorCpu = 0;
    long picoKb = 0;
    qsizetype linhasLidas = 0;
    for (int vez = 0; vez < 5; ++vez) { // the best of five: other work on the machine slows single runs
        // Memory on the first reading only, in a process that has read nothing yet.
        const long antes = memoriaAtualKb();
        if (vez == 0)
            reiniciarPico();
        QElapsedTimer relogio;
        relogio.start();
        const double cpu = segundosDeCpu();
        QList<TLinhaRetorno> linhas;
        try {
            leitor.lerArquivoRetorno(caminho, linhas);
        } catch (const KxError &e) {
            // The details are written at the positions most banks share; a bank that
            // keeps a date where they keep an amount refuses them, as the dialog would.
            std::printf("the reader refused the file: %s\n", qPrintable(e.message()));
            return 1;
        }
        const double s = relogio.nsecsElapsed() / 1e9;
        melhorCpu = std::max(melhorCpu, detalhes / std::max(segundosDeCpu() - cpu, 1e-9));
        if (vez == 0)
            picoKb = BancoBench::picoDeMemoriaKb() - antes;
        melhor = std::max(melhor, detalhes / s);
        linhasLidas = linhas.size();
        if (vez == 0 && !linhas.isEmpty())
            std::printf("first row: nosso numero %s, seu numero %s, paid %s\n",
                        qPrintable(linhas.first().nossoNumero), qPrintable(linhas.first().seuNumero),
                        qPrintable(linhas.first().colunas().at(2)));
    }
    // The floor: the file read, split into lines and one amount summed, nothing else.
    double piso = 1e18;
    double pisoCpu = 0;
    for (int vez = 0; vez < 5; ++vez) {
        QElapsedTimer relogio;
        relogio.start();
        const double cpu = segundosDeCpu();
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        const char *tudo = reinterpret_cast<const char *>(f.map(0, f.size()));
        const char *fimArquivo = tudo + f.size();
        qint64 soma = 0;
        for (const char *inicio = tudo; inicio < fimArquivo;) {
            const char *fim = static_cast<const char *>(std::memchr(inicio, '\n', size_t(fimArquivo - inicio)));
            if (!fim)
                fim = fimArquivo;
            if (fim - inicio > 266 && *inicio == '1') {
                qint64 v = 0;
                for (const char *c = inicio + 253; c < inicio + 266; ++c)
                    v = v * 10 + (*c - '0');
                soma += v;
            }
            inicio = fim + 1;
        }
        piso = std::min(piso, relogio.nsecsElapsed() / 1e9);
        pisoCpu = std::max(pisoCpu, detalhes / std::max(segundosDeCpu() - cpu, 1e-9));
        if (soma < 0)
            std::printf("%lld\n", static_cast<long long>(soma));
    }
    std::printf("floor, bare line split and sum (file mapped): %.0f details/s (%.0f ms); %.0f details per CPU second\n",
                detalhes / piso, piso * 1000, pisoCpu);
    std::printf("return dialog reader (file to rows): %.0f details/s, %lld rows, %.2f times the floor's time "
                "(target 1000000/s: %s); %.0f details per CPU second\n",
                melhor, static_cast<long long>(linhasLidas), (detalhes / melhor) / piso,
                melhor >= 1000000 ? "met" : "NOT met", melhorCpu);
    std::printf("memory while reading: %.1f MB above the start, %.2f times the file (target below the file: %s)\n",
                picoKb / 1024.0, picoKb * 1024.0 / double(tamanho), picoKb * 1024.0 < double(tamanho) ? "met" : "NOT met");
    // The generic line reader alone, on lines already in memory.
    {
        const QList<QByteArray> linhas = TLeitorRetorno::carregarLinhas(caminho);
        QElapsedTimer relogio;
        relogio.start();
        qsizetype lidos = 0;
        for (qsizetype i = 1; i + 1 < linhas.size(); ++i)
            lidos += RetornoPadrao::LerLinhaRetornoPadrao(linhas.first(), QByteArray(), linhas.at(i)).count();
        const double s = relogio.nsecsElapsed() / 1e9;
        std::printf("generic line reader (name=value per line, lines in memory): %.0f details/s (%.3f s, %lld values)\n",
                    detalhes / s, s, static_cast<long long>(lidos));
    }

    return 0;
}
