#include "GerarRemessa.h"

#include "CobrancaFixture.h"
#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "Intermediario.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "support/ArquivosRetorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <ostream>

namespace {

// The main window's side of the dialog: its companies and the reference it keeps.
class Principal : public IPrincipalRemessa
{
public:
    QStringList nomesEmpresas() const override { return {QStringLiteral("Empresa"), QStringLiteral("Outra")}; }
    QStringList idsEmpresas() const override { return {QStringLiteral("1"), QStringLiteral("2")}; }
    QStringList cnpjsEmpresas() const override
    {
        return {QStringLiteral("11.222.333/0001-81"), QStringLiteral("")};
    }
    int empresaAtual() const override { return 0; }
    void remessaFechada() override { ++fechada; }

    int fechada = 0;
};

class JanelaRemessa : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ScriptedDialogs::current().reset();
        Paths::setProgramDir(programa.path());
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11222333000181', FL_PRORATADIA_EMP=1"));
    }
    void TearDown() override
    {
        delete janela;
        Paths::setProgramDir(QString());
        CobrancaFixture::TearDown();
    }

    // An account of `codigo` writing `cnab`, with `n` charges waiting.
    int contaCom(const QString &codigo, const QString &cnab, int n)
    {
        const int id = conta({QStringLiteral("ST_BANCO_CB='%1'").arg(codigo), QStringLiteral("NM_CNAB_CB=") + cnab,
                              QStringLiteral("ST_DESCRICAO_CB='Conta %1'").arg(codigo), QStringLiteral("FL_DESATIVAR_CB=0"),
                              QStringLiteral("FL_FECHADA_CB=0"), QStringLiteral("FL_GERARONLINE_CB=0")});
        const int cliente = sacado(QStringLiteral("Ana"));
        for (int i = 1; i <= n; ++i)
            cobranca(cliente, id, 0, QStringLiteral("2024-04-10"), QStringLiteral("100.10"),
                     {QStringLiteral("FL_REMESSASTATUS_RECB=1"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                      QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_BANCO_CB='%1'").arg(codigo),
                      QStringLiteral("ST_NOSSONUMERO_RECB='1234567000000004%1'").arg(i)});
        return id;
    }

    void abrir()
    {
        janela = new TFormGerarRemessa(principal);
        janela->EdDir->setText(saida.path() + QStringLiteral("/"));
        janela->show();
    }

    QStringList status()
    {
        return coluna(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB"));
    }

    // The remittance number in the header of the only file in the output folder (BB's
    // CNAB 400: positions 101-107), the file removed after the reading.
    int sequencialDoArquivo()
    {
        const QStringList arquivos = QDir(saida.path()).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1) << arquivos.join(QLatin1Char(' ')).toStdString();
        if (arquivos.isEmpty())
            return 0;
        QFile f(QDir(saida.path()).filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray cabecalho = f.readLine();
        f.remove();
        EXPECT_EQ(cabecalho.left(1), "0");
        return cabecalho.mid(100, 7).toInt();
    }

    QTemporaryDir programa;
    QTemporaryDir saida;
    Principal principal;
    QPointer<TFormGerarRemessa> janela;
};

} // namespace

TEST_F(JanelaRemessa, GeraARemessaDaContaEMarcaAsCobrancas)
{
    contaCom(QStringLiteral("001"), QStringLiteral("400"), 2);
    banco.exec(QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('2024-01-01')"));
    // one treated as open (3): its entry waits as any open charge's
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 3 WHERE ID_RECEBIMENTO_RECB = "
                              "(SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO)"));
    abrir();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Geração de remessa"));
    EXPECT_EQ(janela->edSequencial->text(), QStringLiteral("2"));
    EXPECT_TRUE(janela->edSequencial->isReadOnly());
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(janela->ListView1->topLevelItem(0)->text(2), QStringLiteral("Entrada de título"));
    EXPECT_EQ(janela->ListView1->topLevelItem(1)->text(2), QStringLiteral("Entrada de título"));
    EXPECT_EQ(janela->ListView1->topLevelItem(1)->text(4), QStringLiteral("100,10"));
    EXPECT_EQ(janela->QRemessa->text(), QStringLiteral("2 Cobrança(s) nesta remessa, total R$ 200,20"));
    EXPECT_TRUE(janela->CheckBoxRemessaItau->isHidden());

    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"));
    EXPECT_EQ(status(), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT NM_REMESSA_RECB FROM RECEBIMENTO")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(janela->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(janela->edSequencial->text(), QStringLiteral("3"));
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files).size(), 1);

    // Nothing left: the next press is refused.
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhuma cobrança para gerar remessa."));
}

// Banco do Brasil numbers the slips of carteira 11-019: a charge cancelled before
// the bank answered its entry has no number to be written off by. The window lists
// its write-off as waiting, carries and counts only the rest, and says why.
TEST_F(JanelaRemessa, BaixaSemNumeroDoBancoAguarda)
{
    const int idConta = contaCom(QStringLiteral("001"), QStringLiteral("400"), 2);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CARTEIRA_CB='11-019', NM_EMISSAO_CB='1' WHERE ID_CONTA_CB=%1")
                   .arg(idConta));
    const QString aguarda = valor(QStringLiteral("SELECT MIN(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO"));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, FL_REMESSASTATUS_RECB=7, NM_REMESSA_RECB=1 "
                              "WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(aguarda));
    abrir();
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(janela->ListView1->topLevelItem(0)->text(2), QStringLiteral("Baixa aguardando o número do banco"));
    EXPECT_EQ(janela->ListView1->topLevelItem(1)->text(2), QStringLiteral("Entrada de título"));
    EXPECT_EQ(janela->QRemessa->text(), QStringLiteral("1 Cobrança(s) nesta remessa, total R$ 100,10\n"
                                                       "1 baixa(s) aguardando o número do banco"));
    gravarJanela(*janela, QStringLiteral("remessa-baixa-aguardando"));

    janela->BtGerar->click();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(
        QStringLiteral("Remessa gerada com Sucesso !!!\r\n\r\nNão foram nesta remessa as baixas das cobranças %1. "
                       "Baixa aguardando o número do banco")
            .arg(aguarda)))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(status(), (QStringList{QStringLiteral("7"), QStringLiteral("2")}));
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 1);

    // Only the waiting write-off left: nothing to build, and the clerk reads why.
    janela->BtGerar->click();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(
        QStringLiteral("Nenhuma cobrança para gerar remessa.\r\nBaixa aguardando o número do banco")))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(status(), (QStringList{QStringLiteral("7"), QStringLiteral("2")}));
}

// Confirmed, but with no number the write-off can use (none kept, or zeros): the
// write-off waits as well, and the window says the bank's number cannot be used
// rather than that it comes with the confirmation, already read.
TEST_F(JanelaRemessa, BaixaComNumeroInutilDizPorque)
{
    const int idConta = contaCom(QStringLiteral("001"), QStringLiteral("400"), 2);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CARTEIRA_CB='11-019', NM_EMISSAO_CB='1' WHERE ID_CONTA_CB=%1")
                   .arg(idConta));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, FL_REMESSASTATUS_RECB=6, NM_REMESSA_RECB=1, "
                              "ST_DOCUMENTOEX_RECB='0000000000'"));
    abrir();
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem *item = janela->ListView1->topLevelItem(i);
        EXPECT_EQ(item->text(2), QStringLiteral("Baixa aguardando o número do banco"));
        EXPECT_TRUE(item->toolTip(2).contains(QStringLiteral("não pode ser usado na baixa")))
            << item->toolTip(2).toStdString();
    }
    janela->BtGerar->click();
    const QString texto = ScriptedDialogs::current().lastText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Nenhuma cobrança para gerar remessa.\r\nBaixa aguardando o número do "
                                                "banco: o banco confirmou a entrada")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("primeira remessa depois desse retorno"))) << texto.toStdString();
    EXPECT_EQ(status(), (QStringList{QStringLiteral("6"), QStringLiteral("6")}));
}

// The list is what the window read when it opened: the bank's confirmation read
// meanwhile (the return window, another clerk) gives the number, and the build,
// deciding on the stored rows, carries the write-off with it.
TEST_F(JanelaRemessa, BaixaConfirmadaDepoisDeListadaVaiComONumero)
{
    // Santander, carteira 101, the bank numbering: 123 and its digit 6 at 63-70.
    const int idConta = contaCom(QStringLiteral("033"), QStringLiteral("400"), 2);
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CARTEIRA_CB='101', NM_EMISSAO_CB='1', ST_CAMPOEXTRA_CB='00' "
                              "WHERE ID_CONTA_CB=%1")
                   .arg(idConta));
    const QString aguarda = valor(QStringLiteral("SELECT MIN(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO"));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, FL_REMESSASTATUS_RECB=7, NM_REMESSA_RECB=1, "
                              "ST_NOSSONUMERO_RECB='%1' WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(aguarda));
    abrir();
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(janela->ListView1->topLevelItem(0)->text(2), QStringLiteral("Baixa aguardando o número do banco"));

    const QString ret = gravarArquivo(saida.path(), QStringLiteral("confirmacao.ret"),
                                      {LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, "033").em(95, "160324"),
                                       LinhaFixa(400).em(1, "1").em(63, "00001236").em(109, "02").em(111, "160324")
                                           .em(117, aguarda.toLatin1()).em(127, "00001236").em(135, "00")
                                           .valor(153, 13, 10010).valor(176, 13, 0).valor(254, 13, 0)
                                           .em(296, "000000"),
                                       LinhaFixa(400).em(1, "9")});
    QList<TLinhaRetorno> lidas;
    TLeitorRetorno(0, {}).lerArquivoRetorno(ret, lidas);
    TProcessadorRetorno(&usuario, {}).liquidar(lidas);
    ASSERT_EQ(lidas.size(), 1);
    QFile::remove(ret);

    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"));
    EXPECT_EQ(status(), (QStringList{QStringLiteral("4"), QStringLiteral("2")}));
    const QStringList arquivos = QDir(saida.path()).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(QDir(saida.path()).filePath(arquivos.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArrayList linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas.at(1).mid(62, 8), "00001236");
    EXPECT_EQ(linhas.at(1).mid(108, 2), "02");
    EXPECT_EQ(linhas.at(2).mid(62, 8), "00000000");
    EXPECT_EQ(linhas.at(2).mid(108, 2), "01");
}

TEST_F(JanelaRemessa, SequencialDigitadoNumeraARemessa)
{
    contaCom(QStringLiteral("001"), QStringLiteral("400"), 1);
    abrir();
    ScriptedDialogs::current().answer(Dialogs::Cancel);
    janela->SpeedBSequencia->click();
    EXPECT_TRUE(janela->edSequencial->isReadOnly());
    ScriptedDialogs::current().answer(Dialogs::Ok);
    janela->SpeedBSequencia->click();
    EXPECT_FALSE(janela->edSequencial->isReadOnly());
    janela->edSequencial->setText(QStringLiteral("40"));
    janela->BtGerar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO")), QStringLiteral("40"));
    EXPECT_TRUE(janela->edSequencial->isReadOnly());
    EXPECT_EQ(janela->edSequencial->text(), QStringLiteral("41"));

    // An emptied number is refused before anything is built.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=1"));
    janela->CbConta->setCurrentIndex(-1);
    janela->CbConta->setCurrentIndex(0);
    ScriptedDialogs::current().answer(Dialogs::Ok);
    janela->SpeedBSequencia->click();
    janela->edSequencial->clear();
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Informe o sequencial da remessa."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM REMESSA")), QStringLiteral("1"));
}

// The number shown when the window opened was taken by another clerk's remittance
// before "Gerar": the file goes under the next free number and the generator never
// goes back, also for a number typed below the stored ones.
TEST_F(JanelaRemessa, NumeroTomadoPorOutroBalconistaPassaAoSeguinte)
{
    contaCom(QStringLiteral("001"), QStringLiteral("400"), 1);
    banco.exec(QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('2024-03-14')"));
    abrir();
    gravarJanela(*janela, QStringLiteral("geracao-de-remessa"));
    ASSERT_EQ(janela->edSequencial->text(), QStringLiteral("2"));

    ConexaoDados outroBalconista;
    ASSERT_TRUE(outroBalconista.abrir(ConexaoDados::compartilhada().banco()));
    TcustomDados(&outroBalconista).ExecSql(QStringLiteral("INSERT INTO REMESSA (DT_REMESSA_REM) VALUES ('2024-03-15')"));

    const QString geradorAtual = QStringLiteral("SELECT GEN_ID(ID_REMESSA, 0) FROM RDB$DATABASE");
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Remessa gerada com Sucesso !!!\r\nSequencial da remessa: 3 (o sequencial 2 não estava disponível)."));
    EXPECT_EQ(sequencialDoArquivo(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO")), QStringLiteral("3"));
    EXPECT_EQ(valor(geradorAtual), QStringLiteral("3"));
    EXPECT_EQ(janela->edSequencial->text(), QStringLiteral("4"));

    // A number typed below the stored ones cannot take their place either.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=1"));
    janela->CbConta->setCurrentIndex(-1);
    janela->CbConta->setCurrentIndex(0);
    ScriptedDialogs::current().answer(Dialogs::Ok);
    janela->SpeedBSequencia->click();
    janela->edSequencial->setText(QStringLiteral("2"));
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Remessa gerada com Sucesso !!!\r\nSequencial da remessa: 4 (o sequencial 2 não estava disponível)."));
    EXPECT_EQ(sequencialDoArquivo(), 4);
    EXPECT_EQ(valor(geradorAtual), QStringLiteral("4"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT NM_SEQUENCIAL_REM FROM REMESSA ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

TEST_F(JanelaRemessa, Cnab240PedeJurosProRata)
{
    contaCom(QStringLiteral("001"), QStringLiteral("240"), 1);
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=0"));
    abrir();
    janela->BtGerar->click();
    const QStringList textos = ScriptedDialogs::current().texts();
    ASSERT_GE(textos.size(), 2);
    EXPECT_TRUE(textos.at(textos.size() - 2).startsWith(QStringLiteral("Para geração de remessa deste banco")));
    EXPECT_EQ(textos.last(), QStringLiteral("Impossível gerar remessa."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM REMESSA")), QStringLiteral("0"));
    EXPECT_EQ(status(), QStringList{QStringLiteral("1")});
}

TEST_F(JanelaRemessa, FalhaDoBancoAvisaENaoMarca)
{
    contaCom(QStringLiteral("745"), QStringLiteral("400"), 2);
    abrir();
    janela->BtGerar->click();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Impossível gerar remessa.\r\n")))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(status(), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(janela->ListView1->topLevelItemCount(), 2);
}

TEST_F(JanelaRemessa, ExportarDadosNaoMarca)
{
    contaCom(QStringLiteral("001"), QStringLiteral("400"), 1);
    abrir();
    janela->BtexportarXml->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Arquivo Gerado com sucesso "));
    EXPECT_EQ(status(), QStringList{QStringLiteral("1")});
    const QStringList arquivos = QDir(saida.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(arquivos.first(), QStringLiteral("e150001.xml"));
    EXPECT_EQ(janela->edSequencial->text(), QStringLiteral("1"));

    // The number shown stays, but the export took it: a second one takes the next,
    // and says so.
    janela->BtexportarXml->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Arquivo Gerado com sucesso \r\nSequencial da remessa: 2 (o sequencial 1 não estava "
                             "disponível)."));
    EXPECT_EQ(QDir(saida.path()).entryList({QStringLiteral("*.xml")}, QDir::Files),
              (QStringList{QStringLiteral("e150001.xml"), QStringLiteral("e150002.xml")}));
}

TEST_F(JanelaRemessa, TextoAdicionalDoBanco341)
{
    contaCom(QStringLiteral("341"), QStringLiteral("400"), 1);
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ST_NOME_CONF, ST_VALOR_CONF, ID_EMPRESA_EMP) VALUES ('remessaComTexto', '1', 1)"));
    abrir();
    EXPECT_FALSE(janela->CheckBoxRemessaItau->isHidden());
    EXPECT_TRUE(janela->CheckBoxRemessaItau->isChecked());
    EXPECT_TRUE(janela->textoAdicionalVisivel());

    QStringList linhas;
    for (int i = 0; i < 61; ++i)
        linhas << QStringLiteral("linha");
    janela->MemoTextoAdicional->setPlainText(linhas.join(QLatin1Char('\n')));
    EXPECT_EQ(janela->Label14->text(), QStringLiteral("Número de linhas:61"));
    EXPECT_TRUE(janela->Label14->styleSheet().contains(QStringLiteral("#800000")));
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Impossível gerar remessa.\r\nNúmero máximo de linhas para texto adicional: 60."));
    janela->PageControl1->setCurrentWidget(janela->Tabsheet3);
    EXPECT_EQ(janela->BtGerar->text(), QStringLiteral("Salvar"));
    janela->BtGerar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Impossível salvar.\r\nNúmero máximo de linhas: 60."));
    linhas.removeLast();
    janela->MemoTextoAdicional->setPlainText(linhas.join(QLatin1Char('\n')));
    EXPECT_TRUE(janela->Label14->styleSheet().contains(QStringLiteral("black")));

    janela->CheckBoxRemessaItau->click();
    EXPECT_FALSE(janela->textoAdicionalVisivel());
    janela->BtFechar->click();
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    EXPECT_EQ(principal.fechada, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ST_NOME_CONF='remessaComTexto'")),
              QStringLiteral("0"));
}

TEST_F(JanelaRemessa, PerguntaPeloServicoDeTexto)
{
    contaCom(QStringLiteral("341"), QStringLiteral("400"), 1);
    abrir();
    EXPECT_FALSE(janela->CheckBoxRemessaItau->isChecked());
    ScriptedDialogs::current().answer(Dialogs::No);
    janela->CheckBoxRemessaItau->click();
    EXPECT_FALSE(janela->CheckBoxRemessaItau->isChecked());
    EXPECT_FALSE(janela->textoAdicionalVisivel());
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela->CheckBoxRemessaItau->click();
    EXPECT_TRUE(janela->textoAdicionalVisivel());
}

TEST_F(JanelaRemessa, SemDireitoNaoAbre)
{
    // No session user: right 28 is not held.
    TFormGerarRemessa::abrir(principal);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso não permitido."));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormGerarRemessa *>(w), nullptr);
}

namespace {

// The answer to the commit of the charges' "sent" marks lost with the connection, the
// file already written: the window says what the server holds, or that it cannot
// be known yet, and the next remittance finds the marks as stored.
struct CasoPerdido
{
    const char *nome;
    Intermediario::Corte corte;
    bool foraDoAr; // the server stays out of reach until the test lets it answer
    bool marcadas; // the server made the commit
};

void PrintTo(const CasoPerdido &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

class RemessaRespostaPerdida : public JanelaRemessa, public ::testing::WithParamInterface<CasoPerdido>
{
protected:
    // The company's database on the test's own server, through the relay.
    void ligar()
    {
        ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
        ConexaoDados::compartilhada().fechar();
        const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
        ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
        intermediario = std::make_unique<Intermediario>(servidor.porta());
        QString erro;
        ASSERT_TRUE(ConexaoDados::compartilhada().abrir(
            QStringLiteral("127.0.0.1/%1:%2").arg(intermediario->porta()).arg(arquivo), &erro,
            QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
            << erro.toStdString();
    }
    void TearDown() override
    {
        JanelaRemessa::TearDown();
        ConexaoDados::compartilhada().fechar();
    }

    // The remittance number (header, 101-107) and the nosso número of each detail
    // (BB's record 7, 64-80) of the only file in the output folder, removed after.
    QPair<int, QByteArrayList> lerArquivo()
    {
        const QStringList arquivos = QDir(saida.path()).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1) << arquivos.join(QLatin1Char(' ')).toStdString();
        if (arquivos.isEmpty())
            return {};
        QFile f(QDir(saida.path()).filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QPair<int, QByteArrayList> lido;
        for (const QByteArray &linha : f.readAll().split('\n')) {
            if (linha.startsWith('0'))
                lido.first = linha.mid(100, 7).toInt();
            else if (linha.startsWith('7'))
                lido.second << linha.mid(63, 17);
        }
        f.remove();
        return lido;
    }

    ServidorFirebird servidor;
    std::unique_ptr<Intermediario> intermediario;
};

TEST_P(RemessaRespostaPerdida, AJanelaDizOQueOServidorGuardouEAProximaRemessaSegueAsMarcas)
{
    const CasoPerdido caso = GetParam();
    contaCom(QStringLiteral("001"), QStringLiteral("400"), 2);
    const QByteArrayList nossos{"12345670000000041", "12345670000000042"};
    ASSERT_NO_FATAL_FAILURE(ligar());
    abrir();
    ASSERT_EQ(janela->ListView1->topLevelItemCount(), 2);
    auto &dialogos = ScriptedDialogs::current();

    // the statement that marks a charge sent
    intermediario->armar(caso.corte, QByteArrayLiteral("SET FL_REMESSASTATUS_RECB = CASE"), caso.foraDoAr);
    janela->BtGerar->click();
    ASSERT_TRUE(intermediario->cortou());
    const QString dito = dialogos.lastText();
    // the file of remittance 1 was written whatever the commit's fate
    EXPECT_EQ(lerArquivo(), qMakePair(1, nossos));
    if (caso.foraDoAr) {
        EXPECT_TRUE(dito.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida enquanto a remessa 1 era "
                                                   "gravada, e ainda não é possível saber se as cobranças dela foram "
                                                   "marcadas como enviadas. O arquivo da remessa 1 foi gravado em ")))
            << dito.toStdString();
        EXPECT_EQ(janela->ListView1->topLevelItemCount(), 0);
        gravarJanela(*janela, QStringLiteral("geracao-de-remessa-resposta-perdida"));
        // the server answers again; the clerk opens the window once more, as told
        intermediario->reabrir();
        delete janela;
        abrir();
    } else if (caso.marcadas) {
        EXPECT_EQ(dito, QStringLiteral("Remessa gerada com Sucesso !!!"));
    } else {
        EXPECT_TRUE(dito.startsWith(QStringLiteral("A remessa 1 não foi gravada: A conexão com o banco de dados foi "
                                                   "perdida")))
            << dito.toStdString();
        EXPECT_TRUE(dito.contains(QStringLiteral("As cobranças continuam aguardando remessa. O arquivo da remessa 1 já "
                                                 "foi gravado em ")))
            << dito.toStdString();
        EXPECT_TRUE(dito.endsWith(QStringLiteral(": não o envie ao banco; gere a remessa de novo.")))
            << dito.toStdString();
    }
    EXPECT_EQ(status(), caso.marcadas ? (QStringList{"2", "2"}) : (QStringList{"1", "1"}));
    EXPECT_EQ(janela->ListView1->topLevelItemCount(), caso.marcadas ? 0 : 2);
    if (caso.marcadas)
        return;
    // the next remittance carries them under the next number
    janela->BtGerar->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"));
    EXPECT_EQ(lerArquivo(), qMakePair(2, nossos));
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB FROM RECEBIMENTO")),
              (QStringList{"2/2", "2/2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Corte, RemessaRespostaPerdida,
    ::testing::Values(CasoPerdido{"RespostaPerdida", Intermediario::Corte::DepoisDaResposta, false, true},
                      CasoPerdido{"PedidoPerdido", Intermediario::Corte::AntesDoPedido, false, false},
                      CasoPerdido{"ForaDoArGravada", Intermediario::Corte::DepoisDaResposta, true, true},
                      CasoPerdido{"ForaDoArNaoGravada", Intermediario::Corte::AntesDoPedido, true, false}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
