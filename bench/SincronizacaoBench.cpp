// Web synchronisation of 1,000 web customers (each with its recurring charge) and
// 5,000 web charges from a stand-in of the online slip service on 127.0.0.1, run
// twice: the second run must import nothing.
//
//   QT_QPA_PLATFORM=offscreen sync [customers] [charges]
#include "BancoBench.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "PrincipalUteis.h"
#include "SincronizacaoOnline.h"
#include "customDados.h"
#include "dadosSeguranca.h"
#include "Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

namespace {

// Builds one line of the service's answer: each field in double quotes followed by a semicolon,
// the last one too, then CR LF. So {a, b} gives "a";"b"; and CR LF.
QByteArray linha(const QStringList &campos)
{
    QByteArray l;
    for (const QString &c : campos)
        l += '"' + c.toLatin1() + "\";";
    return l + "\r\n";
}

// Answers every request whole by its path; one request per connection.
class Servidor : public QObject
{
public:
    // Maps a URL path to the body sent back for it; a path not in the map gets status 200 with an
    // empty body.
    QHash<QString, QByteArray> respostas;
    Servidor()
    {
        // Port 0 lets the system choose a free port, which endereco() reads back.
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                // Each accepted socket gets its own heap buffer, since one request may arrive over
                // several readyRead signals.
                auto *buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                    *buffer += s->readAll();
                    // Waits until the blank line ending the headers has arrived.
                    const qsizetype fim = buffer->indexOf("\r\n\r\n");
                    if (fim < 0)
                        return;
                    const QByteArray cab = buffer->left(fim).toLower();
                    const qsizetype i = cab.indexOf("content-length:");
                    // The headers are lowercased, so Content-Length is matched in any case;
                    // without it the body counts as zero bytes, and the handler returns until all
                    // of the body is buffered.
                    const qsizetype tamanho = i < 0 ? 0 : cab.mid(i + 15, cab.indexOf('\r', i) - i - 15).trimmed().toLongLong();
                    if (buffer->size() < fim + 4 + tamanho)
                        return;
                    // The path is the second space-separated word of the request line: "POST
                    // /boletoonline/sincro_visa.php?a=1 HTTP/1.1" gives
                    // /boletoonline/sincro_visa.php, since QUrl::path drops the query.
                    const QString caminho = QUrl(QString::fromLatin1(buffer->split(' ').value(1))).path();
                    const QByteArray corpo = respostas.value(caminho);
                    s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(corpo.size())
                             + "\r\n\r\n" + corpo);
                    // The reply says Connection: close and the server disconnects, so the client
                    // reads to the end and the disconnected handler then frees the buffer and the
                    // socket.
                    s->disconnectFromHost();
                    buffer->clear();
                });
                // The buffer is freed only here. The socket is the context object, so this handler
                // lives as long as the socket does.
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }

private:
    QTcpServer m_servidor;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // An argument that is zero, negative or not a number falls back to the default.
    const int clientes = args.value(1).toInt() > 0 ? args.value(1).toInt() : 1000;
    const int cobrancas = args.value(2).toInt() > 0 ? args.value(2).toInt() : 5000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir pasta;
    Paths::setProgramDir(pasta.path());
    const QString caminho = pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    if (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_MD5_EMP, FL_DESATIVAR_EMP) "
                             "VALUES (1, 'Empresa', 'EMP-MD5', 0)"));
    d.ExecSql(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
                             "ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, ST_MD5_CB, FL_GERARONLINE_CB) "
                             "VALUES (1, '001', '0123-4', '12345-6', '777-1', '18', '1234567', 'CB-MD5', 1)"));
    d.ExecSql(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (7, 'Plano')"));
    // Reads back the id the new bank account was given, which goes in the last field of each
    // customer line.
    const QString conta = [] {
        TcustomDados c;
        c.OpenSql(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO"));
        return c.AsStringAt(0);
    }();

    Servidor servidor;
    QByteArray linhasClientes, linhasCobrancas;
    // Customer i gets web code W<i>; charge i points at customer W<i mod clientes>, so 1000
    // customers and 5000 charges give five charges to each customer, numbered 100000 + i.
    for (int i = 0; i < clientes; ++i)
        linhasClientes += linha({QStringLiteral("W%1").arg(i), QStringLiteral("Cliente %1").arg(i), QString(), "", "",
                                 "Rua", "", "Curitiba", "PR", "80000-000", "", "10", "7", "49.90", "", "", "", "",
                                 conta});
    for (int i = 0; i < cobrancas; ++i)
        linhasCobrancas += linha({QStringLiteral("N%1").arg(i), QString(), "", "", "", "12.50", "2", "1",
                                  "10/04/2024", "CB-MD5", QStringLiteral("W%1").arg(i % clientes), "7",
                                  QString::number(100000 + i)});
    servidor.respostas.insert(QStringLiteral("/boletoonline/sincro_clientesb.php"), linhasClientes);
    servidor.respostas.insert(QStringLiteral("/boletoonline/sincro_boletosd.php"), linhasCobrancas);
    // The third path answers with an empty body.
    servidor.respostas.insert(QStringLiteral("/boletoonline/sincro_visa.php"), QByteArray());
    // Writes the local server's address into the global INI as the online service's address, so
    // the synchronisation talks to it.
    Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), false, servidor.endereco());

    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));
    usuario.setRight(10, true);
    bool certo = true;
    for (int rodada = 1; rodada <= 2; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
        const double segundos = relogio.elapsed() / 1000.0;
        std::printf("run %d: %d customers, %d recurring charges, %d charges imported in %.2f s%s\n", rodada,
                    r.clientes, r.mensalidades, r.cobrancas, segundos,
                    rodada == 1 && segundos >= 10 ? "  (target: under 10 s)" : "");
        // The first run must import exactly every customer and charge in under 10 s, and the
        // second run must import nothing. Recurring charges are printed on the first run but not
        // checked there.
        if (rodada == 1)
            certo = certo && r.clientes == clientes && r.cobrancas == cobrancas && segundos < 10;
        else
            certo = certo && r.clientes == 0 && r.cobrancas == 0 && r.mensalidades == 0;
    }
    ConexaoDados::compartilhada().fechar();
    std::printf(certo ? "ok\n" : "FAILED\n");
    return certo ? 0 : 1;
}
