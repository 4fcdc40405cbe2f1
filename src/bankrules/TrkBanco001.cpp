#include "TrkBanco001.h"

#include "RetornoPadrao.h"
#include "Win1252.h"
#include "rkCnabRegistro.h"
#include "rkRetorno400.h"

#include <algorithm>

using rkCobranca::Formatar;
using rkCobranca::Trecho;

namespace {

const rkCob001::Banco kBanco{"001", "BANCO DO BRASIL"};

QByteArray numero(const QByteArray &valor, int largura)
{
    return Formatar(valor, largura, false, '0');
}

// A part of a number the bank must read whole: refused when longer than its field.
QByteArray inteiro(const QByteArray &valor, int largura, const char *campo = "seu número",
                   const rkCob001::Banco &banco = kBanco)
{
    return rkCnab::NumeroInteiro(valor, largura, campo, banco.codigo, banco.nome);
}

QByteArray codigoBanco(const TrkTitulo &titulo)
{
    return numero(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3);
}

[[noreturn]] void erro(const char *formato, std::initializer_list<QByteArray> valores)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(QString::fromUtf8(formato), valores));
}

// The later of two dates, a date not set counting as day 0.
bool depoisDe(const QDate &data, const QDate &referencia)
{
    return rkCobranca::DataOuZero(data) > rkCobranca::DataOuZero(referencia);
}

qint64 diasEntre(const QDate &de, const QDate &ate)
{
    return rkCobranca::DataOuZero(de).daysTo(rkCobranca::DataOuZero(ate));
}

// --- CNAB 240 ---------------------------------------------------------------------

QByteArray cabecalhoArquivo240(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    return rkCnab::Registro(240)
        .Fixo(1, "001").Fixo(4, "0000").Fixo(8, "0")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 14, cedente.NumeroCPFCGC)
        .N(33, 20, cedente.CodigoCedente)
        .N(53, 5, conta.CodigoAgencia).N(58, 1, conta.DigitoAgencia)
        .N(59, 12, conta.NumeroConta).N(71, 1, conta.DigitoConta)
        .A(73, 30, cedente.Nome)
        .A(103, 30, kBanco.nome)
        .Fixo(143, "1")
        .Data(144, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Hora(152, cobranca.DataArquivo.time(), "HHmmss")
        .N(158, 6, cobranca.NumeroArquivo)
        .Fixo(164, "030").Fixo(167, "00000")
        .Fixo(223, "CSP").Fixo(226, "0")
        .Linha();
}

QByteArray cabecalhoLote240(const TrkCobranca &cobranca, const TrkTitulo &primeiro)
{
    const TrkCedente &cedente = primeiro.Cedente;
    const TrkContaBancaria &conta = cedente.ContaBancaria;
    return rkCnab::Registro(240)
        .Fixo(1, "001").Fixo(4, "0001").Fixo(8, "1").Fixo(9, "R").Fixo(10, "01").Fixo(12, "00")
        .Fixo(14, "020")
        .Fixo(18, rkCob001::InscricaoCedente240(cedente.TipoInscricao))
        .N(19, 15, cedente.NumeroCPFCGC)
        .N(34, 20, cedente.CodigoCedente)
        .N(54, 5, conta.CodigoAgencia).N(59, 1, conta.DigitoAgencia)
        .N(60, 12, conta.NumeroConta).N(72, 1, conta.DigitoConta)
        .A(74, 30, cedente.Nome)
        .N(184, 8, cobranca.NumeroArquivo)
        .Data(192, cobranca.DataArquivo.date(), "ddMMyyyy")
        .Fixo(200, "0")
        .Linha();
}

// Interest or discount: the flag "1" with its date (when later than 01/01/2001) and
// amount, or "0" with zeros.
void encargo240(rkCnab::Registro &r, int posicao, Currency valor, const QDate &data)
{
    if (valor > Currency()) {
        r.Fixo(posicao, "1");
        if (depoisDe(data, QDate(2001, 1, 1)))
            r.Data(posicao + 1, data, "ddMMyyyy");
        else
            r.Fixo(posicao + 1, "00000000");
        r.Valor(posicao + 9, 15, valor);
    } else {
        r.Fixo(posicao, "0").Fixo(posicao + 1, "00000000").Valor(posicao + 9, 15, Currency());
    }
}

QByteArray segmentoP240(const TrkTitulo &titulo, int indice)
{
    const TrkContaBancaria &conta = titulo.Cedente.ContaBancaria;
    rkCnab::Registro r(240);
    r.Fixo(1, "001").Fixo(4, "0001").Fixo(8, "3").N(9, 5, 2 * indice + 1).Fixo(14, "P")
        .Fixo(16, rkCob001::MovimentoCNAB240(titulo))
        .N(18, 5, conta.CodigoAgencia).N(23, 1, conta.DigitoAgencia)
        .N(24, 12, conta.NumeroConta).N(36, 1, conta.DigitoConta)
        // BB's segment P: the nosso número left-aligned in 38-57, blanks after it.
        .A(38, 20, [&titulo] {
            const rkCob001::NossoNumeroBB n = rkCob001::NossoNumeroBancoDoBrasil(titulo, kBanco);
            return n.numero + n.digito;
        }())
        .Fixo(58, "111")
        .Fixo(61, rkCob001::EmissaoCNAB240(titulo))
        .Fixo(63, inteiro(titulo.SeuNumero, 15))
        .Data(78, titulo.DataVencimento, "ddMMyyyy")
        .Valor(86, 15, titulo.ValorDocumento)
        .Fixo(101, "00000")
        .Fixo(107, rkCob001::EspecieCNAB240(titulo.EspecieDocumento))
        .Fixo(109, titulo.AceiteDocumento == adSim ? "A" : "N")
        .Data(110, titulo.DataDocumento, "ddMMyyyy");
    encargo240(r, 118, titulo.ValorMoraJuros, titulo.DataMoraJuros);
    encargo240(r, 142, titulo.ValorDesconto, titulo.DataDesconto);
    rkCnab::ConferirLargura(titulo.SeuNumero, 25, "seu número", kBanco.codigo, kBanco.nome);
    r.Valor(166, 15, titulo.ValorIOF).Valor(181, 15, titulo.ValorAbatimento).A(196, 25, titulo.SeuNumero);
    if (depoisDe(titulo.DataProtesto, QDate(2001, 1, 1)) && depoisDe(titulo.DataProtesto, titulo.DataVencimento))
        r.Fixo(221, "1").N(222, 2, diasEntre(titulo.DataVencimento, titulo.DataProtesto));
    else
        r.Fixo(221, "3").Fixo(222, "00");
    if (depoisDe(titulo.DataBaixa, titulo.DataVencimento))
        r.Fixo(224, "1").N(225, 3, diasEntre(titulo.DataVencimento, titulo.DataBaixa));
    else
        r.Fixo(224, "2").Fixo(225, "000");
    r.Fixo(228, "09");
    return r.Linha();
}

QByteArray segmentoQ240(const rkCob001::Banco &banco, const TrkTitulo &titulo, int indice,
                        QByteArray (*movimento)(const TrkTitulo &titulo))
{
    const TrkPessoa &sacado = titulo.Sacado;
    const char *inscricao = sacado.TipoInscricao == tiPessoaFisica     ? "1"
                            : sacado.TipoInscricao == tiPessoaJuridica ? "2"
                                                                       : "9";
    rkCnab::Registro r(240);
    r.Fixo(1, banco.codigo).Fixo(4, "0001").Fixo(8, "3").N(9, 5, 2 * indice + 2).Fixo(14, "Q")
        .Fixo(16, movimento(titulo))
        .Fixo(18, inscricao);
    // FEBRABAN CNAB 240 segment Q: payer 19-153.
    rkCob001::EscreverPagador(r, sacado,
                              {.numero = 19, .larguraNumero = 15, .nome = 34, .larguraNome = 40, .endereco = 74,
                               .larguraEndereco = 40, .bairro = 114, .larguraBairro = 15, .cep = 129, .cidade = 137,
                               .larguraCidade = 15, .estado = 152});
    return r.Fixo(154, "0")
        .N(155, 15, "")
        .Linha();
}

QByteArray trailerLote240(const rkCob001::Banco &banco, int n)
{
    return rkCnab::Registro(240)
        .Fixo(1, banco.codigo).Fixo(4, "0001").Fixo(8, "5")
        .N(18, 6, 2 * n + 2).Fixo(24, "000000").N(30, 17, "")
        .Fixo(70, "000000").N(76, 17, "")
        .Linha();
}

QByteArray trailerArquivo240(const rkCob001::Banco &banco, int n)
{
    return rkCnab::Registro(240)
        .Fixo(1, banco.codigo).Fixo(4, "9999").Fixo(8, "9")
        .Fixo(18, "000001").N(24, 6, 2 * n + 4)
        .Linha();
}

// --- return ------------------------------------------------------------------------

// A type-1 line of carteira 21 carries the agreement at 40-45 (the same as at 32-37)
// and the 17-digit number at 46-62. Any other line echoes the company's number at
// 38-62 (a charge id may well begin with "21"), and its nosso número is at 63-73.
bool numeroCarteira21(const QByteArray &detalhe)
{
    if (Trecho(detalhe, 38, 2) != "21" || Trecho(detalhe, 40, 6) != Trecho(detalhe, 32, 6))
        return false;
    const QByteArray numeros = Trecho(detalhe, 32, 6) + Trecho(detalhe, 46, 17);
    return numeros.size() == 23
           && std::all_of(numeros.begin(), numeros.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

namespace rkCob001 {

NossoNumeroBB NossoNumeroBancoDoBrasil(const TrkTitulo &titulo, const Banco &banco)
{
    QByteArray nosso = rkCnab::Aparar(titulo.NossoNumero);
    QByteArray digito;
    const qsizetype traco = nosso.indexOf('-');
    if (traco >= 0) {
        digito = rkCnab::Aparar(nosso.mid(traco + 1));
        nosso = rkCnab::Aparar(nosso.left(traco));
    }
    const qsizetype convenio = rkCnab::Aparar(titulo.Cedente.Convenio).size();
    const bool curto = convenio == 4 || convenio == 6 ? nosso.size() <= 12 : nosso.size() <= 12 && convenio == 0;
    if (!curto)
        return {rkCnab::NumeroInteiro(nosso, 17, "nosso número", banco.codigo, banco.nome), {}};
    if (digito.isEmpty() && nosso.size() == 12) {
        digito = nosso.right(1);
        nosso.chop(1);
    }
    NossoNumeroBB n{rkCnab::NumeroInteiro(nosso, 11, "nosso número", banco.codigo, banco.nome), digito};
    if (n.digito.isEmpty())
        n.digito = TrkBanco001::DigitoModulo11(n.numero);
    return n;
}

QByteArray InscricaoCedente240(TTipoInscricao tipo)
{
    return tipo == tiPessoaFisica ? "1" : tipo == tiPessoaJuridica ? "2" : "3";
}

QByteArray EnderecoCompleto(const TrkEndereco &endereco)
{
    return endereco.Rua + ' ' + endereco.Numero + ' ' + endereco.Complemento;
}

void EscreverPagador(rkCnab::Registro &r, const TrkPessoa &sacado, const CamposPagador &campos)
{
    const TrkEndereco &endereco = sacado.Endereco;
    r.N(campos.numero, campos.larguraNumero, sacado.NumeroCPFCGC)
        .A(campos.nome, campos.larguraNome, sacado.Nome)
        .A(campos.endereco, campos.larguraEndereco, EnderecoCompleto(endereco));
    if (campos.larguraBairro > 0)
        r.A(campos.bairro, campos.larguraBairro, endereco.Bairro);
    r.Campo(campos.cep, 8, endereco.CEP, true, '0')
        .A(campos.cidade, campos.larguraCidade, endereco.Cidade)
        .Campo(campos.estado, 2, endereco.Estado, false, ' ');
}

QByteArray MovimentoCNAB240(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "31";
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default:
        erro("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
             {titulo.NossoNumero, titulo.SeuNumero});
    }
}

QByteArray EmissaoCNAB240(const TrkTitulo &titulo)
{
    switch (titulo.EmissaoBoleto) {
    case ebBancoEmite: return "11";
    case ebClienteEmite: return "22";
    case ebBancoReemite: return "41";
    case ebBancoNaoReemite: return "52";
    }
    erro("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
         {titulo.NossoNumero, titulo.SeuNumero});
}

QByteArray EspecieCNAB240(TEspecieDocumento especie)
{
    switch (especie) {
    case edCheque: return "01";
    case edDuplicataMercantil: return "02";
    case edDuplicataMercantialIndicacao: return "03";
    case edDuplicataServico: return "04";
    case edDuplicataServicoIndicacao: return "05";
    case edDuplicataRural: return "06";
    case edLetraCambio: return "07";
    case edNotaCreditoComercial: return "08";
    case edNotaCreditoExportacao: return "09";
    case edNotaCreditoIndustrial: return "10";
    case edNotaCreditoRural: return "11";
    case edNotaPromissoria: return "12";
    case edNotaPromissoriaRural: return "13";
    case edTriplicataMercantil: return "14";
    case edTriplicataServico: return "15";
    case edNotaSeguro: return "16";
    case edRecibo: return "17";
    case edFatura: return "18";
    case edNotaDebito: return "19";
    case edMensalidadeEscolar: return "21";
    case edParcelaConsorcio: return "22";
    default: return "99";
    }
}

bool EscreverRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas, const Remessa240 &layout)
{
    linhas.clear();
    const TrkListaTitulos &titulos = cobranca.Titulos;
    if (titulos.Count() == 0)
        erro("Não há títulos para gerar remessa", {});
    auto conferirBanco = [&layout](const TrkTitulo &titulo) {
        if (codigoBanco(titulo) != layout.banco.codigo)
            erro("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                 {titulo.NossoNumero, layout.banco.codigo, layout.banco.nome});
    };
    const TrkTitulo &primeiro = titulos.Item(0);
    conferirBanco(primeiro);

    linhas << layout.cabecalhoArquivo(cobranca, primeiro) << layout.cabecalhoLote(cobranca, primeiro);
    for (int i = 0; i < titulos.Count(); ++i) {
        const TrkTitulo &titulo = titulos.Item(i);
        conferirBanco(titulo);
        linhas << layout.segmentoP(titulo, i)
               << segmentoQ240(layout.banco, titulo, i,
                               layout.movimento ? layout.movimento : rkCob001::MovimentoCNAB240);
    }
    const int n = int(titulos.Count());
    linhas << (layout.trailerLote ? layout.trailerLote : trailerLote240)(layout.banco, n)
           << (layout.trailerArquivo ? layout.trailerArquivo : trailerArquivo240)(layout.banco, n);
    return true;
}

void RetornoVazio()
{
    erro("O retorno está vazio. Não há dados para processar", {});
}

void TamanhoInvalido(qsizetype tamanho)
{
    throw rkCobranca::Erro(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
}

QByteArray LerCabecalhoRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas,
                                      const Banco &banco, int posicaoNumeroArquivo,
                                      int larguraNumeroArquivo)
{
    rkRetorno400::AbrirRetorno(cobranca, linhas, banco.codigo, banco.nome,
                               QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    const QByteArray &cabecalho = linhas.first();
    const QDate data = rkCnab::LerDDMMAA(Trecho(cabecalho, 95, 6));
    cobranca.DataArquivo = data.isNull() ? QDateTime() : QDateTime(data, QTime(0, 0));
    cobranca.NumeroArquivo =
        rkCnab::LerInteiro(rkCnab::Aparar(Trecho(cabecalho, posicaoNumeroArquivo, larguraNumeroArquivo)));
    return rkCnab::Aparar(Trecho(cabecalho, 47, 30));
}

TTipoOcorrencia OcorrenciaRetornoCNAB400(int codigo)
{
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: case 23: case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28: case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31: case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

} // namespace rkCob001

void TrkBanco001::GetNomeBanco(QByteArray &nome)
{
    nome = kBanco.nome;
}

QByteArray TrkBanco001::DigitoModulo11(const QByteArray &numero)
{
    int soma = 0;
    int peso = 9;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        const char c = numero[i];
        soma += (c >= '0' && c <= '9' ? c - '0' : 0) * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto == 10 ? QByteArray("X") : QByteArray::number(resto);
}

void TrkBanco001::CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
{
    digito = DigitoModulo11(numero(titulo.NossoNumero, 11));
}

void TrkBanco001::GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
{
    const QByteArray &convenio = titulo.convenio;
    const QByteArray carteira = Formatar(titulo.Carteira, 2, true, ' ');
    const QByteArray agenciaConta = numero(titulo.Cedente.ContaBancaria.CodigoAgencia, 4)
                                    + numero(titulo.Cedente.CodigoCedente, 8);
    switch (convenio.size()) {
    case 4:
        // The bank's agreements of 4 digits: agreement and a 7-digit sequence (the
        // 11-digit nosso número), agency, account and carteira.
        campoLivre = numero(convenio, 4) + inteiro(titulo.SeuNumero, 7) + agenciaConta + carteira;
        break;
    case 6:
        if (titulo.Carteira == "21")
            campoLivre = numero(convenio, 6) + numero(convenio, 6) + inteiro(titulo.SeuNumero, 11) + carteira;
        else
            campoLivre = numero(convenio, 6) + inteiro(titulo.SeuNumero, 5) + agenciaConta + carteira;
        break;
    case 7:
        campoLivre = "000000" + numero(convenio, 7) + inteiro(titulo.SeuNumero, 10) + carteira;
        break;
    case 11:
        campoLivre = "000000" + numero(convenio, 11) + inteiro(titulo.SeuNumero, 6) + carteira;
        break;
    case 8:
        campoLivre = rkCnab::Aparar(titulo.Cedente.CodigoEmpresa) + numero(convenio, 8)
                     + inteiro(titulo.SeuNumero, 9) + carteira;
        break;
    default:
        // No free field of the bank fits: a bar code of filler digits would be paid
        // to nobody's account.
        throw rkCobranca::Erro(
            QStringLiteral("Banco 001 - BANCO DO BRASIL: o convênio \"%1\" tem %2 dígitos. O banco define o "
                           "código de barras para convênios de 4, 6, 7, 8 e 11 dígitos: corrija o campo extra "
                           "da conta.")
                .arg(Win1252::toUnicode(convenio))
                .arg(convenio.size()));
    }
}

void TrkBanco001::FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                                 QByteArray &carteira, QByteArray &especie)
{
    const TrkCedente &cedente = titulo.Cedente;
    agenciaCodigo = cedente.ContaBancaria.CodigoAgencia + '-' + cedente.ContaBancaria.DigitoAgencia + '/'
                    + cedente.CodigoCedente + '-' + cedente.DigitoCodigoCedente;
    especie.clear();

    qsizetype tamanho = titulo.convenio.size();
    if (tamanho == 7 || tamanho == 11) {
        titulo.convenio = rkCnab::Aparar(titulo.convenio);
        tamanho = titulo.convenio.size() == 11 ? 11 : 7;
    }
    const QByteArray &convenio = titulo.convenio;
    QByteArray composto;
    bool comDigito = false;
    switch (tamanho) {
    case 4:
        composto = numero(convenio, 4) + inteiro(titulo.SeuNumero, 7);
        carteira = Formatar(titulo.Carteira, 6, true, ' ');
        comDigito = true;
        break;
    case 6:
        if (titulo.Carteira == "21") {
            composto = numero(convenio, 6) + inteiro(titulo.SeuNumero, 11);
            carteira = "18   ";
        } else {
            composto = numero(convenio, 6) + inteiro(titulo.SeuNumero, 5);
            carteira = Formatar(titulo.Carteira, 6, true, ' ');
            comDigito = true;
        }
        break;
    case 7:
        composto = numero(convenio, 7) + inteiro(titulo.SeuNumero, 10);
        carteira = Formatar(titulo.Carteira, 6, true, ' ');
        break;
    case 11:
        composto = numero(convenio, 11) + inteiro(titulo.SeuNumero, 6);
        carteira = Formatar(titulo.Carteira, 6, true, ' ');
        break;
    case 8:
        if (!rkCnab::Aparar(cedente.CodigoEmpresa).isEmpty()) {
            composto = numero(convenio, 8) + inteiro(titulo.SeuNumero, 9);
            carteira = Formatar(titulo.Carteira, 6, true, ' ');
            break;
        }
        [[fallthrough]];
    default:
        nossoNumero = rkCnab::Texto("convenio inválido");
        return;
    }
    titulo.NossoNumero = composto;
    nossoNumero = comDigito ? composto + '-' + titulo.DigitoNossoNumero() : numero(composto, 17);
}

void TrkBanco001::GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
{
    const QByteArray carteira = Trecho(codigoBarras, 43, 2);
    // Carteira 18 is printed by the agreements of 7 and 11 digits, whose free field
    // starts with six zeros and carries the 17-digit number; an agreement of 6
    // digits carries its 11 digits from position 20, as for every other carteira.
    if (carteira == "21" || (carteira == "18" && Trecho(codigoBarras, 20, 6) == "000000"))
        nossoNumero = Trecho(codigoBarras, 26, 17);
    else
        nossoNumero = Trecho(codigoBarras, 20, 11);
}

bool TrkBanco001::GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    switch (cobranca.Layout) {
    case lcCNAB240: return GerarRemessaCNAB240(cobranca, linhas);
    case lcCNAB400: return GerarRemessaCNAB400(cobranca, linhas);
    default: return false;
    }
}

bool TrkBanco001::GerarRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return rkCob001::EscreverRemessaCNAB240(cobranca, linhas,
                                            {kBanco, cabecalhoArquivo240, cabecalhoLote240, segmentoP240});
}

bool TrkBanco001::GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return rkCob001::EscreverRemessaCNAB400(cobranca, linhas, kBanco);
}

bool TrkBanco001::LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
{
    cobranca.Titulos.Clear();
    if (linhas.isEmpty())
        rkCob001::RetornoVazio();
    switch (linhas.first().size()) {
    case 240:
        // This bank reads no 240-column return: the layout is told, no title read.
        cobranca.Layout = lcCNAB240;
        break;
    case 400:
        cobranca.Layout = lcCNAB400;
        LerRetornoCNAB400(cobranca, linhas);
        break;
    default:
        cobranca.Layout = lcInvalido;
        rkCob001::TamanhoInvalido(linhas.first().size());
    }
    return true;
}

void TrkBanco001::LerRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas)
{
    const QByteArray nomeCedente = rkCob001::LerCabecalhoRetornoCNAB400(cobranca, linhas, kBanco, 101, 7);
    const QByteArray banco = Trecho(linhas.first(), 77, 3);
    for (qsizetype i = 1; i < linhas.size() - 1; ++i) {
        const QByteArray &linha = linhas[i];
        if (Trecho(linha, 1, 1) != "1")
            continue;
        TrkTitulo titulo;
        TrkCedente &cedente = titulo.Cedente;
        cedente.TipoInscricao = rkCnab::TipoInscricao(Trecho(linha, 2, 2));
        cedente.NumeroCPFCGC = Trecho(linha, 4, 14);
        cedente.ContaBancaria.Banco.setCodigo(banco);
        cedente.Nome = nomeCedente;
        titulo.SeuNumero = Trecho(linha, 38, 25);
        titulo.NumeroDocumento = Trecho(linha, 117, 10);
        rkRetorno400::LerValores(linha, titulo);
        titulo.NossoNumero = Trecho(linha, 63, 11);
        cedente.ContaBancaria.CodigoAgencia = Trecho(linha, 18, 4);
        cedente.ContaBancaria.DigitoConta = Trecho(linha, 22, 1);
        titulo.TipoOcorrencia =
            rkCob001::OcorrenciaRetornoCNAB400(rkCnab::LerInteiro(Trecho(linha, 109, 2)));
        titulo.MotivoRejeicaoComando = Trecho(linha, 81, 2);
        titulo.Carteira = Trecho(linha, 107, 2);
        titulo.ValorDespesaCobranca = rkCnab::LerCentavos(Trecho(linha, 189, 13));
        titulo.DataCredito = rkCnab::LerDDMMAA(Trecho(linha, 111, 6));
        titulo.Sacado.Nome = Trecho(linha, 347, 30);
        cobranca.Titulos.Adicionar(titulo);
    }
}

void TrkBanco001::LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                    const QByteArray &detalhe, TrkValores &valores)
{
    TrkValores lidos = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segundaLinha, detalhe);
    switch (cabecalho.size()) {
    case 120:
        break;
    case 240:
        if (Trecho(detalhe, 14, 1) == "T") {
            lidos.definir("agencia", rkCnab::Aparar(Trecho(detalhe, 18, 6)));
            lidos.definir("contacorrentecob", rkCnab::Aparar(Trecho(detalhe, 24, 13)));
            if (rkCnab::Aparar(Trecho(detalhe, 224, 2)) != "11") {
                QByteArray nosso = rkCnab::Aparar(Trecho(detalhe, 38, 20));
                if (nosso.size() == 12)
                    nosso.truncate(11);
                lidos.definir("nossonumero", nosso);
            } else {
                lidos.definir("nossonumero", Trecho(detalhe, 114, 17));
            }
        } else if (Trecho(detalhe, 14, 1) == "U") {
            lidos.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 1));
            lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 1));
        }
        break;
    case 400:
        if (Trecho(detalhe, 1, 1) != "1") {
            lidos.definir("nossonumero", Trecho(detalhe, 64, 17));
        } else if (numeroCarteira21(detalhe)) {
            lidos.definir("nossonumero", Trecho(detalhe, 46, 17));
        } else if (Trecho(cabecalho, 77, 11) == "001DECLACOB") {
            lidos.definir("nossonumero", "1492440" + Trecho(detalhe, 64, 10));
            const QByteArray movimento = Trecho(detalhe, 81, 2);
            lidos.definir("codmovremessa", movimento == "02" ? QByteArray("06") : movimento);
        } else {
            lidos.definir("nossonumero", Trecho(detalhe, 63, 11));
        }
        lidos.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 176, 6, 0));
        lidos.definir("taxa", RetornoPadrao::ValorEmReais(Trecho(detalhe, 182, 7)));
        if (lidos.contem("codmovremessa") && RetornoPadrao::Codigo(lidos.valor("codmovremessa")) == 5)
            lidos.remover("mensagem");
        break;
    default:
        valores = {};
        return;
    }
    valores = std::move(lidos);
}

void TrkBanco001::HintHomologacao(QByteArray &dica, const QByteArray &, const QByteArray &,
                                  const QByteArray &, const QByteArray &, const QByteArray &,
                                  const QByteArray &, const QByteArray &campoExtra,
                                  const QByteArray &carteira)
{
    dica.clear();
    auto acrescentar = [&dica](const char *frase) { dica = rkCnab::Aparar(dica + rkCnab::Texto(frase)); };
    const qsizetype convenio = rkCnab::Aparar(campoExtra).size();
    if (convenio != 6 && convenio != 7 && convenio != 11 && convenio != 8)
        acrescentar("Campo extra deve conter o convênio e o convênio tem 6, 7 ou 8 caracteres. "
                    "Para 8 caracteres informe Código da Empresa");
    if (carteira.isEmpty())
        acrescentar(" Informar a carteira. Normalmente \"18\" para convênios com 7 caracteres ou 11 "
                    "caracteres ou \"21\" para convênios com 6 caracteres. ");
    if (campoExtra.size() == 6 && rkCnab::Aparar(carteira) != "21" && rkCnab::Aparar(carteira.left(2)) != "18")
        acrescentar("Convênio com 6 caracteres é recomendado usar carteira 18 ou 21 pois nosso número "
                    "terá 21 caracteres(carteira 21) e 11 caracteres(carteira 18). ");
    if (campoExtra.size() != 6 && carteira == "21")
        acrescentar("Para carteira 21 é recomendado o uso de convênio com 6 caracteres. ");
}

RK_REGISTRAR_BANCO(TrkBanco001, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, LerRetorno, HintHomologacao, KxLerRetorno, LerValoresRetorno,
                   GetNossoNumero)
