/*
 * Exercises TPlanilha, the sheets tied to the customer table: sheets, typed columns, and cells
 * keyed by column, customer and row number, plus deletion rules, listings and the import of the
 * old fixed fields into sheet 1. Each operation follows the same path: a ...Gp method gives
 * TKxParams for the fixture user, the test fills it with SetParam or indexed SetParamAt,
 * CheckParams is passed to the operation, and the returned list is read through resultado or
 * msgErro (id_retorno, id_erro, msg_erro, alerta). Listing operations leave their rows in the
 * object itself, read with Eof, Next and AsString. Writes are also checked through the audit lines
 * they leave.
 */
#include "PlanilhaClass.h"

#include "support/CobrancaFixture.h"

#include <initializer_list>

namespace {

// One stored cell: column, customer, row number, value (null for "#null").
struct Celula
{
    int coluna;
    int sacado;
    int linha;
    // An empty string is stored as null, which celulas shows as "#null".
    QString valor;
};

class Planilha : public CobrancaFixture
{
protected:
    int novaPlanilha(const QString &nome)
    {
        // ST_TABELA_PLAN "sacado" ties the sheet's cells to customer ids in ID_FK_PLD.
        TKxParams p = planilha.inserirPlanilhaGp(&usuario);
        p.SetParam(QStringLiteral("ST_NOME_PLAN"), nome);
        p.SetParam(QStringLiteral("ST_TABELA_PLAN"), QStringLiteral("sacado"));
        const QStringList r = planilha.inserirPlanilha(p.CheckParams());
        // An empty msgErro means success, and id_retorno must name the sheet just created.
        EXPECT_EQ(TPlanilha::msgErro(r), QString());
        const int id = ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
        EXPECT_EQ(resultado(r, QStringLiteral("id_retorno")), QString::number(id));
        return id;
    }

    // Columns as (id or 0 for a new one, name, definition).
    QStringList gravarColunas(int idPlanilha, std::initializer_list<std::tuple<int, QString, QString>> colunas)
    {
        TKxParams p = planilha.gravarColunasGp(&usuario);
        int n = 0;
        for (const auto &[id, nome, tipo] : colunas) {
            ++n;
            // Without an id the column is inserted; with one the existing column is updated, name
            // and type included.
            if (id)
                p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_COLUNA_PLC"), n, QString::number(id));
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_PLANILHA_PLAN"), n, QString::number(idPlanilha));
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_NOME_PLC"), n, nome);
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_TIPO_PLC"), n, tipo);
        }
        return planilha.gravarColunas(p.CheckParams());
    }

    // Checks that the save reported no error and returns the newest column id, which is the column
    // just inserted.
    int novaColuna(int idPlanilha, const QString &nome, const QString &tipo = QStringLiteral("Alfanumérico"))
    {
        EXPECT_EQ(TPlanilha::msgErro(gravarColunas(idPlanilha, {{0, nome, tipo}})), QString());
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }

    QStringList inserir(int idPlanilha, std::initializer_list<Celula> celulas, const QString &nome = QStringLiteral("Vendas"))
    {
        TKxParams p = planilha.inserirDadosGp(&usuario);
        int n = 0;
        for (const Celula &c : celulas) {
            ++n;
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_PLANILHA_PLAN"), n, QString::number(idPlanilha));
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_COLUNA_PLC"), n, QString::number(c.coluna));
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_FK_PLD"), n, QString::number(c.sacado));
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_PK_PLD"), n, QString::number(c.linha));
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ST_VALOR_PLD"), n, c.valor);
        }
        // The sheet name is used only in the audit text; the cells are located by the ids in each
        // row.
        p.SetParam(QStringLiteral("ST_NOME_PLAN"), nome);
        return planilha.inserirDados(p.CheckParams());
    }

    // "column/customer/row=value" of every stored cell of a sheet.
    QStringList celulas(int idPlanilha)
    {
        // Ordered by customer, row and column so comparisons don't depend on insertion order; null
        // values appear as "#null".
        return coluna(QStringLiteral("SELECT ID_COLUNA_PLC || '/' || ID_FK_PLD || '/' || ID_PK_PLD || '=' || "
                                     "COALESCE(ST_VALOR_PLD, '#null') FROM PLANILHA_DADOS WHERE ID_PLANILHA_PLAN=%1 "
                                     "ORDER BY ID_FK_PLD, ID_PK_PLD, ID_COLUNA_PLC")
                          .arg(idPlanilha));
    }

    QString empresaDaAuditoria(const QString &inicio)
    {
        // The prefix goes into the SQL unescaped, so the callers pass prefixes without
        // apostrophes.
        return valor(QStringLiteral("SELECT ST_EMPRESA_AUD FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING WITH '%1'")
                         .arg(inicio));
    }

    QStringList excluirDados(int idPlanilha, int sacado, int linha, bool todas)
    {
        TKxParams p = planilha.excluirDadosGp(&usuario);
        p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(idPlanilha));
        p.SetParam(QStringLiteral("ID_FK_PLD"), QString::number(sacado));
        p.SetParam(QStringLiteral("ID_PK_PLD"), QString::number(linha));
        // IS_PLANILHA=1 removes every row of the customer in the sheet, whatever row number is
        // passed.
        if (todas)
            p.SetParam(QStringLiteral("IS_PLANILHA"), QStringLiteral("1"));
        return planilha.excluirDados(p.CheckParams());
    }

    QStringList excluirPlanilha(int id)
    {
        TKxParams p = planilha.excluirPlanilhaGp(&usuario);
        p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(id));
        return planilha.excluirPlanilha(p.CheckParams());
    }

    // Rows of the object as "COL1|COL2|..." of the named columns.
    QStringList linhas(std::initializer_list<const char *> nomes)
    {
        QStringList r;
        // Consumes the cursor up to Eof, so the rows can be read only once per listing call.
        for (; !planilha.Eof(); planilha.Next()) {
            QStringList campos;
            for (const char *n : nomes)
                campos << planilha.AsString(QLatin1String(n));
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }

    TPlanilha planilha;
};

TEST_F(Planilha, CreatesFindsAndRenamesSheets)
{
    const int id = novaPlanilha(QStringLiteral("Vendas d'água"));
    // Sheet 1, the additional-fields sheet, already exists, so a new sheet gets a higher id.
    EXPECT_GT(id, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_PLAN FROM PLANILHA WHERE ID_PLANILHA_PLAN=%1").arg(id)),
              QStringLiteral("Vendas d'água"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Planilha de dados Vendas d'água inserida"));

    TKxParams busca = planilha.buscarIdPlanilhaGp(&usuario);
    busca.SetParam(QStringLiteral("ST_TABELA_PLAN"), QStringLiteral("sacado"));
    busca.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("Vendas d'água"));
    EXPECT_EQ(TPlanilha::msgErro(planilha.buscarIdPlanilha(busca.CheckParams())), QString());
    EXPECT_EQ(planilha.AsInteger(QStringLiteral("ID_PLANILHA_PLAN")), id);

    // The additional-fields sheet never counts; the exception neither; case matters.
    EXPECT_TRUE(planilha.existeNomePlanilha(QStringLiteral("Vendas d'água"), QStringLiteral("sacado"), QString()));
    EXPECT_FALSE(planilha.existeNomePlanilha(QStringLiteral("vendas d'água"), QStringLiteral("sacado"), QString()));
    EXPECT_FALSE(planilha.existeNomePlanilha(QStringLiteral("Vendas d'água"), QStringLiteral("sacado"), QString::number(id)));
    EXPECT_FALSE(planilha.existeNomePlanilha(QStringLiteral("sacado"), QStringLiteral("sacado"), QString()));

    TKxParams renomear = planilha.renomearPlanilhaGp(&usuario);
    renomear.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(id));
    renomear.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("O'Brien"));
    // A successful rename returns an empty list, and the audit line refers to the sheet by id.
    EXPECT_TRUE(planilha.renomearPlanilha(renomear.CheckParams()).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_PLAN FROM PLANILHA WHERE ID_PLANILHA_PLAN=%1").arg(id)),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Nome da planilha #%1 alterado para O'Brien").arg(id));
}

TEST_F(Planilha, WritesColumnsUpdatingThoseWithAnId)
{
    const int id = novaPlanilha(QStringLiteral("Vendas"));
    const int primeira = novaColuna(id, QStringLiteral("Produto"));
    // The first entry updates the existing column, renaming it and changing its type; the second
    // inserts a column. The {ponto-e-virgula} token is stored as given.
    const QStringList r = gravarColunas(id, {{primeira, QStringLiteral("Item"), QStringLiteral("Seleção,a{ponto-e-virgula}b")},
                                             {0, QStringLiteral("Marca d'água"), QStringLiteral("Moeda,0")}});
    // The answer is the id of the column inserted.
    EXPECT_EQ(resultado(r, QStringLiteral("id_retorno")),
              QString::number(ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"))));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_PLC || '=' || ST_TIPO_PLC FROM PLANILHA_COLUNAS WHERE "
                                    "ID_PLANILHA_PLAN=%1 ORDER BY ID_COLUNA_PLC").arg(id)),
              (QStringList{"Item=Seleção,a{ponto-e-virgula}b", "Marca d'água=Moeda,0"}));
    const QStringList aud = auditoria();
    ASSERT_GE(aud.size(), 2);
    // The audit line shows the type with the token turned into ";", while the stored column keeps
    // the token.
    EXPECT_EQ(aud.at(aud.size() - 2), QStringLiteral("Coluna Item alterada na planilha #%1 com o tipo Seleção,a;b").arg(id));
    EXPECT_EQ(aud.last(), QStringLiteral("Coluna Marca d'água inserida na planilha #%1 com o tipo Moeda,0").arg(id));
    EXPECT_EQ(empresaDaAuditoria(QStringLiteral("Coluna Item")), QStringLiteral("1"));

    // A column of a sheet that does not exist is refused by the database.
    EXPECT_EQ(resultado(gravarColunas(99999, {{0, QStringLiteral("X"), QStringLiteral("Data")}}), QStringLiteral("msg_erro")),
              QStringLiteral("Erro!"));
}

TEST_F(Planilha, StoresCellsPerCustomerAndListsThem)
{
    const int id = novaPlanilha(QStringLiteral("Vendas"));
    const int produto = novaColuna(id, QStringLiteral("Produto"));
    const int valorCol = novaColuna(id, QStringLiteral("Valor"), QStringLiteral("Moeda"));
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));

    // Success is reported as id_retorno "-1"; Ana's row 2 gets an empty Produto, stored as null.
    EXPECT_EQ(resultado(inserir(id, {{produto, ana, 1, "Pão d'água"}, {valorCol, ana, 1, "10,00"}, {produto, ana, 2, ""},
                                     {valorCol, bia, 1, "5,00"}}),
                        QStringLiteral("id_retorno")),
              QStringLiteral("-1"));
    EXPECT_EQ(celulas(id), (QStringList{QStringLiteral("%1/%2/1=Pão d'água").arg(produto).arg(ana),
                                        QStringLiteral("%1/%2/1=10,00").arg(valorCol).arg(ana),
                                        QStringLiteral("%1/%2/2=#null").arg(produto).arg(ana),
                                        QStringLiteral("%1/%2/1=5,00").arg(valorCol).arg(bia)}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Dados inseridos na planilha \"Vendas\" ID #%1").arg(id));
    EXPECT_EQ(empresaDaAuditoria(QStringLiteral("Dados inseridos")), QStringLiteral("0"));

    // The same cell twice is refused; what came before it stays, no audit line.
    const int antes = int(auditoria().size());
    // The cell (Bia, row 2) is new and is kept; (Bia, row 1) already exists and is refused, so
    // five cells remain and no audit line is written.
    const QStringList dup = inserir(id, {{valorCol, bia, 2, "1"}, {valorCol, bia, 1, "7"}});
    EXPECT_EQ(resultado(dup, QStringLiteral("id_erro")), QStringLiteral("1"));
    EXPECT_EQ(resultado(dup, QStringLiteral("msg_erro")), QStringLiteral("Erro ao adicionar dados na planilha."));
    EXPECT_EQ(auditoria().size(), antes);
    EXPECT_EQ(celulas(id).size(), 5);

    // Every column once per stored row of the customer; Bia has no Produto.
    TKxParams lista = planilha.listarDadosPlanilhaGp(&usuario);
    lista.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("Vendas"));
    lista.SetParam(QStringLiteral("ST_TABELA_PLAN"), QStringLiteral("sacado"));
    lista.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_FK_PLD"), 1, QString::number(bia));
    lista.SetParam(QStringLiteral("ORDER_BY"), QStringLiteral("ORDER BY PLANILHA_COLUNAS.ID_COLUNA_PLC, PLANILHA_DADOS.ID_PK_PLD"));
    EXPECT_EQ(TPlanilha::msgErro(planilha.listarDadosPlanilha(lista.CheckParams())), QString());
    // Produto has no cell for Bia, so it appears once with ID_COLUNA filled and the cell fields
    // empty; Valor appears once per stored row.
    EXPECT_EQ(linhas({"ST_NOME_PLC", "ID_COLUNA", "ID_COLUNA_PLC", "ID_PK_PLD", "ST_VALOR_PLD"}),
              (QStringList{QStringLiteral("Produto|%1|||").arg(produto),
                           QStringLiteral("Valor|%1|%1|1|5,00").arg(valorCol),
                           QStringLiteral("Valor|%1|%1|2|1").arg(valorCol)}));

    TKxParams contar = planilha.contarLinhasColunasGp(&usuario);
    contar.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("Vendas"));
    contar.SetParam(QStringLiteral("ST_TABELA_PLAN"), QStringLiteral("sacado"));
    contar.SetParam(QStringLiteral("ID_FK_PLD"), QString::number(ana));
    planilha.contarLinhasColunas(contar.CheckParams());
    // Ana has rows 1 and 2, with two columns in the sheet.
    EXPECT_EQ(planilha.AsInteger(QStringLiteral("LINHAS")), 2);
    EXPECT_EQ(planilha.AsInteger(QStringLiteral("COLUNAS")), 2);

    // Only cells with a value count.
    TKxParams uso = planilha.contarValoresColunaGp(&usuario);
    uso.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(id));
    uso.SetParam(QStringLiteral("ID_COLUNA_PLC"), QString::number(produto));
    planilha.contarValoresColuna(uso.CheckParams());
    // Ana's Produto in row 2 is null, so only row 1 counts.
    EXPECT_EQ(planilha.AsIntegerAt(0), 1);

    EXPECT_TRUE(planilha.listarValoresRegistro(ana, id, QString::number(valorCol)));
    EXPECT_EQ(linhas({"ST_NOME_PLC", "ST_VALOR_PLD"}), QStringList{QStringLiteral("Valor|10,00")});
    // The column list must be plain ids; otherwise the call returns false without listing.
    EXPECT_FALSE(planilha.listarValoresRegistro(ana, id, QStringLiteral("1) OR (1=1")));
}

TEST_F(Planilha, DeletesOneRowNumberOrEveryRowOfTheRecord)
{
    const int id = novaPlanilha(QStringLiteral("Vendas"));
    const int col = novaColuna(id, QStringLiteral("Produto"));
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));
    inserir(id, {{col, ana, 1, "a"}, {col, ana, 2, "b"}, {col, bia, 1, "c"}});

    // Only row 2 of Ana goes; her row 1 and Bia's row stay.
    EXPECT_EQ(resultado(excluirDados(id, ana, 2, false), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(celulas(id).size(), 2);
    inserir(id, {{col, ana, 2, "b"}});
    // Row 0 with todas removes both of Ana's rows.
    excluirDados(id, ana, 0, true);
    EXPECT_EQ(celulas(id), QStringList{QStringLiteral("%1/%2/1=c").arg(col).arg(bia)});
}

TEST_F(Planilha, DeletesColumnWithItsCellsAndSheetOnlyWithoutCells)
{
    const int id = novaPlanilha(QStringLiteral("Vendas"));
    const int col = novaColuna(id, QStringLiteral("Produto"));
    const int outra = novaColuna(id, QStringLiteral("Obs"));
    const int ana = sacado(QStringLiteral("Ana"));
    inserir(id, {{col, ana, 1, "a"}, {outra, ana, 1, ""}});

    // One stored cell, even without value, keeps the sheet.
    TKxParams p = planilha.excluirColunaGp(&usuario);
    p.SetParam(QStringLiteral("ID_COLUNA_PLC"), QString::number(col));
    p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(id));
    // Deleting the column also removes its cells; the other column's null cell stays.
    EXPECT_EQ(resultado(planilha.excluirColuna(p.CheckParams()), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Coluna #%1 da planilha #%2, foi excluída.").arg(col).arg(id));
    EXPECT_EQ(celulas(id), QStringList{QStringLiteral("%1/%2/1=#null").arg(outra).arg(ana)});

    // Even a cell without a value blocks deletion of the sheet.
    const QStringList recusa = excluirPlanilha(id);
    EXPECT_EQ(resultado(recusa, QStringLiteral("msg_erro")),
              QStringLiteral("Impossivel excluir. Planilha está viculada a um sacado."));
    excluirDados(id, ana, 0, true);
    // Once the cells are gone, the sheet is deleted along with its columns.
    EXPECT_EQ(resultado(excluirPlanilha(id), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA WHERE ID_PLANILHA_PLAN=%1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_COLUNAS WHERE ID_PLANILHA_PLAN=%1").arg(id)),
              QStringLiteral("0"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Planilha #%1 excluída.").arg(id));
    EXPECT_EQ(empresaDaAuditoria(QStringLiteral("Planilha #")), QStringLiteral("0"));
}

TEST_F(Planilha, ListsSheetsNamesAndCellsForTheReports)
{
    const int vendas = novaPlanilha(QStringLiteral("Vendas"));
    const int vazia = novaPlanilha(QStringLiteral("Vazia"));
    const int col = novaColuna(vendas, QStringLiteral("Produto"));
    const int campo = novaColuna(1, QStringLiteral("Apelido"));
    const int ana = sacado(QStringLiteral("Ana"));
    inserir(vendas, {{col, ana, 1, "a"}, {col, ana, 2, ""}});
    inserir(1, {{campo, ana, 0, "Aninha"}});

    QString nomes = QStringLiteral("x");
    // An unknown id clears the output string instead of leaving "x".
    planilha.nomesPlanilhas(QStringLiteral("99998"), nomes);
    EXPECT_EQ(nomes, QString());
    planilha.nomesPlanilhas(QStringLiteral("1"), nomes);
    // Each name is preceded by a space and names are joined by commas.
    EXPECT_EQ(nomes, QStringLiteral(" Campos Adicionais"));
    planilha.nomesPlanilhas(QStringLiteral("1,%1").arg(vendas), nomes);
    EXPECT_EQ(nomes, QStringLiteral(" Campos Adicionais, Vendas"));
    // An id list that is not plain numbers raises KxError.
    EXPECT_THROW(planilha.nomesPlanilhas(QStringLiteral("1) OR (1=1"), nomes), KxError);

    // With true and " Todas " padded, both sheets with cells are listed, but not the null cell of
    // Vendas row 2; with false below, that cell is listed with an empty value.
    ASSERT_TRUE(planilha.listarDadosPlanilhas(QString(), QStringLiteral("  Todas "), true));
    EXPECT_EQ(linhas({"ID_PLANILHA_PLAN", "ID_PK_PLD", "ST_VALOR_PLD"}),
              (QStringList{"1|0|Aninha", QStringLiteral("%1|1|a").arg(vendas)}));
    ASSERT_TRUE(planilha.listarDadosPlanilhas(QString::number(ana), QString::number(vendas), false));
    EXPECT_EQ(linhas({"ID_PK_PLD", "ST_VALOR_PLD"}), (QStringList{"1|a", "2|"}));

    // Only sheets with a column; the given name left out.
    TKxParams outras = planilha.listarOutrasPlanilhasGp(&usuario);
    outras.SetParam(QStringLiteral("ST_TABELA_PLAN"), QStringLiteral("sacado"));
    outras.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("sacado"));
    planilha.listarOutrasPlanilhas(outras.CheckParams());
    // Vazia has no column and is left out, and so is sheet 1.
    EXPECT_EQ(linhas({"ST_NOME_PLAN"}), QStringList{"Vendas"});
    Q_UNUSED(vazia);

    ASSERT_TRUE(planilha.listarColunasPorIds(QString::number(vendas), QString()));
    EXPECT_EQ(linhas({"ST_NOME_PLC", "ST_TIPO_PLC"}), QStringList{QStringLiteral("Produto|Alfanumérico")});
}

TEST_F(Planilha, ImportsTheOldFixedFieldsIntoSheetOne)
{
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));
    banco.exec(QStringLiteral("UPDATE SACADO SET CAMPO1='azul', CAMPO3='x''y' WHERE ID_SACADO_SAC=%1").arg(ana));
    // Two columns exist already: fields 1 and 2 go into them whatever their names.
    const int primeira = novaColuna(1, QStringLiteral("Cor"));
    const int segunda = novaColuna(1, QStringLiteral("Outro"));

    auto importar = [&] {
        TKxParams p = planilha.importarCamposAdicionaisGp(&usuario);
        return planilha.importarCamposAdicionais(p.CheckParams());
    };
    const QStringList r = importar();
    EXPECT_EQ(resultado(r, QStringLiteral("alerta")), QStringLiteral("Sucesso"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_PLC FROM PLANILHA_COLUNAS WHERE ID_PLANILHA_PLAN=1 ORDER BY ID_COLUNA_PLC")),
              (QStringList{"Cor", "Outro", "campo3", "campo4"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_PLD FROM PLANILHA_DADOS WHERE ID_FK_PLD=%1 AND ID_COLUNA_PLC=%2")
                        .arg(ana)
                        .arg(primeira)),
              QStringLiteral("azul"));
    // segunda + 1 is the campo3 column created by the import, which holds "x'y" with its
    // apostrophe.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_PLD FROM PLANILHA_DADOS WHERE ID_FK_PLD=%1 AND ID_COLUNA_PLC=%2")
                        .arg(ana)
                        .arg(segunda + 1)),
              QStringLiteral("x'y"));
    // Two customers times four columns: empty fields are stored as cells too.
    EXPECT_EQ(celulas(1).size(), 8);
    EXPECT_TRUE(auditoria().contains(
        QStringLiteral("Campos adicionais do sacado: Bia foram importados para a planilha \"campos adicionais\"")));

    // Again: no new columns, no duplicate cells, one audit line per customer still.
    const int linhasAntes = int(auditoria().filter(QStringLiteral("Campos adicionais do sacado")).size());
    EXPECT_EQ(resultado(importar(), QStringLiteral("alerta")), QStringLiteral("Sucesso"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_COLUNAS WHERE ID_PLANILHA_PLAN=1")), QStringLiteral("4"));
    EXPECT_EQ(celulas(1).size(), 8);
    // A second run adds no columns or cells, yet still writes one audit line for each of the two
    // customers.
    EXPECT_EQ(auditoria().filter(QStringLiteral("Campos adicionais do sacado")).size(), linhasAntes + 2);
    Q_UNUSED(bia);
}

} // namespace
