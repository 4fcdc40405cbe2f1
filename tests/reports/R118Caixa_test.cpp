#include "Errors.h"
#include "support/TesourariaRelatorioFixture.h"

namespace {

// A second account, "Reserva", opened with 100,00; in April it pays 150,00, takes
// 20,00 and receives a transfer of 5,00 from "Conta Movimento".
class Caixa : public TesourariaRelatorioFixture
{
protected:
    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        contaBancaria(2, QStringLiteral("Reserva"), QStringLiteral("100"));
        lancamento(QStringLiteral("2.1.1"), QStringLiteral("-150"), QStringLiteral("2024-04-10"), QString(), 2);
        lancamento(QStringLiteral("1.1.5"), QStringLiteral("20"), QStringLiteral("2024-04-11"), QString(), 2);
        banco.exec(QStringLiteral("INSERT INTO TRANSFERENCIA (ID_TRANSFERENCIA_TRANS, VL_VALOR_TRANS, "
                                  "ID_CONTABANCOORIGEM_CB, ID_CONTABANCODESTINO_CB, DT_DATA_TRANS, ST_OBSERVACAO_TRANS, "
                                  "FL_TRANSFERENCIA_TRANS) VALUES (1, 5, 1, 2, '2024-04-12', 'Reforço', 1)"));
    }
};

} // namespace

TEST_F(Caixa, CaixaDeTodasAsContas)
{
    conferir(executar(QStringLiteral("118A"), QStringLiteral("Período_inicio=01/03/2024;Período_fim=31/03/2024")),
             QStringLiteral("118A.txt"));
}

// 100,00, then -150,00 and +20,00: the balance column keeps its sign below zero, as
// the summary does.
TEST_F(Caixa, MovimentacaoDeUmaContaComTransferencia)
{
    conferir(executar(QStringLiteral("118B"),
                      QStringLiteral("Conta_bancária=2;Período_inicio=01/04/2024;Período_fim=30/04/2024")),
             QStringLiteral("118B.txt"));
}

TEST_F(Caixa, TransferenciaVistaDaContaDeOrigem)
{
    const QString texto = executar(QStringLiteral("118B"), QStringLiteral("Conta_bancária=1;Período_inicio=01/04/2024;"
                                                                          "Período_fim=30/04/2024"))
                              .join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <12/04/2024[10] | <Transferência para conta Reserva[50] | ^D[4] | "
                                              ">5,00[18] | >1.245,00[18]")))
        << texto.toStdString();
}

TEST_F(Caixa, PeriodoSemMovimentos)
{
    const QStringList linhas =
        executar(QStringLiteral("118L"), QStringLiteral("Período_inicio=01/06/2024;Período_fim=30/06/2024"));
    EXPECT_EQ(linhas.at(1).section(QStringLiteral(" | "), 1, 3), QStringLiteral("Fluxo de caixa | Fluxo de caixa | 118L"));
    EXPECT_EQ(linhas.mid(3), QStringList({QStringLiteral("- | <31/05/2024[10] | <Saldo anterior[50] | ^ [4] | > [18] | "
                                                         ">1.220,00[18]"),
                                          QStringLiteral("cabecalho | <Resumo[100]"),
                                          QStringLiteral("- | <Saldo Inicial[50] | >1.220,00[50]"),
                                          QStringLiteral("- | <[5] | <Créditos(+)[45] | >0,00[50]"),
                                          QStringLiteral("- | <[5] | <Débitos(-)[45] | >0,00[50]"),
                                          QStringLiteral("- | <Saldo Final[50] | >1.220,00[50]")}))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

// Without the right to the cash book the report fails instead of showing a period
// without movements.
TEST_F(Caixa, CaixaRecusadoNaoPareceVazio)
{
    usuario.setRight(65, false);
    TKxRelatorio rel(false, QString(), false);
    try {
        rel.AddById(QStringLiteral("118A"), QStringLiteral("Período_inicio=01/03/2024;Período_fim=31/03/2024"),
                    Clock::today(), &sessao);
        ADD_FAILURE() << "the refusal was not reported";
    } catch (const KxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Acesso negado."));
    }
}
