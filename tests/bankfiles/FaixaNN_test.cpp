#include "FaixaNN.h"

#include "CobrancaClass.h"
#include "CobrancaFixture.h"
#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

TEST(FaixaNNValidacao, RecusaFaixasMalFormadas)
{
    struct Caso
    {
        const char *inicio, *fim, *mensagem;
    };
    const Caso casos[] = {
        {"", "5", "Valor inicial não preenchido."},
        {"1", "", "Valor final não preenchido."},
        {"100", "99", "Impossível adicionar. Valor inicial maior que valor final."},
        {"0100", "999", "Impossível adicionar. Valor inicial maior que valor final."},
        {"1", "1", ""},
        {"0001", "9999", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FaixaNN::validar(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim)), QString::fromUtf8(c.mensagem))
            << c.inicio << "-" << c.fim;
}

namespace {

class JanelaFaixas : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ScriptedDialogs::current().reset();
        idConta = conta({QStringLiteral("FL_USARFAIXANN_CB=1"), QStringLiteral("ST_PROXIMONN_CB='5'")});
    }

    void faixa(const QString &inicio, const QString &fim)
    {
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                                  "VALUES (%1, '%2', '%3')").arg(idConta).arg(inicio, fim));
    }

    void abrir()
    {
        janela.carregar(QStringLiteral("12345-6"), QStringLiteral("001"), idConta, QStringLiteral("0123-4"));
        janela.show();
    }

    QStringList linhas()
    {
        QStringList l;
        for (int i = 0; i < janela.LvPrincipal->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = janela.LvPrincipal->topLevelItem(i);
            l << item->text(0) + QLatin1Char('|') + item->text(2) + QLatin1Char('-') + item->text(3);
        }
        return l;
    }

    QStringList faixasGravadas()
    {
        return coluna(QStringLiteral("SELECT ST_INICIOFAIXA_FX || '-' || ST_FIMFAIXA_FX FROM RECEBIMENTO_FAIXAS "
                                     "ORDER BY ID_FAIXA_FX"));
    }

    // Answers the range window that "Adicionar faixa" opens: each pair is typed and
    // saved in turn, then the window is cancelled if still open.
    void responderCadastro(QList<QPair<QString, QString>> entradas)
    {
        QTimer::singleShot(0, [this, entradas]() {
            auto *cadastro = qobject_cast<TFormCadFaixaNN *>(QApplication::activeModalWidget());
            ASSERT_NE(cadastro, nullptr);
            for (const auto &[inicio, fim] : entradas) {
                cadastro->edInicio->setText(inicio);
                cadastro->edFim->setText(fim);
                cadastro->BtSalvar->click();
                if (!cadastro->isVisible())
                    return;
            }
            cadastro->Button1->click();
        });
    }

    // Another clerk issues a charge on the account, on a connection of their own.
    void outroEmite()
    {
        ConexaoDados outra;
        ASSERT_TRUE(outra.abrir(banco.path()));
        TCobranca cobrancas(&outra);
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(sacado(QStringLiteral("Ana"))));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("100,00"));
        ASSERT_EQ(resultado(cobrancas.gerarBoleto(p.CheckParams()), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    }

    // The clerk types the next number through "Alterar".
    void digitarProximo(const QString &numero)
    {
        ScriptedDialogs::current().answer(Dialogs::Yes);
        ScriptedDialogs::current().answer(numero);
        janela.Button3->click();
        ASSERT_EQ(janela.edProxNN->text(), numero);
    }

    QString proximoGravado() { return valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO")); }

    int idConta = 0;
    TFormFaixaNN janela{&usuario};
};

} // namespace

TEST_F(JanelaFaixas, ListaAdicionaESalvaFaixas)
{
    faixa(QStringLiteral("10"), QStringLiteral("20"));
    abrir();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Faixas de Nosso Número"));
    EXPECT_EQ(janela.edProxNN->text(), QStringLiteral("5"));
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_TRUE(linhas().first().endsWith(QStringLiteral("|10-20")));

    responderCadastro({{QStringLiteral("100"), QStringLiteral("99")}, {QStringLiteral("15"), QStringLiteral("30")}});
    janela.ToolButton1->click();
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
        QStringLiteral("Impossível adicionar. Valor inicial maior que valor final.")));
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_EQ(linhas().last(), QStringLiteral("|15-30"));
    // A cancelled entry adds nothing.
    responderCadastro({});
    janela.ToolButton1->click();
    EXPECT_EQ(linhas().size(), 2);
    // Nothing is written before "Salvar".
    EXPECT_EQ(faixasGravadas(), QStringList{QStringLiteral("10-20")});

    janela.edProxNN->setText(QStringLiteral("12"));
    janela.Button1->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // Overlapping ranges are both kept.
    EXPECT_EQ(faixasGravadas(), (QStringList{QStringLiteral("10-20"), QStringLiteral("15-30")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO")), QStringLiteral("12"));
}

TEST_F(JanelaFaixas, ExcluiNaHora)
{
    faixa(QStringLiteral("10"), QStringLiteral("20"));
    abrir();
    janela.LvPrincipal->setCurrentItem(nullptr);
    janela.ToolButton2->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione um item pra excluir."));

    janela.LvPrincipal->setCurrentItem(janela.LvPrincipal->topLevelItem(0));
    ScriptedDialogs::current().answer(Dialogs::No);
    janela.ToolButton2->click();
    EXPECT_EQ(linhas().size(), 1);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.ToolButton2->click();
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(faixasGravadas().isEmpty());
}

TEST_F(JanelaFaixas, AlterarProximoNumero)
{
    abrir();
    // Without a range the number stays whatever is typed.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(QStringLiteral("50"));
    janela.Button3->click();
    EXPECT_EQ(janela.edProxNN->text(), QStringLiteral("5"));
    EXPECT_TRUE(auditoria().isEmpty());

    faixa(QStringLiteral("1"), QStringLiteral("99"));
    abrir();
    ScriptedDialogs::current().answer(Dialogs::No);
    janela.Button3->click();
    EXPECT_EQ(janela.edProxNN->text(), QStringLiteral("5"));
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(QStringLiteral("50"));
    janela.Button3->click();
    EXPECT_EQ(janela.edProxNN->text(), QStringLiteral("50"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Alteração do próximo nosso número de 5 para 50")});
    // Cancelling keeps the number, and the audit line stays.
    janela.Button2->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO")), QStringLiteral("5"));
}

// Charges issued on the range while the window is open keep their numbers: "Salvar"
// writes the next number only when the clerk changed it, and behind theirs only when
// the clerk confirms it.
TEST_F(JanelaFaixas, SalvarNaoDevolveNumerosEmitidosNesseMeioTempo)
{
    faixa(QStringLiteral("1"), QStringLiteral("99"));
    const QString aviso = QStringLiteral("Outras cobranças foram geradas enquanto esta janela estava aberta. O próximo "
                                         "nosso número agora é %1. Deseja gravar %2 mesmo assim? Os nossos números "
                                         "podem colidir.");

    abrir();
    outroEmite();
    ASSERT_EQ(proximoGravado(), QStringLiteral("6"));
    responderCadastro({{QStringLiteral("200"), QStringLiteral("299")}});
    janela.ToolButton1->click();
    janela.Button1->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(ScriptedDialogs::current().texts().isEmpty());
    EXPECT_EQ(proximoGravado(), QStringLiteral("6"));
    EXPECT_EQ(faixasGravadas(), (QStringList{QStringLiteral("1-99"), QStringLiteral("200-299")}));

    // Typed behind the charges issued meanwhile: "Não" keeps theirs; the ranges are saved.
    abrir();
    outroEmite();
    outroEmite();
    digitarProximo(QStringLiteral("7"));
    gravarJanela(janela, QStringLiteral("faixas-nosso-numero"));
    responderCadastro({{QStringLiteral("300"), QStringLiteral("399")}});
    janela.ToolButton1->click();
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::No);
    janela.Button1->click();
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{aviso.arg(QStringLiteral("8"), QStringLiteral("7"))});
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(proximoGravado(), QStringLiteral("8"));
    EXPECT_EQ(janela.edProxNN->text(), QStringLiteral("8"));
    EXPECT_EQ(faixasGravadas().size(), 3);

    // "Sim" writes the clerk's number.
    abrir();
    outroEmite();
    digitarProximo(QStringLiteral("7"));
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.Button1->click();
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{aviso.arg(QStringLiteral("9"), QStringLiteral("7"))});
    EXPECT_EQ(proximoGravado(), QStringLiteral("7"));

    // Ahead of theirs it is written without a question.
    abrir();
    outroEmite();
    digitarProximo(QStringLiteral("50"));
    ScriptedDialogs::current().reset();
    janela.Button1->click();
    EXPECT_TRUE(ScriptedDialogs::current().texts().isEmpty());
    EXPECT_EQ(proximoGravado(), QStringLiteral("50"));
}
