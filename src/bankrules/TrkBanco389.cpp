// Bank 389, Banco Mercantil do Brasil: slips and bar codes; no remittance or return files.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco389 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco389>
{
public:
    static constexpr const char *Codigo = "389";
    static constexpr const char *Nome = "Banco Mercantil Brasil";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Mercantil writes its 10 digits and the check digit from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 11}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        " Informar carteira. É recomendado 2 caracteres.",
        nullptr,
    };

    // Modulo 11 of agency and nosso número.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + N(titulo.NossoNumero, 10),
                                      9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + N(titulo.NossoNumero, 10)
                     + A(titulo.DigitoNossoNumero(), 1) + N(titulo.Cedente.CodigoCedente, 9) + "2";
    }

    // The slip joins the digit to the nosso número without a hyphen.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente =
            N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + " / " + N(titulo.Cedente.CodigoCedente, 9);
        nossoNumero = N(titulo.NossoNumero, 10) + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400) {
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 67, 11));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 4, 0));
            lista.definir("testado", "1");
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco389, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
