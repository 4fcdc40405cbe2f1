#include "CentroCustoClass.h"

#include "SqlTexto.h"
#include "support/CobrancaFixture.h"

#include <functional>

namespace {

const QStringList Sucesso{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")};

QStringList erro(int numero, const QString &texto)
{
    return TKxParams::ErrorResult(numero, texto);
}

class CentroCusto : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(67, true);
    }

    QStringList gravar(const QString &texto, const QString &tipo = QStringLiteral("0"))
    {
        TKxParams p = centros.gravarCentroCustoGp(&usuario);
        p.SetParam(QStringLiteral("centrocusto"), texto);
        p.SetParam(QStringLiteral("FL_TIPO_CC"), tipo);
        return centros.gravarCentroCusto(p.CheckParams());
    }

    QStringList renomear(const QString &chave, const QString &tipo, const QString &texto,
                         const QString &isUpdate = QStringLiteral("1"))
    {
        TKxParams p = centros.gravarCentroCustoGp(&usuario);
        p.SetParam(QStringLiteral("ISUPDATE"), isUpdate);
        p.SetParam(QStringLiteral("ST_ORDENACAO_CC"), chave);
        p.SetParam(QStringLiteral("FL_TIPO_CC"), tipo);
        p.SetParam(QStringLiteral("centrocusto"), texto);
        return centros.gravarCentroCusto(p.CheckParams());
    }

    QStringList excluir(const QString &id, const QString &nome)
    {
        TKxParams p = centros.excluirCentroCustoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC"), id);
        p.SetParam(QStringLiteral("ST_NOME_CC"), nome);
        return centros.excluirCentroCusto(p.CheckParams());
    }

    QStringList padrao(const QString &id, const QString &tipo, const QString &valor)
    {
        TKxParams p = centros.definirCentroCustoPadraoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC"), id);
        p.SetParam(QStringLiteral("FL_TIPO_CC"), tipo);
        p.SetParam(QStringLiteral("PADRAO"), valor);
        return centros.definirCentroCustoPadrao(p.CheckParams());
    }

    // "code|description" of the listed centres of a kind, in the list's order.
    QStringList arvore(const QString &tipo, const QString &codigo = QString())
    {
        TKxParams p = centros.listarCentrosCustoGp(&usuario);
        p.SetParam(QStringLiteral("FL_TIPO_CC"), tipo);
        p.SetParam(QStringLiteral("ST_NOME_CC"), codigo);
        EXPECT_EQ(centros.listarCentrosCusto(p), Sucesso);
        QStringList linhas;
        for (; !centros.Eof(); centros.Next())
            linhas << centros.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char('|')
                          + centros.AsString(QStringLiteral("ST_DESCRICAO_CC"));
        return linhas;
    }

    QString id(const QString &codigo, int tipo = 0)
    {
        return valor(QStringLiteral("SELECT ID_CENTRO_CUSTO_CC FROM CENTRO_CUSTO WHERE ST_NOME_CC='%1' AND "
                                    "FL_TIPO_CC=%2").arg(codigo).arg(tipo));
    }

    // "code:kind" of the default centres.
    QStringList padroes()
    {
        TKxParams p = centros.carregarCentroCustoPadraoGp(&usuario);
        EXPECT_EQ(centros.carregarCentroCustoPadrao(p), Sucesso);
        QStringList linhas;
        for (; !centros.Eof(); centros.Next())
            linhas << centros.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(':')
                          + centros.AsString(QStringLiteral("FL_TIPO_CC"));
        linhas.sort();
        return linhas;
    }

    QString contar() { return valor(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO")); }

    TCentroCustoClass centros;
};

} // namespace

TEST_F(CentroCusto, CodigosNiveisEUnicidadePorTipo)
{
    EXPECT_EQ(gravar(QStringLiteral("1 Financeiro")), Sucesso);
    EXPECT_EQ(valor("SELECT ST_NOME_CC || '|' || ST_ORDENACAO_CC || '|' || ST_DESCRICAO_CC FROM CENTRO_CUSTO"),
              QStringLiteral("1|001.000.000|Financeiro"));
    EXPECT_EQ(gravar(QStringLiteral("Vendas")), Sucesso);
    EXPECT_EQ(gravar(QStringLiteral("1.2.3 Norte")), Sucesso);
    EXPECT_EQ(valor("SELECT ST_ORDENACAO_CC FROM CENTRO_CUSTO WHERE ST_NOME_CC='1.2.3'"),
              QStringLiteral("001.002.003"));
    EXPECT_EQ(gravar(QStringLiteral("1.2 Regional")), Sucesso);
    EXPECT_EQ(gravar(QStringLiteral("1.2.3.4 Norte")),
              erro(4, QStringLiteral("Não é permitido cadastrar contas com mais de 3 niveis.")));
    EXPECT_EQ(gravar(QStringLiteral("1 Repetido")), erro(5, QStringLiteral("Centro de Custo já cadastrado.")));
    // The same code in the other tree is another centre.
    EXPECT_EQ(gravar(QStringLiteral("1 Projeto A"), QStringLiteral("1")), Sucesso);
    // Codes of lower levels count by their first group: 1.2.3 does not stop the
    // numbering, and 2 is followed by 3.
    EXPECT_EQ(gravar(QStringLiteral("Compras")), Sucesso);
    EXPECT_EQ(gravar(QStringLiteral("Projeto B"), QStringLiteral("1")), Sucesso);

    EXPECT_EQ(arvore(QStringLiteral("0")),
              QStringList({"1|Financeiro", "1.2|Regional", "1.2.3|Norte", "2|Vendas", "3|Compras"}));
    EXPECT_EQ(arvore(QStringLiteral("1")), QStringList({"1|Projeto A", "2|Projeto B"}));
    EXPECT_EQ(arvore(QStringLiteral("0"), QStringLiteral("1.2")), QStringList({"1.2|Regional"}));
    EXPECT_EQ(auditoria(), QStringList({"Novo centro de custo cadastrado: \"Financeiro 1\"",
                                        "Novo centro de custo cadastrado: \"Vendas 2\"",
                                        "Novo centro de custo cadastrado: \"Norte 1.2.3\"",
                                        "Novo centro de custo cadastrado: \"Regional 1.2\"",
                                        "Novo centro de custo cadastrado: \"Projeto A 1\"",
                                        "Novo centro de custo cadastrado: \"Compras 3\"",
                                        "Novo centro de custo cadastrado: \"Projeto B 2\""}));
}

TEST_F(CentroCusto, DescricaoGuardadaInteira)
{
    // Apostrophes, accents, commas and parentheses are the clerk's text: kept
    // whole, not cut where the pattern's letters end.
    const QString descricao = QStringLiteral("Manutenção d'Ávila (externa), 50% – “Sul”");
    EXPECT_EQ(gravar(QStringLiteral("4 ") + descricao), Sucesso);
    EXPECT_EQ(valor("SELECT ST_DESCRICAO_CC FROM CENTRO_CUSTO WHERE ST_NOME_CC='4'"), descricao);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CENTRO_CUSTO WHERE ST_DESCRICAO_CC=" + SqlTexto::literal(descricao)),
              QStringLiteral("1"));
    EXPECT_EQ(gravar(QStringLiteral("  Depósito  ")), Sucesso);
    EXPECT_EQ(valor("SELECT ST_DESCRICAO_CC FROM CENTRO_CUSTO WHERE ST_NOME_CC='5'"), QStringLiteral("Depósito"));
    EXPECT_EQ(auditoria().first(), QStringLiteral("Novo centro de custo cadastrado: \"") + descricao
                                       + QStringLiteral(" 4\""));
}

TEST_F(CentroCusto, TextosRecusadosNaoGravamNada)
{
    banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, ST_ORDENACAO_CC) "
                              "VALUES ('1', 'Financeiro', 0, '001.000.000')"));
    const struct
    {
        QString texto, tipo;
        QStringList esperado;
    } casos[] = {
        {QString(), QStringLiteral("0"), erro(2, QStringLiteral("Formato inválido."))},
        {QStringLiteral("   "), QStringLiteral("0"), erro(2, QStringLiteral("Formato inválido."))},
        {QStringLiteral("'''"), QStringLiteral("0"), erro(2, QStringLiteral("Formato inválido."))},
        // A kind that would change the statements stays one value, which is no
        // number: refused wherever the engine first meets it (an empty list).
        {QStringLiteral("Vendas"), QStringLiteral("0' OR '1'='1"), {}},
        {QStringLiteral("7 Vendas"), QStringLiteral("0) OR (1=1"), {}},
        // Longer than the column: a clear refusal, not the success line.
        {QStringLiteral("8 ") + QString(101, QLatin1Char('x')), QStringLiteral("0"),
         erro(4, QStringLiteral("Impossível cadastrar este centro de custo") + QString(101, QLatin1Char('x'))
                     + QStringLiteral(" 8"))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QStringList r = gravar(c.texto, c.tipo);
        if (c.esperado.isEmpty())
            EXPECT_NE(resultado(r, QStringLiteral("id_erro")), QStringLiteral("<none>"));
        else
            EXPECT_EQ(r, c.esperado);
    }
    EXPECT_EQ(renomear(QStringLiteral("001.000.000"), QStringLiteral("0"), QStringLiteral("  ")),
              erro(2, QStringLiteral("Formato inválido.")));
    EXPECT_EQ(contar(), QStringLiteral("1"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(CentroCusto, EdicaoMudaSoADescricaoDaChaveNoTipo)
{
    ASSERT_EQ(gravar(QStringLiteral("1 Financeiro")), Sucesso);
    ASSERT_EQ(gravar(QStringLiteral("1.1 Contas")), Sucesso);
    ASSERT_EQ(gravar(QStringLiteral("1 Projeto"), QStringLiteral("1")), Sucesso);

    EXPECT_EQ(renomear(QStringLiteral("001.000.000"), QStringLiteral("0"), QStringLiteral(" Finanças d'Ouro ")),
              Sucesso);
    EXPECT_EQ(renomear(QStringLiteral("001.001.000"), QStringLiteral("0"), QStringLiteral("Contas a pagar"),
                       QStringLiteral("sim")),
              Sucesso);
    EXPECT_EQ(arvore(QStringLiteral("0")), QStringList({"1|Finanças d'Ouro", "1.1|Contas a pagar"}));
    EXPECT_EQ(arvore(QStringLiteral("1")), QStringList({"1|Projeto"}));
    // A key that would widen the condition is one literal matching no centre.
    EXPECT_EQ(renomear(QStringLiteral("x' OR '1'='1"), QStringLiteral("0"), QStringLiteral("Todos")), Sucesso);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CENTRO_CUSTO WHERE ST_DESCRICAO_CC='Todos'"), QStringLiteral("0"));
    EXPECT_EQ(renomear(QStringLiteral("001.000.000"), QStringLiteral("0"), QString(101, QLatin1Char('y'))),
              erro(5, QStringLiteral("Impossóvel alterar o centro de custo ") + QString(101, QLatin1Char('y'))
                          + QStringLiteral(" .")));
    EXPECT_EQ(auditoria().mid(3), QStringList({"Alteração do centro de custo Finanças d'Ouro .",
                                               "Alteração do centro de custo Contas a pagar .",
                                               "Alteração do centro de custo Todos ."}));
}

TEST_F(CentroCusto, UmPadraoPorTipo)
{
    for (const char *texto : {"1 A", "2 B"})
        ASSERT_EQ(gravar(QLatin1String(texto)), Sucesso);
    ASSERT_EQ(gravar(QStringLiteral("1 P"), QStringLiteral("1")), Sucesso);
    EXPECT_TRUE(padroes().isEmpty());

    EXPECT_EQ(padrao(id("1"), QStringLiteral("0"), QStringLiteral("1")), Sucesso);
    EXPECT_EQ(padrao(id("1", 1), QStringLiteral("1"), QStringLiteral("1")), Sucesso);
    EXPECT_EQ(padrao(id("2"), QStringLiteral("0"), QStringLiteral("1")), Sucesso);
    EXPECT_EQ(padroes(), QStringList({"1:1", "2:0"}));
    // Any other value changes nothing but still answers and audits.
    EXPECT_EQ(padrao(id("1"), QStringLiteral("0"), QStringLiteral("talvez")), Sucesso);
    EXPECT_EQ(padroes(), QStringList({"1:1", "2:0"}));
    // A centre that cannot be made the default leaves the old one in place.
    EXPECT_EQ(padrao(QStringLiteral("1' OR '1'='1"), QStringLiteral("0"), QStringLiteral("1")),
              erro(2, QStringLiteral("Erro ao alterar centro de custo padrão.")));
    EXPECT_EQ(padroes(), QStringList({"1:1", "2:0"}));
    EXPECT_EQ(padrao(id("2"), QStringLiteral("0"), QStringLiteral("0")), Sucesso);
    EXPECT_EQ(padroes(), QStringList({"1:1"}));
    EXPECT_EQ(auditoria().mid(3), QStringList(5, QStringLiteral("Centro de Custo padrão alterado.")));
}

TEST_F(CentroCusto, CentroEmUsoNaoEExcluido)
{
    for (const char *texto : {"1 Produtos", "2 Caixa", "3 Livre"})
        ASSERT_EQ(gravar(QLatin1String(texto)), Sucesso);
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, FL_SERVICO_PRD) VALUES ('Aula', 1)"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) "
                              "SELECT MAX(ID_PRODUTO_PRD), %1, 100 FROM PRODUTOS WHERE FL_SERVICO_PRD=1")
                   .arg(id("1")));
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV) VALUES (1)"));
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC (ID_CONTABANCO_MOV, ID_CENTROCUSTO_CC, "
                              "NM_PARTICIPACAO_MOVC) VALUES (1, %1, 100)").arg(id("2")));
    const QStringList auditadas = auditoria();

    const QStringList emUso = erro(2, QStringLiteral("Impossível excluir esta conta. pois esta sendo usada."));
    EXPECT_EQ(excluir(id("1"), QStringLiteral("Produtos")), emUso);
    EXPECT_EQ(excluir(id("2"), QStringLiteral("Caixa")), emUso);
    // A key that would widen the statement deletes nothing.
    EXPECT_EQ(excluir(QStringLiteral("0' OR '1'='1"), QStringLiteral("Todos")), emUso);
    EXPECT_EQ(contar(), QStringLiteral("3"));
    EXPECT_EQ(auditoria(), auditadas);

    EXPECT_EQ(excluir(id("3"), QStringLiteral("Livre d'Ávila")), Sucesso);
    EXPECT_TRUE(centros.sqlAtual().startsWith(QStringLiteral("DELETE FROM CENTRO_CUSTO\n\rWHERE ")));
    EXPECT_EQ(arvore(QStringLiteral("0")), QStringList({"1|Produtos", "2|Caixa"}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Excluir : Centro de Custo \"Livre d'Ávila\" excluido."));
}

TEST_F(CentroCusto, SemDireitoNadaMuda)
{
    ASSERT_EQ(gravar(QStringLiteral("1 Financeiro")), Sucesso);
    ASSERT_EQ(padrao(id("1"), QStringLiteral("0"), QStringLiteral("1")), Sucesso);
    const QStringList auditadas = auditoria();
    usuario.setRight(67, false);
    const QStringList negado = erro(1, QStringLiteral("Acesso negado."));
    const QStringList negadoN = erro(1, QStringLiteral("Acesso Negado."));
    EXPECT_EQ(gravar(QStringLiteral("2 Vendas")), negado);
    EXPECT_EQ(renomear(QStringLiteral("001.000.000"), QStringLiteral("0"), QStringLiteral("Outro")), negado);
    EXPECT_EQ(excluir(id("1"), QStringLiteral("Financeiro")), negado);
    EXPECT_EQ(padrao(id("1"), QStringLiteral("0"), QStringLiteral("0")), negadoN);
    TKxParams lista = centros.listarCentrosCustoGp(&usuario);
    lista.SetParam(QStringLiteral("FL_TIPO_CC"), QStringLiteral("0"));
    EXPECT_EQ(centros.listarCentrosCusto(lista), negado);
    EXPECT_EQ(centros.carregarCentroCustoPadrao(centros.carregarCentroCustoPadraoGp(&usuario)), negadoN);
    EXPECT_EQ(valor("SELECT ST_NOME_CC || ST_DESCRICAO_CC || FL_PADRAO_CC FROM CENTRO_CUSTO"),
              QStringLiteral("1Financeiro1"));
    EXPECT_EQ(contar(), QStringLiteral("1"));
    EXPECT_EQ(auditoria(), auditadas);
}
