#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace KxUteis {

// One selected id, as text.
struct TListaId
{
    QString id;
};

// The pieces before, between and after each occurrence of the separator (one or
// more characters); an empty text gives one empty item. The separator must not be empty.
QStringList SplitFields(const QString &texto, const QString &separador);
QStringList SplitText(const QString &texto, const QString &separador);

// Lets any text travel as a value of a name=value list: CR LF becomes "|", ";" ","
// "." quotes "=" "[" "]" "´" ":" "&" become brace tokens. The reverse finds tokens
// in any case; an apostrophe comes back as a double quote and "|" as CR LF.
QString EscapeTokens(const QString &texto);
QString UnescapeTokens(const QString &texto);

// "(COL IN(1,2,...) or COL IN(...))" in chunks of about 1490 characters; empty for
// no ids. An id that is not made of digits only throws KxError: a
// list of keys never carries anything else into the statement.
QString SqlInList(const QList<TListaId> &ids, const QString &coluna);

// A list view's rows as text lines: column 0 is the caption, the other columns the
// sub-items. larguras are the view's column widths; with apenasVisiveis a column
// of width 0 or less (the caption: below 1) is left out.
void SaveListViewToFile(const QAbstractItemModel *lista, const QString &arquivo, QChar separador,
                        bool apenasVisiveis, const QList<int> &larguras = {});
// Replaces the rows with the file's lines; a line with exactly camposVazios empty
// fields is skipped.
QAbstractItemModel *LoadListViewFromFile(QAbstractItemModel *lista, const QString &arquivo,
                                         QChar separador, int camposVazios);
// Exchanges caption, data (Qt::UserRole of column 0) and sub-items of two rows.
void SwapListItems(QAbstractItemModel *lista, int linha1, int linha2);

} // namespace KxUteis
