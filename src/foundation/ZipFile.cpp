/*
 * Writes a gzip copy of one file by hand-assembling the container around a raw deflate stream.
 * First comes a header carrying the file's name, then the deflated blocks, then a footer with the
 * CRC-32 and the length. CompressFile reads 16 KiB blocks, updates the CRC and the main window's
 * progress bar, and passes each block to Compressor. It then finishes the stream, appends the
 * footer and commits the QSaveFile. Every failure path discards the partial output and reports
 * through falhar.
 */
#include "ZipFile.h"

#include "Dialogs.h"
#include "PrincipalUteis.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

namespace ZipFile {

namespace {

// Serves both as the read size of each block and as the size of the deflate output buffer on the
// stack.
constexpr qint64 tamanhoBloco = 16384;
// The longest target path, without its ".gz", that the upload's file handling takes.
constexpr qsizetype caminhoMaximo = 240;

// Brings the progress back to 0 on every way out.
struct ProgressoZerado
{
    // Runs on every return after the guard is declared, the error returns included.
    ~ProgressoZerado()
    {
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
    }
};

class Compressor
{
public:
    Compressor()
    {
        // Negative window bits make zlib produce raw deflate with no zlib header or trailer,
        // because the gzip header and footer are written separately. The level is 6 and the memory
        // level 8.
        m_pronto = deflateInit2(&m_z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressor() { deflateEnd(&m_z); }
    bool pronto() const { return m_pronto; }

    // Deflates the block (or finishes the stream) and writes what comes out.
    bool comprimir(const QByteArray &bloco, int flush, QIODevice &destino)
    {
        // zlib declares next_in non-const; the cast only satisfies that type, since deflate reads
        // its input.
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bloco.constData()));
        m_z.avail_in = uInt(bloco.size());
        char saida[tamanhoBloco];
        int rc;
        do {
            m_z.next_out = reinterpret_cast<Bytef *>(saida);
            m_z.avail_out = sizeof saida;
            rc = deflate(&m_z, flush);
            if (rc == Z_STREAM_ERROR)
                return false;
            const qint64 produzido = qint64(sizeof saida) - m_z.avail_out;
            if (destino.write(saida, produzido) != produzido)
                return false;
        } while (m_z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        // Answers true only if deflate took the whole block.
        return m_z.avail_in == 0;
    }

private:
    z_stream m_z{};
    bool m_pronto = false;
};

QByteArray cabecalho(const QString &fileName)
{
    // ID1 ID2, deflate, FNAME, no time, no extra flags, OS 0; then the name and a 0
    QByteArray bytes("\x1f\x8b\x08\x08\0\0\0\0\0\0", 10);
    // Stores only the name without its folder, encoded as Windows-1252.
    bytes += Win1252::fromUnicode(QFileInfo(fileName).fileName());
    bytes += '\0';
    return bytes;
}

QByteArray rodape(quint32 crc, quint32 tamanho)
{
    QByteArray bytes(8, '\0');
    // The footer holds the CRC, then the length, both little-endian. The caller passes the length
    // cut to 32 bits, which is the size modulo 2^32.
    qToLittleEndian(crc, bytes.data());
    qToLittleEndian(tamanho, bytes.data() + 4);
    return bytes;
}

bool falhar(QString *erro, const QString &mensagem)
{
    if (erro)
        *erro = mensagem;
    return false;
}

} // namespace

QString nomeCompactado(const QString &fileName)
{
    // Only the last dot of the file's own name starts the extension.
    const qsizetype barra = qMax(fileName.lastIndexOf(QLatin1Char('/')),
                                 fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype ponto = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name is ignored: "C:\dados.v2\remessa" has its dot before the last
    // separator, so it becomes "C:\dados.v2\remessa.gz".
    const QString base = ponto > barra ? fileName.left(ponto) : fileName;
    return base + QStringLiteral(".gz");
}

bool CompressFile(const QString &fileName, QString *erro)
{
    QFile origem(fileName);
    if (!origem.exists())
        return falhar(erro, QStringLiteral("Arquivo não encontrado: %1").arg(fileName));
    if (!origem.open(QIODevice::ReadOnly))
        return falhar(erro, QStringLiteral("Não foi possível ler o arquivo %1.").arg(fileName));

    const QString nomeDestino = nomeCompactado(fileName);
    if (QFileInfo(nomeDestino).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath()) {
        // "x.gz" would be compressed over itself and lost
        return falhar(erro, QStringLiteral("O arquivo %1 não pode ser compactado sobre ele mesmo.")
                                .arg(fileName));
    }

    // There are no short path forms here to fall back on.
    if (QFileInfo(nomeDestino).absoluteFilePath().size() - 3 > caminhoMaximo) {
        // The check removes the 3 characters of ".gz" before comparing. A target path of 244
        // characters leaves 241, which is over 240 and refused.
        const QString mensagem = QStringLiteral("Unable to GZip this file: path name is too long");
        // The user sees a dialog, and erro receives the same text.
        Dialogs::instance().message(QCoreApplication::applicationName(), mensagem,
                                    Dialogs::Icon::None, Dialogs::Ok, Dialogs::Ok);
        return falhar(erro, mensagem);
    }

    // Written aside and put in place only when whole.
    QSaveFile destino(nomeDestino);
    // cancelWriting discards the temporary file, so an older ".gz" stays as it was.
    const auto desistir = [&](const QString &mensagem) {
        destino.cancelWriting();
        return falhar(erro, mensagem);
    };
    const QString falhaGravacao =
        QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nomeDestino);
    if (!destino.open(QIODevice::WriteOnly))
        return desistir(falhaGravacao);

    Compressor compressor;
    if (!compressor.pronto())
        return desistir(falhaGravacao);

    const QByteArray inicio = cabecalho(fileName);
    if (destino.write(inicio) != inicio.size())
        return desistir(falhaGravacao);

    // The guard is declared only after the header is written, so failures before this point never
    // touch the bar.
    const ProgressoZerado zerarAoSair;
    Principal::progresso().definirTotal(origem.size());
    Principal::atualizarProgresso(0);

    // crc32 with a null buffer returns the starting CRC value.
    quint32 crc = quint32(crc32(0L, Z_NULL, 0));
    qint64 lidos = 0;
    QByteArray bloco;
    for (;;) {
        bloco = origem.read(tamanhoBloco);
        if (bloco.isEmpty()) {
            // An empty read means either the end of the file or a read error; atEnd tells the two
            // apart.
            if (!origem.atEnd())
                return desistir(QStringLiteral("Erro ao ler o arquivo %1.").arg(fileName));
            break;
        }
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef *>(bloco.constData()),
                            uInt(bloco.size())));
        if (!compressor.comprimir(bloco, Z_NO_FLUSH, destino))
            return desistir(falhaGravacao);
        lidos += bloco.size();
        Principal::atualizarProgresso(lidos);
        Principal::desenharProgresso();
    }

    // Finishing with no input flushes whatever deflate still holds and writes the end of the
    // stream.
    if (!compressor.comprimir(QByteArray(), Z_FINISH, destino))
        return desistir(falhaGravacao);
    const QByteArray fim = rodape(crc, quint32(lidos));
    // commit puts the finished file in place of the target. A short footer write or a failed
    // commit discards it instead.
    if (destino.write(fim) != fim.size() || !destino.commit())
        return desistir(falhaGravacao);
    return true;
}

} // namespace ZipFile
