// Bank 027, Besc: slips and bar codes; no remittance or return files. The key of the
// bar code closes with the bank's own modulo 11, published as Modulo11Besc.
#include "rkFormasComuns.h"

using namespace rkCnab;

namespace {

// The remainder of modulo 11, weights 2 to `pesoMaximo` from the right.
int Resto(const QByteArray &texto, int pesoMaximo)
{
    return rkCobranca::Modulo11(texto, pesoMaximo, true).toInt();
}

QByteArray MaisUm(char digito)
{
    return QByteArray::number(((digito >= '0' && digito <= '9' ? digito - '0' : 0) + 1) % 10);
}

} // namespace

class TrkBanco027 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco027>
{
public:
    static constexpr const char *Codigo = "027";
    static constexpr const char *Nome = "Banco Besc";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Besc writes its 13 digits and the three of its digits from 38, as at 400 columns.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 13}, {".", 51, 3}};

    // The slip and bar code carry their own digits: the title has none.
    static void CalcularDigitoNossoNumero(const TrkTitulo &, QByteArray &digito) { digito.clear(); }

    // Remainder 0 gives 0 and above 1 gives 13 minus it (10 as 0, 11 as 1). Remainder 1
    // raises the 24th character, the digit that closes the bar-code key, by one and
    // computes again with weights up to 7. A shorter text raises its last character.
    static QByteArray Modulo11Besc(const QByteArray &texto, int pesoMaximo)
    {
        const int resto = Resto(texto, pesoMaximo);
        if (resto == 0)
            return "0";
        if (resto > 1)
            return QByteArray::number((13 - resto) % 10);
        if (texto.isEmpty())
            return "0";
        const qsizetype ultimo = qMin<qsizetype>(texto.size(), 24) - 1;
        return Modulo11Besc(texto.left(ultimo) + MaisUm(texto[ultimo]), 7);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray n = N(titulo.NossoNumero, 13);
        const QByteArray chave = N(titulo.convenio, 5) + n.left(3) + "25" + n.mid(3, 10) + "027";
        QByteArray d1 = rkCobranca::Modulo10(chave);
        if (Resto(chave + d1, 7) == 1)
            d1 = MaisUm(d1[0]);
        campoLivre = chave + d1 + Modulo11Besc(chave + d1, 7);
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        const QByteArray v = N(titulo.convenio, 5);
        const QByteArray f1 = rkCobranca::Modulo11(v, 9, false);
        agenciaCedente = v + "-" + f1 + rkCobranca::Modulo11(v + f1, 9, false);
        const QByteArray n = N(titulo.NossoNumero, 13);
        const QByteArray g1 = rkCobranca::Modulo11(n, 9, false);
        nossoNumero = n + "." + g1 + "3" + rkCobranca::Modulo11(n + g1 + "3", 9, false);
        carteira = "25";
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = rkCobranca::Trecho(codigoBarras, 31, 13);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &digitoConta, const QByteArray &, const QByteArray &,
                                const QByteArray &, const QByteArray &campoExtra, const QByteArray &carteira)
    {
        conselho.clear();
        if ((numeroConta + digitoConta).size() != 6)
            Acrescentar(conselho, "O convênio deve ter 6 caracteres.");
        if (carteira != "25")
            Acrescentar(conselho, " Carteira normalmente é preenchida com o numero \"25\".");
        if (campoExtra.size() != 5 && carteira != "21")
            Acrescentar(conselho, " Campo extra deve conter o convênio com 5 posições sem o digito.");
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 400) {
            lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 38, 21)));
            lista.definir("nossonumero",
                          rkCobranca::Trecho(detalhe, 38, 13) + "." + rkCobranca::Trecho(detalhe, 51, 3));
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco027, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero,
                   Modulo11Besc)
