#include "support/RelatorioNoBanco.h"

namespace {

// Five customers: Ana and Bruno billed, Carla without a due day, Davi
// deactivated in February, Eva never billed.
class RelatoriosMensalidades : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        sacado(1, "Ana", 10, "'A-1'", "NULL");
        sacado(2, "Bruno", 5, "NULL", "NULL");
        sacado(3, "Carla", 0, "NULL", "NULL");
        sacado(4, "Davi", 7, "NULL", "'2024-02-15'");
        sacado(5, "Eva", 12, "NULL", "NULL");
        mensalidade(1, "Plano mensal", "100.50", "2", "'2024-01-01'", "NULL", "'2025-01-01'");
        mensalidade(2, "Suporte", "80", "1", "'2024-03-15'", "NULL", "'2025-03-15'");
        mensalidade(2, "Backup", "30", "1", "'2023-06-01'", "'2024-02-29'", "NULL");
        mensalidade(3, "Hospedagem", "50", "1", "'2024-02-01'", "NULL", "NULL");
        mensalidade(4, "Plano", "60", "1", "'2023-12-01'", "NULL", "NULL");
    }

    void sacado(int id, const char *nome, int dia, const char *sincro, const char *desativacao)
    {
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_DIAVENCIMENTO_SAC, ST_SINCRO_SAC, "
                           "DT_DESATIVACAO_SAC) VALUES (%1, '%2', %3, %4, %5)")
                .arg(id)
                .arg(QString::fromUtf8(nome))
                .arg(dia)
                .arg(QString::fromLatin1(sincro), QString::fromLatin1(desativacao)));
    }
    void mensalidade(int sacado, const char *descricao, const char *valor, const char *quantidade,
                     const char *inicio, const char *fim, const char *reajuste)
    {
        sql(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ST_DESCRICAO_MENS, ST_VALOR_MENS, ST_QNTD_MENS, "
                           "DT_INICIO_MENS, DT_FIM_MENS, DT_ATUALIZACAO_MENS) VALUES (%1, '%2', %3, %4, %5, %6, %7)")
                .arg(sacado)
                .arg(QString::fromUtf8(descricao), QString::fromLatin1(valor), QString::fromLatin1(quantidade),
                     QString::fromLatin1(inicio), QString::fromLatin1(fim), QString::fromLatin1(reajuste)));
    }
};

} // namespace

TEST_F(RelatoriosMensalidades, VigentesNaDataComTotais)
{
    conferir(executar(QStringLiteral("157A"), QStringLiteral("Posicão_Em=20/03/2024;Ordenar_Por=1")), QStringLiteral("157A"));
    // Restricted to one customer: one row, one customer.
    const QStringList so = executar(QStringLiteral("157A"), QStringLiteral("Posicão_Em=20/03/2024;Apenas_Sacados=2"));
    EXPECT_TRUE(so.last().startsWith(QStringLiteral("rodape | 1 cliente(s) [30,,] | 1 itens [200,2,]"))) << so.last().toStdString();
    // Restricted to one product.
    sql(QStringLiteral("UPDATE MENSALIDADE SET ID_PRODUTO_PRD=7 WHERE ST_DESCRICAO_MENS='Plano mensal'"));
    EXPECT_EQ(executar(QStringLiteral("157A"), QStringLiteral("Posicão_Em=20/03/2024;Produto/Serviço=7")).last(),
              QStringLiteral("rodape | 1 cliente(s) [30,,] | 1 itens [200,2,] | 201,00 [30,3,]"));
}

TEST_F(RelatoriosMensalidades, ClientesSemMensalidadeComMotivo)
{
    conferir(executar(QStringLiteral("157B"), QStringLiteral("Posicão_Em=20/03/2024;Ordenar_Por=1")), QStringLiteral("157B"));
}

TEST_F(RelatoriosMensalidades, ConquistadasPorMes)
{
    conferir(executar(QStringLiteral("164A"),
                      QStringLiteral("Conquista_Inicio=01/01/2024;Conquista_Fim=31/03/2024;Orientação=1")),
             QStringLiteral("164A"));
    EXPECT_TRUE(paisagem());
}

TEST_F(RelatoriosMensalidades, DesativadasNaDataEfetiva)
{
    conferir(executar(QStringLiteral("164B"),
                      QStringLiteral("Desativação_Inicio=01/02/2024;Desativação_Fim=31/03/2024")),
             QStringLiteral("164B"));
}

TEST_F(RelatoriosMensalidades, PeriodoVazioSoTemOTotal)
{
    const QStringList l = executar(QStringLiteral("164A"),
                                   QStringLiteral("Conquista_Inicio=01/01/2020;Conquista_Fim=31/01/2020"));
    ASSERT_EQ(l.size(), 3); // the title block's two rows and the total
    EXPECT_EQ(l.last(), QStringLiteral("rodape | 0 Mensalidade(s)  0 cliente(s) [70,,negrito] | Total [10,3,] | "
                                       "0,00 [20,3,negrito]"));
}
