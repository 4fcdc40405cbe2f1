// Bank 748, Sicredi: slips and bar codes; no remittance or return files. The
// nosso número starts with the year of the due date; the agency's digit holds the
// agency's post.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

#include "Errors.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace {

QByteArray Ano(const TrkTitulo &titulo)
{
    return rkCobranca::DataOuZero(titulo.DataVencimento).toString(QStringLiteral("yy")).toLatin1();
}

// Agency (4), post (2) and cedente code (5).
QByteArray AgenciaPostoCedente(const TrkTitulo &titulo, const char *separador)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    return N(conta.CodigoAgencia, 4) + separador + N(conta.DigitoAgencia, 2) + separador
           + N(titulo.Cedente.CodigoCedente, 5);
}

QByteArray DataCurta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// Day, month and year read leniently; an impossible date is none.
QDate Data(const QByteArray &dia, const QByteArray &mes, const QByteArray &ano)
{
    return QDate(RetornoPadrao::Codigo(ano), RetornoPadrao::Codigo(mes), RetornoPadrao::Codigo(dia));
}

// Day, month and year read strictly: a field that holds no date is refused, one of
// blanks or zeros is no date.
QByteArray DataEstrita(const QByteArray &dia, const QByteArray &mes, const QByteArray &ano, int seculo)
{
    if (Aparar(dia + mes + ano).isEmpty() || (dia == "00" && mes == "00"))
        return {};
    const QDate data(seculo + LerInteiro(ano), LerInteiro(mes), LerInteiro(dia));
    if (!data.isValid())
        throw ConversionError(QStringLiteral("'%1/%2/%3' não é uma data válida")
                                  .arg(QString::fromLatin1(dia), QString::fromLatin1(mes), QString::fromLatin1(ano)));
    return DataCurta(data);
}

} // namespace

class TrkBanco748 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco748>
{
public:
    static constexpr const char *Codigo = "748";
    static constexpr const char *Nome = "SICREDI";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Remessa;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(AgenciaPostoCedente(titulo, "") + Ano(titulo) + "2" + N(titulo.NossoNumero, 5),
                                      9, false);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        QByteArray digito;
        CalcularDigitoNossoNumero(titulo, digito);
        const QByteArray chave =
            "31" + Ano(titulo) + "2" + N(titulo.SeuNumero, 5) + digito + AgenciaPostoCedente(titulo, "") + "10";
        campoLivre = chave + rkCobranca::Modulo11(chave, 9, false);
    }

    // The document kind is left as it was.
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &)
    {
        agenciaCedente = AgenciaPostoCedente(titulo, ".");
        nossoNumero = Ano(titulo) + "/2" + N(titulo.SeuNumero, 5) + "-" + titulo.DigitoNossoNumero();
        carteira = A(titulo.Carteira, 2);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &digitoConta, const QByteArray &, const QByteArray &agencia,
                                const QByteArray &digitoAgencia, const QByteArray &campoExtra,
                                const QByteArray &carteira)
    {
        conselho.clear();
        if (Aparar(agencia).isEmpty())
            Acrescentar(conselho, "Informar número da agência. É recomendado 4 caracteres e o POSTO com dois "
                                  "caracteres (AAAA-PP).");
        else if (Aparar(digitoAgencia).size() != 2)
            Acrescentar(conselho, "Na agência POSTO deve ter dois caracteres (AAAA-PP).");
        if (Aparar(numeroConta).size() != 5 || Aparar(digitoConta).size() != 1)
            Acrescentar(conselho, " Informar número da conta: recomendado 5 caracteres e um digito.");
        if (campoExtra != "0")
            Acrescentar(conselho, " O campo extra deve conter o numero 0.");
        if (numeroConta.size() != 2 && carteira == "01")
            Acrescentar(conselho, " É recomendado 2 caracteres para conta bancária quando carteira é  igual a 01.");
    }

    // A 400-column date field that holds no date leaves the line out.
    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240) {
            const QByteArray segmento = Trecho(detalhe, 14, 1);
            if (segmento == "T") {
                lista.definir("agencia", Aparar(Trecho(detalhe, 18, 6)));
                lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
                lista.definir("nossonumero", Trecho(detalhe, 38, 2) + "/" + Trecho(detalhe, 40, 6));
                if (Aparar(Trecho(detalhe, 16, 2)) == "28")
                    lista.definir("valorpago", RetornoPadrao::ValorEmReais(Trecho(detalhe, 82, 15)));
            } else if (segmento == "U") {
                // An impossible date keeps the default dates.
                const QDate liquidacao = Data(Trecho(detalhe, 138, 2), Trecho(detalhe, 140, 2), Trecho(detalhe, 142, 4));
                if (!liquidacao.isValid())
                    return true;
                lista.definir("dtliquidacao", DataCurta(liquidacao));
                const QDate credito = Data(Trecho(detalhe, 146, 2), Trecho(detalhe, 148, 2), Trecho(detalhe, 150, 4));
                if (credito.isValid())
                    lista.definir("dtcredito", DataCurta(credito));
            }
        } else if (cabecalho.size() == 400) {
            lista.definir("contacorrentecob", Aparar(Trecho(cabecalho, 27, 5)));
            lista.definir("nossonumero", Trecho(detalhe, 48, 2) + "/" + Trecho(detalhe, 50, 6));
            try {
                lista.definir("dtliquidacao",
                              DataEstrita(Trecho(detalhe, 111, 2), Trecho(detalhe, 113, 2), Trecho(detalhe, 115, 2), 2000));
                lista.definir("dtcredito",
                              DataEstrita(Trecho(detalhe, 335, 2), Trecho(detalhe, 333, 2), Trecho(detalhe, 329, 4), 0));
            } catch (const ConversionError &) {
                return false;
            }
        }
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco748, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
