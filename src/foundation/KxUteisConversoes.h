#pragma once

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Numbers, money, booleans and dates to and from the texts users type, grids
// show and SQL carries. Stateless; any thread.
namespace KxUteis {

// The lenient readers: they take any text and never raise.
// Digits only, in order; "-" or "(" anywhere makes the result negative; no digits
// is 0; digits that do not fit 32 bits give -1.
int ToInt(const QString &text);
// Digits and the first "," (the decimal separator; later commas are dropped, "."
// and everything else too); sign as ToInt; rounded half to even at 0,0001.
// An amount beyond the range of money saturates at its largest magnitude.
Currency ToCurrency(const QString &text);
// As ToCurrency, without scaling; beyond the range of double it saturates.
double ToFloat(const QString &text);

// The strict readers: they raise ConversionError.
// Digits and sign as ToInt; beyond 64 bits raises.
qint64 ToInt64(const QString &text);
// Digits and every ","; two or more commas, or an amount beyond the range, raise.
Currency ToCurrencyStrict(const QString &text);
// An amount typed or handed over as text in the Brazilian form only: "1.234,56",
// "1234,56", "10,5", "10", an optional "-" and "R$". A point must group thousands
// ("1.050" is 1050): "10.50" or "1.05" are refused rather than read as 1.050,00 or
// 105,00. Raises ConversionError with a message that names `campo`; "" is 0.
Currency ToCurrencyBrazilian(const QString &text, const QString &campo);
// A decimal written with a point, as SQL returns it ("-1234.5678"); "" is 0.
Currency SqlDecimalToCurrency(const QString &text);

bool IsNumericText(const QString &text);   // digits and ( ) , - . only; "" too
bool IsDigitsText(const QString &text);    // not blank, digits only
bool IsDecimalText(const QString &text);   // not blank, digits , . only
// Occurrences of a one-character text (up to the first NUL); 0 for any other length.
int CountChar(const QString &text, const QString &character);

// «1.234.567,89», "0,00", «-1.234,56»: two decimals, "." thousands. The one
// printer of money for people; every reader above takes its output back.
QString CurrencyToText(Currency value);
// «1.234,5000000000»: ten decimals, 18 significant digits.
QString FloatToText(double value);
// «-1234.56»: for XML, the web service and the document library.
QString CurrencyToDecimalText(Currency value);
// A money text for SQL: «1.234,56» -> «1234.56», «(10,00)» -> «-10.00», "" -> "0".
QString ToSqlDecimal(const QString &moneyText);

inline int BoolToInt(bool value) { return value ? 1 : 0; }
inline bool IntToBool(int value) { return value != 0; }
// "1" or "SIM" in any case of its ASCII letters; everything else is false.
bool ToBool(const QString &text);
// "Sim"/"Não" with words, else "1"/"0".
QString BoolToText(bool value, bool words);

// "mm/dd/yyyy", the form SQL text carries dates in; a null date gives "".
QString SqlDate(const QDate &date);
inline QString SqlDate(const QDateTime &moment) { return SqlDate(moment.date()); }
// "02/2012" -> «29/02/12»; "" when the month text is not a month.
QString LastDayOfMonth(const QString &monthText);
// The first day of a month; raises ConversionError for a month or year that makes
// no date.
QDate FirstDayOfMonth(int month, int year);
// The last millisecond of a month; month 0 is January, year 0 is 1800.
QDateTime LastMomentOfMonth(int month, int year);
// 2011 -> "11"; below 100 the number unchanged.
QString TwoDigitYear(int year);
// "Jan".."Dez" or "Janeiro".."Dezembro", exactly; 0 when none.
int MonthNumber(const QString &text);
QString MonthName(int month, bool shortName);
// "dd/mm/yyyy" (year from 1000 to 3999) or "dd/mm/yy"; the day is not checked
// against the month.
bool IsValidDate(const QString &text);
// "15102011" -> «15/10/2011», "150311" -> «15/03/11»; "//" when six or eight
// characters hold no date; "" for other lengths or non-numeric texts.
QString CompactDateToText(const QString &text);
// «03/2011» -> «03/11», «15/03/2011» -> «15/03/11»; anything else unchanged.
QString NormalizeDateText(const QString &text);
// «15/03/11», followed by the time of day when there is one.
QString DateToNormalizedText(const QDateTime &moment);

// The day count of the system's date values: day 0 is 30/12/1899.
int DelphiDayNumber(const QDate &date);
QDate DateFromDelphiDay(int day);

} // namespace KxUteis
