/*
 * Tests the insert, edit, delete and list operations of TResumoPc for prestação models, run
 * against the CobrancaFixture database. Each helper gets the operation's parameter template for
 * the fixture user, fills in named values, checks them and passes them back. The result is a
 * status list, where Sucesso means it worked. Listing also leaves a cursor on the object, which
 * carregar walks with Eof and Next. The tests check that text is stored exactly, how the kind
 * field is handled, deletes, refusals that change nothing, and the audit trail.
 */
#include "ResumoPcClass.h"

#include "support/CobrancaFixture.h"

#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;

// Status list returned by every accepted operation in these tests, including the listing.
const QStringList Sucesso{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")};

class ResumoPc : public CobrancaFixture
{
protected:
    // Grants right 20 to the fixture user. RecusasNaoMudamNada revokes it to get "Acesso negado."
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(20, true);
    }

    // Sets each named value on the template, in the order given.
    static void preencher(TKxParams &p, Valores valores)
    {
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
    }

    QStringList inserir(Valores valores)
    {
        TKxParams p = modelos.inserirModeloPrestacaoGp(&usuario);
        preencher(p, valores);
        return modelos.inserirModeloPrestacao(p.CheckParams());
    }

    QStringList editar(Valores valores)
    {
        TKxParams p = modelos.editarModeloPrestacaoGp(&usuario);
        preencher(p, valores);
        return modelos.editarModeloPrestacao(p.CheckParams());
    }

    QStringList excluir(const QString &id, const QString &nome)
    {
        TKxParams p = modelos.excluirModeloPrestacaoGp(&usuario);
        preencher(p, {{"ID_RESUMO_PC", id}, {"ST_NOME_RESUMO_PC", nome}});
        return modelos.excluirModeloPrestacao(p.CheckParams());
    }

    // "name|kind|text" of the listed models, by id.
    QStringList carregar(const QString &id, QStringList *resposta = nullptr)
    {
        // The returned list is only the status. Rows are read afterwards from the object's own
        // cursor.
        TKxParams p = modelos.carregarModelosPrestacaoGp(&usuario);
        p.SetParam(QStringLiteral("ID_RESUMO_PC"), id);
        const QStringList r = modelos.carregarModelosPrestacao(p);
        if (resposta)
            *resposta = r;
        QStringList linhas;
        // Each row becomes "name|kind|text", with the text blob decoded as UTF-8.
        for (; !modelos.Eof(); modelos.Next())
            linhas << modelos.AsString(QStringLiteral("ST_NOME_RESUMO_PC")) + QLatin1Char('|')
                          + modelos.AsString(QStringLiteral("FL_TIPO_PC")) + QLatin1Char('|')
                          + QString::fromUtf8(modelos.BlobStream(QStringLiteral("ST_TEXTO_PC")));
        return linhas;
    }

    // Id of the row just inserted, read as the highest ID_RESUMO_PC.
    QString ultimo() { return QString::number(ultimoId(QStringLiteral("RESUMO_PC"), QStringLiteral("ID_RESUMO_PC"))); }
    QString contar() { return valor(QStringLiteral("SELECT COUNT(*) FROM RESUMO_PC")); }

    TResumoPc modelos;
};

// Text with CRLF, quotes, an apostrophe, ';' and "--". It must come back byte for byte.
const QString Texto = QStringLiteral("Prestação de contas d'Ávila\r\n\"Saldo\": 1.234,56 – “ok”\r\n; -- fim");

} // namespace

TEST_F(ResumoPc, ModeloDeTextoGuardadoExatamente)
{
    // The stored name keeps its surrounding spaces, while the audit entry shows it trimmed.
    EXPECT_EQ(inserir({{"ST_NOME_RESUMO_PC", " Resumo d'Ávila "}, {"ST_TEXTO_PC", Texto}, {"FL_TIPO_PC", "0"}}),
              Sucesso);
    const QString id = ultimo();
    EXPECT_EQ(valor("SELECT ST_NOME_RESUMO_PC FROM RESUMO_PC"), QStringLiteral(" Resumo d'Ávila "));
    EXPECT_EQ(valor("SELECT ST_TEXTO_PC FROM RESUMO_PC"), Texto);

    EXPECT_EQ(editar({{"ID_RESUMO_PC", id}, {"ST_NOME_RESUMO_PC", "Resumo – 2"}, {"ST_TEXTO_PC", "Novo 'texto'"},
                      {"FL_TIPO_PC", "0"}}),
              Sucesso);
    EXPECT_EQ(carregar(id), QStringList({"Resumo – 2|0|Novo 'texto'"}));
    EXPECT_EQ(auditoria(),
              QStringList({"Modelo de prestação \"Resumo d'Ávila\" adicionado.",
                           "Modelo de prestação \"Resumo – 2\" id " + id + " alterado."}));
}

TEST_F(ResumoPc, ModeloDeImagemNaoGuardaTextoNemMudaDeTipo)
{
    // A kind-1 model stores no text, so "ignorado" is dropped and the listing shows an empty text.
    EXPECT_EQ(inserir({{"ST_NOME_RESUMO_PC", "Logo"}, {"ST_TEXTO_PC", "ignorado"}, {"FL_TIPO_PC", "1"}}), Sucesso);
    const QString id = ultimo();
    EXPECT_EQ(carregar(id), QStringList({"Logo|1|"}));
    EXPECT_EQ(editar({{"ID_RESUMO_PC", id}, {"ST_NOME_RESUMO_PC", "Logo novo"}, {"ST_TEXTO_PC", "outro"},
                      {"FL_TIPO_PC", "1"}}),
              Sucesso);
    EXPECT_EQ(carregar(id), QStringList({"Logo novo|1|"}));
    // The kind itself is never changed by an edit.
    EXPECT_EQ(inserir({{"ST_NOME_RESUMO_PC", "Texto"}, {"ST_TEXTO_PC", "a"}, {"FL_TIPO_PC", "0"}}), Sucesso);
    // Asking an edit for kind 1 leaves this model at kind 0. Its text "a" survives because
    // ST_TEXTO_PC is left out.
    EXPECT_EQ(editar({{"ID_RESUMO_PC", ultimo()}, {"ST_NOME_RESUMO_PC", "Texto"}, {"FL_TIPO_PC", "1"}}), Sucesso);
    // A blank id lists every model, as the null id below also does.
    EXPECT_EQ(carregar(QStringLiteral("  ")), QStringList({"Logo novo|1|", "Texto|0|a"}));
}

TEST_F(ResumoPc, ExclusaoPorIdMesmoInexistente)
{
    ASSERT_EQ(inserir({{"ST_NOME_RESUMO_PC", "A"}, {"FL_TIPO_PC", "0"}}), Sucesso);
    const QString a = ultimo();
    ASSERT_EQ(inserir({{"ST_NOME_RESUMO_PC", "B"}, {"FL_TIPO_PC", "1"}}), Sucesso);
    // Deleting by an id that exists and by one that does not both succeed and are audited. The
    // name is used only in the audit entry, trimmed from " A " to "A".
    EXPECT_EQ(excluir(a, QStringLiteral(" A ")), Sucesso);
    EXPECT_EQ(excluir(QStringLiteral("999"), QStringLiteral("Nenhum")), Sucesso);
    EXPECT_EQ(carregar(QString()), QStringList({"B|1|"}));
    // mid(2) skips the two insert entries.
    EXPECT_EQ(auditoria().mid(2), QStringList({"Modelo de prestação \"A\" id " + a + " excluído.",
                                               "Modelo de prestação \"Nenhum\" id 999 excluído."}));
}

TEST_F(ResumoPc, RecusasNaoMudamNada)
{
    ASSERT_EQ(inserir({{"ST_NOME_RESUMO_PC", "Único"}, {"ST_TEXTO_PC", "t"}, {"FL_TIPO_PC", "0"}}), Sucesso);
    const QString id = ultimo();
    const QStringList auditadas = auditoria();

    // Ids that would widen a statement are one value, which is no number.
    EXPECT_EQ(excluir(QStringLiteral("0 OR 1=1"), QStringLiteral("x")),
              TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir o modelo.")));
    // An id that is not a number, such as "0 OR 1=1", is refused by delete, edit and list alike.
    EXPECT_EQ(editar({{"ID_RESUMO_PC", "0 OR 1=1"}, {"ST_NOME_RESUMO_PC", "Todos"}, {"FL_TIPO_PC", "0"}}),
              TKxParams::ErrorResult(1, QStringLiteral("Erro ao editar o modelo.")));
    QStringList resposta;
    EXPECT_TRUE(carregar(QStringLiteral("0 OR 1=1"), &resposta).isEmpty());
    EXPECT_EQ(resposta, TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregar modelos de prestação.")));
    // A name longer than the column's 30 characters.
    EXPECT_EQ(inserir({{"ST_NOME_RESUMO_PC", QString(31, QLatin1Char('n'))}, {"FL_TIPO_PC", "0"}}),
              TKxParams::ErrorResult(1, QStringLiteral("Erro ao salvar o modelo.")));

    // Without the right, insert, edit and delete are refused. The row count and audit stay as they
    // were, while listing still works.
    usuario.setRight(20, false);
    const QStringList negado = TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    EXPECT_EQ(inserir({{"ST_NOME_RESUMO_PC", "Novo"}, {"FL_TIPO_PC", "0"}}), negado);
    EXPECT_EQ(editar({{"ID_RESUMO_PC", id}, {"ST_NOME_RESUMO_PC", "Outro"}, {"FL_TIPO_PC", "0"}}), negado);
    EXPECT_EQ(excluir(id, QStringLiteral("Único")), negado);
    // Listing needs no right.
    EXPECT_EQ(carregar(id, &resposta), QStringList({"Único|0|t"}));
    EXPECT_EQ(resposta, Sucesso);
    EXPECT_EQ(contar(), QStringLiteral("1"));
    EXPECT_EQ(auditoria(), auditadas);
}
