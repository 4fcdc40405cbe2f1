// Bank 041, Banrisul: slips and bar codes; no remittance or return files.
#include "RetornoPadrao.h"
#include "rkDuploDigito.h"
#include "rkFormasComuns.h"

using namespace rkCnab;
using rkCobranca::Trecho;
using rkDuploDigito::DuploDigito;

namespace {

// "AAA.DD CCCCCC.C.CC": the agency with its control pair and the nine-character
// account; a text that tells what is wrong when either has another length.
QByteArray AgenciaCedente(const TrkContaBancaria &conta)
{
    const QByteArray &agencia = conta.CodigoAgencia;
    const QByteArray &numero = conta.NumeroConta;
    if (agencia.size() != 5 && agencia.size() != 3)
        return "Ag\xEAncia deve ter 5ou3 carac.";
    if (numero.size() != 9)
        return "N.Conta deve ter 9 carac.";
    QByteArray controle = agencia.size() == 5 ? agencia.mid(3, 2) : DuploDigito(agencia);
    if (Aparar(controle).isEmpty())
        controle = "00";
    return agencia.left(3) + "." + controle + " " + numero.left(6) + "." + numero.mid(6, 1) + "." + numero.mid(7, 2);
}

} // namespace

class TrkBanco041 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco041>
{
public:
    static constexpr const char *Codigo = "041";
    static constexpr const char *Nome = "BANRISUL";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = DuploDigito(N(titulo.NossoNumero, 8));
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        const QByteArray chave = "21" + N(conta.CodigoAgencia.left(3), 3) + N(conta.NumeroConta.left(7), 7)
                                 + N(titulo.NossoNumero, 8) + "041";
        campoLivre = chave + DuploDigito(chave);
    }

    // Carteira and document kind are left as they were.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &, QByteArray &)
    {
        agenciaCedente = AgenciaCedente(titulo.Cedente.ContaBancaria);
        nossoNumero = N(titulo.NossoNumero, 8) + "-" + titulo.DigitoNossoNumero();
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 32, 8);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &digitoConta, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &digitoAgencia, const QByteArray &,
                                const QByteArray &carteira)
    {
        conselho.clear();
        if (Aparar(agencia + digitoAgencia).size() < 5)
            Acrescentar(conselho, "Informar número da agência. Agência deve ter 5 caracteres e o digito 0 "
                                  "(AAADD-0) ou 3 caracteres e digitos (AAA-DD).");
        if (Aparar(numeroConta + digitoConta).size() != 10)
            Acrescentar(conselho, " Informar conta bancária. É recomendado 9 caracteres e o digito.");
        if (Aparar(codigoCedente).size() < 9)
            Acrescentar(conselho, " Informar convênio. É recomendado 9 caracteres.");
        if (carteira.toLower() != "ccb26")
            Acrescentar(conselho, "Informar carteira. É recomendado o código \"ccb26\".");
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240) {
            const QByteArray segmento = Trecho(detalhe, 14, 1);
            if (segmento == "U") {
                lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 0));
                lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 0));
            } else if (segmento == "T") {
                lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
            }
            lista.definir("nossonumero", Trecho(detalhe, 38, 8));
        } else if (cabecalho.size() == 400) {
            // "Identificação do título para o banco": 8 digits and the two check
            // digits, as the slip's number is kept.
            lista.definir("nossonumero", Trecho(detalhe, 63, 10));
            lista.definir("agencia", Aparar(Trecho(detalhe, 18, 12)));
            lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 169, 5)));
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco041, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero)
