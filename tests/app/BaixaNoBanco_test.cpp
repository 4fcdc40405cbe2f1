// Closing charges whose slips the bank holds: the main window's cancellation, an
// agreement made in the agreements window and "Liquidar", each on a held Itaú slip,
// a held Bradesco slip (a bank the program writes no remittance for) and an unsent
// Bradesco charge marked together. Itaú's write-off goes in the next remittance;
// Bradesco's is named to the clerk, by charge, to be asked of the bank, and the
// list shows it waiting until Bradesco's return confirms it. Every stored standing,
// the clerk's texts and the remittance read back.

#include "support/BoletosNoBanco.h"
#include "support/NovoAcordoNaJanela.h"

#include "AcoesAcordo.h"
#include "EditarAcordos.h"
#include "GravarJanela.h"

namespace {

class BaixaNoBanco : public BoletosNoBanco
{
protected:
    // "status/standing" of the stored charge.
    QString situacao(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE "
                                    "ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    // The list's text of the charge in that column.
    QString noQuadro(int id, int coluna)
    {
        carregarTodas();
        for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
            if (janela->dadosCobrancas().at(linha).idRecebimento == id)
                return janela->modeloCobrancas->texto(linha, coluna);
        return QStringLiteral("<fora da lista>");
    }

    QString nossoNumero(int id)
    {
        return valor(
            QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    }

    // A new agreement of all of Fulano's open charges, in two instalments, from the
    // agreements window.
    void acordo()
    {
        TFormEditarAcordos lista{nullptr, usuarioGlobal};
        lista.idSacado = QString::number(fulano);
        lista.listarAcordos();
        lista.show();
        if (AcoesAcordo::podeImprimir())
            ScriptedDialogs::current().answer(Dialogs::No); // "Deseja imprimir as parcelas do acordo?"
        EXPECT_GT(novoAcordoNaJanela(lista, 2), 0) << ScriptedDialogs::current().lastText().toStdString();
    }
};

const QString ItauNaFila = QStringLiteral("Baixa aguardando a próxima remessa: o banco tem o boleto");
const QString BradescoAPedir =
    QStringLiteral("Baixa a pedir ao banco: o banco tem o boleto e o programa não gera a remessa desse banco");

// Each way of closing a charge, with the status it leaves and Bradesco's code that
// confirms the write-off (09 "Baixado Automaticamente via Arquivo", 10 "Baixado
// conforme instruções da Agência").
TEST_F(BaixaNoBanco, AWriteOffNoRemittanceTakesIsNamedByChargeAndEndsWithTheBanksReturn)
{
    // (the originals an agreement replaced leave the charges list, but for one whose
    // write-off waits to be asked at the bank: it stays until the bank's answer)
    const struct
    {
        const char *caso;
        int status;
        const char *codigo;
        bool substituida;
    } casos[] = {{"Cancelar", 2, "10", false}, {"Liquidar", 1, "09", false}, {"Acordo", 4, "10", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int itau = emitir(idConta);
        const int doBradesco = emitir(bradesco);
        const int bradescoNova = emitir(bradesco);
        ASSERT_NO_FATAL_FAILURE(naoBancoTem({itau}, {}, {doBradesco}));
        ASSERT_EQ(situacao(doBradesco), QStringLiteral("0/3"));

        const QString aviso =
            QStringLiteral("O banco tem o boleto destas cobranças e a baixa não vai ao banco, pois o programa não gera "
                           "a remessa desse banco. Peça ao banco a baixa de cada boleto, senão ele continua cobrando "
                           "(e pode protestar) uma dívida que não se cobra mais por ele:\r\nCobrança #%1 (banco 237): "
                           "peça ao banco a baixa do boleto de nosso número %2, no valor de 100,00, vencendo em "
                           "10/04/2024.")
                .arg(doBradesco)
                .arg(nossoNumero(doBradesco));
        const QList<int> marcadas{itau, doBradesco, bradescoNova};
        QStringList ditos;
        if (QLatin1String(c.caso) == QLatin1String("Cancelar")) {
            EXPECT_EQ(noMenu(marcadas, "Cancelar1Click", {ScriptedDialogs::Answer(Dialogs::Yes)}),
                      QStringLiteral("Canceladas com sucesso: 3\r\nFalharam: 0\r\nFalharam pois estão liquidadas: "
                                     "0\r\n\r\n")
                          + aviso);
        } else if (QLatin1String(c.caso) == QLatin1String("Liquidar")) {
            carregarTodas();
            marcar(marcadas);
            ScriptedDialogs::current().reset();
            // on Itaú's account: Bradesco's slips stay Bradesco's to write off
            ASSERT_TRUE(liquidarComoProposto(QStringLiteral("Itaú")));
            EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
                QStringLiteral("3 itens liquidados com sucesso.\r\n0 itens falharam.\r\n0 item(s) falhou(ram) pois o "
                               "mês está fechado.\r\n\r\n")
                + aviso))
                << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        } else {
            ScriptedDialogs::current().reset();
            acordo();
            EXPECT_TRUE(ScriptedDialogs::current().texts().contains(aviso))
                << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        }
        ScriptedDialogs::current().reset();
        const QString status = QString::number(c.status);
        EXPECT_EQ(situacao(itau), status + QStringLiteral("/6"));
        EXPECT_EQ(situacao(doBradesco), status + QStringLiteral("/6"));
        EXPECT_EQ(situacao(bradescoNova), status + QStringLiteral("/0"));
        const QString foraDaLista = QStringLiteral("<fora da lista>");
        EXPECT_EQ(naLista(itau), c.substituida ? foraDaLista : ItauNaFila);
        EXPECT_EQ(naLista(doBradesco), BradescoAPedir);
        EXPECT_EQ(naLista(bradescoNova), c.substituida ? foraDaLista : QStringLiteral("Não enviada ao banco"));
        if (c.substituida)
            EXPECT_EQ(noQuadro(doBradesco, ListaCobrancas::ColRecCanc), QStringLiteral("Substituída por acordo"));
        gravarJanela(*janela, QStringLiteral("BaixaAPedir") + QLatin1String(c.caso));

        // Itaú's write-off goes in the next remittance, naming its slip; nothing else does
        const QList<QByteArray> baixas = remessa(idConta);
        ASSERT_EQ(baixas.size(), 1);
        EXPECT_EQ(trecho(baixas.at(0), 109, 2), "02");
        EXPECT_EQ(trecho(baixas.at(0), 38, 25).trimmed(), QByteArray::number(itau));
        EXPECT_EQ(situacao(itau), status + QStringLiteral("/4"));
        EXPECT_EQ(situacao(doBradesco), status + QStringLiteral("/6"));

        // Bradesco's return confirming the write-off the clerk asked for ends the wait
        EXPECT_EQ(retorno(cabecalho237(), {confirmacao237(doBradesco, c.codigo)}), QStringList{QStringLiteral("Sucesso")});
        EXPECT_EQ(situacao(doBradesco), status + QStringLiteral("/5"));
        EXPECT_EQ(naLista(doBradesco),
                  c.substituida ? foraDaLista : QStringLiteral("Baixada pelo banco: o boleto não vale mais"));

        // the unsent one reached Bradesco by its own channel after all: its entry,
        // confirmed now, has the write-off to ask for
        EXPECT_EQ(retorno(cabecalho237(), {confirmacao237(bradescoNova)}),
                  QStringList{QStringLiteral("Cobrança #%1 (banco 237): peça ao banco a baixa do boleto de nosso "
                                             "número %2, no valor de 100,00, vencendo em 10/04/2024.")
                                  .arg(bradescoNova)
                                  .arg(nossoNumero(bradescoNova))});
        EXPECT_EQ(situacao(bradescoNova), status + QStringLiteral("/6"));
        EXPECT_EQ(naLista(bradescoNova), BradescoAPedir);
    }
}

} // namespace
