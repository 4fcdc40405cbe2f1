// The customer windows driven through their controls on a temporary company
// database: register, editor, picker, groups, import, report and export.

#include "CadSacado.h"
#include "ClientesDados.h"
#include "ConexaoDados.h"
#include "GrupoClientes.h"
#include "ImportarCNAB.h"
#include "ImportarClientes.h"
#include "Mensalidade.h"
#include "OutroBalconista.h"
#include "Paths.h"
#include "RelClientes.h"
#include "Sacado.h"
#include "SelSacado.h"
#include "SelTipoCadSac.h"
#include "Win1252.h"
#include "CadPlanilha.h"
#include "planilha.h"
#include "support/JanelasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("\", \"")).toStdString() << ']';
}

namespace {

// The window as the clerk sees it, into the folder GRAVAR_JANELAS names (if any).
void fotografar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // as the texts set it out
    janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

class Clientes : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        usuario.setRight(2, true);
        Paths::setProgramDir(programa.path());
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        EXPECT_FALSE(dialogos().pending()) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
        JanelasFixture::TearDown();
    }

    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString campo(const QString &coluna, int id)
    {
        return valor(QStringLiteral("SELECT COALESCE(%1, '<null>') FROM SACADO WHERE ID_SACADO_SAC = %2").arg(coluna).arg(id));
    }
    int contarSacados() { return valor(QStringLiteral("SELECT COUNT(*) FROM SACADO")).toInt(); }
    static QTreeWidgetItem *linhaDe(QTreeWidget *lista, int coluna, const QString &texto)
    {
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(coluna) == texto)
                return lista->topLevelItem(i);
        return nullptr;
    }

    QTemporaryDir programa, pasta;
};

// The editor through its boxes: a new customer, its checks, an edit.
TEST_F(Clientes, EditorCadastraValidaEEdita)
{
    const int g = grupo(QStringLiteral("1"));
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.novoSacado();
        editor.show();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Cadastro de clientes"));
        EXPECT_FALSE(editor.CbDesativar->isEnabled());

        // an empty name, an invalid document: refused, nothing written
        editor.BTSalvar->click();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Campo \"Nome\" é obrigatório."));
        editor.EdNomeSacado->setText(QStringLiteral("Ana d'Ávila"));
        editor.EdCNPJ->setText(QStringLiteral("123.456.789-00"));
        editor.BTSalvar->click();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Campo \"CPF/CNPJ\" está inválido."));
        EXPECT_TRUE(editor.EdCNPJ->pintado());
        EXPECT_EQ(contarSacados(), 0);

        editor.EdCNPJ->setText(QStringLiteral("123.456.789-09"));
        editor.EdCidade->setText(QStringLiteral("Curitiba"));
        editor.CbUF->setCurrentText(QStringLiteral("PR"));
        editor.CbDiaVencimento->setCurrentIndex(10);
        editor.Edit1->setText(QStringLiteral("A-1"));
        editor.MemoObservacoes->setPlainText(QStringLiteral("Linha 1\nLinha {2}"));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    const int id = ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    EXPECT_EQ(campo(QStringLiteral("ST_NOME_SAC"), id), QStringLiteral("Ana d'Ávila"));
    EXPECT_EQ(campo(QStringLiteral("ST_NOMEREF_SAC"), id), QStringLiteral("Ana d'Ávila")); // the name twice
    EXPECT_EQ(campo(QStringLiteral("ST_DIAVENCIMENTO_SAC"), id), QStringLiteral("10"));
    EXPECT_EQ(campo(QStringLiteral("ST_SINCRO_SAC"), id), QStringLiteral("A-1"));
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), id), QStringLiteral("-1")); // no list window open

    // a second one with the same identifier: the warning, but it saves; the group of the open list
    TFormSacado lista(nullptr, &usuario);
    lista.CbGrupos->setCurrentIndex(2);
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.novoSacado();
        EXPECT_EQ(editor.EdCidade->text(), QStringLiteral("Curitiba")); // the last city saved
        editor.EdNomeSacado->setText(QStringLiteral("Bia"));
        editor.Edit1->setText(QStringLiteral("A-1"));
        editor.verificarIdentificador();
        EXPECT_FALSE(editor.PanelIdentificador->isHidden());
        EXPECT_EQ(editor.PanelIdentificador->text(),
                  QStringLiteral("Atenção: Existe um outro cliente com o mesmo identificador 'A-1'."));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    const int bia = ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), bia), QString::number(g));

    // editing: the memo comes back as typed; inactive and back
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.carregarSacado(QString::number(id));
        EXPECT_EQ(editor.MemoObservacoes->toPlainText(), QStringLiteral("Linha 1\nLinha {2}"));
        EXPECT_EQ(editor.CbDiaVencimento->currentText(), QStringLiteral("10"));
        EXPECT_TRUE(editor.PanelIdentificador->isVisible() || !editor.PanelIdentificador->isHidden());
        dialogos().answer(QDate(2024, 3, 1));
        editor.CbDesativar->setCurrentIndex(1);
        emit editor.CbDesativar->activated(1);
        EXPECT_EQ(editor.EdDesativacao->text(), QStringLiteral("01/03/24"));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(campo(QStringLiteral("DT_DESATIVACAO_SAC"), id), QStringLiteral("2024-03-01"));
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), id), QStringLiteral("-1")); // editing keeps the group
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.carregarSacado(QString::number(id));
        EXPECT_EQ(editor.CbDesativar->currentText(), QStringLiteral("Inativo"));
        editor.CbDesativar->setCurrentIndex(0);
        // an identifier longer than the contract column still saves
        editor.Edit1->setText(QStringLiteral("CONTRATO-2024-000123"));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(campo(QStringLiteral("DT_DESATIVACAO_SAC"), id), QStringLiteral("<null>"));
    EXPECT_EQ(campo(QStringLiteral("ST_SINCRO_SAC"), id), QStringLiteral("CONTRATO-2024-000123"));
}

// Another clerk registers a customer of the same name right after each of this
// editor's: the additional fields and the recurring charges go to the customer this
// editor made.
TEST_F(Clientes, EditorSeguraOProprioClienteEnquantoOutroBalconistaCadastra)
{
    banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                              "VALUES (1, 'Turma', 'Alfanumérico')"));
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("SACADO"),
                       QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_NOMEREF_SAC) VALUES ('Ana', 'Do outro')"));
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.novoSacado();
        editor.EdNomeSacado->setText(QStringLiteral("Ana"));
        editor.CbDiaVencimento->setCurrentIndex(10);
        QAbstractItemModel *campos = editor.GridCamposAdicionaisTable->model();
        ASSERT_EQ(campos->rowCount(), 1);
        for (int c = 0; c < campos->columnCount(); ++c)
            if (campos->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Valor"))
                campos->setData(campos->index(0, c), QStringLiteral("5º ano"));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT S.ST_NOMEREF_SAC || '|' || D.ST_VALOR_PLD FROM PLANILHA_DADOS D "
                                    "JOIN SACADO S ON S.ID_SACADO_SAC = D.ID_FK_PLD")),
              QStringList{QStringLiteral("Ana|5º ano")});

    // The recurring charges of a new customer open on that customer.
    QString clienteDaLista;
    naJanela<TFormMensalidade>([&](TFormMensalidade &lista) {
        clienteDaLista = lista.idCliente;
        lista.reject();
    });
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.novoSacado();
        editor.EdNomeSacado->setText(QStringLiteral("Ana"));
        editor.EdNomeRef->setText(QStringLiteral("Ana da mensalidade"));
        editor.CbDiaVencimento->setCurrentIndex(10);
        editor.BTMensalidadeClick();
        EXPECT_TRUE(editor.editando);
    }
    EXPECT_EQ(clienteDaLista,
              valor(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOMEREF_SAC = 'Ana da mensalidade'")));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOMEREF_SAC FROM SACADO ORDER BY ID_SACADO_SAC")),
              (QStringList{"Ana", "Do outro", "Ana da mensalidade", "Do outro"}));
}

// Another clerk changes the customer while it is open here: this save writes
// nothing over that change (a deactivation, an address, an e-mail, a due day, a
// deletion) and says so; a column this editor does not show is no obstacle.
TEST_F(Clientes, EditorGravaSoSobreOClienteComoFoiAberto)
{
    const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                            "gravado. Feche e abra novamente para ver as alterações.");
    const QString excluido =
        QStringLiteral("Este registro foi excluído por outro usuário depois de aberto. Nada foi gravado.");
    const struct
    {
        const char *caso;
        const char *outro; // what the other clerk runs; %1 is the customer
        QString mensagem;
        const char *coluna;
        QString esperado;
    } casos[] = {
        {"nada", nullptr, QString(), "ST_TELEFONE_SAC", QStringLiteral("3333-0000")},
        {"desativado", "UPDATE SACADO SET DT_DESATIVACAO_SAC = '2024-03-01' WHERE ID_SACADO_SAC = %1", alterado,
         "DT_DESATIVACAO_SAC", QStringLiteral("2024-03-01")},
        {"endereço", "UPDATE SACADO SET ST_ENDERECO_SAC = 'Rua Nova' WHERE ID_SACADO_SAC = %1", alterado,
         "ST_ENDERECO_SAC", QStringLiteral("Rua Nova")},
        {"e-mail", "UPDATE SACADO SET ST_EMAIL_SAC = 'novo@exemplo.com.br' WHERE ID_SACADO_SAC = %1", alterado,
         "ST_EMAIL_SAC", QStringLiteral("novo@exemplo.com.br")},
        {"vencimento", "UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 15 WHERE ID_SACADO_SAC = %1", alterado,
         "ST_DIAVENCIMENTO_SAC", QStringLiteral("15")},
        {"carimbo", "UPDATE SACADO SET DT_ALTERACAO_SINCRO = '2024-01-02', CAMPO1 = 'x' WHERE ID_SACADO_SAC = %1",
         QString(), "ST_TELEFONE_SAC", QStringLiteral("3333-0000")},
        {"excluído", "DELETE FROM SACADO WHERE ID_SACADO_SAC = %1", excluido, "ST_NOME_SAC", QString()},
        // fields the online sync keeps, which the editor never holds
        {"campos do sincronismo", "UPDATE SACADO SET CAMPO1 = 'x', CAMPO4 = 'y' WHERE ID_SACADO_SAC = %1", QString(),
         "CAMPO1 || CAMPO4", QStringLiteral("xy")},
    };
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int id = sacado(QStringLiteral("Cliente"));
        dialogos().reset();
        dialogos().setAutoOk(true);
        TFormCadSacado editor(nullptr, &usuario);
        editor.carregarSacado(QString::number(id));
        editor.show();
        if (c.outro)
            TcustomDados(&outro).ExecSql(QString::fromUtf8(c.outro).arg(id));
        editor.EdTelefone->setText(QStringLiteral("3333-0000"));
        editor.BTSalvar->click();
        EXPECT_EQ(editor.result() == QDialog::Accepted, c.mensagem.isEmpty()) << dialogos().lastText().toStdString();
        EXPECT_EQ(dialogos().lastText(), c.mensagem.isEmpty() ? QString() : c.mensagem);
        EXPECT_EQ(campo(QLatin1String(c.coluna), id), c.esperado);
        if (!c.mensagem.isEmpty())
            EXPECT_NE(campo(QStringLiteral("ST_TELEFONE_SAC"), id), QStringLiteral("3333-0000"));
        if (c.outro && QByteArray(c.caso) == "desativado")
            fotografar(editor, QStringLiteral("CadSacado-alterado-por-outro"));
    }
}

// Texts the database cannot hold as they are never reach it changed.
TEST_F(Clientes, EditorRecusaTextosForaDoCodigoDePaginaELongos)
{
    const struct { const char *texto; bool memo; } casos[] = {
        {"Chen 陈", false},
        {"Café ☕", false},
        {"Emoji 😀", true},
    };
    for (const auto &c : casos) {
        TFormCadSacado editor(nullptr, &usuario);
        editor.novoSacado();
        editor.EdNomeSacado->setText(QStringLiteral("Cliente"));
        if (c.memo)
            editor.MemoContatos->setPlainText(QString::fromUtf8(c.texto));
        else
            editor.EdNomeRef->setText(QString::fromUtf8(c.texto));
        editor.BTSalvar->click();
        EXPECT_NE(editor.result(), QDialog::Accepted);
        EXPECT_TRUE(dialogos().lastText().contains(QStringLiteral("caracteres que o banco de dados não aceita")))
            << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(contarSacados(), 0);

    // a 100,000-character paste is held to the column; Windows-1252 symbols are kept exactly
    TFormCadSacado editor(nullptr, &usuario);
    editor.novoSacado();
    editor.EdNomeSacado->setText(QStringLiteral("Ação “€” ‰"));
    editor.MemoObservacoes->setPlainText(QString(100000, QLatin1Char('x')));
    EXPECT_EQ(editor.MemoObservacoes->toPlainText().size(), 1200);
    editor.EdNomeRef->insert(QString(100000, QLatin1Char('y')));
    EXPECT_EQ(editor.EdNomeRef->text().size(), 80);
    editor.BTSalvar->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    const int id = ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    EXPECT_EQ(campo(QStringLiteral("ST_NOME_SAC"), id), QStringLiteral("Ação “€” ‰"));
    EXPECT_EQ(campo(QStringLiteral("CHAR_LENGTH(TX_OBSERVACAO_SAC)"), id), QStringLiteral("1200"));
}

// The register: pages, search, groups, bulk changes.
TEST_F(Clientes, ListaFiltraMoveGruposDesativaEReativa)
{
    const int g1 = grupo(QStringLiteral("1")), g11 = grupo(QStringLiteral("1.1"));
    grupo(QStringLiteral("10"));
    const int ana = sacado(QStringLiteral("Ana"), g1), bia = sacado(QStringLiteral("Bia"), g11);
    const int caio = sacado(QStringLiteral("Caio"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ID_GRUPO_GRP = -1 WHERE ID_SACADO_SAC = %1").arg(caio));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC = 'X9' WHERE ID_SACADO_SAC = %1").arg(bia));

    // Ana has a running recurring charge, Bia only an ended one
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_EMPRESA_MENS) VALUES (%1, 1)").arg(ana));
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_EMPRESA_MENS, DT_FIM_MENS) "
                              "VALUES (%1, 1, '2024-01-31')").arg(bia));

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    EXPECT_EQ(lista.ListViewSacado->topLevelItem(0)->foreground(TFormSacado::ColNome).color(), QColor(Qt::black));
    EXPECT_EQ(lista.ListViewSacado->topLevelItem(1)->foreground(TFormSacado::ColNome).color(), QColor(Qt::red));
    EXPECT_EQ(lista.StatusBar1[1]->text(), QStringLiteral("Os clientes em vermelho não possuem mensalidades cadastradas."));
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}));
    EXPECT_EQ(lista.StatusBar1[0]->text(), QStringLiteral("3 clientes.")) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();

    // by name, code and group (subgroups included)
    lista.EdBusca->setText(QStringLiteral("bi"));
    emit lista.EdBusca->returnPressed();
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome), QStringList{QStringLiteral("Bia")});
    lista.EdBusca->setText(QStringLiteral("陈😀")); // nobody can hold it: nothing, and no error
    emit lista.EdBusca->returnPressed();
    EXPECT_EQ(lista.ListViewSacado->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
    lista.EdBusca->clear();
    lista.ComboBox1->setCurrentIndex(1);
    lista.EdBusca->setText(QStringLiteral("x9"));
    emit lista.EdBusca->returnPressed();
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome), QStringList{QStringLiteral("Bia")});
    lista.EdBusca->clear();
    lista.ComboBox1->setCurrentIndex(2);
    lista.CbGrupos->setCurrentIndex(2); // group 1
    emit lista.CbGrupos->activated(2);
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia")}));
    lista.CbGrupos->setCurrentIndex(1); // ungrouped
    emit lista.CbGrupos->activated(1);
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome), QStringList{QStringLiteral("Caio")});
    lista.CbGrupos->setCurrentIndex(0);
    emit lista.CbGrupos->activated(0);

    // order by name, twice: descending
    emit lista.ListViewSacado->header()->sectionClicked(TFormSacado::ColNome);
    emit lista.ListViewSacado->header()->sectionClicked(TFormSacado::ColNome);
    EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome),
              (QStringList{QStringLiteral("Caio"), QStringLiteral("Bia"), QStringLiteral("Ana")}));

    // two customers into another group
    linhaDe(lista.ListViewSacado, TFormSacado::ColNome, QStringLiteral("Ana"))->setCheckState(0, Qt::Checked);
    linhaDe(lista.ListViewSacado, TFormSacado::ColNome, QStringLiteral("Caio"))->setCheckState(0, Qt::Checked);
    const QList<QAction *> grupos = lista.AlterarMarcados->actions();
    ASSERT_EQ(grupos.size(), 5); // "Desagrupar", separator, three groups
    dialogos().answer(Dialogs::Yes);
    grupos.at(3)->trigger(); // 1.1
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Deseja alterar os marcados para este grupo?"));
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), ana), QString::number(g11));
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), caio), QString::number(g11));

    // deactivate one (a date from the picker) and bring it back
    lista.marcarTodos(false);
    linhaDe(lista.ListViewSacado, TFormSacado::ColNome, QStringLiteral("Bia"))->setCheckState(0, Qt::Checked);
    dialogos().answer(Dialogs::Yes);
    dialogos().answer(QDate(2024, 3, 10));
    lista.Desativarmarcados1Click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("1 clientes desativados com sucesso. 0 falhou."));
    EXPECT_EQ(campo(QStringLiteral("DT_DESATIVACAO_SAC"), bia), QStringLiteral("2024-03-10"));
    EXPECT_EQ(lista.ListViewSacado->topLevelItemCount(), 2);
    lista.MostrarInativos->trigger();
    EXPECT_EQ(lista.StatusBar1[0]->text(), QStringLiteral("2 clientes ativos, 1 inativos."));
    QTreeWidgetItem *inativa = linhaDe(lista.ListViewSacado, TFormSacado::ColNome, QStringLiteral("Bia"));
    ASSERT_NE(inativa, nullptr);
    EXPECT_EQ(inativa->foreground(TFormSacado::ColNome).color(), QColor(128, 128, 128));
    inativa->setCheckState(0, Qt::Checked);
    lista.Reativarmarcados1Click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Cliente(s) reativado(s) com sucesso."));
    EXPECT_EQ(campo(QStringLiteral("DT_DESATIVACAO_SAC"), bia), QStringLiteral("<null>"));

    // nothing checked
    lista.marcarTodos(false);
    lista.Desativarmarcados1Click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Nenhum cliente selecionado."));
    lista.ImprimirClick();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Nenhum cliente marcado."));

    // found by code
    dialogos().answer(QStringLiteral("X9"));
    lista.Encontrarpelocodigo1Click();
    EXPECT_EQ(lista.ListViewSacado->currentItem()->text(TFormSacado::ColNome), QStringLiteral("Bia"));
    dialogos().answer(QStringLiteral("nenhum"));
    lista.Encontrarpelocodigo1Click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Cliente não encontrado."));
}

// The register's search box and the picker find a name whatever its case and
// accents, and a CPF/CNPJ whatever its punctuation, typed or stored.
TEST_F(Clientes, BuscaIgnoraAcentosCaixaEPontuacaoDosDocumentos)
{
    const int jose = sacado(QStringLiteral("José da Silva")), souza = sacado(QStringLiteral("JOSÉ SOUZA"));
    const int maria = sacado(QStringLiteral("Maria da Conceição")), empresa = sacado(QStringLiteral("Empresa Ltda"));
    const int pedro = sacado(QStringLiteral("Pedro Alves"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC = '11144477735' WHERE ID_SACADO_SAC = %1").arg(jose));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC = '04252011000110' WHERE ID_SACADO_SAC = %1").arg(pedro));
    // rows written before documents were kept as digits still hold their punctuation
    banco.exec(QStringLiteral("ALTER TRIGGER SACADO_BIU_DADOS INACTIVE"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC = '529.982.247-25' WHERE ID_SACADO_SAC = %1").arg(souza));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_CGC_SAC = '11.222.333/0001-81' WHERE ID_SACADO_SAC = %1").arg(empresa));
    banco.exec(QStringLiteral("ALTER TRIGGER SACADO_BIU_DADOS ACTIVE"));
    Q_UNUSED(maria);

    struct Caso
    {
        const char *texto;
        bool documento;
        QStringList nomes;
    };
    const QStringList joses{QStringLiteral("José da Silva"), QStringLiteral("JOSÉ SOUZA")};
    const Caso casos[] = {
        {"Jose", false, joses},
        {"jose", false, joses},
        {"JOSÉ", false, joses},
        {"josé da", false, {QStringLiteral("José da Silva")}},
        {"Conceicao", false, {QStringLiteral("Maria da Conceição")}},
        {"CONCEIÇÃO", false, {QStringLiteral("Maria da Conceição")}},
        {"111.444.777-35", true, {QStringLiteral("José da Silva")}},
        {"11144477735", true, {QStringLiteral("José da Silva")}},
        {"52998224725", true, {QStringLiteral("JOSÉ SOUZA")}},
        {"529.982.247-25", true, {QStringLiteral("JOSÉ SOUZA")}},
        {"11.222.333/0001-81", true, {QStringLiteral("Empresa Ltda")}},
        {"11222333000181", true, {QStringLiteral("Empresa Ltda")}},
        {"04.252.011/0001-10", true, {QStringLiteral("Pedro Alves")}},
        {"0001", true, {QStringLiteral("Empresa Ltda"), QStringLiteral("Pedro Alves")}},
        {"Joao", false, {}},
    };

    // the register: "Nome" or "CPF/CNPJ" in the box, Enter
    TFormSacado lista(nullptr, &usuario);
    lista.show();
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        lista.ComboBox1->setCurrentIndex(c.documento ? 4 : 2);
        lista.EdBusca->setText(texto);
        emit lista.EdBusca->returnPressed();
        EXPECT_EQ(JanelasFixture::coluna(lista.ListViewSacado, TFormSacado::ColNome), c.nomes) << c.texto;
    }
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
    lista.ComboBox1->setCurrentIndex(2);
    lista.EdBusca->setText(QStringLiteral("jose"));
    emit lista.EdBusca->returnPressed();
    fotografar(lista, QStringLiteral("clientes-busca-jose"));

    // the picker: every field, then the one column ("4. Nome" or "6. CPF/CNPJ")
    naJanela<TFormSelSacado>([&](TFormSelSacado &picker) {
        for (const Caso &c : casos) {
            const QString texto = QString::fromUtf8(c.texto);
            for (const int campo : {0, c.documento ? 5 : 3}) {
                picker.ComboBox1->setCurrentIndex(campo);
                picker.EDSacado->setCurrentText(texto);
                picker.BtPesquisar->click();
                EXPECT_EQ(JanelasFixture::coluna(picker.ListViewSacados, 1), c.nomes) << c.texto << " campo " << campo;
            }
        }
        picker.ComboBox1->setCurrentIndex(0);
        picker.EDSacado->setCurrentText(QStringLiteral("111.444.777-35"));
        picker.BtPesquisar->click();
        fotografar(picker, QStringLiteral("seletor-clientes-cpf"));
        picker.BTFechar->click();
    });
    TFormGeral destino;
    EXPECT_FALSE(TFormSelSacado::selecionarSacado(destino, nullptr));
}

// The picker: its three uses and its search.
TEST_F(Clientes, SeletorEscolheUmVariosEPorCodigo)
{
    const int g1 = grupo(QStringLiteral("1")), g12 = grupo(QStringLiteral("1.2")), g10 = grupo(QStringLiteral("10"));
    const int ana = sacado(QStringLiteral("Ana Souza"), g1);
    const int bia = sacado(QStringLiteral("Beatriz"), g12);
    sacado(QStringLiteral("Caio"), g10);
    const int velho = sacado(QStringLiteral("Velho Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC = '2024-03-14' WHERE ID_SACADO_SAC = %1").arg(velho));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC = '7', ST_TELEFONE_SAC = '4133', "
                              "ST_EMAIL_SAC = 'b@x.com', ST_DIAVENCIMENTO_SAC = 5 WHERE ID_SACADO_SAC = %1")
                   .arg(bia));

    // one customer by name, into the caller's fields
    TFormGeral destino;
    naJanela<TFormSelSacado>([](TFormSelSacado &picker) {
        EXPECT_EQ(picker.ListViewSacados->topLevelItemCount(), 3); // the inactive one is left out
        picker.EDSacado->setCurrentText(QStringLiteral("ana"));
        picker.BtPesquisar->click();
        ASSERT_EQ(picker.ListViewSacados->topLevelItemCount(), 1);
        QTest::keyClick(picker.EDSacado->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(TFormSelSacado::selecionarSacado(destino, nullptr));
    EXPECT_EQ(destino.idSacado, QString::number(ana));
    EXPECT_EQ(destino.textoSacado, QStringLiteral("Ana Souza"));

    // by code, then by group (subgroups in, group 10 out), inactive ones on request
    naJanela<TFormSelSacado>([&](TFormSelSacado &picker) {
        picker.ComboBox1->setCurrentIndex(1);
        picker.EDSacado->setCurrentText(QString::number(bia));
        picker.BtPesquisar->click();
        EXPECT_EQ(JanelasFixture::coluna(picker.ListViewSacados, 0), QStringList{QString::number(bia)});
        picker.ComboBox1->setCurrentIndex(0);
        picker.EDSacado->setCurrentText(QString());
        picker.CbGrupos->setCurrentIndex(1);
        emit picker.CbGrupos->activated(1);
        EXPECT_EQ(JanelasFixture::coluna(picker.ListViewSacados, 1),
                  (QStringList{QStringLiteral("Ana Souza"), QStringLiteral("Beatriz")}));
        picker.EDSacado->setCurrentText(QStringLiteral("陈"));
        picker.BtPesquisar->click();
        EXPECT_EQ(picker.ListViewSacados->topLevelItemCount(), 0);
        EXPECT_FALSE(picker.Panel2->isHidden());
        picker.EDSacado->setCurrentText(QString());
        picker.CbGrupos->setCurrentIndex(0);
        picker.ChInativos->setChecked(true);
        picker.pesquisarSacados(true);
        EXPECT_EQ(picker.ListViewSacados->topLevelItemCount(), 4);
        picker.BTFechar->click();
    });
    EXPECT_FALSE(TFormSelSacado::selecionarSacado(destino, nullptr, QString(), true));
    EXPECT_EQ(destino.idSacado, QString::number(ana)); // untouched

    // several
    naJanela<TFormSelSacado>([&](TFormSelSacado &picker) {
        EXPECT_TRUE(picker.chMarcarTodos->isVisible());
        linhaDe(picker.ListViewSacados, 1, QStringLiteral("Ana Souza"))->setCheckState(0, Qt::Checked);
        linhaDe(picker.ListViewSacados, 1, QStringLiteral("Caio"))->setCheckState(0, Qt::Checked);
        picker.Button2->click();
    });
    const QString ids = TFormSelSacado::selecionarSacados(nullptr);
    EXPECT_EQ(ids.split(QLatin1Char(',')).size(), 2);
    EXPECT_TRUE(ids.startsWith(QString::number(ana) + QLatin1Char(',')));
    naJanela<TFormSelSacado>([](TFormSelSacado &picker) { picker.BTFechar->click(); });
    EXPECT_EQ(TFormSelSacado::selecionarSacados(nullptr, ids), QString());

    // by a typed code: identifier first (007 is 7), never an inactive customer
    TFormGeral porCodigo;
    EXPECT_TRUE(TFormSelSacado::buscarSacadoPorCodigo(QStringLiteral("007"), porCodigo));
    EXPECT_EQ(porCodigo.idSacado, QString::number(bia));
    EXPECT_EQ(porCodigo.texto4, QStringLiteral("4133"));
    EXPECT_EQ(porCodigo.texto5, QStringLiteral("b@x.com"));
    EXPECT_EQ(porCodigo.texto7, QStringLiteral("5"));
    TFormGeral nada;
    EXPECT_FALSE(TFormSelSacado::buscarSacadoPorCodigo(QString::number(velho), nada));
    EXPECT_TRUE(nada.idSacado.isEmpty());

    // a page size above 10000 is cut with a word
    TFormSelSacado picker;
    picker.EdFiltro->setText(QStringLiteral("20000"));
    picker.pesquisarSacados(true);
    EXPECT_EQ(dialogos().lastText(), ClientesDados::AvisoTamanho);
    EXPECT_EQ(picker.EdFiltro->text(), QStringLiteral("10000"));
}

TEST_F(Clientes, GruposCriaRecusaQuartoNivelEExclui)
{
    TFormGrupoClientes grupos(nullptr, &usuario);
    grupos.show();
    const struct { const char *texto; const char *mensagem; } casos[] = {
        {"1 Escola", ""},
        {"1.1 Turma A", ""},
        {"1.2.3.4 Turma", "Não é permitido cadastrar grupos com mais de 3 niveis. Grupo ''1.2.3.4 Turma'' com mais de 3 niveis."},
        {"Clube 陈", "O campo \"Grupo\" tem caracteres que o banco de dados não aceita (como \"陈\"). Use apenas letras, "
                     "números e símbolos do português."},
        {"Vizinhos", ""},
    };
    for (const auto &c : casos) {
        dialogos().reset();
        dialogos().answer(QString::fromUtf8(c.texto));
        grupos.BtNovo->click();
        EXPECT_EQ(dialogos().texts().mid(1).join(QString()), QString::fromUtf8(c.mensagem)) << c.texto;
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_HIERARQUIA_GRP || '|' || ST_NOME_GRP || '|' || ST_ORDENACAO_GRP "
                                    "FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP")),
              (QStringList{QStringLiteral("1|Escola|001.000.000"), QStringLiteral("1.1|    Turma A|001.001.000"),
                           QStringLiteral("2|Vizinhos|002.000.000")}));
    EXPECT_EQ(JanelasFixture::coluna(grupos.ListView, 0).at(1), QStringLiteral("    1.1 Turma A"));

    // a group with an active customer stays; one with an inactive customer goes
    const QString escola = valor(QStringLiteral("SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE WHERE ST_HIERARQUIA_GRP='1'"));
    const QString vizinhos = valor(QStringLiteral("SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE WHERE ST_HIERARQUIA_GRP='2'"));
    sacado(QStringLiteral("Ativo"), escola.toInt());
    const int inativo = sacado(QStringLiteral("Inativo"), vizinhos.toInt());
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='2020-01-01' WHERE ID_SACADO_SAC=%1").arg(inativo));
    grupos.carregarGrupos();
    grupos.ListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
    grupos.ListView->topLevelItem(2)->setCheckState(0, Qt::Checked);
    dialogos().reset();
    dialogos().answer(Dialogs::Yes);
    grupos.BtExcluir->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Erro ao excluir 1 grupo(s) pois há clientes vinculados."));
    EXPECT_EQ(grupos.ListView->topLevelItemCount(), 2);
    EXPECT_EQ(campo(QStringLiteral("ID_GRUPO_GRP"), inativo), QStringLiteral("-1"));
}

// 50 customers from a delimited text file, then the same file again, then bad input.
TEST_F(Clientes, ImportacaoDeTextoCincoentaClientesELinhasRuins)
{
    QByteArray texto = "Nome;CPF;Endereco;Numero;Identificador;Vencimento;Fantasia\r\n";
    for (int i = 1; i <= 50; ++i)
        texto += QStringLiteral("Cliente %1;123.456.789-09;Rua São João;%1;ID%1;%2;Loja %1\r\n")
                     .arg(i)
                     .arg(i % 28)
                     .toUtf8();
    const QString csv = arquivo(QStringLiteral("clientes.csv"), texto);

    TFormImportarClientes importar;
    importar.EdArquivo->setText(csv);
    importar.Edit1->setText(QStringLiteral(";"));
    importar.Button1->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Registros processados: 50"));
    ASSERT_EQ(importar.LvPrincipal->model()->rowCount(), 50);
    EXPECT_EQ(importar.LvPrincipal->model()->index(0, ClientesDados::ImpEndereco).data().toString(),
              QStringLiteral(" Rua São João"));
    importar.marcarTodas(true);
    importar.Button4->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Dos 50 registros:\n50 clientes novos cadastros"));
    EXPECT_EQ(contarSacados(), 50);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC || '|' || ST_ENDERECO_SAC || '|' || ST_NUMERO_SAC || '|' || "
                                   "ST_NOMEREF_SAC || '|' || ST_DIAVENCIMENTO_SAC FROM SACADO WHERE ST_SINCRO_SAC='ID7'")),
              QStringLiteral("Cliente 7|Rua São João|7|Loja 7|7"));

    // the same file again registers nothing
    TFormImportarClientes denovo;
    denovo.EdArquivo->setText(csv);
    denovo.Edit1->setText(QStringLiteral(";"));
    denovo.Button1->click();
    denovo.marcarTodas(true);
    denovo.Button4->click();
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("Dos 50 registros:\n50 clientes já cadastro ou número de identificação já cadastrado"));
    EXPECT_EQ(contarSacados(), 50);

    // broken lines: no identifier, no name (skipped), a due day that is no day, Chinese, a huge field
    const QString ruim = arquivo(
        QStringLiteral("ruim.csv"),
        "Nome|Identificador|Vencimento|Observacao\r\nSem ident||5|\r\n|N1|5|\r\nDia ruim|N2|x|\r\n"
        "Chen \xe9\x99\x88|N3|1|\r\nGrande|N4|1|"
            + QByteArray(100000, 'z') + "\r\nBoa|N5|2|ok\r\n");
    TFormImportarClientes ruins;
    ruins.EdArquivo->setText(ruim);
    ruins.Button1->click();
    ruins.marcarTodas(true);
    dialogos().answer(ScriptedDialogs::Cancelled{}); // no name for the nameless row
    dialogos().answer(Dialogs::Cancel);              // and do not skip the others silently
    ruins.Button4->click();
    const QString resumo = dialogos().lastText();
    EXPECT_TRUE(resumo.startsWith(QStringLiteral(
        "Dos 6 registros:\n1 clientes novos cadastros\n1 clientes que não foram importados pois o campo "
        "\"identificador\" está vazio ou zerado\n1 clientes que não foram importados pois o campo \"Cliente\" está "
        "vazio.\n3 clientes que não foram importados")))
        << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("não aceita (como \"陈\")"))) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("aceita no máximo 1200 caracteres"))) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("deve ser um dia de 0 a 31"))) << resumo.toStdString();
    EXPECT_EQ(contarSacados(), 51);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SACADO WHERE ST_SINCRO_SAC IN ('N2','N3','N4')")),
              QStringLiteral("0"));
}

TEST_F(Clientes, ImportacaoPorLayoutEPorEscolhaDoTipo)
{
    const QString dados = arquivo(QStringLiteral("dados.txt"), "CLI:Ana Paz;DOC:123;ID:L1\r\nCLI:Bia;DOC:456;ID:L2\r\n");
    const QString layout = arquivo(QStringLiteral("layout.txt"), "^CLI:(.*);DOC:(.*);ID:(.*)$\r\n0\r\n1\r\n10\r\n");
    const QString errado = arquivo(QStringLiteral("errado.txt"), "CLI:([a-z\r\n0\r\n");
    const QString vazio = arquivo(QStringLiteral("vazio.txt"), "\r\n0\r\n");

    TFormImportarClientes importar;
    importar.RBRegex->setChecked(true);
    importar.EdArquivo->setText(dados);
    for (const QString &l : {errado, vazio}) {
        importar.EdLayout->setText(l);
        importar.Button1->click();
        EXPECT_EQ(dialogos().lastText(), l == errado ? ClientesDados::FalhaLayout : ClientesDados::SemExpressao);
    }
    importar.EdLayout->setText(layout);
    importar.Button1->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Registros processados: 2"));
    const QAbstractItemModel *preVisualizacao = importar.LvPrincipal->model();
    ASSERT_EQ(preVisualizacao->rowCount(), 2);
    EXPECT_EQ(preVisualizacao->index(0, 0).data().toString(), QStringLiteral("Ana Paz"));
    EXPECT_EQ(preVisualizacao->index(1, 0).data().toString(), QStringLiteral("Bia"));
    EXPECT_EQ(preVisualizacao->index(1, ClientesDados::ImpIdentificador).data().toString(), QStringLiteral(" L2"));

    // the registration-kind choice opens the text import
    naJanela<TFormImportarClientes>([](TFormImportarClientes &j) { j.Button5->click(); });
    TFormSelTipoCadSac escolha;
    escolha.Csv->setChecked(true);
    escolha.BtProximo->click();
    EXPECT_EQ(escolha.result(), QDialog::Accepted);
}

// Customers from a CNAB 400 remittance file through the register's menu.
TEST_F(Clientes, ImportacaoCnabPelaListaDeClientes)
{
    auto detalhe = [](const QByteArray &documento, const QByteArray &nome) {
        QByteArray l(400, ' ');
        auto em = [&](int pos, const QByteArray &t) { l.replace(pos - 1, t.size(), t); };
        em(1, "1");
        em(221, documento);
        em(235, nome);
        em(275, "AV DOIS 20");
        em(327, "76543");
        em(332, "210");
        return l;
    };
    QByteArray cabecalho(400, ' ');
    cabecalho.replace(0, 9, "01REMESSA");
    QByteArray rodape(400, ' ');
    rodape[0] = '9';
    const QString cnab = arquivo(QStringLiteral("remessa.rem"),
                                 cabecalho + "\r\n" + detalhe("00012345678901", "ANA") + "\r\n"
                                     + detalhe("00098765432100", "BIA") + "\r\n" + detalhe("00011122233344", "CAIO")
                                     + "\r\n" + rodape + "\r\n");
    TFormSacado lista(nullptr, &usuario);
    naJanela<TFormImportarCNAB>([&](TFormImportarCNAB &j) {
        dialogos().answer(cnab);
        j.BTAbrir->click();
        j.BTFechar->click();
    });
    lista.ImportarCNAB1Click();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO ORDER BY ID_SACADO_SAC")),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")}));
}

// The export writes the checked customers; the report goes through the engine.
TEST_F(Clientes, ExportacaoERelatorioGravamArquivos)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const int bia = sacado(QStringLiteral("Bia"));
    const int caio = sacado(QStringLiteral("Caio"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC = 'Bia Ação', DT_DESATIVACAO_SAC='2024-01-01' "
                              "WHERE ID_SACADO_SAC = %1").arg(bia));
    TFormSacado lista(nullptr, &usuario);
    lista.MostrarInativos->trigger();
    ASSERT_EQ(lista.ListViewSacado->topLevelItemCount(), 3);
    lista.marcarTodos(true);
    linhaDe(lista.ListViewSacado, TFormSacado::ColCod, QString::number(caio))->setCheckState(0, Qt::Unchecked);

    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("clientes"));
    naJanela<TFormRelClientes>([&](TFormRelClientes &opcoes) {
        EXPECT_FALSE(opcoes.CheckBox2->isVisible());
        EXPECT_EQ(opcoes.Edit1->text(), QStringLiteral("|"));
        opcoes.marcarTodos(false);
        for (int i = 0; i < opcoes.ListViewCampos->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = opcoes.ListViewCampos->topLevelItem(i);
            if (item->text(0) == QStringLiteral("Nome") || item->text(0) == QStringLiteral("Código interno"))
                item->setCheckState(0, Qt::Checked);
        }
        opcoes.Edit1->setText(QStringLiteral(";"));
        opcoes.Edit2->setText(QStringLiteral("\""));
        opcoes.CheckBox3->setChecked(false);
        dialogos().answer(destino);
        opcoes.BtExportar->click();
    });
    lista.Exportarosmarcados1Click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Arquivo de exportação salvo com sucesso."));
    EXPECT_EQ(ler(destino + QStringLiteral(".csv")),
              Win1252::fromUnicode(QStringLiteral("\"Código interno\";\"Nome\";\r\n\"%1\";\"Ana\";\r\n\"%2\";\"Bia Ação\";\r\n")
                                       .arg(ana)
                                       .arg(bia)));
    EXPECT_TRUE(auditoria().last().startsWith(QStringLiteral("Exportação de cliente: ")));

    // the choices come back; the report keeps its own
    {
        TFormRelClientes export2(TFormRelClientes::ModoExportar, QString());
        EXPECT_EQ(export2.Edit1->text(), QStringLiteral(";"));
        EXPECT_EQ(export2.ListViewCampos->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(export2.ListViewCampos->topLevelItem(2)->checkState(0), Qt::Checked);
        EXPECT_EQ(export2.ListViewCampos->topLevelItem(3)->checkState(0), Qt::Unchecked);
        TFormRelClientes rel(TFormRelClientes::ModoRelatorio, QStringLiteral("7,9,"));
        EXPECT_EQ(rel.ListViewCampos->topLevelItemCount(), 17);
        EXPECT_EQ(rel.ListViewCampos->topLevelItem(2)->checkState(0), Qt::Unchecked);
        rel.cbOrdenar->setCurrentIndex(16);
        EXPECT_TRUE(rel.parametrosRelatorio().endsWith(
            QStringLiteral(";Ordenar_Por=ST_DIAVENCIMENTO_SAC;Apenas_Sacados=7,9,")));
    }

    // the report of the checked customers: a document the companion receives
    naJanela<TFormRelClientes>([&](TFormRelClientes &opcoes) {
        opcoes.marcarTodos(true);
        opcoes.CheckBox3->setChecked(false);
        opcoes.BtImprimir->click();
        opcoes.BtFechar->click();
    });
    lista.ImprimirClick();
    const QStringList documentos = QDir(programa.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(documentos.size(), 1) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
    const QString xml = Win1252::toUnicode(ler(QDir(programa.path()).filePath(documentos.first())));
    EXPECT_TRUE(xml.contains(QStringLiteral("Ana"))) << xml.left(2000).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Bia Ação")));
    EXPECT_FALSE(xml.contains(QStringLiteral("Caio")));
}

// The editor reaches the sheet designer; a sheet's "Imprimir" hands its report to the engine.
TEST_F(Clientes, EditorAlcancaPlanilhasEImpressaoDaPlanilha)
{
    const int id = sacado(QStringLiteral("Ana"));
    TFormCadSacado editor(nullptr, &usuario);
    editor.carregarSacado(QString::number(id));
    bool aberto = false;
    naJanela<TFormCadPlanilha>([&](TFormCadPlanilha &designer) {
        aberto = true;
        designer.reject();
    });
    editor.btAddNovoCampo->click();
    EXPECT_TRUE(aberto);

    TformPlanilha::definirRelatorio(imprimirRelatorioClientes);
    TformPlanilha planilha;
    planilha.preparar(QStringLiteral("sacado"), QStringLiteral("Visitas"), 1, id);
    planilha.btImprimir->click();
    TformPlanilha::definirRelatorio({});
    const QStringList documentos = QDir(programa.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    EXPECT_EQ(documentos.size(), 1) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
