#include "CobrancaClass.h"

#include "support/CobrancaFixture.h"
#include "CodigoBarras.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "TransacaoDados.h"
#include "KxXmlGravador.h"

#include <QXmlStreamReader>
#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;

// Every charge issued here goes through a recording document library.
class Emissao : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        cliente = sacado(QStringLiteral("Ana"));
    }

    // Through `lote` when given: the charges of one batch share its account reading.
    QStringList gerar(int idConta, Valores valores = {}, TCobranca *lote = nullptr)
    {
        TCobranca avulsa;
        TCobranca &cobrancas = lote ? *lote : avulsa;
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("1.234,56"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        return cobrancas.gerarBoleto(p.CheckParams());
    }

    // A column of the last charge.
    QString ultima(const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB DESC")
                         .arg(QLatin1String(coluna)));
    }
    int quantas() { return valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")).toInt(); }

    // The texts of the last AdicionarBoleto call.
    QStringList pedido() { return biblioteca.de(QStringLiteral("AdicionarBoleto")).value(0).argumentos; }

    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};
    int cliente = 0;
};

} // namespace

TEST_F(Emissao, GravaONossoNumeroDaBibliotecaEODocumentoDoGerador)
{
    const int cb = conta();
    banco.exec(QStringLiteral("SET GENERATOR GEN_RECEBIMENTO_ID TO 41"));
    const QStringList r = gerar(cb, {{"complemento", "Março"}, {"vlTxjuros", "2,5"}, {"idFormaPagamento", "1"}});
    EXPECT_EQ(r, QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));

    // The library is asked with the account's texts and the id the trigger gives.
    EXPECT_EQ(biblioteca.sequencia(), QStringLiteral("Nova,AdicionarBoleto"));
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).value(0).argumentos,
              QStringList({QStringLiteral("19"), QStringLiteral("0"), QString()}));
    const QStringList a = pedido();
    ASSERT_EQ(a.size(), 20);
    EXPECT_EQ(a.mid(0, 10), QStringList({"001", "12345", "6", "777-1", "0123", "4", "1.234,56", "1234567", "18", "42"}));
    EXPECT_EQ(a.value(11), QStringLiteral("10/04/2024"));
    EXPECT_EQ(a.value(12), QStringLiteral("15/03/2024"));
    EXPECT_EQ(a.value(18), QString());
    const QString nossoNumero = biblioteca.de(QStringLiteral("AdicionarBoleto")).value(0).resposta;
    EXPECT_EQ(nossoNumero, QStringLiteral("12345670000000042"));

    EXPECT_EQ(ultima("ID_RECEBIMENTO_RECB"), QStringLiteral("42"));
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), nossoNumero);
    EXPECT_EQ(ultima("ST_DOCUMENTOEX_RECB"), QString());
    EXPECT_EQ(ultima("VL_EMITIDO_RECB"), QStringLiteral("1234,56"));
    EXPECT_EQ(ultima("VL_TOTAL_RECB"), QStringLiteral("1234,56"));
    EXPECT_EQ(ultima("VL_TXJUROS_RECB"), QStringLiteral("2,5"));
    EXPECT_EQ(ultima("VL_TXMULTA_RECB"), QString());
    EXPECT_EQ(ultima("DT_VENCIMENTO_RECB"), QStringLiteral("10/04/2024"));
    EXPECT_EQ(ultima("DT_GERACAO_RECB"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(ultima("DT_RECEBIMENTO_RECB"), QString());
    EXPECT_EQ(ultima("ST_AGENCIABANCO_CB"), QStringLiteral("0123-4"));
    EXPECT_EQ(ultima("ST_COMPLEMENTO_RECB"), QStringLiteral("Março"));
    EXPECT_EQ(ultima("FL_ONLINE_RECB"), QStringLiteral("0"));
    EXPECT_EQ(ultima("FL_IMPORTACAO_RECB"), QStringLiteral("0"));
    EXPECT_EQ(ultima("NM_IMPRESSOES_RECB"), QStringLiteral("0"));
    EXPECT_EQ(ultima("ID_EMPRESA_EMP"), QStringLiteral("1"));
    EXPECT_EQ(auditoria(), QStringList(QStringLiteral("Nova cobrança #42 Cliente(%1) no valor de 1.234,56 "
                                                      "Vencimento \"10/04/2024\".").arg(cliente)));
}

// The number and the audit line go in together; an audit line the table refuses
// (a user name wider than its column) costs the charge nothing, as elsewhere.
TEST_F(Emissao, AuditoriaRecusadaNaoImpedeACobranca)
{
    usuario.setUsuario(QString(60, QLatin1Char('U')));
    const QStringList r = gerar(conta());
    EXPECT_EQ(r.value(0), QStringLiteral("id_retorno=-1")) << r.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(quantas(), 1);
    EXPECT_FALSE(ultima("ST_NOSSONUMERO_RECB").isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Emissao, FaixaDaContaDaOSeuNumeroEODocumento)
{
    // An ended range, then 1000..1999: the next number 500 jumps to the range's start.
    const int cb = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='500'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '100', '199')").arg(cb));
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1000', '1999')").arg(cb));
    ASSERT_EQ(resultado(gerar(cb), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(ultima("ST_DOCUMENTOEX_RECB"), QStringLiteral("1000"));
    EXPECT_EQ(pedido().value(9), QStringLiteral("1000"));
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("12345670000001000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(cb)),
              QStringLiteral("1001"));
    EXPECT_TRUE(auditoria().value(0).startsWith(QStringLiteral("Nova cobrança #1000 ")));

    // The next charge takes the next number.
    gerar(cb);
    EXPECT_EQ(ultima("ST_DOCUMENTOEX_RECB"), QStringLiteral("1001"));
}

// Inside a caller's snapshot (an agreement's transaction) the account's number that
// another clerk took after it began cannot be seen: the conflict reaches the caller,
// whose whole work starts again, and is not turned into a refusal of the charge.
TEST_F(Emissao, ConflitoNaTransacaoDoChamadorVoltaAoChamador)
{
    const int cb = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='10'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1', '99')").arg(cb));
    {
        TransacaoDados doAcordo(nullptr, TransacaoDados::Tipo::DoDriver);
        // this transaction's view is fixed here
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(cb)),
                  QStringLiteral("10"));
        ConexaoDados outra;
        ASSERT_TRUE(outra.abrir(banco.path()));
        {
            TransacaoDados daOutra(&outra, TransacaoDados::Tipo::Fila);
            qint64 numero = 0;
            ASSERT_TRUE(TContaBanco::reservarNossoNumero(&outra, QString::number(cb), 0, numero));
            EXPECT_EQ(numero, 10);
            daOutra.commit();
        }
        try {
            gerar(cb);
            ADD_FAILURE() << "the conflict did not reach the caller";
        } catch (const KxError &e) {
            EXPECT_EQ(ErrosServidor::falhaDe(e), FalhaServidor::Conflito) << e.message().toStdString();
        }
        outra.fechar();
    }
    // started again on a fresh view, the charge takes the number after the other's
    ASSERT_EQ(resultado(gerar(cb), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(ultima("ST_DOCUMENTOEX_RECB"), QStringLiteral("11"));
}

TEST_F(Emissao, FaixaMaisBaixaPeloNumeroNaoPeloTexto)
{
    const int cb = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='300'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1000', '1999')").arg(cb));
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '500', '999')").arg(cb));
    ASSERT_EQ(resultado(gerar(cb), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(ultima("ST_DOCUMENTOEX_RECB"), QStringLiteral("500"));
}

TEST_F(Emissao, FaixaEsgotadaNaoGravaNadaNemTocaAConta)
{
    const int cb = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='200'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '100', '199')").arg(cb));
    EXPECT_EQ(gerar(cb), QStringList({QStringLiteral("id_erro=2"),
                                      QStringLiteral("msg_erro=Impossível continuar. Faixa de Nosso Número "
                                                     "excedida, cadastre uma nova faixa.")}));
    EXPECT_EQ(quantas(), 0);
    EXPECT_TRUE(biblioteca.chamadas.isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO")), QStringLiteral("200"));
}

TEST_F(Emissao, SemDireitoNaoGera)
{
    usuario.setRight(10, false);
    EXPECT_EQ(gerar(conta()), QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Acesso Negado.")}));
    EXPECT_EQ(quantas(), 0);
    EXPECT_TRUE(biblioteca.chamadas.isEmpty());
}

TEST_F(Emissao, NossoNumeroFixoDadoOuPedido)
{
    const int cb = conta();
    // Fixed and empty: stored empty, the library never asked.
    gerar(cb, {{"nossoNumeroFixo", "SIM"}});
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QString());
    EXPECT_EQ(ultima("FL_NOSSONUMEROFIXO_RECB"), QStringLiteral("1"));
    EXPECT_EQ(biblioteca.sequencia(), QStringLiteral("Nova"));

    // A number given is stored as given, fixed or not.
    gerar(cb, {{"nossoNumeroFixo", "1"}, {"nossoNumero", "999"}});
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("999"));
    EXPECT_EQ(ultima("FL_NOSSONUMEROFIXO_RECB"), QStringLiteral("1"));
    gerar(cb, {{"nossoNumero", "888"}});
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("888"));
    EXPECT_TRUE(biblioteca.de(QStringLiteral("AdicionarBoleto")).isEmpty());

    // Carteira 112 of bank 341 asks the library as if the flag were off.
    const int itau = conta({"ST_BANCO_CB='341'", "ST_CARTEIRA_CB=' 112 '"});
    biblioteca.nossosNumeros = {QStringLiteral("112/00000055-1")};
    gerar(itau, {{"nossoNumeroFixo", "1"}});
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("112/00000055-1"));
    EXPECT_EQ(pedido().value(0), QStringLiteral("341"));
}

TEST_F(Emissao, TextosDaContaParaABiblioteca)
{
    // No "-" in the account: no account number, its first character as the digit;
    // no beneficiary code: the account with a "-".
    const int cb = conta({"ST_CONTA_CB='98765'", "ST_CODIGOACENTE_CB='  '", "ST_CODEMPRESA_CB='EMP7'"});
    biblioteca.nossosNumeros = {QStringLiteral("1")};
    gerar(cb);
    QStringList a = pedido();
    EXPECT_EQ(a.value(1), QString());
    EXPECT_EQ(a.value(2), QStringLiteral("9"));
    EXPECT_EQ(a.value(3), QStringLiteral("98765-"));
    EXPECT_EQ(a.value(19), QStringLiteral("EMP7"));

    // Bank, agency and account given by the caller win over the account's, all three
    // or none; the online id is the document number.
    biblioteca.chamadas.clear();
    biblioteca.nossosNumeros = {QStringLiteral("2")};
    gerar(cb, {{"banco", "001"}, {"agenciaBanco", "7777-7"}, {"contabanco", "111-2"}, {"idOnline", "5151"}});
    a = pedido();
    EXPECT_EQ(a.mid(0, 6), QStringList({"001", "111", "2", "98765-", "7777", "7"}));
    EXPECT_EQ(a.value(9), QStringLiteral("5151"));
    EXPECT_EQ(ultima("ST_AGENCIABANCO_CB"), QStringLiteral("7777-7"));
    EXPECT_EQ(ultima("ID_ONLINE_RECB"), QStringLiteral("5151"));

    biblioteca.chamadas.clear();
    biblioteca.nossosNumeros = {QStringLiteral("3")};
    gerar(cb, {{"agenciaBanco", "7777-7"}});
    EXPECT_EQ(pedido().value(4), QStringLiteral("0123"));
}

TEST_F(Emissao, Banco041SoDigitos)
{
    const int cb = conta({"ST_BANCO_CB='041'"});
    biblioteca.nossosNumeros = {QStringLiteral("1234567-8")};
    gerar(cb);
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("12345678"));
}

TEST_F(Emissao, LiquidadaImportadaEOnline)
{
    gerar(conta(), {{"IS_LIQUIDADA", "1"}, {"dtRecebimento", "14/03/2024"}, {"flStatus", "1"},
                    {"flImportacao", "1"}, {"flOnline", "1"}, {"vlTxmulta", "2"}});
    EXPECT_EQ(ultima("DT_RECEBIMENTO_RECB"), QStringLiteral("14/03/2024"));
    EXPECT_EQ(ultima("DT_LIQUIDACAO_RECB"), QStringLiteral("14/03/2024"));
    EXPECT_EQ(ultima("FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(ultima("FL_IMPORTACAO_RECB"), QStringLiteral("1"));
    EXPECT_EQ(ultima("FL_ONLINE_RECB"), QStringLiteral("1"));
    EXPECT_EQ(ultima("VL_TXMULTA_RECB"), QStringLiteral("2"));
}

TEST_F(Emissao, FalhasNaoGravamACobranca)
{
    // A bank without rules: the registry's refusal reaches the caller, and the
    // number taken from the account's range is given back.
    const int sem = conta({"ST_BANCO_CB='998'", "FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='10'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1', '99')").arg(sem));
    QStringList r = gerar(sem);
    EXPECT_EQ(resultado(r, QStringLiteral("id_erro")), QStringLiteral("1"));
    EXPECT_TRUE(resultado(r, QStringLiteral("msg_erro")).contains(QStringLiteral("Os boletos para o banco 998 não estão disponíveis")))
        << resultado(r, QStringLiteral("msg_erro")).toStdString();
    EXPECT_EQ(quantas(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(sem)),
              QStringLiteral("10"));

    // An insert the database refuses: named by the id it would have had (the
    // refused charge above drew one before its numbering failed).
    biblioteca.nossosNumeros = {QStringLiteral("1")};
    const QString proximoId =
        QString::number(valor(QStringLiteral("SELECT GEN_ID(GEN_RECEBIMENTO_ID, 0) FROM rdb$database")).toLongLong() + 1);
    r = gerar(conta(), {{"flStatus", "x"}});
    EXPECT_EQ(r, QStringList({QStringLiteral("id_erro=1"),
                              QStringLiteral("msg_erro=Impossível gerar nova cobrança Cliente(%1) #%2 no valor de "
                                             "1.234,56").arg(cliente).arg(proximoId)}));
    EXPECT_EQ(quantas(), 0);
    EXPECT_TRUE(auditoria().isEmpty());

    // A due date that is no date raises before the account's range moves.
    const int faixa = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='10'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1', '99')").arg(faixa));
    EXPECT_THROW(gerar(faixa, {{"dtVencimento", "31/02/2024"}}), ConversionError);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(faixa)),
              QStringLiteral("10"));
}

// Twenty customers on one account: each charge issued, then all their slips in one
// printing session of the library, found in its XML with their digitable lines.
TEST_F(Emissao, VinteCobrancasDeVinteClientesNoXmlDaBiblioteca)
{
    const int cb = conta();
    QStringList nomes;
    for (int i = 1; i <= 20; ++i) {
        nomes << QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0'));
        cliente = sacado(nomes.last());
        ASSERT_EQ(resultado(gerar(cb, {{"valor", QStringLiteral("%1,25").arg(100 + i)}}), QStringLiteral("id_retorno")),
                  QStringLiteral("-1"));
    }
    // gerarBoleto never ends its session: each one starts a new one.
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).size(), 20);
    EXPECT_TRUE(biblioteca.de(QStringLiteral("Fim")).isEmpty());

    TCobranca cobrancas;
    TKxParams p = cobrancas.listarCobrancasGp(&usuario);
    p.SetParam(QStringLiteral("LIMITE_BOL"), QStringLiteral("100"));
    p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("ORDENACAO"), QStringLiteral("0"));
    ASSERT_EQ(resultado(cobrancas.listarCobrancas(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));

    QMap<QString, QString> nossoNumeroDe; // charge id -> stored nosso número
    kxxml::Nova(19, 0, QString());
    for (; !cobrancas.Eof(); cobrancas.Next()) {
        _TDado d;
        cobrancas.lerDado(d);
        nossoNumeroDe.insert(QString::number(d.idRecebimento), d.nossoNumero);
        TKxBoleto b;
        b.banco = d.banco;
        b.numeroConta = d.conta.section(QLatin1Char('-'), 0, 0);
        b.digitoConta = d.conta.section(QLatin1Char('-'), 1);
        b.codigoCedente = d.codigoCedente;
        b.agencia = d.numeroAgencia;
        b.digitoAgencia = d.digitoAgencia;
        b.valor = d.valorEmitido;
        b.campoExtra = d.campoExtra;
        b.carteira = d.carteira;
        b.numeroDocumento = QString::number(d.idRecebimento);
        b.vencimento = d.vencimento;
        b.dataProcessamento = d.dataProcessamento;
        b.nomeSacado = d.sacadoNome;
        b.cpfCnpjSacado = d.sacadoCpfCnpj;
        b.enderecoSacado = d.sacadoEndereco;
        kxxml::SetVar(QStringLiteral("id"), b.numeroDocumento);
        kxxml::AdicionarBoleto(b);
        kxxml::Adicionar();
    }
    ASSERT_EQ(nossoNumeroDe.size(), 20);

    QXmlStreamReader xml(kxxml::ObterXML());
    kxxml::Fim();
    QString id;
    QStringList encontrados;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"var")
            id = xml.readElementText();
        else if (xml.name() == u"boleto") {
            const QXmlStreamAttributes a = xml.attributes();
            const QByteArray codigo = a.value(QLatin1String("codigobarras")).toLatin1();
            const QString linha = a.value(QLatin1String("linhadigitavel")).toString();
            EXPECT_EQ(a.value(QLatin1String("nossonumero")).toString(), nossoNumeroDe.value(id)) << id.toStdString();
            EXPECT_TRUE(CodigoBarras::Valido(codigo)) << codigo.constData();
            EXPECT_EQ(QString(linha).remove(QLatin1Char('.')).remove(QLatin1Char(' ')).size(), 47);
            EXPECT_EQ(linha.toLatin1(), CodigoBarras::LinhaDigitavel(codigo));
            encontrados << id;
        } else if (xml.name() == u"sacado") {
            nomes.removeOne(xml.attributes().value(QLatin1String("nome")).toString());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(encontrados.size(), 20);
    EXPECT_TRUE(nomes.isEmpty()) << nomes.join(QLatin1Char(',')).toStdString();
}

// What was typed is what is stored: a quote stays a quote.
TEST_F(Emissao, AspasFicamComoDigitadas)
{
    const int cb = conta();
    gerar(cb, {{"complemento", "Taxa d'água \"extra\""}, {"nossoNumeroFixo", "1"}, {"nossoNumero", "12'34"}});
    EXPECT_EQ(ultima("ST_COMPLEMENTO_RECB"), QStringLiteral("Taxa d'água \"extra\""));
    EXPECT_EQ(ultima("ST_NOSSONUMERO_RECB"), QStringLiteral("12'34"));
    TCobranca c;
    c.gravarComposicao(QStringLiteral("10,00"), ultima("ID_RECEBIMENTO_RECB"), QString::number(cliente), QString(),
                       QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"), QStringLiteral("1"),
                       QString::number(cb), QDate(2024, 4, 1), 0, QStringLiteral("Mês d'abril"), false);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO")), QStringLiteral("Mês d'abril"));
}

// A batch reads each account once: a change made to the account meanwhile reaches
// the charges of the next batch. Every charge reports the id it was written with.
TEST_F(Emissao, LoteLeCadaContaUmaVez)
{
    const int cb = conta();
    TCobranca cobrancas;
    const auto emitir = [&] {
        EXPECT_EQ(gerar(cb, {{"valor", QStringLiteral("10,00")}}, &cobrancas),
                  QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
        EXPECT_EQ(QString::number(cobrancas.ultimaEmitida().id), ultima("ID_RECEBIMENTO_RECB"));
        EXPECT_EQ(cobrancas.ultimaEmitida().banco, ultima("ST_BANCO_CB"));
        return ultima("ST_CONTA_CB");
    };
    {
        const TCobranca::LoteEmissao lote(cobrancas);
        EXPECT_EQ(emitir(), QStringLiteral("12345-6"));
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CONTA_CB = '999-9' WHERE ID_CONTA_CB = %1").arg(cb));
        EXPECT_EQ(emitir(), QStringLiteral("12345-6"));
    }
    EXPECT_EQ(emitir(), QStringLiteral("999-9"));
    EXPECT_EQ(quantas(), 3);
}

// An amount from a plug-in or the API in any form but the Brazilian one is refused
// with the field's name, and nothing is written: "10.50" is not 1.050,00.
TEST_F(Emissao, ValorForaDaFormaBrasileiraRecusado)
{
    const int cb = conta();
    for (const char *valor : {"10.50", "1.05"}) {
        const QStringList r = gerar(cb, {{"valor", QLatin1String(valor)}});
        EXPECT_EQ(resultado(r, QStringLiteral("id_erro")), QStringLiteral("1")) << valor;
        EXPECT_TRUE(resultado(r, QStringLiteral("msg_erro")).contains(QStringLiteral("campo \"valor\""))) << valor;
    }
    EXPECT_EQ(quantas(), 0);
    EXPECT_EQ(biblioteca.sequencia(), QString());
    EXPECT_EQ(gerar(cb, {{"valor", QStringLiteral("10,50")}}),
              QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    EXPECT_EQ(ultima("VL_EMITIDO_RECB"), QStringLiteral("10,5"));
}
