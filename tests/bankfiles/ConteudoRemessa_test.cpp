#include "ConteudoRemessa.h"
#include "GeracaoRemessa.h"

#include "CobrancaFixture.h"
#include "KxXmlGravador.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "kxxml.h"

#include <QMap>
#include <QTemporaryDir>

namespace {

using Variaveis = QMap<QString, QString>;

TEST(DigitosRemessa, BancosComDigitoProprio)
{
    EXPECT_EQ(TConteudoRemessa::digitoBradesco(QStringLiteral("09"), QStringLiteral("12345678901")), QStringLiteral("0"));
    EXPECT_EQ(TConteudoRemessa::digitoBradesco(QStringLiteral("09"), QStringLiteral("2")), QStringLiteral("P"));
    EXPECT_EQ(TConteudoRemessa::digitoBradesco(QStringLiteral("09"), QStringLiteral("3")), QStringLiteral("8"));
    // Only the digits count, so a formatted number gives the digit of its digits.
    EXPECT_EQ(TConteudoRemessa::digitoBradesco(QStringLiteral("9"), QStringLiteral("0000000000-3")), QStringLiteral("8"));
    EXPECT_EQ(TConteudoRemessa::duploDigito021(QStringLiteral("1234")), QStringLiteral("39"));
    const QString d041 = TConteudoRemessa::duploDigito041(QStringLiteral("1234"));
    EXPECT_EQ(d041.size(), 2);
    EXPECT_NE(TConteudoRemessa::digitoSicredi(QStringLiteral("241000001"), QStringLiteral("12345"), QStringLiteral("748")),
              QString());
}

TEST(DigitosRemessa, EspeciePorBanco)
{
    struct Caso
    {
        const char *banco, *cnab, *codigo, *esperado;
    };
    const Caso casos[] = {
        {"070", "240", "DM", "21"}, {"070", "240", "XX", "39"}, {"001", "240", "dm", "02"},
        {"104", "240", "dm", "99"}, {"104", "240", "PC", "22"}, {"356", "240", "xx", "xx"},
        {"356", "240", "np", "12"}, {"409", "400", "DM", "Mercan"}, {"409", "400", "ZZ", "Outros"},
        {"409", "240", "123", "123"}, {"409", "240", "DM", "02"}, {"033", "240", "LC", "99"},
        {"353", "240", "LC", "07"}, {"008", "240", "LC", "30"}, {"021", "240", "NF", "23"},
        {"021", "240", "DM", "02"}, {"748", "240", "np", "12"}, {"041", "240", "CCB", "AA"},
        {"041", "240", "XX", "XX"}, {"237", "240", "DS", "12"}, {"151", "240", "DM", "02"},
        {"341", "240", "DM", "DM"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TConteudoRemessa::especie(QLatin1String(c.banco), QLatin1String(c.cnab), QLatin1String(c.codigo)),
                  QLatin1String(c.esperado))
            << c.banco << " " << c.codigo;
}

// The variables the dialog hands the library for the charges of one account.
class ConteudoRemessaTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11222333000181', FL_PRORATADIA_EMP=1, "
                                  "VL_TXDESCONTO_EMP=0, NM_DESCONTOATEDIA_EMP=0 WHERE ID_EMPRESA_EMP=1"));
    }

    // Exports the content of `n` charges of an account of `codigoBanco` and gives
    // the items; the globals go to `globais`.
    QList<Variaveis> exportar(const QString &codigoBanco, const QStringList &ajustesConta,
                              const QStringList &extras, int n = 1, const QString &documento = {})
    {
        const int idConta = conta(QStringList{QStringLiteral("ST_BANCO_CB='%1'").arg(codigoBanco)} + ajustesConta);
        const int cliente = sacado(QStringLiteral("Ana"));
        if (!documento.isEmpty())
            banco.exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC='%1'").arg(documento));
        TOpcoesRemessa o;
        // waiting for its entry, unless the case says otherwise
        const bool comSituacao = !extras.filter(QStringLiteral("FL_REMESSASTATUS_RECB")).isEmpty();
        for (int i = 0; i < n; ++i) {
            cobranca(cliente, idConta, comSituacao ? 2 : 0, QStringLiteral("2024-04-10"), QStringLiteral("150"),
                     QStringList{QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                                 QStringLiteral("ST_BANCO_CB='%1'").arg(codigoBanco)}
                         + (comSituacao ? QStringList() : QStringList{QStringLiteral("FL_REMESSASTATUS_RECB=1")})
                         + extras);
            o.valoresListados << QStringLiteral("150,00");
        }
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT * FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(idConta));
        o.idEmpresa = QStringLiteral("1");
        o.conta.id = QString::number(idConta);
        o.conta.banco = codigoBanco;
        o.conta.agencia = d.AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
        o.conta.numeroConta = d.AsString(QStringLiteral("ST_CONTA_CB"));
        o.conta.campoExtra = d.AsString(QStringLiteral("ST_CAMPOEXTRA_CB"));
        o.conta.codigoCedente = d.AsString(QStringLiteral("ST_CODIGOACENTE_CB"));
        o.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        o.diretorio = pasta.path();
        o.sequencialDigitado = QStringLiteral("1");

        TKxXmlGravador gravador;
        kxxml::Instalacao instalacao(&gravador);
        const TResultadoRemessa r = TGeracaoRemessa(o, &usuario).exportar();
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        QList<Variaveis> itens;
        Variaveis atual;
        globais.clear();
        for (const auto &c : gravador.chamadas) {
            if (c.funcao == QLatin1String("SetVar"))
                atual[c.argumentos.at(0)] = c.argumentos.at(1);
            else if (c.funcao == QLatin1String("SetGlobalVar"))
                globais[c.argumentos.at(0)] = c.argumentos.at(1);
            else if (c.funcao == QLatin1String("Adicionar"))
                itens << std::exchange(atual, Variaveis());
        }
        return itens;
    }

    QTemporaryDir pasta;
    Variaveis globais;
};

} // namespace

TEST_F(ConteudoRemessaTest, NossoNumeroEnviadoPorBanco)
{
    struct Caso
    {
        const char *banco, *carteira, *bruto, *enviado;
    };
    const Caso casos[] = {
        {"237", "09", "09/12345678901-P", "12345678901"},
        {"237", "09", "12345678901", "12345678901"},
        {"341", "109", "109/12345678-9", "12345678"},
        {"001", "112", "12345670000000041", "0"},
        {"001", "18", "12345670000000041", "12345670000000041"},
    };
    for (const Caso &c : casos) {
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const auto itens = exportar(QLatin1String(c.banco), {QStringLiteral("ST_CARTEIRA_CB='%1'").arg(QLatin1String(c.carteira))},
                                    {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(QLatin1String(c.bruto))});
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens.first().value(QStringLiteral("nossonumero")), QLatin1String(c.enviado)) << c.banco << " " << c.bruto;
    }
    // Bank 237's digit, set last, is the one of the raw number.
    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
    const auto itens = exportar(QStringLiteral("237"), {QStringLiteral("ST_CARTEIRA_CB='09'")},
                                {QStringLiteral("ST_NOSSONUMERO_RECB='12345678901'")});
    EXPECT_EQ(itens.first().value(QStringLiteral("digitonossonumerobradesco")), QStringLiteral("0"));
}

// The banks that number their slips themselves: the entry lets the bank give the
// number (zeros, or what the bank's rule sends), and a write-off of a slip the bank
// confirmed names it by the number the confirmation stored; the banks with no
// remittance writer here among them, whose variables go to the exported document.
TEST_F(ConteudoRemessaTest, NossoNumeroDoBancoNaBaixa)
{
    struct Caso
    {
        const char *banco, *carteira, *emissao, *cnab;
        const char *naEntrada;   // what the entry sends
        const char *guardado;    // the number the bank's confirmation left
        const char *naBaixa;     // what the write-off sends
    };
    const Caso casos[] = {
        {"033", "101", "1", "400", "0000000000000", "000000000123 6", "000000000123 6"},
        {"353", "101", "1", "400", "0000000000000", "000000000123 6", "000000000123 6"},
        {"070", "2", "1", "400", "0", "200012307045", "200012307045"},
        {"001", "11-019", "1", "400", "0", "12345670000000123", "12345670000000123"},
        // read back at 240 columns without the agreement in front
        {"001", "11-019", "1", "240", "0", "0000000123", "12345670000000123"},
        {"341", "112", "2", "400", "0", "112/12345678", "12345678"},
        {"341", "212", "2", "400", "0", "212/12345678", "12345678"},
        {"399", "CSB", "1", "240", "00000000000000000000", "0000012345678", "0000012345678"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.carteira + " " + c.cnab);
        const QStringList conta = {QStringLiteral("ST_CARTEIRA_CB='%1'").arg(QLatin1String(c.carteira)),
                                   QStringLiteral("NM_EMISSAO_CB='%1'").arg(QLatin1String(c.emissao)),
                                   QStringLiteral("NM_CNAB_CB='%1'").arg(QLatin1String(c.cnab)),
                                   QStringLiteral("ST_CAMPOEXTRA_CB='1234567'")};
        const QString numero = QStringLiteral("ST_DOCUMENTOEX_RECB='%1'").arg(QLatin1String(c.guardado));
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        auto itens = exportar(QLatin1String(c.banco), conta, {QStringLiteral("ST_NOSSONUMERO_RECB='77'")});
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens.first().value(QStringLiteral("codmovremessa")), QStringLiteral("01"));
        EXPECT_EQ(itens.first().value(QStringLiteral("nossonumero")), QLatin1String(c.naEntrada));

        // cancelled here after the bank confirmed the entry: write-off queued
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        itens = exportar(QLatin1String(c.banco), conta,
                         {QStringLiteral("ST_NOSSONUMERO_RECB='77'"), QStringLiteral("FL_REMESSASTATUS_RECB=6"),
                          QStringLiteral("NM_REMESSA_RECB=5"), numero});
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens.first().value(QStringLiteral("codmovremessa")), QStringLiteral("02"));
        EXPECT_EQ(itens.first().value(QStringLiteral("nossonumero")), QLatin1String(c.naBaixa));
    }
}

TEST_F(ConteudoRemessaTest, MultaJurosEDocumentos)
{
    auto itens = exportar(QStringLiteral("001"), {}, {QStringLiteral("VL_TXMULTA_RECB=2"), QStringLiteral("VL_TXJUROS_RECB=3")});
    ASSERT_EQ(itens.size(), 1);
    Variaveis v = itens.first();
    EXPECT_EQ(v.value(QStringLiteral("multa")), QStringLiteral("200"));
    EXPECT_EQ(v.value(QStringLiteral("multa.valor")), QStringLiteral("3,00"));
    EXPECT_EQ(v.value(QStringLiteral("valor")), QStringLiteral("150,00"));
    EXPECT_EQ(v.value(QStringLiteral("tipojuros")), QStringLiteral("50"));
    EXPECT_EQ(v.value(QStringLiteral("juros")), QStringLiteral("0,15")); // 3% a month, per day
    EXPECT_EQ(v.value(QStringLiteral("cnpj")), QStringLiteral("11222333000181"));
    EXPECT_EQ(v.value(QStringLiteral("cnpj.tipo")), QStringLiteral("2"));
    EXPECT_EQ(v.value(QStringLiteral("agencia")), QStringLiteral("0123"));
    EXPECT_EQ(v.value(QStringLiteral("digitoagencia")), QStringLiteral("4"));
    EXPECT_EQ(v.value(QStringLiteral("codigocedente")), QStringLiteral("7771"));
    EXPECT_EQ(v.value(QStringLiteral("codmovremessa")), QStringLiteral("01"));
    EXPECT_EQ(v.value(QStringLiteral("vencimento")), QStringLiteral("10/04/2024"));
    EXPECT_EQ(v.value(QStringLiteral("sacado.endereco")), QStringLiteral("Rua A, 10"));

    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
    itens = exportar(QStringLiteral("356"), {}, {}, 1, QStringLiteral("12345678909"));
    EXPECT_EQ(itens.first().value(QStringLiteral("sacado.cnpj")), QStringLiteral("12345678900009"));
    EXPECT_EQ(itens.first().value(QStringLiteral("sacado.cnpj.tipo")), QStringLiteral("1"));
}

TEST_F(ConteudoRemessaTest, DescontoZeradoPorBanco)
{
    for (const auto &[codigo, esperado] : {std::pair{"104", "0"}, std::pair{"748", "7"}}) {
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const auto itens = exportar(QLatin1String(codigo), {}, {});
        EXPECT_EQ(itens.first().value(QStringLiteral("data.desconto")), QStringLiteral("00000000")) << codigo;
        EXPECT_EQ(itens.first().value(QStringLiteral("codigo.desconto")), QLatin1String(esperado)) << codigo;
    }
    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
    banco.exec(QStringLiteral("UPDATE EMPRESA SET VL_TXDESCONTO_EMP=5, NM_DESCONTOATEDIA_EMP=2, FL_DESCONTOVALORFIXO_EMP=0"));
    const auto itens = exportar(QStringLiteral("104"), {}, {});
    EXPECT_EQ(itens.first().value(QStringLiteral("data.desconto")), QStringLiteral("12042024"));
    EXPECT_EQ(itens.first().value(QStringLiteral("codigo.desconto")), QStringLiteral("2"));
    EXPECT_EQ(itens.first().value(QStringLiteral("desconto")), QStringLiteral("7,50"));
}

TEST_F(ConteudoRemessaTest, NumeracaoDeLinhasPorLayout)
{
    auto itens = exportar(QStringLiteral("001"), {QStringLiteral("ST_CAMPOEXTRA_CB='12345678901'"), QStringLiteral("NM_CNAB_CB=400")},
                          {}, 3);
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(globais.value(QStringLiteral("remessa.layout")), QStringLiteral("SISACOB"));
    EXPECT_EQ(globais.value(QStringLiteral("NunLinhaTrailler")), QStringLiteral("5"));
    EXPECT_EQ(itens.at(2).value(QStringLiteral("NunLinha1")), QStringLiteral("4"));
    EXPECT_FALSE(itens.at(2).contains(QStringLiteral("NunLinha2")));
    EXPECT_EQ(globais.value(QStringLiteral("numeroregistros")), QStringLiteral("5"));
    EXPECT_EQ(globais.value(QStringLiteral("valor.total")), QStringLiteral("450,00"));
    // The four variables of the start go with the first item.
    EXPECT_EQ(itens.first().value(QStringLiteral("(REGISTROS.BRB)")), QStringLiteral("4"));
    EXPECT_FALSE(itens.at(1).contains(QStringLiteral("(REGISTROS.BRB)")));

    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
    itens = exportar(QStringLiteral("001"), {QStringLiteral("NM_CNAB_CB=240")}, {}, 2);
    EXPECT_EQ(globais.value(QStringLiteral("NunLinhaTrailler")), QStringLiteral("6"));
    EXPECT_EQ(itens.at(1).value(QStringLiteral("NunLinha1")), QStringLiteral("4"));
    EXPECT_EQ(itens.at(1).value(QStringLiteral("NunLinha2")), QStringLiteral("5"));
    EXPECT_EQ(globais.value(QStringLiteral("centralizador.conta")), QStringLiteral("7771"));
    EXPECT_EQ(globais.value(QStringLiteral("centralizador.agenciasemdigito")), QStringLiteral("0123"));
}

TEST_F(ConteudoRemessaTest, InstrucoesEComposicaoSemAcentos)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    Principal::gravarIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1"), false,
                               QStringLiteral("Não receber após o vencimento"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (7, 'Taxa')"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (8, 'Água')"));
    const auto itens = exportar(QStringLiteral("001"), {}, {QStringLiteral("ST_COMPLEMENTO_RECB='Referente a março'")});
    const QString id = valor(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO"));
    Paths::setProgramDir(QString());
    // Folding the accents blanks the line break as well.
    EXPECT_EQ(itens.first().value(QStringLiteral("instrucoes")),
              QStringLiteral("Nao receber apos o vencimento  Referente a marco"));
    EXPECT_EQ(itens.first().value(QStringLiteral("Composicao")), QStringLiteral("Composicao da cobranca: ; "));

    for (const auto &[produto, valorLinha] : {std::pair{7, "100"}, std::pair{8, "50"}})
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_MESANO_COMP, "
                                  "ST_VALOR_COMP) VALUES (%1, %2, '2024-03-01', %3)")
                       .arg(id)
                       .arg(produto)
                       .arg(QLatin1String(valorLinha)));
    TcustomDados dados;
    EXPECT_EQ(TConteudoRemessa::textoComposicao(dados, id),
              QStringLiteral("Composiçao da cobrança: ; MAR/24 Taxa: 100,00; Água: 50,00; "));
}
