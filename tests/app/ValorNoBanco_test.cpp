// The amount of a charge the bank holds, or may hold, is not changed behind the
// bank: the charge editor refuses the new amount and tells the clerk to cancel the
// charge and issue a new one, while a charge the bank does not hold takes it.
// Charges issued from "Nova cobrança", sent through the remittance dialog and
// answered by Itaú's CNAB 400 return, everything from the main window's menu; the
// files are written and read back at the positions of Itaú's layout.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "support/ProdutoNaCobranca.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CampoData.h"
#include "GerarRemessa.h"
#include "NovoBoleto.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace {

class ValorNoBanco : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrincipalAberto::SetUp());
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD) VALUES (1, 'Mensalidade', 100, 0)"));
        // a second account of the same bank, another agreement
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                            "ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, NM_CNAB_CB, "
                            "DT_SALDOINICIAL_CB) VALUES (1, '341', 'Itaú Filial', '0099-3', '54321-0', '109', "
                            "'54321', 400, '2024-01-01')"));
        fulano = sacado(QStringLiteral("Fulano"));
    }

    // A charge of one "Mensalidade" of 100,00 for Fulano on that account, issued from
    // "Nova cobrança" without printing.
    int emitir(const QString &conta)
    {
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            d.EdSacado->setText(QString::number(fulano));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("1"));
            d.CbConta->setCurrentIndex(d.CbConta->findText(conta));
            d.EdVencimento->setData(QDate(2024, 4, 10));
            salvarCobranca(d);
        });
        acionar(QStringLiteral("Nova1Click"));
        ScriptedDialogs::current().reset();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    void marcarParaRemessa(const QList<int> &ids)
    {
        carregarTodas();
        marcar(ids);
        acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        ScriptedDialogs::current().reset();
    }

    // The remittance of that account generated from its menu entry; its detail
    // records as "movement/nosso número/amount in cents".
    QStringList remessa(const QString &conta)
    {
        const QString pasta = programa.filePath(QStringLiteral("remessa%1").arg(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           d->CbConta->setCurrentIndex(d->CbConta->findText(conta));
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        if (arquivos.size() != 1)
            return {QStringLiteral("arquivos: %1").arg(arquivos.size())};
        QFile f(QDir(pasta).filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList titulos;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (linha.startsWith('1'))
                titulos << QString::fromLatin1(linha.mid(108, 2) + '/' + linha.mid(62, 8) + '/'
                                               + QByteArray::number(linha.mid(126, 13).toLongLong()));
        return titulos;
    }

    // Itaú's answer for the nosso número with that occurrence, the amount as sent.
    static QByteArray ocorrencia(const QString &numero, const char *codigo)
    {
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(83, "109")
                              .em(86, numero.toLatin1())
                              .em(109, codigo)
                              .em(111, "150324")
                              .valor(153, 13, 10000)
                              .valor(176, 13, 0)
                              .valor(254, 13, 0)
                              .em(296, "000000"));
    }

    // The return file read and processed from the menu's return dialog; the message
    // of each row.
    QStringList retorno(const QList<QByteArray> &detalhes)
    {
        // the header names the account: agency 0057, account 12345 and its digit 7
        QList<QByteArray> linhas{QByteArray(
            LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(27, "005700123457").em(77, "341").em(95, "160324"))};
        linhas << detalhes << Cnab400::fim();
        const QStringList mensagens = lerRetorno(QStringLiteral("retorno%1.ret").arg(++retornos), linhas);
        ScriptedDialogs::current().reset();
        return mensagens;
    }

    // The nosso número's 8 digits as Itaú carries them ("109/00000012-3").
    QString nossoNumero(int id)
    {
        return valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id))
            .mid(4, 8);
    }

    // The charge opened in the editor from the list's menu, its one line set to that amount
    // (and its complement to "editada"), saved; `enquantoAberta` runs once the editor
    // has loaded it. What the program said when it refused, empty when it saved.
    QString editar(int id, const QString &novoValor, const std::function<void()> &enquantoAberta = {})
    {
        carregarTodas();
        for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
            if (janela->dadosCobrancas().at(linha).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(linha, 0));
        ScriptedDialogs::current().reset();
        QString recusa;
        AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *editor) {
                           if (enquantoAberta)
                               enquantoAberta();
                           ASSERT_EQ(editor->ListView1->topLevelItemCount(), 1);
                           editor->ListView1->setCurrentItem(editor->ListView1->topLevelItem(0));
                           naJanela<TFormAddProdServ>([&](TFormAddProdServ &linha) {
                               linha.Edit5->setText(novoValor);
                               linha.FormatNumber();
                               linha.Button1->click();
                               if (linha.isVisible())
                                   linha.reject();
                           });
                           editor->ListView1DblClick();
                           EXPECT_EQ(editor->EdValor->text(), novoValor);
                           editor->EdComplemento->setText(QStringLiteral("editada"));
                           editor->BTSalvar->click();
                           if (editor->isVisible()) {
                               recusa = ScriptedDialogs::current().lastText();
                               editor->reject();
                           }
                       }));
        acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
        EXPECT_TRUE(aberto.visto);
        return recusa;
    }

    // The stored charge: issued amount, total, the sum of its lines, its complement.
    QString gravada(int id)
    {
        return valor(QStringLiteral("SELECT CAST(R.VL_EMITIDO_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "CAST(R.VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "(SELECT CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO "
                                    "WHERE ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB) || ' ' || "
                                    "COALESCE(R.ST_COMPLEMENTO_RECB, '-') FROM RECEBIMENTO R "
                                    "WHERE R.ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    static QString recusaEsperada(int id, const QString &conta, const QString &situacao)
    {
        return QStringLiteral("O valor da cobrança #%1 não pode passar de 100,00 para 150,00: o banco 341 da conta "
                              "\"%2\" tem o boleto (%3). Alterado só aqui, o banco continuaria cobrando 100,00 e o "
                              "boleto impresso de novo mostraria um valor que o banco não conhece.\r\nPara cobrar "
                              "outro valor, cancele esta cobrança (a baixa vai para o banco que tem o boleto) e gere "
                              "uma nova cobrança com o novo valor.")
            .arg(id)
            .arg(conta, situacao);
    }

    int fulano = 0;
    int remessas = 0;
    int retornos = 0;
};

// In one run: the charges the bank holds (its entry sent, registered, on a second
// account of the same bank) keep 100,00 and the clerk is told what to do; those it
// does not hold (never sent, entry waiting for the remittance, rejected) take
// 150,00, and the waiting entry goes to the bank with it. A registered charge whose
// amount stays still saves its other changes.
TEST_F(ValorNoBanco, SoACobrancaQueOBancoNaoTemMudaDeValor)
{
    const int nunca = emitir(QStringLiteral("Itaú"));
    const int enviada = emitir(QStringLiteral("Itaú"));
    const int registrada = emitir(QStringLiteral("Itaú"));
    const int rejeitada = emitir(QStringLiteral("Itaú"));
    const int filial = emitir(QStringLiteral("Itaú Filial"));
    const int naFila = emitir(QStringLiteral("Itaú"));
    marcarParaRemessa({enviada, registrada, rejeitada, filial});
    const auto entrada = [&](int id) { return QStringLiteral("01/") + nossoNumero(id) + QStringLiteral("/10000"); };
    ASSERT_EQ(remessa(QStringLiteral("Itaú")), (QStringList{entrada(enviada), entrada(registrada), entrada(rejeitada)}));
    ASSERT_EQ(remessa(QStringLiteral("Itaú Filial")), QStringList{entrada(filial)});
    ASSERT_EQ(retorno({ocorrencia(nossoNumero(registrada), "02"), ocorrencia(nossoNumero(rejeitada), "03")}).size(), 2);
    marcarParaRemessa({naFila});

    const struct
    {
        const char *caso;
        int id;
        const char *conta;    // the account named when refused
        const char *situacao; // the bank's standing named when refused
    } casos[] = {
        {"nunca enviada", nunca, nullptr, nullptr},
        {"entrada aguardando a remessa", naFila, nullptr, nullptr},
        {"entrada enviada", enviada, "Itaú", "Entrada enviada ao banco, sem resposta até agora"},
        {"registrada", registrada, "Itaú", "Registrada no banco"},
        {"rejeitada", rejeitada, nullptr, nullptr},
        {"outra conta do mesmo banco", filial, "Itaú Filial", "Entrada enviada ao banco, sem resposta até agora"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString recusa = editar(c.id, QStringLiteral("150,00"));
        if (!c.conta) {
            EXPECT_EQ(recusa, QString());
            EXPECT_EQ(gravada(c.id), QStringLiteral("150.00 150.00 150.00 editada"));
            continue;
        }
        EXPECT_EQ(recusa, recusaEsperada(c.id, QString::fromUtf8(c.conta), QString::fromUtf8(c.situacao)));
        EXPECT_EQ(gravada(c.id), QStringLiteral("100.00 100.00 100.00 -"));
    }

    {
        SCOPED_TRACE("registrada, o valor mantido");
        EXPECT_EQ(editar(registrada, QStringLiteral("100,00")), QString());
        EXPECT_EQ(gravada(registrada), QStringLiteral("100.00 100.00 100.00 editada"));
    }
    // the entry that waited goes to the bank with the new amount, nothing else
    EXPECT_EQ(remessa(QStringLiteral("Itaú")),
              QStringList{QStringLiteral("01/") + nossoNumero(naFila) + QStringLiteral("/15000")});
}

// The stored row decides, as it is when the editor saves: an entry the remittance
// sent while the editor had the charge open keeps its amount; an entry the bank's
// return rejected meanwhile takes the new one.
TEST_F(ValorNoBanco, ASituacaoNoBancoNaHoraDeGravarDecide)
{
    const int enviadaDepois = emitir(QStringLiteral("Itaú"));
    const int rejeitadaDepois = emitir(QStringLiteral("Itaú"));
    marcarParaRemessa({rejeitadaDepois});
    ASSERT_EQ(remessa(QStringLiteral("Itaú")).size(), 1);
    marcarParaRemessa({enviadaDepois});

    {
        SCOPED_TRACE("enviada com o editor aberto");
        QStringList enviadas;
        const QString recusa =
            editar(enviadaDepois, QStringLiteral("150,00"), [&] { enviadas = remessa(QStringLiteral("Itaú")); });
        EXPECT_EQ(enviadas, QStringList{QStringLiteral("01/") + nossoNumero(enviadaDepois) + QStringLiteral("/10000")});
        EXPECT_EQ(recusa, recusaEsperada(enviadaDepois, QStringLiteral("Itaú"),
                                         QStringLiteral("Entrada enviada ao banco, sem resposta até agora")));
        EXPECT_EQ(gravada(enviadaDepois), QStringLiteral("100.00 100.00 100.00 -"));
    }
    {
        SCOPED_TRACE("rejeitada com o editor aberto");
        const QString recusa = editar(rejeitadaDepois, QStringLiteral("150,00"), [&] {
            EXPECT_EQ(retorno({ocorrencia(nossoNumero(rejeitadaDepois), "03")}).size(), 1);
        });
        EXPECT_EQ(recusa, QString());
        EXPECT_EQ(gravada(rejeitadaDepois), QStringLiteral("150.00 150.00 150.00 editada"));
    }
}

} // namespace
