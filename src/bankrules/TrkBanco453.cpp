// Bank 453, Banco Rural: slips and bar codes; no remittance or return files. It
// publishes the ASBACE digits, but its own free field does without them.
#include "rkAsbace.h"
#include "rkFormasComuns.h"

#include <algorithm>
#include <cctype>

using namespace rkCnab;

class TrkBanco453 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco453>
{
public:
    static constexpr const char *Codigo = "453";
    static constexpr const char *Nome = "Banco Rural";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 3 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 7 caracteres e um digito.",
        .carteiraVazia = nullptr,
        .campoExtraVazio = " Informar o convênio: os 3 dígitos que o banco deu à empresa.",
        .tamanhoCampoExtra = 3,
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkAsbace::Modulo11DaSoma(rkAsbace::SomaPonderada(N(titulo.NossoNumero, 14), "92345678923456"));
    }

    static QByteArray Digito1ASBACE(const QByteArray &numero) { return rkAsbace::Digito1(numero); }
    static QByteArray Digito2ASBACE(QByteArray &numero) { return rkAsbace::Digito2(numero, false); }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        // Three digits the bank gave the company: zeros there credit no one.
        const QByteArray convenio = Aparar(titulo.convenio);
        if (convenio.size() != 3 || !std::all_of(convenio.begin(), convenio.end(), ::isdigit) || convenio == "000")
            throw rkCobranca::Erro(rkCobranca::Mensagem(
                QString::fromUtf8("Banco %s - %s: o convênio tem os 3 dígitos que o banco deu à empresa, e a conta "
                                  "tem \"%s\" no campo extra."),
                {Codigo, Nome, convenio}));
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        campoLivre = "9" + N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3) + convenio + N(titulo.NossoNumero, 14) + digito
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
