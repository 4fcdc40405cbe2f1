#include "ImportacaoCnab.h"
#include "ImportarCNAB.h"

#include "Paths.h"
#include "Win1252.h"
#include "ScriptedDialogs.h"
#include "../domain/support/CobrancaFixture.h"
#include "support/ArquivosRetorno.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QByteArray segmentoQ(const QByteArray &documento, const QByteArray &nome, const QByteArray &endereco = "RUA UM 10")
{
    return LinhaFixa(240)
        .em(1, "00100013")
        .em(14, "Q")
        .em(19, documento)
        .em(34, nome)
        .em(74, endereco)
        .em(114, "CENTRO")
        .em(129, "01234")
        .em(134, "567")
        .em(137, "SAO PAULO")
        .em(152, "SP");
}

QList<QByteArray> remessa240(const QList<QByteArray> &detalhes, const QByteArray &operacao = "R")
{
    QList<QByteArray> linhas{LinhaFixa(240).em(1, "00100000"), LinhaFixa(240).em(1, "00100011").em(9, operacao)};
    linhas << detalhes << LinhaFixa(240).em(1, "00100015") << LinhaFixa(240).em(1, "00199999");
    return linhas;
}

QByteArray detalhe400(const QByteArray &documento, const QByteArray &nome)
{
    return LinhaFixa(400).em(1, "1").em(221, documento).em(235, nome).em(275, "AV DOIS 20").em(327, "76543").em(332, "210");
}

class ImportacaoCnabTest : public CobrancaFixture
{
protected:
    QString arquivo(const QString &nome, const QList<QByteArray> &linhas)
    {
        return gravarArquivo(pasta.path(), nome, linhas);
    }
    TResultadoImportacaoCnab importar(const QString &caminho, bool *reconhecido = nullptr)
    {
        TResultadoImportacaoCnab r;
        const bool ok = TImportacaoCnab().importarArquivo(caminho, r);
        if (reconhecido)
            *reconhecido = ok;
        return r;
    }
    QString clientes()
    {
        return coluna(QStringLiteral("SELECT ST_NOME_SAC || '|' || COALESCE(ST_CGC_SAC, '') || '|' || "
                                     "COALESCE(ST_CEP_SAC, '') || '|' || COALESCE(ST_CIDADE_SAC, '') || '|' || "
                                     "ST_DIAVENCIMENTO_SAC FROM SACADO ORDER BY ID_SACADO_SAC"))
            .join(QLatin1Char(';'));
    }
    QTemporaryDir pasta;
};

TEST_F(ImportacaoCnabTest, Cnab240TakesThePayersOfSegmentQOnce)
{
    const QByteArray p = LinhaFixa(240).em(1, "00100013").em(14, "P");
    const QByteArray r = LinhaFixa(240).em(1, "00100013").em(14, "R");
    const QString caminho = arquivo(QStringLiteral("rem.txt"),
                                    remessa240({p, segmentoQ("000012345678901", "ANA"), r, p,
                                                segmentoQ("000098765432100", "BIA D'AVILA"), p,
                                                segmentoQ("000000000000000", "SEM DOC"), p,
                                                segmentoQ("", "SEM DOC")}));
    const TResultadoImportacaoCnab resultado = importar(caminho);
    EXPECT_EQ(resultado.arquivo, caminho + QStringLiteral(" (240)"));
    EXPECT_EQ(resultado.registros, 4);
    EXPECT_EQ(resultado.importados, 3); // the two without a document are one payer
    EXPECT_EQ(clientes(), QStringLiteral("ANA|000012345678901|01234-567|SAO PAULO|0;"
                                         "BIA D\u2019AVILA|000098765432100|01234-567|SAO PAULO|0;"
                                         "SEM DOC||01234-567|SAO PAULO|0"));

    // Again: the payers with a document are known; the one without comes again.
    const TResultadoImportacaoCnab outra = importar(caminho);
    EXPECT_EQ(outra.importados, 1);
}

TEST_F(ImportacaoCnabTest, OnlyRemittancesAreRead)
{
    bool reconhecido = false;
    auto r = importar(arquivo(QStringLiteral("ret240.txt"), remessa240({segmentoQ("000012345678901", "ANA")}, "T")),
                      &reconhecido);
    EXPECT_TRUE(reconhecido);
    EXPECT_EQ(r.registros, 0);

    r = importar(arquivo(QStringLiteral("ret400.txt"), {LinhaFixa(400).em(1, "02RETORNO"),
                                                         detalhe400("12345678901", "ANA"), LinhaFixa(400).em(1, "9")}),
                 &reconhecido);
    EXPECT_TRUE(reconhecido);
    EXPECT_EQ(r.registros, 0);

    importar(arquivo(QStringLiteral("x.txt"), {LinhaFixa(444)}), &reconhecido);
    EXPECT_FALSE(reconhecido);
    importar(arquivo(QStringLiteral("vazio.txt"), {}), &reconhecido);
    EXPECT_FALSE(reconhecido);
    EXPECT_EQ(clientes(), QString());
}

TEST_F(ImportacaoCnabTest, Cnab400LeavesCityAndStateEmpty)
{
    const auto r = importar(arquivo(QStringLiteral("rem400.txt"),
                                    {LinhaFixa(400).em(1, "01REMESSA"), detalhe400("12345678000199", "EMPRESA X"),
                                     LinhaFixa(400).em(1, "9")}));
    EXPECT_EQ(r.registros, 1);
    EXPECT_EQ(clientes(), QStringLiteral("EMPRESA X|12345678000199|76543-210||0"));
}

// The customer table keeps the digits of the number; a punctuated number in the
// file is the same customer.
TEST_F(ImportacaoCnabTest, PunctuatedNumberMatchesTheRegisteredDigits)
{
    banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC) VALUES ('Ana', '123.456.789-01')"));
    auto r = importar(arquivo(QStringLiteral("a.txt"), remessa240({segmentoQ("123.456.789-01", "ANA")})));
    EXPECT_EQ(r.importados, 0);
    // Leading zeros make another text: that one is inserted.
    r = importar(arquivo(QStringLiteral("b.txt"), remessa240({segmentoQ("000012345678901", "ANA")})));
    EXPECT_EQ(r.importados, 1);
}

// A payer's text is stored as the file holds it, never run; a record that cannot
// become a customer is refused alone, with its line and why.
TEST_F(ImportacaoCnabTest, FileTextsAreStoredAsTheyStandAndBadRecordsAreRefusedAlone)
{
    const QByteArray subSelect = "(select max(ST_SENHA_EMP) from EMPRESA)";
    QByteArray comNulo = segmentoQ("11111111111", "NULO AQUI");
    comNulo[38] = '\0';
    const QString caminho = arquivo(
        QStringLiteral("hostil.rem"),
        remessa240({segmentoQ("55555555555", subSelect), comNulo, segmentoQ("22222222222", "BYTE \x81 RUIM"),
                    QByteArray(segmentoQ("33333333333", "CORTADA")).left(60), segmentoQ("44444444444", ""),
                    segmentoQ("66666666666", "D'\xC1VILA")}));
    const TResultadoImportacaoCnab r = importar(caminho);
    EXPECT_EQ(r.registros, 6);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.recusas,
              (QStringList{QStringLiteral("Linha 4: o campo nome tem o caractere nulo, que o banco de dados não aceita."),
                           QStringLiteral("Linha 5: o campo nome tem o caractere de controle 0x81, que o banco de dados "
                                          "não aceita."),
                           QStringLiteral("Linha 6: o registro tem 60 colunas; o layout tem 240."),
                           QStringLiteral("Linha 7: o registro não tem o nome do pagador.")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO ORDER BY ID_SACADO_SAC")),
              (QStringList{QString::fromLatin1(subSelect), QStringLiteral("D\u2019ÁVILA")}));

    // A file saved as UTF-8 keeps its accents and its positions.
    QByteArray texto;
    for (const QByteArray &linha : remessa240({segmentoQ("77777777777", "JO\xC3O DA CONCEI\xC7\xC3O")}))
        texto += linha + "\r\n";
    QFile utf8(pasta.filePath(QStringLiteral("utf8.rem")));
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write(Win1252::toUnicode(texto).toUtf8());
    utf8.close();
    EXPECT_EQ(importar(utf8.fileName()).importados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO WHERE ST_CGC_SAC = '77777777777'")),
              QStringLiteral("JOÃO DA CONCEIÇÃO"));
}

TEST_F(ImportacaoCnabTest, WindowCountsRecognisedFiles)
{
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    TFormImportarCNAB janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Importar clientes"));
    const QString bom = arquivo(QStringLiteral("rem.txt"), remessa240({segmentoQ("000012345678901", "ANA")}));
    dialogos.answer(bom);
    janela.BTAbrir->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Arquivos foram processados com sucesso."));
    ASSERT_EQ(janela.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(2), QStringLiteral("1"));
    EXPECT_EQ(janela.importarArquivos({bom, arquivo(QStringLiteral("x.txt"), {LinhaFixa(444)})}), 1);
    EXPECT_TRUE(janela.BTFechar->isEnabled());

    // Refused records are counted and told.
    const QString ruim = arquivo(QStringLiteral("ruim.txt"), remessa240({segmentoQ("000012345678902", "")}));
    dialogos.answer(ruim);
    janela.BTAbrir->click();
    EXPECT_EQ(janela.ListView1->topLevelItem(0)->text(3), QStringLiteral("1"));
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("1 registro(s) não foram importados:\r\nruim.txt, Linha 3: o registro não tem o nome do pagador.")));
    EXPECT_EQ(janela.ListView1->headerItem()->text(3), QStringLiteral("Registros recusados"));
    Paths::setProgramDir(QString());
}

} // namespace
