// The charge listing (report 106A) run as the report selector runs it and saved to
// CSV and HTML, at 10,000, 50,000 and 100,000 charges, beside the floor: the same
// SELECT written as CSV by a bare QSqlQuery loop in the same run. Each figure is
// the whole road: the report's query, its rows and the file written. Per size it
// prints the time, the cost per row, the ratio to the floor and the peak memory.
//
//   reports [charges] [customers]
//
// Defaults 100000 charges over 10000 customers, all due in March 2024; the smaller
// sizes are a tenth and a half of the charges.
#include "BancoBench.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "EmpresaClass.h"
#include "EsquemaBanco.h"
#include "KxRelatorio.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "SelecaoRelatorios.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each timed step runs three times and only the fastest run counts, so one run slowed by other
// work on the machine does not set the figure.
constexpr int Repeticoes = 3;

// Returns the integer at position indice of the command line, or padrao when it is absent, not a
// number, zero or negative; "abc" and "-5" both give padrao.
int argumento(const QStringList &args, int indice, int padrao)
{
    bool ok = false;
    const int n = args.value(indice).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

// Seeds company 1 and `clientes` customers in one server-side block, so no customer row crosses
// the connection; customer 7 is named "Cliente 00007" and gets 7 in ST_SINCRO_SAC. It must run
// before acrescentarCobrancas, whose charges pick a customer id by MOD(I, clientes) + 1.
void prepararEmpresa(int clientes)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP) VALUES (1, 'Empresa', 'Empresa')"));
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC) VALUES ('Cliente ' || LPAD(:I, 5, '0'), :I); "
                  "I = I + 1; END END")
                  .arg(clientes));
}

// Charges de to ate - 1: every status, due over March, settled ones with their dates.
void acrescentarCobrancas(int de, int ate, int clientes)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE S INTEGER; BEGIN WHILE (I < %2) DO BEGIN "
                  "S = MOD(I, 5); "
                  "INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, FL_STATUS_RECB, DT_GERACAO_RECB, "
                  "DT_VENCIMENTO_RECB, DT_LIQUIDACAO_RECB, DT_RECEBIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                  "VALUES (MOD(:I, %3) + 1, 1, :S, '2024-02-01', DATEADD(MOD(:I, 31) DAY TO DATE '2024-03-01'), "
                  "IIF(:S = 1, DATE '2024-03-20', NULL), IIF(:S = 1, DATE '2024-03-21', NULL), "
                  "100 + MOD(:I, 900), 100 + MOD(:I, 900)); "
                  "I = I + 1; END END")
                  .arg(de)
                  .arg(ate)
                  .arg(clientes));
}

// The floor: the report's own SELECT, each row written as a CSV line of its
// columns' text, through bare QtSql.
qsizetype selectParaCsv(const QString &arquivo)
{
    QSqlQuery q(ConexaoDados::compartilhada().database());
    // Forward-only lets the driver drop each row once it is passed, so the floor does not keep the
    // whole result in memory.
    q.setForwardOnly(true);
    // VL_EMITIDO_RECB is selected twice, so each line has fourteen values. The due range is the
    // same March as the report's parameters.
    q.exec(QStringLiteral(
        "SELECT ID_RECEBIMENTO_RECB, VL_EMITIDO_RECB, SACADO.ID_SACADO_SAC, ST_SINCRO_SAC, ST_NOME_SAC, "
        "DT_VENCIMENTO_RECB, DT_GERACAO_RECB, DT_RECEBIMENTO_RECB, DT_LIQUIDACAO_RECB, VL_EMITIDO_RECB, "
        "VL_TXMULTA_RECB, VL_TXJUROS_RECB, FL_STATUS_RECB, VL_TOTAL_RECB FROM RECEBIMENTO, SACADO "
        "WHERE 1=1 AND SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC "
        "AND DT_VENCIMENTO_RECB BETWEEN '2024-03-01' AND '2024-03-31' "
        "ORDER BY SACADO.ID_SACADO_SAC, RECEBIMENTO.ID_RECEBIMENTO_RECB"));
    QFile saida(arquivo);
    saida.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray linha;
    // The column count is read once. The one QByteArray is truncated for each row, not rebuilt, so
    // its buffer is reused.
    const int colunas = q.record().count();
    while (q.next()) {
        linha.truncate(0);
        for (int i = 0; i < colunas; ++i) {
            linha += '"';
            linha += q.value(i).toString().toLatin1();
            linha += "\",";
        }
        linha += "\r\n";
        saida.write(linha);
    }
    // The size of the written file, printed beside the report's CSV size.
    return saida.size();
}

// Peak resident memory from here on (VmHWM reset through clear_refs).
void zerarPicoDeMemoria()
{
    // The file exists only on Linux; where it cannot be opened, the peak is simply not reset.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The best of a few runs, in milliseconds.
double melhor(const std::function<void()> &rodar)
{
    // Starts above any real time, so the first run always becomes the minimum.
    double menor = 1e18;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        rodar();
        // Nanoseconds divided by 1e6 keep sub-millisecond precision: 12,345,678 ns gives 12.35 ms.
        menor = std::min(menor, t.nsecsElapsed() / 1e6);
    }
    return menor;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int cobrancas = argumento(args, 1, 100000);
    const int clientes = argumento(args, 2, 10000);
    // Line-buffered stdout prints each result line as soon as it is ready, even when the output is
    // piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir pasta;
    Paths::setProgramDir(pasta.path());
    const QString caminho = pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    // Any of the three steps failing ends the run with status 1. erro may still be empty when
    // semEscritaForcada fails, since that call is given no error string.
    if (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    QElapsedTimer relogio;
    relogio.start();
    prepararEmpresa(clientes);
    // The clock is fixed at 20 March 2024, 9:00, so any date the report takes from "today" is the
    // same on every run and at every size.
    Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));

    TEmpresa empresa;
    empresa.carregarEmpresa(1);
    TGlobalInfo sessao;
    sessao.inicializar(nullptr, &empresa, nullptr);
    // The parameters are in the report's own text form, with day/month/year dates for the March
    // due range.
    const QString parametros = QStringLiteral("*Vencimento_Inicio=01/03/2024;*Vencimento_Fim=31/03/2024;");
    // Each call builds a fresh TKxRelatorio and runs 106A through SelecaoRelatorios, so every
    // timed figure includes the query and the building of rows; salvar only chooses the output.
    const auto relatorio = [&](const std::function<void(TKxRelatorio &)> &salvar) {
        TKxRelatorio rel(false, QString(), false);
        SelecaoRelatorios::executarCodigo(rel, QStringLiteral("106A"), parametros, QDate(2024, 3, 1), &sessao);
        salvar(rel);
    };

    // Stays true only while every size meets all four targets, and it decides the exit code.
    bool dentro = true;
    // Counts the charges already written, so each size adds only the difference: 10000, then 40000
    // more for 50000, then 50000 more.
    int escritas = 0;
    // Sizes ascend by integer division: the defaults give 10000, 50000 and 100000, and 15 charges
    // would give 1, 7 and 15.
    for (const int tamanho : {cobrancas / 10, cobrancas / 2, cobrancas}) {
        relogio.restart();
        acrescentarCobrancas(escritas, tamanho, clientes);
        escritas = tamanho;
        std::printf("\n%d charges over %d customers (written in %.1f s)\n", tamanho, clientes,
                    relogio.elapsed() / 1000.0);
        qsizetype tamanhoPiso = 0, tamanhoHtml = 0, tamanhoCsv = 0;
        // The peak is reset before the floor, so memoriaPiso covers only the bare SELECT.
        zerarPicoDeMemoria();
        std::printf("  resident before: %ld MiB (the engine's cache, the company's data)\n",
                    BancoBench::picoDeMemoriaKb() / 1024);
        const double piso = melhor([&] { tamanhoPiso = selectParaCsv(pasta.filePath(QStringLiteral("piso.csv"))); });
        const long memoriaPiso = BancoBench::picoDeMemoriaKb();
        // Fim() with no file gives the cost of the rows alone. Its peak is not printed, and the
        // reset that follows keeps it out of the CSV figure.
        const double documento = melhor([&] { relatorio([](TKxRelatorio &rel) { rel.Fim(); }); });
        zerarPicoDeMemoria();
        const double csv = melhor([&] {
            relatorio([&](TKxRelatorio &rel) { rel.GravarCSV(pasta.filePath(QStringLiteral("106A.csv"))); });
            tamanhoCsv = QFileInfo(pasta.filePath(QStringLiteral("106A.csv"))).size();
        });
        const long memoriaCsv = BancoBench::picoDeMemoriaKb();
        zerarPicoDeMemoria();
        const double html = melhor([&] {
            relatorio([&](TKxRelatorio &rel) { rel.GravarHTML(pasta.filePath(QStringLiteral("106A.html"))); });
            tamanhoHtml = QFileInfo(pasta.filePath(QStringLiteral("106A.html"))).size();
        });
        const long memoriaHtml = BancoBench::picoDeMemoriaKb();
        // Microseconds per row are ms × 1000 / rows: 800 ms over 100000 rows is 8.0 us/row.
        const double porLinha = 1000.0 / tamanho;
        std::printf("  floor, bare SELECT to CSV: %6.0f ms  %5.1f us/row  (%lld bytes, peak %ld MiB)\n", piso,
                    piso * porLinha, static_cast<long long>(tamanhoPiso), memoriaPiso / 1024);
        std::printf("  106A rows, no output:      %6.0f ms  %5.1f us/row  ratio %.2f\n", documento,
                    documento * porLinha, documento / piso);
        std::printf("  106A to CSV:               %6.0f ms  %5.1f us/row  ratio %.2f (target <= 2)  (%lld bytes, peak %ld MiB)\n",
                    csv, csv * porLinha, csv / piso, static_cast<long long>(tamanhoCsv), memoriaCsv / 1024);
        std::printf("  106A to HTML:              %6.0f ms  %5.1f us/row  ratio %.2f (target <= 3)  (%lld bytes, peak %ld MiB)\n",
                    html, html * porLinha, html / piso, static_cast<long long>(tamanhoHtml), memoriaHtml / 1024);
        // CSV must stay within twice the floor's time and HTML within three times. Each peak must
        // stay under 150 MiB, which is 150 × 1024 in the kB that picoDeMemoriaKb returns.
        dentro = dentro && csv <= 2 * piso && html <= 3 * piso && memoriaCsv < 150 * 1024 && memoriaHtml < 150 * 1024;
    }
    std::printf("\npeak memory target: < 150 MiB\n");
    ConexaoDados::compartilhada().fechar();
    // Exit status 2 marks a missed target, apart from the 1 for a database that cannot be opened.
    return dentro ? 0 : 2;
}
