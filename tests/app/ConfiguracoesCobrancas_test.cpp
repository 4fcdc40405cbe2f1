// What the main window does with the checked charges besides issuing and settling
// them: the composition and pending-charges texts of the slips and the settlement,
// the rate and nosso-número settings, the composition report, the default letter
// and the e-mail of slips; on a real company database.

#include "support/PrincipalAberto.h"

#include "EmpresaClass.h"
#include "EnviarBoletos.h"
#include "HintCobs.h"
#include "KxUteis.h"
#include "ImpressaoPrincipal.h"
#include "ListaCobrancas.h"
#include "ServicosPrincipal.h"
#include "XML2Cob.h"
#include "xml2rel.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QToolButton>

namespace {

const QString CRLF = QStringLiteral("\r\n");

class ConfiguracoesCobrancas : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        for (int direito = 1; direito <= 81; ++direito)
            usuarioGlobal->setRight(direito, true);
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 100, 0, 1)"));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (2, 'Taxa', 12.5, 0, 1)"));
        ana = sacado(QStringLiteral("Ana"));
    }

    void linhaComposicao(int idCobranca, int produto, const QString &valorLinha, const QString &complemento)
    {
        exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                            "ST_VALOR_COMP, ST_COMPLEMENTO_COMP, FL_ESPECIAL_COMP) VALUES (%1, %2, %3, %4, '%5', 0)")
                 .arg(idCobranca)
                 .arg(ana)
                 .arg(produto)
                 .arg(valorLinha, complemento));
    }
    int linhaDe(int id) const
    {
        for (int i = 0; i < janela->dadosCobrancas().size(); ++i)
            if (janela->dadosCobrancas().at(i).idRecebimento == id)
                return i;
        return -1;
    }
    QList<int> marcadas() const
    {
        QList<int> ids;
        for (int i = 0; i < janela->dadosCobrancas().size(); ++i)
            if (janela->modeloCobrancas->marcado(i))
                ids << janela->dadosCobrancas().at(i).idRecebimento;
        return ids;
    }
    QString daCobranca(int id, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }
    // Runs the menu action with the dialogs answering respostas in turn, each used;
    // gives the column of the charges ids after it, as integers when inteiro.
    QStringList acionarRespondendo(const char *acao, const QList<ScriptedDialogs::Answer> &respostas,
                                   const QList<int> &ids, const char *coluna, bool inteiro = false)
    {
        auto &dialogos = ScriptedDialogs::current();
        dialogos.reset();
        for (const ScriptedDialogs::Answer &r : respostas)
            dialogos.answer(r);
        acionar(QLatin1String(acao));
        EXPECT_FALSE(dialogos.pending()) << acao;
        QStringList valores;
        for (int id : ids)
            valores << (inteiro ? QString::number(daCobranca(id, coluna).toInt()) : daCobranca(id, coluna));
        return valores;
    }

    int ana = 0;
};

// The charge's composition as the slip prints it, in both forms, and the same text
// in the settlement (whose receipt follows the form chosen for the slips).
TEST_F(ConfiguracoesCobrancas, CompositionTextOfTheSlipAndOfTheSettlementIsOneText)
{
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("212.5"));
    linhaComposicao(id, 1, QStringLiteral("100"), QStringLiteral("Março"));
    linhaComposicao(id, 1, QStringLiteral("100"), QStringLiteral("Março"));
    linhaComposicao(id, 2, QStringLiteral("12.5"), QString());
    const int semLinhas = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("10"));

    // two like lines become one with their count; the value column is 14 wide
    const QString dobrada = QStringLiteral("2x Mensalidade Março") + QString(30, u' ') + QStringLiteral("  ")
                            + QString(8, u' ') + QStringLiteral("100,00") + CRLF;
    const QString completo = QString(66, u'_') + CRLF + QStringLiteral("Composição da cobrança") + CRLF + CRLF + dobrada
                             + QStringLiteral("Taxa ") + QString(45, u' ') + QStringLiteral("  ") + QString(9, u' ')
                             + QStringLiteral("12,50") + CRLF;
    const QString compacto = QStringLiteral("Composição da cobrança: ") + dobrada + QStringLiteral("Taxa: 12,50") + CRLF;

    ServicosPrincipal servicos(*janela);
    const struct
    {
        int modelo;
        QString esperado;
    } casos[] = {{0, completo}, {1, completo}, {2, compacto}};
    for (const auto &c : casos) {
        janela->opcoesImpressao.modeloImpressao = c.modelo;
        EXPECT_EQ(ImpressaoPrincipal::textoComposicao(QString::number(id), c.modelo == 2), c.esperado) << c.modelo;
        EXPECT_EQ(servicos.textoComposicao(QString::number(id)), c.esperado) << c.modelo;
        EXPECT_EQ(servicos.textoComposicao(QString::number(semLinhas)), QString()) << c.modelo;
    }
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// The statement of the customer's other open charges due until today: twelve month
// lines, then the rest summed in one line, then the total; or the congratulation.
TEST_F(ConfiguracoesCobrancas, PendingChargesStatementOfTheSlip)
{
    const int bia = sacado(QStringLiteral("Bia"));
    QDate vencimento(2023, 1, 10);
    for (int i = 0; i < 15; ++i, vencimento = vencimento.addMonths(1))
        cobranca(bia, 0, vencimento.toString(Qt::ISODate), QStringLiteral("10"));
    cobranca(bia, 1, QStringLiteral("2023-06-10"), QStringLiteral("99")); // settled
    cobranca(bia, 2, QStringLiteral("2023-07-10"), QStringLiteral("99")); // cancelled
    cobranca(bia, 0, QStringLiteral("2024-03-20"), QStringLiteral("99")); // not yet due
    const int impressaBia = cobranca(bia, 0, QStringLiteral("2024-02-10"), QStringLiteral("10"));
    const int caio = sacado(QStringLiteral("Caio"));
    cobranca(caio, 0, QStringLiteral("2024-02-10"), QStringLiteral("25"));
    const int impressaCaio = cobranca(caio, 0, QStringLiteral("2024-04-10"), QStringLiteral("25"));
    const int duda = sacado(QStringLiteral("Duda"));
    const int impressaDuda = cobranca(duda, 0, QStringLiteral("2024-04-10"), QStringLiteral("25"));

    QString quinze = QStringLiteral("Cobranças em aberto. Valores não atualizados (15/03/2024)") + CRLF;
    for (const char *mes : {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"})
        quinze += QStringLiteral("  ") + QLatin1String(mes) + QStringLiteral("/23    10,00") + CRLF;
    quinze += QStringLiteral("  +3         30,00") + CRLF + QStringLiteral("  ---------------") + CRLF
              + QStringLiteral("  Total    150,00");
    const QString um = QStringLiteral("Cobrança em aberto. Valores não atualizados (15/03/2024)") + CRLF
                       + QStringLiteral("  Fev/24    25,00") + CRLF + QStringLiteral("  ---------------") + CRLF
                       + QStringLiteral("  Total     25,00");
    const QString parabens = QStringLiteral("   *** Parabéns ***\r\nNão existe nenhuma pendência.");

    const struct
    {
        const char *nome;
        int cobranca, sacado;
        bool mostrar, parabens, resposta;
        QString texto;
    } casos[] = {
        {"fifteen", impressaBia, bia, true, false, true, quinze},
        {"fifteen, both options", impressaBia, bia, true, true, true, quinze},
        {"no option", impressaBia, bia, false, false, false, QString()},
        {"congratulation not asked", impressaBia, bia, false, true, false, QString()},
        {"one", impressaCaio, caio, true, false, true, um},
        {"nothing pending", impressaDuda, duda, false, true, false, parabens},
        {"nothing pending, statement only", impressaDuda, duda, true, false, false, QString()},
    };
    for (const auto &c : casos) {
        QString texto = QStringLiteral("anterior");
        EXPECT_EQ(ImpressaoPrincipal::textoPendencias(c.cobranca, c.sacado, c.mostrar, c.parabens, texto), c.resposta)
            << c.nome;
        EXPECT_EQ(texto, c.texto) << c.nome;
    }
}

// Rates of the checked charges: a new rate typed, the company's rate, or nothing;
// charges issued on-line keep theirs and are not counted.
TEST_F(ConfiguracoesCobrancas, RatesOfTheCheckedCharges)
{
    const int c1 = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"),
                            {QStringLiteral("VL_TXMULTA_RECB=4")});
    const int online = cobranca(ana, 0, QStringLiteral("2024-03-11"), QStringLiteral("100"),
                                {QStringLiteral("ID_ONLINE_RECB=5"), QStringLiteral("VL_TXJUROS_RECB=1")});
    const int c3 = cobranca(ana, 0, QStringLiteral("2024-03-12"), QStringLiteral("100"));
    carregarTodas();
    marcar({c1, online, c3});
    const QString multaAntiga = janela->modeloCobrancas->texto(linhaDe(c1), ListaCobrancas::ColTxMulta);
    auto &dialogos = ScriptedDialogs::current();

    using R = ScriptedDialogs::Answer;
    const struct
    {
        const char *acao;
        QList<R> respostas;
        const char *coluna;
        QStringList esperado; // c1, online, c3
        QString mensagem;
    } casos[] = {
        {"alterarJurosDasMarcadasClick", {R(Dialogs::Yes), R(QStringLiteral("3"))}, "VL_TXJUROS_RECB",
         {"3", "1", "3"}, QStringLiteral("Foram alterados a taxa de JUROS de 2 cobranças")},
        {"alterarJurosDasMarcadasClick", {R(Dialogs::Yes), R(QStringLiteral("2,5"))}, "VL_TXJUROS_RECB",
         {"2,5", "1", "2,5"}, QStringLiteral("Foram alterados a taxa de JUROS de 2 cobranças")},
        {"alterarJurosDasMarcadasClick", {R(Dialogs::Cancel)}, "VL_TXJUROS_RECB", {"2,5", "1", "2,5"}, QString()},
        {"alterarJurosDasMarcadasClick", {R(Dialogs::Yes), R(ScriptedDialogs::Cancelled{})}, "VL_TXJUROS_RECB",
         {"2,5", "1", "2,5"}, QString()},
        {"Alterarmultadascobranasmarcadas1Click", {R(Dialogs::No)}, "VL_TXMULTA_RECB", {"", "0", ""},
         QStringLiteral("Foram alterados a taxa de MULTA de 2 cobranças")},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(acionarRespondendo(c.acao, c.respostas, {c1, online, c3}, c.coluna), c.esperado) << c.acao;
        if (c.mensagem.isEmpty())
            EXPECT_NE(dialogos.lastText().left(20), QStringLiteral("Foram alterados a ta")) << c.acao;
        else
            EXPECT_EQ(dialogos.lastText(), c.mensagem) << c.acao;
    }
    // the old rate reported is the one the list showed
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD = 'Taxa de MULTA da cobrança #%1 "
                                   "alterada para de \"%2%\" para \"taxa padrão da empresa\"'")
                        .arg(c1)
                        .arg(multaAntiga)),
              QStringLiteral("1"));
}

TEST_F(ConfiguracoesCobrancas, NossoNumeroFixedAndReleasedForTheCheckedCharges)
{
    const int c1 = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    const int c2 = cobranca(ana, 1, QStringLiteral("2024-03-11"), QStringLiteral("100"));
    const int fora = cobranca(ana, 0, QStringLiteral("2024-03-12"), QStringLiteral("100"));
    carregarTodas();
    marcar({c1, c2});
    auto &dialogos = ScriptedDialogs::current();
    using R = ScriptedDialogs::Answer;
    const struct
    {
        const char *acao;
        QList<R> respostas;
        QStringList esperado; // c1, c2, fora
    } casos[] = {
        {"NalterarNNClick", {R(Dialogs::No)}, {"0", "0", "0"}},
        {"NalterarNNClick", {R(Dialogs::Yes)}, {"1", "1", "0"}},
        {"Semprealterarnossonumdascobmarcadas1Click", {}, {"0", "0", "0"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(acionarRespondendo(c.acao, c.respostas, {c1, c2, fora}, "FL_NOSSONUMEROFIXO_RECB", true), c.esperado)
            << c.acao;
    // only the fixing asks, as a warning
    dialogos.reset();
    dialogos.answer(Dialogs::No);
    acionar(QStringLiteral("NalterarNNClick"));
    ASSERT_EQ(dialogos.asked().size(), 1);
    EXPECT_EQ(dialogos.asked().first().icon, Dialogs::Icon::Warning);
}

// The composition report of the checked charges with a composition: printed (the
// document handed to the companion program) and saved as CSV, twice alike.
TEST_F(ConfiguracoesCobrancas, CompositionReportOfTheCheckedChargesPrintedAndSaved)
{
    const int comLinhas = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("212.5"),
                                   {QStringLiteral("FL_COMPOSICAO_RECB=1")});
    linhaComposicao(comLinhas, 1, QStringLiteral("200"), QStringLiteral("Março"));
    linhaComposicao(comLinhas, 2, QStringLiteral("12.5"), QString());
    const int semFlag = cobranca(ana, 0, QStringLiteral("2024-03-11"), QStringLiteral("77"),
                                 {QStringLiteral("FL_COMPOSICAO_RECB=0")});
    linhaComposicao(semFlag, 2, QStringLiteral("77"), QStringLiteral("Abril"));
    carregarTodas();
    auto &dialogos = ScriptedDialogs::current();

    // nothing checked
    acionar(QStringLiteral("Relatriodecomposies1Click"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhuma cobrança marcada."));

    marcar({comLinhas, semFlag});
    const QDir pasta(programa.path());
    const QStringList antes = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files);
    acionar(QStringLiteral("Relatriodecomposies1Click"));
    QStringList novos = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files);
    for (const QString &n : antes)
        novos.removeAll(n);
    ASSERT_EQ(novos.size(), 1) << "the document handed to the companion program";
    TXML2Cob leitor;
    leitor.abrir(pasta.filePath(novos.first()), -1, QString(), -1);
    const QString impresso = xml2rel::RelatorioParaCSV(leitor, QString());
    EXPECT_TRUE(impresso.contains(QStringLiteral("200,00"))) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains(QStringLiteral("77,00"))) << impresso.toStdString();

    QStringList salvos;
    for (int vez = 0; vez < 2; ++vez) {
        const QString arquivo = pasta.filePath(QStringLiteral("composicoes%1").arg(vez));
        dialogos.answer(arquivo);
        acionar(QStringLiteral("Composiesdascobranasmarcadas1Click"));
        QFile f(arquivo + QStringLiteral(".csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vez;
        salvos << QString::fromLatin1(f.readAll());
    }
    EXPECT_EQ(salvos.at(0), salvos.at(1));
    EXPECT_TRUE(salvos.at(0).contains(QStringLiteral("200,00"))) << salvos.at(0).toStdString();
    EXPECT_FALSE(salvos.at(0).contains(QStringLiteral("77,00"))) << salvos.at(0).toStdString();
    EXPECT_FALSE(dialogos.pending());
}

// Resting the mouse on a row shows the charge's composition in the popup, sized by
// its lines; with the company's hints off nothing shows.
TEST_F(ConfiguracoesCobrancas, HoverPopupShowsTheCompositionOfTheRow)
{
    const int uma = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    linhaComposicao(uma, 1, QStringLiteral("100"), QStringLiteral("Março"));
    const int cinco = cobranca(ana, 0, QStringLiteral("2024-03-11"), QStringLiteral("150"));
    for (int i = 1; i <= 5; ++i)
        linhaComposicao(cinco, 1 + i % 2, QStringLiteral("30"), QStringLiteral("parte %1").arg(i));
    const int nenhuma = cobranca(ana, 0, QStringLiteral("2024-03-12"), QStringLiteral("10"));
    carregarTodas();
    janela->show();
    janela->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), janela.get());

    const struct
    {
        int cobranca;
        bool dicas;
        int altura; // 0: no popup
        QStringList linhas;
    } casos[] = {
        {uma, true, 57, {"Mensalidade  Março|100,00"}},
        {cinco, true, 105,
         {"Mensalidade  parte 2|30,00", "Mensalidade  parte 4|30,00", "Taxa  parte 1|30,00", "Taxa  parte 3|30,00",
          "Taxa  parte 5|30,00"}},
        {nenhuma, true, 57, {"Nenhuma composição encontrada.|"}},
        {uma, false, 0, {}},
    };
    for (const auto &c : casos) {
        empresaGlobal->mostrarDicas = c.dicas;
        const QModelIndex indice = janela->modeloCobrancas->index(linhaDe(c.cobranca), 1);
        janela->ListViewBoletosMouseMove(janela->ListViewBoletos->visualRect(indice).center());
        janela->Timer4Timer();
        TFormHintCobs *popup = TFormHintCobs::instancia;
        if (c.altura == 0) {
            EXPECT_TRUE(!popup || !popup->isVisible()) << c.cobranca;
            continue;
        }
        ASSERT_TRUE(popup && popup->isVisible()) << c.cobranca;
        EXPECT_EQ(popup->height(), c.altura) << c.cobranca;
        QStringList linhas;
        for (int i = 0; i < popup->ListView1->topLevelItemCount(); ++i)
            linhas << popup->ListView1->topLevelItem(i)->text(0) + u'|' + popup->ListView1->topLevelItem(i)->text(1);
        linhas.sort();
        EXPECT_EQ(linhas, c.linhas) << c.cobranca;
        if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
            popup->grab().save(QDir(pasta).filePath(QStringLiteral("HintCobs-%1.png").arg(c.altura)));
        TFormHintCobs::fechar();
        QCoreApplication::processEvents();
    }
}

// "Carta de inadimplência" opens the letter window also with nothing checked, after
// saying so.
TEST_F(ConfiguracoesCobrancas, DefaultLetterOpensWithOrWithoutCheckedCharges)
{
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    carregarTodas();
    auto &dialogos = ScriptedDialogs::current();
    for (const bool comMarca : {false, true}) {
        dialogos.reset();
        marcar(comMarca ? QList<int>{id} : QList<int>{});
        AoAbrir aberto("TFormNotificarInadiplencia", std::function<void(QDialog *)>([](QDialog *d) {
                           EXPECT_EQ(d->windowTitle(), QStringLiteral("Notificar Inadimplência"));
                           d->reject();
                       }));
        acionar(QStringLiteral("Cartadeinadiplncia1Click"));
        EXPECT_TRUE(aberto.visto) << comMarca;
        EXPECT_EQ(dialogos.texts(), comMarca ? QStringList{} : QStringList{QStringLiteral("Nenhuma cobrança marcada.")});
    }
}

// "Notificar por e-mail" from the main window: refused while the privacy filter is
// on; settled and cancelled charges are unchecked before the window opens, and the
// bar follows the sending.
TEST_F(ConfiguracoesCobrancas, EmailOfSlipsFromTheMainWindow)
{
    exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int bruno = sacado(QStringLiteral("Bruno"));
    const int aberta = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    const int semEmail = cobranca(bruno, 0, QStringLiteral("2024-03-11"), QStringLiteral("50"));
    const int liquidada = cobranca(ana, 1, QStringLiteral("2024-03-12"), QStringLiteral("70"));
    const int cancelada = cobranca(ana, 2, QStringLiteral("2024-03-13"), QStringLiteral("80"));
    carregarTodas();
    auto &dialogos = ScriptedDialogs::current();

    // without the right to notify customers
    marcar({aberta});
    usuarioGlobal->setRight(21, false);
    acionar(QStringLiteral("Notificarporemail1Click"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Acesso não permitido."));
    usuarioGlobal->setRight(21, true);

    // the privacy filter on: refused, marks untouched
    exec(QStringLiteral("UPDATE EMPRESA SET FL_PRIVACIDADE_EMP=1"));
    marcar({aberta, liquidada});
    {
        AoAbrir aberto("TFormEnviarBoletos", std::function<void(QDialog *)>([](QDialog *d) { d->reject(); }));
        acionar(QStringLiteral("Notificarporemail1Click"));
        EXPECT_FALSE(aberto.visto);
    }
    EXPECT_EQ(dialogos.lastText(), Principal::TextoPrivacidade);
    EXPECT_EQ(marcadas(), (QList<int>{aberta, liquidada}));
    exec(QStringLiteral("UPDATE EMPRESA SET FL_PRIVACIDADE_EMP=0"));

    // only settled and cancelled ones checked: they are unchecked and nothing is left
    dialogos.reset();
    marcar({liquidada, cancelada});
    {
        AoAbrir aberto("TFormEnviarBoletos", std::function<void(QDialog *)>([](QDialog *d) { d->reject(); }));
        acionar(QStringLiteral("Notificarporemail1Click"));
        EXPECT_FALSE(aberto.visto);
    }
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhuma cobrança marcada."));
    EXPECT_TRUE(marcadas().isEmpty());

    dialogos.reset();
    marcar({aberta, semEmail, liquidada, cancelada});
    QList<int> desenhos;
    Principal::progresso().definirDesenho([&desenhos](int p) { desenhos << p; });
    QList<int> vistas;
    AoAbrir aberto("TFormEnviarBoletos", std::function<void(TFormEnviarBoletos *)>([&](TFormEnviarBoletos *e) {
                       vistas = marcadas();
                       e->EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
                       e->MemoCarta[0]->setPlainText(QStringLiteral("Olá %cliente%, segue %endereco_boleto%"));
                       e->cbCarta->setCurrentIndex(0);
                       e->ToolButton2->click();
                       if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
                           e->grab().save(QDir(pasta).filePath(QStringLiteral("EnviarBoletos.png")));
                       e->reject();
                   }));
    acionar(QStringLiteral("Notificarporemail1Click"));
    Principal::progresso().definirDesenho({});
    ASSERT_TRUE(aberto.visto);
    EXPECT_EQ(vistas, (QList<int>{aberta, semEmail}));
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 1 falharam.\r\n\r\n"
                             "Não foram enviados, pois os clientes não têm e-mail cadastrado:\r\nCobrança #%1 (Bruno)")
                  .arg(semEmail));
    EXPECT_EQ(desenhos, (QList<int>{0, 50, 100, 0}));
}

} // namespace
