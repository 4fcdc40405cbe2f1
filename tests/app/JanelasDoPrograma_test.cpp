#include "JanelasDoPrograma.h"

#include "AppExit.h"
#include "ArqRetorno.h"
#include "Assistente.h"
#include "CadCentroCusto.h"
#include "CadPlanoContas.h"
#include "ConexaoDados.h"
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
#include "support/PrincipalAberto.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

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
