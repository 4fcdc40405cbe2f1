#include "ConfigCompanheiro.h"

#include "IniFile.h"
#include "KxUteisSeguranca.h"
#include "Paths.h"

namespace {

const QString secaoEmail = QStringLiteral("email");
const QString secaoSmtp = QStringLiteral("smtp");
// The SMTP password is kept enciphered under its own key; a file of an older
// version may still hold it in clear text under "senha", read until the next save.
const QString chaveSenhaCifrada = QStringLiteral("senhacifrada");
const QString fraseSenha = QStringLiteral("deruvuzova:smtp");

QString textoSeguranca(ConfigCompanheiro::Seguranca s)
{
    switch (s) {
    case ConfigCompanheiro::Nenhuma:
        return QStringLiteral("nenhuma");
    case ConfigCompanheiro::Ssl:
        return QStringLiteral("ssl");
    case ConfigCompanheiro::StartTls:
        break;
    }
    return QStringLiteral("starttls");
}

} // namespace

QString ConfigCompanheiro::arquivo()
{
    return Paths::programDir() + QStringLiteral("/deruvuzova.ini");
}

ConfigCompanheiro ConfigCompanheiro::ler()
{
    const IniFile ini(arquivo());
    ConfigCompanheiro c;
    c.remetente = ini.readString(secaoEmail, QStringLiteral("sender"));
    c.email = ini.readString(secaoEmail, QStringLiteral("email"));
    c.servidor = ini.readString(secaoSmtp, QStringLiteral("servidor"));
    bool ok = false;
    const int porta = ini.readString(secaoSmtp, QStringLiteral("porta")).toInt(&ok);
    if (ok && porta > 0 && porta < 65536)
        c.porta = porta;
    c.usuario = ini.readString(secaoSmtp, QStringLiteral("usuario"));
    const QString cifrada = ini.readString(secaoSmtp, chaveSenhaCifrada);
    c.senha = cifrada.isEmpty() ? ini.readString(secaoSmtp, QStringLiteral("senha"))
                                : KxUteis::DecryptText(cifrada, fraseSenha);
    const QString seguranca = ini.readString(secaoSmtp, QStringLiteral("seguranca")).toLower();
    c.seguranca = seguranca == QLatin1String("nenhuma") ? Nenhuma
                  : seguranca == QLatin1String("ssl")   ? Ssl
                                                        : StartTls;
    const QString secaoProxy = QStringLiteral("proxy");
    c.proxyServidor = ini.readString(secaoProxy, QStringLiteral("server"));
    c.proxyPorta = ini.readString(secaoProxy, QStringLiteral("port")).toInt();
    c.proxyUsuario = ini.readString(secaoProxy, QStringLiteral("username"));
    c.proxySenha = ini.readString(secaoProxy, QStringLiteral("password"));
    return c;
}

bool ConfigCompanheiro::gravar() const
{
    IniFile ini(arquivo(), IniFile::Acesso::SoDono);
    return ini.writeString(secaoEmail, QStringLiteral("sender"), remetente)
           && ini.writeString(secaoEmail, QStringLiteral("email"), email)
           && ini.writeString(secaoSmtp, QStringLiteral("servidor"), servidor)
           && ini.writeString(secaoSmtp, QStringLiteral("porta"), QString::number(porta))
           && ini.writeString(secaoSmtp, QStringLiteral("usuario"), usuario)
           && ini.writeString(secaoSmtp, chaveSenhaCifrada, KxUteis::EncryptText(senha, fraseSenha))
           && (ini.readString(secaoSmtp, QStringLiteral("senha")).isEmpty()
               || ini.writeString(secaoSmtp, QStringLiteral("senha"), QString()))
           && ini.writeString(secaoSmtp, QStringLiteral("seguranca"), textoSeguranca(seguranca));
}
