#pragma once

#include "Errors.h"
#include "TextoImportado.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>

// The lines of a file read block by block, so a large return is never whole in
// memory: each line is handed on as its own bytes. CR LF, LF or CR alone end a line;
// a last line break opens no line.
class LinhasDoArquivo
{
public:
    explicit LinhasDoArquivo(const QString &nomeArquivo) : m_arquivo(nomeArquivo)
    {
        if (!m_arquivo.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Não foi possível abrir o arquivo ") + nomeArquivo);
    }

    qint64 tamanho() const { return m_arquivo.size(); }

    // The next line, in the code page the layouts count positions in: a file of
    // valid UTF-8 (a leading byte-order mark dropped) is brought back to it, any
    // other is taken as Windows-1252 as it stands.
    bool proxima(QByteArray &linha)
    {
        if (!lerBytes(linha))
            return false;
        const bool primeira = m_lidas++ == 0;
        if (std::any_of(linha.cbegin(), linha.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            if (!m_decidido) {
                m_utf8 = validoUtf8();
                m_decidido = true;
            }
            if (m_utf8) {
                QByteArrayView bytes(linha);
                if (primeira && bytes.startsWith("\xEF\xBB\xBF"))
                    bytes = bytes.sliced(3);
                linha = TextoImportado::win1252PorCaractere(QString::fromUtf8(bytes));
            }
        }
        return true;
    }

private:
    // Whether the whole file is valid UTF-8; read apart, only for a file with bytes
    // beyond ASCII (for any other the two readings are the same). A file that
    // cannot be read again is taken as it stands.
    bool validoUtf8() const
    {
        try {
            return TextoImportado::arquivoUtf8(m_arquivo.fileName());
        } catch (const FileError &) {
            return false;
        }
    }

    bool lerBytes(QByteArray &linha)
    {
        for (;;) {
            if (m_pularLF && m_pos < m_bloco.size()) {
                if (m_bloco[m_pos] == '\n')
                    ++m_pos;
                m_pularLF = false;
            }
            const char *inicio = m_bloco.constData() + m_pos;
            const qsizetype resta = m_bloco.size() - m_pos;
            const char *lf = static_cast<const char *>(std::memchr(inicio, '\n', size_t(resta)));
            const qsizetype ate = lf ? lf - inicio : resta;
            const char *cr = static_cast<const char *>(std::memchr(inicio, '\r', size_t(ate)));
            if (cr || lf) {
                const qsizetype fim = cr ? cr - inicio : ate;
                // Into the caller's buffer: a line of the same size reuses its bytes.
                linha.resize(fim);
                std::memcpy(linha.data(), inicio, size_t(fim));
                m_pos += fim + 1;
                if (cr) {
                    if (m_pos < m_bloco.size()) {
                        if (m_bloco[m_pos] == '\n')
                            ++m_pos;
                    } else {
                        m_pularLF = true; // the LF may open the next block
                    }
                }
                return true;
            }
            // The rest of the block to its start, and the next bytes after it, in the
            // same buffer: no new memory per block.
            if (m_pos > 0 && resta > 0)
                std::memmove(m_bloco.data(), m_bloco.constData() + m_pos, size_t(resta));
            const qsizetype capacidade = qMax<qsizetype>(256 * 1024, 2 * resta);
            m_bloco.resize(capacidade);
            const qint64 lidos = m_arquivo.read(m_bloco.data() + resta, capacidade - resta);
            m_bloco.resize(resta + qMax<qint64>(lidos, 0));
            m_pos = 0;
            if (lidos <= 0) {
                if (resta == 0)
                    return false;
                linha = QByteArray(m_bloco.constData(), resta);
                m_pos = m_bloco.size();
                return true;
            }
        }
    }

    QFile m_arquivo;
    QByteArray m_bloco;
    qsizetype m_pos = 0;
    bool m_pularLF = false;
    qsizetype m_lidas = 0;
    bool m_decidido = false;
    bool m_utf8 = false;
};
