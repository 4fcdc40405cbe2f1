// The charge listing (report 106A) over a company with many charges, run as the
// report selector runs it, then rendered to HTML and to CSV. Each figure is the
// whole road: the report's query, the document and the rendering.
//
//   reports [charges] [customers]
//
// Defaults 100000 charges over 10000 customers, all due in March 2024.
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
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Repeticoes = 3;

int argumento(const QStringList &args, int indice, int padrao)
{
    bool ok = false;
    const int n = args.value(indice).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

void prepararEmpresa(int clientes, int cobrancas)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP) VALUES (1, 'Empresa', 'Empresa')"));
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC) VALUES ('Cliente ' || LPAD(:I, 5, '0'), :I); "
                  "I = I + 1; END END")
                  .arg(clientes));
    // every status, due over March, settled ones with their dates
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                  "S = MOD(I, 5); "
                  "INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, FL_STATUS_RECB, DT_GERACAO_RECB, "
                  "DT_VENCIMENTO_RECB, DT_LIQUIDACAO_RECB, DT_RECEBIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                  "VALUES (MOD(:I, %2) + 1, 1, :S, '2024-02-01', DATEADD(MOD(:I, 31) DAY TO DATE '2024-03-01'), "
                  "IIF(:S = 1, DATE '2024-03-20', NULL), IIF(:S = 1, DATE '2024-03-21', NULL), "
                  "100 + MOD(:I, 900), 100 + MOD(:I, 900)); "
                  "I = I + 1; END END")
                  .arg(cobrancas)
                  .arg(clientes));
}

// The best of a few runs, in milliseconds.
double melhor(const std::function<void()> &rodar)
{
    double menor = 1e18;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        rodar();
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
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir pasta;
    Paths::setProgramDir(pasta.path());
    const QString caminho = pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    if (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    QElapsedTimer relogio;
    relogio.start();
    prepararEmpresa(clientes, cobrancas);
    std::printf("%d charges over %d customers written in %.1f s\n", cobrancas, clientes, relogio.elapsed() / 1000.0);
    Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));

    TEmpresa empresa;
    empresa.carregarEmpresa(1);
    TGlobalInfo sessao;
    sessao.inicializar(nullptr, &empresa, nullptr);
    const QString parametros = QStringLiteral("*Vencimento_Inicio=01/03/2024;*Vencimento_Fim=31/03/2024;");

    qsizetype tamanhoHtml = 0, tamanhoCsv = 0;
    int linhas = 0;
    const double documento = melhor([&] {
        TKxRelatorio rel(false, QString(), false);
        SelecaoRelatorios::executarCodigo(rel, QStringLiteral("106A"), parametros, QDate(2024, 3, 1), &sessao);
        linhas = rel.linhasFechadas();
        rel.Fim();
    });
    const double html = melhor([&] {
        TKxRelatorio rel(false, QString(), false);
        SelecaoRelatorios::executarCodigo(rel, QStringLiteral("106A"), parametros, QDate(2024, 3, 1), &sessao);
        tamanhoHtml = rel.SaveHTML(pasta.filePath(QStringLiteral("106A.html"))).size();
    });
    const double csv = melhor([&] {
        TKxRelatorio rel(false, QString(), false);
        SelecaoRelatorios::executarCodigo(rel, QStringLiteral("106A"), parametros, QDate(2024, 3, 1), &sessao);
        tamanhoCsv = rel.SaveCSV(pasta.filePath(QStringLiteral("106A.csv"))).size();
    });
    std::printf("106A document (%d rows): %.0f ms\n", linhas, documento);
    std::printf("106A to HTML: %.0f ms (%lld characters; target < 3000 ms)\n", html, static_cast<long long>(tamanhoHtml));
    std::printf("106A to CSV:  %.0f ms (%lld characters; target < 2000 ms)\n", csv, static_cast<long long>(tamanhoCsv));
    std::printf("peak memory: %ld kB\n", BancoBench::picoDeMemoriaKb());
    ConexaoDados::compartilhada().fechar();
    return html < 3000 && csv < 2000 ? 0 : 2;
}
