// The report selector's tree, with the debug log off: every report the program
// builds is listed under a group, found by its code and run from there.

#include "ScriptedDialogs.h"
#include "SelecaoRelatorios.h"
#include "SelecionarRel.h"
#include "support/CodigosRegistrados.h"
#include "support/TesourariaRelatorioFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class ArvoreRelatorios : public TesourariaRelatorioFixture
{
protected:
    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        // a clerk who may see every report
        for (int direito = 1; direito <= 81; ++direito)
            usuario.setRight(direito, true);
        sacado(QStringLiteral("Ana"));
        janela = std::make_unique<TFormSelecionarRel>(&sessao);
        janela->abrirArquivo = [](const QString &) {};
    }
    void TearDown() override
    {
        janela.reset();
        ScriptedDialogs::current().reset();
        TesourariaRelatorioFixture::TearDown();
    }

    // The tree entries whose caption begins with the code and a separator.
    QList<QTreeWidgetItem *> entradas(const QString &codigo) const
    {
        QList<QTreeWidgetItem *> achadas;
        for (QTreeWidgetItemIterator it(janela->arvore()); *it; ++it)
            if ((*it)->text(0) == codigo || (*it)->text(0).startsWith(codigo + QStringLiteral(" - ")))
                achadas << *it;
        return achadas;
    }
    void escolherNaArvore(const QString &codigo)
    {
        const auto achadas = entradas(codigo);
        ASSERT_EQ(achadas.size(), 1) << codigo.toStdString();
        janela->arvore()->setCurrentItem(achadas.first());
        ASSERT_EQ(janela->codigoEscolhido(), codigo);
    }
    void editar(const QString &nome)
    {
        for (int r = 0; r < janela->parametros()->rowCount(); ++r)
            if (janela->parametros()->item(r, 0)->text() == nome)
                return janela->editarParametro(r);
        ADD_FAILURE() << "sem o parâmetro " << nome.toStdString();
    }
    QString salvarTXT(const QString &saida, const QString &nome)
    {
        const QString arquivo = caminho(nome);
        ScriptedDialogs::current().answer(arquivo);
        janela->executarSaida(saida);
        return QString::fromLatin1(ler(arquivo));
    }

    std::unique_ptr<TFormSelecionarRel> janela;
};

} // namespace

TEST_F(ArvoreRelatorios, CadaCodigoDoRegistroNumGrupoComSeuTitulo)
{
    // the debug log is off: the script and test tabs stay hidden
    EXPECT_FALSE(janela->abas()->isTabVisible(2));
    EXPECT_FALSE(janela->abas()->isTabVisible(4));

    for (const QString &codigo : codigosDoRegistro()) {
        SCOPED_TRACE(codigo.toStdString());
        const auto achadas = entradas(codigo);
        ASSERT_EQ(achadas.size(), 1);
        QTreeWidgetItem *grupo = achadas.first()->parent();
        ASSERT_NE(grupo, nullptr);
        EXPECT_EQ(grupo->parent(), nullptr);
        EXPECT_FALSE(grupo->text(0).trimmed().isEmpty());
        // the program's reports all carry a title after the code
        if (codigo < QLatin1String("900"))
            EXPECT_GT(achadas.first()->text(0).size(), codigo.size() + 3);
    }
    // a group holds reports only, each group appears once
    QStringList grupos;
    for (int g = 0; g < janela->arvore()->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *grupo = janela->arvore()->topLevelItem(g);
        EXPECT_FALSE(grupos.contains(grupo->text(0))) << grupo->text(0).toStdString();
        grupos << grupo->text(0);
        EXPECT_GT(grupo->childCount(), 0) << grupo->text(0).toStdString();
    }

    const struct { const char *grupo, *legenda; } esperadas[] = {
        {"Caixa e Tesouraria", "118A - Livro caixa"},
        {"Caixa e Tesouraria", "118L - Fluxo de caixa"},
        {"Receitas e Despesas", "115A - Demonstrativo de Receitas e Despesas"},
        {"Receitas e Despesas", "161A - Demonstrativo de Receitas e Despesas (Comparativo)"},
        {"Cobranças", "104B - Composições das Cobranças por Vencimento"},
        {"Cobranças", "106C - Cobranças Geradas (por Liquidação)"},
        {"Inadimplência", "101B - Resumo da Inadimplência"},
        {"Acordos", "128C - Termo de acordo e Confissão de dívida"},
        {"Clientes", "145A - Contatos"},
        {"Mensalidades", "164B - Mensalidades desativadas"},
        {"Notas Fiscais", "162A - Notas Fiscais"},
    };
    for (const auto &e : esperadas) {
        const QString legenda = QString::fromUtf8(e.legenda);
        const auto achadas = entradas(legenda.left(4));
        ASSERT_EQ(achadas.size(), 1) << e.legenda;
        EXPECT_EQ(achadas.first()->text(0), legenda);
        EXPECT_EQ(achadas.first()->parent()->text(0), QString::fromUtf8(e.grupo)) << e.legenda;
    }
}

TEST_F(ArvoreRelatorios, BuscaPeloCodigoComoOEscriturarioDigita)
{
    auto *busca = janela->findChild<QLineEdit *>(QStringLiteral("edBusca"));
    ASSERT_NE(busca, nullptr);
    auto buscar = [&](const QString &texto) {
        busca->setFocus();
        QTest::keyClicks(busca, texto);
        QTest::keyClick(busca, Qt::Key_Return);
        EXPECT_TRUE(busca->text().isEmpty()) << texto.toStdString();
        const QTreeWidgetItem *atual = janela->arvore()->currentItem();
        return atual ? atual->text(0) : QString();
    };

    // every code, in capitals and as typed in small letters
    for (const QString &codigo : codigosDoRegistro()) {
        for (const QString &digitado : {codigo, codigo.toLower()}) {
            EXPECT_TRUE(buscar(digitado).startsWith(codigo)) << digitado.toStdString();
            EXPECT_EQ(janela->codigoEscolhido(), codigo) << digitado.toStdString();
        }
    }
    // the digits alone find the report's first letter
    const struct { const char *digitado, *codigo; } numeros[] = {
        {"118", "118A"}, {"115", "115A"}, {"101", "101A"}, {"164", "164A"}, {"128", "128A"},
    };
    for (const auto &n : numeros) {
        EXPECT_TRUE(buscar(QString::fromLatin1(n.digitado)).startsWith(QLatin1String(n.codigo))) << n.digitado;
        EXPECT_EQ(janela->codigoEscolhido(), QLatin1String(n.codigo)) << n.digitado;
    }
    // a code the program does not build leaves the choice as it was
    for (const char *ausente : {"999", "118Z", "035A"}) {
        buscar(QString::fromLatin1(ausente));
        EXPECT_EQ(janela->codigoEscolhido(), QStringLiteral("128A")) << ausente;
    }
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();
}

// The cash book of March from the tree, with its period chosen as the clerk does,
// comes out as the same report run as a saved selection.
TEST_F(ArvoreRelatorios, LivroCaixaDaArvoreComSeuPeriodo)
{
    escolherNaArvore(QStringLiteral("118A"));
    ScriptedDialogs::current().answer(QDate(2024, 3, 1));
    ScriptedDialogs::current().answer(QDate(2024, 3, 31));
    editar(QStringLiteral(" Período"));
    const QString texto = salvarTXT(QStringLiteral("Salvar como TXT"), QStringLiteral("caixa.txt"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Caixa"))) << texto.toStdString();
    for (const char *marca : {"Saldo anterior", "Lançamento 2", "Lançamento 5", "1.100,00", "1.250,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(marca))) << marca << "\n" << texto.toStdString();
    // February's income is before the period
    EXPECT_FALSE(texto.contains(QStringLiteral("Lançamento 1 "))) << texto.toStdString();

    janela->definirScript(SelecaoRelatorios::escreverBloco(
        {1, QStringLiteral("118A"), SelecaoRelatorios::juntarParametros(janela->parametrosAtuais())}));
    janela->abas()->setCurrentIndex(1);
    EXPECT_EQ(salvarTXT(QStringLiteral("Salvar seleção como TXT"), QStringLiteral("selecao.txt")).toStdString(),
              texto.toStdString());
}

TEST_F(ArvoreRelatorios, DemonstrativoDaArvoreComSeuPeriodo)
{
    escolherNaArvore(QStringLiteral("115A"));
    ScriptedDialogs::current().answer(QDate(2024, 3, 1));
    ScriptedDialogs::current().answer(QDate(2024, 3, 31));
    editar(QStringLiteral(" Período"));
    editar(QStringLiteral(" Detalhado")); // Sim -> Não
    const QString texto = salvarTXT(QStringLiteral("Salvar como TXT"), QStringLiteral("demonstrativo.txt"));
    for (const char *marca : {"Receitas e Despesas de 01/03/24 até 31/03/24", "Total de Receitas", "400,00", "Total de Custeio", "-250,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(marca))) << marca << "\n" << texto.toStdString();
    // February's 100,00 is out of March; not detailed, no entry line
    EXPECT_FALSE(texto.contains(QStringLiteral("500,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Almoço"))) << texto.toStdString();
}

// A report run from the tree with every parameter left as declared.
TEST_F(ArvoreRelatorios, RelatorioSemParametrosAlterados)
{
    escolherNaArvore(QStringLiteral("157B"));
    const QString texto = salvarTXT(QStringLiteral("Salvar como TXT"), QStringLiteral("sem-mensalidade.txt"));
    // Ana, active since her registration, has no recurring charge today
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1 cliente(s)"))) << texto.toStdString();
    // no error box, no question: only where to save
    for (const auto &a : ScriptedDialogs::current().asked())
        EXPECT_EQ(a.kind, ScriptedDialogs::Kind::SaveFile) << a.text.toStdString();

    // how the window reads, when asked for
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!pasta.isEmpty()) {
        janela->resize(900, 640);
        janela->abas()->setCurrentIndex(0);
        escolherNaArvore(QStringLiteral("118A"));
        janela->grab().save(QDir(pasta).filePath(QStringLiteral("SelecionarRel.png")));
    }
}
