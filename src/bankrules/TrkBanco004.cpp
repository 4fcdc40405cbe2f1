// Bank 004, Banco do Nordeste: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco004 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco004>
{
public:
    static constexpr const char *Codigo = "004";
    static constexpr const char *Nome = "Banco do Nordeste";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Remessa;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 7 caracteres e um digito.",
        " Informar carteira. É recomendado preencher com 2 caracteres.",
        " O campo extra deve conter o numero 0.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11("90" + N(titulo.NossoNumero, 5), 9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + N(titulo.Cedente.CodigoCedente, 7)
                     + titulo.Cedente.DigitoCodigoCedente + "90" + N(titulo.NossoNumero, 5) + digito
                     + N(titulo.Carteira, 2) + "000";
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + "."
                         + N(titulo.Cedente.CodigoCedente, 7) + "-" + titulo.Cedente.DigitoCodigoCedente;
        nossoNumero = "90" + N(titulo.NossoNumero, 5) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 2);
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = rkCobranca::Trecho(codigoBarras, 32, 7);
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400) {
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 23, 8)));
            // The 7 digits of the slip's number at 63-69, its check digit at 70; the
            // contract follows at 71-80 and is no part of it.
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 63, 7));
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco004, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
