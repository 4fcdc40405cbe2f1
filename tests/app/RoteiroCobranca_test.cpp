// The road of one charge, as a clerk walks it through the windows: from an
// empty database to the report that lists the charge as settled. Steps whose
// windows do not exist yet say so in the skip message.

#include "support/PrincipalAberto.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "AddProdServ.h"
#include "ArqRetorno.h"
#include "CobrancaClass.h"
#include "support/JanelaRemessa.h"
#include "MenuPrincipal.h"
#include "NovoBoleto.h"
#include "SacadoClass.h"
#include "SelecionarRel.h"
#include "ServicosPrincipal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Runs the step while every window it opens is closed at once; true when the
// step answered that its function is not available yet.
bool indisponivel(const std::function<void()> &passo)
{
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->isModal())
                d->reject();
    });
    fechar.start(0);
    ScriptedDialogs::current().reset();
    // whatever the windows ask is declined
    for (int i = 0; i < 5; ++i)
        ScriptedDialogs::current().answer(ScriptedDialogs::Cancelled{});
    passo();
    fechar.stop();
    const bool falta = ScriptedDialogs::current().texts().contains(MenuPrincipal::Indisponivel);
    ScriptedDialogs::current().reset();
    return falta;
}

TEST(RoteiroDeUmaCobranca, DoBancoVazioAoRelatorio)
{
    SaidaRegistrada saida;
    ScriptedDialogs::current().reset();
    // a. an empty company database
    TempDatabase banco;
    ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
    ConexaoDados::compartilhada().fechar();
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), banco.dir());
    JanelasDoPrograma::registrar();
    QStringList faltam;
    {
        TFormPrincipal janela;
        // b. login; a database without a company opens the first-run wizard
        QTimer entrada;
        bool assistente = false;
        QObject::connect(&entrada, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *login = qobject_cast<TFormLogin *>(w); login && login->isVisible())
                    login->BTEntrar->click();
                else if (w->isVisible() && w->inherits("TFormAssistente")) {
                    assistente = true;
                    static_cast<QDialog *>(w)->reject();
                }
            }
        });
        entrada.start(0);
        janela.FormActivate();
        entrada.stop();
        ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());
        EXPECT_TRUE(assistente);

        // c to f: what the windows of the other parts offer today
        ServicosPrincipal servicos(janela);
        if (indisponivel([&] { servicos.cadastrarEmpresa(); }) || indisponivel([&] { servicos.cadastrarConta(false); }))
            faltam << QStringLiteral("c: as etapas de empresa e de conta bancária do assistente");
        if (indisponivel([&] { janela.executar(QStringLiteral("Clientes1Click")); }))
            faltam << QStringLiteral("d: o editor de clientes (até lá o cliente vem de TSacado)");
        if (indisponivel([&] { janela.executar(QStringLiteral("Nova1Click")); }))
            faltam << QStringLiteral("e: a janela \"Nova cobrança\"");
        if (indisponivel([&] { janela.executar(QStringLiteral("Imprimirmarcados1Click")); }))
            faltam << QStringLiteral("f: a impressão de boletos em PDF");
    }
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    ScriptedDialogs::current().reset();
    if (!faltam.isEmpty())
        GTEST_SKIP() << "Passos a e b rodaram; aguardando: " << faltam.join(QStringLiteral("; ")).toStdString()
                     << ". Os passos d a j rodam em RoteiroDaRemessa.DaRemessaAoRelatorio sobre uma empresa e "
                        "conta já cadastradas.";
    GTEST_SKIP() << "As janelas dos passos c a f existem: conduzir aqui o assistente, o editor de clientes, "
                    "\"Nova cobrança\" e a impressão, e seguir com g a j.";
}

// d to j on the company and its bank-341 account as the wizard will register
// them: the customer through TSacado (the road does not drive the customer editor
// yet), the charge through "Nova cobrança", slip printing left to its own tests.
class RoteiroDaRemessa : public PrincipalAberto
{
};

TEST_F(RoteiroDaRemessa, DaRemessaAoRelatorio)
{
    auto &dialogos = ScriptedDialogs::current();
    TSacado sacados;
    TKxParams cliente = sacados.gravarSacadoGp(usuarioGlobal);
    cliente.SetParam(QStringLiteral("ST_NOME_SAC"), QStringLiteral("MARIA SOUZA"));
    cliente.SetParam(QStringLiteral("ST_NOMEREF_SAC"), QStringLiteral("MARIA SOUZA"));
    cliente.SetParam(QStringLiteral("ST_CGC_SAC"), QStringLiteral("123.456.789-09"));
    cliente.SetParam(QStringLiteral("ST_ENDERECO_SAC"), QStringLiteral("Rua A"));
    cliente.SetParam(QStringLiteral("ST_CIDADE_SAC"), QStringLiteral("Curitiba"));
    cliente.SetParam(QStringLiteral("ST_ESTADO_SAC"), QStringLiteral("PR"));
    cliente.SetParam(QStringLiteral("ST_CEP_SAC"), QStringLiteral("80010-000"));
    cliente.SetParam(QStringLiteral("DT_CADASTRO_SAC"), QStringLiteral("15/03/2024"));
    cliente.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
    ASSERT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), sacados.gravarSacado(cliente.CheckParams())), QString());
    const QString idSacado = valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO"));

    // e. the charge through "Nova cobrança": the customer by its code, one line of a product
    exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, FL_SERVICO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                        "VALUES (1, 1, 'Mensalidade', 150)"));
    bool novaVista = false;
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<TFormNovoBoleto *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        novaVista = true;
        d->EdSacado->setText(idSacado);
        emit d->EdSacado->returnPressed();
        EXPECT_EQ(d->EdSacado->text(), QStringLiteral("MARIA SOUZA"));
        QTimer::singleShot(0, qApp, [] {
            auto *linha = qobject_cast<TFormAddProdServ *>(QApplication::activeModalWidget());
            ASSERT_NE(linha, nullptr);
            linha->Edit1->setText(QStringLiteral("1"));
            linha->Edit1KeyDown();
            linha->Edit4->setText(QStringLiteral("1"));
            linha->Button1->click();
            if (linha->isVisible())
                linha->reject();
        });
        d->BTAdicionar->click();
        EXPECT_EQ(d->EdValor->text(), QStringLiteral("150,00"));
        ScriptedDialogs::current().answer(Dialogs::No); // "Deseja imprimir os boletos agora?"
        d->BTSalvar->click();
        if (d->isVisible())
            d->reject();
    });
    acionar(QStringLiteral("Nova1Click"));
    ASSERT_TRUE(novaVista);
    const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    const QString nossoNumero =
        valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    ASSERT_FALSE(nossoNumero.isEmpty());

    // g. marked for remittance from the list, and the file generated through the dialog
    carregarTodas();
    marcar({id});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")), QStringLiteral("1"));
    QTemporaryDir pastaRemessa;
    AoAbrir remessa("TFormGerarRemessa", std::function<void(QDialog *)>(
                                             [&](QDialog *d) { JanelaRemessa::gerar(d, pastaRemessa.path()); }));
    acionar(QStringLiteral("Gerarremessa2Click"));
    ASSERT_TRUE(remessa.visto);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")), QStringLiteral("2"));
    const QStringList arquivos = QDir(pastaRemessa.path()).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile arquivoRemessa(QDir(pastaRemessa.path()).filePath(arquivos.first()));
    ASSERT_TRUE(arquivoRemessa.open(QIODevice::ReadOnly));
    QByteArray detalhe;
    for (const QByteArray &l : arquivoRemessa.readAll().split('\n'))
        if (l.startsWith('1'))
            detalhe = l;
    ASSERT_GE(detalhe.size(), 400);
    const QByteArray numero = detalhe.mid(62, 8), carteira = detalhe.mid(83, 3);
    EXPECT_TRUE(nossoNumero.startsWith(QString::fromLatin1(carteira + '/' + numero))) << nossoNumero.toStdString();

    // h. the bank's return file for that nosso número, read and settled through its dialog
    QDir(programa.path()).mkpath(QStringLiteral("retornos"));
    const QByteArray liquidacao = LinhaFixa(400)
                                      .em(1, "1")
                                      .em(83, carteira)
                                      .em(86, numero)
                                      .em(109, "06")
                                      .em(111, "150324")
                                      .valor(153, 13, 15000)
                                      .valor(254, 13, 15000)
                                      .em(296, "180324");
    const QString retorno = gravarArquivo(programa.filePath(QStringLiteral("retornos")), QStringLiteral("itau.ret"),
                                          {Cnab400::cabecalho("341"), liquidacao, Cnab400::fim()});
    const auto lerRetorno = [&] {
        dialogos.reset();
        AoAbrir aberto("TFormArqRetorno", std::function<void(TFormArqRetorno *)>([&](TFormArqRetorno *d) {
                           dialogos.answer(retorno);
                           d->Button1->click();
                           EXPECT_EQ(d->ListView1->topLevelItemCount(), 1);
                           d->Button2->click();
                           d->reject();
                       }));
        acionar(QStringLiteral("ArqRetornoClick"));
        EXPECT_TRUE(aberto.visto);
        return dialogos.lastText();
    };
    EXPECT_EQ(lerRetorno(), QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                           "0 itens ja estavam liquidados.\r\n0 itens cancelados."));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                   "DT_RECEBIMENTO_RECB FROM RECEBIMENTO")),
              QStringLiteral("1 150.00 2024-03-18"));

    // i. report 106 lists it as settled
    const QString relatorio = programa.filePath(QStringLiteral("106.txt"));
    bool noSeletor = false;
    AoAbrir selecao("TFormSelecionarRel", std::function<void(TFormSelecionarRel *)>([&](TFormSelecionarRel *d) {
                        d->abrirArquivo = [](const QString &) {};
                        noSeletor = d->selecionarCodigo(QStringLiteral("106C"));
                        if (noSeletor) {
                            dialogos.answer(relatorio);
                            d->executarSaida(QStringLiteral("Salvar como TXT"));
                        }
                        d->reject();
                    }));
    acionar(QStringLiteral("RelatoriosXML1Click"));
    ASSERT_TRUE(selecao.visto);
    if (noSeletor) {
        QFile texto(relatorio);
        ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromLatin1(texto.readAll());
        EXPECT_TRUE(conteudo.contains(QStringLiteral("MARIA SOUZA"))) << conteudo.toStdString();
        EXPECT_TRUE(conteudo.contains(QStringLiteral("15/03/2024"))) << conteudo.toStdString();
        EXPECT_TRUE(conteudo.contains(QStringLiteral("150,00"))) << conteudo.toStdString();
    }

    // j. the same file read again settles nothing twice
    const QString linhasAntes = valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO"));
    EXPECT_EQ(lerRetorno(), QStringLiteral("0 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                           "1 itens ja estavam liquidados.\r\n0 itens cancelados."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), linhasAntes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Liquidação de cobrança%'")),
              QStringLiteral("1"));
    if (!noSeletor)
        GTEST_SKIP() << "Passos e, g, h e j rodaram (d por TSacado; f não é conduzido aqui); aguardando i: o "
                        "relatório 106 (106C, por liquidação) ainda não está na árvore do seletor \"Relatórios XML\".";
}

} // namespace
