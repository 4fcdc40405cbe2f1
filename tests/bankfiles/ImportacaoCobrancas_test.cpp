#include "ImportacaoCobrancas.h"
#include "ImportarCobrancas.h"

#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "Intermediario.h"
#include "KxUteis.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "ServicosJanelaPrincipal.h"
#include "../domain/support/CobrancaFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace ColunaImportacao;

// The customer picker's look-up by code, as the main window will offer it: the id.
class PrincipalTeste : public TServicosJanelaPrincipal
{
public:
    QString empresa = QStringLiteral("1");
    QString idEmpresaSelecionada() const override { return empresa; }
    QString cnpjEmpresaSelecionada() const override { return QString(); }
    bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado) override
    {
        TcustomDados d;
        bool numero = false;
        const int id = codigo.trimmed().toInt(&numero);
        if (!numero)
            return false;
        d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id));
        idSacado = d.AsString(QStringLiteral("ID_SACADO_SAC"));
        return !d.Eof();
    }
};

TEST(ImportacaoCobrancas, HeaderWordsNameTheColumns)
{
    EXPECT_EQ(TImportacaoCobrancas::colunasCabecalho(QStringLiteral("cliente|Vencimento|VALOR"), QStringLiteral("|")),
              (QList<int>{1, 2, 3}));
    EXPECT_EQ(TImportacaoCobrancas::colunasCabecalho(
                  QStringLiteral("COD_CLIENTE;obs; ;col 9;NossoNumero;produto;recebimento;juros;multa;complemento"),
                  QStringLiteral(";")),
              (QList<int>{1, 0, -1, 9, 5, 10, 11, 6, 7, 4}));

    const auto linhas = TImportacaoCobrancas::carregar(
        {QStringLiteral("valor|VALOR|obs|cliente"), QStringLiteral("10| 20 |a|"), QStringLiteral("5"),
         QStringLiteral("1|2|b|7|extra")},
        QStringLiteral("|"));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].celula(Valor), QStringLiteral(" 10 20"));
    EXPECT_EQ(linhas[0].celula(Desconhecidas), QStringLiteral("a"));
    EXPECT_EQ(linhas[0].celula(Cliente), QStringLiteral(" "));
    EXPECT_EQ(linhas[1].celula(Valor), QStringLiteral(" 5"));
    EXPECT_EQ(linhas[1].celula(Cliente), QString());
    EXPECT_EQ(linhas[2].celula(Cliente), QStringLiteral(" 7"));
    EXPECT_FALSE(linhas[0].marcada);
}

class ImportacaoCobrancasTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ScriptedDialogs::current().reset();
        idSacado = sacado(QStringLiteral("Fulano"));
        idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'"), QStringLiteral("FL_DESATIVAR_CB=0"),
                         QStringLiteral("FL_FECHADA_CB=0"), QStringLiteral("FL_GERARONLINE_CB=0")});
        produto = novoProduto(QStringLiteral("Mensalidade"), 0);
        inativo = novoProduto(QStringLiteral("Antigo"), 1);
        contaImportacao = {QString::number(idConta), QStringLiteral("001"), QStringLiteral("0123-4"),
                           QStringLiteral("12345-6")};
    }

    QString novoProduto(const QString &descricao, int desativado)
    {
        const int id = ultimoId(QStringLiteral("PRODUTOS"), QStringLiteral("ID_PRODUTO_PRD")) + 1;
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES (%1, '%2', 1, %3)")
                       .arg(id)
                       .arg(descricao)
                       .arg(desativado));
        return QString::number(ultimoId(QStringLiteral("PRODUTOS"), QStringLiteral("ID_PRODUTO_PRD")));
    }

    QList<TLinhaImportacaoCobranca> carregar(const QStringList &linhas)
    {
        auto lidas = TImportacaoCobrancas::carregar(linhas, QStringLiteral("|"));
        for (auto &l : lidas)
            l.marcada = true;
        return lidas;
    }

    std::string cobrancas()
    {
        return coluna(QStringLiteral(
                          "SELECT R.FL_STATUS_RECB || '|' || R.VL_EMITIDO_RECB || '|' || R.DT_VENCIMENTO_RECB || '|' || "
                          "COALESCE(R.ST_NOSSONUMERO_RECB, '') || '|' || COALESCE(CAST(R.DT_LIQUIDACAO_RECB AS DATE), '') || '|' || "
                          "R.FL_IMPORTACAO_RECB || '|' || C.ID_PRODUTO_PRD || '|' || C.ST_VALOR_COMP FROM RECEBIMENTO R "
                          "JOIN COMPO_RECEBIMENTO C ON C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB ORDER BY 1"))
            .join(QLatin1Char(';'))
            .toStdString();
    }

    int idSacado = 0;
    int idConta = 0;
    QString produto;
    QString inativo;
    TContaImportacao contaImportacao;
    PrincipalTeste principal;
};

TEST_F(ImportacaoCobrancasTest, OneChargePerRowWithTheDefaultProduct)
{
    auto linhas = carregar({QStringLiteral("cliente|vencimento|valor"),
                            QStringLiteral("%1|10/05/2024|150,00").arg(idSacado)});
    const auto r = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("0"), produto,
                                                   {produto}, principal, &usuario);
    EXPECT_EQ(r.mensagem(), QStringLiteral("1 cobranças importadas com sucesso e 0 não foram possivel importar."));
    EXPECT_EQ(linhas[0].celula(Status), QStringLiteral("Cobrança Inserida com Sucesso."));
    EXPECT_FALSE(linhas[0].marcada);
    EXPECT_EQ(cobrancas(), QStringLiteral("0|150.0000|2024-05-10|12345670000000001||1|%1|150.0000").arg(produto).toStdString());

    // A second run leaves the imported row alone.
    const auto outra = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("0"), produto,
                                                       {produto}, principal, &usuario);
    EXPECT_EQ(outra.sucessos + outra.falhas, 0);
}

TEST_F(ImportacaoCobrancasTest, BadRowsFailAloneWithTheirReason)
{
    auto linhas = carregar({QStringLiteral("cliente|vencimento|valor|produto|nossonumero|recebimento"),
                            QStringLiteral("|10/05/2024|1,00"), QStringLiteral("999|10/05/2024|1,00"),
                            QStringLiteral("%1|31/02/2024|1,00").arg(idSacado),
                            QStringLiteral("%1|10/05/2024|1,00|%2").arg(idSacado).arg(inativo),
                            QStringLiteral("%1|10/05/2024|20,00||00012345|").arg(idSacado)});
    auto &dialogos = ScriptedDialogs::current();
    const auto r = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("1"), produto, {produto},
                                                   principal, &usuario);
    QStringList status;
    for (const auto &l : linhas)
        status << l.celula(Status);
    EXPECT_EQ(status.join(QLatin1Char('|')).toStdString(), (QStringList{QStringLiteral("Cobrança sem cod. de cliente."), QStringLiteral("Cliente não encontrado."),
                                   QStringLiteral("Data de vencimento inválida. Linha 4, campo Vencimento: \"31/02/2024\"."),
                                   QStringLiteral("ID do produto não cadastrado."),
                                   QStringLiteral("Cobrança Inserida com Sucesso.")}).join(QLatin1Char('|')).toStdString());
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral(" 999Codigo de Cliente Não Encontrado")));
    EXPECT_EQ(r.falhas, 4);
    EXPECT_EQ(r.sucessos, 1);
    EXPECT_TRUE(linhas[1].marcada); // an unknown customer may be tried again
    // Settled today; the file's nosso número kept as the return files will read it.
    EXPECT_EQ(cobrancas(), QStringLiteral("1|20.0000|2024-05-10|00012345|2024-03-15|1|%1|20.0000").arg(produto).toStdString());
}

// Every value is read as exactly what its column takes, or the row is refused with
// its line and field and writes nothing.
TEST_F(ImportacaoCobrancasTest, ValuesAreReadStrictlyAndRefusedRowsWriteNothing)
{
    const QString id = QString::number(idSacado);
    struct Caso
    {
        QString linha;
        QString status; // the start of the row's outcome
    };
    const QList<Caso> casos{
        {id + QStringLiteral("|10/05/2024|abc"), QStringLiteral("Valor inválido: escreva como 1.234,56. Linha 2, campo Valor: \"abc\".")},
        {id + QStringLiteral("|10/05/2024|NaN"), QStringLiteral("Valor inválido")},
        {id + QStringLiteral("|10/05/2024| "), QStringLiteral("Valor inválido: escreva como 1.234,56. Linha 4, campo Valor: \"\".")},
        {id + QStringLiteral("|10/05/2024|10.50"), QStringLiteral("Valor inválido")},
        {id + QStringLiteral("|10/05/2024|1e308"), QStringLiteral("Valor inválido")},
        {id + QStringLiteral("|10/05/2024|-5,00"), QStringLiteral("Valor inválido")},
        {id + QStringLiteral("|10/05/2024|0,00"), QStringLiteral("O valor deve ser maior que zero. Linha 8")},
        {id + QStringLiteral("|10/05/2024|1,00|") + QString(201, QLatin1Char('x')),
         QStringLiteral("O texto tem 201 caracteres; o máximo é 200. Linha 9, campo Complemento: \"xxxx")},
        {id + QStringLiteral("|10/05/2024|1,00|a") + QChar(0) + QStringLiteral("b"),
         QStringLiteral("O texto tem o caractere nulo, que o banco de dados não aceita. Linha 10, campo Complemento: \"a?b\".")},
        {id + QStringLiteral("|10/05/2024|1,00|Conta de \u20ac e \u4e2d"),
         QStringLiteral("O texto tem o caractere \"\u4e2d\" (U+4E2D), que o banco de dados não aceita. Linha 11")},
        {QString(16384, QLatin1Char('1')) + QStringLiteral("|10/05/2024|1,00"),
         QStringLiteral("O texto tem 16384 caracteres; o máximo é 64. Linha 12, campo Cod. Cliente")},
        {id + QStringLiteral("|10/5/24|1,00"), QStringLiteral("Data de vencimento inválida. Linha 13")},
        {id + QStringLiteral("|10/05/2024|1,00|||2x"), QStringLiteral("Taxa inválida: escreva como 2,5. Linha 14, campo Juros (%)")},
        {id + QStringLiteral("|10/05/2024|1,00||||2,5|") + produto + QStringLiteral("x"),
         QStringLiteral("ID do produto inválido. Linha 15")},
        {id + QStringLiteral("|10/05/2024|1,00||||999"), QStringLiteral("Taxa inválida: no máximo 100%. Linha 16, campo Multa (%)")},
        {id + QStringLiteral("|10/05/2024|1,00|||100,01|"), QStringLiteral("Taxa inválida: no máximo 100%. Linha 17, campo Juros (%)")},
        {id + QStringLiteral("|10/05/2024|1.234,56|Taxa d'água|A'1|2,5|2"), QStringLiteral("Cobrança Inserida com Sucesso.")},
        {id + QStringLiteral("|10/05/2024|150|Março \u20ac"), QStringLiteral("Cobrança Inserida com Sucesso.")},
    };
    QStringList texto{QStringLiteral("cliente|vencimento|valor|complemento|nossonumero|juros|multa|produto")};
    for (const Caso &c : casos)
        texto << c.linha;
    auto linhas = carregar(texto);
    const auto r = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("0"), produto, {produto},
                                                   principal, &usuario);
    ASSERT_EQ(linhas.size(), casos.size());
    for (qsizetype i = 0; i < casos.size(); ++i)
        EXPECT_TRUE(linhas[i].celula(Status).startsWith(casos[i].status))
            << i << ": " << linhas[i].celula(Status).toStdString();
    EXPECT_EQ(r.sucessos, 2);
    EXPECT_EQ(r.falhas, int(casos.size()) - 2);
    EXPECT_EQ(r.mensagem(), QStringLiteral("2 cobranças importadas com sucesso e 16 não foram possivel importar."));
    // Only the two good rows, each whole, texts as typed.
    EXPECT_EQ(coluna(QStringLiteral("SELECT R.VL_EMITIDO_RECB || '|' || COALESCE(R.ST_NOSSONUMERO_RECB, '') || '|' || "
                                    "COALESCE(R.VL_TXJUROS_RECB, '') || '|' || C.ST_COMPLEMENTO_COMP FROM RECEBIMENTO R "
                                    "JOIN COMPO_RECEBIMENTO C ON C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB "
                                    "ORDER BY R.ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("1234.5600|A'1|2.5000|Taxa d'água"),
                           QStringLiteral("150.0000|12345670000000002||Março \u20ac")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("2"));
}

// A text file in UTF-8 may hold what the database's Windows-1252 cannot: the clerk's
// processing refuses each such line naming the line, the field and the character,
// and stores nothing of it, never a "?" in its place.
TEST_F(ImportacaoCobrancasTest, TextsTheDatabaseCannotHoldRefuseTheirLineInTheWindow)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    TUsuario sessao;
    sessao.setUsuario(QStringLiteral("TESTE"));
    sessao.setRight(10, true);
    usuarioGlobal = &sessao;
    const QByteArray id = QByteArray::number(idSacado);
    QFile f(programa.filePath(QStringLiteral("cobs.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CLIENTE|VENCIMENTO|VALOR|COMPLEMENTO|NOSSONUMERO\r\n" + id + "|10/05/2024|1,00|" + QStringLiteral("学费 😀").toUtf8()
            + "|\r\n" + id + "|10/05/2024|2,00|" + QStringLiteral("Escola 😀").toUtf8() + "|\r\n" + id
            + "|10/05/2024|3,00|Taxa|" + QStringLiteral("12№3").toUtf8() + "\r\n" + id + "|10/05/2024|4,00|"
            + QStringLiteral("Março €").toUtf8() + "|\r\n");
    f.close();
    QStringList status;
    {
        TFormImportarCobrancas janela(principal);
        ASSERT_TRUE(janela.carregarListas());
        janela.EdArquivo->setText(f.fileName());
        janela.Button1->click();
        ASSERT_EQ(janela.ListViewCobs->topLevelItemCount(), 4);
        janela.Marcartodas1Click();
        janela.CbProduto->setCurrentIndex(0);
        janela.Button2->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("1 cobranças importadas com sucesso e 3 não foram possivel importar."));
        for (int i = 0; i < janela.ListViewCobs->topLevelItemCount(); ++i)
            status << janela.ListViewCobs->topLevelItem(i)->text(Status);
        janela.reject();
    }
    EXPECT_EQ(status,
              (QStringList{QStringLiteral("O texto tem o caractere \"学\" (U+5B66), que o banco de dados não aceita. "
                                          "Linha 2, campo Complemento: \"学费 😀\"."),
                           QStringLiteral("O texto tem o caractere \"😀\" (U+1F600), que o banco de dados não aceita. "
                                          "Linha 3, campo Complemento: \"Escola 😀\"."),
                           QStringLiteral("O texto tem o caractere \"№\" (U+2116), que o banco de dados não aceita. "
                                          "Linha 4, campo Nosso número: \"12№3\"."),
                           QStringLiteral("Cobrança Inserida com Sucesso.")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT R.VL_EMITIDO_RECB || '|' || C.ST_COMPLEMENTO_COMP FROM RECEBIMENTO R "
                                    "JOIN COMPO_RECEBIMENTO C ON C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB")),
              QStringList{QStringLiteral("4.0000|Março €")});
    usuarioGlobal = nullptr;
    Paths::setProgramDir(QString());
}

// A charge whose composition line cannot be written is not kept either.
TEST_F(ImportacaoCobrancasTest, ChargeAndCompositionLineStandOrFallTogether)
{
    banco.exec(QStringLiteral("ALTER TABLE COMPO_RECEBIMENTO ADD CONSTRAINT SEM_GRANDES CHECK (ST_VALOR_COMP < 1000)"));
    auto linhas = carregar({QStringLiteral("cliente|vencimento|valor"),
                            QStringLiteral("%1|10/05/2024|5.000,00").arg(idSacado),
                            QStringLiteral("%1|10/05/2024|50,00").arg(idSacado)});
    const auto r = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("0"), produto, {produto},
                                                   principal, &usuario);
    EXPECT_EQ(linhas[0].celula(Status),
              QStringLiteral("Não foi possível gravar a composição; a cobrança não foi inserida. Linha 2."));
    EXPECT_EQ(r.sucessos, 1);
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("1"));
}

TEST_F(ImportacaoCobrancasTest, NoProductChosenStopsTheRun)
{
    auto linhas = carregar({QStringLiteral("cliente|vencimento|valor"), QStringLiteral("%1|10/05/2024|1,00").arg(idSacado)});
    const auto r = TImportacaoCobrancas::processar(linhas, contaImportacao, QStringLiteral("0"), QString(), {produto},
                                                   principal, &usuario);
    EXPECT_TRUE(r.faltaProduto);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Informe o produto/serviço para o boleto"));
    EXPECT_EQ(cobrancas(), "");
}

TEST_F(ImportacaoCobrancasTest, WindowLoadsChecksAndProcesses)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    TUsuario sessao;
    sessao.setUsuario(QStringLiteral("TESTE"));
    sessao.setRight(10, true);
    usuarioGlobal = &sessao;
    auto &dialogos = ScriptedDialogs::current();
    {
        TFormImportarCobrancas janela(principal);
        EXPECT_EQ(janela.Edit1->text(), QStringLiteral("|"));
        ASSERT_TRUE(janela.carregarListas());
        EXPECT_EQ(janela.CbConta->currentText(), QStringLiteral("Conta principal"));
        EXPECT_EQ(janela.CbProduto->count(), 2); // the active product and the empty item

        janela.EdArquivo->setText(programa.filePath(QStringLiteral("nao-existe.csv")));
        janela.Button1->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Selecione um arquivo válido."));

        QFile f(programa.filePath(QStringLiteral("cobs.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("CLIENTE|VENCIMENTO|VALOR\r\n%1|10/05/2024|150,00\r\n").arg(idSacado).toLatin1());
        f.close();
        janela.EdArquivo->setText(f.fileName());
        janela.Button1->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Registros processados: 1"));
        ASSERT_EQ(janela.ListViewCobs->topLevelItemCount(), 1);
        EXPECT_EQ(janela.ListViewCobs->topLevelItem(0)->text(Vencimento), QStringLiteral(" 10/05/2024"));

        janela.Marcartodas1Click();
        janela.CbProduto->setCurrentIndex(0);
        janela.Button2->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("1 cobranças importadas com sucesso e 0 não foram possivel importar."));
        EXPECT_EQ(janela.ListViewCobs->topLevelItem(0)->checkState(0), Qt::Unchecked);

        // A file saved as UTF-8 is read as UTF-8; one in Windows-1252 as such.
        for (const QByteArray &bytes : {QStringLiteral("março").toUtf8(), QByteArray("mar\xE7o")}) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("CLIENTE|VENCIMENTO|VALOR|COMPLEMENTO\r\n" + QByteArray::number(idSacado) + "|10/05/2024|1,00|"
                    + bytes + "\r\n");
            f.close();
            janela.Button1->click();
            ASSERT_EQ(janela.ListViewCobs->topLevelItemCount(), 1);
            EXPECT_EQ(janela.ListViewCobs->topLevelItem(0)->text(Complemento), QStringLiteral(" março"));
        }
        janela.reject();
    }
    EXPECT_EQ(cobrancas(), QStringLiteral("0|150.0000|2024-05-10|12345670000000001||1|%1|150.0000").arg(produto).toStdString());
    usuarioGlobal = nullptr;
    Paths::setProgramDir(QString());
}

// The import window as the clerk runs it from the program's folder, with a session
// that may issue charges: the file of rows, the window loaded and checked, and each
// row's outcome and check mark as the list shows them.
class JanelaImportacao : public ImportacaoCobrancasTest
{
protected:
    void SetUp() override
    {
        ImportacaoCobrancasTest::SetUp();
        Paths::setProgramDir(programa.path());
        sessao.setUsuario(QStringLiteral("TESTE"));
        sessao.setRight(10, true);
        usuarioGlobal = &sessao;
    }
    void TearDown() override
    {
        usuarioGlobal = nullptr;
        Paths::setProgramDir(QString());
        ImportacaoCobrancasTest::TearDown();
    }

    // "CLIENTE|VENCIMENTO|VALOR", one row of the customer per amount.
    QString arquivo(const QStringList &valores)
    {
        QString texto = QStringLiteral("CLIENTE|VENCIMENTO|VALOR\r\n");
        for (const QString &v : valores)
            texto += QStringLiteral("%1|10/05/2024|%2\r\n").arg(idSacado).arg(v);
        QFile f(programa.filePath(QStringLiteral("cobs.csv")));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(texto.toLatin1());
        return f.fileName();
    }

    // Loaded into the account, every row checked, the first product chosen.
    void carregar(TFormImportarCobrancas &janela, const QString &conta, const QString &nome)
    {
        ASSERT_TRUE(janela.carregarListas());
        janela.CbConta->setCurrentIndex(janela.CbConta->findText(conta));
        janela.EdArquivo->setText(nome);
        janela.Button1->click();
        janela.Marcartodas1Click();
        janela.CbProduto->setCurrentIndex(0);
    }

    static QStringList linhas(const TFormImportarCobrancas &janela)
    {
        QStringList r;
        for (int i = 0; i < janela.ListViewCobs->topLevelItemCount(); ++i)
            r << janela.ListViewCobs->topLevelItem(i)->text(Status) + QLatin1Char('|')
                     + (janela.ListViewCobs->topLevelItem(i)->checkState(0) == Qt::Checked ? u'x' : u'-');
        return r;
    }

    QTemporaryDir programa;
    TUsuario sessao;
};

// A range that runs out stops the run at the row it could not number: the clerk is
// told which rows were imported and which not, and that row stays checked, so the
// run goes on from it once a new range is there.
TEST_F(JanelaImportacao, FaixaEsgotadaParaNaLinhaEDizOQueFoiImportado)
{
    const int idFaixa = conta({QStringLiteral("ST_DESCRICAO_CB='Conta com faixa'"), QStringLiteral("FL_DESATIVAR_CB=0"),
                               QStringLiteral("FL_FECHADA_CB=0"), QStringLiteral("FL_GERARONLINE_CB=0"),
                               QStringLiteral("FL_USARFAIXANN_CB=1"), QStringLiteral("ST_PROXIMONN_CB='1'")});
    const auto faixa = [&](const char *inicio, const char *fim) {
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                                  "VALUES (%1, '%2', '%3')")
                       .arg(idFaixa)
                       .arg(QLatin1String(inicio), QLatin1String(fim)));
    };
    faixa("700", "701");
    const QString nome = arquivo({QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("3,00"),
                                  QStringLiteral("4,00")});
    const auto numeros = [&] {
        return coluna(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB || ' ' || VL_EMITIDO_RECB FROM RECEBIMENTO "
                                     "ORDER BY ID_RECEBIMENTO_RECB"));
    };
    auto &dialogos = ScriptedDialogs::current();
    {
        TFormImportarCobrancas janela(principal);
        ASSERT_NO_FATAL_FAILURE(carregar(janela, QStringLiteral("Conta com faixa"), nome));
        ASSERT_EQ(janela.ListViewCobs->topLevelItemCount(), 4);
        janela.Button2->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa.\r\n"
                                 "Importação interrompida na linha 4: ela e as linhas marcadas seguintes não foram "
                                 "importadas. 2 cobranças importadas com sucesso e 0 não foram possivel importar."));
        EXPECT_EQ(linhas(janela), (QStringList{QStringLiteral("Cobrança Inserida com Sucesso.|-"),
                                       QStringLiteral("Cobrança Inserida com Sucesso.|-"),
                                       QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, "
                                                      "cadastre uma nova faixa.|x"),
                                       QStringLiteral("|x")}));
        EXPECT_EQ(numeros(), (QStringList{QStringLiteral("700 1.0000"), QStringLiteral("701 2.0000")}));
        gravarJanela(janela, QStringLiteral("importar-cobrancas-faixa-esgotada"));

        faixa("800", "801");
        janela.Button2->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("2 cobranças importadas com sucesso e 0 não foram possivel importar."));
        janela.reject();
    }
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("700 1.0000"), QStringLiteral("701 2.0000"),
                                      QStringLiteral("800 3.0000"), QStringLiteral("801 4.0000")}));
}

// The answer to a row's commit lost with the server out of reach: the row is
// neither counted as imported nor as refused, it is left unchecked so that a new
// run cannot bill it twice, and the clerk is told to look at the list first.
TEST_F(JanelaImportacao, RespostaPerdidaDeixaALinhaDesmarcadaEDizQuePodeTerSidoGravada)
{
    ServidorFirebird servidor;
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const QString nome = arquivo({QStringLiteral("1,00"), QStringLiteral("2,00")});

    ConexaoDados::compartilhada().fechar();
    const QString base = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), base));
    Intermediario intermediario(servidor.porta());
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(
        QStringLiteral("127.0.0.1/%1:%2").arg(intermediario.porta()).arg(base), &erro, QStringLiteral("SYSDBA"),
        TUsuario::SenhaPadrao))
        << erro.toStdString();

    auto &dialogos = ScriptedDialogs::current();
    TFormImportarCobrancas janela(principal);
    ASSERT_NO_FATAL_FAILURE(carregar(janela, QStringLiteral("Conta principal"), nome));
    ASSERT_EQ(janela.ListViewCobs->topLevelItemCount(), 2);
    // the first row's commit is answered, the answer never arrives
    intermediario.armar(Intermediario::Corte::DepoisDaResposta, QByteArrayLiteral("COMPO_RECEBIMENTO"), true);
    janela.Button2->click();
    ASSERT_TRUE(intermediario.cortou());
    const QString texto = QStringLiteral("A conexão com o banco de dados foi perdida ao gravar esta cobrança, e não é "
                                         "possível saber se ela foi gravada: confira a lista de cobranças antes de "
                                         "importar esta linha de novo.");
    EXPECT_EQ(dialogos.lastText(), texto
                                       + QStringLiteral("\r\nImportação interrompida na linha 2: as linhas marcadas "
                                                        "seguintes não foram importadas. 0 cobranças importadas com "
                                                        "sucesso e 0 não foram possivel importar."));
    EXPECT_EQ(linhas(janela), (QStringList{texto + QStringLiteral("|-"), QStringLiteral("|x")}));
    gravarJanela(janela, QStringLiteral("importar-cobrancas-resposta-perdida"));
    janela.reject();

    // the server kept the first row's charge, whole
    intermediario.reabrir();
    ConexaoDados::compartilhada().fechar();
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(base), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    EXPECT_EQ(coluna(QStringLiteral("SELECT R.VL_EMITIDO_RECB || ' ' || C.ST_VALOR_COMP FROM RECEBIMENTO R JOIN "
                                    "COMPO_RECEBIMENTO C ON C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB")),
              QStringList{QStringLiteral("1.0000 1.0000")});
    ConexaoDados::compartilhada().fechar();
}

} // namespace
