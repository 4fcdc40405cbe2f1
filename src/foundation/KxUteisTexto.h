#pragma once

#include <QChar>
#include <QString>

// Text helpers: replacing, fixed-width fields of bank and export files, accent
// folding, case that knows the Portuguese letters, CPF/CNPJ presentation and the
// small HTML of the e-mail texts. Texts hold the Windows-1252 repertoire.
namespace KxUteis {

// Every occurrence of search replaced. The search ignores case when there is a
// replacement and is exact when deleting. An empty search changes nothing.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
// Every match of the expression replaced by the replacement taken literally.
// An empty text or expression gives ""; an expression that does not compile
// changes nothing.
QString RegexReplace(const QString &text, const QString &expression, const QString &replacement);
QString PrefixIfNotEmpty(const QString &text, const QString &prefix);
// Double quote, apostrophe, grave and acute accent become the typographic ’.
QString ReplaceQuotes(const QString &text);

// Left-aligned: the first width characters, filled on the right; right-aligned:
// filled on the left, the last width characters. A NUL fill means blank.
QString PadText(const QString &text, int width, bool leftAligned, QChar fill);
// A field of a fixed-width file: trimmed, accents folded to capitals, characters
// outside the plain set blanked, padded like PadText (a fill other than a digit or
// letter is a blank) and upper-cased.
QString FixedField(const QString &text, int width, bool leftAligned, QChar fill);
// Accents folded keeping case, every character outside the plain set blanked; the
// length never changes.
QString RemoveAccents(const QString &text);
QString OnlyDigits(const QString &text);
QString OnlyAlphanumeric(const QString &text);
// One leading blank left for every complete three.
QString ReduceLeadingSpaces(const QString &text);

// ASCII and the Portuguese accented letters (À-Ä, Ç, È-Ë, Ì-Ï, Ñ, Ò-Ö, Ù-Ü).
QString LowerCaseAccents(const QString &text);
QString UpperCaseAccents(const QString &text);
// ASCII and only À Á Â Ã, Ç È É Ê, Ó Ô Õ Ö, Ù Ú Û Ü.
QString LowerCaseLatin(const QString &text);
QString UpperCaseLatin(const QString &text);
// «JOSÉ DA SILVA» -> «José da Silva»: words of one or two letters stay small.
QString CapitalizeWords(const QString &text);

// Eleven digits as a CPF «NNN.NNN.NNN-NN», fourteen as a CNPJ «NN.NNN.NNN/NNNN-NN»;
// anything else unchanged.
QString FormatCpfCnpj(const QString &text);
// "1.2" -> «001.002.000»: the first runs (three unless told) of up to three digits,
// "000" for each missing one; "" without digits.
QString HierarchyOrderKey(const QString &code, int levels = 3);
// Each line wrapped at width after a blank, tab, "-" or "." (never inside quotes),
// breakText inserted at each break; every line then ends with CR LF.
QString WrapLines(const QString &text, int width, const QString &breakText);
// CR LF to "<br>".
QString LineBreaksToHtml(const QString &text);
// Web and e-mail addresses to links; "www." only after a blank or "<br>".
QString LinkifyHtml(const QString &text);

} // namespace KxUteis
