// A bank of the tests only: shows how a bank file declares and registers its class.
#include "rkCobranca.h"

class TrkBanco900 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = "BANCO DE TESTE"; }
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        digito = rkCobranca::Modulo11(titulo.NossoNumero, 9, false);
    }
    // Published under a name of its own, with its own argument list.
    static QByteArray DigitoAgencia(const QByteArray &agencia) { return rkCobranca::Modulo10(agencia); }
    // Raises its own error: the registry passes it on unchanged.
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &)
    {
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QStringLiteral("Remessa não disponível para o banco %s - %s (%s)"),
            {"900", "BANCO DE TESTE", cobranca.NomeArquivo.toLatin1()}));
    }
    // Not published: the registry must not find it.
    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &) { nossoNumero = "x"; }
};

RK_REGISTRAR_BANCO(TrkBanco900, GetNomeBanco, CalcularDigitoNossoNumero, DigitoAgencia, GerarRemessa)
