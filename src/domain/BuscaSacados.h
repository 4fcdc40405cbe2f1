#pragma once

#include <QString>

// The conditions of the customer searches (the register and the picker). Names and
// other texts are compared in the Brazilian collation of the database's character
// set (WIN_PTBR), which ignores case and accents: "jose" finds "JOSÉ", "Conceicao"
// finds "Conceição". A CPF or CNPJ is compared by its digits alone, whatever
// punctuation the clerk typed or an older row still holds.
//
// A search inside a text cannot walk an index; on ten thousand customers the scan
// takes milliseconds (bench/clientes measures it), and the register waits for a
// pause in the typing before it searches.
namespace BuscaSacados {

// The column contains the text.
QString contem(const QString &coluna, const QString &texto);
// The column matches a LIKE pattern ('%' and '_' as typed).
QString semelhante(const QString &coluna, const QString &padrao);

// A document number as typed: digits, optionally with '.', '-', '/' and blanks,
// and at least one digit.
bool ehDocumento(const QString &texto);
QString digitos(const QString &texto);
// The column, without its punctuation, contains these digits.
QString documentoContem(const QString &coluna, const QString &digitos);

// One column of the customer table against a LIKE pattern, as the picker searches
// a chosen column: the id as a number reads, the CPF/CNPJ by its digits when the
// pattern is a document number, any other text through semelhante.
QString campo(const QString &coluna, const QString &padrao);

// A search the database cannot even hold (a character without a byte in its
// character set): nothing matches it.
bool pesquisavel(const QString &texto);
inline const QString NadaEncontrado = QStringLiteral("1=0");

} // namespace BuscaSacados
