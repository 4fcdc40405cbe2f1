// Bank 409, Unibanco: slips and CNAB 400 remittance; no return file. Carteiras 04
// and 05 are registered collection with their own bar code and slip.
#include "RetornoPadrao.h"
#include "rkCobReal.h"

#include "Errors.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace {

// The digit of bank 409 for a nosso número, whatever bank the title is of.
QByteArray DigitoUnibanco(const TrkTitulo &titulo)
{
    return rkCobranca::Modulo11(N(titulo.NossoNumero, 14), 9, false);
}

// The last digit of registered collection: "1", nosso número (10) and the title's digit.
QByteArray DigitoRegistrada(const TrkTitulo &titulo)
{
    return rkCobranca::Modulo11("1" + N(titulo.NossoNumero, 10) + titulo.DigitoNossoNumero(), 9, false);
}

void Ajustar240(TrkValores &lista, const QByteArray &, const QByteArray &segunda, const QByteArray &detalhe)
{
    const QByteArray segmento = Trecho(detalhe, 14, 1);
    if (segmento == "T") {
        if (Trecho(segunda, 58, 1) == "4") {
            QByteArray nossoNumero = lista.valor("nossonumero");
            nossoNumero.chop(1);
            lista.definir("nossonumero", nossoNumero);
        }
        lista.definir("motivoocorrencia", Trecho(detalhe, 37, 10));
        const Currency emitido = LerCentavos(Trecho(detalhe, 82, 15));
        const Currency tarifa = LerCentavos(Trecho(detalhe, 199, 15));
        lista.definir("valoremitido", Dinheiro(emitido));
        lista.definir("taxa", Dinheiro(tarifa));
        lista.definir("valorpago", Dinheiro(emitido + tarifa));
        lista.definir("agencia", Aparar(Trecho(detalhe, 18, 6)));
        lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
    } else if (segmento == "U") {
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 0));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 0));
    }
}

void Ajustar400(TrkValores &lista, const QByteArray &, const QByteArray &, const QByteArray &detalhe)
{
    if (Trecho(detalhe, 108, 1) != "1") {
        lista.definir("nossonumero", Trecho(detalhe, 63, 10));
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 4, 0));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 386, 4, 0));
    } else {
        lista.definir("nossonumero", Trecho(detalhe, 63, 14));
        // Six digits YYMMDD.
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 293, 6, 1, true));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 4, 0));
    }
}

} // namespace

class TrkBanco409 : public rkCobReal::TrkBancoReal<TrkBanco409>
{
public:
    static constexpr const char *Codigo = "409";
    static constexpr const char *Nome = "UNIBANCO";

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = DigitoUnibanco(titulo);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray carteira = A(titulo.Carteira, 3);
        if (carteira == "04 " || carteira == "05 ") {
            const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
            campoLivre = "04" + rkCobranca::DataOuZero(titulo.DataVencimento).toString(QStringLiteral("yyMMdd")).toLatin1()
                         + N(conta.CodigoAgencia, 4) + conta.DigitoAgencia
                         + NumeroInteiro(titulo.NossoNumero, 10, "nosso número", Codigo, Nome)
                         + DigitoUnibanco(titulo) + DigitoRegistrada(titulo);
            return;
        }
        campoLivre = "5" + N(titulo.convenio, 7) + "00" + NumeroInteiro(titulo.NossoNumero, 14, "nosso número", Codigo, Nome)
                     + DigitoUnibanco(titulo);
    }

    // The slip knows carteira 04 only as registered collection.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = conta.CodigoAgencia + "-" + conta.DigitoAgencia + "/" + conta.NumeroConta + "-"
                         + conta.DigitoConta;
        if (A(titulo.Carteira, 3) == "04 ") {
            nossoNumero = "1/" + N(titulo.NossoNumero, 10) + "-" + titulo.DigitoNossoNumero() + "/"
                          + DigitoRegistrada(titulo);
            carteira = A(titulo.Carteira, 2);
        } else {
            nossoNumero = N(titulo.NossoNumero, 14) + "-" + titulo.DigitoNossoNumero();
            carteira = A(titulo.Carteira, 3);
        }
        especie = "DM";
    }

    static bool LerRetorno(TrkCobranca &, const QByteArrayList &)
    {
        rkFormasComuns::RecusarRetorno(Codigo, Nome, rkFormasComuns::Redacao::Retorno);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &, const QByteArray &campoExtra,
                                const QByteArray &carteira)
    {
        conselho.clear();
        if (Aparar(agencia).isEmpty())
            Acrescentar(conselho, "Informar número da agência. É recomendado 4 caracteres e um digito.");
        if (Aparar(numeroConta).isEmpty())
            Acrescentar(conselho, " Informar número da conta. É recomendado 6 caracteres e um digito.");
        if (Aparar(carteira).isEmpty())
            Acrescentar(conselho, " Informar carteira. É recomendado preencher com o número \"20\" para carteira "
                                  "sem registro.");
        if (Aparar(codigoCedente).size() != 7)
            Acrescentar(conselho, " informar código do cedente. É recomendado preencher com a conta bancária "
                                  "(sem o \"-\"(hífen) do dígito )");
        if (Aparar(campoExtra).size() != 7)
            Acrescentar(conselho, " informar campo extra. É recomendado preencher com o número do convênio "
                                  "(7 caract. sem digito)");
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

RK_REGISTRAR_BANCO(TrkBanco409, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
