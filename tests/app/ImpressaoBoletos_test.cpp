// Printing slips as a clerk does it: charges checked in the main window's list go
// through the print-type dialog to a PDF whose bar codes a reader decodes; the
// print job keeps the nosso número and the print counter.

#include "support/ImpressaoBoletosFixture.h"
#include "support/ProdutoNaCobranca.h"

using namespace ImpressaoTeste;

TEST_F(ImpressaoBoletos, TresCobrancasMarcadasViramUmPdfComTresCodigos)
{
    const QList<int> ids = cobrancas(5);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 5);

    // Without a check mark nothing is printed.
    janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhum item marcado."));

    QList<int> marcadas;
    for (int linha : {0, 2, 4}) {
        janela.modeloCobrancas->setData(janela.modeloCobrancas->index(linha, 0), Qt::Checked, Qt::CheckStateRole);
        marcadas << janela.dadosCobrancas().at(linha).idRecebimento;
    }
    {
        // "Boleto A", then the dialog comes back and is cancelled.
        RespostasTipoImpressao respostas({0});
        janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
        EXPECT_EQ(respostas.vezes, 2);
    }
    // The loading window is gone and the main window usable again.
    QApplication::processEvents();
    EXPECT_TRUE(TFormCarregando::FormCarregando.isNull());
    EXPECT_TRUE(janela.isEnabled());
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QString pdf = biblioteca.arquivosPdf().first();
    EXPECT_EQ(paginas(pdf), 3);

    QStringList esperados;
    for (int id : ids) {
        const bool marcada = marcadas.contains(id);
        const QString where = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id);
        EXPECT_EQ(valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB") + where), marcada ? QStringLiteral("1") : QStringLiteral("0"));
        const QString nosso = valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB") + where);
        EXPECT_EQ(nosso.isEmpty(), !marcada) << id;
        if (marcada) {
            const qint64 centavos = KxUteis::ToCurrency(valor(QStringLiteral("SELECT VL_TOTAL_RECB") + where)).toCents();
            esperados << QStringLiteral("341|%1").arg(centavos, 10, 10, QLatin1Char('0'));
        }
    }
    const QStringList lidos = lerCodigos(pdf);
    ASSERT_EQ(lidos.size(), 3) << lidos.join(QLatin1Char(',')).toStdString();
    QStringList obtidos;
    for (const QString &c : lidos) {
        EXPECT_TRUE(CodigoBarras::Valido(c.toLatin1())) << c.toStdString();
        obtidos << c.left(3) + QLatin1Char('|') + c.mid(9, 10);
    }
    obtidos.sort();
    esperados.sort();
    EXPECT_EQ(obtidos, esperados);
}

// A charge saved in the new-charge window on an account numbered from the bank's
// range prints the range's number: the bar code's free field carries the
// portfolio and the nosso número the library made of it (Itaú: carteira, then the
// eight digits of the number), and the slip's text shows it.
TEST_F(ImpressaoBoletos, CobrancaDeFaixaSaiComONumeroDaFaixaNoCodigo)
{
    db.exec(QStringLiteral("UPDATE CONTA_BANCO SET FL_USARFAIXANN_CB=1, ST_PROXIMONN_CB='1', NM_CNAB_CB='400', "
                           "FL_GERARONLINE_CB=0 WHERE ID_CONTA_CB=%1")
                .arg(conta));
    db.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                           "VALUES (%1, '700', '799')")
                .arg(conta));
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                           "VALUES (1, 'Mensalidade', 250)"));
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    {
        // "Nova cobrança": the customer, one line of the product, saved and printed
        // at once ("Boleto A").
        RespostasTipoImpressao impressao({0});
        bool vista = false;
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            vista = true;
            d.EdSacado->setText(QString::number(sacado));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("1"));
            EXPECT_EQ(d.EdValor->text(), QStringLiteral("250,00"));
            ScriptedDialogs::current().answer(Dialogs::Yes); // "Deseja imprimir os boletos agora?"
            d.BTSalvar->click();
            if (d.isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                d.reject();
            }
        });
        janela.acao(QStringLiteral("Nova1Click"))->trigger();
        ASSERT_TRUE(vista);
        EXPECT_GE(impressao.vezes, 1);
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QString pdf = biblioteca.arquivosPdf().first();
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB FROM RECEBIMENTO")), QStringLiteral("700"));

    const QStringList lidos = lerCodigos(pdf);
    ASSERT_EQ(lidos.size(), 1);
    const QString codigo = lidos.first();
    EXPECT_TRUE(CodigoBarras::Valido(codigo.toLatin1())) << codigo.toStdString();
    EXPECT_EQ(codigo.left(3), QStringLiteral("341"));
    EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000025000"));
    EXPECT_EQ(codigo.mid(19, 11), QStringLiteral("10900000700")) << codigo.toStdString();
    EXPECT_TRUE(textoPdf(pdf).contains(QStringLiteral("109/00000700-"))) << textoPdf(pdf).toStdString();

    // The remittance made in its window sends it under the same number (Itaú CNAB
    // 400 detail: nosso número at 63-70, carteira at 84-86, movement at 109-110,
    // amount at 127-139).
    janela.CbFiltro->setCurrentIndex(0);
    janela.EdVencimento->clear();
    janela.carregarCobrancas();
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 1);
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    janela.acao(QStringLiteral("Marcarcobranaspararemessa1Click"))->trigger();
    QTemporaryDir pasta;
    AoAbrir remessa("TFormGerarRemessa",
                    std::function<void(QDialog *)>([&](QDialog *d) { JanelaRemessa::gerar(d, pasta.path()); }));
    janela.acao(QStringLiteral("Gerarremessa2Click"))->trigger();
    ASSERT_TRUE(remessa.visto);
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << ScriptedDialogs::current().texts().join(QStringLiteral(" | ")).toStdString();
    QFile arquivo(QDir(pasta.path()).filePath(arquivos.first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QList<QByteArray> detalhes;
    for (QByteArray linha : arquivo.readAll().split('\n')) {
        linha.replace('\r', QByteArray());
        if (linha.startsWith('1'))
            detalhes << linha;
    }
    ASSERT_EQ(detalhes.size(), 1);
    const QByteArray &detalhe = detalhes.first();
    ASSERT_EQ(detalhe.size(), 400);
    EXPECT_EQ(detalhe.mid(62, 8), QByteArray("00000700"));
    EXPECT_EQ(detalhe.mid(83, 3), QByteArray("109"));
    EXPECT_EQ(detalhe.mid(108, 2), QByteArray("01"));
    EXPECT_EQ(detalhe.mid(126, 13), QByteArray("0000000025000"));
}

// Banco do Brasil names the beneficiary by agency and account, each with its
// digit; an account without a code of the bank's own gives its number there and in
// the bar code (agreement of 6 digits: agency and account after the sequence).
TEST_F(ImpressaoBoletos, BancoDoBrasilImprimeAgenciaEContaDoBeneficiario)
{
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                           "DT_SALDOINICIAL_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, "
                           "ST_CAMPOEXTRA_CB, ST_CARTEIRA_CB, ST_ESPECIEDOC_CB) VALUES (1, '001', 'Conta BB', "
                           "'2024-01-01', '1234-3', '12345-6', '', '123456', '18', 'DM')"));
    const QString bb = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO"));
    cobrancas(1, {QStringLiteral("ID_CONTA_CB=") + bb, QStringLiteral("ST_BANCO_CB='001'"),
                  QStringLiteral("ST_AGENCIABANCO_CB='1234-3'"), QStringLiteral("ST_CONTA_CB='12345-6'")});
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 1);
    const QString pdf = imprimirAPrimeira();
    ASSERT_FALSE(pdf.isEmpty());
    if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
        QFile::copy(pdf, QDir(pasta).filePath(QStringLiteral("boleto-001.pdf")));

    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("1234-3/12345-6"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("1234-3/-"))) << texto.toStdString();
    const QStringList lidos = lerCodigos(pdf);
    ASSERT_EQ(lidos.size(), 1);
    const QString codigo = lidos.first();
    EXPECT_TRUE(CodigoBarras::Valido(codigo.toLatin1())) << codigo.toStdString();
    EXPECT_EQ(codigo.left(3), QStringLiteral("001"));
    EXPECT_EQ(codigo.mid(30, 12), QStringLiteral("123400012345")) << codigo.toStdString();
}

// The slip's processing date is the program's today, not the machine's.
TEST_F(ImpressaoBoletos, DataDoProcessamentoEOHojeDoPrograma)
{
    Clock::fix(QDateTime(QDate(2031, 7, 25), QTime(9, 0)));
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 1);
    const QString pdf = imprimirAPrimeira();
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("01/07/2031"))) << texto.toStdString(); // the due date
    EXPECT_TRUE(texto.contains(QStringLiteral("25/07/2031"))) << texto.toStdString();
}

TEST_F(ImpressaoBoletos, NumeroFixoSessaoSilenciosaEDataNaoImpressa)
{
    const QList<int> livres = cobrancas(1);
    const QList<int> fixa = cobrancas(1, {QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1"),
                                          QStringLiteral("ST_NOSSONUMERO_RECB='999'")});
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal());
    TFormPrincipal &janela = *principal;

    // A silent session stores the number and never counts a print.
    ASSERT_TRUE(janela.iniciarImpressao(true));
    EXPECT_TRUE(janela.adicionarBoleto(QString::number(livres.first())));
    // A fixed number outside portfolio 112 is refused and left alone.
    EXPECT_FALSE(janela.adicionarBoleto(QString::number(fixa.first())));
    janela.finalizarImpressao();
    const QString where = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=");
    EXPECT_FALSE(valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB") + where + QString::number(livres.first())).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB") + where + QString::number(livres.first())),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB") + where + QString::number(fixa.first())),
              QStringLiteral("999"));
    EXPECT_EQ(biblioteca.documento(), nullptr);

    // Checked in the print dialog, "Não imprimir data de vencimento*" sends the
    // date the banks read as none; the slip says so.
    Principal::gravarIniGlobal(QStringLiteral("Impressão"), QStringLiteral("naoimprimirvencimento"), true,
                               QStringLiteral("1"));
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget()))
            d->BTImprimir->click();
    });
    ASSERT_TRUE(janela.iniciarImpressao(false));
    janela.adicionarBoleto(QString::number(livres.first()));
    const QString xml = biblioteca.ObterXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("vencimento=\"07/10/1997\""))) << xml.toStdString();
    biblioteca.Fim();

    // A cancelled dialog leaves no session open.
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget()))
            d->BtCancelar->click();
    });
    EXPECT_FALSE(janela.iniciarImpressao(false));
    EXPECT_EQ(biblioteca.documento(), nullptr);
}

// The bank-account register reaches the main window's print job: a changed agency
// renumbers the account's charges through a silent session, counting no print;
// saved unchanged while the online service knows it, the account renumbers nothing,
// and another account's charges are never touched.
TEST_F(ImpressaoBoletos, ContaAlteradaRenumeraAsCobrancasPelaSessaoSilenciosa)
{
    const QList<int> ids = cobrancas(2, {QStringLiteral("ST_NOSSONUMERO_RECB='antigo'")});
    db.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_MD5_CB='abc' WHERE ID_CONTA_CB=%1").arg(conta));
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, DT_SALDOINICIAL_CB, "
                           "ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_ESPECIEDOC_CB) "
                           "VALUES (1, '341', 'Outra conta', '2024-01-01', '0123-4', '54321-0', '', '109', 'DM')"));
    const QString outraConta = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO"));
    const int daOutra = cobrancas(1, {QStringLiteral("ST_NOSSONUMERO_RECB='outra'"),
                                      QStringLiteral("ID_CONTA_CB=") + outraConta}).first();
    const auto nossoNumero = [](int id) {
        return valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    };
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal());
    TFormPrincipal &janela = *principal;
    ASSERT_NE(TImpressaoBoletos::instancia(), nullptr);

    {
        TFormCadContaBancaria cadastro(usuarioGlobal, &janela);
        ASSERT_TRUE(cadastro.LoadAccount(1, conta));
        ScriptedDialogs::current().answer(Dialogs::No);
        cadastro.btSalvar->click();
        EXPECT_EQ(cadastro.result(), QDialog::Accepted);
        for (int id : ids)
            EXPECT_EQ(nossoNumero(id), QStringLiteral("antigo")) << id;
        ScriptedDialogs::current().reset();
    }
    TFormCadContaBancaria cadastro(usuarioGlobal, &janela);
    ASSERT_TRUE(cadastro.LoadAccount(1, conta));
    cadastro.edAgencia->setText(QStringLiteral("4321-0"));
    emit cadastro.edAgencia->textEdited(cadastro.edAgencia->text());
    // the live advice may doubt the data: go on saving
    ScriptedDialogs::current().answer(Dialogs::No);
    cadastro.btSalvar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    for (int id : ids) {
        const QString where = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id);
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_AGENCIABANCO_CB") + where), QStringLiteral("4321-0"));
        const QString numero = valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB") + where);
        EXPECT_NE(numero, QStringLiteral("antigo"));
        EXPECT_FALSE(numero.isEmpty());
        EXPECT_EQ(valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB") + where), QStringLiteral("0"));
    }
    EXPECT_EQ(nossoNumero(daOutra), QStringLiteral("outra"));
    EXPECT_EQ(biblioteca.documento(), nullptr);
    EXPECT_TRUE(biblioteca.arquivosPdf().isEmpty());
}

// The customer's additional fields reach the slip's instructions however the clerk
// typed their names in the instructions text.
TEST_F(ImpressaoBoletos, CamposAdicionaisSaemNasInstrucoesEmQualquerCaixa)
{
    db.exec(QStringLiteral("UPDATE SACADO SET CAMPO1='Bloco A', CAMPO2='Apto 12', CAMPO3='Garagem 3', CAMPO4=NULL"));
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    Principal::gravarIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1"), true,
                               QStringLiteral("Unidade %CAMPO1% / %Campo2% / %campo3%%cAmPo4%."));
    const QString pdf = imprimirAPrimeira();
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Unidade Bloco A / Apto 12 / Garagem 3."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("campo"), Qt::CaseInsensitive)) << texto.toStdString();
}

// A slip body given as a picture is printed only when the picture is there: a
// missing one is named and the dialog stays, instead of the slips going out with
// the body of the model printed before; with its picture, the picture takes the
// body's place and the earlier text goes.
TEST_F(ImpressaoBoletos, ModeloDeImagemSemAFiguraNaoEConfirmado)
{
    modelosDeCorpo();
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    const QString figura = TFormResumoPC::arquivoImagem(QStringLiteral("Propaganda"));
    const auto escolher = [](TFormSelTipoImpressao &d, const QString &modelo) {
        d.CbCorpoBoleto->setCurrentIndex(d.CbCorpoBoleto->findText(modelo));
        emit d.CbCorpoBoleto->activated(d.CbCorpoBoleto->currentIndex());
        d.layouts[0]->setChecked(true);
        d.BTImprimir->click();
    };
    const auto imprimir = [&](const std::function<void(TFormSelTipoImpressao &, int)> &acao) {
        NoTipoImpressao tipo(acao);
        janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
        tipo.parar();
    };

    // the text model, then the picture model without its picture
    bool ficou = false;
    imprimir([&](TFormSelTipoImpressao &d, int vez) {
        if (vez == 1) {
            escolher(d, QStringLiteral("Aviso de assembleia"));
            return;
        }
        escolher(d, QStringLiteral("Propaganda"));
        ficou = d.isVisible();
        d.BtCancelar->click();
    });
    EXPECT_TRUE(ficou);
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("A imagem do modelo \"Propaganda\" não foi encontrada:\r\n") + QDir::toNativeSeparators(figura)
                  + QStringLiteral("\r\nClique em configurar para escolher a imagem ou escolha outro modelo."));
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    EXPECT_TRUE(textoPdf(biblioteca.arquivosPdf().at(0)).contains(QStringLiteral("Assembleia geral no salão de festas.")));

    // with its picture
    QImage anuncio(400, 120, QImage::Format_RGB32);
    anuncio.fill(Qt::darkGreen);
    ASSERT_TRUE(anuncio.save(figura));
    imprimir([&](TFormSelTipoImpressao &d, int vez) {
        if (vez == 1)
            escolher(d, QStringLiteral("Propaganda"));
        else
            d.BtCancelar->click();
    });
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 2);
    const QString pdf = biblioteca.arquivosPdf().at(1);
    EXPECT_FALSE(textoPdf(pdf).contains(QStringLiteral("Assembleia"))) << textoPdf(pdf).toStdString();
    EXPECT_EQ(imagensPdf(pdf), 1);
    EXPECT_TRUE(janela.opcoesImpressao.textoCorpo.isEmpty());
}
