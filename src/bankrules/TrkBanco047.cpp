// Bank 047, Banco Banese: slips with the ASBACE pair in the bar code; no remittance
// or return files.
#include "RetornoPadrao.h"
#include "rkAsbace.h"
#include "rkFormasComuns.h"

using namespace rkCnab;
using rkCobranca::Trecho;

class TrkBanco047 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco047>
{
public:
    static constexpr const char *Codigo = "047";
    static constexpr const char *Nome = "Banco Banese";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Banese writes its 8 digits and the check digit from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 8}, {"-", 46, 1}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 2 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado inserir o numero \"03\" no inicio, "
                               "7 caracteres e um digito.",
        .carteiraVazia = nullptr,
        .campoExtraVazio = "Campo extra: inserir o número 0.",
        .contaComoDigitada = true,
        .contaSem03 = " É recomendado inserir o numero \"03\" no inicio do convênio.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const QByteArray numero = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + N(titulo.NossoNumero, 8);
        digito = rkAsbace::Modulo11DaSoma(rkAsbace::SomaPonderada(numero, "43298765432"));
    }

    static QByteArray Digito1ASBACE(const QByteArray &numero) { return rkAsbace::Digito1(numero); }
    static QByteArray Digito2ASBACE(QByteArray &numero) { return rkAsbace::Digito2(numero, false); }

    // The account digit takes exactly one position: an empty or longer one would
    // shift the bar code off its 44 digits.
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        campoLivre = rkAsbace::ComPar(N(conta.CodigoAgencia, 2) + N(conta.NumeroConta, 8) + N(conta.DigitoConta, 1)
                                          + N(titulo.NossoNumero, 8) + digito + Codigo,
                                      false);
    }

    // Carteira and document kind are left as they were.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &, QByteArray &)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 2) + "/" + N(conta.NumeroConta, 8) + "-" + conta.DigitoConta;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        nossoNumero = N(titulo.NossoNumero, 8) + "-" + digito;
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 30, 9);
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() != 400)
            return true;
        lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 18, 20)));
        lista.definir("nossonumero", Trecho(detalhe, 74, 8));
        lista.definir("testado", "1");
        if (lista.contem("codmovremessa") && RetornoPadrao::Codigo(lista.valor("codmovremessa")) == 16)
            lista.definir("mensagem", Texto("Liquidação compensada"));
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco047, GetNomeBanco, CalcularDigitoNossoNumero, Digito1ASBACE, Digito2ASBACE,
                   GetCampoLivreCodigoBarra, FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao,
                   KxLerRetorno, LerValoresRetorno, GetNossoNumero)
