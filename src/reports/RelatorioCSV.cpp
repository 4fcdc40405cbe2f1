#include "xml2rel.h"
#include "xml2relComum.h"

#include "KxUteisTexto.h"

using namespace xml2rel::comum;

namespace xml2rel {

QString RelatorioParaCSV(TXML2Cob &leitor, const QString &arquivo)
{
    QStringList linhas;
    for (; !leitor.fim(); leitor.proximo()) {
        const QString sty = estilo(leitor);
        if (sty == QLatin1String("relatorio")) {
            linhas << KxUteis::UpperCaseAccents(leitor.valor(QStringLiteral("c.tituloC")));
            continue;
        }
        if (sty == QLatin1String("vazia") || sty == QLatin1String("grafico"))
            continue;
        QString linha;
        for (int n : colunasExibidas(leitor, 1)) {
            QString texto = campo(leitor, n, "txt");
            if (ehCabecalho(sty))
                texto = KxUteis::UpperCaseAccents(texto);
            texto.replace(QLatin1Char('"'), QLatin1Char('\''));
            linha += QLatin1Char('"') + texto + QStringLiteral("\",");
        }
        linhas << linha;
    }
    return concluir(linhas, arquivo);
}

} // namespace xml2rel
