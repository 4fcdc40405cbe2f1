// The plug-in menu: the description's rules, and the test plug-in libraries
// loaded from the program folder with their menu items and exports run.

#include "KxMainMenu.h"
#include "Paths.h"
#include "PluginsUteis.h"
#include "ReDararoraraThread.h"

#include <QAction>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString pastaPlugins = QStringLiteral(PROJECT_BINARY_DIR "/tests/integration/plugins");

// A menu bar with the top-level menus "mnuArquivo" and "mnuFerramentas".
class MenuPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anterior = Paths::programDir();
        Paths::setProgramDir(pastaPlugins);
        for (const char *nome : {"mnuArquivo", "mnuFerramentas"}) {
            QMenu *menu = barra.addMenu(QString::fromLatin1(nome).mid(3));
            menu->setObjectName(QString::fromLatin1(nome));
        }
    }
    void TearDown() override { Paths::setProgramDir(anterior); }

    QStringList itens(const QString &menu)
    {
        QStringList texto;
        for (QAction *a : barra.findChild<QMenu *>(menu)->actions())
            texto << a->text() + QLatin1Char('>') + a->objectName();
        return texto;
    }
    template<class F>
    F funcao(const QString &biblioteca, const char *nome)
    {
        QLibrary lib(pastaPlugins + QLatin1Char('/') + biblioteca);
        return reinterpret_cast<F>(lib.resolve(nome));
    }

    QString anterior;
    QMenuBar barra;
    TKxMainMenu menu{&barra};
};

TEST_F(MenuPluginTest, DescriptionPlacesItemsUnderTheirMenus)
{
    struct Caso
    {
        const char *descricao;
        QStringList ferramentas;
        QStringList arquivo;
    };
    const QList<Caso> casos{
        // One names an existing menu, the other none.
        {"A=Boletos,b=exBoletos,menuReDararorara=mnuFerramentas;A=Nada,b=exNada,menuReDararorara=mnuSumiu",
         {QStringLiteral("Boletos>exBoletos")}, {}},
        // Case and blanks around the menu's name do not matter; the key's case neither.
        {"A=Um,b=exUm,MENUREDARARORARA= MNUARQUIVO ", {}, {QStringLiteral("Um>exUm")}},
        {"A=Gerenciador de imagens,b=exImagens,menuReDararorara=mnuFerramentas", {}, {}},
        {"", {}, {}},
        {" , ;;", {}, {}},
        // An export that is not a name, or a single part, is left out.
        {"A=Mal,b=ex mal,menuReDararorara=mnuArquivo;A=Só", {}, {}},
        // Several under the same menu keep the reply's order.
        {"A=Primeiro,b=ex1,menuReDararorara=mnuFerramentas;A=Segundo,b=ex2,menuReDararorara=mnuFerramentas",
         {QStringLiteral("Primeiro>ex1"), QStringLiteral("Segundo>ex2")}, {}},
    };
    for (const Caso &caso : casos) {
        for (QMenu *m : barra.findChildren<QMenu *>())
            m->clear();
        menu.adicionarItens(QString::fromUtf8(caso.descricao));
        EXPECT_EQ(itens(QStringLiteral("mnuFerramentas")), caso.ferramentas) << caso.descricao;
        EXPECT_EQ(itens(QStringLiteral("mnuArquivo")), caso.arquivo) << caso.descricao;
    }
}

TEST_F(MenuPluginTest, PluginLibraryBuildsTheMenuAndRunsItsActions)
{
    TGlobalInfo sessao;
    globalInfo = &sessao;
    menu.BuildPluginMenus();
    ASSERT_EQ(itens(QStringLiteral("mnuFerramentas")), QStringList{QStringLiteral("Relatório do plug-in>acaoTeste")});

    const auto contagemAcao = funcao<int (*)()>(QStringLiteral("Plugins"), "contagemAcao");
    const auto sessaoRecebida = funcao<void *(*)()>(QStringLiteral("kxapi"), "sessaoRecebida");
    ASSERT_TRUE(contagemAcao && sessaoRecebida);
    const int antes = contagemAcao();
    barra.findChild<QMenu *>(QStringLiteral("mnuFerramentas"))->actions().first()->trigger();
    EXPECT_EQ(contagemAcao(), antes + 1);
    // The API library got the session of the moment before the call.
    EXPECT_EQ(sessaoRecebida(), static_cast<void *>(&sessao));
    globalInfo = nullptr;

    EXPECT_EQ(PluginsUteis::CallPluginExport(QStringLiteral("testeConexao")), QStringLiteral("Conexão OK"));
    EXPECT_TRUE(PluginsUteis::CallPluginExport(QStringLiteral("naoExiste")).isNull());
}

TEST_F(MenuPluginTest, MissingLibrariesAreSilent)
{
    QTemporaryDir vazia;
    Paths::setProgramDir(vazia.path());
    menu.BuildPluginMenus();
    EXPECT_TRUE(itens(QStringLiteral("mnuFerramentas")).isEmpty());
    EXPECT_TRUE(PluginsUteis::CallPluginExport(QStringLiteral("infoMenu")).isNull());
    EXPECT_FALSE(PluginsUteis::temExportacao(QStringLiteral("infoMenu")));
    PluginsUteis::SetPluginGlobalInfo(nullptr);
}

} // namespace
