// A bank of the tests only, numbered like an agreement of 7 digits: nosso número =
// agreement (7) + sequence (10), free field = "000000" + nosso número + carteira.
#include "rkCobranca.h"

using rkCobranca::Formatar;

class TrkBanco909 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = "BANCO DE TESTE"; }
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(titulo.NossoNumero, 9, false);
    }
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campo)
    {
        campo = "000000" + Formatar(titulo.convenio, 7, false, '0')
                + Formatar(titulo.SeuNumero, 10, false, '0') + Formatar(titulo.Carteira, 2, true);
    }
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo,
                               QByteArray &nossoNumero, QByteArray &carteira, QByteArray &)
    {
        const TrkCedente &c = titulo.Cedente;
        agenciaCodigo = c.ContaBancaria.CodigoAgencia + '-' + c.ContaBancaria.DigitoAgencia + '/'
                        + c.CodigoCedente + '-' + c.DigitoCodigoCedente;
        titulo.NossoNumero =
            Formatar(titulo.convenio, 7, false, '0') + Formatar(titulo.SeuNumero, 10, false, '0');
        nossoNumero = titulo.NossoNumero;
        carteira = titulo.Carteira;
    }
    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &,
                                const QByteArray &, const QByteArray &, const QByteArray &,
                                const QByteArray &, const QByteArray &campoExtra,
                                const QByteArray &)
    {
        conselho = campoExtra.trimmed().size() == 7 ? QByteArray()
                                                    : QByteArray("Informe o conv\xEAnio de 7 d\xEDgitos.");
    }
    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &,
                             const QByteArray &detalhe, QByteArray &texto)
    {
        // The header must carry the bank's code where a 240-column file has it.
        if (cabecalho.size() != 240 || cabecalho.left(3) != "909")
            return;
        texto = "nossonumero=" + detalhe.mid(37, 17) + "\r\nseunumero=" + detalhe.mid(105, 10).trimmed()
                + "\r\n";
    }
};

RK_REGISTRAR_BANCO(TrkBanco909, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, HintHomologacao, KxLerRetorno)
