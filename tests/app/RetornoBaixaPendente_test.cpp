// The bank's answers to yesterday's remittance and what the clerk does with the
// charges afterwards: a write-off waiting for the next remittance stays, a write-off
// sent keeps the slip at the bank until the bank answers, an old file read again
// changes nothing the bank answered since, and a slip the bank settled, reversed,
// is registered again. Everything through the main
// window's menu; the files are written and read back at the positions of Itaú's
// CNAB 400.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "GravarJanela.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CobrancaClass.h"
#include "LiquidarBoletos.h"
#include "ListaCobrancas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class RetornoBaixaPendente : public PrincipalAberto
{
protected:
    // A remittance generated from its menu entry; the detail records of its file
    // as "movement/nosso número".
    QStringList remessa()
    {
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa",
                       std::function<void(QDialog *)>([&](QDialog *d) { JanelaRemessa::gerar(d, pasta); }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        if (arquivos.size() != 1)
            return {QStringLiteral("arquivos: %1").arg(arquivos.size())};
        QFile f(QDir(pasta).filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList titulos;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (linha.startsWith('1'))
                titulos << QString::fromLatin1(linha.mid(108, 2) + '/' + linha.mid(62, 8));
        return titulos;
    }

    // The return file read and processed from the menu's return dialog; the
    // message of each row.
    // resumo, when given, receives what the window said after "Liquidar".
    QStringList retorno(const QString &arquivo, QString *resumo = nullptr)
    {
        QStringList mensagens;
        AoAbrir aberto("TFormArqRetorno", std::function<void(TFormArqRetorno *)>([&](TFormArqRetorno *d) {
                           ScriptedDialogs::current().answer(arquivo);
                           d->Button1->click();
                           d->Button2->click();
                           if (resumo)
                               *resumo = ScriptedDialogs::current().lastText();
                           for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                               mensagens << d->ListView1->topLevelItem(i)->text(3);
                           gravarJanela(*d, QStringLiteral("retorno-%1-%2")
                                                .arg(QLatin1String(::testing::UnitTest::GetInstance()
                                                                       ->current_test_info()
                                                                       ->name()))
                                                .arg(++retornos));
                           d->reject();
                       }));
        acionar(QStringLiteral("ArqRetornoClick"));
        EXPECT_TRUE(aberto.visto);
        return mensagens;
    }

    // An Itaú CNAB 400 return record for the nosso número with that occurrence; a
    // payment of `pago` cents credited on 16/03/2024.
    static QByteArray ocorrencia(const QByteArray &numero, const char *codigo, qint64 pago = 0)
    {
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(83, "109")
                              .em(86, numero)
                              .em(109, codigo)
                              .em(111, "150324")
                              .valor(153, 13, 10000)
                              .valor(176, 13, 0)
                              .valor(254, 13, pago)
                              .em(296, pago ? "160324" : "000000"));
    }

    QString arquivoRetorno(const QString &nome, const QList<QByteArray> &detalhes)
    {
        QDir(programa.path()).mkpath(QStringLiteral("retornos"));
        QList<QByteArray> linhas{Cnab400::cabecalho("341", "160324")};
        linhas << detalhes << Cnab400::fim();
        return gravarArquivo(programa.filePath(QStringLiteral("retornos")), nome, linhas);
    }

    // The menu action on that charge alone, its question answered Yes; what the
    // program said last.
    QString noMenu(int id, const char *acao, bool pergunta = true)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        if (pergunta)
            ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QLatin1String(acao));
        return ScriptedDialogs::current().lastText();
    }

    // A charge of Fulano's with a fixed nosso número, marked and sent from the menu.
    int enviada(const char *numero)
    {
        const int id = cobranca(sacado(QStringLiteral("Fulano")), 0, QStringLiteral("2024-04-10"),
                                QStringLiteral("100.00"),
                                {QStringLiteral("ST_NOSSONUMERO_RECB='109/%1-0'").arg(QLatin1String(numero)),
                                 QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
        noMenu(id, "Marcarcobranaspararemessa1Click", false);
        EXPECT_EQ(remessa(), QStringList{QStringLiteral("01/") + QLatin1String(numero)});
        return id;
    }

    // A charge the bank registered (its entry sent and confirmed by the next day's
    // return), then cancelled with its write-off sent; the bank has not answered.
    int registradaComBaixaEnviada(const char *numero)
    {
        const int id = enviada(numero);
        EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada.ret"), {ocorrencia(numero, "02")})),
                  QStringList{QStringLiteral("Sucesso")});
        EXPECT_EQ(estado(id), QStringLiteral("0/3"));
        noMenu(id, "Cancelar1Click");
        EXPECT_EQ(remessa(), QStringList{QStringLiteral("02/") + QLatin1String(numero)});
        EXPECT_EQ(estado(id), QStringLiteral("2/4"));
        return id;
    }

    // "Desfazer remessa" from the remittance dialog of the menu; what it said last.
    QString desfazerRemessa(int numero, bool pergunta)
    {
        ScriptedDialogs::current().reset();
        QString dito;
        AoAbrir aberto("TFormGerarRemessa", std::function<void(QDialog *)>([&](QDialog *d) {
                           JanelaRemessa::desfazer(d, numero, pergunta);
                           dito = ScriptedDialogs::current().lastText();
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        return dito;
    }

    // Settled by hand from the list's "Liquidar", as the window proposes it.
    void liquidarAMao(int id)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(liquidarComoProposto());
    }

    int numeroRemessa(int id)
    {
        return valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id))
            .toInt();
    }


    QString estado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO "
                                    "WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    // The row of a payment the bank reported for a charge closed here.
    static QString pagoEmDuplicidade(const char *encerrada, const char *pagamento)
    {
        return QString::fromUtf8(encerrada) + QStringLiteral(": pago em duplicidade, o banco informou o pagamento de ")
               + QLatin1String(pagamento) + QStringLiteral(". Devolva ou credite o valor ao cliente.");
    }
    // The same, for a charge settled here on a slip ("Boleto"): maybe that money.
    static QString pagoAConferir(const char *pagamento)
    {
        return QStringLiteral("Cobrança já Liquidada: o banco informou o pagamento de ") + QLatin1String(pagamento)
               + QStringLiteral(". Confira se a liquidação feita aqui foi por esse pagamento; se não foi, o cliente "
                                "pagou duas vezes: devolva ou credite o valor ao cliente.");
    }

    QTemporaryDir pastas;
    int remessas = 0;
    int retornos = 0;
};

TEST_F(RetornoBaixaPendente, AnEntryConfirmedAfterTheCancellationKeepsTheWriteOffQueued)
{
    const int fulano = sacado(QStringLiteral("Fulano"));
    const auto nova = [&](const char *numero) {
        return cobranca(fulano, 0, QStringLiteral("2024-04-10"), QStringLiteral("100.00"),
                        {QStringLiteral("ST_NOSSONUMERO_RECB='109/%1-0'").arg(QLatin1String(numero)),
                         QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
    };
    const int cancelada = nova("00000101");
    const int mantida = nova("00000102");

    // sent to the bank
    carregarTodas();
    marcar({cancelada, mantida});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    ASSERT_EQ(remessa(), (QStringList{"01/00000101", "01/00000102"}));
    ASSERT_EQ(estado(cancelada), QStringLiteral("0/2"));

    // the same day the customer gives up and the clerk cancels it: the write-off waits
    carregarTodas();
    marcar({cancelada});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Cancelar1Click"));
    ASSERT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0"));
    ASSERT_EQ(estado(cancelada), QStringLiteral("2/7")); // its entry not answered yet

    // the next morning the bank confirms both entries
    Clock::fix(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    const auto confirmacao = [](const QByteArray &numero) {
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(83, "109")
                              .em(86, numero)
                              .em(109, "02")
                              .em(111, "150324")
                              .valor(153, 13, 10000)
                              .valor(176, 13, 0)
                              .valor(254, 13, 0)
                              .em(296, "000000"));
    };
    QDir(programa.path()).mkpath(QStringLiteral("retornos"));
    const QString arquivo = gravarArquivo(programa.filePath(QStringLiteral("retornos")), QStringLiteral("itau.ret"),
                                          {Cnab400::cabecalho("341", "160324"), confirmacao("00000101"),
                                           confirmacao("00000102"), Cnab400::fim()});
    EXPECT_EQ(retorno(arquivo), (QStringList{QStringLiteral("Baixa aguardando a próxima remessa: status mantido."),
                                             QStringLiteral("Sucesso")}));
    EXPECT_EQ(estado(cancelada), QStringLiteral("2/6")); // now known to be at the bank
    EXPECT_EQ(estado(mantida), QStringLiteral("0/3"));

    // and the next remittance carries the write-off, only it
    EXPECT_EQ(remessa(), QStringList{"02/00000101"});
    EXPECT_EQ(estado(cancelada), QStringLiteral("2/4"));
}

// The customer pays after all and the clerk undoes the cancellation before the bank
// answered its write-off: the bank may still hold the slip, so it is neither entered
// a second time nor deleted, and cancelled again its write-off goes out again.
TEST_F(RetornoBaixaPendente, AWriteOffSentAndUndoneKeepsTheSlipAtTheBank)
{
    const int id = registradaComBaixaEnviada("00000301");
    EXPECT_EQ(noMenu(id, "Desfazercancelamento1Click"),
              QStringLiteral("Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0"));
    EXPECT_EQ(estado(id), QStringLiteral("0/4"));

    noMenu(id, "Marcarcobranaspararemessa1Click", false);
    EXPECT_EQ(estado(id), QStringLiteral("0/4"));
    EXPECT_EQ(noMenu(id, "Excluir1Click"),
              QStringLiteral("Excluídas com sucesso: 0\r\n1 não foram excluídas pelos motivos:\r\n"
                             " - 1 cobranças não podem ser excluídas pois foram marcadas para remessa."));
    EXPECT_EQ(estado(id), QStringLiteral("0/4"));

    noMenu(id, "Cancelar1Click");
    EXPECT_EQ(estado(id), QStringLiteral("2/6"));
    EXPECT_EQ(remessa(), QStringList{"02/00000301"});
    EXPECT_EQ(estado(id), QStringLiteral("2/4"));
}

// Undone before the bank answered, then settled by hand: the settlement sends the
// write-off the bank must hear of.
TEST_F(RetornoBaixaPendente, AHandSettlementAfterAnUndoneWriteOffSendsItAgain)
{
    const int id = registradaComBaixaEnviada("00000302");
    noMenu(id, "Desfazercancelamento1Click");
    ASSERT_EQ(estado(id), QStringLiteral("0/4"));

    ASSERT_NO_FATAL_FAILURE(liquidarAMao(id));
    EXPECT_EQ(estado(id), QStringLiteral("1/6"));
    EXPECT_EQ(remessa(), QStringList{"02/00000302"});
}

// A rejected entry sent again and registered: the first day's file, read again, does
// not turn it back into rejected.
TEST_F(RetornoBaixaPendente, AnOldReturnFileReadAgainLeavesALaterRegistration)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), 0, QStringLiteral("2024-04-10"), QStringLiteral("100.00"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000401-0'"),
                             QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
    noMenu(id, "Marcarcobranaspararemessa1Click", false);
    ASSERT_EQ(remessa(), QStringList{"01/00000401"});
    const QString rejeicao = arquivoRetorno(QStringLiteral("rejeicao.ret"), {ocorrencia("00000401", "03")});
    EXPECT_EQ(retorno(rejeicao), QStringList{QStringLiteral("Cobrança rejeitada pelo banco.")});
    EXPECT_EQ(estado(id), QStringLiteral("0/-1"));

    noMenu(id, "Marcarcobranaspararemessa1Click", false);
    ASSERT_EQ(remessa(), QStringList{"01/00000401"});
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("confirmacao.ret"), {ocorrencia("00000401", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    EXPECT_EQ(estado(id), QStringLiteral("0/3"));

    EXPECT_EQ(retorno(rejeicao),
              QStringList{QStringLiteral("Ocorrência anterior à situação atual da cobrança no banco: status mantido.")});
    EXPECT_EQ(estado(id), QStringLiteral("0/3"));
}

// The bank settled the slip and holds it no more; the clerk finds the money never
// came and reverses the settlement: told so, the charge is offered for a new entry,
// which the next remittance carries with the same nosso número.
TEST_F(RetornoBaixaPendente, AReturnFileSettlementReversedIsRegisteredAgain)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), 0, QStringLiteral("2024-04-10"), QStringLiteral("100.00"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000201-0'"),
                             QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
    carregarTodas();
    marcar({id});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    ASSERT_EQ(remessa(), QStringList{"01/00000201"});

    Clock::fix(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    QDir(programa.path()).mkpath(QStringLiteral("retornos"));
    const QString arquivo = gravarArquivo(programa.filePath(QStringLiteral("retornos")), QStringLiteral("itau.ret"),
                                          {Cnab400::cabecalho("341", "160324"),
                                           LinhaFixa(400)
                                               .em(1, "1")
                                               .em(83, "109")
                                               .em(86, "00000201")
                                               .em(109, "06")
                                               .em(111, "160324")
                                               .valor(153, 13, 10000)
                                               .valor(254, 13, 10000)
                                               .em(296, "160324"),
                                           Cnab400::fim()});
    retorno(arquivo);
    ASSERT_EQ(estado(id), QStringLiteral("1/8")); // settled by the bank

    carregarTodas();
    marcar({id});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Desfazer1Click"));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0."
                             "\r\n\r\n")
                  + TCobranca::avisoBaixadasPeloBanco({QString::number(id)}));
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("0"));

    carregarTodas();
    marcar({id});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    EXPECT_EQ(estado(id), QStringLiteral("0/1"));
    EXPECT_EQ(remessa(), QStringList{"01/00000201"});
}

// The bank received a remittance the clerk took back, and confirms its entry: the
// charge is registered with no remittance number. Cancelled, its write-off goes
// out, never a second entry.
TEST_F(RetornoBaixaPendente, ARegistrationWithoutRemittanceNumberCancelledSendsItsWriteOff)
{
    const int id = enviada("00000401");
    const int numero = numeroRemessa(id);
    EXPECT_TRUE(desfazerRemessa(numero, true).startsWith(QStringLiteral("Remessa %1 desfeita.").arg(numero)));
    EXPECT_EQ(estado(id), QStringLiteral("0/1"));
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("tardia.ret"), {ocorrencia("00000401", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});
    EXPECT_EQ(estado(id), QStringLiteral("0/3"));
    EXPECT_EQ(numeroRemessa(id), 0);

    noMenu(id, "Cancelar1Click");
    EXPECT_EQ(estado(id), QStringLiteral("2/6"));
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("02/00000401")});
    EXPECT_EQ(estado(id), QStringLiteral("2/4"));
}

// A remittance whose entry the bank confirmed is not taken back once the charge was
// cancelled: its write-off still reaches the bank.
TEST_F(RetornoBaixaPendente, ARemittanceTheBankConfirmedKeepsTheWriteOffOfACancelledCharge)
{
    const int id = enviada("00000402");
    const int numero = numeroRemessa(id);
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada.ret"), {ocorrencia("00000402", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    noMenu(id, "Cancelar1Click");
    EXPECT_EQ(estado(id), QStringLiteral("2/6"));
    carregarTodas();
    gravarJanela(*janela, QStringLiteral("baixa-na-fila"));

    EXPECT_EQ(desfazerRemessa(numero, false),
              QStringLiteral("O banco já respondeu pela remessa %1 (cobranças #%2): ele a recebeu, e ela não pode ser "
                             "desfeita.")
                  .arg(numero)
                  .arg(id));
    EXPECT_EQ(estado(id), QStringLiteral("2/6"));
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("02/00000402")});
}

// The customer paid the slip the day the clerk cancelled the charge: the bank's
// payment leaves no write-off to follow it, and the row still tells the clerk.
TEST_F(RetornoBaixaPendente, APaymentOfACancelledChargeEndsItsWriteOff)
{
    const int id = registradaComBaixaEnviada("00000403");
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("pago.ret"), {ocorrencia("00000403", "06", 10000)})),
              QStringList{pagoEmDuplicidade("Cancelado", "100,00 em 15/03/2024")});
    EXPECT_EQ(estado(id), QStringLiteral("2/8"));
    // and no write-off goes in the next remittance
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});
    // nor is the debt billed again: the cancellation is not undone
    noMenu(id, "Desfazercancelamento1Click");
    const QString ditos = ScriptedDialogs::current().texts().join(QLatin1Char('|'));
    EXPECT_TRUE(ditos.contains(QStringLiteral("O banco informou o pagamento do boleto depois que a cobrança foi "
                                              "encerrada")))
        << ditos.toStdString();
    EXPECT_EQ(estado(id), QStringLiteral("2/8"));
}

// The customer paid the slip the day the clerk settled the charge by hand on it:
// the bank's payment ends the write-off, the clerk checks whether the settlement
// was that money, and the settlement can no longer be reversed from the list,
// which would bill again a debt the bank was paid.
TEST_F(RetornoBaixaPendente, AHandSettlementTheBankPaidTooIsNotReversed)
{
    const int id = enviada("00000404");
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada.ret"), {ocorrencia("00000404", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    ASSERT_NO_FATAL_FAILURE(liquidarAMao(id));
    ASSERT_EQ(estado(id), QStringLiteral("1/6"));
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("pago.ret"), {ocorrencia("00000404", "06", 10000)})),
              QStringList{pagoAConferir("100,00 em 15/03/2024")});
    EXPECT_EQ(estado(id), QStringLiteral("1/8"));
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});

    noMenu(id, "Desfazer1Click");
    const QString ditos = ScriptedDialogs::current().texts().join(QLatin1Char('|'));
    EXPECT_TRUE(ditos.contains(QStringLiteral("Estornados com sucesso: 0.")) && ditos.contains(QStringLiteral(
                    "O banco informou o pagamento do boleto depois que a cobrança foi liquidada aqui")))
        << ditos.toStdString();
    EXPECT_EQ(estado(id), QStringLiteral("1/8"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1 AND "
                                   "DT_LIQUIDACAO_RECB IS NOT NULL")
                        .arg(id)),
              QStringLiteral("1"));
}

// The bank's own settlement read a second time (the same file processed again) is
// still the bank's: nothing marks it as paid over a closing made here, and the
// clerk can still reverse it from the list.
TEST_F(RetornoBaixaPendente, APaymentReadTwiceStaysTheBanksOwnSettlement)
{
    const int id = enviada("00000405");
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada.ret"), {ocorrencia("00000405", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    const QString pago = arquivoRetorno(QStringLiteral("pago.ret"), {ocorrencia("00000405", "06", 10000)});
    EXPECT_EQ(retorno(pago), QStringList{QStringLiteral("Liquidado")});
    EXPECT_EQ(retorno(pago), QStringList{QStringLiteral("Cobrança já Liquidada")});
    EXPECT_EQ(estado(id), QStringLiteral("1/8"));
    EXPECT_NE(valor(QStringLiteral("SELECT COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO WHERE "
                                   "ID_RECEBIMENTO_RECB=%1")
                        .arg(id)),
              QStringLiteral("Pago no banco depois de encerrada no sistema: nenhuma baixa a enviar."));

    noMenu(id, "Desfazer1Click");
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("Estornados com sucesso: 1.")));
    EXPECT_EQ(estado(id), QStringLiteral("0/0"));
}

// The bank's settlement reversed from the list, and the charge settled by hand
// again (the interest mended): the same file read again is that one payment, not a
// second one. The row says so and asks the clerk to check, nothing moves, and the
// hand settlement can still be reversed.
TEST_F(RetornoBaixaPendente, TheBanksSettlementReversedHereAndSettledByHandIsNotPaidTwice)
{
    const int id = enviada("00000407");
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada.ret"), {ocorrencia("00000407", "02")})),
              QStringList{QStringLiteral("Sucesso")});
    const QString pago = arquivoRetorno(QStringLiteral("pago.ret"), {ocorrencia("00000407", "06", 10000)});
    EXPECT_EQ(retorno(pago), QStringList{QStringLiteral("Liquidado")});
    noMenu(id, "Desfazer1Click");
    ASSERT_EQ(estado(id), QStringLiteral("0/0"));
    ASSERT_NO_FATAL_FAILURE(liquidarAMao(id));
    ASSERT_EQ(estado(id), QStringLiteral("1/0"));

    QString resumo;
    EXPECT_EQ(retorno(pago, &resumo),
              QStringList{QStringLiteral("Cobrança já Liquidada: o pagamento de 100,00 em 15/03/2024 é o mesmo que "
                                         "liquidou a cobrança pelo banco, liquidação estornada aqui depois: nada "
                                         "alterado. Confira o recebimento lançado aqui.")});
    EXPECT_FALSE(resumo.contains(QStringLiteral("duplicidade"))) << resumo.toStdString();
    EXPECT_EQ(estado(id), QStringLiteral("1/0"));
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});
    carregarTodas();
    for (const _TDado &d : janela->dadosCobrancas())
        if (d.idRecebimento == id)
            EXPECT_FALSE(d.pagoEmDuplicidade());

    noMenu(id, "Desfazer1Click");
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("Estornados com sucesso: 1.")));
    EXPECT_EQ(estado(id), QStringLiteral("0/0"));
}

// A slip the bank never had from this program (no remittance carried it) is paid
// after the charge was cancelled: the charge is marked as paid at the bank, and
// undoing the cancellation does not bill that debt again.
TEST_F(RetornoBaixaPendente, APaymentOfACancelledChargeNeverSentKeepsItClosed)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), 0, QStringLiteral("2024-04-10"), QStringLiteral("100.00"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000406-0'"),
                             QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
    noMenu(id, "Cancelar1Click");
    ASSERT_EQ(estado(id), QStringLiteral("2/0"));
    EXPECT_EQ(retorno(arquivoRetorno(QStringLiteral("pago.ret"), {ocorrencia("00000406", "06", 10000)})),
              QStringList{pagoEmDuplicidade("Cancelado", "100,00 em 15/03/2024")});
    EXPECT_EQ(estado(id), QStringLiteral("2/8"));
    EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});

    noMenu(id, "Desfazercancelamento1Click");
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("O banco informou o pagamento do boleto depois que a cobrança foi encerrada")));
    EXPECT_EQ(estado(id), QStringLiteral("2/8"));
}

// The customer paid at the counter, or the charge was cancelled, and the next day
// the bank reports the slip paid as well: the customer paid twice. The row, the
// summary and the charges list say so, with the bank's amount and date as the
// charge keeps them; the same file read again tells nothing new and keeps it once.
TEST_F(RetornoBaixaPendente, ABankPaymentOfAChargeClosedHereIsToldAsPaidTwice)
{
    const struct
    {
        const char *numero, *encerrada;
        bool aMao; // settled by hand in cash, or cancelled
        const char *estadoAntes;
    } casos[] = {
        {"00000501", "Cobrança já Liquidada", true, "1/6"},
        {"00000502", "Cancelado", false, "2/6"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.encerrada);
        const int id = cobranca(sacado(QStringLiteral("Fulano")), 0, QStringLiteral("2024-04-10"),
                                QStringLiteral("150.00"),
                                {QStringLiteral("ST_NOSSONUMERO_RECB='109/%1-0'").arg(QLatin1String(c.numero)),
                                 QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1")});
        noMenu(id, "Marcarcobranaspararemessa1Click", false);
        ASSERT_EQ(remessa(), QStringList{QStringLiteral("01/") + QLatin1String(c.numero)});
        ASSERT_EQ(retorno(arquivoRetorno(QStringLiteral("entrada-%1.ret").arg(id), {ocorrencia(c.numero, "02")})),
                  QStringList{QStringLiteral("Sucesso")});

        // the 15th: 150,00 in cash at the counter, or the charge cancelled
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        if (c.aMao) {
            carregarTodas();
            marcar({id});
            ScriptedDialogs::current().reset();
            AoAbrir aberto("TFormLiquidarBoletos",
                           std::function<void(TFormLiquidarBoletos *)>([](TFormLiquidarBoletos *d) {
                               d->CbFormaPagamento->setCurrentText(QStringLiteral("Dinheiro"));
                               d->EdValor->setText(QStringLiteral("150,00"));
                               d->BTContinuar->click();
                               if (d->isVisible())
                                   d->reject();
                           }));
            acionar(QStringLiteral("Liquidar1Click"));
            ASSERT_TRUE(aberto.visto);
        } else {
            noMenu(id, "Cancelar1Click");
        }
        ASSERT_EQ(estado(id), QLatin1String(c.estadoAntes));
        const QString liquidacaoAntes = valor(QStringLiteral("SELECT COALESCE(VL_TOTAL_RECB, 0) || '/' || "
                                                             "COALESCE(CAST(DT_LIQUIDACAO_RECB AS VARCHAR(30)), '-') FROM RECEBIMENTO "
                                                             "WHERE ID_RECEBIMENTO_RECB=%1")
                                                  .arg(id));

        // the 16th: the bank's return pays the slip on the 16th, credited on the 18th
        Clock::fix(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
        const QString pago = arquivoRetorno(QStringLiteral("pago-%1.ret").arg(id),
                                            {QByteArray(LinhaFixa(400)
                                                            .em(1, "1")
                                                            .em(83, "109")
                                                            .em(86, c.numero)
                                                            .em(109, "06")
                                                            .em(111, "160324")
                                                            .valor(153, 13, 15000)
                                                            .valor(254, 13, 15000)
                                                            .em(296, "180324"))});
        QString resumo;
        const QString linha = pagoEmDuplicidade(c.encerrada, "150,00 em 16/03/2024");
        EXPECT_EQ(retorno(pago, &resumo), QStringList{linha});
        EXPECT_EQ(resumo, QStringLiteral("0 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                         "0 itens ja estavam liquidados.\r\n0 itens cancelados.\r\n"
                                         "1 itens pagos em duplicidade: devolva ou credite o valor ao cliente."
                                         "\r\n\r\nCobrança #%1: %2")
                              .arg(id)
                              .arg(linha));
        // kept with the charge beside what was closed here, which stays as it was
        EXPECT_EQ(valor(QStringLiteral("SELECT VL_PAGOBANCO_RECB || '/' || DT_PAGOBANCO_RECB FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  QStringLiteral("150.0000/2024-03-16"));
        EXPECT_EQ(estado(id), QLatin1String(c.aMao ? "1/8" : "2/8"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(VL_TOTAL_RECB, 0) || '/' || COALESCE(CAST(DT_LIQUIDACAO_RECB AS VARCHAR(30)), '-') "
                                       "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  liquidacaoAntes);

        // the list shows it apart from a charge the bank alone settled, with what
        // the bank reported as the charge keeps it
        carregarTodas();
        int linhaLista = -1;
        for (int i = 0; i < janela->dadosCobrancas().size(); ++i)
            if (janela->dadosCobrancas().at(i).idRecebimento == id)
                linhaLista = i;
        ASSERT_GE(linhaLista, 0);
        const ModeloCobrancas *modelo = janela->modeloCobrancas;
        const QString dica = QStringLiteral("Paga em duplicidade: já estava encerrada no sistema quando o banco "
                                            "informou o pagamento de 150,00 em 16/03/2024; devolva ou credite o "
                                            "valor ao cliente");
        EXPECT_EQ(modelo->data(modelo->index(linhaLista, ListaCobrancas::ColNossoNumero), Qt::ToolTipRole).toString(),
                  dica);
        EXPECT_EQ(modelo->data(modelo->index(linhaLista, 0), Qt::ToolTipRole).toString(), dica);
        EXPECT_EQ(modelo->data(modelo->index(linhaLista, 0), ModeloCobrancas::PapelImagem).toInt(), 11);
        gravarJanela(*janela, QStringLiteral("pago-em-duplicidade-%1").arg(id));

        // the same file read again the next day: no third payment, nothing kept twice
        Clock::fix(QDateTime(QDate(2024, 3, 17), QTime(9, 0)));
        const QString deNovo = QString::fromUtf8(c.encerrada)
                               + QStringLiteral(": pagamento em duplicidade de 150,00 em 16/03/2024 já registrado por "
                                                "uma leitura anterior deste retorno.");
        EXPECT_EQ(retorno(pago, &resumo), QStringList{deNovo});
        EXPECT_EQ(resumo, QStringLiteral("0 itens processados com sucesso.\r\n0 itens falharam.\r\n%1 itens ja "
                                         "estavam liquidados.\r\n%2 itens cancelados.")
                              .arg(c.aMao ? 1 : 0)
                              .arg(c.aMao ? 0 : 1));
        EXPECT_EQ(valor(QStringLiteral("SELECT VL_PAGOBANCO_RECB || '/' || DT_PAGOBANCO_RECB FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  QStringLiteral("150.0000/2024-03-16"));
        // and no write-off follows a slip the bank was paid for
        EXPECT_EQ(remessa(), QStringList{QStringLiteral("arquivos: 0")});
    }
}

// Deleting from the list a charge the bank reported paid: refused, saying why, as
// the list shows it or as another clerk's return left it after the list was read;
// and the temporary charges purged by the delete keep one the bank paid.
TEST_F(RetornoBaixaPendente, AChargeTheBankReportedPaidIsNotDeletedFromTheList)
{
    const QString marca = QStringLiteral("TX_REMESSAMSG_RECB='Pago no banco depois de encerrada no sistema: nenhuma "
                                         "baixa a enviar.'");
    const struct
    {
        QString linha;
        bool depoisDaLista; // written after the list was read
        const char *porque;
    } casos[] = {
        {QStringLiteral("FL_REMESSASTATUS_RECB=8"), false, "settled by the bank"},
        {QStringLiteral("FL_REMESSASTATUS_RECB=8"), true, "settled by the bank since the list was read"},
        {marca, false, "marked paid after it was closed"},
        {QStringLiteral("VL_PAGOBANCO_RECB=150, DT_PAGOBANCO_RECB='2024-03-16'"), false, "the bank's amount kept"},
        {QStringLiteral("VL_PAGOBANCO_RECB=150, DT_PAGOBANCO_RECB='2024-03-16'"), true,
         "the bank's amount kept since the list was read"},
    };
    const int fulano = sacado(QStringLiteral("Fulano"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        const int id = cobranca(fulano, 0, QStringLiteral("2024-04-10"), QStringLiteral("150.00"));
        const QString gravar = QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2").arg(c.linha).arg(id);
        if (!c.depoisDaLista)
            banco.exec(gravar);
        carregarTodas();
        marcar({id});
        if (c.depoisDaLista)
            banco.exec(gravar);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QStringLiteral("Excluir1Click"));
        EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
            QStringLiteral("Cobrança #%1: o banco informou o pagamento desta cobrança, que não pode ser excluída: ela "
                           "é o único registro desse pagamento.")
                .arg(id)))
            << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Excluídas com sucesso: 0")));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("1"));
    }

    // a delete purges the temporary charges, but not one the bank reported paid
    const int temporaria = cobranca(fulano, -2, QStringLiteral("2024-04-10"), QStringLiteral("150.00"));
    const int temporariaPaga = cobranca(fulano, -2, QStringLiteral("2024-04-10"), QStringLiteral("150.00"), {marca});
    const int aberta = cobranca(fulano, 0, QStringLiteral("2024-04-10"), QStringLiteral("150.00"));
    EXPECT_TRUE(noMenu(aberta, "Excluir1Click").startsWith(QStringLiteral("Excluídas com sucesso: 1")));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN "
                                   "(%1, %2, %3)")
                        .arg(temporaria)
                        .arg(temporariaPaga)
                        .arg(aberta)),
              QString::number(temporariaPaga));
}

} // namespace
