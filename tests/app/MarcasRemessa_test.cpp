// The "Remessa" menu: marks for the next remittance from the charges list, and
// the remittance dialog reached from the main window.

#include "support/PrincipalAberto.h"

#include "support/JanelaRemessa.h"
#include "MenuPrincipal.h"
#include "GravarJanela.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using MarcasRemessaTest = PrincipalAberto;

TEST_F(MarcasRemessaTest, MarkingAndUnmarkingFollowTheChargesState)
{
    const int idSacado = sacado(QStringLiteral("Fulano"));
    const int nova = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    const int rejeitada = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                                   {QStringLiteral("NM_REMESSA_RECB=15"), QStringLiteral("FL_REMESSASTATUS_RECB=-1")});
    const int enviada = cobranca(idSacado, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
                                 {QStringLiteral("NM_REMESSA_RECB=15"), QStringLiteral("FL_REMESSASTATUS_RECB=2")});
    const int liquidada = cobranca(idSacado, 1, QStringLiteral("2024-03-20"), QStringLiteral("100"));
    const auto status = [&] {
        return coluna(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || COALESCE(NM_REMESSA_RECB, 0) FROM "
                                     "RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB"));
    };
    const auto auditoria = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Cobrança %marcada%'"));
    };
    carregarTodas();
    auto &dialogos = ScriptedDialogs::current();

    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Nenhuma cobrança marcada.")});
    dialogos.reset();

    marcar({nova, rejeitada, enviada, liquidada});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    // the ones left as they were are named, with the reason
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Cobranças não marcadas para remessa:\r\n#%1 Fulano: enviada ao banco pela "
                                         "remessa 15, sem confirmação do banco até agora; se o arquivo dessa remessa não "
                                         "chegou ao banco, desfaça a remessa 15 na geração de remessa\r\n#%2 Fulano: "
                                         "cobrança liquidada")
                              .arg(enviada)
                              .arg(liquidada)});
    // the rejected one waits for a new entry: the bank does not hold it
    EXPECT_EQ(status(), (QStringList{QStringLiteral("1/0"), QStringLiteral("1/0"), QStringLiteral("2/15"),
                                     QStringLiteral("0/0")}));
    EXPECT_EQ(auditoria(), QStringLiteral("2"));
    EXPECT_TRUE(coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA"))
                    .contains(QStringLiteral("Cobrança marcada para remessa: %1, cliente: Fulano").arg(nova)));

    // the list reloaded: marks are gone, mark again to take them out; the one the
    // bank registered stays registered
    marcar({nova, enviada, liquidada});
    dialogos.reset();
    acionar(QStringLiteral("Desmarcarcobranaspararemessa1Click"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Cobranças não desmarcadas da remessa:\r\n#%1 Fulano: enviada ao banco pela "
                                         "remessa 15, sem confirmação do banco até agora; se o arquivo dessa remessa não "
                                         "chegou ao banco, desfaça a remessa 15 na geração de remessa\r\n#%2 Fulano: "
                                         "não estava marcada para remessa")
                              .arg(enviada)
                              .arg(liquidada)});
    EXPECT_EQ(status(), (QStringList{QStringLiteral("0/0"), QStringLiteral("1/0"), QStringLiteral("2/15"),
                                     QStringLiteral("0/0")}));
    EXPECT_EQ(auditoria(), QStringLiteral("3"));
}

TEST_F(MarcasRemessaTest, TheRemittanceDialogOpensFromTheMenuOnTheCompany)
{
    const MenuPrincipal::Entrada *entrada = MenuPrincipal::entradaDaAcao(QStringLiteral("Gerarremessa2Click"));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->caminho, (QStringList{QStringLiteral("Remessa"), QStringLiteral("Gerar remessa")}));
    AoAbrir aberto("TFormGerarRemessa", std::function<void(QDialog *)>([](QDialog *d) {
                       EXPECT_EQ(d->windowTitle(), QStringLiteral("Geração de remessa"));
                       EXPECT_EQ(JanelaRemessa::resumo(d).toStdString(), "Não usar centralizador,Um|1");
                       gravarJanela(*d, QStringLiteral("gerar-remessa"));
                       JanelaRemessa::fechar(d);
                   }));
    acionar(QStringLiteral("Gerarremessa2Click"));
    EXPECT_TRUE(aberto.visto);
    EXPECT_FALSE(ScriptedDialogs::current().texts().contains(MenuPrincipal::Indisponivel));
}

} // namespace
