#include "RemessaCnab.h"

#include "CamposConta.h"

#include "Clock.h"
#include "Conversion.h"
#include "Errors.h"
#include "KxUteis.h"
#include "Paths.h"
#include "Win1252.h"
#include "rkCobranca.h"

#include <QDir>
#include <QSaveFile>

namespace {

using Variaveis = TKxXmlPadrao::Variaveis;

const rkCobranca::Mensagens MensagensRemessa = {
    "A remessa para o banco %s não está disponível",
    "A remessa para o banco %s não está disponível"};

QString valor(const Variaveis &variaveis, const char *nome)
{
    const QString chave = QLatin1String(nome);
    for (const auto &v : variaveis)
        if (v.first == chave)
            return v.second;
    return {};
}

QByteArray bytes(const QString &texto)
{
    return Win1252::fromUnicode(texto);
}

QDate data(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QDate() : Conversion::toDate(t);
}

// "ddmmyyyy" or "ddmmyy"; zeros or nothing is no date.
QDate dataCompacta(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || KxUteis::ToInt(t) == 0)
        return {};
    return data(KxUteis::CompactDateToText(t).isEmpty() ? t : KxUteis::CompactDateToText(t));
}

// An amount of the document: only the Brazilian form ("1.234,56") is money.
Currency dinheiro(const Variaveis &variaveis, const char *nome)
{
    return KxUteis::ToCurrencyBrazilian(valor(variaveis, nome), QLatin1String(nome));
}

// The interest of one day of delay, which is what the banks' interest fields hold.
// "juros.dia" carries it; a document without it gives "juros", which is the amount
// per month unless "tipojuros" says per day ("50"): a thirtieth of it then.
Currency jurosPorDia(const Variaveis &v)
{
    const QString porDia = valor(v, "juros.dia");
    if (!porDia.trimmed().isEmpty())
        return dinheiro(v, "juros.dia");
    const Currency juros = dinheiro(v, "juros");
    if (valor(v, "tipojuros").trimmed() == QLatin1String("50"))
        return juros;
    return Currency::fromCents(qRound64(double(juros.toLongDouble() * 100 / 30)));
}

TTipoInscricao inscricao(const QString &tipo)
{
    const int t = KxUteis::ToInt(tipo);
    return t == 1 ? tiPessoaFisica : t == 2 ? tiPessoaJuridica : tiOutro;
}

// The codes the dialog sends for banks 001 and 104 (and most others keep the
// account's own text): the kind of document they stand for.
TEspecieDocumento especie(const QString &codigo)
{
    static const QList<QPair<QString, TEspecieDocumento>> tabela = {
        {QStringLiteral("01"), edCheque},          {QStringLiteral("CH"), edCheque},
        {QStringLiteral("02"), edDuplicataMercantil}, {QStringLiteral("DM"), edDuplicataMercantil},
        {QStringLiteral("03"), edDuplicataMercantialIndicacao},
        {QStringLiteral("04"), edDuplicataServico}, {QStringLiteral("DS"), edDuplicataServico},
        {QStringLiteral("06"), edDuplicataRural},  {QStringLiteral("07"), edLetraCambio},
        {QStringLiteral("LC"), edLetraCambio},     {QStringLiteral("12"), edNotaPromissoria},
        {QStringLiteral("NP"), edNotaPromissoria}, {QStringLiteral("13"), edNotaPromissoriaRural},
        {QStringLiteral("16"), edNotaSeguro},      {QStringLiteral("17"), edRecibo},
        {QStringLiteral("RC"), edRecibo},          {QStringLiteral("18"), edFatura},
        {QStringLiteral("19"), edNotaDebito},      {QStringLiteral("ND"), edNotaDebito},
    };
    const QString c = codigo.trimmed().toUpper();
    for (const auto &e : tabela)
        if (e.first == c)
            return e.second;
    return edOutros;
}

// "nnnnn-d" or "nnnnnd": the number and its last character as the digit.
void separarConta(const QString &conta, QByteArray &numero, QByteArray &digito)
{
    const QString t = conta.trimmed();
    numero = bytes(t.left(t.size() - 1));
    digito = bytes(t.right(1));
}

void preencherTitulo(const Variaveis &v, const QString &codigoEmpresa, TrkTitulo &t)
{
    TrkCedente &cedente = t.Cedente;
    TrkContaBancaria &conta = cedente.ContaBancaria;
    conta.Banco.setCodigo(bytes(valor(v, "nbanco").trimmed()));
    conta.CodigoAgencia = bytes(valor(v, "agencia").trimmed());
    conta.DigitoAgencia = bytes(valor(v, "digitoagencia").trimmed());
    separarConta(valor(v, "contacorrente"), conta.NumeroConta, conta.DigitoConta);
    cedente.Nome = bytes(valor(v, "cedente"));
    cedente.NumeroCPFCGC = bytes(valor(v, "cnpj"));
    cedente.TipoInscricao = inscricao(valor(v, "cnpj.tipo"));
    cedente.CodigoCedente = bytes(valor(v, "conta.semdigito").trimmed());
    cedente.DigitoCodigoCedente = bytes(valor(v, "digitoconta").trimmed());
    cedente.CodigoEmpresa = bytes(codigoEmpresa);
    cedente.Convenio = bytes(valor(v, "campoextra").trimmed());

    TrkPessoa &sacado = t.Sacado;
    sacado.Nome = bytes(valor(v, "sacado"));
    sacado.NumeroCPFCGC = bytes(KxUteis::OnlyDigits(valor(v, "sacado.cnpj")));
    sacado.TipoInscricao = inscricao(valor(v, "sacado.cnpj.tipo"));
    sacado.Endereco.Rua = bytes(valor(v, "sacado.endereco"));
    sacado.Endereco.Bairro = bytes(valor(v, "sacado.bairro"));
    sacado.Endereco.Cidade = bytes(valor(v, "sacado.cidade"));
    sacado.Endereco.Estado = bytes(valor(v, "sacado.uf"));
    sacado.Endereco.CEP = bytes(KxUteis::OnlyDigits(valor(v, "sacado.cep")));

    const QString movimento = valor(v, "codmovremessa");
    t.TipoOcorrencia = movimento == QLatin1String("02")   ? toRemessaBaixar
                       : movimento == QLatin1String("06") ? toRemessaAlterarVencimento
                                                          : toRemessaRegistrar;
    t.NossoNumero = bytes(valor(v, "nossonumero").trimmed());
    t.NumeroDocumento = bytes(valor(v, "numerodocumento").trimmed());
    t.SeuNumero = t.NumeroDocumento;
    t.Carteira = bytes(valor(v, "carteira").trimmed());
    t.convenio = bytes(valor(v, "campoextra"));
    t.EspecieDocumento = especie(valor(v, "especiedoc"));
    t.AceiteDocumento = adNao;
    t.EmissaoBoleto = KxUteis::ToInt(valor(v, "emissao")) == 1 ? ebBancoEmite : ebClienteEmite;
    t.Distribuicao = bytes(valor(v, "distribuicao.cef").trimmed());
    t.DataVencimento = data(valor(v, "vencimento"));
    t.DataDocumento = data(valor(v, "geracao"));
    t.DataProcessamento = t.DataDocumento;
    t.ValorDocumento = dinheiro(v, "valor");
    t.ValorMoraJuros = jurosPorDia(v);
    if (t.ValorMoraJuros > Currency())
        t.DataMoraJuros = t.DataVencimento.addDays(1);
    t.TaxaJurosMensal = dinheiro(v, "juros.taxa");
    // "multa" is the rate without its comma: 200 for 2,00 %.
    t.TaxaMulta = Currency::fromCents(KxUteis::ToInt64(KxUteis::OnlyDigits(valor(v, "multa"))));
    t.DataDesconto = dataCompacta(valor(v, "data.desconto"));
    if (!t.DataDesconto.isNull())
        t.ValorDesconto = dinheiro(v, "desconto");
    const int diasProtesto = KxUteis::ToInt(valor(v, "protesto.dias"));
    const QString protesto = valor(v, "protesto").trimmed();
    if (diasProtesto > 0 && (protesto == QLatin1String("1") || protesto == QLatin1String("2"))
        && t.DataVencimento.isValid())
        t.DataProtesto = t.DataVencimento.addDays(diasProtesto);
    const QString instrucoes = QString(valor(v, "instrucoes")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &linha : instrucoes.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        t.Instrucoes.append(bytes(linha));
}

} // namespace

namespace RemessaCnab {

QByteArrayList Linhas(const TKxXmlPadrao::Documento &documento)
{
    TrkCobranca cobranca;
    cobranca.NumeroArquivo = KxUteis::ToInt(valor(documento.globais, "sequencial"));
    cobranca.DataArquivo = Clock::now();
    cobranca.NomeArquivo = NomeArquivo(documento);
    if (valor(documento.globais, "ambiente") == QLatin1String("TESTE"))
        cobranca.ModoRemessa = 2;

    QByteArray banco;
    if (!documento.itens.isEmpty()) {
        const Variaveis &primeiro = documento.itens.first().variaveis;
        banco = bytes(valor(primeiro, "nbanco").trimmed());
        // An account stored without a layout (an import, an older register) goes in
        // the one its bank's writer starts on.
        QString layout = valor(primeiro, "remessa").trimmed();
        if (layout.isEmpty())
            layout = CamposConta::LayoutInicial(QString::fromLatin1(banco));
        // A layout the bank's writer does not take is refused in words, never
        // written in another one or left unwritten without a reason.
        if (const QString recusa = CamposConta::LayoutRecusado(QString::fromLatin1(banco), layout);
            !recusa.isEmpty())
            throw rkCobranca::Erro(recusa);
        cobranca.Layout = layout == QLatin1String("400") ? lcCNAB400 : lcCNAB240;
        const QString codigoEmpresa = valor(primeiro, "codigoempresa");
        for (const TKxXmlPadrao::Item &item : documento.itens) {
            TrkTitulo titulo;
            preencherTitulo(item.variaveis, codigoEmpresa, titulo);
            cobranca.Titulos.Adicionar(titulo);
        }
    }
    if (cobranca.Titulos.Count() == 0)
        throw rkCobranca::Erro(QStringLiteral("Não há títulos para gerar remessa"));

    QByteArrayList linhas;
    if (!rkCobranca::Executar<"GerarRemessa">(banco, MensagensRemessa, cobranca, linhas))
        throw rkCobranca::Erro(
            rkCobranca::Mensagem(QStringLiteral("A remessa para o banco %s não foi gerada"),
                                 {rkCobranca::CodigoRegistro(banco)}));
    return linhas;
}

QString NomeArquivo(const TKxXmlPadrao::Documento &documento)
{
    const QString nome = valor(documento.globais, "nomearquivo").trimmed();
    if (!nome.isEmpty())
        return nome;
    return QStringLiteral("CB") + Clock::today().toString(QStringLiteral("ddMMyy"))
           + KxUteis::PadText(QString::number(KxUteis::ToInt(valor(documento.globais, "sequencial"))),
                              6, false, QLatin1Char('0'))
           + QStringLiteral(".REM");
}

QString Gravar(const TKxXmlPadrao::Documento &documento)
{
    const QByteArrayList linhas = Linhas(documento);
    QString pasta = valor(documento.globais, "diretorio").trimmed();
    pasta = pasta.isEmpty() ? Paths::programDir() : Paths::resolve(pasta);
    if (!QDir().mkpath(pasta))
        throw FileError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    const QString arquivo = QDir(pasta).filePath(NomeArquivo(documento));
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
    for (const QByteArray &linha : linhas)
        saida.write(linha + "\r\n");
    if (!saida.commit())
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
    return arquivo;
}

} // namespace RemessaCnab
