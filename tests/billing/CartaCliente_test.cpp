#include "EditModelo.h"
#include "EmailCartas.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "ModeloTextoClass.h"
#include "NotificarCliente.h"
#include "NotificarInadiplencia.h"
#include "ImpressaoEmPdf.h"
#include "Paths.h"
#include "support/CorpoCarta.h"
#include "support/FilaDoPrograma.h"
#include "PrincipalUteis.h"
#include "Sacado.h"
#include "support/JanelasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class CartaCliente : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        // The settings file lives in the program folder: one of its own per test.
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        EmailCartas::Servicos s;
        s.enfileirar = [this](const EmailCartas::Mensagem &m) {
            fila << m;
            return true;
        };
        s.executarEnvio = [this] { ++envios; };
        EmailCartas::instalar(s);
    }
    void TearDown() override
    {
        EmailCartas::instalar({});
        Paths::setProgramDir(QString());
        JanelasFixture::TearDown();
    }
    // A user model with RTF text.
    int modelo(const QString &nome, const QByteArray &rtf)
    {
        TModeloTexto modelos;
        return modelos.inserirModelo(nome, QStringLiteral("Aviso"), QStringLiteral("Carta"), KxUteis::BytesToHex(rtf));
    }
    static void marcar(TFormSacado &lista, const QString &nome)
    {
        for (int i = 0; i < lista.ListViewSacado->topLevelItemCount(); ++i)
            if (lista.ListViewSacado->topLevelItem(i)->text(TFormSacado::ColNome) == nome)
                lista.ListViewSacado->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    // The model's letters to the checked customers through the letter dialog.
    static void cartas(TFormSacado &lista, int idModelo, bool imprimir, bool gravarOcorrencia = false)
    {
        naJanela<TFormNotificarCliente>([=](TFormNotificarCliente &dialogo) {
            const int indice = dialogo.cbModelos->findData(idModelo);
            dialogo.cbModelos->setCurrentIndex(indice);
            emit dialogo.cbModelos->activated(indice);
            dialogo.CheckBox1->setChecked(gravarOcorrencia);
            (imprimir ? dialogo.BTImprimir : dialogo.Button1)->click();
        });
        lista.Emitircartas1Click();
    }

    QTemporaryDir programa;
    QList<EmailCartas::Mensagem> fila;
    int envios = 0;
};

} // namespace

TEST_F(CartaCliente, CustomerListPrintsLettersFromTheDialogWithOneOccurrenceEach)
{
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));
    sacado(QStringLiteral("Caio"));
    const int id = modelo(QStringLiteral("Lembrete"), "{\\rtf1\\ansi Prezado %contato%,\\par pague.}");
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    marcar(lista, QStringLiteral("Ana"));
    marcar(lista, QStringLiteral("Bia"));
    naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &dialogo) {
        // Opens on "Adicionar novo modelo de carta ..." without creating one.
        EXPECT_EQ(dialogo.cbModelos->currentText(), QStringLiteral("Adicionar novo modelo de carta ..."));
        dialogo.BTImprimir->click();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione um modelo."));
        const int indice = dialogo.cbModelos->findData(id);
        ASSERT_GT(indice, 0);
        dialogo.cbModelos->setCurrentIndex(indice);
        emit dialogo.cbModelos->activated(indice);
        EXPECT_EQ(dialogo.MemoCarta->toPlainText(), QStringLiteral("Prezado %contato%,\npague.\n"));
        dialogo.CheckBox1->setChecked(true);
        dialogo.BTImprimir->click();
    });
    lista.Emitircartas1Click();

    // One letter per customer, the last checked first; one occurrence each, category 6.
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).size(), 1);
    EXPECT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 2);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CLIENTE_SAC || '|' || ID_TIPO_OCORRENCIA_TOCO || '|' || ST_TITULO_UOC "
                                    "FROM OCORRENCIAS ORDER BY ID_CLIENTE_SAC")),
              (QStringList{QStringLiteral("%1|6|Notificação: Ana").arg(ana), QStringLiteral("%1|6|Notificação: Bia").arg(bia)}));
    // The choice is remembered for this window.
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("Carta.FormSacado"), QStringLiteral("GravarOco")), QStringLiteral("1"));
}

TEST_F(CartaCliente, EmailedLettersAreMergedPerCustomerAndCancelledNewModelsLeaveNothing)
{
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int id = modelo(QStringLiteral("Convite"), "{\\rtf1\\ansi Ol\\'e1 %cliente%, doc %documento%.}");
    const QString modelosAntes = valor(QStringLiteral("SELECT COUNT(*) FROM MODELOS"));
    Principal::gravarIniGlobal(QStringLiteral("Carta.FormSacado"), QStringLiteral("GravarOco"), true, QStringLiteral("0"));

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    marcar(lista, QStringLiteral("Ana"));
    naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &dialogo) {
        EXPECT_FALSE(dialogo.CheckBox1->isChecked());
        // Choosing "Adicionar novo ..." creates a model "Novo"; cancelling its editor removes it.
        naJanela<TFormEditModelo>([](TFormEditModelo &editor) { editor.btCancelar->click(); });
        emit dialogo.cbModelos->activated(0);
        EXPECT_TRUE(dialogo.idModeloEscolhido().isEmpty());
        const int indice = dialogo.cbModelos->findData(id);
        dialogo.cbModelos->setCurrentIndex(indice);
        emit dialogo.cbModelos->activated(indice);
        dialogo.Button1->click();
    });
    lista.Emitircartas1Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MODELOS")), modelosAntes);
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila.first().enderecos, QStringLiteral("ana@exemplo.com.br"));
    EXPECT_EQ(fila.first().assunto, QStringLiteral("Aviso"));
    EXPECT_TRUE(fila.first().texto.startsWith(QStringLiteral("Olá Ana, doc ") + valor(QStringLiteral("SELECT ST_CGC_SAC FROM SACADO")) + QLatin1Char('.'))) << fila.first().texto.toStdString();
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("E-mail adicionado à fila de envio."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("0"));
}

// A letter that did not go is no occurrence: the document fails when shown, or the
// queue refuses the message (which the clerk is told).
TEST_F(CartaCliente, LettersThatDidNotGoRecordNoOccurrence)
{
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int id = modelo(QStringLiteral("Lembrete"), "{\\rtf1\\ansi Prezado %contato%, pague.}");
    // the program's own queue, its folder taken by a file
    instalarFilaDoPrograma();
    ASSERT_TRUE(ocuparFila());
    // the document library's own output, a PDF in a folder that is a file
    {
        QFile ocupada(programa.filePath(QStringLiteral("ocupada")));
        ASSERT_TRUE(ocupada.open(QIODevice::WriteOnly));
    }
    const ImpressaoEmPdf impressao(programa.filePath(QStringLiteral("ocupada/carta.pdf")));

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    marcar(lista, QStringLiteral("Ana"));
    for (const bool imprimir : {true, false}) {
        SCOPED_TRACE(imprimir ? "impressa" : "por e-mail");
        naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &dialogo) {
            const int indice = dialogo.cbModelos->findData(id);
            dialogo.cbModelos->setCurrentIndex(indice);
            emit dialogo.cbModelos->activated(indice);
            dialogo.CheckBox1->setChecked(true);
            (imprimir ? dialogo.BTImprimir : dialogo.Button1)->click();
        });
        lista.Emitircartas1Click();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QStringLiteral("0"));
    }
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("0 de 1 e-mail(s) adicionado(s) à fila de envio.\r\n\r\n"
                                                    "Não foi possível gravar na fila de envio os e-mails de:\r\nAna"));
    EXPECT_TRUE(liberarFila());
}

// A letter by e-mail to a customer without a stored address goes nowhere: it is not
// queued, no occurrence says it went, and the clerk is told whose letters did not
// go and why; the letters of the others go as usual.
TEST_F(CartaCliente, ALetterToACustomerWithoutAnAddressIsNamedAsNotSent)
{
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    sacado(QStringLiteral("Bia"));
    const int caio = sacado(QStringLiteral("Caio"));
    // an address field left with only separators holds no address either
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC=' ; ' WHERE ID_SACADO_SAC=%1").arg(caio));
    const int id = modelo(QStringLiteral("Lembrete"), "{\\rtf1\\ansi Prezado %contato%, pague.}");
    instalarFilaDoPrograma();
    esvaziarFila();

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    for (const char *nome : {"Ana", "Bia", "Caio"})
        marcar(lista, QLatin1String(nome));
    cartas(lista, id, false, true);

    const QList<MensagemLida> fila = filaLida();
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila.first().para, QStringList({QStringLiteral("Ana <ana@exemplo.com.br>")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CLIENTE_SAC || '|' || ST_TITULO_UOC FROM OCORRENCIAS")),
              QStringList({QStringLiteral("%1|Notificação: Ana").arg(ana)}));
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("1 de 3 e-mail(s) adicionado(s) à fila de envio.\r\n\r\n"
                                                    "Não foram enviados, pois os clientes não têm e-mail cadastrado:"
                                                    "\r\nBia\r\nCaio"));
    esvaziarFila();
}

// A dunning letter reads the same on paper and by e-mail: the overdue charges,
// their due dates and the totals of the statement, whichever way it goes out
// (the customer list's letters, or the default notice of the charges list).
TEST_F(CartaCliente, ADunningLetterByEmailListsTheChargesItsPrintedLetterLists)
{
    const int ana = sacado(QStringLiteral("Ana"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br', ST_DIAVENCIMENTO_SAC='10' "
                              "WHERE ID_SACADO_SAC=%1").arg(ana));
    const int idConta = conta();
    const int c1 = cobranca(ana, idConta, 0, QStringLiteral("2024-02-10"), QStringLiteral("100"),
                            {QStringLiteral("VL_TXMULTA_RECB=2")});
    const int c2 = cobranca(ana, idConta, 0, QStringLiteral("2024-02-20"), QStringLiteral("50"),
                            {QStringLiteral("VL_TXMULTA_RECB=2")});
    // paid: in no statement
    cobranca(ana, idConta, 1, QStringLiteral("2024-01-10"), QStringLiteral("70"));
    TModeloTexto modelos;
    const int id = modelo(QStringLiteral("Cobrança amigável"),
                          "{\\rtf1\\ansi Prezado %contato%,\\par n\\'e3o identificamos o pagamento das cobran\\'e7as "
                          "abaixo:\\par %extrato%\\par Cobran\\'e7as %cobranca% vencidas em %vencimento%, "
                          "total %pendencia%.\\par Atenciosamente, %cedente.nome%}");
    modelos.definirAplicacao(TModeloTexto::CartaInadimplencia, id);
    instalarFilaDoPrograma();
    esvaziarFila();

    TFormSacado lista(nullptr, &usuario);
    lista.show();
    marcar(lista, QStringLiteral("Ana"));
    cartas(lista, id, false);
    const QList<MensagemLida> fila = filaLida();
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila.first().para, QStringList({QStringLiteral("Ana <ana@exemplo.com.br>")}));
    const QString email = corpoDaCarta(fila.first().texto());

    QString impressas[2];
    {
        const ImpressaoEmPdf impressao(programa.filePath(QStringLiteral("carta.pdf")));
        cartas(lista, id, true);
        impressas[0] = corpoDaCarta(impressao.texto());
    }
    {
        const ImpressaoEmPdf impressao(programa.filePath(QStringLiteral("aviso.pdf")));
        TFormNotificarInadiplencia aviso({{c1, QString::number(ana), QStringLiteral("Ana")}}, nullptr, &usuario);
        aviso.Button1->click();
        impressas[1] = corpoDaCarta(impressao.texto());
    }

    // The statement: both open charges with their fine, none paid, and the total.
    for (const QString &esperado :
         {QStringLiteral("Prezado Ana, não identificamos o pagamento das cobranças abaixo:"),
          QStringLiteral("%1 10/02/24 100,00 2,00 0,00 0,00 0,00 102,00").arg(c1),
          QStringLiteral("%1 20/02/24 50,00 1,00 0,00 0,00 0,00 51,00").arg(c2),
          QStringLiteral("Total inadimplente 153,00"),
          QStringLiteral("Cobranças %1, %2 vencidas em 10\\02\\2024, 20\\02\\2024, total 153,00.").arg(c1).arg(c2)})
        EXPECT_TRUE(email.contains(esperado)) << esperado.toStdString() << "\n" << email.toStdString();
    EXPECT_FALSE(email.contains(QStringLiteral("70,00"))) << email.toStdString();
    EXPECT_FALSE(email.contains(QLatin1Char('%'))) << email.toStdString();
    // Paper and e-mail side by side: the same text.
    for (const QString &impressa : impressas)
        EXPECT_EQ(impressa, email);
}

// A message that would reach the customer with a placeholder the program fills
// in other letters (here the composition of a charge and a readjustment's value)
// is not queued, nor recorded as sent; the clerk is told whose and which.
TEST_F(CartaCliente, AMessageLeftWithAKnownPlaceholderIsNotQueued)
{
    const int ana = sacado(QStringLiteral("Ana")), bia = sacado(QStringLiteral("Bia"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='bia@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(bia));
    struct Caso
    {
        const char *rtf;
        int enfileiradas;
        const char *aviso;
    };
    const Caso casos[] = {
        {"{\\rtf1\\ansi Prezado %cliente%, segue: %composicao%\\par Novo valor: %valor.atual% (%VALOR.ATUAL%)}", 0,
         "0 de 2 e-mail(s) adicionado(s) à fila de envio.\r\n\r\n"
         "Não foram enviados, pois o texto ficaria com variáveis sem valor:\r\n"
         "Ana: %composicao%, %valor.atual%\r\nBia: %composicao%, %valor.atual%"},
        // a name the program does not know is the writer's own text, and goes
        {"{\\rtf1\\ansi Prezado %cliente%, desconto de 10% at\\'e9 %prazo%.}", 2, "E-mail adicionado à fila de envio."},
    };
    instalarFilaDoPrograma();
    TFormSacado lista(nullptr, &usuario);
    lista.show();
    marcar(lista, QStringLiteral("Ana"));
    marcar(lista, QStringLiteral("Bia"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rtf);
        esvaziarFila();
        banco.exec(QStringLiteral("DELETE FROM OCORRENCIAS"));
        cartas(lista, modelo(QStringLiteral("Aviso"), c.rtf), false, true);
        EXPECT_EQ(filaLida().size(), c.enfileiradas);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), QString::number(c.enfileiradas));
        EXPECT_EQ(dialogos().lastText(), QString::fromUtf8(c.aviso));
    }
    esvaziarFila();
}

// Set OCORRENCIAS_CAPTURAS to a folder to look at the dialog as the clerk sees it.
TEST_F(CartaCliente, Captura)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        GTEST_SKIP();
    modelo(QStringLiteral("Lembrete de vencimento"), "{\\rtf1\\ansi Prezado %contato%,\\par lembramos que sua mensalidade vence em breve.}");
    TFormSacado lista(nullptr, &usuario);
    TFormNotificarCliente dialogo(lista, lista.objectName());
    dialogo.show();
    dialogo.cbModelos->setCurrentIndex(1);
    emit dialogo.cbModelos->activated(1);
    dialogo.grab().save(pasta + QStringLiteral("/carta-cliente.png"));
}
