/*
 * Tests writing, editing, deleting and listing treasury entries (lançamentos) through
 * TTesourariaClass, each against an SQL database from the fixture. An insert writes a group of
 * instalments under one shared key, each with its own account and department shares, and
 * retentions refer back to the group's key. Edits replace the shares, deletes follow the group,
 * its retentions and recurring templates, and every operation first tests the user's right. falhar
 * injects a failure on one table, and OutroBalconista writes from a second connection, to check
 * that a failing step leaves the earlier rows and that ids and shares stay each entry's own.
 */
#include "OutroBalconista.h"
#include "support/TesourariaFixture.h"

namespace {

class LancamentosTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        idConta = contaAberta();
        // Payee 9 and tax code 5 are used by the payee checks, the retentions and the listings
        // below.
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) VALUES (9, 'Locadora')"));
        banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ID_COD_IMP, ST_NOME_IMP) VALUES (5, 'ISS')"));
    }

    // Values of one instalment. insercao turns a list of these into one insert call, so the list
    // order is the instalment order.
    Valores parcela(const QString &vencimento, const QString &valor)
    {
        return {{QStringLiteral("ID_CONTA_CB"), QString::number(idConta)},
                {QStringLiteral("DT_VENCIMENTO_MOV"), vencimento},
                {QStringLiteral("VL_VALOR_MOV"), valor}};
    }

    Valores retencao(const QString &valor)
    {
        // A retention is an instalment that also carries tax code 5 and a retained value of 5,00.
        Valores v = parcela(QStringLiteral("20/04/2024"), valor);
        v.insert(QStringLiteral("ID_RET_COD_IMP"), QStringLiteral("5"));
        v.insert(QStringLiteral("VL_RET_VALORRETIDO_MOV"), QStringLiteral("5,00"));
        return v;
    }

    TKxParams edicao(TTesourariaClass &t, const QString &id, const Rateio &r = {})
    {
        // Builds a full edit of the entry at id. An empty id asks the edit to insert a new row.
        // SOMENTE_LEITURA 0 makes the edit write, and 1 makes it answer without writing.
        TKxParams p = t.editarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("25/03/2024"));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
        p.SetParam(QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-150,00"));
        p.SetParam(QStringLiteral("VL_ORIGINAL_MOV"), QStringLiteral("-150,00"));
        p.SetParam(QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel d'abril"));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("SOMENTE_LEITURA"), QStringLiteral("0"));
        // With the default empty Rateio, the edit writes the shares that definirRateio sets for an
        // empty split.
        definirRateio(p, r);
        return p;
    }

    int idConta = 0;
};

TEST_F(LancamentosTest, InstalmentsShareOneKeyAndEachHasItsOwnShares)
{
    TTesourariaClass t;
    // All three instalments go in one call and so share one group key.
    const QStringList r = t.inserirLancamento(insercao(
        t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-100,00")),
            parcela(QStringLiteral("20/04/2024"), QStringLiteral("-100,00")),
            parcela(QStringLiteral("20/05/2024"), QStringLiteral("-100,50"))}));
    const QStringList ids = coluna(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV ORDER BY 1"));
    ASSERT_EQ(ids.size(), 3);
    const QString chave = valor(QStringLiteral("SELECT ST_MD5PARCELA_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ")
                                + ids.first());
    // The answer carries the first instalment's id and, as its alert, the group key.
    EXPECT_EQ(r, QStringList({QStringLiteral("id_retorno=") + ids.first(), QStringLiteral("alerta=") + chave}));
    EXPECT_EQ(chave.size(), 32);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ST_MD5PARCELA_MOV = '") + chave + QStringLiteral("'")), 3);
    // Each instalment gets two department share rows and one account share row: 3 × 2 = 6 and 3 ×
    // 1 = 3.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 6);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO")), 3);
    // Stored values drop trailing zeros, so -100,50 reads back as -100,5. The entry date comes out
    // as 15/03/2024 for every insert in these tests.
    EXPECT_EQ(linhaMov(ids.last().toInt(), QStringLiteral("VL_VALOR_MOV, VL_ORIGINAL_MOV, DT_LANCAMENTO_MOV, "
                                                           "DT_VENCIMENTO_MOV, FL_VIRTUAL_MOV")),
              QStringLiteral("VL_VALOR_MOV=-100,5;VL_ORIGINAL_MOV=-100,5;DT_LANCAMENTO_MOV=15/03/2024;"
                             "DT_VENCIMENTO_MOV=20/05/2024;FL_VIRTUAL_MOV="));
    // The audit line for the last instalment shows its value with two decimals.
    EXPECT_EQ(auditoria().last(), QStringLiteral("Novo lançamento. Código: ") + ids.last()
                                      + QStringLiteral("   Valor: -100,50"));

    // Another group written in the same second gets a key of its own.
    const QStringList outro = t.inserirLancamento(insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-1"))}));
    // The key must differ for a group written in the same second, so it cannot depend on the time
    // alone.
    EXPECT_NE(resultado(outro, QStringLiteral("alerta")), chave);

    TKxParams total = t.valorTotalParcelasGp(&usuario);
    total.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chave);
    EXPECT_EQ(t.valorTotalParcelas(total), QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    // The total adds the three instalments: -100,00 - 100,00 - 100,50 = -300,50, or -30050 cents.
    EXPECT_EQ(t.AsCurrency(QStringLiteral("VALOR_TOTAL")), Currency::fromCents(-30050));
}

TEST_F(LancamentosTest, ARetentionCarriesTheKeyOfItsEntryAndAReferenceComplement)
{
    TTesourariaClass t;
    const QStringList r = t.inserirLancamento(
        insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-100,00")), retencao(QStringLiteral("-5,00"))}));
    // The group key is read from the answer's alert.
    const QString chave = resultado(r, QStringLiteral("alerta"));
    const int idRetencao = valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV")).toInt();
    // The retention has an empty key of its own and points to the group through
    // ST_RET_ORIGEMMD5PARCELA_MOV.
    EXPECT_EQ(linhaMov(idRetencao, QStringLiteral("ST_MD5PARCELA_MOV, ST_RET_ORIGEMMD5PARCELA_MOV, ID_RET_COD_IMP, "
                                                  "VL_RET_VALORRETIDO_MOV")),
              QStringLiteral("ST_MD5PARCELA_MOV=;ST_RET_ORIGEMMD5PARCELA_MOV=") + chave
                  + QStringLiteral(";ID_RET_COD_IMP=5;VL_RET_VALORRETIDO_MOV=5"));
    // The retention's account share gets the complement "Ref. " followed by its own id.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_MOV FROM CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV = %1")
                        .arg(idRetencao)),
              QStringLiteral("Ref. %1").arg(idRetencao));

    // The group's total ignores its retention; the retention listing finds it.
    TKxParams total = t.valorTotalParcelasGp(&usuario);
    total.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chave);
    t.valorTotalParcelas(total);
    // The retention's -5,00 is left out: only the -100,00 instalment counts.
    EXPECT_EQ(t.AsCurrency(QStringLiteral("VALOR_TOTAL")), Currency::fromUnits(-100));
    TKxParams ret = t.listarRetencoesGp(&usuario);
    ret.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chave);
    EXPECT_EQ(t.listarRetencoes(ret).first(), QStringLiteral("id_retorno=-1"));
    // The listing of the group's retentions has two rows, both with the tax name ISS.
    EXPECT_EQ(linhas(t, "ST_NOME_IMP"), QStringList({QStringLiteral("ISS"), QStringLiteral("ISS")}));
}

TEST_F(LancamentosTest, AnExpenseWithoutPayeeIsRefusedBeforeAnythingIsWritten)
{
    TTesourariaClass t;
    TKxParams ins = insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-10"))});
    // NATUREZA 1 without a payee is refused before anything is written, with error 2.
    ins.SetParam(QStringLiteral("NATUREZA"), QStringLiteral("1"));
    EXPECT_EQ(lista(t.inserirLancamento(ins)),
              "id_erro=2|msg_erro=Os campos: em amarelo. São obrigatórios e não foram preenchidos.");
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);

    const int id = lancamento(idConta);
    TKxParams ed = edicao(t, QString::number(id));
    ed.SetParam(QStringLiteral("NATUREZA"), QStringLiteral("1"));
    // The edit gives its own message for a missing payee. Setting both the name and the id makes
    // the same edit pass.
    EXPECT_EQ(lista(t.editarLancamento(ed)), "id_erro=2|msg_erro=O campo \"Favorecido\" é obrigatório.");
    ed.SetParam(QStringLiteral("FAVORECIDO"), QStringLiteral("Locadora"));
    ed.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("9"));
    EXPECT_EQ(lista(t.editarLancamento(ed)), "id_retorno=-1|alerta=");
}

TEST_F(LancamentosTest, AnInsertThatFailsAtItsLastInstalmentWritesNothing)
{
    // Only the third instalment, with value -3, fails to insert, after the first two rows are
    // already written.
    falhar(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("INSERT"), QStringLiteral("NEW.VL_VALOR_MOV = -3"));
    const int antes = auditoria().size();
    TTesourariaClass t;
    EXPECT_EQ(lista(t.inserirLancamento(insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-1")),
                                                     parcela(QStringLiteral("20/04/2024"), QStringLiteral("-2")),
                                                     parcela(QStringLiteral("20/05/2024"), QStringLiteral("-3"))}))),
              "id_erro=3|msg_erro=Erro ao gravar lançamento.");
    // The two earlier instalments, their shares and their audit lines are all gone, so the whole
    // group is written or none of it.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO")), 0);
    EXPECT_EQ(auditoria().size(), antes);
}

TEST_F(LancamentosTest, EditingReplacesTheSharesOrLeavesEverythingWhenItFails)
{
    const int id = lancamento(idConta);
    TTesourariaClass t;
    TKxParams leitura = edicao(t, QString::number(id));
    leitura.SetParam(QStringLiteral("SOMENTE_LEITURA"), QStringLiteral("1"));
    // A read-only edit answers success and leaves the value at -100.
    EXPECT_EQ(lista(t.editarLancamento(leitura)), "id_retorno=-1|alerta=");
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV")), QStringLiteral("VL_VALOR_MOV=-100"));

    Rateio dividido;
    dividido.contas = {QStringLiteral("2.01"), QStringLiteral("2.02")};
    dividido.participacoesContas = {QStringLiteral("60"), QStringLiteral("40")};
    EXPECT_EQ(lista(t.editarLancamento(edicao(t, QString::number(id), dividido))), "id_retorno=-1|alerta=");
    // The edit writes every field from edicao. VL_RET_TOTALNF_MOV stays empty because it is not
    // set.
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, ST_HISTORICO_MOV, DT_VENCIMENTO_MOV, VL_RET_TOTALNF_MOV")),
              QStringLiteral("VL_VALOR_MOV=-150;ST_HISTORICO_MOV=Aluguel d'abril;DT_VENCIMENTO_MOV=25/03/2024;"
                             "VL_RET_TOTALNF_MOV="));
    // The old shares are replaced by the 60/40 split, not added to it.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_CONTAS_CONT || '=' || CAST(NM_PARTICIPACAO_MOVA AS INTEGER) FROM "
                                    "CONTABANCO_MOV_APROPRIACAO ORDER BY 1")),
              QStringList({QStringLiteral("2.01=60"), QStringLiteral("2.02=40")}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Edição de lançamento. ID: %1").arg(id));

    // The shares are written again after the old ones are deleted: a failure there
    // must leave the entry and its old shares.
    falhar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO"), QStringLiteral("INSERT"));
    // Only share inserts fail now. The old shares are deleted first, so the edit must undo that
    // delete when it answers error 6.
    EXPECT_EQ(lista(t.editarLancamento(edicao(t, QString::number(id)))),
              "id_erro=6|msg_erro=Erro ao efetuar o cadastro das apropriações.");
    // The 60/40 account shares and both department shares remain.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO")), 2);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 2);
}

TEST_F(LancamentosTest, EditingWithoutIdAddsARetentionToTheGroup)
{
    const int id = lancamento(idConta);
    const QString chave = valor(QStringLiteral("SELECT ST_MD5PARCELA_MOV FROM CONTABANCO_MOV"));
    TTesourariaClass t;
    TKxParams p = edicao(t, QString());
    p.SetParam(QStringLiteral("ID_RET_COD_IMP"), QStringLiteral("5"));
    p.SetParam(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"), chave);
    EXPECT_EQ(lista(t.editarLancamento(p)), "id_retorno=-1|alerta=");
    // After an insert through the edit, the object's current row is the new retention, so its id
    // can be read from it.
    const int novo = t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    EXPECT_GT(novo, id);
    // The new row gets the same entry date as a normal insert and points to the group key.
    EXPECT_EQ(linhaMov(novo, QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV, DT_LANCAMENTO_MOV")),
              QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV=") + chave + QStringLiteral(";DT_LANCAMENTO_MOV=15/03/2024"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_MOV FROM CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV=%1")
                        .arg(novo)),
              QStringLiteral("Ref. %1").arg(novo));
}

// Another clerk writes an entry right after each one written here: the shares, the
// answer and the row left for the caller are each entry's own.
TEST_F(LancamentosTest, EachNewEntryIsItsOwnWhileAnotherClerkWritesOne)
{
    // From now on, each row inserted into CONTABANCO_MOV by this connection is followed by another
    // row written from a second connection.
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("CONTABANCO_MOV"),
                       QStringLiteral("INSERT INTO CONTABANCO_MOV (ST_HISTORICO_MOV) VALUES ('Do outro')"));
    TTesourariaClass t;
    const QStringList r = t.inserirLancamento(insercao(
        t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-100,00")),
            parcela(QStringLiteral("20/04/2024"), QStringLiteral("-100,00"))}));
    const QString chave = resultado(r, QStringLiteral("alerta"));
    const QStringList meus = coluna(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE "
                                                   "ST_MD5PARCELA_MOV = '%1' ORDER BY 1").arg(chave));
    ASSERT_EQ(meus.size(), 2);
    // The answer names this insert's first instalment, not the row the other clerk wrote after it.
    EXPECT_EQ(resultado(r, QStringLiteral("id_retorno")), meus.first());
    // Only the 'Aluguel' instalments have department shares, two each. None were attached to the
    // other clerk's rows.
    EXPECT_EQ(coluna(QStringLiteral("SELECT M.ST_HISTORICO_MOV || ':' || COUNT(*) FROM CONTABANCO_MOV_CC C JOIN "
                                    "CONTABANCO_MOV M ON M.ID_CONTABANCO_MOV = C.ID_CONTABANCO_MOV "
                                    "GROUP BY M.ST_HISTORICO_MOV")),
              QStringList{QStringLiteral("Aluguel:4")});

    // A retention added to the group is the row left open.
    TKxParams p = edicao(t, QString());
    p.SetParam(QStringLiteral("ID_RET_COD_IMP"), QStringLiteral("5"));
    p.SetParam(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"), chave);
    EXPECT_EQ(lista(t.editarLancamento(p)), "id_retorno=-1|alerta=");
    EXPECT_EQ(linhaMov(t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV")), QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV")),
              QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV=") + chave);

    // So is a copy of an entry.
    EXPECT_EQ(lista(materializar(meus.first().toInt(), QStringLiteral("20/05/2024"), QStringLiteral("15/03/2024"), {},
                                 QStringLiteral("1"), &t)),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(linhaMov(t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV")), QStringLiteral("ST_HISTORICO_MOV, DT_VENCIMENTO_MOV")),
              QStringLiteral("ST_HISTORICO_MOV=Aluguel;DT_VENCIMENTO_MOV=20/05/2024"));
    // Four inserts here (two instalments, the retention and the copy) each set off one row from
    // the other clerk.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ST_HISTORICO_MOV = 'Do outro'")), 4);
}

TEST_F(LancamentosTest, DeletingFollowsTheGroupItsRetentionsAndTemplates)
{
    TTesourariaClass t;
    // Each call builds fresh parameters with only the id to delete.
    const auto excluir = [&](int id) {
        TKxParams p = t.excluirLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        return lista(t.excluirLancamento(p));
    };
    t.inserirLancamento(insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-100")),
                                     parcela(QStringLiteral("20/04/2024"), QStringLiteral("-100")),
                                     retencao(QStringLiteral("-5"))}));
    const QStringList ids = coluna(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV ORDER BY 1"));

    // One of two instalments: its retention stays and the user is told.
    EXPECT_EQ(excluir(ids.at(0).toInt()), "id_retorno=-1|alerta=Este item tem retenção, deseja verificar as retenções agora?");
    EXPECT_EQ(auditoria().last(), QStringLiteral("Lançamento Excluído. ID: ") + ids.at(0) + QStringLiteral("; Venc.:20/03/2024"));
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 2);

    // A settled retention blocks the last instalment.
    banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET FL_STATUS_MOV = 1 WHERE ID_CONTABANCO_MOV = ") + ids.at(2));
    // A settled retention blocks deleting the group's last instalment, with error 2.
    EXPECT_EQ(excluir(ids.at(1).toInt()),
              "id_erro=2|msg_erro=Este lançamento possui retenções liquidadas. Para excluir você deve estornar as "
              "retenções vinculados à este lançameto.");
    // The last instalment takes its open retention with it.
    banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET FL_STATUS_MOV = 0 WHERE ID_CONTABANCO_MOV = ") + ids.at(2));
    // Deleting the last instalment also removes its open retention and all share rows.
    EXPECT_EQ(excluir(ids.at(1).toInt()), "id_retorno=-1|alerta=");
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO")), 0);

    // Deleting an id that no longer exists gives error 3.
    EXPECT_EQ(excluir(ids.at(1).toInt()), "id_erro=3|msg_erro=Lançamento não encontrado.");
}

TEST_F(LancamentosTest, DeletingATemplateEndsItAtItsLastStoredOccurrence)
{
    // A template row with FL_VIRTUAL_MOV 1 and periodicity 1, due day 10, starting 01/01/2024 and
    // with no end date.
    const Valores modelo{{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                         {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                         {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                         {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")}};
    const int comOcorrencias = lancamento(idConta, modelo);
    const int semOcorrencias = lancamento(idConta, modelo);
    EXPECT_EQ(linhaMov(comOcorrencias, QStringLiteral("FL_VIRTUAL_MOV, FL_PERIODICIDADE_MOV, DT_PERIODICIDADEFIM_MOV")),
              QStringLiteral("FL_VIRTUAL_MOV=1;FL_PERIODICIDADE_MOV=1;DT_PERIODICIDADEFIM_MOV="));
    // Two stored occurrences point to the first template through ID_ORIGEMVIRTUAL_MOV. The second
    // template has none.
    for (const char *data : {"10/01/2024", "12/02/2024"})
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_ORIGEMVIRTUAL_MOV, DT_VENCIMENTO_MOV, ID_CONTA_CB, "
                                  "VL_VALOR_MOV) VALUES (%1, '%2', %3, -100)")
                       .arg(comOcorrencias)
                       .arg(QDate::fromString(QLatin1String(data), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate))
                       .arg(idConta));
    TTesourariaClass t;
    for (int id : {comOcorrencias, semOcorrencias}) {
        TKxParams p = t.excluirLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        EXPECT_EQ(lista(t.excluirLancamento(p)), "id_retorno=-1|alerta=");
    }
    // A template with stored occurrences is kept, and its end is set to its last occurrence's due
    // date, 12/02/2024.
    EXPECT_EQ(linhaMov(comOcorrencias, QStringLiteral("DT_PERIODICIDADEFIM_MOV")),
              QStringLiteral("DT_PERIODICIDADEFIM_MOV=12/02/2024"));
    // The template with occurrences is deleted first, so its audit line is second to last and
    // shows the end date, not its own due date.
    EXPECT_EQ(auditoria().mid(auditoria().size() - 2, 1),
              QStringList(QStringLiteral("Lançamento Excluído. ID: %1; Venc.:12/02/2024").arg(comOcorrencias)));
    // A template with no stored occurrence is removed outright.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1").arg(semOcorrencias)), 0);
}

TEST_F(LancamentosTest, ListingsShowTheEntryWithItsSharesAndNames)
{
    Rateio dividido;
    dividido.contas = {QStringLiteral("2.01"), QStringLiteral("2.02")};
    dividido.participacoesContas = {QStringLiteral("50"), QStringLiteral("50")};
    const int id = lancamento(idConta, {{QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("9")},
                                        {QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-300,00")}},
                              dividido);
    const QString chave = valor(QStringLiteral("SELECT ST_MD5PARCELA_MOV FROM CONTABANCO_MOV"));
    TTesourariaClass t;

    TKxParams l = t.listarLancamentoGp(&usuario);
    l.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
    l.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chave);
    EXPECT_EQ(lista(t.listarLancamento(l)), "id_retorno=-1|alerta=");
    EXPECT_EQ(t.RecordCount(), 4); // two cost-centre shares times two account shares
    EXPECT_EQ(t.AsString(QStringLiteral("ST_NOME_FAV")), QStringLiteral("Locadora"));

    // listarRateio lists the account shares first and then the department shares, each with its
    // type, code, name and share.
    TKxParams r = t.listarRateioGp(&usuario);
    r.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
    r.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1"));
    EXPECT_EQ(lista(t.listarRateio(r)), "id_retorno=-1|alerta=");
    QStringList rateio;
    for (; !t.Eof(); t.Next())
        rateio << t.AsString(QStringLiteral("FL_TIPO_CC")) + QLatin1Char(':') + t.AsString(QStringLiteral("ST_NOME_CC"))
                      + QLatin1Char(':') + t.AsString(QStringLiteral("ST_DESCRICAO_CC")) + QLatin1Char(':')
                      + t.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC"));
    // The expected rows show type 10 for account shares, 0 for the department and 1 for the
    // project.
    EXPECT_EQ(rateio, QStringList({QStringLiteral("10:2.01:Aluguel:50"), QStringLiteral("10:2.02:Energia:50"),
                                   QStringLiteral("0:1:Administrativo:100"), QStringLiteral("1:1:Projeto A:100")}));

    // With ISBALANCETE set, each row carries its share of the value: 50 % of -300,00 is -150 for
    // each account.
    r.SetParam(QStringLiteral("ISBALANCETE"), QStringLiteral("1"));
    t.listarRateio(r);
    EXPECT_EQ(linhas(t, "VALOR"), QStringList({QStringLiteral("-150"), QStringLiteral("-150")}));

    EXPECT_EQ(lista(t.listarFormasPagamento(t.listarFormasPagamentoGp(&usuario))), "id_retorno=-1|alerta=");
    // The payment-method listing is expected to hold four rows.
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST_F(LancamentosTest, EveryOperationTestsItsRight)
{
    TTesourariaClass t;
    // With these three rights removed, every call below is refused with error 1. listarRetencoes
    // spells its message "Acesso negado." in lower case.
    usuario.setRight(65, false);
    usuario.setRight(71, false);
    usuario.setRight(72, false);
    EXPECT_EQ(lista(t.inserirLancamento(insercao(t, {parcela(QStringLiteral("20/03/2024"), QStringLiteral("-1"))}))),
              "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(t.editarLancamento(edicao(t, QStringLiteral("1")))), "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(t.excluirLancamento(t.excluirLancamentoGp(&usuario))), "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(t.listarRetencoes(t.listarRetencoesGp(&usuario))), "id_erro=1|msg_erro=Acesso negado.");
    EXPECT_EQ(lista(t.listarRateio(t.listarRateioGp(&usuario))), "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(t.valorTotalParcelas(t.valorTotalParcelasGp(&usuario))), "id_erro=1|msg_erro=Acesso Negado.");
    // No refused call wrote an entry.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);
}

} // namespace
