#include "support/TesourariaFixture.h"
#include "KxUteis.h"

namespace {

class TransferenciasTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        a = contaAberta();
        b = contaAberta();
    }

    QStringList registrar(int origem, int destino, const QString &data, const QString &valor = QStringLiteral("100.50"))
    {
        TTesourariaClass t;
        TKxParams p = t.registrarTransferenciaGp(&usuario);
        p.SetParam(QStringLiteral("VL_VALOR_TRANS"), valor);
        p.SetParam(QStringLiteral("ID_CONTABANCOORIGEM_CB"), QString::number(origem));
        p.SetParam(QStringLiteral("ID_CONTABANCODESTINO_CB"), QString::number(destino));
        p.SetParam(QStringLiteral("DT_DATA_TRANS"), data);
        p.SetParam(QStringLiteral("ST_OBSERVACAO_TRANS"), QStringLiteral("Cobertura d'aluguel"));
        return t.registrarTransferencia(p);
    }

    QStringList desfazer(const QString &id)
    {
        TTesourariaClass t;
        TKxParams p = t.desfazerTransferenciaGp(&usuario);
        p.SetParam(QStringLiteral("ID_TRANSFERENCIA_TRANS"), id);
        p.SetParam(QStringLiteral("VL_VALOR_TRANS"), QStringLiteral("100,50"));
        return t.desfazerTransferencia(p);
    }

    QStringList totais(int conta, const QString &inicio, const QString &fim)
    {
        TTesourariaClass t;
        TKxParams p = t.totalTransferenciasGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("DT_INICIO"), inicio);
        p.SetParam(QStringLiteral("DT_FIM"), fim);
        return t.totalTransferencias(p);
    }

    Currency saldo(int conta, const QString &dia)
    {
        TTesourariaClass t;
        TKxParams p = t.saldoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_SALDO"), dia);
        return KxUteis::ToCurrency(resultado(t.saldo(p), QStringLiteral("SALDO")));
    }

    int a = 0, b = 0;
};

TEST_F(TransferenciasTest, ATransferIsOneRowAndUndoingItRemovesIt)
{
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("15/03/2024"))), "id_retorno=-1|alerta=");
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_VALOR_TRANS || ';' || ID_CONTABANCOORIGEM_CB || ';' || "
                                   "ID_CONTABANCODESTINO_CB || ';' || DT_DATA_TRANS || ';' || ST_OBSERVACAO_TRANS "
                                   "FROM TRANSFERENCIA")),
              QStringLiteral("100.5000;%1;%2;2024-03-15;Cobertura d'aluguel").arg(a).arg(b));
    EXPECT_EQ(auditoria().last(),
              QStringLiteral("Transferencia no valor 100.50 , conta origem %1 conta destino %2").arg(a).arg(b));

    const QString id = valor(QStringLiteral("SELECT ID_TRANSFERENCIA_TRANS FROM TRANSFERENCIA"));
    EXPECT_EQ(lista(desfazer(id)), "id_retorno=-1|alerta=");
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Transferencia desfeita. Valor: 100,50"));
    EXPECT_EQ(lista(desfazer(id)), "id_erro=2|msg_erro=Impossível desfazer esta transferência.");
}

TEST_F(TransferenciasTest, RefusalsWriteNothing)
{
    EXPECT_EQ(lista(registrar(a, a, QStringLiteral("15/03/2024"))),
              "id_erro=2|msg_erro=Impossível registrar transferencia para a mesma conta bancária.");
    const std::string falhou = "id_erro=3|msg_erro=Impossível fazer a transferencia. Transferencia no valor ";
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("15/03/2024"), QStringLiteral("1,5"))),
              falhou + "1,5 , conta origem " + std::to_string(a) + " conta destino " + std::to_string(b));
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("31/02/2024"))).substr(0, 9), "id_erro=3");
    for (const char *valor : {"-300.00", "0.00"})
        EXPECT_EQ(lista(registrar(a, b, QStringLiteral("15/03/2024"), QString::fromLatin1(valor))),
                  "id_erro=2|msg_erro=O valor da transferência deve ser maior que zero.")
            << valor;
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);

    // The insert is the last statement: when it fails nothing stays, the audit line neither.
    const int linhasAuditoria = auditoria().size();
    falhar(QStringLiteral("TRANSFERENCIA"), QStringLiteral("INSERT"));
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("15/03/2024"))).substr(0, 9), "id_erro=3");
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);
    EXPECT_EQ(auditoria().size(), linhasAuditoria);

    usuario.setRight(65, false);
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("15/03/2024"))), "id_erro=1|msg_erro=Acesso negado.");
    EXPECT_EQ(lista(desfazer(QStringLiteral("1"))), "id_erro=1|msg_erro=Acesso Negado.");
}

TEST_F(TransferenciasTest, AClosedMonthRefusesRecordingAndUndoing)
{
    ASSERT_EQ(lista(registrar(a, b, QStringLiteral("28/02/2024"))), "id_retorno=-1|alerta=");
    fecharMes(QStringLiteral("29/02/2024"));
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("29/02/2024"))),
              "id_erro=2|msg_erro= Mês fechado: 29/02/2024 é menor \r\nque a data de fechamento 29/02/2024");
    EXPECT_EQ(lista(desfazer(valor(QStringLiteral("SELECT ID_TRANSFERENCIA_TRANS FROM TRANSFERENCIA")))),
              "id_erro=2|msg_erro= Mês fechado: 28/02/2024 é menor \r\nque a data de fechamento 29/02/2024");
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 1);
    EXPECT_EQ(lista(registrar(a, b, QStringLiteral("01/03/2024"))), "id_retorno=-1|alerta=");
}

// What an account's transfers of a period add up to is what they move its balance
// by: both ends of the period count, and so does a transfer dated before the
// account's opening date, as the balance counts it.
TEST_F(TransferenciasTest, TotalsOfAPeriodMoveTheBalanceByTheirDifference)
{
    for (const auto &[origem, destino, dia, quantia] :
         {std::tuple{a, b, "31/12/2023", "100.50"}, std::tuple{b, a, "01/03/2024", "40.00"},
          std::tuple{a, b, "31/03/2024", "10.00"}, std::tuple{a, b, "01/04/2024", "5.00"}})
        ASSERT_EQ(lista(registrar(origem, destino, QLatin1String(dia), QLatin1String(quantia))),
                  "id_retorno=-1|alerta=");
    EXPECT_EQ(lista(totais(a, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"))),
              "id_retorno=-1|alerta=|RECEBIDAS=40,00|ENVIADAS=10,00");
    EXPECT_EQ(lista(totais(b, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"))),
              "id_retorno=-1|alerta=|RECEBIDAS=10,00|ENVIADAS=40,00");
    EXPECT_EQ(saldo(a, QStringLiteral("31/03/2024")) - saldo(a, QStringLiteral("29/02/2024")),
              KxUteis::ToCurrency(QStringLiteral("30,00")));
    // from the first transfer on
    EXPECT_EQ(lista(totais(a, QString(), QStringLiteral("31/03/2024"))),
              "id_retorno=-1|alerta=|RECEBIDAS=40,00|ENVIADAS=110,50");
    EXPECT_EQ(saldo(a, QStringLiteral("31/03/2024")), KxUteis::ToCurrency(QStringLiteral("-70,50")));

    EXPECT_EQ(lista(totais(-1, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"))),
              "id_erro=2|msg_erro=Informe a conta bancária das transferências.");
}

} // namespace
