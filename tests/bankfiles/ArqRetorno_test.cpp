#include "ArqRetorno.h"

#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "GeracaoRemessa.h"
#include "OperacoesCobrancas.h"
#include "GravarJanela.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServicosJanelaPrincipal.h"
#include "../domain/support/CobrancaFixture.h"
#include "support/ArqRetornoFixture.h"
#include "support/ArquivosRetorno.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using arqretorno::ArqRetornoTest;

TEST_F(ArqRetornoTest, OpensSettlesAndArchivesTheChosenFile)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("2024-03-30"),
                            QStringLiteral("100"), {QStringLiteral("ST_NOSSONUMERO_RECB='14000000000000011'")});
    using namespace Cnab240Caixa;
    const QString ret = arquivo(QStringLiteral("caixa.ret"),
                                {cabecalho(), lote(), segmentoT("06", "14000000000000011", 10000),
                                 segmentoU(10000, "25032024", "00000000"), fimLote(), fimArquivo()});
    auto &dialogos = ScriptedDialogs::current();
    {
        TFormArqRetorno janela(principal);
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Arquivo retorno"));
        EXPECT_FALSE(janela.cbxSalvarProcessador->isChecked());
        janela.SpDiaCredito->setValue(2);
        dialogos.answer(ret);
        janela.Button1->click();
        ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
        const QTreeWidgetItem *linha = janela.ListView1->topLevelItem(0);
        EXPECT_EQ(linha->text(0), QStringLiteral("14000000000000011"));
        EXPECT_EQ(linha->text(8), QStringLiteral("27/03/2024"));
        EXPECT_TRUE(janela.ListView1->isColumnHidden(9));
        EXPECT_FALSE(janela.ListView1->isColumnHidden(8));
        EXPECT_EQ(janela.lerIniEmpresa(), programa.filePath(QStringLiteral("entrada")));

        janela.cbxSalvarProcessador->setChecked(true);
        janela.Button2->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                                      "0 itens ja estavam liquidados.\r\n0 itens cancelados."));
        EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("Liquidado"));
        EXPECT_TRUE(janela.arquivosSelecionados().isEmpty());
        janela.reject();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(ret));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-15-1.ret"))));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("arqret"), QStringLiteral("salvar")), QStringLiteral("1"));
    TFormArqRetorno outra(principal);
    EXPECT_TRUE(outra.cbxSalvarProcessador->isChecked());
}

// The bank paid an original that an agreement replaced: the money is recorded on
// it, and the summary tells the clerk that the agreement's instalments are still due.
TEST_F(ArqRetornoTest, APaidOriginalOfAnAgreementIsSettledAndTheClerkWarned)
{
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int id = cobranca(cliente, conta(), 4, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='12345678901'")});
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (5, %1)").arg(cliente));
    banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                              "VALUES (5, %1, 14)")
                   .arg(id));
    Cnab400::Detalhe pago;
    pago.nossoNumero = "12345678901";
    const QString ret = arquivo(QStringLiteral("pago.ret"), {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});

    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    dialogos.answer(ret);
    janela.Button1->click();
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
    janela.Button2->click();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                             "0 itens ja estavam liquidados.\r\n0 itens cancelados.\r\n\r\n"
                             "A cobrança #%1 foi substituída pelo acordo #5 e foi liquidada: as parcelas do "
                             "acordo continuam em aberto e precisam ser revistas.")
                  .arg(id));
    EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("Liquidado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
}

TEST_F(ArqRetornoTest, ARefusedFileIsShownAndTheFolderKept)
{
    const QString bom = arquivo(QStringLiteral("bom.ret"), {Cnab400::cabecalho(), Cnab400::fim()});
    QDir(programa.path()).mkpath(QStringLiteral("outra"));
    const QString ruim = gravarArquivo(programa.filePath(QStringLiteral("outra")), QStringLiteral("ruim.ret"),
                                       {QByteArray("curta demais")});
    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    dialogos.answer(bom);
    janela.Button1->click();
    dialogos.answer(ruim);
    janela.Button1->click();
    EXPECT_EQ(dialogos.lastText(), ruim + QStringLiteral(" não é um arquivo de retorno de cobrança com layout "
                                                          "CNAB240, CNAB400 ou CNAB120.\r\nO arquivo tem 12 colunas."));
    EXPECT_EQ(janela.lerIniEmpresa(), programa.filePath(QStringLiteral("entrada")));
    EXPECT_EQ(janela.ListView1->topLevelItemCount(), 0);
}

TEST_F(ArqRetornoTest, AfterARefusedFileOnlyTheFilesReadWholeAreArchived)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("2024-03-10"),
                            QStringLiteral("100"), {QStringLiteral("ST_NOSSONUMERO_RECB='12345678901'")});
    Cnab400::Detalhe pago;
    pago.nossoNumero = "12345678901";
    const QString lido = arquivo(QStringLiteral("lido.ret"), {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});
    const QString ruim = arquivo(QStringLiteral("ruim.ret"), {QByteArray("curta demais")});
    const QString depois = arquivo(QStringLiteral("depois.ret"), {Cnab400::cabecalho("001", "160324"), Cnab400::fim()});

    auto &dialogos = ScriptedDialogs::current();
    TFormArqRetorno janela(principal);
    janela.cbxSalvarProcessador->setChecked(true);
    EXPECT_FALSE(janela.abrirArquivos({lido, ruim, depois}));
    EXPECT_EQ(janela.arquivosSelecionados(), QStringList{lido});
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
    janela.Button2->click();
    EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral("1 itens processados com sucesso.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    // the file read whole went to the archive; the refused one and the one never read stay where they were
    EXPECT_FALSE(QFile::exists(lido));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-15-1.ret"))));
    EXPECT_TRUE(QFile::exists(ruim));
    EXPECT_TRUE(QFile::exists(depois));
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("processados/12345678000199/03-16-1.ret"))));
}

// Each bank's 400-column occurrences as its own layout numbers them: confirmations
// confirm, rejections reject with the bank's reason, payments settle, write-offs,
// refusals and reversals move the slip as the bank says, and what is none of these
// (a payer's changed address, a slip sent to the notary, a refused data change)
// shows the bank's words and leaves the charge alone. A payment of 0,00 settles
// nothing.
TEST_F(ArqRetornoTest, EachBanksOccurrencesAt400Columns)
{
    struct Caso
    {
        const char *codigo;
        const char *motivo; // at the bank's reason field
        const char *estado; // status/remittance status/message afterwards
        const char *linha;  // the row's outcome
        qint64 pago = 10000;
        // cancelled here, its write-off sent; else open, its entry sent
        bool baixaEnviada = false;
        // the row moves nothing but the summary tells the clerk too
        bool noResumo = false;
        qint64 tarifa = 0;
    };
    struct Banco
    {
        const char *banco;
        int posicaoMotivo;
        QList<Caso> casos;
    };
    // Each charge is open, its entry sent. The bank's write-off of such a charge
    // leaves it open and off the bank, to be registered again; a refused
    // instruction leaves it as it is; a reversal finds it live at the bank.
#define BAIXADA "Baixada pelo banco com a cobrança em aberto: marque-a para remessa para registrá-la de novo."
#define INSTRUCAO "Instrução recusada pelo banco; nada foi alterado."
#define ESTORNO "Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco."
#define RECUSADA "Baixa recusada pelo banco; a baixa vai de novo na próxima remessa."
#define ITAU10 "10-Baixa por ter sido liquidado: confira o pagamento com o banco; nada foi alterado Valor pago: 100,00."
#define ZEROF "Liquidação sem valor pago (0,00): nada foi alterado; confira o retorno com o banco."
#define ZERO "Liquidação sem valor pago (0,00): a cobrança não foi liquidada e segue em aberto; confira o retorno com o banco."
#define NAO_TRATADA(c) c "-Ocorrência não tratada pelo programa, com valor pago de 100,00: nada foi alterado; confira com o banco."
    const QList<Banco> bancos{
        {"341", 378, {{"02", "", "0/3/", "Sucesso"},
                      {"03", "0304    ", "0/-1/Motivo informado pelo banco: 0304", "Cobrança rejeitada pelo banco."},
                      {"06", "", "1/8/", "Liquidado"},
                      {"08", "", "1/8/", "Liquidado"},
                      {"09", "", "0/5/" BAIXADA, BAIXADA},
                      {"15", "", "2/6/" RECUSADA, RECUSADA, 0, true},
                      {"15", "", "0/2/", INSTRUCAO, 0},
                      // no new due date waits for an answer: nothing moves
                      {"16", "", "0/2/", INSTRUCAO},
                      {"17", "", "0/2/", INSTRUCAO},
                      {"10", "", "0/2/", ITAU10, 10000, false, true},
                      {"06", "", "0/2/", ZERO, 0},
                      // the tariff alone is no payment
                      {"06", "", "0/2/", ZERO, 0, false, true, 350},
                      // nor does a 0,00 payment end the write-off of a cancelled charge
                      {"06", "", "2/4/", ZEROF, 0, true, true}}},
        {"001", 81, {{"02", "", "0/3/", "Sucesso"},
                     {"03", "09", "0/-1/", "Cobrança rejeitada pelo banco."},
                     {"06", "", "1/8/", "Liquidado"},
                     {"15", "", "1/8/", "Liquidado"},
                     {"09", "", "0/5/" BAIXADA, BAIXADA},
                     {"10", "", "2/5/", "Sucesso", 0, true},
                     {"21", "", "0/2/", "21-Alteração do nome do sacado"},
                     {"22", "", "0/2/", "22-Alteração do endereço do sacado", 0},
                     {"23", "", "0/2/", "23-Encaminhado a cartório"},
                     {"24", "", "0/2/", "24-Sustação de protesto"},
                     {"33", "", "0/2/", "33-Desconto retificado"},
                     {"46", "", "0/2/",
                      "46-Título pago com cheque aguardando compensação: nada foi liquidado Valor pago: 100,00.", 10000,
                      false, true},
                     {"06", "", "0/2/", ZERO, 0}}},
        {"033", 137, {{"02", "", "0/3/", "Sucesso"},
                      {"03", "007", "0/-1/Motivo informado pelo banco: 007", "Cobrança rejeitada pelo banco."},
                      {"06", "", "1/8/", "Liquidado"},
                      {"08", "", "1/8/", "Liquidado"},
                      {"09", "", "0/5/" BAIXADA, BAIXADA},
                      {"10", "", "0/5/" BAIXADA, BAIXADA},
                      {"15", "", "0/2/",
                       "15-Enviado a cartório ou liquidado em cartório, conforme a carteira: nada foi alterado Valor "
                       "pago: 100,00.",
                       10000,
                       false, true},
                      {"17", "", "1/8/", "Liquidado"},
                      // an instruction refused on a charge whose write-off is not out: nothing moves
                      {"26", "", "0/2/", INSTRUCAO},
                      {"06", "", "0/2/", ZERO, 0}}},
        {"104", 80, {{"01", "", "0/3/", "Sucesso"},
                     {"99", "015", "0/-1/Motivo informado pelo banco: 015", "Cobrança rejeitada pelo banco."},
                     {"21", "", "1/8/", "Liquidado"},
                     {"22", "", "1/8/", "Liquidado"},
                     {"02", "", "0/5/" BAIXADA, BAIXADA},
                     {"23", "", "0/5/" BAIXADA, BAIXADA},
                     {"24", "", "0/5/" BAIXADA, BAIXADA},
                     {"33", "", "0/3/" ESTORNO, ESTORNO},
                     // codes the program does not handle, carrying money: named with it
                     {"03", "", "0/2/", NAO_TRATADA("03"), 10000, false, true},
                     {"06", "", "0/2/", NAO_TRATADA("06"), 10000, false, true}}},
    };
#undef BAIXADA
#undef INSTRUCAO
#undef ESTORNO
#undef RECUSADA
#undef ZERO
#undef ZEROF
#undef ITAU10
#undef NAO_TRATADA
    int serie = 0;
    for (const Banco &b : bancos) {
        const QByteArray banco(b.banco);
        QList<QByteArray> linhas{Cnab400::cabecalho(banco)};
        QList<int> ids;
        for (const Caso &c : b.casos) {
            const QByteArray numero = QByteArray::number(++serie).rightJustified(8, '0');
            LinhaFixa linha(400);
            linha.em(1, "1").em(109, c.codigo).em(111, "250324").valor(153, 13, 10000).valor(254, 13, c.pago);
            QString nossoNumero;
            if (banco == "341") {
                linha.em(83, "109").em(86, numero).valor(176, 13, c.tarifa).em(296, "270324");
                nossoNumero = QStringLiteral("109/") + QString::fromLatin1(numero) + QStringLiteral("-0");
            } else if (banco == "001") {
                linha.em(63, "123" + numero).em(176, "270324").valor(182, 7, 0);
                nossoNumero = QStringLiteral("123") + QString::fromLatin1(numero);
            } else if (banco == "033") {
                // seven digits and the title's digit, shown as its slips print them
                const QByteArray sete = QByteArray::number(1000000 + serie);
                linha.em(63, sete + "7").valor(176, 13, 0).em(296, "270324");
                nossoNumero = QStringLiteral("00000") + QString::fromLatin1(sete) + QStringLiteral(" 7");
            } else {
                // Caixa writes its credit date at 294-299
                linha.em(63, "123" + numero).valor(176, 13, 0).em(banco == "104" ? 294 : 296, "270324");
                nossoNumero = QStringLiteral("123") + QString::fromLatin1(numero);
            }
            if (*c.motivo)
                linha.em(b.posicaoMotivo, c.motivo);
            linhas << linha;
            ids << (c.baixaEnviada ? cobranca(sacado(QStringLiteral("Fulano")), conta(), 2, QStringLiteral("2024-03-30"),
                                              QStringLiteral("100"),
                                              {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                                               QStringLiteral("FL_REMESSASTATUS_RECB=4"),
                                               QStringLiteral("NM_REMESSA_RECB=5")})
                                   : registrada(nossoNumero));
        }
        linhas << Cnab400::fim();
        const QString ret = arquivo(QStringLiteral("banco%1.ret").arg(QLatin1String(b.banco)), linhas);
        QString resumo;
        const QStringList mensagens = processar(ret, &TFormArqRetorno::Button2, &resumo);
        ASSERT_EQ(mensagens.size(), b.casos.size()) << b.banco;
        for (int i = 0; i < ids.size(); ++i) {
            const Caso &c = b.casos.at(i);
            EXPECT_EQ(mensagens.at(i), QString::fromUtf8(c.linha)) << b.banco << " " << c.codigo;
            if (c.noResumo || mensagens.at(i).startsWith(QStringLiteral("Liquidação sem valor pago")))
                // the summary tells the clerk too
                EXPECT_TRUE(resumo.contains(QStringLiteral("Cobrança #%1: ").arg(ids.at(i)) + mensagens.at(i)))
                    << resumo.toStdString();
            const QString estado = this->estado(ids.at(i));
            if (QByteArray(b.banco) == "001" && QByteArray(c.codigo) == "03")
                // the common table names the reason
                EXPECT_TRUE(estado.startsWith(QStringLiteral("0/-1/09"))) << estado.toStdString();
            else
                EXPECT_EQ(estado, QString::fromUtf8(c.estado)) << b.banco << " " << c.codigo;
        }
    }
}

// Banco do Brasil answers any refused command with 03. A cancelled charge whose
// write-off went out had that write-off refused: the bank still holds the slip, the
// row tells the clerk and the next remittance sends the write-off again. An open
// charge's 03 still rejects its entry. Bradesco's "Baixa Rejeitada" (27) of a
// settled charge keeps the slip at the bank too.
TEST_F(ArqRetornoTest, ARefusedWriteOffKeepsTheSlipAtTheBank)
{
    const int idConta = conta({QStringLiteral("ST_CAMPOEXTRA_CB='123456'"), QStringLiteral("NM_CNAB_CB='400'"),
                               QStringLiteral("ST_DESCRICAO_CB='Conta BB'")});
    const int cliente = sacado(QStringLiteral("Fulano"));
    // both sent to the bank by remittance 5
    const auto enviada = [&](const char *nossoNumero) {
        return cobranca(cliente, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("150"),
                        {QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=5"),
                         QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                         QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("DT_GERACAO_RECB='2024-03-15'"),
                         QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(QLatin1String(nossoNumero))});
    };
    const int cancelada = enviada("12345600041-6");
    const int aberta = enviada("12345600042-4");

    cancelarEnviada(cancelada);
    TOpcoesRemessa opcoes = opcoesRemessa(idConta, "001", "0123-4", "12345-6", "777-1", "123456");
    const QByteArray baixa = primeiroDetalheDaRemessa(opcoes, QStringLiteral("remessa"), "6");
    EXPECT_EQ(baixa.mid(62, 11) + '/' + baixa.mid(108, 2), "12345600041/02");
    ASSERT_EQ(estado(cancelada), QStringLiteral("2/9/"));

    QList<QByteArray> linhas{Cnab400::cabecalho("001")};
    for (const char *nossoNumero : {"12345600041", "12345600042"}) {
        Cnab400::Detalhe recusa;
        recusa.codigo = "03";
        recusa.motivo = "09";
        recusa.nossoNumero = nossoNumero;
        linhas << recusa.banco001();
    }
    linhas << Cnab400::fim();
    const QStringList mensagens = processar(arquivo(QStringLiteral("bb-recusa.ret"), linhas), &TFormArqRetorno::Button2);
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens.at(0).startsWith(QStringLiteral("Baixa recusada pelo banco: 09"))) << mensagens.at(0).toStdString();
    EXPECT_EQ(mensagens.at(1), QStringLiteral("Cobrança rejeitada pelo banco."));
    // queued again, still waiting for the entry's answer: the next remittance carries the write-off once more
    EXPECT_EQ(estado(cancelada), QStringLiteral("2/7/") + mensagens.at(0));
    EXPECT_TRUE(estado(aberta).startsWith(QStringLiteral("0/-1/09"))) << estado(aberta).toStdString();
    const QByteArray denovo = primeiroDetalheDaRemessa(opcoes, QStringLiteral("remessa-seguinte"), "7");
    EXPECT_EQ(denovo.mid(62, 11) + '/' + denovo.mid(108, 2), "12345600041/02");
    EXPECT_EQ(estado(cancelada).left(4), QStringLiteral("2/9/"));

    // settled by hand, its write-off sent
    const int liquidada = cobranca(cliente, conta({QStringLiteral("ST_BANCO_CB='237'")}), 1, QStringLiteral("2024-04-10"),
                                   QStringLiteral("150"),
                                   {QStringLiteral("FL_REMESSASTATUS_RECB=4"), QStringLiteral("NM_REMESSA_RECB=6"),
                                    QStringLiteral("ST_NOSSONUMERO_RECB='009/12345678901-P'")});
    const QByteArray bradesco = LinhaFixa(400)
                                    .em(1, "1")
                                    .em(22, "009")
                                    .em(71, "12345678901")
                                    .em(109, "27")
                                    .em(111, "250324")
                                    .valor(153, 13, 15000)
                                    .valor(176, 13, 0)
                                    .valor(254, 13, 0)
                                    .em(296, "000000");
    const QStringList linha = processar(
        arquivo(QStringLiteral("bradesco.ret"), {Cnab400::cabecalho("237"), bradesco, Cnab400::fim()}),
        &TFormArqRetorno::Button2);
    ASSERT_EQ(linha.size(), 1);
    EXPECT_TRUE(linha.at(0).startsWith(QStringLiteral("Baixa recusada pelo banco"))) << linha.at(0).toStdString();
    EXPECT_EQ(estado(liquidada), QStringLiteral("1/6/") + linha.at(0));
}

// Caixa at 400 columns: a cancelled charge whose slip the bank paid (21) and then
// took the payment back (33). The payment's file read again the next day, or after
// the reversal, is the payment taken back: nothing moves, the write-off still goes,
// and nothing says the customer paid twice.
TEST_F(ArqRetornoTest, APaymentTheBankTookBackReadAgainMovesNothing)
{
    const QString nossoNumero = QStringLiteral("12399000001");
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 2, QStringLiteral("2024-03-30"),
                            QStringLiteral("100"),
                            {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                             QStringLiteral("FL_REMESSASTATUS_RECB=6"), QStringLiteral("NM_REMESSA_RECB=5")});
    const auto arquivoDe = [&](const char *nome, const char *codigo, qint64 pago) {
        LinhaFixa linha(400);
        linha.em(1, "1").em(63, nossoNumero.toLatin1()).em(109, codigo).em(111, "250324").valor(153, 13, 10000);
        linha.valor(176, 13, 0).valor(254, 13, pago).em(294, pago ? "270324" : "000000");
        return arquivo(QLatin1String(nome), {Cnab400::cabecalho("104"), QByteArray(linha), Cnab400::fim()});
    };
    const QString pago = arquivoDe("pago.ret", "21", 10000);
    const QString estorno = arquivoDe("estorno.ret", "33", 0);
    EXPECT_EQ(processar(pago, &TFormArqRetorno::Button2),
              QStringList{QStringLiteral("Cancelado: pago em duplicidade, o banco informou o pagamento de 100,00 em "
                                         "25/03/2024. Devolva ou credite o valor ao cliente.")});
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/8/"))) << estado(id).toStdString();
    EXPECT_TRUE(processar(estorno, &TFormArqRetorno::Button2).value(0).startsWith(
        QStringLiteral("Pagamento estornado pelo banco")));
    const QString depoisDoEstorno = estado(id);
    EXPECT_TRUE(depoisDoEstorno.startsWith(QStringLiteral("2/6/"))) << depoisDoEstorno.toStdString();

    for (const QString &arquivo : {pago, estorno, pago}) {
        QString resumo;
        const QStringList linhas = processar(arquivo, &TFormArqRetorno::Button2, &resumo);
        EXPECT_FALSE(resumo.contains(QStringLiteral("duplicidade"))) << resumo.toStdString();
        if (arquivo == pago)
            EXPECT_EQ(linhas, QStringList{QStringLiteral("Pagamento de 100,00 em 25/03/2024 já estornado pelo banco "
                                                         "(retorno lido antes): nada alterado.")});
        EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/6/"))) << estado(id).toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_PAGOBANCO_RECB || '/' || DT_PAGOBANCO_RECB || '/' || FL_PAGOBANCO_RECB "
                                   "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(id)),
              QStringLiteral("100.0000/2024-03-25/2"));
}

// Caixa at 400 columns, the reversal (33) read before the payment (21) it took
// back: the reversal names no amount, so the payment read later is told to be
// checked, never as paid twice, and the write-off still goes; either file read
// again, also after the bank confirmed the write-off (02), moves nothing. Estornar
// of a second payment recorded on a slip the bank had written off gives that
// standing back: no write-off follows.
TEST_F(ArqRetornoTest, AReversalReadBeforeItsPaymentKeepsTheWriteOffGoing)
{
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int idConta = conta();
    const auto cancelada = [&](const QString &nossoNumero, const char *situacao) {
        return cobranca(cliente, idConta, 2, QStringLiteral("2024-03-30"), QStringLiteral("100"),
                        {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                         QStringLiteral("FL_REMESSASTATUS_RECB=%1").arg(QLatin1String(situacao)),
                         QStringLiteral("NM_REMESSA_RECB=5")});
    };
    const auto arquivoDe = [&](const QString &nossoNumero, const char *nome, const char *codigo, qint64 pago) {
        LinhaFixa linha(400);
        linha.em(1, "1").em(63, nossoNumero.toLatin1()).em(109, codigo).em(111, "250324").valor(153, 13, 10000);
        linha.valor(176, 13, 0).valor(254, 13, pago).em(294, pago ? "270324" : "000000");
        return arquivo(QLatin1String(nome), {Cnab400::cabecalho("104"), QByteArray(linha), Cnab400::fim()});
    };
    const auto pagamento = [&](int id) {
        return valor(QStringLiteral("SELECT COALESCE(CAST(VL_PAGOBANCO_RECB AS VARCHAR(30)), '-') || '/' || "
                                    "COALESCE(CAST(DT_PAGOBANCO_RECB AS VARCHAR(10)), '-') || '/' || "
                                    "COALESCE(FL_PAGOBANCO_RECB, 0) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };
    const QString nossoNumero = QStringLiteral("12399000002");
    const int id = cancelada(nossoNumero, "6");
    const QString pago = arquivoDe(nossoNumero, "pago.ret", "21", 10000);
    const QString estorno = arquivoDe(nossoNumero, "estorno.ret", "33", 0);
    const QString baixa = arquivoDe(nossoNumero, "baixa.ret", "02", 0);
    const QString ultrapassada =
        QStringLiteral("Ocorrência anterior à situação atual da cobrança no banco: status mantido.");

    EXPECT_TRUE(processar(estorno, &TFormArqRetorno::Button2).value(0).startsWith(
        QStringLiteral("Baixa estornada pelo banco")));
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/6/"))) << estado(id).toStdString();
    EXPECT_EQ(pagamento(id), QStringLiteral("-/-/2"));

    QString resumo;
    EXPECT_EQ(processar(pago, &TFormArqRetorno::Button2, &resumo),
              QStringList{QStringLiteral("Cancelado: o banco informou o pagamento de 100,00 em 25/03/2024, mas já havia "
                                         "informado o estorno de um pagamento deste boleto: a baixa segue para o "
                                         "banco. Confira com o banco se esse pagamento foi o estornado; se não foi, o "
                                         "cliente pagou duas vezes: devolva ou credite o valor ao cliente.")});
    EXPECT_FALSE(resumo.contains(QStringLiteral("duplicidade"))) << resumo.toStdString();
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/6/"))) << estado(id).toStdString();
    EXPECT_EQ(pagamento(id), QStringLiteral("100.0000/2024-03-25/2"));

    EXPECT_EQ(processar(pago, &TFormArqRetorno::Button2),
              QStringList{QStringLiteral("Pagamento de 100,00 em 25/03/2024 já estornado pelo banco (retorno lido "
                                         "antes): nada alterado.")});
    EXPECT_EQ(processar(estorno, &TFormArqRetorno::Button2), QStringList{ultrapassada});
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/6/"))) << estado(id).toStdString();

    // the remittance carried the write-off and the bank confirmed it
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=4 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    processar(baixa, &TFormArqRetorno::Button2);
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/5/"))) << estado(id).toStdString();
    EXPECT_EQ(processar(estorno, &TFormArqRetorno::Button2), QStringList{ultrapassada});
    processar(pago, &TFormArqRetorno::Button2);
    processar(pago, &TFormArqRetorno::Button3);
    EXPECT_TRUE(estado(id).startsWith(QStringLiteral("2/5/"))) << estado(id).toStdString();
    EXPECT_EQ(pagamento(id), QStringLiteral("100.0000/2024-03-25/2"));

    // written off by the bank, then paid: Estornar gives the written-off slip back
    const QString outroNumero = QStringLiteral("12399000003");
    const int baixada = cancelada(outroNumero, "5");
    const QString outroPago = arquivoDe(outroNumero, "outro.ret", "21", 10000);
    EXPECT_TRUE(processar(outroPago, &TFormArqRetorno::Button2).value(0).contains(QStringLiteral("Devolva")));
    EXPECT_TRUE(estado(baixada).startsWith(QStringLiteral("2/8/"))) << estado(baixada).toStdString();
    EXPECT_EQ(processar(outroPago, &TFormArqRetorno::Button3),
              QStringList{QStringLiteral("Pagamento de 100,00 em 25/03/2024 que este arquivo registrou com a cobrança "
                                         "já encerrada desfeito: a cobrança segue encerrada.")});
    EXPECT_TRUE(estado(baixada).startsWith(QStringLiteral("2/5/"))) << estado(baixada).toStdString();
    EXPECT_EQ(pagamento(baixada), QStringLiteral("-/-/0"));
}

// "Estornar" undoes only what the file settled or recorded: the charge paid in
// cash and settled by hand, whose second payment and whose confirmation sit in the
// same file, stays settled with its lines; the second payment the file recorded is
// undone, and the write-off it dropped is queued again.
TEST_F(ArqRetornoTest, ReversalUndoesOnlyTheFilesOwnSettlements)
{
    const int peloArquivo = registrada(QStringLiteral("12345678901"));
    const int aMao = registrada(QStringLiteral("12345678902"));
    const int confirmadaAMao = registrada(QStringLiteral("12345678903"));
    for (int id : {aMao, confirmadaAMao}) {
        // as the settlement window writes it: the bank has the charge, so its
        // write-off waits for the next remittance
        TCobranca operacoes;
        TKxParams params = operacoes.liquidarCobrancaGp(sessao.get());
        params.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("102,00"));
        params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(id));
        params.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("1"));
        params.SetParam(QStringLiteral("BAIXA_REMESSA"), QStringLiteral("1"));
        params.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("2")); // cash
        params.SetParam(QStringLiteral("NM_REMESSA_RECB"), QStringLiteral("5"));
        params.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), QStringLiteral("27/03/2024"));
        params.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), QStringLiteral("25/03/2024"));
        params.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        params.SetParam(QStringLiteral("VALOR_MULTA"), QStringLiteral("2,00"));
        ASSERT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), operacoes.liquidarCobranca(params.CheckParams())),
                  QString());
    }
    const auto linhasEspeciais = [&](int id) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1 AND FL_ESPECIAL_COMP=1")
                         .arg(id));
    };
    ASSERT_EQ(linhasEspeciais(aMao), QStringLiteral("1"));

    // the bank's file: the same day, the same amount, a payment for each of the
    // first two and the entry of the third confirmed
    Cnab400::Detalhe pago;
    pago.pago = 10200;
    pago.nossoNumero = "12345678901";
    Cnab400::Detalhe segundo = pago;
    segundo.nossoNumero = "12345678902";
    Cnab400::Detalhe confirmacao;
    confirmacao.codigo = "02";
    confirmacao.nossoNumero = "12345678903";
    const QList<QByteArray> linhas{Cnab400::cabecalho(), pago.banco001(), segundo.banco001(), confirmacao.banco001(),
                                   Cnab400::fim()};
    const QString ret = arquivo(QStringLiteral("bb.ret"), linhas);
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2),
              (QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: crédito do pagamento a "
                                           "maior de 2,00"),
                           QStringLiteral("Cobrança já Liquidada: pago em duplicidade, o banco informou o pagamento "
                                          "de 102,00 em 25/03/2024. Devolva ou credite o valor ao cliente."),
                           QStringLiteral("Baixa aguardando a próxima remessa: status mantido.")}));
    EXPECT_EQ(estado(peloArquivo), QStringLiteral("1/8/"));

    QString resumo;
    const QString desfeito = QStringLiteral("Pagamento de 102,00 em 25/03/2024 que este arquivo registrou com a "
                                            "cobrança já encerrada desfeito: a cobrança segue encerrada e a baixa vai "
                                            "de novo na próxima remessa.");
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button3, &resumo),
              (QStringList{QStringLiteral("Pendente. Baixada pelo banco: marque-a para remessa para registrá-la de "
                                          "novo."),
                           desfeito, QStringLiteral("Nada a estornar")}));
    EXPECT_EQ(resumo, QStringLiteral("2 itens estornados com sucesso.\r\n0 itens falharam."));
    // the bank settled the slip: open again, it waits to be marked for a new entry
    EXPECT_EQ(estado(peloArquivo), QStringLiteral("0/0/"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(peloArquivo)),
              QStringLiteral("0"));
    // the one the file said the bank paid as well gets back the standing the payment
    // replaced (its write-off queued, the entry not answered yet) and keeps no
    // payment of the bank; the other's write-off waits for a slip the bank confirmed
    EXPECT_EQ(estado(aMao), QStringLiteral("1/7/") + desfeito);
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAST(VL_PAGOBANCO_RECB AS VARCHAR(30)), '-') || '/' || "
                                   "COALESCE(FL_PAGOBANCO_RECB, 0) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(aMao)),
              QStringLiteral("-/0"));
    EXPECT_EQ(estado(confirmadaAMao), QStringLiteral("1/6/Baixa aguardando a próxima remessa: status mantido."));
    for (int id : {aMao, confirmadaAMao})
        EXPECT_EQ(linhasEspeciais(id), QStringLiteral("1"));
    // read again, the file finds nothing more of its own to undo
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button3).value(0), QStringLiteral("Não liquidado por este arquivo"));
}

} // namespace

namespace {

// The bank paid an original that an agreement had replaced, and the payment is
// reversed from the dialog: while the agreement stands the original goes back to
// replaced, as its instalments bill its debt; once the agreement was undone it is
// open again.
TEST_F(ArqRetornoTest, AReversedOriginalGoesBackToReplacedWhileItsAgreementStands)
{
    const struct
    {
        const char *caso;
        bool desfeito;
        const char *status;
        const char *mensagem;
    } casos[] = {
        {"em vigor", false, "4", "Substituída por acordo: as parcelas do acordo cobram a dívida."},
        {"desfeito", true, "0", "Pendente. Baixada pelo banco: marque-a para remessa para registrá-la de novo."},
    };
    const int cliente = sacado(QStringLiteral("Fulano"));
    int acordo = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QByteArray nn = QByteArray("1234567890") + QByteArray::number(++acordo);
        const int id = cobranca(cliente, conta(), 4, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                                {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(QLatin1String(nn)),
                                 QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=5")});
        banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC, DT_DESFEITO_ACO) VALUES (%1, %2, %3)")
                       .arg(acordo)
                       .arg(cliente)
                       .arg(caso.desfeito ? QStringLiteral("'2024-03-12'") : QStringLiteral("NULL")));
        banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                  "VALUES (%1, %2, %3)")
                       .arg(acordo)
                       .arg(id)
                       .arg(caso.desfeito ? 13 : 10));
        if (caso.desfeito)
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        Cnab400::Detalhe pago;
        pago.nossoNumero = nn;
        const QString ret = arquivo(QStringLiteral("pago%1.ret").arg(acordo),
                                    {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});
        ASSERT_EQ(processar(ret, &TFormArqRetorno::Button2), QStringList{QStringLiteral("Liquidado")});
        ASSERT_EQ(estado(id), QStringLiteral("1/8/"));

        QString resumo;
        EXPECT_EQ(processar(ret, &TFormArqRetorno::Button3, &resumo),
                  QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(resumo, QStringLiteral("1 itens estornados com sucesso.\r\n0 itens falharam."));
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(VL_TOTAL_RECB AS INTEGER) FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  QStringLiteral("%1/100").arg(QLatin1String(caso.status)));
    }
}

// A settlement by hand for less that issued a charge for the difference, which the
// file's row also describes (same day, amount and payment form): reversing it from
// the dialog takes the difference charge back, cancelled, unless it was settled
// meanwhile, when the reversal is refused and saying why.
TEST_F(ArqRetornoTest, ReversingASettlementForLessTakesBackItsDifferenceCharge)
{
    const struct
    {
        const char *caso;
        int statusDiferenca;
        const char *mensagem; // %1 the difference charge
        const char *depois;   // original | difference charge
    } casos[] = {
        {"em aberto", 0, "Pendente", "0/100|2"},
        {"liquidada", 1,
         "Falhou Estorno: A cobrança #%1, emitida com a diferença desta liquidação, já foi liquidada: estorne-a antes.",
         "1/80|1"},
    };
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int idConta = conta();
    int n = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QByteArray nn = QByteArray("2234567890") + QByteArray::number(++n);
        // as the settlement window leaves them: 80,00 paid of 100,00, 20,00 on a new charge
        const int id = cobranca(cliente, idConta, 1, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                                {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(QLatin1String(nn)),
                                 QStringLiteral("VL_TOTAL_RECB=80"), QStringLiteral("ID_FORMAPAGAMENTO_RECB=0"),
                                 QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-25'"),
                                 QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-27'")});
        const int diferenca = cobranca(cliente, idConta, caso.statusDiferenca, QStringLiteral("2024-04-20"),
                                       QStringLiteral("20"));
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ID_PGMTINDEVIDO_COMP, ST_COMPLEMENTO_COMP) VALUES "
                                  "(%1, %2, 999999990, 20, %3, 'Consumo de pagamento a menor')")
                       .arg(diferenca)
                       .arg(cliente)
                       .arg(id));
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, FL_ESPECIAL_COMP) VALUES (%1, %2, 999999988, -20, 1)")
                       .arg(id)
                       .arg(cliente));
        Cnab400::Detalhe pago;
        pago.nossoNumero = nn;
        pago.pago = 8000;
        const QString ret = arquivo(QStringLiteral("menor%1.ret").arg(n),
                                    {Cnab400::cabecalho(), pago.banco001(), Cnab400::fim()});
        EXPECT_EQ(processar(ret, &TFormArqRetorno::Button3),
                  QStringList{QString::fromUtf8(caso.mensagem).replace(QStringLiteral("%1"), QString::number(diferenca))});
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(VL_TOTAL_RECB AS INTEGER) FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id))
                      + QLatin1Char('|')
                      + valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                  .arg(diferenca)),
                  QString::fromUtf8(caso.depois));
        // the difference charge keeps the line that ties it to the settled one
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1 AND "
                                       "ID_PGMTINDEVIDO_COMP=%2")
                            .arg(diferenca)
                            .arg(id)),
                  QStringLiteral("1"));
    }
}

} // namespace
