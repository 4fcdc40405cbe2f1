#include "RetornoLeitura.h"

#include "Conversion.h"
#include "Errors.h"
#include "KxUteis.h"
#include "TextoImportado.h"
#include "Win1252.h"
#include "kxxml.h"

#include <QFile>

namespace {

// Positions are 1-based and inclusive, as the layouts write them.
QString campo(const QByteArray &linha, int posicao, int tamanho)
{
    return Win1252::toUnicode(linha.mid(posicao - 1, tamanho));
}

// Digits with two implied decimals.
Currency valor(const QByteArray &linha, int posicao, int tamanho)
{
    return KxUteis::ToCurrency(campo(linha, posicao, tamanho)) / 100;
}

// An amount field read strictly: all of it digits (a blank field is 0 where
// brancoEZero). Anything else leaves the first reason in recusa and counts as 0,
// so the row can be shown but never acted on.
Currency montante(const QByteArray &linha, int posicao, int tamanho, const char *nome, QString &recusa,
                  bool brancoEZero = false)
{
    const QByteArray texto = linha.mid(posicao - 1, tamanho);
    bool digitos = texto.size() == tamanho;
    for (char c : texto)
        digitos = digitos && c >= '0' && c <= '9';
    if (digitos)
        return Currency::fromDigits(QString::fromLatin1(texto), QString(), false) / 100;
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

QDate data(int dia, int mes, int ano, const QString &texto)
{
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida.").arg(texto));
    return d;
}

int seculo(int aa, bool sempreVinte)
{
    return aa + (sempreVinte || aa <= 69 ? 2000 : 1900);
}

QDate ddmmaa(const QByteArray &linha, int posicao, bool sempreVinte = false)
{
    const QString t = campo(linha, posicao, 6);
    return data(numero(t.mid(0, 2)), numero(t.mid(2, 2)), seculo(numero(t.mid(4, 2)), sempreVinte), t);
}

QDate aammdd(const QByteArray &linha, int posicao)
{
    const QString t = campo(linha, posicao, 6);
    return data(numero(t.mid(4, 2)), numero(t.mid(2, 2)), seculo(numero(t.mid(0, 2)), false), t);
}

QDate ddmmaaaa(const QByteArray &linha, int posicao)
{
    const QString t = campo(linha, posicao, 8);
    return data(numero(t.mid(0, 2)), numero(t.mid(2, 2)), numero(t.mid(4, 4)), t);
}

QDate somarDias(const QDate &d, int dias)
{
    return d.isNull() ? d : d.addDays(dias);
}

bool umDe(const QString &banco, std::initializer_list<const char *> bancos)
{
    for (const char *b : bancos)
        if (banco == QLatin1String(b))
            return true;
    return false;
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

} // namespace

struct TLeitorRetorno::Arquivo
{
    QString nome;
    QList<QByteArray> linhas;
    QString banco;
    QString extra;
    bool de400 = false;
    bool de120 = false;

    void numeros(const QByteArray &linha, TLinhaRetorno &r) const
    {
        r.nossoNumero = kxxml::getNossoNumeroFromCnab(linha, banco, extra, de400, de120, 0).trimmed();
        r.seuNumero = kxxml::getSeuNumeroFromCnab(linha, banco, QString(), de400, de120, 0).trimmed();
    }
};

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
        linhas << Win1252::fromUnicode(linha);
    return linhas;
}

void TLeitorRetorno::lerArquivoRetorno(const QString &nomeArquivo, QList<TLinhaRetorno> &linhas) const
{
    Arquivo a;
    a.nome = nomeArquivo;
    a.linhas = carregarLinhas(nomeArquivo);
    if (a.linhas.isEmpty())
        throw KxError(QStringLiteral("O retorno está vazio. Não há dados para processar"));

    const QByteArray &cabecalho = a.linhas.first();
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
        lerRetorno240(a, linhas);
    } else if (a.de400) {
        if (!cabecalhoCobranca)
            throw KxError(nomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        a.banco = campo(cabecalho, 77, 3);
        if (a.banco.trimmed() == QLatin1String("399"))
            a.extra = campo(cabecalho, 21, 3);
        lerRetorno400(a, linhas);
    } else if (a.de120) {
        if (!cabecalhoCobranca)
            throw KxError(nomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB120"));
        a.banco = campo(cabecalho, 57, 3);
        lerRetorno120(a, linhas);
    } else {
        throw KxError(nomeArquivo
                      + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240, CNAB400 ou CNAB120.")
                      + QStringLiteral("\r\nO arquivo tem ") + QString::number(colunas) + QStringLiteral(" colunas."));
    }
}

void TLeitorRetorno::lerRetorno240(const Arquivo &a, QList<TLinhaRetorno> &linhas) const
{
    const QString banco = a.banco.trimmed();
    const bool b151 = banco == QLatin1String("151");
    const bool b033 = banco == QLatin1String("033");
    TLinhaRetorno t; // the T line the next U line completes
    for (qsizetype i = 2; i <= a.linhas.size() - 3; ++i) {
        const QByteArray &linha = a.linhas.at(i);
        const QString segmento = campo(linha, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = TLinhaRetorno();
            t.arquivo = a.nome;
            a.numeros(linha, t);
            QString motivo = tamanhoErrado(linha, 240);
            if (!motivo.isEmpty()) {
                recusar(t, i, motivo);
                continue;
            }
            if (banco == QLatin1String("001") && !t.seuNumero.isEmpty())
                t.nossoNumero = t.nossoNumero.mid(7, 15);
            if (seuNumeroVazio(t.seuNumero))
                t.seuNumero = t.nossoNumero;
            t.taxa = montante(linha, b151 ? 210 : b033 ? 194 : 199, 15, "valor da tarifa", motivo, true);
            t.original = montante(linha, b151 ? 80 : b033 ? 78 : 82, 15, "valor do título", motivo);
            t.codMov = campo(linha, 16, 2);
            t.motivo = campo(linha, 214, 10);
            const TOcorrenciaRetorno o = ocorrencia240(numero(t.codMov), banco, linha);
            t.mensagem = o.mensagem;
            t.operacao = o.operacao;
            recusar(t, i, motivo);
        } else if (segmento == QLatin1String("U")) {
            TLinhaRetorno r = t;
            if (!r.recusa.isEmpty()) {
                linhas << r;
                continue;
            }
            QString motivo = tamanhoErrado(linha, 240);
            if (!motivo.isEmpty()) {
                recusar(r, i, motivo);
                linhas << r;
                continue;
            }
            const int base = b151 ? 141 : 138;
            const int dia = numero(campo(linha, base, 2));
            const int mes = numero(campo(linha, base + 2, 2));
            const int ano = numero(campo(linha, base + 4, 4));
            if (dia != 0 || mes != 0 || ano != 0)
                r.liquidacao = data(dia, mes, ano, campo(linha, base, 8));
            if (campo(linha, 150, 4) == QLatin1String("0000") || campo(linha, 150, 1) == QLatin1String(" ")
                || campo(linha, 150, 1).isEmpty()) {
                r.credito = somarDias(r.liquidacao, m_spread);
            } else {
                const int c = b151 ? 149 : 146;
                r.credito = data(numero(campo(linha, c, 2)), numero(campo(linha, c + 2, 2)),
                                 numero(campo(linha, c + 4, 4)), campo(linha, c, 8));
            }
            r.valorPago = montante(linha, b151 ? 80 : 78, 15, "valor pago", motivo);
            if (motivo.isEmpty())
                diferenca(r);
            recusar(r, i, motivo);
            linhas << r;
        }
    }
}

void TLeitorRetorno::lerRetorno400(const Arquivo &a, QList<TLinhaRetorno> &linhas) const
{
    const QString banco = a.banco.trimmed();
    const auto taxaDaEmpresa = [this] {
        return KxUteis::ToCurrencyStrict(m_configuracao ? m_configuracao(QStringLiteral("boleto.taxa")) : QString());
    };
    for (qsizetype i = 1; i <= a.linhas.size() - 2; ++i) {
        const QByteArray &linha = a.linhas.at(i);
        if (!linha.startsWith('1') && !linha.startsWith('7'))
            continue;
        TLinhaRetorno r;
        r.arquivo = a.nome;
        a.numeros(linha, r);
        if (r.seuNumero.isEmpty())
            r.seuNumero = r.nossoNumero;
        QString motivo = tamanhoErrado(linha, 400);
        if (!motivo.isEmpty()) {
            recusar(r, i, motivo);
            linhas << r;
            continue;
        }

        const bool b341 = banco == QLatin1String("341");
        r.valorPago = montante(linha, banco == QLatin1String("070") ? 258 : 254, 13, "valor pago", motivo)
                      + (b341 ? montante(linha, 176, 13, "valor da tarifa", motivo, true) : Currency());
        if (umDe(banco, {"001", "756"}))
            r.taxa = montante(linha, 182, 7, "valor da tarifa", motivo, true);
        else if (banco == QLatin1String("275"))
            r.taxa = taxaDaEmpresa();
        else
            r.taxa = montante(linha, 176, 13, "valor da tarifa", motivo, true);
        if (banco == QLatin1String("356"))
            r.taxa = campo(linha, 174, 2) == QLatin1String("57") ? Currency()
                                                                  : montante(linha, 176, 13, "valor da tarifa", motivo, true);
        if (umDe(banco, {"347", "070"}))
            r.taxa = taxaDaEmpresa();
        r.original = montante(linha, 153, 13, "valor do título", motivo);
        if (!motivo.isEmpty()) {
            // The dates of a line whose amounts cannot be read are not read either.
            r.motivo = campo(linha, 81, 2);
            r.codMov = campo(linha, 109, 2);
            recusar(r, i, motivo);
            linhas << r;
            continue;
        }
        r.motivo = campo(linha, 81, 2);
        r.codMov = campo(linha, 109, 2);
        const TOcorrenciaRetorno o = ocorrencia400(numero(r.codMov), banco);
        r.mensagem = o.mensagem;
        r.operacao = o.operacao;

        if (banco == QLatin1String("409")) {
            r.liquidacao = aammdd(linha, 293);
            if (campo(linha, 111, 2) != QLatin1String("00") && campo(linha, 111, 1) != QLatin1String(" "))
                r.credito = ddmmaa(linha, 111);
            else
                r.credito = somarDias(r.liquidacao, m_spread);
        } else if (banco == QLatin1String("001")) {
            // Confirmations and protest events carry no dates of their own.
            if (r.operacao != 2 && r.operacao != 5) {
                r.credito = ddmmaa(linha, 176, true);
                r.liquidacao = ddmmaa(linha, 111, true);
            }
        } else {
            r.liquidacao = ddmmaa(linha, 111);
            if (campo(linha, 300, 2) == QLatin1String("00") || campo(linha, 300, 1) == QLatin1String(" ")
                || banco == QLatin1String("070"))
                r.credito = somarDias(r.liquidacao, m_spread);
            else
                r.credito = ddmmaa(linha, 296);
        }
        if (banco == QLatin1String("070")) {
            r.liquidacao = ddmmaaaa(linha, 300);
            r.credito = somarDias(r.liquidacao, m_spread);
        } else {
            diferenca(r);
        }
        linhas << r;
    }
}

void TLeitorRetorno::lerRetorno120(const Arquivo &a, QList<TLinhaRetorno> &linhas) const
{
    const QString banco = a.banco.trimmed();
    for (qsizetype i = 1; i <= a.linhas.size() - 2; ++i) {
        const QByteArray &linha = a.linhas.at(i);
        if (!linha.startsWith('1'))
            continue;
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
            linhas << r;
            continue;
        }
        const TOcorrenciaRetorno o = ocorrencia120(numero(campo(linha, 24, 2)), banco);
        r.mensagem = o.mensagem;
        r.operacao = o.operacao;
        r.liquidacao = ddmmaa(linha, 26, true);
        r.credito = r.liquidacao;
        diferenca(r);
        linhas << r;
    }
}

Currency TLeitorRetorno::tarifaRetorno341(const QByteArray &linha, const QString &banco,
                                          const QString &layout)
{
    if (banco.trimmed() != QLatin1String("341"))
        return Currency();
    return layout.trimmed() == QLatin1String("400") ? valor(linha, 176, 13) : valor(linha, 199, 15);
}

TOcorrenciaRetorno TLeitorRetorno::ocorrencia240(int codigo, const QString &banco, const QByteArray &linha)
{
    const TOcorrenciaRetorno naoSuportada{QStringLiteral("Operação não suportada"), 0};
    const QString carteira = campo(linha, 38, 3);
    const bool carteira112 = carteira.trimmed() == QLatin1String("112") || carteira == QLatin1String("212");
    const bool b341 = banco == QLatin1String("341");
    const QString liquidacao = QStringLiteral("Liquidação: aguardando processamento");
    const QString cheque = QStringLiteral("Liquidação(Ch.): aguardando processamento");
    switch (codigo) {
    case 2:
        return {QStringLiteral("Confirmado: aguardando processamento "), b341 && carteira112 ? 2 : 0};
    case 3:
        return {QStringLiteral("Rejeitado: aguardando processamento "), 3};
    case 4:
        if (banco == QLatin1String("041"))
            return {QStringLiteral("Reembolso e Transf. ou Tranf de carteira"), 0};
        return naoSuportada;
    case 6:
        return {liquidacao, 1};
    case 7:
        return banco == QLatin1String("151") ? TOcorrenciaRetorno{cheque, 1} : naoSuportada;
    case 8:
        if (banco == QLatin1String("151"))
            return {cheque, 1};
        if (b341)
            return {QStringLiteral("Pagto. em cartório: aguardando processamento"), 1};
        return naoSuportada;
    case 9:
        return {QStringLiteral("Baixa Confirmada: aguardando processamento "), 4};
    case 17:
        if (umDe(banco, {"237", "033", "399", "041", "001"}))
            return {liquidacao, 1};
        if (banco == QLatin1String("356"))
            return {QStringLiteral("Baixa de título não registrado: Liquide manualmente"), 0};
        return naoSuportada;
    case 19:
    case 25:
        return {QStringLiteral("Protesto confirmado: Aguardando processamento"), 5};
    case 20:
        if (banco == QLatin1String("104"))
            return {QStringLiteral("Protesto cancelado: Aguardando processamento"), 5};
        return naoSuportada;
    case 21:
        if (b341)
            return {QStringLiteral("Confirmado: aguardando processamento "), carteira112 ? 5 : 2};
        return naoSuportada;
    case 23:
        if (banco == QLatin1String("748"))
            return {QStringLiteral("Instrução rejeitada"), 0};
        if (banco == QLatin1String("104"))
            return {QStringLiteral("Remetido a cartório: aguardando processamento"), 5};
        return naoSuportada;
    case 26:
        if (banco == QLatin1String("748"))
            return {QStringLiteral("Remetido a cartório: aguardando processamento"), 0};
        return naoSuportada;
    case 28:
        if (umDe(banco, {"001", "041"}))
            return {QStringLiteral("Tarifa de manutenção de títulos venc."), 0};
        return naoSuportada;
    case 29:
        if (b341)
            return {QStringLiteral("Tarifa de manutenção de títulos venc."), 0};
        return naoSuportada;
    default:
        return {QStringLiteral("Operação não suportada."), 0};
    }
}

TOcorrenciaRetorno TLeitorRetorno::ocorrencia400(int codigo, const QString &banco)
{
    const TOcorrenciaRetorno naoSuportada{QStringLiteral("Operação não suportada"), 0};
    const TOcorrenciaRetorno naoSuportadaPonto{QStringLiteral("Operação não suportada."), 0};
    const QString aguardando = QStringLiteral("Aguardando processamento");
    const QString cheque = QStringLiteral("Liquidação(Ch.): aguardando processamento");
    const auto so = [&](std::initializer_list<const char *> bancos, TOcorrenciaRetorno sim,
                        TOcorrenciaRetorno nao) { return umDe(banco, bancos) ? sim : nao; };
    switch (codigo) {
    case 1:
        return {QStringLiteral("Confirmado: aguardando processamento"), 2};
    case 2:
        return so({"237", "001", "356", "745"}, {QStringLiteral("Entrada de título confirmada."), 2},
                  naoSuportadaPonto);
    case 3:
        return so({"356", "745"}, {QStringLiteral("Rejeitado: aguardando processamento"), 3}, naoSuportadaPonto);
    case 5:
        return so({"070", "001", "756"}, {aguardando, 1}, naoSuportadaPonto);
    case 6:
        return {aguardando, 1};
    case 7:
        return so({"151"}, {cheque, 1}, naoSuportada);
    case 8:
        if (banco == QLatin1String("151"))
            return {cheque, 1};
        return so({"341"}, {QStringLiteral("Confirmado: aguardando processamento"), 5}, naoSuportada);
    case 10:
        return so({"001"}, {QStringLiteral("Protesto cancelado: Aguardando processamento"), 5}, naoSuportadaPonto);
    case 16:
        return so({"047", "027", "237"}, {aguardando, 1}, naoSuportada);
    case 17:
        return so({"237", "745"}, {aguardando, 1}, naoSuportada);
    case 21:
        return so({"104"}, {aguardando, 1}, naoSuportada);
    case 24:
        return so({"237"}, {QStringLiteral("Entrada Rejeitada."), 3}, {});
    case 27:
        return so({"237"}, {QStringLiteral("Baixa Rejeitada."), 3}, {});
    case 38:
        return so({"399"}, {aguardando, 1}, {});
    case 61:
        return so({"341"}, {QStringLiteral("Tarifa: Movimentação de titulo"), 0}, {});
    case 99:
        return so({"756"}, {aguardando, 1}, {QStringLiteral("Rejeitado: aguardando processamento"), 3});
    default:
        return {};
    }
}

TOcorrenciaRetorno TLeitorRetorno::ocorrencia120(int codigo, const QString &banco)
{
    if (codigo == 6)
        return {QStringLiteral("Aguardando processamento"), 1};
    if (codigo == 17) {
        if (banco == QLatin1String("237"))
            return {QStringLiteral("Liquidação: aguardando processamento"), 1};
        return {QStringLiteral("Operação não suportada"), 0};
    }
    return {QStringLiteral("Rejeitado."), 0};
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
