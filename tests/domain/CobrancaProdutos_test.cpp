#include "CobrancaClass.h"

#include "SqlTexto.h"
#include "support/CobrancaFixture.h"

#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;
// (cost centre id, share) per PRODUTO_APRO row.
using Partes = std::initializer_list<std::pair<QString, QString>>;

const QStringList Sucesso{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")};

class Produtos : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(32, true);
        for (int i = 1; i <= 3; ++i)
            banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                      "FL_TIPO_CC, ST_ORDENACAO_CC) VALUES (%1, '%1', 'Centro %1', %2, "
                                      "'00%1.000.000')")
                           .arg(i)
                           .arg(i == 3 ? 1 : 0));
    }

    static void preencher(TKxParams &p, Valores valores, Partes partes)
    {
        p.SetParam(QStringLiteral("VL_UNITARIO_PRD"), QStringLiteral("10,00"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        int linha = 0;
        for (const auto &parte : partes) {
            ++linha;
            p.SetParamAt(QStringLiteral("PRODUTO_APRO.ID_CENTRO_CUSTO_CC"), linha, parte.first);
            p.SetParamAt(QStringLiteral("PRODUTO_APRO.NM_PARTICIPACAO_MOVC"), linha, parte.second);
        }
    }

    QStringList inserir(Valores valores, Partes partes = {})
    {
        TKxParams p = cobranca.inserirProdutoGp(&usuario);
        preencher(p, valores, partes);
        return cobranca.inserirProduto(p.CheckParams());
    }

    QStringList editar(const QString &id, Valores valores, Partes partes = {})
    {
        TKxParams p = cobranca.editarProdutoGp(&usuario);
        p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
        preencher(p, valores, partes);
        return cobranca.editarProduto(p.CheckParams());
    }

    // "centre:share" of a product, as the apportionment editor lists them.
    QStringList partes(const QString &id)
    {
        TKxParams p = cobranca.listarCentrosCustoProdutoGp(&usuario);
        p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
        EXPECT_EQ(cobranca.listarCentrosCustoProduto(p), Sucesso);
        QStringList linhas;
        for (; !cobranca.Eof(); cobranca.Next())
            linhas << cobranca.AsString(QStringLiteral("ST_DESCRICAO_CC")) + QLatin1Char(':')
                          + cobranca.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC"));
        linhas.sort();
        return linhas;
    }

    QString ultimo() { return QString::number(ultimoId(QStringLiteral("PRODUTOS WHERE ID_PRODUTO_PRD < 999999988"),
                                                       QStringLiteral("ID_PRODUTO_PRD"))); }
    QString produto(const QString &colunas, const QString &id)
    {
        return valor(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE ID_PRODUTO_PRD=%2").arg(colunas, id));
    }
    QString contar(const char *tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)); }

    TCobranca cobranca;
};

} // namespace

TEST_F(Produtos, InsercaoComPartesEmCentrosDeCusto)
{
    const QString descricao = QStringLiteral("Aula d'Ávila – “avançada” 50%");
    EXPECT_EQ(inserir({{"ST_DESCRICAO_PRD", descricao}, {"FL_SERVICO_PRD", "0"}, {"VL_UNITARIO_PRD", "1.234,56"},
                       {"VL_ALIQICMS_PRD", "17,5"}, {"ST_UNIDADE_PRD", "h"}, {"ST_CONTAS_CONT", "1.1"},
                       {"ID_PLANOCONTA_PLC", "1"}, {"FL_DESATIVADO_PRD", "0"}},
                      {{"1", "33,3333333333"}, {"2", "66,6666666667"}, {"3", "100"}}),
              Sucesso);
    const QString id = ultimo();
    EXPECT_EQ(produto("ST_DESCRICAO_PRD", id), descricao);
    EXPECT_EQ(produto("VL_UNITARIO_PRD || '|' || ST_UNIDADE_PRD || '|' || ST_CONTAS_CONT", id),
              QStringLiteral("1234.5600|h|1.1"));
    EXPECT_EQ(produto("VL_ALIQICMS_PRD", id), QStringLiteral("17,5"));
    // Taxes not given stay null, not 0.
    EXPECT_EQ(produto("COALESCE(VL_ALIQIPI_PRD, -1)", id), QStringLiteral("-1"));
    // Shares exact to their ten decimals.
    EXPECT_EQ(partes(id), QStringList({"Centro 1:33,3333333333", "Centro 2:66,6666666667", "Centro 3:100"}));
    EXPECT_EQ(valor("SELECT SUM(NM_PARTICIPACAO_MOVC) FROM PRODUTO_CC WHERE ID_PRODUTO_PRD=" + id + " AND "
                    "ID_CENTRO_CUSTO_CC < 3"),
              QStringLiteral("100"));

    TKxParams carregar = cobranca.carregarProdutoGp(&usuario);
    carregar.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
    EXPECT_EQ(cobranca.carregarProduto(carregar), Sucesso);
    EXPECT_EQ(cobranca.AsString(QStringLiteral("ST_DESCRICAO_PRD")), descricao);
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Novo produto cadastrado: \"") + descricao + '"'}));
}

TEST_F(Produtos, EdicaoTrocaAsPartesPorInteiro)
{
    ASSERT_EQ(inserir({{"ST_DESCRICAO_PRD", "Curso"}}, {{"1", "50"}, {"2", "50"}, {"3", "100"}}), Sucesso);
    const QString id = ultimo();
    EXPECT_EQ(editar(id, {{"ST_DESCRICAO_PRD", "Curso d'inverno"}, {"VL_UNITARIO_PRD", "(5,5)"}}, {{"2", "100"}}),
              Sucesso);
    EXPECT_EQ(produto("ST_DESCRICAO_PRD || '|' || VL_UNITARIO_PRD", id), QStringLiteral("Curso d'inverno|-5.5000"));
    EXPECT_EQ(partes(id), QStringList({"Centro 2:100"}));
    // No rows: no shares left.
    EXPECT_EQ(editar(id, {{"ST_DESCRICAO_PRD", "Curso"}}), Sucesso);
    EXPECT_TRUE(partes(id).isEmpty());
    EXPECT_EQ(auditoria().mid(1), QStringList({"Produto \"Curso d'inverno\" editado.", "Produto \"Curso\" editado."}));
}

TEST_F(Produtos, PartesRecusadasNaoDeixamMeioProduto)
{
    const QStringList erroInsercao = TKxParams::ErrorResult(2, QStringLiteral("Erro ao cadastrar produto"));
    // A share on a cost centre that does not exist: neither product nor shares.
    EXPECT_EQ(inserir({{"ST_DESCRICAO_PRD", "Meio"}}, {{"1", "50"}, {"99", "50"}}), erroInsercao);
    EXPECT_EQ(inserir({{"ST_DESCRICAO_PRD", "Meio"}}, {{"1", "1,2,3"}}), erroInsercao);
    EXPECT_EQ(contar("PRODUTOS WHERE FL_SERVICO_PRD IS DISTINCT FROM 2"), QStringLiteral("0"));
    EXPECT_EQ(contar("PRODUTO_CC"), QStringLiteral("0"));

    ASSERT_EQ(inserir({{"ST_DESCRICAO_PRD", "Inteiro"}}, {{"1", "100"}}), Sucesso);
    const QString id = ultimo();
    // A failing edit keeps the product and its old shares.
    EXPECT_EQ(editar(id, {{"ST_DESCRICAO_PRD", "Trocado"}}, {{"2", "100"}, {"99", "0"}}),
              TKxParams::ErrorResult(2, QStringLiteral("Erro!")));
    EXPECT_EQ(produto("ST_DESCRICAO_PRD", id), QStringLiteral("Inteiro"));
    EXPECT_EQ(partes(id), QStringList({"Centro 1:100"}));
    // An id that would widen the statements is one value, which is no number.
    EXPECT_EQ(editar(QStringLiteral("0 OR 1=1"), {{"ST_DESCRICAO_PRD", "Todos"}}),
              TKxParams::ErrorResult(2, QStringLiteral("Erro!")));
    EXPECT_EQ(contar("PRODUTOS WHERE ST_DESCRICAO_PRD='Todos'"), QStringLiteral("0"));
    EXPECT_EQ(auditoria(), QStringList({"Novo produto cadastrado: \"Inteiro\""}));
}

TEST_F(Produtos, ListaSemReservadosNemSemDescricao)
{
    for (const char *d : {"Zeladoria", "Aluguel", ""})
        ASSERT_EQ(inserir({{"ST_DESCRICAO_PRD", QLatin1String(d)}, {"FL_SERVICO_PRD", "1"}}), Sucesso);
    EXPECT_EQ(contar("PRODUTOS WHERE FL_SERVICO_PRD = 1"), QStringLiteral("3"));
    EXPECT_EQ(cobranca.listarProdutos(cobranca.listarProdutosGp(&usuario)), Sucesso);
    QStringList lista;
    for (; !cobranca.Eof(); cobranca.Next())
        lista << cobranca.AsString(QStringLiteral("ST_DESCRICAO_PRD"));
    EXPECT_EQ(lista, QStringList({"Aluguel", "Zeladoria"}));
}

TEST_F(Produtos, ContaDoProdutoEDireitos)
{
    ASSERT_EQ(inserir({{"ST_DESCRICAO_PRD", "Taxa"}, {"ST_CONTAS_CONT", "1.1"}, {"ID_PLANOCONTA_PLC", "1"}}),
              Sucesso);
    const QString id = ultimo();
    auto alterarConta = [&](const QString &idProduto, const QString &conta) {
        TKxParams p = cobranca.alterarContaProdutoGp(&usuario);
        p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), idProduto);
        p.SetParam(QStringLiteral("ST_CONTAS_CONT"), conta);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1"));
        return cobranca.alterarContaProduto(p.CheckParams());
    };
    // Right 78, not the register's 32.
    usuario.setRight(78, false);
    EXPECT_EQ(alterarConta(id, QStringLiteral("1.2")), TKxParams::ErrorResult(1, QStringLiteral("Acesso negado.")));
    usuario.setRight(78, true);
    usuario.setRight(32, false);
    EXPECT_EQ(alterarConta(id, QStringLiteral("1.2")), Sucesso);
    EXPECT_EQ(produto("ST_CONTAS_CONT", id), QStringLiteral("1.2"));
    EXPECT_EQ(alterarConta(QStringLiteral("0 OR 1=1"), QStringLiteral("9")),
              TKxParams::ErrorResult(1, QStringLiteral("Erro ao alterar apropriação do produto.")));

    const QStringList negado = TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    EXPECT_EQ(inserir({{"ST_DESCRICAO_PRD", "Outro"}}), negado);
    EXPECT_EQ(editar(id, {{"ST_DESCRICAO_PRD", "Outro"}}), negado);
    TKxParams carregar = cobranca.carregarProdutoGp(&usuario);
    carregar.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
    EXPECT_EQ(cobranca.carregarProduto(carregar), negado);
    TKxParams listar = cobranca.listarCentrosCustoProdutoGp(&usuario);
    listar.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
    EXPECT_EQ(cobranca.listarCentrosCustoProduto(listar), negado);
    // The listing of the pickers needs no right.
    EXPECT_EQ(cobranca.listarProdutos(cobranca.listarProdutosGp(&usuario)), Sucesso);

    EXPECT_EQ(produto("ST_DESCRICAO_PRD", id), QStringLiteral("Taxa"));
    EXPECT_EQ(auditoria(), QStringList({"Novo produto cadastrado: \"Taxa\"",
                                        "Apropriação do produto \"" + id + "\" aletrado para \"1.2\""}));
}
