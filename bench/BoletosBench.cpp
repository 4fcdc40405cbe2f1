// Slip rendering speed: 1,000 slips into one PDF, and 100 slips into one PDF each,
// through the document library as the main window drives it, with a company logo.
// Prints the times, the file's size per slip and the ratio to a floor measured in
// the same run (numbering the slips and writing the same bytes), and the peak
// memory of the process. With "--amostras <pasta>" it writes one PDF of every
// document kind instead, for looking at.

#include "KxXmlPadrao.h"
#include "../tests/doclib/support/ContasBoleto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

using ContasBoleto::Conta;
using ContasBoleto::Contas;

TKxBoleto boleto(const Conta &c, int numero)
{
    TKxBoleto b = ContasBoleto::boletoDaConta(c);
    b.valor = QStringLiteral("%1,%2").arg(100 + numero % 900).arg(numero % 100, 2, 10, QLatin1Char('0'));
    b.numeroDocumento = QString::number(numero);
    b.enderecoCedente = QStringLiteral("Rua das Acácias, 100 - Centro\nCampinas / SP");
    b.vencimento = QStringLiteral("10/%1/2026").arg(1 + numero % 12, 2, 10, QLatin1Char('0'));
    b.dataProcessamento = QStringLiteral("01/12/2025");
    b.nomeSacado = numero % 2 ? QStringLiteral("Condomínio Edifício São João Nº %1").arg(numero)
                              : QStringLiteral("Associação dos Moradores do Residencial Jardim das Acácias e Ipês "
                                               "Amarelos Nº %1")
                                    .arg(numero);
    b.cpfCnpjSacado = numero % 2 ? QStringLiteral("12345678909") : QStringLiteral("11444777000161");
    b.enderecoSacado = QStringLiteral("Av. Brasil, 1500 apto 12 Jardim Paulista\r\n13010-000 Campinas/SP");
    b.instrucoes = QStringLiteral("Multa(2%)= 2,00.  Juros(1%)= 1,00/mês.\r\nNão receber após 30 dias do "
                                  "vencimento.\r\nReferente à taxa de condomínio de dezembro.");
    return b;
}

void slip(TKxXmlPadrao &lib, const Conta &c, int numero)
{
    lib.SetVar(QStringLiteral("cedente"), QStringLiteral("Telmarune Administração de Condomínios Ltda  (12.345.678/0001-95)"));
    lib.SetVar(QStringLiteral("sacado"), QStringLiteral("Condomínio Edifício São João"));
    lib.SetVar(QStringLiteral("especiedoc"), QStringLiteral("DM"));
    lib.SetVar(QStringLiteral("localPagamento"), QStringLiteral("Pagável em qualquer banco até o vencimento"));
    // As the main window writes it: 66 columns under a rule.
    QString composicao = QString(66, QLatin1Char('_')) + QStringLiteral("\r\nComposição da cobrança\r\n\r\n");
    for (const auto &[item, valor] : {std::pair{"Taxa de condomínio", "350,00"}, std::pair{"Fundo de reserva", "35,00"},
                                      std::pair{"3x Água (consumo 12 m3)", "48,20"}})
        composicao += QString::fromUtf8(item).leftJustified(50) + QStringLiteral("  ")
                      + QString::fromUtf8(valor).rightJustified(14) + QStringLiteral("\r\n");
    lib.SetVar(QStringLiteral("composicao"), composicao);
    lib.SetVar(QStringLiteral("destinatario"),
               QStringLiteral("Condomínio Edifício São João\r\nAv. Brasil, 1500 apto 12\r\n13010-000 Campinas/SP"));
    lib.SetVar(QStringLiteral("remetente"), QStringLiteral("Telmarune\r\nRua das Acácias, 100\r\n13000-000 Campinas/SP"));
    lib.AdicionarBoleto(boleto(c, numero));
    lib.Adicionar();
}

// Seconds of CPU the process has used: on a loaded machine the wall clock also
// counts the other programs' turns.
double tempoDeCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// With "--amostras <pasta> <imagem.png>" the image is the logo and the advertisement.
QString g_imagem;
bool g_anuncio = false; // the image as the advertisement too (samples only)

double g_montagem = 0; // seconds spent numbering and adding, of the last document

void documento(TKxXmlPadrao &lib, int tipo, const QString &arquivo, int quantidade, int inicio)
{
    QElapsedTimer relogio;
    relogio.start();
    lib.Nova(tipo, 0, g_imagem);
    if (!g_imagem.isEmpty() && g_anuncio)
        lib.SetPngVar(QStringLiteral("anuncio"), g_imagem);
    lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    lib.SetGlobalVar(QStringLiteral("arquivopdf"), arquivo);
    lib.SetGlobalVar(QStringLiteral("parse"), QStringLiteral("texto,"));
    lib.SetGlobalVar(QStringLiteral("texto"), QStringLiteral("Prezado(a) %sacado%,\r\nsegue o demonstrativo do mês."));
    for (int i = 0; i < quantidade; ++i)
        slip(lib, Contas[(inicio + i) % 5], inicio + i + 1);
    g_montagem = relogio.nsecsElapsed() / 1e9;
    lib.Visualizar();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TKxXmlPadrao lib;
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--amostras")) {
        const QDir pasta(args.at(2));
        g_imagem = args.value(3);
        g_anuncio = true;
        for (int tipo : {2, 8, 18, 19, 21, 22, 24, 25, 26, 28, 29, 30})
            documento(lib, tipo, pasta.filePath(QStringLiteral("tipo%1.pdf").arg(tipo)), tipo == 8 ? 5 : 3, 0);
        lib.Nova(4, 1, QString());
        lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
        lib.SetGlobalVar(QStringLiteral("arquivopdf"), pasta.filePath(QStringLiteral("tipo4.pdf")));
        lib.SetGlobalVar(QStringLiteral("carta0"),
                         QStringLiteral("A/C Sr(a). Gerente\r\n\r\nPrezado Gerente,\r\n\r\nRemetemos, em anexo, "
                                        "para análise/teste/aprovação boletos gerados por software de terceiros."
                                        "\r\n\r\nAguardo retorno com a urgência possível."));
        lib.SetGlobalVar(QStringLiteral("fonte_fixa"), QStringLiteral("1"));
        lib.SetGlobalVar(QStringLiteral("titulo"), QStringLiteral("Pedido de homologação de boletos"));
        lib.SetGlobalVar(QStringLiteral("subtitulo"), QStringLiteral("12 de dezembro de 2026"));
        lib.SetVar(QStringLiteral("carta_modelo"), QStringLiteral("carta0"));
        lib.Adicionar();
        lib.Visualizar();
        return 0;
    }

    QTemporaryDir pasta;
    // A company logo as the print session hands it: a PNG with transparency.
    {
        QImage logo(600, 210, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(20, 90, 160));
        p.drawEllipse(10, 10, 190, 190);
        p.setPen(QColor(20, 90, 160));
        p.setFont(QFont(QStringLiteral("Nimbus Sans"), 60, QFont::Bold));
        p.drawText(QRect(210, 0, 390, 210), Qt::AlignVCenter, QStringLiteral("Telmarune"));
        p.end();
        g_imagem = pasta.filePath(QStringLiteral("logo.png"));
        logo.save(g_imagem);
    }
    const QString mil = pasta.filePath(QStringLiteral("mil.pdf"));
    QElapsedTimer relogio;
    relogio.start();
    const double cpu0 = tempoDeCpu();
    documento(lib, 19, mil, 1000, 0);
    const double s1 = relogio.nsecsElapsed() / 1e9;
    const double cpu1 = tempoDeCpu() - cpu0;
    const double montagem = g_montagem;
    const long pico = picoMemoriaKb();
    const qint64 tamanho = QFileInfo(mil).size();

    // The floor, in the same run: what any writer of these slips must do, number
    // the 1,000 slips through the bank rules and write the file's bytes once.
    relogio.restart();
    {
        TKxXmlPadrao numeracao; // no document open: AdicionarBoleto only numbers
        for (int i = 0; i < 1000; ++i)
            numeracao.AdicionarBoleto(boleto(Contas[i % 5], i + 1));
        QFile origem(mil), copia(pasta.filePath(QStringLiteral("copia.pdf")));
        if (origem.open(QIODevice::ReadOnly) && copia.open(QIODevice::WriteOnly))
            copia.write(origem.readAll());
    }
    const double piso = relogio.nsecsElapsed() / 1e9;

    std::printf("1000 boletos em um PDF: %.3f s (meta: 200 ms; tempo de CPU %.3f s), %.0f boletos/s, "
                "montagem %.3f s, pico de memoria %.1f MiB\n",
                s1, cpu1, 1000 / s1, montagem, pico / 1024.0);
    std::printf("arquivo %.2f MiB, %.2f KB por boleto (meta: 3 KB)\n", tamanho / 1048576.0, tamanho / 1000.0 / 1024.0);
    std::printf("piso (numerar 1000 boletos e gravar os mesmos bytes): %.3f s, razao %.1f\n", piso, s1 / piso);
    relogio.restart();
    for (int i = 0; i < 100; ++i)
        documento(lib, 19, pasta.filePath(QStringLiteral("um%1.pdf").arg(i)), 1, i);
    const double s2 = relogio.nsecsElapsed() / 1e9;
    std::printf("100 boletos, um PDF cada, com logotipo: %.3f s, %.0f boletos/s, razao %.1f ao piso por boleto\n", s2,
                100 / s2, (s2 / 100) / (piso / 1000));
    return 0;
}
