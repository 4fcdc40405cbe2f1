// A charge due on a day banks do not open (a Saturday, a Sunday, a national bank
// holiday, the company's local holiday kept in the settings) is paid on time on the
// next business day: no interest, no fine, nothing left for the next charge. Paid
// later it is late from the due date itself. Held slips at Itaú (CNAB 400) and
// Banco do Brasil (CNAB 240) paid through returns written as the banks write them,
// and a charge of a bank the program sends nothing to offered by "Liquidar"; the
// overdue view and the letter on the next business day.

#include "support/EncargosNoBanco.h"

#include "ConfiguracoesEx.h"
#include "GravarJanela.h"
#include "GravacaoConfiguracoes.h"
#include "InadimplenciaClass.h"

#include <QLabel>
#include <QTableWidget>
#include <algorithm>

namespace {

using namespace EncargosNoBancoTeste;

QDate dia(const char *texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

// A due date and three days it is paid: on the due date, on the next business day
// and on the day after that, with the days late each counts (0: on time).
struct Caso
{
    const char *nome;
    const char *vencimento;
    const char *pagamentos[3];
    int diasAtraso[3];
};

const Caso Casos[] = {
    {"an ordinary Wednesday", "07/08/2024", {"07/08/2024", "08/08/2024", "09/08/2024"}, {0, 1, 2}},
    {"a Saturday", "10/08/2024", {"10/08/2024", "12/08/2024", "13/08/2024"}, {0, 0, 3}},
    {"a Sunday", "11/08/2024", {"11/08/2024", "12/08/2024", "13/08/2024"}, {0, 0, 2}},
    {"the holiday Friday 15/11", "15/11/2024", {"15/11/2024", "18/11/2024", "19/11/2024"}, {0, 0, 4}},
    {"Carnival Tuesday", "04/03/2025", {"04/03/2025", "05/03/2025", "06/03/2025"}, {0, 0, 2}},
    {"Good Friday, then Tiradentes", "18/04/2025", {"18/04/2025", "22/04/2025", "23/04/2025"}, {0, 0, 5}},
    {"31/12, then New Year", "31/12/2024", {"31/12/2024", "02/01/2025", "03/01/2025"}, {0, 0, 3}},
    {"the company's local holiday", "09/07/2024", {"09/07/2024", "10/07/2024", "11/07/2024"}, {0, 0, 2}},
    // the banks' last day of the year is its last weekday: the Friday before a 31/12
    // on the weekend
    {"Friday 30/12/2022, 31/12 a Saturday", "30/12/2022", {"30/12/2022", "02/01/2023", "03/01/2023"}, {0, 0, 4}},
    {"Friday 29/12/2023, 31/12 a Sunday", "29/12/2023", {"29/12/2023", "02/01/2024", "03/01/2024"}, {0, 0, 5}},
    {"Friday 29/12/2028, then New Year on Monday", "29/12/2028", {"29/12/2028", "02/01/2029", "03/01/2029"}, {0, 0, 5}},
    {"Friday 30/12/2033, 31/12 a Saturday", "30/12/2033", {"30/12/2033", "02/01/2034", "03/01/2034"}, {0, 0, 4}},
    // 20/11 became a national bank holiday in 2024
    {"20/11/2023, a business day then", "20/11/2023", {"20/11/2023", "21/11/2023", "22/11/2023"}, {0, 1, 2}},
};

// The local holiday as the clerk types it in the settings: every 9 July.
const QString FeriadoLocal = QStringLiteral("09/07");

// 100,00 at 1 % a month pro rata, the company's computation: a day's interest is
// 0,0333; offered rounded to the cent.
const char *const JurosProRata[] = {"0,00", "0,03", "0,07", "0,10", "0,13", "0,17"};

class VencimentoSemExpediente : public EncargosNoBanco
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EncargosNoBanco::SetUp());
        for (int direito = 1; direito <= 81; ++direito)
            usuarioGlobal->setRight(direito, true);
    }

    // The settings dialog from the main window: the local holidays typed into their
    // row and saved; what the dialog said.
    QStringList feriadosNasConfiguracoes(const QString &texto)
    {
        auto &dialogos = ScriptedDialogs::current();
        dialogos.reset();
        QStringList ditos;
        AoAbrir aberto("TFormConfiguracoesEx", std::function<void(TFormConfiguracoesEx *)>([&](TFormConfiguracoesEx *conf) {
            const int r = conf->linhaDoTitulo(Configuracoes::TituloFeriados);
            EXPECT_GE(r, 0);
            conf->Grade->setCurrentCell(r, TFormConfiguracoesEx::ColValor);
            // the hint tells the clerk how to write them
            EXPECT_TRUE(conf->LbDica->text().contains(QStringLiteral("dd/mm/aaaa"))) << conf->LbDica->text().toStdString();
            conf->editarLinha(r);
            conf->Grade->item(r, TFormConfiguracoesEx::ColValor)->setText(texto);
            gravarJanela(*conf, QStringLiteral("FeriadosLocais"));
            conf->BtSalvar->click();
            conf->terminarAnimacao();
            ditos = dialogos.texts();
            conf->BtFechar->click();
        }));
        acionar(QStringLiteral("Configuracoes1Click"));
        EXPECT_TRUE(aberto.visto);
        dialogos.reset();
        return ditos;
    }

    QString feriadosGravados()
    {
        return valor(QStringLiteral("SELECT COALESCE(ST_FERIADOS_EMP, '-') FROM EMPRESA"));
    }

    // 100,00 due that day with its own 1 % a month and the company's 2 % fine.
    int emitirEm(int conta, const char *vencimento, int cliente = 0)
    {
        return emitir(conta, QStringLiteral("100,00"), QStringLiteral("1"), QString(), cliente, dia(vencimento));
    }
};

// A local holiday that cannot be read is refused in words and nothing is saved;
// one that can is saved as typed.
TEST_F(VencimentoSemExpediente, TheLocalHolidaysAreKeptInTheSettings)
{
    const struct
    {
        const char *digitado;
        const char *aviso; // none: saved
        const char *gravado;
    } casos[] = {
        {"25/01; 31/02/2025", "\"31/02/2025\" não é uma data", "-"},
        {"09/07; aniversário", "\"aniversário\" não é uma data", "-"},
        {"09/07; 20/01/2025", nullptr, "09/07; 20/01/2025"},
        {"09/07", nullptr, "09/07"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        const QStringList ditos = feriadosNasConfiguracoes(QString::fromUtf8(c.digitado));
        if (c.aviso) {
            ASSERT_EQ(ditos.size(), 1) << ditos.join('|').toStdString();
            EXPECT_TRUE(ditos.first().contains(QString::fromUtf8(c.aviso))) << ditos.first().toStdString();
        } else {
            EXPECT_EQ(ditos, QStringList());
        }
        EXPECT_EQ(feriadosGravados(), QString::fromUtf8(c.gravado));
    }
}

TEST_F(VencimentoSemExpediente, PaidOnTheNextBusinessDayOwesNothingLate)
{
    ASSERT_EQ(feriadosNasConfiguracoes(FeriadoLocal), QStringList());
    const int bb = contaBB();
    const int semRemessa = novaConta(QStringLiteral("237"), QStringLiteral("0456-7"), QStringLiteral("54321-0"),
                                     QStringLiteral("09"), QStringLiteral("400"),
                                     QStringLiteral("ST_DESCRICAO_CB='Bradesco'"));
    // one charge at each bank for each case and day paid
    struct Cobrancas
    {
        int itau[3], bb[3], aMao;
    };
    QList<Cobrancas> cobrancas;
    QList<int> doItau, doBB;
    for (const Caso &c : Casos) {
        Cobrancas cs{};
        for (int i = 0; i < 3; ++i) {
            doItau << (cs.itau[i] = emitirEm(idConta, c.vencimento));
            doBB << (cs.bb[i] = emitirEm(bb, c.vencimento));
        }
        cs.aMao = emitirEm(semRemessa, c.vencimento);
        cobrancas << cs;
    }

    // sent and confirmed: the banks hold them, 0,03 a day, no fine in their entries
    const QList<QByteArray> remessaItau = remessa(idConta, doItau);
    const QList<QByteArray> remessaBB = remessa(bb, doBB);
    QList<QByteArray> confirmacaoItau{cabecalho341()}, confirmacaoBB;
    for (int id : doItau)
        confirmacaoItau << resposta341(detalheDe(remessaItau, id), "02", std::nullopt, int(confirmacaoItau.size()) + 1);
    confirmacaoItau << Cnab400::fim();
    for (int id : doBB)
        confirmacaoBB << resposta001(segmentoPDe(remessaBB, id), "02");
    ASSERT_EQ(retorno(QStringLiteral("entradas341.ret"), confirmacaoItau),
              QStringList(doItau.size(), QStringLiteral("Sucesso")));
    ASSERT_EQ(retorno(QStringLiteral("entradas001.ret"), retorno001(confirmacaoBB)),
              QStringList(doBB.size(), QStringLiteral("Sucesso")));

    // "Liquidar" offers, then the banks pay what they ask: the face on time, the
    // days late at 0,03 from the due date when late
    Clock::fix(QDateTime(QDate(2025, 6, 2), QTime(10, 0)));
    QList<QByteArray> pagamentosItau{cabecalho341()}, pagamentosBB;
    QStringList linhas; // each row's outcome: late, the fine the entry never carried waits
    for (qsizetype k = 0; k < cobrancas.size(); ++k) {
        const Caso &c = Casos[k];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 paid %2").arg(QLatin1String(c.nome), QLatin1String(c.pagamentos[i])).toStdString());
            const int dias = c.diasAtraso[i];
            const QDate pagamento = dia(c.pagamentos[i]);
            const Currency juros = Currency::fromCents(3 * dias);
            const Pago pago{pagamento, KxUteis::ToCurrency(QStringLiteral("100,00")) + juros, juros};
            const QString multa = dias > 0 ? QStringLiteral("2,00") : QStringLiteral("0,00");
            const QString oferecidoNoBanco =
                KxUteis::CurrencyToText(juros) + QLatin1Char('/') + multa + QLatin1Char('/')
                + KxUteis::CurrencyToText(pago.valor + KxUteis::ToCurrency(multa));
            EXPECT_EQ(oferecido(cobrancas[k].itau[i], pagamento), oferecidoNoBanco);
            EXPECT_EQ(oferecido(cobrancas[k].bb[i], pagamento), oferecidoNoBanco);
            // the company's computation for the charge no bank holds
            const Currency prorata = KxUteis::ToCurrency(QLatin1String(JurosProRata[dias]));
            EXPECT_EQ(oferecido(cobrancas[k].aMao, pagamento),
                      QStringLiteral("%1/%2/%3").arg(QLatin1String(JurosProRata[dias]), multa,
                                                     KxUteis::CurrencyToText(KxUteis::ToCurrency(QStringLiteral("100,00"))
                                                                             + prorata + KxUteis::ToCurrency(multa))));
            pagamentosItau << resposta341(detalheDe(remessaItau, cobrancas[k].itau[i]), "06", pago,
                                          int(pagamentosItau.size()) + 1);
            pagamentosBB << resposta001(segmentoPDe(remessaBB, cobrancas[k].bb[i]), "06", pago);
            linhas << QStringLiteral("Liquidado")
                          + (dias > 0 ? QStringLiteral("; fica para a próxima cobrança do cliente: multa não cobrada "
                                                       "pelo banco de 2,00")
                                      : QString());
        }
    }
    pagamentosItau << Cnab400::fim();
    EXPECT_EQ(retorno(QStringLiteral("pagos341.ret"), pagamentosItau), linhas);
    EXPECT_EQ(retorno(QStringLiteral("pagos001.ret"), retorno001(pagamentosBB)), linhas);

    // Read back: on time, the face and nothing waiting; late, the bank's interest
    // and the fine its entry never carried, short, left for the next charge.
    for (qsizetype k = 0; k < cobrancas.size(); ++k) {
        const Caso &c = Casos[k];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 paid %2").arg(QLatin1String(c.nome), QLatin1String(c.pagamentos[i])).toStdString());
            const int dias = c.diasAtraso[i];
            const Currency juros = Currency::fromCents(3 * dias);
            const QString esperado = QStringLiteral("1|%1|%2|%3|%4")
                                         .arg((KxUteis::ToCurrency(QStringLiteral("100")) + juros).toDecimalText(2),
                                              juros.toDecimalText(2), dias > 0 ? QStringLiteral("2.00") : QStringLiteral("0.00"),
                                              dias > 0 ? QStringLiteral("2") : QStringLiteral("0"));
            EXPECT_EQ(liquidacao(cobrancas[k].itau[i]), esperado);
            EXPECT_EQ(liquidacao(cobrancas[k].bb[i]), esperado);
            // on time: the face alone, no line booked, nothing waits for the next charge
            if (dias == 0) {
                EXPECT_EQ(lancamentos(cobrancas[k].itau[i]), QStringLiteral("1|100.00||"));
                EXPECT_EQ(lancamentos(cobrancas[k].bb[i]), QStringLiteral("1|100.00||"));
            }
        }
    }
}

// On the next business day the overdue view lists the charge due the business day
// before, not the ones due on the weekend; nor does the letter of overdue charges.
TEST_F(VencimentoSemExpediente, TheOverdueViewAndTheLetterOnTheNextBusinessDay)
{
    ASSERT_EQ(feriadosNasConfiguracoes(FeriadoLocal), QStringList());
    const int beltrano = sacado(QStringLiteral("Beltrano"), QStringLiteral("987.654.321-00"));
    const int sexta = emitirEm(idConta, "09/08/2024");
    const int sabado = emitirEm(idConta, "10/08/2024", beltrano);
    const int domingo = emitirEm(idConta, "11/08/2024", beltrano);
    const int local = emitirEm(idConta, "09/07/2024", beltrano);

    const auto vencidas = [&] {
        janela->CbFiltro->setCurrentIndex(3);
        janela->EdVencimento->clear();
        janela->carregarCobrancas();
        QList<int> ids;
        for (const auto &d : janela->dadosCobrancas())
            ids << d.idRecebimento;
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // the charges the letter of overdue charges lists
    const auto carta = [&](int cliente) {
        TCobranca c;
        QList<int> ids;
        for (const QString &id : Principal::valorDaLista(QStringLiteral("cobranca"), c.extratoInadimplencia(cliente))
                                     .split(QStringLiteral("{virgula}"), Qt::SkipEmptyParts))
            ids << id.trimmed().toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };

    // the customers in default: "customer:charges:balance"
    const auto inadimplentes = [&] {
        QString erro;
        QStringList r;
        for (const LinhaInadimplente &l :
             Inadimplencia::listar(usuarioGlobal, QStringLiteral("1"), QString(), 0, Clock::today(), &erro))
            r << QStringLiteral("%1:%2:%3").arg(l.idSacado).arg(l.cobrancas).arg(KxUteis::CurrencyToText(l.saldo));
        EXPECT_EQ(erro, QString());
        return r;
    };

    // the day after the local holiday: on time
    Clock::fix(QDateTime(QDate(2024, 7, 10), QTime(10, 0)));
    EXPECT_EQ(vencidas(), QList<int>());
    EXPECT_EQ(carta(beltrano), QList<int>());
    EXPECT_EQ(inadimplentes(), QStringList());
    // Monday after the weekend: only Friday's
    Clock::fix(QDateTime(QDate(2024, 8, 12), QTime(10, 0)));
    EXPECT_EQ(vencidas(), (QList<int>{sexta, local}));
    EXPECT_EQ(carta(beltrano), QList<int>{local});
    EXPECT_EQ(carta(fulano), QList<int>{sexta});
    // late from the due dates: 3 days, pro rata 0,10, and the 2 % fine; 34 days, 1,13 and the fine
    EXPECT_EQ(inadimplentes(), (QStringList{QStringLiteral("%1:1:102,10").arg(fulano),
                                            QStringLiteral("%1:1:103,13").arg(beltrano)}));
    // Tuesday: the weekend's are late
    Clock::fix(QDateTime(QDate(2024, 8, 13), QTime(10, 0)));
    EXPECT_EQ(vencidas(), (QList<int>{sexta, sabado, domingo, local}));
    EXPECT_EQ(carta(beltrano), (QList<int>{sabado, domingo, local}));
    EXPECT_EQ(inadimplentes().value(1), QStringLiteral("%1:3:").arg(beltrano) + QStringLiteral("307,34"));

    // The banks' last day of 2028 is Friday 29/12 (31/12 a Sunday, New Year on Monday):
    // on time on Tuesday 02/01/2029, late on Wednesday.
    const int fimDoAno = emitirEm(idConta, "29/12/2028");
    Clock::fix(QDateTime(QDate(2029, 1, 2), QTime(10, 0)));
    EXPECT_EQ(vencidas(), (QList<int>{sexta, sabado, domingo, local}));
    EXPECT_EQ(carta(fulano), QList<int>{sexta});
    EXPECT_EQ(inadimplentes().value(0).section(QLatin1Char(':'), 0, 1), QStringLiteral("%1:1").arg(fulano));
    Clock::fix(QDateTime(QDate(2029, 1, 3), QTime(10, 0)));
    EXPECT_EQ(vencidas(), (QList<int>{sexta, sabado, domingo, local, fimDoAno}));
    EXPECT_EQ(carta(fulano), (QList<int>{sexta, fimDoAno}));
    EXPECT_EQ(inadimplentes().value(0).section(QLatin1Char(':'), 0, 1), QStringLiteral("%1:2").arg(fulano));
}

} // namespace
