#include "support/RelatorioNoBanco.h"

namespace {

class RelatorioNotasFiscais : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (2, 'Transportes Beta')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (3, 'Carla')"));
        nota("'003'", 1, "2", "'2024-03-15'", 1, "40");
        nota("'002'", 3, "NULL", "'2024-03-12'", 0, "99.90");
        nota("'001'", 3, "2", "'2024-03-10'", 0, "150");
        nota("'004'", 1, "2", "'2024-02-02'", 0, "10");
    }
    void nota(const char *numero, int cliente, const char *transporte, const char *emissao, int status,
              const char *valor)
    {
        sql(QStringLiteral("INSERT INTO NOTA (ST_NUMERO_NOT, ID_CLIENTE_NOT, ID_TRANSPORTADORA_NOT, DT_EMISSAO_NOT, "
                           "FL_STATUS_NOT, VL_VALOR_NOT) VALUES (%1, %2, %3, %4, %5, %6)")
                .arg(QString::fromLatin1(numero))
                .arg(cliente)
                .arg(QString::fromLatin1(transporte), QString::fromLatin1(emissao))
                .arg(status)
                .arg(QString::fromLatin1(valor)));
    }
    QStringList notas(const QString &extra)
    {
        return executar(QStringLiteral("162A"),
                        QStringLiteral("Emissão_Inicio=01/03/2024;Emissão_Fim=31/03/2024;") + extra);
    }
    // The invoice numbers listed, in their order.
    static QStringList numeros(const QStringList &linhas)
    {
        QStringList r;
        for (const QString &l : linhas)
            if (l.startsWith(QStringLiteral(" | ")))
                r << l.mid(3).section(QLatin1Char(' '), 0, 0);
        return r;
    }
};

} // namespace

TEST_F(RelatorioNotasFiscais, EmitidasDoPeriodoComContagemETotal)
{
    conferir(notas(QStringLiteral("Ordenar_Por=0")), QStringLiteral("162A"));
    EXPECT_TRUE(paisagem());
    notas(QStringLiteral("Orientação=1"));
    EXPECT_FALSE(paisagem());
}

TEST_F(RelatorioNotasFiscais, FiltrosEOrdens)
{
    EXPECT_EQ(numeros(notas(QStringLiteral("Ordenar_Por=1;Apenas_Emitidas=Não"))),
              QStringList({"001", "002", "003"}));
    EXPECT_EQ(numeros(notas(QStringLiteral("Ordenar_Por=0;Apenas_Emitidas=Não;Apenas_Sacados=1"))),
              QStringList({"003"}));
    // Ordering by the customer runs: Ana's invoice before Carla's.
    EXPECT_EQ(numeros(notas(QStringLiteral("Ordenar_Por=2;Apenas_Emitidas=Não;Apenas_Sacados=1,3"))).first(),
              QStringLiteral("003"));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(RelatorioNotasFiscais, SemDireitoOuSemNotasFechaComZero)
{
    const QString vazio = QStringLiteral("rodape | 0 itens [15,,negrito] | Total [35,3,] | 0,00 [14,3,negrito]");
    EXPECT_EQ(executar(QStringLiteral("162A"), QStringLiteral("Emissão_Inicio=01/01/2023;Emissão_Fim=31/01/2023"))
                  .last(),
              vazio);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());

    usuario->setRight(76, false);
    const QStringList l = notas(QString());
    EXPECT_EQ(l.last(), vazio);
    EXPECT_EQ(l.size(), 4); // title block, heading, closing row
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso Negado."));
}
