#include "FilaEmails.h"

#include "ClienteSmtp.h"
#include "Clock.h"
#include "Errors.h"
#include "MensagemFila.h"
#include "Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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

QList<Resultado> enviarTodos(const ConfigCompanheiro &config, const Envio &envio)
{
    // the failures of messages taken out of the queue by hand go with them
    for (const QString &falha : QDir(pasta()).entryList({QStringLiteral("*.eml.falha")}, QDir::Files))
        if (!QFile::exists(caminho(falha.chopped(6))))
            QFile::remove(caminho(falha));
    ClienteSmtp cliente(config);
    const Envio enviar = envio ? envio : [&](const MensagemFila &m) { cliente.enviar(m); };
    QList<Resultado> resultados;
    for (const QString &nome : pendentes()) {
        Resultado r{nome, false, QString(), QString()};
        QByteArray mensagem;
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
        resultados << r;
    }
    return resultados;
}

} // namespace FilaEmails
