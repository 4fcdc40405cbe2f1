/*
 * Tests the charge module's text output: descriptions of rejection codes, names of placeholders in
 * a text, second-copy links and the late-payment statement. The fixtures build on each other:
 * TextosCobranca extends CobrancaFixture with a session, two customers and a temporary program
 * folder, and ExtratoInadimplencia adds rates, a statement layout and charges on top. Settings are
 * written through Principal::gravarIniGlobal into that folder, so they apply only after SetUp has
 * pointed Paths at it. The global session pointer is swapped in SetUp and put back in TearDown.
 */
#include "CobrancaClass.h"

#include "EmpresaClass.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "support/CobrancaFixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hashes the Latin-1 bytes and gives upper-case hex, the form the expected links are compared
// with.
QString md5(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

TEST(CobrancaTextos, RejectionReasonsByCode)
{
    struct Caso
    {
        int codigo;
        const char *texto;
    };
    // Code 0 empties the text, unlike an unknown code, which keeps it.
    const Caso casos[] = {
        {0, ""},
        {1, "01 - Identificação inválida"},
        {9, "09 - Data de vencimento inválida"},
        {45, "45 - Carteira"},
        {65, "65 - Título com ordem de não protestar - não pode ser encaminhado a cartorio"},
        {66, "66 - Título/carne rejeitado"},
        {80, "80 - Nosso número inválido"},
        {84, "84 - Título não localizado na existencia"},
        {99, "99 - Outros motivos"},
        // Unknown codes leave the caller's text.
        {67, "antes"},
        {79, "antes"},
        {85, "antes"},
        {98, "antes"},
        {100, "antes"},
        {-1, "antes"},
    };
    for (const Caso &c : casos) {
        // Seeding "antes" shows whether a code wrote nothing at all.
        QString texto = QStringLiteral("antes");
        TCobranca::descricaoMotivoRejeicao(c.codigo, texto);
        EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << c.codigo;
    }
}

TEST(CobrancaTextos, VariablesBetweenPairsOfPercentSigns)
{
    struct Caso
    {
        QString texto;
        QStringList nomes;
    };
    // A name is the text between one sign and the next, so "a%b%c%" yields "b" and leaves the last
    // sign unpaired, and "%%" yields one empty name.
    const Caso casos[] = {
        {QStringLiteral("Prezado %sacado%, devido: %pendencia% até %hoje%."), {"sacado", "pendencia", "hoje"}},
        // The last, unpaired sign is ignored.
        {QStringLiteral("Juros de %juros% ao mês e multa de 2%"), {"juros"}},
        {QStringLiteral("a%b%c%"), {"b"}},
        {QStringLiteral("%%"), {""}},
        {QStringLiteral("sem variáveis"), {}},
        {QString(), {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TCobranca::extrairVariaveis(c.texto), c.nomes) << c.texto.toStdString();
}

// A company with code type 2 and its security key in the session, a customer with
// an identifier and one without; settings in the program folder's "Zelvarino.ini".
class TextosCobranca : public CobrancaFixture
{
protected:
    // Paths must be set before any definir call, or the settings would go to the real program
    // folder.
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_TIPOCOD_EMP=2"));
        sessao.apelidos = QStringList{QStringLiteral("acme")};
        // This key is appended to the customer's login before hashing the offline password.
        sessao.chavesSeguranca = QStringList{QStringLiteral("4812345670")};
        info.inicializar(nullptr, &sessao, nullptr);
        anterior = globalInfo;
        globalInfo = &info;
        comIdentificador = sacado(QStringLiteral("Ana"));
        // Ana gets the identifier "C-77", which then serves as her web login.
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC='C-77' WHERE ID_SACADO_SAC=%1").arg(comIdentificador));
        semIdentificador = sacado(QStringLiteral("Bia"));
    }
    // Restores the previous global pointer and clears the program folder before the base teardown,
    // so later tests see neither this session nor these settings.
    void TearDown() override
    {
        globalInfo = anterior;
        Paths::setProgramDir(QString());
        CobrancaFixture::TearDown();
    }

    // A value written here stays in the ini file for the rest of the test, so later checks in the
    // same test see every earlier setting.
    void definir(const char *secao, const char *chave, const QString &valor)
    {
        Principal::gravarIniGlobal(QLatin1String(secao), QLatin1String(chave), true, valor);
    }

    // An idSacado of 0 picks the customer with the identifier. The key "9f86d081ab" and the
    // arguments "77" and "123" are fixed, so only the online flag, the customer and the settings
    // change the result.
    QString link(bool online, int idSacado = 0)
    {
        QString resultado = QStringLiteral("antes");
        TCobranca c;
        c.linkSegundaVia(QStringLiteral("9f86d081ab"), QString::number(idSacado ? idSacado : comIdentificador), resultado,
                         online, QStringLiteral("77"), QStringLiteral("123"));
        return resultado;
    }

    QTemporaryDir programa;
    TEmpresa sessao;
    TGlobalInfo info;
    TGlobalInfo *anterior = nullptr;
    int comIdentificador = 0, semIdentificador = 0;
};

TEST_F(TextosCobranca, SecondCopyOfAChargeCreatedOnline)
{
    // The key comes back upper-cased, md5b is the first six hex digits of the hash of "77"
    // followed by a fixed suffix, and id repeats "77".
    const QString consulta = QStringLiteral("?v=1&key=9F86D081AB&md5b=") + md5(QStringLiteral("77QTRWUE")).left(6)
                             + QStringLiteral("&id=77");
    EXPECT_EQ(link(true),
              QStringLiteral("https://www.telmarune.com.br/boletoonline/visualizar_boletob.php") + consulta);
    // The service's address is a setting; a closing "/" is not doubled.
    definir("servicoonline", "endereco", QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(link(true), QStringLiteral("http://127.0.0.1:8080/boletoonline/visualizar_boletob.php") + consulta);
    // The company's own page takes its place.
    definir("2viaseusite", "link", QStringLiteral("https://acme.com.br/2via"));
    EXPECT_EQ(link(true), QStringLiteral("https://acme.com.br/2via") + consulta);
}

TEST_F(TextosCobranca, SecondCopyOfOtherChargesWithTheCustomersWebLogin)
{
    // The password is the first six hex digits of the hash of login and key joined, here "C-77" +
    // "4812345670".
    const QString senha = md5(QStringLiteral("C-774812345670")).left(6);
    EXPECT_EQ(link(false), QStringLiteral("https://www.telmarune.com.br/boleto.php?c=acme&f=123&i=C-77&p=") + senha);
    // Without an identifier the customer's id is the login.
    const QString id = QString::number(semIdentificador);
    EXPECT_EQ(link(false, semIdentificador), QStringLiteral("https://www.telmarune.com.br/boleto.php?c=acme&f=123&i=")
                                                 + id + QStringLiteral("&p=") + md5(id + QStringLiteral("4812345670")).left(6));

    definir("servicoonline", "endereco", QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(link(false), QStringLiteral("http://127.0.0.1:8080/boleto.php?c=acme&f=123&i=C-77&p=") + senha);
    // The company's page keeps the four query keys.
    definir("2viaseusite", "link", QStringLiteral("https://acme.com.br/segunda-via/boleto.php"));
    EXPECT_EQ(link(false), QStringLiteral("https://acme.com.br/segunda-via/boleto.php?c=acme&f=123&i=C-77&p=") + senha);

    // A nickname with signs of a query string or a placeholder stays one value.
    sessao.apelidos = QStringList{QStringLiteral("A&B %senha%")};
    EXPECT_EQ(link(false),
              QStringLiteral("https://acme.com.br/segunda-via/boleto.php?c=A%26B%20%25senha%25&f=123&i=C-77&p=") + senha);
}

class ExtratoInadimplencia : public TextosCobranca
{
protected:
    void SetUp() override
    {
        TextosCobranca::SetUp();
        // The worked example of the late-payment amounts: 2 % fine, 1 % a month, fees 10 %.
        banco.exec(QStringLiteral("UPDATE EMPRESA SET VL_TXMULTA_EMP = 2, VL_TXJUROS_EMP = 1, FL_PRORATADIA_EMP = 0, "
                                  "NM_TXHONORARIO_EMP = 10, VL_TXDESCONTO_EMP = 0"));
        // Each row is eight placeholders joined by "!", the same separator the header uses between
        // its columns.
        definir("inadiplencia", "Reg",
                QStringLiteral("%ID_COBRANCA%!%vencimento%!%valor%!%multa%!%juros%!%atualizacao%!%honorarios%!"
                               "%Valor_Atualizado%"));
        // A margin of two spaces goes before each row.
        definir("inadiplencia", "ExtratoEspaco", QStringLiteral("2"));
        const int c = conta();
        // Dates are month/day/year. The 999.00 charge, whose third argument is 1, never appears in
        // any result, and Bia's 888.00 charge is outside Ana's statement.
        a = cobranca(comIdentificador, c, 0, QStringLiteral("01/10/2024"), QStringLiteral("100.00"));
        b = cobranca(comIdentificador, c, 3, QStringLiteral("02/14/2024"), QStringLiteral("1234.50"));
        futura = cobranca(comIdentificador, c, 0, QStringLiteral("03/20/2024"), QStringLiteral("10.00"));
        cobranca(comIdentificador, c, 1, QStringLiteral("01/10/2024"), QStringLiteral("999.00"));
        cobranca(semIdentificador, c, 0, QStringLiteral("01/10/2024"), QStringLiteral("888.00"));
    }

    QStringList extrato(int idSacado)
    {
        TCobranca c;
        return c.extratoInadimplencia(idSacado);
    }

    int a = 0, b = 0, futura = 0;
};

// The header ends with 80 dashes and no line break, because each row begins with its own CRLF.
const QString Cabecalho = QStringLiteral("CÓDIGO!  VENCIMENTO!    ORIGINAL!   MULTA!   JUROS!  ATUALIZ.!   HONOR!       TOTAL\r\n")
                          + QString(80, QLatin1Char('-'));

QString rodape(const char *total)
{
    // The label padded to 50 and the total right-aligned in 30 fill the same 80 columns as the
    // dashes.
    return QStringLiteral("\r\n") + QString(80, QLatin1Char('-')) + QStringLiteral("\r\n")
           + QStringLiteral("Total inadimplente").leftJustified(50) + QString::fromLatin1(total).rightJustified(30);
}

TEST_F(ExtratoInadimplencia, OverdueChargesWithTheirAmountsAndTotal)
{
    const QStringList r = extrato(comIdentificador);
    ASSERT_EQ(r.size(), 5);
    // Each row starts with CRLF, the two-space margin and the charge id right-aligned in six
    // places.
    auto linha = [](int id, const char *resto) {
        return QStringLiteral("\r\n  ") + QString::number(id).rightJustified(6) + QLatin1String(resto);
    };
    // 65 days late: two months of interest; 30 days: none. Fees on amount, fine and interest.
    const QString esperado = Cabecalho
                             + linha(a, "!    10/01/24!      100,00!    2,00!    2,00!      0,00!   10,40!      114,40")
                             + linha(b, "!    14/02/24!    1.234,50!   24,69!    0,00!      0,00!  125,92!    1.385,11")
                             + rodape("1.499,51");
    // For a: fine 2% of 100 = 2,00, interest 1% for two months = 2,00, fees 10% of 104,00 = 10,40,
    // total 114,40. For b: fine 24,69, fees 10% of 1.259,19 = 125,92, total 1.385,11. The sum is
    // 1.499,51.
    EXPECT_EQ(KxUteis::UnescapeTokens(Principal::valorDaLista(QStringLiteral("extrato"), r)), esperado);
    // Inside list values, "/" becomes "\", separators become {virgula} and thousand dots {ponto},
    // and the dates are day/month/year.
    EXPECT_EQ(r.at(0), QStringLiteral("vencimento=10\\01\\2024{virgula} 14\\02\\2024"));
    EXPECT_EQ(r.at(1), QStringLiteral("pendencia=1{ponto}499{virgula}51"));
    EXPECT_EQ(r.at(2), QStringLiteral("cobranca=%1{virgula} %2").arg(a).arg(b));
    EXPECT_EQ(r.at(3), QStringLiteral("extrato.total=1{ponto}499{virgula}51"));
    // The fifth entry holds the whole rendered statement, which the first check reads back through
    // valorDaLista and UnescapeTokens.
    EXPECT_TRUE(r.at(4).startsWith(QLatin1String("extrato=")));

    // "Pendentes" lists the charges not yet due as well.
    definir("inadiplencia", "Pendentes", QStringLiteral("Sim"));
    EXPECT_EQ(extrato(comIdentificador).at(2), QStringLiteral("cobranca=%1{virgula} %2{virgula} %3").arg(a).arg(b).arg(futura));
}

TEST_F(ExtratoInadimplencia, NothingOverdueAndBadMargin)
{
    // Carla has no charges at all.
    const int sem = sacado(QStringLiteral("Carla"));
    const QStringList r = extrato(sem);
    EXPECT_EQ(r.mid(0, 4), (QStringList{"vencimento=", "pendencia=0{virgula}00", "cobranca=", "extrato.total=0{virgula}00"}));
    // mid(8) drops the "extrato=" prefix, leaving only the header and a footer with 0,00.
    EXPECT_EQ(KxUteis::UnescapeTokens(r.at(4).mid(8)), Cabecalho + rodape("0,00"));

    // A margin never set is no margin.
    definir("inadiplencia", "ExtratoEspaco", QString());
    // With an empty margin, the id follows the CRLF directly.
    EXPECT_TRUE(KxUteis::UnescapeTokens(extrato(comIdentificador).at(4))
                    .contains(QStringLiteral("\r\n") + QString::number(a).rightJustified(6) + QLatin1Char('!')));
    definir("inadiplencia", "ExtratoEspaco", QStringLiteral("dois"));
    // A margin that is not a number throws ConversionError instead of falling back to no margin.
    EXPECT_THROW(extrato(comIdentificador), ConversionError);
}

} // namespace
