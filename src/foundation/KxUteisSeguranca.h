#pragma once

#include <QByteArray>
#include <QString>

// Digests of texts and files, and the cipher of the secret values the system keeps
// in its database and settings (company keys and passwords, protected settings).
// Texts are digested and enciphered as their Windows-1252 bytes.
namespace KxUteis {

// The MD5 of the text as 32 upper-case hexadecimal digits.
QString Md5Hex(const QString &text);
// The MD5 of a file's content; "" when the file does not exist. Raises FileError
// when it exists but cannot be read.
QString Md5File(const QString &fileName);
// The 20-byte SHA-1 digest of the text.
QByteArray Sha1Digest(const QString &text);

// The RC4 stream cipher: data XOR the key stream of key. Its own inverse.
QByteArray Rc4(const QByteArray &key, const QByteArray &data);

// RC4 keyed by the SHA-1 of the pass phrase, no salt, no IV, as Base64 text.
// The same value always gives the same text; an empty value is stored empty.
QString EncryptText(const QString &clearText, const QString &passPhrase);
// The reverse. A wrong pass phrase or text that is not Base64 gives an unreadable
// text, without error.
QString DecryptText(const QString &cipherText, const QString &passPhrase);

} // namespace KxUteis
