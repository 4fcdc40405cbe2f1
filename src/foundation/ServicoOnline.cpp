#include "ServicoOnline.h"

#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"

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
