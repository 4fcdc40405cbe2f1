#include "CorrecaoMonetaria.h"

#include "CobrancaClass.h"
#include "IndicesCorrecao.h"
#include "KxUteisConversoes.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(IndicesCorrecao, LinesOfFourFieldsJoinTheValueAndAShortLineStopsTheReading)
{
    struct Caso
    {
        QStringList linhas;
        int lidas;
        bool valido;
    };
    const Caso casos[] = {
        {{QStringLiteral("2008,7,1,0234"), QStringLiteral("2008,8,1,1")}, 2, true},
        {{}, 0, true},
        {{QStringLiteral("2008,7,1,0234"), QStringLiteral("2008;8;1,5"), QStringLiteral("2008,9,1,2")}, 1, false},
        {{QStringLiteral("2008,7,1")}, 0, false},
    };
    for (const Caso &caso : casos) {
        const IndicesCorrecao::Leitura leitura = IndicesCorrecao::interpretar(caso.linhas);
        EXPECT_EQ(leitura.linhas.size(), caso.lidas) << caso.linhas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(leitura.valido, caso.valido) << caso.linhas.join(QLatin1Char('|')).toStdString();
    }
    const auto primeira = IndicesCorrecao::interpretar({QStringLiteral("2008,7,1,0234")}).linhas.at(0);
    EXPECT_EQ(primeira.ano, QStringLiteral("2008"));
    EXPECT_EQ(primeira.mes, QStringLiteral("7"));
    EXPECT_EQ(primeira.indice, QStringLiteral("1,0234"));
}

TEST(IndicesCorrecao, TheDownloadHostIsASettingOfTheProgramFolder)
{
    QTemporaryDir pasta;
    Paths::setProgramDir(pasta.path());
    QFile ini(pasta.filePath(QStringLiteral("ReDararorara.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[AtualizacaoMonetaria]\r\nservidor=http://indices.exemplo\r\n");
    ini.close();
    EXPECT_EQ(IndicesCorrecao::enderecoDownload().toString(),
              QStringLiteral("http://indices.exemplo/varnel/atualizacao-monetaria.dat"));
    Paths::setProgramDir(QString());
}

// A company database and a program folder holding the index file.
class TabelaCorrecao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        Paths::setProgramDir(pasta.path());
        QDir(pasta.path()).mkpath(QStringLiteral("bin"));
        ScriptedDialogs::current().reset();
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }

    void arquivo(const QByteArray &conteudo)
    {
        QFile f(IndicesCorrecao::arquivoLocal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    static QString celula(const TFormCorrecaoMonetaria &janela, int linha, int coluna)
    {
        const QTableWidgetItem *item = janela.StringGrid1->item(linha, coluna);
        return item ? item->text() : QString();
    }

    // "kind year/month value" of every stored row, newest first, the value with four decimals.
    static QStringList gravados()
    {
        TCobranca cobranca;
        cobranca.listarIndicesCorrecao();
        QStringList linhas;
        for (; !cobranca.Eof(); cobranca.Next())
            linhas << QStringLiteral("%1 %2/%3 %4")
                          .arg(cobranca.AsString(QStringLiteral("ID_INDICE_IAM")),
                               cobranca.AsString(QStringLiteral("NM_ANO_ATM")),
                               cobranca.AsString(QStringLiteral("NM_MES_ATM")))
                          .arg(KxUteis::ToFloat(cobranca.AsString(QStringLiteral("NM_INDICE_ATM"))), 0, 'f', 4);
        return linhas;
    }

    TempDatabase banco;
    QTemporaryDir pasta;
};

TEST_F(TabelaCorrecao, ImportedFileIsStoredOnConfirmationAndShownNewestFirst)
{
    arquivo("2008,7,1,0234\r\n2008,8,1,0310\r\n");
    {
        TFormCorrecaoMonetaria janela;
        janela.FormShow();
        EXPECT_EQ(janela.CbIndice->currentText(), QStringLiteral("TJ - SP"));
        EXPECT_TRUE(janela.ChAtualizarInternet->isChecked());
        janela.ChAtualizarInternet->setChecked(false);
        janela.BtAtualizar->click();
        EXPECT_EQ(celula(janela, 0, 2), QStringLiteral("Indice"));
        EXPECT_EQ(celula(janela, 1, 0), QStringLiteral("2008"));
        EXPECT_EQ(celula(janela, 1, 1), QStringLiteral("7"));
        EXPECT_EQ(celula(janela, 1, 2), QStringLiteral("1,0234"));
        EXPECT_EQ(janela.StringGrid1->rowCount(), 3);
        EXPECT_TRUE(gravados().isEmpty()) << "nothing is stored before confirming";
        janela.BtConfirmar->click();
        EXPECT_EQ(janela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("0 2008/8 1.0310"), QStringLiteral("0 2008/7 1.0234")}));

    TFormCorrecaoMonetaria reaberta;
    reaberta.FormShow();
    EXPECT_EQ(reaberta.CbIndice->currentText(), QStringLiteral("TJ - SP"));
    EXPECT_EQ(celula(reaberta, 1, 1), QStringLiteral("8"));
    EXPECT_EQ(celula(reaberta, 2, 1), QStringLiteral("7"));
    EXPECT_EQ(reaberta.StringGrid1->rowCount(), 4) << "one empty row below the last value";
}

TEST_F(TabelaCorrecao, AFailingInsertKeepsTheOldTable)
{
    banco.exec(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, NM_INDICE_ATM) "
                              "VALUES (0, 2007, 1, 1.5)"));
    arquivo("2008,7,1,0234\n2008,8,x,y\n");
    TFormCorrecaoMonetaria janela;
    janela.FormShow();
    janela.ChAtualizarInternet->setChecked(false);
    janela.BtAtualizar->click();
    janela.BtConfirmar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Erro ao atualizar a tabela."));
    EXPECT_NE(janela.result(), QDialog::Accepted);
    EXPECT_EQ(gravados(), QStringList{QStringLiteral("0 2007/1 1.5000")});
}

TEST_F(TabelaCorrecao, ABadLineSaysSoAndKeepsTheRowsBeforeIt)
{
    arquivo("2008,7,1,0234\n2008;8\n2008,9,1,5\n");
    TFormCorrecaoMonetaria janela;
    janela.FormShow();
    janela.ChAtualizarInternet->setChecked(false);
    janela.BtAtualizar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Arquivo inválido"));
    EXPECT_EQ(celula(janela, 1, 2), QStringLiteral("1,0234"));
    EXPECT_TRUE(celula(janela, 2, 0).isEmpty());
}

TEST_F(TabelaCorrecao, TypingAPointGivesACommaAndLettersAreRefused)
{
    TFormCorrecaoMonetaria janela;
    janela.show();
    janela.StringGrid1->setCurrentCell(1, 2);
    janela.StringGrid1->editItem(janela.StringGrid1->item(1, 2) ? janela.StringGrid1->item(1, 2) : [&] {
        janela.StringGrid1->setItem(1, 2, new QTableWidgetItem);
        return janela.StringGrid1->item(1, 2);
    }());
    auto *editor = janela.StringGrid1->findChild<QLineEdit *>(QStringLiteral("EditorIndice"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1.0a2-3"));
    EXPECT_EQ(editor->text(), QStringLiteral("1,023"));
}

TEST_F(TabelaCorrecao, RowsOutOfRangeAreEmptiedAndNotStored)
{
    TFormCorrecaoMonetaria janela;
    janela.FormShow();
    janela.StringGrid1->setRowCount(5);
    const auto escrever = [&](int linha, const QString &ano, const QString &mes, const QString &valor) {
        janela.StringGrid1->setItem(linha, 0, new QTableWidgetItem(ano));
        janela.StringGrid1->setItem(linha, 1, new QTableWidgetItem(mes));
        janela.StringGrid1->setItem(linha, 2, new QTableWidgetItem(valor));
    };
    escrever(1, QStringLiteral("1899"), QStringLiteral("5"), QStringLiteral("1,1"));
    escrever(2, QStringLiteral("2010"), QStringLiteral("13"), QStringLiteral("1,2"));
    escrever(3, QStringLiteral("2010"), QStringLiteral("3"), QString());
    janela.StringGrid1->setCurrentCell(2, 0);
    janela.StringGrid1->setCurrentCell(4, 0);
    EXPECT_TRUE(celula(janela, 1, 0).isEmpty());
    EXPECT_TRUE(celula(janela, 2, 1).isEmpty());
    EXPECT_EQ(celula(janela, 3, 2), QStringLiteral("0"));
    EXPECT_EQ(janela.StringGrid1->rowCount(), 6) << "entering the last row adds one";
    janela.BtConfirmar->click();
    EXPECT_EQ(gravados(), QStringList{QStringLiteral("0 2010/3 0.0000")});
}

} // namespace
