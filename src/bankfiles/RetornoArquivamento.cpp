#include "RetornoArquivamento.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Paths.h"
#include "RetornoLeitura.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RetornoArquivamento {

QString pastaProcessados(const QString &cnpj)
{
    return QDir(Paths::programDir()).filePath(QStringLiteral("processados/") + cnpj) + QLatin1Char('/');
}

QString nomeBase(const QString &arquivo)
{
    QByteArray primeira;
    try {
        const QList<QByteArray> linhas = TLeitorRetorno::carregarLinhas(arquivo);
        if (!linhas.isEmpty())
            primeira = linhas.first();
    } catch (const std::exception &) {
    }
    QByteArray codigo;
    switch (primeira.size()) {
    case 120:
        codigo = primeira.mid(66, 4);
        break;
    case 240:
        codigo = primeira.mid(143, 4) + primeira.mid(149, 2);
        break;
    case 400:
        codigo = primeira.mid(94, 6);
        break;
    default:
        break;
    }
    // Day first in the header: month, "-", day.
    if (codigo.size() >= 4) {
        const QString c = Win1252::toUnicode(codigo);
        const QString base = c.mid(2, 2) + QLatin1Char('-') + c.left(2);
        if (!base.contains(QLatin1Char('/')) && !base.contains(QLatin1Char('\\')))
            return base;
    }
    return Clock::today().toString(QStringLiteral("MM-dd"));
}

QString arquivarRetorno(const QString &arquivo, const QString &pasta)
{
    const QFileInfo origem(arquivo);
    if (QDir::cleanPath(origem.absolutePath()).toUpper() == QDir::cleanPath(QDir(pasta).absolutePath()).toUpper())
        return QString();
    QDir().mkpath(pasta);
    const QString base = nomeBase(arquivo);
    QString destino;
    for (int n = 1;; ++n) {
        destino = QDir(pasta).filePath(base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".ret"));
        if (!QFileInfo::exists(destino))
            break;
    }
    if (!QFile::copy(arquivo, destino)) {
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo."));
        return QString();
    }
    QFile::remove(arquivo);
    return destino;
}

} // namespace RetornoArquivamento
