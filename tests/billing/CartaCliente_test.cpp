#include "EditModelo.h"
#include "EmailCartas.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "ModeloTextoClass.h"
#include "NotificarCliente.h"
#include "ImpressaoEmPdf.h"
#include "Paths.h"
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
    naJanela<TFormNotificarCliente>([&](TFormNotificarCliente &dialogo) {
        const int indice = dialogo.cbModelos->findData(id);
        dialogo.cbModelos->setCurrentIndex(indice);
        emit dialogo.cbModelos->activated(indice);
        dialogo.CheckBox1->setChecked(true);
        dialogo.Button1->click();
    });
    lista.Emitircartas1Click();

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
