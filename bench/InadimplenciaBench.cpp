// The default wizard's list and the monthly generation of recurring charges on a
// company database of realistic size: 10,000 customers with 100,000 open charges
// (written straight into the table, every one overdue at the position, the worst
// case of the list) and one recurring charge each. The list is measured against
// its own statement through bare QSqlQuery, every value of every row read: target
// under 700 ms.
//
//   default [customers] [charges] [file]
//
// With a file the database is made there and kept; an existing one is measured as it is.
#include "BancoBench.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "InadimplenciaClass.h"
#include "MensalidadeClass.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using BancoBench::argumento;

// Writes one company, one bank account, twelve index rows, the customers, their open charges and
// one recurring charge per customer.
void preparar(int clientes, int cobrancas)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, VL_TXMULTA_EMP, VL_TXJUROS_EMP, "
                             "FL_PRORATADIA_EMP, FL_ATUALIZACAO_MONETARIA_EMP) VALUES (1, 'Empresa', 2, 1, 1, 1)"));
    d.ExecSql(QStringLiteral(
        "INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
        "ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, ST_CODEMPRESA_CB) VALUES "
        "(1, '001', '0123-4', '12345-6', '777-1', '18', '1234567', '')"));
    // Twelve monthly index rows for 2024 with the value 1 + mes/100, e.g. 1.03 for March.
    for (int mes = 1; mes <= 12; ++mes)
        d.ExecSql(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, NM_INDICE_ATM) "
                                 "VALUES (1, 2024, %1, %2)")
                      .arg(mes)
                      .arg(1.0 + mes / 100.0));
    // The customers are made inside the server: I = 42 gives the name 'Cliente 00042'; every
    // customer has due day 10.
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                  "ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC, ST_DIAVENCIMENTO_SAC) VALUES ('Cliente ' || LPAD(:I, 5, '0'), "
                  "'123.456.789-09', 'Rua das Flores', :I, 'Curitiba', 'PR', '80000-000', 10); "
                  "I = I + 1; END END")
                  .arg(clientes));
    // S is the lowest customer id, so :S + MOD(:I, clientes) hands charges out in turn: with
    // 10,000 customers and 100,000 charges each gets 10. Due dates run from 2024-01-01 to 299 days
    // later, 2024-10-26, all before the position 2024-11-15, and amounts run from 50 to 999. arg()
    // fills %1 with the customers and %2 with the charges.
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S INTEGER; DECLARE C INTEGER; BEGIN "
                  "SELECT MIN(ID_SACADO_SAC) FROM SACADO INTO :S; SELECT MIN(ID_CONTA_CB) FROM CONTA_BANCO INTO :C; "
                  "WHILE (I < %2) DO BEGIN "
                  "INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                  "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) VALUES (:S + MOD(:I, %1), 1, :C, 0, "
                  "DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'), 50 + MOD(:I, 950), 50 + MOD(:I, 950)); "
                  "I = I + 1; END END")
                  .arg(clientes)
                  .arg(cobrancas));
    // One recurring charge per customer through INSERT ... SELECT over SACADO, each starting
    // 2024-01-01 at 150.
    d.ExecSql(QStringLiteral(
        "INSERT INTO MENSALIDADE (ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ID_EMPRESA_MENS, ST_DESCRICAO_MENS, ST_VALOR_MENS, "
        "ST_QNTD_MENS, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, DT_ATUALIZACAO_MENS, ID_CONTA_CB, DT_INICIO_MENS) "
        "SELECT -1, ID_SACADO_SAC, 1, 'Mensalidade', 150, 1, '001', '0123-4', '12345-6', DATE '2024-01-01', "
        "(SELECT MIN(ID_CONTA_CB) FROM CONTA_BANCO), DATE '2024-01-01' FROM SACADO"));
}

// The statement through bare QtSql, every column of every row read as text.
int consultaPura(const QString &sql)
{
    QSqlQuery q(ConexaoDados::compartilhada().database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A failed statement returns -1, which then shows in the printed row count.
    if (!q.exec(sql))
        return -1;
    const int colunas = q.record().count();
    int linhas = 0;
    qint64 soma = 0;
    while (q.next()) {
        ++linhas;
        for (int c = 0; c < colunas; ++c)
            soma += q.value(c).toString().size();
    }
    // soma is never negative, so this returns the row count; the condition ties the read values to
    // the result.
    return soma >= 0 ? linhas : -1;
}

// Takes the vector by value and sorts the copy; with the 5 timings of the loop, index 2 is the
// middle one. An empty vector must not be passed.
double mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clientes = argumento(args, 1, 10000);
    const int quantas = argumento(args, 2, 100000);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Fixes the clock on the same day as the position, so overdue amounts depend on no real date.
    Clock::fix(QDateTime(QDate(2024, 11, 15), QTime(10, 0)));

    QTemporaryDir pasta;
    // A fourth argument names the database file; without one it is made in the temporary folder.
    const QString caminho = args.size() > 3 ? args.at(3) : pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    // An existing file is only opened: not created and not seeded, and the counts printed next are
    // just the arguments.
    const bool reaproveitar = QFileInfo::exists(caminho);
    if ((!reaproveitar && (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)))
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    if (!reaproveitar)
        preparar(clientes, quantas);
    std::printf("%d customers, %d open charges and %d recurring charges written in %.1f s\n", clientes, quantas,
                clientes, relogio.elapsed() / 1000.0);

    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));
    for (int direito : {10, 38})
        usuario.setRight(direito, true);

    // every charge is due before the position: the whole table is listed
    const QDate posicao(2024, 11, 15);
    // Built with the same arguments as the listar call at 400, so the bare query runs the
    // statement the list runs.
    const QString sql = Inadimplencia::sqlListar(&usuario, QStringLiteral("1"), QString(), 0, posicao);
    std::printf("list statement PLAN: %s\n", qPrintable(BancoBench::plano(caminho, sql)));
    std::vector<double> tempos, puros;
    int linhas = 0, cobrancas = 0, linhasPuras = 0;
    // This first bare run is outside the timings; its result is not used.
    consultaPura(sql); // warms the engine's cache for both
    // Each of the 5 rounds times the list and then its bare statement, so both see the same cache
    // state.
    for (int vez = 0; vez < 5; ++vez) {
        QElapsedTimer t;
        t.start();
        QString falha;
        const QList<LinhaInadimplente> lista =
            Inadimplencia::listar(&usuario, QStringLiteral("1"), QString(), 0, posicao, &falha);
        tempos.push_back(t.nsecsElapsed() / 1e6);
        if (!falha.isEmpty()) {
            std::fprintf(stderr, "list: %s\n", qPrintable(falha));
            return 1;
        }
        linhas = lista.size();
        cobrancas = 0;
        for (const LinhaInadimplente &l : lista)
            cobrancas += l.cobrancas;
        t.restart();
        linhasPuras = consultaPura(sql);
        puros.push_back(t.nsecsElapsed() / 1e6);
    }
    // Medians of the 5 rounds are compared; the best times are printed only.
    const double lista = mediana(tempos), pura = mediana(puros);
    std::printf("default list: %d customers, %d overdue charges with their late-payment amounts: best %.0f ms, "
                "median %.0f ms; under 700 ms: %s\n",
                linhas, cobrancas, *std::min_element(tempos.begin(), tempos.end()), lista, lista < 700 ? "yes" : "NO");
    std::printf("its statement through bare QSqlQuery (%d rows): best %.0f ms, median %.0f ms; ratio %.2f\n",
                linhasPuras, *std::min_element(puros.begin(), puros.end()), pura, lista / std::max(pura, 0.001));

    TMensalidadeClass mensalidades;
    QElapsedTimer t;
    t.start();
    // Generates the charges for December 2024 from the recurring charges seeded by preparar.
    const TMensalidadeClass::ResultadoGeracao r = mensalidades.gerarCobrancasDoMes(QDate(2024, 12, 1), &usuario);
    const double geracao = t.elapsed() / 1000.0;
    std::printf("one month of recurring charges: %d charges, %d lines, %d errors in %.1f s; under 3 s: %s\n",
                r.cobrancas, r.composicoes, static_cast<int>(r.erros.size()), geracao, geracao < 3 ? "yes" : "NO");
    if (!r.erros.isEmpty())
        std::printf("first error: %s\n", qPrintable(r.erros.first()));
    t.restart();
    // A second run for the same month; its jaGeradas count shows what the first run already made.
    const TMensalidadeClass::ResultadoGeracao again = mensalidades.gerarCobrancasDoMes(QDate(2024, 12, 1), &usuario);
    std::printf("the same month again: %d charges, %d already generated, in %.1f s\n", again.cobrancas, again.jaGeradas,
                t.elapsed() / 1000.0);
    std::printf("peak memory (VmHWM): %ld kB\n", BancoBench::picoDeMemoriaKb());
    ConexaoDados::compartilhada().fechar();
    // Exits with 2 when the generation takes 3 s or more, the list median is 700 ms or more, or
    // the generation reported errors.
    return geracao < 3 && lista < 700 && r.erros.isEmpty() ? 0 : 2;
}
