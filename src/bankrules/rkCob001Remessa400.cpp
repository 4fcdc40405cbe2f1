// Bank 001's CNAB 400 remittance, which bank 756 writes under its own code and name.

#include "TrkBanco001.h"

#include "KxUteisConversoes.h"
#include "Win1252.h"
#include "rkCnabRegistro.h"

namespace {

[[noreturn]] void erro(const char *formato, std::initializer_list<QByteArray> valores)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(QString::fromUtf8(formato), valores));
}

// A rate in percent as two digits and four decimals (1 % is "010000"); one that does
// not fit is refused rather than cut to another rate.
QByteArray taxa6(Currency taxa)
{
    if (taxa.isNegative() || taxa.raw() > 999999)
        throw rkCobranca::Erro(rkCobranca::Mensagem(QStringLiteral("Taxa inválida para o arquivo do banco: %s"),
                                                    {Win1252::fromUnicode(KxUteis::CurrencyToText(taxa))}));
    return QByteArray::number(taxa.raw()).rightJustified(6, '0');
}

QByteArray movimento400(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaDebitarEmConta: return "03";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarNumeroControle: return "07";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    default:
        // No code in this layout: the title is refused, as the 240-column writer does.
        erro("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
             {titulo.NossoNumero, titulo.SeuNumero});
    }
}

QByteArray especie400(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return "01";
    case edNotaPromissoria: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    case edLetraCambio: return "08";
    case edWarrant: return "09";
    case edCheque: return "10";
    case edDuplicataServico: return "12";
    case edNotaDebito: return "13";
    case edApoliceSeguro: return "15";
    case edDividaAtivaUniao: return "25";
    case edDividaAtivaEstado: return "26";
    case edDividaAtivaMunicipio: return "27";
    default: return "99"; // "outros" for every kind the layout does not name
    }
}

QByteArray cabecalho400(const TrkCobranca &cobranca, const TrkTitulo &primeiro, const rkCob001::Banco &banco)
{
    const TrkCedente &cedente = primeiro.Cedente;
    return rkCnab::Registro(400)
        .Fixo(1, "01REMESSA01").Fixo(12, "COBRANCA")
        .Campo(27, 4, cedente.ContaBancaria.CodigoAgencia, false, ' ')
        .Campo(31, 1, cedente.ContaBancaria.DigitoAgencia, false, ' ')
        .A(32, 15, cedente.CodigoCedente)
        .A(47, 30, cedente.Nome)
        .N(77, 3, primeiro.Cedente.ContaBancaria.Banco.Codigo())
        .A(80, 15, banco.nome)
        .Data(95, primeiro.DataProcessamento, "ddMMyy")
        .N(101, 7, cobranca.NumeroArquivo)
        .Fixo(395, "000001")
        .Linha();
}

// The detail of bank 001's 400-column file, in two records of the bank:
// - record "1" of the agreements of 4 and 6 digits (BB, CNAB 400 for agreements of
//   6 positions): account 23-30, its digit 31, agreement 32-37, the company's number
//   38-62, nosso número 63-73 and its check digit 74;
// - record "7" of the agreements of 7, 8 and 11 digits (BB, CNAB 400 for agreements
//   of 7 positions): account 23-30, its digit 31, agreement 32-38, the company's
//   number 39-63, the 17-digit nosso número 64-80.
// Sicoob's detail (CNAB 400 of bank 756) is record "1" with the account 23-30, its
// digit 31, zeros 32-37, the company's number 38-62, the nosso número (due year,
// sequence and digit) right-aligned in 63-74 and the carteira "01" at 107-108.
QByteArray detalhe400(const TrkTitulo &titulo, int indice, const rkCob001::Banco &banco)
{
    const TrkCedente &cedente = titulo.Cedente;
    const TrkPessoa &sacado = titulo.Sacado;
    const bool sicoob = banco.codigo == "756";
    const rkCob001::NossoNumeroBB nosso = sicoob ? rkCob001::NossoNumeroBB{} : rkCob001::NossoNumeroBancoDoBrasil(titulo, banco);
    const bool convenio7 = !sicoob && nosso.digito.isEmpty();
    rkCnab::ConferirLargura(titulo.SeuNumero, 25, "seu número", banco.codigo, banco.nome);
    rkCnab::Registro r(400);
    r.Fixo(1, convenio7 ? "7" : "1")
        .Fixo(2, rkCnab::CodigoInscricao(cedente.TipoInscricao))
        .N(4, 14, cedente.NumeroCPFCGC)
        .N(18, 4, cedente.ContaBancaria.CodigoAgencia).N(22, 1, cedente.ContaBancaria.DigitoAgencia)
        .N(23, 8, cedente.ContaBancaria.NumeroConta).A(31, 1, cedente.ContaBancaria.DigitoConta);
    if (convenio7) {
        // The agreement as the account gives it: a slip the bank numbers goes in with
        // a number of zeros, which names no agreement.
        const QByteArray convenio = rkCnab::Aparar(cedente.Convenio);
        r.Fixo(32, convenio.size() == 7 ? convenio : nosso.numero.left(7))
            .A(39, 25, titulo.SeuNumero)
            .Fixo(64, nosso.numero)
            .Fixo(81, "0000").Fixo(92, "019").Fixo(95, "0").Fixo(96, "000000");
    } else if (sicoob) {
        // The number Sicoob prints and reads back: due year, sequence and digit.
        r.Fixo(32, "000000").A(38, 25, titulo.SeuNumero)
            .N(63, 12, rkCob001::NossoNumeroSicoob(titulo, titulo.NossoNumero) + titulo.DigitoNossoNumero())
            .Fixo(75, "01").Fixo(77, "00").Fixo(86, "000").Fixo(89, "0").Fixo(90, "00000").Fixo(95, "0")
            .Fixo(96, "000000")
            .Fixo(106, titulo.EmissaoBoleto == ebBancoEmite ? "1" : "2");
    } else {
        r.N(32, 6, cedente.Convenio.isEmpty() ? nosso.numero.left(6) : cedente.Convenio)
            .A(38, 25, titulo.SeuNumero)
            .Fixo(63, nosso.numero).Fixo(74, nosso.digito)
            .Fixo(75, "00").Fixo(77, "00")
            .Fixo(86, "019").Fixo(89, "0").Fixo(90, "00000").Fixo(95, "0").Fixo(96, "000000");
    }
    if (sicoob)
        // Sicoob: the carteira code in two digits ("01" simple with registration), and
        // the monthly interest and fine rates (two digits and four decimals) at 161-172.
        r.N(107, 2, titulo.Carteira)
            .Fixo(161, taxa6(titulo.TaxaJurosMensal))
            .Fixo(167, taxa6(titulo.TaxaMulta))
            .Fixo(173, titulo.Distribuicao == "1" ? "1" : "2");
    else
        r.A(107, 2, titulo.Carteira).Valor(161, 13, titulo.ValorMoraJuros);
    r.Fixo(109, movimento400(titulo))
        .A(111, 10, titulo.NumeroDocumento)
        .Data(121, titulo.DataVencimento, "ddMMyy")
        .Valor(127, 13, titulo.ValorDocumento)
        .N(140, 3, titulo.Cedente.ContaBancaria.Banco.Codigo())
        .Fixo(143, "0000").Fixo(147, "0")
        .Fixo(148, especie400(titulo.EspecieDocumento))
        .Fixo(150, titulo.AceiteDocumento == adSim ? "A" : "N")
        .Data(151, titulo.DataDocumento, "ddMMyy")
        .Fixo(157, "0000")
        .Fixo(174, titulo.DataDesconto.isNull() ? QByteArray("000000") : rkCnab::DDMMAA(titulo.DataDesconto))
        .Valor(180, 13, titulo.ValorDesconto)
        .Valor(193, 13, titulo.ValorIOF)
        .Valor(206, 13, titulo.ValorAbatimento)
        .Fixo(219, rkCnab::CodigoInscricao(sacado.TipoInscricao));
    // payer 221-351: name and address of 37, no bairro (312-326 stay blank)
    rkCob001::EscreverPagador(r, sacado,
                              {.numero = 221, .larguraNumero = 14, .nome = 235, .larguraNome = 37, .endereco = 275,
                               .larguraEndereco = 37, .bairro = 0, .larguraBairro = 0, .cep = 327, .cidade = 335,
                               .larguraCidade = 15, .estado = 350});
    return r.N(395, 6, indice + 2).Linha();
}

} // namespace

namespace rkCob001 {

bool EscreverRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas, const Banco &banco)
{
    linhas.clear();
    const TrkListaTitulos &titulos = cobranca.Titulos;
    // The header is taken from the first title: an empty batch gets the plain
    // message of the 240-column writer instead of a list index error.
    if (titulos.Count() == 0)
        erro("Não há títulos para gerar remessa", {});
    linhas << cabecalho400(cobranca, titulos.Item(0), banco);
    for (int i = 0; i < titulos.Count(); ++i) {
        const TrkTitulo &titulo = titulos.Item(i);
        if (rkCobranca::Formatar(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3, false, '0') != banco.codigo)
            erro("Titulo não pertence ao banco %s - %s", {banco.codigo, banco.nome});
        linhas << detalhe400(titulo, i, banco);
    }
    linhas << rkCnab::Registro(400).Fixo(1, "9").N(395, 6, titulos.Count() + 2).Linha();
    return true;
}

} // namespace rkCob001
