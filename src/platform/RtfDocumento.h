#pragma once

#include <QByteArray>

class QTextDocument;

// The letter models' RTF as a rich-text document for editing, and back. Reads
// the formatting the editor offers (bold, italic, underline, font, size and
// paragraph alignment) with the characters of the code page or \uN; pictures,
// tables and other destinations are skipped. Writes plain RTF 1 in code page
// 1252 that the RTF engine and the document library read.
namespace RtfDocumento {

void carregar(const QByteArray &rtf, QTextDocument &documento);
QByteArray salvar(const QTextDocument &documento);

} // namespace RtfDocumento
