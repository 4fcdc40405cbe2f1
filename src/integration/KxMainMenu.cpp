#include "KxMainMenu.h"

#include "PluginsUteis.h"
#include "ReDararoraraThread.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

// The text between a part's first "=" and its next one.
QString valorDaParte(const QString &parte)
{
    return parte.section(QLatin1Char('='), 1, 1);
}

} // namespace

QList<EntradaMenuPlugin> MenuPlugins::ler(const QString &descricao)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QList<EntradaMenuPlugin> entradas;
    for (const QString &entrada : descricao.split(QLatin1Char(';'))) {
        const QStringList partes = entrada.split(QLatin1Char(','));
        if (std::all_of(partes.begin(), partes.end(), [](const QString &p) { return p.trimmed().isEmpty(); }))
            continue;
        if (partes.size() < 2)
            continue;
        EntradaMenuPlugin item{valorDaParte(partes.at(0)), valorDaParte(partes.at(1)), QString()};
        for (const QString &parte : partes)
            if (parte.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("menuReDararorara"),
                                                                         Qt::CaseInsensitive)
                == 0)
                item.menu = valorDaParte(parte);
        if (item.titulo == QLatin1String("Gerenciador de imagens") || !identificador.match(item.exportacao).hasMatch())
            continue;
        entradas << item;
    }
    return entradas;
}

void TKxMainMenu::BuildPluginMenus()
{
    const QString descricao = PluginsUteis::CallPluginExport(QStringLiteral("infoMenu"));
    if (!descricao.isNull())
        adicionarItens(descricao);
}

void TKxMainMenu::adicionarItens(const QString &descricao)
{
    const QList<QAction *> topo = m_menu->actions();
    for (const EntradaMenuPlugin &entrada : MenuPlugins::ler(descricao)) {
        const QString alvo = entrada.menu.trimmed().toLower();
        QMenu *menu = nullptr;
        for (QAction *acao : topo) {
            if (acao->menu() && acao->menu()->objectName().trimmed().toLower() == alvo) {
                menu = acao->menu();
                break;
            }
        }
        if (!menu)
            continue;
        QAction *item = menu->addAction(entrada.titulo);
        item->setObjectName(entrada.exportacao);
        QObject::connect(item, &QAction::triggered, item, [item] { PluginMenuClick(item); });
    }
}

void TKxMainMenu::PluginMenuClick(QAction *item)
{
    PluginsUteis::SetPluginGlobalInfo(globalInfo);
    PluginsUteis::CallPluginExport(item->objectName());
}
