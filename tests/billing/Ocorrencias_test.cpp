#include "CadModeloOcorrencia.h"
#include "CadOcorrencia.h"
#include "CampoData.h"
#include "ConexaoDados.h"
#include "EmailCartas.h"
#include "Paths.h"
#include "support/FilaDoPrograma.h"
#include "KxBDados.h"
#include "KxXmlGravador.h"
#include "Ocorrencias.h"
#include "OutroBalconista.h"
#include "support/JanelasFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using Cancelled = ScriptedDialogs::Cancelled;

class Ocorrencias : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        usuario.setRight(42, true);
    }

    // An entry as the automatic writers and the editor leave them.
    int ocorrencia(int idSacado, const QString &entrada, const QString &retorno, const QString &titulo,
                   int tipo = 1, int inativo = 0)
    {
        banco.exec(QStringLiteral("INSERT INTO OCORRENCIAS (ID_OCORRENCIA_OCO, ID_CLIENTE_SAC, ST_USUARIO_USR, "
                                  "DT_OCORRENCIA_OCO, ID_TIPO_OCORRENCIA_TOCO, ST_TITULO_UOC, TX_TEXTO_UOC, "
                                  "ID_MODELO_MOD, DT_RETORNO_OCO, FL_INATIVO_OCO) VALUES (-1, %1, 'TESTE', '%2', %3, "
                                  "'%4', 'historico', -1, %5, %6)")
                       .arg(idSacado)
                       .arg(entrada)
                       .arg(tipo)
                       .arg(titulo, retorno.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + retorno + QLatin1Char('\''))
                       .arg(inativo));
        return ultimoId(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO"));
    }
    QString marcador(const QString &nome)
    {
        banco.exec(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) VALUES ('%1', 'Retorno')").arg(nome));
        return QString::number(ultimoId(QStringLiteral("TAGS"), QStringLiteral("ID_TAG_TAG")));
    }
    static QStringList titulos(const TFormOcorrencias &livro) { return coluna(livro.ListView1, TFormOcorrencias::Titulo); }
    static void digitarCodigo(QLineEdit *campo, const QString &codigo)
    {
        campo->setFocus();
        QTest::keyClicks(campo, codigo);
        QTest::keyClick(campo, Qt::Key_Return);
    }
};

} // namespace

TEST_F(Ocorrencias, BookListsFiltersAndSorts)
{
    const int ana = sacado(QStringLiteral("Ana")), bruno = sacado(QStringLiteral("Bruno"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC='A-7' WHERE ID_SACADO_SAC=%1").arg(ana));
    ocorrencia(ana, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-10"), QStringLiteral("no dia"));
    ocorrencia(bruno, QStringLiteral("2024-03-02"), QStringLiteral("2024-05-11"), QStringLiteral("depois"));
    ocorrencia(bruno, QStringLiteral("2024-03-03"), QStringLiteral("1899-12-30"), QStringLiteral("automatica"));
    ocorrencia(ana, QStringLiteral("2024-03-04"), QString(), QStringLiteral("sem retorno"));
    ocorrencia(ana, QStringLiteral("2024-03-05"), QStringLiteral("2024-04-01"), QStringLiteral("inativa"), 1, 1);

    TFormOcorrencias livro(nullptr, &usuario);
    livro.show();
    EXPECT_EQ(TFormOcorrencias::aberto(), &livro);
    // All active entries, latest return date first.
    ASSERT_EQ(livro.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(titulos(livro).mid(0, 2), (QStringList{QStringLiteral("depois"), QStringLiteral("no dia")}));
    const QTreeWidgetItem *primeira = livro.ListView1->topLevelItem(1);
    EXPECT_EQ(primeira->text(TFormOcorrencias::Cliente), QStringLiteral("A-7 / Ana"));
    EXPECT_EQ(primeira->text(TFormOcorrencias::Entrada), QStringLiteral("01/03/24"));
    EXPECT_EQ(primeira->text(TFormOcorrencias::Retorno), QStringLiteral("10/05/24"));
    EXPECT_EQ(livro.ListView1->findItems(QStringLiteral("automatica"), Qt::MatchExactly, TFormOcorrencias::Titulo)
                  .first()->text(TFormOcorrencias::Retorno),
              QString());

    // Return date 10/05/2024: due that day or before, never the placeholder nor an empty date.
    dialogos().answer(QDate(2024, 5, 10));
    QTest::mouseDClick(livro.Edit1, Qt::LeftButton);
    EXPECT_EQ(livro.Edit1->text(), QStringLiteral("10/05/2024"));
    EXPECT_EQ(titulos(livro), QStringList{QStringLiteral("no dia")});
    // ">" moves a day on; inactive entries appear only on request, in grey.
    livro.SpeedButton5->click();
    EXPECT_EQ(titulos(livro), (QStringList{QStringLiteral("depois"), QStringLiteral("no dia")}));
    livro.MostrarInativas1->trigger();
    ASSERT_EQ(livro.ListView1->topLevelItemCount(), 3);
    const QTreeWidgetItem *inativa = livro.ListView1->topLevelItem(2);
    EXPECT_EQ(inativa->text(TFormOcorrencias::Status), QStringLiteral("Inativa"));
    EXPECT_EQ(inativa->foreground(TFormOcorrencias::Titulo).color(), QColor(128, 128, 128));
    livro.MostrarInativas1->trigger();
    livro.SpeedButton6->click();
    EXPECT_TRUE(livro.Edit1->text().isEmpty());

    // Customer by code: a letter is refused; the identifier finds Ana.
    dialogos().reset();
    digitarCodigo(livro.EdSacado, QStringLiteral("x"));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Esse campo é apenas para procura pelo código.\r\n"
                                                    "Clique no botão ao lado caso queira fazer outro tipo de pesquisa."));
    EXPECT_TRUE(livro.EdSacado->text().isEmpty());
    livro.filtrarCliente(QString::number(ana), QStringLiteral("Ana"));
    EXPECT_EQ(titulos(livro).size(), 2);
    livro.SpeedButton8->click();
    EXPECT_EQ(livro.ListView1->topLevelItemCount(), 4);

    // "Entrada" twice: descending, then ascending; "Cliente" right after: descending.
    emit livro.ListView1->header()->sectionClicked(TFormOcorrencias::Entrada);
    EXPECT_EQ(titulos(livro).first(), QStringLiteral("sem retorno"));
    emit livro.ListView1->header()->sectionClicked(TFormOcorrencias::Entrada);
    EXPECT_EQ(titulos(livro).first(), QStringLiteral("no dia"));
    EXPECT_EQ(livro.ordenacao(), QStringLiteral(" ORDER by OCORRENCIAS.DT_OCORRENCIA_OCO "));
    emit livro.ListView1->header()->sectionClicked(TFormOcorrencias::Cliente);
    EXPECT_EQ(livro.ordenacao(), QStringLiteral(" ORDER by SACADO.ST_NOME_SAC DESC"));
    EXPECT_TRUE(livro.ListView1->topLevelItem(0)->text(0).endsWith(QStringLiteral("Bruno")));
}

TEST_F(Ocorrencias, NewEntryWithLetterModelAndMarkersThroughTheEditor)
{
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_TELEFONE_SAC='3333-4444', ST_EMAIL_SAC='ana@exemplo.com.br' "
                              "WHERE ID_SACADO_SAC=%1").arg(ana));
    ASSERT_TRUE(OcorrenciasDados::inserirModelo(QStringLiteral("Cobrança"), QStringLiteral("Prezado %contato%;\n\"pague\" até %PRAZO%")));
    ASSERT_TRUE(OcorrenciasDados::inserirModelo(QStringLiteral("Lembrete"), QStringLiteral("Lembrete {chave}")));
    const QString ligar = marcador(QStringLiteral("Ligar")), pagou = marcador(QStringLiteral("Pagou")),
                  visita = marcador(QStringLiteral("Visita"));

    TFormOcorrencias livro(nullptr, &usuario);
    livro.show();
    naJanela<TFormCadOcorrencia>([&](TFormCadOcorrencia &editor) {
        EXPECT_EQ(editor.PageControl1->tabText(editor.PageControl1->currentIndex()), QStringLiteral("Marcadores"));
        EXPECT_TRUE(editor.pnNotificar->isVisibleTo(&editor));
        EXPECT_FALSE(editor.Button3->isEnabled());
        EXPECT_EQ(editor.EdVencimento->data(), QDate(2024, 3, 15));
        // Saving without a customer is refused.
        editor.Edit1->setText(QStringLiteral("Cobrar"));
        editor.Button2->click();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Selecione um cliente."));
        digitarCodigo(editor.EdSacado, QString::number(ana));
        EXPECT_EQ(editor.EdSacado->text(), QStringLiteral("Ana"));
        EXPECT_EQ(editor.Edit3->text(), QStringLiteral("3333-4444"));
        EXPECT_EQ(editor.Edit4->text(), QStringLiteral("ana@exemplo.com.br"));
        editor.Button2->click();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Selecione uma categoria."));
        editor.ComboBox1->setCurrentIndex(1);
        editor.Edit2->setData(QDate(2024, 4, 2));
        editor.Memo1->setPlainText(QStringLiteral("Ligou; pediu {prazo}"));
        // The second model: its text comes into the letter.
        ASSERT_EQ(editor.cbModelos->count(), 3);
        EXPECT_EQ(editor.cbModelos->itemText(2), QStringLiteral("Adicionar novo modelo de carta ..."));
        editor.cbModelos->setCurrentIndex(1);
        emit editor.cbModelos->activated(1);
        EXPECT_EQ(editor.Memo2->toPlainText(), QStringLiteral("Lembrete {chave}"));
        editor.Edit5->setText(QStringLiteral("Aviso"));
        for (const auto &[id, nome] : {std::pair{ligar, "Ligar"}, std::pair{pagou, "Pagou"}, std::pair{visita, "Visita"}})
            editor.incluirMarcador({id, QString::fromLatin1(nome), QStringLiteral("Retorno")}, QDate(2024, 3, 10 + id.toInt() % 5));
        EXPECT_TRUE(editor.marcadorIncluido(pagou));
        dialogos().reset();
        editor.Button2->click();
        EXPECT_TRUE(dialogos().asked().isEmpty()) << dialogos().lastText().toStdString();
    });
    livro.Novaocorrncia1->trigger();

    ASSERT_EQ(livro.ListView1->topLevelItemCount(), 1);
    const QString id = livro.ListView1->topLevelItem(0)->text(TFormOcorrencias::Id);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_MODELO_MOD || '|' || ST_TITULOCARTA_OCO || '|' || DT_RETORNO_OCO || '|' || "
                                   "ST_USUARIO_USR || '|' || FL_INATIVO_OCO FROM OCORRENCIAS")),
              QStringLiteral("1|Aviso|2024-04-02|TESTE|0"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_TAG_TAG FROM TAG_OCORRENCIAS WHERE ID_OCORRENCIA_OCO=%1 ORDER BY 1").arg(id)),
              (QStringList{ligar, pagou, visita}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Nova ocorrência cadastrada, cliente \"%1\"").arg(ana));

    // Editing: the stored texts come back unescaped; removing the markers deletes their rows;
    // the model is the stored position.
    naJanela<TFormCadOcorrencia>([&](TFormCadOcorrencia &editor) {
        EXPECT_EQ(editor.Memo1->toPlainText(), QStringLiteral("Ligou; pediu {prazo}"));
        EXPECT_EQ(editor.Memo2->toPlainText(), QStringLiteral("Lembrete {chave}"));
        EXPECT_EQ(editor.cbModelos->currentIndex(), 1);
        EXPECT_EQ(editor.Edit2->data(), QDate(2024, 4, 2));
        EXPECT_FALSE(editor.CheckBox1->isVisibleTo(&editor));
        EXPECT_TRUE(editor.EdSacado->isReadOnly());
        ASSERT_EQ(editor.ListViewTags->topLevelItemCount(), 3);
        editor.ListViewTags->clear();
        editor.Edit1->setText(QStringLiteral("Cobrar de novo"));
        editor.Button2->click();
    });
    JanelasFixture::duploClique(livro.ListView1, 0);
    EXPECT_EQ(livro.ListView1->topLevelItem(0)->text(TFormOcorrencias::Titulo), QStringLiteral("Cobrar de novo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TAG_OCORRENCIAS")), QStringLiteral("0"));

    // Deactivating while inactive entries are hidden removes the row.
    dialogos().answer(Dialogs::Yes);
    naJanela<TFormCadOcorrencia>([](TFormCadOcorrencia &editor) { editor.Button3->click(); });
    JanelasFixture::duploClique(livro.ListView1, 0);
    EXPECT_EQ(livro.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_INATIVO_OCO FROM OCORRENCIAS")), QStringLiteral("1"));
}

// Another clerk writes an entry right after this one: the markers go to this one.
TEST_F(Ocorrencias, NewEntrysMarkersGoToItWhileAnotherClerkWritesOne)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const QString ligar = marcador(QStringLiteral("Ligar"));
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("OCORRENCIAS"),
                       QStringLiteral("INSERT INTO OCORRENCIAS (ID_CLIENTE_SAC, ST_TITULO_UOC, ID_TIPO_OCORRENCIA_TOCO, "
                                      "FL_INATIVO_OCO) VALUES (%1, 'Do outro', 1, 0)")
                           .arg(ana));
    TFormOcorrencias livro(nullptr, &usuario);
    livro.show();
    naJanela<TFormCadOcorrencia>([&](TFormCadOcorrencia &editor) {
        digitarCodigo(editor.EdSacado, QString::number(ana));
        editor.Edit1->setText(QStringLiteral("Cobrar"));
        editor.ComboBox1->setCurrentIndex(1);
        editor.incluirMarcador({ligar, QStringLiteral("Ligar"), QStringLiteral("Retorno")}, QDate(2024, 3, 14));
        editor.Button2->click();
        EXPECT_TRUE(dialogos().asked().isEmpty()) << dialogos().lastText().toStdString();
    });
    livro.Novaocorrncia1->trigger();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_TITULO_UOC FROM OCORRENCIAS ORDER BY ID_OCORRENCIA_OCO")),
              (QStringList{QStringLiteral("Cobrar"), QStringLiteral("Do outro")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT O.ST_TITULO_UOC || '|' || T.ID_TAG_TAG FROM TAG_OCORRENCIAS T "
                                    "JOIN OCORRENCIAS O ON O.ID_OCORRENCIA_OCO = T.ID_OCORRENCIA_OCO")),
              QStringList{QStringLiteral("Cobrar|") + ligar});
}

TEST_F(Ocorrencias, LetterAsksOnlyForItsOwnVariablesAndPrints)
{
    EXPECT_EQ(TFormCadOcorrencia::listarVariaveis(QStringLiteral("a %um% b %dois% c %tres")),
              (QStringList{QStringLiteral("um"), QStringLiteral("dois")}));
    const int ana = sacado(QStringLiteral("Ana"));
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};

    TFormCadOcorrencia editor(nullptr, &usuario);
    editor.novaOcorrencia();
    QTest::keyClicks(editor.EdSacado, QString::number(ana));
    QTest::keyClick(editor.EdSacado, Qt::Key_Return);
    editor.Memo2->setPlainText(QStringLiteral("Sr. %Contato%, unidade %unidade%: pague em %PRAZO% dias."));
    editor.Edit5->setText(QStringLiteral("Aviso de débito"));
    dialogos().answer(QStringLiteral("5"));
    editor.Button1->click();

    ASSERT_EQ(dialogos().asked().size(), 1);
    EXPECT_EQ(dialogos().asked().first().text, QStringLiteral("Digite um valor para %PRAZO%:"));
    EXPECT_EQ(biblioteca.sequencia().section(QLatin1Char(','), -2), QStringLiteral("Adicionar,Visualizar"));
    ASSERT_FALSE(biblioteca.de(QStringLiteral("Nova")).isEmpty());
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).first().argumentos.first(), QStringLiteral("4"));
    QStringList variaveis;
    for (const auto &c : biblioteca.de(QStringLiteral("SetVar")))
        variaveis << c.argumentos.join(QLatin1Char('='));
    EXPECT_TRUE(variaveis.contains(QStringLiteral("PRAZO=5")));
    EXPECT_TRUE(variaveis.contains(QStringLiteral("contato=Ana")));
    EXPECT_TRUE(variaveis.contains(QStringLiteral("destinatario=Ana\r\nRua A, 10 \r\n /")));
}

// The letter by e-mail goes to the customer as registered when it goes: the editor
// read the address when the customer was chosen, then another clerk changed it.
TEST_F(Ocorrencias, LetterByEmailGoesToTheAddressStoredWhenItGoes)
{
    const struct
    {
        const char *nome;
        const char *lido;   // the address when the customer is chosen
        const char *depois; // the address another clerk leaves; empty: cleared
        bool recusada = false; // the queue could not write the message
    } casos[] = {
        {"inalterado", "ana@exemplo.com.br", "ana@exemplo.com.br"},
        {"corrigido", "antiga@exemplo.com.br", "ana.nova@exemplo.com.br"},
        {"apagado", "antiga@exemplo.com.br", ""},
        {"cadastrado depois", "", "ana.nova@exemplo.com.br"},
        {"fila recusa", "ana@exemplo.com.br", "ana@exemplo.com.br", true},
    };
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    int envios = 0;
    instalarFilaDoPrograma([&envios] { ++envios; });
    const int ana = sacado(QStringLiteral("Ana"));
    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        esvaziarFila();
        envios = 0;
        if (caso.recusada)
            ASSERT_TRUE(ocuparFila());
        dialogos().reset();
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='%1', ST_NOME_SAC='Ana' WHERE ID_SACADO_SAC=%2")
                       .arg(QString::fromUtf8(caso.lido))
                       .arg(ana));
        TFormCadOcorrencia editor(nullptr, &usuario);
        editor.novaOcorrencia();
        QTest::keyClicks(editor.EdSacado, QString::number(ana));
        QTest::keyClick(editor.EdSacado, Qt::Key_Return);
        EXPECT_EQ(editor.Edit4->text(), QString::fromUtf8(caso.lido));
        TKxBDados(&outra).exe(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='%1', ST_NOME_SAC='Ana Souza' "
                                             "WHERE ID_SACADO_SAC=%2")
                                  .arg(QString::fromUtf8(caso.depois))
                                  .arg(ana));
        editor.Memo2->setPlainText(QStringLiteral("Sr. %contato%, procure-nos."));
        editor.Edit5->setText(QStringLiteral("Aviso"));
        editor.Button6->click();
        if (!*caso.depois) {
            EXPECT_EQ(dialogos().lastText(), QStringLiteral("Não existe um e-mail cadastrado para este cliente."));
            EXPECT_TRUE(filaLida().isEmpty());
            continue;
        }
        if (caso.recusada) {
            EXPECT_EQ(dialogos().lastText(), QStringLiteral("Não foi possível adicionar o e-mail na fila de envio."));
            EXPECT_EQ(envios, 0);
            ASSERT_TRUE(liberarFila());
            continue;
        }
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("E-mail foi adicionado na fila de envio."));
        const QList<MensagemLida> fila = filaLida();
        ASSERT_EQ(fila.size(), 1);
        EXPECT_EQ(fila.first().para, QStringList{QStringLiteral("Ana Souza <%1>").arg(QString::fromUtf8(caso.depois))});
        EXPECT_EQ(fila.first().texto().trimmed(), QStringLiteral("Sr. Ana Souza, procure-nos."));
    }
    outra.fechar();
    EmailCartas::instalar({});
    Paths::setProgramDir(QString());
}

TEST_F(Ocorrencias, ModelRegisterCreatesEditsAndDeletes)
{
    TFormCadModelo cadastro;
    EXPECT_TRUE(cadastro.pnNotificar->isVisibleTo(&cadastro));
    EXPECT_EQ(cadastro.StatusBar1->findChild<QLabel *>()->text(), QStringLiteral("0 itens"));

    naJanela<TFormEditarModelo>([](TFormEditarModelo &editor) {
        editor.Button1->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Insira um título para o modelo de carta."));
        editor.EdTitulo->setText(QStringLiteral("Cobrança"));
        editor.Button1->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Insira um texto para o modelo de carta."));
        editor.MMCarta->setPlainText(QStringLiteral("Linha 1; \"aspas\"\n{chave} e acentuação"));
        editor.Button1->click();
    });
    cadastro.ToolButton2->click();
    naJanela<TFormEditarModelo>([](TFormEditarModelo &editor) {
        editor.EdTitulo->setText(QStringLiteral("Segundo"));
        editor.MMCarta->setPlainText(QStringLiteral("texto"));
        editor.Button1->click();
    });
    cadastro.ToolButton2->click();
    ASSERT_EQ(cadastro.ListViewModelos->topLevelItemCount(), 2);
    EXPECT_EQ(cadastro.StatusBar1->findChild<QLabel *>()->text(), QStringLiteral("2 itens"));
    const QList<ModeloOcorrencia> modelos = OcorrenciasDados::modelos();
    EXPECT_EQ(modelos.first().carta, QStringLiteral("Linha 1; \"aspas\"\n{chave} e acentuação"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 ST_CARTA_MOD FROM OCORRENCIAS_MODELO ORDER BY 1")),
              QStringLiteral("Linha 1{ponto-e-virgula} {aspa}aspas{aspa}|{chave} e acentuação"));

    // Editing one changes only that one.
    cadastro.ListViewModelos->setCurrentItem(cadastro.ListViewModelos->topLevelItem(1));
    naJanela<TFormEditarModelo>([](TFormEditarModelo &editor) {
        EXPECT_EQ(editor.MMCarta->toPlainText(), QStringLiteral("texto"));
        editor.EdTitulo->setText(QStringLiteral("Segundo alterado"));
        editor.Button1->click();
    });
    cadastro.ToolButton3->click();
    EXPECT_EQ(cadastro.ListViewModelos->topLevelItem(1)->text(1), QStringLiteral("Segundo alterado"));
    EXPECT_EQ(OcorrenciasDados::modelos().first().titulo, QStringLiteral("Cobrança"));

    // Deleting with nothing checked, then all of them.
    dialogos().reset();
    dialogos().answer(Dialogs::Yes);
    cadastro.ToolButton4->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Nenhum item foi marcado."));
    cadastro.marcarTodos(true);
    dialogos().answer(Dialogs::Yes);
    cadastro.ToolButton4->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("2 modelos excluídos."));
    EXPECT_EQ(cadastro.StatusBar1->findChild<QLabel *>()->text(), QStringLiteral("0 itens"));
    EXPECT_TRUE(cadastro.pnNotificar->isVisibleTo(&cadastro));
}

// Set OCORRENCIAS_CAPTURAS to a folder to look at the windows as the clerk sees them.
TEST_F(Ocorrencias, ListShowsTitlesAndHistoryAsTyped)
{
    // the writers store the list separators escaped; the list shows them as typed
    const int ana = sacado(QStringLiteral("Ana"));
    const struct { const char *gravado, *mostrado; } casos[] = {
        {"parcelar{ponto-e-virgula} acordo", "parcelar; acordo"},
        {"sem escape", "sem escape"},
    };
    for (const auto &caso : casos)
        ocorrencia(ana, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-10"), QString::fromUtf8(caso.gravado));
    banco.exec(QStringLiteral("UPDATE OCORRENCIAS SET TX_TEXTO_UOC='ligar{ponto-e-virgula} depois'"));
    TFormOcorrencias livro(nullptr, &usuario);
    livro.show();
    ASSERT_EQ(livro.ListView1->topLevelItemCount(), 2);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.gravado);
        const auto itens = livro.ListView1->findItems(QString::fromUtf8(caso.mostrado), Qt::MatchExactly,
                                                      TFormOcorrencias::Titulo);
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens.first()->text(TFormOcorrencias::Historico), QStringLiteral("ligar; depois"));
    }
}

TEST_F(Ocorrencias, Capturas)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        GTEST_SKIP();
    const int ana = sacado(QStringLiteral("Ana Lúcia"));
    ocorrencia(ana, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-10"), QStringLiteral("Promessa de pagamento"));
    ocorrencia(ana, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-09"), QStringLiteral("parcelar{ponto-e-virgula} acordo"));
    ocorrencia(ana, QStringLiteral("2024-03-02"), QString(), QStringLiteral("Carta enviada"), 2);
    OcorrenciasDados::inserirModelo(QStringLiteral("Cobrança amigável"), QStringLiteral("Prezado %contato%,\nsolicitamos..."));
    marcador(QStringLiteral("Ligar"));
    TFormOcorrencias livro(nullptr, &usuario);
    livro.show();
    livro.grab().save(pasta + QStringLiteral("/livro.png"));
    TFormCadOcorrencia editor(nullptr, &usuario);
    editor.editarOcorrencia(livro.ListView1->topLevelItem(0)->text(TFormOcorrencias::Id));
    editor.show();
    editor.grab().save(pasta + QStringLiteral("/editor-marcadores.png"));
    editor.PageControl1->setCurrentIndex(1);
    editor.grab().save(pasta + QStringLiteral("/editor-carta.png"));
    TFormCadModelo cadastro;
    cadastro.show();
    cadastro.grab().save(pasta + QStringLiteral("/modelos.png"));
    TFormEditarModelo modelo;
    modelo.editarModelo(OcorrenciasDados::modelos().first().id);
    modelo.show();
    modelo.grab().save(pasta + QStringLiteral("/modelo.png"));
}
