// The return file is for one account, named in its header, and its lines answer
// only the slips that account registered at the bank. Charges issued by the
// program, sent by its remittance, read through "Arq. retorno" and "Liquidar";
// every stored charge read back: the one paid settled with the bank's amount and
// dates, every other untouched.

#include "CobrancaClass.h"
#include "ImpressaoPrincipal.h"
#include "KxUteis.h"

#include <functional>
#include "support/ArqRetornoFixture.h"

#include <QTreeWidget>

namespace {

using arqretorno::ArqRetornoTest;

QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

// Santander's 400-column return header: the account's agency at 27-30, its account
// at 31-38 and the collection account at 39-46.
QByteArray cabecalho033(const QByteArray &agencia, const QByteArray &conta, const QByteArray &cobranca)
{
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(27, agencia)
        .em(31, conta)
        .em(39, cobranca)
        .em(77, "033")
        .em(80, "SANTANDER")
        .em(95, "250324")
        .em(395, "000001");
}

QByteArray fim400()
{
    return LinhaFixa(400).em(1, "9").em(395, "000003");
}

// Santander's line answering the remittance's detail `enviado`: the company's fields
// given back at 38-62 and 117-126, the number at 63-70, the occurrence at 109-110
// dated 25/03/2024; a payment of `pago` cents credited on 27/03/2024.
QByteArray linha033(const QByteArray &enviado, const QByteArray &numero, const char *codigo, qint64 pago = 0)
{
    LinhaFixa l(400);
    l.em(1, "1")
        .em(38, trecho(enviado, 38, 25))
        .em(63, numero)
        .em(108, "5")
        .em(109, codigo)
        .em(111, "250324")
        .em(117, trecho(enviado, 111, 10))
        .em(127, numero)
        .valor(153, 13, 15000)
        .valor(176, 13, 0)
        .valor(254, 13, pago)
        .em(296, pago ? "270324" : "000000")
        .em(395, "000002");
    return l;
}

class RetornoContaDoArquivoTest : public ArqRetornoTest
{
protected:
    // A Santander 400 account: "Emissão" 1 (the bank numbers) or 2 (the program does).
    int santander(int emissao, const char *agencia, const char *conta, const char *codigo, int empresa = 1)
    {
        return this->conta({QStringLiteral("ID_EMPRESA_EMP=%1").arg(empresa), QStringLiteral("ST_BANCO_CB='033'"),
                            QStringLiteral("NM_EMISSAO_CB='%1'").arg(emissao),
                            QStringLiteral("ST_AGENCIABANCO_CB='%1'").arg(QLatin1String(agencia)),
                            QStringLiteral("ST_CONTA_CB='%1'").arg(QLatin1String(conta)),
                            QStringLiteral("ST_CODIGOACENTE_CB='%1'").arg(QLatin1String(codigo)),
                            QStringLiteral("ST_CARTEIRA_CB='101'"), QStringLiteral("ST_CAMPOEXTRA_CB='00'"),
                            QStringLiteral("NM_CNAB_CB='400'")});
    }

    // The remittance's detail of the charge (its id in the company's field).
    static QByteArray detalhe(const QList<QByteArray> &remessa, int id)
    {
        for (const QByteArray &l : remessa)
            if (l.startsWith('1') && trecho(l, 38, 25).trimmed() == QByteArray::number(id))
                return l;
        ADD_FAILURE() << "charge " << id << " not in the remittance";
        return QByteArray(400, ' ');
    }

    // Reads and settles the file: each row's message.
    QStringList liquidar(const QString &nome, const QList<QByteArray> &linhas)
    {
        return processar(arquivo(nome, linhas), &TFormArqRetorno::Button2);
    }

    // "status total settlement credit" of the charge.
    QString situacao(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "COALESCE(CAST(DT_LIQUIDACAO_RECB AS DATE) || '', '-') || ' ' || "
                                    "COALESCE(CAST(DT_RECEBIMENTO_RECB AS DATE) || '', '-') || ' ' || "
                                    "FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    // Paid at the counter and settled by hand on the account `caixa`; `baixa` asks the
    // bank to write the slip off.
    void liquidarAMao(int id, int caixa, bool baixa)
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.liquidarCobrancaGp(sessao.get());
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(id));
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("150,00"));
        p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("2"));
        p.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), QStringLiteral("20/03/2024"));
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), QStringLiteral("20/03/2024"));
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("BAIXA_REMESSA"), baixa ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("CONTA_DIFERENTE"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(caixa));
        p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("000"));
        EXPECT_EQ(resultado(cobrancas.liquidarCobranca(p.CheckParams()), QStringLiteral("msg_erro")),
                  QStringLiteral("<none>"));
        EXPECT_EQ(daCobranca(id, "ID_CONTA_CB"), QString::number(caixa));
    }

    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }
};

// One company with two Santander accounts (the bank numbers the first's slips, the
// program the second's) and a second company with a third: the bank's sequence gave
// X the text the program printed for Y and Z. Each account's file pays its own slip.
TEST_F(RetornoContaDoArquivoTest, EachAccountsFileSettlesOnlyTheSlipThatAccountRegistered)
{
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (2, 'Outra')"));
    const int contaX = santander(1, "1111-1", "13001111-1", "1111111");
    const int contaY = santander(2, "2222-2", "13002222-2", "2222222");
    const int contaZ = santander(2, "3333-3", "13003333-3", "3333333", 2);
    const int x = emitir(contaX);
    const int y = emitir(contaY);
    const int z = emitir(contaZ);
    // the second company's sequence reached the same number as the first's
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ID_EMPRESA_EMP=2, ST_NOSSONUMERO_RECB=(SELECT ST_NOSSONUMERO_RECB "
                              "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1) WHERE ID_RECEBIMENTO_RECB=%2")
                   .arg(y)
                   .arg(z));
    for (const int id : {x, y, z})
        marcar(id, "1");
    const QByteArray enviadaX = detalhe(remessaDaConta(contaX, 400, QStringLiteral("rx")), x);
    const QByteArray enviadaY = detalhe(remessaDaConta(contaY, 400, QStringLiteral("ry")), y);
    const QByteArray enviadaZ = detalhe(remessaDaConta(contaZ, 400, QStringLiteral("rz")), z);
    // the two sequences overlap: the program gave Y and Z the same number
    const QByteArray numero = trecho(enviadaY, 63, 8);
    ASSERT_EQ(trecho(enviadaZ, 63, 8), numero);
    ASSERT_EQ(trecho(enviadaX, 63, 8), "00000000");

    // the bank confirms X under its own number, the same text
    EXPECT_EQ(liquidar(QStringLiteral("confirmacao-x.ret"),
                       {cabecalho033("1111", "13001111", "01111111"), linha033(enviadaX, numero, "02"), fim400()}),
              QStringList{QStringLiteral("Sucesso")});
    ASSERT_TRUE(daCobranca(x, "ST_DOCUMENTOEX_RECB").startsWith(QStringLiteral("0000000000")));
    const QString xAntes = situacao(x);
    const QString yAntes = situacao(y);
    const QString zAntes = situacao(z);

    struct Caso
    {
        const char *nome;
        QByteArray cabecalho;
        QByteArray enviada;
        int paga;
    };
    const QList<Caso> casos{
        {"Y on the program-numbered account", cabecalho033("2222", "13002222", "02222222"), enviadaY, y},
        {"Z of the second company", cabecalho033("3333", "13003333", "03333333"), enviadaZ, z},
        {"X under the bank's number", cabecalho033("1111", "13001111", "01111111"), enviadaX, x},
    };
    QMap<int, QString> esperado{{x, xAntes}, {y, yAntes}, {z, zAntes}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(liquidar(QString::fromLatin1(caso.nome).replace(QLatin1Char(' '), QLatin1Char('-')) + ".ret",
                           {caso.cabecalho, linha033(caso.enviada, numero, "06", 13000), fim400()}),
                  QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: pagamento a menor de 20,00")});
        esperado[caso.paga] = QStringLiteral("1 130.00 2024-03-25 2024-03-27 8");
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            EXPECT_EQ(situacao(it.key()), it.value()) << "charge " << it.key();
    }
}

// Two accounts the header cannot tell apart (the same agency and account, another
// carteira) each hold a slip of the number the line gives: the line is refused alone
// and says so; the same number on an account of another agency is no candidate.
TEST_F(RetornoContaDoArquivoTest, ALineTheHeaderLeavesBetweenTwoSlipsIsRefusedAlone)
{
    const int primeira = santander(2, "2222-2", "13002222-2", "2222222");
    const int segunda = santander(2, "2222-2", "13002222-2", "2222222");
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CARTEIRA_CB='102' WHERE ID_CONTA_CB=%1").arg(segunda));
    const int outra = santander(2, "4444-4", "13004444-4", "4444444");
    const int a = emitir(primeira);
    const int b = emitir(segunda);
    const int c = emitir(outra);
    const int paga = emitir(outra);
    for (const int id : {b, c})
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB=(SELECT ST_NOSSONUMERO_RECB FROM "
                                  "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1) WHERE ID_RECEBIMENTO_RECB=%2")
                       .arg(a)
                       .arg(id));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=3"));
    const QString numero = KxUteis::OnlyDigits(daCobranca(a, "ST_NOSSONUMERO_RECB"));
    const QString numeroPaga = KxUteis::OnlyDigits(daCobranca(paga, "ST_NOSSONUMERO_RECB"));
    const QString antes = situacao(a) + '|' + situacao(b) + '|' + situacao(c);

    // Santander writes 7 digits and the check digit at 63-70
    const auto pagamento = [](const QString &n) {
        return linha033(QByteArray(400, ' '), n.right(8).toLatin1(), "06", 13000);
    };
    EXPECT_EQ(liquidar(QStringLiteral("duvida.ret"),
                       {cabecalho033("2222", "13002222", "02222222"), pagamento(numero), fim400()}),
              QStringList{QStringLiteral("Nosso número em mais de uma cobrança. A linha serve às cobranças #%1 e "
                                         "#%2: nada foi alterado; confira o retorno com o banco.")
                              .arg(a)
                              .arg(b)});
    EXPECT_EQ(situacao(a) + '|' + situacao(b) + '|' + situacao(c), antes);
    // the other agency's file pays its own slip
    EXPECT_EQ(liquidar(QStringLiteral("outra.ret"),
                       {cabecalho033("4444", "13004444", "04444444"), pagamento(numeroPaga), fim400()}),
              QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: pagamento a menor de 20,00")});
    EXPECT_EQ(situacao(paga), QStringLiteral("1 130.00 2024-03-25 2024-03-27 8"));
    EXPECT_EQ(situacao(a) + '|' + situacao(b) + '|' + situacao(c), antes);
}

// X, a slip the bank numbers, is confirmed under the number the program printed on
// W of the same account (W registered under another number of the bank). X is paid
// at the counter and settled by hand on the petty cash; its write-off goes out under
// the bank's number, and the bank's answer lands on X, never on W.
TEST_F(RetornoContaDoArquivoTest, TheWriteOffAnswerOfASlipSettledByHandElsewhereLandsOnItNotOnThePrintedNumber)
{
    const int contaA = santander(1, "1111-1", "13001111-1", "1111111");
    santander(2, "2222-2", "13002222-2", "2222222"); // the neighbour the program numbers
    const int caixa = conta({QStringLiteral("ST_BANCO_CB='000'"), QStringLiteral("ST_DESCRICAO_CB='Caixa'")});
    const int w = emitir(contaA);
    const int x = emitir(contaA);
    marcar(w, "1");
    marcar(x, "1");
    const QList<QByteArray> entradas = remessaDaConta(contaA, 400, QStringLiteral("entradas"));
    // W printed with the program's number; the bank's sequence gives X the same text
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB='0000035-3' WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(w));
    const QByteArray cabecalho = cabecalho033("1111", "13001111", "01111111");
    EXPECT_EQ(liquidar(QStringLiteral("confirmacao.ret"), {cabecalho, linha033(detalhe(entradas, w), "00000777", "02"),
                                                           linha033(detalhe(entradas, x), "00000353", "02"), fim400()}),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));

    // paid at the counter, settled by hand on the petty cash
    liquidarAMao(x, caixa, true);

    // the write-off goes out under the bank's number
    const QList<QByteArray> baixas = remessaDaConta(contaA, 400, QStringLiteral("baixas"), "6");
    const QByteArray baixa = detalhe(baixas, x);
    EXPECT_EQ(trecho(baixa, 63, 8), "00000353");
    EXPECT_EQ(trecho(baixa, 109, 2), "02");
    const QString wAntes = situacao(w) + daCobranca(w, "ST_DOCUMENTOEX_RECB");
    const QString xAntes = situacao(x);

    const QStringList mensagens =
        liquidar(QStringLiteral("baixa.ret"), {cabecalho, linha033(baixa, "00000353", "09"), fim400()});
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_NE(mensagens.first(), QStringLiteral("Não encontrado"));
    EXPECT_EQ(situacao(w) + daCobranca(w, "ST_DOCUMENTOEX_RECB"), wAntes);
    EXPECT_EQ(situacao(x).left(30), xAntes.left(30)); // still settled as the clerk settled it
    EXPECT_NE(daCobranca(x, "FL_REMESSASTATUS_RECB"), xAntes.section(QLatin1Char(' '), 4));
}

// A slip settled by hand on the petty cash from a standing the bank can still answer
// from: its entry refused (then confirmed late), never sent (a portfolio the bank
// registers itself, paid at the bank), written off by the bank (then paid). The bank's
// answer is searched among the slips of the account that registered it and finds it.
TEST_F(RetornoContaDoArquivoTest, ASlipSettledByHandElsewhereStaysFindableByItsBanksLateAnswers)
{
    const int contaA = santander(2, "2222-2", "13002222-2", "2222222");
    santander(1, "1111-1", "13001111-1", "1111111"); // the neighbour the bank numbers
    const int caixa = conta({QStringLiteral("ST_BANCO_CB='000'"), QStringLiteral("ST_DESCRICAO_CB='Caixa'")});
    const QByteArray cabecalho = cabecalho033("2222", "13002222", "02222222");
    struct Caso
    {
        const char *nome;
        QList<const char *> antes; // the bank's answers before the hand settlement
        const char *depois;        // its answer after it
    };
    const QList<Caso> casos{
        {"refused then confirmed", {"03"}, "02"},
        {"never sent then paid", {}, "06"},
        {"written off by the bank then paid", {"02", "09"}, "06"},
    };
    int arquivo = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int slip = emitir(contaA);
        const int vizinha = emitir(contaA);
        const QByteArray numero = KxUteis::OnlyDigits(daCobranca(slip, "ST_NOSSONUMERO_RECB")).right(8).toLatin1();
        QByteArray enviada(400, ' ');
        if (!caso.antes.isEmpty()) {
            marcar(slip, "1");
            enviada = detalhe(remessaDaConta(contaA, 400, QStringLiteral("r%1").arg(++arquivo)), slip);
        }
        for (const char *codigo : caso.antes)
            liquidar(QStringLiteral("antes%1.ret").arg(++arquivo),
                     {cabecalho, linha033(enviada, numero, codigo), fim400()});
        liquidarAMao(slip, caixa, false);
        EXPECT_EQ(daCobranca(slip, "ST_BANCO_CB"), QStringLiteral("033"));
        const QString vizinhaAntes = situacao(vizinha) + daCobranca(vizinha, "ST_DOCUMENTOEX_RECB");
        const QString slipAntes = situacao(slip).left(30);
        const QStringList mensagens =
            liquidar(QStringLiteral("depois%1.ret").arg(++arquivo),
                     {cabecalho, linha033(enviada, numero, caso.depois, QByteArray(caso.depois) == "06" ? 13000 : 0),
                      fim400()});
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_NE(mensagens.first(), QStringLiteral("Não encontrado"));
        EXPECT_EQ(situacao(slip).left(30), slipAntes); // still settled as the clerk settled it
        EXPECT_EQ(situacao(vizinha) + daCobranca(vizinha, "ST_DOCUMENTOEX_RECB"), vizinhaAntes);
    }
}

// The clerk rewrote the account's number with a leading zero after the slips went
// out, the account's row changed and the slips' copies left as they were registered:
// the bank's payment still finds its slip, and only it.
TEST_F(RetornoContaDoArquivoTest, ASlipOfAnAccountWhoseNumberWasRewrittenIsStillFound)
{
    const int contaA = santander(2, "2222-2", "13002222-2", "2222222");
    const int paga = emitir(contaA);
    const int vizinha = emitir(contaA);
    marcar(paga, "1");
    marcar(vizinha, "1");
    const QByteArray enviada = detalhe(remessaDaConta(contaA, 400, QStringLiteral("r")), paga);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='02222-2', ST_CONTA_CB='013002222-2' "
                              "WHERE ID_CONTA_CB=%1")
                   .arg(contaA));
    const QByteArray numero = KxUteis::OnlyDigits(daCobranca(paga, "ST_NOSSONUMERO_RECB")).right(8).toLatin1();
    const QString vizinhaAntes = situacao(vizinha);
    // by the company's field and by the number alone
    for (const QByteArray &linha : {linha033(enviada, numero, "06", 13000),
                                    linha033(QByteArray(400, ' '), numero, "06", 13000)}) {
        EXPECT_EQ(liquidar(QStringLiteral("pago%1.ret").arg(linha.mid(37, 25).trimmed().isEmpty() ? 2 : 1),
                           {cabecalho033("2222", "13002222", "02222222"), linha, fim400()})
                      .value(0),
                  linha.mid(37, 25).trimmed().isEmpty() ? QStringLiteral("Cobrança já Liquidada")
                                                        : QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: pagamento a menor de 20,00"));
        EXPECT_EQ(situacao(paga), QStringLiteral("1 130.00 2024-03-25 2024-03-27 8"));
        EXPECT_EQ(situacao(vizinha), vizinhaAntes);
    }
}

// Slips printed before their payment: Itaú's carteira 112, whose number the bank gave
// and the clerk fixed ("Nunca alterar"), printed as "112/NNNNNNNN-D"; Banrisul's,
// printed as its 8 digits, paid with both check digits at 63-72.
TEST_F(RetornoContaDoArquivoTest, APrintedSlipsPaymentIsFoundByTheBanksForm)
{
    struct Caso
    {
        const char *nome;
        QStringList conta;
        // the stored columns as the print left them, from the number as issued
        std::function<QString(int id, const QString &emitido)> impresso;
        // the payment line
        std::function<QByteArray(const QList<QByteArray> &remessa, int id, const QString &emitido)> pagamento;
        QByteArray cabecalho;
    };
    const QList<Caso> casos{
        {"Itau 112",
         {QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-0'"),
          QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CARTEIRA_CB='112'"),
          QStringLiteral("NM_CNAB_CB='400'")},
         [](int, const QString &) {
             return QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1, ST_DOCUMENTOEX_RECB='112/12345678-9'");
         },
         [](const QList<QByteArray> &remessa, int id, const QString &) {
             const QByteArray enviada = detalhe(remessa, id);
             LinhaFixa l(400);
             l.em(1, "1").em(38, trecho(enviada, 38, 25)).em(63, "12345678").em(83, "112").em(86, "12345678")
                 .em(94, "9").em(108, "I").em(109, "06").em(111, "250324").em(117, trecho(enviada, 111, 10))
                 .valor(153, 13, 15000).valor(176, 13, 0).valor(254, 13, 13000).em(296, "270324").em(395, "000002");
             return QByteArray(l);
         },
         LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(27, "0123").em(33, "123456").em(77, "341").em(95, "250324")},
        {"Banrisul",
         {QStringLiteral("ST_BANCO_CB='041'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
          QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567'"),
          QStringLiteral("ST_CARTEIRA_CB='1'"), QStringLiteral("NM_CNAB_CB='400'")},
         [](int, const QString &emitido) {
             // the slip prints "NNNNNNNN-DD" and its print keeps what comes before the "-"
             const QString impresso = emitido.left(8) + QLatin1Char('-') + emitido.mid(8);
             return QStringLiteral("ST_NOSSONUMERO_RECB='%1'")
                 .arg(ImpressaoPrincipal::ajustarNossoNumero(impresso, QStringLiteral("041"), QStringLiteral("1")));
         },
         [](const QList<QByteArray> &, int, const QString &emitido) {
             LinhaFixa l(400);
             l.em(1, "1").em(63, KxUteis::OnlyDigits(emitido).toLatin1().rightJustified(10, '0')).em(109, "06")
                 .em(111, "250324").valor(153, 13, 15000).valor(176, 13, 0).valor(254, 13, 13000)
                 .em(296, "270324").em(395, "000002");
             return QByteArray(l);
         },
         LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(27, "0123123456700").em(77, "041").em(95, "250324")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int idConta = conta(caso.conta);
        const int paga = emitir(idConta);
        const int vizinha = emitir(idConta);
        marcar(paga, "1");
        marcar(vizinha, "1");
        const QString emitido = daCobranca(paga, "ST_NOSSONUMERO_RECB");
        // the program writes no Banrisul remittance: the clerk sends the slips himself
        const bool comRemessa = caso.conta.first().contains(QLatin1String("341"));
        if (!comRemessa) {
            marcar(paga, "2");
            marcar(vizinha, "2");
        }
        const QList<QByteArray> enviadas =
            comRemessa ? remessaDaConta(idConta, 400, QString::fromLatin1(caso.nome)) : QList<QByteArray>{};
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=3, %1 WHERE ID_RECEBIMENTO_RECB=%2")
                       .arg(caso.impresso(paga, emitido))
                       .arg(paga));
        const QString vizinhaAntes = situacao(vizinha);
        EXPECT_EQ(liquidar(QString::fromLatin1(caso.nome).replace(QLatin1Char(' '), QLatin1Char('-')) + ".ret",
                           {caso.cabecalho, caso.pagamento(enviadas, paga, emitido), fim400()}),
                  QStringList{QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: pagamento a menor de 20,00")});
        EXPECT_EQ(situacao(paga), QStringLiteral("1 130.00 2024-03-25 2024-03-27 8"));
        EXPECT_EQ(situacao(vizinha), vizinhaAntes);
    }
}

} // namespace
