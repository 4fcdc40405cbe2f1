// Another clerk, on a connection of their own, changes an entry after this clerk's
// cash book loaded it: settles it, reverses it, changes its amount, deletes it, or
// stores and settles an occurrence of a recurring one. This clerk then saves in the
// entry editor (opened before or after that change), deletes there, settles,
// reverses, or edits "somente esta" from that cash book. Each operation decides on
// the entry as stored: it is refused with its message, or applied on the stored
// row; a settlement is never written back open, deleted with its payment, or handed
// to the editor to be saved open again.

#include "ConexaoDados.h"
#include "LiquidarLancamento.h"
#include "support/JanelasCaixaFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace {

enum class Inicio { Aberto, Liquidado, Periodico };
enum class Outro { Liquida, Estorna, MudaValor, Exclui, LiquidaOcorrencia };
// Salvar opens the editor after the other's change, SalvarAberto before it.
enum class Operacao { Salvar, SalvarAberto, Excluir, Liquidar, Estornar, SomenteEsta };

struct Caso
{
    const char *nome;
    Inicio inicio;
    Outro outro;
    Operacao operacao;
    QString mensagem;     // the last thing the clerk is told; empty for nothing
    bool editavel;        // the editor opened writable (editor operations only)
    QString guardado;     // the row as stored in the end, or "excluído"
};

void PrintTo(const Caso &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

const QString Alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                        "gravado. Feche e abra novamente para ver as alterações.");
const QString Excluido = QStringLiteral("Este registro foi excluído por outro usuário depois de aberto. Nada foi gravado.");

QString linha(const char *status, const char *liquidacao, const char *valor, const char *historico)
{
    return QStringLiteral("FL_STATUS_MOV=%1;DT_LIQUIDACAO_MOV=%2;VL_VALOR_MOV=%3;ST_HISTORICO_MOV=%4")
        .arg(QLatin1String(status), QLatin1String(liquidacao), QLatin1String(valor), QString::fromUtf8(historico));
}

class LancamentoBalconistas : public JanelasCaixaTest, public ::testing::WithParamInterface<Caso>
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

    // The other clerk's change, on their own connection; the row to look at after.
    int outroMuda(Outro outro, int id)
    {
        TTesourariaClass t(&outra);
        switch (outro) {
        case Outro::Liquida: {
            TKxParams p = t.liquidarLancamentoGp(&usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
            p.SetParam(QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-90,00"));
            p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(a));
            p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), QStringLiteral("12/03/2024"));
            p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("20/03/2024"));
            EXPECT_EQ(lista(t.liquidarLancamento(p)), "id_retorno=-1|alerta=");
            return id;
        }
        case Outro::Estorna: {
            TKxParams p = t.estornarLancamentoGp(&usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
            EXPECT_EQ(resultado(t.estornarLancamento(p), QStringLiteral("id_erro")), QStringLiteral("<none>"));
            return id;
        }
        case Outro::MudaValor:
            TcustomDados(&outra).ExecSql(
                QStringLiteral("UPDATE CONTABANCO_MOV SET VL_VALOR_MOV = -120, VL_ORIGINAL_MOV = -120 "
                               "WHERE ID_CONTABANCO_MOV = %1")
                    .arg(id));
            return id;
        case Outro::Exclui: {
            TKxParams p = t.excluirLancamentoGp(&usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
            EXPECT_EQ(lista(t.excluirLancamento(p)), "id_retorno=-1|alerta=");
            return id;
        }
        case Outro::LiquidaOcorrencia: {
            TKxParams p = t.materializarOcorrenciaGp(&usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
            p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("20/03/2024"));
            p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), QStringLiteral("12/03/2024"));
            EXPECT_EQ(lista(t.materializarOcorrencia(p)), "id_retorno=-1|alerta=");
            const int ocorrencia = t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
            return outroMuda(Outro::Liquida, ocorrencia);
        }
        }
        return id;
    }

    QString guardado(int id)
    {
        if (contar(QStringLiteral("CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1").arg(id)) == 0)
            return QStringLiteral("excluído");
        return linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, VL_VALOR_MOV, ST_HISTORICO_MOV"));
    }

    ConexaoDados outra;
};

TEST_P(LancamentoBalconistas, DecideNoLancamentoComoGuardado)
{
    const Caso &c = GetParam();
    LancamentoBalconistas::Valores valores{{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Conta de luz")},
                                           {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}};
    if (c.inicio == Inicio::Periodico)
        valores.insert({{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                        {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                        {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("20/01/2024")}});
    const int id = lancamento(a, valores);
    ASSERT_GT(id, 0);
    if (c.inicio == Inicio::Liquidado)
        ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100,00"), a, QStringLiteral("10/03/2024"))),
                  "id_retorno=-1|alerta=");

    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    ASSERT_TRUE(caixa.carregarCaixa());
    caixa.show();
    const int linhaCaixa = linhaDe(caixa, QStringLiteral("Conta de luz"));
    ASSERT_GE(linhaCaixa, 0);
    caixa.selecionarLinha(linhaCaixa);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);

    int olhar = id;
    const bool antes = c.operacao == Operacao::SalvarAberto || c.operacao == Operacao::Excluir;
    if (!antes)
        olhar = outroMuda(c.outro, id);
    switch (c.operacao) {
    case Operacao::Salvar:
    case Operacao::SalvarAberto:
    case Operacao::Excluir:
    case Operacao::SomenteEsta: {
        if (c.operacao == Operacao::SomenteEsta)
            ScriptedDialogs::current().answer(Dialogs::No); // only this occurrence
        bool editavel = false, aberto = false, editavelDepois = false;
        // the editor's work once it shows; forgotten with vigia when it never does
        QObject vigia;
        QTimer::singleShot(0, &vigia, [&] {
            auto *janela = qobject_cast<TFormCadDespesas *>(QApplication::activeModalWidget());
            if (!janela)
                return;
            TFormCadDespesas &editor = *janela;
            aberto = true;
            if (antes)
                olhar = outroMuda(c.outro, id);
            editavel = editor.btSalvar->isEnabled() && editor.EdHistorico->isEnabled();
            if (c.operacao == Operacao::Excluir) {
                editor.btExcluir->click();
            } else {
                editor.EdHistorico->setText(QStringLiteral("Conta de luz de março"));
                editor.btSalvar->click();
            }
            if (editor.result() != QDialog::Accepted) {
                editavelDepois = editor.btSalvar->isEnabled();
                guardarImagem(&editor, QStringLiteral("lancamento-%1.png").arg(QLatin1String(c.nome)));
                editor.btCancelar->click();
            }
        });
        caixa.btEditar->click();
        if (c.operacao == Operacao::SomenteEsta)
            EXPECT_FALSE(aberto); // refused before the editor shows
        else
            EXPECT_EQ(editavel, c.editavel);
        // an entry found settled on saving is only shown from then on
        if (c.mensagem == TTesourariaClass::LiquidadoNaoEditado)
            EXPECT_FALSE(editavelDepois);
        if (!aberto && c.operacao != Operacao::SomenteEsta)
            ADD_FAILURE() << "the editor did not open";
        break;
    }
    case Operacao::Liquidar:
        aoAbrir<TFormLiquidarLancamento>([](TFormLiquidarLancamento &janela) { janela.btLiquidar->click(); });
        caixa.btLiquidar->click();
        break;
    case Operacao::Estornar:
        caixa.btEstornar->click();
        break;
    }

    EXPECT_EQ(ScriptedDialogs::current().lastText(), c.mensagem)
        << ScriptedDialogs::current().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guardado(olhar), c.guardado);
    if (c.inicio == Inicio::Periodico) // one occurrence of the month, the other clerk's
        EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(id)), 1);
}

const QString Liquidado90 = linha("1", "12/03/2024", "-90", "Conta de luz");

INSTANTIATE_TEST_SUITE_P(
    Casos, LancamentoBalconistas,
    ::testing::Values(
        // settled by the other clerk
        Caso{"LiquidadoAntesDeAbrirOEditor", Inicio::Aberto, Outro::Liquida, Operacao::Salvar, QString(), false,
             Liquidado90},
        Caso{"LiquidadoComOEditorAberto", Inicio::Aberto, Outro::Liquida, Operacao::SalvarAberto,
             TTesourariaClass::LiquidadoNaoEditado, true, Liquidado90},
        Caso{"LiquidadoEExcluido", Inicio::Aberto, Outro::Liquida, Operacao::Excluir,
             TTesourariaClass::LiquidadoNaoExcluido, true, Liquidado90},
        Caso{"LiquidadoELiquidado", Inicio::Aberto, Outro::Liquida, Operacao::Liquidar,
             TTesourariaClass::LancamentoJaLiquidado, false, Liquidado90},
        // its amount changed by the other clerk
        Caso{"ValorMudadoAntesDeAbrirOEditor", Inicio::Aberto, Outro::MudaValor, Operacao::Salvar, QString(), true,
             linha("0", "", "-120", "Conta de luz de março")},
        Caso{"ValorMudadoComOEditorAberto", Inicio::Aberto, Outro::MudaValor, Operacao::SalvarAberto, Alterado, true,
             linha("0", "", "-120", "Conta de luz")},
        Caso{"ValorMudadoEExcluido", Inicio::Aberto, Outro::MudaValor, Operacao::Excluir, QString(), true,
             QStringLiteral("excluído")},
        Caso{"ValorMudadoELiquidado", Inicio::Aberto, Outro::MudaValor, Operacao::Liquidar, QString(), false,
             linha("1", "15/03/2024", "-120", "Conta de luz")},
        // deleted by the other clerk
        Caso{"ExcluidoComOEditorAberto", Inicio::Aberto, Outro::Exclui, Operacao::SalvarAberto, Excluido, true,
             QStringLiteral("excluído")},
        Caso{"ExcluidoEExcluido", Inicio::Aberto, Outro::Exclui, Operacao::Excluir,
             QStringLiteral("Lançamento não encontrado."), true, QStringLiteral("excluído")},
        Caso{"ExcluidoELiquidado", Inicio::Aberto, Outro::Exclui, Operacao::Liquidar,
             QStringLiteral("Erro ao liquidar lançamento."), false, QStringLiteral("excluído")},
        // reversed by the other clerk
        Caso{"EstornadoEEstornado", Inicio::Liquidado, Outro::Estorna, Operacao::Estornar,
             QStringLiteral("Erro ao estornar lançamento."), false, linha("0", "", "-100", "Conta de luz")},
        Caso{"EstornadoAntesDeAbrirOEditor", Inicio::Liquidado, Outro::Estorna, Operacao::Salvar, QString(), true,
             linha("0", "", "-100", "Conta de luz de março")},
        // an occurrence of a recurring entry stored and settled by the other clerk
        Caso{"OcorrenciaLiquidadaSomenteEsta", Inicio::Periodico, Outro::LiquidaOcorrencia, Operacao::SomenteEsta,
             TTesourariaClass::OcorrenciaLiquidadaNaoEditada, false, Liquidado90},
        Caso{"OcorrenciaLiquidadaELiquidada", Inicio::Periodico, Outro::LiquidaOcorrencia, Operacao::Liquidar,
             TTesourariaClass::OcorrenciaJaLiquidada, false, Liquidado90}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
