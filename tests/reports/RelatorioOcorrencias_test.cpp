#include "support/RelatorioNoBanco.h"

#include "Errors.h"
#include "IdsSelecionados.h"

namespace {

// Two customers named Ana and one Bruno with occurrences of two types in March
// (one of Bruno's in February), and markers of two groups.
class RelatorioOcorrencias : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_ENDERECO_SAC, ST_CIDADE_SAC) "
                           "VALUES (1, 'Ana', 'Rua A', 'Recife')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (2, 'Ana')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (3, 'Bruno')"));
        cobranca = tipo("Cobrança");
        visita = tipo("Visita");
        const int ligacao = ocorrencia(1, cobranca, "2024-03-05", "Ligação", "Pediu{virgula} prazo");
        ocorrencia(2, visita, "2024-03-07", "Visita técnica", "Tudo certo");
        const int carta = ocorrencia(3, cobranca, "2024-03-10", "Carta", "");
        const int antiga = ocorrencia(3, visita, "2024-02-10", "Antiga", "");
        const int urgente = tag("Urgente", "Prioridade");
        const int baixa = tag("Baixa", "Prioridade");
        const int novo = tag("Novo", "Situação");
        marcar(urgente, ligacao, "2024-03-05");
        marcar(urgente, carta, "2024-03-10");
        marcar(novo, carta, "2024-03-10");
        marcar(baixa, antiga, "2024-02-10");
    }
    void TearDown() override
    {
        idsSelecionados.clear();
        RelatorioNoBanco::TearDown();
    }
    int tipo(const char *descricao)
    {
        sql(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ID_TIPO_OCORRENCIA_TOCO, ST_DESCRICAO_TOCO) VALUES (0, '%1')")
                .arg(QString::fromUtf8(descricao)));
        return ultimoId(QStringLiteral("TIPO_OCORRENCIA"), QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"));
    }
    int ocorrencia(int sacado, int tipo, const char *data, const char *titulo, const char *texto)
    {
        sql(QStringLiteral("INSERT INTO OCORRENCIAS (ID_OCORRENCIA_OCO, ID_CLIENTE_SAC, ID_TIPO_OCORRENCIA_TOCO, "
                           "DT_OCORRENCIA_OCO, ST_TITULO_UOC, TX_TEXTO_UOC) VALUES (0, %1, %2, '%3', '%4', '%5')")
                .arg(sacado)
                .arg(tipo)
                .arg(QString::fromLatin1(data), QString::fromUtf8(titulo), QString::fromUtf8(texto)));
        return ultimoId(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO"));
    }
    int tag(const char *nome, const char *grupo)
    {
        sql(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (0, '%1', '%2')")
                .arg(QString::fromUtf8(nome), QString::fromUtf8(grupo)));
        return ultimoId(QStringLiteral("TAGS"), QStringLiteral("ID_TAG_TAG"));
    }
    void marcar(int tag, int ocorrencia, const char *data)
    {
        sql(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO, DT_ENTRADA_TAO) "
                           "VALUES (%1, %2, '%3')")
                .arg(tag)
                .arg(ocorrencia)
                .arg(QString::fromLatin1(data)));
    }
    static const inline QString Marco = QStringLiteral("Período_Inicio=01/03/2024;Período_Fim=31/03/2024;");

    int cobranca = 0, visita = 0;
};

} // namespace

TEST_F(RelatorioOcorrencias, OcorrenciasPorNomeComObservacao)
{
    conferir(executar(QStringLiteral("124A"), Marco), QStringLiteral("124A"));
}

TEST_F(RelatorioOcorrencias, FiltroPorTipoESacado)
{
    QStringList l = executar(QStringLiteral("124A"),
                             Marco + QStringLiteral("Com_Observação=Não;Tipo_da_Ocorrência=%1").arg(visita));
    EXPECT_EQ(l.mid(2), QStringList({"cabecalho | Ana [100,,]",
                                     "cabecalho | Data [12,,] | Categoria [29,,] | Titulo [59,,]",
                                     " | 07/03/2024 [12,,] | Visita [29,,] | Visita técnica [59,,]"}));
    l = executar(QStringLiteral("124A"), Marco + QStringLiteral("Com_Observação=Não;Tipo_da_Ocorrência=0;Apenas_Sacados=3"));
    EXPECT_EQ(l.size(), 5);
    EXPECT_EQ(l.last(), QStringLiteral(" | 10/03/2024 [12,,] | Cobrança [29,,] | Carta [59,,]"));
}

TEST_F(RelatorioOcorrencias, BlocoDoSacadoEmVezDoNome)
{
    const QStringList l = executar(QStringLiteral("124A"),
                                   Marco + QStringLiteral("Com_Observação=Não;Com_Informações_do_Sacado=Sim;"
                                                          "Apenas_Sacados=1"));
    EXPECT_EQ(l.mid(2), QStringList({"cabecalho | 1/Ana [40,,] | Endereço [60,,]", " |   [40,,] | Rua A [60,,]",
                                     " |   [40,,] | Recife [60,,]", " |   [40,,] |  [60,,]",
                                     "cabecalho | Data [12,,] | Categoria [29,,] | Titulo [59,,]",
                                     " | 05/03/2024 [12,,] | Cobrança [29,,] | Ligação [59,,]"}));
    EXPECT_TRUE(idsSelecionados.isEmpty());
}

TEST_F(RelatorioOcorrencias, MarcadoresPorGrupo)
{
    conferir(executar(QStringLiteral("124B"), Marco), QStringLiteral("124B"));
    const QStringList vazio = executar(QStringLiteral("124B"),
                                       QStringLiteral("Período_Inicio=01/01/2023;Período_Fim=31/01/2023"));
    EXPECT_EQ(vazio.mid(2), QStringList({"cabecalho | Grupo:  [100,,]", "rodape |  [80,,] | 0 [20,3,]",
                                         "vazia |   [100,,]", "rodape | Total [80,,] | 0 [20,3,]"}));
}

TEST_F(RelatorioOcorrencias, ListaDeSacadosQueNaoEhListaDeCodigosEhRecusada)
{
    EXPECT_THROW(executar(QStringLiteral("124A"), Marco + QStringLiteral("Apenas_Sacados=1) OR (1=1")), KxError);
}
