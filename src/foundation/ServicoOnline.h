#pragma once

#include <QNetworkProxy>
#include <QString>

// The maker's online slip service: second copies, synchronisation and the files it
// publishes. Its address is a setting so that a test or another installation can
// point elsewhere; only the paths below it are fixed.
namespace ServicoOnline {

// Used while the setting is empty.
inline const QString EnderecoPadrao = QStringLiteral("https://www.telmarune.com.br");

// Setting section "servicoonline", key "endereco": the scheme and host, optionally
// a port and a folder, without the closing "/".
QString endereco();

// The address followed by the path, which begins with "/".
QString url(const QString &caminho);

// The proxy of every HTTP transfer: settings [proxy] server, port, username and
// password through the session (database preferred). No server: no proxy. Basic
// authentication only with both a user name and a password.
QNetworkProxy proxy();

// A failed transfer in the program's own words (QNetworkReply::NetworkError; the
// host the request went to, for the texts that name it).
QString mensagemErroRede(int erro, const QString &servidor = QString());

} // namespace ServicoOnline
