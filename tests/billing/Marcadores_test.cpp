#include "Marcadores.h"

#include "OutroBalconista.h"
#include "support/JanelasFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

using Cancelled = ScriptedDialogs::Cancelled;

// The occurrence entry being edited, as far as the picker sees it.
class EntradaEditada final : public DestinoMarcadores
{
public:
    bool marcadorIncluido(const QString &id) const override
    {
        return std::any_of(incluidos.cbegin(), incluidos.cend(), [&id](const auto &m) { return m.first.id == id; });
    }
    void incluirMarcador(const Marcador &marcador, const QDate &data) override { incluidos.append({marcador, data}); }

    QList<QPair<Marcador, QDate>> incluidos;
};

class Marcadores : public JanelasFixture
{
protected:
    QString marcador(const QString &nome, const QString &grupo)
    {
        banco.exec(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('%1', '%2')").arg(nome, grupo));
        return QString::number(ultimoId(QStringLiteral("TAGS"), QStringLiteral("ID_TAG_TAG")));
    }
    QStringList tags() { return coluna(QStringLiteral("SELECT ST_NOME_TAG || '|' || ST_GRUPO_TAG FROM TAGS ORDER BY ID_TAG_TAG")); }

    static QAction *acao(TFormMarcadores &janela, const QString &texto)
    {
        for (QAction *menu : janela.findChild<QMenuBar *>()->actions())
            for (QAction *a : menu->menu()->actions())
                if (a->text() == texto)
                    return a;
        return nullptr;
    }
    static void marcar(TFormMarcadores &janela, int linha)
    {
        janela.ListViewTags->topLevelItem(linha)->setCheckState(TFormMarcadores::ColunaMarca, Qt::Checked);
    }
};

} // namespace

TEST_F(Marcadores, CreatesAndRenamesMarkers)
{
    marcador(QStringLiteral("Ligar"), QStringLiteral("Retorno"));
    marcador(QStringLiteral("Sem resposta"), QStringLiteral("Retorno"));
    marcador(QStringLiteral("Pagou"), QStringLiteral("Acordo"));
    TFormMarcadores janela(nullptr, &usuario);
    janela.show();
    EXPECT_EQ(coluna(janela.ListViewTags, TFormMarcadores::ColunaNome),
              QStringList({"Pagou", "Ligar", "Sem resposta"}));
    EXPECT_FALSE(janela.ToolButton3->isVisible());

    // Empty fields are refused and the dialog stays; Enter moves from name to group and saves.
    QStringList grupos;
    naJanela<TFormCadTags>([&grupos](TFormCadTags &d) {
        for (int i = 0; i < d.EDGrupo->count(); ++i)
            grupos << d.EDGrupo->itemText(i);
        d.Button1->click();
        d.EDNome->setText(QStringLiteral("Não retornou d'Ávila"));
        d.Button1->click();
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.EDNome, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.EDGrupo);
        QTest::keyClicks(d.EDGrupo, QStringLiteral("Retorno de clientes"));
        QTest::keyClick(d.EDGrupo, Qt::Key_Return);
    });
    janela.BTNovo->click();
    EXPECT_EQ(grupos, QStringList({"Acordo", "Retorno"}));
    EXPECT_EQ(dialogos().texts(), QStringList({"Preencha o nome do marcador.", "Preencha o grupo do marcador."}));
    EXPECT_EQ(tags().last(), QStringLiteral("Não retornou d'Ávila|Retorno de clientes"));
    EXPECT_EQ(janela.ListViewTags->currentItem()->text(TFormMarcadores::ColunaNome), QStringLiteral("Não retornou d'Ávila"));
    EXPECT_EQ(janela.ListViewTags->topLevelItemCount(), 4);

    // Closing the dialog changes nothing.
    naJanela<TFormCadTags>([](TFormCadTags &d) { d.Button2->click(); });
    janela.BTNovo->click();
    EXPECT_EQ(janela.ListViewTags->topLevelItemCount(), 4);

    // Renaming the selected marker, the dialog filled with it.
    dialogos().reset();
    janela.ListViewTags->setCurrentItem(janela.ListViewTags->topLevelItem(0));
    QString preenchido;
    naJanela<TFormCadTags>([&preenchido](TFormCadTags &d) {
        preenchido = d.EDNome->text() + '|' + d.EDGrupo->currentText();
        d.EDNome->setText(QStringLiteral("Quitou"));
        d.Button1->click();
    });
    acao(janela, QStringLiteral("Editar selecionado"))->trigger();
    EXPECT_EQ(preenchido, QStringLiteral("Pagou|Acordo"));
    EXPECT_EQ(janela.ListViewTags->topLevelItem(0)->text(TFormMarcadores::ColunaNome), QStringLiteral("Quitou"));
    EXPECT_EQ(tags(), QStringList({"Ligar|Retorno", "Sem resposta|Retorno", "Quitou|Acordo",
                                   "Não retornou d'Ávila|Retorno de clientes"}));
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Novo Marcador : \"Não retornou d'Ávila\" ."),
                                        QStringLiteral("Alteração no Marcador : \"Quitou\" .")}));
}

// Another clerk creates a marker right after this one: the window selects and
// audits its own.
TEST_F(Marcadores, ANewMarkerIsItsOwnWhileAnotherClerkCreatesOne)
{
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("TAGS"),
                       QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('Do outro', 'Outros')"));
    TFormMarcadores janela(nullptr, &usuario);
    janela.show();
    naJanela<TFormCadTags>([](TFormCadTags &d) {
        d.EDNome->setText(QStringLiteral("Ligar"));
        d.EDGrupo->setCurrentText(QStringLiteral("Retorno"));
        d.Button1->click();
    });
    janela.BTNovo->click();
    EXPECT_EQ(tags(), QStringList({"Ligar|Retorno", "Do outro|Outros"}));
    EXPECT_EQ(janela.ListViewTags->currentItem()->text(TFormMarcadores::ColunaNome), QStringLiteral("Ligar"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Novo Marcador : \"Ligar\" .")});
}

TEST_F(Marcadores, DeletesOnlyTheSelectedMarkerFromEveryEntry)
{
    const QString ligar = marcador(QStringLiteral("Ligar"), QStringLiteral("Retorno"));
    const QString pagou = marcador(QStringLiteral("Pagou"), QStringLiteral("Acordo"));
    for (int oco : {1, 2})
        for (const QString &tag : {ligar, pagou})
            banco.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO, DT_ENTRADA_TAO) "
                                      "VALUES (%1, %2, '2024-03-01')").arg(tag).arg(oco));
    TFormMarcadores janela(nullptr, &usuario);
    janela.show();

    janela.ListViewTags->clearSelection();
    janela.ToolButton7->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Nenhum marcador selecionado."});
    janela.BTEditar->click();
    EXPECT_EQ(dialogos().texts().size(), 2);

    // "Ligar" selected, both checked; No keeps it.
    dialogos().reset();
    acao(janela, QStringLiteral("Marcar todos"))->trigger();
    janela.ListViewTags->setCurrentItem(janela.ListViewTags->topLevelItem(1));
    dialogos().answer(Dialogs::No);
    janela.ToolButton7->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Deseja excluir o selecionado?"});
    EXPECT_EQ(tags().size(), 2);

    dialogos().answer(Dialogs::Yes);
    janela.ToolButton7->click();
    EXPECT_EQ(tags(), QStringList{"Pagou|Acordo"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT ID_TAG_TAG FROM TAG_OCORRENCIAS")), QStringList{pagou});
    EXPECT_EQ(coluna(janela.ListViewTags, TFormMarcadores::ColunaNome), QStringList{"Pagou"});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Excluído o Marcador : \"Ligar\" .")});

    acao(janela, QStringLiteral("Marcar todos"))->trigger();
    acao(janela, QStringLiteral("Desmarcar todos"))->trigger();
    EXPECT_EQ(janela.ListViewTags->topLevelItem(0)->checkState(TFormMarcadores::ColunaMarca), Qt::Unchecked);
}

TEST_F(Marcadores, AFailedInsertIsReportedAndNotAudited)
{
    banco.exec(QStringLiteral("CREATE EXCEPTION E_FALHA 'falha de teste'"));
    banco.exec(QStringLiteral("CREATE TRIGGER T_FALHA FOR TAGS BEFORE INSERT AS BEGIN EXCEPTION E_FALHA; END"));
    TFormMarcadores janela(nullptr, &usuario);
    janela.show();
    naJanela<TFormCadTags>([](TFormCadTags &d) {
        d.EDNome->setText(QStringLiteral("Novo"));
        d.EDGrupo->setEditText(QStringLiteral("Grupo"));
        d.Button1->click();
        EXPECT_TRUE(d.isVisible());
        d.Button2->click();
    });
    janela.BTNovo->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Erro ao salvar o marcador."});
    EXPECT_EQ(janela.ListViewTags->topLevelItemCount(), 0);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Marcadores, PickerAddsEachMarkerToTheEntryOnce)
{
    marcador(QStringLiteral("Ligar"), QStringLiteral("A"));
    marcador(QStringLiteral("Pagou"), QStringLiteral("B"));
    marcador(QStringLiteral("Sumiu"), QStringLiteral("C"));
    EntradaEditada entrada;
    {
        TFormMarcadores janela(nullptr, &usuario);
        janela.selecionarPara(&entrada);
        janela.show();
        EXPECT_TRUE(janela.ToolButton3->isVisible());
        dialogos().answer(QDate(2024, 3, 10));
        duploClique(janela.ListViewTags, 0, TFormMarcadores::ColunaNome);
        EXPECT_EQ(janela.result(), int(QDialog::Accepted));
        ASSERT_EQ(entrada.incluidos.size(), 1);
        EXPECT_EQ(entrada.incluidos.at(0).first.nome, QStringLiteral("Ligar"));
        EXPECT_EQ(entrada.incluidos.at(0).second, QDate(2024, 3, 10));
    }
    {
        TFormMarcadores janela(nullptr, &usuario);
        janela.selecionarPara(&entrada);
        janela.show();
        duploClique(janela.ListViewTags, 0, TFormMarcadores::ColunaNome);
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Esse marcador já foi adicionado."));
        EXPECT_TRUE(janela.isVisible());

        // Nothing checked: nothing happens.
        dialogos().reset();
        janela.ToolButton3->click();
        EXPECT_TRUE(dialogos().asked().isEmpty());

        // A cancelled date is today; the duplicate is named.
        marcar(janela, 0);
        marcar(janela, 2);
        dialogos().answer(Cancelled{});
        janela.ToolButton3->click();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("O marcador Ligar já foi adicionado."));
        EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    }
    ASSERT_EQ(entrada.incluidos.size(), 2);
    EXPECT_EQ(entrada.incluidos.at(1).first.nome, QStringLiteral("Sumiu"));
    EXPECT_EQ(entrada.incluidos.at(1).second, QDate(2024, 3, 15));
    EXPECT_TRUE(tags().size() == 3 && auditoria().isEmpty());
}

TEST_F(Marcadores, DoubleAndRightClicksEditInTheRegister)
{
    marcador(QStringLiteral("Ligar"), QStringLiteral("A"));
    marcador(QStringLiteral("Pagou"), QStringLiteral("B"));
    TFormMarcadores janela(nullptr, &usuario);
    janela.show();
    QStringList editados;
    auto editar = [&editados](const char *novo) {
        naJanela<TFormCadTags>([&editados, novo](TFormCadTags &d) {
            editados << d.EDNome->text();
            d.EDNome->setText(QLatin1String(novo));
            d.Button1->click();
        });
    };
    editar("Ligou");
    duploClique(janela.ListViewTags, 0, TFormMarcadores::ColunaNome);
    editar("Quitou");
    QTreeWidgetItem *pagou = janela.ListViewTags->topLevelItem(1);
    emit janela.ListViewTags->customContextMenuRequested(janela.ListViewTags->visualItemRect(pagou).center());
    EXPECT_EQ(editados, QStringList({"Ligar", "Pagou"}));
    EXPECT_EQ(tags(), QStringList({"Ligou|A", "Quitou|B"}));
    EXPECT_TRUE(dialogos().asked().isEmpty());
}
