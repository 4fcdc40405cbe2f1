// Bank 104 and its three collection schemes, chosen by the length of the beneficiary
// code: 8 characters (the "AZUL" carteira with an operation code in the campo extra),
// 6 characters with the campo extra "SIGCB", and 6 characters otherwise (SINCO).

#include "TrkBanco001.h"

#include "RetornoPadrao.h"
#include "rkCnabRegistro.h"
#include "rkRetorno400.h"

using rkCnab::Aparar;
using rkCnab::Texto;
using rkCobranca::Formatar;
using rkCobranca::Modulo11;
using rkCobranca::Trecho;

class TrkBanco104 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome);
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito);
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre);
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie);
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas);
    static void HintHomologacao(QByteArray &dica, const QByteArray &banco, const QByteArray &conta,
                                const QByteArray &digitoConta, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &digitoAgencia,
                                const QByteArray &campoExtra, const QByteArray &carteira);
    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                  const QByteArray &detalhe, TrkValores &valores);
    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                             const QByteArray &detalhe, QByteArray &valores)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segundaLinha, detalhe, valores);
    }
    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras);

    static bool GerarRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas);
    static void LerRetornoCNAB240(TrkCobranca &cobranca, const QByteArrayList &linhas);
    static void LerRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas);
};

namespace {

const rkCob001::Banco kBanco{"104", "Caixa Econ. Federal"};

QByteArray numero(const QByteArray &valor, int largura)
{
    return Formatar(valor, largura, false, '0');
}

QByteArray carteira2(const TrkTitulo &titulo)
{
    return Formatar(titulo.Carteira, 2, true, ' ');
}

// The two digits before the 8-digit number of the AZUL scheme: 90 registered ("CR").
QByteArray prefixo(const TrkTitulo &titulo)
{
    return carteira2(titulo) == "CR" ? "90" : "82";
}

// A number the bank reads whole: refused when longer than its field.
QByteArray inteiro(const QByteArray &valor, int largura, const char *campo = "seu número")
{
    return rkCnab::NumeroInteiro(valor, largura, campo, kBanco.codigo, kBanco.nome);
}

// A nosso número longer than the 10 or 11 digits of the older schemes is SIGCB's 17
// (modality 14 or 24 and 15 digits): the titles of a batch carry no agreement, so the
// number tells the layout.
bool numeroSigcb(const TrkTitulo &titulo, int larguraAntiga)
{
    return Aparar(titulo.NossoNumero).size() > larguraAntiga;
}

bool sigcb(const TrkTitulo &titulo)
{
    return Aparar(titulo.convenio).toUpper() == "SIGCB";
}

// A title of a SIGCB account in a batch: the account's agreement goes with it (the
// title's own `convenio` does not), or its 17-digit number tells.
bool remessaSigcb(const TrkTitulo &titulo, int larguraAntiga)
{
    return Aparar(titulo.Cedente.Convenio).toUpper() == "SIGCB" || numeroSigcb(titulo, larguraAntiga);
}

// SIGCB's nosso número of a remittance: the modality ("14" registered and issued by
// the beneficiary, "24" without registration: carteiras RG and SR) and 15 digits, as
// the slip prints it. A shorter number of the older schemes gets the modality of its
// carteira; without a known carteira it is refused rather than sent with no modality.
QByteArray nossoNumeroSigcb(const TrkTitulo &titulo)
{
    QByteArray nosso = Aparar(titulo.NossoNumero);
    const qsizetype traco = nosso.indexOf('-');
    if (traco >= 0)
        nosso.truncate(traco);
    if (nosso.size() > 15)
        return inteiro(nosso, 17, "nosso número");
    const QByteArray carteira = carteira2(titulo);
    const QByteArray modalidade = carteira == "RG" ? "14" : carteira == "SR" ? "24" : "";
    if (modalidade.isEmpty())
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QString::fromUtf8("Banco %s - %s: o nosso número %s não traz a modalidade do SIGCB e a carteira "
                              "\"%s\" não a indica (use RG ou SR)."),
            {kBanco.codigo, kBanco.nome, nosso, Aparar(titulo.Carteira)}));
    return modalidade + inteiro(nosso, 15, "nosso número");
}

// The beneficiary code of SIGCB: six digits.
QByteArray codigoSigcb(const TrkCedente &cedente)
{
    return inteiro(cedente.CodigoCedente, 6, "código do beneficiário");
}

// SIGCB's modality of a slip, from its carteira: "14" registered (RG), "24" without
// registration (SR). Any other carteira numbers no slip the bank can credit.
QByteArray modalidadeSigcb(const TrkTitulo &titulo)
{
    const QByteArray carteira = carteira2(titulo);
    if (carteira == "RG")
        return "14";
    if (carteira == "SR")
        return "24";
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        QString::fromUtf8("Banco %s - %s: na cobrança SIGCB a carteira é RG (registrada) ou SR (sem registro), e a "
                          "conta tem \"%s\". Corrija a carteira da conta."),
        {kBanco.codigo, kBanco.nome, Aparar(titulo.Carteira)}));
}

// A beneficiary code of another length numbers no slip: refused rather than printed
// with a made-up number or a bar code of zeros.
[[noreturn]] void codigoRecusado(const TrkCedente &cedente)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        QString::fromUtf8("Banco %s - %s: o código do beneficiário tem 6 dígitos (SIGCB ou SINCO) ou 8 (carteira "
                          "AZUL), sem o dígito, e a conta tem \"%s\". Corrija o código do beneficiário da conta."),
        {kBanco.codigo, kBanco.nome, Aparar(cedente.CodigoCedente)}));
}

// The movement of a remittance detail (CAIXA's table of "códigos de movimento").
QByteArray movimento400(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "03";
    case toRemessaCancelarAbatimento: return "04";
    case toRemessaAlterarVencimento: return "05";
    default: break;
    }
    rkCnab::OcorrenciaInvalida(titulo);
}

bool depoisDe(const QDate &data, const QDate &referencia)
{
    return rkCobranca::DataOuZero(data) > rkCobranca::DataOuZero(referencia);
}

qint64 diasEntre(const QDate &de, const QDate &ate)
{
    return rkCobranca::DataOuZero(de).daysTo(rkCobranca::DataOuZero(ate));
}

// The check digit of agency and account written beside them in the 240-column file.
QByteArray digitoAgenciaConta(const TrkContaBancaria &conta)
{
    return Modulo11(numero(conta.CodigoAgencia, 5) + numero(conta.NumeroConta, 12), 9, false);
}

TTipoInscricao inscricao240(const QByteArray &codigo)
{
    return codigo == "1" ? tiPessoaFisica : codigo == "2" ? tiPessoaJuridica : tiOutro;
}

// --- CNAB 240 ---------------------------------------------------------------------

QByteArray cabecalhoArquivo240(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    rkCnab::Registro r(240);
    r.Fixo(1, "104").Fixo(4, "0000").Fixo(8, "0")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 14, cedente.NumeroCPFCGC);
    if (remessaSigcb(primeiro, 11))
        // CAIXA's SIGCB header (LEIAUTE CNAB 240 SIGCB): 33-52 zeros, agency 53-57 and
        // its digit 58, beneficiary code 59-64, zeros 65-72.
        r.N(33, 20, "").N(53, 5, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia)
            .Fixo(59, codigoSigcb(cedente)).N(65, 8, "");
    else
        r.N(33, 16, cedente.CodigoCedente)
            .N(53, 5, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia)
            .N(59, 12, conta.NumeroConta).N(71, 1, conta.DigitoConta)
            .Fixo(72, digitoAgenciaConta(conta));
    r.A(73, 30, cedente.Nome)
        .A(103, 30, "CAIXA ECONOMICA FEDERAL")
        .Fixo(143, "1")
        .Data(144, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Hora(152, cobranca.DataArquivo.time(), "HHmmss")
        .N(158, 6, cobranca.NumeroArquivo)
        .Fixo(164, "030").Fixo(167, "00000");
    if (cobranca.ModoRemessa == 2)
        r.A(192, 20, "REMESSA-TESTE");
    return r.Linha();
}

QByteArray cabecalhoLote240(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    rkCnab::Registro r(240);
    r.Fixo(1, "104").Fixo(4, "0001").Fixo(8, "1").Fixo(9, "R").Fixo(10, "01").Fixo(12, "00")
        .Fixo(14, "020")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 15, cedente.NumeroCPFCGC);
    if (remessaSigcb(primeiro, 11))
        // SIGCB batch header: code 34-39, zeros 40-53, agency 54-58 and digit 59,
        // code again 60-65, zeros 66-73.
        r.Fixo(34, codigoSigcb(cedente)).N(40, 14, "")
            .N(54, 5, conta.CodigoAgencia).N(59, 1, conta.DigitoAgencia)
            .Fixo(60, codigoSigcb(cedente)).N(66, 8, "");
    else
        r.N(34, 16, cedente.CodigoCedente)
            .N(54, 5, conta.CodigoAgencia).N(59, 1, conta.DigitoAgencia)
            .N(60, 12, conta.NumeroConta).N(72, 1, conta.DigitoConta)
            .Fixo(73, digitoAgenciaConta(conta));
    return r.A(74, 30, cedente.Nome)
        .N(184, 8, cobranca.NumeroArquivo)
        .Data(192, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Linha();
}

// Interest or discount: "1", the date (zeros when not set) and the amount when there
// is an amount; otherwise the code for none with zeros.
void encargo240(rkCnab::Registro &r, int posicao, Currency valor, const QDate &data, const char *nenhum)
{
    if (valor > Currency()) {
        r.Fixo(posicao, "1");
        if (data.isNull())
            r.Fixo(posicao + 1, "00000000");
        else
            r.Data(posicao + 1, data, "ddMMyyyy");
        r.Valor(posicao + 9, 15, valor);
    } else {
        r.Fixo(posicao, nenhum).Fixo(posicao + 1, "00000000").Valor(posicao + 9, 15, Currency());
    }
}

QByteArray segmentoP240(const TrkTitulo &titulo, int indice)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    rkCnab::Registro r(240);
    r.Fixo(1, "104").Fixo(4, "0001").Fixo(8, "3").N(9, 5, 2 * indice + 1).Fixo(14, "P")
        .Fixo(16, rkCob001::MovimentoCNAB240(titulo))
        .N(18, 5, conta.CodigoAgencia).N(23, 1, conta.DigitoAgencia);
    if (remessaSigcb(titulo, 11))
        // CAIXA's SIGCB segment P (LEIAUTE CNAB 240 SIGCB):
        //   24-29 beneficiary code      30-40 zeros (CAIXA's own use)
        //   41-42 modality (14/24)      43-57 nosso número, 15 digits
        r.Fixo(24, codigoSigcb(titulo.Cedente)).N(30, 11, "").Fixo(41, nossoNumeroSigcb(titulo));
    else
        r.N(24, 12, conta.NumeroConta).N(36, 1, conta.DigitoConta)
            .Fixo(37, digitoAgenciaConta(conta))
            .N(47, 11, titulo.NossoNumero);
    r.Fixo(58, "111")
        .Fixo(61, rkCob001::EmissaoCNAB240(titulo))
        .Fixo(63, inteiro(titulo.SeuNumero, 11))
        .Data(78, titulo.DataVencimento, "ddMMyyyy")
        .Valor(86, 15, titulo.ValorDocumento)
        .Fixo(101, "00000")
        .Fixo(107, titulo.EspecieDocumento == edApoliceSeguro ? QByteArray("20")
                                                              : rkCob001::EspecieCNAB240(titulo.EspecieDocumento))
        .Fixo(109, titulo.AceiteDocumento == adSim ? "A" : "N")
        .Data(110, titulo.DataDocumento, "ddMMyyyy");
    encargo240(r, 118, titulo.ValorMoraJuros, titulo.DataMoraJuros, "4");
    encargo240(r, 142, titulo.ValorDesconto, titulo.DataDesconto, "0");
    rkCnab::ConferirLargura(titulo.SeuNumero, 25, "seu número", kBanco.codigo, kBanco.nome);
    r.Valor(166, 15, titulo.ValorIOF).Valor(181, 15, titulo.ValorAbatimento).A(196, 25, titulo.SeuNumero);
    if (depoisDe(titulo.DataProtesto, titulo.DataVencimento))
        r.Fixo(221, "1").N(222, 2, diasEntre(titulo.DataVencimento, titulo.DataProtesto));
    else
        r.Fixo(221, "3").Fixo(222, "00");
    if (depoisDe(titulo.DataBaixa, titulo.DataVencimento))
        r.Fixo(224, "1").N(225, 3, diasEntre(titulo.DataVencimento, titulo.DataBaixa));
    else
        r.Fixo(224, "2").Fixo(225, "000");
    r.Fixo(228, "09");
    return r.Linha();
}

TTipoOcorrencia ocorrenciaSegmentoT(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: case 30: return toRetornoRegistroRecusado;
    case 6: case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

// --- CNAB 400 ---------------------------------------------------------------------

QByteArray cabecalho400(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    if (remessaSigcb(primeiro, 10))
        // CAIXA's SIGCB CNAB 400 header: agency 27-30, beneficiary code 31-36, blanks
        // 37-46, name 47-76, "104" and "C ECON FEDERAL", date 95-100, file number 390-394.
        return rkCnab::Registro(400)
            .Fixo(1, "01REMESSA01").A(12, 15, "COBRANCA")
            .N(27, 4, conta.CodigoAgencia)
            .Fixo(31, codigoSigcb(cedente))
            .A(47, 30, cedente.Nome)
            .Fixo(77, "104").A(80, 15, "C ECON FEDERAL")
            .Data(95, cobranca.DataArquivo.date(), "ddMMyy")
            .N(390, 5, cobranca.NumeroArquivo)
            .Fixo(395, "000001")
            .Linha();
    return rkCnab::Registro(400)
        .Fixo(1, "01REMESSA01").A(12, 15, "COBRANCA")
        .N(27, 4, conta.CodigoAgencia)
        .N(31, 11, conta.NumeroConta)
        .A(42, 1, conta.DigitoConta)
        .A(47, 30, cedente.Nome)
        .N(77, 3, conta.Banco.Codigo())
        .A(80, 15, "C ECON FEDERAL")
        .Data(95, cobranca.DataArquivo.date(), "ddMMyy")
        .N(390, 5, cobranca.NumeroArquivo)
        .Fixo(395, "000001")
        .Linha();
}

// The issue and delivery codes of SIGCB (28 and 29 of the 400 detail): "1" CAIXA
// issues, "2" the beneficiary; delivery as the account's code ("0" the beneficiary
// posts it, "2" through the agency).
QByteArray emissaoSigcb(const TrkTitulo &titulo)
{
    return titulo.EmissaoBoleto == ebBancoEmite ? "1" : "2";
}

QByteArray entregaSigcb(const TrkTitulo &titulo)
{
    const QByteArray d = Aparar(titulo.Distribuicao);
    return d.size() == 1 && d.at(0) >= '0' && d.at(0) <= '3' ? d : QByteArray("0");
}

// The payer and the sequence, alike in both 400-column details (Caixa CNAB 400
// remittance, detail record: payer 221-351, blanks to 389, 390-394, sequence 395-400).
QByteArray pagador400(rkCnab::Registro &r, const TrkPessoa &sacado, int indice)
{
    rkCob001::EscreverPagador(r, sacado,
                              {.numero = 221, .larguraNumero = 14, .nome = 235, .larguraNome = 40, .endereco = 275,
                               .larguraEndereco = 40, .bairro = 315, .larguraBairro = 12, .cep = 327, .cidade = 335,
                               .larguraCidade = 15, .estado = 350});
    return r.N(352, 16, "")
        .Fixo(390, "0000").Fixo(394, "1")
        .N(395, 6, indice + 2)
        .Linha();
}

// CAIXA's SIGCB CNAB 400 detail (LEIAUTE CNAB 400 SIGCB), in positions:
//   18-21 agency            22-27 beneficiary code     28 issue     29 delivery
//   30-31 "00"              32-56 company's number     57-58 modality (14/24)
//   59-73 nosso número (15) 77-106 message             107-108 carteira "01"
//   109-110 movement        111-120 seu número         161-173 interest of one day
QByteArray detalheSigcb400(const TrkTitulo &titulo, int indice)
{
    const TrkCedente &cedente = titulo.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    const TrkPessoa &sacado = titulo.Sacado;
    rkCnab::Registro r(400);
    r.Fixo(1, "1")
        .Fixo(2, rkCnab::CodigoInscricao(cedente.TipoInscricao))
        .N(4, 14, cedente.NumeroCPFCGC)
        .N(18, 4, conta.CodigoAgencia)
        .Fixo(22, codigoSigcb(cedente))
        .Fixo(28, emissaoSigcb(titulo)).Fixo(29, entregaSigcb(titulo))
        .Fixo(30, "00")
        .A(32, 25, titulo.SeuNumero)
        .Fixo(57, nossoNumeroSigcb(titulo))
        .A(77, 30, titulo.Instrucoes.join("  "))
        .Fixo(107, "01")
        .Fixo(109, movimento400(titulo))
        .A(111, 10, titulo.SeuNumero)
        .Data(121, titulo.DataVencimento, "ddMMyy")
        .Valor(127, 13, titulo.ValorDocumento)
        .Fixo(140, "104")
        .Fixo(143, "00000").Fixo(148, rkCob001::EspecieCNAB240(titulo.EspecieDocumento)).Fixo(150, "N")
        .Data(151, titulo.DataDocumento, "ddMMyy")
        .Fixo(157, "0000")
        .Valor(161, 13, titulo.ValorMoraJuros)
        .Fixo(174, rkCnab::DDMMAAOuZeros(titulo.DataDesconto))
        .Valor(180, 13, titulo.ValorDesconto)
        .Valor(193, 13, titulo.ValorIOF)
        .Valor(206, 13, titulo.ValorAbatimento)
        .Fixo(219, rkCnab::CodigoInscricao(sacado.TipoInscricao));
    return pagador400(r, sacado, indice);
}

QByteArray detalhe400(const TrkTitulo &titulo, int indice)
{
    const TrkCedente &cedente = titulo.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    const TrkPessoa &sacado = titulo.Sacado;
    // SIGCB: modality and nosso número, 17 digits at 57-73 of its detail (the company's
    // number keeps 38-56 before them). The seu número is also the document number of
    // 111-120: its 10 positions bound it.
    rkCnab::ConferirLargura(titulo.SeuNumero, 10, "seu número", kBanco.codigo, kBanco.nome);
    if (remessaSigcb(titulo, 10))
        return detalheSigcb400(titulo, indice);
    rkCnab::Registro r(400);
    r.Fixo(1, "1")
        .Fixo(2, rkCnab::CodigoInscricao(cedente.TipoInscricao))
        .N(4, 14, cedente.NumeroCPFCGC)
        .N(18, 4, conta.CodigoAgencia)
        .N(22, 11, conta.NumeroConta)
        .A(33, 1, conta.DigitoConta)
        .Fixo(36, "00")
        .A(38, 25, titulo.SeuNumero)
        .N(63, 10, titulo.NossoNumero).Fixo(73, titulo.DigitoNossoNumero().left(1));
    r.A(77, 30, titulo.Instrucoes.join("  "))
        .N(107, 2, titulo.Carteira)
        .Fixo(109, movimento400(titulo))
        .A(111, 10, titulo.SeuNumero)
        .Data(121, titulo.DataVencimento, "ddMMyy")
        .Valor(127, 13, titulo.ValorDocumento)
        .N(140, 3, conta.Banco.Codigo())
        .Fixo(143, "00000").Fixo(148, "09").Fixo(150, "N")
        .Data(151, titulo.DataDocumento, "ddMMyy")
        .N(161, 13, "").N(174, 6, "").N(180, 39, "")
        .Fixo(219, rkCnab::CodigoInscricao(sacado.TipoInscricao));
    return pagador400(r, sacado, indice);
}

} // namespace

void TrkBanco104::GetNomeBanco(QByteArray &nome)
{
    nome = kBanco.nome;
}

void TrkBanco104::CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
{
    digito = Modulo11(prefixo(titulo) + numero(titulo.NossoNumero, 8), 9, false);
}

void TrkBanco104::GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
{
    const TrkCedente &cedente = titulo.Cedente;
    if (cedente.CodigoCedente.size() == 8) {
        campoLivre = prefixo(titulo) + numero(titulo.NossoNumero, 8)
                     + numero(cedente.ContaBancaria.CodigoAgencia, 4)
                     + Formatar(titulo.convenio, 3, true, '0') + numero(cedente.CodigoCedente, 8);
    } else if (cedente.CodigoCedente.size() == 6 && !sigcb(titulo)) {
        campoLivre = "1" + numero(cedente.CodigoCedente, 6) + "9" + inteiro(titulo.SeuNumero, 17);
    } else if (cedente.CodigoCedente.size() == 6) {
        const QByteArray s = inteiro(titulo.SeuNumero, 15);
        const QByteArray inicio = s.left(3) + modalidadeSigcb(titulo).left(1);
        const QByteArray semDigito = cedente.CodigoCedente + Modulo11(cedente.CodigoCedente, 9, false) + inicio
                                     + s.mid(3, 3) + "4" + s.mid(6, 9);
        campoLivre = semDigito + Modulo11(semDigito, 9, false);
    } else {
        codigoRecusado(cedente);
    }
}

void TrkBanco104::FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                                 QByteArray &carteira, QByteArray &)
{
    const TrkCedente &cedente = titulo.Cedente;
    const QByteArray &agencia = cedente.ContaBancaria.CodigoAgencia;
    const QByteArray codigo6 = numero(cedente.CodigoCedente, 6);
    if (cedente.CodigoCedente.size() == 8) {
        carteira = carteira2(titulo);
        agenciaCodigo = numero(agencia, 4) + "." + Formatar(titulo.convenio, 3, true, '0') + "."
                        + numero(cedente.CodigoCedente, 8) + "." + cedente.DigitoCodigoCedente;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        nossoNumero = prefixo(titulo) + numero(titulo.NossoNumero, 8) + "." + digito;
    } else if (cedente.CodigoCedente.size() == 6 && sigcb(titulo)) {
        carteira = carteira2(titulo);
        agenciaCodigo = agencia + "/" + codigo6 + "-" + Modulo11(codigo6, 9, false);
        const QByteArray nosso = modalidadeSigcb(titulo) + inteiro(titulo.SeuNumero, 15);
        nossoNumero = nosso + "-" + Modulo11(nosso, 9, false);
    } else if (cedente.CodigoCedente.size() == 6) {
        agenciaCodigo = agencia + "/" + codigo6 + "-" + Modulo11(agencia + codigo6, 9, false);
        const QByteArray nosso = "9" + inteiro(titulo.SeuNumero, 17);
        nossoNumero = nosso + "-" + Modulo11(nosso, 9, false);
        carteira = titulo.Carteira;
    } else {
        codigoRecusado(cedente);
    }
}

void TrkBanco104::GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
{
    const auto pos = [&codigoBarras](int posicao, int tamanho = 1) {
        return Trecho(codigoBarras, posicao, tamanho);
    };
    if ((pos(30) == "1" || pos(30) == "2") && pos(34) == "4") {
        nossoNumero = pos(30) + pos(34) + pos(27, 3) + pos(31, 3) + pos(35, 9);
    } else if (pos(20) == "1") {
        nossoNumero = pos(27, 18);
    } else if (pos(20) == "8" || pos(20, 2) == "90") {
        // The AZUL number: 82 or, for carteira CR, 90 and its eight digits.
        nossoNumero = pos(20, 10);
    } else {
        nossoNumero.clear();
    }
}

bool TrkBanco104::GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    switch (cobranca.Layout) {
    case lcCNAB240: return GerarRemessaCNAB240(cobranca, linhas);
    case lcCNAB400: return GerarRemessaCNAB400(cobranca, linhas);
    default: return false;
    }
}

bool TrkBanco104::GerarRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return rkCob001::EscreverRemessaCNAB240(cobranca, linhas,
                                            {kBanco, cabecalhoArquivo240, cabecalhoLote240, segmentoP240});
}

bool TrkBanco104::GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    linhas.clear();
    const TrkListaTitulos &titulos = cobranca.Titulos;
    if (titulos.Count() == 0)
        throw rkCobranca::Erro(QStringLiteral("Não há títulos para gerar remessa"));
    linhas << cabecalho400(cobranca, titulos.Item(0));
    for (int i = 0; i < titulos.Count(); ++i) {
        const TrkTitulo &titulo = titulos.Item(i);
        if (numero(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3) != kBanco.codigo)
            throw rkCobranca::Erro(rkCobranca::Mensagem(QStringLiteral("Titulo não pertence ao banco %s - %s"),
                                                        {kBanco.codigo, kBanco.nome}));
        linhas << detalhe400(titulo, i);
    }
    linhas << rkCnab::Registro(400).Fixo(1, "9").N(395, 6, titulos.Count() + 2).Linha();
    return true;
}

bool TrkBanco104::LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
{
    cobranca.Titulos.Clear();
    if (linhas.isEmpty())
        rkCob001::RetornoVazio();
    switch (linhas.first().size()) {
    case 240:
        cobranca.Layout = lcCNAB240;
        LerRetornoCNAB240(cobranca, linhas);
        break;
    case 400:
        cobranca.Layout = lcCNAB400;
        LerRetornoCNAB400(cobranca, linhas);
        break;
    default:
        cobranca.Layout = lcInvalido;
        rkCob001::TamanhoInvalido(linhas.first().size());
    }
    return true;
}

void TrkBanco104::LerRetornoCNAB240(TrkCobranca &cobranca, const QByteArrayList &linhas)
{
    cobranca.Titulos.Clear();
    if (linhas.isEmpty())
        rkCob001::RetornoVazio();
    const QByteArray &arquivo = linhas.first();
    if (arquivo.size() != 240) {
        cobranca.Layout = lcInvalido;
        throw rkCobranca::Erro(
            QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes").arg(arquivo.size()));
    }
    cobranca.Layout = lcCNAB240;
    if (Trecho(arquivo, 143, 1) != "2")
        throw rkCobranca::Erro(cobranca.NomeArquivo
                               + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (Trecho(arquivo, 1, 3) != kBanco.codigo)
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QStringLiteral("Este não é um retorno de cobrança do banco %s - %s"), {kBanco.codigo, kBanco.nome}));
    if (Trecho(arquivo, 8, 1) != "0")
        throw rkCobranca::Erro(QStringLiteral(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));

    TrkCedente cedente;
    cedente.TipoInscricao = inscricao240(Trecho(arquivo, 18, 1));
    cedente.NumeroCPFCGC = Trecho(arquivo, 19, 14);
    cedente.CodigoCedente = Trecho(arquivo, 33, 16);
    cedente.ContaBancaria.CodigoAgencia = Trecho(arquivo, 53, 5);
    cedente.ContaBancaria.DigitoAgencia = Trecho(arquivo, 58, 1);
    cedente.ContaBancaria.NumeroConta = Trecho(arquivo, 59, 12);
    cedente.ContaBancaria.DigitoConta = Trecho(arquivo, 71, 1);
    cedente.Nome = Aparar(Trecho(arquivo, 73, 30));
    cedente.ContaBancaria.Banco.setCodigo(Trecho(arquivo, 1, 3));

    const QByteArray lote = linhas.value(1);
    if (Trecho(lote, 9, 3) != "T01")
        throw rkCobranca::Erro(QStringLiteral("Este não é um lote de retorno de cobrança"));
    const QDate data = rkCnab::LerDDMMAAAA(Trecho(lote, 192, 8));
    cobranca.DataArquivo = data.isNull() ? QDateTime() : QDateTime(data, QTime(0, 0));
    cobranca.NumeroArquivo = rkCnab::LerInteiro(Aparar(Trecho(lote, 184, 8)));

    const auto segmento = [&linhas](qsizetype i) { return Trecho(linhas.value(i), 14, 1); };
    qsizetype i = 2;
    while (i < linhas.size() - 2) {
        // A title starts at its segment T; anything else before one (another
        // segment, a U without its T) is stepped over.
        if (segmento(i) != "T") {
            ++i;
            continue;
        }
        TrkTitulo titulo;
        const QByteArray &t = linhas[i++];
        titulo.TipoOcorrencia = ocorrenciaSegmentoT(rkCnab::LerInteiro(Trecho(t, 16, 2)));
        titulo.NossoNumero = Trecho(t, 47, 10);
        titulo.SeuNumero = Trecho(t, 59, 11);
        titulo.DataVencimento = rkCnab::LerDDMMAAAA(Trecho(t, 74, 8));
        titulo.ValorDocumento = rkCnab::LerCentavos(Trecho(t, 82, 15));
        titulo.Cedente.Copiar(cedente);
        titulo.Sacado.TipoInscricao = inscricao240(Trecho(t, 133, 1));
        titulo.Sacado.NumeroCPFCGC = Trecho(t, 134, 15);
        titulo.Sacado.Nome = Aparar(Trecho(t, 149, 40));
        titulo.ValorDespesaCobranca = rkCnab::LerCentavos(Trecho(t, 199, 15));
        titulo.MotivoRejeicaoComando = Trecho(t, 214, 10);
        if (i < linhas.size() && segmento(i) == "U") {
            const QByteArray &u = linhas[i++];
            titulo.ValorMoraJuros = rkCnab::LerCentavos(Trecho(u, 18, 15));
            titulo.ValorDesconto = rkCnab::LerCentavos(Trecho(u, 33, 15));
            titulo.ValorAbatimento = rkCnab::LerCentavos(Trecho(u, 48, 15));
            titulo.ValorIOF = rkCnab::LerCentavos(Trecho(u, 63, 15));
            titulo.ValorOutrasDespesas = rkCnab::LerCentavos(Aparar(Trecho(u, 108, 15)));
            titulo.ValorOutrosCreditos = rkCnab::LerCentavos(Aparar(Trecho(u, 123, 15)));
            titulo.DataRecebimento = rkCnab::LerDDMMAAAA(Trecho(u, 138, 8));
            titulo.DataCredito = rkCnab::LerDDMMAAAA(Trecho(u, 146, 8));
        }
        cobranca.Titulos.Adicionar(titulo);
    }
}

void TrkBanco104::LerRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas)
{
    const QByteArray nomeCedente = rkCob001::LerCabecalhoRetornoCNAB400(cobranca, linhas, kBanco, 390, 5);
    const QByteArray banco = Trecho(linhas.first(), 77, 3);
    for (qsizetype i = 1; i < linhas.size() - 1; ++i) {
        const QByteArray &linha = linhas[i];
        if (Trecho(linha, 1, 1) != "1")
            continue;
        TrkTitulo titulo;
        TrkCedente &cedente = titulo.Cedente;
        cedente.TipoInscricao = rkCnab::TipoInscricao(Trecho(linha, 2, 2));
        cedente.NumeroCPFCGC = Trecho(linha, 4, 14);
        cedente.ContaBancaria.Banco.setCodigo(banco);
        cedente.Nome = nomeCedente;
        titulo.SeuNumero = Trecho(linha, 38, 25);
        titulo.DataRecebimento = rkCnab::LerDDMMAA(Trecho(linha, 111, 6));
        rkRetorno400::LerValores(linha, titulo);
        const QByteArray sigcb = Aparar(Trecho(linha, 57, 6));
        titulo.NossoNumero = !sigcb.isEmpty() && sigcb != "000000" ? Trecho(linha, 57, 17) : Trecho(linha, 63, 10);
        cedente.ContaBancaria.CodigoAgencia = Trecho(linha, 18, 4);
        cedente.ContaBancaria.NumeroConta = Trecho(linha, 22, 11);
        cedente.ContaBancaria.DigitoConta = Trecho(linha, 33, 1);
        titulo.TipoOcorrencia = rkCob001::OcorrenciaRetornoCNAB400(rkCnab::LerInteiro(Trecho(linha, 80, 3)));
        titulo.MotivoRejeicaoComando = Trecho(linha, 80, 3);
        titulo.Carteira = Trecho(linha, 107, 2);
        titulo.ValorDespesaCobranca = rkCnab::LerCentavos(Trecho(linha, 176, 13));
        titulo.DataCredito = rkCnab::LerDDMMAA(Trecho(linha, 294, 6));
        titulo.Sacado.Nome = Trecho(linha, 325, 30);
        cobranca.Titulos.Adicionar(titulo);
    }
}

void TrkBanco104::LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                    const QByteArray &detalhe, TrkValores &valores)
{
    TrkValores lidos = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segundaLinha, detalhe);
    switch (cabecalho.size()) {
    case 120:
        break;
    case 240:
        if (Trecho(detalhe, 14, 1) == "T") {
            lidos.definir("codmovremessa", Trecho(detalhe, 16, 2));
            if (RetornoPadrao::Codigo(Trecho(detalhe, 16, 2)) == 23)
                lidos.definir("mensagem", Texto("Remetido à cartório"));
            lidos.definir("nossonumero", Aparar(Trecho(detalhe, 39, 18)));
            if (Aparar(Trecho(detalhe, 18, 6)) != "000000") {
                lidos.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
                lidos.definir("agencia", Aparar(Trecho(detalhe, 18, 6)));
            } else {
                lidos.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 6)));
            }
        } else if (Trecho(detalhe, 14, 1) == "U") {
            lidos.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 1));
            lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 1));
        }
        break;
    case 400:
        // SIGCB gives its 17 digits (modality and number) back at 57-73, as its remittance
        // takes them; the older schemes leave 57-62 blank or zero and keep 10 and a digit.
        if (const QByteArray sigcb = Aparar(Trecho(detalhe, 57, 6)); !sigcb.isEmpty() && sigcb != "000000")
            lidos.definir("nossonumero", Trecho(detalhe, 57, 17));
        else
            lidos.definir("nossonumero", Trecho(detalhe, 63, 10) + "." + Trecho(detalhe, 73, 1));
        lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 294, 4, 0));
        if (lidos.contem("codmovremessa")) {
            switch (RetornoPadrao::Codigo(lidos.valor("codmovremessa"))) {
            case 1:
                lidos.definir("mensagem", "Confirmado.");
                break;
            case 3:
                lidos.definir("mensagem", "Rejeitado.");
                lidos.definir("mensagemocorrencia", RetornoPadrao::MotivoRejeicaoPadrao(
                                                        RetornoPadrao::Codigo(lidos.valor("motivoocorrencia"))));
                break;
            case 6:
                lidos.remover("mensagem");
                break;
            case 7:
            case 8:
                lidos.definir("mensagem", Texto("Liquidação(Ch.)"));
                break;
            default:
                lidos.definir("mensagem", Texto("Operação não suportada."));
            }
        }
        break;
    default:
        valores = {};
        return;
    }
    valores = std::move(lidos);
}

void TrkBanco104::HintHomologacao(QByteArray &dica, const QByteArray &, const QByteArray &conta,
                                  const QByteArray &, const QByteArray &codigoCedente,
                                  const QByteArray &agencia, const QByteArray &,
                                  const QByteArray &campoExtra, const QByteArray &carteira)
{
    dica.clear();
    auto acrescentar = [&dica](const char *frase) { dica = Aparar(dica + Texto(frase)); };
    if (Aparar(agencia).isEmpty())
        acrescentar("Informar número da agência: é recomendado 4 caracteres e um digito.");
    if (Aparar(conta).isEmpty())
        acrescentar(" Informar número da conta: é recomendado 6 carac. e um digito para cobrança SINCO e "
                    "SIGCB e 8 carac. e um digito para Cobrança Azul.");
    if (campoExtra.isEmpty())
        acrescentar(" Informar Campo extra: \"870\" para carteira AZUL, \"0\" para cobrança SINCO e "
                    "\"SIGCB\" para cobrança SIGCB. ");
    const QByteArray codigo = Aparar(codigoCedente);
    if (!codigo.isEmpty()) {
        if (codigo.size() == 8 && Aparar(campoExtra) != "870")
            acrescentar(" Campo extra deve ser preenchido com número 870 ");
    } else if (codigoCedente.isEmpty()) {
        acrescentar(" Informar Código do Cedente: 8 dígitos e o dígito (\"12345678-9\") para carteira AZUL e 6 "
                    "dígitos e o dígito (\"123456-7\") para cobrança SINCO e SIGCB.");
    }
    if (!Aparar(carteira).isEmpty())
        return;
    // SIGCB and SINCO take RG or SR; AZUL's registered carteira is CR.
    if (codigo.size() == 8 || Aparar(campoExtra) == "870")
        acrescentar(" Informar carteira: é recomendado SR para carteira sem registro e CR para carteira "
                    "registrada.");
    else
        acrescentar(" Informar carteira: RG para carteira registrada e SR para carteira sem registro.");
}

RK_REGISTRAR_BANCO(TrkBanco104, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno,
                   GetNossoNumero)
