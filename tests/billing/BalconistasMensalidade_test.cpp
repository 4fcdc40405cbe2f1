// Two clerks, each in a program of their own, generate the same month of recurring
// charges on a company kept on a Firebird server, the second while the first's
// charges are not yet committed: each customer is billed once for the month, and the
// second clerk is told that the other generated those recurring charges.

#include "ConexaoDados.h"
#include "EmpresaClass.h"
#include "KxBDados.h"
#include "Mensalidade.h"
#include "MensalidadeClass.h"
#include "ProgramasDoTeste.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "TransacaoDados.h"

#include "../domain/support/CobrancaFixture.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const VarBanco = "REDARARORARA_MENSALIDADES_BANCO";
const char *const VarFim = "REDARARORARA_MENSALIDADES_FIM";

bool entrar(const QString &banco, TDadosSeguranca &usuario)
{
    QString erro;
    if (!ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao)) {
        ADD_FAILURE() << erro.toStdString();
        return false;
    }
    Clock::fix(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
    usuario.setUsuario(QStringLiteral("BALCAO"));
    for (int direito : {9, 10})
        usuario.setRight(direito, true);
    return true;
}

// The first clerk: generates February and keeps the work uncommitted until the
// second clerk's generation is seen waiting on the server (or has ended without
// waiting), then commits.
TEST(BalconistaMensalidade, Primeiro)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty() || qEnvironmentVariable(VarFim).isEmpty())
        GTEST_SKIP() << "only as a process of BalconistasMensalidade";
    TDadosSeguranca usuario;
    ASSERT_TRUE(entrar(banco, usuario));
    ConexaoDados vigia;
    QString erro;
    ASSERT_TRUE(vigia.abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao)) << erro.toStdString();
    TKxBDados propria;
    propria.OpenSimple(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"));
    const QString esta = propria.AsString(QStringLiteral("ID"));
    {
        TransacaoDados transacao;
        TMensalidadeClass mensalidades;
        const TMensalidadeClass::ResultadoGeracao r = mensalidades.gerarCobrancasDoMes(QDate(2024, 2, 1), &usuario);
        EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(QLatin1Char(' ')).toStdString();
        std::printf("GERADAS %d\n", r.cobrancas);
        std::fflush(stdout);
        // The server itself says when the other clerk waits for this one's recurring
        // lines; each question reads a fresh picture of its statements.
        bool esperando = false;
        while (!esperando && !QFile::exists(qEnvironmentVariable(VarFim))) {
            TKxBDados monitor(&vigia);
            monitor.OpenSimple(QStringLiteral("SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                              "MON$ATTACHMENT_ID NOT IN (CURRENT_CONNECTION, %1) AND "
                                              "MON$SQL_TEXT CONTAINING 'FROM MENSALIDADE' AND "
                                              "MON$SQL_TEXT CONTAINING 'WITH LOCK'")
                                   .arg(esta));
            esperando = monitor.AsInteger(QStringLiteral("N")) > 0;
        }
        std::printf(esperando ? "VIU A ESPERA\n" : "SEM ESPERA\n");
        transacao.commit();
    }
    std::printf("CONFIRMADO\n");
    std::fflush(stdout);
    vigia.fechar();
    ConexaoDados::compartilhada().fechar();
}

// The second clerk: the recurring-charges window's "generate" for February, and what
// it said.
TEST(BalconistaMensalidade, Segundo)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty() || !qEnvironmentVariable(VarFim).isEmpty())
        GTEST_SKIP() << "only as a process of BalconistasMensalidade";
    TDadosSeguranca usuario;
    ASSERT_TRUE(entrar(banco, usuario));
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);
    TEmpresa empresa;
    empresa.carregarEmpresa(1);
    empresaGlobal = &empresa;
    {
        TFormMensalidade janela(nullptr, &usuario);
        janela.show();
        ScriptedDialogs::current().answer(QDate(2024, 2, 1));
        janela.BTGerar->click();
    }
    empresaGlobal = nullptr;
    for (const QString &texto : ScriptedDialogs::current().texts())
        std::printf("DISSE %s\n", texto.simplified().toUtf8().constData());
    std::fflush(stdout);
    ConexaoDados::compartilhada().fechar();
}

class BalconistasMensalidade : public CobrancaFixture
{
protected:
    ServidorFirebird servidor;
};

TEST_F(BalconistasMensalidade, OMesQueDoisGeramAoMesmoTempoCobraCadaClienteUmaVez)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const int idConta = conta();
    QList<int> clientes;
    for (const char *nome : {"Ana", "Bia", "Caio"})
        clientes << sacado(QLatin1String(nome));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
    const auto mensalidade = [&](int cliente) {
        return QStringLiteral("INSERT INTO MENSALIDADE (ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ID_EMPRESA_MENS, "
                              "ST_DESCRICAO_MENS, ST_VALOR_MENS, ST_QNTD_MENS, ID_CONTA_CB, DT_INICIO_MENS, "
                              "FL_PERIODICIDADE_MENS) VALUES (-1, %1, 1, 'Aula', 80, '1', %2, '2024-01-01', 0)")
            .arg(cliente)
            .arg(idConta);
    };
    // the first clerk bills Ana and Bia; Caio's recurring charge comes in after
    banco.exec(mensalidade(clientes.at(0)));
    banco.exec(mensalidade(clientes.at(1)));
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
    const QString nome = servidor.nome(arquivo);
    const QString fim = servidor.pasta() + QStringLiteral("/segundo-terminou");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(VarBanco), nome);
    env.insert(QLatin1String(VarFim), fim);
    const auto primeiro = ProgramasDoTeste::iniciar(QStringLiteral("BalconistaMensalidade.Primeiro"), env);
    QByteArray saida;
    while (!saida.contains("GERADAS") && primeiro->waitForReadyRead(-1))
        saida += primeiro->readAll();
    ASSERT_TRUE(saida.contains("GERADAS 2")) << saida.toStdString();

    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    TKxBDados().exe(mensalidade(clientes.at(2)));
    ConexaoDados::compartilhada().fechar();

    env.remove(QLatin1String(VarFim));
    const auto segundo = ProgramasDoTeste::rodar(QStringLiteral("BalconistaMensalidade.Segundo"), env, 1).first();
    {
        QFile marca(fim);
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(segundo.codigo, 0) << segundo.saida.toStdString();
    ASSERT_TRUE(primeiro->waitForFinished(-1));
    saida += primeiro->readAll();
    EXPECT_EQ(primeiro->exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("CONFIRMADO")) << saida.toStdString();
    // the second clerk met the first's uncommitted work
    EXPECT_TRUE(saida.contains("VIU A ESPERA")) << saida.toStdString();

    EXPECT_TRUE(segundo.saida.contains(QStringLiteral(
        "DISSE 1 cobranças geradas com 1 mensalidades. 2 mensalidades já haviam sido geradas neste mês. "
        "2 mensalidades foram geradas por outro usuário enquanto esta geração corria; não foram cobradas de novo.")))
        << segundo.saida.toStdString();

    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    // one charge per customer for February, each with its recurring line
    EXPECT_EQ(coluna(QStringLiteral("SELECT R.ID_SACADO_SAC || ' ' || COUNT(*) FROM RECEBIMENTO R "
                                    "JOIN COMPO_RECEBIMENTO C ON C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB "
                                    "WHERE C.ST_MESANO_COMP = '2024-02-01' GROUP BY R.ID_SACADO_SAC "
                                    "ORDER BY R.ID_SACADO_SAC")),
              QStringList({QStringLiteral("%1 1").arg(clientes.at(0)), QStringLiteral("%1 1").arg(clientes.at(1)),
                           QStringLiteral("%1 1").arg(clientes.at(2))}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("3"));
    ConexaoDados::compartilhada().fechar();
}

} // namespace
