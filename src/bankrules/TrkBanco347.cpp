// Bank 347, Sudameris: slips and bar codes; no remittance or return files.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco347 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco347>
{
public:
    static constexpr const char *Codigo = "347";
    static constexpr const char *Nome = "SUDAMERIS";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Remessa;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Sudameris writes its 13 digits from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 13}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 6 caracteres e um digito",
        " Informar carteira. É recomendado 2 caracteres.",
        "O campo extra deve conter o numero 0.",
    };

    // Modulo 10 of nosso número, agency and cedente: 18 digits.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo10(N(titulo.NossoNumero, 7) + N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4)
                                      + N(titulo.Cedente.CodigoCedente, 7));
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + N(titulo.Cedente.CodigoCedente, 7)
                     + digito + N(titulo.NossoNumero, 13);
    }

    // The slip shows the nosso número without a digit: the digit goes with the cedente.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + "/"
                         + N(titulo.Cedente.CodigoCedente, 7) + "/" + digito;
        nossoNumero = N(titulo.NossoNumero, 13);
        carteira = A(titulo.Carteira, 2);
        especie = CodigoEspecie(titulo.EspecieDocumento);
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400) {
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 47, 13));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 4, 0));
        }
        return true;
    }

private:
    static QByteArray CodigoEspecie(TEspecieDocumento especie)
    {
        switch (especie) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao: return "01";
        case edNotaSeguro: return "03";
        case edRecibo: return "05";
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: return "08";
        default: return {};
        }
    }
};

RK_REGISTRAR_BANCO(TrkBanco347, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
