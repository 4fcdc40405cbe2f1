/*
 * Checks the main window's helpers through their public calls: a shared progress counter that
 * turns a count against a total into a rounded percent and passes only changed figures to a
 * drawing callback, a ten-digit security code, small text and number conversions, reading a text
 * file with its line endings made CRLF, the painted progress bar, and opening an address or a
 * local file through the desktop services. The progress tests share a fixture that zeroes the
 * single shared counter before each test and detaches its callback after it.
 */
#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QSet>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what the main window would draw, and leaves the shared progress as found.
class ProgressoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A count sent with no total changes nothing, so a total is set first to let the zero
        // count take effect. It is then cleared, leaving no count and no total whatever an earlier
        // test left.
        Principal::progresso().definirTotal(1);
        Principal::atualizarProgresso(0);
        Principal::progresso().definirTotal(0);
        // The callback captures the fixture, so TearDown must detach it before the fixture is
        // destroyed.
        Principal::progresso().definirDesenho([this](int p) { desenhos.append(p); });
    }
    void TearDown() override
    {
        Principal::progresso().definirDesenho({});
        Principal::progresso().definirTotal(0);
    }

    void contar(qint64 contagem)
    {
        Principal::atualizarProgresso(contagem);
        Principal::desenharProgresso();
    }

    QList<int> desenhos;
};

} // namespace

TEST_F(ProgressoTest, PercentagesOfTheTotal)
{
    Principal::Progresso &p = Principal::progresso();

    // no total yet: counting changes nothing
    Principal::atualizarProgresso(5);
    EXPECT_EQ(p.percentual(), 0);

    p.definirTotal(3);
    for (int n : {1, 2, 3})
        contar(n);
    EXPECT_EQ(desenhos, (QList<int>{33, 67, 100}));

    // halves go to the even neighbour
    const struct { qint64 total, contagem; int percentual; } casos[] = {
        {8, 1, 12}, {8, 3, 38}, {8, 5, 62}, {200, 1, 0}, {200, 3, 2}, {40, 1, 2},
        {3, 4, 133}, {50'000'000, 49'999'999, 100}, {50'000'000, 16384, 0},
        {5'000'000'000LL, 2'500'000'000LL, 50},
    };
    // 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38, and 1 of 200 is 0.5 and
    // gives 0. 4 of 3 gives 133, as a count past the total is not capped. A total of five billion,
    // past 32 bits, still gives 50 for half of it.
    for (const auto &c : casos) {
        p.definirTotal(c.total);
        Principal::atualizarProgresso(c.contagem);
        EXPECT_EQ(p.percentual(), c.percentual) << c.total << " " << c.contagem;
    }
}

TEST_F(ProgressoTest, DrawsOnlyChangesAndResetFlipsTheToggle)
{
    Principal::Progresso &p = Principal::progresso();
    p.definirTotal(1000);

    // a new drawing gets the first figure even when it is 0
    Principal::desenharProgresso();
    // Out of 1000 these counts give 0, 0, 1, 1, 2 and 2, so after the 0 drawn by the call above
    // only the moves to 1 and to 2 are drawn.
    for (int n : {1, 4, 10, 14, 20, 20})
        contar(n);
    EXPECT_EQ(desenhos, (QList<int>{0, 1, 2}));

    const bool antes = p.alternancia();
    contar(0);
    EXPECT_EQ(p.percentual(), 0);
    EXPECT_NE(p.alternancia(), antes);
    // A negative count is a reset too and flips the toggle back. The figure stays 0, so no second
    // 0 is drawn.
    contar(-3);
    EXPECT_EQ(p.alternancia(), antes);
    EXPECT_EQ(desenhos, (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(p.ultimoDesenhado(), 0);

    // without a total a reset neither flips nor moves anything
    p.definirTotal(0);
    contar(0);
    EXPECT_EQ(p.alternancia(), antes);
}

TEST(Principal, GerarCodigoSegurancaDigits)
{
    QSet<QString> codigos;
    QList<QSet<QChar>> vistos(10);
    for (int i = 0; i < 20000; ++i) {
        const QString codigo = Principal::gerarCodigoSeguranca();
        ASSERT_EQ(codigo.size(), 10) << codigo.toStdString();
        for (int k = 0; k < 10; ++k)
            vistos[k].insert(codigo.at(k));
        // There are 8 × 9^9 possible codes, about 3.1 billion. Twenty thousand draws then expect
        // about 20000² / (2 × 3.1 billion) ≈ 0.06 repeats, so more than ten would point to a
        // skewed draw.
        codigos.insert(codigo);
    }
    // the first digit runs 1 to 8, the others 0 to 8: never a 9, never a leading 0
    EXPECT_EQ(vistos[0], (QSet<QChar>{u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'}));
    const QSet<QChar> demais{u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'};
    for (int k = 1; k < 10; ++k)
        EXPECT_EQ(vistos[k], demais) << "posição " << k;
    // 8 * 9^9 codes: twenty thousand draws hardly ever repeat
    EXPECT_GT(codigos.size(), 19990);
}

TEST(Principal, SmallTextRoutines)
{
    EXPECT_EQ(Principal::cnpjParaNomeArquivo(QStringLiteral("11.222.333/0001-81")),
              QStringLiteral("11222333000181"));
    EXPECT_EQ(Principal::cnpjParaNomeArquivo(QStringLiteral("a\\b,c d")), QStringLiteral("abc d"));

    const QStringList lista{QStringLiteral("ERRO=0"), QStringLiteral("msg=a=b"),
                            QStringLiteral("vazio="), QStringLiteral("erro=2")};
    // The key matches without regard to case and the first match wins, so "Erro" finds "ERRO=0"
    // before "erro=2". The value is everything after the first "=", and an empty value or an
    // absent key gives a null string.
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("ERRO"), lista), QStringLiteral("0"));
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("Erro"), lista), QStringLiteral("0"));
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("msg"), lista), QStringLiteral("a=b"));
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("vazio"), lista), QString());
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("outro"), lista), QString());

    const struct { const char *valor, *decimal; } valores[] = {
        {"1.234,50", "1234.50"}, {"(10,00)", "-10.00"}, {"-1.234.567,891", "-1234567.89"},
        {"0", "0.00"}, {"0,005", "0.00"}, {"0,015", "0.02"},
    };
    // Amounts with "." for thousands and "," for decimals come back with a point and two decimals.
    // Parentheses make them negative, and 0,005 gives 0.00 while 0,015 gives 0.02.
    for (const auto &v : valores)
        EXPECT_EQ(Principal::valorParaDecimal(KxUteis::ToCurrency(QString::fromUtf8(v.valor))),
                  QLatin1String(v.decimal)) << v.valor;

    EXPECT_EQ(Principal::ultimoDiaDoMes(QStringLiteral("02/2012")), QStringLiteral("29/02/12"));
    EXPECT_EQ(Principal::ultimoDiaDoMes(QStringLiteral("12/2011")), QStringLiteral("31/12/11"));

    EXPECT_TRUE(Principal::verificarPermissao(39));
    EXPECT_TRUE(Principal::verificarPermissao(0));
}

TEST(Principal, LerArquivoTexto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nome = dir.filePath(QStringLiteral("header.txt"));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A CRLF, a lone LF, a lone CR and an unbroken last line all come back as CRLF, with the last
    // line gaining one.
    f.write("linha 1\r\ncora\xe7\xe3o\nfim\rsem quebra");
    f.close();

    bool ok = false;
    EXPECT_EQ(Principal::lerArquivoTexto(nome, &ok),
              QStringLiteral("linha 1\r\ncoração\r\nfim\r\nsem quebra\r\n"));
    EXPECT_TRUE(ok);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("a\r\n\r\n");
    f.close();
    EXPECT_EQ(Principal::lerArquivoTexto(nome), QStringLiteral("a\r\n\r\n"));

    EXPECT_EQ(Principal::lerArquivoTexto(dir.filePath(QStringLiteral("falta.txt")), &ok),
              QString());
    EXPECT_FALSE(ok);
}

TEST(Principal, ImagemProgresso)
{
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    const QColor verde(183, 236, 187);
    const QSize tamanho(102, 20); // 100 pixels inside the frame: one per percent

    // At 0 percent nothing is painted, not even the frame: the corners and the middle all show the
    // button face.
    const QImage zero = Principal::imagemProgresso(0, tamanho);
    ASSERT_EQ(zero.size(), tamanho);
    for (const QPoint p : {QPoint(0, 0), QPoint(51, 10), QPoint(101, 19)})
        EXPECT_EQ(zero.pixelColor(p), face);

    const struct { int percentual, verdeAte; } casos[] = {{1, 1}, {50, 50}, {100, 100}, {133, 100}};
    for (const auto &c : casos) {
        const QImage imagem = Principal::imagemProgresso(c.percentual, tamanho);
        ASSERT_EQ(imagem.size(), tamanho);
        // the black frame round the bar
        for (const QPoint p : {QPoint(0, 0), QPoint(101, 0), QPoint(0, 19), QPoint(101, 19)})
            EXPECT_EQ(imagem.pixelColor(p), QColor(Qt::black)) << c.percentual;
        // green from the left edge up to the share, button face after it (top row, above the figure)
        EXPECT_EQ(imagem.pixelColor(1, 1), verde) << c.percentual;
        // Column 1 is the first inside the one-pixel frame, so 50 percent is green up to x = 50
        // and x = 51 shows the face.
        EXPECT_EQ(imagem.pixelColor(c.verdeAte, 1), verde) << c.percentual;
        if (c.verdeAte < 100)
            EXPECT_EQ(imagem.pixelColor(c.verdeAte + 1, 1), face) << c.percentual;

        // the figure in black about the middle
        int pretos = 0;
        for (int x = 20; x < 82; ++x)
            for (int y = 2; y < 18; ++y)
                pretos += imagem.pixelColor(x, y).lightness() < 80;
        EXPECT_GT(pretos, 10) << c.percentual;
    }
}

namespace {
// Stands in for the browser and the file viewer the desktop would start.
class Receptor : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    // The desktop services call a handler by its slot's name, so abrir must stay a slot. That
    // needs Q_OBJECT and the moc file included at the end.
    void abrir(const QUrl &url) { abertos.append(url); }
};
} // namespace

TEST(Principal, AbrirEndereco)
{
    Receptor receptor;
    for (const char *esquema : {"https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(esquema), &receptor, "abrir");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("carta de cobrança.pdf"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    Principal::abrirEndereco(QStringLiteral("https://www.exemplo.com.br/lojavirtual.php"));
    Principal::abrirEndereco(arquivo);
    for (const char *esquema : {"https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(esquema));

    // a blank in the path does not split it
    EXPECT_EQ(receptor.abertos,
              (QList<QUrl>{QUrl(QStringLiteral("https://www.exemplo.com.br/lojavirtual.php")),
                           QUrl::fromLocalFile(arquivo)}));
}

#include "PrincipalUteis_test.moc"
