#pragma once

// The CNAB 400 remittance writer of banks 275, 356 and 409 and the return reader of
// banks 275 and 356: the same records field for field, only the bank's code and name
// differ. A bank class derives from TrkBancoReal<itself> and gives its values:
//
//     class TrkBanco275 : public rkCobReal::TrkBancoReal<TrkBanco275>
//     {
//     public:
//         static constexpr const char *Codigo = "275";
//         static constexpr const char *Nome = "Banco Real ABN AMRO";      // UTF-8
//         static constexpr rkFormasComuns::PassosConselho Conselho = {...};
//         static QByteArray NossoNumeroBoleto(const TrkTitulo &titulo);  // for the slip
//         ...
//     };
//
// The check digit, free field and advice given here are those of banks 275 and 356;
// bank 409 has its own.

#include "TrkValores.h"
#include "rkCnab.h"
#include "rkFormasComuns.h"

namespace rkCobReal {

struct Banco
{
    const char *codigo;
    const char *nome; // UTF-8
};

// Clears the lines, then header, one detail per title of this bank and the trailer
// with the count and total. Only CNAB 400 is written.
bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas, const Banco &banco);
// Fills the batch from a CNAB 400 return of this bank.
bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas, const Banco &banco);

// A field of cents read strictly (rkCnab::LerCentavos), written back as money text. A
// field that is not a number throws the conversion error: the caller gives the line up
// rather than an amount made of the digits left among letters.
QByteArray ValorEstrito(const QByteArray &centavos);

// The default values of a return line corrected by the bank: a 240-column line by
// `ajustar240`, a 400-column one by `ajustar400`, which get the values, the header, the
// second and the detail line; a 120-column line keeps the default values. A field the
// bank reads strictly that is not a number leaves the line out (an empty result), as
// does a header of any other length.
using Ajuste = void (*)(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &segunda,
                        const QByteArray &detalhe);
void LerLinhaAjustada(const QByteArray &cabecalho, const QByteArray &segunda, const QByteArray &detalhe,
                      Ajuste ajustar240, Ajuste ajustar400, TrkValores &valores);

// Modulo 10 of nosso número (15), agency (4) and account (7).
QByteArray Digito(const TrkTitulo &titulo);
// Agency (4), account (7), the title's digit and nosso número (13, refused when longer).
QByteArray CampoLivre(const TrkTitulo &titulo, const Banco &banco);
// "AAAA/CCCCCCC-D": agency, account and the title's digit, as the slip prints them.
QByteArray AgenciaCedente(const TrkTitulo &titulo);

template<typename Banco_>
class TrkBancoReal : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = rkCnab::Texto(Banco_::Nome); }

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = Digito(titulo);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        campoLivre = CampoLivre(titulo, {Banco_::Codigo, Banco_::Nome});
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &, const QByteArray &campoExtra,
                                const QByteArray &carteira)
    {
        conselho = rkFormasComuns::Conselho(Banco_::Conselho, numeroConta, codigoCedente, agencia, campoExtra,
                                            carteira);
    }

    // The slip of 275 and 356: they differ in the nosso número only.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        agenciaCedente = AgenciaCedente(titulo);
        nossoNumero = Banco_::NossoNumeroBoleto(titulo);
        carteira = rkCnab::N(titulo.Carteira, 2);
        especie = "RC";
    }

    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        return rkCobReal::GerarRemessa(cobranca, linhas, {Banco_::Codigo, Banco_::Nome});
    }

    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
    {
        return rkCobReal::LerRetorno(cobranca, linhas, {Banco_::Codigo, Banco_::Nome});
    }
};

} // namespace rkCobReal
