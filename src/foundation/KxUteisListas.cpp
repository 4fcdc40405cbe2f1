/*
 * Splits text at a separator, swaps punctuation for brace tokens and back, builds SQL IN
 * conditions from id lists, and moves the rows of a Qt item model to and from Windows-1252 text
 * files. Files are read whole through linhasDoArquivo and written whole after the model has been
 * walked; both resolve their names with Paths::resolve. LoadListViewFromFile and SwapListItems
 * change the given model in place.
 */
#include "KxUteisListas.h"

#include "Errors.h"
#include "Paths.h"
#include "Win1252.h"

#include <QAbstractItemModel>
#include <QFile>

namespace KxUteis {

namespace {
const QString Crlf = QStringLiteral("\r\n");
// Once a block's text passes this many characters it is closed and the next ids start another
// IN(...).
constexpr int TamanhoDoBloco = 1490;

struct Token
{
    QString caractere;
    QString token;
};

const QList<Token> &tabelaEscape()
{
    // Every token is letters, hyphens and braces, so no later replacement in the table touches a
    // token already put in.
    static const QList<Token> tabela = {
        {Crlf, QStringLiteral("|")},
        {QStringLiteral(";"), QStringLiteral("{ponto-e-virgula}")},
        {QStringLiteral(","), QStringLiteral("{virgula}")},
        {QStringLiteral("."), QStringLiteral("{ponto}")},
        {QStringLiteral("\""), QStringLiteral("{aspa}")},
        {QStringLiteral("'"), QStringLiteral("{aspa}")},
        {QStringLiteral("="), QStringLiteral("{igual}")},
        {QStringLiteral("["), QStringLiteral("{abre}")},
        {QStringLiteral("]"), QStringLiteral("{fecha}")},
        {QString(QChar(0x00B4)), QStringLiteral("{apostrofo}")},
        {QStringLiteral(":"), QStringLiteral("{dois-pontos}")},
        {QStringLiteral("&"), QStringLiteral("{e-comercial}")},
    };
    return tabela;
}

const QList<Token> &tabelaVolta()
{
    // On the way back {aspa} always gives '"', so an escaped "'" returns as '"', and every "|"
    // becomes CR LF.
    static const QList<Token> tabela = {
        {Crlf, QStringLiteral("|")},
        {QStringLiteral(";"), QStringLiteral("{ponto-e-virgula}")},
        {QStringLiteral("\""), QStringLiteral("{aspa}")},
        {QStringLiteral(","), QStringLiteral("{virgula}")},
        {QStringLiteral("."), QStringLiteral("{ponto}")},
        {QStringLiteral("="), QStringLiteral("{igual}")},
        {QStringLiteral("["), QStringLiteral("{abre}")},
        {QStringLiteral("]"), QStringLiteral("{fecha}")},
        {QString(QChar(0x00B4)), QStringLiteral("{apostrofo}")},
        {QStringLiteral(":"), QStringLiteral("{dois-pontos}")},
        {QStringLiteral("&"), QStringLiteral("{e-comercial}")},
    };
    return tabela;
}

bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QStringList linhasDoArquivo(const QString &arquivo)
{
    QFile f(Paths::resolve(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = Win1252::toUnicode(f.readAll());
    texto.replace(Crlf, QStringLiteral("\n"));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // A final line break leaves one empty last item, removed here; a file that cannot be opened
    // gives no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}
} // namespace

QStringList SplitFields(const QString &texto, const QString &separador)
{
    QStringList itens;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype achado = texto.indexOf(separador, inicio);
        // An empty separator gives the whole text as one field; otherwise neighbouring separators
        // give empty fields: "a;;b" is "a", "", "b".
        if (achado < 0 || separador.isEmpty()) {
            itens.append(texto.mid(inicio));
            return itens;
        }
        itens.append(texto.mid(inicio, achado - inicio));
        inicio = achado + separador.size();
    }
}

QStringList SplitText(const QString &texto, const QString &separador)
{
    return SplitFields(texto, separador);
}

QString EscapeTokens(const QString &texto)
{
    QString r = texto;
    for (const Token &t : tabelaEscape())
        r.replace(t.caractere, t.token);
    return r;
}

QString UnescapeTokens(const QString &texto)
{
    QString r = texto;
    for (const Token &t : tabelaVolta())
        r.replace(t.token, t.caractere, Qt::CaseInsensitive);
    return r;
}

QString SqlInList(const QList<TListaId> &ids, const QString &coluna)
{
    QStringList blocos;
    QString corrente;
    auto fechar = [&] {
        if (!corrente.isEmpty())
            blocos.append(corrente.mid(1));
        corrente.clear();
    };
    for (const TListaId &item : ids) {
        const QString id = item.id.trimmed();
        // Ids are trimmed and must be all digits; an empty id or "12a" raises KxError before any
        // SQL is built.
        if (!soDigitos(id))
            throw KxError(QStringLiteral("Código inválido na lista de seleção: %1").arg(item.id));
        corrente += QLatin1Char(',') + id;
        if (corrente.size() > TamanhoDoBloco)
            fechar();
    }
    fechar();
    QString texto;
    for (const QString &bloco : std::as_const(blocos)) {
        // Blocks are joined with "or" inside one pair of parentheses: ids 1, 2, 3 and column ID
        // give "(ID IN(1,2,3))"; no ids give "".
        texto += (texto.isEmpty() ? QStringLiteral("(") : QStringLiteral(" or ")) + coluna
                 + QStringLiteral(" IN(") + bloco + QLatin1Char(')');
    }
    if (!texto.isEmpty())
        texto = texto.trimmed() + QLatin1Char(')');
    return texto;
}

void SaveListViewToFile(const QAbstractItemModel *lista, const QString &arquivo, QChar separador,
                        bool apenasVisiveis, const QList<int> &larguras)
{
    // A column without a width in larguras counts as visible.
    auto largura = [&](int coluna) { return coluna < larguras.size() ? larguras.at(coluna) : 1; };
    QByteArray saida;
    for (int linha = 0; linha < lista->rowCount(); ++linha) {
        QString texto;
        // With apenasVisiveis a column of width 0 or less is left out; column 0 is read alone so
        // that no separator precedes it.
        if (!apenasVisiveis || largura(0) >= 1)
            texto = lista->index(linha, 0).data().toString();
        for (int coluna = 1; coluna < lista->columnCount(); ++coluna) {
            if (apenasVisiveis && largura(coluna) <= 0)
                continue;
            texto += separador + lista->index(linha, coluna).data().toString();
        }
        // Each row is trimmed, encoded in Windows-1252 and ended by CR LF.
        saida += Win1252::fromUnicode(texto.trimmed()) + "\r\n";
    }
    QFile f(Paths::resolve(arquivo));
    // The file is replaced only when it opens; otherwise nothing is written and nothing is
    // reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(saida);
}

QAbstractItemModel *LoadListViewFromFile(QAbstractItemModel *lista, const QString &arquivo,
                                         QChar separador, int camposVazios)
{
    lista->removeRows(0, lista->rowCount());
    const QStringList linhas = linhasDoArquivo(arquivo);
    for (const QString &linha : linhas) {
        const QStringList campos = SplitText(linha, QString(separador));
        int vazios = 0;
        for (const QString &c : campos) {
            if (c.trimmed().isEmpty())
                ++vazios;
        }
        // A line is skipped when its blank fields number exactly camposVazios: with 3, "a;;;" is
        // dropped and "a;;" is kept.
        if (vazios == camposVazios)
            continue;
        // Columns are added as wider lines arrive, so the model ends as wide as the widest line
        // kept.
        if (lista->columnCount() < campos.size())
            lista->insertColumns(lista->columnCount(), int(campos.size() - lista->columnCount()));
        const int nova = lista->rowCount();
        lista->insertRow(nova);
        for (int i = 0; i < campos.size(); ++i)
            lista->setData(lista->index(nova, i), i == 0 ? campos.at(i) : campos.at(i).trimmed());
    }
    return lista;
}

void SwapListItems(QAbstractItemModel *lista, int linha1, int linha2)
{
    auto trocar = [&](int coluna, int papel) {
        const QModelIndex a = lista->index(linha1, coluna);
        const QModelIndex b = lista->index(linha2, coluna);
        const QVariant va = a.data(papel);
        lista->setData(a, b.data(papel), papel);
        lista->setData(b, va, papel);
    };
    for (int coluna = 0; coluna < lista->columnCount(); ++coluna)
        trocar(coluna, Qt::DisplayRole);
    // Display text is swapped in every column, the user data only in the first.
    trocar(0, Qt::UserRole);
}

} // namespace KxUteis
