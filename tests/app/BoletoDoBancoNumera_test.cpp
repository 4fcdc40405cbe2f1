// A slip whose number the bank gives goes out, on every path, only with that number:
// before the bank's confirmation of the entry it is left out of the print, the
// e-mail and the second copy, the other slips go, and the clerk is told which and
// why; after it, the slip carries the bank's number, its bar code and its digitable
// line with it. Beside it a second Santander account whose slips the program
// numbers: its slips go out at once.

#include "support/SantanderNumera.h"
#include "support/ImpressaoBoletosFixture.h"
#include "support/LeituraBoletos.h"
#include "support/NaJanela.h"
#include "support/ProdutoNaCobranca.h"

#include "CodigoBarras.h"
#include "EmailCartas.h"
#include "EnviarBoletos.h"
#include "KxXMLUteis.h"
#include "LeituraEmail.h"
#include "NovoBoleto.h"
#include "SegundaViaOnline.h"

#include <QPlainTextEdit>

namespace {

class BoletoDoBancoNumera : public SantanderNumera
{
protected:
    void SetUp() override
    {
        SantanderNumera::SetUp();
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                            "ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, "
                            "NM_EMISSAO_CB, NM_CNAB_CB, DT_SALDOINICIAL_CB) VALUES (1, '033', 'Santander próprio', "
                            "'0123-4', '13009876-5', '7654321', '101', '00', 2, 400, '2024-01-01')"));
        propria = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='fulano@exemplo.com.br'"));
        // the queue is read below; the companion is not started
        anteriores = EmailCartas::servicos();
        EmailCartas::Servicos s = anteriores;
        s.executarEnvio = [] {};
        EmailCartas::instalar(s);
    }
    void TearDown() override
    {
        EmailCartas::instalar(anteriores);
        TKxXmlPadrao::definirSaidaPadrao(QString());
        SantanderNumera::TearDown();
    }

    // The entries of the bank-numbered charges sent; the bank confirms the first
    // under its number 123.
    void confirmarPrimeira(const QList<int> &enviadas)
    {
        noMenu(enviadas, "Marcarcobranaspararemessa1Click", false);
        const QList<DetalheRemessa> entradas = remessa();
        ASSERT_EQ(entradas.size(), enviadas.size());
        EXPECT_EQ(retorno(QStringLiteral("confirmacao.ret"),
                          {linha(daCobranca(entradas, enviadas.first()), numeroSantander(123), "02")}),
                  QStringList{QStringLiteral("Sucesso")});
    }

    // The charges checked and printed as "Boleto A": the PDF written (empty for none)
    // and what the clerk was told.
    QString imprimir(const QList<int> &ids, QStringList *avisos)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
        const qsizetype antes = biblioteca.arquivosPdf().size();
        {
            RespostasTipoImpressao respostas({0});
            acionar(QStringLiteral("Imprimirmarcados1Click"));
        }
        TKxXmlPadrao::definirSaidaPadrao(QString());
        *avisos = ScriptedDialogs::current().texts();
        const QStringList pdfs = biblioteca.arquivosPdf();
        return pdfs.size() == antes + 1 ? pdfs.last() : QString();
    }

    // The line the clerk reads of a charge left out, and of them all.
    static QString retida(int id, const char *motivo)
    {
        return TCobranca::avisoSemBoleto(id, QString::fromUtf8(motivo));
    }

    QString impressoes(int id)
    {
        return valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    }

    // "Enviar boletos por e-mail" of the checked charges: what the clerk was told.
    QString enviarPorEmail(const QList<int> &ids)
    {
        carregarTodas();
        QList<_TDado> marcadas;
        for (const _TDado &d : janela->dadosCobrancas())
            if (ids.contains(d.idRecebimento))
                marcadas << d;
        TFormEnviarBoletos enviar([&marcadas] { return marcadas; }, janela.get());
        enviar.EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
        ScriptedDialogs::current().reset();
        enviar.Button2Click();
        return ScriptedDialogs::current().lastText();
    }

    // The messages in the queue, oldest first.
    QStringList fila()
    {
        const QDir pasta(programa.filePath(KxXMLUteis::pastaFila));
        QStringList arquivos;
        for (const QString &f : pasta.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            arquivos << pasta.filePath(f);
        return arquivos;
    }

    // The bar codes of the PDF a queued message carries.
    static QStringList codigosAnexados(const QString &eml, const QString &pasta)
    {
        for (const ParteLida &p : lerMensagem(eml))
            if (p.tipo == "application/pdf") {
                QFile f(QDir(pasta).filePath(QStringLiteral("anexo.pdf")));
                if (!f.open(QIODevice::WriteOnly))
                    return {};
                f.write(p.dados);
                f.close();
                return lerCodigos(f.fileName());
            }
        return {};
    }

    // Santander's free field carries the nosso número, 12 digits and its digit, at
    // 28-40 of the bar code.
    static QString numeroNoCodigo(const QString &codigo) { return codigo.mid(27, 13); }

    int propria = 0;
    EmailCartas::Servicos anteriores;
};

} // namespace

TEST_F(BoletoDoBancoNumera, APrintedSlipCarriesTheBanksNumberOrIsLeftOut)
{
    const int primeira = emitida();
    const int segunda = emitida();
    const int daPropria = emitida(propria);
    const auto numeros = [this](int id) {
        return valor(QStringLiteral("SELECT COALESCE(ST_NOSSONUMERO_RECB, '') || '/' || "
                                    "COALESCE(ST_DOCUMENTOEX_RECB, '') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };
    const QString emitidos = numeros(primeira);

    // nothing sent yet: only the slip the program numbers is printed; the other
    // keeps the numbers its issue gave
    QStringList avisos;
    QString pdf = imprimir({primeira, segunda, daPropria}, &avisos);
    ASSERT_FALSE(pdf.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ImpressaoTeste::paginas(pdf), 1);
    QStringList codigos = lerCodigos(pdf);
    ASSERT_EQ(codigos.size(), 1);
    EXPECT_TRUE(CodigoBarras::Valido(codigos.first().toLatin1()));
    EXPECT_EQ(avisos, QStringList{TCobranca::avisoSemNumeroDoBanco(
                          QStringLiteral("Não foram impressos"),
                          {retida(primeira, "a entrada ainda não foi enviada ao banco"),
                           retida(segunda, "a entrada ainda não foi enviada ao banco")})});
    EXPECT_EQ(impressoes(primeira), QStringLiteral("0"));
    EXPECT_EQ(impressoes(daPropria), QStringLiteral("1"));
    EXPECT_EQ(numeros(primeira), emitidos);

    // the bank confirms the first entry under its number: that slip now carries it;
    // the second waits for its own confirmation
    ASSERT_NO_FATAL_FAILURE(confirmarPrimeira({primeira, segunda}));
    pdf = imprimir({primeira, segunda}, &avisos);
    ASSERT_FALSE(pdf.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ImpressaoTeste::paginas(pdf), 1);
    codigos = lerCodigos(pdf);
    ASSERT_EQ(codigos.size(), 1);
    const QByteArray banco = numeroSantander(123);
    EXPECT_EQ(numeroNoCodigo(codigos.first()), QStringLiteral("00000") + QString::fromLatin1(banco));
    const QString linhaDigitavel = QString::fromLatin1(CodigoBarras::LinhaDigitavel(codigos.first().toLatin1()));
    ASSERT_FALSE(linhaDigitavel.isEmpty());
    const QString texto = ImpressaoTeste::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(linhaDigitavel)) << texto.toStdString();
    EXPECT_EQ(avisos, QStringList{TCobranca::avisoSemNumeroDoBanco(
                          QStringLiteral("Não foram impressos"),
                          {retida(segunda, "o banco ainda não confirmou a entrada")})});
    EXPECT_EQ(impressoes(primeira), QStringLiteral("1"));
    EXPECT_EQ(impressoes(segunda), QStringLiteral("0"));
}

// "Nova cobrança" saved and "Deseja imprimir os boletos agora?" answered Yes: the new
// slip waits for its bank's number, nothing is printed, and the clerk is told.
TEST_F(BoletoDoBancoNumera, TheNewChargeWindowPrintsNoSlipBeforeTheBanksNumber)
{
    exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                        "VALUES (1, 'Mensalidade', 250)"));
    const qsizetype antes = biblioteca.arquivosPdf().size();
    TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
    {
        RespostasTipoImpressao impressao({0});
        bool vista = false;
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            vista = true;
            ASSERT_EQ(d.CbConta->currentText(), QStringLiteral("Santander"));
            d.EdSacado->setText(QString::number(cliente));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("1"));
            ScriptedDialogs::current().answer(Dialogs::Yes); // "Deseja imprimir os boletos agora?"
            d.BTSalvar->click();
            if (d.isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                d.reject();
            }
        });
        acionar(QStringLiteral("Nova1Click"));
        ASSERT_TRUE(vista);
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_EQ(biblioteca.arquivosPdf().size(), antes);
    const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              TCobranca::avisoSemNumeroDoBanco(QStringLiteral("Não foram impressos"),
                                               {retida(id, "a entrada ainda não foi enviada ao banco")}));
    EXPECT_EQ(impressoes(id), QStringLiteral("0"));
}

TEST_F(BoletoDoBancoNumera, AnEmailedSlipCarriesTheBanksNumberOrIsNotSent)
{
    const int primeira = emitida();
    const int daPropria = emitida(propria);

    EXPECT_EQ(enviarPorEmail({primeira, daPropria}),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam.\r\n\r\n")
                  + TCobranca::avisoSemNumeroDoBanco(QStringLiteral("Não foram enviados"),
                                                     {retida(primeira, "a entrada ainda não foi enviada ao banco")}));
    ASSERT_EQ(fila().size(), 1);
    EXPECT_EQ(impressoes(primeira), QStringLiteral("0"));

    ASSERT_NO_FATAL_FAILURE(confirmarPrimeira({primeira}));
    EXPECT_EQ(enviarPorEmail({primeira}),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam."));
    const QStringList mensagens = fila();
    ASSERT_EQ(mensagens.size(), 2);
    QTemporaryDir pasta;
    const QStringList codigos = codigosAnexados(mensagens.last(), pasta.path());
    ASSERT_EQ(codigos.size(), 1);
    EXPECT_EQ(numeroNoCodigo(codigos.first()), QStringLiteral("00000") + QString::fromLatin1(numeroSantander(123)));
}

TEST_F(BoletoDoBancoNumera, TheSecondCopyWaitsForTheBanksNumber)
{
    const int primeira = emitida();
    const int daPropria = emitida(propria);
    // as the new-charge window saves them: the number may be recomputed
    exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_NOSSONUMEROFIXO_RECB=0"));
    // the lines of the second-copy file, by charge id
    const auto publicadas = [](QStringList *retidas) {
        QString arquivo;
        SegundaViaOnline::gerarArquivoSegundaVia(QStringLiteral("1"), QStringLiteral("teste"), arquivo, retidas);
        QFile f(arquivo);
        QMap<int, QString> linhas;
        if (f.open(QIODevice::ReadOnly))
            for (const QString &l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).mid(1))
                if (!l.isEmpty())
                    linhas.insert(l.section(QStringLiteral("||"), 0, 0).toInt(), l);
        f.remove();
        return linhas;
    };
    QStringList retidas;
    QMap<int, QString> linhas = publicadas(&retidas);
    EXPECT_EQ(linhas.keys(), QList<int>{daPropria});
    EXPECT_EQ(retidas, QStringList{retida(primeira, "a entrada ainda não foi enviada ao banco")});

    // "2ª via" of the charge: not offered, and the clerk is told why
    carregarTodas();
    const _TDado *dado = nullptr;
    for (const _TDado &d : janela->dadosCobrancas())
        if (d.idRecebimento == primeira)
            dado = &d;
    ASSERT_NE(dado, nullptr);
    ScriptedDialogs::current().reset();
    EXPECT_FALSE(SegundaViaOnline::abrirSegundaVia(*dado));
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              SegundaViaOnline::avisoSemNumeroDoBanco({retida(primeira, "a entrada ainda não foi enviada ao banco")}));

    // confirmed, it is published with the bank's number for the service to print
    ASSERT_NO_FATAL_FAILURE(confirmarPrimeira({primeira}));
    retidas.clear();
    linhas = publicadas(&retidas);
    EXPECT_EQ(linhas.keys(), (QList<int>{primeira, daPropria}));
    EXPECT_TRUE(retidas.isEmpty());
    EXPECT_TRUE(linhas.value(primeira).endsWith(QStringLiteral("||000000000123 %1||").arg(QLatin1Char(numeroSantander(123).at(7)))))
        << linhas.value(primeira).toStdString();
}
