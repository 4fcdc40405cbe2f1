// A cash book loaded before another clerk settled the same entry, or the same
// occurrence of a recurring entry, on a connection of their own: the second
// settlement is refused and the first one stays as it was made.

#include "ConexaoDados.h"
#include "LiquidarLancamento.h"
#include "support/JanelasCaixaFixture.h"

#include <QPushButton>

namespace {

// Fixture for two clerks on one database: the cash book works through the fixture's own
// connection, while the other clerk's changes go through outra, a second connection opened on the
// same file.
class LiquidacaoConcorrente : public JanelasCaixaTest
{
protected:
    void SetUp() override
    {
        JanelasCaixaTest::SetUp();
        // Opened after the base SetUp has run, on the file banco names; if it fails, the test
        // stops before either clerk acts.
        ASSERT_TRUE(outra.abrir(banco.path()));
    }

    // The other clerk settles the entry (stored already) on their own connection.
    void outroLiquida(const QString &id, const QString &valor, const QString &data, const QString &vencimento)
    {
        // Built on outra, so the settlement is written by the other clerk's connection, not the
        // one the cash book loaded from.
        TTesourariaClass t(&outra);
        TKxParams p = t.liquidarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
        p.SetParam(QStringLiteral("VL_VALOR_MOV"), valor);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(a));
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), data);
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento);
        ASSERT_EQ(lista(t.liquidarLancamento(p)), "id_retorno=-1|alerta=");
    }

    // The other clerk stores the template's occurrence of that date and settles it.
    void outroLiquidaOcorrencia(int modelo, const QString &vencimento, const QString &valor, const QString &data)
    {
        TTesourariaClass t(&outra);
        TKxParams p = t.materializarOcorrenciaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(modelo));
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento);
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), data);
        ASSERT_EQ(lista(t.materializarOcorrencia(p)), "id_retorno=-1|alerta=");
        // The stored occurrence's id is read back from t, which materializarOcorrencia just
        // filled, so this must be the same object; the occurrence is then settled with the date
        // and due date it was stored with.
        outroLiquida(t.AsString(QStringLiteral("ID_CONTABANCO_MOV")), valor, data, vencimento);
    }

    // This clerk settles the row of that history from the cash book as it was loaded.
    void liquidarPeloCaixa(TFormCaixa &caixa, const QString &historico)
    {
        const int linha = linhaDe(caixa, historico);
        ASSERT_GE(linha, 0);
        // The row must still show no settlement date: the cash book is stale on purpose, so any
        // refusal has to come from the stored row, not from the grid.
        ASSERT_TRUE(caixa.celula(linha, TFormCaixa::ColLiquidacao).isEmpty());
        caixa.selecionarLinha(linha);
        // Registered before the click, so the settle window is confirmed as soon as it opens.
        aoAbrir<TFormLiquidarLancamento>([](TFormLiquidarLancamento &janela) { janela.btLiquidar->click(); });
        caixa.btLiquidar->click();
    }

    ConexaoDados outra;
};

} // namespace

TEST_F(LiquidacaoConcorrente, AnOccurrenceSettledByAnotherClerkIsNotStoredAndPaidAgain)
{
    // A recurring template with no stored March row, so the loaded cash book holds only the
    // template, not the occurrence the other clerk stores afterwards.
    const int modelo = lancamento(a, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                      {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")},
                                      {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel mensal")}});
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    ASSERT_TRUE(caixa.carregarCaixa());
    caixa.show();
    // A "1" in ColVirtual shows that the row this clerk settles is the template's unstored
    // occurrence.
    ASSERT_EQ(caixa.celula(linhaDe(caixa, QStringLiteral("Aluguel mensal")), TFormCaixa::ColVirtual),
              QStringLiteral("1"));

    // Stored and settled at -95 on 11/03 before this clerk acts; the checks below expect exactly
    // those values and one row for the template, so no second occurrence was stored.
    outroLiquidaOcorrencia(modelo, QStringLiteral("10/03/2024"), QStringLiteral("-95,00"), QStringLiteral("11/03/2024"));
    liquidarPeloCaixa(caixa, QStringLiteral("Aluguel mensal"));

    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{TTesourariaClass::OcorrenciaJaLiquidada});
    const QString ocorrencias = QStringLiteral("CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(modelo);
    EXPECT_EQ(contar(ocorrencias), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_VALOR_MOV || ';' || DT_LIQUIDACAO_MOV FROM ") + ocorrencias),
              QStringLiteral("-95.0000;2024-03-11"));
    EXPECT_EQ(saldoEm(a, QStringLiteral("31/03/2024"), QStringLiteral("1")), QStringLiteral("1.139,56"));
    // the cash book shows the other clerk's settlement
    EXPECT_EQ(caixa.celula(linhaDe(caixa, QStringLiteral("Aluguel mensal")), TFormCaixa::ColLiquidacao),
              QStringLiteral("11/03/2024"));
}

TEST_F(LiquidacaoConcorrente, AnEntrySettledByAnotherClerkKeepsThatSettlement)
{
    const int id = lancamento(a, {{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Energia de março")}});
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    ASSERT_TRUE(caixa.carregarCaixa());
    caixa.show();

    outroLiquida(QString::number(id), QStringLiteral("-90,00"), QStringLiteral("12/03/2024"),
                 QStringLiteral("20/03/2024"));
    // Audit rows are counted after the other clerk's settlement, so the later check sees only rows
    // that this clerk's refused attempt would add.
    const int linhasAuditoria = auditoria().size();
    liquidarPeloCaixa(caixa, QStringLiteral("Energia de março"));

    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{TTesourariaClass::LancamentoJaLiquidado});
    // -90 and 12/03 are the other clerk's values, so the refused attempt changed nothing on the
    // row.
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("VL_VALOR_MOV=-90;FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=12/03/2024"));
    EXPECT_EQ(auditoria().size(), linhasAuditoria);
    // The cell that was empty before the click now shows the other clerk's settlement date.
    EXPECT_EQ(caixa.celula(linhaDe(caixa, QStringLiteral("Energia de março")), TFormCaixa::ColLiquidacao),
              QStringLiteral("12/03/2024"));
}
