// Bank 021, Banestes: slips and bar codes; no remittance or return files.
#include "KxUteisConversoes.h"
#include "Win1252.h"
#include "rkDuploDigito.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco021 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco021>
{
public:
    static constexpr const char *Codigo = "021";
    static constexpr const char *Nome = "BANESTES";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Banestes writes its 8 digits and their two check digits from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 8}, {"-", 46, 2}};

    // Two modulo-11 digits: over the nosso número, then over it and the first digit.
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const QByteArray n = N(titulo.NossoNumero, 8);
        const QByteArray e1 = rkCobranca::Modulo11(n, 9, false);
        digito = e1 + rkCobranca::Modulo11(n + e1, 10, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray chave =
            N(titulo.NossoNumero, 8) + N(titulo.Cedente.ContaBancaria.NumeroConta, 11) + "2" + "021";
        campoLivre = chave + rkDuploDigito::DuploDigito(chave);
    }

    // The cedente code is printed as a number with thousands points ("1.234.567").
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) + "/"
                         + CodigoComPontos(titulo.Cedente.CodigoCedente);
        nossoNumero = N(titulo.NossoNumero, 8) + "-" + titulo.DigitoNossoNumero();
        carteira = N(titulo.Carteira, 2);
        especie.clear();
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = rkCobranca::Trecho(codigoBarras, 20, 8);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                                const QByteArray &campoExtra, const QByteArray &carteira)
    {
        conselho.clear();
        if (campoExtra.isEmpty())
            Acrescentar(conselho, "Campo extra deve conter o numero 0.");
        if (carteira.isEmpty())
            Acrescentar(conselho, " Informar a carteira. Normalmente com 3 caracteres.");
        if (numeroConta.size() != 11)
            Acrescentar(conselho, " É recomendado numero da conta com 11 caracteres mais o dígito.");
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240 && rkCobranca::Trecho(detalhe, 14, 1) == "T") {
            lista.definir("agencia", Aparar(rkCobranca::Trecho(detalhe, 18, 6)));
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 38, 21)));
        } else if (cabecalho.size() == 400) {
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 63, 8));
        }
        return true;
    }

private:
    // Every digit of the code: a long code is not cut to eight significant digits.
    static QByteArray CodigoComPontos(const QByteArray &codigo)
    {
        const QString texto = KxUteis::CurrencyToText(KxUteis::ToCurrency(Win1252::toUnicode(codigo)).rounded(0));
        return Win1252::fromUnicode(texto.left(texto.size() - 3));
    }
};

RK_REGISTRAR_BANCO(TrkBanco021, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
