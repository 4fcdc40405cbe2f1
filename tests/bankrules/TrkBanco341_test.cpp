#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

TrkTitulo &Titulo341(TrkTitulo &t, const QByteArray &carteira)
{
    PreencherTitulo(t, "341", 1);
    t.Carteira = carteira;
    return t;
}

QByteArray Cabecalho400(const QByteArray &banco = "341", const QByteArray &data = "150324")
{
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "PAPELARIA ACAI LTDA"}, {77, banco},
                       {80, "BANCO ITAU S.A."}, {95, data}, {109, "00042"}});
}

// A detail of the return with every number field valid; `campos` go on top.
QByteArray Detalhe400(std::initializer_list<std::pair<int, QByteArray>> campos)
{
    const QByteArray zeros(13, '0');
    QByteArray linha = Linha(400, {{1, "1"}, {109, "06"}, {111, "150324"}, {153, zeros}, {176, zeros},
                                   {215, zeros}, {228, zeros}, {241, zeros}, {267, zeros}, {280, zeros},
                                   {296, "160324"}});
    for (const auto &[posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha;
}

QByteArray LerLinha(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">("341", kMsg, cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

} // namespace

TEST(Banco341, PublishedOperations)
{
    EXPECT_EQ(OperacoesPublicadas("TrkBanco341"),
              QByteArrayList({"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                              "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero",
                              "HintHomologacao", "KxLerRetorno", "LerNumerosRetorno", "LerRetorno"}));
}

TEST(Banco341, CheckDigitFreeFieldAndSlipOfEachCarteira)
{
    const struct
    {
        const char *carteira, *agencia, *conta, *nossoNumero, *digito, *campoLivre, *nossoBoleto, *agenciaConta;
    } casos[] = {
        // The bank's published example: agency 0057, account 12345-7, carteira 110.
        {"110", "57", "12345", "12345678", "8", "1101234567880057123457000", "110/12345678-8", "0057/12345-7"},
        {"109", "0123", "45678", "1001", "2", "1090000100120123456782000", "109/00001001-2", "0123/45678-2"},
        // 112: the digit leaves agency and account out; the account digit keeps them.
        {"112", "0123", "45678", "1001", "0", "1120000100100123456782000", "112/00001001-0", "0123/45678-2"},
        // 198: the nosso número twice, the company code, and "0" at the end.
        {"198", "0123", "45678", "1001", "5", "1980000100100010015432110", "198/00001001-5", "0123/45678-2"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo341(t, c.carteira);
        t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
        t.Cedente.ContaBancaria.NumeroConta = c.conta;
        t.NossoNumero = c.nossoNumero;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.carteira;

        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">("341", kMsg, t, campo);
        EXPECT_EQ(campo, QByteArray(c.campoLivre)) << c.carteira;
        QByteArray nosso;
        rkCobranca::Executar<"GetNossoNumero">("341", kMsg, nosso,
                                               CodigoBarras("341", "9680", "0000123456", campo));
        EXPECT_EQ(nosso, QByteArray(c.nossoBoleto).left(12)) << c.carteira;

        QByteArray agencia, nossoBoleto, carteira, especie = "DM";
        rkCobranca::Executar<"FormatarBoleto">("341", kMsg, t, agencia, nossoBoleto, carteira, especie);
        // Agency and account with its DAC, never the (unused) beneficiary code.
        EXPECT_EQ(agencia, QByteArray(c.agenciaConta)) << c.carteira;
        EXPECT_EQ(nossoBoleto, QByteArray(c.nossoBoleto));
        EXPECT_EQ(carteira, QByteArray(c.carteira));
        EXPECT_EQ(especie, "");
    }
}

TEST(Banco341, RemittanceOfTwoTitlesFollowsTheLayout)
{
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB240; // written as CNAB 400 all the same
    cobranca.DataArquivo = QDateTime(QDate(2024, 3, 4), QTime(10, 30));
    TrkTitulo t;
    cobranca.Titulos.Adicionar(Titulo341(t, "109"));
    PreencherTitulo(t, "341", 2);
    t.Carteira = "112";
    t.TipoOcorrencia = toRemessaDispensarJuros;
    t.Sacado.Endereco.CEP = "1310";
    t.DataVencimento = QDate(2026, 12, 31);
    cobranca.Titulos.Adicionar(t);

    QByteArrayList linhas{"velha"};
    ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("341", kMsg, cobranca, linhas));
    ASSERT_EQ(linhas.size(), 4);
    ConferirRegistro(linhas[0], 400,
                     {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "0123"}, {31, "00"}, {33, "45678"},
                      {38, "9"}, {39, QByteArray(8, ' ')}, {47, "PAPELARIA ACAI LTDA           "},
                      {77, "341"}, {80, "BANCO ITAU S.A."}, {95, "040324"}, {101, QByteArray(294, ' ')},
                      {395, "000001"}});
    ConferirRegistro(linhas[1], 400,
                     {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0123"}, {22, "00"}, {24, "45678"},
                      {29, "9"}, {30, QByteArray(8, ' ')}, {38, "SEU1" + QByteArray(21, ' ')},
                      {63, "00001001"}, {71, QByteArray(13, '0')}, {84, "109"}, {87, QByteArray(21, ' ')},
                      {108, "I"}, {109, "01"}, {111, "DOC-1     "}, {121, "110424"}, {127, "0000000123456"},
                      {140, "341"}, {143, "00000"}, {148, "01"}, {150, "A"}, {151, "020324"},
                      {157, "    "}, {161, "0000000000041"}, {174, "050424"}, {180, "0000000000500"},
                      {193, "0000000000007"}, {206, "0000000000100"}, {219, "01"}, {221, "00011144477735"},
                      {235, "JOSE ARAUJO" + QByteArray(19, ' ')}, {265, QByteArray(10, ' ')},
                      {275, "RUA DAS FLORES 100 SALA 1" + QByteArray(15, ' ')}, {315, "CENTRO      "},
                      {327, "01310100"}, {335, "JUNDIAI        "}, {350, "SP"}, {352, QByteArray(43, ' ')},
                      {395, "000002"}});
    ConferirRegistro(linhas[2], 400,
                     {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0123"}, {22, "00"}, {24, "45678"},
                      {29, "9"}, {30, QByteArray(8, ' ')}, {38, "SEU2" + QByteArray(21, ' ')},
                      {63, "00001002"}, {71, QByteArray(13, '0')}, {84, "112"}, {87, QByteArray(21, ' ')},
                      {108, "I"}, {109, "47"}, {111, "DOC-2     "}, {121, "311226"}, {127, "0000000246912"},
                      {140, "341"}, {143, "00000"}, {148, "05"}, {150, "N"}, {151, "020324"},
                      {157, "    "}, {161, "0000000000082"}, {174, "000000"}, {180, "0000000001000"},
                      {193, "0000000000014"}, {206, "0000000000200"}, {219, "02"}, {221, "98765432000110"},
                      {235, "MERCEARIA AVILA & FILHOS COMER"}, {265, QByteArray(10, ' ')},
                      {275, "RUA DAS FLORES 200 SALA 2" + QByteArray(15, ' ')}, {315, "CENTRO      "},
                      {327, "13100000"}, {335, "JUNDIAI        "}, {350, "SP"}, {352, QByteArray(43, ' ')},
                      {395, "000003"}});
    ConferirRegistro(linhas[3], 400, {{1, "9"}, {2, QByteArray(393, ' ')}, {395, "000004"}});
}

TEST(Banco341, RemittanceRefusals)
{
    TrkCobranca cobranca;
    QByteArrayList linhas{"velha"};
    EXPECT_THROW(rkCobranca::Executar<"GerarRemessa">("341", kMsg, cobranca, linhas),
                 rkCobranca::ErroIndiceLista);
    EXPECT_TRUE(linhas.isEmpty());

    TrkTitulo t;
    cobranca.Titulos.Adicionar(Titulo341(t, "109"));
    PreencherTitulo(t, "033", 2);
    cobranca.Titulos.Adicionar(t);
    EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">("341", kMsg, cobranca, linhas); }),
              QStringLiteral("Titulo não pertence ao banco 341 - Banco Itaú S.A."));
    EXPECT_EQ(linhas.size(), 2);

    TrkTitulo &segundo = cobranca.Titulos.Item(1);
    segundo.Cedente.ContaBancaria.Banco.setCodigo("341");
    for (TTipoOcorrencia ocorrencia : {toRemessaConcederDesconto, toRemessaOutrasOcorrencias}) {
        segundo.TipoOcorrencia = ocorrencia;
        EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">("341", kMsg, cobranca, linhas); }),
                  QStringLiteral("Ocorrência inválida em remessa - Nosso número: 1002 / Seu número: SEU2"));
    }
}

TEST(Banco341, ReturnRefusals)
{
    TrkCobranca cobranca;
    cobranca.NomeArquivo = QStringLiteral("RET0103.TXT");
    cobranca.Layout = lcCNAB240;
    auto ler = [&](const QByteArrayList &linhas) {
        return MensagemDe([&] { rkCobranca::Executar<"LerRetorno">("341", kMsg, cobranca, linhas); });
    };
    EXPECT_EQ(ler({}), QStringLiteral("O retorno está vazio. Não há dados para processar"));
    EXPECT_EQ(ler({"02RETORNO01COBRANCX"}),
              QStringLiteral("RET0103.TXT não é um arquivo de retorno de cobrança"));
    EXPECT_EQ(ler({Cabecalho400("033")}),
              QStringLiteral("Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."));

    // Every number is read strictly: a letter stops the reading, the titles read so far stay.
    for (const auto &[posicao, campo] :
         {std::pair{153, QByteArray("0000000X00100")}, std::pair{109, QByteArray("0A")},
          std::pair{111, QByteArray("15O324")}, std::pair{280, QByteArray("             ")}}) {
        EXPECT_FALSE(ler({Cabecalho400(), Detalhe400({}), Detalhe400({{posicao, campo}}), "9"}).isEmpty())
            << posicao;
        EXPECT_EQ(cobranca.Titulos.Count(), 1);
    }
    EXPECT_FALSE(ler({Cabecalho400(), Detalhe400({{111, "310224"}}), "9"}).isEmpty());
    EXPECT_FALSE(ler({Cabecalho400("341", "15032X")}).isEmpty());
    EXPECT_EQ(cobranca.Layout, lcCNAB240); // the reader leaves the layout alone
}

TEST(Banco341, ReturnReadsHeaderDetailsAndCodes)
{
    TrkCobranca cobranca;
    const QByteArray detalhe = Detalhe400({{2, "02"}, {4, "12345678000195"}, {18, "0123"}, {24, "45678"},
                                           {29, "9"}, {38, "SEU1"}, {63, "00001001"}, {83, "109"},
                                           {109, "08"}, {111, "150324"}, {153, "0000000123456"},
                                           {174, "13"}, {176, "0000000000250"}, {215, "0000000000007"},
                                           {228, "0000000000100"}, {241, "0000000000500"},
                                           {267, "0000000000041"}, {280, "   0000000123"}, {296, "160370"},
                                           {325, "JOSE ARAUJO"}});
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">(
        "341", kMsg, cobranca,
        QByteArrayList{Cabecalho400(), detalhe, Linha(400, {{1, "2"}}), Detalhe400({{174, "  "}}),
                       Linha(400, {{1, "1XXXX"}})}));
    EXPECT_EQ(cobranca.DataArquivo.date(), QDate(2024, 3, 15));
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    ASSERT_EQ(cobranca.Titulos.Count(), 2);
    const TrkTitulo &t = cobranca.Titulos.Item(0);
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0123");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "45678");
    EXPECT_EQ(t.Cedente.CodigoCedente, "45678");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "9");
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "9");
    EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
    EXPECT_EQ(t.SeuNumero, "SEU1" + QByteArray(21, ' '));
    EXPECT_EQ(t.NossoNumero, "00001001");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DataRecebimento, QDate(2024, 3, 15));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.EspecieDocumento, edNotaDebito);
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(123));
    EXPECT_EQ(t.DataCredito, QDate(1970, 3, 16));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(t.Sacado.Nome, "JOSE ARAUJO" + QByteArray(19, ' '));
    EXPECT_EQ(cobranca.Titulos.Item(1).EspecieDocumento, edOutros);

    const struct { const char *codigo; TTipoOcorrencia ocorrencia; } ocorrencias[] = {
        {"02", toRetornoRegistroConfirmado}, {"03", toRetornoRegistroRecusado},
        {"06", toRetornoLiquidado}, {"08", toRetornoLiquidado}, {"09", toRetornoBaixado},
        {"11", toRetornoTituloEmSer}, {"12", toRetornoAbatimentoConcedido},
        {"13", toRetornoAbatimentoCancelado}, {"14", toRetornoVencimentoAlterado},
        {"16", toRetornoComandoRecusado}, {"17", toRetornoComandoRecusado},
        {"19", toRetornoRecebimentoInstrucaoProtestar}, {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", toRetornoEncaminhadoACartorio}, {"32", toRetornoProtestado},
        {"34", toRetornoDespesasProtesto}, {"45", toRetornoDespesasProtesto},
        {"35", toRetornoDespesasSustacaoProtesto}, {"46", toRetornoDespesasSustacaoProtesto},
        {"26", toRetornoDebitoTarifas}, {"30", toRetornoDebitoTarifas}, {"33", toRetornoDebitoTarifas},
        {"36", toRetornoDebitoTarifas}, {"44", toRetornoDebitoTarifas}, {"48", toRetornoDebitoTarifas},
        {"51", toRetornoDebitoTarifas}, {"56", toRetornoDebitoTarifas},
        {"25", toRetornoOutrasOcorrencias}, {"31", toRetornoOutrasOcorrencias},
        {"47", toRetornoOutrasOcorrencias}, {"57", toRetornoOutrasOcorrencias},
        {"99", toRetornoOutrasOcorrencias},
    };
    QByteArrayList linhas{Cabecalho400()};
    for (const auto &o : ocorrencias)
        linhas << Detalhe400({{109, o.codigo}});
    linhas << "9";
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("341", kMsg, cobranca, linhas));
    ASSERT_EQ(cobranca.Titulos.Count(), qsizetype(std::size(ocorrencias)));
    for (size_t i = 0; i < std::size(ocorrencias); ++i)
        EXPECT_EQ(cobranca.Titulos.Item(qsizetype(i)).TipoOcorrencia, ocorrencias[i].ocorrencia)
            << ocorrencias[i].codigo;

    const struct { const char *codigo; TEspecieDocumento especie; } especies[] = {
        {"01", edDuplicataMercantil}, {"02", edNotaPromissoria}, {"03", edNotaSeguro},
        {"04", edMensalidadeEscolar}, {"05", edRecibo}, {"06", edContrato}, {"07", edCosseguros},
        {"08", edDuplicataServico}, {"09", edLetraCambio}, {"13", edNotaDebito}, {"10", edOutros},
        {"99", edOutros}, {"  ", edOutros},
    };
    linhas = {Cabecalho400()};
    for (const auto &e : especies)
        linhas << Detalhe400({{174, e.codigo}});
    linhas << "9";
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("341", kMsg, cobranca, linhas));
    for (size_t i = 0; i < std::size(especies); ++i)
        EXPECT_EQ(cobranca.Titulos.Item(qsizetype(i)).EspecieDocumento, especies[i].especie) << especies[i].codigo;

    // The century: 69 is 2069, 70 is 1970.
    for (const auto &[ano, esperado] : {std::pair{"69", 2069}, std::pair{"70", 1970}}) {
        ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("341", kMsg, cobranca,
                                                       QByteArrayList{Cabecalho400("341", QByteArray("0101") + ano)}));
        EXPECT_EQ(cobranca.DataArquivo.date(), QDate(esperado, 1, 1));
    }
}

TEST(Banco341, RemittanceComesBackThroughTheReturn)
{
    TrkCobranca remessa;
    TrkTitulo t;
    remessa.Titulos.Adicionar(Titulo341(t, "109"));
    PreencherTitulo(t, "341", 2);
    t.Carteira = "198";
    remessa.Titulos.Adicionar(t);
    QByteArrayList linhas;
    ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("341", kMsg, remessa, linhas));

    QByteArrayList retorno{Cabecalho400()};
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        const QByteArray &r = linhas[i];
        retorno << Detalhe400({{2, r.mid(1, 16)}, {18, r.mid(17, 4)}, {24, r.mid(23, 6)},
                               {38, r.mid(37, 25)}, {63, r.mid(62, 8)}, {83, r.mid(83, 3)},
                               {109, "02"}, {111, r.mid(150, 6)}, {153, r.mid(126, 13)},
                               {174, r.mid(147, 2)}, {215, r.mid(192, 13)}, {228, r.mid(205, 13)},
                               {241, r.mid(179, 13)}, {267, r.mid(160, 13)}, {325, r.mid(234, 30)}});
    }
    retorno << "9" + QByteArray(399, ' ');

    TrkCobranca lida;
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("341", kMsg, lida, retorno));
    ASSERT_EQ(lida.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrkTitulo &enviado = remessa.Titulos.Item(i);
        const TrkTitulo &voltou = lida.Titulos.Item(i);
        EXPECT_EQ(voltou.NossoNumero, enviado.NossoNumero.rightJustified(8, '0'));
        EXPECT_EQ(voltou.SeuNumero, enviado.SeuNumero.leftJustified(25, ' '));
        EXPECT_EQ(voltou.Carteira, enviado.Carteira);
        EXPECT_EQ(voltou.Cedente.ContaBancaria.CodigoAgencia, enviado.Cedente.ContaBancaria.CodigoAgencia);
        EXPECT_EQ(voltou.Cedente.ContaBancaria.NumeroConta, enviado.Cedente.ContaBancaria.NumeroConta);
        EXPECT_EQ(voltou.Cedente.ContaBancaria.DigitoConta, enviado.Cedente.ContaBancaria.DigitoConta);
        EXPECT_EQ(voltou.Cedente.NumeroCPFCGC, enviado.Cedente.NumeroCPFCGC);
        EXPECT_EQ(voltou.TipoOcorrencia, toRetornoRegistroConfirmado);
        EXPECT_EQ(voltou.EspecieDocumento, enviado.EspecieDocumento);
        EXPECT_EQ(voltou.DataRecebimento, enviado.DataDocumento);
        EXPECT_EQ(voltou.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(voltou.ValorIOF, enviado.ValorIOF);
        EXPECT_EQ(voltou.ValorAbatimento, enviado.ValorAbatimento);
        EXPECT_EQ(voltou.ValorDesconto, enviado.ValorDesconto);
        EXPECT_EQ(voltou.ValorMoraJuros, enviado.ValorMoraJuros);
    }
    EXPECT_EQ(lida.Titulos.Item(0).Sacado.Nome, "JOSE ARAUJO" + QByteArray(19, ' '));
}

TEST(Banco341, ReturnLineParserOf240Columns)
{
    const QByteArray cabecalho = Linha(240, {{59, "000000004567"}, {66, "4567"}});
    const QByteArray t = Linha(240, {{14, "T"}, {16, "07"}, {19, " 0123"}, {31, "45678"}, {38, "109"},
                                     {41, "00001001"}, {199, "000000000000150"}});
    QByteArray texto = LerLinha(cabecalho, t);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "109/00001001");
    EXPECT_EQ(ValorDe(texto, "mensagem"), cp1252("Liquidação(Ch.): aguardando processamento"));
    EXPECT_EQ(ValorDe(texto, "agencia"), "0123");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "45678");
    EXPECT_EQ(ValorDe(texto, "contacorrente"), "4567");

    texto = LerLinha(cabecalho, Linha(240, {{14, "T"}, {16, "08"}, {38, "112"}, {41, "00001001"},
                                            {61, "00009999"}, {199, "000000000000150"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "112/00009999");
    EXPECT_EQ(ValorDe(texto, "mensagem"), cp1252("Pagto. em Cartório: aguardando processamento"));

    // The fee of the T segment is paid on top in the U segment that follows it.
    const QByteArray u = Linha(240, {{14, "U"}, {93, "000000000010000"}, {138, "15032024"}, {146, "16032024"}});
    texto = LerLinha(cabecalho, u);
    EXPECT_EQ(ValorDe(texto, "valorpago"), "101,50");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "contacorrente"), "4567");

    // The next return file starts from nothing: the fee of the last file stays behind.
    const QByteArray outroArquivo = Linha(240, {{59, "000000004567"}, {66, "4567"}, {143, "16032024"}});
    EXPECT_EQ(ValorDe(LerLinha(outroArquivo, u), "valorpago"), "100,00");
    // ... and within one file the value stays from one line to the next.
    EXPECT_EQ(ValorDe(LerLinha(cabecalho, u), "valorpago"), "101,50");
    EXPECT_EQ(ValorDe(LerLinha(cabecalho, u), "valorpago"), "101,50");
    LerLinha(cabecalho, Linha(240, {{14, "T"}, {199, "000000000000000"}}));
    EXPECT_EQ(ValorDe(LerLinha(cabecalho, u), "valorpago"), "100,00");
}

TEST(Banco341, ReturnLineParserOf400And120Columns)
{
    const QByteArray cabecalho = Cabecalho400();
    QByteArray texto = LerLinha(cabecalho, Linha(400, {{38, "109"}, {81, "21"}, {83, "109"}, {86, "00001001"},
                                                       {109, "03"}, {111, "150324"}, {176, "0000000000150"},
                                                       {254, "0000000010000"}, {296, "160324"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "109/00001001");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "testado"), "1");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "101,50");
    EXPECT_EQ(ValorDe(texto, "mensagem"), "Rejeitado.");
    EXPECT_EQ(ValorDe(texto, "mensagemocorrencia"), cp1252("21-Carteira inválida"));

    // 38-62 echoes the company's field: a charge id beginning with 112 is no carteira.
    texto = LerLinha(cabecalho, Linha(400, {{38, "1120000009999"}, {83, "109"}, {86, "00001001"},
                                            {109, "61"}, {111, "000000"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "109/00001001");
    EXPECT_EQ(ValorDe(texto, "mensagem"), cp1252("Tarifa: Movimentação de titulo"));
    EXPECT_EQ(ValorDe(texto, "mensagemocorrencia"), "<ausente>");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "<ausente>");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "0,00");

    texto = LerLinha(QByteArray(120, ' '), Linha(120, {{16, "1234567"}, {24, "06"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "1234567");
    EXPECT_EQ(ValorDe(texto, "mensagem"), "<ausente>");

    EXPECT_EQ(LerLinha(QByteArray(100, ' '), Linha(400, {{63, "1"}})), "");
}

// The numbers alone, which the return dialog reads on every line, are those of the
// full reading; a line whose converted fields are not all digits is left to it.
TEST(Banco341, ReturnNumbersAloneAsTheFullReadingGivesThem)
{
    using LerNumeros = bool(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &);
    const auto numeros = [](const QByteArray &cabecalho, const QByteArray &detalhe, QByteArray &nn, QByteArray &sn) {
        return rkCobranca::ExecutarComo<LerNumeros>("341", "LerNumerosRetorno", kMsg, cabecalho, detalhe, nn, sn);
    };
    const auto completo = [](const QByteArray &detalhe, const char *nome) {
        const QByteArray v = ValorDe(LerLinha(Cabecalho400(), detalhe), nome);
        return v == "<ausente>" ? QByteArray() : v.trimmed();
    };
    const QByteArray zeros(13, '0');
    const QList<QByteArray> lidas = {
        Detalhe400({{254, zeros}, {83, "109"}, {86, "00001001"}, {117, "SEU0000123"}}),
        Detalhe400({{254, zeros}, {38, "112"}, {83, "109"}, {86, "00001001"}}),
        Detalhe400({{254, zeros}, {38, "11200"}, {83, "112"}, {86, "0000\t999"}, {117, "  a\x01b  "}, {109, "03"}, {81, "21"}}),
        Detalhe400({{254, zeros}, {83, "   "}, {86, "        "}, {117, "          "}}),
    };
    for (const QByteArray &detalhe : lidas) {
        QByteArray nn = "velho", sn = "velho";
        ASSERT_TRUE(numeros(Cabecalho400(), detalhe, nn, sn)) << detalhe.constData();
        EXPECT_EQ(nn, completo(detalhe, "nossonumero"));
        EXPECT_EQ(sn, completo(detalhe, "seunumero"));
    }
    QByteArray nn, sn;
    // amounts, dates or codes that are not digits; another layout; a short line
    EXPECT_FALSE(numeros(Cabecalho400(), Detalhe400({{254, "0000000001,00"}}), nn, sn));
    EXPECT_FALSE(numeros(Cabecalho400(), Detalhe400({{254, zeros}, {111, "15/324"}}), nn, sn));
    EXPECT_FALSE(numeros(Cabecalho400(), Detalhe400({{254, zeros}, {109, " 6"}}), nn, sn));
    EXPECT_FALSE(numeros(QByteArray(240, ' '), Detalhe400({{254, zeros}}), nn, sn));
    EXPECT_FALSE(numeros(Cabecalho400(), Detalhe400({{254, zeros}}).left(399), nn, sn));
}

TEST(Banco341, ConfigurationAdvice)
{
    const struct
    {
        const char *conta, *cedente, *agencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"12345", "", "0123", "0", "109", ""},
        {"", "12345", "0123", "0", "109", ""},
        {" ", "", "0123", "0", "109", "Informar número da conta. É recomendado 5 caracteres e um digito"},
        {"12345", "", " ", "0", "109", "Informar número da agência. É recomendado 4 caracteres e um digito."},
        {"12345", "", "0123", " ", "", "Informar carteira. É recomendado 3 caracteres O campo extra deve "
                                       "conter o numero 0."},
        {"", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 5 caracteres e um digito Informar carteira. É recomendado 3 caracteres O campo extra "
         "deve conter o numero 0."},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">("341", kMsg, conselho, "341", c.conta, "9", c.cedente,
                                                c.agencia, "4", c.extra, c.carteira);
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.conta << "|" << c.agencia << "|" << c.carteira;
    }
}
