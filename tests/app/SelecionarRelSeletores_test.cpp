// The report selector's parameter kinds edited through the program's own pickers,
// as the program's entry installs them, on a real company database.

#include "JanelasDoPrograma.h"

#include "ContaBancoClass.h"
#include "EnviarBoletos.h"
#include "EmpresaClass.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "KxXmlGravador.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "SelSacado.h"
#include "SelecionarContaBanco.h"
#include "SelecionarRel.h"
#include "TempDatabase.h"
#include "TipoOcorrencia.h"
#include "customDados.h"
#include "kxxml.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A model's text as the editor answers it: RTF in hex.
QString rtf(const QString &texto)
{
    return KxUteis::BytesToHex("{\\rtf1\\ansi\\ansicpg1252 " + texto.toLatin1() + "\\par }");
}

class SeletoresDoRelatorio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        pastaAnterior = Paths::programDir();
        Paths::setProgramDir(banco.dir());
        ScriptedDialogs::current().reset();
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP) VALUES (1, 'Empresa', 'Ref')"));
        for (const char *d : {"Principal", "Reserva"})
            banco.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_CONTA_CB, ST_DESCRICAO_CB, "
                                      "DT_SALDOINICIAL_CB) VALUES (1, '237', '1-1', '%1', '2024-01-01')")
                           .arg(QLatin1String(d)));
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Ana')"));
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Bruno')"));
        banco.exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ID_TIPO_OCORRENCIA_TOCO, ST_DESCRICAO_TOCO) VALUES (0, 'Vistoria do imóvel')"));
        empresa.carregarEmpresa(1);
        usuario.setUsuario(QStringLiteral("TESTE"));
        for (int direito = 1; direito <= 81; ++direito)
            usuario.setRight(direito, true);
        sessao.inicializar(nullptr, &empresa, &usuario);
        anteriores = {globalInfo, empresaGlobal};
        globalInfo = &sessao;
        empresaGlobal = &empresa;
        usuarioGlobal = &usuario;
        JanelasDoPrograma::registrar();
        kxxml::instalar(&gravador);
    }
    void TearDown() override
    {
        kxxml::instalar(nullptr);
        globalInfo = anteriores.first;
        empresaGlobal = anteriores.second;
        usuarioGlobal = nullptr;
        Paths::setProgramDir(pastaAnterior);
        ScriptedDialogs::current().reset();
    }

    int id(const QString &sql)
    {
        TcustomDados d;
        d.OpenSql(sql);
        return d.AsInteger(QStringLiteral("ID"));
    }

    // The window on a selection holding the code, its row selected.
    std::unique_ptr<TFormSelecionarRel> janelaCom(const QString &codigo)
    {
        auto janela = std::make_unique<TFormSelecionarRel>(&sessao);
        janela->definirScript(QStringLiteral("[00001%1]\r\n\r\n[]\r\n").arg(codigo));
        janela->abas()->setCurrentIndex(1);
        janela->selecao()->selectRow(0);
        return janela;
    }
    static int linha(TFormSelecionarRel &janela, const QString &nome)
    {
        for (int r = 0; r < janela.parametros()->rowCount(); ++r)
            if (janela.parametros()->item(r, 0)->text() == nome)
                return r;
        return -1;
    }
    static QString mostrado(TFormSelecionarRel &janela, const QString &nome)
    {
        const int r = linha(janela, nome);
        return r < 0 ? QStringLiteral("<sem linha>") : janela.parametros()->item(r, 1)->text();
    }
    static QString valor(TFormSelecionarRel &janela, const QString &nome)
    {
        for (const QString &l : janela.parametrosAtuais())
            if (l.startsWith(nome + QLatin1Char('=')))
                return l.mid(nome.size() + 1);
        return QString();
    }
    // Acts on the modal picker once it shows.
    template<typename Janela>
    static void quandoAbrir(std::function<void(Janela &)> agir)
    {
        QTimer::singleShot(0, [agir] {
            auto *j = qobject_cast<Janela *>(QApplication::activeModalWidget());
            ASSERT_NE(j, nullptr);
            agir(*j);
        });
    }

    TempDatabase banco;
    QString pastaAnterior;
    TEmpresa empresa;
    TUsuario usuario;
    TGlobalInfo sessao;
    TKxXmlGravador gravador;
    std::pair<TGlobalInfo *, TEmpresa *> anteriores;
};

} // namespace

TEST_F(SeletoresDoRelatorio, ContaBancariaMostraADescricaoDaContaEscolhida)
{
    auto janela = janelaCom(QStringLiteral("118B"));
    ASSERT_EQ(janela->codigoEscolhido(), QStringLiteral("118B"));
    const QString nome = QStringLiteral(" Conta bancária");
    ASSERT_GE(linha(*janela, nome), 0);
    EXPECT_EQ(mostrado(*janela, nome), QStringLiteral("Todas as contas."));

    const int reserva = id(QStringLiteral("SELECT ID_CONTA_CB AS ID FROM CONTA_BANCO WHERE ST_DESCRICAO_CB='Reserva'"));
    quandoAbrir<TFormSelecionarContaBanco>([](TFormSelecionarContaBanco &s) {
        s.lvContas->setCurrentIndex(s.lvContas->model()->index(1, 0));
        s.btSelecionar->click();
    });
    janela->editarParametro(linha(*janela, nome));
    EXPECT_EQ(valor(*janela, QStringLiteral("Conta_bancária")), QString::number(reserva));
    EXPECT_EQ(mostrado(*janela, nome), QStringLiteral("Reserva"));
    // the selection row keeps the id; shown again, the description stands for it
    EXPECT_TRUE(janela->script().contains(QStringLiteral("Conta_bancária=%1;").arg(reserva)));
    janela->selecao()->clearSelection();
    janela->selecao()->selectRow(0);
    EXPECT_EQ(mostrado(*janela, nome), QStringLiteral("Reserva"));

    // cancel: every account
    quandoAbrir<TFormSelecionarContaBanco>([](TFormSelecionarContaBanco &s) { s.btFechar->click(); });
    janela->editarParametro(linha(*janela, nome));
    EXPECT_EQ(valor(*janela, QStringLiteral("Conta_bancária")), QStringLiteral("-1"));
    EXPECT_EQ(mostrado(*janela, nome), QStringLiteral("Todas as contas."));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(SeletoresDoRelatorio, SacadosTipoDeOcorrenciaETextoPelosSeusSeletores)
{
    auto janela = std::make_unique<TFormSelecionarRel>(&sessao);
    ASSERT_TRUE(janela->selecionarCodigo(QStringLiteral("124A")));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();

    const int bruno = id(QStringLiteral("SELECT ID_SACADO_SAC AS ID FROM SACADO WHERE ST_NOME_SAC='Bruno'"));
    quandoAbrir<TFormSelSacado>([](TFormSelSacado &s) {
        s.pesquisarSacados(true);
        for (int i = 0; i < s.ListViewSacados->topLevelItemCount(); ++i)
            if (s.ListViewSacados->topLevelItem(i)->text(1).contains(QStringLiteral("Bruno"))
                || s.ListViewSacados->topLevelItem(i)->text(0).contains(QStringLiteral("Bruno")))
                s.ListViewSacados->topLevelItem(i)->setCheckState(0, Qt::Checked);
        s.Button2->click();
    });
    janela->editarParametro(linha(*janela, QStringLiteral(" Apenas Sacados")));
    EXPECT_EQ(valor(*janela, QStringLiteral("Apenas_Sacados")), QString::number(bruno));
    EXPECT_EQ(mostrado(*janela, QStringLiteral(" Apenas Sacados")), QStringLiteral("Clique para ver a seleção."));

    quandoAbrir<TFormSelecionarTipoOcorrencia>([](TFormSelecionarTipoOcorrencia &s) {
        const auto itens = s.ListView1->findItems(QStringLiteral("Vistoria do imóvel"), Qt::MatchExactly, 0);
        EXPECT_EQ(itens.size(), 1);
        if (!itens.isEmpty())
            s.ListView1->setCurrentItem(itens.first());
        s.Button1->click();
    });
    const QString tipo = QStringLiteral(" Tipo da Ocorrência");
    janela->editarParametro(linha(*janela, tipo));
    EXPECT_EQ(mostrado(*janela, tipo), QStringLiteral("Vistoria do imóvel"));
    EXPECT_EQ(valor(*janela, QStringLiteral("Tipo_da_Ocorrência_NOME")), QStringLiteral("Vistoria do imóvel"));
    quandoAbrir<TFormSelecionarTipoOcorrencia>([](TFormSelecionarTipoOcorrencia &s) { s.Button2->click(); });
    janela->editarParametro(linha(*janela, tipo));
    EXPECT_EQ(valor(*janela, QStringLiteral("Tipo_da_Ocorrência")), QStringLiteral("0"));
    EXPECT_EQ(mostrado(*janela, tipo), QStringLiteral("Todos os Tipos"));

    // the note: edited in the rich-text editor, kept brace-escaped, shown as plain text
    gravador.textoEditado = rtf(QStringLiteral("Reunião; às 10h"));
    janela->editarParametro(linha(*janela, QStringLiteral(" Inserir nota")));
    EXPECT_EQ(KxUteis::HexRtfToText(KxUteis::UnescapeTokens(valor(*janela, QStringLiteral("Inserir_nota")))).trimmed(),
              QStringLiteral("Reunião; às 10h"));
    EXPECT_FALSE(valor(*janela, QStringLiteral("Inserir_nota")).contains(QLatin1Char(';')));
    EXPECT_EQ(mostrado(*janela, QStringLiteral(" Inserir nota")), QStringLiteral("Reunião; às 10h"));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();
}

TEST_F(SeletoresDoRelatorio, ModelosDoAcordoPeloEditor)
{
    auto janela = janelaCom(QStringLiteral("128C"));
    const QString nome = QStringLiteral(" Confissão de Dívida");
    ASSERT_GE(linha(*janela, nome), 0);
    gravador.textoEditado = rtf(QStringLiteral("Eu, devedor, confesso."));
    janela->editarParametro(linha(*janela, nome));
    EXPECT_EQ(KxUteis::UnescapeTokens(valor(*janela, QStringLiteral("Confissão_de_Dívida"))).trimmed(),
              QStringLiteral("Eu, devedor, confesso."));
    EXPECT_EQ(mostrado(*janela, nome), QStringLiteral("Eu, devedor, confesso."));
}

TEST_F(SeletoresDoRelatorio, EnvioPorEmailComOsDadosDoDialogo)
{
    auto &s = TFormSelecionarRel::seletores();
    const auto anterior = s.dadosEnvio;
    QStringList enviados;
    const auto enviar = s.enviarEmail;
    s.enviarEmail = [&enviados](const QString &para, const QString &copia, const QString &assunto, const QString &corpo) {
        enviados << para << copia << assunto << corpo;
    };
    std::optional<TFormSelecionarRel::DadosEnvio> resposta =
        TFormSelecionarRel::DadosEnvio{QStringLiteral("ana@exemplo.com.br"), QStringLiteral("copia@exemplo.com.br"),
                                       QStringLiteral("Segue.\r\nAtt."), QStringLiteral("Relatório")};
    s.dadosEnvio = [&resposta](QWidget *) { return resposta; };
    {
        TFormSelecionarRel janela(&sessao);
        ASSERT_TRUE(janela.selecionarCodigo(QStringLiteral("124B")));
        EXPECT_EQ(janela.saidas()->itemText(2), QStringLiteral("Enviar por E-mail"));
        janela.executarSaida(QStringLiteral("Enviar por E-mail"));
        ASSERT_EQ(enviados.size(), 4);
        EXPECT_EQ(enviados.at(0), QStringLiteral("ana@exemplo.com.br"));
        EXPECT_EQ(enviados.at(1), QStringLiteral("copia@exemplo.com.br"));
        EXPECT_EQ(enviados.at(2), QStringLiteral("Ref Relatório"));
        EXPECT_TRUE(enviados.at(3).startsWith(QStringLiteral("Segue.<br>Att.<br><br><img src=\"cid:logo-id000\"><html>")));
        EXPECT_TRUE(enviados.at(3).contains(QStringLiteral("Estatísticas")));
        // no address: nothing queued
        enviados.clear();
        resposta->endereco.clear();
        janela.executarSaida(QStringLiteral("Enviar por E-mail"));
        EXPECT_TRUE(enviados.isEmpty());
    }
    s.dadosEnvio = anterior;
    s.enviarEmail = enviar;
}

TEST_F(SeletoresDoRelatorio, EnvioPeloDialogoDeEmail)
{
    auto &s = TFormSelecionarRel::seletores();
    const auto enviar = s.enviarEmail;
    QStringList enviados;
    s.enviarEmail = [&enviados](const QString &para, const QString &, const QString &assunto, const QString &) {
        enviados << para << assunto;
    };
    {
        TFormSelecionarRel janela(&sessao);
        ASSERT_TRUE(janela.selecionarCodigo(QStringLiteral("124B")));
        quandoAbrir<TFormEnviarBoletos>([](TFormEnviarBoletos &e) {
            EXPECT_FALSE(e.Edit1->isReadOnly());
            e.Edit1->setText(QStringLiteral("diretoria@exemplo.com.br"));
            e.EdTitulo[e.cbCarta->currentIndex()]->setText(QStringLiteral("Ocorrências"));
            e.ToolButton2->click();
        });
        janela.executarSaida(QStringLiteral("Enviar por E-mail"));
    }
    s.enviarEmail = enviar;
    EXPECT_EQ(enviados, (QStringList{QStringLiteral("diretoria@exemplo.com.br"), QStringLiteral("Ref Ocorrências")}));
}

TEST_F(SeletoresDoRelatorio, PrestacaoDeContasNoBoletoDevolveOTexto)
{
    QTimer::singleShot(0, [] {
        auto *j = qobject_cast<TFormSelecionarRel *>(QApplication::activeModalWidget());
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->abas()->currentIndex(), 1);
        EXPECT_EQ(j->saidas()->itemText(j->saidas()->count() - 1), QStringLiteral("Salvar seleção na P.C. no Boleto"));
        j->executarSaida(QStringLiteral("Salvar seleção na P.C. no Boleto"));
    });
    ScriptedDialogs::current().answer(Dialogs::Cancel); // "Deseja salvar as configurações de ..."
    const std::optional<QString> texto =
        TFormSelecionarRel::configurarSelecaoPCBoleto(&sessao, nullptr, QDate(2024, 3, 1));
    ASSERT_TRUE(texto.has_value());
    // the new selection's report, 101A, as 66-column text
    EXPECT_TRUE(texto->contains(QStringLiteral("Mais Antiga Cobrança Pendente"))) << texto->toStdString();
    EXPECT_EQ(texto->split(QStringLiteral("\r\n")).at(2).size(), 66);
}

TEST_F(SeletoresDoRelatorio, Imagens)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "REDARARORARA_IMAGENS names the folder for the window images";
    auto janela = janelaCom(QStringLiteral("118B"));
    quandoAbrir<TFormSelecionarContaBanco>([](TFormSelecionarContaBanco &s) {
        s.grab().save(qEnvironmentVariable("GRAVAR_JANELAS") + QStringLiteral("/seletor-conta.png"));
        s.lvContas->setCurrentIndex(s.lvContas->model()->index(1, 0));
        s.btSelecionar->click();
    });
    janela->editarParametro(linha(*janela, QStringLiteral(" Conta bancária")));
    janela->resize(900, 520);
    janela->show();
    janela->grab().save(pasta + QStringLiteral("/selecionar-rel-conta.png"));
    janela->abas()->setTabVisible(4, true);
    janela->abas()->setCurrentIndex(4);
    janela->grab().save(pasta + QStringLiteral("/selecionar-rel-teste.png"));
    janela->abas()->setCurrentIndex(0);
    janela->selecionarCodigo(QStringLiteral("145A"));
    janela->grab().save(pasta + QStringLiteral("/selecionar-rel-145A.png"));
}
