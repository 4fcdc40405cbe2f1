#pragma once

// A stand-in of the online slip service on 127.0.0.1 and a free port, in the test's
// own thread: it answers the paths it was given with recorded replies and keeps
// every request it received. Requests are read while the program's transfer turns
// the event loop, so nothing waits on real time.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

class ServidorOnline : public QObject
{
public:
    enum class Modo {
        Normal,
        Cortada,   // announces the whole body, sends half and closes
        Segurada,  // sends nothing; the test ends the transfer
    };
    struct Resposta
    {
        int status = 200;
        QByteArray corpo;
        Modo modo = Modo::Normal;
    };
    struct Pedido
    {
        QString metodo;
        QString caminho; // with its query
        QHash<QString, QString> cabecalhos; // lower-case names
        QByteArray corpo;
        // The multipart form: plain fields and the file of "userfile".
        QHash<QString, QString> campos;
        QByteArray arquivo;
        QString nomeArquivo;
    };

    ServidorOnline();
    ~ServidorOnline() override;

    // "http://127.0.0.1:<port>"
    QString endereco() const;
    // The path without query decides; an unknown path answers 404.
    void responder(const QString &caminho, Resposta resposta) { m_respostas.insert(caminho, std::move(resposta)); }
    void responder(const QString &caminho, const QByteArray &corpo) { responder(caminho, Resposta{200, corpo}); }
    // Runs when a request has arrived whole, before it is answered.
    std::function<void(const Pedido &)> aoReceber;

    const QList<Pedido> &pedidos() const { return m_pedidos; }
    QStringList caminhos() const;

    // An address where nothing listens.
    static QString enderecoSemServidor();
    // gunzip of a whole .gz stream; empty on error.
    static QByteArray descompactar(const QByteArray &gz);

private:
    void ler(QTcpSocket *socket);

    QTcpServer m_servidor;
    QHash<QString, Resposta> m_respostas;
    QList<Pedido> m_pedidos;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
