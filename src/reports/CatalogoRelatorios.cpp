/*
 * Builds the report selector's list from the registry. Only class names starting with "TR" count,
 * and one instance of each is created to supply the group and titles. Each published operation
 * named "TS_Execute…" or "Execute…" becomes one entry. entradas sorts the entries by code, and
 * grupos folds that sorted list into groups, so groups and the entries inside them follow code
 * order.
 */
#include "CatalogoRelatorios.h"

#include "KxRelatorioRegistro.h"

#include <algorithm>

namespace CatalogoRelatorios {

namespace {

// The letter of a published variant: what follows "TS_Execute" or "Execute".
QString letraDe(const QByteArray &operacao)
{
    // "TS_ExecuteB" gives "B" and "ExecuteA" gives "A". Any other operation name gives an empty
    // letter, which entradas skips.
    for (const QByteArray prefixo : {QByteArrayLiteral("TS_Execute"), QByteArrayLiteral("Execute")})
        if (operacao.startsWith(prefixo))
            return QString::fromLatin1(operacao.mid(prefixo.size()));
    return QString();
}

} // namespace

QString Entrada::legenda() const
{
    return titulo.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + titulo;
}

QList<Entrada> entradas()
{
    QList<Entrada> lista;
    for (const QByteArray &nome : KxRelatorioRegistro::ClassesRegistradas()) {
        const KxRelatorioRegistro::ClasseRelatorio *classe = KxRelatorioRegistro::ProcurarClasse(nome);
        // Names the registry cannot resolve are skipped, as are classes outside the "TR" prefix.
        if (!classe || !nome.startsWith("TR"))
            continue;
        // One instance per class is shared by all its operations and freed when the loop moves to
        // the next class.
        const std::unique_ptr<TKxClasseRelatorio> instancia = classe->criar();
        for (const KxRelatorioRegistro::OperacaoPublicada &op : classe->operacoes) {
            const QString letra = letraDe(op.nome);
            if (letra.isEmpty())
                continue;
            // The code is the class name without "TR" plus the letter, so "TR118" with "ExecuteA"
            // gives "118A".
            lista.append({instancia->grupoSeletor(), QString::fromLatin1(nome.mid(2)) + letra,
                          instancia->tituloSeletor(letra)});
        }
    }
    std::sort(lista.begin(), lista.end(), [](const Entrada &a, const Entrada &b) { return a.codigo < b.codigo; });
    return lista;
}

QList<Grupo> grupos()
{
    QList<Grupo> lista;
    for (const Entrada &e : entradas()) {
        // A linear search by name. Because the entries arrive sorted, each group is created at its
        // lowest code.
        auto it = std::find_if(lista.begin(), lista.end(), [&e](const Grupo &g) { return g.nome == e.grupo; });
        if (it == lista.end())
            lista.append({e.grupo, {e}});
        else
            it->entradas.append(e);
    }
    return lista;
}

} // namespace CatalogoRelatorios
