// Each bank's return file as the bank writes it, read whole through the return
// window: the lines of events that paid nothing carry zeros or blanks in their
// dates and amounts, and the payment after them settles on the bank's own credit
// date.

#include "CobrancaClass.h"
#include "KxUteis.h"
#include "support/ArqRetornoFixture.h"

#include <QSpinBox>
#include <QTreeWidget>

namespace {

using arqretorno::ArqRetornoTest;

// One line (a T and U pair at 240 columns) and the charge it answers.
struct LinhaDoBanco
{
    QByteArray linha;
    QByteArray u;          // 240 columns: the U segment
    const char *mensagem;  // the row after "Liquidar"
    const char *estado;    // status/remittance status/message of the charge afterwards
    bool baixaEnviada = false; // cancelled here, its write-off sent; else open, its entry sent
};

struct ArquivoDoBanco
{
    const char *caso;
    QByteArray banco;
    int colunas;
    QList<LinhaDoBanco> linhas; // the last one the payment
    QDate credito;              // the payment's credit date as the bank wrote it
    int primeiroId = 0;         // the id the file's first charge takes, where it matters
};

QByteArray numero(int n, int largura = 8)
{
    return QByteArray::number(n).rightJustified(largura, '0');
}

// The check digit a slip prints after its number (any digit of the bank's own
// rule: the return's search never reads it).
constexpr const char *kDigito = "5";

// A 400-column line as the bank writes an event that paid nothing: its number
// (and check digit) where its layout puts it, zeros in the amount paid and in the
// dates.
LinhaFixa linha400(const QByteArray &banco, const char *codigo, int n)
{
    LinhaFixa l(400);
    l.em(1, "1").em(109, codigo).em(111, "000000").valor(153, 13, 10000).valor(254, 13, 0);
    if (banco == "001") // an agreement of 4 digits: 11 digits at 63-73, the digit at 74
        l.em(63, "1234" + numero(n, 7)).em(74, kDigito).em(176, "000000").valor(182, 7, 0);
    else if (banco == "104")
        l.em(63, "123" + numero(n)).em(74, kDigito).valor(176, 13, 0).em(294, "000000");
    else if (banco == "756") // due year and sequence at 67-73, the digit at 74
        l.em(2, "02").em(67, "24" + numero(n, 5)).em(74, kDigito).em(176, "000000").valor(182, 7, 0);
    else if (banco == "748") // "yy2nnnnn" and the digit at 48-56
        l.em(48, "242" + numero(n, 5)).em(56, kDigito).valor(176, 13, 0).em(329, "00000000");
    else if (banco == "341") // carteira 83-85, number 86-93, digit 94
        l.em(83, "109").em(86, numero(n)).em(94, kDigito).valor(176, 13, 0).em(296, "000000");
    else if (banco == "237") // carteira 22-24, number 71-81, digit 82
        l.em(22, "009").em(71, "123" + numero(n)).em(82, kDigito).valor(176, 13, 0).em(296, "000000");
    else // Santander: 7 digits and the digit at 63-70
        l.em(63, numero(n, 7) + kDigito).valor(176, 13, 0).em(296, "000000");
    return l;
}

// Segment T; Banco do Brasil's number at 38-57 as segment P sent it: the 17 digits
// of a 7-digit agreement, or 11 digits and the check digit of a 4-digit one.
LinhaFixa t240(const QByteArray &banco, const char *codigo, int n, bool convenio4 = false)
{
    LinhaFixa t(240);
    t.em(1, banco + "00013").em(14, "T").em(16, codigo).valor(banco == "033" ? 78 : 82, 15, 10000)
        .valor(banco == "033" ? 194 : 199, 15, 0);
    if (banco == "104") // SIGCB: modality 14 and 15 digits at 40-56
        t.em(40, "14" + numero(n, 15));
    else if (banco == "033") // 12 digits and the digit at 41-53
        t.em(41, numero(n, 12) + kDigito);
    else if (convenio4)
        t.em(38, "1234" + numero(n, 7) + kDigito);
    else
        t.em(38, "1234567" + numero(n, 10));
    return t;
}

QByteArray campo(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

// The charge's number as the program stored it when it numbered and printed the
// slip, in each bank's printed shape, built from the bank's own fields of the line
// (never from the return's reader, which must find it).
QString impresso(const QByteArray &banco, int colunas, const QByteArray &l)
{
    QByteArray n;
    if (colunas == 120)
        n = campo(l, 16, 7);
    else if (colunas == 240 && banco == "001") {
        n = campo(l, 38, 20).trimmed();
        if (n.size() == 12) // "CCCCNNNNNNN-D"
            n = n.left(11) + '-' + n.right(1);
    } else if (colunas == 240 && banco == "104")
        n = campo(l, 40, 17) + '-' + kDigito;
    else if (colunas == 240) // Santander
        n = campo(l, 41, 12) + ' ' + campo(l, 53, 1);
    else if (banco == "001")
        n = l.startsWith('7') ? campo(l, 64, 17) : campo(l, 63, 11) + '-' + campo(l, 74, 1);
    else if (banco == "104")
        n = campo(l, 63, 11) + '-' + campo(l, 74, 1);
    else if (banco == "756")
        n = campo(l, 67, 7) + '-' + campo(l, 74, 1);
    else if (banco == "748")
        n = campo(l, 48, 2) + '/' + campo(l, 50, 6) + '-' + campo(l, 56, 1);
    else if (banco == "341")
        n = campo(l, 83, 3) + '/' + campo(l, 86, 8) + '-' + campo(l, 94, 1);
    else if (banco == "237")
        n = campo(l, 22, 3) + '/' + campo(l, 71, 11) + '-' + campo(l, 82, 1);
    else
        n = campo(l, 63, 7).rightJustified(12, '0') + ' ' + campo(l, 70, 1);
    return QString::fromLatin1(n);
}

// Where the bank gives back the company's own field of the remittance, in which the
// program sends the charge id: segment T 106-130 (Santander's 101-125), Itaú's 38-62
// and Banco do Brasil's 38-62 (record 1) or 39-63 (record 7).
int ecoDoId(const QByteArray &banco, int colunas, const QByteArray &linha)
{
    if (colunas == 240 && campo(linha, 14, 1) == "T")
        return banco == "033" ? 101 : 106;
    if (colunas == 400 && banco == "341")
        return 38;
    if (colunas == 400 && banco == "001")
        return linha.startsWith('7') ? 39 : 38;
    return 0;
}

QByteArray u240(const QByteArray &banco, const char *evento = "00000000", const char *credito = "00000000",
                qint64 pago = 0)
{
    return LinhaFixa(240).em(1, banco + "00013").em(14, "U").valor(78, 15, pago).em(138, evento).em(146, credito);
}

LinhaFixa linha120(const char *codigo, int n, const char *data, qint64 pago)
{
    return LinhaFixa(120).em(1, "1").em(16, numero(n, 7)).em(24, codigo).em(26, data).valor(37, 13, 0).valor(76, 13, pago);
}

#define RECUSADA(m) "Baixa recusada pelo banco: Motivo informado pelo banco: " m "; a baixa vai de novo na próxima remessa."
#define ESTORNADA "Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco."
#define SEM_DATA(n) "Linha " n ": a data do pagamento (posições 111 a 116) não foi informada: nada foi liquidado."

TEST_F(ArqRetornoTest, EachBanksFileIsReadWholeAndItsPaymentSettledOnTheBanksCreditDate)
{
    const QDate d27(2024, 3, 27);
    int n = 0;
    QString motivo09;
    TCobranca::descricaoMotivoRejeicao(9, motivo09);
    const QList<ArquivoDoBanco> arquivos{
        // the echoed id 21 ("21" and blanks at 38-62) is no carteira 21 number
        {"Banco do Brasil 400 id 21", "001", 400,
         {{linha400("001", "06", ++n).em(111, "250324").em(176, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27, 21},
        {"Banco do Brasil 400", "001", 400,
         {{linha400("001", "10", ++n), {}, "Sucesso", "2/5/", true},
          // a name changed: the bank dates its event, but credits nothing
          {linha400("001", "21", ++n).em(111, "250324").valor(153, 13, 20000), {}, "21-Alteração do nome do sacado",
           "0/2/"},
          {linha400("001", "23", ++n), {}, "23-Encaminhado a cartório", "0/2/"},
          {linha400("001", "24", ++n), {}, "24-Sustação de protesto", "0/2/"},
          // a tariff line, its tariff at 182-188
          {linha400("001", "28", ++n).valor(182, 7, 250), {}, "Operação não suportada.", "0/2/"},
          // a 7-digit agreement's record: the reason at 87-88
          {LinhaFixa(400).em(1, "7").em(64, "12345670" + numero(++n, 9)).em(81, "52").em(87, "09").em(109, "03")
               .em(111, "000000").valor(153, 13, 10000).em(176, "000000").valor(182, 7, 0).valor(254, 13, 0),
           {}, "Cobrança rejeitada pelo banco.", "0/-1/"},
          // a payment the bank dated nowhere: refused alone
          {linha400("001", "06", ++n).valor(254, 13, 10000), {}, SEM_DATA("8"), "0/2/"},
          {linha400("001", "06", ++n).em(111, "250324").em(176, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27},
        {"Caixa 400", "104", 400,
         {{linha400("104", "01", ++n), {}, "Sucesso", "0/3/"},
          {linha400("104", "99", ++n).em(80, "015"), {}, "Cobrança rejeitada pelo banco.",
           "0/-1/Motivo informado pelo banco: 015"},
          // "Rejeição do título" of the write-off it was sent: the write-off goes again
          {linha400("104", "99", ++n).em(80, "048"), {}, RECUSADA("048"), "2/6/" RECUSADA("048"), true},
          // the payment names its payer at 300-314
          {linha400("104", "21", ++n).em(111, "250324").em(294, "270324").em(300, "2").em(301, "11222333000181")
               .valor(254, 13, 10000),
           {}, "Liquidado", "1/8/"}},
         d27},
        {"Sicoob 400", "756", 400,
         {// "Confirmação entrada título": the entry registered
          {linha400("756", "02", ++n), {}, "Sucesso", "0/3/"},
          // an amount at 293-305 holds what the common rule would read as a date
          {linha400("756", "06", ++n).em(111, "250324").em(176, "270324").valor(254, 13, 10000).valor(293, 13, 12345),
           {}, "Liquidado", "1/8/"}},
         d27},
        {"Sicredi 400", "748", 400,
         {{linha400("748", "02", ++n).em(111, "      ").em(329, "        "), {}, "Sucesso", "0/3/"},
          {linha400("748", "06", ++n).em(111, "250324").em(329, "20240327").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27},
        {"Santander 400", "033", 400,
         {// a write-off refused ("02" at 135-136: not the entry), its reasons at 137-145
          {linha400("033", "03", ++n).em(135, "02").em(137, "065000000").em(302, "MA"), {}, RECUSADA("065"),
           "2/6/" RECUSADA("065"), true},
          {linha400("033", "03", ++n).em(135, "01").em(137, "007000000"), {}, "Cobrança rejeitada pelo banco.",
           "0/-1/Motivo informado pelo banco: 007"},
          {linha400("033", "26", ++n).em(137, "081000000"), {}, RECUSADA("081"), "2/6/" RECUSADA("081"), true},
          // with no write-off out, a refused instruction moves nothing
          {linha400("033", "26", ++n).em(137, "079000000"), {},
           "Instrução recusada pelo banco: Motivo informado pelo banco: 079; nada foi alterado.", "0/2/"},
          {linha400("033", "06", ++n).em(111, "250324").em(296, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27},
        {"Bradesco 400", "237", 400,
         {{linha400("237", "28", ++n).valor(176, 13, 180), {}, "", "0/2/"},
          // a payment cancelled or taken back by the bank: the slip is the bank's again
          {linha400("237", "22", ++n), {}, ESTORNADA, "0/3/" ESTORNADA},
          {linha400("237", "40", ++n), {}, ESTORNADA, "0/3/" ESTORNADA},
          // "Baixado Automaticamente via Arquivo": the write-off sent, confirmed
          {linha400("237", "09", ++n), {}, "Sucesso", "2/5/", true},
          // "Baixado conforme instruções da Agência": the same
          {linha400("237", "10", ++n), {}, "Sucesso", "2/5/", true},
          {linha400("237", "06", ++n).em(111, "250324").em(296, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27},
        // "Liquidação em Cartório": paid at the notary, settled
        {"Bradesco 400 cartorio", "237", 400,
         {{linha400("237", "15", ++n).em(111, "250324").em(296, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27},
        // Itaú echoes the charge id at 38-62: ids beginning with 112 name no carteira
        {"Itaú 400", "341", 400,
         {{linha400("341", "61", ++n).valor(176, 13, 180), {}, "Tarifa: Movimentação de titulo", "0/2/"},
          {linha400("341", "02", ++n), {}, "Sucesso", "0/3/"},
          {linha400("341", "06", ++n).em(111, "250324").em(296, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27, 1120},
        {"Banco do Brasil 400 ids 2149 and 2150", "001", 400,
         {{linha400("001", "02", ++n), {}, "Sucesso", "0/3/"},
          {linha400("001", "06", ++n).em(111, "250324").em(176, "270324").valor(254, 13, 10000), {}, "Liquidado",
           "1/8/"}},
         d27, 2149},
        {"Caixa 240", "104", 240,
         {{t240("104", "02", ++n), u240("104"), "Sucesso", "0/3/"},
          // the common layout's reasons, two digits each
          {t240("104", "03", ++n).em(214, "0948"), u240("104"), "Cobrança rejeitada pelo banco.",
           "0/-1/09 - Nosso número duplicado; 48 - CEP inválido"},
          {t240("104", "06", ++n), u240("104", "25032024", "27032024", 10000), "Liquidado", "1/8/"}},
         d27},
        {"Santander 240", "033", 240,
         {{t240("033", "03", ++n).em(209, "0712"), u240("033"), "Cobrança rejeitada pelo banco.",
           "0/-1/Motivo informado pelo banco: 0712"},
          {t240("033", "06", ++n), u240("033", "25032024", "27032024", 10000), "Liquidado", "1/8/"}},
         d27},
        {"Banco do Brasil 240", "001", 240,
         {{t240("001", "28", ++n).valor(199, 15, 250), u240("001"), "Tarifa de manutenção de títulos venc.", "0/2/"},
          {t240("001", "02", ++n), u240("001"), "Sucesso", "0/3/"},
          {t240("001", "06", ++n), u240("001", "25032024", "27032024", 10000), "Liquidado", "1/8/"}},
         d27},
        {"Banco do Brasil 240 convenio 4", "001", 240,
         {{t240("001", "02", ++n, true), u240("001"), "Sucesso", "0/3/"},
          {t240("001", "06", ++n, true), u240("001", "25032024", "27032024", 10000), "Liquidado", "1/8/"}},
         d27},
        {"Bradesco 120", "237", 120,
         {{linha120("03", ++n, "000000", 0), {}, "Rejeitado.", "0/2/"},
          {linha120("06", ++n, "250324", 10000), {}, "Liquidado", "1/8/"}},
         QDate(2024, 3, 25)},
    };
    for (const ArquivoDoBanco &a : arquivos) {
        SCOPED_TRACE(a.caso);
        QList<QByteArray> linhas;
        if (a.colunas == 240)
            linhas << LinhaFixa(240).em(1, a.banco + "00000").em(143, "2") << LinhaFixa(240).em(1, a.banco + "00011");
        else if (a.colunas == 400)
            linhas << Cnab400::cabecalho(a.banco);
        else
            linhas << LinhaFixa(120).em(1, "02RETORNO01COBRANCA").em(57, a.banco);
        QList<int> ids;
        if (a.primeiroId > 0)
            banco.exec(QStringLiteral("ALTER SEQUENCE GEN_RECEBIMENTO_ID RESTART WITH %1").arg(a.primeiroId - 1));
        for (const LinhaDoBanco &l : a.linhas) {
            const QString nn = impresso(a.banco, a.colunas, l.linha);
            ids << (l.baixaEnviada ? cobranca(sacado(QStringLiteral("Fulano")), conta(), 2, QStringLiteral("2024-03-30"),
                                              QStringLiteral("100"),
                                              {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nn),
                                               QStringLiteral("FL_REMESSASTATUS_RECB=4"),
                                               QStringLiteral("NM_REMESSA_RECB=5")})
                                   : registrada(nn));
            // the bank echoes the charge id the remittance sent in the company's field
            QByteArray linha = l.linha;
            if (const int eco = ecoDoId(a.banco, a.colunas, linha))
                linha.replace(eco - 1, 25, QByteArray::number(ids.last()).leftJustified(25, ' '));
            linhas << linha;
            if (a.colunas == 240)
                linhas << l.u;
        }
        if (a.primeiroId > 0)
            ASSERT_EQ(ids.first(), a.primeiroId);
        if (a.colunas == 240)
            linhas << LinhaFixa(240).em(1, a.banco + "00015") << LinhaFixa(240).em(1, a.banco + "99999");
        else
            linhas << LinhaFixa(a.colunas).em(1, "9");

        auto &dialogos = ScriptedDialogs::current();
        TFormArqRetorno janela(principal);
        janela.SpDiaCredito->setValue(5);
        const QString nome = QString::fromUtf8(a.caso).replace(QLatin1Char(' '), QLatin1Char('-'));
        dialogos.answer(arquivo(nome + QStringLiteral(".ret"), linhas));
        janela.Button1->click();
        // every line read, the file not refused
        ASSERT_EQ(janela.ListView1->topLevelItemCount(), a.linhas.size());
        for (int i = 0; i + 1 < a.linhas.size(); ++i) {
            const QTreeWidgetItem *linha = janela.ListView1->topLevelItem(i);
            if (linha->text(3).startsWith(QStringLiteral("Linha ")))
                continue; // refused: it shows what the bank wrote
            // paid nothing: no date, no amount paid, no increase nor discount
            EXPECT_EQ(linha->text(1), QString()) << i;
            for (int coluna : {2, 4, 5})
                EXPECT_EQ(linha->text(coluna), KxUteis::CurrencyToText(Currency())) << i << " " << coluna;
        }
        janela.Button2->click();
        gravarJanela(janela, QStringLiteral("arq-retorno-") + nome);
        for (int i = 0; i < a.linhas.size(); ++i) {
            const LinhaDoBanco &l = a.linhas.at(i);
            EXPECT_EQ(janela.ListView1->topLevelItem(i)->text(3), QString::fromUtf8(l.mensagem)) << i;
            if (QByteArray(l.estado) == "0/-1/")
                EXPECT_EQ(estado(ids.at(i)), QStringLiteral("0/-1/") + motivo09) << i;
            else
                EXPECT_EQ(estado(ids.at(i)), QString::fromUtf8(l.estado)) << i;
        }
        // the payment, on the bank's own dates
        const QString pago = QString::number(ids.last());
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_RECEBIMENTO_RECB AS DATE) FROM RECEBIMENTO WHERE "
                                       "ID_RECEBIMENTO_RECB=")
                        + pago),
                  a.credito.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || CAST(VL_TOTAL_RECB AS "
                                       "INTEGER) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                        + pago),
                  QStringLiteral("2024-03-25/100"));
    }
}


// Santander refuses the write-off the program sent (03 with "02" at 135-136): the
// row tells the clerk the bank's reason, and the next remittance carries the
// write-off again, the slip's number where the layout puts it.
TEST_F(ArqRetornoTest, ASantanderRefusedWriteOffGoesAgainInTheNextRemittance)
{
    const int idConta = conta({QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                               QStringLiteral("ST_CONTA_CB='13001234-5'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567'"),
                               QStringLiteral("ST_CARTEIRA_CB='101'"), QStringLiteral("ST_CAMPOEXTRA_CB='00'"),
                               QStringLiteral("NM_EMISSAO_CB='2'"), QStringLiteral("NM_CNAB_CB='400'"),
                               QStringLiteral("ST_DESCRICAO_CB='Conta Santander'")});
    // numbered by the program, sent to the bank by remittance 5
    const int id = cobranca(sacado(QStringLiteral("Fulano")), idConta, 0, QStringLiteral("2024-04-10"),
                            QStringLiteral("150"),
                            {QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=5"),
                             QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                             QStringLiteral("ST_CONTA_CB='13001234-5'"), QStringLiteral("DT_GERACAO_RECB='2024-03-15'"),
                             QStringLiteral("ST_NOSSONUMERO_RECB='000000000041 8'")});
    cancelarEnviada(id);
    TOpcoesRemessa opcoes = opcoesRemessa(idConta, "033", "0123-4", "13001234-5", "1234567", "00");
    // the write-off line: the slip's number at 63-70, the command at 109-110
    const auto baixaDaRemessa = [&](const QString &pasta, const char *sequencial) {
        const QByteArray linha = primeiroDetalheDaRemessa(opcoes, pasta, sequencial);
        return linha.mid(62, 8) + '/' + linha.mid(108, 2);
    };
    EXPECT_EQ(baixaDaRemessa(QStringLiteral("remessa"), "6"), "00000418/02");

    LinhaFixa recusa = linha400("033", "03", 0);
    recusa.em(63, "00000418").em(135, "02").em(137, "065000000");
    const QStringList mensagens =
        processar(arquivo(QStringLiteral("santander.ret"), {Cnab400::cabecalho("033"), recusa, Cnab400::fim()}),
                  &TFormArqRetorno::Button2);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.at(0), QStringLiteral(RECUSADA("065")));
    EXPECT_EQ(estado(id).left(4), QStringLiteral("2/7/"));

    EXPECT_EQ(baixaDaRemessa(QStringLiteral("remessa-seguinte"), "7"), "00000418/02");
    EXPECT_EQ(estado(id).left(4), QStringLiteral("2/9/"));
}

#undef RECUSADA
#undef ESTORNADA
#undef SEM_DATA

} // namespace
