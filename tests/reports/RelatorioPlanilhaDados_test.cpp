#include "support/RelatorioNoBanco.h"

namespace {

// The additional fields (sheet 1) and a sheet of dependants with two records for
// Ana; Bruno has one additional field.
class RelatorioPlanilhaDados : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (2, 'Bruno')"));
        sql(QStringLiteral("INSERT INTO PLANILHA (ID_PLANILHA_PLAN, ST_NOME_PLAN, ST_TABELA_PLAN) "
                           "VALUES (0, 'Dependentes', 'sacado')"));
        dependentes = ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
        const int placa = coluna(1, "Placa");
        const int nome = coluna(dependentes, "Nome");
        const int idade = coluna(dependentes, "Idade");
        dado(1, placa, 1, 0, "ABC1234");
        dado(1, placa, 2, 0, "XYZ9876");
        dado(dependentes, nome, 1, 1, "João");
        dado(dependentes, idade, 1, 1, "5");
        dado(dependentes, nome, 1, 2, "Maria");
        dado(dependentes, idade, 1, 2, "8");
        planilhas = QStringLiteral("Planilha/Campos_Adicionais=1,%1;").arg(dependentes);
    }
    int coluna(int planilha, const char *nome)
    {
        sql(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_COLUNA_PLC, ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                           "VALUES (0, %1, '%2', 'Texto')").arg(planilha).arg(QString::fromUtf8(nome)));
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }
    void dado(int planilha, int coluna, int sacado, int registro, const char *valor)
    {
        sql(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                           "ST_VALOR_PLD) VALUES (%1, %2, %3, %4, '%5')")
                .arg(planilha)
                .arg(coluna)
                .arg(sacado)
                .arg(registro)
                .arg(QString::fromUtf8(valor)));
    }
    QString subtitulo(const QStringList &linhas) const
    {
        return linhas.value(1).section(QStringLiteral(" | "), 3, 3);
    }

    int dependentes = 0;
    QString planilhas;
};

} // namespace

TEST_F(RelatorioPlanilhaDados, ValoresPorPlanilhaESacado)
{
    conferir(executar(QStringLiteral("163A"), planilhas), QStringLiteral("163A"));
}

TEST_F(RelatorioPlanilhaDados, Subtitulos)
{
    // The selector presets the declared default; the runner does not.
    EXPECT_EQ(subtitulo(executar(QStringLiteral("163A"),
                                 planilhas + QStringLiteral("Subtitulo=Exibindo planilhas: <planilha_selecionada>"))),
              QStringLiteral("c.subtitulo=Exibindo planilhas:  Campos Adicionais, Dependentes"));
    EXPECT_EQ(subtitulo(executar(QStringLiteral("163A"), planilhas + QStringLiteral("Subtitulo=Frota{virgula} 2024"))),
              QStringLiteral("c.subtitulo=Frota, 2024"));
    EXPECT_EQ(subtitulo(executar(QStringLiteral("163A"), QStringLiteral("Planilha/Campos_Adicionais= "))),
              QStringLiteral("c.subtitulo=Exibindo Planilhas: todas"));
}
