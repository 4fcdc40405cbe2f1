/*
 * Checks the letter-model helpers and the two model windows. The static helpers of ModelosCarta
 * are tested directly: finding %variables% a template uses but that no "name=value" entry covers,
 * and listing the variables each application offers. The JanelasModelo fixture seeds MODELOS rows
 * and drives TFormSelecionarModelo and TFormEditModelo through their buttons, then reads MODELOS
 * and MODELOS_APLICACAO back. An editor opened by a click is modal, so noEditor queues its
 * callback before the click, and each callback ends by clicking Salvar or Cancelar so the click
 * returns. Scripted dialog answers are reset per test and queued with answer() before the action
 * that asks.
 */
#include "EditModelo.h"
#include "ModelosCarta.h"
#include "SelecionarModelo.h"

#include "ConsultaTeste.h"
#include "KxUteis.h"
#include "OutroBalconista.h"
#include "PrincipalUteis.h"
#include "ScriptedDialogs.h"
#include "support/RelatorioFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

using S = ScriptedDialogs;

TEST(ModelosCarta, AsksOnceForEachUnknownVariable)
{
    // Entries are "name=value"; the spaces around hoje show the name is trimmed before it is
    // compared.
    const QStringList conhecidas{QStringLiteral("sacado=Ana"), QStringLiteral(" hoje =15/03/2024")};
    // Only multa is expected: %HOJE% matches " hoje " regardless of case, %MULTA% repeats multa
    // and is reported once, and %dia % and % mes% are not taken as variables because of their
    // spaces.
    EXPECT_EQ(ModelosCarta::variaveisDesconhecidas(
                  QStringLiteral("Prezado %sacado%, o valor %multa% vence %HOJE%; %MULTA% já %dia % e % mes%."),
                  conhecidas),
              QStringList{"multa"});
    // A lone percent sign opens no variable, so nothing is reported.
    EXPECT_TRUE(ModelosCarta::variaveisDesconhecidas(QStringLiteral("100% certo"), conhecidas).isEmpty());
}

TEST(ModelosCarta, VariablesOfferedByApplication)
{
    // "Nenhum" offers no variables at all.
    EXPECT_TRUE(ModelosCarta::variaveisAplicacao(QStringLiteral("Nenhum")).isEmpty());
    // The application name is matched without regard to case: "recibo para boleto" gets the
    // ten-entry list.
    const QStringList recibo = ModelosCarta::variaveisAplicacao(QStringLiteral("recibo para boleto"));
    ASSERT_EQ(recibo.size(), 10);
    EXPECT_EQ(recibo.first(), QStringLiteral("valor="));
    // Every entry has the "name=default" form, even the last, whose name is spaces and dashes and
    // whose default is 1.
    EXPECT_EQ(recibo.last(), QStringLiteral("       ---------------------------------      =1"));
    // A null name gets the same list as "2ª Notificação".
    EXPECT_EQ(ModelosCarta::variaveisAplicacao(QString()), ModelosCarta::variaveisAplicacao(QStringLiteral("2ª Notificação")));
    // These two applications share a single list.
    EXPECT_EQ(ModelosCarta::variaveisAplicacao(QStringLiteral("Confissão de Divida")),
              ModelosCarta::variaveisAplicacao(QStringLiteral("Termo de Acordo")));
    EXPECT_EQ(ModelosCarta::variaveisAplicacao(QStringLiteral("Reajuste de Mensalidade")).first(),
              QStringLiteral("vl.antigo=1"));
}

class JanelasModelo : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // Clears scripted answers and recorded texts so nothing carries over from an earlier test.
        S::current().reset();
    }
    // Inserts a model whose title and subtitle are fixed, and returns the id the database gave the
    // row, read back through ultimoId.
    int modeloUsuario(const QString &nome)
    {
        banco.exec(QStringLiteral("INSERT INTO MODELOS (ST_NOME_MOD, ST_TITULO_MOD, ST_SUBTITULO_MOD) "
                                  "VALUES ('%1', 'T', 'S')").arg(nome));
        return ultimoId(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD"));
    }
    // Names in id order, so rows appear in the order they were inserted.
    QStringList nomes()
    {
        return ConsultaTeste::coluna(QStringLiteral("SELECT ST_NOME_MOD FROM MODELOS ORDER BY ID_MODELO_MOD"));
    }
    // The model id linked to an application, as text; COALESCE turns a row with a null model into
    // "0".
    QString vinculo(const QString &aplicacao)
    {
        return ConsultaTeste::valor(QStringLiteral("SELECT COALESCE(ID_MODELO_MOD, 0) FROM MODELOS_APLICACAO "
                                                   "WHERE ST_APLICACAO_MOA = '%1'").arg(aplicacao));
    }
    // Runs f on the editor the next modal loop shows.
    static void noEditor(std::function<void(TFormEditModelo &)> f)
    {
        // A zero-delay timer fires only once the event loop runs, which here means inside the
        // modal loop the following click starts.
        QTimer::singleShot(0, [f] {
            auto *editor = qobject_cast<TFormEditModelo *>(QApplication::activeModalWidget());
            if (!editor) {
                ADD_FAILURE() << "no editor";
                // When the modal widget is not the editor, the dialog is rejected so the blocked
                // click can return and the test carries on.
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    d->reject();
                return;
            }
            f(*editor);
        });
    }
    // Only top-level items are read, one text per row from the given column.
    static QStringList linhas(const QTreeWidget *lista, int coluna)
    {
        QStringList l;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            l << lista->topLevelItem(i)->text(coluna);
        return l;
    }
};

TEST_F(JanelasModelo, OldDefaultNoticeBecomesALinkedModelOnce)
{
    // The pipe separates the lines of the old notice text.
    Principal::gravarIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("carta"), true,
                               QStringLiteral("Linha um|Linha dois"));
    {
        TFormSelecionarModelo janela;
        EXPECT_EQ(linhas(janela.lista, TFormSelecionarModelo::colNome), QStringList{"Carta de Inadimplência"});
        EXPECT_EQ(linhas(janela.lista, TFormSelecionarModelo::colAplicacao), QStringList{"Carta de Inadimplência"});
    }
    const int id = ultimoId(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD"));
    EXPECT_EQ(vinculo(QStringLiteral("Carta de Inadimplência")), QString::number(id));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_SUBTITULO_MOD FROM MODELOS")), QStringLiteral("Carta"));
    TModeloTexto modelos;
    // The text is stored as hex; decoded, the pipe has become CRLF.
    EXPECT_EQ(KxUteis::HexToBytes(modelos.textoModelo(id, false)), QByteArray("Linha um\r\nLinha dois"));
    // The ini value is cleared once it has been migrated.
    EXPECT_TRUE(Principal::lerIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("carta")).isEmpty());
    // A second window finds the ini empty and creates no second model, so the count stays 1.
    TFormSelecionarModelo outra;
    EXPECT_EQ(nomes().size(), 1);
}

TEST_F(JanelasModelo, NewModelCancelledInTheEditorLeavesNothing)
{
    TFormSelecionarModelo janela;
    noEditor([](TFormEditModelo &e) {
        // A new model opens in the editor with the placeholder name "Nome".
        EXPECT_EQ(e.edNome->text(), QStringLiteral("Nome"));
        e.btCancelar->click();
    });
    // The click blocks until the queued callback cancels the editor; no row may remain afterwards.
    janela.btNovo->click();
    EXPECT_TRUE(nomes().isEmpty());

    noEditor([](TFormEditModelo &e) {
        e.edNome->setText(QStringLiteral("Aviso"));
        e.edTitulo->setText(QStringLiteral("Aviso de cobrança"));
        e.btSalvar->click();
    });
    janela.btNovo->click();
    // After the save the list shows the new row, title column included.
    EXPECT_EQ(nomes(), QStringList{"Aviso"});
    EXPECT_EQ(linhas(janela.lista, TFormSelecionarModelo::colTitulo), QStringList{"Aviso de cobrança"});
}

// Another clerk creates a model right after this window's: the editor opens, saves
// and, cancelled, deletes the model this window made, never theirs.
TEST_F(JanelasModelo, NewModelIsItsOwnWhileAnotherClerkCreatesOne)
{
    // The other clerk, on the same database file, adds a "Do outro" row after every insertion into
    // MODELOS.
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("MODELOS"), QStringLiteral("INSERT INTO MODELOS (ST_NOME_MOD) VALUES ('Do outro')"));
    TFormSelecionarModelo janela;
    noEditor([](TFormEditModelo &e) {
        EXPECT_EQ(e.edNome->text(), QStringLiteral("Nome"));
        e.edNome->setText(QStringLiteral("Aviso"));
        e.btSalvar->click();
    });
    janela.btNovo->click();
    noEditor([](TFormEditModelo &e) { e.btCancelar->click(); });
    janela.btNovo->click();
    // Trace: Aviso is saved, then "Do outro"; the second new model is deleted on cancel, while the
    // other clerk's second row stays.
    EXPECT_EQ(nomes(), (QStringList{"Aviso", "Do outro", "Do outro"}));
}

TEST_F(JanelasModelo, EditorKeepsOneApplicationAndNenhumFreesTheOldOne)
{
    const int id = modeloUsuario(QStringLiteral("Recibo"));
    TModeloTexto modelos;
    modelos.definirAplicacao(QStringLiteral("Recibo para Boleto"), id);
    TFormEditModelo editor;
    // The id must be set before carregar, which loads that row and its linked application.
    editor.idModelo = id;
    editor.carregar(QString());
    EXPECT_EQ(editor.aplicacaoMarcada(), QStringLiteral("Recibo para Boleto"));
    // Checking another application leaves one marked: it becomes Termo de Acordo and item 3 is
    // unchecked.
    editor.CLBUsarEm->item(6)->setCheckState(Qt::Checked);
    EXPECT_EQ(editor.aplicacaoMarcada(), QStringLiteral("Termo de Acordo"));
    EXPECT_EQ(editor.CLBUsarEm->item(3)->checkState(), Qt::Unchecked);
    // Checking item 9 and saving leaves Recibo para Boleto with no model, so vinculo gives "0".
    editor.CLBUsarEm->item(9)->setCheckState(Qt::Checked);
    editor.edNome->setText(QStringLiteral("Recibo novo"));
    editor.btSalvar->click();
    // 1 is QDialog::Accepted: the save closed the editor.
    EXPECT_EQ(editor.result(), 1);
    EXPECT_EQ(vinculo(QStringLiteral("Recibo para Boleto")), QStringLiteral("0"));
    EXPECT_EQ(nomes(), QStringList{"Recibo novo"});
}

TEST_F(JanelasModelo, ListTabsSearchCloneAndDelete)
{
    modeloUsuario(QStringLiteral("Aviso"));
    modeloUsuario(QStringLiteral("Boas-vindas"));
    TFormSelecionarModelo janela;
    EXPECT_EQ(linhas(janela.lista, TFormSelecionarModelo::colNome), (QStringList{"Aviso", "Boas-vindas"}));
    // The id column stays in the tree for lookups but is hidden.
    EXPECT_TRUE(janela.lista->isColumnHidden(TFormSelecionarModelo::colIdMod));

    // The search "vin" keeps only Boas-vindas and also selects it.
    janela.edBusca->setText(QStringLiteral("vin"));
    janela.btBuscar->click();
    EXPECT_EQ(linhas(janela.lista, TFormSelecionarModelo::colNome), QStringList{"Boas-vindas"});
    EXPECT_EQ(janela.nomeSelecionado(), QStringLiteral("Boas-vindas"));
    janela.edBusca->clear();

    // The button is forced on with no current item so that the "nothing selected" message is
    // shown.
    janela.btEditar->setEnabled(true);
    janela.lista->setCurrentItem(nullptr);
    janela.btEditar->click();
    EXPECT_EQ(S::current().lastText(), QStringLiteral("Nenhum item Selecionado."));

    // On tab 1 only cloning is allowed; editing, deleting and selecting are disabled.
    janela.abas->setCurrentIndex(1);
    EXPECT_FALSE(janela.btEditar->isEnabled());
    EXPECT_FALSE(janela.btExcluir->isEnabled());
    EXPECT_FALSE(janela.btSelecionar->isEnabled());
    EXPECT_TRUE(janela.btClonar->isEnabled());
    ASSERT_GT(janela.lista->topLevelItemCount(), 0);
    janela.lista->setCurrentItem(janela.lista->topLevelItem(0));
    const QString padrao = janela.nomeSelecionado();
    // Cloning switches back to tab 0 and appends a row with the same name as the source.
    janela.btClonar->click();
    EXPECT_EQ(janela.abas->currentIndex(), 0);
    EXPECT_EQ(nomes().last(), padrao);

    janela.selecionarModelo(ultimoId(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD")));
    EXPECT_EQ(janela.nomeSelecionado(), padrao);
    // The answer is queued before the click that asks; Cancel keeps all three rows.
    S::current().answer(Dialogs::Cancel);
    janela.btExcluir->click();
    EXPECT_EQ(nomes().size(), 3);
    janela.selecionarModelo(ultimoId(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD")));
    // Ok deletes the clone, which is the row with the highest id, leaving the two user models.
    S::current().answer(Dialogs::Ok);
    janela.btExcluir->click();
    EXPECT_EQ(nomes(), (QStringList{"Aviso", "Boas-vindas"}));
}

} // namespace
