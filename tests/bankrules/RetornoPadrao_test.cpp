#include "RetornoPadrao.h"

#include "Win1252.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Campos = std::initializer_list<std::pair<int, QByteArray>>;

// A line of blanks with each field written at its 1-based position.
QByteArray linha(int tamanho, Campos campos = {})
{
    QByteArray l(tamanho, ' ');
    for (const auto &[posicao, valor] : campos)
        l.replace(posicao - 1, valor.size(), valor);
    return l.left(tamanho);
}

QByteArrayList esperado(std::initializer_list<const char *> linhasUtf8)
{
    QByteArrayList r;
    for (const char *l : linhasUtf8)
        r << Win1252::fromUnicode(QString::fromUtf8(l));
    return r;
}

QByteArrayList ler(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    return RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, "ignorada", detalhe).linhas();
}

} // namespace

TEST(ReturnValues, NamesKeepTheirFirstPlace)
{
    TrkValores v;
    v.definir("a", "1");
    v.definir("b", "2");
    v.definir("A", "3");
    v.definir("c", "");
    EXPECT_EQ(v.linhas(), QByteArrayList({"a=3", "b=2"}));
    v.definir("a", "");
    v.definir("d", "x\r\nvalorpago=9\x01");
    EXPECT_EQ(v.linhas(), QByteArrayList({"b=2", "d=x  valorpago=9 "}));
    EXPECT_EQ(v.texto(), "b=2\r\nd=x  valorpago=9 \r\n");
    EXPECT_EQ(v.valor("B"), "2");
    EXPECT_TRUE(TrkValores().texto().isEmpty());
}

TEST(ReturnDates, Table)
{
    const struct
    {
        const char *linha;
        int posicao, tipo, modo;
        bool anoPrimeiro;
        const char *data;
    } casos[] = {
        {"010170", 1, 4, 0, false, "01/01/1970"},
        {"311269", 1, 4, 0, false, "31/12/2069"},
        {"010170", 1, 6, 0, false, "01/01/2070"},
        {"xx15032024", 3, 8, 0, false, "15/03/2024"},
        {"00000000", 1, 8, 0, false, ""},
        {"00032024", 1, 8, 0, false, ""},
        {" 5032024", 1, 8, 0, false, ""},
        {"290223", 1, 4, 0, false, ""},
        {"290224", 1, 4, 0, false, "29/02/2024"},
        {"320124", 1, 4, 0, false, ""},
        {"010024", 1, 4, 0, false, ""},
        {"0101", 1, 4, 0, false, "01/01/2000"},
        {"01", 1, 4, 0, false, ""},
        {"010170", 7, 4, 0, false, ""},
        {"010170", 1, 5, 0, false, "30/12/1899"},
        {"15032024", 1, 8, 1, false, "15/03/2024"},
        {"15031999", 1, 8, 1, false, "15/03/2099"},
        {"15037099", 1, 8, 1, false, "15/03/1999"},
        {"00000000", 1, 8, 1, false, ""},
        {"15032024", 1, 8, 2, false, "30/12/1899"},
        {"240315", 1, 6, 0, true, "15/03/2024"},
        {"240399", 1, 6, 0, true, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RetornoPadrao::LerDataRetornoPadrao(c.linha, c.posicao, c.tipo, c.modo,
                                                      c.anoPrimeiro),
                  QByteArray(c.data))
            << c.linha << " at " << c.posicao << " kind " << c.tipo << " mode " << c.modo;
}

TEST(ReturnAmounts, CentsBecomeMoneyText)
{
    const struct { const char *campo; const char *valor; } casos[] = {
        {"0000000012345", "123,45"}, {"             ", "0,00"}, {"", "0,00"},
        {"1234567890123", "12.345.678.901,23"}, {"9999999999999", "99.999.999.999,99"},
        {"00000000000-5", "-0,05"}, {"12A45", "12,45"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RetornoPadrao::ValorEmReais(c.campo), QByteArray(c.valor)) << c.campo;
}

TEST(ReturnReasons, Table)
{
    const struct { int codigo; const char *texto; } casos[] = {
        {0, ""}, {-1, ""}, {1, "01-Identificação inválida"}, {21, "21-Carteira inválida"},
        {45, "45-Carteira"}, {66, "66-Título/carne rejeitado"}, {67, ""}, {70, ""}, {79, ""},
        {80, "80-Nosso número inválido"}, {84, "84-Título não localizado na existencia"},
        {85, ""}, {98, ""}, {99, "99-Outros motivos"}, {100, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Win1252::toUnicode(RetornoPadrao::MotivoRejeicaoPadrao(c.codigo)),
                  QString::fromUtf8(c.texto))
            << c.codigo;
}

TEST(ReturnLine, LayoutFollowsTheHeaderLength)
{
    const QByteArray detalhe = linha(400, {{109, "02"}});
    EXPECT_TRUE(ler(linha(399), detalhe).isEmpty());
    EXPECT_TRUE(ler(linha(0), detalhe).isEmpty());
    EXPECT_TRUE(ler(linha(401), detalhe).isEmpty());
    EXPECT_FALSE(ler(linha(400), detalhe).isEmpty());
}

TEST(ReturnLine, Columns400)
{
    const QByteArray cabecalho = linha(400, {{32, "000123456"}});
    const QByteArray rejeicao = linha(400, {
        {18, "1234"}, {23, "00012345"}, {63, "000000012345"}, {81, "21"}, {109, "03"},
        {111, "150324"}, {117, "SEU123"}, {153, "0000000012345"}, {176, "1803240000150"},
        {254, "0000000012000"},
    });
    EXPECT_EQ(ler(cabecalho, rejeicao), esperado({
        "contacorrente=000123456",
        "nossonumero=000000012345",
        "motivoocorrencia=21",
        "codmovremessa=03",
        "dtliquidacao=15/03/2024",
        "seunumero=SEU123    ",
        "valoremitido=123,45",
        "dtcredito=18/03/2024",
        // The fee field starts on the credit date.
        "taxa=18.032.400.001,50",
        "testado=0",
        "valorpago=120,00",
        "valorcorrecao=18.032.400.001,50",
        "agencia=1234",
        "contacorrentecob=00012345",
        "mensagem=Rejeitado.",
        "mensagemocorrencia=21-Carteira inválida",
    }));

    auto comCodigo = [&](const char *movimento, const char *motivo) {
        return RetornoPadrao::LerLinhaRetornoPadrao(
            cabecalho, {}, linha(400, {{81, motivo}, {109, movimento}}));
    };
    const TrkValores semTexto = comCodigo("03", "70");
    EXPECT_EQ(semTexto.valor("mensagem"), "Rejeitado.");
    EXPECT_FALSE(semTexto.contem("mensagemocorrencia"));
    EXPECT_FALSE(comCodigo("06", "00").contem("mensagem"));
    EXPECT_FALSE(comCodigo("6 ", "00").contem("mensagem"));
    EXPECT_EQ(Win1252::toUnicode(comCodigo("02", "00").valor("mensagem")),
              QStringLiteral("Operação não suportada."));

    EXPECT_EQ(ler(cabecalho, {}), QByteArrayList({
        "contacorrente=000123456", "valoremitido=0,00", "taxa=0,00", "testado=0",
        "valorpago=0,00", "valorcorrecao=0,00",
    }));
}

TEST(ReturnLine, Columns240)
{
    const QByteArray cabecalho = linha(240, {{59, "000000098765"}});
    const QByteArray t = linha(240, {
        {14, "T"}, {16, "02"}, {18, "01234"}, {24, "000000123456"},
        {38, "12345678901234567   "}, {82, "000000000012345"}, {106, "DOC-77"},
        {199, "000000000000250"}, {214, "A1B2C3D4E5"},
    });
    EXPECT_EQ(ler(cabecalho, t), QByteArrayList({
        "contacorrente=000000098765",
        "codmovremessa=02",
        "nossonumero=12345678901234567",
        "valoremitido=123,45",
        "seunumero=DOC-77",
        "taxa=2,50",
        "testado=0",
        "motivoocorrencia=A1B2C3D4E5",
        "valorcorrecao=2,50",
        "agencia=01234",
        "contacorrentecob=000000123456",
        "mensagem=Confirmado.",
    }));

    const QByteArray u = linha(240, {
        {14, "U"}, {78, "000000000012345"}, {138, "15032024"}, {146, "18032024"}});
    EXPECT_EQ(ler(cabecalho, u), QByteArrayList({
        "contacorrente=000000098765", "valorpago=123,45", "dtliquidacao=15/03/2024",
        "dtcredito=18/03/2024",
    }));
    const QByteArray uSemDatas = linha(240, {
        {14, "U"}, {78, "000000000012345"}, {138, "00000000"}, {146, "00000000"}});
    EXPECT_EQ(ler(cabecalho, uSemDatas), QByteArrayList({
        "contacorrente=000000098765", "valorpago=123,45"}));

    EXPECT_EQ(ler(cabecalho, linha(240, {{14, "A"}, {16, "02"}})),
              QByteArrayList({"contacorrente=000000098765"}));
    EXPECT_EQ(ler(cabecalho, "short"), QByteArrayList({"contacorrente=000000098765"}));

    const struct { const char *codigo; const char *mensagem; } mensagens[] = {
        {"02", "Confirmado."}, {"03", "Rejeitado."}, {"06", ""}, {"07", "Liquidação(Ch.)."},
        {"08", "Liquidação(Ch.)."}, {"09", "Baixa Confirmada."}, {"19", "Protesto confirmado."},
        {"20", "Protesto cancelado"}, {"45", "Operação não suportada."},
        {"00", "Operação não suportada."}, {"  ", "Operação não suportada."},
    };
    for (const auto &m : mensagens) {
        const TrkValores v = RetornoPadrao::LerLinhaRetornoPadrao(
            cabecalho, {}, linha(240, {{14, "T"}, {16, m.codigo}}));
        EXPECT_EQ(Win1252::toUnicode(v.valor("mensagem")), QString::fromUtf8(m.mensagem))
            << m.codigo;
    }
}

TEST(ReturnLine, Columns120)
{
    const QByteArray cabecalho = linha(120);
    const QByteArray detalhe = linha(120, {
        {16, "1234567"}, {24, "06"}, {26, "010170"}, {37, "0000000000250"},
        {76, "0000000012345"}});
    EXPECT_EQ(ler(cabecalho, detalhe), QByteArrayList({
        "nossonumero=1234567",
        "codmovremessa=06",
        "dtliquidacao=01/01/1970",
        "dtcredito=01/01/1970",
        "taxa=2,50",
        "valorcorrecao=2,50",
        "valoremitido=123,45",
        "valorpago=123,45",
        "testado=0",
        "agencia=34567",
        "contacorrentecob=06010170",
    }));
    const TrkValores rejeitado = RetornoPadrao::LerLinhaRetornoPadrao(
        cabecalho, {}, linha(120, {{24, "03"}}));
    EXPECT_EQ(rejeitado.linhas(), QByteArrayList({
        "nossonumero=       ", "codmovremessa=03", "taxa=0,00", "valorcorrecao=0,00",
        "valoremitido=0,00", "valorpago=0,00", "testado=0", "mensagem=Rejeitado.",
        "contacorrentecob=03",
    }));
}

TEST(ReturnLine, AnyLineGivesValuesNeverAFault)
{
    QByteArray todosOsBytes;
    for (int i = 0; i < 1000; ++i)
        todosOsBytes.append(char(i % 256));
    QList<QByteArray> detalhes = {
        {}, "T", "U", QByteArray(13, 'x') + 'T', QByteArray(10000, '9'), QByteArray(10000, '\0'),
        todosOsBytes, QByteArray(400, '\n'), QByteArray(240, '-'),
    };
    QRandomGenerator gerador(20240315);
    for (int i = 0; i < 300; ++i) {
        QByteArray l(int(gerador.bounded(450)), Qt::Uninitialized);
        for (char &c : l)
            c = char(gerador.bounded(256));
        if (l.size() > 14 && gerador.bounded(2))
            l[13] = gerador.bounded(2) ? 'T' : 'U';
        detalhes << l;
    }
    for (int tamanho : {120, 240, 400}) {
        for (const QByteArray &detalhe : detalhes) {
            const TrkValores v = RetornoPadrao::LerLinhaRetornoPadrao(
                detalhes.value(int(gerador.bounded(detalhes.size()))).leftJustified(tamanho, ' ', true),
                {}, detalhe);
            // One value per line: nothing in the line breaks the name=value text.
            EXPECT_EQ(v.texto().count("\r\n"), v.count());
            EXPECT_EQ(v.texto().count('\n'), v.count());
            for (const QByteArray &nome : {"dtliquidacao", "dtcredito"}) {
                const QByteArray data = v.valor(nome);
                EXPECT_TRUE(data.isEmpty() || data.size() == 10) << data.constData();
            }
        }
    }
}
