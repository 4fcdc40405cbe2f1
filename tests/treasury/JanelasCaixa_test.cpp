/*
 * Tests the treasury's cash book and the windows it drives. This covers the apportionment
 * arithmetic of RateioCalculo and the editor TFormMovRateio, and the month view TFormCaixa checked
 * against the trial balance. It also covers the entry editor TFormCadDespesas with its instalments
 * and retentions, and settlement, reversal, cloning and transfers. Data comes from the fixtures'
 * helpers and from direct SQL. Windows that open modally are driven by callbacks given to aoAbrir
 * before the button that opens them is clicked. Scripted dialogs record each message's text so
 * that refusals can be checked, and falhar installs a failing trigger so a failed save can be
 * shown to leave nothing behind.
 */
#include "LiquidarLancamento.h"
#include "MovRateio.h"
#include "RateioCalculo.h"
#include "Transferencia.h"
#include "support/JanelasCaixaFixture.h"

#include "CampoData.h"

#include <QLabel>
#include <QToolButton>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using RateioCalculo::Celula;

// Each text is parsed into a cell with RateioCalculo::ler. The ok flag is not checked, so an empty
// text yields whatever ler returns for it, which the tests below show as an empty cell.
QList<Celula> celulas(std::initializer_list<const char *> textos)
{
    QList<Celula> r;
    for (const char *t : textos) {
        bool ok = false;
        r << RateioCalculo::ler(QLatin1String(t), &ok);
    }
    return r;
}

// Each cell is rendered as currency text, or as "-" when it holds no value, so empty shares stay
// visible in comparisons.
QStringList textos(const QList<Celula> &c)
{
    QStringList r;
    for (const Celula &x : c)
        r << (x ? KxUteis::CurrencyToText(*x) : QStringLiteral("-"));
    return r;
}

TEST(RateioCalculoTest, SharesOfAWholeAddUpToTheAmountTheCentsOnTheLargestRemainders)
{
    // Against this 100,00 total, three shares of 33,33 make only 99,99 %. Left unnormalised, each
    // share is applied as given and the missing cent goes nowhere.
    const Currency cem = KxUteis::ToCurrency(QStringLiteral("100,00"));
    // three shares of 33,33 % do not make a whole: each keeps its own value
    EXPECT_EQ(textos(RateioCalculo::valoresDePercentuais(cem, celulas({"33,33", "33,33", "33,33"}))),
              QStringList({"33,33", "33,33", "33,33"}));
    // normalised they do, and the cent left over goes to the last of the equal shares
    const QList<Celula> terco = RateioCalculo::normalizar(celulas({"33,33", "33,33", "33,33"}));
    EXPECT_EQ(textos(RateioCalculo::valoresDePercentuais(cem, terco)), QStringList({"33,33", "33,33", "33,34"}));

    const Currency mil = KxUteis::ToCurrency(QStringLiteral("1.000,00"));
    const QList<Celula> setimos = RateioCalculo::normalizar(celulas({"1", "1", "1", "1", "1", "1", "1"}));
    const QList<Celula> valores = RateioCalculo::valoresDePercentuais(mil, setimos);
    // 142,857142... each: five cents left over, on the last five equal shares
    EXPECT_EQ(textos(valores), QStringList({"142,85", "142,85", "142,86", "142,86", "142,86", "142,86", "142,86"}));
    // Truncated to 142,85 each, the seven values make 999,95, and soma confirms that the
    // redistributed cents bring them to exactly 1.000,00. Converting those values back to
    // percentages is checked below only to within fromRaw(90) of 100.
    EXPECT_EQ(RateioCalculo::soma(valores), mil);
    // and back: percentages of those values make a whole again
    EXPECT_LE((RateioCalculo::soma(RateioCalculo::percentuaisDeValores(mil, valores)) - Currency::fromUnits(100)).abs(),
              Currency::fromRaw(90));
    // an empty share takes no part; a table without percentages stays as it is
    EXPECT_EQ(textos(RateioCalculo::valoresDePercentuais(cem, celulas({"50", "", "50"}))),
              QStringList({"50,00", "-", "50,00"}));
    EXPECT_EQ(textos(RateioCalculo::normalizar(celulas({"", "0"}))), QStringList({"-", "0,00"}));
}


TEST_F(JanelasCaixaTest, ApportionmentEditorClosesWithSharesThatMakeTheTotal)
{
    TFormMovRateio rateio(nullptr, &usuario);
    for (const char *c : {"1 Administrativo", "2 Comercial", "3 Outro"})
        ASSERT_TRUE(rateio.adicionarRateio(rateio.GridTableRateioDep, QLatin1String(c), QStringLiteral("33,33"),
                                           QStringLiteral("0"), QString(), true, QStringLiteral("1")));
    // A second row for an item already in the table is refused.
    EXPECT_FALSE(rateio.adicionarRateio(rateio.GridTableRateioDep, QStringLiteral("2 Comercial"), QStringLiteral("1"),
                                        QStringLiteral("0"), QString(), true, QString()));
    rateio.valorTotal = KxUteis::ToCurrency(QStringLiteral("100,00"));
    rateio.mostrarSomente(TFormMovRateio::AbaDepartamento);
    rateio.cbPercentual[0]->setChecked(true); // percentage mode
    // Closing in percentage mode turns the 33,33 shares into values of the 100,00 total,
    // normalised so that they make it whole.
    rateio.btFechar->click();
    EXPECT_EQ(rateio.result(), QDialog::Accepted);
    QStringList valores;
    for (int i = 0; i < 3; ++i)
        valores << rateio.GridTableRateioDep->item(i, TFormMovRateio::ColValor)->text();
    EXPECT_EQ(valores, QStringList({"33,33", "33,33", "33,34"}));
    EXPECT_EQ(KxUteis::CurrencyToText(rateio.valorTotal), QStringLiteral("100,00"));
    // Each of the three manter flags is true after the accepted close.
    EXPECT_TRUE(rateio.manterDepartamentos && rateio.manterContas && rateio.manterProdutos);

    // seven equal shares of 1.000,00, values first
    rateio.limparTabela(rateio.GridTableRateioProd);
    // There are seven rows, each valued 1, with a zero total, so the values themselves are the
    // only basis for the percentages.
    for (int i = 1; i <= 7; ++i)
        rateio.adicionarRateio(rateio.GridTableRateioProd, QStringLiteral("P%1 Projeto").arg(i), QString(),
                               QStringLiteral("1"), QString(), true, QString::number(i));
    rateio.valorTotal = Currency();
    rateio.mostrarSomente(TFormMovRateio::AbaProduto);
    rateio.recalcular(rateio.GridTableRateioProd, 1); // percentages of the values: 1/7 each
    rateio.valorTotal = KxUteis::ToCurrency(QStringLiteral("1.000,00"));
    // Called with 0, the values are rebuilt from those sevenths of the new 1.000,00 total, giving
    // the same 142,85 and 142,86 as the RateioCalculo test.
    rateio.recalcular(rateio.GridTableRateioProd, 0);
    EXPECT_EQ(KxUteis::CurrencyToText(rateio.somarColuna(rateio.GridTableRateioProd, TFormMovRateio::ColValor)),
              QStringLiteral("1.000,00"));
    EXPECT_EQ(rateio.GridTableRateioProd->item(0, TFormMovRateio::ColValor)->text(), QStringLiteral("142,85"));
    EXPECT_EQ(rateio.GridTableRateioProd->item(6, TFormMovRateio::ColValor)->text(), QStringLiteral("142,86"));

    // deleting the last rows leaves the total at the sum of what remains
    while (rateio.GridTableRateioProd->rowCount() > 0) {
        rateio.GridTableRateioProd->setCurrentCell(0, 0);
        // btExcluir removes the current row, so row 0 is selected before each click.
        rateio.btExcluir->click();
    }
    // With every row gone, the total is the sum of none, which is zero.
    EXPECT_TRUE(rateio.valorTotal.isZero());
    rateio.show();
    guardarImagem(&rateio, QStringLiteral("rateio.png"));
}

// Five hundred entries over three accounts, income and expense, open and settled,
// in and around March, each booked to one account with a department and a project.
TEST_F(JanelasCaixaTest, CashBookOfAMonthAgreesWithTheTrialBalance)
{
    // This adds a third account, so that MOD(i, 3) spreads the entries over three accounts.
    const int c = contaNomeada(QStringLiteral("Poupança"), QStringLiteral("250,00"));
    const int contas[3] = {a, b, c};
    // Each entry i is computed from i alone. The account comes from i mod 3. The value is (i·7919
    // mod 100000 + 1)/100, between 0,01 and 1.000,00, and negative for odd i. The due date runs
    // from 20 days before to 49 days after 1 March. The entry is settled (i mod 6) days after it
    // falls due, unless i mod 4 is 0, so every "1.01" entry stays open. The department is centre 2
    // when i mod 5 is 0, else centre 1, and centre 3 is added to every entry. For i = 1 this gives
    // account b, -79,20, due 23/02, settled 24/02, on "2.01".
    banco.exec(QStringLiteral(
                   "EXECUTE BLOCK AS\n"
                   "DECLARE i INTEGER = 0; DECLARE id INTEGER; DECLARE conta INTEGER; DECLARE v NUMERIC(18,2);\n"
                   "DECLARE venc DATE; DECLARE liq DATE; DECLARE cc VARCHAR(15);\n"
                   "BEGIN\n"
                   "  WHILE (i < 500) DO BEGIN\n"
                   "    conta = CASE MOD(i, 3) WHEN 0 THEN %1 WHEN 1 THEN %2 ELSE %3 END;\n"
                   "    v = (MOD(i * 7919, 100000) + 1) / 100.00;\n"
                   "    IF (MOD(i, 2) = 1) THEN v = -v;\n"
                   "    venc = DATEADD(MOD(i * 13, 70) - 20 DAY TO DATE '2024-03-01');\n"
                   "    liq = NULL;\n"
                   "    IF (MOD(i, 4) <> 0) THEN liq = DATEADD(MOD(i, 6) DAY TO venc);\n"
                   "    cc = CASE MOD(i, 4) WHEN 0 THEN '1.01' WHEN 1 THEN '2.01' WHEN 2 THEN '2.02' ELSE '2.03' END;\n"
                   "    INSERT INTO CONTABANCO_MOV (DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV, DT_LIQUIDACAO_MOV, ID_CONTA_CB,\n"
                   "      VL_VALOR_MOV, VL_ORIGINAL_MOV, FL_STATUS_MOV, ST_HISTORICO_MOV, ST_MD5PARCELA_MOV)\n"
                   "      VALUES (:venc, :venc, :liq, :conta, :v, :v, IIF(:liq IS NULL, 0, 1), 'Lançamento ' || :i,\n"
                   "      'K' || :i) RETURNING ID_CONTABANCO_MOV INTO :id;\n"
                   "    INSERT INTO CONTABANCO_MOV_APROPRIACAO (NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, ID_PLANOCONTA_PLC,\n"
                   "      ID_CONTABANCO_MOV) VALUES (100, :cc, 1, :id);\n"
                   "    INSERT INTO CONTABANCO_MOV_CC (NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ID_CONTABANCO_MOV)\n"
                   "      VALUES (100, IIF(MOD(:i, 5) = 0, 2, 1), :id);\n"
                   "    INSERT INTO CONTABANCO_MOV_CC (NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ID_CONTABANCO_MOV)\n"
                   "      VALUES (100, 3, :id);\n"
                   "    i = i + 1;\n"
                   "  END\n"
                   "END")
                   .arg(contas[0])
                   .arg(contas[1])
                   .arg(contas[2]));
    ASSERT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 500);
    // transfers move money between the accounts without touching the trial balance
    banco.exec(QStringLiteral("INSERT INTO TRANSFERENCIA (VL_VALOR_TRANS, ID_CONTABANCOORIGEM_CB, "
                              "ID_CONTABANCODESTINO_CB, DT_DATA_TRANS, ST_OBSERVACAO_TRANS) VALUES "
                              "(123.45, %1, %2, '2024-03-10', 'T1')")
                   .arg(a)
                   .arg(b));

    for (int conta : contas) {
        SCOPED_TRACE(conta);
        // settled movements of the month, transfers aside, sum what the trial balance books
        TTesourariaClass t;
        // movimentoCaixaGp gives the parameter set that movimentoCaixa reads. Status 1 with the
        // March dates asks for the month's settled movements.
        TKxParams p = t.movimentoCaixaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
        ASSERT_EQ(resultado(t.movimentoCaixa(p), QStringLiteral("id_erro")), QStringLiteral("<none>"));
        Currency liquidado;
        int linhas = 0;
        // Rows flagged as transfers are left out, because the trial balance does not book them.
        for (; !t.Eof(); t.Next())
            if (t.AsInteger(QStringLiteral("FL_TRANSFERENCIA_TRANS")) == 0) {
                liquidado += KxUteis::ToCurrency(t.AsString(QStringLiteral("TotalApro")));
                ++linhas;
            }
        // Requiring more than 50 rows per account keeps the comparison from passing on a
        // near-empty month.
        EXPECT_GT(linhas, 50);
        EXPECT_EQ(KxUteis::CurrencyToText(liquidado), KxUteis::CurrencyToText(somaBalancete(conta)));

        // the window's settled view: opening balance plus the month's movements is the
        // balance at the month's end
        TFormCaixa caixa(nullptr, &usuario, 1);
        caixa.mostrarMes(QStringLiteral("03/2024"));
        caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(conta)));
        // Index 1 is the settled view, so the balances are compared with saldoEm restricted by
        // "1".
        caixa.CbLiquidacao->setCurrentIndex(1);
        ASSERT_TRUE(caixa.carregarCaixa());
        EXPECT_EQ(caixa.celula(0, TFormCaixa::ColHistorico), QStringLiteral("Saldo anterior"));
        EXPECT_EQ(caixa.celula(0, TFormCaixa::ColSaldo), saldoEm(conta, QStringLiteral("29/02/2024"), QStringLiteral("1")));
        EXPECT_EQ(ultimoSaldo(caixa), saldoEm(conta, QStringLiteral("31/03/2024"), QStringLiteral("1")));
        // and the whole view, open entries included
        caixa.CbLiquidacao->setCurrentIndex(0);
        // No carregarCaixa follows, so these checks rely on the combo change reloading the view.
        EXPECT_EQ(caixa.celula(0, TFormCaixa::ColSaldo), saldoEm(conta, QStringLiteral("29/02/2024")));
        EXPECT_EQ(ultimoSaldo(caixa), saldoEm(conta, QStringLiteral("31/03/2024")));
        // dates never go back
        QDate anterior;
        // A null QDate compares below any valid date, so the first row passes the ordering check.
        for (int i = 1; i < caixa.linhas(); ++i) {
            const QDate d = QDate::fromString(caixa.celula(i, TFormCaixa::ColData), QStringLiteral("dd/MM/yyyy"));
            ASSERT_TRUE(d.isValid());
            EXPECT_GE(d, anterior);
            anterior = d;
        }
        // Only account a sent the transfer, so only its book must show the transfer row.
        if (conta == a)
            EXPECT_GE(linhaDe(caixa, QStringLiteral("Transferência para conta Banco do Brasil")), 1);
    }
}

// The clerk's path through the cash book: a new expense with two departments and a
// retention, settled, reversed, cloned, a transfer made and undone; the balances and
// the trial balance follow each step.
TEST_F(JanelasCaixaTest, CashBookDrivesEntriesSettlementsAndTransfers)
{
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    ASSERT_TRUE(caixa.carregarCaixa());
    caixa.show();
    EXPECT_EQ(caixa.EdMes->text(), QStringLiteral("03/2024"));
    // This is the opening balance of account a, before any entry this test makes.
    EXPECT_EQ(caixa.celula(0, TFormCaixa::ColSaldo), QStringLiteral("1.234,56"));
    // The lambda reloads the book and checks the month-end balance two ways, by the view's last
    // row and by saldoEm at 31/03. It also checks the trial-balance rows expected at that step.
    const auto conferir = [&](const char *passo, const QString &saldo, const QStringList &balancoEsperado) {
        SCOPED_TRACE(passo);
        ASSERT_TRUE(caixa.carregarCaixa());
        EXPECT_EQ(ultimoSaldo(caixa), saldo);
        EXPECT_EQ(saldoEm(a, QStringLiteral("31/03/2024")), saldo);
        EXPECT_EQ(balancete(), balancoEsperado);
    };

    // New: an expense of 1.000,00 on "2.01", 60 % Administrativo and 40 % Comercial,
    // Projeto A, with 15,00 of IRRF withheld
    aoAbrir<TFormCadDespesas>([this](TFormCadDespesas &editor) {
        EXPECT_EQ(editor.CbNatureza->currentText(), QStringLiteral("2. Despesa"));
        editor.EdVencimento->setText(QStringLiteral("20/03/2024"));
        editor.EdValor->setText(QStringLiteral("1000"));
        emit editor.EdValor->editingFinished();
        // Leaving the field formats the amount and gives it the sign of the expense nature, so
        // 1000 becomes -1.000,00.
        EXPECT_EQ(editor.EdValor->text(), QStringLiteral("-1.000,00"));
        editor.EdConta->setText(QStringLiteral("2.01"));
        // Typing the account code fills in its description.
        EXPECT_EQ(editor.EdDescricaoConta->text(), QStringLiteral("Aluguel"));
        editor.EdHistorico->setText(QStringLiteral("Aluguel de março"));
        editor.idFavorecido = QStringLiteral("7");
        editor.EdFavorecido->setText(QStringLiteral("Imobiliária"));
        editor.CbContaBanco->setCurrentIndex(editor.CbContaBanco->findText(QStringLiteral("Caixa")));
        // the departments through the apportionment editor's "+"
        aoAbrir<TFormMovRateio>([](TFormMovRateio &rateio) {
            // This nested callback drives the apportionment editor that btCCDepartamento opens
            // below.
            QTableWidget *dep = rateio.GridTableRateioDep;
            EXPECT_EQ(dep->rowCount(), 1);
            // The editor starts with one department row, which is cleared so that exactly the two
            // shares below remain.
            rateio.limparTabela(dep);
            rateio.adicionarRateio(dep, QStringLiteral("1 Administrativo"), QStringLiteral("0"), QStringLiteral("0"),
                                   QString(), true, QStringLiteral("1"));
            rateio.adicionarRateio(dep, QStringLiteral("2 Comercial"), QStringLiteral("0"), QStringLiteral("0"),
                                   QString(), true, QStringLiteral("2"));
            rateio.cbPercentual[0]->setChecked(true);
            dep->item(0, TFormMovRateio::ColPercentual)->setText(QStringLiteral("60"));
            dep->item(1, TFormMovRateio::ColPercentual)->setText(QStringLiteral("40"));
            guardarImagem(&rateio, QStringLiteral("rateio-departamentos.png"));
            rateio.btFechar->click();
        });
        editor.btCCDepartamento->click();
        // Two departments cannot be shown in the combo, so it shows MaisDeUmItem and is locked.
        // The amount is left untouched by the split.
        EXPECT_EQ(editor.CbCCDepartamento->currentText(), TFormCadDespesas::MaisDeUmItem);
        EXPECT_FALSE(editor.CbCCDepartamento->isEnabled());
        EXPECT_EQ(editor.EdValor->text(), QStringLiteral("-1.000,00"));
        // the retention
        editor.paginas->setCurrentWidget(editor.TabRetencao);
        ASSERT_GE(editor.GradeRetencao->rowCount(), 1);
        auto *imposto = qobject_cast<QComboBox *>(editor.GradeRetencao->cellWidget(0, TFormCadDespesas::RetImposto));
        ASSERT_TRUE(imposto);
        editor.GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
        imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
        editor.GradeRetencao->item(0, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("15,00"));
        // The withheld value takes the entry's negative sign.
        EXPECT_EQ(editor.GradeRetencao->item(0, TFormCadDespesas::RetValorRetido)->text(), QStringLiteral("-15,00"));
        EXPECT_FALSE(editor.lbVerifique->isVisibleTo(&editor));
        // The invoice total adds the withholding to the entry: -1.000,00 - 15,00 = -1.015,00.
        EXPECT_EQ(editor.EdTotalNF->text(), QStringLiteral("-1.015,00"));
        guardarImagem(&editor, QStringLiteral("lancamento-retencao.png"));
        editor.paginas->setCurrentWidget(editor.TabPrincipal);
        guardarImagem(&editor, QStringLiteral("lancamento.png"));
        editor.btSalvar->click();
    });
    // btNovo opens the editor, which the callback above fills and saves, and the global editor
    // pointer is cleared once the editor closes.
    caixa.btNovo->click();
    EXPECT_FALSE(FormCadDespesas);
    EXPECT_GE(linhaDe(caixa, QStringLiteral("Aluguel de março")), 0); // shown as the editor closes
    // There are two movements: the expense and the retention, which is stored as a movement of its
    // own.
    ASSERT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 2);
    // The expense is the one movement without a retention code.
    const int id = valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NULL")).toInt();
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, ID_FAVORECIDO_FAV, ST_HISTORICO_MOV")),
              QStringLiteral("VL_VALOR_MOV=-1000;ID_FAVORECIDO_FAV=7;ST_HISTORICO_MOV=Aluguel de março"));
    // Departments 1 and 2 take 60 and 40, and centre 3 takes 100.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CENTROCUSTO_CC || ':' || CAST(NM_PARTICIPACAO_MOVC AS INTEGER) FROM "
                                    "CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1 ORDER BY 1")
                         .arg(id)),
              QStringList({"1:60", "2:40", "3:100"}));
    // The retention is stored as a separate -15,00 movement with its own payee, not the entry's 7.
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_VALOR_MOV || ';' || ID_FAVORECIDO_FAV FROM CONTABANCO_MOV WHERE "
                                   "ID_RET_COD_IMP = 1")),
              QStringLiteral("-15.0000;8"));
    // 1.234,56 - 1.000,00 = 234,56. The -15,00 retention falls due on 20/04 and stays out of
    // March. Nothing is settled yet, so the trial balance is empty.
    conferir("novo", QStringLiteral("234,56"), {});

    // Settle the entry through the settle window
    caixa.selecionarLinha(linhaDe(caixa, QStringLiteral("Aluguel de março")));
    // The settle window opens with the entry's amount, and settling accepts that amount as shown.
    aoAbrir<TFormLiquidarLancamento>([](TFormLiquidarLancamento &janela) {
        EXPECT_EQ(janela.EdValorPago->text(), QStringLiteral("-1.000,00"));
        janela.btLiquidar->click();
    });
    caixa.btLiquidar->click();
    const int linha = linhaDe(caixa, QStringLiteral("Aluguel de março"));
    EXPECT_EQ(caixa.celula(linha, TFormCaixa::ColLiquidacao), QStringLiteral("15/03/2024"));
    // Once settled, the -1.000,00 reaches the trial balance split by department: 40 % gives
    // -400,00 and 60 % gives -600,00, both on "2.01".
    conferir("liquidado", QStringLiteral("234,56"), {"2.01 -400,00", "2.01 -600,00"});
    EXPECT_EQ(saldoEm(a, QStringLiteral("31/03/2024"), QStringLiteral("1")), QStringLiteral("234,56"));

    // Reverse it: the row changes in place, the trial balance is empty again
    caixa.selecionarLinha(linhaDe(caixa, QStringLiteral("Aluguel de março")));
    caixa.btEstornar->click();
    EXPECT_EQ(caixa.celula(caixa.linhaAtual(), TFormCaixa::ColLiquidacao), QString());
    // The whole view still counts the reopened entry, so the balance stays 234,56 while the trial
    // balance empties.
    conferir("estornado", QStringLiteral("234,56"), {});

    // Clone it: the copy opens in the editor, whose cancel is off
    caixa.selecionarLinha(linhaDe(caixa, QStringLiteral("Aluguel de março")));
    // In a clone the cancel button is off, and the amount and departments are copied from the
    // entry being cloned.
    aoAbrir<TFormCadDespesas>([](TFormCadDespesas &editor) {
        EXPECT_FALSE(editor.btCancelar->isEnabled());
        EXPECT_EQ(editor.EdValor->text(), QStringLiteral("-1.000,00"));
        EXPECT_EQ(editor.CbCCDepartamento->currentText(), TFormCadDespesas::MaisDeUmItem);
        editor.EdHistorico->setText(QStringLiteral("Aluguel de março (cópia)"));
        editor.btSalvar->click();
    });
    caixa.btClonar->click();
    EXPECT_GE(linhaDe(caixa, QStringLiteral("Aluguel de março (cópia)")), 0); // shown as the editor closes
    // There are three movements, so the clone brings no retention of its own, yet it copies all
    // three centre rows.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 3);
    const int copia = valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ST_HISTORICO_MOV = "
                                           "'Aluguel de março (cópia)'"))
                          .toInt();
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1").arg(copia)), 3);
    // 234,56 - 1.000,00 = -765,44.
    conferir("clonado", QStringLiteral("-765,44"), {});
    // an edited history shows as the editor closes
    caixa.selecionarLinha(linhaDe(caixa, QStringLiteral("Aluguel de março (cópia)")));
    aoAbrir<TFormCadDespesas>([](TFormCadDespesas &editor) {
        editor.EdHistorico->setText(QStringLiteral("Aluguel de março, segunda via"));
        editor.btSalvar->click();
    });
    // Editing rewrites the row in place: the old history is gone and the new one is shown.
    caixa.btEditar->click();
    EXPECT_EQ(linhaDe(caixa, QStringLiteral("Aluguel de março (cópia)")), -1);
    EXPECT_GE(linhaDe(caixa, QStringLiteral("Aluguel de março, segunda via")), 0);

    // A transfer of 100,00 to Banco do Brasil, then undone
    aoAbrir<TFormTransferencia>([this](TFormTransferencia &janela) {
        janela.CbOrigem->setCurrentIndex(janela.CbOrigem->findData(QString::number(a)));
        janela.CbDestino->setCurrentIndex(janela.CbDestino->findData(QString::number(b)));
        janela.EdValor->setText(QStringLiteral("100,00"));
        janela.EdData->setText(QStringLiteral("15/03/2024"));
        janela.btTransferir->click();
    });
    // The transfer shows in a's book as a row marked D.
    caixa.btTransferencia->click();
    const int transferencia = linhaDe(caixa, QStringLiteral("Transferência para conta Banco do Brasil"));
    ASSERT_GE(transferencia, 1);
    EXPECT_EQ(caixa.celula(transferencia, TFormCaixa::ColDC), QStringLiteral("D"));
    // -765,44 - 100,00 = -865,44, while b goes from 0,00 to 100,00.
    conferir("transferido", QStringLiteral("-865,44"), {});
    EXPECT_EQ(saldoEm(b, QStringLiteral("31/03/2024")), QStringLiteral("100,00"));
    guardarImagem(&caixa, QStringLiteral("caixa.png"));

    caixa.selecionarLinha(linhaDe(caixa, QStringLiteral("Transferência para conta Banco do Brasil")));
    // Estornar on a transfer row removes the transfer and restores both balances.
    caixa.btEstornar->click();
    EXPECT_EQ(linhaDe(caixa, QStringLiteral("Transferência para conta Banco do Brasil")), -1);
    conferir("desfeito", QStringLiteral("-765,44"), {});
    EXPECT_EQ(saldoEm(b, QStringLiteral("31/03/2024")), QStringLiteral("0,00"));
}

TEST_F(JanelasCaixaTest, ChargeTotalsAndEmptySelectionsAreRefusedWithTheirMessages)
{
    // This creates an open charge on account a, which the book summarises as one row.
    cobranca(sacado(QStringLiteral("Fulano")), a, 0, QStringLiteral("2024-03-08"), QStringLiteral("150"));
    TFormCaixa caixa(nullptr, &usuario, 1);
    ASSERT_TRUE(caixa.carregarCaixa());
    // With no row selected, settling is refused with a prompt to pick one.
    caixa.selecionarLinha(-1);
    caixa.btLiquidar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione um item."));
    const int cobrancas = linhaDe(caixa, QStringLiteral("1 cobrança(s) a receber"));
    ASSERT_GE(cobrancas, 1);
    caixa.selecionarLinha(cobrancas);
    // The charge summary row cannot be settled, reversed or cloned here, and each refusal has its
    // own message.
    caixa.btLiquidar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Cobranças não podem ser liquidadas por aqui. Entre no A Receber para fazer isso."));
    caixa.btEstornar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Cobranças não podem ser estornadas por aqui. Entre no A Receber para fazer isso."));
    caixa.btClonar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Cobranças não podem ser editadas por aqui. Entre no A Receber para fazer isso."));
    // With this right withdrawn, Editar is refused with an access message.
    usuario.setRight(71, false);
    caixa.btEditar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso negado."));

    // "<" from an empty month shows the current month; a filtered view has no opening row
    caixa.mostrarMes(QString());
    caixa.btAnterior->click();
    EXPECT_EQ(caixa.EdMes->text(), QStringLiteral("03/2024"));
    caixa.btProximo->click();
    EXPECT_EQ(caixa.EdMes->text(), QStringLiteral("04/2024"));
    // Double-clicking the month field asks for a date, and the scripted answer 20/11/2023 moves
    // the book to 11/2023.
    ScriptedDialogs::current().answer(QDate(2023, 11, 20));
    QTest::mouseDClick(caixa.EdMes, Qt::LeftButton);
    EXPECT_EQ(caixa.EdMes->text(), QStringLiteral("11/2023"));
    // With CbTipo at index 2, the first row is no longer the opening balance and the payee filter
    // opens; index 1 closes it again.
    caixa.CbTipo->setCurrentIndex(2);
    EXPECT_NE(caixa.celula(0, TFormCaixa::ColHistorico), QStringLiteral("Saldo anterior"));
    EXPECT_TRUE(caixa.EdFavorecido->isEnabled());
    caixa.CbTipo->setCurrentIndex(1);
    EXPECT_FALSE(caixa.EdFavorecido->isEnabled());
}

// The cash book's "Estornar" is judged on the day the entry was settled: with that
// month closed the clerk is told so and the entry stays settled; with the closing
// before it the entry is reopened.
TEST_F(JanelasCaixaTest, AReversalFromTheCashBookIsJudgedOnTheEntrysSettlementDate)
{
    // This creates an entry on account a, settled on 10/03/2024.
    const int id = lancamento(a, {{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Conta de luz")}});
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), a, QStringLiteral("10/03/2024"))), "id_retorno=-1|alerta=");
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    // Each case closes the month at a date and says whether reversing the 10/03 settlement is
    // refused. It also gives the settlement date the view shows and the stored state expected
    // afterwards.
    const struct
    {
        const char *fechamento;
        bool recusa;
        QString liquidacao, depois;
    } casos[] = {
        {"10/03/2024", true, QStringLiteral("10/03/2024"),
         QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=10/03/2024")},
        {"09/03/2024", false, QString(), QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fechamento);
        // The closing setting is removed first, so that one case's closing does not carry into the
        // next.
        banco.exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = 'fecharmes.anterior.a'"));
        fecharMes(QLatin1String(c.fechamento));
        // Dialogs are reset in each case, so asked() holds only this reversal's warning.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        caixa.mostrarMes(QStringLiteral("03/2024"));
        ASSERT_TRUE(caixa.carregarCaixa());
        const int linha = linhaDe(caixa, QStringLiteral("Conta de luz"));
        ASSERT_GE(linha, 0);
        EXPECT_EQ(caixa.celula(linha, TFormCaixa::ColLiquidacao), QStringLiteral("10/03/2024"));
        caixa.selecionarLinha(linha);
        caixa.btEstornar->click();
        const QList<ScriptedDialogs::Asked> avisos = ScriptedDialogs::current().asked();
        // A closing on the settlement day itself refuses the reversal, while a closing one day
        // earlier lets the entry reopen.
        ASSERT_EQ(avisos.size(), c.recusa ? 1 : 0);
        if (c.recusa) {
            EXPECT_TRUE(avisos.last().text.contains(QStringLiteral("Mês fechado: 10/03/2024")))
                << avisos.last().text.toStdString();
            EXPECT_EQ(avisos.last().icon, Dialogs::Icon::Warning);
        }
        EXPECT_EQ(caixa.celula(linha, TFormCaixa::ColLiquidacao), c.liquidacao);
        // The stored status and date agree with what the view shows.
        EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV")), c.depois);
    }
}

TEST_F(EditorLancamentoTest, InstalmentsFallOnTheSameDayOrTheMonthsLastDay)
{
    // 31/01 falls back to the last day of shorter months, which is 29/02 in 2024, and returns to
    // 31 in March. A mid-month day repeats and crosses into the next year.
    const struct { const char *primeiro; QStringList vencimentos; } casos[] = {
        {"31/01/2024", {"31/01/2024", "29/02/2024", "31/03/2024"}},
        {"15/11/2024", {"15/11/2024", "15/12/2024", "15/01/2025"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.primeiro);
        // The tables are emptied in each case, so the queries below see only this case's three
        // instalments.
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_CC"));
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_APROPRIACAO"));
        banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV"));
        TFormCadDespesas *e = novo();
        e->EdVencimento->setText(QLatin1String(caso.primeiro));
        e->SpParcelas->setValue(3);
        // The total is the three instalments together: 3 × -100,00.
        EXPECT_EQ(e->EdTotal->text(), QStringLiteral("-300,00"));
        e->btSalvar->click();
        EXPECT_EQ(e->result(), QDialog::Accepted);
        EXPECT_EQ(coluna(QStringLiteral("SELECT DT_VENCIMENTO_MOV FROM CONTABANCO_MOV ORDER BY DT_VENCIMENTO_MOV")),
                  caso.vencimentos);
        // All the instalments share one ST_MD5PARCELA_MOV, which ties them together.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ST_MD5PARCELA_MOV) FROM CONTABANCO_MOV")), QStringLiteral("1"));
        // each instalment has its own shares: an account, a department, a project
        EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 6);
        // an empty history became the account's description and the payee
        EXPECT_EQ(valor(QStringLiteral("SELECT MIN(ST_HISTORICO_MOV) FROM CONTABANCO_MOV")),
                  QStringLiteral("Aluguel - Imobiliária"));
        // The editor is freed before the next case creates another.
        delete FormCadDespesas;
    }
}

TEST_F(EditorLancamentoTest, ANewEntryIsStoredWholeOrNotAtAll)
{
    TFormCadDespesas *e = novo();
    e->EdVencimento->setText(QStringLiteral("20/03/2024"));
    e->EdValor->setText(QStringLiteral("0,00"));
    // A zero value is refused before anything is written, and the dialog stays open.
    e->btSalvar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Campo Valor é obrigatório"));
    EXPECT_NE(e->result(), QDialog::Accepted);

    e->EdValor->setText(QStringLiteral("0,50"));
    // editingFinished formats and signs the value before the instalments are set.
    emit e->EdValor->editingFinished();
    e->SpParcelas->setValue(2);
    e->paginas->setCurrentWidget(e->TabRetencao);
    auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(0, TFormCadDespesas::RetImposto));
    e->GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
    imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
    e->GradeRetencao->item(0, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("0,01"));
    // the last share fails: neither the instalments nor the retention stay
    falhar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO"), QStringLiteral("INSERT"),
           QStringLiteral("(SELECT COUNT(*) FROM CONTABANCO_MOV_APROPRIACAO) >= 2"));
    // The trigger fires once two shares exist, so the third share's insert fails during this save.
    e->btSalvar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Erro ao efetuar o cadastro das apropriações."));
    EXPECT_NE(e->result(), QDialog::Accepted);
    // Nothing of the two instalments or the retention remains.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC")), 0);
}

TEST_F(EditorLancamentoTest, DeletingAnInstalmentWithRetentionsOffersThem)
{
    TFormCadDespesas *e = novo();
    e->EdVencimento->setText(QStringLiteral("20/03/2024"));
    e->SpParcelas->setValue(2);
    e->paginas->setCurrentWidget(e->TabRetencao);
    auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(0, TFormCadDespesas::RetImposto));
    e->GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
    imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
    e->GradeRetencao->item(0, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("1,50"));
    e->btSalvar->click();
    // Two instalments and one retention make three movements.
    ASSERT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 3);
    delete FormCadDespesas;

    const QString primeira = valor(QStringLiteral("SELECT MIN(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV"));
    // The editor is reopened on the first instalment in edit mode, dated 20/03/2024.
    FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
    FormCadDespesas->editando = true;
    FormCadDespesas->dataOcorrencia = QDate(2024, 3, 20);
    ASSERT_TRUE(FormCadDespesas->abrir(primeira));
    // the invoice: both instalments and what was withheld
    EXPECT_EQ(FormCadDespesas->EdTotalNF->text(), QStringLiteral("-201,50"));
    EXPECT_EQ(FormCadDespesas->GradeRetencao->rowCount(), 1);
    // The scripted Yes answers the offer to review the retentions.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    FormCadDespesas->btExcluir->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Este item tem retenção, deseja verificar as retenções agora?"));
    // One movement is deleted, and the editor switches to retention mode with the main tab hidden,
    // staying open.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 2);
    EXPECT_TRUE(FormCadDespesas->modoRetencao);
    EXPECT_FALSE(FormCadDespesas->paginas->isTabVisible(FormCadDespesas->paginas->indexOf(FormCadDespesas->TabPrincipal)));
    EXPECT_NE(FormCadDespesas->result(), QDialog::Accepted);
}


// Saving an edited entry rewrites the entry and its open retentions in one go; a
// settled retention stays settled.
TEST_F(EditorLancamentoTest, AnEditedEntryAndItsRetentionsAreStoredTogether)
{
    TFormCadDespesas *e = novo();
    e->EdVencimento->setText(QStringLiteral("20/03/2024"));
    e->EdHistorico->setText(QStringLiteral("Aluguel"));
    e->paginas->setCurrentWidget(e->TabRetencao);
    // There are two retentions of 1,50 each, and novaRetencao adds the second grid row.
    for (int linha : {0, 1}) {
        if (linha == 1)
            e->novaRetencao();
        auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(linha, TFormCadDespesas::RetImposto));
        e->GradeRetencao->item(linha, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
        imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
        e->GradeRetencao->item(linha, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("1,50"));
    }
    e->btSalvar->click();
    ASSERT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 3);
    delete FormCadDespesas;
    const QString id = valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NULL"));
    const QString liquidada =
        valor(QStringLiteral("SELECT MIN(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL"));
    // The lower-id retention is settled, so that the edit below meets one open retention and one
    // settled retention.
    EXPECT_EQ(lista(liquidar(liquidada.toInt(), QStringLiteral("-1,50"), a, QStringLiteral("15/03/2024"))),
              "id_retorno=-1|alerta=");

    // The lambda opens the entry in a new editor and checks that both retentions load. It then
    // saves a new history and reports whether the save was accepted, freeing the editor either
    // way.
    const auto editar = [&](const QString &historico) {
        FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
        FormCadDespesas->editando = true;
        FormCadDespesas->dataOcorrencia = QDate(2024, 3, 20);
        EXPECT_TRUE(FormCadDespesas->abrir(id));
        EXPECT_EQ(FormCadDespesas->GradeRetencao->rowCount(), 2);
        FormCadDespesas->EdHistorico->setText(historico);
        FormCadDespesas->btSalvar->click();
        const bool gravado = FormCadDespesas->result() == QDialog::Accepted;
        delete FormCadDespesas;
        return gravado;
    };
    // the open retention cannot be written: the entry's change is undone with it
    falhar(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ID_RET_COD_IMP IS NOT NULL"));
    EXPECT_FALSE(editar(QStringLiteral("Aluguel novo")));
    EXPECT_EQ(linhaMov(id.toInt(), QStringLiteral("ST_HISTORICO_MOV")), QStringLiteral("ST_HISTORICO_MOV=Aluguel"));
    // The trigger that falhar created is dropped so that the second save can succeed.
    banco.exec(QStringLiteral("DROP TRIGGER T_FALHA1"));

    EXPECT_TRUE(editar(QStringLiteral("Aluguel novo")));
    EXPECT_EQ(linhaMov(id.toInt(), QStringLiteral("ST_HISTORICO_MOV")), QStringLiteral("ST_HISTORICO_MOV=Aluguel novo"));
    // The settled retention keeps its status and date through the rewrite.
    EXPECT_EQ(linhaMov(liquidada.toInt(), QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=15/03/2024"));
}

// A retention's due date is typed in the program's date field: a date is kept in
// full, a blank stays blank, a text that is no date is refused with a message that
// names the row and the column, and only a dated retention counts in the total.
TEST_F(EditorLancamentoTest, RetentionDueDateIsTypedInTheDateField)
{
    TFormCadDespesas *e = novo();
    e->EdVencimento->setText(QStringLiteral("20/03/2024"));
    e->show();
    e->paginas->setCurrentWidget(e->TabRetencao);
    auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(0, TFormCadDespesas::RetImposto));
    ASSERT_TRUE(imposto);
    imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
    e->GradeRetencao->item(0, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("15,00"));
    // The refusal names row 1 and the Vencimento column, and it quotes the typed text.
    const QString recusada = QStringLiteral("Retenção da linha 1: \"%1\" não é uma data válida para \"Vencimento\".");
    // The cases run in order on the same cell, and a refused text leaves whatever the previous
    // case stored. That is why "31/02/2024" leaves the cell blank and "amanhã" leaves 10/04/2024.
    const struct
    {
        const char *digitado;
        QString celula;
        QString mensagem;
        QString totalNF;
    } casos[] = {
        {"5/4/24", QStringLiteral("05/04/2024"), QString(), QStringLiteral("-115,00")},
        {"", QString(), QString(), QStringLiteral("-100,00")},
        {"31/02/2024", QString(), recusada.arg(QLatin1String("31/02/2024")), QStringLiteral("-100,00")},
        {"10042024", QStringLiteral("10/04/2024"), QString(), QStringLiteral("-115,00")},
        {"amanhã", QStringLiteral("10/04/2024"), recusada.arg(QStringLiteral("amanhã")), QStringLiteral("-115,00")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        ScriptedDialogs::current().reset();
        const QModelIndex celula = e->GradeRetencao->model()->index(0, TFormCadDespesas::RetVencimento);
        e->GradeRetencao->setCurrentIndex(celula);
        // edit opens the grid's editor on the cell, and that editor must be a CampoData.
        e->GradeRetencao->edit(celula);
        auto *campo = qobject_cast<CampoData *>(e->GradeRetencao->indexWidget(celula));
        ASSERT_NE(campo, nullptr);
        campo->setText(QString::fromUtf8(c.digitado));
        if (!c.mensagem.isEmpty())
            guardarImagem(e, QStringLiteral("retencao-vencimento.png"));
        // Return commits the text, which the field reads as a date: "5/4/24" and "10042024" are
        // both accepted and stored in full.
        QTest::keyClick(campo, Qt::Key_Return);
        // the refusal is told once the editor has closed
        QCoreApplication::processEvents();
        // The closed editor is deleted later, so deferred deletes are flushed before the cell and
        // the message are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(e->GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->text(), c.celula);
        EXPECT_EQ(ScriptedDialogs::current().lastText(), c.mensagem);
        // -100,00 plus the 15,00 retention makes -115,00, but only while the cell holds a date.
        EXPECT_EQ(e->EdTotalNF->text(), c.totalNF);
    }

    // a cell that holds no date stops the saving before anything is written
    ScriptedDialogs::current().reset();
    // Set directly in the item, this text bypasses the editor, so the save itself must check it.
    e->GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("32/13/2024"));
    e->btSalvar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), recusada.arg(QLatin1String("32/13/2024")));
    EXPECT_NE(e->result(), QDialog::Accepted);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 0);

    e->GradeRetencao->item(0, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    // The retention movement stores the due date typed in its cell.
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_VENCIMENTO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL")),
              QStringLiteral("20/04/2024"));
}

} // namespace
