#include "FornecedorClass.h"

#include "support/PlanoContasFixture.h"

namespace {

class Fornecedor : public PlanoContasFixture
{
protected:
    QStringList gravar(const QStringList &valores, const QString &id = QString())
    {
        TKxParams p = fornecedores.gravarFornecedorGp(&usuario);
        for (const QString &par : valores)
            p.SetParam(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
        if (!id.isEmpty()) {
            p.SetParam(QStringLiteral("EDITAR"), QStringLiteral("1"));
            p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id);
        }
        return fornecedores.gravarFornecedor(p.CheckParams());
    }

    // The names of one page, in the list's order.
    QStringList pagina(const QString &first, const QString &skip, const QString &filtro = QString(),
                       const QString &id = QString())
    {
        TKxParams p = fornecedores.listarFornecedoresGp(&usuario);
        p.SetParam(QStringLiteral("FIRST"), first);
        p.SetParam(QStringLiteral("SKIP"), skip);
        p.SetParam(QStringLiteral("FILTRO"), filtro);
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id);
        EXPECT_EQ(fornecedores.listarFornecedores(p), sucesso());
        QStringList nomes;
        for (; !fornecedores.Eof(); fornecedores.Next())
            nomes << fornecedores.AsString(QStringLiteral("ST_NOME_FAV"));
        return nomes;
    }

    QStringList excluir(const QString &id, const QString &nome)
    {
        TKxParams p = fornecedores.excluirFornecedorGp(&usuario);
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id);
        p.SetParam(QStringLiteral("ST_NOME_FAV"), nome);
        return fornecedores.excluirFornecedor(p.CheckParams());
    }

    QString contar() { return valor(QStringLiteral("SELECT COUNT(*) FROM FAVORECIDO")); }

    TfornecedorClass fornecedores;
};

} // namespace

TEST_F(Fornecedor, GravaEditaECarregaComoDigitado)
{
    EXPECT_EQ(gravar({"ST_NOME_FAV=Padaria d'Ávila", "ST_FANTASIA_FAV=Pão \"Bom\"", "ST_CNPJ_FAV=12.345.678/0001-90",
                      "ST_ESTADO_FAV=--", "ST_CIDADE_FAV=Sant'Ana", "ST_EMAIL_FAV="}),
              sucesso());
    const QString id = valor(QStringLiteral("SELECT MAX(ID_FAVORECIDO_FAV) FROM FAVORECIDO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_FAV || '|' || ST_FANTASIA_FAV || '|' || ST_CIDADE_FAV || '|' || "
                                   "ST_ESTADO_FAV || '|' || COALESCE(ST_EMAIL_FAV, 'nulo') FROM FAVORECIDO")),
              QStringLiteral("Padaria d'Ávila|Pão \"Bom\"|Sant'Ana|--|nulo"));
    EXPECT_EQ(gravar({"ST_NOME_FAV=Padaria d'Ávila Ltda", "ST_CNPJ_FAV=12.345.678/0001-90", "ST_ESTADO_FAV=SP"}, id),
              sucesso());
    // Editing writes every column: what the editor left empty becomes empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_FAV || '|' || ST_ESTADO_FAV || '|' || COALESCE(ST_CIDADE_FAV, 'nulo') "
                                   "FROM FAVORECIDO")),
              QStringLiteral("Padaria d'Ávila Ltda|SP|nulo"));
    EXPECT_EQ(contar(), QStringLiteral("1"));

    TKxParams c = fornecedores.carregarFornecedorGp(&usuario);
    c.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id);
    EXPECT_EQ(fornecedores.carregarFornecedor(c.CheckParams()), sucesso());
    EXPECT_EQ(fornecedores.AsString(QStringLiteral("ST_NOME_FAV")), QStringLiteral("Padaria d'Ávila Ltda"));
    c.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id + QStringLiteral(" OR 1=1"));
    EXPECT_EQ(fornecedores.carregarFornecedor(c),
              erro(5, QStringLiteral("Erro ao carregar dados do fornecedor.")));
    EXPECT_EQ(auditoria(), QStringList({"Novo favorecido: Nome: Padaria d'Ávila  CNPJ/CPF: 12.345.678/0001-90",
                                        "Edição do cadastro de favorecido: Nome: Padaria d'Ávila Ltda  CNPJ/CPF: "
                                        "12.345.678/0001-90",
                                        "ACAO"}));

    // Longer than the column: refused, nothing written.
    EXPECT_EQ(gravar({"ST_NOME_FAV=X", "ST_CNPJ_FAV=" + QString(19, QLatin1Char('1'))}),
              erro(2, QStringLiteral("Impossível cadastrar este favorecido.")));
    EXPECT_EQ(gravar({"ST_NOME_FAV=X", "ST_NUMERO_FAV=" + QString(11, QLatin1Char('1'))}, id),
              erro(2, QStringLiteral("Impossível fazer a alteração")));
    EXPECT_EQ(gravar({"ST_NOME_FAV=Todos"}, id + QStringLiteral(" OR 1=1")),
              erro(2, QStringLiteral("Impossível fazer esta alteração")));
    EXPECT_EQ(contar(), QStringLiteral("1"));
    EXPECT_EQ(auditoria().size(), 3);
}

TEST_F(Fornecedor, PaginasEBusca)
{
    for (int i = 1; i <= 12; ++i)
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV, ST_CIDADE_FAV) VALUES ('Payee %1', '%2')")
                       .arg(i)
                       .arg(i % 4 == 0 ? QStringLiteral("São José d''Oeste") : QStringLiteral("Lages")));
    banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV, ST_EMAIL_FAV) VALUES ('Ana', 'ana.silva@x.br')"));
    EXPECT_EQ(pagina(QStringLiteral("5"), QStringLiteral("0")).size(), 5);
    EXPECT_EQ(pagina(QStringLiteral("5"), QStringLiteral("10")), QStringList({"Payee 11", "Payee 12", "Ana"}));
    EXPECT_EQ(pagina(QStringLiteral("5"), QStringLiteral("15")), QStringList());
    EXPECT_EQ(pagina(QStringLiteral("0"), QStringLiteral("0")), QStringList());
    EXPECT_EQ(pagina(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("silva")), QStringList({"Ana"}));
    EXPECT_EQ(pagina(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("são josé d'o")),
              QStringList({"Payee 4", "Payee 8", "Payee 12"}));
    // The id matches too, as text.
    EXPECT_EQ(pagina(QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("11")), QStringList({"Payee 11"}));
    EXPECT_EQ(pagina(QStringLiteral("50"), QStringLiteral("0"), QString(), QStringLiteral("3")), QStringList({"Payee 3"}));
    // The search stays inside the payee asked for.
    EXPECT_EQ(pagina(QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("Lages"), QStringLiteral("3")),
              QStringList({"Payee 3"}));

    TKxParams p = fornecedores.listarFornecedoresGp(&usuario);
    p.SetParam(QStringLiteral("FIRST"), QStringLiteral("1 * FROM RDB$DATABASE --"));
    p.SetParam(QStringLiteral("SKIP"), QStringLiteral("0"));
    EXPECT_EQ(fornecedores.listarFornecedores(p), erro(2, QStringLiteral("Impossível listar os favorecidos.")));
}

TEST_F(Fornecedor, FornecedorEmUsoNaoEExcluido)
{
    for (const char *nome : {"Com despesa", "Com imposto", "Livre"})
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('%1')").arg(QLatin1String(nome)));
    lancamento(1, QStringLiteral("1"));
    banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ST_NOME_IMP, ID_FAVORECIDO_FAV) VALUES ('ISS', 2)"));
    EXPECT_EQ(excluir(QStringLiteral("1"), QStringLiteral("Com despesa")),
              erro(2, QStringLiteral("Impossivel excluir este favorecido. Motivo: \r\nExistem despesas vinculadas à ele.")));
    EXPECT_EQ(excluir(QStringLiteral("2"), QStringLiteral("Com imposto")),
              erro(3, QStringLiteral("Impossível excluir este favorecido.")));
    EXPECT_EQ(excluir(QStringLiteral("3 OR 1=1"), QStringLiteral("Todos")),
              erro(3, QStringLiteral("Impossível excluir este favorecido.")));
    EXPECT_EQ(contar(), QStringLiteral("3"));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(excluir(QStringLiteral("3"), QStringLiteral("Livre d'Ávila")), sucesso());
    EXPECT_EQ(contar(), QStringLiteral("2"));
    EXPECT_EQ(auditoria(), QStringList({"Favorecido excluido. Nome: Livre d'Ávila"}));
}

TEST_F(Fornecedor, SemDireitoNadaMuda)
{
    banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('Existente')"));
    usuario.setRight(69, false);
    const QStringList negado = erro(1, QStringLiteral("Acesso negado."));
    EXPECT_EQ(gravar({"ST_NOME_FAV=Novo"}), negado);
    EXPECT_EQ(gravar({"ST_NOME_FAV=Outro"}, QStringLiteral("1")), negado);
    EXPECT_EQ(excluir(QStringLiteral("1"), QStringLiteral("Existente")), negado);
    TKxParams l = fornecedores.listarFornecedoresGp(&usuario);
    l.SetParam(QStringLiteral("FIRST"), QStringLiteral("10"));
    l.SetParam(QStringLiteral("SKIP"), QStringLiteral("0"));
    EXPECT_EQ(fornecedores.listarFornecedores(l), negado);
    TKxParams c = fornecedores.carregarFornecedorGp(&usuario);
    c.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("1"));
    EXPECT_EQ(fornecedores.carregarFornecedor(c), erro(1, QStringLiteral("Acesso Negado.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ST_NOME_FAV FROM FAVORECIDO GROUP BY ST_NOME_FAV")),
              QStringLiteral("1Existente"));
    EXPECT_TRUE(auditoria().isEmpty());
}
