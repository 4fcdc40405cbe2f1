/*
 * Locates the companion program, builds the token it expects and starts it with the quoted
 * document path followed by that token.
 */
#include "Deruvuzova.h"

#include "KxUteisArquivos.h"
#include "KxUteisSeguranca.h"
#include "Paths.h"

#include <QFileInfo>

namespace Deruvuzova {

QString programa()
{
    const QString pasta = Paths::programDir() + QLatin1Char('/');
    const QString comExtensao = pasta + QStringLiteral("deruvuzova.exe");
    return QFileInfo(comExtensao).isFile() ? comExtensao : pasta + QStringLiteral("deruvuzova");
}

QString tokenImpressao(const QString &arquivo)
{
    // The token changes if the file's bytes change or the file is moved to another path.
    return KxUteis::Md5File(arquivo) + KxUteis::Md5Hex(arquivo + QStringLiteral("qmw47"));
}

void imprimir(const QString &arquivo)
{
    KxUteis::RunProgram(programa(),
                        QLatin1Char('"') + arquivo + QStringLiteral("\" ") + tokenImpressao(arquivo),
                        1, false);
}

} // namespace Deruvuzova
