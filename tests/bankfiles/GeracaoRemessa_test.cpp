#include "GeracaoRemessa.h"

#include "CobrancaFixture.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "kxxml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class GeracaoRemessaTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11.222.333/0001-81', FL_PRORATADIA_EMP=1, "
                                  "VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2 WHERE ID_EMPRESA_EMP=1"));
    }

    // A bank 001 account writing the given layout, and `n` charges waiting for it.
    void prepararConta(const QString &cnab, int n, const QString &bancoConta = QStringLiteral("'001'"))
    {
        idConta = conta({QStringLiteral("NM_CNAB_CB=") + cnab, QStringLiteral("ST_BANCO_CB=") + bancoConta,
                         QStringLiteral("ST_DESCRICAO_CB='Conta 1'")});
        const int cliente = sacado(QStringLiteral("José Araújo"));
        for (int i = 1; i <= n; ++i) {
            const int id = cobranca(cliente, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("%1.25").arg(100 * i),
                                    {QStringLiteral("FL_REMESSASTATUS_RECB=1"),
                                     QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                                     QStringLiteral("ST_CONTA_CB='12345-6'"),
                                     QStringLiteral("ST_BANCO_CB=") + bancoConta,
                                     QStringLiteral("DT_GERACAO_RECB='2024-03-15'"),
                                     QStringLiteral("ST_NOSSONUMERO_RECB='123456700000000%1'").arg(40 + i)});
            ids << id;
            valores << KxUteis::CurrencyToText(Currency::fromCents(10000 * i + 25));
        }
    }

    TOpcoesRemessa opcoes()
    {
        TOpcoesRemessa o;
        o.idEmpresa = QStringLiteral("1");
        o.conta.id = QString::number(idConta);
        o.conta.banco = QStringLiteral("001");
        o.conta.agencia = QStringLiteral("0123-4");
        o.conta.numeroConta = QStringLiteral("12345-6");
        o.conta.codigoCedente = QStringLiteral("777-1");
        o.conta.campoExtra = QStringLiteral("1234567");
        o.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        o.nomeEmpresa = QStringLiteral("Empresa");
        o.diretorio = pasta.path() + QStringLiteral("/remessa/");
        o.sequencialDigitado = QStringLiteral("7");
        o.valoresListados = valores;
        return o;
    }

    QStringList status()
    {
        return coluna(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB FROM RECEBIMENTO "
                                     "ORDER BY ID_RECEBIMENTO_RECB"));
    }

    QByteArrayList linhasDoArquivo()
    {
        const QStringList arquivos = QDir(pasta.path() + QStringLiteral("/remessa")).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1) << arquivos.join(QLatin1Char(' ')).toStdString();
        if (arquivos.isEmpty())
            return {};
        QFile f(pasta.path() + QStringLiteral("/remessa/") + arquivos.first());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray conteudo = f.readAll();
        EXPECT_TRUE(conteudo.endsWith("\r\n"));
        QByteArrayList linhas = conteudo.split('\n');
        EXPECT_TRUE(linhas.takeLast().isEmpty());
        for (QByteArray &linha : linhas) {
            EXPECT_TRUE(linha.endsWith('\r'));
            linha.chop(1);
        }
        return linhas;
    }

    static QByteArray campo(const QByteArray &linha, int posicao, int largura)
    {
        return linha.mid(posicao - 1, largura);
    }

    QTemporaryDir pasta;
    int idConta = 0;
    QList<int> ids;
    QStringList valores;
};

} // namespace

TEST_F(GeracaoRemessaTest, Cnab240DoBancoMarcaAsCobrancasComONumeroDaRemessa)
{
    prepararConta(QStringLiteral("240"), 3);
    const TResultadoRemessa r = TGeracaoRemessa(opcoes(), &usuario).gerar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.numero, 7);
    EXPECT_EQ(r.cobrancas, 3);
    EXPECT_EQ(status(), (QStringList{QStringLiteral("2/7"), QStringLiteral("2/7"), QStringLiteral("2/7")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM REMESSA WHERE NM_SEQUENCIAL_REM=7")), QStringLiteral("1"));
    EXPECT_EQ(auditoria().filter(QStringLiteral("Remessa gerada para cobrança: ")).size(), 3);

    const QByteArrayList linhas = linhasDoArquivo();
    // File header, batch header, segments P and Q per charge, batch trailer, file trailer.
    ASSERT_EQ(linhas.size(), 2 + 2 * 3 + 2);
    QByteArray tipos;
    for (const QByteArray &linha : linhas) {
        EXPECT_EQ(linha.size(), 240);
        tipos += campo(linha, 8, 1) + (campo(linha, 8, 1) == "3" ? campo(linha, 14, 1) : QByteArray());
    }
    EXPECT_EQ(tipos, "013P3Q3P3Q3P3Q59");
    for (int i = 0; i < 3; ++i) {
        const QByteArray p = linhas.at(2 + 2 * i);
        EXPECT_EQ(campo(p, 1, 3), "001");
        EXPECT_EQ(campo(p, 9, 5).toInt(), 2 * i + 1);
        EXPECT_EQ(campo(p, 16, 2), "01");
        // BB reads the number left-aligned in 38-57, blanks after it.
        EXPECT_EQ(campo(p, 38, 20), QByteArray("123456700000000") + QByteArray::number(41 + i) + "   ");
        EXPECT_EQ(campo(p, 86, 15).toLongLong(), 10000 * (i + 1) + 25);
        EXPECT_EQ(campo(p, 78, 8), "10042024");
        EXPECT_EQ(campo(linhas.at(3 + 2 * i), 34, 11), "JOSE ARAUJO");
    }
    EXPECT_EQ(campo(linhas.at(0), 158, 6), "000007");
    EXPECT_EQ(campo(linhas.at(0), 19, 14), "11222333000181");
    EXPECT_EQ(campo(linhas.at(8), 18, 6), "000008");  // records of the batch
    EXPECT_EQ(campo(linhas.at(9), 24, 6), "000010");  // records of the file
}

TEST_F(GeracaoRemessaTest, Cnab400ContaUmRegistroPorCobranca)
{
    prepararConta(QStringLiteral("400"), 2);
    const TResultadoRemessa r = TGeracaoRemessa(opcoes(), &usuario).gerar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QByteArrayList linhas = linhasDoArquivo();
    ASSERT_EQ(linhas.size(), 4);
    QByteArray tipos;
    for (const QByteArray &linha : linhas) {
        EXPECT_EQ(linha.size(), 400);
        tipos += linha.left(1);
    }
    // Agreement of 7: each 17-digit number whole in the bank's record "7", none alike.
    EXPECT_EQ(tipos, "0779");
    EXPECT_EQ(campo(linhas.at(1), 64, 17), "12345670000000041");
    EXPECT_EQ(campo(linhas.at(2), 64, 17), "12345670000000042");
    EXPECT_EQ(campo(linhas.at(2), 127, 13).toLongLong(), 20025);
    EXPECT_EQ(campo(linhas.at(2), 395, 6), "000003");
    EXPECT_EQ(campo(linhas.at(3), 395, 6), "000004");
    EXPECT_EQ(campo(linhas.at(0), 101, 7).toInt(), r.numero);
}

TEST_F(GeracaoRemessaTest, FalhaDoBancoNaoDeixaCobrancaMarcada)
{
    // Bank 745 has no remittance writer: the library refuses after every charge
    // was handed over and marked, and the marking goes back.
    prepararConta(QStringLiteral("400"), 2, QStringLiteral("'745'"));
    TKxXmlGravador gravador;
    kxxml::Instalacao instalacao(&gravador);
    TOpcoesRemessa o = opcoes();
    o.conta.banco = QStringLiteral("745");
    const TResultadoRemessa r = TGeracaoRemessa(o, &usuario).gerar();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_EQ(status(), (QStringList{QStringLiteral("1/0"), QStringLiteral("1/0")}));
    EXPECT_TRUE(auditoria().filter(QStringLiteral("Remessa gerada")).isEmpty());
    // The number stays taken; the session ended without output.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM REMESSA")), QStringLiteral("1"));
    EXPECT_TRUE(gravador.sequencia().endsWith(QStringLiteral("Adicionar,Visualizar,Fim")))
        << gravador.sequencia().toStdString();
    EXPECT_TRUE(QDir(pasta.path() + QStringLiteral("/remessa")).entryList(QDir::Files).isEmpty());
}

TEST_F(GeracaoRemessaTest, AgenciaSemDigitoFalhaAntesDaPrimeiraCobranca)
{
    prepararConta(QStringLiteral("240"), 1);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_AGENCIABANCO_CB='0123'"));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_AGENCIABANCO_CB='0123'"));
    TKxXmlGravador gravador;
    kxxml::Instalacao instalacao(&gravador);
    TOpcoesRemessa o = opcoes();
    o.conta.agencia = QStringLiteral("0123");
    const TResultadoRemessa r = TGeracaoRemessa(o, &usuario).gerar();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Agência"))) << r.erro.toStdString();
    EXPECT_TRUE(gravador.de(QStringLiteral("Adicionar")).isEmpty());
    EXPECT_EQ(status(), QStringList{QStringLiteral("1/0")});
}

TEST_F(GeracaoRemessaTest, ExportacaoGravaXmlENaoMarca)
{
    prepararConta(QStringLiteral("240"), 2);
    Clock::fix(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    const TResultadoRemessa r = TGeracaoRemessa(opcoes(), &usuario).exportar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(QFileInfo(r.arquivoXml).fileName(), QStringLiteral("e310007.xml"));
    QFile f(r.arquivoXml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("itens=\"2\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<var nome=\"nossonumero\">12345670000000041</var>")));
    EXPECT_EQ(status(), (QStringList{QStringLiteral("1/0"), QStringLiteral("1/0")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM REMESSA")), QStringLiteral("1"));
}

TEST_F(GeracaoRemessaTest, JurosPrecisamSerProRataNoCnab240)
{
    prepararConta(QStringLiteral("240"), 1);
    EXPECT_TRUE(TGeracaoRemessa(opcoes(), &usuario).jurosAceitos());
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=0"));
    EXPECT_FALSE(TGeracaoRemessa(opcoes(), &usuario).jurosAceitos());
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET NM_CNAB_CB=400"));
    EXPECT_TRUE(TGeracaoRemessa(opcoes(), &usuario).jurosAceitos());
}
