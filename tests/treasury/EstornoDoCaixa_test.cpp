// The cash book's "Estornar" undoes the settlement its row showed, and only that
// one: the book is loaded with the entry settled, then another clerk, on a
// connection of their own, reverses it and settles it again (another day, amount or
// account), or only reverses it. The stored row is read back.

#include "ConexaoDados.h"
#include "support/JanelasCaixaFixture.h"

#include <QPushButton>

namespace {

struct Caso
{
    const char *nome;
    // The other clerk's settlement after reversing it: amount, day, whether on the
    // other account; no amount: no settlement; no reversal at all for the first.
    bool estorna;
    const char *valor;
    const char *dia;
    bool outraConta;
    // What the clerk is told; empty: nothing.
    const char *mensagem;
    // The entry afterwards ("%1" the book's account, "%2" the other).
    const char *estado;
    // The book shows "Todas as contas", which names no account.
    bool todasAsContas = false;
};

const char *const Falhou = "Erro ao estornar lançamento.";
const char *const DeNovo = "O lançamento foi liquidado de novo depois que a lista foi carregada: esta liquidação não "
                           "foi estornada. Atualize a lista.";

const Caso Casos[] = {
    {"NadaMudou", false, "", "", false, "", "FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VALOR=-100;ID_CONTA_CB=%1"},
    {"OutroDia", true, "-100", "12/03/2024", false, DeNovo,
     "FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=12/03/2024;VALOR=-100;ID_CONTA_CB=%1"},
    {"OutroValor", true, "-90", "10/03/2024", false, DeNovo,
     "FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=10/03/2024;VALOR=-90;ID_CONTA_CB=%1"},
    {"OutraConta", true, "-100", "10/03/2024", true, DeNovo,
     "FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=10/03/2024;VALOR=-100;ID_CONTA_CB=%2"},
    {"Estornado", true, "", "", false, Falhou, "FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VALOR=-100;ID_CONTA_CB=%1"},
    {"NadaMudouTodasAsContas", false, "", "", false, "", "FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VALOR=-100;ID_CONTA_CB=%1",
     true},
    {"OutroDiaTodasAsContas", true, "-100", "12/03/2024", false, DeNovo,
     "FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=12/03/2024;VALOR=-100;ID_CONTA_CB=%1", true},
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class EstornoDoCaixa : public JanelasCaixaTest, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        JanelasCaixaTest::SetUp();
        ASSERT_TRUE(outra.abrir(banco.path()));
    }

    ConexaoDados outra;
};

TEST_P(EstornoDoCaixa, SoALiquidacaoQueALinhaMostrouEEstornada)
{
    const Caso &caso = GetParam();
    const int id = lancamento(a, {{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Conta de luz")}});
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), a, QStringLiteral("10/03/2024"))), "id_retorno=-1|alerta=");
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caso.todasAsContas ? 0 : caixa.CbConta->findData(QString::number(a)));
    caixa.mostrarMes(QStringLiteral("03/2024"));
    ASSERT_TRUE(caixa.carregarCaixa());
    const int linha = linhaDe(caixa, QStringLiteral("Conta de luz"));
    ASSERT_GE(linha, 0);
    ASSERT_EQ(caixa.celula(linha, TFormCaixa::ColLiquidacao), QStringLiteral("10/03/2024"));

    if (caso.estorna) {
        TTesourariaClass t(&outra);
        TKxParams p = t.estornarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        ASSERT_EQ(resultado(t.estornarLancamento(p), QStringLiteral("id_erro")), QStringLiteral("<none>"));
        if (*caso.valor) {
            TTesourariaClass d(&outra);
            TKxParams l = d.liquidarLancamentoGp(&usuario);
            l.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
            l.SetParam(QStringLiteral("VL_VALOR_MOV"), QLatin1String(caso.valor));
            l.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(caso.outraConta ? b : a));
            l.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), QLatin1String(caso.dia));
            l.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("20/03/2024"));
            ASSERT_EQ(lista(d.liquidarLancamento(l)), "id_retorno=-1|alerta=");
        }
    }
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);
    caixa.selecionarLinha(linha);
    caixa.btEstornar->click();

    QStringList ditos;
    for (const ScriptedDialogs::Asked &aviso : ScriptedDialogs::current().asked())
        ditos << aviso.text;
    if (*caso.mensagem)
        EXPECT_TRUE(ditos.contains(QString::fromUtf8(caso.mensagem))) << ditos.join(QLatin1Char('|')).toStdString();
    else
        EXPECT_TRUE(ditos.isEmpty()) << ditos.join(QLatin1Char('|')).toStdString();
    const QString estado = QString::fromUtf8(caso.estado)
                               .replace(QLatin1String("%1"), QString::number(a))
                               .replace(QLatin1String("%2"), QString::number(b));
    EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, CAST(VL_VALOR_MOV AS NUMERIC(18,2)) "
                                          "AS VALOR, ID_CONTA_CB"))
                  .toStdString(),
              estado.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Tabela, EstornoDoCaixa, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

} // namespace
