/*
 * Renders a report reader's rows as plain text lines of a fixed width. Each shown column gets a
 * share of that width. Cell text is wrapped to its column, continuation lines are prefixed with
 * "..", and the pieces are padded and joined side by side. A title block becomes a framed line,
 * footer rows get dashes above them and header rows get dashes below and an uppercased first line.
 */
#include "xml2rel.h"
#include "xml2relComum.h"

#include "KxUteisTexto.h"

#include <algorithm>

using namespace xml2rel::comum;

namespace {

// The lines of a cell wrapped at its width; continuation lines begin with "..".
QStringList linhasDaCelula(const QString &texto, int largura, bool maiusculas)
{
    // Leading spaces are reduced, then the text is wrapped at the column width. A trailing empty
    // piece left by the final separator is dropped.
    const QString quebrado = KxUteis::WrapLines(KxUteis::ReduceLeadingSpaces(texto), largura, CRLF);
    QStringList linhas = quebrado.split(CRLF);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // Everything after the first line is joined again and rewrapped two characters narrower, so
    // each continuation line can carry the ".." prefix. Example: a 20-wide column continues in
    // lines of 18 characters plus "..".
    if (linhas.size() > 1) {
        QString resto = linhas.mid(1).join(QString());
        resto.remove(QLatin1Char('\r'));
        resto.remove(QLatin1Char('\n'));
        QStringList continuacao
            = KxUteis::WrapLines(resto, largura - 2, CRLF + QStringLiteral("..")).split(CRLF);
        if (!continuacao.isEmpty() && continuacao.last().isEmpty())
            continuacao.removeLast();
        if (!continuacao.isEmpty() && !continuacao.first().trimmed().isEmpty())
            continuacao.first().prepend(QStringLiteral(".."));
        linhas = QStringList{linhas.first()} + continuacao;
    }
    // Only the first line is uppercased, with accents. The caller asks for this on header rows.
    if (maiusculas && !linhas.isEmpty())
        linhas.first() = KxUteis::UpperCaseAccents(linhas.first());
    return linhas;
}

qsizetype brancosIniciais(const QString &texto)
{
    qsizetype k = 0;
    while (k < texto.size() && texto.at(k) == QLatin1Char(' '))
        ++k;
    return k;
}

qsizetype linhasNaoBrancas(const QStringList &linhas)
{
    return std::count_if(linhas.begin(), linhas.end(),
                         [](const QString &l) { return !l.trimmed().isEmpty(); });
}

// Without AutoSize a row is one line tall, so only the first line of each cell shows. With
// AutoSize the height is the largest count of non-blank lines among the cells, which can be 0 and
// then yields no lines at all.
QStringList linhasDaLinha(const TLeitorRelatorio &leitor, int largura, const QString &sty)
{
    struct Celula
    {
        QStringList linhas;
        int largura;
        bool direita;
    };
    QList<Celula> celulas;
    qsizetype altura = 1;
    const bool autoAjuste = xml2cob::ValorLogico(leitor, QStringLiteral("AutoSize"));
    if (autoAjuste)
        altura = 0;
    for (int n : colunasExibidas(leitor, 1)) {
        const int w = xml2rel::LarguraColunaTexto(n, leitor, largura);
        Celula c{linhasDaCelula(campo(leitor, n, "txt"), w, ehCabecalho(sty)), w,
                 campoInteiro(leitor, n, "Alig") == 3};
        if (autoAjuste)
            altura = std::max(altura, linhasNaoBrancas(c.linhas));
        celulas << c;
    }
    QStringList linhas(altura);
    for (const Celula &c : std::as_const(celulas)) {
        for (qsizetype j = 0; j < altura; ++j) {
            // Missing lines are padded as blanks. Alig 3 flips the padding side. Every piece is
            // followed by one space as the column separator.
            QString pedaco = KxUteis::PadText(j < c.linhas.size() ? c.linhas.at(j) : QString(),
                                              c.largura, !c.direita, QLatin1Char(' '));
            // Lines after the first are indented by the leading spaces of the cell's previous
            // line.
            if (j > 0 && j - 1 < c.linhas.size())
                pedaco.prepend(QString(brancosIniciais(c.linhas.at(j - 1)), QLatin1Char(' ')));
            pedaco.remove(QLatin1Char('\r'));
            pedaco.remove(QLatin1Char('\n'));
            linhas[j] += pedaco + QLatin1Char(' ');
        }
    }
    return linhas;
}

} // namespace

namespace xml2rel {

int LarguraColunaTexto(int n, const TLeitorRelatorio &leitor, int largura)
{
    return parteDe(leitor, n, 1, largura, true);
}

// Text rendering cannot refuse a row, so this always reports success.
QString RelatorioParaTexto(TLeitorRelatorio &leitor, int largura, const QString &arquivo)
{
    return renderizarTexto(arquivo, [&](TSaidaRelatorio &saida) {
        RelatorioParaTexto(leitor, largura, saida);
        return true;
    });
}

void RelatorioParaTexto(TLeitorRelatorio &leitor, int largura, TSaidaRelatorio &saida)
{
    Linhas linhas{saida};
    const QString tracos(largura, QLatin1Char('-'));
    for (; !leitor.fim(); leitor.proximo()) {
        const QString sty = estilo(leitor);
        // The title block is a blank line, a line of underscores, the padded short title and
        // another blank line.
        if (sty == QLatin1String("relatorio")) {
            linhas << QString(largura, QLatin1Char(' ')) << QString(largura, QLatin1Char('_'))
                   << KxUteis::PadText(leitor.valor(QStringLiteral("c.tituloC")), largura, true,
                                       QLatin1Char(' '))
                   << QString(largura, QLatin1Char(' '));
            continue;
        }
        if (sty == QLatin1String("vazia") || sty == QLatin1String("grafico"))
            continue;
        if (sty == QLatin1String("rodape"))
            linhas << tracos;
        // A row without a "cont" value is written as a single empty line.
        if (leitor.valor(QStringLiteral("cont")).isEmpty())
            linhas << QString();
        else
            linhas << linhasDaLinha(leitor, largura, sty);
        if (ehCabecalho(sty))
            linhas << tracos;
    }
}

} // namespace xml2rel
