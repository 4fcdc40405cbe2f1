// Bank 356, Banco Real Santander: slips, CNAB 400 remittance and return.
#include "RetornoPadrao.h"
#include "rkCobReal.h"

#include "Errors.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace {

// The fee of the last T segment, paid on top in the U segment after it. It belongs
// to one return file: another file starts again from zero.
rkCnab::ValorDoArquivo g_tarifa;

void Ajustar240(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &, const QByteArray &detalhe)
{
    const QByteArray segmento = Trecho(detalhe, 14, 1);
    if (segmento == "T") {
        lista.definir("nossonumero", Trecho(detalhe, 38, 2) == "20" ? Trecho(detalhe, 59, 15)
                                                                      : Trecho(detalhe, 45, 13));
        lista.definir("motivoocorrencia", Trecho(detalhe, 211, 10));
        const Currency tarifa = LerCentavos(Trecho(detalhe, 199, 15));
        lista.definir("taxa", Dinheiro(tarifa));
        lista.definir("valoremitido", RetornoPadrao::ValorEmReais(Trecho(detalhe, 82, 15)));
        lista.definir("testado", "1");
        g_tarifa.guardar(cabecalho, tarifa);
    } else if (segmento == "U") {
        lista.definir("valorpago", Dinheiro(LerCentavos(Trecho(detalhe, 78, 15)) + g_tarifa.valor(cabecalho)));
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 4, 1));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 4, 1));
    }
}

void Ajustar400(TrkValores &lista, const QByteArray &, const QByteArray &, const QByteArray &detalhe)
{
    lista.definir("nossonumero", Trecho(detalhe, 47, 13));
    lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 6, 0));
    lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 6, 0));
    // Movement 57 carries no fee and keeps the nosso número of positions 47-59.
    const bool semTarifa = Trecho(detalhe, 174, 2) == "57";
    lista.definir("taxa", semTarifa ? QByteArray("0,00") : RetornoPadrao::ValorEmReais(Trecho(detalhe, 176, 13)));
    if (!semTarifa)
        lista.definir("nossonumero", Trecho(detalhe, 63, 2) != "00" ? Trecho(detalhe, 48, 15)
                                                                     : N(Trecho(detalhe, 65, 7), 15));
}

} // namespace

class TrkBanco356 : public rkCobReal::TrkBancoReal<TrkBanco356>
{
public:
    static constexpr const char *Codigo = "356";
    static constexpr const char *Nome = "Banco Real Santander";
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 4 caracteres e um digito.",
        " Informar convênio. É recomendado 7 caracteres e um digito",
        " Informar carteira. É recomendado 2 caracteres.",
        "O campo extra deve conter o numero 0.",
    };

    // Carteira 20 prints a seven-character nosso número as it is.
    static QByteArray NossoNumeroBoleto(const TrkTitulo &titulo)
    {
        if (titulo.Carteira != "20")
            return N(titulo.NossoNumero, 13);
        return Aparar(titulo.NossoNumero).size() == 7 ? titulo.NossoNumero : N(titulo.NossoNumero, 15);
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 20, 5);
    }

    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, QByteArray &resultado)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segunda, detalhe, resultado);
    }

    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segunda, const QByteArray &detalhe,
                             TrkValores &resultado)
    {
        rkCobReal::LerLinhaAjustada(cabecalho, segunda, detalhe, Ajustar240, Ajustar400, resultado);
    }
};

RK_REGISTRAR_BANCO(TrkBanco356, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
