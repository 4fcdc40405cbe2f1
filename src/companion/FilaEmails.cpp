#include "FilaEmails.h"

#include "ClienteSmtp.h"
#include "Clock.h"
#include "Errors.h"
#include "MensagemFila.h"
#include "Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QSaveFile>

namespace FilaEmails {

namespace {

QString caminho(const QString &nome)
{
    return pasta() + QLatin1Char('/') + nome;
}

QString arquivoFalha(const QString &nome)
{
    return caminho(nome) + QStringLiteral(".falha");
}

// The failure names the message by its bytes: a later message written under a
// freed name is not taken for the one that failed.
QString impressao(const QByteArray &mensagem)
{
    return QString::fromLatin1(QCryptographicHash::hash(mensagem, QCryptographicHash::Sha256).toHex());
}

void gravarFalha(const QString &nome, const QByteArray &mensagem, const Falha &falha)
{
    const QJsonObject registro{{QStringLiteral("situacao"), falha.situacao},
                               {QStringLiteral("resposta"), falha.resposta},
                               {QStringLiteral("tentativa"), falha.tentativa.toString(Qt::ISODate)},
                               {QStringLiteral("mensagem"), impressao(mensagem)}};
    QSaveFile arquivo(arquivoFalha(nome));
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(QJsonDocument(registro).toJson());
        arquivo.commit();
    }
}

std::optional<Falha> lerFalha(const QString &nome, const QByteArray &mensagem)
{
    QFile arquivo(arquivoFalha(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject registro = QJsonDocument::fromJson(arquivo.readAll()).object();
    if (registro.value(QStringLiteral("mensagem")).toString() != impressao(mensagem))
        return std::nullopt;
    return Falha{registro.value(QStringLiteral("situacao")).toString(),
                 registro.value(QStringLiteral("resposta")).toString(),
                 QDateTime::fromString(registro.value(QStringLiteral("tentativa")).toString(), Qt::ISODate)};
}

} // namespace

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

QList<Item> itens()
{
    QList<Item> lista;
    for (const QString &nome : pendentes()) {
        Item item{nome, QString(), QString(), std::nullopt};
        QFile arquivo(caminho(nome));
        if (arquivo.open(QIODevice::ReadOnly)) {
            const QByteArray mensagem = arquivo.readAll();
            const MensagemFila::Resumo resumo = MensagemFila::resumir(mensagem);
            item.destinatario = resumo.destinatario;
            item.assunto = resumo.assunto;
            item.falha = lerFalha(nome, mensagem);
        }
        lista << item;
    }
    return lista;
}

namespace {

// Held by the sending run: one at a time reads the queue, so no message goes
// twice. A run that dies leaves it to be taken back (its process is gone).
QString arquivoTrava()
{
    return caminho(QStringLiteral("envio.lock"));
}

// mensagem takes the bytes tried.
Resultado enviarUm(const QString &nome, const ConfigCompanheiro &config, const Envio &enviar, QByteArray &mensagem)
{
    Resultado r{nome, false, QString(), QString()};
    mensagem.clear();
    try {
        QFile arquivo(caminho(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(caminho(nome)));
        mensagem = arquivo.readAll();
        arquivo.close();
        enviar(MensagemFila::preparar(mensagem, config.remetente, config.email));
        r.enviado = true;
        QFile::remove(arquivoFalha(nome));
        // Sent: keep it apart, under a free name, so a later message of the same
        // name does not overwrite it.
        QDir().mkpath(pastaEnviados());
        QString destino = pastaEnviados() + QLatin1Char('/') + nome;
        for (int i = 1; QFile::exists(destino); ++i)
            destino = pastaEnviados() + QLatin1Char('/') + QString::number(i) + QLatin1Char('-') + nome;
        if (!QFile::rename(caminho(nome), destino))
            QFile::remove(caminho(nome));
    } catch (const FalhaSmtp &e) {
        r.erro = e.message();
        r.resposta = e.resposta();
    } catch (const KxError &e) {
        r.erro = e.message();
    }
    if (!r.enviado)
        gravarFalha(nome, mensagem, Falha{r.erro, r.resposta, Clock::now()});
    return r;
}

// What this run tried: a failed message waits for the next run; a sent one that
// could not leave the queue is not sent again while its file holds the message
// sent (a new one queued under its freed name is another message).
struct Tentados
{
    QSet<QString> falharam;
    QHash<QString, QString> enviados; // name, print of the bytes sent

    void anotar(const Resultado &r, const QByteArray &mensagem)
    {
        if (r.enviado)
            enviados.insert(r.arquivo, impressao(mensagem));
        else
            falharam.insert(r.arquivo);
    }

    bool contem(const QString &nome) const
    {
        if (falharam.contains(nome))
            return true;
        const auto enviado = enviados.constFind(nome);
        if (enviado == enviados.cend())
            return false;
        QFile arquivo(caminho(nome));
        return !arquivo.open(QIODevice::ReadOnly) || impressao(arquivo.readAll()) == *enviado;
    }
};

// The queued files not yet tried by this run.
QStringList naoTentados(const Tentados &tentados)
{
    QStringList lista;
    for (const QString &nome : pendentes())
        if (!tentados.contem(nome))
            lista << nome;
    return lista;
}

// Who holds the queue, for the clerk: a run left behind on another computer, or
// whose process number now belongs to another program, holds it until its file
// is deleted.
QString outroEnvio(const QLockFile &trava)
{
    qint64 processo = 0;
    QString computador, programa;
    if (!trava.getLockInfo(&processo, &computador, &programa))
        return QStringLiteral("Outro envio da fila está em andamento: os e-mails serão enviados por ele.");
    return QStringLiteral("Outro envio da fila está em andamento (computador %1, processo %2, desde %3): os e-mails "
                          "serão enviados por ele. Se esse envio não estiver mais em andamento, apague o arquivo "
                          "\"%4\" e envie novamente.")
        .arg(computador, QString::number(processo),
             QFileInfo(arquivoTrava()).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
             QDir::toNativeSeparators(arquivoTrava()));
}

} // namespace

QList<Resultado> enviarTodos(const ConfigCompanheiro &config, const Envio &envio, QString *ocupada)
{
    QDir().mkpath(pasta());
    ClienteSmtp cliente(config);
    const Envio enviar = envio ? envio : [&](const MensagemFila &m) { cliente.enviar(m); };
    QList<Resultado> resultados;
    Tentados tentados;
    do {
        QLockFile trava(arquivoTrava());
        trava.setStaleLockTime(0); // a long run is never taken for a dead one
        if (!trava.tryLock(0)) {
            if (trava.error() != QLockFile::LockFailedError)
                throw FileError(QStringLiteral("Não foi possível criar o arquivo \"%1\" que reserva a fila de "
                                               "e-mails para este envio.")
                                    .arg(QDir::toNativeSeparators(arquivoTrava())));
            // another run is sending: it takes these too
            if (ocupada)
                *ocupada = outroEnvio(trava);
            return resultados;
        }
        // the failures of messages taken out of the queue by hand go with them
        for (const QString &falha : QDir(pasta()).entryList({QStringLiteral("*.eml.falha")}, QDir::Files))
            if (!QFile::exists(caminho(falha.chopped(6))))
                QFile::remove(caminho(falha));
        // until the queue holds none left to try, also those queued meanwhile
        for (QStringList lista = naoTentados(tentados); !lista.isEmpty(); lista = naoTentados(tentados))
            for (const QString &nome : std::as_const(lista)) {
                QByteArray mensagem;
                resultados << enviarUm(nome, config, enviar, mensagem);
                tentados.anotar(resultados.last(), mensagem);
            }
        // A run started while this one held the lock left its messages to this
        // one: looked at again once the lock is free.
    } while (!naoTentados(tentados).isEmpty());
    return resultados;
}

} // namespace FilaEmails
