// Bank 641, BBV: slips and bar codes only. The nosso número is made from the
// beneficiary code and the title's own number, and written back into the title.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco641 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco641>
{
public:
    static constexpr const char *Codigo = "641";
    static constexpr const char *Nome = "BBV BANCO";
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 3 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        nullptr,
        "O campo extra deve conter o numero 0.",
    };

    // The nosso número as FormatarBoleto stored it.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(titulo.NossoNumero, 8, false);
    }

    // The beneficiary code appears twice: at the start and before the last digit.
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray cedente = N(titulo.Cedente.CodigoCedente, 6);
        const QByteArray campo = cedente + N(titulo.Cedente.DigitoCodigoCedente, 1) + SeuNumeroComDigito(titulo)
                                 + N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + cedente;
        campoLivre = campo + rkCobranca::Modulo11(campo, 9, false);
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + "/" + N(titulo.Cedente.CodigoCedente, 6)
                         + "-" + titulo.Cedente.DigitoCodigoCedente;
        titulo.NossoNumero =
            N(titulo.Cedente.CodigoCedente, 6) + titulo.Cedente.DigitoCodigoCedente + SeuNumeroComDigito(titulo);
        nossoNumero = titulo.NossoNumero + "-" + rkCobranca::Modulo11(titulo.NossoNumero, 8, false);
        carteira = titulo.Carteira;
        especie.clear();
    }

private:
    static QByteArray SeuNumeroComDigito(const TrkTitulo &titulo)
    {
        const QByteArray seuNumero = N(titulo.SeuNumero, 7);
        return seuNumero + rkCobranca::Modulo11(seuNumero, 8, false);
    }
};

// Neither remittance nor return files are published for this bank.
RK_REGISTRAR_BANCO(TrkBanco641, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, HintHomologacao, KxLerRetorno, LerValoresRetorno)
