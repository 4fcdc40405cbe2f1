#pragma once

// Charges issued by the program, sent through the remittance window, confirmed and
// paid through the return window of the main window, with the bank files written
// and read at the positions of the banks' layouts (Itaú's 400, Banco do Brasil's
// 240, Sicoob's 400); the settlement dialog's offer, the slip's text and what a
// settlement booked read back.

#include "support/JanelaRemessa.h"
#include "support/PrincipalAberto.h"
#include "support/RetornoBB240.h"

#include "../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CobrancaClass.h"
#include "EmpresaClass.h"
#include "GerarRemessa.h"
#include "KxUteis.h"
#include "LiquidarBoletos.h"
#include "NovoAcordo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace EncargosNoBancoTeste {

inline QByteArray trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

inline const QDate Vencimento(2024, 4, 10);

using Pago = PagoNoBanco;

// Itaú's answer to the remittance's detail: the slip's numbers, the occurrence at
// 109, the title's amount at 153; for a payment, the date paid at 111, the amount
// paid at 254, the interest at 267 and the credit date at 296, which an event that
// credits nothing leaves zeros.
inline QByteArray resposta341(const QByteArray &enviado, const char *codigo,
                              const std::optional<Pago> &pago = std::nullopt, int sequencia = 2)
{
    return LinhaFixa(400)
        .em(1, "1")
        .em(2, trecho(enviado, 2, 16))
        .em(18, trecho(enviado, 18, 12))
        .em(38, trecho(enviado, 38, 25))
        .em(63, trecho(enviado, 63, 8))
        .em(83, "109")
        .em(86, trecho(enviado, 63, 8))
        .em(94, "0")
        .em(108, "I")
        .em(109, codigo)
        .em(111, pago ? pago->dia.toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("150424"))
        .em(117, trecho(enviado, 111, 10))
        .em(127, trecho(enviado, 63, 8))
        .em(147, trecho(enviado, 121, 6))
        .em(153, trecho(enviado, 127, 13))
        .em(166, "341")
        .valor(176, 13, 0)
        .valor(254, 13, pago ? pago->valor.toCents() : 0)
        .valor(267, 13, pago ? pago->juros.toCents() : 0)
        .em(296, pago ? pago->dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("000000"))
        .em(395, QByteArray::number(sequencia).rightJustified(6, '0'));
}

inline QByteArray cabecalho341()
{
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(27, "005700123457")
        .em(77, "341")
        .em(95, "150424")
        .em(395, "000001");
}

// Sicoob's CNAB 400 answer to its remittance's detail: the company and its account
// at 2-37 and the company's and the slip's numbers at 38-74 as sent; the day paid at
// 111, the credit date at 176, the amount paid at 254 and what it took over the face
// at 267.
inline QByteArray resposta756(const QByteArray &enviado, const Pago &pago, int sequencia)
{
    return LinhaFixa(400)
        .em(1, trecho(enviado, 1, 37))
        .em(38, trecho(enviado, 38, 37))
        .em(75, "01")
        .em(107, "01")
        .em(109, "06")
        .em(111, pago.dia.toString(QStringLiteral("ddMMyy")).toLatin1())
        .em(147, trecho(enviado, 121, 6))
        .em(153, trecho(enviado, 127, 13))
        .em(166, "756")
        .em(169, "30691")
        .em(174, "01")
        .em(176, pago.dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1())
        .valor(182, 7, 0)
        .valor(189, 13, 0)
        .valor(254, 13, pago.valor.toCents())
        .valor(267, 13, pago.juros.toCents())
        .em(395, QByteArray::number(sequencia).rightJustified(6, '0'));
}

inline QByteArray cabecalho756()
{
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRAN\xC7" "A")
        .em(27, "30691")
        .em(32, "012345678")
        .em(77, "756BANCOOBCED")
        .em(95, "110524")
        .em(101, "0000001")
        .em(395, "000001");
}

inline QByteArray detalheDe(const QList<QByteArray> &remessa, int id)
{
    for (const QByteArray &l : remessa)
        if (l.startsWith('1') && trecho(l, 38, 25).trimmed() == QByteArray::number(id))
            return l;
    ADD_FAILURE() << "charge " << id << " not in the remittance";
    return QByteArray(400, ' ');
}

// Banco do Brasil's segment P of the charge.
inline QByteArray segmentoPDe(const QList<QByteArray> &remessa, int id)
{
    for (const QByteArray &l : remessa)
        if (trecho(l, 8, 1) == "3" && trecho(l, 14, 1) == "P" && trecho(l, 196, 25).trimmed() == QByteArray::number(id))
            return l;
    ADD_FAILURE() << "charge " << id << " not in the remittance";
    return QByteArray(240, ' ');
}

class EncargosNoBanco : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrincipalAberto::SetUp());
        // The company's rates, which a charge of its own rates does not follow; its
        // fine is no part of what the bank holds: the entry carries none.
        exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2, FL_PRORATADIA_EMP=1"));
        // as the session reads them: the slip prints the company's rates it holds
        ASSERT_TRUE(empresaGlobal && empresaGlobal->carregarEmpresa(1));
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_DESATIVADO_PRD, "
                            "FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 100, 0, 1)"));
        fulano = sacado(QStringLiteral("Fulano"));
    }

    int novaConta(const QString &banco, const QString &agencia, const QString &numero, const QString &carteira,
                  const QString &cnab, const QString &extras = QString())
    {
        exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                            "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, NM_CNAB_CB, NM_EMISSAO_CB, "
                            "DT_SALDOINICIAL_CB) VALUES (1, '%1', 'Conta %1 %5', '%2', '%3', '%4', '123456', %5, '2', "
                            "'2024-01-01')")
                 .arg(banco, agencia, numero, carteira, cnab));
        const int id = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        if (!extras.isEmpty())
            exec(QStringLiteral("UPDATE CONTA_BANCO SET %1 WHERE ID_CONTA_CB=%2").arg(extras).arg(id));
        return id;
    }

    int contaBB()
    {
        return novaConta(QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                         QStringLiteral("17"), QStringLiteral("240"),
                         QStringLiteral("ST_CAMPOEXTRA_CB='1234567', ST_DESCRICAO_CB='BB 240'"));
    }

    void configurar(const QString &nome, const QString &valor)
    {
        exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = '%1'").arg(nome));
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) VALUES (1, '%1', '%2')")
                 .arg(nome, valor));
    }

    // Issued as the charge editor issues it, with its own interest rate (empty: the
    // company's) and one line of its amount.
    int emitir(int conta, const QString &quanto, const QString &taxaJuros, const QString &taxaMulta = QString(),
               int cliente = 0, const QDate &vencimento = Vencimento)
    {
        if (cliente == 0)
            cliente = fulano;
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(conta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("valor"), quanto);
        p.SetParam(QStringLiteral("vlTxjuros"), taxaJuros);
        p.SetParam(QStringLiteral("vlTxmulta"), taxaMulta);
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(Principal::valorDaLista(QStringLiteral("msg_erro"), r), QString()) << r.join(' ').toStdString();
        const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
        TCobranca linhas;
        linhas.gravarComposicao(quanto, QString::number(id), QString::number(cliente), QString(), QString(), QString(),
                                QString(), QStringLiteral("1"), QString::number(conta), QDate(2024, 3, 1), 0, QString(),
                                false);
        return id;
    }

    // Marked (none: what waits already) and sent in the remittance of that account
    // from the menu's window; the file's lines.
    QList<QByteArray> remessa(int conta, const QList<int> &ids)
    {
        if (!ids.isEmpty()) {
            carregarTodas();
            marcar(ids);
            acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        }
        ScriptedDialogs::current().reset();
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        const QString descricao =
            valor(QStringLiteral("SELECT ST_DESCRICAO_CB FROM CONTA_BANCO WHERE ID_CONTA_CB=%1").arg(conta));
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           for (int i = 0; i < d->CbConta->count(); ++i)
                               if (d->CbConta->itemText(i).startsWith(descricao))
                                   d->CbConta->setCurrentIndex(i);
                           JanelaRemessa::gerar(d, pasta);
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1);
        QFile f(QDir(pasta).filePath(arquivos.value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (!l.isEmpty())
                linhas << l;
        }
        return linhas;
    }

    // The return read and settled from the menu's window; each row's message.
    QStringList retorno(const QString &nome, const QList<QByteArray> &linhas)
    {
        const QStringList mensagens = lerRetorno(nome, linhas);
        ScriptedDialogs::current().reset();
        return mensagens;
    }

    // The answer of Banco do Brasil (240) or Itaú (400) to the remittance's entry of
    // the charge, and the return file around such answers.
    static QList<QByteArray> respostaDoBanco(bool bb, const QList<QByteArray> &enviada, int id, const char *codigo,
                                             const std::optional<Pago> &pago, int sequencia)
    {
        return bb ? resposta001(segmentoPDe(enviada, id), codigo, pago)
                  : QList<QByteArray>{resposta341(detalheDe(enviada, id), codigo, pago, sequencia)};
    }
    static QList<QByteArray> arquivoDoBanco(bool bb, const QList<QByteArray> &detalhes)
    {
        return bb ? retorno001(detalhes)
                  : QList<QByteArray>{cabecalho341()} + detalhes + QList<QByteArray>{Cnab400::fim()};
    }

    // The charges sent from the account and every entry confirmed by the bank's 02;
    // the remittance's lines.
    QList<QByteArray> detidas(bool bb, int conta, const QList<int> &ids)
    {
        const QList<QByteArray> enviada = remessa(conta, ids);
        QList<QByteArray> confirmacao;
        for (qsizetype i = 0; i < ids.size(); ++i)
            confirmacao << respostaDoBanco(bb, enviada, ids.at(i), "02", std::nullopt, int(i) + 2);
        EXPECT_EQ(retorno(QStringLiteral("entradas%1.ret").arg(bb), arquivoDoBanco(bb, confirmacao)),
                  QStringList(ids.size(), QStringLiteral("Sucesso")));
        return enviada;
    }

    // What the settlement dialog offers for the charge paid on that day:
    // "interest/fine/amount paid".
    QString oferecido(int id, const QDate &pagamento)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        QString r;
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           d->Edliquidacao->setText(pagamento.toString(QStringLiteral("dd/MM/yyyy")));
                           r = d->EdJuros->text() + QLatin1Char('/') + d->EdMulta->text() + QLatin1Char('/')
                               + d->EdValor->text();
                           d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        EXPECT_TRUE(aberto.visto);
        ScriptedDialogs::current().reset();
        return r;
    }

    // The slip's text as its PDF reads.
    QString boleto(int id)
    {
        const QString pdf = pastas.filePath(QStringLiteral("boleto%1.pdf").arg(id));
        EXPECT_TRUE(janela->gravarBoletoPdf(QString::number(id), pdf));
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        leitor.waitForFinished(60000);
        return QString::fromUtf8(leitor.readAllStandardOutput());
    }

    // The settlement as stored: "status|total|interest lines|fine lines|difference lines".
    QString liquidacao(int id)
    {
        const auto soma = [](const char *produtos) {
            return QStringLiteral("COALESCE((SELECT CAST(SUM(C.ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO "
                                  "C WHERE (C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB OR C.ID_PGMTINDEVIDO_COMP = "
                                  "R.ID_RECEBIMENTO_RECB) AND C.ID_PRODUTO_PRD IN (%1)), CAST(0 AS NUMERIC(18,2)))")
                .arg(QLatin1String(produtos));
        };
        return valor(QStringLiteral("SELECT R.FL_STATUS_RECB || '|' || CAST(R.VL_TOTAL_RECB AS NUMERIC(18,2)) || '|' || "
                                    "%1 || '|' || %2 || '|' || (SELECT COUNT(*) FROM COMPO_RECEBIMENTO C WHERE "
                                    "(C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB OR C.ID_PGMTINDEVIDO_COMP = "
                                    "R.ID_RECEBIMENTO_RECB) AND C.ID_PRODUTO_PRD IN (999999988, 999999989, 999999990, "
                                    "999999991)) FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = %3")
                         .arg(soma("999999997"), soma("999999996"))
                         .arg(id));
    }

    static QString centavos(qint64 c)
    {
        return KxUteis::CurrencyToText(Currency::fromCents(c));
    }

    // The settlement as stored, line by line: "status|total|the special lines on the
    // charge|the lines waiting for the customer's next charge", each line
    // "product:amount" in the order written.
    QString lancamentos(int id)
    {
        const auto linhas = [&](const QString &onde) {
            return coluna(QStringLiteral("SELECT P.ST_DESCRICAO_PRD || ':' || CAST(C.ST_VALOR_COMP AS NUMERIC(18,2)) "
                                         "FROM COMPO_RECEBIMENTO C JOIN PRODUTOS P ON P.ID_PRODUTO_PRD = "
                                         "C.ID_PRODUTO_PRD WHERE %1 ORDER BY C.ID_COMPOSICAO_COMP")
                              .arg(onde))
                .join(QLatin1Char(','));
        };
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) FROM "
                                    "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id))
               + QLatin1Char('|') + linhas(QStringLiteral("C.ID_BOLETO_COMP = %1 AND C.FL_ESPECIAL_COMP = 1").arg(id))
               + QLatin1Char('|')
               + linhas(QStringLiteral("C.ID_PGMTINDEVIDO_COMP = %1 AND C.ID_BOLETO_COMP IS NULL").arg(id));
    }

    QTemporaryDir pastas;
    int remessas = 0;
    int fulano = 0;
};

} // namespace EncargosNoBancoTeste
