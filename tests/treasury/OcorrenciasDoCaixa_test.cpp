#include "CampoData.h"
#include "ConexaoDados.h"
#include "LiquidarLancamento.h"
#include "support/JanelasCaixaFixture.h"

#include <QPushButton>

#include <ostream>

namespace {

// A monthly rent of 120,00 due on the 10th from January 2024 on "Caixa" (opened
// with 1.234,56), its February occurrence handled through the cash book and the
// entry editor as a clerk does.
class OcorrenciasDoCaixaTest : public EditorLancamentoTest
{
protected:
    void SetUp() override
    {
        EditorLancamentoTest::SetUp();
        modelo = lancamento(a, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("10/01/2024")},
                                {QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-120,00")},
                                {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel mensal")},
                                {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
        caixa = std::make_unique<TFormCaixa>(nullptr, &usuario, 1);
        caixa->CbConta->setCurrentIndex(caixa->CbConta->findData(QString::number(a)));
    }

    void TearDown() override
    {
        caixa.reset();
        EditorLancamentoTest::TearDown();
    }

    void mes(const char *mes)
    {
        caixa->mostrarMes(QLatin1String(mes));
        ASSERT_TRUE(caixa->carregarCaixa());
    }

    // The rent's row of the month shown on that date; -1 when there is none.
    int linhaDoAluguel(const QString &data)
    {
        for (int i = 0; i < caixa->linhas(); ++i)
            if (caixa->celula(i, TFormCaixa::ColHistorico) == QLatin1String("Aluguel mensal")
                && caixa->celula(i, TFormCaixa::ColData) == data)
                return i;
        return -1;
    }

    // Opens the rent of that date with "Editar" and answers the editor's question;
    // acao then runs on the open editor.
    void editar(const QString &data, Dialogs::Button resposta, std::function<void(TFormCadDespesas &)> acao)
    {
        const int linha = linhaDoAluguel(data);
        ASSERT_GE(linha, 0) << data.toStdString();
        caixa->selecionarLinha(linha);
        ScriptedDialogs::current().answer(resposta);
        aoAbrir<TFormCadDespesas>(std::move(acao));
        caixa->btEditar->click();
    }

    // Stores the occurrence of that date as the editor does: "Não", an invoice
    // number and, when given, a new due date; then saves.
    void salvarOcorrencia(const QString &data, const QString &novoVencimento = {})
    {
        editar(data, Dialogs::No, [novoVencimento](TFormCadDespesas &editor) {
            editor.EdDocumento->setText(QStringLiteral("NF 4471"));
            if (!novoVencimento.isEmpty())
                editor.EdVencimento->setText(novoVencimento);
            editor.btSalvar->click();
            EXPECT_EQ(editor.result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
        });
    }

    // Settles the rent row of that date with "Liquidar" on the day given.
    void liquidar(const QString &data, const QString &dia)
    {
        const int linha = linhaDoAluguel(data);
        ASSERT_GE(linha, 0) << data.toStdString();
        caixa->selecionarLinha(linha);
        aoAbrir<TFormLiquidarLancamento>([dia](TFormLiquidarLancamento &janela) {
            janela.EdLiquidacao->setText(dia);
            janela.btLiquidar->click();
        });
        caixa->btLiquidar->click();
    }

    // "date D/C value" of each rent row of the month, then the month's closing
    // balance as the grid shows it, which must be the balance the next month
    // opens with.
    std::string mostrado(const char *mesAno, const QString &ultimoDia)
    {
        mes(mesAno);
        QStringList linhas;
        for (int i = 0; i < caixa->linhas(); ++i)
            if (caixa->celula(i, TFormCaixa::ColHistorico) == QLatin1String("Aluguel mensal"))
                linhas << caixa->celula(i, TFormCaixa::ColData) + QLatin1Char(' ') + caixa->celula(i, TFormCaixa::ColDC)
                              + QLatin1Char(' ') + caixa->celula(i, TFormCaixa::ColValor);
        const QString fechamento = ultimoSaldo(*caixa);
        const auto dinheiro = [](const QString &t) { return KxUteis::CurrencyToText(KxUteis::ToCurrency(t)); };
        EXPECT_EQ(dinheiro(fechamento).toStdString(), dinheiro(saldoEm(a, ultimoDia)).toStdString()) << mesAno;
        linhas << QStringLiteral("Saldo ") + fechamento;
        return linhas.join(QStringLiteral(" | ")).toStdString();
    }

    int modelo = 0;
    std::unique_ptr<TFormCaixa> caixa;
};

// However its occurrence was stored (by the editor, which leaves FL_VIRTUAL_MOV 0),
// postponed or paid, February's rent is counted once: in February while its row
// stands there, in March where it was moved or paid, and never computed again
// beside it.
TEST_F(OcorrenciasDoCaixaTest, AStoredOccurrenceIsCountedOnceWhereverItWasMovedOrPaid)
{
    const struct
    {
        const char *nome;
        const char *vencimento; // empty: kept on 10/02
        const char *pagoEm;     // empty: left open
        const char *fevereiro, *marco;
    } casos[] = {
        {"salva", "", "", "10/02/2024 D 120,00 | Saldo 994,56", "10/03/2024 D 120,00 | Saldo 874,56"},
        {"adiada para março", "15/03/2024", "", "Saldo 1.114,56",
         "10/03/2024 D 120,00 | 15/03/2024 D 120,00 | Saldo 874,56"},
        {"paga no mês", "", "20/02/2024", "20/02/2024 D 120,00 | Saldo 994,56", "10/03/2024 D 120,00 | Saldo 874,56"},
        {"paga no mês seguinte", "", "05/03/2024", "Saldo 1.114,56",
         "05/03/2024 D 120,00 | 10/03/2024 D 120,00 | Saldo 874,56"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV <> %1").arg(modelo));
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV <> %1").arg(modelo));
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV <> %1").arg(modelo));

        mes("02/2024");
        salvarOcorrencia(QStringLiteral("10/02/2024"), QLatin1String(c.vencimento));
        const QString ocorrencia =
            valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(modelo));
        EXPECT_EQ(linhaMov(ocorrencia.toInt(), QStringLiteral("FL_VIRTUAL_MOV, ST_DOCUMENTO_MOV, DT_VENCIMENTOORIGINAL_MOV")),
                  QStringLiteral("FL_VIRTUAL_MOV=0;ST_DOCUMENTO_MOV=NF 4471;DT_VENCIMENTOORIGINAL_MOV=10/02/2024"));
        if (*c.pagoEm) {
            // paid from February's own cash book, on whatever day it was paid
            mes("02/2024");
            liquidar(QStringLiteral("10/02/2024"), QLatin1String(c.pagoEm));
            EXPECT_EQ(linhaMov(ocorrencia.toInt(), QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=1"));
        }

        EXPECT_EQ(mostrado("01/2024", QStringLiteral("31/01/2024")), "10/01/2024 D 120,00 | Saldo 1.114,56");
        EXPECT_EQ(mostrado("02/2024", QStringLiteral("29/02/2024")), c.fevereiro);
        EXPECT_EQ(mostrado("03/2024", QStringLiteral("31/03/2024")), c.marco);
    }
}

// Ending the lease in March after February's rent was postponed to 15/03 ends the
// template with February, the last period a stored row stands for: March shows the
// postponed rent alone, and nothing is payable after it.
TEST_F(OcorrenciasDoCaixaTest, ATemplateEndedAfterAPostponementLeavesNothingPayableAfterIt)
{
    mes("02/2024");
    salvarOcorrencia(QStringLiteral("10/02/2024"), QStringLiteral("15/03/2024"));

    mes("03/2024");
    editar(QStringLiteral("10/03/2024"), Dialogs::Yes, [](TFormCadDespesas &editor) {
        ASSERT_TRUE(editor.btExcluir->isVisible());
        editor.btExcluir->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
    });
    EXPECT_EQ(linhaMov(modelo, QStringLiteral("DT_PERIODICIDADEFIM_MOV")),
              QStringLiteral("DT_PERIODICIDADEFIM_MOV=10/02/2024"));

    EXPECT_EQ(mostrado("02/2024", QStringLiteral("29/02/2024")), "Saldo 1.114,56");
    EXPECT_EQ(mostrado("03/2024", QStringLiteral("31/03/2024")), "15/03/2024 D 120,00 | Saldo 994,56");
    EXPECT_EQ(mostrado("04/2024", QStringLiteral("30/04/2024")), "Saldo 994,56");
    EXPECT_EQ(mostrado("12/2024", QStringLiteral("31/12/2024")), "Saldo 994,56");
}

// February's rent shown by this clerk's cash book, then, on another clerk's
// connection, the lease ended (January's rent stored before, so it ends there),
// the template deleted, made bimonthly or started in March, or left alone: this
// clerk settles February or edits "somente esta" from the list as loaded. The
// template as stored decides: what it no longer gives is refused and nothing is
// stored; otherwise February is stored (and settled) as always.
enum class MudancaDoOutro { Nada, Encerra, Exclui, Bimestral, ComecaEmMarco };
enum class AcaoNoCaixa { Liquidar, EditarSomenteEsta };

struct CasoModeloMudado
{
    const char *nome;
    MudancaDoOutro outro;
    AcaoNoCaixa acao;
    QString mensagem;  // the last thing the clerk is told
    QString fevereiro; // February's stored row, or empty for none
};

void PrintTo(const CasoModeloMudado &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

class ModeloMudadoDepoisDoCaixa : public OcorrenciasDoCaixaTest,
                                  public ::testing::WithParamInterface<CasoModeloMudado>
{
protected:
    void outroMuda(MudancaDoOutro outro)
    {
        ConexaoDados outra;
        ASSERT_TRUE(outra.abrir(banco.path()));
        TTesourariaClass t(&outra);
        if (outro == MudancaDoOutro::Encerra || outro == MudancaDoOutro::Exclui) {
            TKxParams p = t.excluirLancamentoGp(&usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(modelo));
            ASSERT_EQ(lista(t.excluirLancamento(p)), "id_retorno=-1|alerta=");
        } else if (outro == MudancaDoOutro::Bimestral) {
            TcustomDados(&outra).ExecSql(
                QStringLiteral("UPDATE CONTABANCO_MOV SET FL_PERIODICIDADE_MOV = 2 WHERE ID_CONTABANCO_MOV = %1")
                    .arg(modelo));
        } else if (outro == MudancaDoOutro::ComecaEmMarco) {
            TcustomDados(&outra).ExecSql(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_PERIODICIDADEINICIO_MOV = "
                                                        "'2024-03-10' WHERE ID_CONTABANCO_MOV = %1")
                                             .arg(modelo));
        }
    }

    // February's stored rows, as linhaMov reads them.
    QString guardadoEmFevereiro()
    {
        QStringList linhas;
        for (const QString &id : coluna(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE "
                                                       "ID_ORIGEMVIRTUAL_MOV = %1 AND DT_VENCIMENTOORIGINAL_MOV = "
                                                       "'2024-02-10' ORDER BY 1")
                                            .arg(modelo)))
            linhas << linhaMov(id.toInt(), QStringLiteral("FL_STATUS_MOV, VL_VALOR_MOV, ST_DOCUMENTO_MOV"));
        return linhas.join(QStringLiteral(" | "));
    }
};

TEST_P(ModeloMudadoDepoisDoCaixa, DecideNoModeloComoGuardado)
{
    const CasoModeloMudado &c = GetParam();
    if (c.outro == MudancaDoOutro::Encerra)
        ASSERT_EQ(lista(materializar(modelo, QStringLiteral("10/01/2024"), {}, QStringLiteral("1"))),
                  "id_retorno=-1|alerta=");
    mes("02/2024");
    ASSERT_GE(linhaDoAluguel(QStringLiteral("10/02/2024")), 0);
    outroMuda(c.outro);
    const int linhasAntes = contar(QStringLiteral("CONTABANCO_MOV"));
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);

    bool editorAberto = false;
    if (c.acao == AcaoNoCaixa::Liquidar)
        liquidar(QStringLiteral("10/02/2024"), QStringLiteral("12/02/2024"));
    else
        editar(QStringLiteral("10/02/2024"), Dialogs::No, [&](TFormCadDespesas &editor) {
            editorAberto = true;
            editor.EdDocumento->setText(QStringLiteral("NF 4471"));
            editor.btSalvar->click();
        });

    EXPECT_EQ(ScriptedDialogs::current().lastText(), c.mensagem)
        << ScriptedDialogs::current().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guardadoEmFevereiro(), c.fevereiro);
    if (c.fevereiro.isEmpty()) {
        EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), linhasAntes);
        EXPECT_FALSE(editorAberto);
    }
}

const QString ForaDoModelo = TTesourariaClass::OcorrenciaForaDoModelo;

INSTANTIATE_TEST_SUITE_P(
    Casos, ModeloMudadoDepoisDoCaixa,
    ::testing::Values(
        CasoModeloMudado{"InalteradoLiquidado", MudancaDoOutro::Nada, AcaoNoCaixa::Liquidar, QString(),
                         QStringLiteral("FL_STATUS_MOV=1;VL_VALOR_MOV=-120;ST_DOCUMENTO_MOV=")},
        CasoModeloMudado{"InalteradoEditado", MudancaDoOutro::Nada, AcaoNoCaixa::EditarSomenteEsta,
                         QStringLiteral("Deseja editar todas as movimentações futuras?"),
                         QStringLiteral("FL_STATUS_MOV=0;VL_VALOR_MOV=-120;ST_DOCUMENTO_MOV=NF 4471")},
        CasoModeloMudado{"EncerradoLiquidado", MudancaDoOutro::Encerra, AcaoNoCaixa::Liquidar, ForaDoModelo, QString()},
        CasoModeloMudado{"EncerradoEditado", MudancaDoOutro::Encerra, AcaoNoCaixa::EditarSomenteEsta, ForaDoModelo,
                         QString()},
        CasoModeloMudado{"ExcluidoLiquidado", MudancaDoOutro::Exclui, AcaoNoCaixa::Liquidar, ForaDoModelo, QString()},
        CasoModeloMudado{"BimestralLiquidado", MudancaDoOutro::Bimestral, AcaoNoCaixa::Liquidar, ForaDoModelo,
                         QString()},
        CasoModeloMudado{"BimestralEditado", MudancaDoOutro::Bimestral, AcaoNoCaixa::EditarSomenteEsta, ForaDoModelo,
                         QString()},
        CasoModeloMudado{"ComecaEmMarcoLiquidado", MudancaDoOutro::ComecaEmMarco, AcaoNoCaixa::Liquidar,
                         ForaDoModelo, QString()},
        CasoModeloMudado{"ComecaEmMarcoEditado", MudancaDoOutro::ComecaEmMarco, AcaoNoCaixa::EditarSomenteEsta,
                         ForaDoModelo, QString()}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
