#include "ConfissaoDivida.h"
#include "KxRelatorioRegistro.h"
#include "support/RelatorioNoBanco.h"

namespace {

// Ana owes one overdue charge and has one due on the position date, one in an
// agreement and one paid; Bruno, without CPF/CNPJ, owes one.
class ConfissaoDividaRelatorio : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                           "ST_COMPLEMENTO_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC, ST_TELEFONE_SAC) VALUES (1, 'Ana', "
                           "'12345678909', 'Rua A', '10', 'Casa 2', 'Recife', 'PE', '81 5555-0001')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_CIDADE_SAC) VALUES (2, 'Bruno', 'Olinda')"));
        vencida = cobranca(1, 0, "2024-02-10", "100");
        noDia = cobranca(1, 0, "2024-03-20", "50");
        const int acordada = cobranca(1, 0, "2024-01-10", "70");
        cobranca(1, 1, "2024-01-05", "20");
        cobranca(2, 0, "2024-03-01", "30");
        sql(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (1, 1)"));
        sql(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES (1, %1, 13)")
                .arg(acordada));
    }
    int cobranca(int sacado, int status, const char *vencimento, const char *valor)
    {
        sql(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, FL_STATUS_RECB, DT_VENCIMENTO_RECB, "
                           "DT_GERACAO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, VL_TXJUROS_RECB, VL_TXMULTA_RECB) "
                           "VALUES (%1, 1, %2, '%3', '2024-01-15', %4, %4, 1, 2)")
                .arg(sacado)
                .arg(status)
                .arg(QString::fromLatin1(vencimento), QString::fromLatin1(valor)));
        return ultimoId(QStringLiteral("RECEBIMENTO"), QStringLiteral("ID_RECEBIMENTO_RECB"));
    }
    static int contar(const QStringList &linhas, const QString &inicio)
    {
        int n = 0;
        for (const QString &l : linhas)
            n += l.startsWith(inicio) ? 1 : 0;
        return n;
    }

    int vencida = 0, noDia = 0;
};

} // namespace

TEST_F(ConfissaoDividaRelatorio, VencidasForaDeAcordoPorCliente)
{
    conferir(executar(QStringLiteral("128I"),
                      QStringLiteral("Apenas_Sacados=1,2;Posicão_Em=20/03/2024;Data_Competência=Sim;"
                                     "Confissão_de_Dívida=Declaro{virgula} para os devidos fins;"
                                     "Título=Confissão de Dívida e Compromisso de Pagamento das Parcelas")),
             QStringLiteral("128I"));
}

TEST_F(ConfissaoDividaRelatorio, CobrancasDadasParaCadaCliente)
{
    const QStringList l = executar(QStringLiteral("128I"),
                                   QStringLiteral("Posicão_Em=20/03/2024;Data_Competência=Não;Codigo_Cobranças=,%1")
                                       .arg(noDia));
    // Every customer of the database gets the same charge, not yet late.
    EXPECT_EQ(contar(l, QStringLiteral("relatorio | c.titulo=Confissão de Dívida |")), 2);
    const QString linha = QStringLiteral(" | 20/03/24 [14,3,] | 0 [8,3,] | %1 [10,3,] | 50,00 [10,3,]").arg(noDia);
    EXPECT_EQ(contar(l, linha), 2) << l.join(QLatin1Char('\n')).toStdString();
    // Without the letter no text rows; without CPF/CNPJ Bruno has four detail rows.
    EXPECT_EQ(contar(l, QStringLiteral("texto+auto")), 0);
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Compet.")));
    EXPECT_EQ(l.last(), QStringLiteral("vazia |  [100,,]"));
}

TEST_F(ConfissaoDividaRelatorio, ClienteSemCobrancasNaoEscreveNada)
{
    const QStringList l = executar(QStringLiteral("128I"), QStringLiteral("Apenas_Sacados=1;Posicão_Em=01/01/2024"));
    EXPECT_EQ(l, QStringList({"vazia |  [100,,]"}));
}
