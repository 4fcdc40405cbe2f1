/*
 * Turns a report read back through TLeitorRelatorio into CSV text, one output line per report row.
 * The text goes either into a file through renderizarTexto or into a given TSaidaRelatorio.
 */
#include "xml2rel.h"
#include "xml2relComum.h"

#include "KxUteisTexto.h"

using namespace xml2rel::comum;

namespace xml2rel {

QString RelatorioParaCSV(TLeitorRelatorio &leitor, const QString &arquivo)
{
    return renderizarTexto(arquivo, [&](TSaidaRelatorio &saida) {
        RelatorioParaCSV(leitor, saida);
        return true;
    });
}

void RelatorioParaCSV(TLeitorRelatorio &leitor, TSaidaRelatorio &saida)
{
    QString linha;
    for (; !leitor.fim(); leitor.proximo()) {
        const QString sty = estilo(leitor);
        // The "relatorio" row contributes only the upper-cased short title.
        if (sty == QLatin1String("relatorio")) {
            saida.linha(KxUteis::UpperCaseAccents(leitor.valor(QStringLiteral("c.tituloC"))));
            continue;
        }
        if (sty == QLatin1String("vazia") || sty == QLatin1String("grafico"))
            continue;
        linha.truncate(0);
        for (int n : colunasExibidas(leitor, 1)) {
            QString texto = campo(leitor, n, "txt");
            if (ehCabecalho(sty))
                texto = KxUteis::UpperCaseAccents(texto);
            // Double quotes become apostrophes, so no field needs escaping. Every field ends with
            // a comma, so Ab"c is written as "Ab'c", with its trailing comma.
            texto.replace(QLatin1Char('"'), QLatin1Char('\''));
            linha += QLatin1Char('"');
            linha += texto;
            linha += QLatin1String("\",");
        }
        saida.linha(linha);
    }
}

} // namespace xml2rel
