// Issuing on a company kept on a Firebird server of its own (127.0.0.1, a free
// port): charges saved through the new-charge window's save (NovoBoletoDados::salvar,
// a charge and its composition line) by one clerk program and by four at once on one
// account, numbered by the charge's id and from a range of the
// bank's, against the floor of one-row committed INSERTs by one program on the
// same server. The clerks connect first and start issuing together; the rate of
// several counts from then to the last clerk's last charge.
//
//   clerks [charges per run]
//
// Default 2000 charges per run (split among the clerks): fewer make a noisy figure.
#include "BancoBench.h"
#include "NovoBoletoDados.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "ReDararoraraThread.h"
#include "ServidorFirebird.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

using BancoBench::argumento;

bool conectar(const QString &banco)
{
    QString erro;
    if (ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        return true;
    std::fprintf(stderr, "database: %s\n", qPrintable(erro));
    return false;
}

// One clerk's program: its charges one by one, then when it started and ended.
int balconista(const QStringList &args)
{
    if (!conectar(args.value(2)))
        return 1;
    const QString conta = args.value(3);
    const QString sacado = args.value(4);
    const int quantas = args.value(5).toInt();
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BALCAO"));
    usuario.setRight(10, true);
    NovoBoletoDados janela(&usuario);
    NovoBoletoDados::Dados dados;
    for (const NovoBoletoDados::ContaItem &c : janela.contas(1))
        if (c.conta.id == conta)
            dados.conta = c.conta;
    dados.idSacado = sacado;
    dados.vencimento = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    dados.valor = QStringLiteral("100,00");
    dados.linhas = {NovoBoletoDados::Linha{QStringLiteral("1"), QStringLiteral("Mensalidade"), dados.valor, QString(),
                                           QString()}};
    // Connected and ready: the clerks start issuing together, so that the rate
    // counts charges, not how long each program took to start and attach.
    std::printf("READY\n");
    std::fflush(stdout);
    char linha[16];
    if (!std::fgets(linha, sizeof linha, stdin))
        return 1;
    int emitidas = 0;
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < quantas; ++i) {
        QString erro;
        if (!janela.salvarParcelas(dados, {dados.vencimento}, &erro).value(0).isEmpty())
            ++emitidas;
        else
            std::fprintf(stderr, "%s\n", qPrintable(erro));
    }
    std::printf("CLERK %d %lld %lld\n", emitidas, inicio, QDateTime::currentMSecsSinceEpoch());
    ConexaoDados::compartilhada().fechar();
    return 0;
}

struct Rodada
{
    int emitidas = 0;
    qint64 ms = 0;
};

Rodada rodada(const QString &banco, int conta, int sacado, int clerks, int total)
{
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < clerks; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--balconista"), banco, QString::number(conta), QString::number(sacado),
                  QString::number(total / clerks + (i < total % clerks ? 1 : 0))});
        processos.push_back(std::move(p));
    }
    for (auto &p : processos)
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(1000);
    for (auto &p : processos) {
        p->readLine();
        p->write("go\n");
        p->waitForBytesWritten(-1);
    }
    Rodada r;
    qint64 inicio = std::numeric_limits<qint64>::max();
    qint64 fim = 0;
    static const QRegularExpression linha(QStringLiteral("CLERK (\\d+) (\\d+) (\\d+)"));
    for (auto &p : processos) {
        p->waitForFinished(-1);
        const QRegularExpressionMatch m = linha.match(QString::fromUtf8(p->readAllStandardOutput()));
        if (!m.hasMatch())
            continue;
        r.emitidas += m.captured(1).toInt();
        inicio = std::min(inicio, m.captured(2).toLongLong());
        fim = std::max(fim, m.captured(3).toLongLong());
    }
    r.ms = std::max<qint64>(fim - inicio, 1);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    BancoBench::semTelaSalvoEscolha();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--balconista"))
        return balconista(args);
    const int total = argumento(args, 1, 2000);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    ServidorFirebird servidor;
    if (!servidor.falha().isEmpty()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(servidor.falha()));
        return 1;
    }
    const QString arquivo = servidor.pasta() + QStringLiteral("/BENCH.GDB");
    QString erro;
    if (!EsquemaBanco::criarBancoVazio(arquivo, &erro) || !BancoBench::semEscritaForcada(arquivo)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    const QString banco = servidor.nome(arquivo);
    if (!conectar(banco))
        return 1;
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    d.ExecSql(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC) VALUES ('Cliente', '123.456.789-09')"));
    d.ExecSql(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                             "VALUES (1, 'Mensalidade', 100)"));
    d.OpenSql(QStringLiteral("SELECT MAX(ID_SACADO_SAC) AS ID FROM SACADO"));
    const int sacado = d.AsInteger(QStringLiteral("ID"));
    const auto novaConta = [&](bool faixa) {
        d.ExecSql(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
                                 "ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, ST_CODEMPRESA_CB, "
                                 "FL_USARFAIXANN_CB, ST_PROXIMONN_CB, ST_DESCRICAO_CB) VALUES "
                                 "(1, '001', '0123-4', '12345-6', '777-1', '18', '1234567', '', %1, '1', 'Conta')")
                      .arg(faixa ? 1 : 0));
        d.OpenSql(QStringLiteral("SELECT MAX(ID_CONTA_CB) AS ID FROM CONTA_BANCO"));
        const int id = d.AsInteger(QStringLiteral("ID"));
        if (faixa)
            d.ExecSql(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                                     "VALUES (%1, '1', '9999999')")
                          .arg(id));
        return id;
    };

    // The floor: one-row committed INSERTs by this program on the same server.
    d.ExecSql(QStringLiteral("CREATE TABLE PISO (ID INTEGER, TEXTO VARCHAR(60))"));
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < total; ++i)
        d.ExecSql(QStringLiteral("INSERT INTO PISO (ID, TEXTO) VALUES (%1, 'uma linha de texto')").arg(i));
    const double piso = total * 1000.0 / std::max<qint64>(relogio.elapsed(), 1);
    ConexaoDados::compartilhada().fechar();
    std::printf("floor: %d one-row committed INSERTs on the server: %.0f rows/s\n", total, piso);

    for (const bool faixa : {false, true}) {
        double taxaDeUm = 0;
        for (const int clerks : {1, 4}) {
            if (!conectar(banco))
                return 1;
            const int conta = novaConta(faixa);
            ConexaoDados::compartilhada().fechar();
            const Rodada r = rodada(banco, conta, sacado, clerks, total);
            const double taxa = r.emitidas * 1000.0 / r.ms;
            std::printf("%d clerk%s, account numbered %s: %d of %d charges issued in %.2f s: %.0f charges/s "
                        "(%.2f of the floor)\n",
                        clerks, clerks == 1 ? "" : "s", faixa ? "from a range" : "by id", r.emitidas, total,
                        r.ms / 1000.0, taxa, taxa / piso);
            if (clerks == 1)
                taxaDeUm = taxa;
            else
                std::printf("account numbered %s: %d clerks issue %.2f times what one does\n",
                            faixa ? "from a range" : "by id", clerks, taxa / std::max(taxaDeUm, 1.0));
        }
    }
    return 0;
}
