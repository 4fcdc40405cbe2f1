// A charge issued by the program (its slip numbered by the issuing code), sent in
// the program's own remittance, then paid: the bank's return line written at the
// positions of that bank's published return layout, echoing what the remittance
// registered, read through "Arq. retorno" and "Liquidar", and the stored charge read
// back. Fields the bank fills only for another event are zeros or blanks.

#include "CobrancaClass.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "support/ArqRetornoFixture.h"

#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

namespace {

using arqretorno::ArqRetornoTest;

constexpr qint64 kFace = 15000;   // 150,00
constexpr qint64 kPago = 15230;   // paid 2,30 above it
constexpr qint64 kTarifa = 245;   // the bank's tariff, 2,45

QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

// The remittance as the program wrote it: every line.
using Linhas = QList<QByteArray>;
// The bank's lines (one detail, or a T and U pair) answering the remittance, or,
// for a bank the program sends no remittance to, the slip as printed.
using Resposta = std::function<Linhas(const Linhas &remessa, const QByteArray &impresso)>;

struct Caso
{
    const char *nome;
    QByteArray banco;
    int colunas;
    QStringList conta;    // the account's columns beyond the bank's code
    bool comRemessa;      // the program writes this bank's remittance
    Resposta pagamento;   // the payment of the remittance's one charge
};

// 400 columns: the header every bank's return opens with.
QByteArray cabecalho400(const QByteArray &banco)
{
    return LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, banco).em(95, "250324").em(395, "000001");
}
QByteArray fim400() { return LinhaFixa(400).em(1, "9").em(2, "201").em(395, "000003"); }

Linhas arquivo240(const QByteArray &banco, const QByteArray &t, const QByteArray &u)
{
    return {LinhaFixa(240).em(1, banco + "00000").em(143, "2").em(144, "25032024"),
            LinhaFixa(240).em(1, banco + "00011").em(9, "T"), t, u, LinhaFixa(240).em(1, banco + "00015"),
            LinhaFixa(240).em(1, banco + "99999")};
}

// The detail of the remittance that carries the charge (400: the first after the
// header; 240: segment P).
QByteArray detalheDaRemessa(const Linhas &remessa, int colunas)
{
    if (colunas == 400)
        return remessa.value(1);
    for (const QByteArray &l : remessa)
        if (trecho(l, 8, 1) == "3" && trecho(l, 14, 1) == "P")
            return l;
    return {};
}

// Segment U of a payment as the common 240 layout places it.
QByteArray u240(const QByteArray &banco, const QByteArray &codigo = "06")
{
    return LinhaFixa(240)
        .em(1, banco + "00013")
        .em(14, "U")
        .em(16, codigo)
        .valor(18, 15, 0)
        .valor(33, 15, 0)
        .valor(48, 15, 0)
        .valor(63, 15, 0)
        .valor(78, 15, kPago)
        .valor(93, 15, kPago)
        .valor(108, 15, 0)
        .valor(123, 15, 0)
        .em(138, "25032024")
        .em(146, "27032024");
}

// Segment T: the number at 38-57 and the company's number at 106-130, as segment P sent
// them at 38-57 and 196-220.
LinhaFixa t240(const QByteArray &banco, const QByteArray &p)
{
    LinhaFixa t(240);
    t.em(1, banco + "00013")
        .em(14, "T")
        .em(16, "06")
        .em(18, trecho(p, 18, 20))
        .em(38, trecho(p, 38, 20))
        .em(58, "1")
        .em(59, trecho(p, 63, 15))
        .em(74, trecho(p, 78, 8))
        .valor(82, 15, kFace)
        .em(106, trecho(p, 196, 25))
        .valor(199, 15, kTarifa)
        .em(214, "0000000000");
    return t;
}

QList<Caso> casos()
{
    QList<Caso> c;
    // Banco do Brasil, agreement of 7 digits: record 7, the 17 digits at 64-80, the
    // company's number at 39-63, the date of the credit at 176-181 and the tariff at
    // 182-188 (7 digits).
    c << Caso{"Banco do Brasil 400", "001", 400,
              {QStringLiteral("ST_CARTEIRA_CB='18'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'"),
               QStringLiteral("NM_CNAB_CB='400'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  const QByteArray r = detalheDaRemessa(remessa, 400);
                  LinhaFixa l(400);
                  l.em(1, "7").em(2, trecho(r, 2, 16)).em(18, trecho(r, 18, 21)).em(39, trecho(r, 39, 25))
                      .em(64, trecho(r, 64, 17)).em(81, "1").em(82, " ").em(83, "0000").em(87, "00")
                      .em(107, "18").em(109, "06").em(111, "250324").em(117, trecho(r, 111, 10))
                      .em(147, trecho(r, 121, 6)).valor(153, 13, kFace).em(166, "001").em(169, "01234")
                      .em(174, "01").em(176, "270324").valor(182, 7, kTarifa);
                  for (int p = 189; p <= 293; p += 13)
                      l.valor(p, 13, p == 254 ? kPago : 0);
                  l.valor(306, 13, kPago - kTarifa).em(395, "000002");
                  return Linhas{cabecalho400("001"), l, fim400()};
              }};
    c << Caso{"Banco do Brasil 240", "001", 240,
              {QStringLiteral("ST_CARTEIRA_CB='17'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'"),
               QStringLiteral("NM_CNAB_CB='240'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  const QByteArray p = detalheDaRemessa(remessa, 240);
                  return arquivo240("001", t240("001", p), u240("001"));
              }};
    // Santander: 7 digits and the digit at 63-70, the company's number echoed at
    // 38-62 and 117-126, the tariff at 176-188, the credit at 296-301.
    c << Caso{"Santander 400", "033", 400,
              {QStringLiteral("ST_CONTA_CB='13001234-5'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567'"),
               QStringLiteral("ST_CARTEIRA_CB='101'"), QStringLiteral("ST_CAMPOEXTRA_CB='00'"),
               QStringLiteral("NM_CNAB_CB='400'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  const QByteArray r = detalheDaRemessa(remessa, 400);
                  LinhaFixa l(400);
                  l.em(1, "1").em(2, trecho(r, 2, 16)).em(18, trecho(r, 18, 20)).em(38, trecho(r, 38, 25))
                      .em(63, trecho(r, 63, 8)).em(108, "5").em(109, "06").em(111, "250324")
                      .em(117, trecho(r, 111, 10)).em(127, "00000000").em(137, "000000000")
                      .em(147, trecho(r, 121, 6)).valor(153, 13, kFace).em(166, "033").em(169, "01234")
                      .em(174, "01").valor(176, 13, kTarifa);
                  for (int p = 189; p <= 280; p += 13)
                      l.valor(p, 13, p == 254 ? kPago : 0);
                  l.em(296, "270324").em(395, "000002");
                  return Linhas{cabecalho400("033"), l, fim400()};
              }};
    // Itaú: carteira, number and check digit at 83-94, the company's number at 38-62
    // and 117-126; what it credits at 254-266 is the amount less its tariff
    // (176-188).
    c << Caso{"Itaú 400", "341", 400,
              {QStringLiteral("ST_AGENCIABANCO_CB='0123-0'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
               QStringLiteral("ST_CARTEIRA_CB='109'"), QStringLiteral("NM_CNAB_CB='400'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  const QByteArray r = detalheDaRemessa(remessa, 400);
                  LinhaFixa l(400);
                  l.em(1, "1").em(2, trecho(r, 2, 16)).em(18, trecho(r, 18, 20)).em(38, trecho(r, 38, 25))
                      .em(63, trecho(r, 63, 8)).em(83, trecho(r, 84, 3)).em(86, trecho(r, 63, 8)).em(94, "0")
                      .em(108, "I").em(109, "06").em(111, "250324").em(117, trecho(r, 111, 10))
                      .em(127, trecho(r, 63, 8)).em(147, trecho(r, 121, 6)).valor(153, 13, kFace)
                      .em(166, "341").em(169, "01234").em(174, "01").valor(176, 13, kTarifa);
                  for (int p = 215; p <= 280; p += 13)
                      l.valor(p, 13, p == 254 ? kPago - kTarifa : 0);
                  l.em(296, "270324").em(395, "000002");
                  return Linhas{cabecalho400("341"), l, fim400()};
              }};
    // Sicredi, which the program sends no remittance to (the slip marked sent): the
    // number (year, byte, sequence, digit) at 48-56, its reasons at 319-328, the credit
    // at 329-336 as YYYYMMDD.
    c << Caso{"Sicredi 400", "748", 400,
              {QStringLiteral("ST_AGENCIABANCO_CB='0123-0'"), QStringLiteral("ST_CONTA_CB='12345-0'"),
               QStringLiteral("ST_CODIGOACENTE_CB='12345'"), QStringLiteral("ST_CARTEIRA_CB='A'"),
               QStringLiteral("ST_CAMPOEXTRA_CB='01'"), QStringLiteral("NM_CNAB_CB='400'")},
              false, [](const Linhas &, const QByteArray &impresso) {
                  // "YY/BNNNNN-D", as the slip prints it
                  LinhaFixa l(400);
                  l.em(1, "1").em(48, impresso.left(2) + impresso.mid(3, 6) + impresso.right(1)).em(108, "A")
                      .em(109, "06").em(111, "250324").em(117, "          ").em(147, "300324").valor(153, 13, kFace)
                      .valor(176, 13, kTarifa);
                  for (int p = 228; p <= 280; p += 13)
                      l.valor(p, 13, p == 254 ? kPago : 0);
                  l.em(319, "          ").em(329, "20240327").em(395, "000002");
                  return Linhas{cabecalho400("748"), l, fim400()};
              }};
    // Caixa SIGCB: modality and 15 digits at 57-73; its payment is 21, the credit at
    // 294-299.
    c << Caso{"Caixa 400", "104", 400,
              {QStringLiteral("ST_CODIGOACENTE_CB='123456'"), QStringLiteral("ST_CARTEIRA_CB='RG'"),
               QStringLiteral("ST_CAMPOEXTRA_CB='SIGCB'"), QStringLiteral("NM_CNAB_CB='400'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  const QByteArray r = detalheDaRemessa(remessa, 400);
                  LinhaFixa l(400);
                  l.em(1, "1").em(2, trecho(r, 2, 16)).em(18, trecho(r, 18, 13)).em(32, trecho(r, 32, 25))
                      .em(57, trecho(r, 57, 17)).em(80, "000").em(107, "01").em(109, "21").em(111, "250324")
                      .em(117, trecho(r, 111, 10)).em(147, trecho(r, 121, 6)).valor(153, 13, kFace)
                      .em(166, "104").em(169, "01234").em(174, "01").valor(176, 13, kTarifa);
                  for (int p = 215; p <= 280; p += 13)
                      l.valor(p, 13, p == 254 ? kPago : 0);
                  l.em(294, "270324").em(300, "1").em(395, "000002");
                  return Linhas{cabecalho400("104"), l, fim400()};
              }};
    c << Caso{"Caixa 240", "104", 240,
              {QStringLiteral("ST_CODIGOACENTE_CB='123456'"), QStringLiteral("ST_CARTEIRA_CB='RG'"),
               QStringLiteral("ST_CAMPOEXTRA_CB='SIGCB'"), QStringLiteral("NM_CNAB_CB='240'")},
              true, [](const Linhas &remessa, const QByteArray &) {
                  // segment P sent modality and number at 41-57; segment T gives them at 40-56
                  const QByteArray p = detalheDaRemessa(remessa, 240);
                  LinhaFixa t = t240("104", p);
                  t.em(38, "  ").em(40, trecho(p, 41, 17)).em(57, " ");
                  return arquivo240("104", t, u240("104"));
              }};
    // Santander 240, which the program sends no remittance to (the slip marked sent):
    // segment T gives the 12 digits and the digit at 41-53, the face value at 78-92
    // and the tariff at 194-208.
    c << Caso{"Santander 240", "033", 240,
              {QStringLiteral("ST_CONTA_CB='13001234-5'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567'"),
               QStringLiteral("ST_CARTEIRA_CB='101'"), QStringLiteral("ST_CAMPOEXTRA_CB='00'"),
               QStringLiteral("NM_CNAB_CB='240'")},
              false, [](const Linhas &, const QByteArray &impresso) {
                  // "NNNNNNNNNNNN D", as the slip prints it
                  LinhaFixa t(240);
                  t.em(1, "03300013").em(14, "T").em(16, "06").em(18, "01234").em(23, "013001234").em(32, "5")
                      .em(41, impresso.left(12) + impresso.right(1)).em(54, "5").em(55, "               ")
                      .em(70, "30032024").valor(78, 15, kFace).em(93, "033").em(96, "01234")
                      .em(126, "09").valor(194, 15, kTarifa).em(209, "0000000000");
                  return arquivo240("033", t, u240("033"));
              }};
    // Sicredi 240 (the slip marked sent): the number (year, byte, sequence, digit) at
    // 38-46 of segment T; its payment after a write-off is 17, as the common 240 layout
    // numbers it and as Sicredi numbers it at 400 columns.
    c << Caso{"Sicredi 240 liquidação após baixa", "748", 240,
              {QStringLiteral("ST_AGENCIABANCO_CB='0123-0'"), QStringLiteral("ST_CONTA_CB='12345-0'"),
               QStringLiteral("ST_CODIGOACENTE_CB='12345'"), QStringLiteral("ST_CARTEIRA_CB='A'"),
               QStringLiteral("ST_CAMPOEXTRA_CB='01'"), QStringLiteral("NM_CNAB_CB='240'")},
              false, [](const Linhas &, const QByteArray &impresso) {
                  // "YY/BNNNNN-D", as the slip prints it
                  LinhaFixa t(240);
                  t.em(1, "74800013").em(14, "T").em(16, "17").em(18, "001230").em(24, "000000012345").em(36, "0 ")
                      .em(38, impresso.left(2) + impresso.mid(3, 6) + impresso.right(1) + "           ").em(58, "1")
                      .em(59, "               ").em(74, "30032024").valor(82, 15, kFace).em(97, "748").em(100, "01230")
                      .em(105, " ").em(106, QByteArray(25, ' ')).em(131, "09").valor(199, 15, kTarifa)
                      .em(214, "0000000000");
                  return arquivo240("748", t, u240("748", "17"));
              }};
    // Bradesco, which the program sends no remittance to (the slip marked sent): the
    // carteira at 22-24 within the company's identification (21-37), the number and
    // its digit at 71-82, the tariff at 176-188, the credit at 296-301.
    c << Caso{"Bradesco 400", "237", 400,
              {QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"), QStringLiteral("ST_CONTA_CB='1234567-8'"),
               QStringLiteral("ST_CODIGOACENTE_CB='1234567-8'"), QStringLiteral("ST_CARTEIRA_CB='09'"),
               QStringLiteral("NM_CNAB_CB='400'")},
              false, [](const Linhas &, const QByteArray &impresso) {
                  // "009/NNNNNNNNNNN-D", as the slip prints it
                  LinhaFixa l(400);
                  l.em(1, "1").em(2, "02").em(4, "11222333000181").em(21, "0" + impresso.left(3) + "0012312345678")
                      .em(71, impresso.mid(4, 11) + impresso.right(1)).em(108, "9").em(109, "06").em(111, "250324")
                      .em(117, "          ").em(147, "300324").valor(153, 13, kFace).em(166, "237").em(169, "01234")
                      .em(174, "01").valor(176, 13, kTarifa);
                  for (int p = 189; p <= 280; p += 13)
                      l.valor(p, 13, p == 254 ? kPago : 0);
                  l.em(296, "270324").em(319, "0000000000").em(395, "000002");
                  return Linhas{cabecalho400("237"), l, fim400()};
              }};
    return c;
}

class RetornoPeloLayoutDoBancoTest : public ArqRetornoTest
{
protected:
    Linhas remessa(int idConta, const Caso &caso)
    {
        return remessaDaConta(idConta, caso.colunas,
                              QStringLiteral("remessa-") + QString::fromLatin1(caso.banco) + QString::number(caso.colunas));
    }

    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2").arg(QLatin1String(coluna)).arg(id));
    }
};

TEST_F(RetornoPeloLayoutDoBancoTest, AnIssuedAndRemittedChargeIsSettledByItsBanksPaymentLine)
{
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nome);
        QStringList colunas{QStringLiteral("ST_BANCO_CB='%1'").arg(QLatin1String(caso.banco)),
                            QStringLiteral("NM_EMISSAO_CB='2'"),
                            QStringLiteral("ST_DESCRICAO_CB='%1'").arg(QLatin1String(caso.nome))};
        colunas << caso.conta;
        const int idConta = conta(colunas);
        const int id = emitir(idConta);
        const QString nossoNumero = daCobranca(id, "ST_NOSSONUMERO_RECB");
        ASSERT_FALSE(nossoNumero.isEmpty());
        marcar(id, "1");
        if (!caso.comRemessa)
            marcar(id, "2"); // sent by the clerk through the bank's own channel
        const Linhas enviada = caso.comRemessa ? remessa(idConta, caso) : Linhas{};
        ASSERT_EQ(daCobranca(id, "FL_REMESSASTATUS_RECB"), QStringLiteral("2"));

        const QString nome = QString::fromUtf8(caso.nome).replace(QLatin1Char(' '), QLatin1Char('-'));
        TFormArqRetorno janela(principal);
        janela.SpDiaCredito->setValue(5);
        ScriptedDialogs::current().answer(arquivo(nome + QStringLiteral(".ret"), caso.pagamento(enviada, nossoNumero.toLatin1())));
        janela.Button1->click();
        ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
        const QTreeWidgetItem *linha = janela.ListView1->topLevelItem(0);
        EXPECT_TRUE(nossoNumero.startsWith(linha->text(0))) << linha->text(0).toStdString() << " / "
                                                           << nossoNumero.toStdString();
        EXPECT_EQ(linha->text(6), QStringLiteral("2,45"));
        janela.Button2->click();
        gravarJanela(janela, QStringLiteral("arq-retorno-layout-") + nome);
        EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: crédito do pagamento a maior de 2,30"));

        EXPECT_EQ(daCobranca(id, "FL_STATUS_RECB") + QLatin1Char('/') + daCobranca(id, "FL_REMESSASTATUS_RECB"),
                  QStringLiteral("1/8"));
        EXPECT_EQ(KxUteis::SqlDecimalToCurrency(daCobranca(id, "VL_TOTAL_RECB")), Currency::fromCents(kPago));
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || CAST(DT_RECEBIMENTO_RECB AS "
                                       "DATE) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  QStringLiteral("2024-03-25/2024-03-27"));
    }
}

} // namespace
