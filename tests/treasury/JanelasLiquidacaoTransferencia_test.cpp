/*
 * Tests the settlement window and the transfer window on the treasury fixture. SetUp names two
 * open accounts, Caixa and Banco do Brasil, in the order the combos show them.
 * TFormLiquidarLancamento::criar builds a settlement window for a company, and liquidar settles
 * one entry. liquidar shows the window modally when asked to, so quandoVisivel must be set up
 * before that call to act on the open window. The answer is the list of ValorRecebido and
 * DtLiquidacao pairs, or empty on refusal, and each test reads the stored movement back.
 */
#include "LiquidarLancamento.h"
#include "CampoData.h"
#include "Transferencia.h"

#include "KxUteis.h"
#include "ScriptedDialogs.h"
#include "support/TesourariaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Fixture holding the ids of the two named accounts that the settlement and transfer tests compare
// against.
class JanelasTesourariaTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        // Creation order decides the combo order, Caixa before Banco do Brasil.
        caixa = contaNomeada(QStringLiteral("Caixa"));
        banco1 = contaNomeada(QStringLiteral("Banco do Brasil"));
    }

    // Creates an open account and renames it. The name is formatted into the SQL, so only plain
    // literals are passed.
    int contaNomeada(const QString &nome)
    {
        const int id = contaAberta();
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='%1' WHERE ID_CONTA_CB=%2").arg(nome).arg(id));
        return id;
    }

    // Acts on the window once it is shown modally.
    static void quandoVisivel(QDialog *janela, std::function<void()> acao)
    {
        // The zero-delay timer fires once the modal loop started by liquidar or exec is running. A
        // failed ASSERT returns only from this lambda.
        QTimer::singleShot(0, [janela, acao] {
            ASSERT_TRUE(janela->isVisible());
            acao();
        });
    }

    static QStringList itens(const QComboBox *lista)
    {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->itemText(i);
        return textos;
    }

    int caixa = 0, banco1 = 0;
};

// One settlement case: the entry's value, what the clerk types, the expected summary lines and
// text colour, the ValorRecebido sent back, and the VL_VALOR_MOV stored.
struct CasoLiquidacao
{
    const char *valorLancamento;
    const char *digitado;
    const char *resumoAcrescimos;
    const char *resumoDesconto;
    QColor cor;
    const char *enviado;
    const char *gravado;
};

TEST_F(JanelasTesourariaTest, SettlingThroughTheWindowCarriesTheEntrysSign)
{
    // An expense of -100 paid with 90 shows a discount of +10 in dark red and sends -90,00. An
    // income of 100 received as 110 shows +10 of additions in dark blue. Paying exactly -100
    // leaves both lines at zero in black.
    const CasoLiquidacao casos[] = {
        {"-100,00", "90", "Acréscimos             0,00", "Desconto             +10,00", QColor(128, 0, 0), "-90,00", "-90"},
        {"100,00", "110", "Acréscimos           +10,00", "Desconto               0,00", QColor(0, 0, 128), "110,00", "110"},
        {"-100,00", "-100", "Acréscimos             0,00", "Desconto              +0,00", QColor(Qt::black), "-100,00", "-100"},
    };
    for (const CasoLiquidacao &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        const int id = lancamento(banco1, {{QStringLiteral("VL_VALOR_MOV"), QLatin1String(caso.valorLancamento)}});
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
        ASSERT_TRUE(janela);
        EXPECT_EQ(itens(janela->CbConta), QStringList({"Caixa", "Banco do Brasil"}));
        QString resumo;
        QColor cor;
        quandoVisivel(janela.get(), [&] {
            // The settlement date and account are the window's defaults; the account is the
            // entry's own.
            EXPECT_EQ(janela->EdLiquidacao->text(), QStringLiteral("15/03/2024"));
            EXPECT_EQ(janela->CbConta->currentText(), QStringLiteral("Banco do Brasil"));
            janela->EdValorPago->clear();
            janela->EdValorPago->setFocus();
            // Letters and "." never reach the box.
            QTest::keyClicks(janela->EdValorPago, QLatin1String(caso.digitado) + QStringLiteral("a."));
            // editingFinished is emitted directly so the value is formatted and the summary
            // rebuilt before they are read.
            janela->EdValorPago->editingFinished();
            resumo = janela->MemoResumo->toPlainText();
            cor = janela->MemoResumo->palette().color(QPalette::Text);
            janela->btLiquidar->click();
        });
        // Arguments: the entry id, whether to show the window, the due date, an empty settlement
        // date (so the window's date is used), and false for an entry that is not an occurrence.
        const QStringList resposta = janela->liquidar(QString::number(id), true, QStringLiteral("20/03/2024"), {}, false);
        EXPECT_EQ(resposta, QStringList({QStringLiteral("ValorRecebido=") + QLatin1String(caso.enviado),
                                         QStringLiteral("DtLiquidacao=15/03/2024")}));
        EXPECT_TRUE(resumo.contains(QString::fromUtf8(caso.resumoAcrescimos))) << resumo.toStdString();
        EXPECT_TRUE(resumo.contains(QLatin1String(caso.resumoDesconto))) << resumo.toStdString();
        // The summary repeats the due date passed to liquidar.
        EXPECT_TRUE(resumo.contains(QStringLiteral("Vencimento:      20/03/2024")));
        EXPECT_EQ(cor, caso.cor);
        EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, FL_STATUS_MOV, DT_LIQUIDACAO_MOV, ID_CONTA_CB")),
                  QStringLiteral("VL_VALOR_MOV=%1;FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=15/03/2024;ID_CONTA_CB=%2")
                      .arg(QLatin1String(caso.gravado))
                      .arg(banco1));
    }
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// An amount is settled whole, from a cent to trillions, for an expense and an
// income: the entry's own value silently or shown with its thousands points, and
// the amount as the clerk types it. The stored settlement is read back.
TEST_F(JanelasTesourariaTest, EveryAmountIsSettledWhole)
{
    enum class Modo { Silencioso, Mostrado, Digitado };
    // The largest value sits below the money limit of 922.337.203.685.477,58 that the out-of-range
    // test shows.
    const char *valores[] = {"0,01", "9.999,99", "12.345,67", "1.234.567,89", "9.999.999.999.999,99"};
    for (const char *texto : valores)
        for (const char *sinal : {"-", ""})
            for (Modo modo : {Modo::Silencioso, Modo::Mostrado, Modo::Digitado}) {
                const QString montante = QLatin1String(sinal) + QLatin1String(texto);
                // typed as the clerk does, digits and the comma; the window puts the sign
                const QString digitado = QString(QLatin1String(texto)).remove(QLatin1Char('.'));
                SCOPED_TRACE(montante.toStdString() + " / modo " + std::to_string(int(modo)));
                const int id = lancamento(banco1, {{QStringLiteral("VL_VALOR_MOV"), montante}});
                std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
                ASSERT_TRUE(janela);
                QString mostrado;
                if (modo != Modo::Silencioso)
                    quandoVisivel(janela.get(), [&] {
                        mostrado = janela->EdValorPago->text();
                        // Setting GRAVAR_JANELAS to a folder saves a picture of the window there.
                        if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
                            janela->grab().save(pasta + QStringLiteral("/liquidar-lancamento-valor.png"));
                        if (modo == Modo::Digitado) {
                            janela->EdValorPago->clear();
                            janela->EdValorPago->setFocus();
                            QTest::keyClicks(janela->EdValorPago, digitado);
                            janela->EdValorPago->editingFinished();
                        }
                        janela->btLiquidar->click();
                    });
                // Here the settlement date 15/03/2024 is given as an argument, and the answer
                // repeats it.
                const QStringList resposta = janela->liquidar(QString::number(id), modo != Modo::Silencioso,
                                                              QStringLiteral("20/03/2024"),
                                                              QStringLiteral("15/03/2024"), false);
                const QString enviado = modo == Modo::Digitado ? QLatin1String(sinal) + digitado : montante;
                EXPECT_EQ(resposta, QStringList({QStringLiteral("ValorRecebido=") + enviado,
                                                 QStringLiteral("DtLiquidacao=15/03/2024")}));
                if (modo == Modo::Mostrado)
                    EXPECT_EQ(mostrado, montante);
                // Reading the stored decimal back into currency text must give the original
                // amount, down to the cent, even for trillions.
                EXPECT_EQ(KxUteis::CurrencyToText(KxUteis::SqlDecimalToCurrency(valor(
                              QStringLiteral("SELECT VL_VALOR_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1")
                                  .arg(id)))),
                          montante);
                EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=1"));
            }
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// An amount typed beyond the range of money is refused as typed, never stored as
// the largest amount, and the entry stays open.
TEST_F(JanelasTesourariaTest, AnAmountBeyondTheRangeOfMoneyIsRefusedAsTyped)
{
    // The default entry is an expense of -100 that is still open, as the final check shows.
    const int id = lancamento(banco1);
    std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    ASSERT_TRUE(janela);
    quandoVisivel(janela.get(), [&] {
        janela->EdValorPago->clear();
        QTest::keyClicks(janela->EdValorPago, QStringLiteral("1000000000000000000"));
        janela->EdValorPago->editingFinished();
        janela->btLiquidar->click();
    });
    EXPECT_TRUE(janela->liquidar(QString::number(id), true, QStringLiteral("20/03/2024"), {}, false).isEmpty());
    // The expense sign is put on the typed amount, and the limit is shown with thousands points.
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("O valor -1000000000000000000 é maior que o aceito (922.337.203.685.477,58)."));
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, FL_STATUS_MOV")),
              QStringLiteral("VL_VALOR_MOV=-100;FL_STATUS_MOV=0"));
}

TEST_F(JanelasTesourariaTest, SilentSettlementUsesTheEntrysValueAndAccount)
{
    const int id = lancamento(caixa);
    std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    // Without the window the entry's own value, the given date and the entry's account are used.
    EXPECT_EQ(janela->liquidar(QString::number(id), false, QStringLiteral("20/03/2024"), QStringLiteral("18/03/2024"),
                               false),
              QStringList({"ValorRecebido=-100,00", "DtLiquidacao=18/03/2024"}));
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, DT_LIQUIDACAO_MOV, ID_CONTA_CB")),
              QStringLiteral("VL_VALOR_MOV=-100;DT_LIQUIDACAO_MOV=18/03/2024;ID_CONTA_CB=%1").arg(caixa));

    // A refusal reaches the user and answers nothing.
    const int outro = lancamento(caixa);
    // Closing the month up to 29/02/2024 makes any settlement dated in February be refused.
    fecharMes(QStringLiteral("29/02/2024"));
    std::unique_ptr<TFormLiquidarLancamento> segunda(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    EXPECT_TRUE(segunda->liquidar(QString::number(outro), false, QStringLiteral("20/03/2024"),
                                  QStringLiteral("10/02/2024"), false)
                    .isEmpty());
    EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(QStringLiteral("Mês fechado")));
    EXPECT_EQ(linhaMov(outro, QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=0"));

    // A settlement date cleared by the user is asked for, and nothing is settled.
    std::unique_ptr<TFormLiquidarLancamento> terceira(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    quandoVisivel(terceira.get(), [&] {
        // An empty settlement date is refused with the yellow-fields message, and the entry stays
        // open.
        terceira->EdLiquidacao->clear();
        terceira->btLiquidar->click();
    });
    EXPECT_TRUE(terceira->liquidar(QString::number(outro), true, QStringLiteral("20/03/2024"), {}, false).isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Os campos em amarelo são obrigatórios."));
    EXPECT_EQ(linhaMov(outro, QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=0"));
}

TEST_F(JanelasTesourariaTest, ADateThatDoesNotExistIsRefusedByTheFieldsNameAndTheWindowStays)
{
    // 31/02 and 00/01 do not exist and 2025 is not a leap year, so 29/02/2025 is refused; 2028 is
    // a leap year, so 29/02/2028 is accepted.
    const struct { const char *digitado; bool aceita; } casos[] = {
        {"31/02/2026", false},
        {"00/01/2026", false},
        {"29/02/2025", false},
        {"29/02/2028", true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        // The dialogs are reset for each case, so the empty check on the accepted case sees only
        // its own questions.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        const int id = lancamento(banco1);
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
        ASSERT_TRUE(janela);
        bool ficouAberta = false;
        QString depois;
        quandoVisivel(janela.get(), [&] {
            janela->EdLiquidacao->clear();
            QTest::keyClicks(janela->EdLiquidacao, QLatin1String(caso.digitado));
            janela->btLiquidar->click();
            ficouAberta = janela->isVisible();
            depois = janela->EdLiquidacao->text();
            if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty() && ficouAberta)
                janela->grab().save(pasta + QStringLiteral("/liquidar-lancamento-data.png"));
            // Closing ends the modal loop of a refused date, so liquidar returns empty.
            if (ficouAberta)
                janela->btFechar->click();
        });
        const QStringList resposta = janela->liquidar(QString::number(id), true, QStringLiteral("20/03/2024"), {}, false);
        const QString status = linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV"));
        if (caso.aceita) {
            EXPECT_FALSE(ficouAberta);
            EXPECT_EQ(resposta.value(1), QStringLiteral("DtLiquidacao=29/02/2028"));
            EXPECT_EQ(status, QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=29/02/2028"));
            EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
        } else {
            EXPECT_TRUE(ficouAberta);
            EXPECT_EQ(depois, QLatin1String(caso.digitado));
            EXPECT_EQ(ScriptedDialogs::current().lastText(),
                      QStringLiteral("O campo \"Liquidação\" não contém uma data válida: '%1'.")
                          .arg(QLatin1String(caso.digitado)));
            EXPECT_TRUE(resposta.isEmpty());
            EXPECT_EQ(status, QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV="));
        }
    }
}

TEST_F(JanelasTesourariaTest, SettlingAnOccurrenceStoresItOnlyWhenConfirmed)
{
    // A virtual model entry that repeats from 01/01/2024 with its due date on the 10th; the last
    // argument of liquidar marks it as an occurrence.
    const int modelo = lancamento(banco1, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                           {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                           {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                           {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")}});
    {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
        quandoVisivel(janela.get(), [&] { janela->btFechar->click(); });
        EXPECT_TRUE(janela->liquidar(QString::number(modelo), true, QStringLiteral("10/03/2024"), {}, true).isEmpty());
        // Closing the window stores nothing, so only the model row exists.
        EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 1);
    }
    std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    quandoVisivel(janela.get(), [&] { janela->btLiquidar->click(); });
    EXPECT_EQ(janela->liquidar(QString::number(modelo), true, QStringLiteral("10/03/2024"), {}, true),
              QStringList({"ValorRecebido=-100,00", "DtLiquidacao=15/03/2024"}));
    // The confirmed settlement adds a row that points back at the model through
    // ID_ORIGEMVIRTUAL_MOV, settled on 15.03.2024.
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = ") + QString::number(modelo)
                     + QStringLiteral(" AND FL_STATUS_MOV = 1 AND DT_LIQUIDACAO_MOV = '15.03.2024'")),
              1);
}

TEST_F(JanelasTesourariaTest, AClosedAccountAsksForAnother)
{
    const int encerrada = contaNomeada(QStringLiteral("Conta antiga"));
    const int id = lancamento(encerrada);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET FL_FECHADA_CB=1 WHERE ID_CONTA_CB=%1").arg(encerrada));
    std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(nullptr, &usuario, 1));
    quandoVisivel(janela.get(), [&] {
        // The warning about the closed account is shown before the window appears, and the account
        // combo falls back to Caixa.
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("A conta bancária original deste lançamento foi encerrada,\r\n"
                                 "é necessário escolher outra para efetuar a liquidação."));
        EXPECT_EQ(janela->CbConta->currentText(), QStringLiteral("Caixa"));
        janela->btLiquidar->click();
    });
    EXPECT_FALSE(janela->liquidar(QString::number(id), true, QStringLiteral("20/03/2024"), {}, false).isEmpty());
    // Settling moves the entry to the account chosen in the window.
    EXPECT_EQ(linhaMov(id, QStringLiteral("ID_CONTA_CB")), QStringLiteral("ID_CONTA_CB=%1").arg(caixa));

    // A company without accounts gets no window.
    EXPECT_EQ(TFormLiquidarLancamento::criar(nullptr, &usuario, 2), nullptr);
}

TEST_F(JanelasTesourariaTest, ATransferIsValidatedAndRecorded)
{
    // The transfer window lists the same open accounts for origin and destination.
    TFormTransferencia janela(nullptr, &usuario, 1);
    janela.show();
    EXPECT_EQ(itens(janela.CbOrigem), QStringList({"Caixa", "Banco do Brasil"}));
    EXPECT_EQ(itens(janela.CbDestino), itens(janela.CbOrigem));
    // Clicks Transferir and returns the last message, so each missing field can be checked in
    // turn.
    const auto transferir = [&janela] {
        janela.btTransferir->click();
        return ScriptedDialogs::current().lastText();
    };
    // Checks run in this order: origin, destination, value, date, the same account on both sides,
    // then the closed month.
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Conta Banco Origem\" é obrigatório."));
    janela.CbOrigem->setCurrentIndex(0);
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Conta Banco Destino\" é obrigatório."));
    janela.CbDestino->setCurrentIndex(0);
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Valor\" é obrigatório."));
    // The value field takes focus unless the window is not active, which can happen when the tests
    // run without a display.
    EXPECT_TRUE(janela.EdValor->hasFocus() || !janela.isActiveWindow());
    // "0" becomes "0,00" on leaving, which is still no value.
    QTest::keyClicks(janela.EdValor, QStringLiteral("0"));
    janela.EdValor->editingFinished();
    EXPECT_EQ(janela.EdValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Valor\" é obrigatório."));
    // Nor is a zero that was never rewritten.
    janela.EdValor->setText(QStringLiteral("0,0"));
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Valor\" é obrigatório."));
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);
    janela.EdValor->clear();
    // The letter is dropped, and on leaving the field 1.250,5 becomes 1.250,50.
    QTest::keyClicks(janela.EdValor, QStringLiteral("1.250,5x"));
    janela.EdValor->editingFinished();
    EXPECT_EQ(janela.EdValor->text(), QStringLiteral("1.250,50"));
    EXPECT_EQ(transferir(), QStringLiteral("Campo \"Data\" é obrigatório."));
    // The date field drops the "-".
    QTest::keyClicks(janela.EdData, QStringLiteral("15-/03/2024"));
    EXPECT_EQ(janela.EdData->text(), QStringLiteral("15/03/2024"));
    janela.EdObservacao->setText(QStringLiteral("Cobertura d'aluguel"));

    // Caixa was chosen on both sides, so the transfer is refused and the window stays open.
    EXPECT_EQ(transferir(), QStringLiteral("Impossível registrar transferencia para a mesma conta bancária."));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);

    fecharMes(QStringLiteral("29/02/2024"));
    janela.CbDestino->setCurrentIndex(1);
    janela.EdData->setText(QStringLiteral("29/02/2024"));
    // With destination Banco do Brasil but a date in the closed February, the transfer is still
    // refused.
    EXPECT_TRUE(transferir().contains(QStringLiteral("Mês fechado")));
    EXPECT_EQ(contar(QStringLiteral("TRANSFERENCIA")), 0);

    // The number of questions asked so far is saved, to show that a valid transfer asks nothing
    // more.
    const int perguntas = ScriptedDialogs::current().asked().size();
    janela.EdData->setText(QStringLiteral("15/03/2024"));
    janela.btTransferir->click();
    EXPECT_EQ(ScriptedDialogs::current().asked().size(), perguntas);
    EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    // The stored value is 1250.5000, the date is 2024-03-15, and the remark keeps its apostrophe.
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_VALOR_TRANS || ';' || ID_CONTABANCOORIGEM_CB || ';' || "
                                   "ID_CONTABANCODESTINO_CB || ';' || DT_DATA_TRANS || ';' || ST_OBSERVACAO_TRANS "
                                   "FROM TRANSFERENCIA")),
              QStringLiteral("1250.5000;%1;%2;2024-03-15;Cobertura d'aluguel").arg(caixa).arg(banco1));
}

} // namespace
