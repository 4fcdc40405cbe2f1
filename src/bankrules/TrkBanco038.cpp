// Bank 038, Banestado: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco038 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco038>
{
public:
    static constexpr const char *Codigo = "038";
    static constexpr const char *Nome = "BANESTADO";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência.É recomendado 3 caracteres e um digito.",
        " Informar convênio. É recomendado 6 caracteres e um digito",
        nullptr,
        "O campo extra deve conter o numero 0.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 11), 9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        campoLivre = "1" + N(conta.CodigoAgencia, 3) + N(conta.NumeroConta, 6) + N(conta.DigitoConta, 1)
                     + N(titulo.NossoNumero, 11) + N(titulo.DigitoNossoNumero(), 1) + "00";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 3) + "/" + N(conta.NumeroConta, 6) + "-" + conta.DigitoConta;
        nossoNumero = N(titulo.NossoNumero, 11) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    // The bar code carries no nosso número of this bank.
    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &) { nossoNumero.clear(); }
};

RK_REGISTRAR_BANCO(TrkBanco038, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
