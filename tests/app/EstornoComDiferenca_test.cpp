// A settlement by hand for less that issued a charge for the difference ("Criar
// boleto com a diferença"), reversed from the main window's list: the charge of
// the difference goes with it, so the debt is billed once.

#include "support/PrincipalAberto.h"

#include "CobrancaClass.h"
#include "KxBDados.h"
#include "LiquidarBoletos.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

namespace {

class EstornoComDiferenca : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        idSacado = sacado(QStringLiteral("MARIA SOUZA"));
    }

    // Settles the charge by hand through the settlement dialog for the amount, with
    // a new charge for what is missing when pago is below its amount; the id of the
    // newest charge afterwards.
    int liquidar(int id, const QString &pago)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(QDate(2024, 4, 20)); // the new charge's due date
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           d->SpeedButton5->click();
                           d->EdValor->setText(pago);
                           if (d->cbTipo->isEnabled())
                               d->opcoesTipo[2]->setChecked(true);
                           d->BTContinuar->click();
                           if (d->isVisible())
                               d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        EXPECT_TRUE(aberto.visto);
        EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("1 itens liquidados")))
            << ScriptedDialogs::current().lastText().toStdString();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    // "Estornar cobranças marcadas" on the charges, answered Yes, with what another
    // clerk does in between the list's loading and the reversal; what the window said.
    QStringList estornar(const QList<int> &ids, const QString &outroBalconista = {})
    {
        carregarTodas();
        marcar(ids);
        if (!outroBalconista.isEmpty()) {
            ConexaoDados outroCaixa;
            EXPECT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
            TKxBDados(&outroCaixa).exe(outroBalconista);
        }
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QStringLiteral("Desfazer1Click"));
        return ScriptedDialogs::current().texts().mid(1); // after the question
    }

    // "status|remittance status|total" of the charge.
    QString estado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || FL_REMESSASTATUS_RECB || '|' || CAST(VL_TOTAL_RECB AS INTEGER) "
                                    "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    int idSacado = 0;
};

const QString Sucesso = QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.");
const QString Falha = QStringLiteral("Estornados com sucesso: 0.\r\nFalharam: 1.\r\nFalharam pois o mês está fechado: 0.");

// 100,00 owed, 80,00 paid and 20,00 on a new charge: the reversal leaves 100,00 owed
// on the original and the new charge cancelled, its write-off queued when another
// clerk's remittance had sent it to the bank meanwhile. Settled by another clerk
// meanwhile, the new charge refuses the reversal, which changes nothing.
TEST_F(EstornoComDiferenca, TheDifferenceChargeGoesWithTheReversedSettlement)
{
    const struct
    {
        const char *caso;
        const char *outro; // %1 the difference charge
        QStringList ditos; // %1 the original, %2 the difference charge
        const char *original;
        const char *diferenca;
    } casos[] = {
        {"nunca enviada", "", {Sucesso}, "0|0|100", "2|0|20"},
        {"registrada pelo banco",
         "UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=16 WHERE ID_RECEBIMENTO_RECB=%1",
         {Sucesso},
         "0|0|100",
         "2|7|20"},
        {"liquidada por outro balconista",
         "UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, DT_RECEBIMENTO_RECB='2024-03-16', DT_LIQUIDACAO_RECB='2024-03-16' "
         "WHERE ID_RECEBIMENTO_RECB=%1",
         {QStringLiteral("Cobrança #%1: A cobrança #%2, emitida com a diferença desta liquidação, já foi liquidada: "
                         "estorne-a antes."),
          Falha},
         "1|0|80",
         "1|0|20"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
        const int diferenca = liquidar(id, QStringLiteral("80,00"));
        ASSERT_NE(diferenca, id);
        ASSERT_EQ(estado(diferenca), QStringLiteral("0|0|20"));

        const QString outro = QString::fromUtf8(caso.outro);
        QStringList ditos;
        for (const QString &dito : caso.ditos)
            ditos << QString(dito).replace(QStringLiteral("%1"), QString::number(id)).replace(QStringLiteral("%2"), QString::number(diferenca));
        EXPECT_EQ(estornar({id}, outro.isEmpty() ? QString() : outro.arg(diferenca)), ditos);
        EXPECT_EQ(estado(id), QString::fromUtf8(caso.original));
        EXPECT_EQ(estado(diferenca), QString::fromUtf8(caso.diferenca));
    }
}

// The charge of the difference paid and its payment reversed first: it keeps the
// line that ties it to the first settlement, so reversing that one still takes it
// back; and its cancellation cannot be undone while the first charge bills the
// difference again.
TEST_F(EstornoComDiferenca, TheDifferenceChargeStaysTiedThroughItsOwnReversal)
{
    const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    const int diferenca = liquidar(id, QStringLiteral("80,00"));
    ASSERT_EQ(liquidar(diferenca, QStringLiteral("20,00")), diferenca);
    ASSERT_EQ(estado(diferenca), QStringLiteral("1|0|20"));
    EXPECT_EQ(estornar({diferenca}), QStringList{Sucesso});
    EXPECT_EQ(estado(diferenca), QStringLiteral("0|0|20"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1 AND "
                                   "ID_PGMTINDEVIDO_COMP=%2")
                        .arg(diferenca)
                        .arg(id)),
              QStringLiteral("1"));

    EXPECT_EQ(estornar({id}), QStringList{Sucesso});
    EXPECT_EQ(estado(id), QStringLiteral("0|0|100"));
    EXPECT_EQ(estado(diferenca), QStringLiteral("2|0|20"));

    carregarTodas();
    marcar({diferenca});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Desfazercancelamento1Click"));
    EXPECT_EQ(ScriptedDialogs::current().texts().mid(1),
              (QStringList{QStringLiteral("Cobrança #%1: Emitida com a diferença da liquidação da cobrança #%2, que foi "
                                          "estornada: a cobrança #%2 voltou a cobrar a diferença.")
                               .arg(diferenca)
                               .arg(id),
                           QStringLiteral("Cancelamentos desfeitos com sucesso: 0\r\nFalharam: 1")}));
    EXPECT_EQ(estado(diferenca), QStringLiteral("2|0|20"));
}

} // namespace
