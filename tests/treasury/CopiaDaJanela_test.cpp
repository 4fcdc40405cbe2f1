// A window that writes back what it loaded, while another clerk, on a connection of
// their own, changes the entry after the window opened: the settlement dialog
// (amount, account, due date) and the entry editor (its cost-centre and account
// shares). What the window decided on a copy the other clerk changed is refused
// with a message and the other clerk's change stands; a due date moved meanwhile
// is taken as stored.

#include "ConexaoDados.h"
#include "LiquidarLancamento.h"
#include "support/JanelasCaixaFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace {

enum class Janela { Liquidacao, Editor };
enum class Mudanca { Nenhuma, Valor, Conta, Vencimento, CentroDeCusto, ContaContabil };

struct Caso
{
    const char *nome;
    Janela janela;
    Mudanca mudanca;
    bool recusada; // told the row was changed, nothing written
    // the row afterwards: status, amount, key of the due date / history, shares
    const char *guardado;
};

void PrintTo(const Caso &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

const QString Alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                        "gravado. Feche e abra novamente para ver as alterações.");

class CopiaDaJanela : public JanelasCaixaTest, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        JanelasCaixaTest::SetUp();
        ASSERT_TRUE(outra.abrir(banco.path()));
    }

    void TearDown() override
    {
        delete FormCadDespesas;
        JanelasCaixaTest::TearDown();
    }

    void outroMuda(Mudanca m, int id)
    {
        QString sql;
        switch (m) {
        case Mudanca::Nenhuma:
            return;
        case Mudanca::Valor:
            sql = QStringLiteral("UPDATE CONTABANCO_MOV SET VL_VALOR_MOV = -120, VL_ORIGINAL_MOV = -120 WHERE "
                                 "ID_CONTABANCO_MOV = %1");
            break;
        case Mudanca::Conta:
            sql = QStringLiteral("UPDATE CONTABANCO_MOV SET ID_CONTA_CB = %2 WHERE ID_CONTABANCO_MOV = %1");
            break;
        case Mudanca::Vencimento:
            sql = QStringLiteral("UPDATE CONTABANCO_MOV SET DT_VENCIMENTO_MOV = '2024-03-25' WHERE "
                                 "ID_CONTABANCO_MOV = %1");
            break;
        case Mudanca::CentroDeCusto:
            sql = QStringLiteral("UPDATE CONTABANCO_MOV_CC SET ID_CENTROCUSTO_CC = 2 WHERE ID_CONTABANCO_MOV = %1 "
                                 "AND ID_CENTROCUSTO_CC = 1");
            break;
        case Mudanca::ContaContabil:
            sql = QStringLiteral("UPDATE CONTABANCO_MOV_APROPRIACAO SET ST_CONTAS_CONT = '2.02' WHERE "
                                 "ID_CONTABANCO_MOV = %1");
            break;
        }
        sql = sql.arg(id);
        TcustomDados(&outra).ExecSql(m == Mudanca::Conta ? sql.arg(b) : sql);
    }

    QString guardado(const Caso &c, int id)
    {
        const QString linha =
            c.janela == Janela::Liquidacao
                ? linhaMov(id, QStringLiteral("FL_STATUS_MOV, VL_VALOR_MOV, DT_VENCIMENTOORIGINAL_MOV"))
                      + (linhaMov(id, QStringLiteral("ID_CONTA_CB")).endsWith(QLatin1Char('=') + QString::number(a))
                             ? QStringLiteral(";conta=a")
                             : QStringLiteral(";conta=b"))
                : linhaMov(id, QStringLiteral("FL_STATUS_MOV, VL_VALOR_MOV, ST_HISTORICO_MOV"));
        const QString centros =
            coluna(QStringLiteral("SELECT ID_CENTROCUSTO_CC FROM CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1 "
                                  "ORDER BY 1")
                       .arg(id))
                .join(QLatin1Char(','));
        const QString contas = coluna(QStringLiteral("SELECT ST_CONTAS_CONT FROM CONTABANCO_MOV_APROPRIACAO "
                                                     "WHERE ID_CONTABANCO_MOV = %1 ORDER BY 1")
                                          .arg(id))
                                   .join(QLatin1Char(','));
        return linha + QStringLiteral(";centros=") + centros + QStringLiteral(";contas=") + contas;
    }

    ConexaoDados outra;
};

TEST_P(CopiaDaJanela, WritesOnlyOverWhatItLoaded)
{
    const Caso &c = GetParam();
    const int id = lancamento(a, {{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Conta de luz")},
                                  {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
    ASSERT_GT(id, 0);
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    ASSERT_TRUE(caixa.carregarCaixa());
    caixa.show();
    const int linhaCaixa = linhaDe(caixa, QStringLiteral("Conta de luz"));
    ASSERT_GE(linhaCaixa, 0);
    caixa.selecionarLinha(linhaCaixa);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);

    if (c.janela == Janela::Liquidacao) {
        aoAbrir<TFormLiquidarLancamento>([&](TFormLiquidarLancamento &janela) {
            outroMuda(c.mudanca, id);
            janela.btLiquidar->click();
        });
        caixa.btLiquidar->click();
    } else {
        bool aberto = false;
        QObject vigia;
        QTimer::singleShot(0, &vigia, [&] {
            auto *editor = qobject_cast<TFormCadDespesas *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            aberto = true;
            outroMuda(c.mudanca, id);
            editor->EdHistorico->setText(QStringLiteral("Conta de luz de março"));
            editor->btSalvar->click();
            if (editor->result() != QDialog::Accepted)
                editor->btCancelar->click();
        });
        caixa.btEditar->click();
        EXPECT_TRUE(aberto);
    }

    EXPECT_EQ(ScriptedDialogs::current().texts().contains(Alterado), c.recusada)
        << ScriptedDialogs::current().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guardado(c, id).toStdString(), c.guardado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CopiaDaJanela,
    ::testing::Values(
        Caso{"LiquidadoSemMudanca", Janela::Liquidacao, Mudanca::Nenhuma, false,
             "FL_STATUS_MOV=1;VL_VALOR_MOV=-100;DT_VENCIMENTOORIGINAL_MOV=20/03/2024;conta=a;centros=1,3;"
             "contas=2.01"},
        Caso{"ValorMudadoComALiquidacaoAberta", Janela::Liquidacao, Mudanca::Valor, true,
             "FL_STATUS_MOV=0;VL_VALOR_MOV=-120;DT_VENCIMENTOORIGINAL_MOV=;conta=a;centros=1,3;contas=2.01"},
        Caso{"ContaMudadaComALiquidacaoAberta", Janela::Liquidacao, Mudanca::Conta, true,
             "FL_STATUS_MOV=0;VL_VALOR_MOV=-100;DT_VENCIMENTOORIGINAL_MOV=;conta=b;centros=1,3;contas=2.01"},
        // the payment stands for the due date as stored
        Caso{"VencimentoMudadoComALiquidacaoAberta", Janela::Liquidacao, Mudanca::Vencimento, false,
             "FL_STATUS_MOV=1;VL_VALOR_MOV=-100;DT_VENCIMENTOORIGINAL_MOV=25/03/2024;conta=a;centros=1,3;"
             "contas=2.01"},
        Caso{"EditadoSemMudanca", Janela::Editor, Mudanca::Nenhuma, false,
             "FL_STATUS_MOV=0;VL_VALOR_MOV=-100;ST_HISTORICO_MOV=Conta de luz de março;centros=1,3;contas=2.01"},
        Caso{"CentroDeCustoMudadoComOEditorAberto", Janela::Editor, Mudanca::CentroDeCusto, true,
             "FL_STATUS_MOV=0;VL_VALOR_MOV=-100;ST_HISTORICO_MOV=Conta de luz;centros=2,3;contas=2.01"},
        Caso{"ContaContabilMudadaComOEditorAberto", Janela::Editor, Mudanca::ContaContabil, true,
             "FL_STATUS_MOV=0;VL_VALOR_MOV=-100;ST_HISTORICO_MOV=Conta de luz;centros=1,3;contas=2.02"}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
