// Bank 756. The agency 3333 numbers its titles by the beneficiary's own sequence;
// every other agency by the due year and the nosso número. Its remittance is bank
// 001's 400-column file under its own code and name.

#include "TrkBanco001.h"

#include "RetornoPadrao.h"
#include "rkCnab.h"

using rkCnab::Aparar;
using rkCnab::Texto;
using rkCobranca::Formatar;
using rkCobranca::Trecho;

class TrkBanco756 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome);
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito);
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre);
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie);
    static bool GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas);
    static void HintHomologacao(QByteArray &dica, const QByteArray &banco, const QByteArray &conta,
                                const QByteArray &digitoConta, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &digitoAgencia,
                                const QByteArray &campoExtra, const QByteArray &carteira);
    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                  const QByteArray &detalhe, TrkValores &valores);
    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                             const QByteArray &detalhe, QByteArray &valores)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segundaLinha, detalhe, valores);
    }
};

namespace {

const rkCob001::Banco kBanco{"756", "BANCOOB"};
const QByteArray kPesos = "319731973197319731973";

QByteArray numero(const QByteArray &valor, int largura)
{
    return Formatar(valor, largura, false, '0');
}

QByteArray agencia(const TrkTitulo &titulo)
{
    return numero(titulo.Cedente.ContaBancaria.CodigoAgencia, 4);
}

bool agencia3333(const TrkTitulo &titulo)
{
    return agencia(titulo) == "3333";
}

QByteArray anoVencimento(const TrkTitulo &titulo)
{
    return rkCobranca::DataOuZero(titulo.DataVencimento).toString(QStringLiteral("yy")).toLatin1();
}

// Each character read strictly: a letter or a blank raises the conversion error.
int digito(char c)
{
    return rkCnab::LerInteiro(QByteArray(1, c));
}

} // namespace

QByteArray rkCob001::NossoNumeroSicoob(const TrkTitulo &titulo, const QByteArray &sequencia)
{
    // Agency 3333 numbers by the beneficiary's own sequence, which Sicoob reads as
    // 7 digits: a shorter one is padded with zeros, a longer one refused.
    if (agencia3333(titulo))
        return rkCnab::NumeroInteiro(sequencia, 7, "nosso número", kBanco.codigo, kBanco.nome);
    if (rkCnab::Aparar(sequencia).size() <= 5)
        return anoVencimento(titulo) + numero(sequencia, 5);
    return rkCnab::NumeroInteiro(sequencia, 7, "nosso número", kBanco.codigo, kBanco.nome);
}

void TrkBanco756::GetNomeBanco(QByteArray &nome)
{
    nome = kBanco.nome;
}

void TrkBanco756::CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &resultado)
{
    const TrkCedente &cedente = titulo.Cedente;
    QByteArray n;
    if (agencia3333(titulo)) {
        // The weights cover 21 digits: a sequence beyond 7 digits has no weight to
        // take, and cutting it would print a digit for another number. Refused.
        if (rkCnab::Aparar(titulo.NossoNumero).size() > 7)
            throw rkCobranca::Erro(rkCobranca::Mensagem(
                QStringLiteral("O Seu Número %s tem mais de 7 dígitos para o banco %s - %s"),
                {titulo.NossoNumero, kBanco.codigo, kBanco.nome}));
        // The digit of the number the remittance sends: slips number by the same text.
        n = agencia(titulo) + numero(cedente.CodigoCedente, 9) + numero(cedente.DigitoCodigoCedente, 1)
            + rkCob001::NossoNumeroSicoob(titulo, titulo.NossoNumero);
    } else {
        // Sicoob's rule: cooperative (4), the client code with its digit right-aligned
        // in 10 and the 7-digit nosso número. A code shorter than 10 filled on the
        // right would weigh other digits than the bank does.
        n = agencia(titulo) + numero(cedente.CodigoCedente, 10)
            + rkCob001::NossoNumeroSicoob(titulo, titulo.NossoNumero);
    }
    int soma = 0;
    for (qsizetype i = 0; i < n.size(); ++i)
        soma += digito(n[i]) * digito(kPesos[i]);
    const int resto = soma % 11;
    resultado = QByteArray::number(resto <= 1 ? 0 : 11 - resto);
}

void TrkBanco756::GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
{
    const TrkCedente &cedente = titulo.Cedente;
    const QByteArray modalidade =
        titulo.convenio.isEmpty() ? QByteArray("01") : Formatar(titulo.convenio, 2, true, '0');
    QByteArray dv;
    CalcularDigitoNossoNumero(titulo, dv);
    if (agencia3333(titulo))
        campoLivre = "1" + agencia(titulo) + modalidade + numero(cedente.CodigoCedente, 6)
                     + numero(cedente.DigitoCodigoCedente, 1) + rkCob001::NossoNumeroSicoob(titulo, titulo.SeuNumero)
                     + dv + "001";
    else
        campoLivre = "1" + agencia(titulo) + modalidade + numero(cedente.CodigoCedente, 7)
                     + rkCob001::NossoNumeroSicoob(titulo, titulo.SeuNumero) + dv + "001";
}

void TrkBanco756::FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                                 QByteArray &carteira, QByteArray &)
{
    const TrkCedente &cedente = titulo.Cedente;
    const QByteArray inicio = agencia(titulo) + "/" + numero(cedente.ContaBancaria.DigitoAgencia, 2) + "/"
                              + numero(cedente.CodigoCedente, 7);
    if (agencia3333(titulo)) {
        nossoNumero = rkCob001::NossoNumeroSicoob(titulo, titulo.SeuNumero) + "-" + titulo.DigitoNossoNumero();
        agenciaCodigo = inicio + numero(cedente.DigitoCodigoCedente, 1);
    } else {
        nossoNumero = rkCob001::NossoNumeroSicoob(titulo, titulo.SeuNumero) + "-" + titulo.DigitoNossoNumero();
        agenciaCodigo = inicio;
    }
    carteira = Formatar(titulo.Carteira, 1, true, ' ');
}

bool TrkBanco756::GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return rkCob001::EscreverRemessaCNAB400(cobranca, linhas, kBanco);
}

bool TrkBanco756::GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return cobranca.Layout == lcCNAB400 && GerarRemessaCNAB400(cobranca, linhas);
}

bool TrkBanco756::LerRetorno(TrkCobranca &, const QByteArrayList &)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        QStringLiteral("Processamento de arquivo remessa não está disponível para o banco %s - %s"),
        {kBanco.codigo, kBanco.nome}));
}

void TrkBanco756::LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                    const QByteArray &detalhe, TrkValores &valores)
{
    TrkValores lidos = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segundaLinha, detalhe);
    switch (cabecalho.size()) {
    case 120:
        break;
    case 240:
        if (Trecho(detalhe, 14, 1) == "T") {
            // The number and its check digit at 38-47 (parcela, modalidade and the
            // kind of form follow): the number as the slip prints it, without the
            // zeros the field pads it with.
            QByteArray numero = Trecho(detalhe, 38, 9);
            while (numero.size() > 7 && numero.startsWith('0'))
                numero.remove(0, 1);
            lidos.definir("nossonumero", numero);
        }
        break;
    case 400:
        if (Aparar(Trecho(detalhe, 2, 19)) != "0") {
            lidos.definir("contacorrente", Aparar(Trecho(detalhe, 23, 9)));
            lidos.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 6, 0));
            lidos.definir("nossonumero", Trecho(detalhe, 67, 7));
            lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 176, 6, 0));
            lidos.definir("taxa", RetornoPadrao::ValorEmReais(Trecho(detalhe, 182, 7)));
            lidos.definir("agencia", Aparar(Trecho(detalhe, 18, 5)));
            lidos.definir("contacorrentecob", Aparar(Trecho(detalhe, 23, 8)));
        } else {
            lidos.definir("contacorrente", Trecho(detalhe, 25, 10));
            lidos.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 111, 4, 0));
            lidos.definir("nossonumero", Trecho(detalhe, 71, 8));
            lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 296, 6, 0));
            lidos.definir("seunumero", Trecho(detalhe, 71, 8));
            lidos.definir("agencia", Aparar(Trecho(detalhe, 21, 4)));
            lidos.definir("contacorrentecob", Aparar(Trecho(cabecalho, 32, 9)));
        }
        lidos.definir("testado", "1");
        break;
    default:
        valores = {};
        return;
    }
    valores = std::move(lidos);
}

void TrkBanco756::HintHomologacao(QByteArray &dica, const QByteArray &, const QByteArray &conta,
                                  const QByteArray &, const QByteArray &codigoCedente,
                                  const QByteArray &agenciaConta, const QByteArray &,
                                  const QByteArray &campoExtra, const QByteArray &carteira)
{
    dica.clear();
    auto acrescentar = [&dica](const char *frase) { dica = Aparar(dica + Texto(frase)); };
    if (Aparar(agenciaConta).isEmpty())
        acrescentar("Informar número da agência. É recomendado 4 caracteres e um digito.");
    if (Aparar(conta).isEmpty() && Aparar(codigoCedente).isEmpty())
        acrescentar(" Informar número da conta. É recomendado 7 caracteres e um digito");
    if (Aparar(carteira).size() != 1)
        acrescentar(" Informar carteira. É recomendado preencher com 1 caracter");
    if (Aparar(campoExtra).size() != 2)
        acrescentar(" Informar campo extra. É recomendado \"01\" para carteira registrada \"02\" para carteira "
                    "simples.");
}

RK_REGISTRAR_BANCO(TrkBanco756, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessaCNAB400, GerarRemessa, LerRetorno, HintHomologacao,
                   KxLerRetorno, LerValoresRetorno)
