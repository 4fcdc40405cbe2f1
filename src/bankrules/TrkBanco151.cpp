// Bank 151, Nossa Caixa: slips with the ASBACE pair in the bar code, and a CNAB 240
// remittance on the frame of bank 001's; no CNAB 400 remittance, no return files.
#include "RetornoPadrao.h"
#include "TrkBanco001.h"
#include "rkAsbace.h"
#include "rkCnabRegistro.h"
#include "rkFormasComuns.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace {

const rkCob001::Banco kBanco{"151", "Nossa Caixa"};

[[noreturn]] void indisponivel(const char *formato)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(QString::fromUtf8(formato), {kBanco.codigo, kBanco.nome}));
}

[[noreturn]] void erroDoTitulo(const char *formato, const TrkTitulo &titulo)
{
    throw rkCobranca::Erro(
        rkCobranca::Mensagem(QString::fromUtf8(formato), {titulo.NossoNumero, titulo.SeuNumero}));
}

QByteArray movimento(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default: OcorrenciaInvalida(titulo);
    }
}

QByteArray emissao(const TrkTitulo &titulo)
{
    switch (titulo.EmissaoBoleto) {
    case ebBancoEmite: return "1";
    case ebClienteEmite: return "2";
    default:
        erroDoTitulo("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
                     titulo);
    }
}

QByteArray especie(TEspecieDocumento especie)
{
    switch (especie) {
    case edApoliceSeguro: return "20";
    case edDuplicataMercantil: return "02";
    case edDuplicataRural: return "06";
    case edDuplicataServico: return "04";
    case edFatura: return "18";
    case edLetraCambio: return "07";
    case edNotaDebito: return "19";
    case edNotaPromissoria: return "12";
    case edNotaPromissoriaRural: return "13";
    case edNotaSeguro: return "16";
    case edRecibo: return "17";
    case edTriplicataMercantil: return "22";
    case edTriplicataServico: return "23";
    default: return "99";
    }
}

QByteArray siglaEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edAluguel: return "AL";
    case edApoliceSeguro: return "AP";
    case edContribuicaoConfederativa: return "CC";
    case edDuplicataMercantil: return "DM";
    case edDuplicataRural: return "DR";
    case edDuplicataServico: return "DS";
    case edFatura: return "FT";
    case edLetraCambio: return "LC";
    case edNotaDebito: return "ND";
    case edNotaPromissoria: return "NP";
    case edNotaPromissoriaRural: return "NPR";
    case edNotaSeguro: return "NS";
    case edRecibo: return "RC";
    case edTriplicataMercantil: return "TM";
    case edTriplicataServico: return "TS";
    default: return {};
    }
}

QByteArray cabecalhoArquivo(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    return Registro(240)
        .Fixo(1, kBanco.codigo).Fixo(4, "0000").Fixo(8, "0")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 14, cedente.NumeroCPFCGC)
        .N(53, 5, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia)
        .Fixo(59, "0000").N(63, 2, primeiro.convenio)
        .N(65, 6, conta.NumeroConta).N(71, 1, conta.DigitoConta)
        .A(73, 30, cedente.Nome)
        .A(103, 30, "NOSSA CAIXA-NOSSO BANCO")
        .Fixo(143, "1")
        .Data(144, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Hora(152, cobranca.DataArquivo.time(), "HHmmss")
        .N(158, 6, cobranca.NumeroArquivo)
        .Fixo(164, "020").Fixo(167, "00000")
        .Linha();
}

QByteArray cabecalhoLote(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    return Registro(240)
        .Fixo(1, kBanco.codigo).Fixo(4, "0001").Fixo(8, "1").Fixo(9, "R").Fixo(10, "01").Fixo(12, "00")
        .Fixo(14, "020")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 15, cedente.NumeroCPFCGC)
        .N(54, 5, conta.CodigoAgencia).N(59, 1, conta.DigitoAgencia)
        .Fixo(60, "0000").N(64, 2, primeiro.convenio)
        .N(66, 6, conta.NumeroConta).N(72, 1, conta.DigitoConta)
        .A(74, 30, cedente.Nome)
        .Fixo(104, "000000")
        .N(184, 8, cobranca.NumeroArquivo)
        .Data(192, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Fixo(200, "00000000")
        .Linha();
}

// The layout ends at 233; the rest of the 240 positions stays blank like every
// other unused field of the file.
QByteArray segmentoP(const TrkTitulo &titulo, int indice)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    const bool comJuros = titulo.ValorMoraJuros > Currency();
    const bool comDesconto = titulo.ValorDesconto > Currency();
    Registro r(240);
    r.Fixo(1, kBanco.codigo).Fixo(4, "0001").Fixo(8, "3").N(9, 5, 2 * indice + 1).Fixo(14, "P")
        .Fixo(16, movimento(titulo))
        .N(18, 5, conta.CodigoAgencia).N(23, 1, conta.DigitoAgencia)
        .N(24, 6, conta.NumeroConta).N(30, 1, conta.DigitoConta)
        .Fixo(31, "00").Fixo(36, "000000")
        // the bank's number is "99" and the 7-digit sequence, as the bar code and its
        // digit read it and as the return gives it back
        .Fixo(42, "99" + NumeroInteiro(titulo.NossoNumero, 7, "nosso número", kBanco.codigo, kBanco.nome))
        .N(51, 1, titulo.DigitoNossoNumero())
        .Fixo(52, "062").Fixo(55, emissao(titulo)).Fixo(56, "0")
        .Fixo(60, NumeroInteiro(titulo.SeuNumero, 13, "seu número", kBanco.codigo, kBanco.nome))
        .Data(73, titulo.DataVencimento, "ddMMyyyy")
        .Valor(81, 15, titulo.ValorDocumento)
        .Fixo(96, "00000")
        .Fixo(102, especie(titulo.EspecieDocumento))
        .Fixo(104, titulo.AceiteDocumento == adSim ? "A" : "N")
        .Data(105, titulo.DataDocumento, "ddMMyyyy")
        .Fixo(113, comJuros ? "1" : "3")
        .Valor(122, 15, comJuros ? titulo.ValorMoraJuros : Currency())
        .Fixo(137, "1");
    if (comDesconto)
        r.Data(138, titulo.DataDesconto, "ddMMyyyy");
    else
        r.Fixo(138, "00000000");
    r.Valor(146, 15, comDesconto ? titulo.ValorDesconto : Currency())
        .A(191, 25, titulo.SeuNumero)
        .Fixo(216, "00").Fixo(222, "00").Fixo(227, "000");
    return r.Linha();
}

// Record counts only: the two headers and two segments per title, then the whole file.
QByteArray trailerLote(const rkCob001::Banco &banco, int titulos)
{
    return Registro(240).Fixo(1, banco.codigo).Fixo(4, "0001").Fixo(8, "5").N(18, 6, 2 * titulos + 2).Linha();
}

QByteArray trailerArquivo(const rkCob001::Banco &banco, int titulos)
{
    return Registro(240)
        .Fixo(1, banco.codigo).Fixo(4, "9999").Fixo(8, "9")
        .Fixo(18, "000001").N(24, 6, 2 * titulos + 4).Fixo(30, "000000")
        .Linha();
}

} // namespace

// The forms it shares are the name, the advice and the return-line parser; its own
// remittance and return operations replace the refusals of the banks without files.
class TrkBanco151 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco151>
{
public:
    static constexpr const char *Codigo = "151";
    static constexpr const char *Nome = "Nossa Caixa";
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 3 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 7 caracteres e um digito",
        .carteiraVazia = " Informar carteira. É recomendado preencher com a palavra \"CIDENT\".",
        .campoExtraVazio = "O campo extra deve ser preenchido com 2 caracteres.",
        .carteiraEsperada = "CIDENT",
    };

    // Plain products, no digit sums.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        const QByteArray numero = N(conta.CodigoAgencia, 4) + N(titulo.convenio, 2) + N(conta.NumeroConta, 7)
                                  + N(conta.DigitoConta, 1) + "99"
                                  + NumeroInteiro(titulo.NossoNumero, 7, "nosso número", Codigo, Texto(Nome));
        digito = rkAsbace::Modulo10DaSoma(rkAsbace::SomaPonderada(numero, rkAsbace::PesosNossoNumero));
    }

    static QByteArray Digito1ASBACE(const QByteArray &numero) { return rkAsbace::Digito1(numero); }
    static QByteArray Digito2ASBACE(QByteArray &numero) { return rkAsbace::Digito2(numero, true); }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        campoLivre = rkAsbace::ComPar("99" + N(titulo.NossoNumero, 7) + N(conta.CodigoAgencia, 4)
                                          + N(titulo.convenio, 2).mid(1) + N(conta.NumeroConta, 6)
                                          + N(conta.Banco.Codigo(), 3),
                                      true);
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especieDocumento)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 4) + " " + N(titulo.convenio, 2) + " " + N(conta.NumeroConta, 7)
                         + " " + N(conta.DigitoConta, 1);
        nossoNumero = "99" + N(titulo.NossoNumero, 7) + " " + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 6);
        especieDocumento = siglaEspecie(titulo.EspecieDocumento);
    }

    // A layout this bank has no writer for leaves the lines as they were.
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        switch (cobranca.Layout) {
        case lcCNAB240: return GerarRemessaCNAB240(cobranca, linhas);
        case lcCNAB400: return GerarRemessaCNAB400(cobranca, linhas);
        default: return false;
        }
    }

    static bool GerarRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        return rkCob001::EscreverRemessaCNAB240(cobranca, linhas,
                                                {kBanco, cabecalhoArquivo, cabecalhoLote, segmentoP, movimento,
                                                 trailerLote, trailerArquivo});
    }

    static bool GerarRemessaCNAB400(TrkCobranca &, QByteArrayList &)
    {
        indisponivel("Processamento de arquivo remessa CNAB400 não está disponível para o banco %s - %s");
    }

    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
    {
        cobranca.Titulos.Clear();
        if (linhas.isEmpty())
            RetornoVazio();
        switch (linhas.first().size()) {
        case 240:
            cobranca.Layout = lcCNAB240;
            return LerRetornoCNAB240(cobranca, linhas);
        case 400:
            cobranca.Layout = lcCNAB400;
            return LerRetornoCNAB400(cobranca, linhas);
        default:
            cobranca.Layout = lcInvalido;
            rkCob001::TamanhoInvalido(linhas.first().size());
        }
    }

    static bool LerRetornoCNAB240(TrkCobranca &, const QByteArrayList &)
    {
        indisponivel("Processamento de arquivo retorno CNAB240 não está disponível para o banco %s - %s");
    }

    static bool LerRetornoCNAB400(TrkCobranca &, const QByteArrayList &)
    {
        indisponivel("Processamento de arquivo retorno CNAB400 não está disponível para o banco %s - %s");
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400) {
            lista.definir("nossonumero", Trecho(detalhe, 36, 2) + Trecho(detalhe, 63, 7) + " " + Trecho(detalhe, 70, 1));
        } else if (cabecalho.size() == 240 && Trecho(detalhe, 14, 1) == "T") {
            lista.definir("nossonumero", Trecho(detalhe, 47, 9) + " " + Trecho(detalhe, 56, 1));
            lista.definir("taxa", RetornoPadrao::ValorEmReais(Trecho(detalhe, 210, 15)));
            lista.definir("valoremitido", RetornoPadrao::ValorEmReais(Trecho(detalhe, 80, 15)));
            lista.definir("agencia", Aparar(Trecho(detalhe, 18, 6)));
            lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
        } else if (cabecalho.size() == 240 && Trecho(detalhe, 14, 1) == "U") {
            lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 141, 8, 0));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 149, 8, 0));
            lista.definir("valorpago", RetornoPadrao::ValorEmReais(Trecho(detalhe, 80, 15)));
        }
        return true;
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 20, 9);
    }
};

RK_REGISTRAR_BANCO(TrkBanco151, GetNomeBanco, CalcularDigitoNossoNumero, Digito1ASBACE, Digito2ASBACE,
                   GetCampoLivreCodigoBarra, FormatarBoleto, GerarRemessa, GerarRemessaCNAB240,
                   GerarRemessaCNAB400, LerRetorno, LerRetornoCNAB240, LerRetornoCNAB400, HintHomologacao,
                   KxLerRetorno, LerValoresRetorno, GetNossoNumero)
