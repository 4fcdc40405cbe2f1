#include "FechamentoMes.h"

#include "CobrancaClass.h"
#include "JanelasDoPrograma.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "dadosSeguranca.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QDate dia(const char *texto)
{
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

TEST(FechamentoMes, TheTestLooksBackAtMostFortyFiveDaysWhenTheDateMovesBack)
{
    struct Caso
    {
        const char *anterior;
        const char *escolhida;
        const char *inicio;
    };
    const Caso casos[] = {
        {"31/12/1899", "31/01/2024", "31/12/1899"},
        {"30/06/2011", "01/04/2011", "15/02/2011"},
        {"15/05/2011", "01/04/2011", "15/05/2011"}, // 44 days after: from the old date
        {"01/01/2011", "01/04/2011", "01/01/2011"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(FechamentoMes::inicioDoTeste(dia(caso.anterior), dia(caso.escolhida)), dia(caso.inicio))
            << caso.anterior << " -> " << caso.escolhida;
}

TEST(FechamentoMes, TheToolsPeriodEndsTenDaysAheadAndStaysAfterTheClosingDate)
{
    const QDate hoje = dia("20/03/2024");
    EXPECT_EQ(FechamentoMes::periodoDaFerramenta(QDate(), 45, hoje).inicio, dia("14/02/2024"));
    EXPECT_EQ(FechamentoMes::periodoDaFerramenta(QDate(), 45, hoje).fim, dia("30/03/2024"));
    EXPECT_EQ(FechamentoMes::periodoDaFerramenta(dia("29/02/2024"), 45, hoje).inicio, dia("01/03/2024"));
    EXPECT_EQ(FechamentoMes::periodoDaFerramenta(dia("13/02/2024"), 45, hoje).inicio, dia("14/02/2024"));
}

TEST(FechamentoMes, EachChallengeHasItsOwnSixDigitAnswer)
{
    const QString resposta = FechamentoMes::respostaDoDesafio(123456);
    EXPECT_EQ(resposta.size(), 6);
    EXPECT_EQ(resposta, FechamentoMes::respostaDoDesafio(123456));
    EXPECT_NE(resposta, FechamentoMes::respostaDoDesafio(123457));
}

class Fechamento : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        Paths::setProgramDir(pasta.path());
        ScriptedDialogs::current().reset();
        usuario.setUsuario(QStringLiteral("TESTE"));
        usuario.setRight(11, true);
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }

    TempDatabase banco;
    QTemporaryDir pasta;
    TDadosSeguranca usuario;
};

TEST_F(Fechamento, AClosedMonthRefusesASettlementDatedInIt)
{
    EXPECT_TRUE(FechamentoMes::lerFechamento(&usuario).isEmpty());
    FechamentoMes::gravarFechamento(dia("29/02/2024"));
    EXPECT_EQ(FechamentoMes::lerFechamento(&usuario), QStringLiteral("29/02/2024"));

    TCobranca cobranca;
    const auto liquidar = [&](const QString &data) {
        TKxParams p = cobranca.liquidarCobrancaGp(&usuario);
        for (const char *campo : {"VL_TOTAL_RECB", "ID_RECEBIMENTO_RECB", "FL_REMESSASTATUS_RECB",
                                  "ID_FORMAPAGAMENTO_RECB", "FL_STATUS_RECB"})
            p.SetParam(QLatin1String(campo), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), data);
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), data);
        return cobranca.liquidarCobranca(p.CheckParams()).join(QLatin1Char('|'));
    };
    EXPECT_TRUE(liquidar(QStringLiteral("29/02/2024")).startsWith(QStringLiteral("id_erro=2|msg_erro= Mês fechado")));
    EXPECT_FALSE(liquidar(QStringLiteral("01/03/2024")).contains(QStringLiteral("Mês fechado")));
}

TEST_F(Fechamento, TheConsistencyTestRunsOnceADayAndLeavesItsLock)
{
    JanelasDoPrograma::registrar();
    const QString cnpj = QStringLiteral("11222333000181");
    const QString trava = FechamentoMes::arquivoTrava(cnpj);
    EXPECT_TRUE(trava.endsWith(QStringLiteral("/lock/teste_11222333000181.lock")));

    EXPECT_TRUE(FechamentoMes::testeConsistencia(cnpj, dia("31/01/2024"), dia("01/01/2024")))
        << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(trava));

    // Passed today: the test does not run again, even when it could not.
    FechamentoMes::registrarTesteNivel1({});
    EXPECT_TRUE(FechamentoMes::testeConsistencia(cnpj, dia("31/01/2024"), dia("01/01/2024")));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());

    // An older lock does not count.
    QFile arquivo(trava);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(arquivo.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    arquivo.close();
    EXPECT_FALSE(FechamentoMes::testeConsistencia(cnpj, dia("31/01/2024"), dia("01/01/2024")));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), MenuPrincipal::Indisponivel);
    JanelasDoPrograma::registrar();
}

} // namespace
