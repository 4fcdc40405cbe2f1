// The treasury on a company of realistic size: 50,000 entries over a year on three
// bank accounts, 5,000 of them in March, each booked to an account of the chart, a
// department and a project, about three in four settled. Measures the cash-book
// window opening on March (opening balance, listing and grid, all accounts and one
// account) and the trial balance of the whole year, best of seven runs each.
//
//   treasury [entries] [entries in March] [file]
//
// Defaults 50000 5000; with a file the database is made there and kept.
#include "BancoBench.h"
#include "Caixa.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "TesourariaClass.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BancoBench::argumento;

// Seven runs per step; the fastest one is reported.
constexpr int Repeticoes = 7;

// Entry i goes to account c1 + i mod 3. Its amount is ((i × 7919) mod 100000 + 1) / 100, negated
// when i is odd. The first marco entries fall in March; the others take month 1 + i mod 11,
// shifted up past March. Example: i = 6000 gives month 6, shifted to 7, on day 9, amount 140.01,
// and stays unsettled because i mod 4 = 0. Each entry gets one apportionment to chart code 9.01 to
// 9.03 and two cost-centre rows, 9001 or 9002 plus 9003.
void preparar(int total, int marco)
{
    // All entries go in through one server-side block, so 50000 entries need one round trip.
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    for (const char *nome : {"Caixa", "Banco do Brasil", "Poupança"})
        d.ExecSql(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
                                 "ST_DESCRICAO_CB, VL_SALDOINICIAL_CB, DT_SALDOINICIAL_CB) VALUES "
                                 "(1, '001', '0123-4', '12345-6', '%1', 1000, '2023-01-01')")
                      .arg(QLatin1String(nome)));
    // Each tuple holds a chart code, a description, a nature and an ordering key; nature 0 goes
    // only to Vendas.
    for (const auto &c : {std::tuple{"9.01", "Vendas", 0, "009.001"}, std::tuple{"9.02", "Aluguel", 1, "009.002"},
                          std::tuple{"9.03", "Energia", 1, "009.003"}})
        d.ExecSql(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, "
                                 "FL_NATUREZA_CONT, ST_ORDENACAO_CONT) VALUES (1, '%1', '%2', %3, '%4')")
                      .arg(QLatin1String(std::get<0>(c)), QLatin1String(std::get<1>(c)))
                      .arg(std::get<2>(c))
                      .arg(QLatin1String(std::get<3>(c))));
    // Each centre's id doubles as its name; only 9003 has type 1, and every centre shares the
    // ordering key "001".
    for (const auto &c : {std::tuple{9001, "Administrativo", 0}, std::tuple{9002, "Comercial", 0},
                          std::tuple{9003, "Projeto A", 1}})
        d.ExecSql(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                                 "ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (%1, '%1', '%2', %3, '001', 0)")
                      .arg(std::get<0>(c))
                      .arg(QLatin1String(std::get<1>(c)))
                      .arg(std::get<2>(c)));
    // March holds its share; the rest spread over the other eleven months
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS\n"
                  "DECLARE i INTEGER = 0; DECLARE id INTEGER; DECLARE conta INTEGER; DECLARE v NUMERIC(18,2);\n"
                  "DECLARE venc DATE; DECLARE liq DATE; DECLARE mes INTEGER; DECLARE c1 INTEGER;\n"
                  "BEGIN\n"
                  "  SELECT MIN(ID_CONTA_CB) FROM CONTA_BANCO INTO :c1;\n"
                  "  WHILE (i < %1) DO BEGIN\n"
                  "    conta = c1 + MOD(i, 3);\n"
                  "    v = (MOD(i * 7919, 100000) + 1) / 100.00;\n"
                  "    IF (MOD(i, 2) = 1) THEN v = -v;\n"
                  "    IF (i < %2) THEN mes = 3; ELSE BEGIN mes = 1 + MOD(i, 11); IF (mes >= 3) THEN mes = mes + 1; END\n"
                  "    venc = DATEADD(MOD(i, 28) DAY TO DATEADD(mes - 1 MONTH TO DATE '2023-01-01'));\n"
                  "    liq = NULL;\n"
                  "    IF (MOD(i, 4) <> 0) THEN liq = venc;\n"
                  "    INSERT INTO CONTABANCO_MOV (DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV, DT_LIQUIDACAO_MOV, ID_CONTA_CB,\n"
                  "      VL_VALOR_MOV, VL_ORIGINAL_MOV, FL_STATUS_MOV, ST_HISTORICO_MOV, ST_MD5PARCELA_MOV)\n"
                  "      VALUES (:venc, :venc, :liq, :conta, :v, :v, IIF(:liq IS NULL, 0, 1), 'Lançamento ' || :i,\n"
                  "      'K' || :i) RETURNING ID_CONTABANCO_MOV INTO :id;\n"
                  "    INSERT INTO CONTABANCO_MOV_APROPRIACAO (NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, ID_PLANOCONTA_PLC,\n"
                  "      ID_CONTABANCO_MOV) VALUES (100, '9.0' || (1 + MOD(:i, 3)), 1, :id);\n"
                  "    INSERT INTO CONTABANCO_MOV_CC (NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ID_CONTABANCO_MOV)\n"
                  "      VALUES (100, 9001 + MOD(:i, 2), :id);\n"
                  "    INSERT INTO CONTABANCO_MOV_CC (NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ID_CONTABANCO_MOV)\n"
                  "      VALUES (100, 9003, :id);\n"
                  "    i = i + 1;\n"
                  "  END\n"
                  "END")
                  .arg(total)
                  .arg(marco));
}

// The best of the runs, in milliseconds.
double melhor(const std::function<void()> &passo)
{
    // -1 means no sample yet, so the first run's time is taken as it is.
    qint64 menor = -1;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        passo();
        const qint64 t = relogio.nsecsElapsed();
        menor = menor < 0 ? t : std::min(menor, t);
    }
    return menor / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the window can be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = argumento(args, 1, 50000);
    // Capped at total, since the block puts the first marco entries in March.
    const int marco = std::min(argumento(args, 2, 5000), total);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir pasta;
    const QString caminho = args.size() > 3 ? args.at(3) : pasta.filePath(QStringLiteral("TESOURARIA.GDB"));
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    // An existing file is opened as it is, with no creation and no seeding, so a kept database is
    // measured again without being rebuilt; the counts printed then come from the earlier run's
    // data.
    const bool reaproveitar = QFileInfo::exists(caminho);
    if ((!reaproveitar && (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)))
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    if (!reaproveitar) {
        preparar(total, marco);
        std::printf("%d entries (%d in March 2023) on 3 accounts made in %.1f s (forced writes off)\n", total, marco,
                    relogio.elapsed() / 1000.0);
    }
    // The clock is fixed at 15 March 2023, inside the month being listed.
    Clock::fix(QDateTime(QDate(2023, 3, 15), QTime(10, 0)));
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));
    for (int direito : {65, 71, 72, 73})
        usuario.setRight(direito, true);

    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.mostrarMes(QStringLiteral("03/2023"));
    int linhas = 0;
    bool ok = true;
    const double todas = melhor([&] {
        // Once a load fails, ok stays false and short-circuits, so later runs skip carregarCaixa.
        ok = ok && caixa.carregarCaixa();
        linhas = caixa.linhas();
    });
    std::printf("cash book of March, all accounts (%d rows): %.1f ms%s\n", linhas, todas, ok ? "" : " (FAILED)");
    // Signals are blocked so that changing the combo's index does not fire its handlers; the next
    // timing loads only the account at index 1.
    caixa.CbConta->blockSignals(true);
    caixa.CbConta->setCurrentIndex(1);
    const double uma = melhor([&] {
        ok = ok && caixa.carregarCaixa();
        linhas = caixa.linhas();
    });
    std::printf("cash book of March, one account (%d rows): %.1f ms%s\n", linhas, uma, ok ? "" : " (FAILED)");

    TTesourariaClass tesouraria;
    // Times the listing alone, with the parameters built by movimentoCaixaGp and then set to
    // March.
    const double mov = melhor([&] {
        TKxParams p = tesouraria.movimentoCaixaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QStringLiteral("-1"));
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2023"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2023"));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        tesouraria.movimentoCaixa(p);
    });
    std::printf("  of which the listing (movimentoCaixa, all accounts): %.1f ms\n", mov);
    const double saldo = melhor([&] {
        TKxParams p = tesouraria.saldoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QStringLiteral("-1"));
        // The balance is taken up to 28 February, the day before the listing starts.
        p.SetParam(QStringLiteral("DT_SALDO"), QStringLiteral("28/02/2023"));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        tesouraria.saldo(p);
    });
    std::printf("  and the opening balance (saldo): %.1f ms\n", saldo);
    int contas = 0;
    const double ano = melhor([&] {
        TKxParams p = tesouraria.balanceteGp(&usuario);
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/01/2023"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/12/2023"));
        const QStringList r = tesouraria.balancete(p);
        // The trial balance counts as failed when its result mentions id_erro.
        ok = ok && !r.join(QLatin1Char('|')).contains(QLatin1String("id_erro"));
        contas = 0;
        // Its rows are counted by walking tesouraria's cursor to the end inside the timed step.
        for (; !tesouraria.Eof(); tesouraria.Next())
            ++contas;
    });
    std::printf("trial balance of 2023 (%d rows): %.1f ms%s\n", contas, ano, ok ? "" : " (FAILED)");
    // With TREASURY_PLAN set, prints the plan of tesouraria's current SQL, which is the trial
    // balance's.
    if (qEnvironmentVariableIsSet("TREASURY_PLAN"))
        std::printf("%s\n", qPrintable(BancoBench::plano(caminho, tesouraria.sqlAtual())));
    std::printf("targets: cash book < 300 ms, trial balance < 1000 ms: %s\n",
                ok && todas < 300 && uma < 300 && ano < 1000 ? "met" : "NOT met");
    // The exit status follows only ok; missed time targets are printed but do not change it.
    return ok ? 0 : 1;
}
