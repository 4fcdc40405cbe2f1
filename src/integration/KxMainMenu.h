#pragma once

// The plug-in items of the main window's menu bar. The plug-in library describes
// them in the text of its export "infoMenu": entries separated by ";", each a list
// of key=value parts separated by ","; part 1 holds the caption, part 2 the name
// of the export a click calls, and the part "menuReDararorara" the component name
// of the top-level menu that receives the item.

#include <QList>
#include <QString>

class QAction;
class QMenuBar;

struct EntradaMenuPlugin
{
    QString titulo;
    QString exportacao;
    QString menu;
};

namespace MenuPlugins {
// The usable entries of a menu description, in order: blank entries, entries
// without a caption part and an export part, exports that are not identifiers and
// the "Gerenciador de imagens" entry are left out.
QList<EntradaMenuPlugin> ler(const QString &descricao);
} // namespace MenuPlugins

class TKxMainMenu
{
public:
    explicit TKxMainMenu(QMenuBar *menu) : m_menu(menu) {}

    // Adds the items of the plug-in library's "infoMenu"; nothing without it.
    void BuildPluginMenus();
    // Adds the items of a description: each under the top-level menu whose
    // object name, trimmed, equals the entry's "menuReDararorara" without regard
    // to case (the first such menu); entries naming no menu are skipped.
    void adicionarItens(const QString &descricao);

    // Hands the session of the moment to the API library, then calls the export
    // named by the item's object name.
    static void PluginMenuClick(QAction *item);

private:
    QMenuBar *m_menu;
};
