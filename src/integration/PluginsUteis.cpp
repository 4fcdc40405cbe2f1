#include "PluginsUteis.h"

#include "Paths.h"
#include "Win1252.h"

#include <QDir>
#include <QHash>
#include <QLibrary>

namespace {

// The library of that name in the program folder, loaded once; null when missing.
// Never unloaded: a plug-in may keep pointers into itself.
QLibrary *biblioteca(const QString &nome)
{
    static QHash<QString, QLibrary *> carregadas;
    const QString caminho = QDir(Paths::programDir()).filePath(nome);
    QLibrary *&lib = carregadas[caminho];
    if (!lib)
        lib = new QLibrary(caminho);
    if (!lib->isLoaded() && !lib->load())
        return nullptr;
    return lib;
}

using ExportacaoTexto = const char *(*)();
using ExportacaoSessao = void (*)(void *);

ExportacaoTexto exportacao(const QString &nome)
{
    QLibrary *lib = biblioteca(PluginsUteis::bibliotecaPlugins);
    return lib ? reinterpret_cast<ExportacaoTexto>(lib->resolve(nome.toLatin1().constData())) : nullptr;
}

} // namespace

QString PluginsUteis::CallPluginExport(const QString &nome)
{
    const ExportacaoTexto funcao = exportacao(nome);
    if (!funcao)
        return QString();
    const char *texto = funcao();
    // A plug-in that answers nothing still answered: empty, not null.
    return texto ? Win1252::toUnicode(texto) : QStringLiteral("");
}

bool PluginsUteis::temExportacao(const QString &nome)
{
    return exportacao(nome) != nullptr;
}

void PluginsUteis::SetPluginGlobalInfo(TGlobalInfo *info)
{
    QLibrary *lib = biblioteca(bibliotecaApi);
    if (!lib)
        return;
    if (auto funcao = reinterpret_cast<ExportacaoSessao>(lib->resolve("apiSetGlobalInfo")))
        funcao(info);
}
