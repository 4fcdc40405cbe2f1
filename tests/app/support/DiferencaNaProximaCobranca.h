#pragma once

// A main window over a company with Itaú's CNAB 400 account, two customers and a
// "Mensalidade" of 100,00: charges settled with a difference for the next one, the
// editor, the remittance, the bank's return and the slip printed, all from the menu.

#include "ImpressaoBoletosFixture.h"
#include "JanelaRemessa.h"
#include "LeituraBoletos.h"
#include "PrincipalAberto.h"
#include "ProdutoNaCobranca.h"

#include "../../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CampoData.h"
#include "GerarRemessa.h"
#include "GravarJanela.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "LiquidarBoletos.h"
#include "Mensalidade.h"
#include "MensalidadeClass.h"
#include "NovoBoleto.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

class DiferencaNaProximaCobranca : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrincipalAberto::SetUp());
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD) VALUES (1, 'Mensalidade', 100, 0)"));
        maria = sacado(QStringLiteral("MARIA SOUZA"));
        jose = sacado(QStringLiteral("JOSE LIMA"), QStringLiteral("987.654.321-00"));
    }

    // A charge of 100,00 settled by hand for what was paid, the difference left for
    // the next charge.
    int liquidadaCom(int idSacado, const QString &pago)
    {
        const int id = cobranca(idSacado, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
        carregarTodas();
        marcar({id});
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           d->SpeedButton5->click();
                           d->EdValor->setText(pago);
                           d->opcoesTipo[1]->setChecked(true); // "2. Lançar diferença no próx. boleto"
                           d->BTContinuar->click();
                           if (d->isVisible())
                               d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        EXPECT_TRUE(aberto.visto);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("1"));
        ScriptedDialogs::current().reset();
        return id;
    }

    // A charge of 100,00 issued, sent to Itaú and paid there for pago (in cents),
    // the return read with "Confiar nos cálculos do banco" as it comes ("nunca").
    int pagaNoBanco(int idSacado, qint64 pago)
    {
        const int id = emitir(idSacado);
        marcarParaRemessa({id});
        EXPECT_EQ(remessa().size(), 1);
        doBanco(id, "06", 10000, pago);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("1"));
        return id;
    }

    // "Nova cobrança" of one "Mensalidade" for the customer, not printed; what the
    // editor showed before the save ("total|line:amount,...") goes to *mostrado, what
    // the program said to *ditos.
    int emitir(int idSacado, QString *mostrado = nullptr, QStringList *ditos = nullptr)
    {
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            d.EdSacado->setText(QString::number(idSacado));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("1"));
            d.CbConta->setCurrentIndex(d.CbConta->findText(QStringLiteral("Itaú")));
            d.EdVencimento->setData(QDate(2024, 4, 10));
            if (mostrado) {
                QStringList linhas;
                for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
                    linhas << d.ListView1->topLevelItem(i)->text(1) + QLatin1Char(':')
                                  + d.ListView1->topLevelItem(i)->text(2);
                *mostrado = d.EdValor->text() + QLatin1Char('|') + linhas.join(QLatin1Char(','));
                gravarJanela(d, QStringLiteral("NovaCobrancaComDiferenca"));
            }
            salvarCobranca(d);
        });
        acionar(QStringLiteral("Nova1Click"));
        ditosAoEmitir = ScriptedDialogs::current().texts();
        if (ditos)
            *ditos = ditosAoEmitir;
        ScriptedDialogs::current().reset();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    // The stored charge: "issued total sum-of-lines", its lines' amounts in order.
    QString gravada(int id)
    {
        return valor(QStringLiteral("SELECT CAST(R.VL_EMITIDO_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "CAST(R.VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "(SELECT CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO "
                                    "WHERE ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB) FROM RECEBIMENTO R "
                                    "WHERE R.ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    // The settlements' differences on those lines, "amount/settled charge" in order.
    QStringList diferencas(const QString &onde)
    {
        return coluna(QStringLiteral("SELECT CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || '/' || ID_PGMTINDEVIDO_COMP "
                                     "FROM COMPO_RECEBIMENTO WHERE ID_PGMTINDEVIDO_COMP IS NOT NULL AND %1 "
                                     "ORDER BY ID_COMPOSICAO_COMP")
                          .arg(onde));
    }
    // The customer's that wait; those a charge took.
    QStringList aguardando(int idSacado)
    {
        return diferencas(QStringLiteral("ID_SACADO_COMP = %1 AND ID_BOLETO_COMP IS NULL").arg(idSacado));
    }
    QStringList tomadas(int id) { return diferencas(QStringLiteral("ID_BOLETO_COMP = %1").arg(id)); }

    // The editor's rows: "description:amount taken:whole difference:what stays".
    static QStringList linhasDoEditor(const TFormNovoBoleto &d)
    {
        QStringList linhas;
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = d.ListView1->topLevelItem(i);
            linhas << QStringList{item->text(1), item->text(2), item->text(5), item->text(6)}.join(QLatin1Char(':'));
        }
        return linhas;
    }
    // "total|rows" as the editor shows them.
    static QString doEditor(const TFormNovoBoleto &d)
    {
        return d.EdValor->text() + QLatin1Char('|') + linhasDoEditor(d).join(QLatin1Char(','));
    }

    // The charge opened with "Editar cobranças marcadas", changed as asked and saved:
    // what the editor showed before the save in *mostrado, what was said in *ditos;
    // the refusal (empty when saved).
    QString editar(int id, const std::function<void(TFormNovoBoleto &)> &mudar, QString *mostrado = nullptr,
                   QStringList *ditos = nullptr)
    {
        carregarTodas();
        for (int l = 0; l < janela->dadosCobrancas().size(); ++l)
            if (janela->dadosCobrancas().at(l).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(l, 0));
        marcar({id});
        ScriptedDialogs::current().reset();
        QString recusa;
        AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *d) {
                           mudar(*d);
                           if (mostrado)
                               *mostrado = doEditor(*d);
                           d->BTSalvar->click();
                           if (d->isVisible()) {
                               recusa = ScriptedDialogs::current().lastText();
                               d->reject();
                           }
                       }));
        acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
        EXPECT_TRUE(aberto.visto);
        if (ditos)
            *ditos = ScriptedDialogs::current().texts();
        ScriptedDialogs::current().reset();
        return recusa;
    }

    void marcarParaRemessa(const QList<int> &ids)
    {
        carregarTodas();
        marcar(ids);
        acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        ScriptedDialogs::current().reset();
    }

    // The Itaú remittance generated from its menu entry; its detail records as
    // "nosso número/amount in cents" (positions 63-70 and 127-139).
    QStringList remessa()
    {
        const QString pasta = programa.filePath(QStringLiteral("remessa%1").arg(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           d->CbConta->setCurrentIndex(d->CbConta->findText(QStringLiteral("Itaú")));
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        QStringList titulos;
        for (const QString &arquivo : QDir(pasta).entryList(QDir::Files)) {
            QFile f(QDir(pasta).filePath(arquivo));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QByteArray &linha : f.readAll().split('\n'))
                if (linha.startsWith('1'))
                    titulos << QString::fromLatin1(linha.mid(62, 8) + '/'
                                                   + QByteArray::number(linha.mid(126, 13).toLongLong()));
        }
        return titulos;
    }

    // Itaú's answer for the charge read through the return dialog: "02" (entry
    // confirmed) or "06" (paid, the amount paid at 254 and the credit date at 296),
    // the event's date ("ddmmyy") at 111.
    void doBanco(int id, const char *ocorrencia, qint64 face, qint64 pago = 0, const char *data = "150324",
                 const char *credito = "160324")
    {
        const QByteArray numero = valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE "
                                                       "ID_RECEBIMENTO_RECB = %1")
                                            .arg(id))
                                      .mid(4, 8)
                                      .toLatin1();
        lerRetorno(
            QStringLiteral("retorno%1%2.ret").arg(id).arg(ocorrencia),
            {QByteArray(LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(27, "005700123457").em(77, "341").em(95, "160324")),
             QByteArray(LinhaFixa(400)
                            .em(1, "1")
                            .em(83, "109")
                            .em(86, numero)
                            .em(109, ocorrencia)
                            .em(111, data)
                            .valor(153, 13, face)
                            .em(166, "341")
                            .valor(176, 13, 0)
                            .valor(254, 13, pago)
                            .em(296, pago > 0 ? credito : "000000")),
             Cnab400::fim()});
        ScriptedDialogs::current().reset();
    }

    // A menu entry on the charges, its question answered Yes; what the window said after it.
    QStringList naLista(const QList<int> &ids, const QString &acao)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(acao);
        const QStringList ditos = ScriptedDialogs::current().texts().mid(1);
        ScriptedDialogs::current().reset();
        return ditos;
    }

    // What the reversal's summary adds of the charge whose amount the settlement's
    // difference of 20,00 left (120,00 to 100,00).
    static QString saiuPeloEstorno(int id, bool cancelada, int origem)
    {
        return QStringLiteral("\r\n\r\nA cobrança #%1%2 passou de 120,00 para 100,00: a diferença de 20,00 deixada "
                              "pela liquidação da cobrança #%3 saiu dela com o estorno dessa liquidação.")
            .arg(id)
            .arg(cancelada ? QStringLiteral(", cancelada,") : QString())
            .arg(origem);
    }

    // The charge's slip printed from "Imprimir cobranças marcadas" as "Boleto A": the
    // PDF's text, empty when not exactly one was written.
    QString boleto(int id)
    {
        carregarTodas();
        marcar({id});
        TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
        const qsizetype antes = biblioteca.arquivosPdf().size();
        {
            RespostasTipoImpressao respostas({0});
            acionar(QStringLiteral("Imprimirmarcados1Click"));
        }
        TKxXmlPadrao::definirSaidaPadrao(QString());
        ScriptedDialogs::current().reset();
        const QStringList pdfs = biblioteca.arquivosPdf();
        if (pdfs.size() != antes + 1)
            return {};
        // kept for a look beside the windows when asked
        if (!pastaDasJanelas().isEmpty())
            QFile::copy(pdfs.last(), QDir(pastaDasJanelas()).filePath(QStringLiteral("boleto%1.pdf").arg(id)));
        return ImpressaoTeste::textoPdf(pdfs.last()).simplified();
    }

    // The customer's recurring charge of 100,00 on Itaú, due on the 10th from January 2024.
    void mensalidade(int idSacado)
    {
        exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10 WHERE ID_SACADO_SAC = %1").arg(idSacado));
        TMensalidadeClass m;
        m.inserirMensalidade(idSacado, idConta, 1, 0, 0, QStringLiteral("Aula"), QStringLiteral("12345-7"),
                             QStringLiteral("0057-1"), QStringLiteral("341"), QStringLiteral("1"), QString(),
                             Currency::fromUnits(100), QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(),
                             TMensalidadeClass::mesesPorPeriodicidade(0, 1));
    }

    // The month's recurring charges generated from their window; what it said.
    QString gerarMes(const QDate &mes)
    {
        TFormMensalidade janela(nullptr, usuarioGlobal);
        janela.show();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(mes);
        janela.gerarCobrancas();
        const QString dito = ScriptedDialogs::current().lastText();
        ScriptedDialogs::current().reset();
        return dito;
    }

    // The customer's charge of that month's recurring generation ("MM/yyyy").
    int doMes(int idSacado, const QString &mes)
    {
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO WHERE ID_SACADO_SAC = %1 AND "
                                    "ST_COMPLEMENTO_RECB = 'Mensalidade %2'")
                         .arg(idSacado)
                         .arg(mes))
            .toInt();
    }

    // What the clerk was told while the last charge was issued in the editor.
    QStringList ditosAoEmitir;

    int maria = 0;
    int jose = 0;
    int remessas = 0;
    TKxXmlPadrao biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};
};
