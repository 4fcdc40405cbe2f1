#include "EnviarBoletos.h"
#include "ImpressaoEmPdf.h"
#include "KxXmlGravador.h"
#include "NotificarInadiplencia.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "support/JanelasFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRadioButton>

namespace {

class NotificarInadiplencia : public JanelasFixture
{
protected:
    // The settings file lives in the program folder: one of its own per test.
    void SetUp() override
    {
        JanelasFixture::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        JanelasFixture::TearDown();
    }
    QTemporaryDir programa;
};

} // namespace

TEST_F(NotificarInadiplencia, FiveChargesOfThreeCustomersGiveThreeLettersAndFourOccurrences)
{
    const int idConta = conta();
    const QStringList nomes{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")};
    QList<int> clientes;
    for (const QString &nome : nomes)
        clientes << sacado(nome);
    // Ana two, Bia two (one of them settled), Caio one.
    const QList<QPair<int, int>> cobrancas{{0, 0}, {0, 3}, {1, 0}, {1, 1}, {2, 0}};
    QList<CobrancaMarcada> marcadas;
    for (const auto &[cliente, status] : cobrancas)
        marcadas.append({cobranca(clientes.at(cliente), idConta, status, QStringLiteral("2024-02-10"), QStringLiteral("100")),
                         QString::number(clientes.at(cliente)), nomes.at(cliente)});
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};

    TFormNotificarInadiplencia janela(marcadas, nullptr, &usuario);
    EXPECT_FALSE(janela.MemoCarta->toPlainText().isEmpty());
    janela.ChBoxOcorrencia->click();
    janela.Button1->click();

    EXPECT_EQ(janela.result(), 1);
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).first().argumentos.first(), QStringLiteral("23"));
    EXPECT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 3);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CLIENTE_SAC || '|' || ID_TIPO_OCORRENCIA_TOCO || '|' || ST_TITULO_UOC "
                                    "|| '|' || DT_RETORNO_OCO FROM OCORRENCIAS ORDER BY ID_OCORRENCIA_OCO")),
              (QStringList{QStringLiteral("%1|2|Notificação de inadimplência: Ana|1899-12-30").arg(clientes[0]),
                           QStringLiteral("%1|2|Notificação de inadimplência: Ana|1899-12-30").arg(clientes[0]),
                           QStringLiteral("%1|2|Notificação de inadimplência: Bia|1899-12-30").arg(clientes[1]),
                           QStringLiteral("%1|2|Notificação de inadimplência: Caio|1899-12-30").arg(clientes[2])}));
    // each holds its own customer's letter
    const QStringList cartas = coluna(QStringLiteral("SELECT TX_CARTA_UOC FROM OCORRENCIAS ORDER BY ID_OCORRENCIA_OCO"));
    ASSERT_EQ(cartas.size(), 4);
    for (int i = 0; i < cartas.size(); ++i) {
        const QString &dono = nomes.at(i < 2 ? 0 : i - 1);
        EXPECT_TRUE(cartas.at(i).contains(dono)) << cartas.at(i).toStdString();
        for (const QString &outro : nomes)
            if (outro != dono)
                EXPECT_FALSE(cartas.at(i).contains(outro)) << cartas.at(i).toStdString();
    }
    EXPECT_EQ(auditoria().last(), QStringLiteral("Impressa carta de inadimplência dos clientes: %1,%2,%3")
                                      .arg(clientes[0]).arg(clientes[1]).arg(clientes[2]));
    // The choice to record is remembered; "Oficio" makes the document kind 26.
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("ocorrencia")), QStringLiteral("1"));
    TFormNotificarInadiplencia outra(marcadas.mid(4), nullptr, &usuario);
    EXPECT_TRUE(outra.ChBoxOcorrencia->isChecked());
    outra.ChBoxOcorrencia->click();
    outra.Oficio->setChecked(true);
    outra.Button1->click();
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).last().argumentos.first(), QStringLiteral("26"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("4"));
}

// The occurrence is written under the charge's customer as registered when it is
// written: the list read "Ana" before the name was corrected.
TEST_F(NotificarInadiplencia, OccurrenceNamesTheCustomerAsStored)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const int id = cobranca(ana, conta(), 0, QStringLiteral("2024-02-10"), QStringLiteral("100"));
    const QList<CobrancaMarcada> marcadas{{id, QString::number(ana), QStringLiteral("Ana")}};
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='Ana Maria Prado' WHERE ID_SACADO_SAC=%1").arg(ana));
    const ImpressaoEmPdf impressao(programa.filePath(QStringLiteral("carta.pdf")));
    TFormNotificarInadiplencia janela(marcadas, nullptr, &usuario);
    if (!janela.ChBoxOcorrencia->isChecked())
        janela.ChBoxOcorrencia->click();
    janela.Button1->click();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CLIENTE_SAC || '|' || ST_TITULO_UOC FROM OCORRENCIAS")),
              QStringList{QStringLiteral("%1|Notificação de inadimplência: Ana Maria Prado").arg(ana)});
    // the letter printed names her as stored too
    EXPECT_TRUE(impressao.texto().contains(QStringLiteral("Ana Maria Prado"))) << impressao.texto().toStdString();
}

// A notice goes by post: a customer without a stored street gets none, no
// occurrence says one went, and the clerk is told whose notices were not printed.
TEST_F(NotificarInadiplencia, ACustomerWithoutAnAddressGetsNoNoticeAndIsNamed)
{
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_ENDERECO_SAC='  ' WHERE ID_SACADO_SAC=%1").arg(bia));
    const QList<CobrancaMarcada> marcadas{
        {cobranca(ana, conta(), 0, QStringLiteral("2024-02-10"), QStringLiteral("100")), QString::number(ana),
         QStringLiteral("Ana")},
        {cobranca(bia, conta(), 0, QStringLiteral("2024-02-10"), QStringLiteral("100")), QString::number(bia),
         QStringLiteral("Bia")}};
    const ImpressaoEmPdf impressao(programa.filePath(QStringLiteral("carta.pdf")));
    TFormNotificarInadiplencia janela(marcadas, nullptr, &usuario);
    if (!janela.ChBoxOcorrencia->isChecked())
        janela.ChBoxOcorrencia->click();
    janela.Button1->click();
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CLIENTE_SAC || '|' || ST_TITULO_UOC FROM OCORRENCIAS")),
              QStringList{QStringLiteral("%1|Notificação de inadimplência: Ana").arg(ana)});
    EXPECT_TRUE(impressao.texto().contains(QStringLiteral("Ana"))) << impressao.texto().toStdString();
    EXPECT_FALSE(impressao.texto().contains(QStringLiteral("Bia"))) << impressao.texto().toStdString();
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("Não foram impressas, pois os clientes não têm endereço cadastrado:\r\nBia"));
}

// No letter, no occurrence: the checked charges are settled, cancelled or deleted
// (the list still shows them open), or the document could not be shown.
TEST_F(NotificarInadiplencia, NoLetterNoOccurrence)
{
    struct Caso
    {
        const char *nome;
        int status;      // as stored
        bool apagada;    // deleted since the list read it
        bool falha;      // the document cannot be written
    };
    const Caso casos[] = {
        {"liquidada", 1, false, false},
        {"cancelada", 2, false, false},
        {"apagada", 0, true, false},
        {"falha ao imprimir", 0, false, true},
    };
    // a folder that is a file: the document library cannot write its PDF there
    {
        QFile ocupada(programa.filePath(QStringLiteral("ocupada")));
        ASSERT_TRUE(ocupada.open(QIODevice::WriteOnly));
    }
    const int idConta = conta();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("DELETE FROM OCORRENCIAS"));
        const int ana = sacado(QStringLiteral("Ana"));
        const int id = cobranca(ana, idConta, c.status, QStringLiteral("2024-02-10"), QStringLiteral("100"));
        if (c.apagada)
            banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        const ImpressaoEmPdf impressao(programa.filePath(c.falha ? QStringLiteral("ocupada/carta.pdf")
                                                                  : QStringLiteral("carta.pdf")));
        TFormNotificarInadiplencia janela({{id, QString::number(ana), QStringLiteral("Ana")}}, nullptr, &usuario);
        if (!janela.ChBoxOcorrencia->isChecked())
            janela.ChBoxOcorrencia->click();
        janela.Button1->click();
        EXPECT_EQ(impressao.texto(), QString());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("0"));
    }
}

// Set OCORRENCIAS_CAPTURAS to a folder to look at the windows as the clerk sees them.
TEST_F(NotificarInadiplencia, Capturas)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        GTEST_SKIP();
    TFormNotificarInadiplencia janela({}, nullptr, &usuario);
    janela.show();
    janela.grab().save(pasta + QStringLiteral("/inadimplencia.png"));
    janela.PageControl1->setCurrentIndex(1);
    janela.grab().save(pasta + QStringLiteral("/inadimplencia-config.png"));
    TFormEnviarBoletos boletos([] { return QList<_TDado>(); });
    boletos.MemoCarta[0]->setPlainText(QStringLiteral("Olá %cliente%,\nsegue o boleto: %endereco_boleto%"));
    boletos.EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
    boletos.show();
    boletos.grab().save(pasta + QStringLiteral("/enviar-boletos.png"));
}
