// Bank 070, BRB: slips and bar codes; no remittance or return files. The sequence
// number of a title is its SeuNumero.
#include "RetornoPadrao.h"
#include "KxUteisConversoes.h"
#include "Win1252.h"
#include "rkDuploDigito.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

namespace {

// The carteira, "1" when it reads as no number or 0.
QByteArray Carteira(const TrkTitulo &titulo)
{
    return Aparar(KxUteis::ToInt(Win1252::toUnicode(titulo.Carteira)) != 0 ? titulo.Carteira : QByteArray("1"));
}

// The bar-code key: agency, cedente code and digit, carteira, sequence number, bank.
QByteArray Chave(const TrkTitulo &titulo)
{
    const TrkCedente &cedente = titulo.Cedente;
    return "000" + N(cedente.ContaBancaria.CodigoAgencia, 3) + N(cedente.CodigoCedente, 6)
           + N(cedente.DigitoCodigoCedente, 1) + Carteira(titulo) + N(titulo.SeuNumero, 6)
           + N(cedente.ContaBancaria.Banco.Codigo(), 3);
}

} // namespace

class TrkBanco070 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco070>
{
public:
    static constexpr const char *Codigo = "070";
    static constexpr const char *Nome = "BRB";
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // BRB writes its 12-character number (carteira, sequence, bank and two digits) from 38.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 12}};

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkDuploDigito::DuploDigito(Chave(titulo));
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const QByteArray chave = Chave(titulo);
        campoLivre = chave + rkDuploDigito::DuploDigito(chave);
    }

    // The composed nosso número is also written back into the title.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkCedente &cedente = titulo.Cedente;
        agenciaCedente = "000 - " + N(cedente.ContaBancaria.CodigoAgencia, 3) + " - " + N(cedente.CodigoCedente, 6)
                         + "-" + cedente.DigitoCodigoCedente;
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        nossoNumero = Carteira(titulo) + N(titulo.SeuNumero, 6) + N(cedente.ContaBancaria.Banco.Codigo(), 3)
                      + digito;
        titulo.NossoNumero = nossoNumero;
        carteira = A(titulo.Carteira, 2);
        especie.clear();
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = rkCobranca::Trecho(codigoBarras, 31, 13);
    }

    // The bank sends no return file this system reads: nothing is read, the batch is
    // left as it was, and the answer says so.
    static bool LerRetorno(TrkCobranca &, const QByteArrayList &) { return false; }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &codigoCedente, const QByteArray &agencia,
                                const QByteArray &, const QByteArray &campoExtra, const QByteArray &carteira)
    {
        conselho.clear();
        if (Aparar(agencia).isEmpty())
            Acrescentar(conselho, "Informar número da agência. É recomendado 3 caracteres e um digito.");
        if (Aparar(numeroConta).isEmpty() && Aparar(codigoCedente).isEmpty())
            Acrescentar(conselho, " Informar número da conta. É recomendado 6 caracteres e um digito");
        // The bar-code key has one position for the carteira: a longer one makes a key
        // the bank's rules refuse.
        if (Aparar(carteira).size() != 1)
            Acrescentar(conselho, " Informar carteira com 1 dígito (1-sem registro ou 2-com registro).");
        const QByteArray extra = Aparar(campoExtra);
        if (extra != "1" && extra != "2")
            Acrescentar(conselho, "O campo extra deve conter o numero 1-sem registro ou 2-com registro.");
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() != 400)
            return true;
        lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 71, 12));
        lista.definir("valorpago", RetornoPadrao::ValorEmReais(rkCobranca::Trecho(detalhe, 258, 13)));
        // The payment date at 111-118 and the credit date at 119-126, DDMMAAAA.
        lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 8, 0));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 119, 8, 0));
        // The fee as money text, as every other amount; none when it is zero.
        const QByteArray taxa = rkCobranca::Trecho(detalhe, 193, 13);
        if (KxUteis::ToCurrency(Win1252::toUnicode(taxa)).isZero())
            lista.remover("taxa");
        else
            lista.definir("taxa", RetornoPadrao::ValorEmReais(taxa));
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco070, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
