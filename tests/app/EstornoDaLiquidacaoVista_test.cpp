// "Estornar" from the charges list undoes the settlement the list showed, and only
// that one: the list is loaded with the charge settled by hand, then another clerk,
// on a connection of their own, reverses it and settles it again (another day,
// amount, form of payment or account), or only reverses or cancels it. The stored
// row is read back.

#include "support/PrincipalAberto.h"

#include "KxBDados.h"

namespace {

struct Caso
{
    const char *nome;
    // The other clerk's change, as SET columns of the charge; empty: none.
    const char *mudanca;
    // What the clerk is told ("%1" the charge).
    const char *mensagem;
    // status/total/credit day/settlement day/form of payment/account ("%2" the
    // list's account, "%3" the other one) afterwards.
    const char *estado;
};

const char *const Vista = "1/100.00/2024-03-12/2024-03-12/1/%2";
const char *const DeNovo = "Cobrança #%1: A cobrança foi liquidada de novo depois que a lista foi carregada: esta "
                           "liquidação não foi estornada. Atualize a lista.";

const Caso Casos[] = {
    {"NadaMudou", "", "Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.",
     "0/100.00///1/%2"},
    {"OutroDia", "DT_RECEBIMENTO_RECB='2024-03-14', DT_LIQUIDACAO_RECB='2024-03-14'", DeNovo,
     "1/100.00/2024-03-14/2024-03-14/1/%2"},
    {"SoALiquidacaoEmOutroDia", "DT_LIQUIDACAO_RECB='2024-03-13'", DeNovo, "1/100.00/2024-03-12/2024-03-13/1/%2"},
    {"OutroValor", "VL_TOTAL_RECB=101", DeNovo, "1/101.00/2024-03-12/2024-03-12/1/%2"},
    {"OutraForma", "ID_FORMAPAGAMENTO_RECB=2", DeNovo, "1/100.00/2024-03-12/2024-03-12/2/%2"},
    {"PeloBanco", "ID_FORMAPAGAMENTO_RECB=NULL", DeNovo, "1/100.00/2024-03-12/2024-03-12/0/%2"},
    {"OutraConta", "ID_CONTA_CB=%3", DeNovo, "1/100.00/2024-03-12/2024-03-12/1/%3"},
    {"Estornada",
     "FL_STATUS_RECB=0, DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL, ID_FORMAPAGAMENTO_RECB=NULL",
     "Cobrança #%1: Cobrança já estornada.", "0/100.00///0/%2"},
    {"Cancelada",
     "FL_STATUS_RECB=2, DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL, ID_FORMAPAGAMENTO_RECB=NULL",
     "Cobrança #%1: Cobrança já cancelada.", "2/100.00///0/%2"},
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class EstornoDaLiquidacaoVista : public PrincipalAberto, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                            "ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CARTEIRA_CB, NM_CNAB_CB, DT_SALDOINICIAL_CB) VALUES "
                            "(1, '341', 'Caixa da loja', '0057-1', '99999-9', '109', 400, '2024-01-01')"));
        outraConta = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    }
    void TearDown() override
    {
        outra.fechar();
        PrincipalAberto::TearDown();
    }

    QString comContas(const char *texto) const
    {
        return QString::fromUtf8(texto).replace(QLatin1String("%2"), QString::number(idConta))
            .replace(QLatin1String("%3"), QString::number(outraConta));
    }

    ConexaoDados outra;
    int outraConta = 0;
};

TEST_P(EstornoDaLiquidacaoVista, SoALiquidacaoQueAListaMostrouEEstornada)
{
    const Caso &caso = GetParam();
    const int id = cobranca(sacado(QStringLiteral("Ana")), 1, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                            {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'"),
                             QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-12'"),
                             QStringLiteral("ID_FORMAPAGAMENTO_RECB=1")});
    const QString onde = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id);
    const auto estado = [&] {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || '/' || "
                                    "COALESCE(CAST(CAST(DT_RECEBIMENTO_RECB AS DATE) AS VARCHAR(10)), '') || '/' || "
                                    "COALESCE(CAST(CAST(DT_LIQUIDACAO_RECB AS DATE) AS VARCHAR(10)), '') || '/' || "
                                    "COALESCE(ID_FORMAPAGAMENTO_RECB, 0) || '/' || ID_CONTA_CB")
                     + onde);
    };
    ASSERT_EQ(estado(), comContas(Vista));

    carregarTodas();
    marcar({id});
    if (*caso.mudanca) {
        TKxBDados outroCaixa(&outra);
        outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET ") + comContas(caso.mudanca)
                       + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    }
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Desfazer1Click"));

    const QString mensagem = QString::fromUtf8(caso.mensagem).replace(QLatin1String("%1"), QString::number(id));
    const QStringList ditos = ScriptedDialogs::current().texts();
    EXPECT_TRUE(ditos.contains(mensagem)) << ditos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(estado(), comContas(caso.estado)) << ditos.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabela, EstornoDaLiquidacaoVista, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

} // namespace
