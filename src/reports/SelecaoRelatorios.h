#pragma once

// The report selections behind the report selector: the selection script (one block
// per report: "[<company id, five digits><code>]", the parameters, "[]"), the
// parameter rows shown for a report's declarations, running a selection into a
// builder, and the selections kept per user in "RelatoriosXML".

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TGenericoGlobalInfo;
class TKxRelatorio;
class TUsuario;

namespace SelecaoRelatorios {

struct Bloco
{
    int idEmpresa = 0;
    QString codigo;
    QString parametros; // name=value pairs, each followed by ";"
};

// The blocks of the company, in order; the blocks of other companies as text.
struct Script
{
    QList<Bloco> blocos;
    QString outrasEmpresas;
};

Script lerScript(const QString &texto, int idEmpresa);
QString escreverBloco(const Bloco &bloco);
// The company's blocks, then the other companies' blocks as they were.
QString montarScript(const Script &script);
// The script without the explicit values (every "*" entry up to its ";").
QString semValoresExplicitos(const QString &texto);
// The parameter lines as one text: non-blank lines, left-trimmed, each followed by ";".
QString juntarParametros(const QStringList &linhas);

// The saved script of the selection name, brace tokens restored.
QString carregarSelecao(TUsuario &usuario, const QString &nome);
void salvarSelecao(TUsuario &usuario, const QString &nome, const QString &script);

// The first day of the month written "M/YYYY"; today when the text is not a month.
QDate referenciaDoMes(const QString &mes);
// The month moved by delta, written "mm/yyyy".
QString moverMes(const QString &mes, int delta);

// Runs one code with the selector's parameter text (explicit values keep their
// "*") into the builder, then its "Inserir_nota" below it.
void executarCodigo(TKxRelatorio &rel, const QString &codigo, const QString &parametros,
                    const QDate &referencia, TGenericoGlobalInfo *sessao);

// One row of the parameter list.
struct LinhaParametro
{
    QString nome;        // as shown: a blank, the name with blanks
    QString valor;       // as shown
    QString tipo;        // the kind ("Boolean", "Data", ...)
    QString valorInteiro; // the value
    QString espec;       // the declaration
    QString chave;       // the declared name
};

// The rows of the code's declarations with the current name=value lines; errors
// for unknown types are returned in invalidos and the rows left out.
QList<LinhaParametro> linhasParametros(const QString &codigo, const QStringList &atuais,
                                       QStringList *invalidos = nullptr);

} // namespace SelecaoRelatorios
