#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// Binary data kept in text columns and files (the RTF documents of the letter
// models, PNG logos) as hexadecimal text: upper-case digit pairs in lines of 32
// bytes, each line preceded by CR LF and four blanks when there are 32 bytes or
// more, the whole closed by "}". And the helpers on RTF documents kept that way.
namespace KxUteis {

// Writes the hex text of quantidade bytes read from the source's position.
void StreamToHex(QIODevice &origem, QIODevice &destino, qint64 quantidade);
// Decodes from the beginning: blanks and line breaks skipped before each line,
// digits of either case; stops at "}", at the end, or at the first character that
// does not start a pair of digits. Never raises.
void HexToStream(const QString &hex, QIODevice &destino);
QString BytesToHex(const QByteArray &dados);
QByteArray HexToBytes(const QString &hex);

// The plain text of the document: one line per paragraph, each closed by CR LF.
QString HexRtfToText(const QString &hex);
// Every "%name%" of the document (any case) replaced by its value from the
// name=value lines, in the formatting around it; the new document as hex text.
QString MergeHexRtf(const QString &hex, const QStringList &variaveis);
// The engine step of MergeHexRtf: placeholder=value lines, in order. No
// document in gives no document out.
std::optional<QByteArray> ReplaceInRichText(const std::optional<QByteArray> &rtf,
                                            const QStringList &substituicoes);
// Every occurrence of the text (any case) set in Courier New (font 29999, added to
// the font table), the font in force before it restored after it.
QString HexRtfCourierFont(const QString &hex, const QString &texto);

} // namespace KxUteis
