#pragma once

#include <QString>

// Small guards for SQL composed as text: what a user or a file supplies must never
// change the shape of a statement.
namespace SqlTexto {

// 'text' with inner single quotes doubled: a literal whatever the text holds.
QString literal(const QString &valor);

// A table or column name: letters, digits, '_' and '$', optionally "TABLE.COLUMN",
// or a double-quoted name without quotes inside.
bool identificador(const QString &nome);

// A piece of SQL (a condition, an expression, a sub-select) that stays one piece:
// quotes and parentheses are balanced and, outside literals, there is no ';' and
// no comment. It may still be wrong SQL; it cannot end or comment out the statement.
bool fragmentoSeguro(const QString &sql);

// Every acute accent outside string literals becomes a double quote (statements of
// the program use it for the double quote); inside a literal it is the user's text.
QString trocarAcentoAgudo(const QString &sql);

} // namespace SqlTexto
