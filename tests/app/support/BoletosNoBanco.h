#pragma once

// The main window over Itaú (341, the company's account), Sicoob (756) and Bradesco
// (237, a bank the program writes no remittance for) CNAB 400 accounts, with
// charges issued from "Nova cobrança", sent by the remittance window and confirmed
// by the bank's 02 in a return read by the return window, as each bank writes it.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "support/ProdutoNaCobranca.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CampoData.h"
#include "GerarRemessa.h"
#include "NovoBoleto.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

class BoletosNoBanco : public PrincipalAberto
{
protected:
    static QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
    {
        return linha.mid(posicao - 1, tamanho);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrincipalAberto::SetUp());
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD) VALUES (1, 'Mensalidade', 100, 0)"));
        exec(QStringLiteral("UPDATE CONTA_BANCO SET NM_EMISSAO_CB='2' WHERE ID_CONTA_CB=%1").arg(idConta));
        sicoob = novaConta(QStringLiteral("'756', 'Sicoob', '3069-1', '12345-6', '1', '1234567-8', '01'"));
        bradesco = novaConta(QStringLiteral("'237', 'Bradesco', '1234-5', '0012345-6', '09', '0012345-6', '0'"));
        fulano = sacado(QStringLiteral("Fulano"));
        beltrano = sacado(QStringLiteral("Beltrano"), QStringLiteral("987.654.321-00"));
    }

    // banco, descrição, agência, conta, carteira, cedente, campo extra
    int novaConta(const QString &valores)
    {
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                            "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, ST_CAMPOEXTRA_CB, NM_CNAB_CB, "
                            "NM_EMISSAO_CB, DT_SALDOINICIAL_CB) VALUES (1, %1, 400, '2', '2024-01-01')")
                 .arg(valores));
        return valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
    }

    QString descricao(int conta)
    {
        return valor(QStringLiteral("SELECT ST_DESCRICAO_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(conta));
    }

    // One "Mensalidade" of 100,00 for Fulano due 10/04/2024 on that account, issued
    // from "Nova cobrança" with its own rates (interest 1 %, fine 2 %) or the
    // company's, without printing.
    int emitir(int conta, bool taxasProprias = true)
    {
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            d.EdSacado->setText(QString::number(fulano));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("1"));
            d.CbConta->setCurrentIndex(d.CbConta->findText(descricao(conta)));
            d.EdVencimento->setData(QDate(2024, 4, 10));
            if (taxasProprias) {
                d.CheckBox1->setChecked(true);
                d.EdJuros->setText(QStringLiteral("1,00"));
                d.EdMulta->setText(QStringLiteral("2,00"));
            }
            salvarCobranca(d);
        });
        acionar(QStringLiteral("Nova1Click"));
        ScriptedDialogs::current().reset();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    // The menu action on exactly these charges with those answers; what it said last.
    QString noMenu(const QList<int> &ids, const char *acao, const QList<ScriptedDialogs::Answer> &respostas = {})
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        for (const auto &r : respostas)
            ScriptedDialogs::current().answer(r);
        acionar(QLatin1String(acao));
        return ScriptedDialogs::current().lastText();
    }

    // The account's remittance generated from the menu's window: its detail lines.
    QList<QByteArray> remessa(int conta)
    {
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           for (int i = 0; i < d->CbConta->count(); ++i)
                               if (d->CbConta->itemText(i).startsWith(descricao(conta)))
                                   d->CbConta->setCurrentIndex(i);
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1);
        QFile f(QDir(pasta).filePath(arquivos.value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> detalhes;
        for (QByteArray l : f.readAll().split('\n'))
            if (l.startsWith('1'))
                detalhes << l.left(400);
        return detalhes;
    }

    // Itaú's 02 answering the remittance's detail: carteira, number and digit at
    // 83-94, the company's number echoed at 38-62 and 117-126; nothing paid.
    static QByteArray confirmacao341(const QByteArray &enviado)
    {
        const QByteArray nn = trecho(enviado, 63, 8);
        return LinhaFixa(400)
            .em(1, "1")
            .em(2, trecho(enviado, 2, 16))
            .em(18, trecho(enviado, 18, 12))
            .em(38, trecho(enviado, 38, 25))
            .em(63, nn)
            .em(83, trecho(enviado, 84, 3))
            .em(86, nn)
            .em(94, "0")
            .em(108, "I")
            .em(109, "02")
            .em(111, "200324")
            .em(117, trecho(enviado, 111, 10))
            .em(127, nn)
            .em(147, trecho(enviado, 121, 6))
            .valor(153, 13, 10000)
            .em(166, "341")
            .valor(176, 13, 0)
            .valor(254, 13, 0)
            .em(296, "000000")
            .em(395, "000002");
    }

    // Bradesco's line for a slip it received by its own channel, with the occurrence
    // code (02 the entry confirmed, 09 and 10 written off): the company at the bank
    // at 21-37 (carteira, agency, account), the slip's carteira at 22-24 and number
    // at 71-82, the due date and the amount it holds at 147 and 153, nothing in the
    // company's field it never got; nothing paid (the payment's fields are zeros).
    QByteArray confirmacao237(int id, const char *codigo = "02")
    {
        const QString nn = valor(
            QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        EXPECT_EQ(nn.size(), 17) << nn.toStdString(); // "009/00000000012-P"
        return LinhaFixa(400)
            .em(1, "102112223330001810000009012340012345")
            .em(37, "6")
            .em(63, "00000000")
            .em(71, nn.mid(4, 11).toLatin1() + nn.right(1).toLatin1())
            .em(108, "9")
            .em(109, codigo)
            .em(111, "200324")
            .em(147, "100424")
            .valor(153, 13, 10000)
            .em(166, "237")
            .em(169, "00000")
            .valor(176, 13, 0)
            .valor(254, 13, 0)
            .em(296, "      ")
            .em(395, "000002");
    }

    // The return read and processed from the menu's window; each row's message.
    QStringList retorno(const QByteArray &cabecalho, const QList<QByteArray> &detalhes)
    {
        QList<QByteArray> linhas{cabecalho};
        linhas << detalhes << Cnab400::fim();
        const QStringList mensagens = lerRetorno(QStringLiteral("retorno%1.ret").arg(++retornos), linhas);
        ScriptedDialogs::current().reset();
        return mensagens;
    }

    static QByteArray cabecalho341()
    {
        return LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(27, "005700123457").em(77, "341").em(95, "200324")
            .em(395, "000001");
    }
    static QByteArray cabecalho237()
    {
        return LinhaFixa(400)
            .em(1, "02RETORNO01COBRANCA")
            .em(27, "00000000000000123456")
            .em(47, "EMPRESA UM LTDA")
            .em(77, "237BRADESCO")
            .em(95, "200324")
            .em(109, "01600000")
            .em(380, "200324")
            .em(395, "000001");
    }

    // Itaú charges sent and confirmed, Sicoob's sent (its entry unanswered, held
    // all the same), Bradesco's confirmed by the bank it reached by its own channel.
    void naoBancoTem(const QList<int> &itau, const QList<int> &doSicoob, const QList<int> &doBradesco)
    {
        noMenu(itau + doSicoob, "Marcarcobranaspararemessa1Click");
        if (!itau.isEmpty()) {
            const QList<QByteArray> enviadas = remessa(idConta);
            ASSERT_EQ(enviadas.size(), itau.size());
            QList<QByteArray> respostas;
            for (const QByteArray &l : enviadas)
                respostas << confirmacao341(l);
            ASSERT_EQ(retorno(cabecalho341(), respostas), QStringList(itau.size(), QStringLiteral("Sucesso")));
        }
        if (!doSicoob.isEmpty())
            ASSERT_EQ(remessa(sicoob).size(), doSicoob.size());
        if (!doBradesco.isEmpty()) {
            QList<QByteArray> respostas;
            for (int id : doBradesco)
                respostas << confirmacao237(id);
            ASSERT_EQ(retorno(cabecalho237(), respostas), QStringList(doBradesco.size(), QStringLiteral("Sucesso")));
        }
    }

    QTemporaryDir pastas;
    int sicoob = 0, bradesco = 0;
    int fulano = 0, beltrano = 0;
    int remessas = 0, retornos = 0;
};
