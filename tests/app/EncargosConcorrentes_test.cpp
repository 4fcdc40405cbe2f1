// Interest and fine are computed from a charge's due date and its rates as the list
// (or the agreement wizard) read them. When another clerk, on a connection of their
// own, moves the due date or changes a rate after that, settling the charge by hand
// or renegotiating it is refused with a message and the charge stays as the other
// clerk left it.

#include "support/PrincipalAberto.h"

#include "support/AcordoComMudanca.h"

#include "KxBDados.h"
#include "LiquidarBoletos.h"

#include <QPushButton>

namespace {

enum class Operacao { Liquidar, Acordo };
enum class Mudanca { Nenhuma, Vencimento, Juros, Multa };

struct Caso
{
    Operacao operacao;
    Mudanca mudanca;
    const char *mensagem; // "%1" the charge; empty: none looked for
    const char *estado;   // status/total afterwards
};

const char *const Operacoes[] = {"Liquidar", "Acordo"};
const char *const Mudancas[] = {"SemMudanca", "VencimentoMudado", "JurosMudados", "MultaMudada"};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << Operacoes[int(c.operacao)] << " x " << Mudancas[int(c.mudanca)];
}

const char *const LiquidacaoRecusada = "A cobrança #%1 foi alterada por outro usuário depois que a lista foi "
                                       "carregada. Atualize a lista e liquide a cobrança novamente.";
const char *const AcordoRecusado = "A cobrança %1 foi alterada por outro usuário depois que a lista foi carregada. "
                                   "Carregue as cobranças de novo para fazer o acordo.";
const char *const Aberta = "0/100.00";

const Caso Casos[] = {
    {Operacao::Liquidar, Mudanca::Nenhuma,
     "1 itens liquidados com sucesso.\r\n0 itens falharam.\r\n0 item(s) falhou(ram) pois o mês está fechado.",
     "1/100.00"},
    {Operacao::Liquidar, Mudanca::Vencimento, LiquidacaoRecusada, Aberta},
    {Operacao::Liquidar, Mudanca::Juros, LiquidacaoRecusada, Aberta},
    {Operacao::Liquidar, Mudanca::Multa, LiquidacaoRecusada, Aberta},
    {Operacao::Acordo, Mudanca::Nenhuma, "", "4/100.00"},
    {Operacao::Acordo, Mudanca::Vencimento, AcordoRecusado, Aberta},
    {Operacao::Acordo, Mudanca::Juros, AcordoRecusado, Aberta},
    {Operacao::Acordo, Mudanca::Multa, AcordoRecusado, Aberta},
};

class EncargosConcorrentes : public PrincipalAberto, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        idSacado = sacado(QStringLiteral("Ana"));
        id = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    }
    void TearDown() override
    {
        outra.fechar();
        PrincipalAberto::TearDown();
    }

    void mudar(Mudanca m)
    {
        const char *coluna = m == Mudanca::Vencimento ? "DT_VENCIMENTO_RECB = '2024-02-20'"
                             : m == Mudanca::Juros    ? "VL_TXJUROS_RECB = 2"
                             : m == Mudanca::Multa    ? "VL_TXMULTA_RECB = 2"
                                                      : nullptr;
        if (coluna)
            TKxBDados(&outra).exe(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB = %2")
                                      .arg(QLatin1String(coluna))
                                      .arg(id));
    }

    void liquidar(Mudanca m)
    {
        carregarTodas();
        marcar({id});
        mudar(m);
        EXPECT_TRUE(liquidarComoProposto());
    }

    ConexaoDados outra;
    int idSacado = 0;
    int id = 0;
};

TEST_P(EncargosConcorrentes, TheStoredDueDateAndRatesDecide)
{
    const Caso &caso = GetParam();
    ScriptedDialogs::current().reset();
    if (caso.operacao == Operacao::Liquidar)
        liquidar(caso.mudanca);
    else
        acordoComMudanca(idSacado, [&] { mudar(caso.mudanca); });
    const QStringList ditos = ScriptedDialogs::current().texts();
    if (*caso.mensagem)
        EXPECT_TRUE(ditos.contains(QString::fromUtf8(caso.mensagem).arg(id))) << ditos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) FROM "
                                   "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                        .arg(id)),
              QString::fromUtf8(caso.estado))
        << ditos.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabela, EncargosConcorrentes, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &info) {
                             return std::string(Operacoes[int(info.param.operacao)]) + "_"
                                    + Mudancas[int(info.param.mudanca)];
                         });

} // namespace
