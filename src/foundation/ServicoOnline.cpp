#include "ServicoOnline.h"

#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"

#include <QNetworkReply>

QString ServicoOnline::endereco()
{
    QString valor = Principal::lerIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco")).trimmed();
    while (valor.endsWith(QLatin1Char('/')))
        valor.chop(1);
    return valor.isEmpty() ? EnderecoPadrao : valor;
}

QString ServicoOnline::url(const QString &caminho)
{
    return endereco() + caminho;
}

QNetworkProxy ServicoOnline::proxy()
{
    const auto ler = [](const char *chave) {
        return Principal::lerIniGlobal(QStringLiteral("proxy"), QLatin1String(chave));
    };
    const QString servidor = ler("server").trimmed();
    if (servidor.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy p(QNetworkProxy::HttpProxy, servidor, quint16(KxUteis::ToInt(ler("port"))));
    const QString usuario = ler("username");
    const QString senha = ler("password");
    if (!usuario.isEmpty() && !senha.isEmpty()) {
        p.setUser(usuario);
        p.setPassword(senha);
    }
    return p;
}

QString ServicoOnline::mensagemErroRede(int erro, const QString &servidor)
{
    const QString host = servidor.isEmpty() ? QString() : QStringLiteral(" (") + servidor + QStringLiteral(")");
    switch (QNetworkReply::NetworkError(erro)) {
    case QNetworkReply::NoError:
        return QString();
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado") + host
               + QStringLiteral(". Verifique sua conexão com a internet.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("O servidor") + host + QStringLiteral(" recusou a conexão. Tente mais tarde.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("O servidor") + host + QStringLiteral(" não respondeu a tempo. Tente mais tarde.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Não foi possível estabelecer uma conexão segura com o servidor") + host
               + QStringLiteral(".");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Sem conexão com a internet. Verifique sua rede.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("Erro no proxy. Verifique as configurações de proxy.");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("O arquivo não foi encontrado no servidor") + host + QStringLiteral(".");
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
        return QStringLiteral("Acesso ao servidor") + host + QStringLiteral(" recusado.");
    default:
        return QStringLiteral("Erro de comunicação com o servidor") + host + QStringLiteral(". Tente mais tarde.");
    }
}
