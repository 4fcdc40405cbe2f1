// Reading a bank return file and settling its charges: 10,000 details of bank
// 341 (400 columns) for 10,000 open charges, read by TLeitorRetorno and settled
// by TProcessadorRetorno as the return-file dialog does. The same run measures
// the raw rate of one-row committed INSERTs on the same database, the floor of
// any work that commits per charge. Targets: under 10 s in all, and at most 2
// times the time of as many committed INSERTs.
//
//   settlement [charges]
//
// Default 10000.
#include "BancoBench.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The line is taken by value and its bytes from the 1-based position are overwritten with the same
// length, so a 400-column line stays 400 columns: position 77 with "341" fills columns 77 to 79.
QByteArray campo(QByteArray linha, int posicao, const QByteArray &texto)
{
    return linha.replace(posicao - 1, texto.size(), texto);
}

QByteArray numero(qint64 n, int largura)
{
    // Zero-pads on the left: numero(42, 8) gives "00000042"; a longer number is kept whole.
    return QByteArray::number(n).rightJustified(largura, '0');
}

// Company, account and the open charges, nosso número 109/<8 digits>-<digit>.
void prepararCobrancas(int quantas)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    // Bank 341 with a CNAB width of 400, the width of every line gravarRetorno writes.
    d.ExecSql(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
                             "ST_CARTEIRA_CB, NM_CNAB_CB) VALUES (1, '341', '0057', '12345-7', '109', 400)"));
    d.ExecSql(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC) VALUES ('Cliente', '123.456.789-09')"));
    // Every charge belongs to the one customer; I = 42 gives nosso número '109/00000042-2' and the
    // value 100 + 42 mod 50 = 142.
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S INTEGER; DECLARE C INTEGER; BEGIN "
                  "SELECT MIN(ID_SACADO_SAC) FROM SACADO INTO :S; SELECT MIN(ID_CONTA_CB) FROM CONTA_BANCO INTO :C; "
                  "WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, ST_BANCO_CB, FL_STATUS_RECB, "
                  "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, FL_REMESSASTATUS_RECB, ST_NOSSONUMERO_RECB) "
                  "VALUES (:S, 1, :C, '341', 0, '2024-03-20', 100 + MOD(:I, 50), 100 + MOD(:I, 50), 2, "
                  "'109/' || LPAD(:I, 8, '0') || '-' || MOD(:I, 10)); I = I + 1; END END")
                  .arg(quantas));
}

// The bank's return: header, one paid detail per charge, trailer.
QString gravarRetorno(const QString &pasta, int quantas)
{
    // A blank 400-column line, the base of the header, every detail and the trailer.
    const QByteArray branco(400, ' ');
    QByteArray texto = campo(campo(campo(branco, 1, "02RETORNO01COBRANCA"), 77, "341"), 95, "150324") + "\r\n";
    for (int i = 1; i <= quantas; ++i) {
        // The same value as the charge in cents: i = 42 gives 142 * 100 = 14200, written as 13
        // digits at 153 and 254.
        const qint64 centavos = (100 + i % 50) * 100;
        QByteArray l = campo(branco, 1, "1");
        l = campo(l, 83, "109");
        // Columns 83 to 93 carry 109 and i padded to 8 digits, the parts of the seeded nosso
        // número.
        l = campo(l, 86, numero(i, 8));
        l = campo(l, 109, "06");
        l = campo(l, 111, "150324");
        l = campo(l, 153, numero(centavos, 13));
        l = campo(l, 254, numero(centavos, 13));
        l = campo(l, 296, "180324");
        texto += l + "\r\n";
    }
    texto += campo(branco, 1, "9") + "\r\n";
    const QString nome = pasta + QStringLiteral("/retorno.ret");
    QFile f(nome);
    // An open failure or a short write returns an empty name, which main checks.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        return QString();
    return nome;
}

// One-row INSERTs, each committed on its own, through bare QtSql: milliseconds.
qint64 inserirUmaAUma(int quantas)
{
    // The helper reports nanoseconds; dividing by 1,000,000 gives milliseconds.
    return BancoBench::insercoesComprometidasNs(quantas) / 1000000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    // A missing or non-numeric argument leaves ok false, and zero or less also falls back to
    // 10000.
    int quantas = app.arguments().value(1).toInt(&ok);
    if (!ok || quantas <= 0)
        quantas = 10000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("RETORNO.GDB"));
    QString erro;
    if (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    prepararCobrancas(quantas);
    const QString arquivo = gravarRetorno(pasta.path(), quantas);
    if (arquivo.isEmpty()) {
        std::fprintf(stderr, "could not write the return file\n");
        return 1;
    }

    // The floor is measured before the settlement, on the same database file.
    const qint64 insercoes = inserirUmaAUma(quantas);
    std::printf("%d one-row committed INSERTs: %.2f s (%.0f rows/s)\n", quantas, insercoes / 1000.0,
                quantas * 1000.0 / std::max<qint64>(insercoes, 1));

    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));
    usuario.setRight(11, true);
    // The lambda answers every configuration key with an empty QString.
    const auto semConfiguracao = [](const QString &) { return QString(); };
    QElapsedTimer relogio;
    relogio.start();
    QList<TLinhaRetorno> linhas;
    // The reader reports a refused file by throwing; that ends the run with 1.
    try {
        TLeitorRetorno(0, semConfiguracao).lerArquivoRetorno(arquivo, linhas);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "reading refused: %s\n", e.what());
        return 1;
    }
    const qint64 leitura = relogio.elapsed();
    TProcessadorRetorno processador(&usuario, semConfiguracao);
    const TResumoRetorno resumo = processador.liquidar(linhas);
    // total runs from before the reading, so it covers reading and settling both.
    const qint64 total = relogio.elapsed();

    TcustomDados d;
    // Counts the charges whose status moved from the seeded 0 to 1.
    d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBIMENTO WHERE FL_STATUS_RECB = 1"));
    const int liquidadas = d.AsInteger(QStringLiteral("N"));
    std::printf("return file of %d details read in %.2f s, settled in %.2f s: %.2f s in all (%.0f charges/s); "
                "%d settled, %d failed\n",
                int(linhas.size()), leitura / 1000.0, (total - leitura) / 1000.0, total / 1000.0,
                quantas * 1000.0 / std::max<qint64>(total, 1), resumo.sucesso, resumo.falhas);
    // Settlement time over the insert floor; a floor of 0 ms counts as 1 to avoid dividing by
    // zero.
    const double razao = double(total) / std::max<qint64>(insercoes, 1);
    std::printf("under 10 s: %s; %.2f times the committed INSERTs (target <= 2): %s\n",
                total < 10000 ? "yes" : "NO", razao, razao <= 2.0 ? "yes" : "NO");
    // Exits with 2 unless every charge was settled, the total is under 10 s and the ratio is at
    // most 2.
    return liquidadas == quantas && total < 10000 && razao <= 2.0 ? 0 : 2;
}
