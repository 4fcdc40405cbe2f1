// The bank's answers a return file carries beyond confirmations and plain payments,
// each bank's file written at the positions of its manual and processed through the
// return dialog, the stored charge read back: payments under every code the bank
// numbers them, a partial payment, refused write-offs, the bank's own write-off of a
// charge still open here, and the bank taking back a settlement or a write-off.
#include "AcordoClass.h"
#include "GeracaoRemessa.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "support/ArqRetornoFixture.h"

#include <QDir>
#include <QFile>

namespace {

using arqretorno::ArqRetornoTest;

class RespostasDoBancoTest : public ArqRetornoTest
{
protected:
    // A charge of 100,00 standing at the bank as told.
    int comEstado(const QString &nossoNumero, int status, int statusRemessa, int remessa, int idConta = 0)
    {
        return cobranca(sacado(QStringLiteral("Fulano")), idConta ? idConta : conta(), status,
                        QStringLiteral("2024-03-30"), QStringLiteral("100"),
                        {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                         QStringLiteral("FL_REMESSASTATUS_RECB=%1").arg(statusRemessa),
                         QStringLiteral("NM_REMESSA_RECB=%1").arg(remessa), QStringLiteral("ST_BANCO_CB='001'"),
                         QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
                         QStringLiteral("DT_GERACAO_RECB='2024-03-15'")});
    }

    // "status/remittance status/remittance number"
    QString noBanco(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || "
                                    "COALESCE(NM_REMESSA_RECB, 0) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }
    QString mensagemGuardada(int id)
    {
        return valor(QStringLiteral("SELECT COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO WHERE "
                                    "ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }
    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }

    // A 400-column detail of bank 341, 033 or 104 at its manual's positions, the
    // number as each stores it.
    static QByteArray detalhe400(const QByteArray &banco, const QByteArray &codigo, const QByteArray &numero,
                                 qint64 pago = 0)
    {
        LinhaFixa linha(400);
        linha.em(1, "1").em(109, codigo).em(111, "250324").valor(153, 13, 10000).valor(254, 13, pago);
        if (banco == "341")
            linha.em(83, "109").em(86, numero).valor(176, 13, 0).em(296, "270324");
        else if (banco == "033")
            linha.em(63, numero + "7").valor(176, 13, 0).em(296, "270324");
        else if (banco == "001")
            linha.em(63, numero).em(176, "270324").valor(182, 7, 0);
        else
            linha.em(63, numero).valor(176, 13, 0).em(296, "270324");
        return linha;
    }
    static QString nosso341(const char *n) { return QStringLiteral("109/%1-0").arg(QLatin1String(n)); }
    static QString nosso033(const char *n) { return QStringLiteral("00000%1 7").arg(QLatin1String(n)); }

    // The first detail of the next remittance of a Banco do Brasil account at 400
    // columns: "nosso número/movement code" at the manual's positions.
    QByteArray proximaRemessa001(int idConta, const char *sequencial)
    {
        TOpcoesRemessa opcoes;
        opcoes.idEmpresa = QStringLiteral("1");
        opcoes.conta.id = QString::number(idConta);
        opcoes.conta.banco = QStringLiteral("001");
        opcoes.conta.agencia = QStringLiteral("0123-4");
        opcoes.conta.numeroConta = QStringLiteral("12345-6");
        opcoes.conta.codigoCedente = QStringLiteral("777-1");
        opcoes.conta.campoExtra = QStringLiteral("123456");
        opcoes.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        opcoes.nomeEmpresa = QStringLiteral("Empresa");
        opcoes.diretorio = programa.filePath(QStringLiteral("remessa%1").arg(QLatin1String(sequencial)));
        opcoes.sequencialDigitado = QLatin1String(sequencial);
        opcoes.valoresListados = QStringList{QStringLiteral("100,00")};
        const TResultadoRemessa remessa = TGeracaoRemessa(opcoes, &usuario).gerar();
        if (!remessa.ok)
            return "falhou: " + remessa.erro.toUtf8();
        QFile f(QDir(opcoes.diretorio).filePath(QDir(opcoes.diretorio).entryList(QDir::Files).value(0)));
        if (!f.open(QIODevice::ReadOnly))
            return "sem arquivo";
        const QByteArray detalhe = f.readAll().split('\n').value(1);
        return detalhe.mid(62, 11) + '/' + detalhe.mid(108, 2);
    }

    int contaBB()
    {
        return conta({QStringLiteral("ST_CAMPOEXTRA_CB='123456'"), QStringLiteral("NM_CNAB_CB='400'"),
                      QStringLiteral("ST_DESCRICAO_CB='Conta BB'")});
    }
};

// Caixa numbers its payments 06 and 17 at 240 columns: both settle.
TEST_F(RespostasDoBancoTest, Bank104sPaymentCode17Settles)
{
    const int seis = comEstado(QStringLiteral("14000000000000011"), 0, 3, 5);
    const int dezessete = comEstado(QStringLiteral("14000000000000029"), 0, 3, 5);
    using namespace Cnab240Caixa;
    const QString ret = arquivo(QStringLiteral("caixa17.ret"),
                                {cabecalho(), lote(), segmentoT("06", "14000000000000011", 10000),
                                 segmentoU(10000, "25032024", "27032024"), segmentoT("17", "14000000000000029", 10000),
                                 segmentoU(10000, "25032024", "27032024"), fimLote(), fimArquivo()});
    QString resumo;
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2, &resumo),
              (QStringList{QStringLiteral("Liquidado"), QStringLiteral("Liquidado")}));
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("2 itens processados com sucesso."))) << resumo.toStdString();
    for (int id : {seis, dezessete}) {
        EXPECT_EQ(noBanco(id), QStringLiteral("1/8/5"));
        EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), KxUteis::ToCurrency(QStringLiteral("100")));
    }
}

// Santander's 07 pays part of a charge and its 08 the balance. Nothing books part of
// a charge, so the partial payment is shown with its amount and date, the charge
// stays open at its whole amount, and the summary tells the clerk; the balance then
// settles it, and the clerk is reminded of the partial payment.
TEST_F(RespostasDoBancoTest, Bank033sPartialPaymentIsToldAndItsBalanceSettles)
{
    const int id = comEstado(nosso033("1000001"), 0, 3, 5);
    const QString parcial = arquivo(QStringLiteral("parcial.ret"), {Cnab400::cabecalho("033"),
                                                                     detalhe400("033", "07", "1000001", 4000),
                                                                     Cnab400::fim()});
    QString resumo;
    const QString aviso = QStringLiteral("Pagamento parcial de 40,00 em 25/03/2024 não lançado: a cobrança segue em "
                                         "aberto pelo valor total.");
    EXPECT_EQ(processar(parcial, &TFormArqRetorno::Button2, &resumo), QStringList{aviso});
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(id) + aviso)) << resumo.toStdString();
    EXPECT_EQ(noBanco(id), QStringLiteral("0/3/5"));
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), KxUteis::ToCurrency(QStringLiteral("100")));

    const QString saldo = arquivo(QStringLiteral("saldo.ret"), {Cnab400::cabecalho("033", "160324"),
                                                                 detalhe400("033", "08", "1000001", 6000),
                                                                 Cnab400::fim()});
    EXPECT_EQ(processar(saldo, &TFormArqRetorno::Button2, &resumo), QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: pagamento a menor de 40,00")});
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: liquidada pelo saldo de 60,00; confira se o pagamento "
                                               "parcial que o banco recebeu antes foi lançado.")
                                    .arg(id)))
        << resumo.toStdString();
    EXPECT_EQ(noBanco(id), QStringLiteral("1/8/5"));
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), KxUteis::ToCurrency(QStringLiteral("60")));
}

// Caixa's 44 takes back the settlement its 06 made: the charge is open again at its
// issued amount without the settlement's lines, and its slip, live at the bank
// again, stays registered; the clerk is told.
TEST_F(RespostasDoBancoTest, Bank104sReversedSettlementIsReversed)
{
    const int id = comEstado(QStringLiteral("14000000000000011"), 0, 3, 5);
    using namespace Cnab240Caixa;
    const QString pago = arquivo(QStringLiteral("pago.ret"), {cabecalho(), lote(),
                                                              segmentoT("06", "14000000000000011", 10000),
                                                              segmentoU(10250, "25032024", "27032024"), fimLote(),
                                                              fimArquivo()});
    ASSERT_EQ(processar(pago, &TFormArqRetorno::Button2), QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: crédito do pagamento a maior de 2,50")});
    ASSERT_EQ(noBanco(id), QStringLiteral("1/8/5"));
    const QString linhas = QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP = 1 AND "
                                          "(ID_BOLETO_COMP = %1 OR ID_PGMTINDEVIDO_COMP = %1)")
                               .arg(id);
    ASSERT_NE(valor(linhas), QStringLiteral("0"));

    const QString estorno = arquivo(QStringLiteral("estorno.ret"), {cabecalho("16032024"), lote(),
                                                                    segmentoT("44", "14000000000000011", 10000),
                                                                    segmentoU(10250, "26032024", "26032024"),
                                                                    fimLote(), fimArquivo()});
    QString resumo;
    const QString texto = QStringLiteral("Liquidação estornada pelo banco: a cobrança voltou em aberto e o boleto "
                                         "segue registrado no banco.");
    EXPECT_EQ(processar(estorno, &TFormArqRetorno::Button2, &resumo), QStringList{texto});
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(id) + texto)) << resumo.toStdString();
    EXPECT_EQ(noBanco(id), QStringLiteral("0/3/5"));
    EXPECT_EQ(mensagemGuardada(id), texto);
    EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), KxUteis::ToCurrency(QStringLiteral("100")));
    EXPECT_EQ(daCobranca(id, "DT_LIQUIDACAO_RECB"), QString());
    EXPECT_EQ(valor(linhas), QStringLiteral("0"));
    // read again, it finds the charge open and registered: nothing more is undone
    EXPECT_EQ(processar(estorno, &TFormArqRetorno::Button2).value(0),
              QStringLiteral("Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco."));
    EXPECT_EQ(noBanco(id), QStringLiteral("0/3/5"));
}

// Caixa's 400-column 33 takes back the write-off of a cancelled charge: the slip is
// live at the bank again, so the write-off goes out again in the next remittance.
// The same 33 of a charge settled by hand does the same and leaves the settlement,
// money the company received, as it is; the clerk is asked to look at it, as it may
// rest on the payment the bank undid.
TEST_F(RespostasDoBancoTest, AReversedWriteOffSendsTheWriteOffAgain)
{
    const int idConta = contaBB();
    const int cancelada = comEstado(QStringLiteral("12345600041"), 2, 5, 5, idConta);
    const QString ret = arquivo(QStringLiteral("caixa33-cancelada.ret"),
                                {Cnab400::cabecalho("104"), detalhe400("104", "33", "12345600041"), Cnab400::fim()});
    const QString texto = QStringLiteral("Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco e a "
                                         "baixa vai de novo na próxima remessa.");
    QString resumo;
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2, &resumo), QStringList{texto});
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(cancelada) + texto)) << resumo.toStdString();
    EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/6/5"));
    EXPECT_EQ(proximaRemessa001(idConta, "6"), "12345600041/02");
    EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/4/6"));

    const int aMao = comEstado(QStringLiteral("12300000077"), 1, 4, 5);
    const QString caixa = arquivo(QStringLiteral("caixa33.ret"), {Cnab400::cabecalho("104"),
                                                                  detalhe400("104", "33", "12300000077"),
                                                                  Cnab400::fim()});
    const QString conferir = QStringLiteral(
        "Baixa ou pagamento estornado pelo banco: o boleto voltou a ficar registrado no banco e a baixa vai de novo na "
        "próxima remessa. A cobrança foi liquidada aqui: se foi por um pagamento deste boleto que o banco desfez "
        "(cheque devolvido, pagamento cancelado), confira o recebimento.");
    EXPECT_EQ(processar(caixa, &TFormArqRetorno::Button2, &resumo), QStringList{conferir});
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(aMao) + conferir)) << resumo.toStdString();
    EXPECT_EQ(noBanco(aMao), QStringLiteral("1/6/5"));
}

// A write-off the bank refuses leaves the slip at the bank: whichever bank refused
// it (Itaú's 15, Caixa's 26 at 240 columns), the charge's
// write-off is queued again, the row and the summary tell the clerk, and the next
// remittance carries it. A refused instruction of a charge still registered
// changes nothing.
TEST_F(RespostasDoBancoTest, ARefusedWriteOffGoesOutAgainForEveryBank)
{
    struct Caso
    {
        const char *banco;
        const char *codigo;
        const char *numero;
    };
    const Caso casos[] = {{"341", "15", "00000101"}, {"104", "26", "14000000000000104"}};
    const QString recusada = QStringLiteral("Baixa recusada pelo banco; a baixa vai de novo na próxima remessa.");
    const QString instrucao = QStringLiteral("Instrução recusada pelo banco; nada foi alterado.");
    for (const Caso &c : casos) {
        const QByteArray codigoBanco(c.banco);
        const QString numero = codigoBanco == "341"   ? nosso341(c.numero)
                               : codigoBanco == "033" ? nosso033(c.numero)
                                                      : QString::fromLatin1(c.numero);
        const int cancelada = comEstado(numero, 2, 4, 5);
        QList<QByteArray> linhas;
        if (codigoBanco == "104") {
            using namespace Cnab240Caixa;
            linhas = {cabecalho(), lote(), segmentoT(c.codigo, c.numero, 10000), segmentoU(0, "00000000", "00000000"),
                      fimLote(), fimArquivo()};
        } else {
            linhas = {Cnab400::cabecalho(codigoBanco), detalhe400(codigoBanco, c.codigo, c.numero), Cnab400::fim()};
        }
        const QString ret = arquivo(QStringLiteral("recusa%1%2.ret").arg(QLatin1String(c.banco), QLatin1String(c.codigo)),
                                    linhas);
        QString resumo;
        EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2, &resumo), QStringList{recusada}) << c.banco << c.codigo;
        EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(cancelada) + recusada)) << c.banco << c.codigo;
        EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/6/5")) << c.banco << c.codigo;
        EXPECT_EQ(mensagemGuardada(cancelada), recusada) << c.banco << c.codigo;

        // the same refusal of a charge the bank holds registered
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 0, FL_REMESSASTATUS_RECB = 3, "
                                  "TX_REMESSAMSG_RECB = NULL WHERE ID_RECEBIMENTO_RECB = %1")
                       .arg(cancelada));
        EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2), QStringList{instrucao}) << c.banco << c.codigo;
        EXPECT_EQ(noBanco(cancelada), QStringLiteral("0/3/5")) << c.banco << c.codigo;
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(cancelada));
    }

    // on the path the clerk takes: a Banco do Brasil write-off refused, then sent again
    const int idConta = contaBB();
    const int cancelada = comEstado(QStringLiteral("12345600041"), 2, 4, 5, idConta);
    Cnab400::Detalhe recusa;
    recusa.codigo = "03";
    recusa.nossoNumero = "12345600041";
    processar(arquivo(QStringLiteral("bb03.ret"), {Cnab400::cabecalho("001"), recusa.banco001(), Cnab400::fim()}),
              &TFormArqRetorno::Button2);
    EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/6/5"));
    EXPECT_EQ(proximaRemessa001(idConta, "6"), "12345600041/02");
}

// An undone agreement's cancelled instalment whose write-off the bank refused is
// still payable at the bank: the agreement cannot be deleted with it until the
// write-off goes out again.
TEST_F(RespostasDoBancoTest, AnInstalmentWhoseWriteOffWasRefusedKeepsItsUndoneAgreement)
{
    const int parcela = comEstado(nosso341("00000201"), 2, 4, 5);
    const QString cliente = daCobranca(parcela, "ID_SACADO_SAC");
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC, DT_DESFEITO_ACO) VALUES (7, %1, "
                              "'2024-03-15')")
                   .arg(cliente));
    banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) VALUES "
                              "(7, %1, 14)")
                   .arg(parcela));
    processar(arquivo(QStringLiteral("itau15.ret"), {Cnab400::cabecalho("341"), detalhe400("341", "15", "00000201"),
                                                     Cnab400::fim()}),
              &TFormArqRetorno::Button2);
    ASSERT_EQ(noBanco(parcela), QStringLiteral("2/6/5"));

    usuario.setRight(52, true);
    TAcordoClass acordos;
    EXPECT_TRUE(Principal::valorDaLista(QStringLiteral("msg_erro"), acordos.excluirAcordo(7, &usuario))
                    .contains(QString::number(parcela)));
    EXPECT_EQ(noBanco(parcela), QStringLiteral("2/6/5"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO")), QStringLiteral("1"));
}

// The confirmation of an entry arriving after the charge's write-off went out
// answers no write-off: the charge keeps waiting for the bank's word on it, so that
// a refusal still sends it again.
TEST_F(RespostasDoBancoTest, AnEntrysLateConfirmationLeavesTheWriteOffWaiting)
{
    const int cancelada = comEstado(QStringLiteral("12345600051"), 2, 4, 6);
    Cnab400::Detalhe confirmacao;
    confirmacao.codigo = "02";
    confirmacao.nossoNumero = "12345600051";
    EXPECT_EQ(processar(arquivo(QStringLiteral("bb02.ret"), {Cnab400::cabecalho("001"), confirmacao.banco001(),
                                                             Cnab400::fim()}),
                        &TFormArqRetorno::Button2),
              QStringList{QStringLiteral("Entrada confirmada; a baixa enviada aguarda a resposta do banco: status "
                                         "mantido.")});
    EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/4/6"));
}

// The bank's write-off of a charge still open here (Caixa's 09 at 240 columns, its
// 02 at 400) is no success: the slip is dead, the charge counts as off the bank, the
// clerk is told to register it again, and "Marcar" can queue its new entry. The same
// write-off answering one the program sent is confirmed.
TEST_F(RespostasDoBancoTest, TheBanksWriteOffOfAnOpenChargeAsksForANewEntry)
{
    const int aberta240 = comEstado(QStringLiteral("14000000000000011"), 0, 3, 5);
    const int cancelada = comEstado(QStringLiteral("14000000000000029"), 2, 4, 5);
    using namespace Cnab240Caixa;
    const QString ret = arquivo(QStringLiteral("caixa09.ret"),
                                {cabecalho(), lote(), segmentoT("09", "14000000000000011", 10000),
                                 segmentoU(0, "25032024", "00000000"), segmentoT("09", "14000000000000029", 10000),
                                 segmentoU(0, "25032024", "00000000"), fimLote(), fimArquivo()});
    const QString texto = QStringLiteral("Baixada pelo banco com a cobrança em aberto: marque-a para remessa para "
                                         "registrá-la de novo.");
    QString resumo;
    EXPECT_EQ(processar(ret, &TFormArqRetorno::Button2, &resumo), (QStringList{texto, QStringLiteral("Sucesso")}));
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Cobrança #%1: ").arg(aberta240) + texto)) << resumo.toStdString();
    EXPECT_EQ(noBanco(aberta240), QStringLiteral("0/5/5"));
    EXPECT_EQ(mensagemGuardada(aberta240), texto);
    EXPECT_EQ(noBanco(cancelada), QStringLiteral("2/5/5"));

    const int aberta400 = comEstado(QStringLiteral("12300000088"), 0, 2, 5);
    EXPECT_EQ(processar(arquivo(QStringLiteral("caixa02.ret"), {Cnab400::cabecalho("104"),
                                                                detalhe400("104", "02", "12300000088"),
                                                                Cnab400::fim()}),
                        &TFormArqRetorno::Button2),
              QStringList{texto});
    EXPECT_EQ(noBanco(aberta400), QStringLiteral("0/5/5"));

    // "Marcar" queues the new entry
    TCobranca cobrancas;
    TKxParams marcar = cobrancas.marcarRemessaGp(sessao.get());
    marcar.SetParam(QStringLiteral("ID_BOLETO"), QString::number(aberta240));
    marcar.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("id_retorno"), cobrancas.marcarRemessa(marcar.CheckParams())),
              QStringLiteral("1"));
    EXPECT_EQ(noBanco(aberta240), QStringLiteral("0/1/0"));

    // Banco do Brasil's 09: marked again, the next remittance carries a new entry
    const int idConta = contaBB();
    const int abertaBB = comEstado(QStringLiteral("12345600042"), 0, 3, 5, idConta);
    EXPECT_EQ(processar(arquivo(QStringLiteral("bb09.ret"), {Cnab400::cabecalho("001"),
                                                             detalhe400("001", "09", "12345600042"), Cnab400::fim()}),
                        &TFormArqRetorno::Button2),
              QStringList{texto});
    marcar.SetParam(QStringLiteral("ID_BOLETO"), QString::number(abertaBB));
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("id_retorno"), cobrancas.marcarRemessa(marcar.CheckParams())),
              QStringLiteral("1"));
    EXPECT_EQ(proximaRemessa001(idConta, "6"), "12345600042/01");
    EXPECT_EQ(noBanco(abertaBB), QStringLiteral("0/2/6"));
}

} // namespace
