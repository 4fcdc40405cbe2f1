// Printing slips as a clerk does it: charges checked in the main window's list go
// through the print-type dialog to a PDF whose bar codes a reader decodes; the
// batch dialog prints a selection in batches; the print job keeps the nosso
// número and the print counter.

#include "JanelasDoPrograma.h"

#include "AppExit.h"
#include "Clock.h"
#include "CodigoBarras.h"
#include "GravarJanela.h"
#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "CadContaBancaria.h"
#include "Carregando.h"
#include "ImpressaoBoletos.h"
#include "ImprimirLote.h"
#include "IniFile.h"
#include "KxUteis.h"
#include "KxXmlPadrao.h"
#include "Login.h"
#include "ModeloCobrancas.h"
#include "AddProdServ.h"
#include "NovoBoleto.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResumoPC.h"
#include "ScriptedDialogs.h"
#include "SelTipoImpressao.h"
#include "support/JanelaRemessa.h"
#include "support/LeituraBoletos.h"
#include "support/NaJanela.h"
#include "kxxml.h"
#include "support/PrincipalAberto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using ConsultaTeste::valor;

int paginas(const QString &pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("/Type /Pages /Count (\\d+)")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of a PDF as its reader gets it.
QString textoPdf(const QString &pdf)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    leitor.waitForFinished(60000);
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

// How many pictures a PDF holds, as poppler lists them.
int imagensPdf(const QString &pdf)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    leitor.waitForFinished(60000);
    // two heading lines, then one line a picture
    return int(QString::fromLatin1(leitor.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

class ImpressaoBoletos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                               "ST_ENDERECO_EMP, ST_CIDADE_EMP, ST_ESTADO_EMP, FL_DESATIVAR_EMP, VL_TXMULTA_EMP, "
                               "VL_TXJUROS_EMP, FL_PRORATADIA_EMP) VALUES (1, 'Telmarune Condomínios Ltda', "
                               "'Telmarune', '12.345.678/0001-95', 'Rua das Acácias, 100', 'Campinas', 'SP', 0, 2, "
                               "1, 0)"));
        db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                               "DT_SALDOINICIAL_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, "
                               "ST_CARTEIRA_CB, ST_ESPECIEDOC_CB) VALUES (1, '341', 'Conta Itaú', '2024-01-01', "
                               "'0123-4', '12345-6', '', '109', 'DM')"));
        conta = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                               "ST_CEP_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC) VALUES ('José da Conceição', "
                               "'123.456.789-09', 'Av. Brasil', '1500', '13010-000', 'Campinas', 'SP')"));
        sacado = valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO")).toInt();
        instalarPrograma(programa, db);
    }
    void TearDown() override
    {
        principal.reset();
        instalacao.reset();
        TKxXmlPadrao::definirSaidaPadrao(QString());
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        Clock::release();
    }

    // The main window logged into the company, printing through biblioteca to the
    // output given ("pdf": files the test reads back).
    void abrirPrincipal(const QString &saida = QString())
    {
        instalacao.emplace(&biblioteca);
        TKxXmlPadrao::definirSaidaPadrao(saida);
        principal = std::make_unique<TFormPrincipal>();
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(*principal));
    }

    // Charges due in the current month (the list's default filter), one statement each.
    QList<int> cobrancas(int quantidade, const QStringList &extras = {})
    {
        QList<int> ids;
        const QDate dia = Clock::today();
        for (int i = 0; i < quantidade; ++i) {
            QString sql = QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, "
                                         "ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, FL_STATUS_RECB, "
                                         "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, NM_IMPRESSOES_RECB, "
                                         "FL_ONLINE_RECB, FL_NOSSONUMEROFIXO_RECB) VALUES (%1, 1, %2, '341', '0123-4', "
                                         "'12345-6', 0, '%3', %4, %4, 0, 0, 0)")
                              .arg(sacado)
                              .arg(conta)
                              .arg(QDate(dia.year(), dia.month(), 1 + i % 28).toString(Qt::ISODate))
                              .arg(QStringLiteral("%1.%2").arg(100 + i).arg(i % 100, 2, 10, QLatin1Char('0')));
            db.exec(sql);
            ids << valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
            if (!extras.isEmpty())
                db.exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                              .arg(extras.join(QStringLiteral(", ")))
                              .arg(ids.last()));
        }
        return ids;
    }

    SaidaRegistrada saida;
    TempDatabase db;
    QTemporaryDir programa;
    int conta = 0, sacado = 0;
    TKxXmlPadrao biblioteca;
    std::optional<kxxml::Instalacao> instalacao;
    std::unique_ptr<TFormPrincipal> principal;
};

// Prints `vezes` batches of `tamanho` charges of any due date from the batch dialog,
// "Boleto A" each time; antes(i) runs before batch i. Answers how often the
// print-type dialog showed.
int imprimirLotes(TFormImprimirLote &lote, int tamanho, int vezes, const std::function<void(int)> &antes = {})
{
    lote.EdFiltro->setText(QString::number(tamanho));
    lote.Edit1->setText(QStringLiteral("3"));
    lote.EdVencimento->clear();
    RespostasTipoImpressao respostas(QList<int>(vezes, 0));
    for (int i = 0; i < vezes; ++i) {
        if (antes)
            antes(i);
        lote.Button1->click();
    }
    return respostas.vezes;
}

// Runs acao(dialog, n) on each print-type dialog that shows, n counting from 1,
// until parar().
class NoTipoImpressao
{
public:
    explicit NoTipoImpressao(std::function<void(TFormSelTipoImpressao &, int)> acao)
    {
        QObject::connect(&m_relogio, &QTimer::timeout, [this, acao = std::move(acao)] {
            auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget());
            if (d && d->isVisible())
                acao(*d, ++vezes);
        });
        m_relogio.start(10);
    }
    void parar() { m_relogio.stop(); }
    int vezes = 0;

private:
    QTimer m_relogio;
};

} // namespace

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
            naJanela<TFormAddProdServ>([&](TFormAddProdServ &linha) {
                linha.Edit1->setText(QStringLiteral("1"));
                linha.Edit1KeyDown();
                linha.Edit4->setText(QStringLiteral("1"));
                linha.Button1->click();
                if (linha.isVisible())
                    linha.reject();
            });
            d.BTAdicionar->click();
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
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    {
        RespostasTipoImpressao respostas({0});
        janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QString pdf = biblioteca.arquivosPdf().first();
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

// The slip's processing date is the program's today, not the machine's.
TEST_F(ImpressaoBoletos, DataDoProcessamentoEOHojeDoPrograma)
{
    Clock::fix(QDateTime(QDate(2031, 7, 25), QTime(9, 0)));
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    ASSERT_EQ(janela.modeloCobrancas->rowCount(), 1);
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    {
        RespostasTipoImpressao respostas({0});
        janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QString texto = textoPdf(biblioteca.arquivosPdf().first());
    EXPECT_TRUE(texto.contains(QStringLiteral("01/07/2031"))) << texto.toStdString(); // the due date
    EXPECT_TRUE(texto.contains(QStringLiteral("25/07/2031"))) << texto.toStdString();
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
    db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                           "('Aviso de assembleia', 'Assembleia geral no salão de festas.', 0)"));
    db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                           "('Propaganda', NULL, 1)"));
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

// The customer's additional fields reach the slip's instructions however the clerk
// typed their names in the instructions text.
TEST_F(ImpressaoBoletos, CamposAdicionaisSaemNasInstrucoesEmQualquerCaixa)
{
    db.exec(QStringLiteral("UPDATE SACADO SET CAMPO1='Bloco A', CAMPO2='Apto 12', CAMPO3='Garagem 3', CAMPO4=NULL"));
    cobrancas(1);
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
    TFormPrincipal &janela = *principal;
    Principal::gravarIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("inst1"), true,
                               QStringLiteral("Unidade %CAMPO1% / %Campo2% / %campo3%%cAmPo4%."));
    janela.modeloCobrancas->setData(janela.modeloCobrancas->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    {
        RespostasTipoImpressao respostas({0});
        janela.acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
    const QString texto = textoPdf(biblioteca.arquivosPdf().first());
    EXPECT_TRUE(texto.contains(QStringLiteral("Unidade Bloco A / Apto 12 / Garagem 3."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("campo"), Qt::CaseInsensitive)) << texto.toStdString();
}

// A slip body given as a picture is printed only when the picture is there: a
// missing one is named and the dialog stays, instead of the slips going out with
// the body of the model printed before; with its picture, the picture takes the
// body's place and the earlier text goes.
TEST_F(ImpressaoBoletos, ModeloDeImagemSemAFiguraNaoEConfirmado)
{
    db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                           "('Aviso de assembleia', 'Assembleia geral no salão de festas.', 0)"));
    db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                           "('Propaganda', NULL, 1)"));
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
