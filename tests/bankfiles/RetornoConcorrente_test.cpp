// Two clerks settle the same return file at the same moment, each in a program
// of their own on one database file: every charge is settled exactly once.

#include "ConexaoDados.h"
#include "ProgramasDoTeste.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "../domain/support/CobrancaFixture.h"
#include "support/ArquivosRetorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const VarBanco = "REDARARORARA_CONCORRENTE_BANCO";
const char *const VarRetorno = "REDARARORARA_CONCORRENTE_RETORNO";
constexpr int Cobrancas = 1000;

QByteArray nossoNumero(int i)
{
    return QByteArray("14") + QByteArray::number(i).rightJustified(15, '0');
}

// The clerk's program: reads the return file and settles it, then prints what
// the run counted. Runs only inside the processes the test below starts.
TEST(RetornoConcorrenteTrabalho, Trabalhador)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty())
        GTEST_SKIP() << "only as a process of RetornoConcorrente.DoisProcessosLiquidamCadaCobrancaUmaVez";
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro)) << erro.toStdString();
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("TESTE"));
    usuario.setRight(11, true);
    QList<TLinhaRetorno> linhas;
    TLeitorRetorno(0, {}).lerArquivoRetorno(qEnvironmentVariable(VarRetorno), linhas);
    const TResumoRetorno r = TProcessadorRetorno(&usuario, {}).liquidar(linhas);
    for (const TLinhaRetorno &l : std::as_const(linhas))
        if (l.mensagem != QStringLiteral("Liquidado") && l.mensagem != QStringLiteral("Cobrança já Liquidada"))
            std::printf("LINHA %s %s\n", qPrintable(l.nossoNumero), l.mensagem.toUtf8().constData());
    std::printf("RESUMO %d %d %d %d\n", r.sucesso, r.jaLiquidados, r.falhas, int(r.interrompido));
    std::fflush(stdout);
    ConexaoDados::compartilhada().fechar();
}

// The embedded engine of both programs shares the file through a lock table of
// its own when it runs as Classic: a folder with that setting and the engine's
// pieces, which the processes are pointed at.
class MotorCompartilhado
{
public:
    MotorCompartilhado()
    {
        const QString raiz = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
        for (const char *item : {"UDF", "firebird.msg", "lib", "plugins", "plugins.conf"})
            QFile::link(raiz + QLatin1Char('/') + QLatin1String(item), m_pasta.filePath(QLatin1String(item)));
        // The character sets are found only in a folder of their own, not through a link.
        QDir(m_pasta.path()).mkdir(QStringLiteral("intl"));
        for (const char *item : {"fbintl.conf", "libfbintl.so"})
            QFile::copy(QFileInfo(raiz + QStringLiteral("/intl/") + QLatin1String(item)).canonicalFilePath(),
                        m_pasta.filePath(QStringLiteral("intl/") + QLatin1String(item)));
        QFile conf(m_pasta.filePath(QStringLiteral("firebird.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("ServerMode = Classic\n");
    }
    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), m_pasta.path());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta.filePath(QStringLiteral("lock")));
        env.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta.path());
        return env;
    }

private:
    QTemporaryDir m_pasta;
};

class RetornoConcorrente : public CobrancaFixture
{
};

TEST_F(RetornoConcorrente, DoisProcessosLiquidamCadaCobrancaUmaVez)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    const int idSacado = sacado(QStringLiteral("Fulano"));
    const int idConta = conta();
    // Charges of 100,00 paid with 101,00: each settlement adds two lines of its own.
    banco.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                              "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, ST_NOSSONUMERO_RECB) VALUES "
                              "(%2, 1, %3, 0, '2024-03-30', 100, 100, '14' || LPAD(:I, 15, '0')); I = I + 1; END END")
                   .arg(Cobrancas)
                   .arg(idSacado)
                   .arg(idConta));
    QList<QByteArray> linhas{Cnab240Caixa::cabecalho(), Cnab240Caixa::lote()};
    for (int i = 1; i <= Cobrancas; ++i)
        linhas << Cnab240Caixa::segmentoT("06", nossoNumero(i), 10000)
               << Cnab240Caixa::segmentoU(10100, "25032024", "27032024");
    linhas << Cnab240Caixa::fimLote() << Cnab240Caixa::fimArquivo();
    QTemporaryDir pasta;
    const QString retorno = gravarArquivo(pasta.path(), QStringLiteral("caixa.ret"), linhas);

    // This program lets the file go while the two clerks work on it.
    ConexaoDados::compartilhada().fechar();
    MotorCompartilhado motor;
    QProcessEnvironment env = motor.ambiente();
    env.insert(QLatin1String(VarBanco), banco.path());
    env.insert(QLatin1String(VarRetorno), retorno);
    int liquidadas = 0;
    int jaLiquidadas = 0;
    for (const auto &p : ProgramasDoTeste::rodar(QStringLiteral("RetornoConcorrenteTrabalho.Trabalhador"), env, 2)) {
        const QString &saida = p.saida;
        EXPECT_EQ(p.codigo, 0) << saida.toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("RESUMO (\\d+) (\\d+) (\\d+) (\\d+)")).match(saida);
        ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
        liquidadas += m.captured(1).toInt();
        jaLiquidadas += m.captured(2).toInt();
        EXPECT_EQ(m.captured(4), QStringLiteral("0")) << saida.toStdString();
    }
    EXPECT_EQ(liquidadas, Cobrancas);
    // What one clerk did not settle, the other had settled; a row refused while
    // the other was writing it is a failure of that row, never a second settlement.
    EXPECT_LE(jaLiquidadas, Cobrancas);

    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco.path(), &erro)) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE FL_STATUS_RECB = 1")),
              QString::number(Cobrancas));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Liquidação%'")),
              QString::number(Cobrancas));
    // Over-payment on the charge and its consumption line: two per charge, no more.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP = 1")),
              QString::number(2 * Cobrancas));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT COALESCE(ID_BOLETO_COMP, ID_PGMTINDEVIDO_COMP) AS ID "
                                   "FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP = 1 "
                                   "GROUP BY ID_PRODUTO_PRD, 1 HAVING COUNT(*) > 1) AS REPETIDAS")),
              QStringLiteral("0"));
}

} // namespace
