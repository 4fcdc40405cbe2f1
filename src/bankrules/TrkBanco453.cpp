// Bank 453, Banco Rural: slips and bar codes; no remittance or return files. It
// publishes the ASBACE digits, but its own free field does without them.
#include "rkAsbace.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco453 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco453>
{
public:
    static constexpr const char *Codigo = "453";
    static constexpr const char *Nome = "Banco Rural";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 3 caracteres e um digito.",
        " Informar número da conta. É recomendado 7 caracteres e um digito.",
        nullptr,
        " O campo extra deve conter o numero 0.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkAsbace::Modulo11DaSoma(rkAsbace::SomaPonderada(N(titulo.NossoNumero, 14), "92345678923456"));
    }

    static QByteArray Digito1ASBACE(const QByteArray &numero) { return rkAsbace::Digito1(numero); }
    static QByteArray Digito2ASBACE(QByteArray &numero) { return rkAsbace::Digito2(numero, false); }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        campoLivre = "9" + N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3)
                     + rkCobranca::Formatar(titulo.convenio, 3, true, '0') + N(titulo.NossoNumero, 14) + digito
                     + "000";
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + N(titulo.Cedente.CodigoCedente, 9)
                         + "-" + titulo.Cedente.DigitoCodigoCedente;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        nossoNumero = N(titulo.NossoNumero, 14) + "-" + digito;
        carteira = A(titulo.Carteira, 5);
    }
};

RK_REGISTRAR_BANCO(TrkBanco453, GetNomeBanco, CalcularDigitoNossoNumero, Digito1ASBACE, Digito2ASBACE,
                   GetCampoLivreCodigoBarra, FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao,
                   KxLerRetorno, LerValoresRetorno)
