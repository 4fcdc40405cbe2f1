/*
 * Drives the report selector window through a session over the fixture database, with one
 * customer, Ana. Tests choose a report by code, read and edit its parameter grid, save output to
 * files named through scripted dialog answers, and build, reorder, save, reload and delete the
 * selection script made of "[prefix+code]" sections. File opening goes through the abrirArquivo
 * hook into abertos, so no viewer starts. Modal prompts are answered ahead of time through
 * ScriptedDialogs, or from QTimer callbacks that run inside the window's own event loop.
 */
#include "KxRelatorio.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "ScriptedDialogs.h"
#include "SelecionarPlanilha.h"
#include "SelecionarRel.h"
#include "support/CodigosRegistrados.h"
#include "support/RelatorioFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

namespace {

class SelecionarRel : public RelatorioFixture
{
protected:
    // The session is initialised before the window is built because the window takes it by
    // pointer; Ana gets due day 10.
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        sessao.inicializar(nullptr, &empresa, &usuario);
        sacado(QStringLiteral("Ana"), {QStringLiteral("ST_DIAVENCIMENTO_SAC=10")});
        janela = std::make_unique<TFormSelecionarRel>(&sessao);
        janela->abrirArquivo = [this](const QString &arquivo) { abertos << arquivo; };
    }
    void TearDown() override
    {
        // The window goes first so it never outlives the session and database that the fixture
        // tears down.
        janela.reset();
        ScriptedDialogs::current().reset();
        RelatorioFixture::TearDown();
    }

    // Rows as name '=' value; names carry a leading space, as in " Vencimento=Utilizar Padrão".
    QStringList mostrados() const
    {
        QStringList linhas;
        for (int r = 0; r < janela->parametros()->rowCount(); ++r)
            linhas << janela->parametros()->item(r, 0)->text() + QLatin1Char('=') + janela->parametros()->item(r, 1)->text();
        return linhas;
    }
    // Returns -1 when no row has that name; tests that depend on the row assert it is at least 0.
    int linhaDe(const QString &nome) const
    {
        for (int r = 0; r < janela->parametros()->rowCount(); ++r)
            if (janela->parametros()->item(r, 0)->text() == nome)
                return r;
        return -1;
    }
    // Queues the path as the answer to the save dialog, runs the chosen output and reads the
    // written file back as Latin-1 text.
    QString salvar(const QString &saida, const QString &nome)
    {
        const QString arquivo = caminho(nome);
        ScriptedDialogs::current().answer(arquivo);
        janela->executarSaida(saida);
        return QString::fromLatin1(ler(arquivo));
    }

    TUsuario usuario;
    std::unique_ptr<TFormSelecionarRel> janela;
    QStringList abertos;
};

// A section whose header prefix is "00002" instead of the "00001" of the other sections; the
// round-trip test expects it kept but moved to the end.
const QString Empresa2 = QStringLiteral("[00002124B]\r\nPeríodo_Padrão=-2;\r\n[]\r\n");

} // namespace

TEST_F(SelecionarRel, ArvoreListaRelatoriosRegistrados)
{
    QStringList codigos;
    // Only leaves are visited; the first four characters of each are the code, each code must have
    // declared parameters, and the sorted list must equal the registry exactly, with nothing
    // missing or extra.
    for (QTreeWidgetItemIterator it(janela->arvore(), QTreeWidgetItemIterator::NoChildren); *it; ++it) {
        const QString codigo = (*it)->text(0).left(4);
        codigos << codigo;
        EXPECT_TRUE(TKxRelatorio::Parametros(codigo).has_value()) << codigo.toStdString();
    }
    codigos.sort();
    EXPECT_EQ(codigos, codigosDoRegistro());

    // the search field finds the entry by its code
    auto *busca = janela->findChild<QLineEdit *>(QStringLiteral("edBusca"));
    ASSERT_NE(busca, nullptr);
    // The lower-case "124b" still finds 124B; Enter chooses it and clears the field.
    busca->setText(QStringLiteral("124b"));
    emit busca->returnPressed();
    EXPECT_TRUE(busca->text().isEmpty());
    EXPECT_EQ(janela->codigoEscolhido(), QStringLiteral("124B"));
}

TEST_F(SelecionarRel, ParametrosVemDasDeclaracoesEEditamPorTipo)
{
    ASSERT_TRUE(janela->selecionarCodigo(QStringLiteral("104B")));
    const QStringList linhas = mostrados();
    EXPECT_EQ(linhas.first(), QStringLiteral(" Vencimento=Utilizar Padrão"));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Vencimento Padrão=0 meses do atual.")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Apenas Sacados=Todos os sacados")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Com Geração=Sim")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Ordenar Por=0. Código")));
    EXPECT_EQ(linhas.last(), QStringLiteral(" Inserir nota="));

    // The two option rows change without a dialog: Sim becomes Não, and order 0 advances to 1. The
    // date range then takes two queued dates and the month offset one queued text, each queued
    // before the edit that reads it.
    janela->editarParametro(linhaDe(QStringLiteral(" Com Geração")));
    janela->editarParametro(linhaDe(QStringLiteral(" Ordenar Por")));
    ScriptedDialogs::current().answer(QDate(2024, 1, 1));
    ScriptedDialogs::current().answer(QDate(2024, 1, 31));
    janela->editarParametro(linhaDe(QStringLiteral(" Vencimento")));
    ScriptedDialogs::current().answer(QStringLiteral("-3"));
    janela->editarParametro(linhaDe(QStringLiteral(" Vencimento Padrão")));
    const QStringList depois = mostrados();
    EXPECT_TRUE(depois.contains(QStringLiteral(" Com Geração=Não")));
    EXPECT_TRUE(depois.contains(QStringLiteral(" Ordenar Por=1. Cliente")));
    EXPECT_TRUE(depois.contains(QStringLiteral(" Vencimento=Entre 01/01/2024 e 31/01/2024")));
    EXPECT_TRUE(depois.contains(QStringLiteral(" Vencimento Padrão=-3 meses do atual.")));
    // Only changed values are listed, with underscores for spaces; the range becomes two entries
    // prefixed with '*', and untouched defaults such as Apenas Sacados are absent.
    EXPECT_EQ(janela->parametrosAtuais(),
              QStringList({"Com_Geração=Não", "Ordenar_Por=1", "*Vencimento_Inicio=01/01/2024",
                           "*Vencimento_Fim=31/01/2024", "Vencimento_Padrão=-3"}));
}

TEST_F(SelecionarRel, SalvaRelatorioEscolhidoEmCadaFormato)
{
    ASSERT_TRUE(janela->selecionarCodigo(QStringLiteral("145A")));
    // Each format is recognised by a marker in the written text, matched ignoring case.
    const struct { const char *saida, *arquivo, *marca; } casos[] = {
        {"Salvar como TXT", "contatos.txt", "Rua A"},
        {"Salvar como HTML", "contatos.html", "<html"},
        {"Salvar como CSV (Excel)", "contatos.csv", "Rua A"},
        {"Salvar como RTF (Word)", "contatos.rtf", "{\\rtf"},
    };
    // After each save the file goes through the opening hook and the output combo returns to its
    // first entry.
    for (const auto &c : casos) {
        const QString texto = salvar(QString::fromUtf8(c.saida), QString::fromLatin1(c.arquivo));
        EXPECT_TRUE(texto.contains(QLatin1String(c.marca), Qt::CaseInsensitive)) << c.saida << "\n" << texto.toStdString();
        EXPECT_EQ(abertos.last(), caminho(QString::fromLatin1(c.arquivo)));
        EXPECT_EQ(janela->saidas()->currentIndex(), 0);
    }
    // The four saves leave documentos() empty.
    EXPECT_TRUE(documentos().isEmpty()) << documentos().join(' ').toStdString();
}

TEST_F(SelecionarRel, NotaInseridaAbaixoDoRelatorio)
{
    ASSERT_TRUE(janela->selecionarCodigo(QStringLiteral("145A")));
    ASSERT_GE(linhaDe(QStringLiteral(" Inserir nota")), 0);
    // the note is a rich-text document kept as hex digits, brace-escaped
    const QString nota = KxUteis::BytesToHex(QByteArray("{\\rtf1\\ansi Conferido pelo s\\'edndico\\par}"));
    ASSERT_EQ(KxUteis::HexRtfToText(nota).toStdString(), "Conferido pelo síndico\r\n");
    TKxRelatorio rel(false, QString(), false);
    // Runs 145A directly, without the window, with the escaped hex note as its only parameter,
    // ended by ';'.
    SelecaoRelatorios::executarCodigo(rel, QStringLiteral("145A"), QStringLiteral("Inserir_nota=") + KxUteis::EscapeTokens(nota) + QLatin1Char(';'),
                                      Clock::today(), &sessao);
    const QStringList linhas = RelatorioFixture::linhas(rel.GetXML());
    // the blank rows around it have no cells and write nothing
    ASSERT_GE(linhas.size(), 2);
    // The note row is last: a four-wide text cell between two one-wide empty cells, and the line
    // before it starts with rodape.
    EXPECT_EQ(linhas.last().toStdString(), "texto (ajuste) | <[1] | <Conferido pelo síndico[4] | <[1]");
    EXPECT_TRUE(linhas.at(linhas.size() - 2).startsWith(QStringLiteral("rodape")));
}

TEST_F(SelecionarRel, SemRelatorioEscolhidoAvisa)
{
    // With no report chosen nothing is produced or opened; only the warning appears.
    janela->executarSaida(QStringLiteral("Salvar como TXT"));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione um relatório."));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(SelecionarRel, SelecaoSalvaELidaDeVoltaGuardaOutrasEmpresas)
{
    // Three sections go in, but the grid shows two rows: the section with the other prefix is kept
    // in the script but not listed.
    janela->definirScript(QStringLiteral("[00001145A]\r\nCom_Nome=Sim;\r\n[]\r\n") + Empresa2
                          + QStringLiteral("[00001104B]\r\n*Vencimento_Inicio=01/01/2024;*Vencimento_Fim=31/01/2024;"
                                           "Com_Geração=Não;\r\n[]\r\n"));
    EXPECT_EQ(janela->selecao()->rowCount(), 2);
    // Reloaded, the script keeps its own sections first and the other prefix last, and 104B keeps
    // only Com_Geração: the '*' range entries are not saved.
    janela->salvarSelecao(QStringLiteral("Minha seleção"));

    TFormSelecionarRel outra(&sessao);
    outra.IniParaAvancado(QStringLiteral("Minha seleção"));
    EXPECT_EQ(outra.script().toStdString(),
              (QStringLiteral("[00001145A]\r\nCom_Nome=Sim;\r\n[]\r\n[00001104B]\r\nCom_Geração=Não;\r\n[]\r\n")
               + Empresa2).toStdString());
    ASSERT_EQ(outra.selecao()->rowCount(), 2);
    EXPECT_EQ(outra.selecao()->item(1, 2)->text(), QStringLiteral("  104B - Composições das Cobranças por Vencimento"));
}

TEST_F(SelecionarRel, PrestacaoSemSelecaoComecaPelo101A)
{
    // A name with no saved selection starts from 101A alone.
    janela->IniParaAvancado(QStringLiteral("P.C. Boleto"));
    EXPECT_TRUE(janela->script().startsWith(QStringLiteral("[00001101A]")));
    ASSERT_EQ(janela->selecao()->rowCount(), 1);
    EXPECT_EQ(janela->selecao()->item(0, 2)->text(), QStringLiteral("  101A - Mais Antiga Cobrança Pendente"));
}

// The frame's close box and Esc end the window as "&Fechar" does: with OK, so an
// edited named selection is offered for saving and kept on OK.
TEST_F(SelecionarRel, MolduraEEscFechamComoFecharEPerguntamSeSalva)
{
    using Fechar = std::function<void(TFormSelecionarRel &)>;
    // Three ways of closing the same window, each run as its own case below.
    const std::pair<QString, Fechar> modos[] = {
        {QStringLiteral("moldura"), [](TFormSelecionarRel &j) { j.close(); }},
        {QStringLiteral("Esc"),
         [](TFormSelecionarRel &j) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&j, &esc);
         }},
        {QStringLiteral("Fechar"),
         [](TFormSelecionarRel &j) {
             for (QPushButton *b : j.findChildren<QPushButton *>())
                 if (b->text() == QLatin1String("&Fechar"))
                     b->click();
         }},
    };
    for (const auto &[modo, fechar] : modos) {
        SCOPED_TRACE(modo.toStdString());
        ScriptedDialogs::current().reset();
        const QString nome = QStringLiteral("Seleção ") + modo;
        TFormSelecionarRel j(&sessao);
        bool fechou = false;
        // Runs once the modal loop inside exibirComSelecao has started: it edits the selection so
        // a save is offered, closes, and notes whether the window hid. If not, done(Rejected) ends
        // the loop so the test cannot hang, and the fechou check fails instead.
        QTimer::singleShot(0, [&j, &fechou, fechar = fechar] {
            j.selecionarCodigo(QStringLiteral("145A"));
            j.adicionarASelecao();
            fechar(j);
            fechou = !j.isVisible();
            if (!fechou)
                j.done(QDialog::Rejected);
        });
        // Ok answers the save prompt, which must be the only text shown.
        ScriptedDialogs::current().answer(Dialogs::Ok);
        // True here means the window ended with OK, whichever way it was closed.
        EXPECT_TRUE(j.exibirComSelecao(nome, QDate()));
        EXPECT_TRUE(fechou);
        EXPECT_EQ(ScriptedDialogs::current().texts(),
                  QStringList{QStringLiteral("Deseja salvar as configurações de \"%1\"?").arg(nome)});
        // A fresh window loading the name proves the edited selection was stored.
        TFormSelecionarRel outra(&sessao);
        outra.IniParaAvancado(nome);
        EXPECT_TRUE(outra.script().startsWith(QStringLiteral("[00001145A]"))) << outra.script().toStdString();
    }
}

TEST_F(SelecionarRel, OrdemDaSelecaoEMesDeReferencia)
{
    janela->selecionarCodigo(QStringLiteral("145A"));
    janela->adicionarASelecao();
    janela->selecionarCodigo(QStringLiteral("124B"));
    janela->adicionarASelecao();
    // Tab 1 is checked after two additions; moving row 1 up then puts 124B first in the script.
    EXPECT_TRUE(janela->abas()->isTabVisible(1));
    janela->selecao()->selectRow(1);
    janela->moverSelecao(-1);
    EXPECT_TRUE(janela->script().startsWith(QStringLiteral("[00001124B]")));

    // "3/2024" reads as 1 March 2024; ">" moves one month and writes it back with two digits,
    // "04/2024".
    janela->mes()->setText(QStringLiteral("3/2024"));
    EXPECT_EQ(janela->referencia(), QDate(2024, 3, 1));
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == QLatin1String(">"))
            b->click();
    EXPECT_EQ(janela->mes()->text(), QStringLiteral("04/2024"));

    // the selection prints in its order into one file
    janela->abas()->setCurrentIndex(1);
    // 124B is first, so its "Ocorr" text must appear before the "Rua A" text of 145A in the single
    // file.
    const QString texto = salvar(QStringLiteral("Salvar seleção como TXT"), QStringLiteral("selecao.txt"));
    const qsizetype ocorrencias = texto.indexOf(QStringLiteral("Ocorr"), 0, Qt::CaseInsensitive);
    const qsizetype contatos = texto.indexOf(QStringLiteral("Rua A"));
    EXPECT_GE(ocorrencias, 0) << texto.toStdString();
    EXPECT_GT(contatos, ocorrencias);

    // removing asks first
    janela->selecao()->selectRow(0);
    // Ok accepts the prompt; removing row 0, which is 124B, leaves 145A first.
    ScriptedDialogs::current().answer(Dialogs::Ok);
    janela->removerDaSelecao();
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
        QStringLiteral("Deseja remover \"124B - Estatísticas das Ocorrências\" da seleção?")));
    EXPECT_TRUE(janela->script().startsWith(QStringLiteral("[00001145A]")));
}

TEST_F(SelecionarRel, CamposAdicionaisPeloSeletorDePlanilhas)
{
    // Gives spreadsheet 1 a column whose id the parameter must end up holding.
    banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_COLUNA_PLC, ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                              "VALUES (0, 1, 'Placa', 'Texto')"));
    const int placa = ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    ASSERT_TRUE(janela->selecionarCodigo(QStringLiteral("145A")));
    const int linha = linhaDe(QStringLiteral(" Campos Adicionais"));
    ASSERT_GE(linha, 0);
    EXPECT_EQ(janela->parametros()->item(linha, 1)->text(), QStringLiteral("Selecione um ou mais campos adicionais"));
    // A repeating timer is used because the picker opens only inside editarParametro, which
    // blocks; every 20 ms it looks for a visible picker, checks everything and confirms.
    QTimer escolher;
    QObject::connect(&escolher, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *seletor = qobject_cast<TFormSelecionarPlanilha *>(w); seletor && seletor->isVisible()) {
                seletor->marcarTodos()->click();
                seletor->selecionar();
            }
    });
    escolher.start(20);
    janela->editarParametro(linha);
    escolher.stop();
    // The parameter holds the chosen column id, and the cell changes to its "click to see" text.
    EXPECT_TRUE(janela->parametrosAtuais().contains(QStringLiteral("Campos_Adicionais=%1").arg(placa)));
    EXPECT_EQ(janela->parametros()->item(linha, 1)->text(), QStringLiteral("Clique para ver a seleção."));
}

TEST_F(SelecionarRel, ExcluirTudoPedeDuasConfirmacoes)
{
    const QString texto = QStringLiteral("[00001145A]\r\nCom_Nome=Sim;\r\n[]\r\n");
    janela->definirScript(texto);
    // Yes then No cancels the deletion, leaving the script intact; both prompts must be answered
    // Yes before it is cleared.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::No);
    janela->excluirScript();
    EXPECT_EQ(janela->script(), texto);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela->excluirScript();
    EXPECT_TRUE(janela->script().isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Processo irreversível. Tem certeza que deseja excluir toda a Seleção de Prestação de Contas?"));
}
