/*
 * Tests the treasury trial balance (balancete) over March 2024. The fixture settles three entries
 * with different account and department shares and receives one charge for a product. The tests
 * check the rows split per account, the filters that narrow them, the item detail for one account
 * and the access right. The helper balancete() either returns the sorted "account value" pairs or
 * leaves the cursor open on a caller's object so its columns and items can be read.
 */
#include "support/TesourariaFixture.h"

#include <algorithm>

namespace {

// Settled in March on one account: X, an expense of 200,00 split 50/50 between
// "2.01" and "2.02" (Administrativo, Projeto A); Y, an income of 300,00 split
// 33,33/66,67 between "1.01" and "2.03" (Comercial, Projeto A); Z, an expense of
// 50,00 on departments only; and a charge received on 12/03 with a line of 150,00
// of a product on "1.01" (Administrativo, Projeto A).
class BalanceteTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        // Every entry and the charge below use this account, so the ID_CONTA_CB filter on any
        // other account finds nothing.
        conta = contaAberta();
        Rateio rx;
        rx.contas = {QStringLiteral("2.01"), QStringLiteral("2.02")};
        rx.participacoesContas = {QStringLiteral("50"), QStringLiteral("50")};
        // Half of -200,00 goes to each account, giving the two -100 rows.
        x = liquidado(QStringLiteral("-200,00"), QStringLiteral("10/03/2024"), rx);
        Rateio ry;
        ry.contas = {QStringLiteral("1.01"), QStringLiteral("2.03")};
        ry.participacoesContas = {QStringLiteral("33,33"), QStringLiteral("66,67")};
        ry.centros = {QStringLiteral("2"), QStringLiteral("3")};
        y = liquidado(QStringLiteral("300,00"), QStringLiteral("11/03/2024"), ry);
        Rateio rz;
        rz.centros = {QStringLiteral("1"), QStringLiteral("2")};
        // Z has department shares but no account shares. It gives no row in the expected balances,
        // so only entries split over accounts show up.
        rz.participacoesCentros = {QStringLiteral("100"), QStringLiteral("100")};
        liquidado(QStringLiteral("-50,00"), QStringLiteral("12/03/2024"), rz);

        // Product 500 is tied to account "1.01", and PRODUTO_CC gives it departments 1 and 3 at
        // 100 each.
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, ST_CONTAS_CONT, "
                                  "ID_PLANOCONTA_PLC) VALUES (500, 'Serviço', '1.01', 1)"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                  "NM_PARTICIPACAO_MOVC) VALUES (1, 500, 1, 100)"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                  "NM_PARTICIPACAO_MOVC) VALUES (2, 500, 3, 100)"));
        // The charge is due 08/03 and received 12/03, inside the window, so its composition line
        // counts.
        cobrancaId = cobranca(sacado(QStringLiteral("Fulano")), conta, 1, QStringLiteral("2024-03-08"),
                              QStringLiteral("150"), {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")});
        // This composition line ties the charge to product 500. It is the source of the "1.01 150"
        // row and of the TIPO 2 item in the detail.
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                                  "ST_COMPLEMENTO_COMP) VALUES (%1, 500, 150, 'Mensalidade')")
                       .arg(cobrancaId));
    }

    // Writes an entry with the given value and shares, then settles that same value on the date.
    // Only a settlement that answers with no error and no alert is accepted.
    int liquidado(const QString &valor, const QString &data, const Rateio &r)
    {
        const int id = lancamento(conta, {{QStringLiteral("VL_VALOR_MOV"), valor}}, r);
        EXPECT_EQ(lista(liquidar(id, valor, conta, data)), "id_retorno=-1|alerta=");
        return id;
    }

    // "account value" of every row, sorted.
    QStringList balancete(const QList<QPair<QString, QString>> &extras = {}, TTesourariaClass *objeto = nullptr)
    {
        // Used only when the caller passes no object. Its rows are read here and then dropped.
        TTesourariaClass proprio;
        TTesourariaClass &t = objeto ? *objeto : proprio;
        // The period is fixed to March 2024, and extras can overwrite any parameter, including
        // these dates.
        TKxParams p = t.balanceteGp(&usuario);
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
        for (const auto &e : extras)
            p.SetParam(e.first, e.second);
        const QStringList r = t.balancete(p);
        // An error answer is returned as it is, so a test can compare it with lista().
        if (r.value(0) != QLatin1String("id_retorno=-1"))
            return r;
        // When the caller passes its own object, the cursor is left on the first row for the
        // caller to read, and no pairs are built.
        if (objeto)
            return {};
        QStringList linhasBalancete;
        for (; !t.Eof(); t.Next())
            linhasBalancete << t.AsString(QStringLiteral("CONTA")) + QLatin1Char(' ') + t.AsString(QStringLiteral("VALOR"));
        // The row order of the query is not checked, so the pairs are sorted before comparing.
        std::sort(linhasBalancete.begin(), linhasBalancete.end());
        return linhasBalancete;
    }

    int conta = 0, x = 0, y = 0, cobrancaId = 0;
};

TEST_F(BalanceteTest, SettledMovementsSplitByAccountDepartmentAndProject)
{
    // A share of 33,33 % counts as such: 300,00 gives 99,99 and 200,01.
    EXPECT_EQ(balancete(), QStringList({QStringLiteral("1.01 150"), QStringLiteral("1.01 99,99"),
                                        QStringLiteral("2.01 -100"), QStringLiteral("2.02 -100"),
                                        QStringLiteral("2.03 200,01")}));

    // Runs the query on a local object so the column layout and the first row's ordering key can
    // be read.
    TTesourariaClass t;
    balancete({}, &t);
    QStringList colunas;
    for (int i = 0; i < t.FieldCount(); ++i)
        colunas << t.FieldName(i);
    EXPECT_EQ(colunas.join(QLatin1Char(',')),
              QStringLiteral("CONTA,DESCRICAO,NATUREZA,VALOR,ST_ORDENACAO_CONT,ST_COMPLEMENTO_MOV,DEP,PRODUTO,"
                             "MOVIMENTACAO,CREDITO,VENCIMENTO"));
    // The first row of the open cursor must carry the ordering key "001.001".
    EXPECT_EQ(t.AsString(QStringLiteral("ST_ORDENACAO_CONT")), QStringLiteral("001.001"));
}

TEST_F(BalanceteTest, FiltersNarrowTheMovements)
{
    // The partial text "Adm" keeps only movements of the Administrativo department: the charge's
    // product line and both halves of X. Y (Comercial) drops out.
    EXPECT_EQ(balancete({{QStringLiteral("ST_DEPARTAMENTO"), QStringLiteral("Adm")}}),
              QStringList({QStringLiteral("1.01 150"), QStringLiteral("2.01 -100"), QStringLiteral("2.02 -100")}));
    EXPECT_EQ(balancete({{QStringLiteral("ST_PRODUTO"), QStringLiteral("Outro")}}), QStringList());
    // FL_TIPO 1 keeps the incomes (Y and the charge), and FL_TIPO 2 keeps the expenses (X). Z
    // stays absent either way, as it has no account shares.
    EXPECT_EQ(balancete({{QStringLiteral("FL_TIPO"), QStringLiteral("1")}}),
              QStringList({QStringLiteral("1.01 150"), QStringLiteral("1.01 99,99"), QStringLiteral("2.03 200,01")}));
    EXPECT_EQ(balancete({{QStringLiteral("FL_TIPO"), QStringLiteral("2")}}),
              QStringList({QStringLiteral("2.01 -100"), QStringLiteral("2.02 -100")}));
    // IS_APROPRIACAO 1 with ID_MOV limits the balance to one treasury entry. IS_APROPRIACAO 2 with
    // ID_MOV names a charge instead.
    EXPECT_EQ(balancete({{QStringLiteral("IS_APROPRIACAO"), QStringLiteral("1")}, {QStringLiteral("ID_MOV"), QString::number(x)}}),
              QStringList({QStringLiteral("2.01 -100"), QStringLiteral("2.02 -100")}));
    EXPECT_EQ(balancete({{QStringLiteral("IS_APROPRIACAO"), QStringLiteral("2")},
                         {QStringLiteral("ID_MOV"), QString::number(cobrancaId)}}),
              QStringList(QStringLiteral("1.01 150")));
    EXPECT_EQ(balancete({{QStringLiteral("ID_CONTA_CB"), QString::number(conta + 1)}}), QStringList());
}

TEST_F(BalanceteTest, TheDetailOfOneAccountNamesEachItem)
{
    TTesourariaClass t;
    // The spaces around " 1.01 " do not stop the match. The detail lists each item behind account
    // 1.01 instead of one total per account.
    balancete({{QStringLiteral("DESCRICAO_INDIVIDUAL"), QStringLiteral(" 1.01 ")}}, &t);
    QStringList itens;
    for (; !t.Eof(); t.Next())
        itens << t.AsString(QStringLiteral("TIPO")) + QLatin1Char(':') + t.AsString(QStringLiteral("ID_CONTABANCO_MOV"))
                     + QLatin1Char(':') + t.AsString(QStringLiteral("VALOR"));
    std::sort(itens.begin(), itens.end());
    // TIPO 1 marks the treasury entry Y with its 33,33 % share, and TIPO 2 marks the charge.
    // ID_CONTABANCO_MOV carries each one's own id.
    EXPECT_EQ(itens, QStringList({QStringLiteral("1:%1:99,99").arg(y), QStringLiteral("2:%1:150").arg(cobrancaId)}));
    EXPECT_EQ(t.FieldName(0), QStringLiteral("ID_CONTABANCO_MOV"));
    EXPECT_EQ(t.FieldName(1), QStringLiteral("TIPO"));

    // Without right 73 the query answers "Acesso negado." with error 1 before reading anything.
    usuario.setRight(73, false);
    EXPECT_EQ(lista(balancete()), "id_erro=1|msg_erro=Acesso negado.");
}

} // namespace
