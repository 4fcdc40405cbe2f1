#include "CadMensalidade.h"
#include "CadSacado.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "ConexaoDados.h"
#include "EmpresaClass.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "KxUteisConversoes.h"
#include "Mensalidade.h"
#include "PrincipalUteis.h"
#include "ReajusteMens.h"
#include "EmailCartas.h"
#include "ImpressaoEmPdf.h"
#include "KxXmlGravador.h"
#include "ModeloTextoClass.h"
#include "NotificarCliente.h"
#include "Paths.h"
#include "XML2Cob.h"
#include "kxxml.h"
#include "xml2rel.h"

#include "support/FilaDoPrograma.h"
#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {


// Saves a picture of the window when GRAVAR_JANELAS names a folder.
void fotografar(QWidget &janela, const char *nome)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(QLatin1String(nome) + QStringLiteral(".png")));
}

// A group "1" with a sub-group "1.1" holding twenty customers due on day 10, one
// customer outside, a product and an account.
class Mensalidades : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        for (int direito : {9, 10})
            usuario.setRight(direito, true);
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        cb = conta();
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='Conta principal'"));
        grupo(QStringLiteral("1"));
        const int sub = grupo(QStringLiteral("1.1"));
        for (int i = 1; i <= 20; ++i)
            doGrupo << sacado(QStringLiteral("Aluno %1").arg(i, 2, 10, QLatin1Char('0')), sub);
        fora = sacado(QStringLiteral("Vizinho"));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_SERVICO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES ('Mensalidade escolar', 150, 1, 0)"));
    }
    void TearDown() override
    {
        empresaGlobal = nullptr;
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    TEmpresa empresa;
    int cb = 0;
    int fora = 0;
    QList<int> doGrupo;
};

TEST_F(Mensalidades, GrupoGeraOMesUmaVezEReajustaCincoPorCento)
{
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    EXPECT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 0);

    // new: the first group's customers (and those of its sub-group), from March
    naJanela<TFormCadMensalidade>([](TFormCadMensalidade &editor) {
        fotografar(editor, "CadMensalidade");
        const int produto = editor.cbDescricao->findText(QStringLiteral("Mensalidade escolar"));
        editor.cbDescricao->setCurrentIndex(produto);
        emit editor.cbDescricao->activated(produto);
        EXPECT_EQ(editor.EdValor->text(), QStringLiteral("150,00"));
        editor.cbCobrancasDe->setCurrentIndex(3);
        editor.DtInicio->setText(QStringLiteral("13/2024"));
        editor.BTSalvar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Mês de início inválido."));
        editor.DtInicio->setText(QStringLiteral("03/2024"));
        editor.EdQuantidade->setText(QStringLiteral("0"));
        editor.BTSalvar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Informe uma quantidade maior que \"0\"."));
        editor.EdQuantidade->setText(QStringLiteral("1"));
        editor.BTSalvar->click();
        EXPECT_FALSE(editor.isVisible());
    });
    QList<int> desenhos;
    Principal::progresso().definirDesenho([&desenhos](int p) { desenhos << p; });
    lista.BTNovo->click();
    Principal::progresso().definirDesenho({});
    // the bar runs with the customers written and is reset
    QList<int> passos{0};
    for (int i = 1; i <= 20; ++i)
        passos << i * 5;
    EXPECT_EQ(desenhos, passos << 0);
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("20 composições e 20 mensalidades cadastradas com sucesso."));
    ASSERT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 20);
    EXPECT_EQ(lista.StatusBar1->text(), QStringLiteral("20 itens, R$ 3.000,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MENSALIDADE WHERE ID_CLIENTE_MENS=%1").arg(fora)),
              QStringLiteral("0"));
    fotografar(lista, "Mensalidade");

    // March generated twice: twenty charges once
    for (int vez = 0; vez < 2; ++vez) {
        dialogos().answer(QDate(2024, 3, 1));
        lista.BTGerar->click();
    }
    EXPECT_TRUE(dialogos().texts().contains(QStringLiteral("20 cobranças geradas com 20 mensalidades.")));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("0 cobranças geradas com 0 mensalidades.\r\n"
                                                    "20 mensalidades já haviam sido geradas neste mês."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT VL_EMITIDO_RECB || ' ' || DT_VENCIMENTO_RECB FROM RECEBIMENTO")),
              QStringList{"150.0000 2024-03-10"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("20"));

    // readjusted by 5 %
    naJanela<TFormReajusteMens>([](TFormReajusteMens &r) {
        r.EdDtInicio->setData(QDate(2024, 1, 1));
        r.EdDtFim->setData(QDate(2024, 12, 31));
        r.EdTaxa->setText(QStringLiteral("5"));
        r.EdDataReajuste->setData(QDate(2024, 3, 20));
        r.BTCarregar->click();
        ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 20);
        EXPECT_EQ(r.ListViewMens->topLevelItem(0)->text(5), QStringLiteral("157,50"));
        EXPECT_EQ(r.ListViewMens->topLevelItem(0)->text(6), QStringLiteral("5,00%"));
        fotografar(r, "ReajusteMens");
        r.BTProcessar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Mensalidades reajustadas com sucesso."));
        r.reject();
    });
    lista.ReajustarMensalidades->trigger();
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT ST_VALOR_MENS || ' ' || DT_ATUALIZACAO_MENS FROM MENSALIDADE")),
              QStringList{"157.5000 2024-03-20"});
    EXPECT_EQ(lista.StatusBar1->text(), QStringLiteral("20 itens, R$ 3.150,00"));
}

TEST_F(Mensalidades, ReajustePorTaxaEValor)
{
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("150")), true, KxUteis::ToCurrency(QStringLiteral("10"))),
              KxUteis::ToCurrency(QStringLiteral("165")));
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("99,99")), true, KxUteis::ToCurrency(QStringLiteral("3,3"))),
              KxUteis::ToCurrency(QStringLiteral("103,2897")));
    EXPECT_EQ(TFormReajusteMens::reajustado(KxUteis::ToCurrency(QStringLiteral("150")), false, KxUteis::ToCurrency(QStringLiteral("-10"))),
              KxUteis::ToCurrency(QStringLiteral("140")));
}

TEST_F(Mensalidades, DesativarMarcadasAntesDoInicioFalha)
{
    TMensalidadeClass m;
    m.inserirMensalidade(doGrupo.at(0), cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(), QStringLiteral("001"),
                         QStringLiteral("1"), QString(), KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1), QDate(2024, 1, 1),
                         QDate(), QStringLiteral(";;;;;;;;;;;;"));
    m.inserirMensalidade(doGrupo.at(1), cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(), QStringLiteral("001"),
                         QStringLiteral("1"), QString(), KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1), QDate(2024, 6, 1),
                         QDate(), QStringLiteral(";;;;;;;;;;;;"));
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    ASSERT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 2);
    lista.marcarTodas(true);
    dialogos().answer(Dialogs::Yes);
    dialogos().answer(QDate(2024, 4, 1));
    QList<int> desenhos;
    Principal::progresso().definirDesenho([&desenhos](int p) { desenhos << p; });
    lista.ToolButton7->click();
    Principal::progresso().definirDesenho({});
    EXPECT_EQ(desenhos, (QList<int>{0, 50, 100, 0}));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("1 mensalidades desativadas.\r\n1 falharam porque a data inicial "
                                                    "da mensalidade é superior a data escolhida."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DT_FIM_MENS FROM MENSALIDADE ORDER BY ID_MENSALIDADE_MENS")),
              (QStringList{"30/04/2024", ""}));
}

// "Desativar" and "Alterar mês de início" write a recurring charge's date only over
// the start and end dates the list read: one another clerk ended or moved since is
// left as that clerk left it and counted apart in the summary.
TEST_F(Mensalidades, AsAcoesEmLoteGravamSoSobreAsDatasQueAListaLeu)
{
    const QString deixadas = QStringLiteral("1 mensalidade(s) não foram alteradas porque outro usuário mudou a data de "
                                            "início ou de encerramento depois que a lista foi carregada. Confira-as "
                                            "na lista atualizada.");
    enum Acao { Desativar, AlterarInicio };
    const struct
    {
        const char *caso;
        Acao acao;
        const char *outro; // what the other clerk runs meanwhile
        QString resumo;
        const char *guardada; // start and end as stored afterwards
    } casos[] = {
        {"desativada sem mudança", Desativar, nullptr, QStringLiteral("1 mensalidades desativadas."),
         "2024-01-01 2024-04-30"},
        {"desativada com fim posto", Desativar, "UPDATE MENSALIDADE SET DT_FIM_MENS = '2024-02-29'",
         QStringLiteral("0 mensalidades desativadas.\r\n") + deixadas, "2024-01-01 2024-02-29"},
        {"desativada com início adiado", Desativar, "UPDATE MENSALIDADE SET DT_INICIO_MENS = '2024-06-01'",
         QStringLiteral("0 mensalidades desativadas.\r\n") + deixadas, "2024-06-01 -"},
        {"início sem mudança", AlterarInicio, nullptr, QStringLiteral("1 mensalidade(s) alteradas com sucesso."),
         "2024-03-01 -"},
        {"início com fim posto", AlterarInicio, "UPDATE MENSALIDADE SET DT_FIM_MENS = '2024-02-29'", deixadas,
         "2024-01-01 2024-02-29"},
        {"início com início mudado", AlterarInicio, "UPDATE MENSALIDADE SET DT_INICIO_MENS = '2024-06-01'", deixadas,
         "2024-06-01 -"},
    };
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        banco.exec(QStringLiteral("DELETE FROM MENSALIDADE"));
        TMensalidadeClass().inserirMensalidade(doGrupo.at(0), cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(),
                                               QStringLiteral("001"), QStringLiteral("1"), QString(),
                                               KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1),
                                               QDate(2024, 1, 1), QDate(), QStringLiteral(";;;;;;;;;;;;"));
        dialogos().reset();
        TFormMensalidade lista(nullptr, &usuario);
        lista.show();
        ASSERT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 1);
        lista.marcarTodas(true);
        if (c.outro)
            TcustomDados(&outro).ExecSql(QString::fromLatin1(c.outro));
        if (c.acao == Desativar) {
            dialogos().answer(Dialogs::Yes);
            dialogos().answer(QDate(2024, 4, 1));
            lista.ToolButton7->click();
        } else {
            dialogos().answer(QDate(2024, 3, 1));
            lista.AlterarInicio->trigger();
        }
        EXPECT_EQ(dialogos().lastText(), c.resumo);
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAST(DT_INICIO_MENS AS VARCHAR(10)), '-') || ' ' || "
                                       "COALESCE(CAST(DT_FIM_MENS AS VARCHAR(10)), '-') FROM MENSALIDADE")),
                  QLatin1String(c.guardada));
    }
}

// Three customers' recurring charges whose id order differs from their name order.
class ListaMensalidades : public Mensalidades
{
protected:
    void SetUp() override
    {
        Mensalidades::SetUp();
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='Zeca' WHERE ID_SACADO_SAC=%1").arg(doGrupo.at(0)));
        TMensalidadeClass m;
        for (int cliente : {fora, doGrupo.at(2), doGrupo.at(0)})
            m.inserirMensalidade(cliente, cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(),
                                        QStringLiteral("001"), QStringLiteral("1"), QString(),
                                        KxUteis::ToCurrency(QStringLiteral("10")), QDate(2024, 1, 1), QDate(2024, 1, 1),
                                        QDate(), QStringLiteral(";;;;;;;;;;;;"));
        for (const QString &id : coluna(QStringLiteral("SELECT ID_MENSALIDADE_MENS FROM MENSALIDADE ORDER BY 1")))
            ids << id.toInt();
    }
    static void tecla(QWidget *campo, int codigo, const QString &texto)
    {
        QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(campo, &evento);
    }
    QList<int> ids;
};

TEST_F(ListaMensalidades, OrderedByTheClickedHeaderAndByCustomerIdFromTheCustomerHeader)
{
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    QHeaderView *cabecalho = lista.ListViewMensalidades->header();
    const QPoint sobreCliente(cabecalho->sectionViewportPosition(5) + 5, 5);
    const struct
    {
        const char *passo;
        std::function<void()> acao;
        QStringList clientes;
    } casos[] = {
        {"opened", [] {}, {"Zeca", "Aluno 03", "Vizinho"}},
        {"first click", [&] { emit cabecalho->sectionClicked(5); }, {"Aluno 03", "Vizinho", "Zeca"}},
        {"second click", [&] { emit cabecalho->sectionClicked(5); }, {"Zeca", "Vizinho", "Aluno 03"}},
        {"right click", [&] { emit cabecalho->customContextMenuRequested(sobreCliente); }, {"Zeca", "Aluno 03", "Vizinho"}},
        // equal descriptions: in the order they were written
        {"first click on the description", [&] { emit cabecalho->sectionClicked(1); }, {"Vizinho", "Aluno 03", "Zeca"}},
    };
    for (const auto &c : casos) {
        c.acao();
        EXPECT_EQ(coluna(lista.ListViewMensalidades, 5), c.clientes) << c.passo;
    }
    fotografar(lista, "Mensalidade-ordem");
}

TEST_F(ListaMensalidades, TheCustomerCodeBoxTakesDigitsAndTypingDropsTheChosenCustomer)
{
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    const QString aviso = QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão ao lado "
                                         "caso queira fazer outro tipo de pesquisa.");
    // a code and Enter: the customer's name and only its charge
    for (const QChar digito : QString::number(doGrupo.at(2)))
        tecla(lista.EdCodCliente, Qt::Key_0 + digito.digitValue(), digito);
    tecla(lista.EdCodCliente, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(lista.EdCodCliente->text(), QStringLiteral("Aluno 03"));
    EXPECT_EQ(coluna(lista.ListViewMensalidades, 5), QStringList{"Aluno 03"});
    EXPECT_TRUE(dialogos().asked().isEmpty());

    // a letter: the customer is dropped (everyone listed again) and the letter refused
    tecla(lista.EdCodCliente, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(dialogos().lastText(), aviso);
    EXPECT_TRUE(lista.idCliente.isEmpty());
    EXPECT_EQ(lista.EdCodCliente->text(), QString());
    EXPECT_EQ(lista.ListViewMensalidades->topLevelItemCount(), 3);
    EXPECT_FALSE(lista.EdCodCliente->toolTip().isEmpty());

    // digits and backspace pass; a code not found empties the box
    dialogos().reset();
    for (int i = 0; i < 4; ++i)
        tecla(lista.EdCodCliente, Qt::Key_9, QStringLiteral("9"));
    tecla(lista.EdCodCliente, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(lista.EdCodCliente->text(), QStringLiteral("999"));
    EXPECT_TRUE(lista.EdCodCliente->toolTip().isEmpty());
    tecla(lista.EdCodCliente, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(lista.EdCodCliente->text(), QString());
    EXPECT_TRUE(dialogos().asked().isEmpty());

    // a click empties the box; leaving it shows the chosen customer again
    lista.definirCliente(QString::number(fora), QStringLiteral("Vizinho"));
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(lista.EdCodCliente, &clique);
    EXPECT_EQ(lista.EdCodCliente->text(), QString());
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(lista.EdCodCliente, &saida);
    EXPECT_EQ(lista.EdCodCliente->text(), QStringLiteral("Vizinho"));
}

// The register of a deactivated customer is one click away on both pages; its
// answer replaces what was typed.
TEST_F(ListaMensalidades, DeactivatedCustomerNoticeAndItsRegister)
{
    const struct
    {
        const char *desativacao;
        QString aviso;
    } casos[] = {
        {"NULL", QString()},
        {"'2024-03-01'", QStringLiteral("Cliente desativado desde 01/03/2024")},
        {"'2024-04-30'", QStringLiteral("Cliente será desativado em 30/04/2024")},
    };
    for (const auto &c : casos) {
        banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC=%1 WHERE ID_SACADO_SAC=%2")
                       .arg(QLatin1String(c.desativacao))
                       .arg(doGrupo.at(0)));
        TFormCadMensalidade editor(nullptr, &usuario);
        editor.carregarMensalidade(ids.at(2));
        editor.show();
        for (QLabel *texto : {editor.LBDesativado, editor.LbDesativado2}) {
            EXPECT_EQ(texto->text(), c.aviso) << c.desativacao;
            EXPECT_EQ(texto->isHidden(), c.aviso.isEmpty()) << c.desativacao;
        }
        for (QWidget *w : std::initializer_list<QWidget *>{editor.Image1, editor.Image2, editor.BtEditarCliente1,
                                                            editor.BtEditarCliente2})
            EXPECT_EQ(w->isHidden(), c.aviso.isEmpty()) << c.desativacao;
        if (c.aviso.isEmpty())
            continue;
        EXPECT_TRUE(editor.BtEditarCliente1->isEnabled());
        fotografar(editor, "CadMensalidade-desativado");
        editor.PageControl1->setCurrentIndex(1);
        fotografar(editor, "CadMensalidade-desativado-periodicidade");

        editor.EdQuantidade->setText(QStringLiteral("7"));
        naJanela<TFormCadSacado>([](TFormCadSacado &cadastro) {
            EXPECT_EQ(cadastro.EdNomeSacado->text(), QStringLiteral("Zeca"));
            EXPECT_FALSE(cadastro.BTMensalidade->isEnabled());
            EXPECT_EQ(cadastro.PageControl1->currentWidget(), cadastro.TabStatus);
            fotografar(cadastro, "CadMensalidade-mais");
            cadastro.reject();
        });
        editor.BtEditarCliente2->click();
        EXPECT_EQ(editor.EdQuantidade->text(), QStringLiteral("1"));
        EXPECT_EQ(editor.LbDesativado2->text(), c.aviso);
    }

    // while a customer register is open, no second one can be opened from here
    TFormCadSacado aberto(nullptr, &usuario);
    TFormCadMensalidade editor(nullptr, &usuario);
    EXPECT_FALSE(editor.BtEditarCliente1->isEnabled());
    EXPECT_FALSE(editor.BtEditarCliente2->isEnabled());
}

// Another clerk ends or readjusts a recurring charge while it is open here: this
// save writes nothing over it and says so; with no change meanwhile it saves.
// Another clerk readjusts one recurring charge and ends another while this clerk's
// generation runs (played by the database: a trigger commits their change once the
// first customer's line is written): each line is billed as stored when its turn
// comes, and an ended one not at all.
TEST_F(ListaMensalidades, AGenerationBillsEachLineAsStoredWhenItsTurnComes)
{
    banco.exec(QStringLiteral(
                   "CREATE TRIGGER T_OUTRO_BALCONISTA FOR COMPO_RECEBIMENTO AFTER INSERT AS BEGIN "
                   "IF (NEW.ID_SACADO_COMP = %1) THEN IN AUTONOMOUS TRANSACTION DO BEGIN "
                   "UPDATE MENSALIDADE SET ST_VALOR_MENS = 25 WHERE ID_CLIENTE_MENS = %2; "
                   "UPDATE MENSALIDADE SET DT_FIM_MENS = '2024-01-31' WHERE ID_CLIENTE_MENS = %3; END END")
                   .arg(doGrupo.at(0))
                   .arg(doGrupo.at(2))
                   .arg(fora));
    TFormMensalidade lista(nullptr, &usuario);
    lista.show();
    dialogos().answer(QDate(2024, 2, 1));
    lista.BTGerar->click();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_SACADO_SAC || ' ' || VL_EMITIDO_RECB FROM RECEBIMENTO "
                                    "ORDER BY ID_SACADO_SAC")),
              (QStringList{QStringLiteral("%1 10.0000").arg(doGrupo.at(0)),
                           QStringLiteral("%1 25.0000").arg(doGrupo.at(2))}));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("2 cobranças geradas com 2 mensalidades."));
}

TEST_F(ListaMensalidades, EditorWritesOnlyOverTheChargeAsItWasOpened)
{
    const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                            "gravado. Feche e abra novamente para ver as alterações.");
    const struct
    {
        const char *caso;
        const char *outro; // what the other clerk runs; %1 is the charge
        QString mensagem;
        QString gravado;   // quantity;end;value;readjusted
    } casos[] = {
        {"nothing meanwhile", nullptr, QStringLiteral("1 mensalidades cadastradas com sucesso."),
         QStringLiteral("7;;10;01/01/2024")},
        {"ended meanwhile", "UPDATE MENSALIDADE SET DT_FIM_MENS = '2024-04-30' WHERE ID_MENSALIDADE_MENS = %1",
         alterado, QStringLiteral("1;30/04/2024;10;01/01/2024")},
        {"readjusted meanwhile",
         "UPDATE MENSALIDADE SET ST_VALOR_MENS = 10.5, DT_ATUALIZACAO_MENS = '2024-06-01' "
         "WHERE ID_MENSALIDADE_MENS = %1",
         alterado, QStringLiteral("1;;10,5;01/06/2024")},
    };
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(ConexaoDados::compartilhada().banco()));
    for (int i = 0; i < 3; ++i) {
        const auto &c = casos[i];
        SCOPED_TRACE(c.caso);
        const int id = ids.at(i);
        dialogos().reset();
        dialogos().setAutoOk(true);
        TFormCadMensalidade editor(nullptr, &usuario);
        editor.carregarMensalidade(id);
        editor.show();
        if (c.outro)
            TcustomDados(&outro).ExecSql(QString::fromLatin1(c.outro).arg(id));
        editor.EdQuantidade->setText(QStringLiteral("7"));
        editor.BTSalvar->click();
        EXPECT_EQ(dialogos().lastText(), c.mensagem);
        EXPECT_EQ(editor.result() == QDialog::Accepted, !c.outro);
        const QString onde = QStringLiteral(" FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS = %1").arg(id);
        QStringList gravado;
        for (const char *col : {"ST_QNTD_MENS", "DT_FIM_MENS", "ST_VALOR_MENS", "DT_ATUALIZACAO_MENS"})
            gravado << valor(QStringLiteral("SELECT ") + QLatin1String(col) + onde);
        EXPECT_EQ(gravado.join(QLatin1Char(';')), c.gravado);
    }
}

// The readjustment's report and letters read the list as shown: checked rows only,
// letters only where the value changed, e-mails to every checked row.
TEST_F(ListaMensalidades, ReadjustmentReportAndLetters)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=100, DT_ATUALIZACAO_MENS='2024-01-01'"));
    banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ST_QNTD_MENS='2' WHERE ID_CLIENTE_MENS=%1").arg(doGrupo.at(0)));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='zeca@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(doGrupo.at(0)));
    TModeloTexto modelos;
    const int modelo = modelos.inserirModelo(QStringLiteral("Reajuste"), QStringLiteral("Aviso de reajuste"), QString(),
                                             KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %nome%, de %vl.antigo% para "
                                                                 "%valor.atual% (%reajuste%).}"));
    QList<EmailCartas::Mensagem> fila;
    EmailCartas::Servicos servicos;
    servicos.enfileirar = [&fila](const EmailCartas::Mensagem &m) {
        fila << m;
        return true;
    };
    servicos.executarEnvio = [] {};
    EmailCartas::instalar(servicos);
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};

    TFormReajusteMens r(nullptr, &usuario);
    r.show();
    r.EdDtInicio->setData(QDate(2024, 1, 1));
    r.EdDtFim->setData(QDate(2024, 12, 31));
    r.EdTaxa->setText(QStringLiteral("10"));
    r.BTCarregar->click();
    // by customer id: Zeca (2 x 100), Aluno 03, Vizinho
    ASSERT_EQ(coluna(r.ListViewMens, 1), (QStringList{QStringLiteral("%1 / Zeca").arg(doGrupo.at(0)),
                                                      QStringLiteral("%1 / Aluno 03").arg(doGrupo.at(2)),
                                                      QStringLiteral("%1 / Vizinho").arg(fora)}));
    dialogos().answer(QStringLiteral("100,00"));
    duploClique(r.ListViewMens, 1);
    r.ListViewMens->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(coluna(r.ListViewMens, 5), (QStringList{"110,00", "100,00", "110,00"}));
    fotografar(r, "ReajusteMens-cartas");

    // the report: checked rows with quantity x value, the footer counts every row
    r.BTRelatorio->click();
    const QStringList documentos = QDir(programa.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(documentos.size(), 1);
    TXML2Cob leitor;
    leitor.abrir(QDir(programa.path()).filePath(documentos.first()), -1, QString(), -1);
    QStringList titulo;
    TXML2Cob linhas;
    for (linhas.abrir(leitor.arquivo(), -1, QString(), -1); !linhas.fim() && titulo.isEmpty(); linhas.proximo())
        if (!linhas.valor(QStringLiteral("c.titulo")).isEmpty())
            titulo << linhas.valor(QStringLiteral("c.titulo")) << linhas.valor(QStringLiteral("c.subtitulo"));
    EXPECT_EQ(titulo, (QStringList{"Reajuste de mensalidades", "Posição em 15/03/24"}));
    const QString relatorio = xml2rel::RelatorioParaCSV(leitor, QString());
    EXPECT_TRUE(relatorio.contains(
        QStringLiteral("\"COD/CLIENTE\",\"DT. ÚLTIMO REAJ.\",\"VALOR ANT.\",\"VALOR ATUAL\",\r\n"
                       "\"%1 / Zeca\",\"01/01/24\",\"200,00\",\"220,00\",\r\n"
                       "\"%2 / Aluno 03\",\"01/01/24\",\"100,00\",\"100,00\",\r\n"
                       "\"3 itens\",\"300,00\",\"320,00\",")
            .arg(doGrupo.at(0))
            .arg(doGrupo.at(2))))
        << relatorio.toStdString();
    EXPECT_FALSE(relatorio.contains(QStringLiteral("Vizinho"))) << relatorio.toStdString();

    const auto escolherModelo = [modelo](TFormNotificarCliente &dialogo, bool imprimir) {
        const int indice = dialogo.cbModelos->findData(modelo);
        ASSERT_GT(indice, 0);
        dialogo.cbModelos->setCurrentIndex(indice);
        emit dialogo.cbModelos->activated(indice);
        fotografar(dialogo, "ReajusteMens-carta");
        (imprimir ? dialogo.BTImprimir : dialogo.Button1)->click();
    };
    // printed letters: only the changed checked row
    naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &d) { escolherModelo(d, true); });
    r.BTGerarCarta->click();
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).size(), 1);
    ASSERT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 1);
    QStringList variaveis;
    for (const auto &chamada : biblioteca.de(QStringLiteral("SetVar")))
        if (chamada.argumentos.size() == 2)
            variaveis << chamada.argumentos.join(u'=');
    for (const char *esperada : {"vl.antigo=100,00", "valor.total.antigo=200,00", "valor.atual=110,00",
                                 "valor.total.atual=220,00", "reajuste=10,00%", "nome=Zeca",
                                 "email=zeca@exemplo.com.br", "carta_modelo=texto"})
        EXPECT_TRUE(variaveis.contains(QString::fromUtf8(esperada))) << esperada;
    EXPECT_EQ(biblioteca.de(QStringLiteral("Visualizar")).size(), 1);

    // e-mails: every checked row, changed or not, whose customer has an address
    naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &d) { escolherModelo(d, false); });
    r.BTGerarCarta->click();
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("E-mails enviados com sucesso.\r\n\r\nNão foram enviados, pois os clientes não têm e-mail "
                             "cadastrado:\r\nMensalidade #%1 (Aluno 03)")
                  .arg(r.ListViewMens->topLevelItem(1)->text(9)));
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila.at(0).enderecos, QStringLiteral("zeca@exemplo.com.br"));
    EXPECT_EQ(fila.at(0).assunto, QStringLiteral("Aviso de reajuste"));
    EXPECT_TRUE(fila.at(0).texto.startsWith(QStringLiteral("Prezado Zeca, de 100,00 para 110,00 (10,00%)."))) << fila.at(0).texto.toStdString();

    EmailCartas::instalar({});
    Paths::setProgramDir(QString());
}

// The notices tell what is stored when they go, before or after the write: once
// the list was loaded, another clerk corrects Zeca's address and name and sets
// Vizinho's price anew; Aluno 03 has no address.
TEST_F(ListaMensalidades, ReadjustmentNoticesTellWhatIsStoredWhenTheyGo)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=100, DT_ATUALIZACAO_MENS='2024-01-01'"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='zeca@antigo.com.br' WHERE ID_SACADO_SAC=%1").arg(doGrupo.at(0)));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='vizinho@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(fora));
    TModeloTexto modelos;
    const int modelo = modelos.inserirModelo(QStringLiteral("Reajuste"), QStringLiteral("Aviso de reajuste"), QString(),
                                             KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %nome% (%email%), de %vl.antigo% "
                                                                 "para %valor.atual%.}"));
    instalarFilaDoPrograma();

    TFormReajusteMens r(nullptr, &usuario);
    r.EdDtInicio->setData(QDate(2024, 1, 1));
    r.EdDtFim->setData(QDate(2024, 12, 31));
    r.EdTaxa->setText(QStringLiteral("10"));
    r.EdDataReajuste->setData(QDate(2024, 3, 20));
    r.BTCarregar->click();
    ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 3);
    const QString aluno = r.ListViewMens->topLevelItem(1)->text(9), vizinho = r.ListViewMens->topLevelItem(2)->text(9);

    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    TKxBDados outroBalconista(&outra);
    outroBalconista.exe(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='zeca@novo.com.br', ST_NOME_SAC='Zeca Souza' "
                                       "WHERE ID_SACADO_SAC=%1")
                            .arg(doGrupo.at(0)));
    outroBalconista.exe(QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=120 WHERE ID_MENSALIDADE_MENS=%1").arg(vizinho));

    const auto cartas = [&](bool imprimir) {
        naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &d) {
            const int indice = d.cbModelos->findData(modelo);
            ASSERT_GT(indice, 0);
            d.cbModelos->setCurrentIndex(indice);
            emit d.cbModelos->activated(indice);
            (imprimir ? d.BTImprimir : d.Button1)->click();
        });
        r.BTGerarCarta->click();
    };
    const QString alterada = QStringLiteral(", pois as mensalidades foram alteradas por outro usuário depois que a lista "
                                            "foi carregada:\r\nMensalidade #%1 (Vizinho)")
                                 .arg(vizinho);
    // before the write and after it (which leaves Vizinho's price as the other clerk set it)
    for (const bool depois : {false, true}) {
        SCOPED_TRACE(depois ? "depois de processar" : "antes de processar");
        if (depois)
            r.BTProcessar->click();
        esvaziarFila();
        cartas(false);
        EXPECT_EQ(dialogos().lastText(),
                  QStringLiteral("E-mails enviados com sucesso.\r\n\r\nNão foram enviados") + alterada
                      + QStringLiteral("\r\n\r\nNão foram enviados, pois os clientes não têm e-mail cadastrado:\r\n"
                                       "Mensalidade #%1 (Aluno 03)")
                            .arg(aluno));
        const QList<MensagemLida> fila = filaLida();
        ASSERT_EQ(fila.size(), 1);
        EXPECT_EQ(fila.at(0).para, QStringList{QStringLiteral("Zeca Souza <zeca@novo.com.br>")});
        EXPECT_TRUE(fila.at(0).texto().startsWith(
            QStringLiteral("Prezado Zeca Souza (zeca@novo.com.br), de 100,00 para 110,00.")))
            << fila.at(0).texto().toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1").arg(vizinho)),
              QStringLiteral("120"));

    // printed letters: Zeca's and Aluno 03's, not Vizinho's
    {
        const ImpressaoEmPdf pdf(programa.filePath(QStringLiteral("cartas.pdf")));
        cartas(true);
        const QString impresso = pdf.texto();
        EXPECT_EQ(impresso.count(QStringLiteral("Prezado ")), 2) << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("Prezado Zeca Souza (zeca@novo.com.br)"))) << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("Prezado Aluno 03"))) << impresso.toStdString();
    }
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Não foram geradas cartas") + alterada);

    outra.fechar();
    EmailCartas::instalar({});
    Paths::setProgramDir(QString());
}


// A notice goes only while the stored recurring charge still says what the letter
// states; another clerk's change since the list was loaded leaves it out, named.
// The queue refusing a message is told, not reported as sent.
TEST_F(ListaMensalidades, ReadjustmentNoticeOnlyWhileTheStoredChargeMatches)
{
    struct Caso
    {
        const char *nome;
        const char *outro; // the other clerk's change to Zeca's recurring charge (%1)
        bool vai;
    };
    const Caso casos[] = {
        {"sem mudança", nullptr, true},
        {"fim no futuro", "UPDATE MENSALIDADE SET DT_FIM_MENS='2024-12-31' WHERE ID_MENSALIDADE_MENS=%1", true},
        {"quantidade", "UPDATE MENSALIDADE SET ST_QNTD_MENS='3' WHERE ID_MENSALIDADE_MENS=%1", false},
        {"encerrada", "UPDATE MENSALIDADE SET DT_FIM_MENS='2024-03-01' WHERE ID_MENSALIDADE_MENS=%1", false},
        {"outro cliente", "UPDATE MENSALIDADE SET ID_CLIENTE_MENS=%2 WHERE ID_MENSALIDADE_MENS=%1", false},
    };
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    TModeloTexto modelos;
    const int modelo = modelos.inserirModelo(QStringLiteral("Reajuste"), QStringLiteral("Aviso de reajuste"), QString(),
                                             KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %nome%, total %valor.total.atual%.}"));
    instalarFilaDoPrograma();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=100, ST_QNTD_MENS='2', DT_FIM_MENS=NULL, "
                                  "DT_ATUALIZACAO_MENS='2024-01-01', ID_CLIENTE_MENS=%1 WHERE ID_MENSALIDADE_MENS=%2")
                       .arg(doGrupo.at(0)).arg(ids.at(2)));
        banco.exec(QStringLiteral("UPDATE MENSALIDADE SET DT_ATUALIZACAO_MENS='2023-01-01' WHERE ID_MENSALIDADE_MENS<>%1")
                       .arg(ids.at(2)));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='zeca@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(doGrupo.at(0)));
        TFormReajusteMens r(nullptr, &usuario);
        r.EdDtInicio->setData(QDate(2024, 1, 1));
        r.EdDtFim->setData(QDate(2024, 12, 31));
        r.EdTaxa->setText(QStringLiteral("10"));
        r.BTCarregar->click();
        ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 1);
        const QString mens = r.ListViewMens->topLevelItem(0)->text(9);
        if (c.outro)
            banco.exec(QString::fromUtf8(c.outro).arg(mens).arg(doGrupo.at(1)));
        for (const bool imprimir : {false, true}) {
            esvaziarFila();
            const ImpressaoEmPdf pdf(programa.filePath(QStringLiteral("aviso.pdf")));
            naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &d) {
                const int indice = d.cbModelos->findData(modelo);
                ASSERT_GT(indice, 0);
                d.cbModelos->setCurrentIndex(indice);
                emit d.cbModelos->activated(indice);
                (imprimir ? d.BTImprimir : d.Button1)->click();
            });
            r.BTGerarCarta->click();
            const QString aviso = QStringLiteral(", pois as mensalidades foram alteradas por outro usuário depois que a "
                                                 "lista foi carregada:\r\nMensalidade #%1 (Zeca)").arg(mens);
            const QList<MensagemLida> fila = filaLida();
            if (imprimir) {
                const QString impresso = pdf.texto();
                EXPECT_EQ(impresso.count(QStringLiteral("Prezado Zeca, total 220,00.")), c.vai ? 1 : 0)
                    << impresso.toStdString();
                if (!c.vai)
                    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Não foram geradas cartas") + aviso);
            } else if (c.vai) {
                ASSERT_EQ(fila.size(), 1);
                EXPECT_TRUE(fila.at(0).texto().startsWith(QStringLiteral("Prezado Zeca, total 220,00.")))
                    << fila.at(0).texto().toStdString();
            } else {
                EXPECT_TRUE(fila.isEmpty());
                EXPECT_EQ(dialogos().lastText(),
                          QStringLiteral("E-mails enviados com sucesso.\r\n\r\nNão foram enviados") + aviso);
            }
        }
        if (c.vai) {
            ASSERT_TRUE(ocuparFila());
            naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &d) {
                const int indice = d.cbModelos->findData(modelo);
                d.cbModelos->setCurrentIndex(indice);
                emit d.cbModelos->activated(indice);
                d.Button1->click();
            });
            r.BTGerarCarta->click();
            ASSERT_TRUE(liberarFila());
            EXPECT_EQ(dialogos().lastText(),
                      QStringLiteral("Nem todos os e-mails foram adicionados na fila de envio.\r\n\r\nNão foram "
                                     "enviados, pois não foi possível gravá-los na fila de envio:\r\nMensalidade #%1 (Zeca)")
                          .arg(mens));
        }
    }
    EmailCartas::instalar({});
    Paths::setProgramDir(QString());
}

} // namespace
