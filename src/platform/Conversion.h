#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The strict readers of numbers and dates: a text that is not exactly one raises
// ConversionError (Errors.h). The lenient readers users type into live in KxUteis.
namespace Conversion {

// Blanks before, an optional sign and decimal digits, nothing after.
int toInt(const QString &text);
qint64 toInt64(const QString &text);
// Blanks around, an optional sign, digits with ',' as the decimal separator and an
// optional exponent ("1,5", "-2", "1,5E3").
double toFloat(const QString &text);

// The short date format "dd/mm/yyyy": a year of one or two digits falls within
// fifty years of today, "dd/mm" alone is in the current year. The day must exist.
std::optional<QDate> readDate(const QString &text);
QDate toDate(const QString &text);

} // namespace Conversion
