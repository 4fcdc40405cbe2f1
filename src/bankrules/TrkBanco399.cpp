// Bank 399, HSBC: slips and bar codes; no remittance or return files. The carteira
// picks the numbering: "CSB" is registered collection, anything else is CNR.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco399 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco399>
{
public:
    static constexpr const char *Codigo = "399";
    static constexpr const char *Nome = "HSBC";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        .agenciaVazia = "Informar número da agência. É recomendado 4 caracteres e um digito.",
        .contaECedenteVazios = " Informar número da conta. É recomendado 6 caracteres e um digito.",
        .carteiraVazia = " Informar carteira. É recomendado preencher com a sigla \"CNR\"(sem registro) ou "
                         "\"CSB\"(registrada).",
        .campoExtraVazio = " O campo extra deve conter o numero 0.",
        .tamanhoAgencia = 4,
        .tamanhoConta = 6,
        .tamanhoCarteira = 3,
        .campoExtraEsperado = "0",
    };

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = Registrada(titulo) ? rkCobranca::Modulo11(Empresa(titulo) + N(titulo.NossoNumero, 5), 7, false)
                                    : DigitosCNR(titulo);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        if (Registrada(titulo))
            campoLivre = Empresa(titulo) + N(titulo.NossoNumero, 5) + titulo.DigitoNossoNumero()
                         + N(conta.CodigoAgencia, 4) + N(conta.NumeroConta, 7) + "00" + "1";
        else
            campoLivre = N(titulo.Cedente.CodigoCedente, 7) + NumeroInteiro(titulo.NossoNumero, 13, "nosso número", Codigo, Nome)
                         + DataJuliana(titulo.DataVencimento) + "2";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        if (Registrada(titulo)) {
            agenciaCedente = titulo.Cedente.ContaBancaria.CodigoAgencia + "/" + titulo.Cedente.CodigoCedente;
            nossoNumero = Empresa(titulo) + N(titulo.NossoNumero, 5) + titulo.DigitoNossoNumero();
        } else {
            agenciaCedente = titulo.Cedente.CodigoCedente;
            nossoNumero = N(titulo.NossoNumero, 13) + titulo.DigitoNossoNumero();
        }
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() == 240) {
            const QByteArray segmento = rkCobranca::Trecho(detalhe, 14, 1);
            if (segmento == "T") {
                const bool cnr = Aparar(rkCobranca::Trecho(cabecalho, 33, 3)).toUpper() == "CNR";
                lista.definir("nossonumero", rkCobranca::Trecho(detalhe, cnr ? 38 : 41, 13));
                lista.definir("agencia", Aparar(rkCobranca::Trecho(detalhe, 18, 6)));
                lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 24, 13)));
            } else if (segmento == "U") {
                lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 0));
                lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 0));
            }
        } else if (cabecalho.size() == 400) {
            // 11 digits at 63-73; 74-79 hold a second discount date. The detail has
            // no credit date: the header gives it at 120-125.
            lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 63, 11));
            lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(cabecalho, 120, 6, 0));
            lista.definir("testado", "1");
        }
        return true;
    }

private:
    static bool Registrada(const TrkTitulo &titulo) { return Aparar(titulo.Carteira).toUpper() == "CSB"; }

    // The company code left-aligned in five positions, filled on the right with 0.
    static QByteArray Empresa(const TrkTitulo &titulo)
    {
        return rkCobranca::Formatar(titulo.Cedente.CodigoEmpresa, 5, true, '0');
    }

    // Day of the year in three digits and the last digit of the year; "0000" without a date.
    static QByteArray DataJuliana(const QDate &vencimento)
    {
        if (vencimento.isNull())
            return "0000";
        return N(QByteArray::number(vencimento.dayOfYear()), 3) + QByteArray::number(vencimento.year() % 10);
    }

    // CNR: the nosso número's digit, the type digit (4 with a due date, 5 without) and
    // the digit of the sum of nosso número, cedente code and due date. Each part is
    // read strictly as a 64-bit number (the 13-digit nosso número with its two digits
    // is 15 digits long): one holding a letter raises the conversion error. A nosso
    // número longer than its 13 digits is refused, never cut.
    static QByteArray DigitosCNR(const TrkTitulo &titulo)
    {
        const QByteArray numero = NumeroInteiro(titulo.NossoNumero, 13, "nosso número", Codigo, Nome);
        const QByteArray d1 = rkCobranca::Modulo11(numero, 9, false);
        const bool comVencimento = !titulo.DataVencimento.isNull();
        const QByteArray tipo = comVencimento ? "4" : "5";
        qint64 soma = LerInteiro64(numero + d1 + tipo) + LerInteiro64(N(titulo.Cedente.CodigoCedente, 7));
        if (comVencimento)
            soma += LerInteiro64(titulo.DataVencimento.toString(QStringLiteral("ddMMyy")).toLatin1());
        return d1 + tipo + rkCobranca::Modulo11(QByteArray::number(soma), 9, false);
    }
};

RK_REGISTRAR_BANCO(TrkBanco399, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno)
