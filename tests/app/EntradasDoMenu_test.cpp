// Every entry of the main window, triggered once as a clerk would: the menus, the
// toolbar and the clicks on the charges list, on a company with an account, a
// customer and charges. Each one opens its window (closed at once) or does its
// work; none ends the program or hangs; only the entries whose windows are still
// being written answer "Esta função ainda não está disponível.".

#include "AppExit.h"
#include "AssistenteInadGeral.h"
#include "CadSacado.h"
#include "ImprimirLote.h"
#include "Mensalidade.h"
#include "Ocorrencias.h"
#include "SelSacado.h"
#include "EmpresaClass.h"
#include "JanelasDoPrograma.h"
#include "MenuPrincipal.h"
#include "ModeloCobrancas.h"
#include "Paths.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "PrincipalUteis.h"
#include "SaidaRegistrada.h"
#include "ScriptedDialogs.h"
#include "ServidorOnline.h"

#include "../domain/support/CobrancaFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

namespace {

// Closes every modal window as soon as its event loop runs, nested ones too, and
// notes which opened; pages and folders the program asks the desktop to open are
// only noted.
class FechaJanelas final : public QObject
{
    Q_OBJECT
public:
    FechaJanelas()
    {
        qApp->installEventFilter(this);
        for (const char *esquema : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), this, "abrirEndereco");
    }
    ~FechaJanelas() override
    {
        for (const char *esquema : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
    QStringList abertas;

public slots:
    void abrirEndereco(const QUrl &url) { abertas << url.toString(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (w->isWindow() && w->isModal()) {
                abertas << QString::fromLatin1(w->metaObject()->className());
                QPointer<QWidget> janela(w);
                QTimer::singleShot(0, this, [janela] { fechar(janela); });
            }
        }
        return false;
    }

private:
    static void fechar(QWidget *w)
    {
        if (!w || !w->isVisible())
            return;
        if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
            // a window that asks before closing is closed all the same
            if (d->isVisible())
                d->QDialog::done(QDialog::Rejected);
        } else if (!w->close()) {
            w->hide();
        }
    }
};

// Acts on the window of that class once the modal loop that shows it runs.
template<typename Janela, typename Acao>
void naJanela(Acao acao)
{
    QTimer::singleShot(0, [acao] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<Janela *>(w); j && j->isVisible()) {
                acao(*j);
                return;
            }
        ADD_FAILURE() << "janela não mostrada: " << Janela::staticMetaObject.className();
    });
}

const QString Aviso = QStringLiteral("ainda não está disponível");

} // namespace

class EntradasDoMenu : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        Paths::setProgramDir(programa.path());
        ScriptedDialogs::current().reset();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_DESATIVAR_EMP=0, ST_NOMEREF_EMP='Um', "
                                  "ST_CGC_EMP='12.345.678/0001-90'"));
        const int conta = CobrancaFixture::conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        const int ana = sacado(QStringLiteral("Ana"));
        cobranca(ana, conta, 0, QStringLiteral("2024-03-05"), QStringLiteral("100"));
        cobranca(ana, conta, 1, QStringLiteral("2024-03-10"), QStringLiteral("80"),
                 {QStringLiteral("VL_TOTAL_RECB=80"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-11'"),
                  QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'")});
        JanelasDoPrograma::registrar();
        // the hidden first-day wizard runs on its own when the company lacks data
        TFormPrincipal::registrarJanela(QStringLiteral("Assistente1Click"), [](TFormPrincipal &) { return 0; });
        janela = std::make_unique<TFormPrincipal>();
        for (int direito = 1; direito <= 81; ++direito)
            usuarioGlobal->setRight(direito, true);
        janela->FormActivate();
        // the online entries reach a local address where nothing listens, never the real service
        Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), true,
                                   ServidorOnline::enderecoSemServidor());
        empresaGlobal->carregarEmpresa(1);
        janela->CbFiltro->setCurrentIndex(0);
        janela->BTRecarregarClick();
        ScriptedDialogs::current().reset();
    }
    void TearDown() override
    {
        janela.reset();
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        CobrancaFixture::TearDown();
    }

    // Runs one entry with every question refused; true when it answered the notice.
    bool responde(const std::function<void()> &acionar, const QString &nome)
    {
        auto &dialogos = ScriptedDialogs::current();
        dialogos.reset();
        for (int i = 0; i < 40; ++i)
            dialogos.answer(ScriptedDialogs::Cancelled{});
        acionar();
        // windows left open without a modal loop are closed as the clerk would
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != janela.get() && w->isVisible() && !w->close())
                w->hide();
        EXPECT_FALSE(AppExit::terminationRequested()) << nome.toStdString();
        const bool aviso = dialogos.texts().join(QLatin1Char('\n')).contains(Aviso);
        dialogos.reset();
        return aviso;
    }

    QTemporaryDir programa;
    std::unique_ptr<TFormPrincipal> janela;
};

TEST_F(EntradasDoMenu, OnlyEntriesStillBeingWrittenAnswerTheNotice)
{
    SaidaRegistrada saida;
    FechaJanelas fecha;
    ASSERT_EQ(janela->dadosCobrancas().size(), 2);

    QStringList comAviso;
    QStringList vistas;
    // the menus' entries, then the toolbar's buttons (named "bt" and the action)
    QList<QAction *> acoes;
    for (const MenuPrincipal::Entrada &e : MenuPrincipal::entradas())
        if (QAction *a = janela->acao(e.acao))
            acoes << a;
    for (QAction *a : janela->ToolBar1->actions())
        if (!a->objectName().isEmpty())
            acoes << a;
    for (QAction *a : acoes) {
        const QString nome = a->objectName();
        // "Sair" and "Fazer logout" are refused at their question
        if (responde([a] { a->trigger(); }, nome))
            comAviso << nome;
        vistas << nome;
    }
    EXPECT_GE(vistas.size(), MenuPrincipal::entradas().size() + 10);

    // the charges list: the right click on the selected row edits it, the double
    // click settles an open charge
    QTreeView *lista = janela->ListViewBoletos;
    for (int linha = 0; linha < 2; ++linha) {
        const QModelIndex indice = janela->modeloCobrancas->index(linha, 1);
        lista->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QString direito = QStringLiteral("ListViewBoletos:direito:%1").arg(linha);
        if (responde([&] { emit lista->customContextMenuRequested(lista->visualRect(indice).center()); }, direito))
            comAviso << direito;
        const QString duplo = janela->dadosCobrancas().at(linha).status == 0 ? QStringLiteral("ListViewBoletosDblClick")
                                                                             : QStringLiteral("ListViewBoletos:duplo:%1").arg(linha);
        if (responde([&] { janela->ListViewBoletosDblClick(janela->modeloCobrancas->index(linha, 1)); }, duplo))
            comAviso << duplo;
    }
    EXPECT_TRUE(fecha.abertas.contains(QStringLiteral("TFormNovoBoleto"))) << fecha.abertas.join(' ').toStdString();

    // every entry is built: none answers that it is not available yet
    const QStringList emConstrucao;
    comAviso.sort();
    EXPECT_EQ(comAviso.join(QLatin1String(", ")).toStdString(), emConstrucao.join(QLatin1String(", ")).toStdString());
}

// The customer pickers and lists reached from windows that other windows open.
TEST_F(EntradasDoMenu, BatchPrintAndCustomerEditorReachThePickerAndTheRecurringCharges)
{
    SaidaRegistrada saida;
    const QString ana = valor(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOME_SAC='Ana'"));

    // "Imprimir cobranças em lote" > "...": the customer picker fills the customer box
    QString escolhido, texto;
    naJanela<TFormImprimirLote>([&](TFormImprimirLote &lote) {
        QToolButton *procurar = nullptr;
        for (QToolButton *b : lote.findChildren<QToolButton *>())
            if (b->text() == QStringLiteral("..."))
                procurar = b;
        if (procurar) {
            naJanela<TFormSelSacado>([](TFormSelSacado &picker) {
                picker.EDSacado->setCurrentText(QStringLiteral("Ana"));
                picker.BtPesquisar->click();
                QTest::keyClick(picker.EDSacado->lineEdit(), Qt::Key_Return);
            });
            procurar->click();
        }
        escolhido = lote.idSacado;
        texto = lote.EdSacado->text();
        lote.reject();
    });
    janela->acao(QStringLiteral("ImprimirLote1Click"))->trigger();
    EXPECT_EQ(escolhido, ana);
    EXPECT_EQ(texto, QStringLiteral("Ana"));
    EXPECT_TRUE(janela->listaBuscas.contains(QStringLiteral("Ana")));
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList());

    // the default wizard's "Livro de Ocorrências": the book on the selected customer
    QString filtro, linhas;
    naJanela<TFormAssistenteInadGeral>([&](TFormAssistenteInadGeral &inad) {
        inad.Button7->click();
        linhas = QString::number(inad.ListView2->topLevelItemCount());
        if (inad.ListView2->topLevelItemCount() == 0) {
            inad.reject();
            return;
        }
        inad.ListView2->setCurrentItem(inad.ListView2->topLevelItem(0));
        naJanela<TFormOcorrencias>([&](TFormOcorrencias &livro) {
            filtro = livro.EdSacado->text();
            livro.reject();
        });
        inad.LivroOcorrencias->trigger();
        inad.reject();
    });
    janela->acao(QStringLiteral("InadimplenciaClick"))->trigger();
    EXPECT_EQ(linhas, QStringLiteral("1"));
    EXPECT_FALSE(filtro.isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList());

    // the customer editor's "Mensalidade": saved first, then the recurring charges of
    // that customer; a new customer is saved and taken for editing
    TFormCadSacado editor;
    editor.carregarSacado(ana);
    QString cliente, nome;
    const auto lerMensalidades = [&](TFormMensalidade &lista) {
        cliente = lista.idCliente;
        nome = lista.EdCodCliente->text();
        lista.reject();
    };
    naJanela<TFormMensalidade>(lerMensalidades);
    editor.BTMensalidade->click();
    EXPECT_EQ(cliente, ana);
    EXPECT_EQ(nome, QStringLiteral("Ana"));

    TFormCadSacado novo;
    novo.novoSacado();
    novo.EdNomeSacado->setText(QStringLiteral("Bruno"));
    naJanela<TFormMensalidade>(lerMensalidades);
    novo.BTMensalidade->click();
    const QString bruno = valor(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOME_SAC='Bruno'"));
    ASSERT_FALSE(bruno.isEmpty());
    EXPECT_EQ(cliente, bruno);
    EXPECT_EQ(novo.idSacado, bruno);
    EXPECT_TRUE(novo.editando);
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList());
}

#include "EntradasDoMenu_test.moc"
