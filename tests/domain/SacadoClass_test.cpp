/*
 * Exercises TSacado against a company database prepared by CobrancaFixture: saving and refusing
 * customers and groups, the picker's search and its pages, deactivation, listings by group or by a
 * list of selected ids, defaulter listings, the financial-status update, the static address
 * formatters and the column catalogue. The helpers gravar, novo, grupoNovo and buscar each take a
 * parameter set from the matching ...Gp call, fill it and run the call. lista flattens the answer
 * into "key=value|..." text for comparison. The selected-id list idsSelecionados is filled through
 * the static TSacado::adicionarIdSelecionado and is shared across calls, so TearDown frees it.
 * auditoria reads back the audit lines that each successful write adds, in order.
 */
#include "SacadoClass.h"

#include "KxUteis.h"
#include "SqlTexto.h"
#include "support/CobrancaFixture.h"
#include "support/ListasResultado.h"

#include <gtest/gtest.h>

namespace {

// A company database with a user holding the customer rights; today 15/03/2024.
class SacadoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        // The base set-up runs first, then rights 2 and 38 are granted to usuario; tests that need
        // a user without them build a bare TDadosSeguranca instead.
        usuario.setRight(2, true);
        usuario.setRight(38, true);
    }
    void TearDown() override
    {
        // The list is freed before the base tear-down because some tests leave ids in it on
        // purpose: a failing query and listarSacadosPorFiltro both keep it.
        TSacado::liberarListaIds(idsSelecionados);
        CobrancaFixture::TearDown();
    }

    // Saves a customer through gravarSacado; the columns not given stay empty.
    QStringList gravar(const QList<QPair<QString, QString>> &valores, bool atualizar = false)
    {
        TSacado s;
        // The parameter set comes from gravarSacadoGp bound to usuario. Both dates are set because
        // a save with either one blank is refused, as the refusal cases show.
        TKxParams p = s.gravarSacadoGp(&usuario);
        p.SetParam(QStringLiteral("DT_CADASTRO_SAC"), QStringLiteral("15/03/2024"));
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
        // With ISUPDATE set to "sim" the call edits the customer named by ID_SACADO_SAC instead of
        // inserting a new one.
        if (atualizar)
            p.SetParam(QStringLiteral("ISUPDATE"), QStringLiteral("sim"));
        // The caller's values are applied last, so they can overwrite the two dates; this is how
        // the refusal cases blank them.
        for (const auto &v : valores)
            p.SetParam(v.first, v.second);
        return s.gravarSacado(p);
    }

    // Saves a customer whose reference name equals its name. It then checks that the answered id
    // is the highest key in SACADO, and on a mismatch it prints the whole answer.
    QString novo(const QString &nome, const QList<QPair<QString, QString>> &outros = {})
    {
        QList<QPair<QString, QString>> valores = {{QStringLiteral("ST_NOME_SAC"), nome},
                                                  {QStringLiteral("ST_NOMEREF_SAC"), nome}};
        valores += outros;
        // A new customer's id is the answer.
        const QStringList r = gravar(valores);
        const QString id = resultado(r, QStringLiteral("id_retorno"));
        EXPECT_EQ(id, QString::number(ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC")))) << lista(r);
        return id;
    }

    // The text holds an optional dotted code and a name. An UPDATE of "0" with an empty ID_GRUPO
    // creates a group, while a rename passes the group's id.
    QStringList grupoNovo(const QString &texto, const QString &update = QStringLiteral("0"),
                          const QString &id = QString())
    {
        TSacado s;
        TKxParams p = s.gravarGrupoGp(&usuario);
        p.SetParam(QStringLiteral("ST_VALOR_GRP"), texto);
        p.SetParam(QStringLiteral("UPDATE"), update);
        p.SetParam(QStringLiteral("ID_GRUPO"), id);
        return s.gravarGrupo(p);
    }

    // The names found by the picker's search (upper case, wrapped in '%').
    QStringList buscar(const QString &texto, bool comInativos = false, const QString &grupo = QString())
    {
        TSacado s;
        // Digits-only text is also searched as a number, which is how a typed id or the digits of
        // a CPF find their customer.
        const bool numero = KxUteis::IsDigitsText(texto);
        // Uses mode 0, 100 rows per page and page 0. The fourth argument is 1 only when a group
        // code is given. Upper-casing the pattern lets "silva" find "Maria da Silva".
        s.buscarSacados(0, 100, 0, grupo.isEmpty() ? 0 : 1, QLatin1Char('%') + texto.toUpper() + QLatin1Char('%'),
                        numero, grupo, comInativos);
        return linhas(s, "ST_NOME_SAC");
    }
};

TEST_F(SacadoTest, ACustomerIsStoredWithDigitsOfItsCpfAndFoundByNameCodeAndGroup)
{
    // A successful save answers id_retorno=-1 with an empty alerta, not the new group's id, so the
    // id is read from the table instead.
    ASSERT_EQ(lista(grupoNovo(QStringLiteral("1 Escolas"))), "id_retorno=-1|alerta=");
    ASSERT_EQ(lista(grupoNovo(QStringLiteral("1.2 Particulares"))), "id_retorno=-1|alerta=");
    const QString idGrupo = valor(QStringLiteral("SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE WHERE ST_HIERARQUIA_GRP='1.2'"));
    // The CPF is passed with dots and a dash; the next checks show that only its eleven digits are
    // stored.
    const QString id = novo(QStringLiteral("Maria da Silva"),
                            {{QStringLiteral("ST_CGC_SAC"), QStringLiteral("111.444.777-35")},
                             {QStringLiteral("ST_SINCRO_SAC"), QStringLiteral("C-77")},
                             {QStringLiteral("ID_GRUPO_GRP"), idGrupo}});
    // A second customer is saved so that each search below must also leave someone out.
    novo(QStringLiteral("Outro Cliente"));

    EXPECT_EQ(valor(QStringLiteral("SELECT ST_CGC_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id), QStringLiteral("11144477735"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_CADASTRO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id), QStringLiteral("15/03/2024"));
    // The searches go in turn by lower-case name part, by the C-77 identifier, by id digits and by
    // CPF digits, and each finds only Maria.
    EXPECT_EQ(buscar(QStringLiteral("silva")), QStringList{QStringLiteral("Maria da Silva")});
    EXPECT_EQ(buscar(QStringLiteral("c-77")), QStringList{QStringLiteral("Maria da Silva")});
    EXPECT_EQ(buscar(id), QStringList{QStringLiteral("Maria da Silva")});
    EXPECT_EQ(buscar(QStringLiteral("11144477735")), QStringList{QStringLiteral("Maria da Silva")});
    // The group and every group below it.
    EXPECT_EQ(buscar(QString(), false, QStringLiteral("1")), QStringList{QStringLiteral("Maria da Silva")});
    EXPECT_EQ(buscar(QString(), false, QStringLiteral("1.2")), QStringList{QStringLiteral("Maria da Silva")});
    // No group has code 2, so the search is empty even though no text is given.
    EXPECT_TRUE(buscar(QString(), false, QStringLiteral("2")).isEmpty());
    // The list mode filters by group too.
    TSacado s;
    // List mode 1 applies the same group filter as the picker; Outro Cliente, who has no group,
    // stays out.
    s.buscarSacados(1, 100, 0, 1, QString(), false, QStringLiteral("1"), false);
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Maria da Silva")});
    // One column searched: the picker's condition names the pattern too.
    s.AddFilter(QStringLiteral("(upper(ST_NOMEREF_SAC) like :Sacado)"));
    // Mode 5 with an added filter whose :Sacado is bound to the pattern passed here: only the
    // reference name containing OUTRO matches.
    s.buscarSacados(5, 100, 0, 0, QStringLiteral("%OUTRO%"), false, QString(), false);
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Outro Cliente")});

    // The group lines show the name without its code and give the code as the id. A customer saved
    // without ST_SINCRO_SAC gets an empty Identificador.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Novo grupo de clientes criado: \"Escolas\" id: \"1\" ."),
                                        QStringLiteral("Novo grupo de clientes criado: \"Particulares\" id: \"1.2\" ."),
                                        QStringLiteral("Novo cliente. Nome: Maria da Silva Identificador: C-77"),
                                        QStringLiteral("Novo cliente. Nome: Outro Cliente Identificador: ")}));
}

TEST_F(SacadoTest, UpdateKeepsGroupStatusAndRegistrationAndReactivates)
{
    // The customer starts with status -1. The next statement writes both dates straight into the
    // table, bypassing gravar.
    const QString id = novo(QStringLiteral("Ana"), {{QStringLiteral("FL_STATUS_SAC"), QStringLiteral("-1")}});
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='01/01/2024', DT_CADASTRO_SAC='01/01/2020' "
                              "WHERE ID_SACADO_SAC=") + id);
    const QString deativacao = QStringLiteral("SELECT DT_DESATIVACAO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id;

    // Any value but 1 leaves the deactivation alone.
    EXPECT_EQ(lista(gravar({{QStringLiteral("ID_SACADO_SAC"), id}, {QStringLiteral("ST_NOME_SAC"), QStringLiteral("Ana B")},
                            {QStringLiteral("ST_CGC_SAC"), QStringLiteral("11.222.333/0001-81")},
                            {QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("2")}},
                           true)),
              "id_retorno=-1|alerta=");
    // A deactivation value of "2" left the stored date untouched.
    EXPECT_EQ(valor(deativacao), QStringLiteral("01/01/2024"));
    // The edit changed the name and stored the CNPJ as its fourteen digits. It kept status -1 and
    // the old registration even though gravar passes a new one. Concatenation renders the date as
    // year-month-day.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC || '|' || ST_CGC_SAC || '|' || FL_STATUS_SAC || '|' || "
                                   "DT_CADASTRO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id),
              QStringLiteral("Ana B|11222333000181|-1|2020-01-01"));

    // A value of "1" clears the deactivation date, which reactivates the customer.
    EXPECT_EQ(lista(gravar({{QStringLiteral("ID_SACADO_SAC"), id}, {QStringLiteral("ST_NOME_SAC"), QStringLiteral("Ana B")},
                            {QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("1")}},
                           true)),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(valor(deativacao), QString());
    // An edit writes its own audit line. The Identificador is empty because no ST_SINCRO_SAC was
    // given.
    EXPECT_EQ(auditoria().last(), QStringLiteral("Alteracao de cadastro de cliente. Nome: Ana B Identificador: "));
}

TEST_F(SacadoTest, RefusalsWriteNothing)
{
    // Each case has a name printed on failure, the values it overrides, whether it is an edit, and
    // the full expected answer.
    struct Caso
    {
        const char *nome;
        QList<QPair<QString, QString>> valores;
        bool atualizar;
        const char *esperado;
    };
    // Bruno is the only stored customer, so the final count shows that none of the refused saves
    // wrote a row.
    const QString id = novo(QStringLiteral("Bruno"));
    const QList<Caso> casos = {
        {"no registration date", {{QStringLiteral("DT_CADASTRO_SAC"), QString()}}, false,
         "id_erro=4|msg_erro=Erro ao cadastrar cliente. Entre em contato com o suporte."},
        {"no change date", {{QStringLiteral("DT_ALTERACAO_SINCRO"), QString()}}, false,
         "id_erro=4|msg_erro=Erro ao cadastrar cliente. Entre em contato com o suporte."},
        {"name too long", {{QStringLiteral("ST_NOME_SAC"), QString(81, QLatin1Char('x'))}}, false,
         "id_erro=4|msg_erro=Erro ao cadastrar cliente. Entre em contato com o suporte."},
        {"update without change date",
         {{QStringLiteral("ID_SACADO_SAC"), id}, {QStringLiteral("DT_ALTERACAO_SINCRO"), QString()}}, true,
         "id_erro=4|msg_erro=Erro ao editar cliente. Entre em contato com o suporte."},
        // A key that would widen the update to every customer.
        {"update of a key with SQL",
         {{QStringLiteral("ID_SACADO_SAC"), QStringLiteral("0 OR 1=1")}, {QStringLiteral("ST_NOME_SAC"), QStringLiteral("X")}},
         true, "id_erro=4|msg_erro=Erro ao editar cliente. Entre em contato com o suporte."},
    };
    for (const Caso &caso : casos) {
        // Each case starts from the name "Novo", and its own values come after so they can replace
        // it. An 81-character name is among the refusals.
        QList<QPair<QString, QString>> valores = {{QStringLiteral("ST_NOME_SAC"), QStringLiteral("Novo")}};
        valores += caso.valores;
        EXPECT_EQ(lista(gravar(valores, caso.atualizar)), caso.esperado) << caso.nome;
    }
    // The key "0 OR 1=1" would have renamed every row, yet only Bruno remains.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO")), QStringList{QStringLiteral("Bruno")});

    // A TDadosSeguranca with no rights granted gets "Acesso Negado." from both the save and the
    // deactivation, even with only a name or nothing at all set.
    TDadosSeguranca semDireito;
    TSacado s;
    TKxParams p = s.gravarSacadoGp(&semDireito);
    p.SetParam(QStringLiteral("ST_NOME_SAC"), QStringLiteral("X"));
    EXPECT_EQ(lista(s.gravarSacado(p)), "id_erro=1|msg_erro=Acesso Negado.");
    TKxParams d = s.desativarSacadoGp(&semDireito);
    EXPECT_EQ(lista(s.desativarSacado(d)), "id_erro=1|msg_erro=Acesso Negado.");
}

TEST_F(SacadoTest, ACustomerInactiveSinceYesterdayIsNotActiveToday)
{
    const QString id = novo(QStringLiteral("Carla"));
    novo(QStringLiteral("Carlos"));
    TSacado s;
    TKxParams p = s.desativarSacadoGp(&usuario);
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), id);
    p.SetParam(QStringLiteral("ST_NOME_SAC"), QStringLiteral("Carla"));
    // The deactivation is dated the day before the fixture's today.
    p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("14/03/2024"));
    EXPECT_EQ(lista(s.desativarSacado(p)), "id_retorno=-1|alerta=");
    EXPECT_EQ(auditoria().last(), QStringLiteral("Cliente: \"Carla\", id: ") + id + QStringLiteral(" desativado em:14/03/2024"));

    // The default search hides Carla. Passing true brings in inactive customers, and the two names
    // come back in name order.
    EXPECT_EQ(buscar(QStringLiteral("carl")), QStringList{QStringLiteral("Carlos")});
    EXPECT_EQ(buscar(QStringLiteral("carl"), true), (QStringList{QStringLiteral("Carla"), QStringLiteral("Carlos")}));
    // Deactivated today: still active today.
    p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("15/03/2024"));
    // A deactivation dated today still counts as active today, so both names are found again.
    s.desativarSacado(p);
    EXPECT_EQ(buscar(QStringLiteral("carl")).size(), 2);

    // A day that does not exist in February is refused with error 1.
    p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("31/02/2024"));
    EXPECT_EQ(lista(s.desativarSacado(p)), "id_erro=1|msg_erro=Erro ao desativar cliente. Entre em contato com o suporte.");
    p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), QStringLiteral("14/03/2024"));
    // A key carrying extra SQL is refused too. The count below stays at 2: had either refused call
    // written its earlier date, Carla would have dropped out.
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), QStringLiteral("1 OR 1=1"));
    EXPECT_EQ(lista(s.desativarSacado(p)), "id_erro=1|msg_erro=Erro ao desativar cliente. Entre em contato com o suporte.");
    EXPECT_EQ(buscar(QStringLiteral("carl")).size(), 2);
}

TEST_F(SacadoTest, PagesOfTheSearch)
{
    // Seven rows are inserted straight into the table, so no audit lines or helper checks are
    // involved.
    for (int i = 1; i <= 7; ++i)
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Cliente %1')").arg(i));
    // The page size is 3 and page numbers start at 0. Seven rows give pages of 3, 3 and 1, and
    // page 3 is empty. Modes 0 and 1 must page alike.
    const auto pagina = [](int modo, int numero) {
        TSacado s;
        s.buscarSacados(modo, 3, numero, 0, QStringLiteral("%CLIENTE%"), false, QString(), false);
        return linhas(s, "ST_NOME_SAC");
    };
    for (int modo : {0, 1}) {
        EXPECT_EQ(pagina(modo, 0), (QStringList{"Cliente 1", "Cliente 2", "Cliente 3"})) << modo;
        EXPECT_EQ(pagina(modo, 1), (QStringList{"Cliente 4", "Cliente 5", "Cliente 6"})) << modo;
        EXPECT_EQ(pagina(modo, 2), (QStringList{"Cliente 7"})) << modo;
        EXPECT_TRUE(pagina(modo, 3).isEmpty()) << modo;
    }
    TSacado s;
    // listarIdsSacados has no page size here and returns all seven rows.
    s.listarIdsSacados(s.listarIdsSacadosGp(&usuario));
    EXPECT_EQ(s.RecordCount(), 7);
}

TEST_F(SacadoTest, TypedTextIsStoredAndFoundExactly)
{
    // The names include an apostrophe, a percent sign, an underscore, accented letters,
    // typographic quotes, a dash, an ellipsis and a euro sign.
    const QStringList nomes = {
        QStringLiteral("Joana D'Arc"), QStringLiteral("Desconto 50% à vista"), QStringLiteral("sem_espaço"),
        QStringLiteral("Ação “Ótima” – São João… €"), QStringLiteral("acento´agudo \"aspas\""),
    };
    for (const QString &nome : nomes) {
        // The same text goes into the address and the remark, so all three columns are checked for
        // exact storage.
        const QString id = novo(nome, {{QStringLiteral("ST_ENDERECO_SAC"), nome}, {QStringLiteral("TX_OBSERVACAO_SAC"), nome}});
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id), nome);
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_ENDERECO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id), nome);
        EXPECT_EQ(valor(QStringLiteral("SELECT TX_OBSERVACAO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + id), nome);
        // The check is contains rather than equality, so another name that matches the same
        // pattern does not fail it.
        EXPECT_TRUE(buscar(nome).contains(nome)) << nome.toStdString();
        // The first six characters are lower-cased and then upper-cased again by buscar. This
        // checks that case folding works on accented letters such as those in "Ação".
        EXPECT_TRUE(buscar(nome.left(6).toLower()).contains(nome)) << nome.toStdString();
    }
    // Groups too, and the name the listing by group is given.
    const QString grupo = QStringLiteral("Pais d'Água 50%_“A”");
    // The leading "3 " is the group code, so the stored name is the text without it.
    EXPECT_EQ(lista(grupoNovo(QStringLiteral("3 ") + grupo)), "id_retorno=-1|alerta=");
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_GRP FROM GRUPO_CLIENTE")), grupo);
    // Joana is assigned to the group in raw SQL, which is why the apostrophe is doubled.
    banco.exec(QStringLiteral("UPDATE SACADO SET ID_GRUPO_GRP=(SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE) "
                              "WHERE ST_NOME_SAC='Joana D''Arc'"));
    TSacado s;
    // listarSacadosPorGrupo takes the group's name, not its code.
    s.listarSacadosPorGrupo(grupo, QString());
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Joana D'Arc")});
}

TEST_F(SacadoTest, SearchTextNeverChangesTheStatement)
{
    novo(QStringLiteral("Alfa"));
    novo(QStringLiteral("Beta"));
    // The texts try to close the quote, end the statement, reuse the :Sacado placeholder and
    // append an ORDER BY.
    for (const QString &texto : {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DELETE FROM SACADO; --"),
                                 QStringLiteral(":Sacado"), QStringLiteral("' ORDER BY 1 --")}) {
        EXPECT_TRUE(buscar(texto).isEmpty()) << texto.toStdString();
        // The same text is also given as the group code, with inactive customers included.
        EXPECT_TRUE(buscar(texto, true, texto).isEmpty()) << texto.toStdString();
        TSacado s;
        s.listarSacadosPorGrupo(texto, texto);
        EXPECT_TRUE(s.Eof()) << texto.toStdString();
        // List mode with the text as both pattern and group must come back empty as well.
        s.buscarSacados(1, 10, 0, 1, texto, false, texto, true);
        EXPECT_TRUE(s.Eof()) << texto.toStdString();
    }
    // Both customers remain, so the DELETE text was never run.
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM SACADO")), QStringList{QStringLiteral("2")});

    // Keys and order texts that could end the statement are refused.
    TSacado s;
    TKxParams p = s.lerSacadoGp(&usuario);
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), QStringLiteral("1 OR 1=1"));
    // A non-numeric key is answered with error 1 and nothing is read.
    EXPECT_EQ(lista(s.lerSacado(p)), "id_erro=1|msg_erro=Erro ao buscar sacado.");
    // An order text holding a second statement throws KxError instead of answering an error.
    EXPECT_THROW(s.listarSacadosComStatus(QStringLiteral("1; DELETE FROM SACADO")), KxError);
    TSacado::adicionarIdSelecionado(1);
    // An entry that is not a number is appended beside the valid id 1, giving the list two
    // entries.
    idsSelecionados.append({QStringLiteral("1) OR (1=1")});
    EXPECT_THROW(s.listarSacadosSelecionados(QStringLiteral("1")), KxError);
    EXPECT_EQ(idsSelecionados.size(), 2); // a failing query leaves the list
}

TEST_F(SacadoTest, GroupsHaveCodesOrderingKeysAndThreeLevels)
{
    struct Caso
    {
        // The fields are the typed text, the answer, the stored name (indented four spaces per
        // level below the first), the dotted code and the ordering key with each level padded to
        // three digits. For example, "1.10.3" gives "001.010.003".
        QString texto;
        const char *resultado;
        const char *nome, *codigo, *chave;
    };
    // "Nova" has no code, so it takes the next free top-level code: 13, after 12. "12Doze" shows
    // that the code needs no space before the name.
    const QList<Caso> casos = {
        {QStringLiteral("Escola"), "id_retorno=-1|alerta=", "Escola", "1", "001.000.000"},
        {QStringLiteral("1.10 Turma"), "id_retorno=-1|alerta=", "    Turma", "1.10", "001.010.000"},
        {QStringLiteral("1.10.3 Sala A"), "id_retorno=-1|alerta=", "        Sala A", "1.10.3", "001.010.003"},
        {QStringLiteral("12Doze"), "id_retorno=-1|alerta=", "Doze", "12", "012.000.000"},
        {QStringLiteral("Nova"), "id_retorno=-1|alerta=", "Nova", "13", "013.000.000"},
        {QStringLiteral("1.10.3.1 Fundo"),
         "id_erro=4|msg_erro=Não é permitido cadastrar grupos com mais de 3 niveis. Grupo ''1.10.3.1 Fundo'' com mais de 3 niveis.",
         nullptr, nullptr, nullptr},
        {QStringLiteral("7 "), "id_erro=3|msg_erro=Formato inválido.", nullptr, nullptr, nullptr},
        {QStringLiteral("2.1"), "id_erro=3|msg_erro=Formato inválido.", nullptr, nullptr, nullptr},
        {QStringLiteral("   "), "id_erro=1|msg_erro=Formato inválido.", nullptr, nullptr, nullptr},
    };
    // Refused texts include a fourth level (error 4), a code with no name (error 3) and a blank
    // text (error 1).
    for (const Caso &caso : casos) {
        EXPECT_EQ(lista(grupoNovo(caso.texto)), caso.resultado) << caso.texto.toStdString();
        if (!caso.nome)
            continue;
        // SqlTexto::literal quotes the code, because codes such as 1.10 are text.
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_GRP || '|' || ST_ORDENACAO_GRP FROM GRUPO_CLIENTE "
                                       "WHERE ST_HIERARQUIA_GRP=")
                        + SqlTexto::literal(QLatin1String(caso.codigo))),
                  QLatin1String(caso.nome) + QLatin1Char('|') + QLatin1String(caso.chave));
    }
    // Only the five accepted groups were stored.
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM GRUPO_CLIENTE")), QStringList{QStringLiteral("5")});

    TSacado s;
    // The names come back in the order of their ordering keys, with the indentation kept.
    s.listarNomesGrupos();
    EXPECT_EQ(linhas(s, "ST_NOME_GRP"),
              (QStringList{"Escola", "    Turma", "        Sala A", "Doze", "Nova"}));

    // A rename keeps the id and writes the new code and key.
    const QString id = valor(QStringLiteral("SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE WHERE ST_HIERARQUIA_GRP='13'"));
    // The id is passed wrapped in single quotes. The renamed group moves from the top-level code
    // 13 to 1.2, which indents its name by one level.
    EXPECT_EQ(lista(grupoNovo(QStringLiteral("1.2 Renomeada"), QString(), QLatin1Char('\'') + id + QLatin1Char('\''))),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_GRP || '|' || ST_HIERARQUIA_GRP FROM GRUPO_CLIENTE "
                                   "WHERE ID_GRUPO_GRP=") + id),
              QStringLiteral("    Renomeada|1.2"));
    // An id carrying extra SQL throws KxError instead of renaming every group.
    EXPECT_THROW(grupoNovo(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1 OR 1=1")), KxError);
}

TEST_F(SacadoTest, ListingByGroupKeepsOtherGroupsOut)
{
    // grupo creates a group whose name is "Grupo " followed by the code, as the last listing
    // shows.
    const int escola = grupo(QStringLiteral("1"));
    const int outro = grupo(QStringLiteral("2"));
    const int a = sacado(QStringLiteral("Aluno"), escola);
    const int b = sacado(QStringLiteral("Bento"), outro);
    sacado(QStringLiteral("Solto"));
    TSacado s;
    // The pattern "%" matches every customer of Grupo 1; Bento and Solto stay out.
    s.listarSacadosPorGrupo(QStringLiteral("Grupo 1"), QStringLiteral("%"));
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Aluno")});
    // The id of a customer of another group matches, but the group still holds.
    s.listarSacadosPorGrupo(QStringLiteral("Grupo 1"), QString::number(b));
    EXPECT_TRUE(s.Eof());
    s.listarSacadosPorGrupo(QStringLiteral("Grupo 1"), QString::number(a));
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Aluno")});
    // This name lists only customers without a group.
    s.listarSacadosPorGrupo(QStringLiteral("Apenas desagrupados"), QString());
    EXPECT_EQ(linhas(s, "ST_NOME_SAC"), QStringList{QStringLiteral("Solto")});
    // An empty group name lists every customer. Ordered by group name, the ungrouped customer
    // comes first.
    s.listarSacadosPorGrupo(QString(), QString());
    EXPECT_EQ(linhas(s, "ST_NOME_GRP"), (QStringList{QString(), "Grupo 1", "Grupo 2"}));
}

TEST_F(SacadoTest, SelectedIdsRestrictListingsInChunks)
{
    QStringList esperados;
    // Seven-digit ids: two hundred of them take more than one IN chunk.
    banco.exec(QStringLiteral("ALTER SEQUENCE GEN_ID_SACADO RESTART WITH 1000000"));
    for (int i = 0; i < 400; ++i)
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('S%1')").arg(i, 3, 10, QLatin1Char('0')));
    const QStringList todos = coluna(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO ORDER BY ID_SACADO_SAC"));
    // Every other id.
    for (int i = 0; i < todos.size(); i += 2) {
        TSacado::adicionarIdSelecionado(todos.at(i).toInt());
        esperados << todos.at(i);
    }
    // This asserts that SqlInList joins several chunks with " or " for this list, so the test
    // really covers the split.
    ASSERT_TRUE(KxUteis::SqlInList(idsSelecionados, QStringLiteral("X")).contains(QLatin1String(" or ")));

    TSacado s;
    // The filter drops S000, which holds the first selected id.
    s.AddFilter(QStringLiteral("ST_NOME_SAC <> 'S000'"));
    // Mode 0 applies both the filter and the selection, giving the 200 selected ids minus the
    // first.
    ASSERT_TRUE(s.listarSacadosPorFiltro(0));
    EXPECT_EQ(linhas(s, "ID_SACADO_SAC"), esperados.mid(1));
    EXPECT_EQ(idsSelecionados.size(), 200); // left to the caller
    // The status listing keeps the same filter and selection: 199 rows, and the first has no
    // ST_STATUS_ST.
    s.listarSacadosComStatus(QStringLiteral("ST_NOME_SAC desc"));
    EXPECT_EQ(s.AsString(QStringLiteral("ST_STATUS_ST")), QString());
    EXPECT_EQ(s.RecordCount(), 199);
    s.ClearFilter();

    // Listing the selection returns all 200 ids in id order and empties the shared list.
    ASSERT_TRUE(s.listarSacadosSelecionados(QStringLiteral("ID_SACADO_SAC")));
    EXPECT_EQ(linhas(s, "ID_SACADO_SAC"), esperados);
    EXPECT_TRUE(idsSelecionados.isEmpty());
    // Without a selection every customer, and the list stays empty.
    s.listarSacadosSelecionados(QStringLiteral("ID_SACADO_SAC"));
    EXPECT_EQ(s.RecordCount(), 400);
    // Mode 1 with no filter and an empty selection starts at S000.
    s.listarSacadosPorFiltro(1);
    EXPECT_EQ(s.AsString(QStringLiteral("ST_NOME_SAC")), QStringLiteral("S000"));
}

TEST_F(SacadoTest, NewestCustomerWithTheCompany)
{
    novo(QStringLiteral("Primeiro"));
    novo(QStringLiteral("Segundo"));
    TSacado s;
    // An id of 0 loads the newest customer together with the company row, which supplies
    // ST_NOME_EMP.
    ASSERT_TRUE(s.carregarSacadoEmpresa(0));
    EXPECT_EQ(s.AsString(QStringLiteral("ST_NOME_SAC")), QStringLiteral("Segundo"));
    EXPECT_EQ(s.AsString(QStringLiteral("ST_NOME_EMP")), QStringLiteral("Empresa"));
    // novo saves in sequence, so the first customer's id is one below the latest.
    const int primeiro = ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC")) - 1;
    s.carregarSacadoEmpresa(primeiro);
    EXPECT_EQ(s.AsString(QStringLiteral("ST_NOME_SAC")), QStringLiteral("Primeiro"));
}

TEST_F(SacadoTest, DefaultersSummedOrByCharge)
{
    const int conta = CobrancaFixture::conta();
    const int ana = sacado(QStringLiteral("Ana"));
    const int bia = sacado(QStringLiteral("Bia"));
    const int ex = sacado(QStringLiteral("Ex"));
    // Ex's deactivation is written in raw SQL in month-first form, the day before the fixture's
    // today. Ex's 70 therefore never appears.
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='03/14/2024' WHERE ID_SACADO_SAC=%1").arg(ex));
    const int a1 = cobranca(ana, conta, 0, QStringLiteral("01/10/2024"), QStringLiteral("10"));
    const int a2 = cobranca(ana, conta, 0, QStringLiteral("04/10/2024"), QStringLiteral("15.5"));
    // The charge created with 1 as the third argument is left out. This is why Ana's sum is 10 +
    // 15.5 = 25.5, not 124.5.
    cobranca(ana, conta, 1, QStringLiteral("01/10/2024"), QStringLiteral("99"));
    cobranca(bia, conta, 0, QStringLiteral("02/10/2024"), QStringLiteral("40"));
    cobranca(ex, conta, 0, QStringLiteral("02/10/2024"), QStringLiteral("70"));

    // Joins the answer and the chosen column into one string, so a failure shows both.
    const auto listar = [&](const QList<QPair<QString, QString>> &valores, const char *coluna) {
        TSacado s;
        TKxParams p = s.listarInadimplentesGp(&usuario);
        p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
        for (const auto &v : valores)
            p.SetParam(v.first, v.second);
        const std::string r = lista(s.listarInadimplentes(p));
        return r + " " + linhas(s, coluna).join(QLatin1Char(',')).toStdString();
    };
    EXPECT_EQ(listar({}, "ST_NOME_SAC"), "id_retorno=-1|alerta= Ana,Bia");
    // Values are shown with a decimal comma, so "25,5,40" reads as Ana's 25,5 and then Bia's 40.
    EXPECT_EQ(listar({}, "SOMA"), "id_retorno=-1|alerta= 25,5,40");
    // With ORDER 2, QUANTIDADE gives Bia's single charge before Ana's two.
    EXPECT_EQ(listar({{QStringLiteral("ORDER"), QStringLiteral("2")}}, "QUANTIDADE"), "id_retorno=-1|alerta= 1,2");
    EXPECT_EQ(listar({{QStringLiteral("ORDER"), QStringLiteral("7")}}, "SOMA"), "id_retorno=-1|alerta= 25,5,40");
    // ORDER 7 lists the sums smallest first and ORDER 8 largest first.
    EXPECT_EQ(listar({{QStringLiteral("ORDER"), QStringLiteral("8")}}, "SOMA"), "id_retorno=-1|alerta= 40,25,5");
    EXPECT_EQ(listar({{QStringLiteral("ORDER"), QStringLiteral("4")}, {QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("01/03/2024")}},
                     "ST_NOME_SAC"),
              "id_retorno=-1|alerta= Bia,Ana");
    // ID_SACADO_SAC limits the listing to Ana's sum.
    EXPECT_EQ(listar({{QStringLiteral("ID_SACADO_SAC"), QString::number(ana)}, {QStringLiteral("ORDER"), QStringLiteral("1")}}, "SOMA"),
              "id_retorno=-1|alerta= 25,5");
    // With INAD set, each charge is a row; ORDER 6 puts a2 before a1.
    EXPECT_EQ(listar({{QStringLiteral("ID_SACADO_SAC"), QString::number(ana)}, {QStringLiteral("INAD"), QStringLiteral("sim")},
                      {QStringLiteral("ORDER"), QStringLiteral("6")}},
                     "ID_RECEBIMENTO_RECB"),
              "id_retorno=-1|alerta= " + QStringLiteral("%1,%2").arg(a2).arg(a1).toStdString());
    // This combination of INAD and a due-date limit lists only a1.
    EXPECT_EQ(listar({{QStringLiteral("INAD"), QStringLiteral("1")}, {QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("01/02/2024")}},
                     "ID_RECEBIMENTO_RECB"),
              "id_retorno=-1|alerta= " + QString::number(a1).toStdString());
    // A date with month 31 is answered with error 1. The message keeps a trailing space.
    EXPECT_EQ(listar({{QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("31/31/2024")}}, "SOMA"),
              "id_erro=1|msg_erro=Erro ao carregar sacados. ");

    TDadosSeguranca semDireito;
    TSacado s;
    TKxParams p = s.listarInadimplentesGp(&semDireito);
    // This message spells "negado" in lower case, unlike the save's "Negado".
    EXPECT_EQ(lista(s.listarInadimplentes(p)), "id_erro=1|msg_erro=Acesso negado.");
    // A new company's database lacks the columns of the financial status.
    EXPECT_THROW(s.alterarStatusFinanceiro(1, -1, QDate(2024, 3, 1)), KxError);
}

TEST_F(SacadoTest, FinancialStatusTouchesOnlyChargesLateByTheBusinessDays)
{
    // The columns an older database carries.
    banco.exec(QStringLiteral("ALTER TABLE RECEBIMENTO ADD ID_UNIDADE_UNI INTEGER"));
    // Without these two columns, alterarStatusFinanceiro throws, as the previous test shows.
    banco.exec(QStringLiteral("ALTER TABLE RECEBIMENTO ADD FL_STATUSFIN_RECB INTEGER"));
    const int id = sacado(QStringLiteral("Ana"));
    const int cb = conta();
    // Every charge is placed in unit 7, which is the unit the update is asked for.
    const QStringList unidade = {QStringLiteral("ID_UNIDADE_UNI=7")};
    // Friday, Saturday, Sunday, Monday 12/08/2024; Friday 15/11/2024 is a national holiday.
    const QList<int> cobrancas = {cobranca(id, cb, 0, QStringLiteral("08/09/2024"), QStringLiteral("10"), unidade),
                                  cobranca(id, cb, 0, QStringLiteral("08/10/2024"), QStringLiteral("10"), unidade),
                                  cobranca(id, cb, 4, QStringLiteral("08/11/2024"), QStringLiteral("10"), unidade),
                                  cobranca(id, cb, 0, QStringLiteral("08/12/2024"), QStringLiteral("10"), unidade),
                                  cobranca(id, cb, 0, QStringLiteral("11/15/2024"), QStringLiteral("10"), unidade),
                                  cobranca(id, cb, 1, QStringLiteral("08/09/2024"), QStringLiteral("10"), unidade)};
    struct Caso
    {
        QDate referencia;
        const char *marcadas;
    };
    // The worked cases show a due date on a weekend or a holiday moving to the next business day,
    // and a charge being marked once the reference is after that day. Friday's charge is marked on
    // Monday. The weekend and Monday charges are marked on Tuesday, the one created with 4
    // included. The holiday charge is marked on the following Tuesday, not Monday. The charge
    // created with 1 is never marked.
    for (const Caso &c : {Caso{QDate(2024, 8, 12), "1,0,0,0,0,0"}, Caso{QDate(2024, 8, 13), "1,1,1,1,0,0"},
                          Caso{QDate(2024, 11, 18), "1,1,1,1,0,0"}, Caso{QDate(2024, 11, 19), "1,1,1,1,1,0"}}) {
        // Every flag is reset before each case, so each reference is judged on its own.
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUSFIN_RECB=0"));
        TSacado s;
        EXPECT_TRUE(s.alterarStatusFinanceiro(7, 1, c.referencia));
        QStringList marcadas;
        for (int r : cobrancas)
            marcadas << valor(QStringLiteral("SELECT FL_STATUSFIN_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(r));
        EXPECT_EQ(marcadas.join(QLatin1Char(',')).toStdString(), c.marcadas) << c.referencia.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(SacadoTest, CustomerOfAnAgreement)
{
    const int id = sacado(QStringLiteral("Dora"));
    // The agreement is inserted directly, tying agreement 5 to Dora.
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (5, %1)").arg(id));
    TSacado s;
    TKxParams p = s.sacadoDoAcordoGp(&usuario);
    p.SetParam(QStringLiteral("ID_ACORDO_ACO"), QStringLiteral("5"));
    EXPECT_EQ(lista(s.sacadoDoAcordo(p)), "id_retorno=-1|alerta=");
    // On success the object stays positioned on the customer's row.
    EXPECT_EQ(s.AsInteger(QStringLiteral("ID_SACADO_SAC")), id);
    // A non-numeric agreement id answers "Erro ao buscar sacado.".
    p.SetParam(QStringLiteral("ID_ACORDO_ACO"), QStringLiteral("x"));
    EXPECT_EQ(lista(s.sacadoDoAcordo(p)), "id_erro=1|msg_erro=Erro ao buscar sacado.");
}

TEST(SacadoTexto, AddressAndCityFormatting)
{
    struct Caso
    {
        const char *rua, *numero, *complemento, *esperado;
    };
    // Parts are trimmed. A comma appears only between a street and a number, and a space comes
    // before the complement. With all three empty the result is empty.
    for (const Caso &c : {Caso{"Rua A", "10", "Casa 2", "Rua A, 10 Casa 2"}, Caso{"Rua A", "", "Casa 2", "Rua A Casa 2"},
                          Caso{" Rua A ", " 10 ", "", "Rua A, 10"}, Caso{"", "10", "Casa 2", "10 Casa 2"},
                          Caso{"", "", " Casa 2", "Casa 2"}, Caso{"", "", "", ""}})
        EXPECT_EQ(TSacado::formatarEndereco(QLatin1String(c.rua), QLatin1String(c.numero), QLatin1String(c.complemento)),
                  QLatin1String(c.esperado));
    // The city and the state are joined by a dash only when both are present; the city is trimmed.
    EXPECT_EQ(TSacado::formatarCidadeEstado(QString(), QStringLiteral("SP")), QStringLiteral("SP"));
    EXPECT_EQ(TSacado::formatarCidadeEstado(QStringLiteral(" Santos "), QStringLiteral("SP")), QStringLiteral("Santos-SP"));
    EXPECT_EQ(TSacado::formatarCidadeEstado(QStringLiteral("Santos"), QString()), QStringLiteral("Santos"));
}

TEST(SacadoCatalogo, TwentyColumnsUnselected)
{
    TSacado s;
    // The catalogue has twenty columns. The ninth is ST_NUMERO_SAC, whose width is held as text
    // ("10"), and no column starts selected.
    ASSERT_EQ(s.catalogo().size(), 20);
    EXPECT_EQ(s.catalogo().first().titulo, QStringLiteral("Código interno"));
    EXPECT_EQ(s.catalogo().at(8).coluna, QStringLiteral("ST_NUMERO_SAC"));
    EXPECT_EQ(s.catalogo().at(8).largura, QStringLiteral("10"));
    EXPECT_EQ(s.catalogo().last().coluna, QStringLiteral("FL_STATUS_SAC"));
    for (const auto &c : s.catalogo())
        EXPECT_EQ(c.selecionado, 0);
}

} // namespace

namespace {

// A typed code of any length is only looked up, never a failure of the program.
TEST_F(SacadoTest, ACodeLongerThanAnyCodeFindsNobody)
{
    TSacado sacados;
    QString id;
    // Forty thousand digits, far beyond any integer, just answer false.
    EXPECT_FALSE(sacados.buscarSacadoPorCodigo(QString(40000, QLatin1Char('7')), id));
    // A text that is not a number also answers false.
    EXPECT_FALSE(sacados.buscarSacadoPorCodigo(QString(65, QLatin1Char('x')), id));
}

} // namespace
