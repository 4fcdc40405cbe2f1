#include "ImpostoClass.h"

#include "KxUteis.h"
#include "support/PlanoContasFixture.h"

namespace {

class Imposto : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('Receita Federal')"));
    }

    TKxParams campos(TKxParams p, const QString &nome, const QString &aliquota, const QString &conta = QStringLiteral("3.1"),
                     const QString &favorecido = QStringLiteral("1"))
    {
        p.SetParam(QStringLiteral("ST_CODRETECAO_IMP"), QStringLiteral("1708"));
        p.SetParam(QStringLiteral("ST_NOME_IMP"), nome);
        p.SetParam(QStringLiteral("ST_CONTAS_CONT"), conta);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), favorecido);
        p.SetParam(QStringLiteral("NM_ALIQUOTA_IMP"), aliquota);
        return p;
    }

    QStringList novo(const QString &nome, const QString &aliquota, const QString &conta = QStringLiteral("3.1"),
                     const QString &favorecido = QStringLiteral("1"))
    {
        return impostos.novoImposto(campos(impostos.novoImpostoGp(&usuario), nome, aliquota, conta, favorecido).CheckParams());
    }

    QStringList alterar(const QString &id, const QString &nome, const QString &aliquota,
                        const QString &conta = QStringLiteral("3.1"))
    {
        TKxParams p = campos(impostos.alterarImpostoGp(&usuario), nome, aliquota, conta);
        p.SetParam(QStringLiteral("ID_COD_IMP"), id);
        return impostos.alterarImposto(p.CheckParams());
    }

    QStringList excluir(const QString &id, const QString &nome)
    {
        TKxParams p = impostos.excluirImpostoGp(&usuario);
        p.SetParam(QStringLiteral("ID_COD_IMP"), id);
        p.SetParam(QStringLiteral("ST_NOME_IMP"), nome);
        return impostos.excluirImposto(p.CheckParams());
    }

    // "name|rate as shown|account" of the listed taxes.
    QStringList listar(const QString &id = QString())
    {
        TKxParams p = impostos.listarImpostosGp(&usuario);
        p.SetParam(QStringLiteral("ID_COD_IMP"), id);
        EXPECT_EQ(impostos.listarImpostos(p), sucesso());
        QStringList linhas;
        for (; !impostos.Eof(); impostos.Next())
            linhas << impostos.AsString(QStringLiteral("ST_NOME_IMP")) + QLatin1Char('|')
                          + KxUteis::CurrencyToText(impostos.AsCurrency(QStringLiteral("NM_ALIQUOTA_IMP")))
                          + QLatin1Char('|') + impostos.AsString(QStringLiteral("ST_CONTAS_CONT"));
        return linhas;
    }

    TImpostoClass impostos;
};

} // namespace

TEST_F(Imposto, CadastroListaEAliquota)
{
    EXPECT_EQ(novo(QStringLiteral("PIS d'Origem"), QStringLiteral("5,5")), sucesso());
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_ALIQUOTA_IMP FROM IMPOSTO")), QStringLiteral("5,5"));
    EXPECT_EQ(novo(QStringLiteral("COFINS"), QStringLiteral("0,65")), sucesso());
    EXPECT_EQ(listar(), QStringList({"COFINS|0,65|3.1", "PIS d'Origem|5,50|3.1"}));
    const QString pis = valor(QStringLiteral("SELECT ID_COD_IMP FROM IMPOSTO WHERE ST_NOME_IMP LIKE 'PIS%'"));
    EXPECT_EQ(listar(pis), QStringList({"PIS d'Origem|5,50|3.1"}));

    EXPECT_EQ(alterar(pis, QStringLiteral("PIS"), QStringLiteral("1,65"), QStringLiteral("2.6.6")), sucesso());
    TKxParams c = impostos.carregarImpostoGp(&usuario);
    c.SetParam(QStringLiteral("ID_COD_IMP"), pis);
    EXPECT_EQ(impostos.carregarImposto(c.CheckParams()), sucesso());
    EXPECT_EQ(impostos.AsString(QStringLiteral("ST_NOME_IMP")) + QLatin1Char('|')
                  + impostos.AsString(QStringLiteral("ST_CONTAS_CONT")) + QLatin1Char('|')
                  + impostos.AsString(QStringLiteral("NM_ALIQUOTA_IMP")),
              QStringLiteral("PIS|2.6.6|1,65"));

    // An account the chart lacks or a payee that does not exist: nothing written.
    EXPECT_EQ(novo(QStringLiteral("ISS"), QStringLiteral("2"), QStringLiteral("9.9")),
              erro(2, QStringLiteral("Erro ao cadastrar imposto.")));
    EXPECT_EQ(novo(QStringLiteral("ISS"), QStringLiteral("2"), QStringLiteral("3.1"), QStringLiteral("77")),
              erro(2, QStringLiteral("Erro ao cadastrar imposto.")));
    EXPECT_EQ(novo(QStringLiteral("ISS"), QStringLiteral("2"), QStringLiteral("3.1"), QStringLiteral("1 OR 1=1")),
              erro(2, QStringLiteral("Erro ao cadastrar imposto.")));
    EXPECT_EQ(alterar(pis, QStringLiteral("PIS"), QStringLiteral("2"), QStringLiteral("3.1' OR '1'='1")),
              erro(2, QStringLiteral("Erro ao editar este imposto.")));
    EXPECT_EQ(alterar(pis + QStringLiteral(" OR 1=1"), QStringLiteral("Todos"), QStringLiteral("2")),
              erro(2, QStringLiteral("Erro ao editar este imposto.")));
    EXPECT_EQ(listar(), QStringList({"COFINS|0,65|3.1", "PIS|1,65|2.6.6"}));
    EXPECT_EQ(auditoria(), QStringList({"Novo imposto cadastrado.  Imposto: PIS d'Origem",
                                        "Novo imposto cadastrado.  Imposto: COFINS",
                                        "Alteração no cadastro do imposto PIS"}));
}

TEST_F(Imposto, ImpostoEmUsoNaoEExcluido)
{
    ASSERT_EQ(novo(QStringLiteral("IRRF"), QStringLiteral("1,5")), sucesso());
    ASSERT_EQ(novo(QStringLiteral("CSLL"), QStringLiteral("1")), sucesso());
    lancamento(1, QStringLiteral("1"), QString(), 1, QStringLiteral("1"));
    const QStringList emUso = erro(2, QStringLiteral("Impossível excluir este imposto."));
    EXPECT_EQ(excluir(QStringLiteral("1"), QStringLiteral("IRRF")), emUso);
    EXPECT_EQ(excluir(QStringLiteral("2' OR '1'='1"), QStringLiteral("Todos")), emUso);
    EXPECT_EQ(excluir(QStringLiteral("2"), QStringLiteral("CSLL")), sucesso());
    EXPECT_EQ(impostos.sqlAtual(), QStringLiteral("DELETE FROM IMPOSTO\r\nWHERE 1=1 \r\n AND ID_COD_IMP = '2'\r\n"));
    EXPECT_EQ(listar(), QStringList({"IRRF|1,50|3.1"}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Imposto excluído.  Imposto: CSLL"));
}

TEST_F(Imposto, CriarPedeODireito65EOResto70)
{
    usuario.setRight(70, false);
    const QStringList negado = erro(1, QStringLiteral("Acesso Negado."));
    EXPECT_EQ(novo(QStringLiteral("ISS"), QStringLiteral("5")), sucesso());
    TKxParams l = impostos.listarImpostosGp(&usuario);
    EXPECT_EQ(impostos.listarImpostos(l), negado);
    TKxParams c = impostos.carregarImpostoGp(&usuario);
    c.SetParam(QStringLiteral("ID_COD_IMP"), QStringLiteral("1"));
    EXPECT_EQ(impostos.carregarImposto(c), negado);
    EXPECT_EQ(alterar(QStringLiteral("1"), QStringLiteral("Outro"), QStringLiteral("1")), negado);
    EXPECT_EQ(excluir(QStringLiteral("1"), QStringLiteral("ISS")), negado);
    usuario.setRight(65, false);
    usuario.setRight(70, true);
    EXPECT_EQ(novo(QStringLiteral("IRRF"), QStringLiteral("1")), negado);
    EXPECT_EQ(listar(), QStringList({"ISS|5,00|3.1"}));
    EXPECT_EQ(auditoria(), QStringList({"Novo imposto cadastrado.  Imposto: ISS"}));
}
