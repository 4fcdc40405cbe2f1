#include "support/RelatorioNoBanco.h"

#include "PrincipalUteis.h"

namespace {

// Ana and Bruno have an identifier, Carla none, Davi is deactivated.
class RelatorioSenhas : public RelatorioNoBanco
{
protected:
    void SetUp() override
    {
        RelatorioNoBanco::SetUp();
        empresa.chavesSeguranca = QStringList{QStringLiteral("4812345670")};
        sql(QStringLiteral("UPDATE EMPRESA SET FL_TIPOCOD_EMP=1"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC) VALUES (1, 'Bruno', 'B-7')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC) VALUES (2, 'Ana', 'a-1')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (3, 'Carla')"));
        sql(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC, DT_DESATIVACAO_SAC) "
                           "VALUES (4, 'Davi', 'D-4', '2024-01-01')"));
    }
};

} // namespace

TEST_F(RelatorioSenhas, ListaApenasQuemTemIdentificador)
{
    const QStringList l = executar(QStringLiteral("113A"),
                                   QStringLiteral("Ordenar_Por=1;Título=Senhas;Subtítulo=Site: www.exemplo.com.br"));
    EXPECT_EQ(l.value(1), QStringLiteral("relatorio | c.titulo=Senhas | c.tituloC=Senhas | "
                                         "c.subtitulo=Site: www.exemplo.com.br | c.codigo=113A | "
                                         "c.condominio=Empresa Teste"));
    const QString senhaAna = Principal::senhaSacado(QStringLiteral("a-1"), QStringLiteral("4812345670"));
    ASSERT_EQ(senhaAna.size(), 6);
    EXPECT_EQ(l.mid(2), QStringList({"cabecalho | Sacado [50,,] | Login [10,,] | Senha [10,,]",
                                     " | Ana [50,,] | a-1 [10,,] | " + senhaAna + " [10,,]",
                                     " | Bruno [50,,] | B-7 [10,,] | "
                                         + Principal::senhaSacado(QStringLiteral("B-7"), QStringLiteral("4812345670"))
                                         + " [10,,]",
                                     "rodape | 2 Itens [100,,]"}));
    // Deactivated customers too when asked.
    EXPECT_EQ(executar(QStringLiteral("113A"), QStringLiteral("Apenas_Ativos=Não")).last(),
              QStringLiteral("rodape | 3 Itens [100,,]"));
}

TEST_F(RelatorioSenhas, UmaCartaPorSacadoComIdentificador)
{
    const QStringList l = executar(QStringLiteral("113B"), QStringLiteral("Ordenar_Por=0"));
    QStringList cartas;
    for (const QString &linha : l)
        if (linha.startsWith(QStringLiteral("grande+auto | ")))
            cartas << linha;
    ASSERT_EQ(cartas.size(), 2);
    EXPECT_TRUE(cartas.at(0).contains(QStringLiteral("Bruno"))) << cartas.at(0).toStdString();
    EXPECT_TRUE(cartas.at(1).contains(QStringLiteral("Ana"))) << cartas.at(1).toStdString();
    // each letter carries its customer's site code and password, as the letter
    // of the same model printed on its own does
    for (const QString &carta : cartas)
        EXPECT_FALSE(carta.contains(QLatin1Char('%'))) << carta.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("relatorio | c.titulo=senhas do site da empresa | "
                                          "c.tituloC=senhas do site da empresa | c.subtitulo=Acesso à segunda via | "
                                          "c.codigo=113B | c.condominio=Empresa Teste")))
        << l.join(QLatin1Char('\n')).toStdString();
}
