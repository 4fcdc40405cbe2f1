// Bank 275, Banco Real ABN AMRO: slips, CNAB 400 remittance and return.
#include "RetornoPadrao.h"
#include "rkCobReal.h"

#include "Errors.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace {

QByteArray Reais(const QByteArray &linha, int posicao, int tamanho)
{
    return RetornoPadrao::ValorEmReais(Trecho(linha, posicao, tamanho));
}

// The values of one return line; no default reading under them.
TrkValores LerValores(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    TrkValores lista;
    if (cabecalho.size() == 240) {
        const QByteArray segmento = Trecho(detalhe, 14, 1);
        if (segmento == "T") {
            lista.definir("nossonumero", Trecho(detalhe, 61, 13));
            lista.definir("codmovremessa", Trecho(detalhe, 16, 2));
            lista.definir("taxa", Reais(detalhe, 199, 15));
            lista.definir("motivoocorrencia", Trecho(detalhe, 214, 10));
            lista.definir("acrescimo", Reais(detalhe, 18, 15));
            lista.definir("valoremitido", Reais(detalhe, 82, 15));
            lista.definir("testado", "1");
        } else if (segmento == "U") {
            lista.definir("valorpago", rkCobReal::ValorEstrito(Trecho(detalhe, 78, 15)));
            lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 0));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 0));
        }
    } else if (cabecalho.size() == 400 && detalhe.startsWith('1')) {
        lista.definir("nossonumero", Trecho(detalhe, 47, 13));
        lista.definir("codmovremessa", Trecho(detalhe, 109, 2));
        // Money text, as every other amount of the line; movement 57 carries no fee.
        lista.definir("taxa", Trecho(detalhe, 174, 2) != "57" ? Reais(detalhe, 176, 13) : QByteArray("0,00"));
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 4, 0));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 4, 0));
        lista.definir("valorpago", Reais(detalhe, 254, 13));
        lista.definir("valoremitido", Reais(detalhe, 153, 13));
    }
    return lista;
}

} // namespace

class TrkBanco275 : public rkCobReal::TrkBancoReal<TrkBanco275>
{
public:
    static constexpr const char *Codigo = "275";
    static constexpr const char *Nome = "Banco Real ABN AMRO";
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 3 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        " Informar carteira. É recomendado 2 caracteres.",
        "O campo extra deve conter o numero 0.",
    };

    static QByteArray NossoNumeroBoleto(const TrkTitulo &titulo) { return N(titulo.NossoNumero, 15); }

    // An amount that is not a number gives no values: the line is left out.
    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, QByteArray &resultado)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segunda, detalhe, resultado);
    }

    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &, const QByteArray &detalhe,
                                  TrkValores &resultado)
    {
        try {
            resultado = LerValores(cabecalho, detalhe);
        } catch (const ConversionError &) {
            resultado = {};
        }
    }
};

RK_REGISTRAR_BANCO(TrkBanco275, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
