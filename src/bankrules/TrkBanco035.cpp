// Bank 035, Banco BEC: slips with the ASBACE pair in the bar code; no remittance or
// return files.
#include "rkAsbace.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco035 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco035>
{
public:
    static constexpr const char *Codigo = "035";
    static constexpr const char *Nome = "Banco BEC";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 4 caracteres.",
        .contaECedenteVazios = " Informar Número da conta. É recomendado 6 caracteres e um digito",
        .carteiraVazia = nullptr,
        .campoExtraVazio = "O campo extra deve conter o numero 0.",
        .contaComoDigitada = true,
    };

    // Bank 151's weights: the 22 digits use the first 22.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        const QByteArray numero = N(conta.CodigoAgencia, 4) + N(conta.NumeroConta, 7) + N(conta.DigitoConta, 1)
                                  + N(titulo.NossoNumero, 10);
        digito = rkAsbace::Modulo10DaSoma(rkAsbace::SomaPonderada(numero, rkAsbace::PesosNossoNumero));
    }

    static QByteArray Digito1ASBACE(const QByteArray &numero) { return rkAsbace::Digito1(numero); }
    static QByteArray Digito2ASBACE(QByteArray &numero) { return rkAsbace::Digito2(numero, false); }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        campoLivre = rkAsbace::ComPar(N(conta.CodigoAgencia, 3) + N(conta.NumeroConta, 6)
                                          + N(titulo.NossoNumero, 11) + Codigo,
                                      false);
    }

    // Carteira and document kind are left as they were.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &, QByteArray &)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 4) + "/" + N(conta.NumeroConta, 7) + "-" + conta.DigitoConta;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        nossoNumero = N(titulo.NossoNumero, 10) + "-" + digito;
    }

    // The bar code does not carry it apart from the agency and account.
    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &) { nossoNumero.clear(); }
};

RK_REGISTRAR_BANCO(TrkBanco035, GetNomeBanco, CalcularDigitoNossoNumero, Digito1ASBACE, Digito2ASBACE,
                   GetCampoLivreCodigoBarra, FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao,
                   KxLerRetorno, LerValoresRetorno, GetNossoNumero)
