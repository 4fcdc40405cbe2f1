// Charges issued by the program on the accounts of banks with layouts of their own,
// sent by the remittance where the program writes one for the bank, then answered
// by returns written as each bank writes them and read through the return window:
// each payment settles on the bank's amount and dates, and a line carrying money
// that settles nothing is named with its amount in its row and in the summary.

#include "CobrancaClass.h"
#include "KxUteis.h"
#include "RespostaDoBanco.h"
#include "support/ArqRetornoFixture.h"

#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

namespace {

using arqretorno::ArqRetornoTest;

constexpr qint64 kValor = 15000; // the charge's 150,00
constexpr int kSpread = 5;

// The slip's number as the program kept it at issue, split where the bank's
// layout splits it: the number, and the check digit after the "-" (if any).
struct Numero
{
    QByteArray numero;
    QByteArray digito;
};

Numero separar(const QString &guardado)
{
    const QByteArray t = guardado.toLatin1();
    const qsizetype traco = t.lastIndexOf('-');
    if (traco < 0)
        return {t, {}};
    return {t.left(traco), t.mid(traco + 1)};
}

QByteArray zeros(int n) { return QByteArray(n, '0'); }

// What one return line (a T and U pair at 240 columns) needs of the charge.
struct Cobranca
{
    int id = 0;
    QString nossoNumero;
};

using Linhas = std::function<QList<QByteArray>(const Cobranca &)>;

struct Caso
{
    const char *nome;
    QStringList conta;     // the account's columns
    bool remessa = false;  // the program writes the bank's remittance: the charge goes by it
    QList<Linhas> retornos; // one file each, read and settled in turn
    const char *mensagem;   // the row of the last file after "Liquidar"
    int status;             // FL_STATUS_RECB afterwards
    QDate liquidacao;       // the payment's date and credit date, where settled
    QDate credito;
    bool noResumo = false;  // the summary names the charge and the row's words
    const char *mostrado = nullptr; // the row shows the amount the bank took in, on this date
};

const QDate d25(2024, 3, 25);
const QDate d27(2024, 3, 27);

QByteArray cabecalho400(const char *banco) { return Cnab400::cabecalho(banco, "280324"); }

LinhaFixa detalhe400() { return LinhaFixa(400).em(1, "1").valor(153, 13, kValor).valor(176, 13, 0); }

// Banco do Nordeste: the number at 63-69 and its digit at 70, the contract at
// 71-80 (zeros in simple collection), the table of error flags at 280-394.
Linhas bnb(const char *codigo, const char *sinais296)
{
    return [=](const Cobranca &c) {
        const Numero n = separar(c.nossoNumero);
        LinhaFixa l = detalhe400();
        l.em(63, n.numero.right(7).rightJustified(7, '0')).em(70, n.digito.left(1)).em(71, zeros(10))
            .em(109, codigo).em(111, "250324").valor(254, 13, kValor).em(280, zeros(115)).em(296, sinais296);
        return QList<QByteArray>{cabecalho400("004"), l, Cnab400::fim()};
    };
}

// Banrisul: "identificação do título para o banco" at 63-72, 8 digits and the two
// check digits; the credit date at 296-301 where money was credited.
Linhas banrisul(const char *codigo, bool pago)
{
    return [=](const Cobranca &c) {
        LinhaFixa l = detalhe400();
        l.em(63, c.nossoNumero.toLatin1()).em(109, codigo).em(111, "250324").valor(254, 13, kValor)
            .em(296, pago ? "270324" : "000000");
        return QList<QByteArray>{cabecalho400("041"), l, Cnab400::fim()};
    };
}

// HSBC: 11 digits at 63-73 (74-79 a second discount date, none here); the credit
// date in the header at 120-125.
Linhas hsbc(const char *codigo)
{
    return [=](const Cobranca &c) {
        LinhaFixa l = detalhe400();
        l.em(63, c.nossoNumero.toLatin1()).em(74, "000000").em(109, codigo).em(111, "250324").valor(254, 13, kValor);
        return QList<QByteArray>{LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, "399").em(95, "280324")
                                     .em(120, "270324"),
                                 l, Cnab400::fim()};
    };
}

// BRB: the number at 71-82; the payment date at 111-118 and the credit date at
// 119-126, DDMMAAAA; the amount paid at 258-270.
Linhas brb(const char *codigo)
{
    return [=](const Cobranca &c) {
        LinhaFixa l = detalhe400();
        l.em(71, c.nossoNumero.toLatin1()).em(109, codigo).em(111, "25032024").em(119, "27032024")
            .valor(258, 13, kValor);
        return QList<QByteArray>{cabecalho400("070"), l, Cnab400::fim()};
    };
}

// Sicoob writes Banco do Brasil's record: the number at 67-73 and its digit at 74,
// the credit date at 176-181, the tariff at 182-188.
Linhas sicoob400(const char *codigo)
{
    return [=](const Cobranca &c) {
        const Numero n = separar(c.nossoNumero);
        LinhaFixa l(400);
        l.em(1, "1").em(2, "02").em(67, n.numero).em(74, n.digito).em(109, codigo).em(111, "250324")
            .valor(153, 13, kValor).em(176, "270324").valor(182, 7, 0).valor(254, 13, kValor);
        return QList<QByteArray>{cabecalho400("756"), l, Cnab400::fim()};
    };
}

// Banco do Brasil's record 7 (7-digit agreements): the 17 digits at 64-80, the
// credit date at 176-181, the tariff at 182-188.
Linhas bancoDoBrasil(const char *codigo, const char *data, const char *credito)
{
    return [=](const Cobranca &c) {
        LinhaFixa l(400);
        l.em(1, "7").em(39, QByteArray::number(c.id)).em(64, c.nossoNumero.toLatin1()).em(109, codigo).em(111, data)
            .valor(153, 13, kValor).em(176, credito).valor(182, 7, 0).valor(254, 13, kValor);
        return QList<QByteArray>{cabecalho400("001"), l, Cnab400::fim()};
    };
}

// Sicoob's 240 columns: segment T carries the number and its digit at 38-47, then
// parcela (48-49), modalidade (50-51), the kind of form (52) and blanks (53-57).
Linhas sicoob240(const char *codigo)
{
    return [=](const Cobranca &c) {
        const Numero n = separar(c.nossoNumero);
        const LinhaFixa t = LinhaFixa(240).em(1, "75600013").em(14, "T").em(16, codigo)
                                .em(38, n.numero.rightJustified(9, '0') + n.digito).em(48, "01").em(50, "01")
                                .em(52, "4").valor(82, 15, kValor).valor(199, 15, 0);
        const LinhaFixa u = LinhaFixa(240).em(1, "75600013").em(14, "U").valor(78, 15, kValor)
                                .em(138, "25032024").em(146, "27032024");
        return QList<QByteArray>{LinhaFixa(240).em(1, "75600000").em(143, "2"), LinhaFixa(240).em(1, "75600011"), t, u,
                                 LinhaFixa(240).em(1, "75600015"), LinhaFixa(240).em(1, "75699999")};
    };
}

// Itaú: carteira 83-85, number 86-93, digit 94; the charge id the remittance sent
// echoed at 38-62; the amount credited, less the tariff, at 254-266.
Linhas itau(const char *codigo, const char *data, const char *credito)
{
    return [=](const Cobranca &c) {
        const QByteArray t = c.nossoNumero.toLatin1(); // "109/NNNNNNNN-D"
        LinhaFixa l = detalhe400();
        l.em(38, QByteArray::number(c.id)).em(83, t.left(3)).em(86, t.mid(4, 8)).em(94, t.right(1))
            .em(109, codigo).em(111, data).valor(254, 13, kValor).em(296, credito);
        return QList<QByteArray>{cabecalho400("341"), l, Cnab400::fim()};
    };
}

QStringList contaDe(const char *banco, const char *agencia, const char *conta, const char *cedente,
                    const char *carteira, const char *extra, const char *cnab, const char *empresa = "")
{
    return {QStringLiteral("ST_BANCO_CB='%1'").arg(QLatin1String(banco)),
            QStringLiteral("ST_AGENCIABANCO_CB='%1'").arg(QLatin1String(agencia)),
            QStringLiteral("ST_CONTA_CB='%1'").arg(QLatin1String(conta)),
            QStringLiteral("ST_CODIGOACENTE_CB='%1'").arg(QLatin1String(cedente)),
            QStringLiteral("ST_CARTEIRA_CB='%1'").arg(QLatin1String(carteira)),
            QStringLiteral("ST_CAMPOEXTRA_CB='%1'").arg(QLatin1String(extra)),
            QStringLiteral("ST_CODEMPRESA_CB='%1'").arg(QLatin1String(empresa)),
            QStringLiteral("NM_CNAB_CB=%1").arg(QLatin1String(cnab)), QStringLiteral("NM_EMISSAO_CB=2")};
}

class RetornoLayoutsBancos : public ArqRetornoTest
{
protected:
    // A charge of 150,00 issued on the account as the charge editor issues it.
    Cobranca emitir(int idConta, const QString &pagador = QStringLiteral("Fulano"))
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(sacado(pagador)));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("150,00"));
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(resultado(r, QStringLiteral("msg_erro")), QStringLiteral("<none>")) << r.join(QLatin1Char('|')).toStdString();
        Cobranca c;
        c.id = ultimoId(QStringLiteral("RECEBIMENTO"), QStringLiteral("ID_RECEBIMENTO_RECB"));
        c.nossoNumero =
            valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(c.id))
                .trimmed();
        return c;
    }

    // The charges marked for the remittance, as the "Remessa" menu marks them, and
    // sent to the bank in one remittance of their account: its detail lines.
    QList<QByteArray> enviar(int idConta, const QList<int> &idsCobrancas, const QStringList &colunas,
                             const char *sequencial = "1")
    {
        TCobranca cobrancas;
        for (const int id : idsCobrancas) {
            TKxParams marca = cobrancas.marcarRemessaGp(&usuario);
            marca.SetParam(QStringLiteral("ID_BOLETO"), QString::number(id));
            marca.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("1"));
            EXPECT_EQ(resultado(cobrancas.marcarRemessa(marca.CheckParams()), QStringLiteral("id_retorno")),
                      QStringLiteral("1"));
        }
        const auto coluna = [&](const char *nome) {
            for (const QString &c : colunas)
                if (c.startsWith(QLatin1String(nome) + QLatin1Char('=')))
                    return c.section(QLatin1Char('='), 1).remove(QLatin1Char('\'')).toLatin1();
            return QByteArray();
        };
        const QByteArray banco = coluna("ST_BANCO_CB"), agencia = coluna("ST_AGENCIABANCO_CB"),
                         conta = coluna("ST_CONTA_CB"), cedente = coluna("ST_CODIGOACENTE_CB"),
                         extra = coluna("ST_CAMPOEXTRA_CB");
        TOpcoesRemessa opcoes = opcoesRemessa(idConta, banco.constData(), agencia.constData(), conta.constData(),
                                              cedente.constData(), extra.constData());
        opcoes.valoresListados = QStringList(idsCobrancas.size(), QStringLiteral("150,00"));
        const QString pasta = QStringLiteral("remessa-%1-%2").arg(idConta).arg(QLatin1String(sequencial));
        EXPECT_FALSE(primeiroDetalheDaRemessa(opcoes, pasta, sequencial).isEmpty());
        QDir dir(programa.filePath(pasta));
        QFile f(dir.filePath(dir.entryList(QDir::Files).value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> detalhes;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (linha.startsWith('1') || linha.startsWith('7'))
                detalhes << (linha.endsWith('\r') ? linha.chopped(1) : linha);
        return detalhes;
    }
    void enviar(int idConta, int idCobranca, const QStringList &colunas) { enviar(idConta, QList<int>{idCobranca}, colunas); }

    // The file read and settled through the window: the rows' texts, columns 1 to 3
    // of its row, and the summary.
    QStringList liquidar(const QString &nome, const QList<QByteArray> &linhas, QStringList &colunas, QString &resumo)
    {
        auto &dialogos = ScriptedDialogs::current();
        TFormArqRetorno janela(principal);
        janela.SpDiaCredito->setValue(kSpread);
        dialogos.answer(arquivo(nome, linhas));
        janela.Button1->click();
        janela.Button2->click();
        gravarJanela(janela, QStringLiteral("arq-retorno-") + QFileInfo(nome).baseName());
        resumo = dialogos.lastText();
        QStringList mensagens;
        colunas.clear();
        for (int i = 0; i < janela.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = janela.ListView1->topLevelItem(i);
            mensagens << item->text(3);
            colunas << item->text(1) << item->text(2);
        }
        return mensagens;
    }
};

TEST_F(RetornoLayoutsBancos, EachBanksLineIsReadAtItsOwnLayoutAndNothingCarryingMoneyGoesUnseen)
{
    const QString estornada = textoDoDesfecho(DesfechoBanco::LiquidacaoEstornada, QString());
    const QList<Caso> casos{
        {"Sicoob 240 liquidacao", contaDe("756", "3069-0", "12345-6", "1234567", "1", "01", "240"), false,
         {sicoob240("06")}, "Liquidado", 1, d25, d27},
        // flags where the credit date may stand: the payment's date plus the spread
        {"BNB liquidacao com sinais", contaDe("004", "0123-4", "1234567-8", "1234567-8", "21", "0", "400"), false,
         {bnb("06", "001110")}, "Liquidado", 1, d25, d25.addDays(kSpread)},
        {"Banrisul liquidacao", contaDe("041", "01234", "123456789-0", "123456789", "ccb26", "0", "400"), false,
         {banrisul("06", true)}, "Liquidado", 1, d25, d27},
        {"Banrisul cartorio", contaDe("041", "01234", "123456789-0", "123456789", "ccb26", "0", "400"), false,
         {banrisul("15", true)}, "Liquidado", 1, d25, d27},
        {"HSBC liquidacao", contaDe("399", "1234-5", "123456-7", "123456-7", "CSB", "0", "400", "54321"), false,
         {hsbc("06")}, "Liquidado", 1, d25, d27},
        // "liquidação regularizada": credited after a rejection
        {"BRB 16", contaDe("070", "123-4", "123456-7", "123456-7", "2", "2", "400"), false, {brb("16")}, "Liquidado", 1,
         d25, d27},
        // "Liquidação em cartório": paid at the notary, settled on the bank's dates
        {"Sicoob 400 cartorio", contaDe("756", "3069-0", "12345-6", "1234567", "1", "01", "400"), true,
         {sicoob400("15")}, "Liquidado", 1, d25, d27},
        // the bank settled on a cheque that came back
        {"Itau cheque devolvido", contaDe("341", "0123-4", "12345-6", "12345", "109", "0", "400"), true,
         {itau("06", "250324", "270324"), itau("69", "280324", "000000")}, nullptr, 0, {}, {}, true},
        // a code the bank's table does not have, carrying money
        {"Banrisul codigo fora da tabela", contaDe("041", "01234", "123456789-0", "123456789", "ccb26", "0", "400"),
         false, {banrisul("41", false)},
         "41-Ocorrência não tratada pelo programa, com valor pago de 150,00: nada foi alterado; confira com o banco.", 0,
         {}, {}, true, "25/03/2024"},
        // Banco do Brasil settles a cheque once it cleared: a cheque that came back after
        // its settlement is the clerk's to look at, with its amount
        {"Banco do Brasil cheque devolvido", contaDe("001", "0123-4", "12345-6", "777-1", "18", "1234567", "400"), true,
         {bancoDoBrasil("06", "250324", "270324"), bancoDoBrasil("44", "280324", "000000")},
         "44-Título pago com cheque devolvido: confira a cobrança Valor pago: 150,00.", 1, d25, d27, true,
         "28/03/2024"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int idConta = conta(caso.conta);
        const Cobranca c = emitir(idConta);
        ASSERT_FALSE(c.nossoNumero.isEmpty());
        if (caso.remessa)
            enviar(idConta, c.id, caso.conta);
        QStringList mensagens, colunas;
        QString resumo;
        int arquivo = 0;
        for (const Linhas &retorno : caso.retornos)
            mensagens = liquidar(QStringLiteral("%1-%2.ret").arg(QString::fromLatin1(caso.nome).replace(QLatin1Char(' '), QLatin1Char('-'))).arg(++arquivo),
                                 retorno(c), colunas, resumo);
        ASSERT_EQ(mensagens.size(), 1);
        const QString mensagem = caso.mensagem ? QString::fromUtf8(caso.mensagem) : estornada;
        EXPECT_EQ(mensagens.at(0), mensagem);
        if (caso.noResumo)
            EXPECT_TRUE(resumo.contains(QStringLiteral("Cobrança #%1: ").arg(c.id) + mensagem)) << resumo.toStdString();
        if (caso.mostrado) {
            EXPECT_EQ(colunas.at(0), QString::fromLatin1(caso.mostrado));
            EXPECT_EQ(colunas.at(1), QStringLiteral("150,00"));
        }
        const QString id = QString::number(c.id);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id),
                  QString::number(caso.status));
        if (caso.status == 1) {
            EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || "
                                           "CAST(DT_RECEBIMENTO_RECB AS DATE) || '/' || CAST(VL_TOTAL_RECB AS INTEGER) FROM RECEBIMENTO "
                                           "WHERE ID_RECEBIMENTO_RECB=")
                            + id),
                      caso.liquidacao.toString(Qt::ISODate) + QLatin1Char('/') + caso.credito.toString(Qt::ISODate)
                          + QStringLiteral("/150"));
        } else {
            EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAST(DT_LIQUIDACAO_RECB AS VARCHAR(30)), '-') FROM "
                                           "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                            + id),
                      QStringLiteral("-"));
        }
    }
}

// Sicoob's CNAB 400 return as Sicoob writes it, in Windows-1252: "COBRANÇA" at 12-19
// and the company's accented name in the header, each detail echoing what the
// program's remittance sent at 38-74 (the company's number, the slip's number).
// Its own table: 02 registers the entry, 06 pays, 15 pays at the notary, 09 and
// 10 write the slip off. Every charge is read back.
TEST_F(RetornoLayoutsBancos, ASicoobReturnAsSicoobWritesItIsReadWholeAtSicoobsOwnTable)
{
    const QStringList colunas = contaDe("756", "3069-0", "12345-6", "1234567", "1", "01", "400");
    const int idConta = conta(colunas);
    const QStringList pagadores{QStringLiteral("João Conceição"), QStringLiteral("Antônia Brandão"),
                                QStringLiteral("Sérgio Araújo"), QStringLiteral("Inês Gonçalves"),
                                QStringLiteral("Lúcia Ribeirão"), QStringLiteral("Cláudio Estêvão")};
    QList<int> ids;
    for (const QString &pagador : pagadores)
        ids << emitir(idConta, pagador).id;
    const QList<QByteArray> remessa = enviar(idConta, ids, colunas);
    ASSERT_EQ(remessa.size(), ids.size());
    // The clerk cancels the fourth charge: its write-off goes in the next remittance.
    cancelarEnviada(ids.at(3));
    enviar(idConta, QList<int>{}, colunas, "2");
    ASSERT_EQ(estado(ids.at(3)).left(4), QStringLiteral("2/9/"));

    const auto detalhe = [&](int i, const char *codigo, bool pago) {
        const QByteArray enviada = remessa.at(i);
        LinhaFixa l(400);
        l.em(1, "1").em(2, "02").em(4, "11222333000181").em(18, "30690").em(23, "000123456").em(32, "000000")
            .em(38, enviada.mid(37, 37)) // the company's number and the slip's number as sent
            .em(75, "01").em(107, "01").em(109, codigo).em(111, pago ? "250324" : "000000")
            .em(147, "100424").valor(153, 13, 15000).em(166, "756").em(169, "30690").em(174, "01")
            .em(176, pago ? "270324" : "000000").valor(182, 7, pago ? 150 : 0).valor(189, 13, 0)
            .valor(254, 13, pago ? 15235 : 0).valor(267, 13, pago ? 235 : 0)
            .em(395, QByteArray::number(i + 2).rightJustified(6, '0'));
        return QByteArray(l);
    };
    const QList<QByteArray> linhas{
        LinhaFixa(400).em(1, "02RETORNO01COBRAN\xC7" "A").em(27, "30690").em(32, "012345670")
            .em(47, "PADARIA CONCEI\xC7\xC3O LTDA").em(77, "756BANCOOBCED").em(95, "280324").em(101, "0000001")
            .em(395, "000001"),
        detalhe(0, "02", false),
        detalhe(1, "06", true),
        detalhe(2, "15", true),
        detalhe(3, "10", false),
        detalhe(4, "09", false),
        LinhaFixa(400).em(1, "9").em(2, "201756").em(395, "000007"),
    };
    QStringList colunasLidas;
    QString resumo;
    const QStringList mensagens = liquidar(QStringLiteral("sicoob-cbr.ret"), linhas, colunasLidas, resumo);
    ASSERT_EQ(mensagens.size(), 5) << resumo.toStdString();
    const QString baixadaAberta = textoDoDesfecho(DesfechoBanco::BaixadaEmAberto, QString());
    const QString liquidado =
        QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: crédito do pagamento a maior de 2,35");
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("Sucesso"), liquidado, liquidado, QStringLiteral("Sucesso"), baixadaAberta}));

    // The entry registered; the payments settled on Sicoob's amount and dates; the
    // write-off asked for done; the slip the bank wrote off on its own, open here,
    // waits for the clerk; the charge the file does not name, untouched.
    EXPECT_EQ(estado(ids.at(0)), QStringLiteral("0/3/"));
    for (const int pago : {ids.at(1), ids.at(2)})
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || "
                                       "CAST(DT_RECEBIMENTO_RECB AS DATE) || '/' || CAST(VL_TOTAL_RECB * 100 AS "
                                       "INTEGER) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(pago)),
                  QStringLiteral("1/2024-03-25/2024-03-27/15235"))
            << pago;
    EXPECT_EQ(estado(ids.at(3)).left(4), QStringLiteral("2/5/"));
    EXPECT_EQ(estado(ids.at(4)), QStringLiteral("0/5/") + baixadaAberta);
    EXPECT_EQ(estado(ids.at(5)), QStringLiteral("0/2/"));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(valor(QStringLiteral("SELECT S.ST_NOME_SAC FROM RECEBIMENTO R JOIN SACADO S ON S.ID_SACADO_SAC = "
                                       "R.ID_SACADO_SAC WHERE R.ID_RECEBIMENTO_RECB=%1")
                            .arg(ids.at(i))),
                  pagadores.at(i));
}

// A CNAB 240 return of each bank whose T segment carries the slip's number its own
// way inside the common field (38-57), answering a charge the program issued: the
// payment settles it on the bank's amount and dates, the account's other charge
// untouched. (Besc's number, "NNNNNNNNNNNNN.DDD" as printed, is read the same way;
// the search by nosso número does not yet compare numbers with a ".".)
TEST_F(RetornoLayoutsBancos, EachBanks240PaymentFindsTheSlipByTheNumberInItsTSegment)
{
    struct Banco240
    {
        const char *nome;
        QStringList conta;
    };
    const QList<Banco240> bancos{
        {"Banestes", contaDe("021", "1234-5", "12345678901-2", "1234567", "11", "0", "240")},
        {"Banese", contaDe("047", "12-3", "031234567-8", "1234567", "", "0", "240")},
        {"BRB", contaDe("070", "123-4", "123456-7", "123456-7", "2", "2", "240")},
        {"Bradesco", contaDe("237", "1234-5", "1234567-8", "1234567-8", "09", "0", "240")},
        {"Sudameris", contaDe("347", "1234-5", "1234567-8", "1234567", "20", "0", "240")},
        {"Mercantil", contaDe("389", "1234-5", "123456-7", "123456789", "01", "0", "240")},
        {"Safra", contaDe("422", "12345", "12345678-9", "123456", "1", "123456", "240")},
        {"ItauBank", contaDe("479", "1234", "123456789-0", "123456789", "RAP", "123", "240")},
    };
    for (const Banco240 &b : bancos) {
        SCOPED_TRACE(b.nome);
        const int idConta = conta(b.conta);
        const QByteArray codigo = b.conta.first().section(QLatin1Char('\''), 1, 1).toLatin1();
        const Cobranca paga = emitir(idConta);
        const Cobranca vizinha = emitir(idConta);
        ASSERT_FALSE(paga.nossoNumero.isEmpty());
        // The number as the slip prints it, written from 38 as the bank writes it:
        // Bradesco's carteira at 38-40, zeros at 41-45, the number at 46-56 and its
        // digit at 57; the others' digits and check digits one after the other.
        QByteArray numero = paga.nossoNumero.toLatin1();
        if (codigo == "237")
            numero = numero.left(3) + "00000" + numero.mid(4, 11) + numero.right(1);
        else
            numero = numero.replace('-', "").replace('.', "");
        ASSERT_LE(numero.size(), 20) << numero.constData();
        const QByteArray lote = codigo + "00013";
        const LinhaFixa t = LinhaFixa(240).em(1, lote).em(14, "T").em(16, "06").em(18, "012345").em(38, numero)
                                .em(59, "000000000000000").em(74, "10042024").valor(82, 15, kValor)
                                .valor(199, 15, 150);
        const LinhaFixa u = LinhaFixa(240).em(1, lote).em(14, "U").valor(78, 15, 15235).em(138, "25032024")
                                .em(146, "27032024");
        QStringList colunas;
        QString resumo;
        const QStringList mensagens =
            liquidar(QStringLiteral("%1-240.ret").arg(QLatin1String(b.nome)),
                     {LinhaFixa(240).em(1, codigo + "00000").em(143, "2").em(144, "28032024"),
                      LinhaFixa(240).em(1, codigo + "00011"), t, u, LinhaFixa(240).em(1, codigo + "00015"),
                      LinhaFixa(240).em(1, codigo + "99999")},
                     colunas, resumo);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens.at(0), QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: crédito do pagamento a maior de 2,35")) << paga.nossoNumero.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || "
                                       "CAST(DT_RECEBIMENTO_RECB AS DATE) || '/' || CAST(VL_TOTAL_RECB * 100 AS "
                                       "INTEGER) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(paga.id)),
                  QStringLiteral("1/2024-03-25/2024-03-27/15235"));
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || COALESCE(CAST(DT_LIQUIDACAO_RECB AS "
                                       "VARCHAR(30)), '-') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(vizinha.id)),
                  QStringLiteral("0/-"));
    }
}

// Santander's 240 T segment: its number at 41-53, the seu número at 55-69, the due
// date at 70-77 and the company's identification of the title at 101-125. A payment
// of a slip the bank numbers is found by the charge id the company's field gives
// back, never by the due date's day and month: charge #1004 stays open.
TEST_F(RetornoLayoutsBancos, Santanders240CompanyFieldsAreReadWhereItsLayoutPutsThem)
{
    QStringList colunas = contaDe("033", "1234-5", "13001234-5", "1234567", "101", "00", "240");
    colunas.last() = QStringLiteral("NM_EMISSAO_CB=1"); // the bank numbers the slips
    const int idConta = conta(colunas);
    banco.exec(QStringLiteral("ALTER SEQUENCE GEN_RECEBIMENTO_ID RESTART WITH 1003"));
    const Cobranca dia1004 = emitir(idConta);
    const Cobranca paga = emitir(idConta);
    ASSERT_EQ(dia1004.id, 1004);

    const LinhaFixa t = LinhaFixa(240)
                            .em(1, "03300013")
                            .em(14, "T")
                            .em(16, "06")
                            .em(18, "12345")
                            .em(23, "013001234")
                            .em(32, "5")
                            .em(41, "000000000035")
                            .em(53, "3")
                            .em(54, "5")
                            .em(70, "10042024") // due on 10 April 2024
                            .valor(78, 15, kValor)
                            .em(93, "033")
                            .em(101, QByteArray::number(paga.id))
                            .em(126, "09")
                            .em(128, "1")
                            .em(129, "000012345678909")
                            .em(144, "FULANO")
                            .valor(194, 15, 150);
    const LinhaFixa u = LinhaFixa(240).em(1, "03300013").em(14, "U").valor(78, 15, kValor).em(138, "25032024")
                            .em(146, "27032024");
    QStringList lidas;
    QString resumo;
    const QStringList mensagens = liquidar(
        QStringLiteral("santander-240.ret"),
        {LinhaFixa(240).em(1, "03300000").em(143, "2").em(144, "28032024"), LinhaFixa(240).em(1, "03300011"), t, u,
         LinhaFixa(240).em(1, "03300015"), LinhaFixa(240).em(1, "03399999")},
        lidas, resumo);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.at(0), QStringLiteral("Liquidado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || CAST(DT_LIQUIDACAO_RECB AS DATE) || '/' || "
                                   "CAST(DT_RECEBIMENTO_RECB AS DATE) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(paga.id)),
              QStringLiteral("1/2024-03-25/2024-03-27"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || COALESCE(CAST(DT_LIQUIDACAO_RECB AS VARCHAR(30)), "
                                   "'-') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=1004")),
              QStringLiteral("0/-"));
}

} // namespace
