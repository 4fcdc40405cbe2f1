/*
 * Tests the occurrence side of TSacado against a seeded company database: recording, listing,
 * deactivating, tagging, maintaining occurrence types, and the repair that rewrites occurrences
 * under new keys. Each operation is driven through the fixture in the same order: the matching
 * ...Gp call builds a parameter set for a user, the test overwrites chosen keys with SetParam, and
 * the operation returns a list of "key=value" entries. A first entry of "id_retorno=-1" means
 * success, and "id_erro=n" comes with a message. Results are then checked straight in the database
 * with SQL and against the audit lines. The SetUp user holds the rights, while a default-built
 * TDadosSeguranca is refused wherever a right is checked.
 */
#include "SacadoClass.h"

#include "KxUteis.h"
#include "SqlTexto.h"
#include "support/CobrancaFixture.h"
#include "support/ListasResultado.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Valores = QList<QPair<QString, QString>>;

// A company database with two customers and a user holding the occurrence rights
// (42) and the occurrence-type rights (81); today 15/03/2024. The seeded types 1
// "Contato telefônico" to 8 "Outros" exist.
class Ocorrencias : public CobrancaFixture
{
protected:
    // The base fixture runs first so the database and usuario exist before rights are granted and
    // customers are created.
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(42, true);
        usuario.setRight(81, true);
        // The customer ids are kept as decimal text because every parameter value is a string.
        ana = QString::number(sacado(QStringLiteral("Ana")));
        bia = QString::number(sacado(QStringLiteral("Bia")));
    }

    // Starts from a complete, valid occurrence for Ana, dated 14/03/2024 with type 1 and no key,
    // which inserts. The caller's pairs are applied last, so they replace any of these defaults; a
    // key in them selects an update. A null quem falls back to the fixture user.
    QStringList gravar(const Valores &valores, TDadosSeguranca *quem = nullptr)
    {
        TSacado s;
        TKxParams p = s.gravarOcorrenciaGp(quem ? quem : &usuario);
        p.SetParam(QStringLiteral("ID_CLIENTE_SAC"), ana);
        p.SetParam(QStringLiteral("ST_USUARIO_USR"), QStringLiteral("TESTE"));
        p.SetParam(QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("14/03/2024"));
        p.SetParam(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ST_TITULO_UOC"), QStringLiteral("Ligação"));
        for (const auto &v : valores)
            p.SetParam(v.first, v.second);
        return s.gravarOcorrencia(p);
    }

    // A new occurrence through gravarOcorrencia; its id, which is the answer.
    QString nova(const Valores &valores = {})
    {
        const QStringList r = gravar(valores);
        // EXPECT rather than ASSERT, so a mismatch reports the whole answer and the test still
        // gets the id. The returned key must equal the highest key in OCORRENCIAS, which is the
        // row just inserted.
        const QString id = resultado(r, QStringLiteral("id_retorno"));
        EXPECT_EQ(id, QString::number(ultimoId(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO")))) << lista(r);
        return id;
    }

    // The titles listarOcorrencias opens, or its error.
    QStringList listar(const Valores &valores, TDadosSeguranca *quem = nullptr)
    {
        TSacado s;
        TKxParams p = s.listarOcorrenciasGp(quem ? quem : &usuario);
        for (const auto &v : valores)
            p.SetParam(v.first, v.second);
        const QStringList r = s.listarOcorrencias(p);
        // Any first entry other than success is an error list and is returned as it stands. A
        // caller therefore compares either titles or an error against one expected list.
        if (r.value(0) != QLatin1String("id_retorno=-1"))
            return r;
        // On success the result set is left open in s, and its titles are read row by row.
        return linhas(s, "ST_TITULO_UOC");
    }

    QString ocorrencia(const QString &id, const QString &colunas)
    {
        // colunas is pasted into the statement unchanged, so a caller can pass an expression
        // joined with || and compare several columns as one string.
        return valor(QStringLiteral("SELECT %1 FROM OCORRENCIAS WHERE ID_OCORRENCIA_OCO=%2").arg(colunas, id));
    }

    // Picks the Gp builder and the operation from the same text. Any operation other than
    // "inserir" or "editar" runs deletion, so both choices must test op identically.
    QStringList tipo(const char *operacao, const Valores &valores, TDadosSeguranca *quem = nullptr)
    {
        TSacado s;
        TDadosSeguranca *u = quem ? quem : &usuario;
        const QByteArray op(operacao);
        TKxParams p = op == "inserir" ? s.inserirTipoOcorrenciaGp(u)
                      : op == "editar" ? s.editarTipoOcorrenciaGp(u)
                                       : s.excluirTipoOcorrenciaGp(u);
        for (const auto &v : valores)
            p.SetParam(v.first, v.second);
        return op == "inserir" ? s.inserirTipoOcorrencia(p)
               : op == "editar" ? s.editarTipoOcorrencia(p)
                                : s.excluirTipoOcorrencia(p);
    }

    // The names come sorted, and the tests use them to count types and check that a name is
    // present.
    QStringList nomesTipos() { return coluna(QStringLiteral("SELECT ST_DESCRICAO_TOCO FROM TIPO_OCORRENCIA ORDER BY 1")); }

    QString ana, bia;
};

// Keys -1, empty and 0 all insert, while an existing key updates that row in place. Titles and
// texts with quotes, percent, semicolons, braces and CR LF come back unchanged, unlike through
// inserirOcorrencia. Dates go in as dd/MM/yyyy and are stored as ISO, for example 14/03/2024
// becomes 2024-03-14.
TEST_F(Ocorrencias, GravarInsertsThenUpdatesKeepingTextsExactly)
{
    const QString titulo = QStringLiteral("D'Ávila: 10% à vista; \"urgente\"");
    const QString texto = QStringLiteral("Cliente disse: 'pago amanhã'.\r\nLinha 2 {virgula} ´");
    const QString id = nova({{QStringLiteral("ID_OCORRENCIA_OCO"), QStringLiteral("-1")},
                             {QStringLiteral("ST_TITULO_UOC"), titulo},
                             {QStringLiteral("TX_TEXTO_UOC"), texto},
                             {QStringLiteral("TX_CARTA_UOC"), QStringLiteral("Prezada Sra. O'Hara")},
                             {QStringLiteral("ST_TITULOCARTA_OCO"), QStringLiteral("Carta d'aviso")},
                             {QStringLiteral("ID_MODELO_MOD"), QStringLiteral("3")}});
    EXPECT_EQ(ocorrencia(id, QStringLiteral("ST_TITULO_UOC")), titulo);
    EXPECT_EQ(ocorrencia(id, QStringLiteral("TX_TEXTO_UOC")), texto);
    EXPECT_EQ(ocorrencia(id, QStringLiteral("TX_CARTA_UOC")), QStringLiteral("Prezada Sra. O'Hara"));
    EXPECT_EQ(ocorrencia(id, QStringLiteral("ST_TITULOCARTA_OCO || '|' || ID_MODELO_MOD || '|' || DT_OCORRENCIA_OCO "
                                            "|| '|' || ID_CLIENTE_SAC || '|' || ST_USUARIO_USR")),
              QStringLiteral("Carta d'aviso|3|2024-03-14|") + ana + QStringLiteral("|TESTE"));
    // No return date is null; no inactive flag is an active occurrence.
    EXPECT_EQ(ocorrencia(id, QStringLiteral("COALESCE(DT_RETORNO_OCO, 'nulo') || '|' || FL_INATIVO_OCO")),
              QStringLiteral("nulo|0"));

    // Empty and 0 insert too.
    nova({{QStringLiteral("ID_OCORRENCIA_OCO"), QString()}});
    nova({{QStringLiteral("ID_OCORRENCIA_OCO"), QStringLiteral("0")}});
    // Three rows: the first one plus the two inserted with an empty key and with 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("3"));

    EXPECT_EQ(lista(gravar({{QStringLiteral("ID_OCORRENCIA_OCO"), id},
                            {QStringLiteral("ID_CLIENTE_SAC"), bia},
                            {QStringLiteral("ST_TITULO_UOC"), QStringLiteral("Retorno")},
                            {QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("20/03/2024")},
                            {QStringLiteral("FL_INATIVO_OCO"), QStringLiteral("1")}})),
              "id_retorno=-1|alerta=");
    // The count stays at 3, so the update changed the row under id rather than adding one, and it
    // also moved the row to Bia.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("3"));
    EXPECT_EQ(ocorrencia(id, QStringLiteral("ST_TITULO_UOC || '|' || DT_RETORNO_OCO || '|' || FL_INATIVO_OCO || '|' "
                                            "|| ID_CLIENTE_SAC")),
              QStringLiteral("Retorno|2024-03-20|1|") + bia);

    TSacado s;
    // carregarOcorrencia joins the customer and the type. After the update it shows Bia's name and
    // the description of type 1.
    ASSERT_TRUE(s.carregarOcorrencia(id.toInt()));
    EXPECT_EQ(s.AsString(QStringLiteral("ST_NOME_SAC")) + QLatin1Char('|') + s.AsString(QStringLiteral("ST_DESCRICAO_TOCO")),
              QStringLiteral("Bia|Contato telefônico"));

    const QString nova1 = QStringLiteral("Nova ocorrência cadastrada, cliente \"") + ana + QLatin1Char('"');
    // The three inserts are each logged with Ana's id because gravar defaults to her. The update
    // is logged with the customer the row now belongs to.
    EXPECT_EQ(auditoria(), (QStringList{nova1, nova1, nova1,
                                        QStringLiteral("Alterada ocorrência, cliente \"") + bia + QLatin1Char('"')}));
}

// Every case answers with the same generic error. The single row from nova keeps its title and no
// audit line is added, so the one line left is the insert's.
TEST_F(Ocorrencias, GravarRefusesWhatItCannotStoreAndChangesNothing)
{
    const QString id = nova();
    struct Caso
    {
        const char *nome;
        Valores valores;
    };
    const Caso casos[] = {
        {"no date", {{QStringLiteral("DT_OCORRENCIA_OCO"), QString()}}},
        {"a day that does not exist", {{QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("31/02/2024")}}},
        {"bad return date", {{QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("amanhã")}}},
        {"unknown type", {{QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("999")}}},
        {"title too long", {{QStringLiteral("ST_TITULO_UOC"), QString(101, QLatin1Char('x'))}}},
        {"customer with SQL", {{QStringLiteral("ID_CLIENTE_SAC"), QStringLiteral("1) or (1=1")}}},
        // A key that would widen the update to every occurrence.
        {"update key with SQL", {{QStringLiteral("ID_OCORRENCIA_OCO"), id + QStringLiteral("' or '1'='1")}}},
    };
    // c.nome labels whichever case fails.
    for (const Caso &c : casos)
        EXPECT_EQ(lista(gravar(c.valores)), "id_erro=1|msg_erro=Erro ao gravar ocorrencia.") << c.nome;
    // Only nova's title remains, so no case added a row or renamed the existing one.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_TITULO_UOC FROM OCORRENCIAS")), QStringList{QStringLiteral("Ligação")});
    EXPECT_EQ(auditoria().size(), 1);
}

// Four rows are built. A1 belongs to Ana, has type 1 and returns 10/03. A2 has type 3, returns
// 20/03, is inactive and carries tag 7. B1 belongs to Bia, is dated 01/03 and has no return date.
// Z belongs to Bia, has type 2 and is made with inserirOcorrencia using an empty return date.
TEST_F(Ocorrencias, ListarFiltersByTypeCustomerDatesTagAndActivity)
{
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("A1")}, {QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("10/03/2024")}});
    const QString a2 = nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("A2")},
                             {QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("3")},
                             {QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("20/03/2024")},
                             {QStringLiteral("FL_INATIVO_OCO"), QStringLiteral("1")}});
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("B1")}, {QStringLiteral("ID_CLIENTE_SAC"), bia},
          {QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("01/03/2024")}});
    // A zero return date is stored as 30/12/1899 and never comes due.
    TSacado s;
    s.inserirOcorrencia(0, 2, 0, 0, bia, QStringLiteral("TESTE"), QStringLiteral("Z"), QString(), QString(),
                        QDate(2000, 1, 1), QDate());
    banco.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (7, 'Promessa', 'Cobrança')"));
    // The tag gets a fixed id of 7 so the tag filter case can name it.
    ASSERT_TRUE(s.adicionarTagOcorrencia(a2, QStringLiteral("7"), QDate(2024, 3, 15)));

    const QString tipo = QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), sacado = QStringLiteral("ID_SACADO_SAC");
    struct Caso
    {
        const char *nome;
        Valores valores;
        QStringList titulos;
    };
    // Z's 1899 date sorts below every real return date but above B1's null. Without APENAS_ATIVOS
    // the inactive A2 is listed.
    const QList<Caso> casos = {
        // Latest return first, null return dates last.
        {"everything", {}, {"A2", "A1", "Z", "B1"}},
        {"type 0 is every type", {{tipo, QStringLiteral("0")}, {QStringLiteral("APENAS_ATIVOS"), QStringLiteral("0")}},
         {"A2", "A1", "Z", "B1"}},
        {"type", {{tipo, QStringLiteral("3")}}, {"A2"}},
        {"customer", {{sacado, bia}}, {"Z", "B1"}},
        {"occurrence date", {{QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("01/03/2024")}}, {"B1"}},
        {"due for return", {{QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("15/03/2024")}}, {"A1"}},
        {"tag", {{QStringLiteral("ID_TAG_TAG"), QStringLiteral("7")}}, {"A2"}},
        {"only active", {{QStringLiteral("APENAS_ATIVOS"), QStringLiteral("1")}}, {"A1", "Z", "B1"}},
        {"caller's order", {{QStringLiteral("ORDENACAO"), QStringLiteral(" ORDER BY ST_TITULO_UOC")}},
         {"A1", "A2", "B1", "Z"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(listar(c.valores), c.titulos) << c.nome;

    EXPECT_EQ(valor(QStringLiteral("SELECT DT_OCORRENCIA_OCO || '|' || DT_RETORNO_OCO FROM OCORRENCIAS WHERE ST_TITULO_UOC='Z'")),
              QStringLiteral("2024-03-15|1899-12-30"));

    TDadosSeguranca semDireito;
    // Without the right the answer is error 1 and no listing runs. The refused filter values below
    // give error 2 instead.
    EXPECT_EQ(listar({}, &semDireito), (QStringList{"id_erro=1", "msg_erro=Acesso negado."}));
    // Values that would change the statement's shape are refused, not run.
    const QStringList erro{"id_erro=2", "msg_erro=Erro ao carregar ocorrencias."};
    EXPECT_EQ(listar({{sacado, QStringLiteral("1 or 1=1")}}), erro);
    EXPECT_EQ(listar({{tipo, QStringLiteral("3 or 1=1")}}), erro);
    EXPECT_EQ(listar({{QStringLiteral("ID_TAG_TAG"), QStringLiteral("7') or ('1'='1")}}), erro);
    EXPECT_EQ(listar({{QStringLiteral("ORDENACAO"), QStringLiteral(" ORDER BY 1; DELETE FROM OCORRENCIAS")}}), erro);
    EXPECT_EQ(listar({{QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("01/03/2024' or ''='")}}), erro);
    // All four rows are still there, so the DELETE inside the ordering text was not executed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("4"));

    // Return dates up to 30/12/1999 never come due.
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("1999")}, {QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("30/12/1999")}});
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("2000")}, {QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("31/12/1999")}});
    // "1999" is left out by its 30/12/1999 return date. "2000" is due and comes after A1 because
    // its return date is older.
    EXPECT_EQ(listar({{QStringLiteral("DT_RETORNO_OCO"), QStringLiteral("15/03/2024")}}), (QStringList{"A1", "2000"}));
}

// The first argument, 555, is not used as the key and the passed occurrence date 2020-01-01 is
// replaced by today. The two text fields are stored with punctuation rewritten into brace words,
// while the user and the title keep their apostrophes as given. Unlike gravar, no audit line is
// written.
TEST_F(Ocorrencias, InserirStoresTodayAndEscapedTexts)
{
    TSacado s;
    s.inserirOcorrencia(555, 7, 0, 1, ana, QStringLiteral("José D'Ávila"), QStringLiteral("Carta d'aviso"),
                        QStringLiteral("Valor: 1.234,56; \"ok\"\r\nFim"), QStringLiteral("a=b"), QDate(2020, 1, 1),
                        QDate(2024, 4, 1));
    // The trigger gives the id; the occurrence date is today, whatever is passed.
    const QString id = QString::number(ultimoId(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO")));
    EXPECT_NE(id, QStringLiteral("555"));
    EXPECT_EQ(ocorrencia(id, QStringLiteral("ST_USUARIO_USR || '|' || ST_TITULO_UOC || '|' || DT_OCORRENCIA_OCO || '|' "
                                            "|| DT_RETORNO_OCO || '|' || ID_TIPO_OCORRENCIA_TOCO || '|' || FL_INATIVO_OCO")),
              QStringLiteral("José D'Ávila|Carta d'aviso|2024-03-15|2024-04-01|7|1"));
    EXPECT_EQ(ocorrencia(id, QStringLiteral("TX_TEXTO_UOC")),
              QStringLiteral("Valor{dois-pontos} 1{ponto}234{virgula}56{ponto-e-virgula} {aspa}ok{aspa}|Fim"));
    // "=" becomes {igual}.
    EXPECT_EQ(ocorrencia(id, QStringLiteral("TX_CARTA_UOC")), QStringLiteral("a{igual}b"));
    EXPECT_TRUE(auditoria().isEmpty());
    // An unknown type is refused by the database, and raised.
    EXPECT_THROW(s.inserirOcorrencia(0, 999, 0, 0, ana, QString(), QStringLiteral("X"), QString(), QString(), QDate(),
                                     QDate()),
                 KxError);
}

// The deactivation sets FL_INATIVO_OCO to 1. CLIENTE and TITULO appear verbatim in its audit line.
TEST_F(Ocorrencias, DesativarMarksInactiveWithItsAuditLine)
{
    const QString id = nova();
    const QString outra = nova();
    auto desativar = [&](const QString &ocorrencia, TDadosSeguranca *quem) {
        TSacado s;
        TKxParams p = s.desativarOcorrenciaGp(quem);
        p.SetParam(QStringLiteral("ID_OCORRENCIA_OCO"), ocorrencia);
        p.SetParam(QStringLiteral("CLIENTE"), QStringLiteral("Ana D'Ávila"));
        p.SetParam(QStringLiteral("TITULO"), QStringLiteral("Ligação"));
        return lista(s.desativarOcorrencia(p));
    };
    EXPECT_EQ(desativar(id, &usuario), "id_retorno=-1|alerta=");
    EXPECT_EQ(ocorrencia(id, QStringLiteral("FL_INATIVO_OCO")), QStringLiteral("1"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Ocorrência desativada título: \"Ligação\" cliente: Ana D'Ávila"));

    TDadosSeguranca semDireito;
    // A refusal and a failed deactivation leave the flag at 0 and add no audit line. The three
    // lines are the two inserts plus one deactivation.
    EXPECT_EQ(desativar(outra, &semDireito), "id_erro=1|msg_erro=Acesso Negado.");
    // A key with SQL appended is answered with error 3, not run.
    EXPECT_EQ(desativar(outra + QStringLiteral(" or 1=1"), &usuario), "id_erro=3|msg_erro=Erro ao desativar ocorrência.");
    EXPECT_EQ(ocorrencia(outra, QStringLiteral("FL_INATIVO_OCO")), QStringLiteral("0"));
    EXPECT_EQ(auditoria().size(), 3);
}

TEST_F(Ocorrencias, TagsAttachToTheirOccurrenceAndAreCounted)
{
    // These tags get their ids from the database, so the ids are read back by name.
    banco.exec(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('Promessa', 'Cobrança')"));
    banco.exec(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('Acordo', 'Cobrança')"));
    banco.exec(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('Nunca', 'Atendimento')"));
    const QString promessa = valor(QStringLiteral("SELECT ID_TAG_TAG FROM TAGS WHERE ST_NOME_TAG='Promessa'"));
    const QString acordo = valor(QStringLiteral("SELECT ID_TAG_TAG FROM TAGS WHERE ST_NOME_TAG='Acordo'"));
    const QString primeira = nova();
    const QString ultima = nova();

    TSacado s;
    // The same tag may link to several occurrences, each link with its own entry date.
    EXPECT_TRUE(s.adicionarTagOcorrencia(ultima, promessa, QDate(2024, 3, 15)));
    EXPECT_TRUE(s.adicionarTagOcorrencia(primeira, promessa, QDate(2024, 3, 14)));
    EXPECT_TRUE(s.adicionarTagOcorrencia(primeira, acordo, QDate(2024, 3, 14)));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_OCORRENCIA_OCO || '|' || DT_ENTRADA_TAO FROM TAG_OCORRENCIAS "
                                    "WHERE ID_TAG_TAG=") + promessa + QStringLiteral(" ORDER BY 1")),
              (QStringList{primeira + QStringLiteral("|2024-03-14"), ultima + QStringLiteral("|2024-03-15")}));
    // Linking Promessa to primeira again, with a null date, throws KxError rather than returning
    // false. The totals below still count Promessa twice, so nothing was added.
    EXPECT_THROW(s.adicionarTagOcorrencia(primeira, promessa, QDate()), KxError);

    // listarTotaisTags yields every tag with the count of its links, 0 for an unused one, ordered
    // by group and then name.
    ASSERT_TRUE(s.listarTotaisTags());
    QStringList totais;
    for (; !s.Eof(); s.Next())
        totais << s.AsString(QStringLiteral("ST_GRUPO_TAG")) + QLatin1Char('/') + s.AsString(QStringLiteral("ST_NOME_TAG"))
                      + QLatin1Char('=') + s.AsString(QStringLiteral("TOTAL"));
    EXPECT_EQ(totais, (QStringList{"Atendimento/Nunca=0", "Cobrança/Acordo=1", "Cobrança/Promessa=2"}));
}

TEST_F(Ocorrencias, ReportListingAndTypeListing)
{
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("Segunda")}, {QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("14/03/2024")}});
    nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("Primeira")}, {QStringLiteral("DT_OCORRENCIA_OCO"), QStringLiteral("01/03/2024")}});
    TSacado s;
    // The listing joins customers to occurrences, so Bia appears with an empty title although she
    // has no occurrence.
    ASSERT_TRUE(s.listarOcorrenciasPorFiltro());
    QStringList vistos;
    for (; !s.Eof(); s.Next())
        vistos << s.AsString(QStringLiteral("ST_NOME_SAC")) + QLatin1Char(':') + s.AsString(QStringLiteral("ST_TITULO_UOC"));
    // A customer without occurrences is listed too.
    EXPECT_EQ(vistos, (QStringList{"Ana:Primeira", "Ana:Segunda", "Bia:"}));
    // AddFilter narrows the next listing to the given condition. It is cleared before s is reused
    // for the type listing.
    s.AddFilter(QStringLiteral("ST_NOME_SAC='Bia'"));
    ASSERT_TRUE(s.listarOcorrenciasPorFiltro());
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Bia")});
    s.ClearFilter();

    // The result opens on type 1, and all 8 seeded types are returned.
    ASSERT_TRUE(s.listarTiposOcorrencia());
    EXPECT_EQ(s.AsString(QStringLiteral("ST_DESCRICAO_TOCO")), QStringLiteral("Contato telefônico"));
    EXPECT_EQ(linhas(s, "ID_TIPO_OCORRENCIA_TOCO").size(), 8);
}

// The first new type gets id 9, after the eight seeded ones. Names are trimmed before the
// uniqueness check, a blank name is error 5, and renaming a type to its own current name counts as
// a duplicate. As the refusals show, "Visita" and "Acordo" are seeded names.
TEST_F(Ocorrencias, TypesAreUniqueByExactTrimmedName)
{
    const QString nome = QStringLiteral("Cobrança d'água");
    EXPECT_EQ(lista(tipo("inserir", {{QStringLiteral("ST_DESCRICAO_TOCO"), nome}})), "id_retorno=-1|alerta=");
    // The name holds an apostrophe, so it goes through SqlTexto::literal instead of being pasted
    // into the statement.
    const QString id = valor(QStringLiteral("SELECT ID_TIPO_OCORRENCIA_TOCO FROM TIPO_OCORRENCIA WHERE ST_DESCRICAO_TOCO=")
                             + SqlTexto::literal(nome));
    EXPECT_EQ(id, QStringLiteral("9"));

    const std::string existente = "id_erro=2|msg_erro=Já existe um tipo de ocorrência com esse nome.";
    const std::string vazio = "id_erro=5|msg_erro=Informe o nome do tipo de ocorrência.";
    struct Caso
    {
        const char *operacao;
        QString nome;
        std::string esperado;
    };
    const Caso casos[] = {
        {"inserir", QStringLiteral("  Cobrança d'água "), existente},
        {"inserir", QStringLiteral("Visita"), existente},
        {"inserir", QStringLiteral("   "), vazio},
        // Its own current name is refused as well.
        {"editar", nome, existente},
        {"editar", QStringLiteral("Acordo"), existente},
        {"editar", QString(), vazio},
        {"inserir", QString(51, QLatin1Char('x')), "id_erro=3|msg_erro=Erro ao salvar tipo de ocorrência."},
    };
    for (const Caso &c : casos) {
        Valores valores{{QStringLiteral("ST_DESCRICAO_TOCO"), c.nome}};
        // Editing needs the key of the type being changed, while inserting needs only the name.
        if (QByteArray(c.operacao) == "editar")
            valores.append({QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), id});
        EXPECT_EQ(lista(tipo(c.operacao, valores)), c.esperado) << c.operacao << ' ' << c.nome.toStdString();
    }
    // None of the refused cases added a type.
    EXPECT_EQ(nomesTipos().size(), 9);

    // Case and accents count: a different capitalisation is another name.
    EXPECT_EQ(lista(tipo("inserir", {{QStringLiteral("ST_DESCRICAO_TOCO"), QStringLiteral("cobrança d'água")}})),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(lista(tipo("editar", {{QStringLiteral("ST_DESCRICAO_TOCO"), QStringLiteral("Conta d'água")},
                                    {QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), id}})),
              "id_retorno=-1|alerta=");
    EXPECT_TRUE(nomesTipos().contains(QStringLiteral("Conta d'água")));
    // A key with SQL appended fails with error 3 and writes no audit line.
    EXPECT_EQ(lista(tipo("editar", {{QStringLiteral("ST_DESCRICAO_TOCO"), QStringLiteral("Y")},
                                    {QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("9 or 1=1")}})),
              "id_erro=3|msg_erro=Erro ao editar tipo de ocorrência.");
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Tipo de ocorrência cadastrada nome: \"Cobrança d'água\""),
                                        QStringLiteral("Tipo de ocorrência cadastrada nome: \"cobrança d'água\""),
                                        QStringLiteral("Tipo de occorrência id \"9\" alterado para o nome: \"Conta d'água\"")}));
}

// Type 3 is used by the occurrence made below. Type 8 is unused and is deleted at the end.
TEST_F(Ocorrencias, ATypeInUseIsNotDeleted)
{
    nova({{QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("3")}});
    auto excluir = [&](const QString &id, const QString &nome, TDadosSeguranca *quem) {
        return lista(tipo("excluir", {{QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), id},
                                      {QStringLiteral("ST_DESCRICAO_TOCO"), nome}},
                          quem));
    };
    EXPECT_EQ(excluir(QStringLiteral("3"), QStringLiteral("Promessa de pagamento"), &usuario),
              "id_erro=2|msg_erro=Erro ao excluir tipo de ocorrência. Porque está sendo utilizado.");
    // The key with SQL appended gets the same in-use answer and deletes nothing, since eight types
    // remain.
    EXPECT_EQ(excluir(QStringLiteral("8 or 1=1"), QStringLiteral("Outros"), &usuario),
              "id_erro=2|msg_erro=Erro ao excluir tipo de ocorrência. Porque está sendo utilizado.");
    TDadosSeguranca semDireito;
    // All three type operations answer error 1 without the right.
    EXPECT_EQ(excluir(QStringLiteral("8"), QStringLiteral("Outros"), &semDireito), "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(tipo("inserir", {{QStringLiteral("ST_DESCRICAO_TOCO"), QStringLiteral("X")}}, &semDireito)),
              "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(tipo("editar", {{QStringLiteral("ST_DESCRICAO_TOCO"), QStringLiteral("X")},
                                    {QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QStringLiteral("8")}},
                         &semDireito)),
              "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(nomesTipos().size(), 8);
    // The only audit line is the one from nova's insert.
    EXPECT_EQ(auditoria().size(), 1);

    EXPECT_EQ(excluir(QStringLiteral("8"), QStringLiteral("Outros"), &usuario), "id_retorno=-1|alerta=");
    EXPECT_FALSE(nomesTipos().contains(QStringLiteral("Outros")));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Tipo de ocorrência id \"8\" nome: \"Outros\" excluído."));
}

} // namespace

namespace {

// Every occurrence with all its columns but the key, and every tag with the title
// of the occurrence it points at: what the repair must leave exactly as it was.
// comExtra: with the column an upgrade added.
QStringList retrato(bool comExtra = false)
{
    // Builds a snapshot that leaves out the keys. Each occurrence becomes one line of its other
    // columns joined by "|", with NULL shown as "~", in title order. Each tag link shows its tag,
    // the title of its occurrence and its date, or "sem ocorrência" plus the old key when that
    // occurrence is gone. Snapshots therefore match across a repair that changes only keys. The
    // titles must differ for the order to be stable.
    QStringList colunas;
    for (const char *c : {"ID_CLIENTE_SAC", "ST_USUARIO_USR", "DT_OCORRENCIA_OCO", "ID_TIPO_OCORRENCIA_TOCO",
                          "ST_TITULO_UOC", "ID_MODELO_MOD", "DT_RETORNO_OCO", "ST_TITULOCARTA_OCO", "FL_INATIVO_OCO",
                          "ST_EXTRA_OCO"})
        if (comExtra || qstrcmp(c, "ST_EXTRA_OCO") != 0)
            colunas << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(300)), '~')").arg(QLatin1String(c));
    for (const char *c : {"TX_TEXTO_UOC", "TX_CARTA_UOC"})
        colunas << QStringLiteral("COALESCE(%1, '~')").arg(QLatin1String(c));
    return ConsultaTeste::coluna(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(" || '|' || "))
                                 + QStringLiteral(" FROM OCORRENCIAS ORDER BY ST_TITULO_UOC"))
           + ConsultaTeste::coluna(QStringLiteral(
               "SELECT T.ID_TAG_TAG || ':' || COALESCE(O.ST_TITULO_UOC, 'sem ocorrência ' || T.ID_OCORRENCIA_OCO) "
               "|| ':' || COALESCE(CAST(T.DT_ENTRADA_TAO AS VARCHAR(10)), '~') FROM TAG_OCORRENCIAS T "
               "LEFT JOIN OCORRENCIAS O ON (O.ID_OCORRENCIA_OCO = T.ID_OCORRENCIA_OCO) ORDER BY 1"));
}

QStringList idsOcorrencias()
{
    // Ordering by title lets index i name the same occurrence before and after a repair.
    return ConsultaTeste::coluna(QStringLiteral("SELECT ID_OCORRENCIA_OCO FROM OCORRENCIAS ORDER BY ST_TITULO_UOC"));
}

} // namespace

TEST_F(Ocorrencias, TheRepairRewritesEveryOccurrenceWholeUnderANewKeyAndItsTagsFollow)
{
    TSacado s;
    QList<QPair<int, int>> passos;
    const auto anotar = [&](int posicao, int total) { passos.append({posicao, total}); };
    // The callback gets one call per position from 0 up to the row count, each with the total, so
    // an empty table gives only (0, 0).
    EXPECT_EQ(lista(s.corrigirOcorrencias(anotar)), "id_retorno=-1|alerta=");
    EXPECT_EQ(passos, (QList<QPair<int, int>>{{0, 0}}));

    // a column an upgrade added is carried too
    banco.exec(QStringLiteral("ALTER TABLE OCORRENCIAS ADD ST_EXTRA_OCO VARCHAR(20)"));
    const QString colunas = QStringLiteral("INSERT INTO OCORRENCIAS (ID_CLIENTE_SAC, ST_USUARIO_USR, DT_OCORRENCIA_OCO, "
                                           "ID_TIPO_OCORRENCIA_TOCO, ST_TITULO_UOC, TX_TEXTO_UOC, TX_CARTA_UOC, "
                                           "ID_MODELO_MOD, DT_RETORNO_OCO, ST_TITULOCARTA_OCO, FL_INATIVO_OCO, "
                                           "ST_EXTRA_OCO) VALUES ");
    // The rows mix awkward values: doubled apostrophes, CR LF from ASCII_CHAR, NULL and empty
    // strings, a 1899 return date and a NULL inactive flag. All of these must survive the copy.
    banco.exec(colunas + QStringLiteral("(") + ana
               + QStringLiteral(", 'João D''Ávila', '2024-03-14', 3, 'A: promessa d''pagamento à vista', "
                                "'Disse: ''pago amanhã''.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Ação {nome}', "
                                "'Prezada Sra. O''Hara, ç', 2, '2024-03-20', 'Carta d''aviso', 0, 'extra')"));
    banco.exec(colunas + QStringLiteral("(") + bia
               + QStringLiteral(", 'TESTE', NULL, 1, 'B: sem datas', NULL, NULL, NULL, NULL, NULL, 1, NULL)"));
    banco.exec(colunas + QStringLiteral("(") + bia
               + QStringLiteral(", NULL, '2024-01-02', 8, 'C: flag nulo', '', '', 0, '1899-12-30', '', NULL, '')"));
    banco.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (7, 'Promessa', 'Cobrança')"));
    banco.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (8, 'Acordo', 'Cobrança')"));
    // The three old keys, in title order, which the tag links below point at.
    const QStringList antigos = idsOcorrencias();
    ASSERT_EQ(antigos.size(), 3);
    for (const auto &[tag, indice, data] : {std::tuple{"7", 0, "'2024-03-15'"}, std::tuple{"8", 0, "NULL"},
                                           std::tuple{"7", 1, "'2024-02-01'"}})
        banco.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO, DT_ENTRADA_TAO) "
                                  "VALUES (%1, %2, %3)")
                       .arg(QLatin1String(tag), antigos.at(indice), QLatin1String(data)));
    // a tag whose occurrence is long gone stays as it is
    banco.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO) VALUES (8, 9999)"));
    const QStringList antes = retrato(true);
    // Seven lines: three occurrences plus four tag links, one of them orphaned.
    ASSERT_EQ(antes.size(), 7);
    // This confirms the CR LF reached the stored text before the repair runs.
    EXPECT_TRUE(antes.first().contains(QStringLiteral("'pago amanhã'.\r\nAção {nome}"))) << antes.first().toStdString();

    passos.clear();
    EXPECT_EQ(lista(s.corrigirOcorrencias(anotar)), "id_retorno=-1|alerta=");
    EXPECT_EQ(passos, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // The rows and their tags are unchanged apart from the keys, and every new key lies above the
    // largest old one.
    EXPECT_EQ(retrato(true), antes);
    const QStringList novos = idsOcorrencias();
    for (const QString &id : novos)
        EXPECT_GT(id.toInt(), antigos.last().toInt()) << id.toStdString();

    // A generator left behind the keys (a database put back from an old copy) would
    // hand out keys still in use: the repair moves it past them first.
    const int menor = valor(QStringLiteral("SELECT MIN(ID_OCORRENCIA_OCO) FROM OCORRENCIAS")).toInt();
    banco.exec(QStringLiteral("ALTER SEQUENCE GEN_OCORRENCIAS RESTART WITH %1").arg(menor - 1));
    // corrigirOcorrencias also runs without a progress callback.
    EXPECT_EQ(lista(s.corrigirOcorrencias()), "id_retorno=-1|alerta=");
    EXPECT_EQ(retrato(true), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("3"));
    // the occurrence editor's tagging by the generator finds the occurrence it has just made
    const QString nova = this->nova({{QStringLiteral("ST_TITULO_UOC"), QStringLiteral("D: depois")}});
    // GEN_ID with step 0 reads the generator without moving it. It equals the key just given to
    // nova, so the repair left the generator at the last key it assigned.
    EXPECT_EQ(valor(QStringLiteral("SELECT GEN_ID(GEN_OCORRENCIAS, 0) FROM RDB$DATABASE")), nova);
}

// A delete trigger raises an exception for the row titled B. The answer is error 1 with B's old
// key and the database message. A, handled first, already has a new key, while B and C keep
// theirs, so the run stops at B. B's copy and its tag's move are rolled back and the snapshot is
// unchanged.
TEST_F(Ocorrencias, ARepairThatFailsOnARowLeavesThatRowWholeUnderItsOldKey)
{
    for (const char *titulo : {"A", "B", "C"})
        nova({{QStringLiteral("ST_TITULO_UOC"), QLatin1String(titulo)}});
    const QStringList antigos = idsOcorrencias();
    banco.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (7, 'Promessa', 'Cobrança')"));
    for (const QString &id : antigos)
        banco.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO) VALUES (7, %1)").arg(id));
    const QStringList antes = retrato();
    // the old row of B cannot be removed: its copy and its tag's move are undone
    banco.exec(QStringLiteral("CREATE EXCEPTION E_OCORRENCIA_TRAVADA 'Ocorrência travada'"));
    banco.exec(QStringLiteral("CREATE TRIGGER OCORRENCIAS_TRAVA FOR OCORRENCIAS ACTIVE BEFORE DELETE POSITION 0 AS "
                              "BEGIN IF (OLD.ST_TITULO_UOC = 'B') THEN EXCEPTION E_OCORRENCIA_TRAVADA; END"));

    TSacado s;
    const QStringList r = s.corrigirOcorrencias();
    EXPECT_EQ(r.value(0), QStringLiteral("id_erro=1"));
    EXPECT_TRUE(r.value(1).startsWith(QStringLiteral("msg_erro=Erro ao corrigir a ocorrência ") + antigos.at(1)
                                      + QStringLiteral(": ")))
        << r.value(1).toStdString();
    EXPECT_TRUE(r.value(1).contains(QStringLiteral("Ocorrência travada"))) << r.value(1).toStdString();
    EXPECT_EQ(retrato(), antes);
    const QStringList depois = idsOcorrencias();
    EXPECT_NE(depois.at(0), antigos.at(0));
    EXPECT_EQ(depois.at(1), antigos.at(1));
    EXPECT_EQ(depois.at(2), antigos.at(2));

    // once the row can go, a second run finishes the work
    banco.exec(QStringLiteral("DROP TRIGGER OCORRENCIAS_TRAVA"));
    // Once the trigger is dropped, a second run moves the remaining rows, and no old key is left.
    EXPECT_EQ(lista(s.corrigirOcorrencias()), "id_retorno=-1|alerta=");
    EXPECT_EQ(retrato(), antes);
    for (const QString &id : idsOcorrencias())
        EXPECT_FALSE(antigos.contains(id)) << id.toStdString();
}
