// A charge another clerk is changing while this clerk cancels it from the main
// window's list, on a company kept on a Firebird server: the clerk is told, in
// Portuguese, that the charge is being changed by another user, and the other
// clerk's change stands.

#include "ConexaoDados.h"
#include "ProgramasDoTeste.h"
#include "EmpresaClass.h"
#include "JanelasDoPrograma.h"
#include "KxBDados.h"
#include "Paths.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "TransacaoDados.h"

#include "../domain/support/CobrancaFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const VarBanco = "REDARARORARA_CONFLITO_BANCO";
const char *const VarCobranca = "REDARARORARA_CONFLITO_COBRANCA";
const char *const VarEste = "REDARARORARA_CONFLITO_ESTE";

// The other clerk's program: changes the charge in a transaction kept open until
// this clerk's statement is seen waiting for it on the server, then commits.
TEST(OutroBalconista, SeguraACobranca)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty() || qEnvironmentVariableIsSet(VarEste))
        GTEST_SKIP() << "only as a process of ConflitoNoServidor";
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    ConexaoDados vigia;
    ASSERT_TRUE(vigia.abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao)) << erro.toStdString();
    {
        TransacaoDados transacao;
        TKxBDados d;
        d.exe(QStringLiteral("UPDATE RECEBIMENTO SET ST_COMPLEMENTO_RECB='outro caixa' WHERE ID_RECEBIMENTO_RECB=")
              + qEnvironmentVariable(VarCobranca));
        std::printf("SEGURANDO\n");
        std::fflush(stdout);
        // The server itself says when the other statement waits on the row: asked
        // until it does, however long the other program takes to get there (each
        // question reads a fresh picture of the server's statements).
        for (bool esperando = false; !esperando;) {
            TKxBDados monitor(&vigia);
            monitor.OpenSimple(QStringLiteral("SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                              "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                              "MON$SQL_TEXT CONTAINING 'SET FL_STATUS_RECB='"));
            esperando = monitor.AsInteger(QStringLiteral("N")) > 0;
        }
        transacao.commit();
    }
    std::printf("CONFIRMADO\n");
    vigia.fechar();
    ConexaoDados::compartilhada().fechar();
}

// This clerk's program: the main window on the server's company, as after a login
// with every right, cancels the charge from its list and prints what it was told.
TEST(EsteBalconista, CancelaACobranca)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty() || !qEnvironmentVariableIsSet(VarEste))
        GTEST_SKIP() << "only as a process of ConflitoNoServidor";
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    JanelasDoPrograma::registrar();
    auto janela = std::make_unique<TFormPrincipal>();
    for (int direito = 1; direito <= 81; ++direito)
        usuarioGlobal->setRight(direito, true);
    janela->FormActivate();
    empresaGlobal->carregarEmpresa(1);
    janela->CbFiltro->setCurrentIndex(0);
    janela->BTRecarregarClick();
    ASSERT_EQ(janela->dadosCobrancas().size(), 1);
    janela->acao(QStringLiteral("Marcartodas1Click"))->trigger();
    ScriptedDialogs::current().answer(Dialogs::Yes); // "Deseja cancelar as cobranças marcadas?"
    janela->acao(QStringLiteral("Cancelar1Click"))->trigger();
    for (const QString &texto : ScriptedDialogs::current().texts())
        std::printf("DISSE %s\n", texto.simplified().toUtf8().constData());
    janela.reset();
    ConexaoDados::compartilhada().fechar();
    std::fflush(stdout);
}

class ConflitoNoServidor : public CobrancaFixture
{
protected:
    ServidorFirebird servidor;
};

TEST_F(ConflitoNoServidor, CancelarUmaCobrancaQueOutroBalconistaAlteraDizQueElaEstaSendoAlterada)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_DESATIVAR_EMP=0, ST_NOMEREF_EMP='Um'"));
    const int idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
    const int id = cobranca(sacado(QStringLiteral("Ana")), idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
    const QString nome = servidor.nome(arquivo);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(VarBanco), nome);
    env.insert(QLatin1String(VarCobranca), QString::number(id));
    const auto outro = ProgramasDoTeste::iniciar(QStringLiteral("OutroBalconista.SeguraACobranca"), env);
    QByteArray saida;
    while (!saida.contains("SEGURANDO") && outro->waitForReadyRead(-1))
        saida += outro->readAll();
    ASSERT_TRUE(saida.contains("SEGURANDO")) << saida.toStdString();

    env.insert(QLatin1String(VarEste), QStringLiteral("1"));
    const auto este = ProgramasDoTeste::rodar(QStringLiteral("EsteBalconista.CancelaACobranca"), env, 1).first();
    const QString &textos = este.saida;
    EXPECT_EQ(este.codigo, 0) << textos.toStdString();
    ASSERT_TRUE(outro->waitForFinished(-1));
    saida += outro->readAll();
    EXPECT_TRUE(saida.contains("CONFIRMADO")) << saida.toStdString();

    EXPECT_TRUE(textos.contains(QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.")))
        << textos.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("deadlock"))) << textos.toStdString();
    // the other clerk's change stands; this clerk's did not happen
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || ST_COMPLEMENTO_RECB FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(id)),
              QStringLiteral("0|outro caixa"));
    ConexaoDados::compartilhada().fechar();
}

} // namespace
