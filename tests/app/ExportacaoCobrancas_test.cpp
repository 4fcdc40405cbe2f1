// "Exportar cobranças": the marked charges written through a layout's templates.

#include "support/PrincipalAberto.h"

#include "ExportacaoCobrancas.h"
#include "ExportarCobs.h"
#include "GravarJanela.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente: ") + arquivo.toUtf8() + '>';
}

class ExportacaoTest : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        const QString origem = QStringLiteral(TEST_SOURCE_DIR "/fixtures/layout-export-cob/padrao");
        const QString destino = QDir(programa.path()).filePath(QStringLiteral("layout-export-cob/padrao"));
        QDir().mkpath(destino);
        for (const char *nome : {"header.txt", "reg.txt", "produtos.txt", "trailer.txt"})
            QFile::copy(origem + QLatin1Char('/') + QLatin1String(nome), destino + QLatin1Char('/') + QLatin1String(nome));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, FL_SERVICO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                            "VALUES (10, 1, 'Mensalidade escolar', 90)"));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, FL_SERVICO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                            "VALUES (11, 1, 'Material didático', 10)"));
    }

    void linha(int cobranca, int produto, const QString &valor)
    {
        exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                            "FL_ESPECIAL_COMP) VALUES (%1, %2, %3, 0)")
                 .arg(cobranca)
                 .arg(produto)
                 .arg(valor));
    }

    // Exports the marked charges through the dialog to the file; the messages shown.
    QStringList exportar(const QString &arquivo)
    {
        ScriptedDialogs::current().reset();
        AoAbrir aberto("TFormExportarCobs", std::function<void(TFormExportarCobs *)>([&](TFormExportarCobs *d) {
                           EXPECT_EQ(d->windowTitle(), QStringLiteral("Exportar cobranças"));
                           EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("padrao"));
                           gravarJanela(*d, QStringLiteral("exportar-cobrancas"));
                           d->Edit1->setText(arquivo);
                           d->Button1->click();
                       }));
        acionar(QStringLiteral("Exportarcobranas1Click"));
        EXPECT_TRUE(aberto.visto);
        return ScriptedDialogs::current().texts();
    }
};

TEST_F(ExportacaoTest, TheFileIsWhatTheTemplatesDescribe)
{
    const int maria = sacado(QStringLiteral("MARIA SOUZA"));
    const int loja = sacado(QStringLiteral("Padaria Pão Quente"), QStringLiteral("11.222.333/0001-81"));
    const int a = cobranca(maria, 0, QStringLiteral("2024-03-05"), QStringLiteral("1234.5"));
    linha(a, 10, QStringLiteral("1200"));
    linha(a, 11, QStringLiteral("34.5"));
    const int b = cobranca(loja, 1, QStringLiteral("2024-04-10"), QStringLiteral("80"),
                           {QStringLiteral("VL_TOTAL_RECB=82.4"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-04-12'")});
    linha(b, 10, QStringLiteral("80"));
    cobranca(maria, 0, QStringLiteral("2024-05-05"), QStringLiteral("10")); // not marked
    carregarTodas();
    marcar({a, b});

    const QString arquivo = programa.filePath(QStringLiteral("saida.txt"));
    EXPECT_EQ(exportar(arquivo), QStringList{QStringLiteral("Cobranças exportadas com sucesso.")});
    EXPECT_EQ(conteudo(arquivo), conteudo(QStringLiteral(TEST_SOURCE_DIR "/fixtures/exportacao-padrao.txt")));

    // an existing file is never overwritten; the choices are remembered
    EXPECT_EQ(exportar(arquivo), QStringList{QStringLiteral("Cobranças exportadas com sucesso.")});
    EXPECT_EQ(conteudo(programa.filePath(QStringLiteral("saida1.txt"))), conteudo(arquivo));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("Cobranças Exp"), QStringLiteral("Arquivo Exp")), arquivo);
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("Cobranças Exp"), QStringLiteral("Layout")),
              QStringLiteral("padrao"));
}

// The file leaves the program: it states each charge and its customer as stored
// when it is written, not as the list read them (another clerk's correction, a
// charge deleted meanwhile).
TEST_F(ExportacaoTest, TheFileStatesTheStoredChargesNotTheListsCopy)
{
    const int maria = sacado(QStringLiteral("MARIA SOUZA"));
    const int a = cobranca(maria, 0, QStringLiteral("2024-03-05"), QStringLiteral("150"));
    const int b = cobranca(maria, 0, QStringLiteral("2024-02-01"), QStringLiteral("20"));
    carregarTodas();
    marcar({a, b});

    exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC = 'MARIA SOUZA LIMA' WHERE ID_SACADO_SAC = %1").arg(maria));
    exec(QStringLiteral("UPDATE RECEBIMENTO SET VL_EMITIDO_RECB = 180, DT_VENCIMENTO_RECB = '2024-04-10' "
                        "WHERE ID_RECEBIMENTO_RECB = %1").arg(a));
    exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(b));

    const QString arquivo = programa.filePath(QStringLiteral("saida.txt"));
    const QStringList mensagens = exportar(arquivo);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first(), QStringLiteral("Cobranças exportadas com sucesso.\r\nNão foram exportadas, pois "
                                                "foram excluídas:\r\nCobrança #%1 (excluída)").arg(b));
    const QByteArray texto = conteudo(arquivo);
    // the header's range is that of the stored due dates of what the file carries
    EXPECT_TRUE(texto.startsWith("0" "10042024" "10042024")) << texto.constData();
    EXPECT_TRUE(texto.contains("MARIA SOUZA LIMA    ")) << texto.constData();
    EXPECT_TRUE(texto.contains("|000000018010042024")) << texto.constData();
    EXPECT_FALSE(texto.contains("|000000002001022024")) << texto.constData();
}

TEST_F(ExportacaoTest, AMissingTemplateWritesNothing)
{
    QFile::remove(programa.filePath(QStringLiteral("layout-export-cob/padrao/trailer.txt")));
    const int a = cobranca(sacado(QStringLiteral("Ana")), 0, QStringLiteral("2024-03-05"), QStringLiteral("10"));
    carregarTodas();
    marcar({a});
    const QString arquivo = programa.filePath(QStringLiteral("saida.txt"));
    const QStringList mensagens = exportar(arquivo);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Não foi possível abrir o arquivo ")));
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(ExportacaoCampos, PlaceholdersFormatAsTheirKindSays)
{
    _TDado d;
    d.idRecebimento = 42;
    d.sacadoNome = QStringLiteral("Ana");
    d.valorPago = QStringLiteral("1.234,50");
    d.vencimento = QStringLiteral("05/03/2024");
    const TArrayExporta campos = ExportacaoCobrancas::camposExportacao(d);
    EXPECT_EQ(ExportacaoCobrancas::valorCampoExportacao(QStringLiteral("cliente"), campos), QStringLiteral("Ana"));
    EXPECT_EQ(ExportacaoCobrancas::valorCampoExportacao(QStringLiteral("CLIENTE ENDEREçO"), campos), QString());
    EXPECT_EQ(ExportacaoCobrancas::valorCampoExportacao(QStringLiteral("Recebimento"), campos),
              QStringLiteral("30/12/1899"));
    EXPECT_EQ(ExportacaoCobrancas::valorCampoExportacao(QStringLiteral("nada"), campos), QString());

    QTemporaryDir pasta;
    QFile reg(pasta.filePath(QStringLiteral("reg.txt")));
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    reg.write("{ID,6,,NUM}{Cliente,20}|{Cliente,6,ESQUERDA}|{Valor,10,,NUMP}|{Vencimento,8,DDMMYYYY,DATA}|{XY,3}|{YZ}|");
    reg.close();
    QFile produtos(pasta.filePath(QStringLiteral("produtos.txt")));
    ASSERT_TRUE(produtos.open(QIODevice::WriteOnly));
    produtos.close();
    ExportacaoCobrancas::Exportacao exportacao(pasta.path());
    EXPECT_EQ(exportacao.registro(d),
              QStringLiteral("000042Ana                 |   Ana|0001234.50|05032024|   ||\r\n"));

    EXPECT_EQ(ExportacaoCobrancas::nomeArquivoLivre(pasta.filePath(QStringLiteral("x.txt"))),
              pasta.filePath(QStringLiteral("x.txt")));
    EXPECT_EQ(ExportacaoCobrancas::nomeArquivoLivre(reg.fileName()), pasta.filePath(QStringLiteral("reg1.txt")));
}

} // namespace
