#include "CampoData.h"
#include "support/JanelasCaixaFixture.h"

#include <QPushButton>

namespace {

// Opening one occurrence of a template due on the 31st and answering "Não" stores
// that month's occurrence: on the 31st where the month has it, on its last day
// where it has not; the cash book then shows it once.
TEST_F(EditorLancamentoTest, AnOccurrenceOfATemplateDueOnThe31stFallsOnTheMonthsLastDay)
{
    const int modelo = lancamento(a, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel mensal")}});
    const struct
    {
        const char *mes, *vencimento;
    } casos[] = {{"02/2024", "29/02/2024"}, {"04/2024", "30/04/2024"}, {"05/2024", "31/05/2024"}};
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mes);
        caixa.mostrarMes(QLatin1String(c.mes));
        ASSERT_TRUE(caixa.carregarCaixa());
        const int linha = linhaDe(caixa, QStringLiteral("Aluguel mensal"));
        ASSERT_GE(linha, 0);
        EXPECT_EQ(caixa.celula(linha, TFormCaixa::ColCodigo), QString::number(modelo));
        caixa.selecionarLinha(linha);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::No);
        QString vencimento;
        aoAbrir<TFormCadDespesas>([&](TFormCadDespesas &editor) {
            vencimento = editor.EdVencimento->text();
            editor.btCancelar->click();
        });
        caixa.btEditar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Deseja editar todas as movimentações futuras?"));
        EXPECT_EQ(vencimento, QLatin1String(c.vencimento));
        const int ocorrencia =
            valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1")
                      .arg(modelo))
                .toInt();
        EXPECT_EQ(linhaMov(ocorrencia, QStringLiteral("DT_VENCIMENTO_MOV, DT_VENCIMENTOORIGINAL_MOV")),
                  QStringLiteral("DT_VENCIMENTO_MOV=%1;DT_VENCIMENTOORIGINAL_MOV=%1").arg(QLatin1String(c.vencimento)));
        int vezes = 0;
        for (int i = 0; i < caixa.linhas(); ++i)
            if (caixa.celula(i, TFormCaixa::ColHistorico) == QLatin1String("Aluguel mensal")) {
                ++vezes;
                EXPECT_EQ(caixa.celula(i, TFormCaixa::ColVencimento), QLatin1String(c.vencimento));
            }
        EXPECT_EQ(vezes, 1);
    }
}

} // namespace
