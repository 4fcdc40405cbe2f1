// The selector's comparison tab: the stored document's digest against the new one.

#include "KxUteisSeguranca.h"
#include "ScriptedDialogs.h"
#include "TesteRelatorios.h"
#include "support/RelatorioFixture.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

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
        TFormTesteRelatorios::pastaTeste() = caminho(QStringLiteral("testes"));
        QDir().mkpath(caminho(QStringLiteral("testes/origem")));
        QFile lista(caminho(QStringLiteral("testes/origem/KxBTesteRelsBranch.txt")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        lista.write("cob|106A|Vencimento_Inicio=01/03/2024;Vencimento_Fim=31/03/2024;||||\r\n"
                    "|||||\r\n");
        lista.close();
        tab = std::make_unique<TFormTesteRelatorios>(&sessao);
        tab->definirRamificacao(0);
    }
    void TearDown() override
    {
        tab.reset();
        TFormTesteRelatorios::pastaTeste().clear();
        ScriptedDialogs::current().reset();
        RelatorioFixture::TearDown();
    }
    QString campo(int coluna) const { return tab->modelo()->item(0, coluna)->text(); }
    // Stores the document of the current run as the old one.
    void guardarAtualComoAntigo()
    {
        QDir().mkpath(QFileInfo(tab->documentoAntigo(0)).path());
        QFile::remove(tab->documentoAntigo(0));
        ASSERT_TRUE(QFile::copy(tab->documentoNovo(0), tab->documentoAntigo(0)));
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
    tab->salvarLista(arquivo, false);
    tab->carregarLista(arquivo);
    tab->apagarMd5Atual();
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("Correto"));
    cobranca(ana, 0, QStringLiteral("2024-03-26"), QStringLiteral("9"));
    ASSERT_TRUE(tab->processarLinha(0));
    EXPECT_EQ(campo(TFormTesteRelatorios::cResultado), QStringLiteral("*** ERRO ***"));
}
