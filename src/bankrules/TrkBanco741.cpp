// Bank 741, BRP: slips and bar codes; no remittance or return files.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco741 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco741>
{
public:
    static constexpr const char *Codigo = "741";
    static constexpr const char *Nome = "BRP";
    // The bank's refusal has always read this way.
    static constexpr const char *RecusaRemessa =
        "Gerãção de arquivo remessa não está disponível para o banco %s - %s";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 4 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 7 caracteres e um digito.",
        .carteiraVazia = " Informar carteira. É recomendado preencher com 2 caracteres. ",
        .campoExtraVazio = "O campo extra deve conter o numero 0.",
        .tamanhoCarteira = 2,
    };

    // A one-character carteira keeps its blank in the digit's input.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(A(titulo.Carteira, 2) + N(titulo.NossoNumero, 11), 7, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 5) + N(titulo.Cedente.CodigoCedente, 7)
                     + A(titulo.Carteira, 2) + N(titulo.NossoNumero, 11);
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 5) + "-" + N(conta.DigitoAgencia, 1) + "/"
                         + N(titulo.Cedente.CodigoCedente, 7) + "-" + titulo.Cedente.DigitoCodigoCedente;
        nossoNumero = N(titulo.NossoNumero, 11) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 2);
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240) {
            lista.definir("agencia", Aparar(rkCobranca::Trecho(detalhe, 18, 6)));
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 24, 13)));
        } else if (cabecalho.size() == 400) {
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 21, 17)));
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco741, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
