#include "rkCobReal.h"

#include "RetornoPadrao.h"
#include "rkCnabRegistro.h"
#include "rkRetorno400.h"

#include "Errors.h"

using namespace rkCnab;
using rkCobranca::Trecho;

namespace rkCobReal {

namespace {

QByteArray CodigoOcorrencia(const TrkTitulo &titulo, const Banco &banco)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaConcederDesconto: return "17";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaAlterarNumeroControle: return "07";
    default: break;
    }
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        QStringLiteral("Ocorrência de remessa inválida ou não disponível para o banco %s - %s"),
        {banco.codigo, Texto(banco.nome)}));
}

QByteArray CodigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural: return "01";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "08";
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    default: return "99";
    }
}

// A CPF takes 14 positions as its nine digits, "000" and its two check digits. The
// CPF is made eleven digits first, so a short one cannot shift the fields after it.
QByteArray Inscricao(const TrkPessoa &pessoa)
{
    if (CodigoInscricao(pessoa.TipoInscricao) == "01") {
        const QByteArray cpf = N(pessoa.NumeroCPFCGC, 11);
        return cpf.left(9) + "000" + cpf.mid(9, 2);
    }
    return N(pessoa.NumeroCPFCGC, 14);
}

// Days from due date to protest; three or fewer, or no protest date, is no protest.
QByteArray DiasProtesto(const TrkTitulo &titulo)
{
    if (titulo.DataProtesto.isNull())
        return "00";
    const qint64 dias =
        qAbs(rkCobranca::DataOuZero(titulo.DataVencimento).daysTo(titulo.DataProtesto));
    return dias <= 3 ? QByteArray("00") : A(QByteArray::number(dias), 2);
}

QByteArray Cabecalho(const TrkCobranca &cobranca)
{
    const TrkTitulo &primeiro = cobranca.Titulos.Item(0);
    const TrkContaBancaria &conta = primeiro.Cedente.ContaBancaria;
    return Registro(400)
        .Fixo(1, "0")
        .A(2, 25, "1REMESSA01COBRANCA")
        .Fixo(27, "0")
        .N(28, 4, conta.CodigoAgencia)
        .Fixo(32, "0")
        .N(33, 7, conta.NumeroConta)
        .A(47, 30, primeiro.Cedente.Nome)
        .N(77, 3, conta.Banco.Codigo())
        .A(80, 15, conta.Banco.Nome())
        .Data(95, cobranca.DataArquivo.date(), "ddMMyy")
        .Fixo(101, "01600BPI")
        .Fixo(395, "000001")
        .Linha();
}

int LarguraNossoNumero(const Banco &banco)
{
    return QByteArray(banco.codigo) == "409" ? 14 : 13;
}

QByteArray Detalhe(const TrkTitulo &titulo, qsizetype registro, const Banco &banco)
{
    const TrkCedente &cedente = titulo.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    const TrkPessoa &sacado = titulo.Sacado;
    const TrkEndereco &endereco = sacado.Endereco;
    return Registro(400)
        .Fixo(1, "1")
        .Fixo(2, CodigoInscricao(cedente.TipoInscricao))
        .Fixo(4, Inscricao(cedente))
        .Fixo(18, "0")
        .N(19, 4, conta.CodigoAgencia)
        .Fixo(23, "0")
        .N(24, 7, conta.NumeroConta)
        // The seu número is also the document number of 111-120: its 10 positions bound it.
        .Fixo(38, (ConferirLargura(titulo.SeuNumero, 10, "seu número", banco.codigo, Texto(banco.nome)),
                   A(titulo.SeuNumero, 25)))
        // The nosso número whole: the 13 digits of the slips of 275 and 356 at 63-75,
        // the 14 of 409 at 63-76, where each bank's return gives them back.
        .Fixo(63, NumeroInteiro(titulo.NossoNumero, LarguraNossoNumero(banco), "nosso número", banco.codigo,
                                Texto(banco.nome)))
        .N(63 + LarguraNossoNumero(banco), 26 - LarguraNossoNumero(banco), "")
        .N(96, 9, "")
        .N(108, 1, titulo.Carteira)
        .Fixo(109, CodigoOcorrencia(titulo, banco))
        .A(111, 10, titulo.SeuNumero)
        .Data(121, titulo.DataVencimento, "ddMMyy")
        .Valor(127, 13, titulo.ValorDocumento)
        .N(140, 3, banco.codigo)
        .N(143, 5, "")
        .Fixo(148, CodigoEspecie(titulo.EspecieDocumento))
        .Fixo(150, titulo.AceiteDocumento == adSim ? "A" : "N")
        .Data(151, titulo.DataDocumento, "ddMMyy")
        .Fixo(157, DiasProtesto(titulo))
        .Fixo(161, "0")
        .Valor(162, 12, titulo.ValorMoraJuros)
        .Fixo(174, titulo.DataDesconto.isNull() ? QByteArray("999999") : DDMMAA(titulo.DataDesconto))
        .Valor(180, 13, titulo.ValorDesconto)
        .Valor(193, 13, titulo.ValorIOF)
        .Valor(206, 13, titulo.ValorAbatimento)
        .Fixo(219, CodigoInscricao(sacado.TipoInscricao))
        .Fixo(221, Inscricao(sacado))
        .A(235, 40, sacado.Nome)
        .A(275, 40, endereco.Rua + " " + endereco.Numero + " " + endereco.Complemento)
        .A(315, 12, endereco.Bairro)
        .Campo(327, 8, endereco.CEP, true, '0')
        .A(335, 15, endereco.Cidade)
        .Campo(350, 2, endereco.Estado, false, ' ')
        .Fixo(392, "007")
        .N(395, 6, registro)
        .Linha();
}

QByteArray Trailer(qsizetype titulos, Currency total)
{
    return Registro(400)
        .Fixo(1, "9")
        .N(2, 6, titulos)
        .Valor(8, 13, total)
        .N(395, 6, titulos + 2)
        .Linha();
}

void LerDetalhe(const QByteArray &linha, TrkTitulo &titulo)
{
    TrkCedente &cedente = titulo.Cedente;
    cedente.TipoInscricao = TipoInscricao(Trecho(linha, 2, 2));
    cedente.NumeroCPFCGC = Trecho(linha, 4, 14);
    rkRetorno400::LerValores(linha, titulo);
    titulo.NossoNumero = Trecho(linha, 45, 15);
    cedente.ContaBancaria.CodigoAgencia = Trecho(linha, 19, 4);
    cedente.ContaBancaria.NumeroConta = Trecho(linha, 24, 7);
    cedente.CodigoCedente = cedente.ContaBancaria.NumeroConta;
    titulo.Carteira = Trecho(linha, 108, 1);
    titulo.DataCredito = LerDDMMAA(Trecho(linha, 296, 6));
}

} // namespace

bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas, const Banco &banco)
{
    linhas.clear();
    if (cobranca.Layout != lcCNAB400)
        throw rkCobranca::Erro(rkCobranca::Mensagem(
            QStringLiteral("CNAB400 é o único layout de cobrança disponivel para o banco %s - %s"),
            {banco.codigo, Texto(banco.nome)}));
    linhas << Cabecalho(cobranca);
    Currency total;
    for (qsizetype i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TrkTitulo &titulo = cobranca.Titulos.Item(i);
        ConferirBanco(titulo, banco.codigo, Texto(banco.nome));
        linhas << Detalhe(titulo, i + 2, banco);
        total = total + titulo.ValorDocumento;
    }
    linhas << Trailer(cobranca.Titulos.Count(), total);
    return true;
}

bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas, const Banco &banco)
{
    TrkTitulo titulo;
    rkRetorno400::AbrirRetorno(cobranca, linhas, banco.codigo, Texto(banco.nome),
                               QStringLiteral(" não é um arquivo de retorno de cobrança"));
    const QByteArray &cabecalho = linhas.first();
    const QDate data = LerDDMMAA(Trecho(cabecalho, 95, 6));
    cobranca.DataArquivo = data.isNull() ? QDateTime() : QDateTime(data, QTime(0, 0));
    cobranca.NumeroArquivo = LerInteiro(Aparar(Trecho(cabecalho, 109, 8)));

    titulo.Cedente.ContaBancaria.Banco.setCodigo(Trecho(cabecalho, 77, 3));
    titulo.Cedente.Nome = Aparar(Trecho(cabecalho, 47, 30));
    LerDetalhes400(cobranca, linhas, titulo, LerDetalhe);
    return true;
}

void LerLinhaAjustada(const QByteArray &cabecalho, const QByteArray &segunda, const QByteArray &detalhe,
                      Ajuste ajustar240, Ajuste ajustar400, TrkValores &valores)
{
    valores = {};
    const qsizetype tamanho = cabecalho.size();
    if (tamanho != 120 && tamanho != 240 && tamanho != 400)
        return;
    TrkValores lista = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
    try {
        if (tamanho == 240)
            ajustar240(lista, cabecalho, segunda, detalhe);
        else if (tamanho == 400)
            ajustar400(lista, cabecalho, segunda, detalhe);
    } catch (const ConversionError &) {
        return;
    }
    valores = std::move(lista);
}

QByteArray Digito(const TrkTitulo &titulo)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    return rkCobranca::Modulo10(N(titulo.NossoNumero, 15) + N(conta.CodigoAgencia, 4) + N(conta.NumeroConta, 7));
}

QByteArray CampoLivre(const TrkTitulo &titulo, const Banco &banco)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    return N(conta.CodigoAgencia, 4) + N(conta.NumeroConta, 7) + N(titulo.DigitoNossoNumero(), 1)
           + NumeroInteiro(titulo.NossoNumero, 13, "nosso número", banco.codigo, Texto(banco.nome));
}

QByteArray AgenciaCedente(const TrkTitulo &titulo)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    return N(conta.CodigoAgencia, 4) + "/" + N(conta.NumeroConta, 7) + "-" + titulo.DigitoNossoNumero();
}

QByteArray ValorEstrito(const QByteArray &centavos)
{
    return Dinheiro(LerCentavos(centavos));
}

} // namespace rkCobReal
