#include "support/TesourariaRelatorioFixture.h"

namespace {

// A monthly rent of 120,00 due on the 10th from April 2024 on "Conta Movimento",
// whose April occurrence is a stored row as the program leaves it: the entry
// editor stores it with FL_VIRTUAL_MOV 0, the settle window leaves it empty.
class CaixaComOcorrencias : public TesourariaRelatorioFixture
{
protected:
    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        modelo = ++m_id;
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, ID_CONTA_CB, VL_VALOR_MOV, FL_STATUS_MOV, "
                                  "DT_VENCIMENTO_MOV, ST_HISTORICO_MOV, ST_MD5PARCELA_MOV, FL_VIRTUAL_MOV, "
                                  "FL_PERIODICIDADE_MOV, DT_PERIODICIDADEINICIO_MOV) VALUES (%1, 1, -120, 0, "
                                  "'2024-04-10', 'Aluguel', 'MODELO', 1, 1, '2024-04-10')")
                       .arg(modelo));
    }

    void ocorrencia(const QString &virtualFlag, const QString &vencimento, const QString &liquidacao)
    {
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, ID_CONTA_CB, VL_VALOR_MOV, FL_STATUS_MOV, "
                                  "DT_VENCIMENTO_MOV, DT_LIQUIDACAO_MOV, ST_HISTORICO_MOV, ST_MD5PARCELA_MOV, "
                                  "FL_VIRTUAL_MOV, ID_ORIGEMVIRTUAL_MOV, DT_VENCIMENTOORIGINAL_MOV) VALUES (%1, 1, -120, "
                                  "%2, '%3', %4, 'Aluguel', 'OCORRENCIA', %5, %6, '2024-04-10')")
                       .arg(++m_id)
                       .arg(liquidacao.isEmpty() ? 0 : 1)
                       .arg(vencimento, liquidacao.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + liquidacao + QLatin1Char('\''),
                            virtualFlag)
                       .arg(modelo));
    }

    // The rent lines of the month's cash flow, then its opening and closing balances.
    QString mes(const QString &inicio, const QString &fim)
    {
        const QStringList linhas =
            executar(QStringLiteral("118L"), QStringLiteral("Período_inicio=%1;Período_fim=%2").arg(inicio, fim));
        QStringList vistas;
        for (const QString &l : linhas)
            if (l.contains(QStringLiteral("<Aluguel[50]")) || l.startsWith(QStringLiteral("- | <Saldo Inicial"))
                || l.startsWith(QStringLiteral("- | <Saldo Final")))
                vistas << l;
        return vistas.join(QLatin1Char('\n'));
    }

    int modelo = 0;
};

} // namespace

// April's rent, moved or paid into May however it was stored, is counted once, in
// May; April is not computed again beside it, and closes with what May opens with.
TEST_F(CaixaComOcorrencias, AStoredOccurrenceMovedOrPaidIntoMayIsCountedOnceInMay)
{
    const struct
    {
        const char *nome, *virtualFlag, *vencimento, *liquidacao;
        QStringList maio;
    } casos[] = {
        {"salva pelo editor e paga em maio", "0", "2024-04-10", "2024-05-05",
         {"- | <05/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.130,00[18]",
          "- | <10/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.010,00[18]"}},
        {"adiada pelo editor para maio", "0", "2024-05-15", "",
         {"- | <10/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.130,00[18]",
          "- | <15/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.010,00[18]"}},
        {"guardada ao liquidar e paga em maio", "NULL", "2024-04-10", "2024-05-05",
         {"- | <05/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.130,00[18]",
          "- | <10/05/2024[10] | <Aluguel[50] | ^D[4] | >120,00[18] | >1.010,00[18]"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(modelo));
        ocorrencia(QLatin1String(c.virtualFlag), QLatin1String(c.vencimento), QLatin1String(c.liquidacao));
        const QString abril = mes(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"));
        EXPECT_EQ(abril.toStdString(), "- | <Saldo Inicial[50] | >1.250,00[50]\n- | <Saldo Final[50] | >1.250,00[50]");
        const QString maio = mes(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024"));
        EXPECT_EQ(maio.toStdString(), (QStringList(c.maio) << QStringLiteral("- | <Saldo Inicial[50] | >1.250,00[50]")
                                                           << QStringLiteral("- | <Saldo Final[50] | >1.010,00[50]"))
                                          .join(QLatin1Char('\n'))
                                          .toStdString());
    }
}
