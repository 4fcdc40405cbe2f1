#include "FilaEmails.h"

#include "ClienteSmtp.h"
#include "Errors.h"
#include "MensagemFila.h"
#include "Paths.h"

#include <QDir>
#include <QFile>

namespace FilaEmails {

QString pasta()
{
    return Paths::programDir() + QStringLiteral("/enviar-emails");
}

QString pastaEnviados()
{
    return pasta() + QStringLiteral("/enviados");
}

QStringList pendentes()
{
    return QDir(pasta()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

QList<Resultado> enviarTodos(const ConfigCompanheiro &config, const Envio &envio)
{
    ClienteSmtp cliente(config);
    const Envio enviar = envio ? envio : [&](const MensagemFila &m) { cliente.enviar(m); };
    QList<Resultado> resultados;
    for (const QString &nome : pendentes()) {
        Resultado r{nome, false, QString()};
        const QString caminho = pasta() + QLatin1Char('/') + nome;
        try {
            QFile arquivo(caminho);
            if (!arquivo.open(QIODevice::ReadOnly))
                throw FileError(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(caminho));
            enviar(MensagemFila::preparar(arquivo.readAll(), config.remetente, config.email));
            arquivo.close();
            r.enviado = true;
            // Sent: keep it apart, under a free name, so a later message of the same
            // name does not overwrite it.
            QDir().mkpath(pastaEnviados());
            QString destino = pastaEnviados() + QLatin1Char('/') + nome;
            for (int i = 1; QFile::exists(destino); ++i)
                destino = pastaEnviados() + QLatin1Char('/') + QString::number(i) + QLatin1Char('-') + nome;
            if (!QFile::rename(caminho, destino))
                QFile::remove(caminho);
        } catch (const KxError &e) {
            r.erro = e.message();
        }
        resultados << r;
    }
    return resultados;
}

} // namespace FilaEmails
