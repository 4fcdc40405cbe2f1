#include "support/RelatorioNoBanco.h"

#include "IdsSelecionados.h"
#include "SacadoClass.h"

namespace {

// Ana with every field and two extra values, Bruno without a due day, Carla
// deactivated, Davi with one extra value of two.
class RelatorioContatos : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        idsSelecionados.clear();
        sql(QStringLiteral("INSERT INTO STATUS_CLIENTE (ID_STATUS_ST, ST_STATUS_ST) VALUES (2, 'Bloqueado')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC, ST_CGC_SAC, ST_TELEFONE_SAC, "
                           "ST_ENDERECO_SAC, ST_NUMERO_SAC, ST_COMPLEMENTO_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC, "
                           "ST_CEP_SAC, ST_DIAVENCIMENTO_SAC, FL_STATUS_SAC) VALUES (1, 'Ana', 'A-1', '12345678909', "
                           "'81 5555-0001', 'Rua A', '10', 'Casa 2', 'Recife', 'PE', '50000-000', 10, 2)"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_CIDADE_SAC, ST_DIAVENCIMENTO_SAC, "
                           "FL_STATUS_SAC) VALUES (2, 'Bruno', 'Olinda', 0, -1)"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_DIAVENCIMENTO_SAC, DT_DESATIVACAO_SAC, "
                           "FL_STATUS_SAC) VALUES (3, 'Carla', 5, '2024-01-01', -1)"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_CIDADE_SAC, ST_DIAVENCIMENTO_SAC, "
                           "FL_STATUS_SAC) VALUES (4, 'Davi', 'Caruaru', 3, -1)"));
        placa = coluna("Placa");
        cor = coluna("Cor");
        dado(placa, 1, "ABC1234");
        dado(cor, 1, "Azul");
        dado(cor, 4, "Verde");
        extras = QStringLiteral("Campos_Adicionais=%1,%2").arg(placa).arg(cor);
    }
    void TearDown() override
    {
        idsSelecionados.clear();
        RelatorioNoBanco::TearDown();
    }
    int coluna(const char *nome)
    {
        sql(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_COLUNA_PLC, ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                           "VALUES (0, 1, '%1 ', 'Texto')").arg(QString::fromUtf8(nome)));
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }
    void dado(int coluna, int sacado, const char *valor)
    {
        sql(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                           "ST_VALOR_PLD) VALUES (1, %1, %2, 0, '%3')")
                .arg(coluna)
                .arg(sacado)
                .arg(QString::fromUtf8(valor)));
    }

    int placa = 0, cor = 0;
    QString extras;
};

} // namespace

TEST_F(RelatorioContatos, PadraoEnderecoECidadeEmRetrato)
{
    conferir(executar(QStringLiteral("145A"), QStringLiteral("Posicão_Em=20/03/2024;Ordenar_Por=2")),
             QStringLiteral("145A-padrao"));
    EXPECT_FALSE(paisagem());
}

TEST_F(RelatorioContatos, SeisCamposComExtrasViramPaisagem)
{
    const QString flags = QStringLiteral("Posicão_Em=20/03/2024;Ordenar_Por=18;Com_Vencimento=Não;Com_Nome=Sim;"
                                         "Com_CPF_CNPJ=Sim;Com_Endereço=Não;Com_Status=Sim;");
    conferir(executar(QStringLiteral("145A"), flags + extras), QStringLiteral("145A-colunas"));
    EXPECT_TRUE(paisagem());
    // The same fields one per line stay portrait; the status shows its name there.
    conferir(executar(QStringLiteral("145A"), flags + extras + QStringLiteral(";Com_Campos_por_Linha=Sim")),
             QStringLiteral("145A-por-linha"));
    EXPECT_FALSE(paisagem());
}

TEST_F(RelatorioContatos, SelecionadosOrdenadosPelaColunaDada)
{
    TSacado::adicionarIdSelecionado(1);
    TSacado::adicionarIdSelecionado(4);
    TSacado::adicionarIdSelecionado(2);
    const QStringList l = executar(QStringLiteral("145B"),
                                   QStringLiteral("Ordenar_Por=ST_CIDADE_SAC;Com_Vencimento=Não;Com_Nome=Sim;"
                                                  "Com_Endereço=Não;Com_Cidade=Não"));
    EXPECT_EQ(l.mid(3), QStringList({" | Davi [100,,]", " | Bruno [100,,]", " | Ana [100,,]",
                                     "rodape | 3 itens [100,2,]"}));
}

TEST_F(RelatorioContatos, BlocosDeEnderecoSemTitulo)
{
    conferir(executar(QStringLiteral("145C"), QString()), QStringLiteral("145C"));
    TSacado::adicionarIdSelecionado(4);
    EXPECT_EQ(executar(QStringLiteral("145C"), QString()).first(),
              QStringLiteral("cabecalho | 4/Davi [40,,] | Endereço [60,,]"));
    EXPECT_TRUE(idsSelecionados.isEmpty());
}
