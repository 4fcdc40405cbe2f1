#include "CadMensalidade.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "EmpresaClass.h"
#include "KxUteisConversoes.h"
#include "Mensalidade.h"
#include "ReajusteMens.h"

#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Saves a picture of the window when GRAVAR_JANELAS names a folder.
void fotografar(QWidget &janela, const char *nome)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(QLatin1String(nome) + QStringLiteral(".png")));
}

// A group "1" with a sub-group "1.1" holding twenty customers due on day 10, one
// customer outside, a product and an account.
class Mensalidades : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        for (int direito : {9, 10})
            usuario.setRight(direito, true);
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        cb = conta();
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='Conta principal'"));
        grupo(QStringLiteral("1"));
        const int sub = grupo(QStringLiteral("1.1"));
        for (int i = 1; i <= 20; ++i)
            doGrupo << sacado(QStringLiteral("Aluno %1").arg(i, 2, 10, QLatin1Char('0')), sub);
        fora = sacado(QStringLiteral("Vizinho"));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_SERVICO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES ('Mensalidade escolar', 150, 1, 0)"));
    }
    void TearDown() override
    {
        empresaGlobal = nullptr;
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    TEmpresa empresa;
    int cb = 0;
    int fora = 0;
    QList<int> doGrupo;
};

TEST_F(Mensalidades, GrupoGeraOMesUmaVezEReajustaCincoPorCento)
{
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    EXPECT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 0);

    // new: the first group's customers (and those of its sub-group), from March
    naJanela<TFormCadMensalidade>([](TFormCadMensalidade &editor) {
        fotografar(editor, "CadMensalidade");
        const int produto = editor.cbDescricao->findText(QStringLiteral("Mensalidade escolar"));
        editor.cbDescricao->setCurrentIndex(produto);
        emit editor.cbDescricao->activated(produto);
        EXPECT_EQ(editor.EdValor->text(), QStringLiteral("150,00"));
        editor.cbCobrancasDe->setCurrentIndex(3);
        editor.DtInicio->setText(QStringLiteral("13/2024"));
        editor.BTSalvar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Mês de início inválido."));
        editor.DtInicio->setText(QStringLiteral("03/2024"));
        editor.EdQuantidade->setText(QStringLiteral("0"));
        editor.BTSalvar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Informe uma quantidade maior que \"0\"."));
        editor.EdQuantidade->setText(QStringLiteral("1"));
        editor.BTSalvar->click();
        EXPECT_FALSE(editor.isVisible());
    });
    lista.BTNovo->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("20 composições e 20 mensalidades cadastradas com sucesso."));
    ASSERT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 20);
    EXPECT_EQ(lista.StatusBar1->text(), QStringLiteral("20 itens, R$ 3.000,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MENSALIDADE WHERE ID_CLIENTE_MENS=%1").arg(fora)),
              QStringLiteral("0"));
    fotografar(lista, "Mensalidade");

    // March generated twice: twenty charges once
    for (int vez = 0; vez < 2; ++vez) {
        dialogos().answer(QDate(2024, 3, 1));
        lista.BTGerar->click();
    }
    EXPECT_TRUE(dialogos().texts().contains(QStringLiteral("20 cobranças geradas com 20 mensalidades.")));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("0 cobranças geradas com 0 mensalidades.\r\n"
                                                    "20 mensalidades já haviam sido geradas neste mês."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT VL_EMITIDO_RECB || ' ' || DT_VENCIMENTO_RECB FROM RECEBIMENTO")),
              QStringList{"150.0000 2024-03-10"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("20"));

    // readjusted by 5 %
    naJanela<TFormReajusteMens>([](TFormReajusteMens &r) {
        r.EdDtInicio->setData(QDate(2024, 1, 1));
        r.EdDtFim->setData(QDate(2024, 12, 31));
        r.EdTaxa->setText(QStringLiteral("5"));
        r.EdDataReajuste->setData(QDate(2024, 3, 20));
        r.BTCarregar->click();
        ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 20);
        EXPECT_EQ(r.ListViewMens->topLevelItem(0)->text(5), QStringLiteral("157,50"));
        EXPECT_EQ(r.ListViewMens->topLevelItem(0)->text(6), QStringLiteral("5,00%"));
        fotografar(r, "ReajusteMens");
        r.BTProcessar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Mensalidades reajustadas com sucesso."));
        r.reject();
    });
    lista.ReajustarMensalidades->trigger();
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT ST_VALOR_MENS || ' ' || DT_ATUALIZACAO_MENS FROM MENSALIDADE")),
              QStringList{"157.5000 2024-03-20"});
    EXPECT_EQ(lista.StatusBar1->text(), QStringLiteral("20 itens, R$ 3.150,00"));
}

TEST_F(Mensalidades, ReajustePorTaxaEValor)
{
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("150")), true, KxUteis::ToCurrency(QStringLiteral("10"))),
              KxUteis::ToCurrency(QStringLiteral("165")));
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("99,99")), true, KxUteis::ToCurrency(QStringLiteral("3,3"))),
              KxUteis::ToCurrency(QStringLiteral("103,2897")));
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("150")), false, KxUteis::ToCurrency(QStringLiteral("-10"))),
              KxUteis::ToCurrency(QStringLiteral("140")));
}

TEST_F(Mensalidades, DesativarMarcadasAntesDoInicioFalha)
{
    TMensalidadeClass m;
    m.inserirMensalidade(doGrupo.at(0), cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(), QStringLiteral("001"),
                         QStringLiteral("1"), QString(), KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1), QDate(2024, 1, 1),
                         QDate(), QStringLiteral(";;;;;;;;;;;;"));
    m.inserirMensalidade(doGrupo.at(1), cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(), QStringLiteral("001"),
                         QStringLiteral("1"), QString(), KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1), QDate(2024, 6, 1),
                         QDate(), QStringLiteral(";;;;;;;;;;;;"));
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    ASSERT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 2);
    lista.marcarTodas(true);
    dialogos().answer(Dialogs::Yes);
    dialogos().answer(QDate(2024, 4, 1));
    lista.ToolButton7->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("1 mensalidades desativadas.\r\n1 falharam porque a data inicial "
                                                    "da mensalidade é superior a data escolhida."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DT_FIM_MENS FROM MENSALIDADE ORDER BY ID_MENSALIDADE_MENS")),
              (QStringList{"30/04/2024", ""}));
}

} // namespace
