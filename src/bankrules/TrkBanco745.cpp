// Bank 745, Citibank: slips and bar codes only; no remittance or return files.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

#include "Errors.h"

using namespace rkCnab;

class TrkBanco745 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco745>
{
public:
    static constexpr const char *Codigo = "745";
    static constexpr const char *Nome = "Citibank";
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. é recomendado 4 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta: recomendado 8 caracteres.",
        .carteiraVazia = " É recomendado 3 caracteres para carteira(Portfólio).",
        .campoExtraVazio = nullptr,
        .tamanhoAgencia = 4,
        .tamanhoConta = 8,
        .contaSemCedente = true,
        .tamanhoCarteira = 3,
        .carteiraSemAparar = true,
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(N(titulo.NossoNumero, 11), 9, false);
    }

    // The beneficiary code loses its first character of ten.
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        const QByteArray cedente = Aparar(N(titulo.Cedente.CodigoCedente, 10));
        const QByteArray nossoNumero = Aparar(N(titulo.NossoNumero, 11) + digito);
        campoLivre = "3" + Aparar(N(titulo.Carteira, 3)) + cedente.mid(1, 9) + nossoNumero.left(12);
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        agenciaCedente =
            N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + " " + N(titulo.Cedente.CodigoCedente, 9);
        nossoNumero = N(titulo.NossoNumero, 11) + "." + titulo.DigitoNossoNumero();
        carteira = N(titulo.Carteira, 3);
    }

    // Only 400 columns have values. A settlement date that is not a date raises the
    // conversion error; a credit date that is not one leaves the default reading's.
    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() != 400)
            return false;
        lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 65, 11));
        lista.definir("dtliquidacao", RetornoPadrao::TextoData(LerDDMMAAEstrita(rkCobranca::Trecho(detalhe, 111, 6))));
        try {
            lista.definir("dtcredito", RetornoPadrao::TextoData(LerDDMMAAEstrita(rkCobranca::Trecho(detalhe, 296, 6))));
        } catch (const ConversionError &) {
        }
        return true;
    }
};

// Neither remittance nor return files are published for this bank.
RK_REGISTRAR_BANCO(TrkBanco745, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, HintHomologacao, KxLerRetorno, LerValoresRetorno)
