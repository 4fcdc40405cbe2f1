#include "MarcacaoCobrancas.h"

#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"

#include "../domain/support/CobrancaFixture.h"

namespace {

class TextosCobranca : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        conta1 = conta();
        ana = sacado(QStringLiteral("Ana"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD) VALUES "
                                  "(1, 'Mensalidade', 1)"));
    }
    int conta1 = 0, ana = 0;
};

TEST_F(TextosCobranca, CompositionBlockGroupsLikeLinesAndHasACompactForm)
{
    const int id = cobranca(ana, conta1, 0, QStringLiteral("2024-03-10"), QStringLiteral("250"));
    for (const char *linha : {"(%1, 1, 100, 'março')", "(%1, 1, 100, 'março')", "(%1, 1, 50, 'extra')"})
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                                  "ST_COMPLEMENTO_COMP) VALUES ") + QString::fromUtf8(linha).arg(id));
    TCobranca cobranca;
    QString erro;
    const QString largo = MarcacaoCobrancas::textoComposicao(cobranca, &usuario, QString::number(id), 0, &erro);
    const QString cabecalho = QString(66, QLatin1Char('_')) + QStringLiteral("\r\nComposição da cobrança\r\n\r\n");
    EXPECT_TRUE(largo.startsWith(cabecalho)) << largo.toStdString();
    EXPECT_TRUE(largo.contains(QStringLiteral("2x Mensalidade março") + QString(30, QLatin1Char(' ')) + QStringLiteral("  ")
                               + QString(8, QLatin1Char(' ')) + QStringLiteral("100,00\r\n")))
        << largo.toStdString();
    const QString compacto = MarcacaoCobrancas::textoComposicao(cobranca, &usuario, QString::number(id), 2, &erro);
    EXPECT_TRUE(compacto.startsWith(QStringLiteral("Composição da cobrança: ")));
    EXPECT_TRUE(compacto.contains(QStringLiteral("Mensalidadeextra: 50,00\r\n"))) << compacto.toStdString();
    EXPECT_EQ(MarcacaoCobrancas::textoComposicao(cobranca, &usuario, QStringLiteral("999"), 0, &erro), QString());
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(TextosCobranca, PendingStatementListsTwelveMonthsThenTheRest)
{
    const int impressa = cobranca(ana, conta1, 0, QStringLiteral("2024-03-14"), QStringLiteral("10"));
    TCobranca cobranca;
    QString texto, erro;
    // nothing pending: only the congratulation, and no statement
    EXPECT_FALSE(MarcacaoCobrancas::textoPendencias(cobranca, &usuario, impressa, ana, false, true, &texto, &erro));
    EXPECT_EQ(texto, QStringLiteral("   *** Parabéns ***\r\nNão existe nenhuma pendência."));
    for (int i = 0; i < 15; ++i)
        this->cobranca(ana, conta1, 0, QDate(2023, 1, 10).addMonths(i).toString(Qt::ISODate), QStringLiteral("10"));
    EXPECT_TRUE(MarcacaoCobrancas::textoPendencias(cobranca, &usuario, impressa, ana, true, true, &texto, &erro));
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 16) << texto.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Cobranças em aberto. Valores não atualizados (15/03/2024)"));
    EXPECT_EQ(linhas[1], QStringLiteral("  Jan/23    10,00"));
    EXPECT_EQ(linhas[13], QStringLiteral("  +3         30,00"));
    EXPECT_EQ(linhas[15], QStringLiteral("  Total    150,00"));
    EXPECT_FALSE(MarcacaoCobrancas::textoPendencias(cobranca, &usuario, impressa, ana, false, false, &texto, &erro));
    EXPECT_TRUE(texto.isEmpty());
}

TEST(MarcacaoCobrancas, RangesMarkBothEndsAndBadRangesChangeNothing)
{
    QList<_TDado> dados;
    for (const char *venc : {"01/05/2024", "31/05/2024", "01/06/2024"}) {
        _TDado d;
        d.idRecebimento = int(dados.size()) + 10;
        d.vencimento = QLatin1String(venc);
        dados << d;
    }
    ModeloCobrancas modelo;
    modelo.definir(dados, QString(), QString());
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorVencimento(modelo, QDate(2024, 5, 1), QDate(2024, 5, 31)));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({0, 1}));
    EXPECT_FALSE(MarcacaoCobrancas::marcarPorVencimento(modelo, QDate(2024, 6, 1), QDate(2024, 5, 1)));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({0, 1}));
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("10"), QStringLiteral("5")));
    EXPECT_TRUE(modelo.linhasMarcadas().isEmpty());
    EXPECT_FALSE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("a"), QStringLiteral("12")));
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("11"), QStringLiteral("12")));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({1, 2}));
    QDate inicio, fim;
    EXPECT_EQ(MarcacaoCobrancas::contar(modelo, &inicio, &fim), 2);
    EXPECT_EQ(inicio, QDate(2024, 5, 31));
    EXPECT_EQ(fim, QDate(2024, 6, 1));
}

} // namespace
