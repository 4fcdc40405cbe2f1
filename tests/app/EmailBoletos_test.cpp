// "Enviar boletos por e-mail" end to end: the window queues the message with the
// slip the main window's print job writes, the companion's queue sends it to a
// real SMTP server on 127.0.0.1, and what arrived is read as a mail reader reads
// it: GMime parses the message, the logo is found by its content id inside the
// related part, the attached PDF's bar code is read by zbar. And what a message
// says, and where it goes, is what is stored when it is made, though the list
// that ticked the charge was read before the change.

#include "AddProdServ.h"
#include "CadSacado.h"
#include "CampoData.h"
#include "CodigoBarras.h"
#include "ConfigCompanheiro.h"
#include "EmailCartas.h"
#include "EmpresaClass.h"
#include "EnviarBoletos.h"
#include "FilaEmails.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "LeituraEmail.h"
#include "NovoBoleto.h"
#include "Sacado.h"
#include "ServidorSmtpReal.h"
#include "support/LeituraBoletos.h"
#include "support/NaJanela.h"
#include "support/PrincipalAberto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>


namespace {

class EmailBoletos : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        ASSERT_TRUE(caixa.isValid());
        QFile logo(programa.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write(QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
        logo.close();
        // The queue is sent below, by the test: the companion is not started.
        anteriores = EmailCartas::servicos();
        EmailCartas::Servicos s = anteriores;
        s.executarEnvio = [] {};
        EmailCartas::instalar(s);
    }
    void TearDown() override
    {
        EmailCartas::instalar(anteriores);
        PrincipalAberto::TearDown();
    }

    EmailCartas::Servicos anteriores;
    QTemporaryDir caixa;
};

} // namespace

TEST_F(EmailBoletos, SlipGoesAsPdfAttachmentWithItsLinkAndTheInlineLogo)
{
    // The account as the slip tests of the print job have it (the agency's account, no separate code).
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB='' WHERE ID_CONTA_CB=%1").arg(idConta));
    const int ana = sacado(QStringLiteral("Ana Lúcia"));
    exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.75"));
    // The company's own second-copy page.
    Principal::gravarIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link"), true,
                               QStringLiteral("https://sol.exemplo.com.br/boleto.php"));
    carregarTodas();
    marcar({id});
    QList<_TDado> marcadas;
    for (const _TDado &d : janela->dadosCobrancas())
        if (d.idRecebimento == id)
            marcadas << d;
    ASSERT_EQ(marcadas.size(), 1);

    TFormEnviarBoletos enviar([&marcadas] { return marcadas; }, janela.get());
    // The first page's own text names the link; the subject is the clerk's.
    EXPECT_TRUE(enviar.MemoCarta[0]->toPlainText().contains(QStringLiteral("%endereco_boleto%")));
    enviar.EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
    enviar.Button2Click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam."));
    // The slip was numbered and counted as printed.
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    const QString nossoNumero =
        valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    EXPECT_FALSE(nossoNumero.isEmpty());

    ServidorSmtpReal servidor(QStringLiteral("normal"), caixa.path());
    ASSERT_NE(servidor.porta(), 0);
    ConfigCompanheiro c;
    c.email = QStringLiteral("cobranca@sol.com.br");
    c.servidor = QStringLiteral("127.0.0.1");
    c.porta = servidor.porta();
    c.seguranca = ConfigCompanheiro::Nenhuma;
    c.usuario = QStringLiteral("loja");
    c.senha = QStringLiteral("segredo");
    const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(c);
    ASSERT_EQ(r.size(), 1);
    ASSERT_TRUE(r.first().enviado) << r.first().erro.toStdString();

    const QStringList recebidas = QDir(caixa.path()).entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(recebidas.size(), 1);
    const QList<ParteLida> partes = lerMensagem(caixa.filePath(recebidas.first()));

    QString texto, html;
    const ParteLida *logo = nullptr, *pdf = nullptr;
    for (const ParteLida &p : partes) {
        if (p.tipo == "text/plain")
            texto = QString::fromUtf8(p.dados);
        else if (p.tipo == "text/html")
            html = QString::fromUtf8(p.dados);
        else if (p.tipo == "image/png")
            logo = &p;
        else if (p.tipo == "application/pdf")
            pdf = &p;
    }
    TCobranca cobrancas;
    QString link;
    cobrancas.linkSegundaVia(marcadas.first().md5Conta, marcadas.first().idSacado, link, false, QStringLiteral("0"),
                             QString::number(id));
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://sol.exemplo.com.br/boleto.php?"))) << link.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Prezado(a) Ana Lúcia"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(link)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 150,75"))) << texto.toStdString();

    // The logo shows in place: an image of the related part whose content id the HTML names.
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pai, QByteArray("multipart/related"));
    EXPECT_FALSE(logo->contentId.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("cid:") + QString::fromLatin1(logo->contentId))) << html.toStdString();

    // The slip itself, attached as a PDF whose bar code a reader takes.
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(pdf->anexo);
    EXPECT_EQ(pdf->arquivo, QByteArray("boleto-") + QByteArray::number(id) + ".pdf");
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(pdf->dados);
    arquivo.close();
    const QStringList codigos = lerCodigos(arquivo.fileName());
    ASSERT_EQ(codigos.size(), 1) << codigos.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(codigos.first().size(), 44);
    EXPECT_TRUE(codigos.first().startsWith(QStringLiteral("3419"))) << codigos.first().toStdString();
    EXPECT_TRUE(codigos.first().mid(9, 10) == QStringLiteral("0000015075")) << codigos.first().toStdString();
    // The temporary slip file is gone once queued.
    EXPECT_FALSE(QFile::exists(Paths::resolve(QStringLiteral("TEMP\\")) + QStringLiteral("boleto-%1.pdf").arg(id)));
}

namespace {

// Who changes the customer or the charge after the list was read.
enum class Quem {
    Cadastro,        // this clerk, in "Clientes"
    Editor,          // this clerk, in "Editar cobrança selecionada"
    OutroBalconista, // another clerk, on a connection of their own
    // another clerk, once "Enviar" was pressed, while the slip of the message is made
    OutroDuranteOBoleto,
};

struct CasoGravado
{
    const char *nome;
    Quem quem;
    const char *email;       // the customer's e-mail after the change; nullptr: kept
    const char *cliente;     // the customer's name; nullptr: kept (another clerk only)
    const char *codigo;      // the customer's code ST_SINCRO_SAC; nullptr: kept (another clerk only)
    const char *valor;       // the charge's amount; nullptr: kept
    const char *vencimento;  // the charge's due date; nullptr: kept
};

const CasoGravado CasosGravados[] = {
    {"EmailCorrigidoNoCadastro", Quem::Cadastro, "ana.nova@exemplo.com.br", nullptr, nullptr, nullptr, nullptr},
    {"EmailApagadoNoCadastro", Quem::Cadastro, "", nullptr, nullptr, nullptr, nullptr},
    {"CobrancaEditada", Quem::Editor, nullptr, nullptr, nullptr, "180.00", "2024-04-20"},
    {"ClienteMudadoPorOutroBalconista", Quem::OutroBalconista, "ana.nova@exemplo.com.br", "Ana Lúcia Prado", "A-77",
     nullptr, nullptr},
    {"EmailApagadoPorOutroBalconista", Quem::OutroBalconista, "", nullptr, nullptr, nullptr, nullptr},
    {"CobrancaMudadaPorOutroBalconista", Quem::OutroBalconista, nullptr, nullptr, nullptr, "180.00", "2024-04-20"},
    {"CobrancaMudadaDuranteOBoleto", Quem::OutroDuranteOBoleto, nullptr, nullptr, nullptr, "180.00", "2024-04-20"},
    {"EmailMudadoDuranteOBoleto", Quem::OutroDuranteOBoleto, "ana.nova@exemplo.com.br", nullptr, nullptr, nullptr,
     nullptr},
};

void PrintTo(const CasoGravado &c, std::ostream *os)
{
    *os << c.nome;
}

// Ana Lúcia's charge of 150,00 due on 28/03/2024, to her old address, ticked in the
// list; the list is never reloaded after the change.
class MensagemDoGravado : public EmailBoletos, public ::testing::WithParamInterface<CasoGravado>
{
protected:
    void SetUp() override
    {
        EmailBoletos::SetUp();
        exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB='' WHERE ID_CONTA_CB=%1").arg(idConta));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 150, 0, 1)"));
        ana = sacado(QStringLiteral("Ana Lúcia"));
        exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='antiga@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
        id = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.00"));
        exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                            "ST_VALOR_COMP, FL_ESPECIAL_COMP, ID_PGMTINDEVIDO_COMP) VALUES (%1, %2, 1, 150, 0, NULL)")
                 .arg(id)
                 .arg(ana));
        carregarTodas();
        marcar({id});
        for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
            if (janela->dadosCobrancas().at(linha).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(linha, 0));
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
        ScriptedDialogs::current().reset();
    }
    void TearDown() override
    {
        outra.fechar();
        EmailBoletos::TearDown();
    }

    void mudar()
    {
        const CasoGravado &c = GetParam();
        switch (c.quem) {
        case Quem::Cadastro:
            naJanela<TFormSacado>([this, &c](TFormSacado &lista) {
                for (int i = 0; i < lista.ListViewSacado->topLevelItemCount(); ++i)
                    if (lista.ListViewSacado->topLevelItem(i)->text(TFormSacado::ColCod) == QString::number(ana))
                        lista.ListViewSacado->setCurrentItem(lista.ListViewSacado->topLevelItem(i));
                naJanela<TFormCadSacado>([&c](TFormCadSacado &editor) {
                    EXPECT_EQ(editor.EdEmail->text(), QStringLiteral("antiga@exemplo.com.br"));
                    editor.EdEmail->setText(QString::fromUtf8(c.email));
                    editor.BTSalvar->click();
                    if (editor.isVisible()) {
                        ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                        editor.reject();
                    }
                });
                lista.Editarselecionado1Click();
                lista.reject();
            });
            acionar(QStringLiteral("Clientes1Click"));
            break;
        case Quem::Editor: {
            AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&c](TFormNovoBoleto *editor) {
                               ASSERT_EQ(editor->ListView1->topLevelItemCount(), 1);
                               editor->ListView1->setCurrentItem(editor->ListView1->topLevelItem(0));
                               naJanela<TFormAddProdServ>([&c](TFormAddProdServ &linha) {
                                   linha.Edit5->setText(QString::fromUtf8(c.valor).replace(QLatin1Char('.'),
                                                                                           QLatin1Char(',')));
                                   linha.FormatNumber();
                                   linha.Button1->click();
                                   if (linha.isVisible())
                                       linha.reject();
                               });
                               editor->ListView1DblClick();
                               editor->EdVencimento->setData(QDate::fromString(QString::fromUtf8(c.vencimento),
                                                                               Qt::ISODate));
                               if (editor->CbConta->currentIndex() < 0)
                                   editor->CbConta->setCurrentIndex(0);
                               editor->BTSalvar->click();
                               if (editor->isVisible()) {
                                   ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                                   editor->reject();
                               }
                           }));
            acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
            ASSERT_TRUE(aberto.visto);
            break;
        }
        case Quem::OutroDuranteOBoleto: {
            // the slip is made through the installed service: the change lands just after it
            EmailCartas::Servicos s = EmailCartas::servicos();
            auto feita = std::make_shared<bool>(false);
            s.boletoPdf = [this, feita, original = s.boletoPdf](int idCobranca) {
                const QString pdf = original(idCobranca);
                if (!*feita) {
                    *feita = true;
                    mudarNoOutro();
                }
                return pdf;
            };
            EmailCartas::instalar(s);
            break;
        }
        case Quem::OutroBalconista:
            mudarNoOutro();
            break;
        }
    }

    // The case's change, made and committed by the other clerk.
    void mudarNoOutro()
    {
        const CasoGravado &c = GetParam();
        {
            TKxBDados outro(&outra);
            if (c.email)
                outro.exe(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='%1' WHERE ID_SACADO_SAC=%2")
                              .arg(QString::fromUtf8(c.email))
                              .arg(ana));
            if (c.cliente)
                outro.exe(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='%1' WHERE ID_SACADO_SAC=%2")
                              .arg(QString::fromUtf8(c.cliente))
                              .arg(ana));
            if (c.codigo)
                outro.exe(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC='%1' WHERE ID_SACADO_SAC=%2")
                              .arg(QString::fromUtf8(c.codigo))
                              .arg(ana));
            if (c.valor) {
                outro.exe(QStringLiteral("UPDATE RECEBIMENTO SET VL_EMITIDO_RECB=%1, VL_TOTAL_RECB=%1, "
                                         "DT_VENCIMENTO_RECB='%2' WHERE ID_RECEBIMENTO_RECB=%3")
                              .arg(QString::fromUtf8(c.valor), QString::fromUtf8(c.vencimento))
                              .arg(id));
                outro.exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_VALOR_COMP=%1 WHERE ID_BOLETO_COMP=%2")
                              .arg(QString::fromUtf8(c.valor))
                              .arg(id));
            }
        }
    }

    // "Notificar por e-mail" from the main list, the first page's text naming every
    // value of the charge and its customer.
    void notificar()
    {
        AoAbrir janelaEnvio("TFormEnviarBoletos", std::function<void(TFormEnviarBoletos *)>([](TFormEnviarBoletos *e) {
                                e->cbCarta->setCurrentIndex(0);
                                e->EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
                                e->MemoCarta[0]->setPlainText(
                                    QStringLiteral("Olá %cliente%, seu boleto de R$ %valor% vence em %vencimento%.\n"
                                                   "Portal: %login% / %senha%"));
                                e->Button2Click();
                                e->reject();
                            }));
        acionar(QStringLiteral("Notificarporemail1Click"));
        ASSERT_TRUE(janelaEnvio.visto);
    }

    QString sacadoGravado(const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM SACADO WHERE ID_SACADO_SAC=%2").arg(QLatin1String(coluna)).arg(ana));
    }
    QString cobrancaGravada(const QString &expressao)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2").arg(expressao).arg(id));
    }

    ConexaoDados outra;
    int ana = 0;
    int id = 0;
};

TEST_P(MensagemDoGravado, ORecipienteEOTextoSaoOsGravadosQuandoAMensagemEFeita)
{
    const CasoGravado &caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(mudar());
    if (caso.quem == Quem::OutroDuranteOBoleto)
        ASSERT_NO_FATAL_FAILURE(notificar());

    // the change is stored; the list still shows what it read before
    const QString email = sacadoGravado("ST_EMAIL_SAC");
    const QString nome = sacadoGravado("ST_NOME_SAC");
    const Currency valorGravado = KxUteis::ToCurrency(cobrancaGravada(QStringLiteral("VL_EMITIDO_RECB")));
    const QDate vencimento = QDate(cobrancaGravada(QStringLiteral("EXTRACT(YEAR FROM DT_VENCIMENTO_RECB)")).toInt(),
                                   cobrancaGravada(QStringLiteral("EXTRACT(MONTH FROM DT_VENCIMENTO_RECB)")).toInt(),
                                   cobrancaGravada(QStringLiteral("EXTRACT(DAY FROM DT_VENCIMENTO_RECB)")).toInt());
    if (caso.email)
        ASSERT_EQ(email, QString::fromUtf8(caso.email));
    if (caso.valor) {
        ASSERT_EQ(valorGravado, Currency::fromDecimalText(QString::fromUtf8(caso.valor)));
        ASSERT_EQ(vencimento, QDate::fromString(QString::fromUtf8(caso.vencimento), Qt::ISODate));
    }
    // nothing reloads the list after another clerk's change (a change made while the
    // slip was made is already past the e-mail window, which reloads the list)
    if (caso.quem == Quem::OutroBalconista) {
        const _TDado *lista = nullptr;
        for (const _TDado &d : janela->dadosCobrancas())
            if (d.idRecebimento == id)
                lista = &d;
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->sacadoEmail, QStringLiteral("antiga@exemplo.com.br"));
        EXPECT_EQ(KxUteis::ToCurrency(lista->valorPago), Currency::fromDecimalText(QStringLiteral("150.00")));
    }

    if (caso.quem != Quem::OutroDuranteOBoleto)
        ASSERT_NO_FATAL_FAILURE(notificar());
    const QStringList fila = FilaEmails::pendentes();

    if (email.isEmpty()) {
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("0 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 1 falharam.\r\n\r\n"
                                 "Não foram enviados, pois os clientes não têm e-mail cadastrado:\r\n"
                                 "Cobrança #%1 (%2)")
                      .arg(id)
                      .arg(nome));
        EXPECT_TRUE(fila.isEmpty()) << fila.join(QLatin1Char(' ')).toStdString();
        // no slip was numbered or counted for a message that did not go
        EXPECT_EQ(cobrancaGravada(QStringLiteral("NM_IMPRESSOES_RECB")), QStringLiteral("0"));
        return;
    }

    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam."));
    ASSERT_EQ(fila.size(), 1);
    const QString arquivo = QFileInfo(fila.first()).isAbsolute() ? fila.first() : QDir(FilaEmails::pasta()).filePath(fila.first());
    const MensagemLida m = lerArquivo(arquivo);
    EXPECT_EQ(m.para, QStringList{nome + QStringLiteral(" <") + email + QLatin1Char('>')});
    const QString texto = m.texto().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString identificador = sacadoGravado("ST_SINCRO_SAC");
    TEmpresa empresa;
    const QString esperado =
        QStringLiteral("Olá %1, seu boleto de R$ %2 vence em %3.\nPortal: %4 / %5")
            .arg(nome, KxUteis::CurrencyToText(valorGravado), vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                 empresa.loginSacadoHP(QString::number(ana), identificador),
                 empresa.senhaSacadoHP(QString::number(ana), identificador));
    EXPECT_TRUE(texto.startsWith(esperado)) << texto.toStdString() << "\n--- esperado:\n" << esperado.toStdString();

    // the attached slip states the same stored amount and due date: its bar code
    // and its printed text
    const ParteLida *pdf = m.parte("application/pdf");
    ASSERT_NE(pdf, nullptr);
    QTemporaryDir pasta;
    QFile anexo(pasta.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(anexo.open(QIODevice::WriteOnly));
    anexo.write(pdf->dados);
    anexo.close();
    const QStringList codigos = lerCodigos(anexo.fileName());
    ASSERT_EQ(codigos.size(), 1) << codigos.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(codigos.first().mid(5, 4),
              QStringLiteral("%1").arg(CodigoBarras::FatorVencimento(vencimento), 4, 10, QLatin1Char('0')));
    EXPECT_EQ(codigos.first().mid(9, 10),
              QStringLiteral("%1").arg(valorGravado.raw() / 100, 10, 10, QLatin1Char('0')));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {anexo.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString impresso = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(impresso.contains(KxUteis::CurrencyToText(valorGravado))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(vencimento.toString(QStringLiteral("dd/MM/yyyy")))) << impresso.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, MensagemDoGravado, ::testing::ValuesIn(CasosGravados),
                         [](const ::testing::TestParamInfo<CasoGravado> &info) { return std::string(info.param.nome); });

} // namespace

// A slip the print job cannot make (a fixed nosso número outside carteira 112) is
// no message "with the slip attached": it fails, named with why; the other goes.
TEST_F(EmailBoletos, ChargeWhoseSlipCannotBeMadeFailsNamed)
{
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB='', ST_CARTEIRA_CB='109' WHERE ID_CONTA_CB=%1").arg(idConta));
    const int ana = sacado(QStringLiteral("Ana Lúcia"));
    exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int boa = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.75"));
    const int fixa = cobranca(ana, 0, QStringLiteral("2024-04-28"), QStringLiteral("150.75"));
    exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_NOSSONUMEROFIXO_RECB=1, ST_NOSSONUMERO_RECB='12345678' "
                        "WHERE ID_RECEBIMENTO_RECB=%1").arg(fixa));
    carregarTodas();
    marcar({boa, fixa});
    QList<_TDado> marcadas;
    for (const _TDado &d : janela->dadosCobrancas())
        if (d.idRecebimento == boa || d.idRecebimento == fixa)
            marcadas << d;
    ASSERT_EQ(marcadas.size(), 2);

    TFormEnviarBoletos enviar([&marcadas] { return marcadas; }, janela.get());
    enviar.EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
    enviar.Button2Click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 1 falharam.\r\n\r\n"
                             "Não foram enviados:\r\nCobrança #%1 (Ana Lúcia): não foi possível gerar o boleto.")
                  .arg(fixa));
    ASSERT_EQ(FilaEmails::pendentes().size(), 1);
    QFile mensagem(QDir(FilaEmails::pasta()).filePath(FilaEmails::pendentes().first()));
    ASSERT_TRUE(mensagem.open(QIODevice::ReadOnly));
    const QByteArray bytes = mensagem.readAll();
    EXPECT_TRUE(bytes.contains(QStringLiteral("Boleto %1").arg(boa).toUtf8()));
    EXPECT_TRUE(bytes.contains("application/pdf"));
}
