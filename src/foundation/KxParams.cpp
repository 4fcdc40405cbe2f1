/*
 * Holds the declared parameters of one operation and their values. The constructor parses the
 * declaration text into items, or copies them from a process-wide cache keyed by that text.
 * Callers then fill values by name with SetParamAt or BindControlAt, and CheckParams or
 * MissingFieldsText reports the required items still empty. Name lookups compare names folded by
 * LowerCaseAccents, so ASCII case is ignored. Single-valued items keep index 0, prefixed items
 * keep row indexes, and MaxValueCount gives the rows of a prefix group.
 */
#include "KxParams.h"

#include "BoundControl.h"
#include "KxUteis.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>


void TKxParamItem::setValue(int index, const QString &value)
{
    // Values are kept sparse in a map: storing an empty text erases that index, so storedCount
    // counts only non-empty values and value() gives an empty text again for it.
    if (value.isEmpty())
        m_values.remove(index);
    else
        m_values.insert(index, value);
}

bool TKxParamItem::IsMissing(int index) const
{
    // Only a required item can be missing; an optional item with no value is never missing.
    return required && value(index).isEmpty();
}

int TKxParamItem::FilledCount() const
{
    int filled = 0;
    // Walks indexes 1 to storedCount; for an optional item no index is missing, so the result
    // equals storedCount.
    for (int i = 1; i <= storedCount(); ++i)
        if (!IsMissing(i))
            ++filled;
    return filled;
}

namespace {

// Operations declare their parameters in a constant text and make a set per call
// (per charge of a batch): each text is read once.
struct DeclaracaoLida
{
    std::vector<TKxParamItem> itens;
    QStringList prefixos;
};
// Guards g_declaracoes for every constructor, which reads the cache and may fill it.
std::mutex g_declaracoesTrava;
QHash<QString, DeclaracaoLida> g_declaracoes;
// When the cache holds this many texts it is emptied whole rather than trimmed, which keeps it
// bounded at the cost of parsing the texts again.
constexpr qsizetype MaximoDeDeclaracoes = 2000;

} // namespace

TKxParams::TKxParams(TKxBDados *owner, const QString &declaration, TDadosSeguranca *user)
    : m_owner(owner), m_user(user)
{
    {
        std::lock_guard trava(g_declaracoesTrava);
        // A hit copies the parsed items; they carry no values, because only freshly parsed items
        // are ever inserted.
        const auto lida = g_declaracoes.constFind(declaration);
        if (lida != g_declaracoes.constEnd()) {
            m_items = lida->itens;
            m_tablePrefixes = lida->prefixos;
            return;
        }
    }
    // Groups: 1 table prefix with its point (the last one when repeated), 2 the
    // field, 3 the required mark, 5 everything between the parentheses, so that
    // (18,2) reads as 182.
    static const QRegularExpression piecePattern(
        QStringLiteral(R"((.*?\.)*(.*?)(\*)*(\(((?:.*?[0-9]{1,})*)\))*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QStringList pieces = KxUteis::SplitText(declaration, QStringLiteral(";"));
    for (const QString &piece : pieces) {
        // For «ITENS.st_qtd*(10)» the groups give the prefix «ITENS.», the field «st_qtd», the
        // mark «*» and «10» inside the parentheses; a piece with a blank field is skipped.
        const QRegularExpressionMatch m = piecePattern.match(piece);
        if (!m.hasMatch() || m.captured(2).trimmed().isEmpty())
            continue;
        TKxParamItem item;
        const QString prefixWithPoint = m.captured(1);
        // The name keeps the prefix and its point, so that item is looked up as «ITENS.st_qtd»
        // while tablePrefix is «ITENS».
        item.name = prefixWithPoint + m.captured(2);
        item.required = m.captured(3).trimmed() == QLatin1String("*");
        item.tablePrefix = QString(prefixWithPoint).remove(QLatin1Char('.'));
        item.maxLength = KxUteis::ToInt(m.captured(5));
        item.columnType = ColumnType(item.name);
        // Only a prefixed item takes row values; each new prefix is listed once, in order of first
        // appearance.
        if (!prefixWithPoint.trimmed().isEmpty()) {
            item.multiValued = true;
            if (!m_tablePrefixes.contains(item.tablePrefix))
                m_tablePrefixes << item.tablePrefix;
        }
        m_items.push_back(item);
    }
    // The lock was released while parsing, so two threads can parse the same text; the later
    // insert replaces an equal entry.
    std::lock_guard trava(g_declaracoesTrava);
    if (g_declaracoes.size() >= MaximoDeDeclaracoes)
        g_declaracoes.clear();
    g_declaracoes.insert(declaration, {m_items, m_tablePrefixes});
}

namespace {

// Equal to the folded name once folded as LowerCaseAccents folds. Names are plain
// ASCII in practice: those are compared in place, without a folded copy per name
// and lookup (operations look their parameters up once per charge of a batch).
bool igualDobrado(const QString &nome, const QString &dobrado)
{
    if (nome.size() != dobrado.size())
        return false;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        char16_t c = nome.at(i).unicode();
        // At the first non-ASCII character the whole name is folded and compared instead.
        if (c >= 0x80)
            return KxUteis::LowerCaseAccents(nome) == dobrado;
        // ASCII upper case becomes lower case by adding 0x20: 'S' (0x53) becomes 's' (0x73).
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 0x20);
        if (c != dobrado.at(i).unicode())
            return false;
    }
    return true;
}

} // namespace

int TKxParams::IndexOfParam(const QString &name) const
{
    // The wanted name is folded once, then compared with each item in order; the first match wins,
    // and -1 means undeclared.
    const QString wanted = KxUteis::LowerCaseAccents(name);
    for (int i = 0; i < Count(); ++i)
        if (igualDobrado(m_items[i].name, wanted))
            return i;
    return -1;
}

QString TKxParams::GetParamAt(const QString &name, int index) const
{
    const int i = IndexOfParam(name);
    // An undeclared name throws; a declared one with no value at that index gives an empty text.
    if (i < 0)
        throw EKxParams(QStringLiteral("Parametro %1 não declarado na função XXXXXGP().").arg(name));
    return m_items[i].value(index);
}

void TKxParams::SetParamAt(const QString &name, int index, const QString &value)
{
    const int i = IndexOfParam(name);
    if (i < 0)
        throw EKxParams(QStringLiteral("Parametro %1 não existe.").arg(name));
    m_items[i].setValue(index, value);
}

void TKxParams::ClearValues()
{
    for (TKxParamItem &item : m_items)
        item.clearValues();
}

int TKxParams::MaxValueCount(const QString &tablePrefix) const
{
    int rows = 0;
    for (const TKxParamItem &item : m_items)
        if (item.tablePrefix == tablePrefix)
            rows = std::max(rows, item.storedCount());
    return rows;
}

QString TKxParams::ColumnType(const QString &name)
{
    // Decided by the first three letters, ignoring case: «DT_Inicio» gives «date»; any other start
    // gives an empty type.
    const QString kind = name.trimmed().left(3).toLower();
    if (kind == QLatin1String("st_") || kind == QLatin1String("tx_"))
        return QStringLiteral("varchar");
    if (kind == QLatin1String("fl_") || kind == QLatin1String("id_"))
        return QStringLiteral("integer");
    if (kind == QLatin1String("dt_"))
        return QStringLiteral("date");
    if (kind == QLatin1String("mn_"))
        return QStringLiteral("currency");
    return QString();
}

bool TKxParams::ValidValue(const QString &value, const QString &columnType)
{
    // Blank values pass, leaving emptiness to the required check; only dates are checked further.
    if (value.trimmed().isEmpty())
        return true;
    if (columnType == QLatin1String("date"))
        return KxUteis::IsValidDate(value);
    return true;
}

void TKxParams::storeBound(const TKxParamItem &item, int index, const QString &value)
{
    // A multi-valued item stores at the row index given; any other item stores at index 0,
    // whatever index was given.
    if (item.multiValued)
        SetParamAt(item.name, index, value);
    else
        SetParam(item.name, value);
}

void TKxParams::BindControlAt(const QString &name, int index, QObject *control)
{
    BoundControl bound(control);
    // Controls of any other kind are ignored without error.
    if (bound.kind() == BoundControl::Kind::Other)
        return;

    // The highlight is cleared first, so a control corrected since the last call loses it.
    bound.paint(false);
    const int i = IndexOfParam(name);
    const TKxParamItem *item = i < 0 ? nullptr : &m_items[i];
    const QString text = bound.text();
    // A combo box counts as empty when nothing is selected, whatever its text.
    const bool empty = bound.kind() == BoundControl::Kind::ComboBox ? !bound.hasSelection()
                                                                    : text.trimmed().isEmpty();
    if (item && item->required && empty)
        bound.paint(true);
    // An undeclared name throws after the highlight was cleared.
    if (!item)
        throw EKxParams(QStringLiteral("O Parâmetro %1, não foi cadastrado na função Gp").arg(name));

    switch (bound.kind()) {
    case BoundControl::Kind::Edit:
        // An invalid value keeps the stored value as it was and only paints the control.
        if (!ValidValue(text, item->columnType)) {
            bound.paint(true);
            return;
        }
        // The control's maxLength must equal the declared length exactly; on any difference the
        // call throws and stores nothing.
        if (item->maxLength != bound.maxLength())
            throw EKxParams(QStringLiteral("Caro programador, o valor da propriedade \"maxlength\" no campo "
                                           "%1 está setada com o valor %2, altere para %3")
                                .arg(bound.name())
                                .arg(bound.maxLength())
                                .arg(item->maxLength));
        storeBound(*item, index, text);
        break;
    case BoundControl::Kind::ComboBox:
        storeBound(*item, index, text);
        break;
    case BoundControl::Kind::DateEdit:
        if (ValidValue(text, item->columnType))
            storeBound(*item, index, text);
        else
            bound.paint(true);
        break;
    case BoundControl::Kind::Other:
        break;
    }
}

QString TKxParams::MissingFieldsText() const
{
    QString text;
    for (const TKxParamItem &item : m_items)
        if (item.tablePrefix.isEmpty() && item.IsMissing(0))
            text += item.name + QStringLiteral(", ");
    for (const QString &prefix : m_tablePrefixes)
        for (int i = 0; i < Count(); ++i) {
            const TKxParamItem &item = m_items[i];
            // A required prefixed item is listed only when none of its rows is filled; the bracket
            // shows the item's position in the set.
            if (item.tablePrefix == prefix && item.required && item.FilledCount() == 0)
                text += item.name + QStringLiteral("[%1] , ").arg(i);
        }
    if (text.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Os campos: ") + text + QStringLiteral(". São obrigatórios e não foram preenchidos.");
}

TKxParams &TKxParams::CheckParams()
{
    // Returns the set itself so the check can be chained with the calls that follow.
    const QString missing = MissingFieldsText();
    if (!missing.isEmpty())
        throw EKxParams(missing);
    return *this;
}

QStringList TKxParams::ErrorResult(int number, const QString &text)
{
    // ErrorResult(3, "x") gives «id_erro=3» and «msg_erro=x».
    return {QStringLiteral("id_erro=%1").arg(number), QStringLiteral("msg_erro=") + text};
}

QStringList TKxParams::ReturnResult(int number, const QString &text)
{
    return {QStringLiteral("id_retorno=%1").arg(number), QStringLiteral("alerta=") + text};
}
