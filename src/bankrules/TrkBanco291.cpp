// Bank 291, BCN: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco291 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco291>
{
public:
    static constexpr const char *Codigo = "291";
    static constexpr const char *Nome = "BCN";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 3 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        nullptr,
        "O campo extra deve conter o numero 0.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 7), 9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + N(titulo.Cedente.CodigoCedente, 7)
                     + N(titulo.NossoNumero, 13) + "1" + "7";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + "/"
                         + N(titulo.Cedente.CodigoCedente, 6) + "-" + titulo.Cedente.DigitoCodigoCedente;
        nossoNumero = N(titulo.NossoNumero, 7) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 120) {
            lista.definir("agencia", Aparar(rkCobranca::Trecho(detalhe, 9, 3)));
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 12, 7)));
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco291, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
