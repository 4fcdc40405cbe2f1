#include "JanelasDoPrograma.h"

#include "AppExit.h"
#include "ArqRetorno.h"
#include "Assistente.h"
#include "CadCentroCusto.h"
#include "CadPlanoContas.h"
#include "ConexaoDados.h"
#include "ConfiguracoesEx.h"
#include "EmpresaClass.h"
#include "ImportarCobrancas.h"
#include "IniFile.h"
#include "Login.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "ServicosPrincipal.h"
#include "support/JanelaRemessa.h"
#include "support/NaJanela.h"
#include "support/PrincipalAberto.h"
#include "support/ProdutoNaCobranca.h"
#include "CadSacado.h"
#include "CampoData.h"
#include "GerarRemessa.h"
#include "GravarJanela.h"
#include "ListaCobrancas.h"
#include "NovoBoleto.h"
#include "Sacado.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The visible dialog of that class, or nullptr.
QDialog *dialogoVisivel(const char *classe)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(classe))
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

} // namespace

TEST(JanelasDoPrograma, EntriesOpenTheirWindowsInsteadOfTheNotice)
{
    SaidaRegistrada saida;
    ScriptedDialogs::current().reset();
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '12.345.678/0001-90', 0)"));
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, DT_SALDOINICIAL_CB) "
                           "VALUES (1, '001', 'Conta Matriz', '2024-01-01')"));
    ConexaoDados::compartilhada().fechar();
    QTemporaryDir programa;
    instalarPrograma(programa, db);

    {
        TFormPrincipal janela;
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
        ASSERT_EQ(janela.empresaSelecionada(), 0);
        ScriptedDialogs::current().reset();

        // Triggers the entry and closes the window of that class once it shows:
        // whether it showed.
        const auto abrir = [&janela](const char *acao, const char *classe) {
            bool vista = false;
            QTimer fechar;
            QObject::connect(&fechar, &QTimer::timeout, [&] {
                if (QDialog *d = dialogoVisivel(classe)) {
                    vista = true;
                    d->reject();
                }
            });
            fechar.start(20);
            QAction *item = janela.acao(QString::fromLatin1(acao));
            EXPECT_NE(item, nullptr) << acao;
            if (item)
                item->trigger();
            fechar.stop();
            return vista;
        };

        const struct { const char *acao; const char *janela; } casos[] = {
            {"Assistente1Click", "TFormAssistente"},
            {"Contabancria1Click", "TFormContaBancaria"},
            {"Empresa1Click", "TFormCadEmpresas"},
            {"Imposto1Click", "TFormSelImposto"},
            {"Fornecedor1Click", "TFormSelFornecedor"},
            {"PlanodeContas1Click", "TFormCadPlanoContas"},
            {"CentrodeCusto1Click", "TFormCadCentroCusto"},
            {"ProdutoseServicos1Click", "TFormProdServ"},
            {"ArqRetornoClick", "TFormArqRetorno"},
            {"ImportarCobrancas1Click", "TFormImportarCobrancas"},
            {"Marcadores1Click", "TFormMarcadores"},
            {"TiposdeOcorrencia1Click", "TFormTipoOcorrencia"},
            {"Alterarproxnmerodeboleto1Click", "TFormAlteraProxNumBoleto"},
            {"RelatoriosXML1Click", "TFormSelecionarRel"},
            {"LivroOcorrencias1Click", "TFormOcorrencias"},
            {"Modelos1Click", "TFormModelo"},
            {"InadimplenciaClick", "TFormAssistenteInadGeral"},
            {"Acordos1Click", "TFormAssistenteInadGeral"},
            {"Mensalidades1Click", "TFormMensalidade"},
            {"Configuracoes1Click", "TFormConfiguracoesEx"},
            {"FazerBackup1Click", "TFormBackup"},
        };
        for (const auto &c : casos) {
            EXPECT_TRUE(abrir(c.acao, c.janela)) << c.acao;
            EXPECT_FALSE(ScriptedDialogs::current().texts().contains(MenuPrincipal::Indisponivel))
                << c.acao << ": " << ScriptedDialogs::current().texts().join(" | ").toStdString();
            ScriptedDialogs::current().reset();
        }

        // the trial balance from the menu; the cash book from its menu entry and the
        // toolbar once the treasury migration has run (it first asks for the default
        // cost centres, which this company lacks, and the clerk answers No)
        Principal::gravarIniGlobal(QStringLiteral("Migracao"), QStringLiteral("status"), true, QStringLiteral("1"));
        const struct { const char *acao; const char *janela; int perguntas; } tesouraria[] = {
            {"Balancete1Click", "TFormBalancete", 0},
            {"Caixa1Click", "TFormCaixa", 1},
            {"ToolButton11Click", "TFormCaixa", 1},
        };
        for (const auto &c : tesouraria) {
            for (int i = 0; i < c.perguntas; ++i)
                ScriptedDialogs::current().answer(Dialogs::No);
            EXPECT_TRUE(abrir(c.acao, c.janela))
                << c.acao << ": " << ScriptedDialogs::current().texts().join(" | ").toStdString();
            EXPECT_FALSE(ScriptedDialogs::current().pending()) << c.acao;
            ScriptedDialogs::current().reset();
        }

        // what the bank-file windows ask of the main window
        ServicosPrincipal servicos(janela);
        EXPECT_EQ(servicos.idEmpresaSelecionada(), QStringLiteral("1"));
        EXPECT_EQ(servicos.cnpjEmpresaSelecionada(), QStringLiteral("12.345.678/0001-90"));
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC) VALUES ('Ana', '77')"));
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC, DT_DESATIVACAO_SAC) "
                               "VALUES ('Bia', 'd''Ávila', '2999-12-31')"));
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC, DT_DESATIVACAO_SAC) "
                               "VALUES ('Caio', 'velho', '2000-01-01')"));
        QHash<QString, QString> ids;
        TcustomDados d;
        for (d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC, ST_NOME_SAC FROM SACADO")); !d.Eof(); d.Next())
            ids.insert(d.AsString(QStringLiteral("ST_NOME_SAC")), d.AsString(QStringLiteral("ID_SACADO_SAC")));
        const struct { QString codigo; QString nome; } buscas[] = {
            {QStringLiteral("77"), QStringLiteral("Ana")},
            {QStringLiteral(" 077 "), QStringLiteral("Ana")},       // a number is read as that number
            {QStringLiteral("d'Ávila"), QStringLiteral("Bia")},     // deactivated later: still active
            {ids.value(QStringLiteral("Bia")), QStringLiteral("Bia")}, // no such identifier: the id
            {QStringLiteral("velho"), QString()},                   // deactivated
            {ids.value(QStringLiteral("Caio")), QString()},
            {QStringLiteral(""), QString()},
            {QStringLiteral("99999999999"), QString()},
        };
        for (const auto &b : buscas) {
            QString id = QStringLiteral("nada");
            EXPECT_EQ(servicos.buscarSacadoPorCodigo(b.codigo, id), !b.nome.isEmpty()) << b.codigo.toStdString();
            EXPECT_EQ(id, b.nome.isEmpty() ? QStringLiteral("nada") : ids.value(b.nome)) << b.codigo.toStdString();
        }

        // an entry whose window does not exist yet still says so
        EXPECT_EQ(janela.abrirJanela(QStringLiteral("JanelaSemCadastro1Click")), -1);
        EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{MenuPrincipal::Indisponivel});
        ScriptedDialogs::current().reset();
    }
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    ScriptedDialogs::current().reset();
}

namespace {

using ListaAposJanelas = PrincipalAberto;

} // namespace

// What the clerk saves in a window opened from the main window shows in the charges
// list when the window closes, without "Atualizar": the row read again from the
// stored charge and customer, still marked.
TEST_F(ListaAposJanelas, TheRowShowsWhatTheWindowSavedWithoutReloading)
{
    exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                        "VALUES (1, 'Mensalidade', 180)"));
    QTemporaryDir remessas;
    // The row of the charge as the list shows it: due date | customer | amount |
    // interest rate | standing at the bank | the record's e-mail | marked.
    const auto linha = [this](int id) {
        const QList<_TDado> &dados = janela->dadosCobrancas();
        for (int i = 0; i < dados.size(); ++i)
            if (dados.at(i).idRecebimento == id) {
                const ModeloCobrancas &m = *janela->modeloCobrancas;
                return QStringList{m.texto(i, ListaCobrancas::ColVencimento), m.texto(i, ListaCobrancas::ColCliente),
                                   m.texto(i, ListaCobrancas::ColValorOriginal), m.texto(i, ListaCobrancas::ColTxJuros),
                                   m.index(i, ListaCobrancas::ColNossoNumero).data(Qt::ToolTipRole).toString(),
                                   dados.at(i).sacadoEmail, m.marcado(i) ? QStringLiteral("marcada") : QString()}
                    .join(QLatin1Char('|'));
            }
        return QStringLiteral("fora da lista");
    };
    const struct
    {
        const char *janela;
        std::function<int()> cobranca;
        const char *acao;
        std::function<void(int id)> naJanela;
        QString antes;
        QString depois; // %1: the customer's code
    } casos[] = {
        {"Clientes: name and e-mail corrected",
         [this] {
             const int ana = sacado(QStringLiteral("Ana Velha"));
             exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='old@example.com', ST_DIAVENCIMENTO_SAC='10' "
                                 "WHERE ID_SACADO_SAC=%1").arg(ana));
             return cobranca(ana, 0, QStringLiteral("2024-03-20"), QStringLiteral("150"));
         },
         "Clientes1Click",
         [this](int id) {
             const QString idSacado =
                 valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
             naJanela<TFormSacado>([idSacado](TFormSacado &clientes) {
                 for (int i = 0; i < clientes.ListViewSacado->topLevelItemCount(); ++i)
                     if (clientes.ListViewSacado->topLevelItem(i)->text(TFormSacado::ColCod) == idSacado)
                         clientes.ListViewSacado->setCurrentItem(clientes.ListViewSacado->topLevelItem(i));
                 naJanela<TFormCadSacado>([](TFormCadSacado &editor) {
                     editor.EdNomeSacado->setText(QStringLiteral("Ana Nova"));
                     editor.EdEmail->setText(QStringLiteral("ana@novo.com.br"));
                     editor.BTSalvar->click();
                     if (editor.isVisible()) {
                         ADD_FAILURE() << ScriptedDialogs::current().texts().join(" | ").toStdString();
                         editor.reject();
                     }
                 });
                 clientes.Editarselecionado1Click();
                 clientes.reject();
             });
         },
         QStringLiteral("20/03/2024|%1/Ana Velha|150,00|0,00|Não enviada ao banco|old@example.com|marcada"),
         QStringLiteral("20/03/2024|%1/Ana Nova|150,00|0,00|Não enviada ao banco|ana@novo.com.br|marcada")},
        {"Editar cobrança selecionada: amount and due date",
         [this] { return cobranca(sacado(QStringLiteral("Bia")), 0, QStringLiteral("2024-03-20"), QStringLiteral("150")); },
         "Editarcobranasmarcadas1Click",
         [](int) {
             naJanela<TFormNovoBoleto>([](TFormNovoBoleto &editor) {
                 adicionarProduto(editor, QStringLiteral("1"));
                 editor.EdVencimento->setData(QDate(2024, 4, 10));
                 if (editor.CbConta->currentIndex() < 0)
                     editor.CbConta->setCurrentIndex(0);
                 editor.BTSalvar->click();
                 if (editor.isVisible()) {
                     ADD_FAILURE() << ScriptedDialogs::current().texts().join(" | ").toStdString();
                     editor.reject();
                 }
             });
         },
         QStringLiteral("20/03/2024|%1/Bia|150,00|0,00|Não enviada ao banco||marcada"),
         QStringLiteral("10/04/2024|%1/Bia|180,00|0,00|Não enviada ao banco||marcada")},
        {"Gerar remessa: the entry the file carried",
         [this] {
             return cobranca(sacado(QStringLiteral("Caio")), 0, QStringLiteral("2024-03-20"), QStringLiteral("150"),
                             {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000700-0'"),
                              QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1"), QStringLiteral("FL_REMESSASTATUS_RECB=1")});
         },
         "Gerarremessa2Click",
         [&remessas](int) {
             naJanela<TFormGerarRemessa>([&remessas](TFormGerarRemessa &d) { JanelaRemessa::gerar(&d, remessas.path()); });
         },
         QStringLiteral("20/03/2024|%1/Caio|150,00|0,00|Entrada aguardando a próxima remessa||marcada"),
         QStringLiteral("20/03/2024|%1/Caio|150,00|0,00|Entrada enviada ao banco, sem resposta até agora||marcada")},
        {"Alterar juros das cobranças marcadas",
         [this] { return cobranca(sacado(QStringLiteral("Dora")), 0, QStringLiteral("2024-03-20"), QStringLiteral("150")); },
         "alterarJurosDasMarcadasClick",
         [](int) {
             ScriptedDialogs::current().answer(Dialogs::Yes);
             ScriptedDialogs::current().answer(QStringLiteral("3,00"));
         },
         QStringLiteral("20/03/2024|%1/Dora|150,00|0,00|Não enviada ao banco||marcada"),
         QStringLiteral("20/03/2024|%1/Dora|150,00|3,00|Não enviada ao banco||marcada")},
        {"Configurações: the company's interest rate, on a charge with none of its own",
         [this] {
             return cobranca(sacado(QStringLiteral("Eva")), 0, QStringLiteral("2024-03-20"), QStringLiteral("150"),
                             {QStringLiteral("VL_TXJUROS_RECB=NULL")});
         },
         "Configuracoes1Click",
         [](int) {
             naJanela<TFormConfiguracoesEx>([](TFormConfiguracoesEx &conf) {
                 const int r = conf.linhaDoTitulo(QStringLiteral("Juros: Taxa de juros (%)"));
                 conf.editarLinha(r);
                 conf.Grade->item(r, TFormConfiguracoesEx::ColValor)->setText(QStringLiteral("2,5"));
                 conf.BtSalvar->click();
                 conf.terminarAnimacao();
                 EXPECT_EQ(conf.LbSalvando->text(), QStringLiteral("Configurações salvas com sucesso."))
                     << ScriptedDialogs::current().texts().join(" | ").toStdString();
                 conf.BtFechar->click();
             });
         },
         QStringLiteral("20/03/2024|%1/Eva|150,00|0,00|Não enviada ao banco||marcada"),
         QStringLiteral("20/03/2024|%1/Eva|150,00|2,50|Não enviada ao banco||marcada")},
    };
    // (the company read again keeps the selector's nicknames)
    const QStringList apelidos = empresaGlobal->apelidos;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.janela);
        const int id = caso.cobranca();
        const QString codigo =
            valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        carregarTodas();
        marcar({id});
        for (int i = 0; i < janela->dadosCobrancas().size(); ++i)
            if (janela->dadosCobrancas().at(i).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(i, 0));
        EXPECT_EQ(linha(id), caso.antes.arg(codigo));
        ScriptedDialogs::current().reset();
        caso.naJanela(id);
        acionar(QLatin1String(caso.acao));
        EXPECT_EQ(linha(id), caso.depois.arg(codigo)) << ScriptedDialogs::current().texts().join(" | ").toStdString();
        EXPECT_EQ(empresaGlobal->apelidos, apelidos);
    }
    gravarJanela(*janela, QStringLiteral("lista-apos-janelas"));
}
