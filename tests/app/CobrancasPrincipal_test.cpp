// The charges of the main window as a clerk uses them: the new-charge dialog, the
// "Marcar" menu, the double and right click, and the operations of the menu
// "Cobranças", on a real company database.

#include "AddProdServ.h"
#include "CampoData.h"
#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "KxBDados.h"
#include "EmpresaClass.h"
#include "InstAdicionais.h"
#include "PrincipalUteis.h"
#include "JanelasDoPrograma.h"
#include "ModeloCobrancas.h"
#include "NovoBoleto.h"
#include "Paths.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"

#include "../domain/support/CobrancaFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

namespace {

// Runs f as soon as the modal window about to open runs its event loop.
void aoAbrir(std::function<void()> f)
{
    QTimer::singleShot(0, qApp, std::move(f));
}

// A dialog the test expected to close by itself must not hang the run.
void fecharSeAberto(QDialog *dialogo)
{
    if (dialogo->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open: " << ScriptedDialogs::current().lastText().toStdString();
        dialogo->reject();
    }
}

template<typename Janela>
Janela *modal()
{
    return qobject_cast<Janela *>(QApplication::activeModalWidget());
}

class CobrancasPrincipal : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        Paths::setProgramDir(programa.path());
        ScriptedDialogs::current().reset();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_DESATIVAR_EMP=0, ST_NOMEREF_EMP='Um', "
                                  "VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2"));
        idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        ana = sacado(QStringLiteral("Ana"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 100, 0, 1)"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (2, 'Taxa', 12.5, 0, 1)"));
    }
    void TearDown() override
    {
        janela.reset();
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        CobrancaFixture::TearDown();
    }

    // The main window on the open database, as after a login with every right.
    void abrir()
    {
        JanelasDoPrograma::registrar();
        TFormPrincipal::registrarJanela(QStringLiteral("Assistente1Click"), [](TFormPrincipal &) { return 0; });
        janela = std::make_unique<TFormPrincipal>();
        for (int direito = 1; direito <= 81; ++direito)
            usuarioGlobal->setRight(direito, true);
        janela->FormActivate();
        // already connected: the login's company load is the test's to do
        empresaGlobal->carregarEmpresa(1);
        janela->CbFiltro->setCurrentIndex(0);
        janela->BTRecarregarClick();
    }
    void acionar(const char *acao)
    {
        QAction *a = janela->acao(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        a->trigger();
    }
    int linhaDe(int id) const
    {
        for (int i = 0; i < janela->dadosCobrancas().size(); ++i)
            if (janela->dadosCobrancas().at(i).idRecebimento == id)
                return i;
        return -1;
    }
    void marcarSo(int id)
    {
        janela->modeloCobrancas->marcarTodos(false);
        janela->modeloCobrancas->marcar(linhaDe(id), true);
    }
    // A column of one charge as text ("212.50", "2025-01-31").
    QString campo(int id, const QString &expressao)
    {
        return valor(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(expressao)
                         .arg(id));
    }
    QString status(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    }
    int linhasComposicao(const QString &condicao)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ") + condicao).toInt();
    }
    void composicao(int idCobranca, const QString &valorLinha, const QString &extras = QStringLiteral("0, NULL"))
    {
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, FL_ESPECIAL_COMP, ID_PGMTINDEVIDO_COMP) VALUES (%1, %2, 1, %3, %4)")
                       .arg(idCobranca ? QString::number(idCobranca) : QStringLiteral("NULL"))
                       .arg(ana)
                       .arg(valorLinha, extras));
    }
    // One line through the composition dialog: a product code and a quantity.
    static void linha(const QString &codigo, const QString &quantidade, const QString &complemento = QString())
    {
        aoAbrir([=] {
            auto *dialogo = modal<TFormAddProdServ>();
            ASSERT_NE(dialogo, nullptr);
            dialogo->Edit1->setText(codigo);
            dialogo->Edit1KeyDown();
            dialogo->Edit4->setText(quantidade);
            dialogo->EdComplemento->setText(complemento);
            dialogo->Button1->click();
            fecharSeAberto(dialogo);
        });
    }

    QTemporaryDir programa;
    std::unique_ptr<TFormPrincipal> janela;
    int idConta = 0, ana = 0;
};

TEST_F(CobrancasPrincipal, NewChargeDialogCreatesOneChargeWithTwoLinesAndARunOfTwelve)
{
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 0);

    bool viuDialogo = false;
    aoAbrir([&] {
        auto *dialogo = modal<TFormNovoBoleto>();
        ASSERT_NE(dialogo, nullptr);
        viuDialogo = true;
        EXPECT_EQ(dialogo->CbConta->currentText(), QStringLiteral("Conta principal"));
        EXPECT_EQ(dialogo->EdVencimento->text(), QStringLiteral("15/04/2024"));
        EXPECT_EQ(dialogo->EdJuros->text(), QStringLiteral("1,00"));
        dialogo->EdSacado->setText(QString::number(ana));
        emit dialogo->EdSacado->returnPressed();
        EXPECT_EQ(dialogo->EdSacado->text(), QStringLiteral("Ana"));
        linha(QStringLiteral("1"), QStringLiteral("2"));
        dialogo->BTAdicionar->click();
        linha(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("março"));
        dialogo->BTAdicionar->click();
        EXPECT_EQ(dialogo->EdValor->text(), QStringLiteral("212,50"));
        dialogo->EdComplemento->setText(QStringLiteral("primeira"));
        ScriptedDialogs::current().answer(Dialogs::No); // "Deseja imprimir os boletos agora?"
        dialogo->BTSalvar->click();
        fecharSeAberto(dialogo);
    });
    acionar("Nova1Click");
    ASSERT_TRUE(viuDialogo);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Deseja imprimir os boletos agora?"));
    EXPECT_EQ(ScriptedDialogs::current().asked().last().caption, QStringLiteral("Zelvarino"));

    const QString id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO"));
    EXPECT_EQ(campo(id.toInt(), QStringLiteral("VL_EMITIDO_RECB")), QStringLiteral("212.5000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id),
              QStringLiteral("primeira"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id)
                     .isEmpty());
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ':' || CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || ':' || "
                                    "COALESCE(ST_COMPLEMENTO_COMP, '') FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=")
                     + id + QStringLiteral(" ORDER BY ID_PRODUTO_PRD")),
              QStringList({"1:200.00:", "2:12.50:março"}));
    // the list reloaded after the OK (the charge is due next month)
    EXPECT_EQ(janela->dadosCobrancas().size(), 0);
    EXPECT_EQ(campo(id.toInt(), QStringLiteral("DT_VENCIMENTO_RECB")).left(10), QStringLiteral("2024-04-15"));

    // twelve monthly installments from a 31st: each the whole amount, every line
    aoAbrir([&] {
        auto *dialogo = modal<TFormNovoBoleto>();
        ASSERT_NE(dialogo, nullptr);
        dialogo->EdSacado->setText(QString::number(ana));
        emit dialogo->EdSacado->returnPressed();
        dialogo->EdParcelas->setValue(12);
        dialogo->EdVencimento->setText(QStringLiteral("31/1/25"));
        dialogo->EdVencimentoExit();
        EXPECT_EQ(dialogo->EdVencimento->text(), QStringLiteral("31/01/2025"));
        linha(QStringLiteral("1"), QStringLiteral("1"));
        dialogo->BTAdicionar->click();
        ScriptedDialogs::current().answer(Dialogs::No);
        dialogo->BTSalvar->click();
        EXPECT_EQ(dialogo->idsGerados().size(), 0); // handed over on closing
        fecharSeAberto(dialogo);
    });
    acionar("Nova1Click");
    const QStringList vencimentos =
        coluna(QStringLiteral("SELECT CAST(DT_VENCIMENTO_RECB AS VARCHAR(40)) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB > ") + id
               + QStringLiteral(" ORDER BY ID_RECEBIMENTO_RECB"));
    ASSERT_EQ(vencimentos.size(), 12);
    EXPECT_TRUE(vencimentos.at(0).startsWith(QStringLiteral("2025-01-31")));
    EXPECT_TRUE(vencimentos.at(1).startsWith(QStringLiteral("2025-02-28")));
    EXPECT_TRUE(vencimentos.at(2).startsWith(QStringLiteral("2025-03-31")));
    EXPECT_TRUE(vencimentos.at(3).startsWith(QStringLiteral("2025-04-30")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE VL_EMITIDO_RECB=100 AND "
                                   "ID_RECEBIMENTO_RECB > ")
                    + id),
              QStringLiteral("12"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP > ") + id), 12);
}

// "Adicionar outro após esse" keeps the dialog open after a charge; leaving it by
// "&Fechar" then still reloads the list the charge belongs to.
TEST_F(CobrancasPrincipal, ClosingAfterAddingAnotherReloadsTheList)
{
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 0);
    aoAbrir([&] {
        auto *dialogo = modal<TFormNovoBoleto>();
        ASSERT_NE(dialogo, nullptr);
        dialogo->CxAddOutro->setChecked(true);
        dialogo->EdSacado->setText(QString::number(ana));
        emit dialogo->EdSacado->returnPressed();
        linha(QStringLiteral("1"), QStringLiteral("1"));
        dialogo->BTAdicionar->click();
        dialogo->EdVencimento->setText(QStringLiteral("20/03/2024"));
        dialogo->BTSalvar->click();
        EXPECT_TRUE(dialogo->isVisible()) << ScriptedDialogs::current().lastText().toStdString();
        ScriptedDialogs::current().answer(Dialogs::No); // "Deseja imprimir os boletos agora?"
        dialogo->BTFechar->click();
        fecharSeAberto(dialogo);
    });
    acionar("Nova1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Deseja imprimir os boletos agora?"));
    EXPECT_EQ(janela->dadosCobrancas().size(), 1);
}

TEST_F(CobrancasPrincipal, RefusalsOfTheDialogKeepWhatWasTyped)
{
    abrir();
    TFormNovoBoleto dialogo(usuarioGlobal);
    dialogo.idEmpresa = QStringLiteral("1");
    dialogo.novaCobranca();
    ASSERT_TRUE(dialogo.FormShow());
    dialogo.show();
    // no line: the warning, then the line dialog
    aoAbrir([] { modal<QDialog>()->reject(); });
    dialogo.BTSalvarClick();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("É necessário que você adicione pelo menos 1 item nesta cobrança."));
    linha(QStringLiteral("2"), QStringLiteral("0"));
    dialogo.BTAdicionarClick();
    EXPECT_EQ(dialogo.EdValor->text(), QStringLiteral("12,50")); // quantity 0 counts as 1
    dialogo.BTSalvarClick();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione um cliente."));
    dialogo.EdSacado->setText(QString::number(ana));
    emit dialogo.EdSacado->returnPressed();
    // a date that does not exist stays as typed, painted, and saving names the field with the window open
    const struct { const char *digitado, *aviso; } casos[] = {
        {"32/01/2025", "O campo \"Vencimento\" não contém uma data válida: '32/01/2025'."},
        {"31/02/2026", "O campo \"Vencimento\" não contém uma data válida: '31/02/2026'."},
        {"00/01/2026", "O campo \"Vencimento\" não contém uma data válida: '00/01/2026'."},
        {"29/02/2025", "O campo \"Vencimento\" não contém uma data válida: '29/02/2025'."},
        {"", "Insira uma data válida."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        dialogo.EdVencimento->clear();
        QTest::keyClicks(dialogo.EdVencimento, QString::fromUtf8(caso.digitado));
        dialogo.EdVencimentoExit();
        EXPECT_EQ(dialogo.EdVencimento->text(), QString::fromUtf8(caso.digitado));
        EXPECT_EQ(dialogo.EdVencimento->pintado(), *caso.digitado != 0);
        dialogo.BTSalvarClick();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QString::fromUtf8(caso.aviso));
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_EQ(dialogo.EdVencimento->text(), QString::fromUtf8(caso.digitado));
        if (QByteArray(caso.digitado) == "31/02/2026") {
            QDir().mkpath(QStringLiteral(PROJECT_BINARY_DIR "/telas"));
            dialogo.grab().save(QStringLiteral(PROJECT_BINARY_DIR "/telas/nova-cobranca-data-invalida.png"));
        }
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("0"));
    // the complement stops the typing at its column's length instead of being cut when saved
    dialogo.EdComplemento->clear();
    QTest::keyClicks(dialogo.EdComplemento, QString(205, QLatin1Char('x')));
    EXPECT_EQ(dialogo.EdComplemento->text().size(), 200);
    // a leap day that exists is taken
    dialogo.EdVencimento->clear();
    QTest::keyClicks(dialogo.EdVencimento, QStringLiteral("29/02/2028"));
    dialogo.EdVencimentoExit();
    EXPECT_FALSE(dialogo.EdVencimento->pintado());
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::No); // no printing now
    dialogo.BTSalvarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(DT_VENCIMENTO_RECB AS VARCHAR(40)) || '|' || "
                                   "CHAR_LENGTH(ST_COMPLEMENTO_RECB) FROM RECEBIMENTO")),
              QStringLiteral("2028-02-29|200"));
}

TEST_F(CobrancasPrincipal, MarkingEditingCancellingUndoingReversingAndMovingDueDates)
{
    const int aberta = cobranca(ana, idConta, 0, QStringLiteral("2024-03-05"), QStringLiteral("100"));
    composicao(aberta, QStringLiteral("100"));
    const int outra = cobranca(ana, idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("50"));
    composicao(outra, QStringLiteral("50"));
    const int paga = cobranca(ana, idConta, 1, QStringLiteral("2024-03-10"), QStringLiteral("80"),
                              {QStringLiteral("VL_TOTAL_RECB=85"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-11'"),
                               QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'"), QStringLiteral("NM_REMESSA_RECB=7"),
                               QStringLiteral("FL_REMESSASTATUS_RECB=8"),
                               QStringLiteral("ST_NOSSONUMERO_RECB='123'")});
    composicao(paga, QStringLiteral("80"));
    composicao(paga, QStringLiteral("5"), QStringLiteral("1, NULL"));                         // the settlement's interest
    composicao(0, QStringLiteral("3"), QStringLiteral("0, %1").arg(paga));                    // paid too much: pending
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 3);

    // "Marcar": all, none, by code, by due date
    acionar("Marcartodas1Click");
    EXPECT_EQ(janela->contarCobrancasMarcadas(), 3);
    EXPECT_EQ(janela->vencimentoInicialMarcadas, QDate(2024, 3, 5));
    EXPECT_EQ(janela->vencimentoFinalMarcadas, QDate(2024, 3, 20));
    acionar("Desmarcartodas1Click");
    EXPECT_EQ(janela->contarCobrancasMarcadas(), 0);
    ScriptedDialogs::current().answer(QString::number(outra));
    ScriptedDialogs::current().answer(QString::number(paga));
    acionar("Marcarboletoscomcdigoentre1Click");
    EXPECT_EQ(janela->modeloCobrancas->linhasMarcadas(), QList<int>({linhaDe(outra), linhaDe(paga)}));
    ScriptedDialogs::current().answer(QDate(2024, 3, 1));
    ScriptedDialogs::current().answer(QDate(2024, 3, 10));
    acionar("Marcaritenscomvencimentoem1Click");
    EXPECT_EQ(janela->modeloCobrancas->linhasMarcadas(), QList<int>({linhaDe(aberta), linhaDe(paga)}));

    // cancel: the settled one is unmarked first and reported
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Cancelar1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 1"));
    EXPECT_EQ(status(aberta), QStringLiteral("2"));
    EXPECT_EQ(status(paga), QStringLiteral("1"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(aberta)), 1);

    // a double click on the cancelled row undoes its cancellation, and only its
    janela->modeloCobrancas->marcar(linhaDe(outra), true);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela->ListViewBoletosDblClick(janela->modeloCobrancas->index(linhaDe(aberta), 1));
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList({"Deseja desfazer o cancelamento das cobranças marcadas?",
                           "Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0"}));
    EXPECT_EQ(status(aberta), QStringLiteral("0"));
    EXPECT_EQ(status(outra), QStringLiteral("0"));

    // a double click on the settled row reverses it: the settlement's lines undone;
    // the bank settled that slip (remittance 7), so it no longer holds it
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela->ListViewBoletosDblClick(janela->modeloCobrancas->index(linhaDe(paga), 0));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0."
                             "\r\n\r\n")
                  + TCobranca::avisoBaixadasPeloBanco({QString::number(paga)}));
    EXPECT_EQ(status(paga), QStringLiteral("0"));
    EXPECT_EQ(campo(paga, QStringLiteral("VL_TOTAL_RECB")), QStringLiteral("80.0000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAST(DT_RECEBIMENTO_RECB AS VARCHAR(30)), 'nulo') FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1").arg(paga)),
              QStringLiteral("nulo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(paga)),
              QStringLiteral("0"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(paga)), 1);
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_PGMTINDEVIDO_COMP=%1").arg(paga)), 0);

    // a new due date for the marked open charges
    acionar("Marcartodas1Click");
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(QDate(2024, 4, 20));
    acionar("Alterardatadevencimentodascobranas1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Cobranças com vencimento alterado: 3\r\nFalharam: 0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE DT_VENCIMENTO_RECB='2024-04-20'")),
              QStringLiteral("3"));

    // editing from the menu: the selected row in the dialog, its lines rewritten
    janela->cbFiltroVencCanc->setCurrentIndex(0);
    janela->EdVencimento->setText(QStringLiteral("04/2024"));
    janela->BTRecarregarClick();
    ASSERT_EQ(janela->dadosCobrancas().size(), 3);
    janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(linhaDe(aberta), 0));
    aoAbrir([&] {
        auto *dialogo = modal<TFormNovoBoleto>();
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->BTSalvar->text(), QStringLiteral("&Salvar"));
        EXPECT_EQ(dialogo->EdSacado->text(), QStringLiteral("Ana"));
        EXPECT_EQ(dialogo->EdValor->text(), QStringLiteral("100,00"));
        EXPECT_EQ(dialogo->ListView1->topLevelItemCount(), 1);
        EXPECT_FALSE(dialogo->EdParcelas->isEnabled());
        dialogo->EdComplemento->setText(QStringLiteral("editada"));
        dialogo->CheckBox1->setChecked(true);
        dialogo->EdJuros->setText(QStringLiteral("3,00"));
        // the charge keeps no copy of its account: none is chosen until the clerk does
        EXPECT_EQ(dialogo->CbConta->currentIndex(), -1);
        dialogo->BTSalvar->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione uma conta-bancária."));
        dialogo->CbConta->setCurrentIndex(0);
        dialogo->BTSalvar->click();
        fecharSeAberto(dialogo);
    });
    acionar("Editarcobranasmarcadas1Click");
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(aberta)),
              QStringLiteral("editada"));
    EXPECT_EQ(campo(aberta, QStringLiteral("VL_TXJUROS_RECB")), QStringLiteral("3.0000"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(aberta)), 1);

    // deleting: the open one goes with its lines
    janela->BTRecarregarClick();
    marcarSo(outra);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Excluir1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Excluídas com sucesso: 1\r\n"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(outra)),
              QStringLiteral("0"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(outra)), 0);
    EXPECT_EQ(janela->dadosCobrancas().size(), 2);
}

TEST_F(CobrancasPrincipal, AFailureInTheMiddleOfABatchLeavesThatChargeWhole)
{
    QList<int> pagas;
    for (int dia : {5, 6, 7}) {
        const int id = cobranca(ana, idConta, 1, QStringLiteral("2024-03-0%1").arg(dia), QStringLiteral("10"),
                                {QStringLiteral("VL_TOTAL_RECB=12"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-11'"),
                                 QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'")});
        composicao(id, QStringLiteral("2"), QStringLiteral("1, NULL"));
        composicao(0, QStringLiteral("1"), QStringLiteral("0, %1").arg(id));
        pagas << id;
    }
    // the engine refuses the second charge's update
    banco.exec(QStringLiteral("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'"));
    banco.exec(QStringLiteral("CREATE TRIGGER T_TESTE_FALHA FOR RECEBIMENTO BEFORE UPDATE AS BEGIN "
                              "IF (NEW.ID_RECEBIMENTO_RECB = %1) THEN EXCEPTION E_TESTE_FALHA; END")
                   .arg(pagas[1]));
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 3);
    acionar("Marcartodas1Click");
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Desfazer1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Estornados com sucesso: 2.\r\nFalharam: 1.\r\nFalharam pois o mês está fechado: 0."));
    for (int id : {pagas[0], pagas[2]}) {
        EXPECT_EQ(status(id), QStringLiteral("0")) << id;
        EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1 OR ID_PGMTINDEVIDO_COMP=%1").arg(id)), 0) << id;
    }
    // untouched: still settled, with its special line and its pending line
    EXPECT_EQ(status(pagas[1]), QStringLiteral("1"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1 AND FL_ESPECIAL_COMP=1").arg(pagas[1])), 1);
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_PGMTINDEVIDO_COMP=%1").arg(pagas[1])), 1);

    // the same for a cancellation: the others are cancelled
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0 WHERE ID_RECEBIMENTO_RECB<>%1").arg(pagas[1]));
    janela->BTRecarregarClick();
    acionar("Marcartodas1Click");
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Cancelar1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Canceladas com sucesso: 2\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 1"));
}

// Reversing a settlement decides what the bank holds on the stored charge: a write-off
// still queued is taken back and the slip stays registered; one another clerk sent
// after this clerk's list loaded leaves the charge open with no registration, offered
// for a new entry, and the clerk is told.
// Reversed settlements: the bank still holds the slip whose write-off waits or went
// out unanswered; only the slip the bank settled itself is offered for a new entry.
TEST_F(CobrancasPrincipal, AReversalKeepsAtTheBankTheSlipsItNeverLetGo)
{
    const QStringList pago{QStringLiteral("VL_TOTAL_RECB=80"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-11'"),
                           QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'"), QStringLiteral("FL_REMESSASTATUS_RECB=6"),
                           QStringLiteral("NM_REMESSA_RECB=15")};
    const int naFila = cobranca(ana, idConta, 1, QStringLiteral("2024-03-05"), QStringLiteral("80"), pago);
    const int enviada = cobranca(ana, idConta, 1, QStringLiteral("2024-03-06"), QStringLiteral("80"), pago);
    const int peloBanco = cobranca(ana, idConta, 1, QStringLiteral("2024-03-07"), QStringLiteral("80"), pago);
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 3);

    // after the list loaded: one write-off goes out, the bank settles another slip
    ConexaoDados conexao;
    ASSERT_TRUE(conexao.abrir(banco.path()));
    TKxBDados(&conexao).exe(
        QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=4, NM_REMESSA_RECB=16 WHERE ID_RECEBIMENTO_RECB=%1")
            .arg(enviada));
    TKxBDados(&conexao).exe(
        QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=8, NM_REMESSA_RECB=17 WHERE ID_RECEBIMENTO_RECB=%1")
            .arg(peloBanco));

    acionar("Marcartodas1Click");
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Desfazer1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Estornados com sucesso: 3.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.\r\n\r\n")
                  + TCobranca::avisoBaixadasPeloBanco({QString::number(peloBanco)}));
    const auto remessa = [&](int id) {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || FL_REMESSASTATUS_RECB || '|' || NM_REMESSA_RECB "
                                    "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };
    EXPECT_EQ(remessa(naFila), QStringLiteral("0|3|15"));
    EXPECT_EQ(remessa(enviada), QStringLiteral("0|4|16"));
    EXPECT_EQ(remessa(peloBanco), QStringLiteral("0|0|0"));
}

// A second clerk (a connection of its own) or a return file changes a charge after
// this clerk's list was loaded: the list's operations leave it as the other made it.
TEST_F(CobrancasPrincipal, ChargesChangedByAnotherClerkAfterTheListLoadedAreLeftAsTheyAre)
{
    const auto pago = [](const char *dia) {
        return QStringList{QStringLiteral("VL_TOTAL_RECB=85"), QStringLiteral("DT_RECEBIMENTO_RECB='%1'").arg(QLatin1String(dia)),
                           QStringLiteral("DT_LIQUIDACAO_RECB='%1'").arg(QLatin1String(dia))};
    };
    const int aberta = cobranca(ana, idConta, 0, QStringLiteral("2024-03-05"), QStringLiteral("80"));
    const int cancelada = cobranca(ana, idConta, 2, QStringLiteral("2024-03-06"), QStringLiteral("80"));
    const int paga = cobranca(ana, idConta, 1, QStringLiteral("2024-03-07"), QStringLiteral("80"), pago("2024-03-11"));
    const int outraAberta = cobranca(ana, idConta, 0, QStringLiteral("2024-03-08"), QStringLiteral("80"));
    for (int id : {aberta, cancelada, paga, outraAberta})
        composicao(id, QStringLiteral("80"));
    composicao(paga, QStringLiteral("5"), QStringLiteral("1, NULL"));      // the settlement's interest
    composicao(0, QStringLiteral("3"), QStringLiteral("0, %1").arg(paga)); // paid too much: pending
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 4);

    ConexaoDados conexao;
    ASSERT_TRUE(conexao.abrir(banco.path()));
    TKxBDados outroCaixa(&conexao);
    // everything of one charge that an operation could change
    const auto retrato = [&](int id) {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || VL_TOTAL_RECB || '|' || "
                                    "COALESCE(CAST(DT_RECEBIMENTO_RECB AS VARCHAR(30)), '-') || '|' || "
                                    "COALESCE(CAST(DT_VENCIMENTO_RECB AS VARCHAR(30)), '-') || '|' || "
                                    "(SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1) || '|' || "
                                    "(SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_PGMTINDEVIDO_COMP=%1) "
                                    "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };

    struct Caso
    {
        const char *acao;
        int id;
        QString outro; // what the other clerk does after the list was loaded
        const char *motivo;
        const char *resumo;
    };
    const QString settle = QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=82, "
                                          "DT_RECEBIMENTO_RECB='2024-03-12', DT_LIQUIDACAO_RECB='2024-03-12' "
                                          "WHERE ID_RECEBIMENTO_RECB=%1");
    const Caso casos[] = {
        {"Cancelar1Click", aberta, settle.arg(aberta), "Cobrança já liquidada.",
         "Canceladas com sucesso: 0\r\nFalharam: 1\r\nFalharam pois estão liquidadas: 0"},
        {"Desfazercancelamento1Click", cancelada, settle.arg(cancelada), "Cobrança já liquidada.",
         "Cancelamentos desfeitos com sucesso: 0\r\nFalharam: 1"},
        {"Desfazer1Click", paga,
         QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=%1").arg(paga),
         "Cobrança já cancelada.", "Estornados com sucesso: 0.\r\nFalharam: 1.\r\nFalharam pois o mês está fechado: 0."},
        {"Desfazer1Click", paga, QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0, VL_TOTAL_RECB=80, "
                                                "DT_RECEBIMENTO_RECB=NULL WHERE ID_RECEBIMENTO_RECB=%1").arg(paga),
         "Cobrança já estornada.", "Estornados com sucesso: 0.\r\nFalharam: 1.\r\nFalharam pois o mês está fechado: 0."},
        {"Alterardatadevencimentodascobranas1Click", outraAberta, settle.arg(outraAberta), "Cobrança já liquidada.",
         "Cobranças com vencimento alterado: 0\r\nFalharam: 1"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.acao);
        // the list as this clerk sees it, then the other clerk's change
        if (QLatin1String(caso.acao) == QLatin1String("Desfazer1Click"))
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=85, "
                                      "DT_RECEBIMENTO_RECB='2024-03-11' WHERE ID_RECEBIMENTO_RECB=%1")
                           .arg(paga));
        janela->BTRecarregarClick();
        marcarSo(caso.id);
        outroCaixa.exe(caso.outro);
        const QString antes = retrato(caso.id);
        ScriptedDialogs::current().reset();
        if (QLatin1String(caso.acao) == QLatin1String("Alterardatadevencimentodascobranas1Click"))
            ScriptedDialogs::current().answer(QDate(2024, 5, 20));
        else
            ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(caso.acao);
        const QStringList textos = ScriptedDialogs::current().texts();
        ASSERT_GE(textos.size(), 2);
        EXPECT_EQ(textos.at(textos.size() - 2),
                  QStringLiteral("Cobrança #%1: ").arg(caso.id) + QString::fromUtf8(caso.motivo));
        EXPECT_EQ(textos.last(), QString::fromUtf8(caso.resumo));
        EXPECT_EQ(retrato(caso.id), antes);
    }
    // the lines of the other clerk's settlement are all still there
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1 AND FL_ESPECIAL_COMP=1").arg(paga)), 1);
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_PGMTINDEVIDO_COMP=%1").arg(paga)), 1);

    // unchanged charges still go through, from the other clerk's list too
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0 WHERE ID_RECEBIMENTO_RECB=%1").arg(aberta));
    janela->BTRecarregarClick();
    marcarSo(aberta);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Cancelar1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0"));
    EXPECT_EQ(status(aberta), QStringLiteral("2"));
}

// Deleting decides on the stored charge: one another clerk settled or sent to the
// bank after this clerk's list loaded keeps its row and its settlement's lines, and
// the summary gives the reason the stored row has.
TEST_F(CobrancasPrincipal, DeletingLeavesChargesAnotherClerkSettledOrSentAfterTheListLoaded)
{
    const int paga = cobranca(ana, idConta, 0, QStringLiteral("2024-03-05"), QStringLiteral("80"));
    const int enviada = cobranca(ana, idConta, 0, QStringLiteral("2024-03-06"), QStringLiteral("80"));
    const int livre = cobranca(ana, idConta, 0, QStringLiteral("2024-03-07"), QStringLiteral("80"));
    for (int id : {paga, enviada, livre})
        composicao(id, QStringLiteral("80"));
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 3);
    janela->modeloCobrancas->marcarTodos(false);
    for (int id : {paga, enviada, livre})
        janela->modeloCobrancas->marcar(linhaDe(id), true);

    // the other clerk, on a connection of their own, after this list was loaded
    ConexaoDados conexao;
    ASSERT_TRUE(conexao.abrir(banco.path()));
    TKxBDados outroCaixa(&conexao);
    outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=85, "
                                  "DT_RECEBIMENTO_RECB='2024-03-12', DT_LIQUIDACAO_RECB='2024-03-12' "
                                  "WHERE ID_RECEBIMENTO_RECB=%1")
                       .arg(paga));
    composicao(paga, QStringLiteral("5"), QStringLiteral("1, NULL")); // the settlement's interest
    outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=7 "
                                  "WHERE ID_RECEBIMENTO_RECB=%1")
                       .arg(enviada));

    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Excluir1Click");
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Excluídas com sucesso: 1\r\n2 não foram excluídas pelos motivos:\r\n"
                             " - 1 cobranças não podem ser excluídas pois estão liquidadas.\r\n"
                             " - 1 cobranças não podem ser excluídas pois foram marcadas para remessa."));
    EXPECT_EQ(status(paga), QStringLiteral("1"));
    EXPECT_EQ(campo(paga, QStringLiteral("VL_TOTAL_RECB")), QStringLiteral("85.0000"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(paga)), 2);
    EXPECT_EQ(campo(enviada, QStringLiteral("FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB")),
              QStringLiteral("2/7"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(enviada)), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(livre)),
              QStringLiteral("0"));
}

// An agreement lookup that fails says so: the installment is neither deleted nor
// cancelled as if it stood alone.
TEST_F(CobrancasPrincipal, AFailedAgreementLookupKeepsTheInstallment)
{
    const int parcela = cobranca(ana, idConta, 0, QStringLiteral("2024-03-05"), QStringLiteral("80"));
    composicao(parcela, QStringLiteral("80"));
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_SACADO_SAC) VALUES (1, %1)").arg(ana));
    banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                              "VALUES (1, %1, 11)")
                   .arg(parcela));
    // reading the agreement's items now fails
    banco.exec(QStringLiteral("ALTER TABLE ACORDO_ITEM ADD ERRO_TESTE COMPUTED BY (1 / (FL_TIPO_ACOI - 11))"));
    abrir();
    ASSERT_EQ(janela->dadosCobrancas().size(), 1);

    marcarSo(parcela);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Excluir1Click");
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList({"Deseja excluir as cobranças marcadas?", "Erro ao listar itens do acordo.",
                           "Excluídas com sucesso: 0\r\n"}));

    marcarSo(parcela);
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    acionar("Cancelar1Click");
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList({"Deseja cancelar as cobranças marcadas?",
                           QStringLiteral("Cobrança #%1: Erro ao listar itens do acordo.").arg(parcela),
                           "Canceladas com sucesso: 0\r\nFalharam: 1\r\nFalharam pois estão liquidadas: 0"}));
    EXPECT_EQ(status(parcela), QStringLiteral("0"));
    EXPECT_EQ(linhasComposicao(QStringLiteral("ID_BOLETO_COMP=%1").arg(parcela)), 1);
}

TEST_F(CobrancasPrincipal, WithoutAnAccountTheRegisterOpensAndInstructionsKeepTheirLines)
{
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET FL_DESATIVAR_CB=1"));
    abrir();
    int registros = 0;
    TFormPrincipal::registrarJanela(QStringLiteral("Contabancria1Click"), [&](TFormPrincipal &) { return ++registros, 0; });
    ScriptedDialogs::current().reset();
    acionar("Nova1Click");
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{"Não existe nenhuma conta bancária cadastrada."});
    EXPECT_EQ(registros, 1);
    JanelasDoPrograma::registrar();

    {
        TFormInstAdicionais instrucoes;
        instrucoes.Memo1->setPlainText(QStringLiteral("Não receber após 30 dias.\nJuros: 1,5; multa"));
        instrucoes.ComboBox2->setCurrentIndex(2);
        emit instrucoes.ComboBox2->activated(2);
        instrucoes.Button1->click();
    }
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1")),
              QStringLiteral("Não receber após 30 dias{ponto}|Juros{dois-pontos} 1{virgula}5{ponto-e-virgula} multa"));
    TFormInstAdicionais denovo;
    EXPECT_EQ(denovo.Memo1->toPlainText(), QStringLiteral("Não receber após 30 dias.\nJuros: 1,5; multa"));
    EXPECT_EQ(denovo.Memo2->toPlainText(), QStringLiteral("%campo2%"));
}

} // namespace
