#include "rkCobranca.h"

#include "Win1252.h"

#include <array>

namespace {

// Digit value of one character of a number text; any other character counts as 0
// and still takes its place in the weight sequence.
int valorDigito(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool letraOuDigito(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What each Windows-1252 byte becomes in a bank field: printable ASCII stays (but the
// question mark), accented letters fold to their plain letter, the rest is a blank.
constexpr std::array<char, 256> tabelaFormatar()
{
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 32 && c <= 126 && c != '?') ? char(c) : ' ';
    auto dobrar = [&t](const char *bytes, char letra) {
        for (const char *p = bytes; *p; ++p)
            t[static_cast<unsigned char>(*p)] = letra;
    };
    // Ã ã Õ õ fold like the other accents: a tilde must not cut "SÃO PAULO" in two.
    dobrar("\xC0\xC1\xC2\xC3\xC4\xE0\xE1\xE2\xE3\xE4", 'A');
    dobrar("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'E');
    dobrar("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'I');
    dobrar("\xD2\xD3\xD4\xD5\xD6\xF2\xF3\xF4\xF5\xF6", 'O');
    dobrar("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'U');
    dobrar("\xC7\xE7", 'C');
    dobrar("\xD1\xF1", 'N');
    return t;
}
constexpr std::array<char, 256> kFormatar = tabelaFormatar();

char maiuscula(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

namespace rkCobranca {

ErroIndiceLista::ErroIndiceLista(qsizetype indice)
    : Erro(QStringLiteral("Índice da lista fora dos limites (%1)").arg(indice))
{
}

QString Mensagem(const QString &formato, std::initializer_list<QByteArray> valores)
{
    QString resultado;
    auto valor = valores.begin();
    qsizetype inicio = 0;
    while (true) {
        const qsizetype pos = formato.indexOf(QLatin1String("%s"), inicio);
        if (pos < 0 || valor == valores.end())
            break;
        resultado += QStringView(formato).mid(inicio, pos - inicio);
        resultado += Win1252::toUnicode(*valor++);
        inicio = pos + 2;
    }
    resultado += QStringView(formato).mid(inicio);
    return resultado;
}

QByteArray Trecho(const QByteArray &texto, int posicao, int tamanho)
{
    if (tamanho <= 0 || posicao > texto.size())
        return {};
    const qsizetype inicio = posicao < 1 ? 0 : posicao - 1;
    return texto.mid(inicio, tamanho);
}

QByteArray Modulo10(const QByteArray &numero)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        // A product of two digits adds up digit by digit (18 counts 1 + 8).
        const int produto = valorDigito(numero[i]) * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int digito = 10 - soma % 10;
    return QByteArray::number(digito == 10 ? 0 : digito);
}

QByteArray Modulo11(const QByteArray &numero, int pesoMaximo, bool modoResto)
{
    qint64 soma = 0;
    qint64 peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        soma += valorDigito(numero[i]) * peso;
        peso = peso < pesoMaximo ? peso + 1 : 2;
    }
    const qint64 resto = soma % 11;
    if (modoResto)
        return QByteArray::number(resto);
    const qint64 digito = 11 - resto;
    return QByteArray::number(digito > 9 ? 0 : digito);
}

QByteArray Formatar(const QByteArray &texto, int largura, bool alinharEsquerda, char preenchimento)
{
    if (largura <= 0)
        return {};
    const char fill = letraOuDigito(static_cast<unsigned char>(preenchimento)) ? preenchimento : ' ';

    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ')
        ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ')
        --fim;
    const qsizetype tamanho = fim - inicio;

    const qsizetype corte = std::min<qsizetype>(tamanho, largura);
    const qsizetype preencher = largura - corte;
    // Left-aligned keeps the first characters, right-aligned the last ones.
    const qsizetype de = alinharEsquerda ? inicio : fim - corte;

    QByteArray resultado(largura, maiuscula(fill));
    char *saida = resultado.data() + (alinharEsquerda ? 0 : preencher);
    for (qsizetype i = 0; i < corte; ++i)
        saida[i] = maiuscula(kFormatar[static_cast<unsigned char>(texto[de + i])]);
    return resultado;
}

QDate DataZero()
{
    return QDate(1899, 12, 30);
}

QDate DataOuZero(const QDate &data)
{
    return data.isNull() ? DataZero() : data;
}

} // namespace rkCobranca

void TrkEndereco::Copiar(const TrkEndereco &origem)
{
    Rua = origem.Rua;
    Numero = origem.Numero;
    Complemento = origem.Complemento;
    Bairro = origem.Bairro;
    Cidade = origem.Cidade;
    Estado = origem.Estado;
    CEP = origem.CEP;
    EMail = origem.EMail;
}

void TrkBanco::setCodigo(const QByteArray &codigo)
{
    const QByteArray formatado = rkCobranca::Formatar(codigo, 3, false, '0');
    m_codigo = formatado == "000" ? QByteArray() : formatado;
}

QByteArray TrkBanco::Digito() const
{
    return m_codigo.isEmpty() ? QByteArray() : rkCobranca::Modulo11(m_codigo, 9, false);
}

QByteArray TrkBanco::Nome() const
{
    QByteArray nome;
    rkCobranca::Executar<"GetNomeBanco">(m_codigo, rkCobranca::MensagensNomeBanco, nome);
    return nome;
}

void TrkBanco::Copiar(const TrkBanco &origem)
{
    setCodigo(origem.Codigo());
}

void TrkContaBancaria::Copiar(const TrkContaBancaria &origem)
{
    Banco.Copiar(origem.Banco);
    CodigoAgencia = origem.CodigoAgencia;
    DigitoAgencia = origem.DigitoAgencia;
    NumeroConta = origem.NumeroConta;
    DigitoConta = origem.DigitoConta;
    NomeCliente = origem.NomeCliente;
}

void TrkPessoa::Copiar(const TrkPessoa &origem)
{
    TipoInscricao = origem.TipoInscricao;
    NumeroCPFCGC = origem.NumeroCPFCGC;
    Nome = origem.Nome;
    Endereco.Copiar(origem.Endereco);
    ContaBancaria.Copiar(origem.ContaBancaria);
}

void TrkCedente::Copiar(const TrkCedente &origem)
{
    TrkPessoa::Copiar(origem);
    CodigoCedente = origem.CodigoCedente;
    DigitoCodigoCedente = origem.DigitoCodigoCedente;
    CodigoEmpresa = origem.CodigoEmpresa;
    Convenio = origem.Convenio;
}

void TrkTitulo::Copiar(const TrkTitulo &origem)
{
    TipoOcorrencia = origem.TipoOcorrencia;
    MotivoRejeicaoComando = origem.MotivoRejeicaoComando;
    Cedente.Copiar(origem.Cedente);
    Sacado.Copiar(origem.Sacado);
    LocalPagamento = origem.LocalPagamento;
    SeuNumero = origem.SeuNumero;
    NossoNumero = origem.NossoNumero;
    NumeroDocumento = origem.NumeroDocumento;
    Carteira = origem.Carteira;
    AceiteDocumento = origem.AceiteDocumento;
    EspecieDocumento = origem.EspecieDocumento;
    DataProcessamento = origem.DataProcessamento;
    DataDocumento = origem.DataDocumento;
    DataVencimento = origem.DataVencimento;
    DataRecebimento = origem.DataRecebimento;
    DataCredito = origem.DataCredito;
    DataAbatimento = origem.DataAbatimento;
    DataDesconto = origem.DataDesconto;
    DataMoraJuros = origem.DataMoraJuros;
    DataProtesto = origem.DataProtesto;
    DataBaixa = origem.DataBaixa;
    ValorDocumento = origem.ValorDocumento;
    ValorDespesaCobranca = origem.ValorDespesaCobranca;
    ValorAbatimento = origem.ValorAbatimento;
    ValorDesconto = origem.ValorDesconto;
    ValorMoraJuros = origem.ValorMoraJuros;
    TaxaJurosMensal = origem.TaxaJurosMensal;
    TaxaMulta = origem.TaxaMulta;
    ValorIOF = origem.ValorIOF;
    ValorOutrasDespesas = origem.ValorOutrasDespesas;
    ValorOutrosCreditos = origem.ValorOutrosCreditos;
    Instrucoes = origem.Instrucoes;
    EmissaoBoleto = origem.EmissaoBoleto;
    Distribuicao = origem.Distribuicao;
    // convenio stays as it was: a title added to a list starts without one.
}

QByteArray TrkTitulo::DigitoNossoNumero() const
{
    QByteArray digito;
    rkCobranca::Executar<"CalcularDigitoNossoNumero">(Cedente.ContaBancaria.Banco.Codigo(),
                                                      rkCobranca::MensagensDigitoNossoNumero,
                                                      *this, digito);
    return digito;
}

TrkTitulo &TrkListaTitulos::Item(qsizetype indice)
{
    if (indice < 0 || indice >= Count())
        throw rkCobranca::ErroIndiceLista(indice);
    return *m_titulos[size_t(indice)];
}

const TrkTitulo &TrkListaTitulos::Item(qsizetype indice) const
{
    return const_cast<TrkListaTitulos *>(this)->Item(indice);
}

TrkTitulo &TrkListaTitulos::Adicionar(const TrkTitulo &titulo)
{
    auto novo = std::make_unique<TrkTitulo>();
    novo->Copiar(titulo);
    m_titulos.push_back(std::move(novo));
    return *m_titulos.back();
}
