// Bank 341, Itaú. Carteira 112 has its own nosso-número digit and carteira 198 its
// own bar code.
#include "RetornoPadrao.h"
#include "rkCnab.h"
#include "rkFormasComuns.h"
#include "rkRetorno400.h"

#include "KxUteisConversoes.h"
#include "Win1252.h"

using namespace rkCnab;

namespace {

const QByteArray kCodigo = "341";
const QByteArray kNome = "Banco Ita\xFA S.A.";

QByteArray Trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return rkCobranca::Trecho(linha, posicao, tamanho);
}

// The working values of a title: carteira, agency, account and nosso número.
struct Campos
{
    explicit Campos(const TrkTitulo &titulo)
        : cart(N(titulo.Carteira, 3))
        , ag(N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4))
        , conta(N(titulo.Cedente.ContaBancaria.NumeroConta, 5))
        , nn(NumeroInteiro(titulo.NossoNumero, 8, "nosso número", kCodigo, kNome))
    {
    }
    // Itaú leaves agency and account out of the nosso-número digit of carteira 112 and
    // of the carteiras 126, 131, 146, 150 and 168 (its rules for the DAC).
    QByteArray digito() const
    {
        static const QByteArrayList soCarteira{"112", "126", "131", "146", "150", "168"};
        return rkCobranca::Modulo10(soCarteira.contains(cart) ? cart + nn : ag + conta + cart + nn);
    }
    // The carteiras whose bar code carries the document number and the client code
    // (Itaú's rules: 106, 107, 122, 142, 143, 195, 196 and 198) in place of agency and account.
    bool campoLivreEspecial() const
    {
        static const QByteArrayList especiais{"106", "107", "122", "142", "143", "195", "196", "198"};
        return especiais.contains(Aparar(cart));
    }

    QByteArray cart, ag, conta, nn;
};

QByteArray CodigoOcorrenciaRemessa(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "18";
    case toRemessaDispensarJuros: return "47";
    case toRemessaAlterarNumeroControle: return "08";
    default: break;
    }
    OcorrenciaInvalida(titulo);
}

QByteArray CodigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edContrato: return "06";
    case edCosseguros: return "07";
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return "01";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "08";
    case edLetraCambio: return "09";
    case edMensalidadeEscolar: return "04";
    case edNotaDebito: return "13";
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    default: return "99";
    }
}

TTipoOcorrencia OcorrenciaRetorno(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6:
    case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16:
    case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34:
    case 45: return toRetornoDespesasProtesto;
    case 35:
    case 46: return toRetornoDespesasSustacaoProtesto;
    default: break;
    }
    if ((codigo >= 26 && codigo <= 30) || codigo == 33 || (codigo >= 36 && codigo <= 44) || codigo == 48
        || (codigo >= 51 && codigo <= 56))
        return toRetornoDebitoTarifas;
    return toRetornoOutrasOcorrencias;
}

TEspecieDocumento EspecieRetorno(const QByteArray &campo)
{
    if (Aparar(campo).isEmpty())
        return edOutros;
    switch (LerInteiro(campo)) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

// The fee of the last T segment or 400-column line, paid on top in the U segment
// that follows it in the same file.
rkCnab::ValorDoArquivo g_valorCorrecao;

} // namespace

class TrkBanco341 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = kNome; }

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = Campos(titulo).digito();
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const Campos c(titulo);
        if (c.campoLivreEspecial()) {
            const QByteArray curto = NumeroInteiro(titulo.NossoNumero, 7, "nosso número (número do documento)",
                                                   kCodigo, kNome);
            const QByteArray empresa = N(titulo.Cedente.CodigoEmpresa, 5);
            campoLivre = c.cart + c.nn + curto + empresa
                         + rkCobranca::Modulo10(c.cart + c.nn + curto + empresa) + "0";
            return;
        }
        campoLivre = c.cart + c.nn + c.digito() + c.ag + c.conta + rkCobranca::Modulo10(c.ag + c.conta)
                     + "000";
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 20, 3) + "/" + Trecho(codigoBarras, 23, 8);
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const Campos c(titulo);
        // Itaú identifies the beneficiary by agency and account with the account's
        // DAC, the same the bar code carries; it gives no separate beneficiary code.
        agenciaCedente = c.ag + "/" + c.conta + "-" + rkCobranca::Modulo10(c.ag + c.conta);
        nossoNumero = c.cart + "/" + c.nn + "-" + titulo.DigitoNossoNumero();
        carteira = c.cart;
        especie.clear();
    }

    // CNAB 400 whatever the batch's layout.
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        Remessa400(cobranca, linhas, kCodigo, kNome, Cabecalho, Detalhe);
        return true;
    }

    // Reads the CNAB 400 return; lines are not checked for length and the layout is
    // left as it was.
    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
    {
        TrkTitulo titulo;
        cobranca.Titulos.Clear();
        if (linhas.isEmpty())
            RetornoVazio();
        const QByteArray &cabecalho = linhas.first();
        ConferirCabecalhoRetorno(cobranca, cabecalho, kCodigo, kNome,
                                 QStringLiteral(" não é um arquivo de retorno de cobrança"));

        cobranca.DataArquivo = QDateTime(LerDDMMAA(Trecho(cabecalho, 95, 6)), QTime(0, 0));
        cobranca.NumeroArquivo = LerInteiro(Aparar(Trecho(cabecalho, 109, 5)));

        titulo.Cedente.ContaBancaria.Banco.setCodigo(Trecho(cabecalho, 77, 3));
        titulo.Cedente.Nome = Aparar(Trecho(cabecalho, 47, 30));
        LerDetalhes400(cobranca, linhas, titulo, LerDetalhe);
        return true;
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &, const QByteArray &campoExtra,
                                const QByteArray &carteira)
    {
        static constexpr rkFormasComuns::PassosConselho passos = {
            "Informar número da agência. É recomendado 4 caracteres e um digito.",
            " Informar número da conta. É recomendado 5 caracteres e um digito",
            " Informar carteira. É recomendado 3 caracteres",
            " O campo extra deve conter o numero 0.",
        };
        conselho = rkFormasComuns::Conselho(passos, numeroConta, codigoCedente, agencia, campoExtra, carteira);
    }

    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, QByteArray &resultado)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segunda, detalhe, resultado);
    }

    // The nosso número and seu número of a 400-column detail as LerValoresRetorno
    // gives them (trimmed, control characters as blanks), without the rest of the
    // reading: the return dialog lists every line. False where a field the full
    // reading converts is not all digits: there it alone can tell.
    static bool LerNumerosRetorno(const QByteArray &cabecalho, const QByteArray &detalhe,
                                  QByteArray &nossoNumero, QByteArray &seuNumero)
    {
        if (cabecalho.size() != 400 || !RetornoPadrao::CamposConvertidos400SaoDigitos(detalhe))
            return false;
        // straight from the line's bytes: this runs for every line of the file
        const auto parte = [&](int posicao, int tamanho) { return QByteArrayView(detalhe).sliced(posicao - 1, tamanho); };
        // 38-62 is the company's own field, echoed from the remittance (the charge
        // id): the carteira and number are always at 83-93.
        nossoNumero.truncate(0);
        nossoNumero.reserve(12);
        nossoNumero.append(parte(83, 3));
        nossoNumero += '/';
        nossoNumero += parte(86, 8);
        RetornoPadrao::LimparNumero(nossoNumero);
        seuNumero.truncate(0);
        seuNumero.append(parte(117, 10));
        RetornoPadrao::LimparNumero(seuNumero);
        return true;
    }

    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, TrkValores &resultado)
    {
        TrkValores lista = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
        switch (cabecalho.size()) {
        case 120:
            break;
        case 240:
            if (Trecho(detalhe, 14, 1) == "T") {
                const bool carteira112 = Aparar(Trecho(detalhe, 38, 3)) == "112";
                const QByteArray nossoNumero112 = Trecho(detalhe, 38, 3) + "/" + Trecho(detalhe, 61, 8);
                lista.definir("nossonumero", carteira112 ? nossoNumero112
                                                         : Trecho(detalhe, 38, 3) + "/" + Trecho(detalhe, 41, 8));
                if (lista.contem("codmovremessa")) {
                    const int codigo = RetornoPadrao::Codigo(lista.valor("codmovremessa"));
                    if (codigo == 7)
                        lista.definir("mensagem", Texto("Liquidação(Ch.): aguardando processamento"));
                    else if (codigo == 8)
                        lista.definir("mensagem", Texto("Pagto. em Cartório: aguardando processamento"));
                }
                g_valorCorrecao.guardar(cabecalho, Estrito(lista.valor("valorcorrecao")));
                lista.definir("agencia", Aparar(Trecho(detalhe, 19, 5)));
                lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 31, 5)));
            } else if (Trecho(detalhe, 14, 1) == "U") {
                lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 1));
                lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 1));
                lista.definir("valorpago", Dinheiro(LerDinheiro(Trecho(detalhe, 93, 15)) / 100
                                                    + g_valorCorrecao.valor(cabecalho)));
            }
            lista.definir("contacorrente", Trecho(cabecalho, 66, 4));
            break;
        case 400: {
            // 38-62 echoes the company's field (the charge id), whatever it begins with.
            lista.definir("nossonumero", Trecho(detalhe, 83, 3) + "/" + Trecho(detalhe, 86, 8));
            lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 6, 0));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 6, 0));
            lista.definir("testado", "1");
            const Currency correcao = Estrito(lista.valor("valorcorrecao"));
            g_valorCorrecao.guardar(cabecalho, correcao);
            lista.definir("valorpago", Dinheiro(Estrito(lista.valor("valorpago")) + correcao));
            if (lista.contem("codmovremessa")) {
                const int codigo = RetornoPadrao::Codigo(lista.valor("codmovremessa"));
                if (codigo == 3) {
                    lista.definir("mensagem", "Rejeitado.");
                    lista.definir("mensagemocorrencia", RetornoPadrao::MotivoRejeicaoPadrao(RetornoPadrao::Codigo(
                                                            lista.valor("motivoocorrencia"))));
                } else if (codigo == 61) {
                    lista.definir("mensagem", Texto("Tarifa: Movimentação de titulo"));
                }
            }
            break;
        }
        default:
            resultado = {};
            return;
        }
        resultado = std::move(lista);
    }

private:
    static QByteArray Cabecalho(const TrkCobranca &cobranca)
    {
        const TrkTitulo &primeiro = cobranca.Titulos.Item(0);
        const TrkContaBancaria &conta = primeiro.Cedente.ContaBancaria;
        const Campos c(primeiro);
        return "01REMESSA01" + A("COBRANCA", 15) + c.ag + "00" + c.conta + A(conta.DigitoConta, 1) + Brancos(8)
               + A(primeiro.Cedente.Nome, 30) + N(conta.Banco.Codigo(), 3) + A(conta.Banco.Nome(), 15)
               + DDMMAA(cobranca.DataArquivo.date()) + Brancos(294) + "000001";
    }

    static void LerDetalhe(const QByteArray &linha, TrkTitulo &titulo)
    {
        TrkCedente &cedente = titulo.Cedente;
        cedente.TipoInscricao = TipoInscricao(Trecho(linha, 2, 2));
        cedente.NumeroCPFCGC = Trecho(linha, 4, 14);
        cedente.ContaBancaria.CodigoAgencia = Trecho(linha, 18, 4);
        cedente.ContaBancaria.NumeroConta = Trecho(linha, 24, 5);
        cedente.CodigoCedente = cedente.ContaBancaria.NumeroConta;
        cedente.ContaBancaria.DigitoConta = Trecho(linha, 29, 1);
        cedente.DigitoCodigoCedente = cedente.ContaBancaria.DigitoConta;
        titulo.SeuNumero = Trecho(linha, 38, 25);
        titulo.NossoNumero = Trecho(linha, 63, 8);
        titulo.Carteira = Trecho(linha, 83, 3);
        titulo.TipoOcorrencia = OcorrenciaRetorno(LerInteiro(Trecho(linha, 109, 2)));
        titulo.DataRecebimento = LerDDMMAA(Trecho(linha, 111, 6));
        rkRetorno400::LerValores(linha, titulo);
        titulo.EspecieDocumento = EspecieRetorno(Trecho(linha, 174, 2));
        titulo.ValorDespesaCobranca = LerCentavos(Trecho(linha, 176, 13));
        titulo.DataCredito = LerDDMMAA(Trecho(linha, 296, 6));
        titulo.Sacado.TipoInscricao = tiOutro;
        titulo.Sacado.Nome = Trecho(linha, 325, 30);
    }

    // The money texts of the default reader, read back strictly.
    static Currency Estrito(const QByteArray &texto)
    {
        return KxUteis::ToCurrencyStrict(Win1252::toUnicode(texto));
    }

    static QByteArray Detalhe(const TrkTitulo &titulo, qsizetype registro)
    {
        const Campos c(titulo);
        ConferirLargura(titulo.SeuNumero, 25, "seu número", kCodigo, kNome);
        const TrkCedente &cedente = titulo.Cedente;
        const TrkPessoa &sacado = titulo.Sacado;
        const TrkEndereco &endereco = sacado.Endereco;
        return "1" + N(CodigoInscricao(cedente.TipoInscricao), 2) + N(cedente.NumeroCPFCGC, 14) + c.ag
               + "00" + c.conta + A(cedente.ContaBancaria.DigitoConta, 1) + Brancos(8)
               + A(titulo.SeuNumero, 25) + c.nn + N("", 13) + c.cart + Brancos(21) + "I"
               + CodigoOcorrenciaRemessa(titulo) + A(titulo.NumeroDocumento, 10)
               + DDMMAA(titulo.DataVencimento) + Centavos(titulo.ValorDocumento)
               + N(cedente.ContaBancaria.Banco.Codigo(), 3) + N("", 5) + CodigoEspecie(titulo.EspecieDocumento)
               + (titulo.AceiteDocumento == adSim ? "A" : "N") + DDMMAA(titulo.DataDocumento) + Brancos(4)
               + Centavos(titulo.ValorMoraJuros) + DDMMAAOuZeros(titulo.DataDesconto) + Centavos(titulo.ValorDesconto)
               + Centavos(titulo.ValorIOF) + Centavos(titulo.ValorAbatimento)
               + N(CodigoInscricao(sacado.TipoInscricao), 2) + N(sacado.NumeroCPFCGC, 14)
               + A(sacado.Nome, 30) + Brancos(10)
               + A(endereco.Rua + " " + endereco.Numero + " " + endereco.Complemento, 40)
               + A(endereco.Bairro, 12) + rkCobranca::Formatar(endereco.CEP, 8, true, '0')
               + A(endereco.Cidade, 15) + rkCobranca::Formatar(endereco.Estado, 2, false, ' ') + Brancos(43)
               + N(QByteArray::number(registro), 6);
    }
};

RK_REGISTRAR_BANCO(TrkBanco341, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero,
                   LerNumerosRetorno)
