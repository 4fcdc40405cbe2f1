// The road of one charge, as a clerk walks it through the windows: from an empty
// DB/ folder to the report that lists the charge as settled, and the same return
// file read again settling nothing twice.

#include "support/JanelaRemessa.h"
#include "support/LeituraBoletos.h"
#include "support/NaJanela.h"
#include "support/PrimeiroAcesso.h"
#include "support/PrincipalAberto.h"
#include "support/ProdutoNaCobranca.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CadProdServ.h"
#include "CadSacado.h"
#include "CodigoBarras.h"
#include "ConfiguracoesEx.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "KxUteis.h"
#include "KxXmlPadrao.h"
#include "NovoBoleto.h"
#include "ProdServ.h"
#include "Sacado.h"
#include "SelecionarRel.h"
#include "kxxml.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Modulo 10, weights 2 and 1 from the right, the digits of each product summed.
QByteArray modulo10(const QByteArray &numero)
{
    int soma = 0, peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        const int p = (numero.at(i) - '0') * peso;
        soma += p / 10 + p % 10;
        peso = 3 - peso;
    }
    return QByteArray::number((10 - soma % 10) % 10);
}

// The free field of bank 341's bar code for portfolio 109: portfolio, nosso
// número and its check digit, agency, account and its check digit, "000".
QByteArray campoLivreItau(const QByteArray &agencia, const QByteArray &conta, const QByteArray &carteira,
                          const QByteArray &numero)
{
    return carteira + numero + modulo10(agencia + conta + carteira + numero) + agencia + conta
           + modulo10(agencia + conta) + "000";
}

// What the road changes outside its own objects is put back, even when a step fails.
struct Arrumacao
{
    ~Arrumacao()
    {
        TKxXmlPadrao::definirSaidaPadrao(QString());
        ConexaoDados::compartilhada().fechar();
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        Clock::release();
    }
};

QTreeWidgetItem *linhaCom(QTreeWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        for (int c = 0; c < lista->columnCount(); ++c)
            if (lista->topLevelItem(i)->text(c) == texto)
                return lista->topLevelItem(i);
    return nullptr;
}

} // namespace

TEST(RoteiroDeUmaCobranca, DoBancoVazioAoRelatorio)
{
    SaidaRegistrada saida;
    Arrumacao arrumacao;
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ConexaoDados::compartilhada().fechar();
    // a. an empty DB/ folder beside the program
    QTemporaryDir programa;
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("DB")));
    Paths::setProgramDir(programa.path());
    JanelasDoPrograma::registrar();
    TKxXmlPadrao biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));

    TFormPrincipal janela;
    // b, c. the login, then the wizard's company and bank-341 account
    const QStringList passos = primeiroAcesso(
        janela, {QStringLiteral("11222333000181"), QStringLiteral("Empresa Um Ltda"), QStringLiteral("Um"),
                 QStringLiteral("Rua Central, 1"), QStringLiteral("Curitiba"), QStringLiteral("PR"),
                 QStringLiteral("341"), QStringLiteral("Itaú"), QStringLiteral("0057-0"), QStringLiteral("12345-7"),
                 QStringLiteral("01/01/2024"), QStringLiteral("109")});
    EXPECT_EQ(passos, (QStringList{"login", "empresa", "conta", "escolha", "clientes"}))
        << dialogos.texts().join(" | ").toStdString();
    ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());
    ASSERT_EQ(janela.empresaSelecionada(), 0);
    ASSERT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_BANCO_CB || '/' || ST_AGENCIABANCO_CB || '/' || "
                                                  "ST_CONTA_CB FROM CONTA_BANCO")),
              QStringLiteral("341/0057-0/12345-7"));
    dialogos.reset();

    // bank 341's remittance asks for interest pro rata by day: "Config." of the toolbar
    bool configurado = false;
    AoAbrir configuracoes("TFormConfiguracoesEx",
                          std::function<void(TFormConfiguracoesEx *)>([&](TFormConfiguracoesEx *conf) {
                              configurado = true;
                              const int linha = conf->linhaDoTitulo(QStringLiteral("Juros: Pro rata dia"));
                              conf->editarLinha(linha);
                              EXPECT_EQ(conf->valor(linha), QStringLiteral("Sim"));
                              conf->BtSalvar->click();
                              conf->terminarAnimacao();
                              conf->BtFechar->click();
                          }));
    for (QAction *a : janela.ToolBar1->actions())
        if (a->objectName() == QStringLiteral("btConfiguracoes1Click"))
            a->trigger();
    ASSERT_TRUE(configurado);

    // the service the charge bills, through "Produtos e Serviços"
    QString produto;
    naJanela<TFormProdServ>([&](TFormProdServ &lista) {
        lista.TabControl1->setCurrentIndex(1);
        naJanela<TFormCadProdServ>([](TFormCadProdServ &editor) {
            editor.EdNome->setText(QStringLiteral("Mensalidade"));
            editor.EDValorUni->setText(QStringLiteral("150,00"));
            editor.Button1->click();
            if (editor.isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                editor.reject();
            }
        });
        lista.BTNovo->click();
        if (QTreeWidgetItem *linha = linhaCom(lista.ListViewPrds, QStringLiteral("Mensalidade")))
            produto = linha->text(0);
        lista.BTFechar->click();
    });
    janela.acao(QStringLiteral("ProdutoseServicos1Click"))->trigger();
    ASSERT_FALSE(produto.isEmpty());

    // d. the customer through "Clientes": its empty list offers the editor at once
    QString cliente;
    {
        dialogos.answer(Dialogs::Yes); // "Deseja cadastrar o primeiro cliente?"
        bool cadastrado = false;
        QTimer balconista;
        QObject::connect(&balconista, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *editor = qobject_cast<TFormCadSacado *>(w); editor && editor->isVisible()) {
                    if (cadastrado) {
                        ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                        editor->reject();
                        return;
                    }
                    cadastrado = true;
                    editor->EdNomeSacado->setText(QStringLiteral("MARIA SOUZA"));
                    editor->EdCNPJ->setText(QStringLiteral("123.456.789-09"));
                    editor->EdEndereco->setText(QStringLiteral("Rua A"));
                    editor->EdNumero->setText(QStringLiteral("10"));
                    editor->EdCidade->setText(QStringLiteral("Curitiba"));
                    editor->CbUF->setCurrentText(QStringLiteral("PR"));
                    editor->EdCEP->setText(QStringLiteral("80010-000"));
                    editor->CbDiaVencimento->setCurrentIndex(5);
                    balconista.stop();
                    QTimer::singleShot(0, editor, [&balconista, editor] {
                        balconista.start(0);
                        editor->BTSalvar->click();
                    });
                    return;
                }
            }
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *lista = qobject_cast<TFormSacado *>(w); lista && lista->isVisible() && cadastrado) {
                    // once the list is read again after the editor closed
                    if (QTreeWidgetItem *linha = linhaCom(lista->ListViewSacado, QStringLiteral("MARIA SOUZA"))) {
                        cliente = linha->text(TFormSacado::ColCod);
                        balconista.stop();
                        lista->reject();
                    }
                }
        });
        balconista.start(0);
        janela.acao(QStringLiteral("Clientes1Click"))->trigger();
        balconista.stop();
    }
    ASSERT_FALSE(cliente.isEmpty()) << dialogos.texts().join(" | ").toStdString();
    dialogos.reset();

    // e, f. the charge through "Nova cobrança", its slip printed at once to PDF
    {
        RespostasTipoImpressao impressao({0});
        bool novaVista = false;
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            novaVista = true;
            d.EdSacado->setText(cliente);
            emit d.EdSacado->returnPressed();
            EXPECT_EQ(d.EdSacado->text(), QStringLiteral("MARIA SOUZA"));
            adicionarProduto(d, produto);
            EXPECT_EQ(d.EdValor->text(), QStringLiteral("150,00"));
            ScriptedDialogs::current().answer(Dialogs::Yes); // "Deseja imprimir os boletos agora?"
            d.BTSalvar->click();
            if (d.isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                d.reject();
            }
        });
        janela.acao(QStringLiteral("Nova1Click"))->trigger();
        ASSERT_TRUE(novaVista);
        EXPECT_GE(impressao.vezes, 1);
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("1"));
    const QString id = ConsultaTeste::valor(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO"));
    const QString nossoNumero = ConsultaTeste::valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO"));
    ASSERT_EQ(nossoNumero.mid(3, 1), QStringLiteral("/")) << nossoNumero.toStdString();
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB FROM RECEBIMENTO")), QStringLiteral("1"));
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QDate vencimento = QDate::fromString(
        ConsultaTeste::valor(QStringLiteral("SELECT DT_VENCIMENTO_RECB FROM RECEBIMENTO")).left(10), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(vencimento, QDate(2024, 4, 15))
        << ConsultaTeste::valor(QStringLiteral("SELECT DT_VENCIMENTO_RECB FROM RECEBIMENTO")).toStdString();
    const QByteArray esperado = CodigoBarras::Montar(
        "341", vencimento,
        KxUteis::ToCurrency(ConsultaTeste::valor(QStringLiteral("SELECT VL_TOTAL_RECB FROM RECEBIMENTO"))),
        campoLivreItau("0057", "12345", "109", nossoNumero.mid(4, 8).toLatin1()));
    EXPECT_EQ(lerCodigos(biblioteca.arquivosPdf().first()), QStringList{QString::fromLatin1(esperado)});

    // g. marked for remittance from the list, and the file generated through the dialog
    janela.CbFiltro->setCurrentIndex(0);
    janela.EdVencimento->clear();
    janela.carregarCobrancas();
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 1);
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    janela.acao(QStringLiteral("Marcarcobranaspararemessa1Click"))->trigger();
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")), QStringLiteral("1"));
    QTemporaryDir pastaRemessa;
    AoAbrir remessa("TFormGerarRemessa", std::function<void(QDialog *)>(
                                             [&](QDialog *d) { JanelaRemessa::gerar(d, pastaRemessa.path()); }));
    janela.acao(QStringLiteral("Gerarremessa2Click"))->trigger();
    ASSERT_TRUE(remessa.visto);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"))
        << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")), QStringLiteral("2"));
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
    EXPECT_EQ(QString::fromLatin1(carteira + '/' + numero), nossoNumero.left(12));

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
        janela.acao(QStringLiteral("ArqRetornoClick"))->trigger();
        EXPECT_TRUE(aberto.visto);
        return dialogos.lastText();
    };
    EXPECT_EQ(lerRetorno(), QStringLiteral("1 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                           "0 itens ja estavam liquidados.\r\n0 itens cancelados."));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || CAST(VL_TOTAL_RECB AS "
                                                  "NUMERIC(18,2)) || ' ' || DT_RECEBIMENTO_RECB FROM RECEBIMENTO")),
              QStringLiteral("1 150.00 2024-03-18"));

    // i. report 106 (by settlement, 106C) lists it as settled: from "Relatórios XML",
    // its tree entry saved as CSV (whole names, where the text output cuts them)
    const QString relatorio = programa.filePath(QStringLiteral("106.csv"));
    bool noSeletor = false;
    AoAbrir selecao("TFormSelecionarRel", std::function<void(TFormSelecionarRel *)>([&](TFormSelecionarRel *d) {
                        d->abrirArquivo = [](const QString &) {};
                        noSeletor = d->selecionarCodigo(QStringLiteral("106C"));
                        if (noSeletor) {
                            dialogos.answer(relatorio);
                            d->executarSaida(QStringLiteral("Salvar como CSV (Excel)"));
                        }
                        d->reject();
                    }));
    janela.acao(QStringLiteral("RelatoriosXML1Click"))->trigger();
    ASSERT_TRUE(selecao.visto);
    ASSERT_TRUE(noSeletor);
    QFile texto(relatorio);
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromLatin1(texto.readAll());
    EXPECT_TRUE(conteudo.contains(QStringLiteral("MARIA SOUZA"))) << conteudo.toStdString();
    EXPECT_TRUE(conteudo.contains(QStringLiteral("150,00"))) << conteudo.toStdString();

    // j. the same file read again settles nothing twice
    const QString linhasAntes = ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO"));
    EXPECT_EQ(lerRetorno(), QStringLiteral("0 itens processados com sucesso.\r\n0 itens falharam.\r\n"
                                           "1 itens ja estavam liquidados.\r\n0 itens cancelados."));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), linhasAntes);
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE "
                                                  "'Liquidação de cobrança%'")),
              QStringLiteral("1"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                                   + id),
              QStringLiteral("1"));
}
