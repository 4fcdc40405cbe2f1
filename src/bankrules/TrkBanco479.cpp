// Bank 479, ItauBank: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco479 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco479>
{
public:
    static constexpr const char *Codigo = "479";
    static constexpr const char *Nome = "ItauBank S/A";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // ItauBank writes its 14 digits and the check digit from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 14}, {"-", 52, 1}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 4 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 9 caracteres e um digito",
        .carteiraVazia = " Informar carteira. É recomendado preencher com palavra \"RAP\".",
        .campoExtraVazio = " Informar campo extra. Deve ser preenchido com 3 caracteres.",
        .tamanhoCampoExtra = 3,
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 8), 9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        campoLivre = N(titulo.convenio, 9) + N(titulo.NossoNumero, 15) + "9";
    }

    // The bank's only carteira and document kind.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 7) + "/" + N(titulo.convenio, 9);
        nossoNumero = N(titulo.NossoNumero, 14) + "-" + titulo.DigitoNossoNumero();
        carteira = "RAP";
        especie = "RC";
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400)
            lista.definir("nossonumero",
                          Aparar(rkCobranca::Trecho(detalhe, 118, 9) + rkCobranca::Trecho(detalhe, 332, 12)));
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco479, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
