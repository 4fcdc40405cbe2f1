// Three clerks, each in a program of their own, settle the same occurrences of one
// recurring entry through the settle window, at once, on a company kept on a
// Firebird server: each occurrence is stored and settled once, and the others are
// told so.

#include "ConexaoDados.h"
#include "LiquidarLancamento.h"
#include "ProgramasDoTeste.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "support/TesourariaFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const char *const VarBanco = "REDARARORARA_LIQUIDACAO_BANCO";
const char *const VarModelo = "REDARARORARA_LIQUIDACAO_MODELO";
// Each clerk waits for the template's row at most once per occurrence another
// clerk stores: 2 x 6, below the times a conflict is tried again.
constexpr int Balconistas = 3;
constexpr int Meses = 6;

// The clerk's program: settles the occurrences of January to June in turn, as the
// settle window does without asking. Runs only inside the processes the test below
// starts.
TEST(BalconistaLiquidacao, Balconista)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty())
        GTEST_SKIP() << "only as a process of LiquidacaoBalconistas";
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("CAIXA"));
    usuario.setRight(71, true);
    usuario.setRight(72, true);
    for (int mes = 1; mes <= Meses; ++mes) {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
        ASSERT_TRUE(janela);
        ScriptedDialogs::current().reset();
        const QString vencimento = QStringLiteral("10/%1/2024").arg(mes, 2, 10, QLatin1Char('0'));
        const QStringList r =
            janela->liquidar(qEnvironmentVariable(VarModelo), false, vencimento, QStringLiteral("15/03/2024"), true);
        ProgramasDoTeste::escrever(r.isEmpty() ? QStringLiteral("RECUSADA ") + ScriptedDialogs::current().lastText()
                                               : QStringLiteral("LIQUIDADA ") + vencimento);
    }
    ConexaoDados::compartilhada().fechar();
}

class LiquidacaoBalconistas : public TesourariaFixture
{
protected:
    ServidorFirebird servidor;
};

TEST_F(LiquidacaoBalconistas, TresProgramasLiquidamCadaOcorrenciaUmaSoVez)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const int idConta = contaAberta();
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='Caixa' WHERE ID_CONTA_CB=%1").arg(idConta));
    const int modelo = lancamento(idConta, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                            {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")}});
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
    const QString nome = servidor.nome(arquivo);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(VarBanco), nome);
    env.insert(QLatin1String(VarModelo), QString::number(modelo));
    QStringList liquidadas, recusas;
    for (const auto &p : ProgramasDoTeste::rodar(QStringLiteral("BalconistaLiquidacao.Balconista"), env, Balconistas)) {
        EXPECT_EQ(p.codigo, 0) << p.saida.toStdString();
        for (const QString &linha : p.saida.split(QLatin1Char('\n'))) {
            if (linha.startsWith(QLatin1String("LIQUIDADA ")))
                liquidadas << linha.mid(10).trimmed();
            else if (linha.startsWith(QLatin1String("RECUSADA ")))
                recusas << linha.mid(9).trimmed();
        }
    }
    liquidadas.sort();
    EXPECT_EQ(liquidadas, (QStringList{"10/01/2024", "10/02/2024", "10/03/2024", "10/04/2024", "10/05/2024",
                                       "10/06/2024"}));
    EXPECT_EQ(recusas.size(), Meses * (Balconistas - 1));
    // the one who met the other's stored row, or its settlement, is told which
    for (const QString &r : recusas)
        EXPECT_TRUE(r == TTesourariaClass::OcorrenciaJaLiquidada || r == TTesourariaClass::LancamentoJaLiquidado)
            << r.toStdString();

    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    // month:rows:settled, per month of the stored occurrences
    EXPECT_EQ(coluna(QStringLiteral("SELECT MES || ':' || LINHAS || ':' || LIQUIDADAS FROM (SELECT "
                                    "EXTRACT(MONTH FROM DT_VENCIMENTOORIGINAL_MOV) AS MES, COUNT(*) AS LINHAS, "
                                    "SUM(FL_STATUS_MOV) AS LIQUIDADAS FROM CONTABANCO_MOV "
                                    "WHERE ID_ORIGEMVIRTUAL_MOV = %1 GROUP BY 1) ORDER BY MES")
                         .arg(modelo)),
              (QStringList{"1:1:1", "2:1:1", "3:1:1", "4:1:1", "5:1:1", "6:1:1"}));
    ConexaoDados::compartilhada().fechar();
}

} // namespace
