// Printing slips as a clerk does it: charges checked in the main window's list go
// through the print-type dialog to a PDF whose bar codes a reader decodes; the
// print job keeps the nosso número and the print counter.

#include "support/ImpressaoBoletosFixture.h"
#include "support/ProdutoNaCobranca.h"
#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "NumeroDoBanco.h"

#include <QTreeWidget>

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

namespace {

// What the print layer took of the charge's slip from the main window's print job:
// its nosso número and bar code, or what went wrong.
struct SlipImpresso
{
    QString nossoNumero, codigo, falha;
};

QString atributo(const QString &xml, const QString &nome)
{
    const QRegularExpression re(QLatin1Char(' ') + nome + QStringLiteral("=\"([^\"]*)\""));
    return re.match(xml).captured(1);
}

// The bank's answer "entry confirmed" to the slip, in its return layout: the number
// as the bank gives it back, the charge id the remittance sent echoed where the
// bank echoes it, the amounts and dates of an event that paid nothing blank.
QList<QByteArray> confirmacaoDoBanco(const QByteArray &banco, const QByteArray &tipo, const QByteArray &id,
                                     const QString &impresso)
{
    const QByteArray nn = impresso.toLatin1();
    const qsizetype traco = nn.contains('-') ? nn.indexOf('-') : nn.size();
    const QByteArray antes = nn.left(traco);
    const QByteArray digito = nn.mid(traco + 1, 1);
    const QByteArray numero = antes.mid(antes.indexOf('/') + 1);
    const QByteArray carteira = antes.left(antes.indexOf('/'));
    if (tipo == "240") // segment T: the number at 38-57, the company's field 106-130
        return {LinhaFixa(240).em(1, banco + "00000").em(143, "2"), LinhaFixa(240).em(1, banco + "00011"),
                LinhaFixa(240).em(1, banco + "00013").em(14, "T").em(16, "02").em(38, antes).em(106, id)
                    .valor(82, 15, 10050).valor(199, 15, 0),
                LinhaFixa(240).em(1, banco + "00013").em(14, "U").em(16, "02").valor(78, 15, 0)
                    .em(138, "0000000000000000"),
                LinhaFixa(240).em(1, banco + "00015"), LinhaFixa(240).em(1, banco + "99999")};
    LinhaFixa l(400);
    l.em(1, "1").em(109, "02").em(111, "000000").valor(153, 13, 10050).valor(254, 13, 0);
    if (tipo == "7") // Banco do Brasil, agreement of 7: 32-38, its id 39-63, the number 64-80
        l.em(1, "7").em(32, antes.left(7)).em(39, id).em(64, antes).em(176, "000000").valor(182, 7, 0);
    else if (banco == "001") // agreement of 4: 32-37, its id 38-62, 11 digits 63-73, the digit 74
        l.em(32, antes.left(4).rightJustified(6, '0')).em(38, id).em(63, antes).em(74, digito).em(176, "000000")
            .valor(182, 7, 0);
    else if (banco == "341") // its id 38-62, carteira 83-85, number 86-93, digit 94
        l.em(38, id).em(63, numero).em(83, carteira + numero + digito).valor(176, 13, 0).em(296, "000000");
    else // Bradesco: carteira 22-24, number 71-81, digit 82
        l.em(22, carteira.right(3).rightJustified(3, '0')).em(71, numero).em(82, digito).valor(176, 13, 0)
            .em(296, "000000");
    return {LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, banco).em(95, "010424"), l, LinhaFixa(400).em(1, "9")};
}

} // namespace

// After the bank confirmed the entry through the return window, the slip prints
// again with the number it had: the program's own; or on an account the bank
// numbers, where nothing was printed before the confirmation, the bank's, whose
// write-off names it whole.
TEST_F(ImpressaoBoletos, BoletoConfirmadoPeloBancoImprimeDeNovoComOMesmoNumero)
{
    struct Caso
    {
        const char *nome;
        QByteArray banco;
        QStringList conta;   // CONTA_BANCO: agency, account, code, agreement, carteira, emission, layout
        QByteArray tipo;     // "240", or the 400 record: "1", "7"
        bool bancoNumera = false;
    };
    const auto contaDe = [](const char *banco, const char *agencia, const char *c, const char *codigo,
                            const char *extra, const char *carteira, const char *emissao, const char *cnab) {
        return QStringList{QLatin1String(banco), QLatin1String(agencia), QLatin1String(c), QLatin1String(codigo),
                           QLatin1String(extra), QLatin1String(carteira), QLatin1String(emissao), QLatin1String(cnab)};
    };
    const QList<Caso> casos{
        {"BB 240 convenio 7", "001", contaDe("001", "1234-3", "12345-6", "", "1234567", "18", "2", "240"), "240"},
        {"BB 240 carteira 11019", "001", contaDe("001", "1234-3", "12345-6", "", "1234567", "11-019", "1", "240"),
         "240", true},
        {"BB 400 convenio 7", "001", contaDe("001", "1234-3", "12345-6", "", "1234567", "18", "2", "400"), "7"},
        {"BB 400 carteira 11019", "001", contaDe("001", "1234-3", "12345-6", "", "1234567", "11-019", "1", "400"),
         "7", true},
        {"BB 400 convenio 4", "001", contaDe("001", "1234-3", "12345-6", "", "1234", "18", "2", "400"), "1"},
        {"Itaú 109", "341", contaDe("341", "0123-4", "12345-6", "", "", "109", "2", "400"), "1"},
        {"Bradesco 09", "237", contaDe("237", "0123-4", "1234567-8", "1234567", "", "09", "2", "400"), "1"},
    };
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal());
    QTemporaryDir pasta;
    const auto imprimir = [this](int id) {
        RespostasTipoImpressao respostas({0});
        if (!principal->iniciarImpressao(false))
            return SlipImpresso{{}, {}, QStringLiteral("sem sessão de impressão")};
        const bool ok = principal->adicionarBoleto(QString::number(id));
        const QString xml = biblioteca.ObterXML();
        biblioteca.Fim();
        if (!ok)
            return SlipImpresso{{}, {}, ScriptedDialogs::current().lastText()};
        return SlipImpresso{atributo(xml, QStringLiteral("nossonumero")), atributo(xml, QStringLiteral("codigobarras")),
                            QString()};
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList &v = c.conta;
        db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                               "DT_SALDOINICIAL_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, "
                               "ST_CAMPOEXTRA_CB, ST_CARTEIRA_CB, NM_EMISSAO_CB, NM_CNAB_CB, ST_ESPECIEDOC_CB) "
                               "VALUES (1, '%1', 'Conta', '2024-01-01', '%2', '%3', '%4', '%5', '%6', '%7', '%8', "
                               "'DM')")
                    .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
        const QString idConta = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO"));
        const int id = cobrancas(1, {QStringLiteral("ID_CONTA_CB=") + idConta,
                                     QStringLiteral("ST_BANCO_CB='%1'").arg(v[0]),
                                     QStringLiteral("ST_AGENCIABANCO_CB='%1'").arg(v[1]),
                                     QStringLiteral("ST_CONTA_CB='%1'").arg(v[2])})
                           .first();
        const QString daCobranca = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id);

        const SlipImpresso primeiro = imprimir(id);
        // a slip the bank numbers waits for the bank's number; the others print
        ASSERT_EQ(primeiro.nossoNumero.isEmpty(), c.bancoNumera) << primeiro.falha.toStdString();
        ASSERT_EQ(primeiro.codigo.isEmpty(), c.bancoNumera);
        // the number the bank's confirmation gives: the printed one, or the bank's own
        const QString numeroDoBanco = c.bancoNumera ? v[4] + QStringLiteral("0000000987") : primeiro.nossoNumero;
        // its entry sent by remittance 5; the bank confirms it under that number
        db.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=5 WHERE "
                               "ID_RECEBIMENTO_RECB=%1")
                    .arg(id));
        const QString arquivo =
            gravarArquivo(pasta.path(), QStringLiteral("%1.ret").arg(id),
                          confirmacaoDoBanco(c.banco, c.tipo, QByteArray::number(id), numeroDoBanco));
        QStringList mensagens;
        AoAbrir aberto("TFormArqRetorno", std::function<void(TFormArqRetorno *)>([&](TFormArqRetorno *d) {
                           ScriptedDialogs::current().answer(arquivo);
                           d->Button1->click();
                           d->Button2->click();
                           for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                               mensagens << d->ListView1->topLevelItem(i)->text(3);
                           d->reject();
                       }));
        principal->acao(QStringLiteral("ArqRetornoClick"))->trigger();
        ASSERT_TRUE(aberto.visto);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Sucesso")});
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB") + daCobranca), QStringLiteral("3"));

        const SlipImpresso depois = imprimir(id);
        EXPECT_EQ(depois.falha, QString());
        EXPECT_EQ(depois.nossoNumero, numeroDoBanco);
        if (c.bancoNumera)
            // Banco do Brasil's free field of an agreement of 7: six zeros, the number
            EXPECT_EQ(depois.codigo.mid(25, 17), numeroDoBanco) << depois.codigo.toStdString();
        else
            EXPECT_EQ(depois.codigo, primeiro.codigo);
        const QString guardado = valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB") + daCobranca);
        if (c.bancoNumera)
            // the write-off names the slip by the bank's whole number
            EXPECT_EQ(NumeroDoBanco::paraInstrucao(v[0], v[4], guardado), numeroDoBanco);
        else
            EXPECT_EQ(guardado, QString());
    }
}

// Saving the account renumbers only the open slips the bank never received, and
// never a number the clerk fixed; a save that fails renumbers nothing. Every
// silent session writes under the same rule, whoever opens it.
TEST_F(ImpressaoBoletos, ContaAlteradaRenumeraSoOQueOBancoNuncaRecebeu)
{
    const struct
    {
        const char *nome;
        QStringList extras;
        bool renumera;
    } casos[] = {
        {"never sent", {}, true},
        {"entry queued", {QStringLiteral("FL_REMESSASTATUS_RECB=1")}, true},
        {"rejected", {QStringLiteral("FL_REMESSASTATUS_RECB=-1"), QStringLiteral("NM_REMESSA_RECB=3")}, true},
        {"entry sent", {QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=3")}, false},
        {"registered", {QStringLiteral("FL_REMESSASTATUS_RECB=3"), QStringLiteral("NM_REMESSA_RECB=3")}, false},
        {"write-off queued", {QStringLiteral("FL_REMESSASTATUS_RECB=6"), QStringLiteral("NM_REMESSA_RECB=3")}, false},
        {"write-off sent", {QStringLiteral("FL_REMESSASTATUS_RECB=4"), QStringLiteral("NM_REMESSA_RECB=3")}, false},
        {"written off by the bank", {QStringLiteral("FL_REMESSASTATUS_RECB=5"), QStringLiteral("NM_REMESSA_RECB=3")}, false},
        {"settled by the bank",
         {QStringLiteral("FL_REMESSASTATUS_RECB=8"), QStringLiteral("NM_REMESSA_RECB=3"), QStringLiteral("FL_STATUS_RECB=1")},
         false},
        {"settled here, never sent", {QStringLiteral("FL_STATUS_RECB=1")}, false},
        {"number fixed by the clerk",
         {QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1"), QStringLiteral("ST_DOCUMENTOEX_RECB='777'")},
         false},
    };
    QList<int> ids;
    for (const auto &c : casos)
        ids << cobrancas(1, QStringList(c.extras) << QStringLiteral("ST_NOSSONUMERO_RECB='antigo'")).first();
    const auto nossoNumero = [](int id) {
        return valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    };
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal());
    TFormPrincipal &janela = *principal;

    {
        // refused for want of a name: the account keeps its data, the charges their numbers
        TFormCadContaBancaria cadastro(usuarioGlobal, &janela);
        ASSERT_TRUE(cadastro.LoadAccount(1, conta));
        cadastro.edAgencia->setText(QStringLiteral("4321-0"));
        emit cadastro.edAgencia->textEdited(cadastro.edAgencia->text());
        cadastro.edDescricao->clear();
        ScriptedDialogs::current().answer(Dialogs::No);
        cadastro.btSalvar->click();
        EXPECT_NE(cadastro.result(), QDialog::Accepted);
        for (int id : ids)
            EXPECT_EQ(nossoNumero(id), QStringLiteral("antigo")) << id;
        ScriptedDialogs::current().reset();
    }

    TFormCadContaBancaria cadastro(usuarioGlobal, &janela);
    ASSERT_TRUE(cadastro.LoadAccount(1, conta));
    cadastro.edAgencia->setText(QStringLiteral("4321-0"));
    emit cadastro.edAgencia->textEdited(cadastro.edAgencia->text());
    ScriptedDialogs::current().answer(Dialogs::No);
    cadastro.btSalvar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    ScriptedDialogs::current().reset();
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const QString numero = nossoNumero(ids.at(i));
        if (casos[i].renumera) {
            EXPECT_NE(numero, QStringLiteral("antigo"));
            EXPECT_FALSE(numero.isEmpty());
        } else {
            EXPECT_EQ(numero, QStringLiteral("antigo"));
        }
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(ids.last())),
              QStringLiteral("777"));

    // the same rule in the write-back itself, for any silent session
    ASSERT_TRUE(janela.iniciarImpressao(true));
    for (int id : ids)
        janela.adicionarBoleto(QString::number(id));
    janela.finalizarImpressao();
    for (int i = 0; i < ids.size(); ++i)
        if (!casos[i].renumera)
            EXPECT_EQ(nossoNumero(ids.at(i)), QStringLiteral("antigo")) << casos[i].nome;
    EXPECT_EQ(biblioteca.documento(), nullptr);
}
