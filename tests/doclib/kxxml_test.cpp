#include "kxxml.h"

#include "CodigoBarras.h"
#include "KxXmlGravador.h"
#include "rkCobranca.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A slip of bank 001 with an agreement of 7 digits.
TKxBoleto boleto001(const QString &documento, const QString &valor = QStringLiteral("1.234,56"))
{
    TKxBoleto b;
    b.banco = QStringLiteral("001");
    b.numeroConta = QStringLiteral("12345");
    b.digitoConta = QStringLiteral("6");
    b.codigoCedente = QStringLiteral("777-1");
    b.agencia = QStringLiteral("0123");
    b.digitoAgencia = QStringLiteral("4");
    b.valor = valor;
    b.campoExtra = QStringLiteral("1234567");
    b.carteira = QStringLiteral("18");
    b.numeroDocumento = documento;
    b.vencimento = QStringLiteral("10/03/2025");
    b.dataProcessamento = QStringLiteral("01/03/2025");
    b.nomeSacado = QStringLiteral("José da Silva");
    b.cpfCnpjSacado = QStringLiteral("123.456.789-09");
    return b;
}

// The attributes of every <boleto> of the document.
QList<QXmlStreamAttributes> boletos(const QString &xml)
{
    QList<QXmlStreamAttributes> lista;
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == u"boleto")
            lista << leitor.attributes();
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    return lista;
}

QString attr(const QXmlStreamAttributes &atributos, const char *nome)
{
    return atributos.value(QLatin1String(nome)).toString();
}

class Biblioteca : public ::testing::Test
{
protected:
    TKxXmlPadrao biblioteca;
};

} // namespace

TEST_F(Biblioteca, NumeraOBoletoPelasRegrasDoBanco)
{
    biblioteca.Nova(19, 0, QString());
    const QString nossoNumero = biblioteca.AdicionarBoleto(boleto001(QStringLiteral("42")));
    EXPECT_EQ(nossoNumero, QStringLiteral("12345670000000042"));
    biblioteca.Adicionar();

    const auto lista = boletos(biblioteca.ObterXML());
    ASSERT_EQ(lista.size(), 1);
    const QXmlStreamAttributes &b = lista.first();
    const QByteArray codigo = attr(b, "codigobarras").toLatin1();
    // bank, currency, general digit, factor of 10/03/2025 (1016), 123456 cents, free field.
    EXPECT_EQ(codigo.size(), 44);
    EXPECT_TRUE(CodigoBarras::Valido(codigo));
    EXPECT_EQ(codigo.left(4), "0019");
    EXPECT_EQ(codigo.mid(5, 14), "10160000123456");
    EXPECT_EQ(codigo.mid(19), "000000123456700000000421" "8");
    // General digit 3, field digits 9, 4 and 4, worked out by hand.
    EXPECT_EQ(codigo, "00193101600001234560000001234567000000004218");
    EXPECT_EQ(attr(b, "linhadigitavel"),
              QStringLiteral("00190.00009 01234.567004 00000.042184 3 10160000123456"));
    EXPECT_EQ(attr(b, "nossonumero"), nossoNumero);
    EXPECT_EQ(attr(b, "digitonossonumero").size(), 1);
    EXPECT_EQ(attr(b, "agenciacodigo"), QStringLiteral("0123-4/777-1"));
    EXPECT_EQ(attr(b, "nomebanco"), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(attr(b, "valor"), QStringLiteral("1234.56"));
    EXPECT_EQ(attr(b, "vencimento"), QStringLiteral("10/03/2025"));
}

TEST_F(Biblioteca, SeuNumeroDaFaixaNumeraNoLugarDoDocumento)
{
    TKxBoleto b = boleto001(QStringLiteral("42"));
    b.seuNumero = QStringLiteral("1000");
    EXPECT_EQ(biblioteca.AdicionarBoleto(b), QStringLiteral("12345670000001000"));
}

TEST_F(Biblioteca, BancoSemRegrasRecusaComAMensagemDoRegistro)
{
    biblioteca.Nova(19, 0, QString());
    TKxBoleto b = boleto001(QStringLiteral("1"));
    b.banco = QStringLiteral("998");
    try {
        biblioteca.AdicionarBoleto(b);
        FAIL() << "no error";
    } catch (const rkCobranca::Erro &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Os boletos para o banco 998 não estão disponíveis"));
    }
    biblioteca.Adicionar();
    EXPECT_TRUE(boletos(biblioteca.ObterXML()).isEmpty());

    // A due date that is not a date is refused too.
    b = boleto001(QStringLiteral("1"));
    b.vencimento = QStringLiteral("31/02/2025");
    EXPECT_THROW(biblioteca.AdicionarBoleto(b), KxError);
}

TEST_F(Biblioteca, DocumentoEmXmlEstavel)
{
    biblioteca.Nova(4, 1, QStringLiteral("/p/logo.png"));
    biblioteca.SetGlobalVar(QStringLiteral("SOFTWARE"), QStringLiteral("ReDararorara"));
    biblioteca.SetPngVar(QStringLiteral("anuncio"), QStringLiteral("/p/a.png"));
    biblioteca.SetGlobalVar(QStringLiteral("texto"), QStringLiteral("a < b & \"c\""));
    biblioteca.SetGlobalVar(QStringLiteral("SOFTWARE"), QStringLiteral("outro"));
    biblioteca.SetVar(QStringLiteral("sacado"), QStringLiteral("Ana"));
    biblioteca.Adicionar();
    biblioteca.SetVar(QStringLiteral("sacado"), QStringLiteral("Beto"));
    biblioteca.SetVar(QStringLiteral("codigo"), QStringLiteral("7"));
    biblioteca.Adicionar();
    // Variables set after the last Adicionar belong to no item yet.
    biblioteca.SetVar(QStringLiteral("sacado"), QStringLiteral("Caio"));

    const QString esperado = QStringLiteral(
        "<?xml version=\"1.0\"?>\n"
        "<documento tipo=\"4\" opcao=\"1\" logo=\"/p/logo.png\" itens=\"2\">\n"
        " <globais>\n"
        "  <var nome=\"SOFTWARE\">outro</var>\n"
        "  <var nome=\"texto\">a &lt; b &amp; &quot;c&quot;</var>\n"
        "  <imagem nome=\"anuncio\" arquivo=\"/p/a.png\"/>\n"
        " </globais>\n"
        " <itens>\n"
        "  <item numero=\"1\">\n"
        "   <var nome=\"sacado\">Ana</var>\n"
        "  </item>\n"
        "  <item numero=\"2\">\n"
        "   <var nome=\"sacado\">Beto</var>\n"
        "   <var nome=\"codigo\">7</var>\n"
        "  </item>\n"
        " </itens>\n"
        "</documento>\n");
    EXPECT_EQ(biblioteca.ObterXML().toStdString(), esperado.toStdString());
    EXPECT_EQ(biblioteca.ObterXML().toStdString(), esperado.toStdString());
}

TEST_F(Biblioteca, SessaoTerminaENovaDescartaAAberta)
{
    EXPECT_TRUE(biblioteca.ObterXML().isEmpty());
    // Outside a document nothing breaks and numbering still answers.
    biblioteca.SetVar(QStringLiteral("a"), QStringLiteral("b"));
    biblioteca.Adicionar();
    biblioteca.Fim();
    EXPECT_EQ(biblioteca.AdicionarBoleto(boleto001(QStringLiteral("5"))),
              QStringLiteral("12345670000000005"));

    biblioteca.Nova(19, 0, QString());
    biblioteca.AdicionarBoleto(boleto001(QStringLiteral("1")));
    biblioteca.Adicionar();
    // A session that is never ended is dropped by the next Nova.
    biblioteca.Nova(3, 2, QString());
    EXPECT_EQ(biblioteca.documento()->itens.size(), 0);
    EXPECT_EQ(biblioteca.documento()->tipo, 3);
    EXPECT_TRUE(boletos(biblioteca.ObterXML()).isEmpty());

    biblioteca.Visualizar();
    EXPECT_EQ(biblioteca.documento(), nullptr);
    EXPECT_TRUE(biblioteca.ObterXML().isEmpty());
}

TEST_F(Biblioteca, ConselhoDeHomologacao)
{
    const QString vazio;
    EXPECT_EQ(biblioteca.HintParaHomologacao("001", "1", "2", "3", "4", "5", "1234567", "18"), vazio);
    EXPECT_EQ(biblioteca.HintParaHomologacao("001", "1", "2", "3", "4", "5", "12", "18"),
              QStringLiteral("Campo extra deve conter o convênio e o convênio tem 6, 7 ou 8 caracteres. "
                             "Para 8 caracteres informe Código da Empresa"));
    EXPECT_EQ(biblioteca.HintParaHomologacao("998", "1", "2", "3", "4", "5", "12", "18"),
              QStringLiteral("O banco 998 não está disponível"));
}

TEST_F(Biblioteca, NumerosDaLinhaDeRetorno)
{
    QByteArray linha(240, ' ');
    linha.replace(13, 1, "T");
    linha.replace(37, 17, "12345670000000042");
    linha.replace(105, 10, "42        ");
    // Bank 001 reads a 240-column T segment at 38-57 (and the seu número by default).
    EXPECT_EQ(biblioteca.getNossoNumeroFromCnab(linha, "001", "", false, false, 0),
              QStringLiteral("12345670000000042"));
    EXPECT_EQ(biblioteca.getSeuNumeroFromCnab(linha, "001", "", false, false, 0),
              QStringLiteral("42"));
    // A bank without rules is read by the default reader (T segment, positions 38-57
    // and 106-130).
    EXPECT_EQ(biblioteca.getNossoNumeroFromCnab(linha, "998", "", false, false, 0),
              QStringLiteral("12345670000000042"));
    EXPECT_EQ(biblioteca.getSeuNumeroFromCnab(linha, "998", "", false, false, 0),
              QStringLiteral("42"));
    // 400 columns by the default reader: positions 63-74 and 117-126.
    QByteArray linha400(400, ' ');
    linha400.replace(62, 12, "000000000123");
    linha400.replace(116, 10, "SEU0000001");
    EXPECT_EQ(biblioteca.getNossoNumeroFromCnab(linha400, "998", "", true, false, 0),
              QStringLiteral("000000000123"));
    EXPECT_EQ(biblioteca.getSeuNumeroFromCnab(linha400, "998", "", true, false, 0),
              QStringLiteral("SEU0000001"));
    // A short or empty line gives empty numbers, never an error.
    EXPECT_TRUE(biblioteca.getNossoNumeroFromCnab("1", "001", "", false, false, 0).isEmpty());
    EXPECT_TRUE(biblioteca.getNossoNumeroFromCnab("", "998", "", true, false, 0).isEmpty());
}

TEST(KxXmlGravador, GuardaCadaChamadaEmOrdemPelasFuncoesDaBiblioteca)
{
    TKxXmlGravador gravador;
    {
        kxxml::Instalacao instalacao(&gravador);
        kxxml::Nova(19, 0, QString());
        kxxml::SetGlobalVar(QStringLiteral("numeroboletos"), QStringLiteral("2"));
        kxxml::SetVar(QStringLiteral("codigo"), QStringLiteral("1"));
        EXPECT_EQ(kxxml::AdicionarBoleto(boleto001(QStringLiteral("1"))),
                  QStringLiteral("12345670000000001"));
        kxxml::Adicionar();
        gravador.nossosNumeros << QStringLiteral("12345678-9");
        EXPECT_EQ(kxxml::AdicionarBoleto(boleto001(QStringLiteral("2"))), QStringLiteral("12345678-9"));
        kxxml::Adicionar();
        EXPECT_EQ(boletos(kxxml::ObterXML()).size(), 1);
        kxxml::Visualizar();
    }
    EXPECT_EQ(gravador.sequencia(), QStringLiteral("Nova,SetGlobalVar,SetVar,AdicionarBoleto,"
                                                   "Adicionar,AdicionarBoleto,Adicionar,ObterXML,"
                                                   "Visualizar"));
    const auto slips = gravador.de(QStringLiteral("AdicionarBoleto"));
    ASSERT_EQ(slips.size(), 2);
    EXPECT_EQ(slips[0].argumentos.size(), 20);
    EXPECT_EQ(slips[0].argumentos, boleto001(QStringLiteral("1")).textos());
    EXPECT_EQ(TKxBoleto::deTextos(slips[1].argumentos).numeroDocumento, QStringLiteral("2"));
    EXPECT_EQ(slips[1].resposta, QStringLiteral("12345678-9"));
    EXPECT_EQ(gravador.chamadas.first().argumentos, QStringList({"19", "0", ""}));

    // Uninstalled: the functions reach our own library again, not the recorder.
    kxxml::Fim();
    EXPECT_EQ(gravador.chamadas.size(), 9);
}

namespace {

// A remittance of bank 001 with the variables the remittance dialog sets.
void remessa001(TKxXmlPadrao &biblioteca, const QString &pasta, const QString &cnab, int itens,
                const QList<std::pair<const char *, const char *>> &outras = {})
{
    biblioteca.Nova(TKxXmlPadrao::TipoRemessa, 1, QString());
    biblioteca.SetGlobalVar(QStringLiteral("diretorio"), pasta);
    biblioteca.SetGlobalVar(QStringLiteral("sequencial"), QStringLiteral("12"));
    for (int i = 1; i <= itens; ++i) {
        for (const auto &[nome, valor] : std::initializer_list<std::pair<const char *, QString>>{
                 {"nbanco", QStringLiteral("001")}, {"remessa", cnab}, {"agencia", QStringLiteral("0123")},
                 {"digitoagencia", QStringLiteral("4")}, {"contacorrente", QStringLiteral("123456")},
                 {"cedente", QStringLiteral("Empresa")}, {"cnpj", QStringLiteral("11222333000181")},
                 {"cnpj.tipo", QStringLiteral("2")}, {"conta.semdigito", QStringLiteral("777")},
                 {"digitoconta", QStringLiteral("1")}, {"codmovremessa", QStringLiteral("01")},
                 {"nossonumero", QStringLiteral("1234567000000004%1").arg(i)},
                 {"numerodocumento", QString::number(i)}, {"carteira", QStringLiteral("18")},
                 {"vencimento", QStringLiteral("10/04/2024")}, {"geracao", QStringLiteral("15/03/2024")},
                 {"valor", QStringLiteral("1.234,5%1").arg(i)}, {"sacado", QStringLiteral("José")},
                 {"sacado.cnpj", QStringLiteral("123.456.789-09")}, {"sacado.cnpj.tipo", QStringLiteral("1")}})
            biblioteca.SetVar(QLatin1String(nome), valor);
        for (const auto &[nome, valor] : outras)
            biblioteca.SetVar(QLatin1String(nome), QLatin1String(valor));
        biblioteca.Adicionar();
    }
}

} // namespace

TEST_F(Biblioteca, RemessaSaiPeloEscritorDoBanco)
{
    QTemporaryDir pasta;
    remessa001(biblioteca, pasta.path() + QStringLiteral("/sub"), QStringLiteral("400"), 2);
    biblioteca.Visualizar();
    EXPECT_EQ(biblioteca.documento(), nullptr);
    const QString arquivo = biblioteca.ultimoArquivo();
    EXPECT_TRUE(arquivo.startsWith(pasta.path() + QStringLiteral("/sub/CB"))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("000012.REM")));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArrayList linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // four records and the end after the last CR LF
    EXPECT_EQ(linhas.at(1).size(), 401);
    // The 17-digit number of an agreement of 7 goes whole into the bank's record "7".
    EXPECT_EQ(linhas.at(1).left(1), "7");
    EXPECT_EQ(linhas.at(1).mid(63, 17), "12345670000000041");
    EXPECT_EQ(linhas.at(2).mid(63, 17), "12345670000000042");
    EXPECT_EQ(linhas.at(2).mid(126, 13), "0000000123452");
    EXPECT_EQ(linhas.at(3).left(1), "9");
}

TEST_F(Biblioteca, RemessaRecusadaNaoDeixaArquivo)
{
    QTemporaryDir pasta;
    remessa001(biblioteca, pasta.path(), QStringLiteral("240"), 1);
    biblioteca.SetVar(QStringLiteral("nbanco"), QStringLiteral("745")); // a title of another bank
    biblioteca.SetVar(QStringLiteral("nossonumero"), QStringLiteral("1"));
    biblioteca.Adicionar();
    EXPECT_THROW(biblioteca.Visualizar(), rkCobranca::Erro);
    EXPECT_NE(biblioteca.documento(), nullptr); // left for the caller's Fim
    biblioteca.Fim();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());

    // A remittance without any charge is refused too.
    biblioteca.Nova(TKxXmlPadrao::TipoRemessa, 1, QString());
    biblioteca.SetGlobalVar(QStringLiteral("diretorio"), pasta.path());
    EXPECT_THROW(biblioteca.Visualizar(), rkCobranca::Erro);
}

// An amount in any form but the Brazilian one is refused with the field's name: the
// slip's "10.50" would otherwise be 1.050,00, a remittance's "1.05" 105,00.
TEST_F(Biblioteca, ValorForaDaFormaBrasileiraRecusado)
{
    biblioteca.Nova(19, 0, QString());
    for (const char *valor : {"10.50", "1.05"}) {
        try {
            biblioteca.AdicionarBoleto(boleto001(QStringLiteral("1"), QLatin1String(valor)));
            ADD_FAILURE() << valor << " was read as money";
        } catch (const KxError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("campo \"valor\""))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(biblioteca.AdicionarBoleto(boleto001(QStringLiteral("1"), QStringLiteral("10,50"))),
              QStringLiteral("12345670000000001"));
    biblioteca.Fim();

    QTemporaryDir pasta;
    remessa001(biblioteca, pasta.path(), QStringLiteral("400"), 1, {{"valor", "10.50"}});
    try {
        biblioteca.Visualizar();
        ADD_FAILURE() << "the remittance read 10.50 as money";
    } catch (const KxError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("campo \"valor\""))) << e.message().toStdString();
    }
    biblioteca.Fim();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// The bank's field of one day's interest: "juros.dia" when the document has it, else
// the monthly "juros" over 30 (or "juros" itself when "tipojuros" says per day).
TEST_F(Biblioteca, RemessaLevaOsJurosDeUmDia)
{
    const struct { const char *nome; QList<std::pair<const char *, const char *>> variaveis; const char *dia; } casos[] = {
        {"per day given", {{"juros", "1,50"}, {"tipojuros", "51"}, {"juros.dia", "0,05"}}, "0000000000005"},
        {"monthly only", {{"juros", "3,00"}, {"tipojuros", "51"}}, "0000000000010"},
        {"pro rata", {{"juros", "0,05"}, {"tipojuros", "50"}}, "0000000000005"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        remessa001(biblioteca, pasta.path(), QStringLiteral("400"), 1, c.variaveis);
        biblioteca.Visualizar();
        QFile f(biblioteca.ultimoArquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArrayList linhas = f.readAll().split('\n');
        ASSERT_GE(linhas.size(), 3);
        // BB's record "7": "juros de um dia" at 161-173.
        EXPECT_EQ(linhas.at(1).mid(160, 13), c.dia);
    }
}
