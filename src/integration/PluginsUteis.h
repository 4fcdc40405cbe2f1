#pragma once

// The two optional libraries beside the executable: "Plugins", whose exports the
// program calls (each without arguments, answering a zero-terminated text in the
// single-byte code page), and "kxapi", which receives the session object so that
// plug-ins reach the string-command API. A missing library or export is silent.
// Loaded libraries stay loaded until the process ends.

#include <QString>

class TGlobalInfo;

namespace PluginsUteis {

inline const QString bibliotecaPlugins = QStringLiteral("Plugins");
inline const QString bibliotecaApi = QStringLiteral("kxapi");

// The export's text; a null QString when the library or the export is missing.
QString CallPluginExport(const QString &nome);
// True when the plug-in library exists and has the export.
bool temExportacao(const QString &nome);
// Hands the session object to kxapi's apiSetGlobalInfo; nothing when missing.
void SetPluginGlobalInfo(TGlobalInfo *info);

} // namespace PluginsUteis
