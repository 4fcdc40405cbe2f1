// Bank 244, Banco Cidade: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco244 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco244>
{
public:
    static constexpr const char *Codigo = "244";
    static constexpr const char *Nome = "Banco Cidade";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência.É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        nullptr,
        "O campo extra deve conter o numero 0.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 6), 7, false);
    }

    // Carteira 80 carries the cedente's own number in place of the nosso número.
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray carteira = N(titulo.Carteira, 2);
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + N(titulo.Cedente.CodigoCedente, 6)
                     + N(titulo.Cedente.DigitoCodigoCedente, 1) + carteira;
        if (carteira == "80")
            campoLivre += N(titulo.SeuNumero, 13);
        else
            campoLivre += N(titulo.NossoNumero, 9) + N(titulo.DigitoNossoNumero(), 1) + "000";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + "."
                         + N(titulo.Cedente.CodigoCedente, 11) + "." + titulo.Cedente.DigitoCodigoCedente;
        nossoNumero = N(titulo.NossoNumero, 10) + "." + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 2);
        especie = CodigoEspecie(titulo.EspecieDocumento);
    }

private:
    static QByteArray CodigoEspecie(TEspecieDocumento especie)
    {
        switch (especie) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao:
        case edDuplicataRural:
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: return "01";
        case edNotaPromissoria:
        case edNotaPromissoriaRural: return "02";
        case edNotaSeguro: return "03";
        case edRecibo: return "05";
        default: return {};
        }
    }
};

RK_REGISTRAR_BANCO(TrkBanco244, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
