/*
 * Digests texts and files, and enciphers short texts with a pass phrase. Texts become Windows-1252
 * bytes before any hashing or ciphering, and hex digests come out in upper case. EncryptText keys
 * Rc4 with the SHA-1 digest of the pass phrase and Base64-encodes the result. DecryptText decodes
 * the Base64 and runs Rc4 again with the same key.
 */
#include "KxUteisSeguranca.h"

#include "Errors.h"
#include "Paths.h"
#include "Win1252.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

namespace KxUteis {

QString Md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(Win1252::fromUnicode(text), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

QString Md5File(const QString &fileName)
{
    const QString path = Paths::resolve(fileName);
    // A path that is not a regular file, such as a missing file or a directory, gives "". Only a
    // file that exists but cannot be opened or read throws.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw FileError(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(fileName, file.errorString()));
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

QByteArray Sha1Digest(const QString &text)
{
    return QCryptographicHash::hash(Win1252::fromUnicode(text), QCryptographicHash::Sha1);
}

QByteArray Rc4(const QByteArray &key, const QByteArray &data)
{
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    // With an empty key the permutation stays the identity. Skipping the key schedule also avoids
    // the modulo by key.size() being zero.
    if (!key.isEmpty()) {
        unsigned j = 0;
        for (int i = 0; i < 256; ++i) {
            // The key bytes repeat cyclically: a 20-byte SHA-1 key is read at position i % 20 for
            // each of the 256 steps.
            j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
            std::swap(s[i], s[j]);
        }
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    unsigned i = 0;
    unsigned j = 0;
    for (qsizetype n = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        // Each output byte is the data byte XOR the next key-stream byte. Running the function
        // twice with the same key therefore gives back the data.
        out[n] = static_cast<char>(data[n] ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

QString EncryptText(const QString &clearText, const QString &passPhrase)
{
    if (clearText.isEmpty())
        return {};
    return QString::fromLatin1(
        Rc4(Sha1Digest(passPhrase), Win1252::fromUnicode(clearText)).toBase64());
}

QString DecryptText(const QString &cipherText, const QString &passPhrase)
{
    if (cipherText.isEmpty())
        return {};
    const QByteArray bytes = QByteArray::fromBase64(Win1252::fromUnicode(cipherText));
    return Win1252::toUnicode(Rc4(Sha1Digest(passPhrase), bytes));
}

} // namespace KxUteis
