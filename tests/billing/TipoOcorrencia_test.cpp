#include "TipoOcorrencia.h"

#include "support/JanelasFixture.h"

#include <QPushButton>

namespace {

using Cancelled = ScriptedDialogs::Cancelled;

class TiposOcorrencia : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        usuario.setRight(81, true);
    }
    QStringList nomes() { return coluna(QStringLiteral("SELECT ST_DESCRICAO_TOCO FROM TIPO_OCORRENCIA ORDER BY 1")); }
};

} // namespace

TEST_F(TiposOcorrencia, AddsRenamesAndDeletesCategories)
{
    TFormTipoOcorrencia janela(nullptr, &usuario);
    janela.show();
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), TFormTipoOcorrencia::CategoriasDoSistema);
    const QStringList sistema = coluna(janela.ListView1, 1);

    // A blank or cancelled answer adds nothing; a long name is cut to 50 characters.
    const QString longo = QStringLiteral("Visita d'Ávila ").repeated(4);
    dialogos().answer(QStringLiteral("   "));
    janela.Button2->click();
    dialogos().answer(Cancelled{});
    janela.Button2->click();
    dialogos().answer(longo);
    janela.Button2->click();
    ASSERT_EQ(dialogos().asked().size(), 3);
    EXPECT_EQ(dialogos().asked().at(0).caption, QStringLiteral("Novo tipo de Ocorrência"));
    EXPECT_EQ(dialogos().asked().at(0).text, QStringLiteral("O máximo de caracteres permitidos é 50"));
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 9);
    const QString cortado = longo.left(50).trimmed();
    EXPECT_EQ(janela.ListView1->topLevelItem(8)->text(1), cortado);

    // The same name again is refused.
    dialogos().reset();
    dialogos().answer(cortado);
    janela.Button2->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Já existe um tipo de ocorrência com esse nome."));
    EXPECT_EQ(janela.ListView1->topLevelItemCount(), 9);

    // Renaming: its own name is a duplicate too; a new one is stored.
    dialogos().reset();
    dialogos().answer(cortado);
    duploClique(janela.ListView1, 8);
    EXPECT_EQ(dialogos().asked().at(0).caption, QStringLiteral("Alterar tipo de Ocorrência"));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Já existe um tipo de ocorrência com esse nome."));
    dialogos().reset();
    dialogos().answer(QStringLiteral("Cobrança judicial"));
    duploClique(janela.ListView1, 8);
    EXPECT_EQ(janela.ListView1->topLevelItem(8)->text(1), QStringLiteral("Cobrança judicial")) << dialogos().texts().join(" / ").toStdString();
    const QString id = janela.ListView1->topLevelItem(8)->text(0);

    // Deleted without a question.
    dialogos().reset();
    janela.ListView1->setCurrentItem(janela.ListView1->topLevelItem(8));
    janela.Button1->click();
    EXPECT_TRUE(dialogos().asked().isEmpty());
    EXPECT_EQ(coluna(janela.ListView1, 1), sistema);
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Tipo de ocorrência cadastrada nome: \"") + cortado + '"',
                                        QStringLiteral("Tipo de occorrência id \"") + id
                                            + QStringLiteral("\" alterado para o nome: \"Cobrança judicial\""),
                                        QStringLiteral("Tipo de ocorrência id \"") + id
                                            + QStringLiteral("\" nome: \"Cobrança judicial\" excluído.")}));
}

TEST_F(TiposOcorrencia, SystemCategoriesAndCategoriesInUseAreKept)
{
    banco.exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ST_DESCRICAO_TOCO) VALUES ('Cobrança')"));
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("INSERT INTO OCORRENCIAS (ID_CLIENTE_SAC, ID_TIPO_OCORRENCIA_TOCO, DT_OCORRENCIA_OCO, "
                              "ST_TITULO_UOC, FL_INATIVO_OCO) VALUES (%1, %2, '2024-03-14', 'Ligação', 0)")
                   .arg(ana)
                   .arg(ultimoId(QStringLiteral("TIPO_OCORRENCIA"), QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"))));
    const QStringList antes = nomes();
    TFormTipoOcorrencia janela(nullptr, &usuario);
    janela.show();
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 9);

    duploClique(janela.ListView1, 0);
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Impossível editar, esta é uma categoria padrão do sistema.")});
    dialogos().reset();
    janela.ListView1->setCurrentItem(janela.ListView1->topLevelItem(7));
    janela.Button1->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Impossível excluir, esta é uma categoria padrão do sistema.")});
    dialogos().reset();
    janela.ListView1->setCurrentItem(janela.ListView1->topLevelItem(8));
    janela.Button1->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Erro ao excluir tipo de ocorrência. Porque está sendo utilizado.")});
    EXPECT_EQ(janela.ListView1->topLevelItemCount(), 9);
    EXPECT_EQ(nomes(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(TiposOcorrencia, WithoutTheRightNothingChanges)
{
    usuario.setRight(81, false);
    TFormTipoOcorrencia janela(nullptr, &usuario);
    janela.show();
    dialogos().answer(QStringLiteral("Cobrança judicial"));
    janela.Button2->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Acesso Negado."));
    EXPECT_EQ(janela.ListView1->topLevelItemCount(), 8);
}

TEST_F(TiposOcorrencia, PickerAnswersTheSelectedCategory)
{
    TFormSelecionarTipoOcorrencia picker;
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Selecionar Tipo Ocorrência"));
    EXPECT_EQ(picker.descricaoSelecionada(), QString());
    EXPECT_EQ(picker.idSelecionado(), QStringLiteral("0"));
    picker.Button1->click();
    EXPECT_TRUE(picker.isVisible());

    QTreeWidgetItem *segundo = picker.ListView1->topLevelItem(1);
    picker.ListView1->setCurrentItem(segundo);
    picker.Button1->click();
    EXPECT_EQ(picker.result(), 1);
    EXPECT_EQ(picker.idSelecionado(), QStringLiteral("2"));
    EXPECT_EQ(picker.descricaoSelecionada(),
              valor(QStringLiteral("SELECT ST_DESCRICAO_TOCO FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO=2")));
}
