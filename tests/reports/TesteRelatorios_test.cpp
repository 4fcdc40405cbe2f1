// The selector's comparison tab: the stored document's digest against the new one.

#include "ComparacaoDocumentos.h"
#include "EditarRelatorioTeste.h"
#include "KxUteisSeguranca.h"
#include "ScriptedDialogs.h"
#include "TesteRelatorios.h"
#include "support/RelatorioFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Each test has Ana with one charge of 100 due 2024-03-05, a test folder inside the fixture's path
// and a list file with one 106A line for March 2024 plus one line of empty fields.
class Comparacao : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        sessao.inicializar(nullptr, &empresa, &usuario);
        ana = sacado(QStringLiteral("Ana"));
        cobranca(ana, 0, QStringLiteral("2024-03-05"), QStringLiteral("100"), {QStringLiteral("DT_GERACAO_RECB='2024-02-01'")});
        // The folder is static, so it is set before the tab is built and cleared in TearDown.
        TFormTesteRelatorios::pastaTeste() = caminho(QStringLiteral("testes"));
        QDir().mkpath(caminho(QStringLiteral("testes/origem")));
        QFile lista(caminho(QStringLiteral("testes/origem/KxBTesteRelsBranch.txt")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        // Pipe-separated fields: file name, report code, parameters and empty trailing fields.
        lista.write("cob|106A|Vencimento_Inicio=01/03/2024;Vencimento_Fim=31/03/2024;||||\r\n"
                    "|||||\r\n");
        lista.close();
        tab = std::make_unique<TFormTesteRelatorios>(&sessao);
        // After this the model holds the list's rows, which the first test counts.
        tab->definirRamificacao(0);
    }
    void TearDown() override
    {
        // The tab is destroyed before the fixture's own teardown.
        tab.reset();
        TFormTesteRelatorios::pastaTeste().clear();
        ScriptedDialogs::current().reset();
        RelatorioFixture::TearDown();
    }
    // Reads row 0 only; every test here works on that single row.
    QString campo(int coluna) const { return tab->modelo()->item(0, coluna)->text(); }
    // Stores the document of the current run as the old one.
    void guardarAtualComoAntigo()
    {
        // The folder is created and any earlier copy removed, because QFile::copy does not
        // overwrite an existing file.
        QDir().mkpath(QFileInfo(tab->documentoAntigo(0)).path());
        QFile::remove(tab->documentoAntigo(0));
        ASSERT_TRUE(QFile::copy(tab->documentoNovo(0), tab->documentoAntigo(0)));
    }

    // Clicks the first button whose text matches exactly; a missing one records a failure and the
    // test goes on.
    void clicar(const QString &botao)
    {
        for (QPushButton *b : tab->findChildren<QPushButton *>())
            if (b->text() == botao) {
                b->click();
                return;
            }
        ADD_FAILURE() << "sem o botão " << botao.toStdString();
    }

    TUsuario usuario;
    std::unique_ptr<TFormTesteRelatorios> tab;
    int ana = 0;
};

} // namespace

TEST_F(Comparacao, RelatorioAlteradoApareceComoErro)
{
    ASSERT_EQ(tab->modelo()->rowCount(), 1); // the empty line is skipped
    EXPECT_EQ(campo(TFormTesteRelatorios::cRelatorio), QStringLiteral("106A"));

    // nothing stored yet: never a pass
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("*** ERRO ***"));
    EXPECT_EQ(campo(TFormTesteRelatorios::cMd5Atual).size(), 32);
    EXPECT_TRUE(campo(TFormTesteRelatorios::cTempo).endsWith(QStringLiteral(" seg")));
    // the differing document stays for a look; stored as the old one, the next run passes
    ASSERT_TRUE(QFileInfo::exists(tab->documentoNovo(0)));
    guardarAtualComoAntigo();
    // Same data against the stored copy: correct, equal digests, and the new document is not kept.
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("Correto"));
    EXPECT_EQ(campo(TFormTesteRelatorios::cMd5Antigo), campo(TFormTesteRelatorios::cMd5Atual));
    EXPECT_FALSE(QFileInfo::exists(tab->documentoNovo(0)));

    // the data changes: the report differs from the stored one
    cobranca(ana, 0, QStringLiteral("2024-03-25"), QStringLiteral("7"));
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("*** ERRO ***"));
    EXPECT_NE(campo(TFormTesteRelatorios::cMd5Antigo), campo(TFormTesteRelatorios::cMd5Atual));

    // "Processar teste" runs every row and reports the time
    tab->processarTodos();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Fim do teste\r\n\r\nTempo de processamento: ")));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("*** ERRO ***"));
}

TEST_F(Comparacao, DigestoGuardadoNaListaSemDocumento)
{
    ASSERT_TRUE(tab->processarLinha(0));
    const QString atual = campo(TFormTesteRelatorios::cMd5Atual);
    // "Selecionado" copies the current digest over the old one after two Yes
    tab->lista()->setCurrentIndex(tab->modelo()->index(0, 0));
    // The second prompt answered No leaves the old digest as it was; two Yes copy the current one
    // over it.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::No);
    tab->copiarMd5(false);
    EXPECT_NE(campo(TFormTesteRelatorios::cMd5Antigo), atual);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    tab->copiarMd5(false);
    EXPECT_EQ(campo(TFormTesteRelatorios::cMd5Antigo), atual);

    // saved and loaded, the list keeps the digest; without a stored document it is compared
    const QString arquivo = caminho(QStringLiteral("lista.txt"));
    // Only the digest from the list exists here, since no document was ever stored; clearing the
    // current digest makes the next run compute it again and compare against the listed one.
    tab->salvarLista(arquivo, false);
    tab->carregarLista(arquivo);
    tab->apagarMd5Atual();
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("Correto"));
    cobranca(ana, 0, QStringLiteral("2024-03-26"), QStringLiteral("9"));
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("*** ERRO ***"));
}

// "Comparar" lists the differences between the stored document and the new one in a
// window of ours ("-" stored only, "+" new only).
TEST_F(Comparacao, CompararListaAsDiferencasNumaJanela)
{
    ASSERT_TRUE(tab->processarLinha(0));
    tab->lista()->setCurrentIndex(tab->modelo()->index(0, 0));
    // Screenshots are written only when GRAVAR_JANELAS names a folder.
    if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
        tab->grab().save(QDir(pasta).filePath(QStringLiteral("teste-relatorios.png")));

    // nothing stored yet
    clicar(QStringLiteral("Comparar"));
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("O documento antigo não existe:")));

    guardarAtualComoAntigo();
    ASSERT_TRUE(tab->processarLinha(0));
    ASSERT_FALSE(QFileInfo::exists(tab->documentoNovo(0)));
    const struct
    {
        const char *vencimento; // a new charge changes the report; none keeps it
        bool iguais;
    } casos[] = {{nullptr, true}, {"2024-03-25", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.iguais);
        if (c.vencimento)
            cobranca(ana, 0, QLatin1String(c.vencimento), QStringLiteral("7"));
        QString listagem;
        bool vista = false;
        // Runs inside the comparison window's modal loop. A failed ASSERT only leaves this lambda,
        // so vista stays false and the check after clicar reports it; btFechar ends the loop so
        // clicar returns.
        QTimer::singleShot(0, [&] {
            auto *janela = qobject_cast<TFormComparacaoDocumentos *>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            vista = true;
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Comparar"));
            listagem = janela->mmDiferencas->toPlainText();
            const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
            if (!pasta.isEmpty())
                janela->grab().save(QDir(pasta).filePath(c.iguais ? QStringLiteral("comparar-iguais.png")
                                                                   : QStringLiteral("comparar-diferencas.png")));
            janela->btFechar->click();
        });
        clicar(QStringLiteral("Comparar"));
        EXPECT_TRUE(vista);
        if (c.iguais) {
            EXPECT_EQ(listagem, QStringLiteral("Os documentos são iguais."));
        } else {
            // The text begins with the old and new headers and has at least one line added.
            EXPECT_TRUE(listagem.startsWith(QStringLiteral("--- antigo\n+++ novo\n"))) << listagem.toStdString();
            EXPECT_TRUE(listagem.contains(QStringLiteral("\n+"))) << listagem.toStdString();
        }
        // a document made only for the comparison does not stay behind
        EXPECT_FALSE(QFileInfo::exists(tab->documentoNovo(0)));
    }
}

// "Editar Selecionado" edits the test's file name with its code, digests and parameters.
TEST_F(Comparacao, EditarSelecionadoMudaTambemONomeDoArquivo)
{
    tab->lista()->setCurrentIndex(tab->modelo()->index(0, 0));
    // The Cancel case runs first, so the Gravar case still starts from "cob" and 106A.
    const struct
    {
        bool gravar;
        QString arquivo;
    } casos[] = {{false, QStringLiteral("cob")}, {true, QStringLiteral("cob-marco")}};
    for (const auto &c : casos) {
        // c is captured by reference; it stays alive because clicar blocks in the modal loop until
        // the timer's click closes the window.
        QTimer::singleShot(0, [&c] {
            auto *janela = qobject_cast<TFormEditarRelatorioTeste *>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            EXPECT_TRUE(janela->EdArquivo->isVisible());
            janela->EdArquivo->setText(QStringLiteral("cob-marco"));
            janela->EdRelatorio->setText(QStringLiteral("104B"));
            const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
            if (!pasta.isEmpty())
                janela->grab().save(QDir(pasta).filePath(QStringLiteral("editar-teste.png")));
            (c.gravar ? janela->BtGravar : janela->BtCancelar)->click();
        });
        tab->lista()->setCurrentIndex(tab->modelo()->index(0, 0));
        clicar(QStringLiteral("Editar Selecionado"));
        EXPECT_EQ(campo(TFormTesteRelatorios::cArquivo), c.arquivo);
        EXPECT_EQ(campo(TFormTesteRelatorios::cRelatorio), c.gravar ? QStringLiteral("104B") : QStringLiteral("106A"));
    }
    // The new document's path follows the edited file name.
    EXPECT_TRUE(tab->documentoNovo(0).endsWith(QStringLiteral("cob-marco.xml")));
}
