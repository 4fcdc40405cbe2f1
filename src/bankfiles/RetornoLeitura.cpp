#include "RetornoLeitura.h"

#include "RetornoCampos.h"

#include "Conversion.h"
#include "Errors.h"
#include "KxUteis.h"
#include "LinhasDoArquivo.h"
#include "TextoImportado.h"
#include "Win1252.h"
#include "kxxml.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Positions are 1-based and inclusive, as the layouts write them.
QByteArrayView trecho(const QByteArray &linha, int posicao, int tamanho)
{
    const qsizetype inicio = qMin<qsizetype>(posicao - 1, linha.size());
    return QByteArrayView(linha).sliced(inicio, qMin<qsizetype>(tamanho, linha.size() - inicio));
}

QString campo(const QByteArray &linha, int posicao, int tamanho)
{
    const QByteArrayView t = trecho(linha, posicao, tamanho);
    // Plain ASCII, as the codes and numbers are: the same text without the code page.
    if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(t);
    return Win1252::toUnicode(t.toByteArray());
}

// The number of a field of digits only, or -1 for anything else (then read leniently).
qint64 digitos(QByteArrayView t)
{
    if (t.isEmpty() || t.size() > 18)
        return -1;
    qint64 v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Digits with two implied decimals.
Currency valor(const QByteArray &linha, int posicao, int tamanho)
{
    if (const qint64 centavos = digitos(trecho(linha, posicao, tamanho)); centavos >= 0)
        return Currency::fromCents(centavos);
    return KxUteis::ToCurrency(campo(linha, posicao, tamanho)) / 100;
}

// An amount field read strictly: all of it digits (a blank field is 0 where
// brancoEZero). Anything else leaves the first reason in recusa and counts as 0,
// so the row can be shown but never acted on.
Currency montante(const QByteArray &linha, int posicao, int tamanho, const char *nome, QString &recusa,
                  bool brancoEZero = false)
{
    const QByteArrayView vista = trecho(linha, posicao, tamanho);
    if (vista.size() == tamanho) {
        if (const qint64 centavos = digitos(vista); centavos >= 0)
            return Currency::fromCents(centavos);
    }
    const QByteArray texto = vista.toByteArray();
    if (brancoEZero && texto.size() == tamanho && texto.trimmed().isEmpty())
        return Currency();
    if (recusa.isEmpty()) {
        QString mostrado = Win1252::toUnicode(texto);
        for (QChar &c : mostrado)
            if (c.unicode() < 0x20)
                c = QLatin1Char('?');
        recusa = QStringLiteral("o %1 \"%2\" (posições %3 a %4) não é um número.")
                     .arg(QString::fromUtf8(nome), mostrado)
                     .arg(posicao)
                     .arg(posicao + tamanho - 1);
    }
    return Currency();
}

// A record of another length than the file's layout.
QString tamanhoErrado(const QByteArray &linha, qsizetype colunas)
{
    if (linha.size() == colunas)
        return QString();
    return QStringLiteral("o registro tem %1 colunas; o layout tem %2.").arg(linha.size()).arg(colunas);
}

void recusar(TLinhaRetorno &r, qsizetype indice, const QString &motivo)
{
    if (motivo.isEmpty() || !r.recusa.isEmpty())
        return;
    r.recusa = QStringLiteral("Linha %1: ").arg(indice + 1) + motivo;
    r.mensagem = r.recusa;
    r.operacao = 0;
}

int numero(const QString &texto)
{
    return Conversion::toInt(texto.trimmed());
}

int seculo(int aa, bool sempreVinte)
{
    return aa + (sempreVinte || aa <= 69 ? 2000 : 1900);
}

// A date field as the bank filled it: empty (zeros or blanks, where its event did
// not happen), a date, or neither.
struct DataLida
{
    QDate data;
    bool vazia = false;
    QString texto;

    bool invalida() const { return !vazia && !data.isValid(); }
};

DataLida lerData(const QByteArray &linha, const CampoData &c)
{
    DataLida d;
    if (!c.existe()) {
        d.vazia = true;
        return d;
    }
    const QByteArrayView t = trecho(linha, c.posicao, c.tamanho());
    d.texto = campo(linha, c.posicao, c.tamanho());
    if (std::all_of(t.begin(), t.end(), [](char ch) { return ch == '0' || ch == ' '; })) {
        d.vazia = true;
        return d;
    }
    if (t.size() != c.tamanho() || digitos(t) < 0)
        return d;
    const auto n = [&](int inicio, int tamanho) { return int(digitos(t.sliced(inicio, tamanho))); };
    switch (c.formato) {
    case FormatoData::DDMMAA:
        d.data = QDate(seculo(n(4, 2), false), n(2, 2), n(0, 2));
        break;
    case FormatoData::DDMMAA20:
        d.data = QDate(seculo(n(4, 2), true), n(2, 2), n(0, 2));
        break;
    case FormatoData::AAMMDD:
        d.data = QDate(seculo(n(0, 2), false), n(2, 2), n(4, 2));
        break;
    case FormatoData::DDMMAAAA:
        d.data = QDate(n(4, 4), n(2, 2), n(0, 2));
        break;
    case FormatoData::AAAAMMDD:
        d.data = QDate(n(0, 4), n(4, 2), n(6, 2));
        break;
    }
    if (!d.data.isValid())
        d.data = QDate();
    return d;
}

// Why a payment's date field cannot be read: missing, or no date.
QString dataRecusada(const char *nome, const DataLida &d, const CampoData &c)
{
    const QString posicoes = QStringLiteral("(posições %1 a %2)").arg(c.posicao).arg(c.posicao + c.tamanho() - 1);
    if (d.vazia)
        return QStringLiteral("a %1 %2 não foi informada: nada foi liquidado.").arg(QString::fromUtf8(nome), posicoes);
    return QStringLiteral("a %1 \"%2\" %3 não é uma data válida: nada foi liquidado.")
        .arg(QString::fromUtf8(nome), d.texto, posicoes);
}

bool pagaAlgo(int operacao)
{
    return operacao == int(OperacaoRetorno::Liquidar) || operacao == int(OperacaoRetorno::LiquidacaoParcial);
}

// An empty seu número, or one that reads as 0, stands for the nosso número.
bool seuNumeroVazio(const QString &seuNumero)
{
    if (seuNumero.isEmpty())
        return true;
    try {
        return KxUteis::ToInt64(seuNumero) == 0;
    } catch (const ConversionError &) {
        return false; // too many digits to be 0
    }
}

void diferenca(TLinhaRetorno &r)
{
    if (r.valorPago - r.original > Currency())
        r.acrescimo = r.valorPago - r.original;
    else
        r.desconto = r.original - r.valorPago;
}

// A row that moves nothing but tells the clerk of money the bank took in: it keeps
// the amount and the dates the bank gave, to be seen, never booked.
bool mostraDinheiro(const TLinhaRetorno &r)
{
    return r.operacao == int(OperacaoRetorno::Nenhuma) && r.avisar && r.valorPago > Currency();
}

// A row carrying money that no operation of the program takes is not dropped in
// silence: a code the program does not handle is named with its amount, in its row
// and in the summary; a code the clerk must look at gives the amount after the
// bank's words. A code the bank's table knows as no payment keeps its words.
void avisarDinheiro(TLinhaRetorno &r)
{
    if (r.operacao != int(OperacaoRetorno::Nenhuma) || r.valorPago <= Currency())
        return;
    const QString valor = KxUteis::CurrencyToText(r.valorPago);
    const QString mensagem = r.mensagem.trimmed();
    if (mensagem.isEmpty() || mensagem.startsWith(QStringLiteral("Operação não suportada"))) {
        r.mensagem = QStringLiteral("%1-Ocorrência não tratada pelo programa, com valor pago de %2: nada foi alterado; "
                                    "confira com o banco.")
                         .arg(r.codMov.trimmed(), valor);
        r.avisar = true;
    } else if (r.avisar && !mensagem.contains(valor)) {
        r.mensagem = mensagem + QStringLiteral(" Valor pago: %1.").arg(valor);
    }
}

// The line's date field, or the header's where the bank gives it once per file.
DataLida lerData(const QByteArray &linha, const QByteArray &cabecalho, const CampoData &c)
{
    return lerData(c.doCabecalho ? cabecalho : linha, c);
}

// The row's dates as its operation needs them. A payment needs the date of its
// event, and the credit date where the bank gave one (else the event plus the
// spread): without them it is refused alone. Any other row paid nothing: it shows
// no dates and no amount paid, whatever the bank left in those fields, unless it
// tells the clerk of money taken in, whose dates it shows as far as they read.
void datasDaLinha(TLinhaRetorno &r, const QByteArray &linha, const QByteArray &cabecalho, qsizetype indice,
                  const CamposRetorno &campos, int spread, bool comDiferenca = true)
{
    if (!pagaAlgo(r.operacao)) {
        r.liquidacao = QDate();
        r.credito = QDate();
        r.acrescimo = Currency();
        r.desconto = Currency();
        if (!mostraDinheiro(r)) {
            r.valorPago = Currency();
            return;
        }
        r.liquidacao = lerData(linha, cabecalho, campos.evento).data;
        r.credito = lerData(linha, cabecalho, campos.credito).data;
        return;
    }
    const DataLida evento = lerData(linha, cabecalho, campos.evento);
    if (!evento.data.isValid()) {
        recusar(r, indice, dataRecusada("data do pagamento", evento, campos.evento));
        return;
    }
    DataLida credito = lerData(linha, cabecalho, campos.credito);
    // Flags where a credit date may stand: no credit date given.
    if (campos.creditoIncerto && (credito.invalida() || (credito.data.isValid() && credito.data < evento.data)))
        credito = DataLida{QDate(), true, credito.texto};
    if (credito.invalida()) {
        recusar(r, indice, dataRecusada("data do crédito", credito, campos.credito));
        return;
    }
    r.liquidacao = evento.data;
    r.credito = credito.vazia ? evento.data.addDays(spread) : credito.data;
    if (comDiferenca)
        diferenca(r);
}

} // namespace

struct TLeitorRetorno::Arquivo
{
    QString nome;
    QString banco;
    QString codigoBanco; // banco trimmed
    QString extra;
    ContaDoArquivo conta;
    // The header line: some banks date every line's credit there.
    QByteArray cabecalho;
    bool de400 = false;
    bool de120 = false;
    // Where the bank's T segments give back the company's fields.
    CamposDaEmpresa240 empresa240;
    // Both numbers of a line in one reading, the bank's reader found once per file.
    std::unique_ptr<TKxLeitorNumeros> leitor;
    // 240 columns: the T segment the next U segment completes.
    TLinhaRetorno t;
    // The two-character codes of a file repeat: one text each.
    QHash<quint32, QString> codigos;

    void numeros(const QByteArray &linha, TLinhaRetorno &r) const
    {
        const TKxLeitorNumeros::Numeros n = leitor->ler(linha);
        r.nossoNumero = n.nossoNumero.trimmed();
        r.seuNumero = n.seuNumero.trimmed();
        r.banco = codigoBanco;
        r.conta = conta;
        if (de400)
            r.daEmpresa = QStringList{
                campo(linha, posicaoDaEmpresa400(codigoBanco, linha.isEmpty() ? '\0' : linha.at(0)), 25).trimmed()};
        else if (!de120)
            r.daEmpresa = QStringList{campo(linha, empresa240.identificacao, 25).trimmed(),
                                      campo(linha, empresa240.documento, 15).trimmed()};
    }

    QString codigo(const QByteArray &linha, int posicao, int tamanho)
    {
        const QByteArrayView t = trecho(linha, posicao, tamanho);
        if (t.size() > 3)
            return campo(linha, posicao, tamanho);
        quint32 chave = quint32(t.size()) << 24;
        for (qsizetype i = 0; i < t.size(); ++i)
            chave |= quint32(static_cast<unsigned char>(t[i])) << (8 * i);
        auto it = codigos.constFind(chave);
        if (it == codigos.cend())
            it = codigos.insert(chave, campo(linha, posicao, tamanho));
        return *it;
    }

    // The reason field of a rejection; several codes side by side are listed
    // apart, the empty ones left out.
    QString motivo(const QByteArray &linha, const CamposRetorno &c)
    {
        if (c.posicaoMotivo <= 0)
            return QString();
        if (c.motivoEmSinais) {
            // the number of each flag set in the row
            const QByteArrayView t = trecho(linha, c.posicaoMotivo, c.tamanhoMotivo);
            QStringList sinais;
            for (qsizetype p = 0; p < t.size(); ++p)
                if (t[p] != '0' && t[p] != ' ')
                    sinais << QString::number(p + 1);
            return sinais.isEmpty() ? QString() : QStringLiteral("erros %1 da tabela do banco").arg(sinais.join(QStringLiteral(", ")));
        }
        if (c.tamanhoCodigoMotivo <= 0)
            return codigo(linha, c.posicaoMotivo, c.tamanhoMotivo);
        QStringList codigos;
        for (int p = 0; p + c.tamanhoCodigoMotivo <= c.tamanhoMotivo; p += c.tamanhoCodigoMotivo) {
            const QByteArrayView t = trecho(linha, c.posicaoMotivo + p, c.tamanhoCodigoMotivo);
            if (!std::all_of(t.begin(), t.end(), [](char ch) { return ch == '0' || ch == ' '; }))
                codigos << campo(linha, c.posicaoMotivo + p, c.tamanhoCodigoMotivo).trimmed();
        }
        return codigos.join(QLatin1Char(' '));
    }
};

namespace {

// Hands on the lines after the header, leaving out the first `pular` of them and the
// last `finais` (the trailers): each line waits until `finais` more have come.
// `ler` gets the line and its index in the file.
template<typename F>
void lerDetalhes(LinhasDoArquivo &arquivo, int pular, int finais, F &&ler)
{
    // A ring of finais + 1 lines: the one handed on is `finais` lines behind the one read.
    std::vector<QByteArray> anel(size_t(finais) + 1);
    qsizetype lidas = 0;
    while (arquivo.proxima(anel[size_t(lidas % qsizetype(anel.size()))])) {
        ++lidas;
        if (lidas <= finais)
            continue;
        const QByteArray &detalhe = anel[size_t((lidas - 1 - finais) % qsizetype(anel.size()))];
        if (pular > 0) {
            --pular;
            continue;
        }
        // Its index in the file: the header is 0.
        const qsizetype indice = lidas - finais;
        try {
            ler(detalhe, indice);
        } catch (const ConversionError &e) {
            // An occurrence code that is no number refuses the file; the clerk is told where.
            throw ConversionError(QStringLiteral("Linha %1: ").arg(indice + 1) + e.message());
        }
    }
}

} // namespace

TLeitorRetorno::TLeitorRetorno(int spreadDias, Configuracao configuracao)
    : m_spread(spreadDias), m_configuracao(std::move(configuracao))
{
}

QList<QByteArray> TLeitorRetorno::carregarLinhas(const QString &nomeArquivo)
{
    // A file saved as UTF-8 is brought back to the code page the layouts count
    // positions in; CR LF, LF or CR alone end a line.
    QList<QByteArray> linhas;
    for (const QString &linha : TextoImportado::lerLinhas(nomeArquivo))
        linhas << TextoImportado::win1252PorCaractere(linha);
    return linhas;
}

void TLeitorRetorno::lerArquivoRetorno(const QString &nomeArquivo, QList<TLinhaRetorno> &linhas) const
{
    Arquivo a;
    a.nome = nomeArquivo;
    LinhasDoArquivo arquivo(nomeArquivo);
    QByteArray &cabecalho = a.cabecalho;
    if (!arquivo.proxima(cabecalho))
        throw KxError(QStringLiteral("O retorno está vazio. Não há dados para processar"));

    const qsizetype colunas = cabecalho.size();
    const bool cabecalhoCobranca =
        KxUteis::RemoveAccents(campo(cabecalho, 1, 19)) == QLatin1String("02RETORNO01COBRANCA");
    a.de400 = colunas == 400;
    a.de120 = colunas == 120;
    if (colunas == 240) {
        if (campo(cabecalho, 143, 1) != QLatin1String("2"))
            throw KxError(nomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        a.banco = campo(cabecalho, 1, 3);
        if (a.banco.trimmed() == QLatin1String("399"))
            a.extra = campo(cabecalho, 33, 3);
        a.codigoBanco = a.banco.trimmed();
        a.empresa240 = camposDaEmpresa240(a.codigoBanco);
        a.conta = ContaDoArquivo::doCabecalho(a.codigoBanco, cabecalho);
        a.leitor = kxxml::leitorNumerosCnab(a.banco, a.extra, a.de400, a.de120);
        linhas.reserve(linhas.size() + arquivo.tamanho() / 242 / 2 + 1);
        // Details from the third line on; the batch and file trailers are not read.
        lerDetalhes(arquivo, 1, 2, [&](const QByteArray &linha, qsizetype i) { linha240(a, linha, i, linhas); });
    } else if (a.de400) {
        if (!cabecalhoCobranca)
            throw KxError(nomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        a.banco = campo(cabecalho, 77, 3);
        if (a.banco.trimmed() == QLatin1String("399"))
            a.extra = campo(cabecalho, 21, 3);
        a.codigoBanco = a.banco.trimmed();
        a.conta = ContaDoArquivo::doCabecalho(a.codigoBanco, cabecalho);
        a.leitor = kxxml::leitorNumerosCnab(a.banco, a.extra, a.de400, a.de120, cabecalho);
        linhas.reserve(linhas.size() + arquivo.tamanho() / 402 + 1);
        lerDetalhes(arquivo, 0, 1, [&](const QByteArray &linha, qsizetype i) { linha400(a, linha, i, linhas); });
    } else if (a.de120) {
        if (!cabecalhoCobranca)
            throw KxError(nomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB120"));
        a.banco = campo(cabecalho, 57, 3);
        a.codigoBanco = a.banco.trimmed();
        a.leitor = kxxml::leitorNumerosCnab(a.banco, a.extra, a.de400, a.de120);
        linhas.reserve(linhas.size() + arquivo.tamanho() / 122 + 1);
        lerDetalhes(arquivo, 0, 1, [&](const QByteArray &linha, qsizetype i) { linha120(a, linha, i, linhas); });
    } else {
        throw KxError(nomeArquivo
                      + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240, CNAB400 ou CNAB120.")
                      + QStringLiteral("\r\nO arquivo tem ") + QString::number(colunas) + QStringLiteral(" colunas."));
    }
}

// A movement or reason code as a number: digits straight, anything else leniently.
static int codigoNumerico(const QByteArray &linha, int posicao, int tamanho, const QString &texto)
{
    const qint64 n = digitos(trecho(linha, posicao, tamanho));
    return n >= 0 ? int(n) : numero(texto);
}

void TLeitorRetorno::linha240(Arquivo &a, const QByteArray &linha, qsizetype i, QList<TLinhaRetorno> &linhas) const
{
    const QString &banco = a.codigoBanco;
    const bool b151 = banco == QLatin1String("151");
    const bool b033 = banco == QLatin1String("033");
    TLinhaRetorno &t = a.t; // the T line the next U line completes
    {
        const QByteArrayView segmento = trecho(linha, 14, 1);
        if (segmento == "T") {
            t = TLinhaRetorno();
            t.arquivo = a.nome;
            a.numeros(linha, t);
            QString motivo = tamanhoErrado(linha, 240);
            if (!motivo.isEmpty()) {
                recusar(t, i, motivo);
                return;
            }
            if (seuNumeroVazio(t.seuNumero))
                t.seuNumero = t.nossoNumero;
            t.taxa = montante(linha, b151 ? 210 : b033 ? 194 : 199, 15, "valor da tarifa", motivo, true);
            t.original = montante(linha, b151 ? 80 : b033 ? 78 : 82, 15, "valor do título", motivo);
            t.codMov = a.codigo(linha, 16, 2);
            const CamposRetorno campos = camposRetorno240(banco);
            t.motivo = a.motivo(linha, campos);
            t.motivoDoBanco = campos.motivoDoBanco;
            t.motivoFebraban = !campos.motivoDoBanco;
            const TOcorrenciaRetorno o = ocorrencia240(codigoNumerico(linha, 16, 2, t.codMov), banco, linha);
            t.mensagem = o.mensagem;
            t.operacao = o.operacao;
            recusar(t, i, motivo);
        } else if (segmento == "U") {
            TLinhaRetorno r = t;
            if (!r.recusa.isEmpty()) {
                linhas << std::move(r);
                return;
            }
            QString motivo = tamanhoErrado(linha, 240);
            if (!motivo.isEmpty()) {
                recusar(r, i, motivo);
                linhas << std::move(r);
                return;
            }
            // A row that pays nothing may leave its amount paid blank.
            r.valorPago = montante(linha, b151 ? 80 : 78, 15, "valor pago", motivo, !pagaAlgo(r.operacao));
            if (!motivo.isEmpty()) {
                recusar(r, i, motivo);
                linhas << std::move(r);
                return;
            }
            avisarDinheiro(r);
            datasDaLinha(r, linha, a.cabecalho, i, camposRetorno240(banco), m_spread);
            linhas << std::move(r);
        }
    }
}

void TLeitorRetorno::linha400(Arquivo &a, const QByteArray &linha, qsizetype i, QList<TLinhaRetorno> &linhas) const
{
    const QString &banco = a.codigoBanco;
    const auto taxaDaEmpresa = [this] {
        return KxUteis::ToCurrencyStrict(m_configuracao ? m_configuracao(QStringLiteral("boleto.taxa")) : QString());
    };
    {
        if (!linha.startsWith('1') && !linha.startsWith('7'))
            return;
        TLinhaRetorno r;
        r.arquivo = a.nome;
        a.numeros(linha, r);
        if (r.seuNumero.isEmpty())
            r.seuNumero = r.nossoNumero;
        QString motivo = tamanhoErrado(linha, 400);
        if (!motivo.isEmpty()) {
            recusar(r, i, motivo);
            linhas << std::move(r);
            return;
        }

        const bool b341 = banco == QLatin1String("341");
        // Itaú credits the amount less its tariff; a line that credits nothing paid nothing.
        const Currency tarifa341 = b341 ? montante(linha, 176, 13, "valor da tarifa", motivo, true) : Currency();
        if (bancoEntre(banco, {"001", "756"}))
            r.taxa = montante(linha, 182, 7, "valor da tarifa", motivo, true);
        else if (banco == QLatin1String("275"))
            r.taxa = taxaDaEmpresa();
        else
            r.taxa = montante(linha, 176, 13, "valor da tarifa", motivo, true);
        if (banco == QLatin1String("356"))
            r.taxa = trecho(linha, 174, 2) == "57" ? Currency()
                                                                  : montante(linha, 176, 13, "valor da tarifa", motivo, true);
        if (bancoEntre(banco, {"347", "070"}))
            r.taxa = taxaDaEmpresa();
        r.original = montante(linha, 153, 13, "valor do título", motivo);
        const CamposRetorno campos = camposRetorno400(banco, linha.at(0));
        r.motivoDoBanco = campos.motivoDoBanco;
        r.motivo = a.motivo(linha, campos);
        if (!motivo.isEmpty()) {
            // The dates of a line whose amounts cannot be read are not read either.
            r.codMov = campo(linha, 109, 2);
            recusar(r, i, motivo);
            linhas << std::move(r);
            return;
        }
        r.codMov = a.codigo(linha, 109, 2);
        const TOcorrenciaRetorno o = ocorrencia400(codigoNumerico(linha, 109, 2, r.codMov), banco, linha);
        r.mensagem = o.mensagem;
        r.operacao = o.operacao;
        r.recusaDeComando = o.recusaDeComando;
        r.liquidacaoPorSaldo = o.liquidacaoPorSaldo;
        r.avisar = o.avisar;
        // A row that pays nothing may leave its amount paid blank.
        r.valorPago = montante(linha, banco == QLatin1String("070") ? 258 : 254, 13, "valor pago", motivo,
                               !pagaAlgo(r.operacao));
        if (r.valorPago > Currency())
            r.valorPago = r.valorPago + tarifa341;
        if (!motivo.isEmpty()) {
            recusar(r, i, motivo);
            linhas << std::move(r);
            return;
        }
        avisarDinheiro(r);

        // Bank 070 reads no difference: its increase and discount stay 0.
        datasDaLinha(r, linha, a.cabecalho, i, campos, m_spread, banco != QLatin1String("070"));
        linhas << std::move(r);
    }
}

void TLeitorRetorno::linha120(Arquivo &a, const QByteArray &linha, qsizetype i, QList<TLinhaRetorno> &linhas) const
{
    const QString &banco = a.codigoBanco;
    {
        if (!linha.startsWith('1'))
            return;
        TLinhaRetorno r;
        r.arquivo = a.nome;
        a.numeros(linha, r);
        if (r.seuNumero.isEmpty())
            r.seuNumero = r.nossoNumero;
        QString motivo = tamanhoErrado(linha, 120);
        if (motivo.isEmpty()) {
            r.taxa = montante(linha, 37, 13, "valor da tarifa", motivo, true);
            // The tariff of bank 341 lies beyond the end of a 120-column line.
            r.valorPago = montante(linha, 76, 13, "valor pago", motivo);
            r.original = r.valorPago;
        }
        r.motivo = QStringLiteral("00");
        if (!motivo.isEmpty()) {
            recusar(r, i, motivo);
            linhas << std::move(r);
            return;
        }
        const TOcorrenciaRetorno o = ocorrencia120(numero(campo(linha, 24, 2)), banco);
        r.mensagem = o.mensagem;
        r.operacao = o.operacao;
        datasDaLinha(r, linha, a.cabecalho, i, camposRetorno120(banco), m_spread);
        linhas << std::move(r);
    }
}

Currency TLeitorRetorno::tarifaRetorno341(const QByteArray &linha, const QString &banco,
                                          const QString &layout)
{
    if (banco.trimmed() != QLatin1String("341"))
        return Currency();
    return layout.trimmed() == QLatin1String("400") ? valor(linha, 176, 13) : valor(linha, 199, 15);
}

QStringList titulosRetorno()
{
    return {QStringLiteral("Nosso número"), QStringLiteral("Liquidação"), QStringLiteral("Valor pago"),
            QStringLiteral("Mensagem"), QStringLiteral("Acresc."), QStringLiteral("Desconto"),
            QStringLiteral("Taxa"), QStringLiteral("Original"), QStringLiteral("Crédito"),
            QStringLiteral("operacao"), QStringLiteral("motivo"), QStringLiteral("SeuNumero"),
            QStringLiteral("codmov"), QStringLiteral("Nome do Arquivo")};
}

QStringList TLinhaRetorno::colunas() const
{
    const auto dataCurta = [](const QDate &d) {
        return d.isNull() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    };
    return {nossoNumero,
            dataCurta(liquidacao),
            KxUteis::CurrencyToText(valorPago),
            mensagem,
            KxUteis::CurrencyToText(acrescimo),
            KxUteis::CurrencyToText(desconto),
            KxUteis::CurrencyToText(taxa),
            KxUteis::CurrencyToText(original),
            dataCurta(credito),
            QString::number(operacao),
            motivo,
            seuNumero,
            codMov,
            arquivo};
}

bool bancoEntre(const QString &banco, std::initializer_list<const char *> bancos)
{
    for (const char *b : bancos)
        if (banco == QLatin1String(b))
            return true;
    return false;
}
