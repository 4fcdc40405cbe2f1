#include "ExportacaoCobrancas.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "Errors.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "customDados.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ExportacaoCobrancas {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString Crlf = QStringLiteral("\r\n");

// {name,width,format,kind,unused}
const QRegularExpression &marcador()
{
    static const QRegularExpression expressao(QStringLiteral(
        "\\{([a-zA-Z0-9\u00e0-\u00fa\u00c0-\u00da%\\(\\)\\-_\\. ]{2,}),?([a-zA-Z0-9]{0,10}),?([a-zA-Z0-9]{0,10}),?"
        "([a-zA-Z0-9]{0,10}),?([a-zA-Z0-9]{0,10})\\}"));
    return expressao;
}

QString maiusculasAscii(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

int inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return n;
}

QString semPontuacao(const QString &texto)
{
    return Principal::cnpjParaNomeArquivo(texto);
}

// The date picture of the layout ("DDMMYYYY", "DD/MM/YY") as Qt writes it.
QString formatoQt(const QString &formato)
{
    QString r = formato;
    r.replace(QLatin1Char('D'), QLatin1Char('d'));
    r.replace(QLatin1Char('Y'), QLatin1Char('y'));
    return r;
}

// The result of one placeholder for its value.
QString formatar(const QRegularExpressionMatch &m, QString valor)
{
    const int largura = KxUteis::ToInt(m.captured(2));
    if (largura <= 0)
        return valor;
    const QString formato = m.captured(3).toUpper();
    const QString tipo = m.captured(4).toUpper();
    const QChar branco = QLatin1Char(' ');
    if (tipo == QLatin1String("NUM"))
        return KxUteis::PadText(valor, largura, false, QLatin1Char('0'));
    if (tipo == QLatin1String("NUMC"))
        return KxUteis::PadText(semPontuacao(valor), largura, false, QLatin1Char('0'));
    if (tipo == QLatin1String("NUMP")) {
        valor.remove(QLatin1Char('.'));
        valor.replace(QLatin1Char(','), QLatin1Char('.'));
        return KxUteis::PadText(valor, largura, false, QLatin1Char('0'));
    }
    if (tipo == QLatin1String("DATA")) {
        QDate data = valor.trimmed().isEmpty() ? Clock::today() : QDate::fromString(valor.trimmed(), FormatoData);
        if (!data.isValid())
            data = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yy")).addYears(100);
        return KxUteis::PadText(data.toString(formatoQt(formato)), largura, true, branco);
    }
    if (tipo == QLatin1String("CGC")) {
        const QString documento = semPontuacao(valor);
        const int larguraDoc =
            Principal::tipoDocumento(documento) == QLatin1String("2") ? inteiro(m.captured(3)) : inteiro(m.captured(2));
        return KxUteis::PadText(documento, larguraDoc, true, branco);
    }
    return KxUteis::PadText(valor, largura, formato != QLatin1String("ESQUERDA"), branco);
}

// Every occurrence of the placeholder's text takes its result.
QString substituir(const QString &texto, const QRegularExpressionMatch &m, const QString &valor)
{
    return KxUteis::ReplaceAll(texto, m.captured(0), formatar(m, valor));
}

// One pass over the template's placeholders from the start.
template<typename Valor>
QString umaPassagem(const QString &modelo, Valor valor, bool manterVazios = false)
{
    QString texto = modelo;
    auto it = marcador().globalMatch(modelo);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString v = valor(m.captured(1));
        if (manterVazios && v.isEmpty())
            continue;
        texto = substituir(texto, m, v);
    }
    return texto;
}

QString dataTexto(const QDateTime &data)
{
    // an empty date is day 0 of the calendar the stored dates count from
    return (data.isValid() ? data.date() : QDate(1899, 12, 30)).toString(FormatoData);
}

} // namespace

QString pastaLayouts()
{
    return QDir(Paths::programDir()).filePath(QStringLiteral("layout-export-cob"));
}

QString nomeArquivoLivre(const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        return caminho;
    const QFileInfo info(caminho);
    const QString sufixo = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 1;; ++n) {
        const QString candidato = base + QString::number(n) + sufixo;
        if (!QFileInfo::exists(candidato))
            return candidato;
    }
}

TArrayExporta camposExportacao(const _TDado &d)
{
    return {
        {QStringLiteral("ID"), QString::number(d.idRecebimento)},
        {QStringLiteral("Vencimento"), d.vencimento},
        {QStringLiteral("Recebimento"), dataTexto(d.dataCredito)},
        {QStringLiteral("Cancelamento"), dataTexto(d.dataCancelamento)},
        {QStringLiteral("Status"), QString::number(d.status)},
        {QStringLiteral("Valor"), d.valorPago},
        {QStringLiteral("Tx. Juros"), d.txJuros},
        {QStringLiteral("Tx. Multa"), d.txMulta},
        {QStringLiteral("Cliente"), d.sacadoNome},
        {QStringLiteral("Cliente Bairro"), d.sacadoComplemento},
        {QStringLiteral("Cliente Endereço"), d.sacadoEndereco},
        {QStringLiteral("Cliente Cep"), d.sacadoCep},
        {QStringLiteral("Cliente CGC"), d.sacadoCpfCnpj},
        {QStringLiteral("Cliente Cidade"), d.sacadoCidade},
        {QStringLiteral("Cliente UF"), d.sacadoEstado},
        {QStringLiteral("Cliente E-mail"), d.sacadoEmail},
        {QStringLiteral("Cliente ID"), d.idSacado},
        {QStringLiteral("Cedente"), d.cedenteNome},
        {QStringLiteral("Cedente Bairro"), d.cedenteComplemento},
        {QStringLiteral("Cedente Endereço"), d.cedenteEndereco},
        {QStringLiteral("Cedente Cep"), d.cedenteCep},
        {QStringLiteral("Cedente CGC"), d.cedenteCnpj},
        {QStringLiteral("Cedente Cidade"), d.cedenteCidade},
        {QStringLiteral("Cedente UF"), d.cedenteEstado},
    };
}

QString valorCampoExportacao(const QString &nome, const TArrayExporta &campos)
{
    const QString chave = maiusculasAscii(nome);
    for (const TExportaRecord &campo : campos)
        if (maiusculasAscii(campo.nome) == chave)
            return campo.valor;
    return QString();
}

Exportacao::Exportacao(const QString &pasta) : m_pasta(pasta) {}

QString Exportacao::modelo(const QString &nome)
{
    const QString arquivo = QDir(m_pasta).filePath(nome);
    bool ok = false;
    const QString texto = Principal::lerArquivoTexto(arquivo, &ok);
    if (!ok)
        throw KxError(QStringLiteral("Não foi possível abrir o arquivo ") + QDir::toNativeSeparators(arquivo)
                      + QStringLiteral("."));
    return texto;
}

QString Exportacao::cabecalho(const QDate &inicio, const QDate &fim)
{
    const QString de = inicio.isValid() ? inicio.toString(FormatoData) : QString();
    const QString ate = fim.isValid() ? fim.toString(FormatoData) : QString();
    return umaPassagem(modelo(QStringLiteral("header.txt")), [&](const QString &nome) {
        const QString n = KxUteis::UpperCaseLatin(nome);
        if (n == QLatin1String("INICIO_VENCIMENTO") || n == QLatin1String("INICIO_FINALIZACAO"))
            return de;
        if (n == QLatin1String("FIM_VENCIMENTO") || n == QLatin1String("FIM_FINALIZACAO"))
            return ate;
        return QString();
    });
}

QString Exportacao::linhasProdutos(const _TDado &dado)
{
    TKxBDados linhas;
    linhas.OpenSql(QStringLiteral("SELECT COMPO_RECEBIMENTO.*, ST_DESCRICAO_PRD FROM COMPO_RECEBIMENTO\r\n"
                                  "LEFT JOIN PRODUTOS ON (COMPO_RECEBIMENTO.ID_PRODUTO_PRD = PRODUTOS.ID_PRODUTO_PRD)\r\n"
                                  "WHERE ID_BOLETO_COMP='")
                   + QString::number(dado.idRecebimento) + QStringLiteral("' ORDER BY ID_COMPOSICAO_COMP"));
    QStringList filtradas;
    for (int n = 1; !linhas.Eof(); linhas.Next(), ++n) {
        const QString codigo = linhas.AsString(QStringLiteral("ID_COMPOSICAO_COMP"));
        const QString descricao = linhas.AsString(QStringLiteral("ST_DESCRICAO_PRD"));
        const QString valor = KxUteis::CurrencyToText(linhas.AsCurrency(QStringLiteral("ST_VALOR_COMP")));
        QString texto = umaPassagem(
            modelo(QStringLiteral("produtos.txt")),
            [&](const QString &nome) {
                const QString c = KxUteis::UpperCaseLatin(nome);
                if (c == KxUteis::UpperCaseLatin(QStringLiteral("CÓDIGO COMP.")))
                    return codigo;
                if (c == KxUteis::UpperCaseLatin(QStringLiteral("DESCRIÇÃO COMP.")))
                    return descricao;
                if (c == KxUteis::UpperCaseLatin(QStringLiteral("VALOR COMP.")))
                    return valor;
                if (c == QLatin1String("NUM SEQUENCIAL"))
                    return QString::number(n);
                return QString();
            },
            true);
        if (texto.endsWith(Crlf))
            texto.chop(2);
        filtradas << texto;
    }
    return filtradas.join(Crlf);
}

QString Exportacao::registro(const _TDado &dado)
{
    TArrayExporta campos = camposExportacao(dado);
    campos.append({QStringLiteral("Produtos"), linhasProdutos(dado)});
    QString texto = modelo(QStringLiteral("reg.txt"));
    // passes until no placeholder is left: the product lines may bring the
    // charge's own fields; a value that keeps bringing placeholders back ends too
    for (int passos = 0; passos < 1000; ++passos) {
        const QRegularExpressionMatch m = marcador().match(texto);
        if (!m.hasMatch())
            break;
        const QString valor = valorCampoExportacao(m.captured(1), campos);
        const QString novo = substituir(texto, m, valor);
        if (novo == texto)
            break;
        texto = novo;
    }
    return texto;
}

QString Exportacao::trailer()
{
    return umaPassagem(modelo(QStringLiteral("trailer.txt")), [](const QString &) { return QString(); });
}

QString Exportacao::exportar(const QList<_TDado> &dados, const QDate &inicio, const QDate &fim)
{
    QString saida = cabecalho(inicio, fim);
    int n = 0;
    for (const _TDado &dado : dados) {
        if (progresso)
            progresso(++n);
        if (!saida.isEmpty() && !saida.endsWith(Crlf))
            saida += Crlf;
        saida += registro(dado);
    }
    if (!saida.isEmpty() && !saida.endsWith(Crlf))
        saida += Crlf;
    saida += trailer();
    if (!saida.isEmpty() && !saida.endsWith(Crlf))
        saida += Crlf;
    return saida;
}

} // namespace ExportacaoCobrancas
