// Bank 353, Banco Santander (the former bank's own rules): slips and bar codes; no
// remittance or return files. A convenio switches to the longer nosso número.
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco353 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco353>
{
public:
    static constexpr const char *Codigo = "353";
    static constexpr const char *Nome = "Banco Santander";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência. É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 7 caracteres e um digito.",
        nullptr,
        " Preencher campo extra. Insira o número da conta sem o digito.",
        " Campo extra deve conter 7 caracteres, é recomendado o número da conta sem o dig.",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(NossoNumero(titulo), 9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        if (ComConvenio(titulo))
            campoLivre = "9" + N(titulo.convenio, 7) + N(titulo.NossoNumero, 12)
                         + A(titulo.DigitoNossoNumero(), 1) + "0102";
        else
            campoLivre = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4)
                         + N(titulo.Cedente.ContaBancaria.NumeroConta, 8) + N(titulo.NossoNumero, 7)
                         + A(titulo.DigitoNossoNumero(), 1) + "00000";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 4) + "/" + N(conta.NumeroConta, 8) + "-" + conta.DigitoConta;
        nossoNumero = NossoNumero(titulo) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240)
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 23, 10)));
        return true;
    }

private:
    // Untrimmed: a convenio of blanks still counts as given.
    static bool ComConvenio(const TrkTitulo &titulo) { return !titulo.convenio.isEmpty(); }
    static QByteArray NossoNumero(const TrkTitulo &titulo)
    {
        return N(titulo.NossoNumero, ComConvenio(titulo) ? 12 : 7);
    }
};

RK_REGISTRAR_BANCO(TrkBanco353, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
