// A new due date for slips the bank holds, through the main window's "Alterar
// vencimento", the charge editor, the remittance window and the return window: the
// charges issued by the program's own issuing code, sent by its remittance and
// answered by the bank's lines at the positions of its published layout. Every
// remittance line and every stored charge read back.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "support/RetornoBB240.h"
#include "GravarJanela.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "AlteracaoVencimento.h"
#include "ArqRetorno.h"
#include "CampoData.h"
#include "CobrancaClass.h"
#include "GerarRemessa.h"
#include "KxParams.h"
#include "LiquidarBoletos.h"
#include "ListaCobrancas.h"
#include "NovoBoleto.h"
#include "rkRemessaInstrucoes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

class VencimentoNoBanco : public PrincipalAberto
{
protected:
    int novaConta(const QString &banco, const QString &agencia, const QString &numero, const QString &carteira,
                  const QString &cnab, const QString &extras = QString())
    {
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                            "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, NM_CNAB_CB, NM_EMISSAO_CB, "
                            "DT_SALDOINICIAL_CB) VALUES (1, '%1', 'Conta %1 %5', '%2', '%3', '%4', '123456', %5, '2', "
                            "'2024-01-01')")
                 .arg(banco, agencia, numero, carteira, cnab));
        const int id = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        if (!extras.isEmpty())
            exec(QStringLiteral("UPDATE CONTA_BANCO SET %1 WHERE ID_CONTA_CB=%2").arg(extras).arg(id));
        // a 240-column remittance asks for interest by the day
        if (cnab == QLatin1String("240"))
            exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=1"));
        return id;
    }

    // Issued as the charge editor issues it: 150,00 due 30/03/2024, with one line.
    int emitir(int conta)
    {
        if (fulano == 0)
            fulano = sacado(QStringLiteral("Fulano"));
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(fulano));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(conta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("30/03/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("150,00"));
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), r), QString()) << r.join(' ').toStdString();
        const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_DESATIVADO_PRD, "
                            "FL_SERVICO_PRD) SELECT 1, 'Mensalidade', 150, 0, 1 FROM RDB$DATABASE WHERE NOT EXISTS "
                            "(SELECT 1 FROM PRODUTOS WHERE ID_PRODUTO_PRD = 1)"));
        TCobranca linhas;
        linhas.gravarComposicao(QStringLiteral("150,00"), QString::number(id), QString::number(fulano), QString(),
                                QString(), QString(), QString(), QStringLiteral("1"), QString::number(conta),
                                QDate(2024, 3, 1), 0, QString(), false);
        return id;
    }

    // The menu action on exactly these charges; what the program said last.
    QString noMenu(const QList<int> &ids, const char *acao)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        acionar(QLatin1String(acao));
        return ScriptedDialogs::current().lastText();
    }

    // The menu action on these charges, its question answered Yes; what it said last.
    QString confirmado(const QList<int> &ids, const char *acao)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QLatin1String(acao));
        return ScriptedDialogs::current().lastText();
    }

    // "Alterar vencimento" on these charges to that date; the summary.
    QString alterarVencimento(const QList<int> &ids, const QDate &data)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(data);
        acionar(QStringLiteral("Alterardatadevencimentodascobranas1Click"));
        return ScriptedDialogs::current().lastText();
    }

    // The remittance of the account generated from the menu's window: the lines of
    // its file, and what the window listed for it before ("id: action").
    QList<QByteArray> remessa(int conta, QStringList *listadas = nullptr)
    {
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           for (int i = 0; i < d->CbConta->count(); ++i)
                               if (d->CbConta->itemText(i).startsWith(contaDescricao(conta)))
                                   d->CbConta->setCurrentIndex(i);
                           if (listadas)
                               for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                                   *listadas << d->ListView1->topLevelItem(i)->text(1) + QStringLiteral(": ")
                                                    + d->ListView1->topLevelItem(i)->text(2);
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1);
        QFile f(QDir(pasta).filePath(arquivos.value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (!l.isEmpty())
                linhas << l;
        }
        return linhas;
    }

    QString contaDescricao(int conta)
    {
        return valor(QStringLiteral("SELECT ST_DESCRICAO_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(conta));
    }

    // Itaú 400: each detail as "movement/company's number/nosso número/due date".
    static QStringList detalhes341(const QList<QByteArray> &linhas)
    {
        QStringList r;
        for (const QByteArray &l : linhas)
            if (l.startsWith('1'))
                r << QString::fromLatin1(trecho(l, 109, 2) + '/' + trecho(l, 38, 25).trimmed() + '/' + trecho(l, 63, 8)
                                         + '/' + trecho(l, 121, 6));
        return r;
    }

    static QByteArray detalhe(const QList<QByteArray> &remessa, int id)
    {
        for (const QByteArray &l : remessa)
            if (l.startsWith('1') && trecho(l, 38, 25).trimmed() == QByteArray::number(id))
                return l;
        ADD_FAILURE() << "charge " << id << " not in the remittance";
        return QByteArray(400, ' ');
    }

    // Itaú's return line answering the remittance's detail: carteira, number and digit
    // at 83-94 (the bank's number when it numbers the slip), the company's number
    // echoed at 38-62 and 117-126, dated 20/03/2024; no amount paid.
    static QByteArray resposta341(const QByteArray &enviado, const char *codigo, const QByteArray &numero = {})
    {
        const QByteArray nn = numero.isEmpty() ? trecho(enviado, 63, 8) : numero;
        return LinhaFixa(400)
            .em(1, "1")
            .em(2, trecho(enviado, 2, 16))
            .em(18, trecho(enviado, 18, 12))
            .em(38, trecho(enviado, 38, 25))
            .em(63, nn)
            .em(83, trecho(enviado, 84, 3))
            .em(86, nn)
            .em(94, "0")
            .em(108, "I")
            .em(109, codigo)
            .em(111, "200324")
            .em(117, trecho(enviado, 111, 10))
            .em(127, nn)
            .em(147, trecho(enviado, 121, 6))
            .valor(153, 13, 15000)
            .em(166, "341")
            .valor(176, 13, 0)
            .valor(254, 13, 0)
            .em(296, "000000")
            .em(395, "000002");
    }

    // The return read and processed from the menu's window; each row's message.
    QStringList retorno(const QString &nome, const QList<QByteArray> &linhas)
    {
        return lerRetorno(nome, linhas, QStringLiteral("vencimento-") + QFileInfo(nome).baseName());
    }

    static QByteArray cabecalho341(const char *agencia, const char *conta)
    {
        return LinhaFixa(400)
            .em(1, "02RETORNO01COBRANCA")
            .em(27, agencia)
            .em(33, conta)
            .em(77, "341")
            .em(95, "200324")
            .em(395, "000001");
    }

    // "status/standing/due date/date the bank holds/message" of the charge.
    QString estado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || "
                                    "CAST(DT_VENCIMENTO_RECB AS VARCHAR(10)) || '/' || "
                                    "COALESCE(CAST(DT_VENCIMENTOBANCO_RECB AS VARCHAR(10)), '-') || '/' || "
                                    "COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    QTemporaryDir pastas;
    int remessas = 0;
    int fulano = 0;
};

// Itaú CNAB 400, two accounts: the program numbers the first's slips (carteira 109),
// the bank the second's (carteira 112). Slips the bank confirmed get the new date
// by the instruction "06" naming the slip as the bank holds it; a slip never sent
// goes out once as an entry with the new date; one moved twice, once, with the last
// date. The bank's "14" keeps the slip registered with the new date, its "16"
// refuses it and the charge takes the bank's date back.
TEST_F(VencimentoNoBanco, ItauHeldSlipsGetTheNewDateByTheBanksInstructionAndItsAnswer)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='Itau programa', ST_AGENCIABANCO_CB='0123-0', "
                        "ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int programa = idConta;
    const int doBanco = novaConta(QStringLiteral("341"), QStringLiteral("0123-0"), QStringLiteral("54321-0"),
                                  QStringLiteral("112"), QStringLiteral("400"),
                                  QStringLiteral("ST_DESCRICAO_CB='Itau banco'"));
    const int adiada = emitir(programa);
    const int vizinha = emitir(programa);
    const int duasVezes = emitir(programa);
    const int nuncaEnviada = emitir(programa);
    const int numeradaPeloBanco = emitir(doBanco);

    // entries sent and confirmed (the bank's number 00012345 for the slip it numbers)
    noMenu({adiada, vizinha, duasVezes, numeradaPeloBanco}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(programa);
    ASSERT_EQ(detalhes341(entradas).size(), 3);
    const QList<QByteArray> entradaDoBanco = remessa(doBanco);
    ASSERT_EQ(trecho(detalhe(entradaDoBanco, numeradaPeloBanco), 63, 8), "00000000");
    EXPECT_EQ(retorno(QStringLiteral("entradas.ret"),
                      {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, adiada), "02"),
                       resposta341(detalhe(entradas, vizinha), "02"), resposta341(detalhe(entradas, duasVezes), "02"),
                       Cnab400::fim()}),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));
    EXPECT_EQ(retorno(QStringLiteral("entrada-banco.ret"),
                      {cabecalho341("0123", "543210"),
                       resposta341(detalhe(entradaDoBanco, numeradaPeloBanco), "02", "00012345"), Cnab400::fim()}),
              QStringList{QStringLiteral("Sucesso")});
    const QString vizinhaAntes = estado(vizinha);
    ASSERT_EQ(vizinhaAntes, QStringLiteral("0/3/2024-03-30/-/"));

    // the clerk moves four, then one of them again
    const QString aviso = QStringLiteral("O banco tem o boleto destas cobranças: a alteração de vencimento vai ao banco "
                                         "na próxima remessa da conta (%1): %2.");
    EXPECT_EQ(alterarVencimento({adiada, duasVezes, nuncaEnviada, numeradaPeloBanco}, QDate(2024, 4, 20)),
              QStringLiteral("Cobranças com vencimento alterado: 4\r\nFalharam: 0\r\n\r\n")
                  + aviso.arg(3).arg(QStringLiteral("%1, %2, %3").arg(adiada).arg(duasVezes).arg(numeradaPeloBanco)));
    EXPECT_EQ(alterarVencimento({duasVezes}, QDate(2024, 4, 25)),
              QStringLiteral("Cobranças com vencimento alterado: 1\r\nFalharam: 0\r\n\r\n")
                  + aviso.arg(1).arg(duasVezes));
    EXPECT_EQ(estado(adiada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(duasVezes), QStringLiteral("0/10/2024-04-25/2024-03-30/"));
    EXPECT_EQ(estado(numeradaPeloBanco), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(nuncaEnviada), QStringLiteral("0/0/2024-04-20/-/"));
    EXPECT_EQ(estado(vizinha), vizinhaAntes);
    EXPECT_EQ(naLista(adiada), QStringLiteral("Alteração de vencimento aguardando a próxima remessa: o banco tem o "
                                              "boleto"));
    EXPECT_EQ(naLista(vizinha), QStringLiteral("Registrada no banco"));

    // the one never sent goes as its entry, with the new date; each held one as the
    // instruction with its last date, once
    noMenu({nuncaEnviada}, "Marcarcobranaspararemessa1Click");
    QStringList listadas;
    const QList<QByteArray> instrucoes = remessa(programa, &listadas);
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("%1: Alteração de vencimento para 20/04/2024").arg(adiada),
                                     QStringLiteral("%1: Alteração de vencimento para 25/04/2024").arg(duasVezes),
                                     QStringLiteral("%1: Entrada de título").arg(nuncaEnviada)}));
    const auto nn = [&](int id) { return QString::fromLatin1(trecho(detalhe(entradas, id), 63, 8)); };
    EXPECT_EQ(detalhes341(instrucoes),
              (QStringList{QStringLiteral("06/%1/%2/200424").arg(adiada).arg(nn(adiada)),
                           QStringLiteral("06/%1/%2/250424").arg(duasVezes).arg(nn(duasVezes)),
                           QStringLiteral("01/%1/%2/200424")
                               .arg(nuncaEnviada)
                               .arg(QString::fromLatin1(trecho(detalhe(instrucoes, nuncaEnviada), 63, 8)))}));
    // the slip the bank numbered is named by the bank's number
    const QList<QByteArray> instrucaoDoBanco = remessa(doBanco);
    EXPECT_EQ(detalhes341(instrucaoDoBanco),
              QStringList{QStringLiteral("06/%1/00012345/200424").arg(numeradaPeloBanco)});
    EXPECT_EQ(estado(adiada), QStringLiteral("0/11/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(nuncaEnviada), QStringLiteral("0/2/2024-04-20/-/"));
    EXPECT_EQ(estado(vizinha), vizinhaAntes);
    EXPECT_EQ(naLista(adiada), QStringLiteral("Alteração de vencimento enviada ao banco, sem resposta até agora"));

    // the bank takes one date and refuses the other
    EXPECT_EQ(retorno(QStringLiteral("vencimentos.ret"),
                      {cabecalho341("0123", "123456"), resposta341(detalhe(instrucoes, adiada), "14"),
                       resposta341(detalhe(instrucoes, duasVezes), "16"), Cnab400::fim()}),
              (QStringList{QStringLiteral("Vencimento alterado no banco."),
                           QStringLiteral("Banco recusou a alteração de vencimento para 25/04/2024: mantido o "
                                          "vencimento 30/03/2024.")}));
    EXPECT_EQ(estado(adiada), QStringLiteral("0/3/2024-04-20/-/Vencimento alterado no banco."));
    EXPECT_EQ(estado(duasVezes), QStringLiteral("0/3/2024-03-30/-/Banco recusou a alteração de vencimento para "
                                                "25/04/2024: mantido o vencimento 30/03/2024."));
    EXPECT_EQ(estado(vizinha), vizinhaAntes);
    EXPECT_EQ(estado(numeradaPeloBanco), QStringLiteral("0/11/2024-04-20/2024-03-30/"));

    // a later change queues the refused one again
    alterarVencimento({duasVezes}, QDate(2024, 4, 26));
    EXPECT_TRUE(estado(duasVezes).startsWith(QStringLiteral("0/10/2024-04-26/2024-03-30/Banco recusou")))
        << estado(duasVezes).toStdString();
}

// The remittance that carried the instruction never reached the bank: taken back,
// the instruction waits again and the next remittance carries it again, alone.
TEST_F(VencimentoNoBanco, ARemittanceTakenBackQueuesTheInstructionAgain)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int adiada = emitir(idConta);
    const int vizinha = emitir(idConta);
    noMenu({adiada, vizinha}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    EXPECT_EQ(retorno(QStringLiteral("entradas.ret"),
                      {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, adiada), "02"),
                       resposta341(detalhe(entradas, vizinha), "02"), Cnab400::fim()}),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));
    alterarVencimento({adiada}, QDate(2024, 4, 20));
    const QList<QByteArray> primeira = remessa(idConta);
    ASSERT_EQ(detalhes341(primeira).size(), 1);
    const int numero = valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                 .arg(adiada))
                           .toInt();
    ASSERT_EQ(estado(adiada), QStringLiteral("0/11/2024-04-20/2024-03-30/"));

    ScriptedDialogs::current().reset();
    AoAbrir aberto("TFormGerarRemessa", std::function<void(QDialog *)>(
                                            [&](QDialog *d) { JanelaRemessa::desfazer(d, numero, true); }));
    acionar(QStringLiteral("Gerarremessa2Click"));
    ASSERT_TRUE(aberto.visto);
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QLatin1Char('|')).contains(
        QStringLiteral("alterações de vencimento que voltaram a aguardar a próxima remessa: #%1").arg(adiada)))
        << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(estado(adiada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(vizinha), QStringLiteral("0/3/2024-03-30/-/"));
    EXPECT_EQ(detalhes341(remessa(idConta)), detalhes341(primeira));
    EXPECT_EQ(estado(adiada), QStringLiteral("0/11/2024-04-20/2024-03-30/"));
}

// Cancelled while its new due date waits, the slip gets its write-off instead: the
// next remittance carries "02" for it, no "06".
TEST_F(VencimentoNoBanco, ACancellationReplacesTheQueuedNewDateByTheWriteOff)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int cancelada = emitir(idConta);
    const int vizinha = emitir(idConta);
    noMenu({cancelada, vizinha}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    EXPECT_EQ(retorno(QStringLiteral("entradas.ret"),
                      {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, cancelada), "02"),
                       resposta341(detalhe(entradas, vizinha), "02"), Cnab400::fim()}),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));
    alterarVencimento({cancelada, vizinha}, QDate(2024, 4, 20));
    carregarTodas();
    marcar({cancelada});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar(QStringLiteral("Cancelar1Click"));
    EXPECT_EQ(estado(cancelada), QStringLiteral("2/6/2024-04-20/2024-03-30/"));
    const QString nn = QString::fromLatin1(trecho(detalhe(entradas, cancelada), 63, 8));
    const QString nnVizinha = QString::fromLatin1(trecho(detalhe(entradas, vizinha), 63, 8));
    EXPECT_EQ(detalhes341(remessa(idConta)), (QStringList{QStringLiteral("02/%1/%2/200424").arg(cancelada).arg(nn),
                                                           QStringLiteral("06/%1/%2/200424").arg(vizinha).arg(nnVizinha)}));
    EXPECT_EQ(estado(cancelada), QStringLiteral("2/4/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(vizinha), QStringLiteral("0/11/2024-04-20/2024-03-30/"));
}

// A new due date the bank was sent is not followed by another until the bank
// answers it. Cancelled meanwhile, the slip gets its write-off; the bank's answer to
// the date still tells which date it holds, and the cancellation undone sends the
// new date again wherever the bank does not hold it: queued and dropped, sent and
// refused, sent and never answered; not where the bank took it.
TEST_F(VencimentoNoBanco, AnUndoneCancellationSendsTheNewDateTheBankDoesNotHold)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int naFila = emitir(idConta);
    const int aceita = emitir(idConta);
    const int recusada = emitir(idConta);
    const int semResposta = emitir(idConta);
    const QList<int> todas{naFila, aceita, recusada, semResposta};
    noMenu(todas, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    QList<QByteArray> confirmacoes{cabecalho341("0123", "123456")};
    for (int id : todas)
        confirmacoes << resposta341(detalhe(entradas, id), "02");
    retorno(QStringLiteral("entradas.ret"), confirmacoes << Cnab400::fim());
    const auto nn = [&](int id) { return QString::fromLatin1(trecho(detalhe(entradas, id), 63, 8)); };

    alterarVencimento({aceita, recusada, semResposta}, QDate(2024, 4, 20));
    const QList<QByteArray> instrucoes = remessa(idConta);
    ASSERT_EQ(detalhes341(instrucoes).size(), 3);
    alterarVencimento({naFila}, QDate(2024, 4, 20));
    ASSERT_EQ(estado(semResposta), QStringLiteral("0/11/2024-04-20/2024-03-30/"));

    // moved again before the bank answered: refused, nothing changes
    EXPECT_EQ(alterarVencimento({semResposta}, QDate(2024, 4, 25)),
              QStringLiteral("Cobranças com vencimento alterado: 0\r\nFalharam: 1\r\n\r\nVencimento mantido:\r\n")
                  + AlteracaoVencimento::recusaDaCobranca(QString::number(semResposta),
                                                          AlteracaoVencimento::recusaVencimentoEnviado(
                                                              QDate(2024, 4, 20))));
    EXPECT_EQ(estado(semResposta), QStringLiteral("0/11/2024-04-20/2024-03-30/"));

    confirmado(todas, "Cancelar1Click");
    for (int id : todas)
        ASSERT_EQ(estado(id), QStringLiteral("2/6/2024-04-20/2024-03-30/")) << id;
    // the bank answers the date of two cancelled charges: the write-offs still wait
    retorno(QStringLiteral("vencimentos.ret"),
            {cabecalho341("0123", "123456"), resposta341(detalhe(instrucoes, aceita), "14"),
             resposta341(detalhe(instrucoes, recusada), "16"), Cnab400::fim()});
    EXPECT_EQ(estado(aceita), QStringLiteral("2/6/2024-04-20/-/"));
    EXPECT_EQ(estado(recusada), QStringLiteral("2/6/2024-04-20/2024-03-30/"));

    confirmado(todas, "Desfazercancelamento1Click");
    EXPECT_EQ(estado(naFila), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(aceita), QStringLiteral("0/3/2024-04-20/-/"));
    EXPECT_EQ(estado(recusada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(semResposta), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(detalhes341(remessa(idConta)), (QStringList{QStringLiteral("06/%1/%2/200424").arg(naFila).arg(nn(naFila)),
                                                           QStringLiteral("06/%1/%2/200424").arg(recusada).arg(nn(recusada)),
                                                           QStringLiteral("06/%1/%2/200424")
                                                               .arg(semResposta)
                                                               .arg(nn(semResposta))}));
}

// Cancelled after its new due date went out, the slip's write-off goes in the next
// remittance; the bank's refusal of the date, read after that, refuses no write-off:
// the write-off still waits for its own answer.
TEST_F(VencimentoNoBanco, TheBanksRefusalOfTheDateIsNeverTheWriteOffsRefusal)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int cancelada = emitir(idConta);
    noMenu({cancelada}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    retorno(QStringLiteral("entradas.ret"),
            {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, cancelada), "02"), Cnab400::fim()});
    alterarVencimento({cancelada}, QDate(2024, 4, 20));
    const QList<QByteArray> instrucao = remessa(idConta);
    confirmado({cancelada}, "Cancelar1Click");
    ASSERT_EQ(detalhes341(remessa(idConta)).value(0).left(3), QStringLiteral("02/"));
    ASSERT_EQ(estado(cancelada), QStringLiteral("2/4/2024-04-20/2024-03-30/"));

    for (const char *codigo : {"16", "17"}) {
        const QStringList ditos = retorno(QStringLiteral("recusa%1.ret").arg(QLatin1String(codigo)),
                                          {cabecalho341("0123", "123456"),
                                           resposta341(detalhe(instrucao, cancelada), codigo), Cnab400::fim()});
        EXPECT_TRUE(ditos.value(0).startsWith(QStringLiteral("Instrução recusada pelo banco"))) << ditos.value(0).toStdString();
        EXPECT_EQ(estado(cancelada), QStringLiteral("2/4/2024-04-20/2024-03-30/")) << codigo;
    }

    // Undone while the write-off is on its way, and the bank refuses the write-off:
    // registered again with the bank's date, the new one waits for the next remittance.
    confirmado({cancelada}, "Desfazercancelamento1Click");
    ASSERT_EQ(estado(cancelada), QStringLiteral("0/4/2024-04-20/2024-03-30/"));
    retorno(QStringLiteral("baixarecusada.ret"),
            {cabecalho341("0123", "123456"), resposta341(detalhe(instrucao, cancelada), "15"), Cnab400::fim()});
    EXPECT_TRUE(estado(cancelada).startsWith(QStringLiteral("0/10/2024-04-20/2024-03-30/Baixa")))
        << estado(cancelada).toStdString();
    EXPECT_EQ(detalhes341(remessa(idConta)),
              QStringList{QStringLiteral("06/%1/%2/200424")
                              .arg(cancelada)
                              .arg(QString::fromLatin1(trecho(detalhe(entradas, cancelada), 63, 8)))});
}

// A new due date of a slip whose entry the bank has not answered waits for that
// answer, out of the remittances made meanwhile: confirmed, the entry lets the
// instruction go; its remittance taken back, the entry goes again with the new date.
TEST_F(VencimentoNoBanco, ANewDateWaitsForTheBanksAnswerToTheEntry)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int confirmada = emitir(idConta);
    noMenu({confirmada}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradaConfirmada = remessa(idConta);
    const int devolvida = emitir(idConta);
    noMenu({devolvida}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradaDevolvida = remessa(idConta);
    const int numero = valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                 .arg(devolvida))
                           .toInt();
    alterarVencimento({confirmada, devolvida}, QDate(2024, 4, 20));
    ASSERT_EQ(estado(devolvida), QStringLiteral("0/12/2024-04-20/2024-03-30/"));
    EXPECT_EQ(naLista(devolvida), QStringLiteral("Alteração de vencimento aguardando a resposta do banco à entrada: vai "
                                                 "na remessa seguinte à confirmação"));

    const int vizinha = emitir(idConta);
    noMenu({vizinha}, "Marcarcobranaspararemessa1Click");
    QStringList listadas;
    const QList<QByteArray> seguinte = remessa(idConta, &listadas);
    const QString aguarda = QStringLiteral("%1: Alteração de vencimento aguardando a resposta do banco à entrada");
    EXPECT_EQ(listadas, (QStringList{aguarda.arg(confirmada), aguarda.arg(devolvida),
                                     QStringLiteral("%1: Entrada de título").arg(vizinha)}));
    ASSERT_EQ(detalhes341(seguinte).size(), 1);
    EXPECT_TRUE(detalhes341(seguinte).value(0).startsWith(QStringLiteral("01/%1/").arg(vizinha)));
    EXPECT_EQ(estado(devolvida), QStringLiteral("0/12/2024-04-20/2024-03-30/"));

    retorno(QStringLiteral("entrada.ret"), {cabecalho341("0123", "123456"),
                                            resposta341(detalhe(entradaConfirmada, confirmada), "02"), Cnab400::fim()});
    EXPECT_EQ(estado(confirmada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));

    ScriptedDialogs::current().reset();
    AoAbrir aberto("TFormGerarRemessa", std::function<void(QDialog *)>(
                                            [&](QDialog *d) { JanelaRemessa::desfazer(d, numero, true); }));
    acionar(QStringLiteral("Gerarremessa2Click"));
    ASSERT_TRUE(aberto.visto);
    // the date the bank got with the entry is kept until the entry goes again: a late
    // confirmation of the remittance taken back would be of that date
    EXPECT_EQ(estado(devolvida), QStringLiteral("0/1/2024-04-20/2024-03-30/"));

    const auto nn = [&](const QList<QByteArray> &r, int id) { return QString::fromLatin1(trecho(detalhe(r, id), 63, 8)); };
    const QList<QByteArray> depois = remessa(idConta);
    EXPECT_EQ(detalhes341(depois),
              (QStringList{QStringLiteral("06/%1/%2/200424").arg(confirmada).arg(nn(entradaConfirmada, confirmada)),
                           QStringLiteral("01/%1/%2/200424").arg(devolvida).arg(nn(depois, devolvida))}));
    EXPECT_EQ(nn(depois, devolvida), nn(entradaDevolvida, devolvida));
    EXPECT_EQ(estado(devolvida), QStringLiteral("0/2/2024-04-20/-/"));
}

// Settled by hand while its new date waited, then the settlement reversed: the slip
// the bank still holds with its old date gets the instruction queued again.
TEST_F(VencimentoNoBanco, AReversedHandSettlementSendsTheNewDateAgain)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int liquidada = emitir(idConta);
    noMenu({liquidada}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    retorno(QStringLiteral("entradas.ret"),
            {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, liquidada), "02"), Cnab400::fim()});
    alterarVencimento({liquidada}, QDate(2024, 4, 20));

    carregarTodas();
    marcar({liquidada});
    ScriptedDialogs::current().reset();
    AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                       d->SpeedButton5->click();
                       d->EdValor->setText(QStringLiteral("150,00"));
                       if (d->cbTipo->isEnabled())
                           d->opcoesTipo[2]->setChecked(true);
                       d->BTContinuar->click();
                       if (d->isVisible())
                           d->reject();
                   }));
    acionar(QStringLiteral("Liquidar1Click"));
    ASSERT_TRUE(aberto.visto);
    ASSERT_EQ(estado(liquidada), QStringLiteral("1/6/2024-04-20/2024-03-30/"));

    confirmado({liquidada}, "Desfazer1Click");
    EXPECT_EQ(estado(liquidada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));

    // The bank's own settlement of a neighbour whose new date waits, then its reversal
    // (a cheque returned): the slip is the bank's again at the date it holds, and the
    // new one waits again.
    const int devolvida = emitir(idConta);
    noMenu({devolvida}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entrada = remessa(idConta);
    const QByteArray enviada = detalhe(entrada, devolvida);
    retorno(QStringLiteral("entrada2.ret"),
            {cabecalho341("0123", "123456"), resposta341(enviada, "02"), Cnab400::fim()});
    alterarVencimento({devolvida}, QDate(2024, 4, 22));
    QByteArray paga = resposta341(enviada, "06");
    paga.replace(253, 13, "0000000015000");
    paga.replace(295, 6, "210324");
    retorno(QStringLiteral("paga.ret"), {cabecalho341("0123", "123456"), paga, Cnab400::fim()});
    ASSERT_TRUE(estado(devolvida).startsWith(QStringLiteral("1/8/"))) << estado(devolvida).toStdString();
    retorno(QStringLiteral("cheque.ret"),
            {cabecalho341("0123", "123456"), resposta341(enviada, "69"), Cnab400::fim()});
    EXPECT_TRUE(estado(devolvida).startsWith(QStringLiteral("0/10/2024-04-22/2024-03-30/")))
        << estado(devolvida).toStdString();
    EXPECT_EQ(detalhes341(remessa(idConta)),
              QStringList{QStringLiteral("06/%1/%2/220424")
                              .arg(devolvida)
                              .arg(QString::fromLatin1(trecho(enviada, 63, 8)))});
}

// Banco do Brasil CNAB 240: the instruction is segment P's movement "06" at 16-17
// with the new date at 78-85; the bank's "14" answers it. The neighbour stays out.
TEST_F(VencimentoNoBanco, BancoDoBrasil240SendsTheNewDateInSegmentP)
{
    const int conta = novaConta(QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                                QStringLiteral("17"), QStringLiteral("240"),
                                QStringLiteral("ST_CAMPOEXTRA_CB='1234567', ST_DESCRICAO_CB='BB 240'"));
    const int adiada = emitir(conta);
    const int vizinha = emitir(conta);
    noMenu({adiada, vizinha}, "Marcarcobranaspararemessa1Click");
    const auto segmentosP = [](const QList<QByteArray> &linhas) {
        QList<QByteArray> p;
        for (const QByteArray &l : linhas)
            if (trecho(l, 8, 1) == "3" && trecho(l, 14, 1) == "P")
                p << l;
        return p;
    };
    const QList<QByteArray> entradas = segmentosP(remessa(conta));
    ASSERT_EQ(entradas.size(), 2);
    const QByteArray pAdiada = trecho(entradas.at(0), 196, 25).trimmed() == QByteArray::number(adiada) ? entradas.at(0)
                                                                                                      : entradas.at(1);
    const QByteArray pVizinha = pAdiada == entradas.at(0) ? entradas.at(1) : entradas.at(0);
    EXPECT_EQ(retorno(QStringLiteral("bb-entradas.ret"),
                      retorno001(resposta001(pAdiada, "02") + resposta001(pVizinha, "02"), "20032024")),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));
    alterarVencimento({adiada}, QDate(2024, 4, 20));

    const QList<QByteArray> instrucao = segmentosP(remessa(conta));
    ASSERT_EQ(instrucao.size(), 1);
    EXPECT_EQ(trecho(instrucao.at(0), 16, 2), "06");
    EXPECT_EQ(trecho(instrucao.at(0), 78, 8), "20042024");
    EXPECT_EQ(trecho(instrucao.at(0), 38, 20), trecho(pAdiada, 38, 20));
    EXPECT_EQ(trecho(instrucao.at(0), 196, 25).trimmed(), QByteArray::number(adiada));
    EXPECT_EQ(estado(adiada), QStringLiteral("0/11/2024-04-20/2024-03-30/"));

    EXPECT_EQ(retorno(QStringLiteral("bb-vencimento.ret"), retorno001(resposta001(instrucao.at(0), "14"), "20032024")),
              QStringList{QStringLiteral("Vencimento alterado no banco.")});
    EXPECT_EQ(estado(adiada), QStringLiteral("0/3/2024-04-20/-/Vencimento alterado no banco."));
    EXPECT_EQ(estado(vizinha), QStringLiteral("0/3/2024-03-30/-/"));
}

// Caixa's 240 remittance in the program carries no new due date: a slip the bank
// holds keeps its date, nothing is queued, and the clerk reads what to do; the
// same change on a slip never sent goes through.
TEST_F(VencimentoNoBanco, ABankWhoseRemittanceHasNoInstructionKeepsTheHeldSlipsDate)
{
    const int conta = novaConta(QStringLiteral("104"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                                QStringLiteral("RG"), QStringLiteral("240"),
                                QStringLiteral("ST_CAMPOEXTRA_CB='SIGCB', ST_DESCRICAO_CB='Caixa 240'"));
    const int enviada = emitir(conta);
    const int nuncaEnviada = emitir(conta);
    noMenu({enviada}, "Marcarcobranaspararemessa1Click");
    remessa(conta);
    ASSERT_EQ(estado(enviada), QStringLiteral("0/2/2024-03-30/-/"));

    const QString resumo = alterarVencimento({enviada, nuncaEnviada}, QDate(2024, 4, 20));
    EXPECT_EQ(resumo, QStringLiteral("Cobranças com vencimento alterado: 1\r\nFalharam: 1\r\n\r\nVencimento mantido:\r\n"
                                     "Cobrança #%1: ")
                          .arg(enviada)
                          + AlteracaoVencimento::recusaSemInstrucao());
    EXPECT_EQ(estado(enviada), QStringLiteral("0/2/2024-03-30/-/"));
    EXPECT_EQ(estado(nuncaEnviada), QStringLiteral("0/0/2024-04-20/-/"));
}

// Banks whose answers to the instruction the return cannot read (Sicoob, the bank
// 356, 409 and 275): their held slips keep the date, as where the remittance has no
// instruction. Sicoob's slip sent by its own remittance.
TEST_F(VencimentoNoBanco, ABankWhoseAnswersAreNotReadKeepsTheHeldSlipsDate)
{
    for (const char *banco : {"756", "356", "409", "275"})
        EXPECT_EQ(rkRemessaInstrucoes::remessa(QLatin1String(banco), QStringLiteral("400")),
                  rkRemessaInstrucoes::Remessa::SemNovoVencimento)
            << banco;
    const int conta = novaConta(QStringLiteral("756"), QStringLiteral("3069-1"), QStringLiteral("12345-6"),
                                QStringLiteral("1"), QStringLiteral("400"),
                                QStringLiteral("ST_DESCRICAO_CB='Sicoob', ST_CODIGOACENTE_CB='1234567-8', "
                                               "ST_CAMPOEXTRA_CB='01'"));
    const int enviada = emitir(conta);
    noMenu({enviada}, "Marcarcobranaspararemessa1Click");
    remessa(conta);
    ASSERT_EQ(estado(enviada), QStringLiteral("0/2/2024-03-30/-/"));
    EXPECT_EQ(alterarVencimento({enviada}, QDate(2024, 4, 20)),
              QStringLiteral("Cobranças com vencimento alterado: 0\r\nFalharam: 1\r\n\r\nVencimento mantido:\r\n"
                             "Cobrança #%1: ")
                      .arg(enviada)
                  + AlteracaoVencimento::recusaSemInstrucao());
    EXPECT_EQ(estado(enviada), QStringLiteral("0/2/2024-03-30/-/"));
}

// The charge editor's new due date follows the same rule: a registered slip gets the
// instruction queued, and the clerk is told.
TEST_F(VencimentoNoBanco, TheChargeEditorsNewDateOfAHeldSlipGoesToTheBank)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123-0', ST_CONTA_CB='12345-6', NM_EMISSAO_CB='2' "
                        "WHERE ID_CONTA_CB=%1")
             .arg(idConta));
    const int adiada = emitir(idConta);
    const int vizinha = emitir(idConta);
    noMenu({adiada, vizinha}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> entradas = remessa(idConta);
    EXPECT_EQ(retorno(QStringLiteral("entradas.ret"),
                      {cabecalho341("0123", "123456"), resposta341(detalhe(entradas, adiada), "02"),
                       resposta341(detalhe(entradas, vizinha), "02"), Cnab400::fim()}),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));

    carregarTodas();
    for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
        if (janela->dadosCobrancas().at(linha).idRecebimento == adiada)
            janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(linha, 0));
    marcar({adiada});
    ScriptedDialogs::current().reset();
    AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *d) {
                       if (d->CbConta->currentIndex() < 0)
                           d->CbConta->setCurrentIndex(0);
                       d->EdVencimento->setText(QStringLiteral("20/04/2024"));
                       d->BTSalvar->click();
                       if (d->isVisible())
                           d->reject();
                   }));
    acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
    ASSERT_TRUE(aberto.visto);
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
        QStringLiteral("O banco tem o boleto destas cobranças: a alteração de vencimento vai ao banco na próxima "
                       "remessa da conta (1): %1.")
            .arg(adiada)))
        << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(estado(adiada), QStringLiteral("0/10/2024-04-20/2024-03-30/"));
    EXPECT_EQ(estado(vizinha), QStringLiteral("0/3/2024-03-30/-/"));
    EXPECT_EQ(detalhes341(remessa(idConta)),
              QStringList{QStringLiteral("06/%1/%2/200424")
                              .arg(adiada)
                              .arg(QString::fromLatin1(trecho(detalhe(entradas, adiada), 63, 8)))});
}

} // namespace
