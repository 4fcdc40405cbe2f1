/*
 * Tests TPlanilhaDesign against the database prepared by PlanilhaFixture. The columns of sheet 1
 * act as a record's additional fields, while other sheets are named sheets with their own
 * data-entry grid. Each test builds sheets, columns, customers and cells through fixture helpers,
 * drives the design methods through a TGradeDados grid, and then checks stored cells, audit
 * entries and the texts shown by ScriptedDialogs. Dialog state carries over between steps of a
 * test, so a test resets it after an expected error before checking prompts again.
 */
#include "PlanilhaDesignClass.h"

#include "KxVclDataTypes.h"
#include "support/PlanilhaFixture.h"

namespace {

// Gives each test a design object over the fixture's user, plus a reader that turns one grid row
// into a list.
class PlanilhaDesign : public PlanilhaFixture
{
protected:
    // Reads every cell of row r from column 0 up to colunas(), so a whole row compares with one
    // list. Grid values keep any leading space they were stored with.
    QStringList linha(const TGradeDados &grade, int r)
    {
        QStringList v;
        for (int c = 0; c < grade.colunas(); ++c)
            v << grade.valor(r, c);
        return v;
    }

    // One design per test, built over the fixture's user. Its state lasts only for that test.
    TPlanilhaDesign design{nullptr, &usuario};
};

TEST_F(PlanilhaDesign, TypeCycle)
{
    // Pairs of (current type, expected next type). Matching ignores case and surrounding spaces,
    // as " DATA " and "ALFANUMÉRICO" show. Moeda wraps to Sim_ou_Não, and empty or unknown text
    // also starts the cycle at Sim_ou_Não.
    const char *ciclo[][2] = {{"sim_ou_não", "Data"},         {" DATA ", "Seleção"},  {"Seleção", "Alfanumérico"},
                              {"ALFANUMÉRICO", "Inteiro"},    {"inteiro", "Moeda"},   {"Moeda", "Sim_ou_Não"},
                              {"", "Sim_ou_Não"},             {"texto", "Sim_ou_Não"}};
    // The input is streamed into the failure message, so a failing pair names itself.
    for (const auto &c : ciclo)
        EXPECT_EQ(TPlanilhaDesign::proximoTipo(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

TEST_F(PlanilhaDesign, AdditionalFieldsOfANewCustomerShowTheirDefaults)
{
    // Stored type strings escape separators as {ponto-e-virgula} and {dois-pontos}. The grid shows
    // the resolved default but keeps the raw text in a later column.
    const int data = colunaPlanilha(1, QStringLiteral("Aniversário"), QStringLiteral("Data,Hoje"));
    colunaPlanilha(1, QStringLiteral("Plano"), QStringLiteral("Seleção,Ouro{ponto-e-virgula}Prata"));
    colunaPlanilha(1, QStringLiteral("Apelido"), QStringLiteral("Alfanumérico,Padrão{dois-pontos} Vazio"));
    colunaPlanilha(1, QStringLiteral("Filhos"), QStringLiteral("Inteiro"));

    TValoresTipados valores;
    std::unique_ptr<TGradeDados> grade(TPlanilhaDesign::novaGradeCampos());
    // An id of -1 stands for a record not saved yet, so each field shows its type's default
    // instead of a stored cell.
    ASSERT_TRUE(design.carregarCamposAdicionais(QStringLiteral("sacado"), -1, valores, *grade));
    ASSERT_EQ(grade->linhas(), 4);
    EXPECT_EQ(valores.size(), 4u);
    // Row layout as asserted: sheet id, column id, name, value, an empty cell, the value again,
    // the raw options and a flag. Hoje resolves to 15/03/2024, a selection defaults to its first
    // item Ouro, Vazio gives an empty value and Inteiro gives " 0".
    EXPECT_EQ(linha(*grade, 0), (QStringList{" 1", QStringLiteral(" %1").arg(data), " Aniversário", " 15/03/2024", "",
                                             " 15/03/2024", "Hoje", "0"}));
    // mid(2) skips the sheet-id and column-id cells, which were already checked on row 0.
    EXPECT_EQ(linha(*grade, 1).mid(2), (QStringList{" Plano", " Ouro", "", " Ouro", "Ouro{ponto-e-virgula}Prata", "0"}));
    EXPECT_EQ(linha(*grade, 2).mid(2), (QStringList{" Apelido", "", "", " Padrão: Vazio",
                                                    "Padrão{dois-pontos} Vazio", "1"}));
    EXPECT_EQ(linha(*grade, 3).mid(2), (QStringList{" Filhos", " 0", "", " 0", "Inteiro", "1"}));
}

TEST_F(PlanilhaDesign, SavesAndReloadsACustomersAdditionalFields)
{
    // One field alone is saved too.
    const int apelido = colunaPlanilha(1, QStringLiteral("Apelido"), QStringLiteral("Alfanumérico"));
    const int ana = sacado(QStringLiteral("Ana"));
    TValoresTipados valores;
    std::unique_ptr<TGradeDados> grade(TPlanilhaDesign::novaGradeCampos());
    ASSERT_TRUE(design.carregarCamposAdicionais(QStringLiteral("sacado"), ana, valores, *grade));
    ASSERT_EQ(grade->linhas(), 1);
    // The leading and trailing spaces are dropped on save: " Aninha d'Ouro " is stored as "Aninha
    // d'Ouro", and the apostrophe is kept as is.
    grade->setValor(0, TPlanilhaDesign::campoValor, QStringLiteral(" Aninha d'Ouro "));
    design.gravarCamposAdicionais(QStringLiteral("sacado"), *grade, 1, QString::number(ana));
    // celulas lists stored cells as "row:column=value". Additional fields always use row 0.
    EXPECT_EQ(celulas(1, ana), QStringList{QStringLiteral("0:%1=Aninha d'Ouro").arg(apelido)});

    // Saved again with an emptied value: one cell without value.
    grade->setValor(0, TPlanilhaDesign::campoValor, QString());
    design.gravarCamposAdicionais(QStringLiteral("sacado"), *grade, 1, QString::number(ana));
    // Saving an empty value still leaves one cell, stored without a value and read back as #null.
    EXPECT_EQ(celulas(1, ana), QStringList{QStringLiteral("0:%1=#null").arg(apelido)});

    // A save whose insert fails keeps what was stored.
    grade->setValor(0, TPlanilhaDesign::campoValor, QStringLiteral("novo"));
    // Column id 99999 matches no column, so the insert fails. The cell stored before stays as it
    // was, so the earlier delete does not take effect on its own.
    grade->setValor(0, TPlanilhaDesign::campoIdColuna, QStringLiteral(" 99999"));
    design.gravarCamposAdicionais(QStringLiteral("sacado"), *grade, 1, QString::number(ana));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Erro ao adicionar dados na planilha."));
    EXPECT_EQ(celulas(1, ana), QStringList{QStringLiteral("0:%1=#null").arg(apelido)});
    // Clears the scripted dialogs so the asked() check below sees only prompts from the reload.
    ScriptedDialogs::current().reset();

    // A value stored with {virgula} loads as " azul, verde".
    celula(1, colunaPlanilha(1, QStringLiteral("Cor"), QStringLiteral("Alfanumérico")), ana, 0, QStringLiteral("azul{virgula} verde"));
    valores.clear();
    // Reloading into the same grid replaces its rows: one per column of sheet 1, two in all.
    design.carregarCamposAdicionais(QStringLiteral("sacado"), ana, valores, *grade);
    ASSERT_EQ(grade->linhas(), 2);
    EXPECT_EQ(grade->valor(1, TPlanilhaDesign::campoValor), QStringLiteral(" azul, verde"));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(PlanilhaDesign, NamedSheetListsLeaveOutTheAdditionalFields)
{
    const int vendas = planilha(QStringLiteral("Vendas"));
    // A sheet with no columns appears in neither listing.
    planilha(QStringLiteral("Sem colunas"));
    colunaPlanilha(vendas, QStringLiteral("Produto"), QStringLiteral("Alfanumérico"));
    std::unique_ptr<TGradeDados> grade(new TGradeDados);
    ASSERT_TRUE(design.carregarGradePlanilhas(QStringLiteral("sacado"), *grade));
    ASSERT_EQ(grade->linhas(), 1);
    // Each row of the sheet grid holds " id" and " name".
    EXPECT_EQ(linha(*grade, 0), (QStringList{QStringLiteral(" %1").arg(vendas), " Vendas"}));
    // The plain list uses "name=id" entries.
    EXPECT_EQ(design.listarPlanilhasTabela(QStringLiteral("sacado")), QStringList{QStringLiteral("Vendas=%1").arg(vendas)});

    colunaPlanilha(1, QStringLiteral("Apelido"), QStringLiteral("Alfanumérico"));
    // Once sheet 1 has a column, the plain list counts it, but the grid below still shows only
    // Vendas.
    EXPECT_EQ(design.listarPlanilhasTabela(QStringLiteral("sacado")).size(), 2);
    design.carregarGradePlanilhas(QStringLiteral("sacado"), *grade);
    EXPECT_EQ(grade->linhas(), 1);
}

TEST_F(PlanilhaDesign, DataEntryGridHasAShadowPerColumnAndRenumbersRowsOnSave)
{
    const int id = planilha(QStringLiteral("Vendas"));
    const int a = colunaPlanilha(id, QStringLiteral("Produto"), QStringLiteral("Alfanumérico"));
    const int b = colunaPlanilha(id, QStringLiteral("Qtde"), QStringLiteral("Inteiro"));
    const int c = colunaPlanilha(id, QStringLiteral("Pago"), QStringLiteral("Sim_ou_Não"));
    const int ana = sacado(QStringLiteral("Ana"));
    // Cells sit at rows 4 and 7. The grid packs them into rows 0 and 1 in row order.
    celula(id, b, ana, 4, QStringLiteral("3"));
    celula(id, a, ana, 7, QStringLiteral("Pão{virgula} leite"));

    TValoresTipados valores;
    TGradeDados grade;
    QString legenda = QStringLiteral("Planilha");
    // The caption passed in gets " Vendas" appended to it.
    ASSERT_TRUE(design.carregarPlanilha(QStringLiteral("sacado"), QStringLiteral("Vendas"), id, valores, grade, ana, legenda));
    EXPECT_EQ(legenda, QStringLiteral("Planilha Vendas"));
    // Three visible columns, followed by three hidden copies in the same order under the suffixed
    // captions.
    ASSERT_EQ(grade.colunas(), 6);
    ASSERT_EQ(valores.size(), 3u);
    EXPECT_EQ(valores[2]->tipo, QStringLiteral("Sim_ou_Não"));
    QStringList captions;
    for (int k = 0; k < 6; ++k)
        captions << grade.coluna(k).caption + (grade.coluna(k).visivel ? QStringLiteral("/200") : QStringLiteral("/-"));
    EXPECT_EQ(captions, (QStringList{"Produto/200", "Qtde/200", "Pago/200", "Produto_OLDReDARARORARA/-",
                                     "Qtde_OLDReDARARORARA/-", "Pago_OLDReDARARORARA/-"}));
    // A column's tag holds the sheet column id. Saving uses this tag, as the 99999 case below
    // shows.
    EXPECT_EQ(grade.coluna(1).tag, b);
    // Internal column names follow "col_<index>", also for the hidden copies.
    EXPECT_EQ(grade.coluna(4).nome, QStringLiteral("col_4"));
    // Row 4 holds only the middle column; row 7 only the first.
    ASSERT_EQ(grade.linhas(), 2);
    // The hidden copies mirror the loaded values.
    EXPECT_EQ(linha(grade, 0), (QStringList{"", " 3", "", "", " 3", ""}));
    EXPECT_EQ(linha(grade, 1), (QStringList{" Pão, leite", "", "", " Pão, leite", "", ""}));

    // Row 2 of three never got a value: leaving the grid drops it; saving numbers 1 and 2.
    grade.setLinhas(3);
    grade.setValor(2, 2, QStringLiteral(" Sim"));
    grade.setValor(1, 0, QString());
    grade.setValor(1, 3, QStringLiteral(" ignorado"));
    TPlanilhaDesign::removerLinhasVazias(grade);
    ASSERT_EQ(grade.linhas(), 2);
    // The remaining rows are saved as rows 1 and 2, whatever rows their cells held before. Values
    // lose their leading space.
    design.gravarDadosPlanilha(QStringLiteral("sacado"), grade, QStringLiteral("Vendas"), id, QString::number(ana));
    EXPECT_EQ(celulas(id, ana), (QStringList{QStringLiteral("1:%1=3").arg(b), QStringLiteral("2:%1=Sim").arg(c)}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Dados inseridos na planilha \"Vendas\" ID #%1").arg(id));

    // A failing insert keeps the stored rows.
    const QStringList guardadas = celulas(id, ana);
    // Giving column 0 the tag 99999 makes its insert fail. The rows stored before stay unchanged.
    grade.setColuna(0, TGradeDados::Coluna{"col_0", "Produto", 99999, 200, true, true});
    grade.setValor(0, 0, QStringLiteral("x"));
    design.gravarDadosPlanilha(QStringLiteral("sacado"), grade, QStringLiteral("Vendas"), id, QString::number(ana));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Erro ao adicionar dados na planilha."));
    EXPECT_EQ(celulas(id, ana), guardadas);
    ScriptedDialogs::current().reset();

    // Emptying every row deletes them all and inserts nothing.
    grade.setLinhas(0);
    grade.setLinhas(1);
    design.gravarDadosPlanilha(QStringLiteral("sacado"), grade, QStringLiteral("Vendas"), id, QString::number(ana));
    EXPECT_TRUE(celulas(id, ana).isEmpty());
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(PlanilhaDesign, EditingACellFollowsItsTypedValue)
{
    TGradeDados grade;
    grade.definirColunas({TGradeDados::Coluna{"col_0", "A", 1, 200, true, true}});
    grade.setLinhas(1);
    auto inteiro = KxVclDataTypes::criarValorTipado(QStringLiteral("Inteiro,Padrão{dois-pontos} 0"));
    auto texto = KxVclDataTypes::criarValorTipado(QStringLiteral("Alfanumérico,Padrão{dois-pontos} Vazio"));
    auto data = KxVclDataTypes::criarValorTipado(QStringLiteral("Data"));

    // A Data cell is refused and stays unset.
    EXPECT_FALSE(TPlanilhaDesign::iniciarEdicaoCelula(grade, *data, 0, 0));
    EXPECT_FALSE(grade.temValor(0, 0));
    // Alfanumérico with default Vazio is accepted and fills an empty string.
    ASSERT_TRUE(TPlanilhaDesign::iniciarEdicaoCelula(grade, *texto, 0, 0));
    EXPECT_EQ(grade.valor(0, 0), QString());
    EXPECT_EQ(grade.linhas(), 1);
    // Inteiro with default 0 fills " 0".
    ASSERT_TRUE(TPlanilhaDesign::iniciarEdicaoCelula(grade, *inteiro, 0, 0));
    EXPECT_EQ(grade.valor(0, 0), QStringLiteral(" 0"));
    // The last row holds a value now: a free row comes below.
    EXPECT_EQ(grade.linhas(), 2);

    // Under the fixture's dialogs, a selection cell moves to the item after its current one: " b"
    // becomes " c" and " a" becomes " b".
    auto selecao = KxVclDataTypes::criarValorTipado(QStringLiteral("Seleção,a{ponto-e-virgula}b{ponto-e-virgula}c"));
    grade.setValor(1, 0, QStringLiteral(" b"));
    TPlanilhaDesign::editarPorDialogo(grade, *selecao, 1, 0);
    EXPECT_EQ(grade.valor(1, 0), QStringLiteral(" c"));
    grade.setValor(0, 0, QStringLiteral(" a"));
    TPlanilhaDesign::editarPorDialogo(grade, *selecao, 0, 0);
    EXPECT_EQ(grade.valor(0, 0), QStringLiteral(" b"));
}

TEST_F(PlanilhaDesign, ValidatesTheDesignBeforeSaving)
{
    auto &dialogos = ScriptedDialogs::current();
    planilha(QStringLiteral("Vendas"));
    std::unique_ptr<TGradeDados> grade(TPlanilhaDesign::novaGradeDesign());
    // Appends one design row. A null type leaves the type cell unset, which gives a different
    // message than a blank " " type. Options are set only when given.
    auto linhaDesign = [&](const QString &nome, const QString &tipo, const QString &opcoes = QString()) {
        const int r = grade->adicionarLinha();
        grade->setValor(r, TPlanilhaDesign::colNomecampo, nome);
        if (!tipo.isNull())
            grade->setValor(r, TPlanilhaDesign::colTipo, tipo);
        if (!opcoes.isEmpty())
            grade->setValor(r, TPlanilhaDesign::colOpcoes, opcoes);
    };
    // Each case gives a sheet name, design rows and the expected dialog text. An empty message
    // means validation passes and shows no dialog.
    const struct
    {
        QString nome;
        QList<QStringList> linhas;
        QString mensagem;
    } casos[] = {
        {"Nova", {{"A", "Data"}, {" A ", "Inteiro"}}, "Impossível continuar. Não é permitido cadastrar dois campos com o mesmo nome."},
        {" ", {{"A", "Data"}}, "Impossível continuar. Preencha um nome para a planilha."},
        {"SACADO", {{"A", "Data"}}, "Impossível continuar. Nome da planilha é igual ao nome da tabela."},
        {"Nova", {{"A", QString()}}, "Impossível continuar. Nenhum tipo selecionado."},
        {"Nova", {{"A", "Seleção"}}, "Impossível continuar. Nenhum item cadastrado em um ou mais campos do tipo \"Seleção\"."},
        {"Nova", {{" ", "Data"}}, "Impossível continuar. É necessário declarar um nome para o campo."},
        {"Nova", {{"A", " "}}, "Impossível continuar. No campo A não foi selecionado nenhum tipo."},
        {"Vendas", {{"A", "Data"}}, "Impossível continuar. Já existe uma planilha com esse nome."},
        {"vendas", {{"A", "Data"}}, ""},
        {"Nova", {{"A", "Seleção", "a;b"}, {"B", "Moeda"}}, ""},
    };
    // Duplicate field names are compared after trimming (" A " against "A"). The table-name check
    // ignores case ("SACADO"). The existing-sheet check does not ignore case, since "vendas"
    // passes while "Vendas" is refused.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString() + " " + c.mensagem.toStdString());
        // Each case starts from an empty grid, with dialogs cleared, so every message comes from
        // that case alone.
        grade->setLinhas(0);
        for (const QStringList &l : c.linhas)
            linhaDesign(l.at(0), l.at(1), l.value(2));
        dialogos.reset();
        const bool ok = design.validarDesignPlanilha(*grade, {QString(), c.nome, QStringLiteral("sacado")});
        EXPECT_EQ(ok, c.mensagem.isEmpty());
        EXPECT_EQ(dialogos.lastText(), c.mensagem);
    }
    grade->setLinhas(0);
    // With no rows and a null sheet name, validation passes, unlike the blank " " name above.
    EXPECT_TRUE(design.validarDesignPlanilha(*grade, {QString(), QString(), QStringLiteral("sacado")}));

    // The additional fields: names may be empty, a named row needs a type.
    linhaDesign(QString(), QString());
    EXPECT_TRUE(design.validarDesignCamposAdicionais(*grade));
    // A named row with an empty type is refused, and the message names the field.
    linhaDesign(QStringLiteral("B"), QStringLiteral(""));
    EXPECT_FALSE(design.validarDesignCamposAdicionais(*grade));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Impossível continuar. No campo B não foi selecionado nenhum tipo."));
}

TEST_F(PlanilhaDesign, DesignGridGestures)
{
    std::unique_ptr<TGradeDados> grade(TPlanilhaDesign::novaGradeDesign());
    grade->setLinhas(1);
    QStringList tipos, opcoes;
    // Starting from a blank type, seven toggles step through all six types and wrap. Each step
    // writes its default text into the options cell.
    for (int i = 0; i < 7; ++i) {
        TPlanilhaDesign::alternarTipo(*grade, 0, TPlanilhaDesign::colTipo);
        tipos << grade->valor(0, TPlanilhaDesign::colTipo);
        opcoes << grade->valor(0, TPlanilhaDesign::colOpcoes);
    }
    EXPECT_EQ(tipos, (QStringList{"Sim_ou_Não", "Data", "Seleção", "Alfanumérico", "Inteiro", "Moeda", "Sim_ou_Não"}));
    EXPECT_EQ(opcoes, (QStringList{"Padrão: Não", "Padrão: Hoje", "Itens", "Padrão: Vazio", "Padrão: 0", "Padrão: 0,00",
                                   "Padrão: Não"}));
    EXPECT_EQ(grade->valor(0, TPlanilhaDesign::colCampoUsado), QStringLiteral("0"));
    // Toggling from the name column leaves the type alone.
    TPlanilhaDesign::alternarTipo(*grade, 0, TPlanilhaDesign::colNomecampo);
    EXPECT_EQ(grade->valor(0, TPlanilhaDesign::colTipo), QStringLiteral("Sim_ou_Não"));

    // A column with stored values keeps its type and, as a selection, its choices.
    grade->setValor(0, TPlanilhaDesign::colCampoUsado, QStringLiteral("1"));
    grade->setValor(0, TPlanilhaDesign::colTipo, QStringLiteral("Seleção"));
    TPlanilhaDesign::alternarTipo(*grade, 0, TPlanilhaDesign::colTipo);
    EXPECT_EQ(grade->valor(0, TPlanilhaDesign::colTipo), QStringLiteral("Seleção"));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), TPlanilhaDesign::MsgValoresAtribuidos);
    ScriptedDialogs::current().reset();
    EXPECT_FALSE(TPlanilhaDesign::iniciarEdicaoDesign(*grade, 0, TPlanilhaDesign::colOpcoes));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), TPlanilhaDesign::MsgValoresAtribuidos);
    EXPECT_EQ(grade->linhas(), 1);
    // Its name stays editable; editing the last row gives a free row below.
    EXPECT_TRUE(TPlanilhaDesign::iniciarEdicaoDesign(*grade, 0, TPlanilhaDesign::colNomecampo));
    EXPECT_EQ(grade->linhas(), 2);
    grade->setValor(1, TPlanilhaDesign::colNomecampo, QString());
    EXPECT_TRUE(TPlanilhaDesign::iniciarEdicaoDesign(*grade, 1, TPlanilhaDesign::colNomecampo));
    EXPECT_EQ(grade->linhas(), 2);

    // Rows whose name never got a value go, also between named rows.
    grade->setLinhas(4);
    grade->setValor(0, TPlanilhaDesign::colNomecampo, QStringLiteral("A"));
    grade->setValor(3, TPlanilhaDesign::colNomecampo, QStringLiteral("D"));
    TPlanilhaDesign::removerLinhasSemNome(*grade);
    ASSERT_EQ(grade->linhas(), 3);
    EXPECT_EQ(grade->valor(2, TPlanilhaDesign::colNomecampo), QStringLiteral("D"));
}

TEST_F(PlanilhaDesign, SavesAdditionalFieldsDesignAndDeletesUnusedColumns)
{
    auto &dialogos = ScriptedDialogs::current();
    std::unique_ptr<TGradeDados> grade(TPlanilhaDesign::novaGradeDesign());
    // Saving an empty design grid returns false.
    EXPECT_FALSE(design.gravarDesignCamposAdicionais(QStringLiteral("sacado"), *grade, QStringLiteral("1")));
    grade->setLinhas(2);
    // The name is trimmed on save. Options are stored after the type, separated by a comma, with
    // ';' escaped as {ponto-e-virgula} and ':' as {dois-pontos}.
    grade->setValor(0, TPlanilhaDesign::colNomecampo, QStringLiteral(" Plano "));
    grade->setValor(0, TPlanilhaDesign::colTipo, QStringLiteral("Seleção"));
    grade->setValor(0, TPlanilhaDesign::colOpcoes, QStringLiteral("a;b;c"));
    grade->setValor(1, TPlanilhaDesign::colNomecampo, QStringLiteral("Nota"));
    grade->setValor(1, TPlanilhaDesign::colTipo, QStringLiteral("Alfanumérico"));
    grade->setValor(1, TPlanilhaDesign::colOpcoes, QStringLiteral("Padrão: Vazio"));
    ASSERT_TRUE(design.gravarDesignCamposAdicionais(QStringLiteral("sacado"), *grade, QStringLiteral("1")));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_PLC || '=' || ST_TIPO_PLC FROM PLANILHA_COLUNAS ORDER BY ID_COLUNA_PLC")),
              (QStringList{"Plano=Seleção,a{ponto-e-virgula}b{ponto-e-virgula}c",
                           "Nota=Alfanumérico,Padrão{dois-pontos} Vazio"}));

    TPlanilhaDesign::CamposDesign campos;
    // Reloading reports sheet id "1" and unescapes the options. It fills the later cells as
    // asserted, with the used flag at "0".
    ASSERT_TRUE(design.carregarDesignCamposAdicionais(QStringLiteral("sacado"), *grade, campos));
    EXPECT_EQ(campos.idPlanilha, QStringLiteral("1"));
    ASSERT_EQ(grade->linhas(), 2);
    const int plano = grade->valor(0, TPlanilhaDesign::colIdColuna).toInt();
    EXPECT_EQ(linha(*grade, 0).mid(2), (QStringList{"Plano", "Seleção", "a;b;c", "Seleção", "Padrão: a;b;c", "0"}));

    const int ana = sacado(QStringLiteral("Ana"));
    // A stored cell for Plano marks only that column as used on the next load.
    celula(1, plano, ana, 0, QStringLiteral("b"));
    design.carregarDesignCamposAdicionais(QStringLiteral("sacado"), *grade, campos);
    EXPECT_EQ(grade->valor(0, TPlanilhaDesign::colCampoUsado), QStringLiteral("1"));
    EXPECT_EQ(grade->valor(1, TPlanilhaDesign::colCampoUsado), QStringLiteral("0"));

    // Deleting asks first; a used column is refused, an unused one goes.
    dialogos.answer(Dialogs::No);
    EXPECT_FALSE(design.excluirCampo(QStringLiteral("sacado"), QString::number(plano), QStringLiteral("1")));
    dialogos.answer(Dialogs::Yes);
    EXPECT_FALSE(design.excluirCampo(QStringLiteral("sacado"), QString::number(plano), QStringLiteral("1")));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Impossível excluir. O campo adicional já está sendo usado."));
    dialogos.answer(Dialogs::Yes);
    EXPECT_TRUE(design.excluirCampo(QStringLiteral("sacado"), grade->valor(1, TPlanilhaDesign::colIdColuna),
                                    QStringLiteral("1")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_COLUNAS")), QStringLiteral("1"));
    // Every delete asks this question first, even the refused one.
    EXPECT_EQ(dialogos.asked().first().text, QStringLiteral("Deseja realmente excluir o campo adicional?"));
}

} // namespace
