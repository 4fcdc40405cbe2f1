// The customer list's bulk deactivation and reactivation against another clerk's
// change to the same date, on a connection of their own.

#include "ConexaoDados.h"
#include "Sacado.h"

#include "support/JanelasFixture.h"

#include <QAction>
#include <QTreeWidget>

namespace {

class ListaDeClientes : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        usuario.setRight(2, true);
    }
    void TearDown() override
    {
        EXPECT_FALSE(dialogos().pending()) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
        JanelasFixture::TearDown();
    }
    QString campo(const QString &coluna, int id)
    {
        return valor(QStringLiteral("SELECT COALESCE(%1, '<null>') FROM SACADO WHERE ID_SACADO_SAC = %2").arg(coluna).arg(id));
    }
};

// "Desativar marcados" and "Reativar marcados" write the deactivation date only over
// the one the list read: a date another clerk set, moved or cleared since stays, and
// the summary counts it apart.
TEST_F(ListaDeClientes, DesativarEReativarMarcadosGravamSoSobreADataQueAListaLeu)
{
    const QString desativado = QStringLiteral("0 clientes desativados com sucesso. 1 falhou.\r\n1 cliente(s) não foram "
                                              "desativados porque outro usuário mudou a data de desativação depois "
                                              "que a lista foi carregada. Confira-os na lista atualizada.");
    const QString reativado = QStringLiteral("Cliente(s) reativado(s) com sucesso.");
    const QString naoReativado = reativado
                                 + QStringLiteral("\r\n1 cliente(s) não foram reativados porque foram excluídos ou "
                                                  "outro usuário mudou a data de desativação depois que a lista foi "
                                                  "carregada. Confira-os na lista atualizada.");
    enum Acao { Desativar, Reativar };
    const struct
    {
        const char *caso;
        Acao acao;
        const char *lida; // the deactivation date when the list is read
        const char *outro; // the one another clerk sets meanwhile
        QString resumo;
        QString guardada;
    } casos[] = {
        {"desativar, nada", Desativar, "NULL", nullptr,
         QStringLiteral("1 clientes desativados com sucesso. 0 falhou."), QStringLiteral("2024-03-20")},
        {"desativar, desativado por outro", Desativar, "NULL", "'2024-05-31'", desativado, QStringLiteral("2024-05-31")},
        {"desativar, data futura mudada", Desativar, "'2024-12-31'", "'2024-06-30'", desativado,
         QStringLiteral("2024-06-30")},
        {"desativar, reativado por outro", Desativar, "'2024-12-31'", "NULL", desativado, QStringLiteral("<null>")},
        {"reativar, nada", Reativar, "'2024-03-01'", nullptr, reativado, QStringLiteral("<null>")},
        {"reativar, data mudada por outro", Reativar, "'2024-03-01'", "'2024-05-31'", naoReativado,
         QStringLiteral("2024-05-31")},
    };
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        banco.exec(QStringLiteral("DELETE FROM SACADO"));
        const int id = sacado(QStringLiteral("Ana"));
        banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC = %1").arg(QLatin1String(c.lida)));
        dialogos().reset();
        TFormSacado lista(nullptr, &usuario);
        lista.show();
        lista.MostrarInativos->trigger();
        ASSERT_EQ(lista.ListViewSacado->topLevelItemCount(), 1);
        lista.ListViewSacado->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (c.outro)
            TcustomDados(&outro).ExecSql(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC = %1")
                                             .arg(QLatin1String(c.outro)));
        if (c.acao == Desativar) {
            dialogos().answer(Dialogs::Yes);
            dialogos().answer(QDate(2024, 3, 20));
            lista.Desativarmarcados1Click();
        } else {
            lista.Reativarmarcados1Click();
        }
        EXPECT_EQ(dialogos().lastText(), c.resumo);
        EXPECT_EQ(campo(QStringLiteral("DT_DESATIVACAO_SAC"), id), c.guardada);
    }
}

// The list's bulk changes write a customer only while it is as the list showed it:
// one another clerk deleted or changed since is left alone and counted.
TEST_F(ListaDeClientes, ListaAlteraEmLoteSoOsClientesComoForamListados)
{
    const QString deixado = QStringLiteral("1 cliente(s) não foram alterados pois foram excluídos ou alterados por "
                                           "outro usuário depois que a lista foi carregada.");
    const QString naoReativado = QStringLiteral(
        "Cliente(s) reativado(s) com sucesso.\r\n1 cliente(s) não foram reativados porque foram excluídos ou outro "
        "usuário mudou a data de desativação depois que a lista foi carregada. Confira-os na lista atualizada.");
    enum Acao { Grupo, Vencimento, Reativar };
    const int g1 = grupo(QStringLiteral("1")), g2 = grupo(QStringLiteral("2")), g3 = grupo(QStringLiteral("3"));
    const struct
    {
        const char *caso;
        Acao acao;
        const char *outro; // what the other clerk runs once the list is loaded; %1 is the customer
        QString mensagem;
        const char *coluna;
        QString esperado;
    } casos[] = {
        {"grupo", Grupo, nullptr, QStringLiteral("Deseja alterar os marcados para este grupo?"), "ID_GRUPO_GRP",
         QString::number(g2)},
        {"grupo de um excluído", Grupo, "DELETE FROM SACADO WHERE ID_SACADO_SAC = %1",
         QStringLiteral("0 cliente(s) alterado(s).\r\n") + deixado, "COUNT(*)", QStringLiteral("0")},
        {"grupo mudado por outro", Grupo, "UPDATE SACADO SET ID_GRUPO_GRP = %2 WHERE ID_SACADO_SAC = %1",
         QStringLiteral("0 cliente(s) alterado(s).\r\n") + deixado, "ID_GRUPO_GRP", QString::number(g3)},
        {"vencimento", Vencimento, nullptr,
         QStringLiteral("Alteração de vencimento concluída com sucesso. 1 clientes alterados."), "ST_DIAVENCIMENTO_SAC",
         QStringLiteral("10")},
        {"vencimento de um excluído", Vencimento, "DELETE FROM SACADO WHERE ID_SACADO_SAC = %1",
         QStringLiteral("Alteração de vencimento concluída com sucesso. 0 clientes alterados.\r\n") + deixado,
         "COUNT(*)", QStringLiteral("0")},
        {"vencimento mudado por outro", Vencimento, "UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 25 WHERE ID_SACADO_SAC = %1",
         QStringLiteral("Alteração de vencimento concluída com sucesso. 0 clientes alterados.\r\n") + deixado,
         "ST_DIAVENCIMENTO_SAC", QStringLiteral("25")},
        {"reativação", Reativar, nullptr, QStringLiteral("Cliente(s) reativado(s) com sucesso."), "DT_DESATIVACAO_SAC",
         QStringLiteral("<null>")},
        {"reativação de um excluído", Reativar, "DELETE FROM SACADO WHERE ID_SACADO_SAC = %1", naoReativado, "COUNT(*)",
         QStringLiteral("0")},
        {"reativado por outro", Reativar, "UPDATE SACADO SET DT_DESATIVACAO_SAC = NULL WHERE ID_SACADO_SAC = %1",
         naoReativado, "DT_DESATIVACAO_SAC", QStringLiteral("<null>")},
    };
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        banco.exec(QStringLiteral("DELETE FROM SACADO"));
        const int id = sacado(QStringLiteral("Cliente"), g1);
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 5%1 WHERE ID_SACADO_SAC = %2")
                       .arg(c.acao == Reativar ? QStringLiteral(", DT_DESATIVACAO_SAC = '2024-03-01'") : QString())
                       .arg(id));
        dialogos().reset();
        dialogos().setAutoOk(true);
        TFormSacado lista(nullptr, &usuario);
        lista.show();
        if (c.acao == Reativar)
            lista.MostrarInativos->trigger();
        ASSERT_EQ(lista.ListViewSacado->topLevelItemCount(), 1);
        lista.ListViewSacado->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (c.outro)
            TcustomDados(&outro).ExecSql(QString::fromUtf8(c.outro).arg(id).arg(g3));
        switch (c.acao) {
        case Grupo:
            dialogos().answer(Dialogs::Yes);
            lista.alterarGrupoMarcados(QString::number(g2));
            break;
        case Vencimento:
            dialogos().answer(Dialogs::Yes);
            dialogos().answer(QDate(2024, 3, 10));
            lista.Alterarvencimento1Click();
            break;
        case Reativar:
            lista.Reativarmarcados1Click();
            break;
        }
        EXPECT_EQ(dialogos().lastText(), c.mensagem);
        const QString coluna = QLatin1String(c.coluna);
        EXPECT_EQ(coluna == QLatin1String("COUNT(*)")
                      ? valor(QStringLiteral("SELECT COUNT(*) FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id))
                      : campo(coluna, id),
                  c.esperado);
    }
}

} // namespace
