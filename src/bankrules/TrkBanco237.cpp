// Bank 237, Bradesco: slips and bar codes; no remittance or return files.
#include "RetornoPadrao.h"
#include "rkFormasComuns.h"

using namespace rkCnab;

class TrkBanco237 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco237>
{
public:
    static constexpr const char *Codigo = "237";
    static constexpr const char *Nome = "BRADESCO";
    static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Retorno;
    static constexpr auto Forma = rkFormasComuns::FormaRetorno::SegmentoT;
    // Bradesco: the carteira at 38-40, zeros at 41-45, the number at 46-56, its digit at 57.
    static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 3}, {"/", 46, 11}, {"-", 57, 1}};
    static constexpr rkFormasComuns::PassosConselho Conselho = {
        "Informar número da agência.É recomendado 4 caracteres e um digito.",
        " Informar número da conta. É recomendado 7 caracteres e um digito",
        " Informar carteira. É recomendado 2 caracteres.",
        "O campo extra deve conter o numero 0.",
    };

    // Modulo 11 of carteira and nosso número, weights 2 to 7: remainder 1 is "P".
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const int resto =
            rkCobranca::Modulo11(N(titulo.Carteira, 2) + N(titulo.NossoNumero, 11), 7, true).toInt();
        digito = resto == 1 ? QByteArray("P") : resto == 0 ? QByteArray("0") : QByteArray::number(11 - resto);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        campoLivre = N(conta.CodigoAgencia, 4) + N(titulo.Carteira, 2) + N(titulo.NossoNumero, 11)
                     + N(conta.NumeroConta, 7) + "0";
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
        agenciaCedente = N(conta.CodigoAgencia, 4) + "-" + conta.DigitoAgencia + "/"
                         + N(titulo.Cedente.CodigoCedente, 7) + "-" + titulo.Cedente.DigitoCodigoCedente;
        nossoNumero = N(titulo.Carteira, 3) + "/" + N(titulo.NossoNumero, 11) + "-" + titulo.DigitoNossoNumero();
        carteira = N(titulo.Carteira, 3);
        especie.clear();
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = "0" + rkCobranca::Trecho(codigoBarras, 24, 2) + "/" + rkCobranca::Trecho(codigoBarras, 26, 11);
    }

    static bool AjustarRetorno(TrkValores &lista, const QByteArray &cabecalho, const QByteArray &detalhe)
    {
        if (cabecalho.size() != 400)
            return true;
        if (!detalhe.startsWith('1'))
            return false;
        lista.definir("agencia", Aparar(rkCobranca::Trecho(detalhe, 47, 6)));
        lista.definir("contacorrentecob", Aparar(rkCobranca::Trecho(detalhe, 53, 13)));
        lista.definir("nossonumero", rkCobranca::Trecho(detalhe, 22, 3) + "/" + rkCobranca::Trecho(detalhe, 71, 11));
        lista.definir("numpreimpresso", rkCobranca::Trecho(detalhe, 71, 11));
        lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 6, 0));
        switch (RetornoPadrao::Codigo(lista.valor("codmovremessa"))) {
        case 32: lista.definir("mensagem", "Rejeitado."); break;
        case 24: lista.definir("mensagem", "Entrada Rejeitada."); break;
        case 27: lista.definir("mensagem", "Baixa Rejeitada."); break;
        default: break;
        }
        return true;
    }

    // The nosso número and seu número of a 400-column detail as the full reading
    // gives them, without the rest of it: the return dialog lists every line. False
    // where that reading would convert a field that is not all digits, or would
    // give no values (a line that is no detail).
    static bool LerNumerosRetorno(const QByteArray &cabecalho, const QByteArray &detalhe,
                                  QByteArray &nossoNumero, QByteArray &seuNumero)
    {
        if (cabecalho.size() != 400 || !detalhe.startsWith('1')
            || !RetornoPadrao::CamposConvertidos400SaoDigitos(detalhe))
            return false;
        const auto parte = [&](int posicao, int tamanho) { return QByteArrayView(detalhe).sliced(posicao - 1, tamanho); };
        nossoNumero.truncate(0);
        nossoNumero.reserve(15);
        nossoNumero.append(parte(22, 3));
        nossoNumero += '/';
        nossoNumero += parte(71, 11);
        RetornoPadrao::LimparNumero(nossoNumero);
        seuNumero.truncate(0);
        seuNumero.append(parte(117, 10));
        RetornoPadrao::LimparNumero(seuNumero);
        return true;
    }
};

RK_REGISTRAR_BANCO(TrkBanco237, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero,
                   LerNumerosRetorno)
