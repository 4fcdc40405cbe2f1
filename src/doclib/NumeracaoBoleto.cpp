#include "NumeracaoBoleto.h"

#include "CamposConta.h"
#include "Clock.h"
#include "CodigoBarras.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "Win1252.h"
#include "rkCobranca.h"

namespace {

const rkCobranca::Mensagens MensagensFormatar = {
    "Os boletos para o banco %s não estão disponíveis",
    "A formatação do boleto para o banco %s não está disponível"};
const rkCobranca::Mensagens MensagensCampoLivre = {
    "Os boletos para o banco %s não estão disponíveis",
    "O código de barras para o banco %s não está disponível"};
const rkCobranca::Mensagens MensagensHomologacao = {
    "O banco %s não está disponível",
    "A verificação da conta para o banco %s não está disponível"};

QByteArray bytes(const QString &texto)
{
    return Win1252::fromUnicode(texto);
}

// "" is no due date; anything else must be a date.
QDate data(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QDate() : Conversion::toDate(texto.trimmed());
}

// "1234-5": the code and its digit; without "-" all of it is the code.
void separarDigito(const QString &texto, QByteArray &codigo, QByteArray &digito)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    codigo = bytes(traco < 0 ? texto.trimmed() : texto.left(traco).trimmed());
    digito = traco < 0 ? QByteArray() : bytes(texto.mid(traco + 1).trimmed());
}

void preencherTitulo(const TKxBoleto &b, TrkTitulo &titulo)
{
    TrkCedente &cedente = titulo.Cedente;
    cedente.ContaBancaria.Banco.setCodigo(bytes(b.banco.trimmed()));
    cedente.ContaBancaria.NumeroConta = bytes(b.numeroConta.trimmed());
    cedente.ContaBancaria.DigitoConta = bytes(b.digitoConta.trimmed());
    cedente.ContaBancaria.CodigoAgencia = bytes(b.agencia.trimmed());
    cedente.ContaBancaria.DigitoAgencia = bytes(b.digitoAgencia.trimmed());
    // Without a code of the bank's own the account is the beneficiary's code, as the
    // banks that print agency and account read it (Banco do Brasil: "1234-3/12345-6");
    // a bank that gives each beneficiary a code is never handed the account instead.
    const bool contaComoCodigo =
        b.codigoCedente.trimmed().isEmpty()
        && !CamposConta::Exigido({b.banco, b.codigoCedente, b.campoExtra, b.carteira, b.codigoEmpresa, QString()},
                                 CamposConta::Campo::CodigoCedente);
    if (contaComoCodigo) {
        cedente.CodigoCedente = cedente.ContaBancaria.NumeroConta;
        cedente.DigitoCodigoCedente = cedente.ContaBancaria.DigitoConta;
    } else {
        separarDigito(b.codigoCedente, cedente.CodigoCedente, cedente.DigitoCodigoCedente);
    }
    cedente.CodigoEmpresa = bytes(b.codigoEmpresa);
    cedente.Endereco.Rua = bytes(b.enderecoCedente);

    const QString cpfCnpj = KxUteis::OnlyDigits(b.cpfCnpjSacado);
    titulo.Sacado.Nome = bytes(b.nomeSacado);
    titulo.Sacado.NumeroCPFCGC = bytes(cpfCnpj);
    titulo.Sacado.TipoInscricao = cpfCnpj.size() > 11 ? tiPessoaJuridica : tiPessoaFisica;
    titulo.Sacado.Endereco.Rua = bytes(b.enderecoSacado);

    // The slip's sequence is the beneficiary's number when there is one (a number
    // range of the account), else the document number.
    const QString seuNumero =
        b.seuNumero.trimmed().isEmpty() ? b.numeroDocumento.trimmed() : b.seuNumero.trimmed();
    titulo.SeuNumero = bytes(seuNumero);
    titulo.NossoNumero = bytes(seuNumero);
    titulo.NumeroDocumento = bytes(b.numeroDocumento.trimmed());
    titulo.Carteira = bytes(b.carteira);
    titulo.convenio = bytes(b.campoExtra);
    // Only the Brazilian form is money ("10,50"): "10.50" would be 1.050,00.
    titulo.ValorDocumento = KxUteis::ToCurrencyBrazilian(b.valor, QStringLiteral("valor"));
    titulo.DataVencimento = data(b.vencimento);
    titulo.DataProcessamento = data(b.dataProcessamento);
    titulo.DataDocumento = titulo.DataProcessamento;
    const QString instrucoes = QString(b.instrucoes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &linha : instrucoes.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        titulo.Instrucoes.append(bytes(linha));
}

} // namespace

namespace NumeracaoBoleto {

TBoletoNumerado Numerar(const TKxBoleto &boleto)
{
    TrkTitulo titulo;
    preencherTitulo(boleto, titulo);

    TBoletoNumerado n;
    n.banco = rkCobranca::CodigoRegistro(titulo.Cedente.ContaBancaria.Banco.Codigo());
    n.digitoBanco = rkCobranca::Modulo11(n.banco, 9, false);
    // The bank composes its number first (some write it back into the title), then
    // the check digit and the free field are taken from the composed title.
    rkCobranca::Executar<"FormatarBoleto">(n.banco, MensagensFormatar, titulo, n.agenciaCodigo,
                                           n.nossoNumero, n.carteira, n.especie);
    rkCobranca::Executar<"CalcularDigitoNossoNumero">(
        n.banco, rkCobranca::MensagensDigitoNossoNumero, titulo, n.digitoNossoNumero);
    rkCobranca::Executar<"GetCampoLivreCodigoBarra">(n.banco, MensagensCampoLivre, titulo,
                                                     n.campoLivre);
    rkCobranca::Executar<"GetNomeBanco">(n.banco, rkCobranca::MensagensNomeBanco, n.nomeBanco);

    n.seuNumero = titulo.SeuNumero;
    n.vencimento = titulo.DataVencimento;
    n.processamento = titulo.DataProcessamento;
    n.valor = titulo.ValorDocumento;
    n.codigoBarras = CodigoBarras::Montar(n.banco, n.vencimento, n.valor, n.campoLivre);
    n.linhaDigitavel = CodigoBarras::LinhaDigitavel(n.codigoBarras);
    return n;
}

QString ContaRecusada(const TKxBoleto &conta)
{
    const CamposConta::Dados dados{conta.banco, conta.codigoCedente, conta.campoExtra, conta.carteira,
                                   conta.codigoEmpresa, QString()};
    if (const auto recusa = CamposConta::FormaRecusada(dados))
        return recusa->texto;
    if (!CamposConta::Conhecido(conta.banco))
        return {};
    // A slip as the first charge of the account would be: its number and bar code
    // come out of the same rules.
    TKxBoleto teste = conta;
    teste.numeroDocumento = QStringLiteral("1");
    teste.seuNumero.clear();
    teste.valor = QStringLiteral("10,00");
    teste.vencimento = Clock::today().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    teste.dataProcessamento = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    try {
        const TBoletoNumerado numerado = Numerar(teste);
        if (numerado.nossoNumero.trimmed().isEmpty())
            return QStringLiteral("As regras do banco %1 não dão o nosso número dos boletos desta conta. Confira os "
                                  "campos da aba Cobranças.")
                .arg(conta.banco.trimmed());
    } catch (const KxError &e) {
        return e.message();
    }
    return {};
}

QString Homologacao(const QString &banco, const QString &conta, const QString &digitoConta,
                    const QString &codigoCedente, const QString &agencia,
                    const QString &digitoAgencia, const QString &campoExtra,
                    const QString &carteira)
{
    // What the account leaves empty comes first: the bank's own advice may take an
    // empty field for a right one.
    CamposConta::Dados dados;
    dados.banco = banco;
    dados.codigoCedente = codigoCedente;
    dados.campoExtra = campoExtra;
    dados.carteira = carteira;
    const QString faltando = CamposConta::Aviso(
        dados, {CamposConta::Campo::Carteira, CamposConta::Campo::CampoExtra, CamposConta::Campo::CodigoCedente});
    QByteArray conselho;
    try {
        rkCobranca::Executar<"HintHomologacao">(
            bytes(banco.trimmed()), MensagensHomologacao, conselho, bytes(banco.trimmed()),
            bytes(conta), bytes(digitoConta), bytes(codigoCedente), bytes(agencia),
            bytes(digitoAgencia), bytes(campoExtra), bytes(carteira));
    } catch (const rkCobranca::Erro &e) {
        return e.message();
    }
    const QString doBanco = Win1252::toUnicode(conselho).trimmed();
    if (faltando.isEmpty())
        return doBanco;
    return doBanco.isEmpty() ? faltando : faltando + QLatin1Char(' ') + doBanco;
}

} // namespace NumeracaoBoleto
