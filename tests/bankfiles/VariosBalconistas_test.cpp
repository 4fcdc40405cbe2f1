// Four clerks, each in a program of their own, issue charges on one account of a
// company kept on a Firebird server and then settle what they find, as a return
// file would list it: no two charges share a nosso número, none is settled twice,
// and every failure is told as one, in Portuguese.

#include "ConexaoDados.h"
#include "ProgramasDoTeste.h"
#include "KxUteis.h"
#include "ReDararoraraThread.h"
#include "RetornoProcessamento.h"
#include "ServidorFirebird.h"
#include "../domain/support/CobrancaFixture.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const VarBanco = "REDARARORARA_BALCONISTA_BANCO";
const char *const VarConta = "REDARARORARA_BALCONISTA_CONTA";
const char *const VarSacado = "REDARARORARA_BALCONISTA_SACADO";
constexpr int Balconistas = 4;
constexpr int CobrancasPorBalconista = 25;

using ProgramasDoTeste::escrever;

// The clerk's program: issues its charges one by one, then settles every charge of
// the account, printing each outcome. Runs only inside the processes the test
// below starts.
TEST(BalconistaTrabalho, Balconista)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty())
        GTEST_SKIP() << "only as a process of VariosBalconistas";
    const QString conta = qEnvironmentVariable(VarConta);
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BALCAO"));
    for (int direito : {10, 11})
        usuario.setRight(direito, true);

    TCobranca cobrancas;
    for (int i = 0; i < CobrancasPorBalconista; ++i) {
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), qEnvironmentVariable(VarSacado));
        p.SetParam(QStringLiteral("idContaBanco"), conta);
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("100,00"));
        try {
            const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
            const QString falha = resultado(r, QStringLiteral("msg_erro"));
            escrever(falha == QLatin1String("<none>") ? QStringLiteral("EMITIDA") : QStringLiteral("FALHOU ") + falha);
        } catch (const KxError &e) {
            escrever(QStringLiteral("FALHOU ") + e.message());
        }
    }

    QList<TLinhaRetorno> linhas;
    TcustomDados leitura;
    leitura.OpenSql(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_CONTA_CB = ") + conta);
    for (; !leitura.Eof(); leitura.Next()) {
        TLinhaRetorno l;
        l.nossoNumero = leitura.AsString(QStringLiteral("ST_NOSSONUMERO_RECB"));
        l.liquidacao = QDate::currentDate();
        l.credito = QDate::currentDate();
        l.valorPago = KxUteis::ToCurrency(QStringLiteral("100,00"));
        l.operacao = int(OperacaoRetorno::Liquidar);
        linhas << l;
    }
    leitura.CloseQuery();
    const TResumoRetorno r = TProcessadorRetorno(&usuario, {}).liquidar(linhas);
    for (const TLinhaRetorno &l : std::as_const(linhas))
        escrever(QStringLiteral("LINHA ") + l.nossoNumero + QLatin1Char(' ') + l.mensagem);
    escrever(QStringLiteral("RESUMO %1 %2 %3 %4").arg(r.sucesso).arg(r.jaLiquidados).arg(r.falhas).arg(int(r.interrompido)));
    ConexaoDados::compartilhada().fechar();
}

// Words of the engine's own texts, which never reach a clerk.
const QRegularExpression TextoDoMotor(
    QStringLiteral("deadlock|conflict|concurrent|connection|Error|I/O|permission|lock"));

class VariosBalconistas : public CobrancaFixture
{
protected:
    struct Saida
    {
        int emitidas = 0;
        int liquidadas = 0;
        QStringList falhas;
    };

    // The clerks' programs on one account, each to its end.
    Saida balconistas(const QString &nomeBanco, int idConta, int idSacado)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(VarBanco), nomeBanco);
        env.insert(QLatin1String(VarConta), QString::number(idConta));
        env.insert(QLatin1String(VarSacado), QString::number(idSacado));
        Saida s;
        for (const auto &p : ProgramasDoTeste::rodar(QStringLiteral("BalconistaTrabalho.Balconista"), env, Balconistas)) {
            EXPECT_EQ(p.codigo, 0) << p.saida.toStdString();
            EXPECT_TRUE(p.saida.contains(QStringLiteral("\nRESUMO "))) << p.saida.toStdString();
            for (const QString &linha : p.saida.split(QLatin1Char('\n'))) {
                if (linha == QLatin1String("EMITIDA"))
                    ++s.emitidas;
                else if (linha.startsWith(QLatin1String("FALHOU")))
                    s.falhas << linha.mid(7);
                else if (linha.startsWith(QLatin1String("LINHA "))) {
                    const QString mensagem = linha.section(QLatin1Char(' '), 2);
                    if (mensagem == QStringLiteral("Liquidado"))
                        ++s.liquidadas;
                    else if (mensagem != QStringLiteral("Cobrança já Liquidada"))
                        s.falhas << mensagem;
                }
            }
        }
        return s;
    }

    ServidorFirebird servidor;
};

TEST_F(VariosBalconistas, QuatroProgramasEmitemELiquidamNumaContaSemRepetirNemLiquidarDuasVezes)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    if (!servidor.falha().isEmpty())
        GTEST_SKIP() << servidor.falha().toStdString();
    const int idSacado = sacado(QStringLiteral("Fulano"));
    // Numbered by the charge's id, and numbered from a range of the bank's.
    const int porId = conta();
    const int porFaixa = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '5000', '99999')")
                   .arg(porFaixa));
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
    const QString nome = servidor.nome(arquivo);

    for (const int idConta : {porId, porFaixa}) {
        SCOPED_TRACE(idConta == porId ? "numbered by id" : "numbered from a range");
        const Saida s = balconistas(nome, idConta, idSacado);
        for (const QString &falha : s.falhas) {
            EXPECT_FALSE(falha.trimmed().isEmpty());
            EXPECT_FALSE(falha.contains(TextoDoMotor)) << falha.toStdString();
        }
        std::printf("account %d: %d issued, %d settled, %lld failures\n", idConta, s.emitidas, s.liquidadas,
                    qint64(s.falhas.size()));
        QStringList distintas = s.falhas;
        distintas.removeDuplicates();
        for (const QString &f : distintas)
            std::printf("  %lld x %s\n", qint64(s.falhas.count(f)), qPrintable(f));

        QString erro;
        ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
            << erro.toStdString();
        const QString daConta = QStringLiteral(" FROM RECEBIMENTO WHERE ID_CONTA_CB = %1").arg(idConta);
        // Every charge told as issued is there, whole; a failed one left nothing.
        EXPECT_GT(s.emitidas, 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta), QString::number(s.emitidas));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta
                        + QStringLiteral(" AND (ST_NOSSONUMERO_RECB IS NULL OR ST_NOSSONUMERO_RECB = '')")),
                  QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ST_NOSSONUMERO_RECB)") + daConta),
                  QString::number(s.emitidas));
        if (idConta == porFaixa) {
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ST_DOCUMENTOEX_RECB)") + daConta),
                      QString::number(s.emitidas));
            EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB = %1").arg(idConta)),
                      QString::number(5000 + s.emitidas));
        }
        // Each settlement told is one charge settled once, with one audit line.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta + QStringLiteral(" AND FL_STATUS_RECB = 1")),
                  QString::number(s.liquidadas));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA A JOIN RECEBIMENTO R ON A.ST_TEXTO_AUD "
                                       "STARTING WITH 'Liquidação de cobrança: #' || R.ID_RECEBIMENTO_RECB || ' ' "
                                       "WHERE R.ID_CONTA_CB = %1")
                            .arg(idConta)),
                  QString::number(s.liquidadas));
        ConexaoDados::compartilhada().fechar();
    }
}

} // namespace
