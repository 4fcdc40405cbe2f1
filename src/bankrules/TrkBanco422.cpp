// Bank 422, Banco Safra: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

#include <algorithm>
#include <cctype>

using namespace rkCnab;

class TrkBanco422 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco422>
{
public:
    static constexpr const char *Codigo = "422";
    static constexpr const char *Nome = "Banco Safra";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Safra writes its 9 digits and the check digit from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 9}, {"-", 47, 1}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 4 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 8 caracteres e um digito.",
        .carteiraVazia = nullptr,
        .campoExtraVazio = " Informar o campo extra: os 6 dígitos do convênio.",
        .tamanhoCampoExtra = 6,
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 8), 9, false);
    }

    // The agreement of 6 digits; any other would shift the number in the bar code.
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray convenio = Aparar(titulo.convenio);
        if (convenio.size() != 6 || !std::all_of(convenio.begin(), convenio.end(), ::isdigit))
            throw rkCobranca::Erro(rkCobranca::Mensagem(
                QString::fromUtf8("Banco %s - %s: o convênio tem 6 dígitos, e a conta tem \"%s\" no campo extra."),
                {Codigo, Nome, convenio}));
        campoLivre = "7" + convenio + N(titulo.NossoNumero, 17) + "4";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = conta.CodigoAgencia + "/" + N(conta.NumeroConta, 8) + "-" + conta.DigitoConta;
        nossoNumero = N(titulo.NossoNumero, 9) + "-" + titulo.DigitoNossoNumero();
        carteira = N(titulo.Carteira, 1);
        especie.clear();
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400)
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 38, 17));
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco422, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
