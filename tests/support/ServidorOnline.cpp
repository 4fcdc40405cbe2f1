#include "ServidorOnline.h"

#include <QTcpSocket>
#include <QUrl>
#include <zlib.h>

namespace {

// The parts of a multipart/form-data body.
void lerFormulario(ServidorOnline::Pedido &p)
{
    const QString tipo = p.cabecalhos.value(QStringLiteral("content-type"));
    const qsizetype i = tipo.indexOf(QLatin1String("boundary="));
    if (i < 0)
        return;
    QByteArray limite = tipo.mid(i + 9).toLatin1();
    if (limite.startsWith('"'))
        limite = limite.mid(1, limite.size() - 2);
    const QByteArray marca = "--" + limite;
    qsizetype pos = p.corpo.indexOf(marca);
    while (pos >= 0) {
        const qsizetype inicio = pos + marca.size();
        if (p.corpo.mid(inicio, 2) == "--")
            break;
        const qsizetype fim = p.corpo.indexOf(marca, inicio);
        if (fim < 0)
            break;
        QByteArray parte = p.corpo.mid(inicio + 2, fim - inicio - 4); // CRLF after the mark, CRLF before the next
        const qsizetype corte = parte.indexOf("\r\n\r\n");
        const QByteArray cabecalho = parte.left(corte);
        const QByteArray conteudo = parte.mid(corte + 4);
        QString nome, arquivo;
        for (const QByteArray &linha : cabecalho.split('\n')) {
            const QString l = QString::fromLatin1(linha).trimmed();
            if (!l.startsWith(QLatin1String("Content-Disposition"), Qt::CaseInsensitive))
                continue;
            const auto atributo = [&](const QString &chave) {
                const qsizetype a = l.indexOf(chave + QLatin1String("=\""));
                if (a < 0)
                    return QString();
                const qsizetype b = a + chave.size() + 2;
                return l.mid(b, l.indexOf(QLatin1Char('"'), b) - b);
            };
            nome = atributo(QStringLiteral(" name"));
            arquivo = atributo(QStringLiteral("filename"));
        }
        if (!arquivo.isEmpty() || nome == QLatin1String("userfile")) {
            p.arquivo = conteudo;
            p.nomeArquivo = arquivo;
        } else {
            p.campos.insert(nome, QString::fromLatin1(conteudo));
        }
        pos = fim;
    }
}

} // namespace

ServidorOnline::ServidorOnline()
{
    m_servidor.listen(QHostAddress::LocalHost, 0);
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ler(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ServidorOnline::~ServidorOnline()
{
    // the sockets go first, while what their handlers touch still exists
    for (QTcpSocket *socket : m_servidor.findChildren<QTcpSocket *>()) {
        socket->disconnect(this);
        socket->disconnect(socket);
        delete socket;
    }
}

QString ServidorOnline::endereco() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort());
}

QString ServidorOnline::enderecoSemServidor()
{
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = livre.serverPort();
    livre.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(porta);
}

QStringList ServidorOnline::caminhos() const
{
    QStringList lista;
    for (const Pedido &p : m_pedidos)
        lista << p.caminho;
    return lista;
}

void ServidorOnline::ler(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype fimCabecalho = buffer.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return;
    Pedido p;
    const QList<QByteArray> linhas = buffer.left(fimCabecalho).split('\n');
    const QList<QByteArray> primeira = linhas.first().trimmed().split(' ');
    p.metodo = QString::fromLatin1(primeira.value(0));
    p.caminho = QString::fromLatin1(primeira.value(1));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dois = linhas.at(i).indexOf(':');
        if (dois > 0)
            p.cabecalhos.insert(QString::fromLatin1(linhas.at(i).left(dois)).trimmed().toLower(),
                                QString::fromLatin1(linhas.at(i).mid(dois + 1)).trimmed());
    }
    const qsizetype tamanho = p.cabecalhos.value(QStringLiteral("content-length")).toLongLong();
    if (buffer.size() < fimCabecalho + 4 + tamanho)
        return;
    p.corpo = buffer.mid(fimCabecalho + 4, tamanho);
    buffer.remove(0, fimCabecalho + 4 + tamanho);
    lerFormulario(p);
    m_pedidos << p;
    if (aoReceber)
        aoReceber(p);

    const QString caminho = QUrl(p.caminho).path();
    const auto achada = m_respostas.constFind(caminho);
    const Resposta r = achada != m_respostas.constEnd() ? *achada : Resposta{404, "nada"};
    if (r.modo == Modo::Segurada)
        return;
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Erro")
                       + "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                       + QByteArray::number(r.corpo.size()) + "\r\n\r\n";
    saida += r.modo == Modo::Cortada ? r.corpo.left(r.corpo.size() / 2) : r.corpo;
    socket->write(saida);
    socket->flush();
    socket->disconnectFromHost();
}

QByteArray ServidorOnline::descompactar(const QByteArray &gz)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray saida;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.constData()));
    z.avail_in = uInt(gz.size());
    char bloco[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? saida : QByteArray();
}
