/*
 * Drives the window that edits text and image models for the body of payment slips: slip capacity
 * warnings, the table of all slips, line wrapping, editor helpers, creating, renaming and deleting
 * models, image models, access rights and the Relatórios menu. The JanelaResumoPC fixture builds
 * on RelatorioFixture. It installs a test user and session into the globals the window reads, and
 * offers helpers to seed RESUMO_PC rows, read them back and open a window. Dialogs are scripted: a
 * test queues answers on ScriptedDialogs before the click that asks, then checks the prompts that
 * were recorded.
 */
#include "ResumoPC.h"

#include "ConsultaTeste.h"
#include "GravarJanela.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "SelecionarRel.h"
#include "support/RelatorioFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using S = ScriptedDialogs;

class JanelaResumoPC : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first. The scripted dialogs are then reset so that answers or
        // prompts left by an earlier test are not consumed or counted here.
        RelatorioFixture::SetUp();
        S::current().reset();
        usuario.setUsuario(QStringLiteral("TESTE"));
        // Grants right 20. WithoutTheRightNothingIsWritten turns it off and gets "Acesso negado."
        // on save and on new text.
        usuario.setRight(20, true);
        // The globals point at fixture members, so TearDown must clear them before those members
        // are destroyed.
        usuarioGlobal = &usuario;
        sessao.inicializar(nullptr, &empresa, &usuario);
        globalInfo = &sessao;
    }
    void TearDown() override
    {
        globalInfo = nullptr;
        usuarioGlobal = nullptr;
        RelatorioFixture::TearDown();
    }

    // Seeds one model row. Tipo 0 is a text model and 1 an image model, as btNovaImagem's row
    // "Logo|1|" shows. Name and text are spliced into the SQL literal.
    void modelo(const QString &nome, int tipo, const QString &texto = QString())
    {
        banco.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) "
                                  "VALUES ('%1', '%2', %3)")
                       .arg(nome, texto)
                       .arg(tipo));
    }
    // Returns each row as "name|type|text" in insertion (ID) order, with a NULL text read as
    // empty. This lets one comparison check names, types and the stored line breaks.
    QStringList modelos()
    {
        return ConsultaTeste::coluna(QStringLiteral("SELECT ST_NOME_RESUMO_PC || '|' || FL_TIPO_PC || '|' || "
                                                    "COALESCE(ST_TEXTO_PC, '') FROM RESUMO_PC ORDER BY ID_RESUMO_PC"));
    }
    // The position is set before show(). The returned unique_ptr destroys the window at the end of
    // the caller's scope, which the nested windows in the selection test rely on.
    std::unique_ptr<TFormResumoPC> abrir(int posicao = 0)
    {
        auto janela = std::make_unique<TFormResumoPC>();
        janela->definirPosicao(posicao);
        janela->show();
        return janela;
    }
    // For example, linhas(3, 75) gives three 75-character lines of 'a' joined by '\n' with no
    // trailing newline, so the line count is exactly quantas.
    static QString linhas(int quantas, int largura = 10)
    {
        QStringList l;
        for (int i = 0; i < quantas; ++i)
            l << QString(largura, QLatin1Char('a'));
        return l.join(QLatin1Char('\n'));
    }
    // In the tests, column 0 holds ✓ or ✗, column 1 the capacity shown and column 2 the slip name.
    static QString celula(const TFormResumoPC &j, int linha, int coluna)
    {
        return j.tabela->item(linha, coluna)->text();
    }

    TUsuario usuario;
};

void fotografar(QWidget &janela, const QString &nome)
{
    gravarJanela(janela, nome);
}

// Splitting on '\n' gives the longest line's length; empty text splits into one empty string and
// yields 0. Used to show the editor never lets a line pass its wrap limit.
int linhaMaisLonga(const QString &texto)
{
    int maior = 0;
    for (const QString &l : texto.split(QLatin1Char('\n')))
        maior = qMax(maior, int(l.size()));
    return maior;
}

TEST_F(JanelaResumoPC, ShowsTheCapacityOfTheChosenSlipAndWarnsWhenTheTextDoesNotFit)
{
    modelo(QStringLiteral("Prestação"), 0);
    auto j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Modelo de informações para o corpo do boleto"));
    // Sixteen slip types are listed; the capacity table later has one row for each.
    EXPECT_EQ(j->CbTipoBoleto->count(), 16);
    EXPECT_EQ(j->lbLinhasNormal->text(), QStringLiteral("99"));
    EXPECT_EQ(j->lbLinhasReduzida->text(), QStringLiteral("121"));
    EXPECT_FALSE(j->lbAlerta->isVisible());
    j->CbTipoBoleto->setCurrentIndex(1);
    EXPECT_EQ(j->lbLinhasNormal->text(), QStringLiteral("157"));
    EXPECT_EQ(j->lbLinhasReduzida->text(), QStringLiteral("191"));
    // The last slip shows no reduced-font capacity, so both reduced labels are hidden.
    j->CbTipoBoleto->setCurrentIndex(15);
    EXPECT_EQ(j->lbLinhasNormal->text(), QStringLiteral("96"));
    EXPECT_FALSE(j->lbLinhasReduzida->isVisible());
    EXPECT_FALSE(j->lbTextoReduzida->isVisible());

    j->CbTipoBoleto->setCurrentIndex(0);
    // Worked case: 100 lines against slip A's 99 normal lines is 1 over, so the warning icon
    // appears and the reduced font is announced, but the text still fits.
    j->MemoPrestacao->setPlainText(linhas(100));
    EXPECT_TRUE(j->imgAviso->isVisible());
    EXPECT_FALSE(j->imgCruz->isVisible());
    EXPECT_EQ(j->lbAlerta->text(), QStringLiteral("Ultrapassou 1 linha(s) do suportado pela fonte normal. "
                                                  "A fonte reduzida será utilizada."));
    // 122 lines against the 121 reduced lines is 1 over, so the cross replaces the warning and the
    // slip is named.
    j->MemoPrestacao->setPlainText(linhas(122));
    EXPECT_TRUE(j->imgCruz->isVisible());
    EXPECT_EQ(j->lbAlerta->text(), QStringLiteral("O texto não cabe no boleto \"Boleto A\", ultrapassou 1 linha(s)."));
    // Wider lines stay only with more columns.
    j->chMaisColunas->setChecked(true);
    j->MemoPrestacao->setPlainText(linhas(3, 75));
    EXPECT_EQ(j->lbAlerta->text(),
              QStringLiteral("A fonte reduzida será utilizada pois você marcou a opção \"Mais Colunas\"."));
    // Saving stays enabled while a warning is shown.
    EXPECT_TRUE(j->btSalvar->isEnabled());
}

TEST_F(JanelaResumoPC, TableOfAllSlipsFollowsTheTextWhenTheEditorIsLeft)
{
    modelo(QStringLiteral("Prestação"), 0);
    auto j = abrir();
    j->MemoPrestacao->setPlainText(linhas(98));
    // Editing the text starts the refresh timer rather than rebuilding the table at once.
    EXPECT_TRUE(j->timer.isActive());
    // Five seconds are not waited for: the timer is made due at once.
    j->timer.setInterval(0);
    // Bounded at 100 passes so a timer that never fires fails the test instead of hanging it.
    for (int i = 0; i < 100 && j->timer.isActive(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(j->timer.isActive());
    ASSERT_EQ(j->tabela->rowCount(), 16);
    // 98 lines fit slip A's 99, so row 0 is ✓; row 15 holds 96, so it is ✗.
    EXPECT_EQ(celula(*j, 0, 1), QStringLiteral("99"));
    EXPECT_EQ(celula(*j, 0, 2), QStringLiteral("Boleto A"));
    EXPECT_EQ(celula(*j, 0, 0), QStringLiteral("✓"));
    EXPECT_EQ(celula(*j, 15, 1), QStringLiteral("96"));
    EXPECT_EQ(celula(*j, 15, 0), QStringLiteral("✗"));
    EXPECT_EQ(celula(*j, 11, 0), QStringLiteral("✓"));
    j->MemoPrestacao->setPlainText(linhas(99));
    QFocusEvent saida(QEvent::FocusOut);
    // Leaving the editor refreshes the table at once, without waiting for the timer.
    QCoreApplication::sendEvent(j->MemoPrestacao, &saida);
    EXPECT_EQ(celula(*j, 0, 1), QStringLiteral("121"));
    EXPECT_EQ(celula(*j, 5, 2), QStringLiteral("Boleto B"));
    EXPECT_EQ(celula(*j, 5, 0), QStringLiteral("✗"));
    EXPECT_EQ(celula(*j, 15, 0), QStringLiteral("✗"));
}

TEST_F(JanelaResumoPC, WrapsTypedLinesAtTheLimitOfTheColumnsOption)
{
    modelo(QStringLiteral("Prestação"), 0);
    auto j = abrir();
    ASSERT_FALSE(j->chMaisColunas->isChecked());
    // 71 characters typed at 70 columns wrap as 70 plus a new line holding one x, and the cursor
    // follows into block 1.
    j->MemoPrestacao->insertPlainText(QString(71, QLatin1Char('x')));
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QString(70, QLatin1Char('x')) + QStringLiteral("\nx"));
    EXPECT_EQ(j->MemoPrestacao->textCursor().blockNumber(), 1);

    j->MemoPrestacao->clear();
    j->chMaisColunas->setChecked(true);
    // The option is stored per company in EMPRESA_CONF as "1", which is why a later window starts
    // checked.
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE "
                                                  "ST_NOME_CONF='Prestacao.MaisColunas'")),
              QStringLiteral("1"));
    // With more columns the limit is 87: 87 characters stay on one line and the 88th wraps.
    j->MemoPrestacao->insertPlainText(QString(87, QLatin1Char('y')));
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QString(87, QLatin1Char('y')));
    j->MemoPrestacao->insertPlainText(QStringLiteral("z"));
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QString(87, QLatin1Char('y')) + QStringLiteral("\nz"));

    // The option is the company's: a window opened later starts with it.
    auto outra = abrir();
    EXPECT_TRUE(outra->chMaisColunas->isChecked());
}

TEST_F(JanelaResumoPC, EditorHelpersInsertVariablesNumbersAndCapitals)
{
    banco.exec(QStringLiteral("INSERT INTO PLANILHA (ID_PLANILHA_PLAN, ST_NOME_PLAN, ST_TABELA_PLAN) VALUES (1, 'sacado', 'sacado')"));
    // The column name is stored with spaces; the variable list shows it trimmed as
    // %adicional.Bloco%.
    banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) VALUES (1, ' Bloco ', 'Texto')"));
    modelo(QStringLiteral("Prestação"), 0);
    auto j = abrir();
    EXPECT_EQ(j->CbVariaveis->itemText(0), QStringLiteral("Inserir variável"));
    EXPECT_EQ(j->CbVariaveis->itemText(j->CbVariaveis->count() - 1), QStringLiteral("%adicional.Bloco%"));
    j->MemoPrestacao->setPlainText(QStringLiteral("Olá "));
    j->MemoPrestacao->moveCursor(QTextCursor::End);
    // Emitting activated directly inserts item 1 at the cursor, after which the combo falls back
    // to its "Inserir variável" placeholder.
    j->CbVariaveis->activated(1);
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QStringLiteral("Olá %sacado%"));
    EXPECT_EQ(j->CbVariaveis->currentIndex(), 0);

    // Caps turns the existing text to upper case and saves the choice in the global ini as "1" or
    // "0".
    j->chCaixaAlta->setChecked(true);
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QStringLiteral("OLÁ %SACADO%"));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("ResumoPC"), QStringLiteral("CaixaAlta")), QStringLiteral("1"));
    j->chCaixaAlta->setChecked(false);
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("ResumoPC"), QStringLiteral("CaixaAlta")), QStringLiteral("0"));

    j->MemoPrestacao->clear();
    // Fills the editor with 300 numbered lines.
    j->btSequencial->click();
    const QStringList numeros = j->MemoPrestacao->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(numeros.size(), 300);
    EXPECT_EQ(numeros.last(), QStringLiteral("300"));
    j->MemoPrestacao->moveCursor(QTextCursor::End);
    EXPECT_EQ(j->painelTotal->text(), QStringLiteral(" Total de 300 linha(s)."));
    // Columns count from 1: after "300" the cursor is at column 4.
    EXPECT_EQ(j->painelPosicao->text(), QStringLiteral(" Linha: 300, Coluna: 4"));
}

TEST_F(JanelaResumoPC, CreatesSavesAndSwitchesTextModels)
{
    // The stored name has a trailing space, yet the answer "Padrão" below is refused as taken.
    modelo(QStringLiteral("Padrão "), 0, QStringLiteral("linha 1"));
    auto j = abrir();
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QStringLiteral("linha 1"));
    j->MemoPrestacao->setPlainText(QStringLiteral("um\ndois"));

    // Saving the text of the model left; a taken name is refused and asked again.
    S::current().answer(Dialogs::Yes);
    S::current().answer(QStringLiteral("Padrão"));
    S::current().answer(QStringLiteral("Condomínio"));
    j->btNovoTexto->click();
    EXPECT_EQ(S::current().texts(), (QStringList{"Deseja salvar o texto anterior?", "Insira um nome de referência:",
                                                 "O nome do modelo já está sendo usado.",
                                                 "Insira um nome de referência:"}));
    // Line breaks are stored as "\r\n"; reloading the model turns them back into "\n".
    EXPECT_EQ(modelos(), (QStringList{"Padrão|0|um\r\ndois", "Condomínio|0|"}));
    EXPECT_EQ(j->CBModelo->currentText(), QStringLiteral("Condomínio"));
    EXPECT_TRUE(j->MemoPrestacao->toPlainText().isEmpty());

    j->MemoPrestacao->setPlainText(QStringLiteral("Taxa %sacado%"));
    j->btSalvar->click();
    EXPECT_EQ(modelos().last(), QStringLiteral("Condomínio|0|Taxa %sacado%"));

    // Going back without saving keeps what the table holds.
    j->MemoPrestacao->setPlainText(QStringLiteral("descartado"));
    // Reset clears both the queued answers and the recorded prompts, so only this step's prompts
    // are compared.
    S::current().reset();
    S::current().answer(Dialogs::No);
    j->CBModelo->setCurrentIndex(0);
    EXPECT_EQ(S::current().texts(), QStringList{"Deseja salvar o texto anterior?"});
    EXPECT_EQ(j->MemoPrestacao->toPlainText(), QStringLiteral("um\ndois"));
    EXPECT_EQ(modelos().last(), QStringLiteral("Condomínio|0|Taxa %sacado%"));

    // A blank name creates nothing.
    S::current().reset();
    // No declines saving the current text before the blank name is tried.
    S::current().answer(Dialogs::No);
    S::current().answer(QStringLiteral("   "));
    j->btNovoTexto->click();
    EXPECT_EQ(modelos().size(), 2);
}

TEST_F(JanelaResumoPC, RenamesOnlyToAFreeDifferentName)
{
    modelo(QStringLiteral("Primeiro"), 0, QStringLiteral("texto"));
    modelo(QStringLiteral("Segundo"), 0);
    auto j = abrir();
    ASSERT_EQ(j->CBModelo->currentText(), QStringLiteral("Primeiro"));
    // The current name and a blank name are both refused; after each refusal the list is reloaded
    // with the last model shown, so the loop reselects index 0 and answers No to the save prompt.
    for (const QString &resposta : {QStringLiteral("Primeiro"), QStringLiteral("  ")}) {
        S::current().answer(resposta);
        j->btRenomear->click();
        EXPECT_EQ(modelos(), (QStringList{"Primeiro|0|texto", "Segundo|0|"}));
        // The list was reloaded: the last model is the one shown.
        EXPECT_EQ(j->CBModelo->currentText(), QStringLiteral("Segundo"));
        S::current().answer(Dialogs::No);
        j->CBModelo->setCurrentIndex(0);
        S::current().reset();
    }
    // One click asks again until a free name is given: "Segundo" is taken, "Principal" is
    // accepted.
    S::current().answer(QStringLiteral("Segundo"));
    S::current().answer(QStringLiteral("Principal"));
    j->btRenomear->click();
    EXPECT_EQ(modelos(), (QStringList{"Principal|0|texto", "Segundo|0|"}));
}

TEST_F(JanelaResumoPC, DeletesAModelOnlyWhenAnotherRemains)
{
    modelo(QStringLiteral("Único"), 1);
    auto j = abrir();
    // With a single model, delete neither asks nor removes anything.
    j->btExcluir->click();
    EXPECT_TRUE(S::current().texts().isEmpty());
    EXPECT_EQ(modelos().size(), 1);

    modelo(QStringLiteral("Logo"), 1);
    // An image model's picture is the file named "<model>-imagem.png".
    imagem(QStringLiteral("Logo-imagem.png"), 8);
    // Reloads the list, which shows the last model.
    j->preparar();
    ASSERT_EQ(j->CBModelo->currentText(), QStringLiteral("Logo"));
    S::current().answer(Dialogs::No);
    j->btExcluir->click();
    EXPECT_EQ(modelos().size(), 2);
    S::current().answer(Dialogs::Yes);
    j->btExcluir->click();
    EXPECT_EQ(modelos(), QStringList{"Único|1|"});
    // Deleting an image model also removes its picture file.
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("Logo-imagem.png"))));
}

TEST_F(JanelaResumoPC, ImageModelsTakeAPictureFileBesideTheProgram)
{
    modelo(QStringLiteral("Texto"), 0);
    auto j = abrir();
    // No declines saving the text model being left before the image model is named.
    S::current().answer(Dialogs::No);
    S::current().answer(QStringLiteral("Logo"));
    j->btNovaImagem->click();
    EXPECT_EQ(modelos().last(), QStringLiteral("Logo|1|"));
    // An image model swaps the editor for the picture group and its table explanation.
    EXPECT_TRUE(j->grupoNovaImagem->isVisible());
    EXPECT_FALSE(j->MemoPrestacao->isVisible());
    EXPECT_TRUE(j->lbTodos->text().startsWith(QStringLiteral("Na tabela a seguir")));
    EXPECT_EQ(celula(*j, 1, 0), QStringLiteral("✓"));
    EXPECT_EQ(celula(*j, 5, 0), QStringLiteral("✗"));

    QTemporaryDir outra;
    const QString origem = outra.filePath(QStringLiteral("foto.png"));
    // The picture is taken from another folder and copied under the model's file name.
    QFile::copy(imagem(QStringLiteral("foto.png"), 12), origem);
    S::current().answer(origem);
    j->btSelecionarImagem->click();
    EXPECT_FALSE(j->imagem->pixmap().isNull());
    EXPECT_EQ(QImage(caminho(QStringLiteral("Logo-imagem.png"))).width(), 12);

    // Replacing asks first.
    imagem(QStringLiteral("maior.png"), 20);
    S::current().answer(caminho(QStringLiteral("maior.png")));
    // Cancel on the replace question keeps the 12-wide picture; Yes replaces it with the 20-wide
    // one.
    S::current().answer(Dialogs::Cancel);
    j->btSelecionarImagem->click();
    EXPECT_EQ(QImage(caminho(QStringLiteral("Logo-imagem.png"))).width(), 12);
    S::current().answer(caminho(QStringLiteral("maior.png")));
    S::current().answer(Dialogs::Yes);
    j->btSelecionarImagem->click();
    EXPECT_EQ(QImage(caminho(QStringLiteral("Logo-imagem.png"))).width(), 20);
}

TEST_F(JanelaResumoPC, WithoutTheRightNothingIsWritten)
{
    usuario.setRight(20, false);
    modelo(QStringLiteral("Prestação"), 0, QStringLiteral("antes"));
    auto j = abrir();
    j->MemoPrestacao->setPlainText(QStringLiteral("depois"));
    j->btSalvar->click();
    EXPECT_EQ(S::current().lastText(), QStringLiteral("Acesso negado."));
    S::current().answer(Dialogs::No);
    S::current().answer(QStringLiteral("Outro"));
    j->btNovoTexto->click();
    EXPECT_EQ(S::current().lastText(), QStringLiteral("Acesso negado."));
    EXPECT_EQ(modelos(), QStringList{"Prestação|0|antes"});
}

} // namespace

TEST_F(JanelaResumoPC, RelatoriosMenuServesTextModelsOnly)
{
    modelo(QStringLiteral("Prestação"), 0, QStringLiteral("linha 1"));
    modelo(QStringLiteral("Figura"), 1);
    auto j = abrir();
    // The menu bar holds one action whose submenu is Relatórios.
    ASSERT_EQ(j->menu->actions().size(), 1);
    QMenu *relatorios = j->menu->actions().first()->menu();
    ASSERT_NE(relatorios, nullptr);
    EXPECT_EQ(relatorios->title(), QStringLiteral("Relatórios"));
    QStringList itens;
    for (QAction *a : relatorios->actions())
        itens << a->text();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Adicionar Seleção"), QStringLiteral("Configurar seleção")}));
    fotografar(*j, QStringLiteral("resumopc-texto"));

    const struct
    {
        int posicao;
        bool habilitado;
    } casos[] = {{1, false}, {0, true}};
    for (const auto &c : casos) {
        // The save question is asked only when a text model is left, so No is queued only then: in
        // the first case but not the second.
        if (j->modelo(j->posicao()).tipo == 0)
            S::current().answer(Dialogs::No); // "Deseja salvar o texto anterior?"
        j->CBModelo->setCurrentIndex(c.posicao);
        EXPECT_EQ(j->acAdicionarSelecao->isEnabled(), c.habilitado) << c.posicao;
        EXPECT_EQ(j->acConfigurarSelecao->isEnabled(), c.habilitado) << c.posicao;
    }
}

// "Adicionar Seleção" runs the saved selection for the chosen month, as wide as the
// company's columns option reads at that moment.
TEST_F(JanelaResumoPC, AdicionarSelecaoPutsTheSelectionTextIntoTheEditor)
{
    modelo(QStringLiteral("Prestação"), 0, QStringLiteral("linha 1\r\nlinha 2"));
    const struct
    {
        bool maisColunas;
        int largura;
        int limite;
    } casos[] = {{false, 66, 70}, {true, 82, 87}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.largura);
        S::current().reset();
        auto j = abrir();
        // The window's own box is forced off before another window sets the company option, so the
        // check below shows the action reads the stored option, not this window's box.
        j->chMaisColunas->setChecked(false);
        {
            // another window changes the company's option meanwhile
            auto outra = abrir();
            outra->chMaisColunas->setChecked(c.maisColunas);
        }
        const QString antes = j->MemoPrestacao->toPlainText();
        // No on the replace question leaves the editor untouched.
        S::current().answer(Dialogs::No);
        j->acAdicionarSelecao->trigger();
        EXPECT_EQ(j->MemoPrestacao->toPlainText(), antes);
        EXPECT_EQ(S::current().lastText(), QStringLiteral("Tem certeza que deseja substituir a prestação de contas."));

        S::current().answer(Dialogs::Yes);
        // Answers the reference date dialog that follows Yes.
        S::current().answer(QDate(2024, 3, 1));
        j->acAdicionarSelecao->trigger();
        // Both queued answers were used, so no expected dialog was skipped.
        ASSERT_FALSE(S::current().pending());
        EXPECT_EQ(S::current().asked().last().caption, QStringLiteral("Escolha a data de referência para o(s) relatório(s)"));
        EXPECT_EQ(j->chMaisColunas->isChecked(), c.maisColunas);
        const QString texto = j->MemoPrestacao->toPlainText();
        EXPECT_TRUE(texto.contains(QStringLiteral("Mais Antiga Cobrança Pendente"))) << texto.toStdString();
        // the report's rule is drawn across the whole width
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        const auto regua = std::find_if(linhas.cbegin(), linhas.cend(),
                                        [](const QString &l) { return l.startsWith(QLatin1String("____")); });
        ASSERT_NE(regua, linhas.cend()) << texto.toStdString();
        EXPECT_EQ(regua->trimmed().size(), c.largura) << texto.toStdString();
        // the editor wraps at the limit, so the report's lines arrive whole
        j->MemoPrestacao->moveCursor(QTextCursor::End);
        // Typing one character past the limit must wrap, so no line is longer than the limit.
        j->MemoPrestacao->insertPlainText(QString(c.limite + 1, QLatin1Char('x')));
        EXPECT_EQ(linhaMaisLonga(j->MemoPrestacao->toPlainText()), c.limite);
        if (c.maisColunas)
            fotografar(*j, QStringLiteral("resumopc-selecao"));
    }
}

// "Configurar seleção" opens the selector with the output that hands the text back.
TEST_F(JanelaResumoPC, ConfigurarSelecaoTakesTheTextTheSelectorRenders)
{
    modelo(QStringLiteral("Prestação"), 0, QStringLiteral("linha 1"));
    auto j = abrir();
    const struct
    {
        bool salvar;
        bool substituido;
    } casos[] = {{false, false}, {true, true}};
    for (const auto &c : casos) {
        S::current().reset();
        j->MemoPrestacao->setPlainText(QStringLiteral("linha 1"));
        bool visto = false;
        // The zero-delay timer fires inside the selector's modal loop, because trigger blocks
        // until the selector closes. A failing ASSERT inside only leaves the lambda, which is why
        // visto is checked afterwards.
        QTimer::singleShot(0, [&visto, c] {
            auto *seletor = qobject_cast<TFormSelecionarRel *>(QApplication::activeModalWidget());
            ASSERT_NE(seletor, nullptr);
            visto = true;
            // The selector opens on its second tab.
            EXPECT_EQ(seletor->abas()->currentIndex(), 1);
            EXPECT_EQ(seletor->saidas()->itemText(seletor->saidas()->count() - 1),
                      QStringLiteral("Salvar seleção na P.C. no Boleto"));
            fotografar(*seletor, QStringLiteral("resumopc-seletor"));
            if (c.salvar)
                seletor->executarSaida(QStringLiteral("Salvar seleção na P.C. no Boleto"));
            else
                seletor->close();
        });
        j->acConfigurarSelecao->trigger();
        EXPECT_TRUE(visto);
        // Closing the selector leaves the editor as it was; running the last output replaces it
        // with the report text.
        EXPECT_EQ(j->MemoPrestacao->toPlainText().contains(QStringLiteral("Mais Antiga Cobrança Pendente")), c.substituido)
            << j->MemoPrestacao->toPlainText().toStdString();
    }
}
