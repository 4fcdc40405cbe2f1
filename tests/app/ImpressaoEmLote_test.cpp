// The batch dialog prints a selection in batches, and "Salvar em XML" writes the
// document of the slips instead of (or before) printing them.

#include "support/ImpressaoBoletosFixture.h"

using namespace ImpressaoTeste;

TEST_F(ImpressaoBoletos, LoteDe250EmLotesDe100DaTresDocumentos)
{
    cobrancas(250);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;

    TFormImprimirLote lote(janela);
    EXPECT_EQ(imprimirLotes(lote, 100, 3, [&lote](int i) { EXPECT_FALSE(lote.fecharAoTerminar) << i; }), 3);
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_TRUE(lote.fecharAoTerminar);
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 3);
    EXPECT_EQ(paginas(biblioteca.arquivosPdf().at(0)), 100);
    EXPECT_EQ(paginas(biblioteca.arquivosPdf().at(1)), 100);
    EXPECT_EQ(paginas(biblioteca.arquivosPdf().at(2)), 50);
    // Every charge printed once, none twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE NM_IMPRESSOES_RECB=1")), QStringLiteral("250"));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("ImpressaoEmLote"), QStringLiteral("EdFiltro")), QStringLiteral("100"));
}

// "Imprimir apenas boletos não impressos": printed charges leave the selection, so
// the next batch starts at the first charge still unprinted.
TEST_F(ImpressaoBoletos, LoteSoDeNaoImpressosNaoPulaCobrancas)
{
    cobrancas(5);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    TFormImprimirLote lote(janela);
    lote.CheckBox2->setChecked(true);
    imprimirLotes(lote, 2, 3);
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 3);
    EXPECT_EQ(paginas(biblioteca.arquivosPdf().at(2)), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE NM_IMPRESSOES_RECB=1")), QStringLiteral("5"));
}

// The batch dialog counts its month and its day limit from the program's today:
// "<" on an empty month box shows the current month, and "Não incluir clientes com
// boletos vencidos a mais de" 10 dias leaves out what fell due before the 15th.
TEST_F(ImpressaoBoletos, LoteContaOMesEOsDiasDoHojeDoPrograma)
{
    Clock::fix(QDateTime(QDate(2031, 7, 25), QTime(9, 0)));
    const auto vencendoEm = [this](const QDate &dia) {
        return cobrancas(1, {QStringLiteral("DT_VENCIMENTO_RECB='%1'").arg(dia.toString(Qt::ISODate))}).first();
    };
    const int recente = vencendoEm(QDate(2031, 7, 20));
    vencendoEm(QDate(2031, 7, 5));
    vencendoEm(QDate::currentDate()); // the machine's month
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    bool visto = false;
    naJanela<TFormImprimirLote>([&](TFormImprimirLote &lote) {
        visto = true;
        lote.Edit1->setText(QStringLiteral("1"));
        lote.EdVencimento->clear();
        for (QToolButton *b : lote.findChildren<QToolButton *>())
            if (b->text() == QStringLiteral("<"))
                b->click();
        EXPECT_EQ(lote.EdVencimento->text(), QStringLiteral("07/31"));
        lote.CheckBox1->setChecked(true);
        lote.EDDias->setText(QStringLiteral("10"));
        gravarJanela(lote, QStringLiteral("imprimir-lote"));
        RespostasTipoImpressao respostas({0});
        lote.Button1->click();
        if (lote.isVisible())
            lote.reject();
    });
    principal->acao(QStringLiteral("ImprimirLote1Click"))->trigger();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_TRUE(visto);
    EXPECT_EQ(biblioteca.arquivosPdf().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO WHERE NM_IMPRESSOES_RECB>0")),
              QString::number(recente));
}

// Cancelling the print-type dialog of a batch prints nothing and keeps the count.
TEST_F(ImpressaoBoletos, LoteCanceladoNaoAvancaOContador)
{
    cobrancas(3);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    // The menu entry opens the batch dialog.
    bool aberto = false;
    QTimer::singleShot(0, [&aberto] {
        if (auto *d = qobject_cast<TFormImprimirLote *>(QApplication::activeModalWidget())) {
            aberto = d->windowTitle() == QStringLiteral("Impressão de cobranças em lote");
            d->BtFechar->click();
        }
    });
    janela.acao(QStringLiteral("ImprimirLote1Click"))->trigger();
    EXPECT_TRUE(aberto);

    TFormImprimirLote lote(janela);
    lote.Edit1->setText(QStringLiteral("2"));
    {
        RespostasTipoImpressao respostas({});
        lote.Button1->click();
        EXPECT_EQ(respostas.vezes, 1);
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_EQ(janela.loteImpressao, 0);
    EXPECT_TRUE(biblioteca.arquivosPdf().isEmpty());
    EXPECT_EQ(biblioteca.documento(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE NM_IMPRESSOES_RECB=0")), QStringLiteral("3"));
}

// "Salvar em XML" writes the slip document instead of printing it.
TEST_F(ImpressaoBoletos, SalvarEmXmlGravaODocumentoDosBoletos)
{
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    const QString arquivo = programa.filePath(QStringLiteral("boletos.xml"));
    ScriptedDialogs::current().answer(arquivo);
    NoTipoImpressao tipo([](TFormSelTipoImpressao &d, int vez) { (vez == 1 ? d.BtSalvarXML : d.BtCancelar)->click(); });
    janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    tipo.parar();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_EQ(tipo.vezes, 2);
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(QStringLiteral("Arquivo Gerado com sucesso ")));
    EXPECT_TRUE(biblioteca.arquivosPdf().isEmpty());
    EXPECT_FALSE(janela.opcoesImpressao.exportarXml);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<boleto banco=\"341\""));
    EXPECT_TRUE(xml.contains("Jos\xE9 da Concei\xE7\xE3o")); // Windows-1252 on disk
}

// The batch print honours "Salvar em XML" too, and only once: the next batch
// prints its slips and leaves the file alone.
TEST_F(ImpressaoBoletos, SalvarEmXmlValeParaOLoteEApenasUmaVez)
{
    cobrancas(2);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    const QString arquivo = programa.filePath(QStringLiteral("lote.xml"));
    ScriptedDialogs::current().answer(arquivo);
    NoTipoImpressao tipo([](TFormSelTipoImpressao &d, int vez) {
        if (vez == 1) {
            d.BtSalvarXML->click();
        } else {
            d.layouts[0]->setChecked(true);
            d.BTImprimir->click();
        }
    });
    TFormImprimirLote lote(janela);
    lote.EdFiltro->setText(QStringLiteral("1"));
    lote.Edit1->setText(QStringLiteral("2"));
    lote.EdVencimento->clear();
    lote.Button1->click();
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(QStringLiteral("Arquivo Gerado com sucesso ")));
    EXPECT_TRUE(biblioteca.arquivosPdf().isEmpty());
    EXPECT_FALSE(janela.opcoesImpressao.exportarXml);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<boleto banco=\"341\""));
    f.close();
    ASSERT_TRUE(f.remove());

    lote.Button1->click();
    tipo.parar();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_EQ(tipo.vezes, 2);
    EXPECT_EQ(biblioteca.arquivosPdf().size(), 1);
    EXPECT_FALSE(QFile::exists(arquivo));
}

// A "Salvar em XML" the dialog refuses (the body model's picture is missing) asks
// for no export: the "&Visualizar" that follows prints the slips and writes no file.
TEST_F(ImpressaoBoletos, SalvarEmXmlRecusadoNaoExportaNaVisualizacaoSeguinte)
{
    modelosDeCorpo();
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    const QString arquivo = programa.filePath(QStringLiteral("boletos.xml"));
    ScriptedDialogs::current().answer(arquivo);
    const auto escolher = [](TFormSelTipoImpressao &d, const QString &modelo) {
        d.CbCorpoBoleto->setCurrentIndex(d.CbCorpoBoleto->findText(modelo));
        emit d.CbCorpoBoleto->activated(d.CbCorpoBoleto->currentIndex());
    };
    bool ficou = false;
    std::optional<TOpcoesImpressao> aposRecusa;
    NoTipoImpressao tipo([&](TFormSelTipoImpressao &d, int vez) {
        if (vez > 1) {
            d.BtCancelar->click();
            return;
        }
        d.layouts[0]->setChecked(true);
        escolher(d, QStringLiteral("Propaganda"));
        d.BtSalvarXML->click();
        ficou = d.isVisible();
        aposRecusa = janela.opcoesImpressao;
        gravarJanela(d, QStringLiteral("configuracoes-impressao"));
        escolher(d, QStringLiteral("Aviso de assembleia"));
        d.BTImprimir->click();
    });
    janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    tipo.parar();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    EXPECT_TRUE(ficou);
    ASSERT_TRUE(aposRecusa.has_value());
    EXPECT_FALSE(aposRecusa->exportarXml);
    EXPECT_TRUE(aposRecusa->arquivoXml.isEmpty());
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
        QStringLiteral("A imagem do modelo \"Propaganda\" não foi encontrada:\r\n")
        + QDir::toNativeSeparators(TFormResumoPC::arquivoImagem(QStringLiteral("Propaganda")))
        + QStringLiteral("\r\nClique em configurar para escolher a imagem ou escolha outro modelo.")));
    EXPECT_FALSE(ScriptedDialogs::current().texts().contains(QStringLiteral("Arquivo Gerado com sucesso ")));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(janela.opcoesImpressao.exportarXml);
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    EXPECT_TRUE(textoPdf(biblioteca.arquivosPdf().at(0)).contains(QStringLiteral("Assembleia geral no salão de festas.")));
}

// "&XML Sincronização" writes the second-copy document of the company's open charges.
TEST_F(ImpressaoBoletos, XmlDeSincronizacaoGravaODocumentoDaSegundaVia)
{
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal());
    TFormPrincipal &janela = *principal;
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    ScriptedDialogs::current().answer(QStringLiteral("TESTE"));
    NoTipoImpressao tipo([](TFormSelTipoImpressao &d, int vez) {
        if (vez == 1)
            d.BtXmlSincronizacao->click();
        d.BtCancelar->click();
    });
    janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    tipo.parar();
    EXPECT_GE(tipo.vezes, 1);
    const QStringList textos = ScriptedDialogs::current().texts();
    EXPECT_FALSE(textos.contains(QStringLiteral("Esta função ainda não está disponível.")));
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Arquivo gerado com 1 boleto(s)")) && t.contains(QStringLiteral("$TESTE$.xml"));
    })) << textos.join(QLatin1Char('|')).toStdString();
}
