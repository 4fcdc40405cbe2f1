// Two bank accounts whose treasury rows interleave: instalments, bills with their
// withheld tax, a transfer and a monthly template on each. Month by month, each
// account's cash book (the window and report 118) shows its own rows alone, and
// its closing balance is the next month's opening and the account's balance.

#include "Caixa.h"
#include "JanelaVisualizacao.h"
#include "KxUteis.h"
#include "TesourariaClass.h"
#include "Win1252.h"
#include "support/TesourariaRelatorioFixture.h"

#include <QComboBox>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using Valores = QMap<QString, QString>;

const QString Formato = QStringLiteral("dd/MM/yyyy");

// "Conta Movimento" (1, opened with 1.000,00) and "Reserva" (2, opened with
// 100,00). Every history of account 1 begins "C1 ", of account 2 "C2 ".
//  - C1: "C1 Reforma" in three instalments of 100,00 due on 05/04, 05/05 and
//    05/06, the first settled; "C1 Equipamento" 3.000,00 due on 10/07, open;
//    "C1 Aluguel recebido" 50,00 every 15th from April, May's settled on 16/05.
//  - C2: "C2 Serviço" 200,00 settled on 10/05 with "C2 ISS retido" 15,00 settled
//    on 20/05; "C2 Consultoria" 400,00 due on 10/06 with "C2 IRRF retido" 6,00
//    due on 20/06, both open; "C2 Tarifa" 30,00 every 25th from April, June's
//    settled on 25/06; a transfer of 300,00 to account 1 on 25/05; and "C2 Antes
//    da abertura" 40,00 settled on 10/12/2023, before the account's opening date,
//    which its opening balance holds already.
class CaixaDeDuasContas : public TesourariaRelatorioFixture
{
protected:
    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        for (int direito : {71, 72})
            usuario.setRight(direito, true);
        contaBancaria(2, QStringLiteral("Reserva"), QStringLiteral("100"));
        // the fixture's entries took their ids by hand
        banco.exec(QStringLiteral("ALTER SEQUENCE GEN_CONTABANCO_MOV_ID RESTART WITH 100"));
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) VALUES (8, 'Prefeitura')"));
        banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ID_COD_IMP, ST_NOME_IMP, NM_ALIQUOTA_IMP, ID_FAVORECIDO_FAV) "
                                  "VALUES (1, 'ISS', 7.5, 8)"));

        lancar({{{"ID_CONTA_CB", "1"}, {"DT_VENCIMENTO_MOV", "05/04/2024"}, {"VL_VALOR_MOV", "-100,00"},
                 {"ST_HISTORICO_MOV", "C1 Reforma"}},
                {{"ID_CONTA_CB", "1"}, {"DT_VENCIMENTO_MOV", "05/05/2024"}, {"VL_VALOR_MOV", "-100,00"},
                 {"ST_HISTORICO_MOV", "C1 Reforma"}},
                {{"ID_CONTA_CB", "1"}, {"DT_VENCIMENTO_MOV", "05/06/2024"}, {"VL_VALOR_MOV", "-100,00"},
                 {"ST_HISTORICO_MOV", "C1 Reforma"}}});
        liquidar(id(QStringLiteral("C1 Reforma"), QStringLiteral("2024-04-05")), QStringLiteral("-100,00"), 1,
                 QStringLiteral("05/04/2024"));
        lancar({{{"ID_CONTA_CB", "1"}, {"DT_VENCIMENTO_MOV", "10/07/2024"}, {"VL_VALOR_MOV", "-3.000,00"},
                 {"ST_HISTORICO_MOV", "C1 Equipamento"}}});
        const int aluguel = lancar({{{"ID_CONTA_CB", "1"}, {"DT_VENCIMENTO_MOV", "15/04/2024"}, {"VL_VALOR_MOV", "50,00"},
                                     {"ST_HISTORICO_MOV", "C1 Aluguel recebido"}, {"FL_VIRTUAL_MOV", "1"},
                                     {"FL_PERIODICIDADE_MOV", "1"}, {"DT_PERIODICIDADEINICIO_MOV", "15/04/2024"}}});
        liquidar(ocorrencia(aluguel, QStringLiteral("15/05/2024"), QStringLiteral("16/05/2024")),
                 QStringLiteral("50,00"), 1, QStringLiteral("16/05/2024"), QStringLiteral("15/05/2024"));

        // A bill and its retention go in together, as the entry editor stores them.
        lancar({{{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "10/05/2024"}, {"VL_VALOR_MOV", "-200,00"},
                 {"ST_HISTORICO_MOV", "C2 Serviço"}},
                {{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "20/05/2024"}, {"VL_VALOR_MOV", "-15,00"},
                 {"ST_HISTORICO_MOV", "C2 ISS retido"}, {"ID_RET_COD_IMP", "1"},
                 {"VL_RET_VALORRETIDO_MOV", "-15,00"}}});
        liquidar(id(QStringLiteral("C2 Serviço"), QStringLiteral("2024-05-10")), QStringLiteral("-200,00"), 2,
                 QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"));
        liquidar(id(QStringLiteral("C2 ISS retido"), QStringLiteral("2024-05-20")), QStringLiteral("-15,00"), 2,
                 QStringLiteral("20/05/2024"), QStringLiteral("20/05/2024"));
        lancar({{{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "10/06/2024"}, {"VL_VALOR_MOV", "-400,00"},
                 {"ST_HISTORICO_MOV", "C2 Consultoria"}},
                {{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "20/06/2024"}, {"VL_VALOR_MOV", "-6,00"},
                 {"ST_HISTORICO_MOV", "C2 IRRF retido"}, {"ID_RET_COD_IMP", "1"},
                 {"VL_RET_VALORRETIDO_MOV", "-6,00"}}});
        lancar({{{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "10/12/2023"}, {"VL_VALOR_MOV", "-40,00"},
                 {"ST_HISTORICO_MOV", "C2 Antes da abertura"}}});
        liquidar(id(QStringLiteral("C2 Antes da abertura"), QStringLiteral("2023-12-10")), QStringLiteral("-40,00"), 2,
                 QStringLiteral("10/12/2023"));
        const int tarifa = lancar({{{"ID_CONTA_CB", "2"}, {"DT_VENCIMENTO_MOV", "25/04/2024"}, {"VL_VALOR_MOV", "-30,00"},
                                    {"ST_HISTORICO_MOV", "C2 Tarifa"}, {"FL_VIRTUAL_MOV", "1"},
                                    {"FL_PERIODICIDADE_MOV", "1"}, {"DT_PERIODICIDADEINICIO_MOV", "25/04/2024"}}});
        liquidar(ocorrencia(tarifa, QStringLiteral("25/06/2024"), QStringLiteral("25/06/2024")),
                 QStringLiteral("-30,00"), 2, QStringLiteral("25/06/2024"), QStringLiteral("25/06/2024"));

        TTesourariaClass t;
        TKxParams p = t.registrarTransferenciaGp(&usuario);
        p.SetParam(QStringLiteral("VL_VALOR_TRANS"), QStringLiteral("300.00"));
        p.SetParam(QStringLiteral("ID_CONTABANCOORIGEM_CB"), QStringLiteral("2"));
        p.SetParam(QStringLiteral("ID_CONTABANCODESTINO_CB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_DATA_TRANS"), QStringLiteral("25/05/2024"));
        p.SetParam(QStringLiteral("ST_OBSERVACAO_TRANS"), QStringLiteral("Reforço"));
        EXPECT_EQ(valor(t.registrarTransferencia(p), QStringLiteral("id_erro")), QString());
    }

    static QString valor(const QStringList &resultado, const QString &nome)
    {
        for (const QString &l : resultado)
            if (l.startsWith(nome + QLatin1Char('=')))
                return l.mid(nome.size() + 1);
        return QString();
    }

    // One insert of the entry operation, a value per row; the first row's id.
    int lancar(const QList<QMap<const char *, const char *>> &linhas)
    {
        TTesourariaClass t;
        TKxParams p = t.inserirLancamentoGp(&usuario);
        for (int i = 0; i < linhas.size(); ++i) {
            Valores v{{QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0")}};
            for (auto it = linhas.at(i).cbegin(); it != linhas.at(i).cend(); ++it)
                v.insert(QString::fromUtf8(it.key()), QString::fromUtf8(it.value()));
            v.insert(QStringLiteral("VL_ORIGINAL_MOV"), v.value(QStringLiteral("VL_VALOR_MOV")));
            if (!v.contains(QStringLiteral("DT_PERIODICIDADEINICIO_MOV")))
                v.insert(QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), v.value(QStringLiteral("DT_VENCIMENTO_MOV")));
            for (auto it = v.cbegin(); it != v.cend(); ++it)
                p.SetParamAt(QStringLiteral("MOV.") + it.key(), i + 1, it.value());
        }
        for (int centro : {1, 2}) {
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), centro, QString::number(centro));
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), centro, QStringLiteral("100"));
        }
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), 1, QStringLiteral("2.1.1"));
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), 1, QStringLiteral("100"));
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), 1, QStringLiteral("1"));
        for (const char *nome : {"APROPRIACAO", "CCPRODUTO", "CCDEPARTAMENTO"})
            p.SetParam(QLatin1String(nome), QStringLiteral("x"));
        const QStringList r = t.inserirLancamento(p);
        EXPECT_EQ(valor(r, QStringLiteral("id_erro")), QString()) << r.join(QLatin1Char(' ')).toStdString();
        return valor(r, QStringLiteral("id_retorno")).toInt();
    }

    int id(const QString &historico, const QString &vencimento)
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ST_HISTORICO_MOV = '%1' AND "
                                 "DT_VENCIMENTO_MOV = '%2' AND FL_VIRTUAL_MOV IS NULL")
                      .arg(historico, vencimento));
        return d.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    }

    // Stores the template's occurrence of that date, as the settle window does; its id.
    int ocorrencia(int modelo, const QString &vencimento, const QString &liquidacao)
    {
        TTesourariaClass t;
        TKxParams p = t.materializarOcorrenciaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(modelo));
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento);
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), liquidacao);
        EXPECT_EQ(valor(t.materializarOcorrencia(p), QStringLiteral("id_erro")), QString());
        return t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    }

    void liquidar(int idMov, const QString &valorPago, int conta, const QString &dia,
                  const QString &vencimento = QString())
    {
        TTesourariaClass t;
        TKxParams p = t.liquidarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(idMov));
        p.SetParam(QStringLiteral("VL_VALOR_MOV"), valorPago);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), dia);
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento.isEmpty() ? dia : vencimento);
        const QStringList r = t.liquidarLancamento(p);
        EXPECT_EQ(valor(r, QStringLiteral("id_erro")), QString()) << r.join(QLatin1Char(' ')).toStdString();
    }

    QString saldo(int conta, const QDate &dia, const QString &status)
    {
        TTesourariaClass t;
        TKxParams p = t.saldoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("DT_SALDO"), dia.toString(Formato));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
        return valor(t.saldo(p), QStringLiteral("SALDO"));
    }

    // The texts of a row's cells: "- | <a[10] | >b[18]" gives a and b.
    static QStringList celulas(const QString &linha)
    {
        static const QRegularExpression celula(QStringLiteral("^[<^>](.*)\\[\\d+\\]$"));
        QStringList textos;
        for (const QString &parte : linha.split(QStringLiteral(" | ")).mid(1))
            textos << celula.match(parte).captured(1);
        return textos;
    }

    static QString historicoDaOutra(int conta)
    {
        return conta == 1 ? QStringLiteral("C2 ") : QStringLiteral("C1 ");
    }

    // What report 118 says of one month.
    struct Mes
    {
        QString abertura, fechamento, ultimoSaldo;
        QStringList descricoes;
    };

    Mes relatorio(const QString &codigo, int conta, const QDate &inicio)
    {
        QString params = QStringLiteral("Período_inicio=") + inicio.toString(Formato) + QStringLiteral(";Período_fim=")
                         + inicio.addMonths(1).addDays(-1).toString(Formato);
        if (codigo == QLatin1String("118B"))
            params += QStringLiteral(";Conta_bancária=") + QString::number(conta);
        Mes mes;
        bool movimento = false;
        for (const QString &l : executar(codigo, params)) {
            const QStringList c = celulas(l);
            if (l.startsWith(QLatin1String("cabecalho")) && c.value(0) == QLatin1String("Resumo"))
                movimento = false;
            else if (c.value(1) == QLatin1String("Saldo anterior")) {
                mes.abertura = c.value(4);
                movimento = true;
            } else if (c.value(0) == QLatin1String("Saldo Final"))
                mes.fechamento = c.value(1);
            else if (movimento) {
                mes.descricoes << c.value(1);
                mes.ultimoSaldo = c.value(4);
            }
        }
        return mes;
    }

    // The window's unfiltered view of one month: "Saldo anterior", the histories
    // and the last balance shown.
    static Mes janela(TFormCaixa &caixa, int conta, const QDate &inicio, int liquidacao)
    {
        caixa.mostrarMes(inicio.toString(QStringLiteral("MM/yyyy")));
        caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(conta)));
        caixa.CbLiquidacao->setCurrentIndex(liquidacao);
        EXPECT_TRUE(caixa.carregarCaixa());
        Mes mes;
        EXPECT_EQ(caixa.celula(0, TFormCaixa::ColHistorico), QStringLiteral("Saldo anterior"));
        mes.abertura = caixa.celula(0, TFormCaixa::ColSaldo);
        for (int i = 1; i < caixa.linhas(); ++i)
            mes.descricoes << caixa.celula(i, TFormCaixa::ColHistorico);
        for (int i = caixa.linhas() - 1; i >= 0 && mes.fechamento.isEmpty(); --i)
            mes.fechamento = caixa.celula(i, TFormCaixa::ColSaldo);
        return mes;
    }
};

// From the month before the accounts open to the last one with movements.
const QList<QDate> Meses = [] {
    QList<QDate> meses;
    for (QDate m(2023, 12, 1); m <= QDate(2024, 8, 1); m = m.addMonths(1))
        meses << m;
    return meses;
}();

} // namespace

TEST_F(CaixaDeDuasContas, CadaContaSoComSuasLinhasESaldosQueSeEncontramMesAMes)
{
    TFormCaixa caixa(nullptr, &usuario, 1);
    struct Visao
    {
        const char *nome;
        int conta;
        std::function<Mes(const QDate &)> ler;
        QString status;
    };
    const QList<Visao> visoes{
        {"118B conta 1", 1, [&](const QDate &m) { return relatorio(QStringLiteral("118B"), 1, m); }, "1"},
        {"118B conta 2", 2, [&](const QDate &m) { return relatorio(QStringLiteral("118B"), 2, m); }, "1"},
        {"118A", -1, [&](const QDate &m) { return relatorio(QStringLiteral("118A"), -1, m); }, "1"},
        {"118L", -1, [&](const QDate &m) { return relatorio(QStringLiteral("118L"), -1, m); }, "0"},
        {"janela conta 1", 1, [&](const QDate &m) { return janela(caixa, 1, m, 0); }, "0"},
        {"janela conta 1 liquidados", 1, [&](const QDate &m) { return janela(caixa, 1, m, 1); }, "1"},
        {"janela conta 2", 2, [&](const QDate &m) { return janela(caixa, 2, m, 0); }, "0"},
        {"janela conta 2 liquidados", 2, [&](const QDate &m) { return janela(caixa, 2, m, 1); }, "1"},
        {"janela todas", -1, [&](const QDate &m) { return janela(caixa, -1, m, 0); }, "0"},
        {"janela todas liquidados", -1, [&](const QDate &m) { return janela(caixa, -1, m, 1); }, "1"},
    };
    for (const Visao &v : visoes) {
        QString fechamentoAnterior;
        QStringList todas;
        for (const QDate &inicio : Meses) {
            SCOPED_TRACE(std::string(v.nome) + " " + inicio.toString(Formato).toStdString());
            const Mes mes = v.ler(inicio);
            const QDate fim = inicio.addMonths(1).addDays(-1);
            EXPECT_EQ(mes.abertura, saldo(v.conta, inicio.addDays(-1), v.status));
            EXPECT_EQ(mes.fechamento, saldo(v.conta, fim, v.status));
            if (!fechamentoAnterior.isEmpty())
                EXPECT_EQ(mes.abertura, fechamentoAnterior);
            if (!mes.ultimoSaldo.isEmpty())
                EXPECT_EQ(mes.ultimoSaldo, mes.fechamento);
            fechamentoAnterior = mes.fechamento;
            if (v.conta > 0)
                for (const QString &d : mes.descricoes)
                    EXPECT_FALSE(d.startsWith(historicoDaOutra(v.conta))) << d.toStdString();
            todas << mes.descricoes;
        }
        // every kind of row of the account's own shows in its views
        if (v.conta == 2 && v.status == QLatin1String("0"))
            for (const char *h : {"C2 Serviço", "C2 ISS retido", "C2 Consultoria", "C2 IRRF retido", "C2 Tarifa",
                                  "Transferência para conta Conta Movimento"})
                EXPECT_TRUE(todas.contains(QString::fromUtf8(h))) << v.nome << " " << h;
        if (v.conta == 1 && v.status == QLatin1String("0"))
            for (const char *h : {"C1 Reforma", "C1 Equipamento", "C1 Aluguel recebido", "Transferência da conta Reserva"})
                EXPECT_TRUE(todas.contains(QString::fromUtf8(h))) << v.nome << " " << h;
    }
    // the figures the clerk reads: May of "Reserva", settled
    const Mes maio = relatorio(QStringLiteral("118B"), 2, QDate(2024, 5, 1));
    EXPECT_EQ(maio.descricoes, QStringList({QStringLiteral("C2 Serviço"), QStringLiteral("C2 ISS retido"),
                                            QStringLiteral("Transferência para conta Conta Movimento")}));
    EXPECT_EQ(maio.fechamento, QStringLiteral("-415,00"));
    EXPECT_EQ(saldo(2, QDate(2024, 5, 31), QStringLiteral("1")), QStringLiteral("-415,00"));
}

// The money texts of the rendered report, in the order a reader meets them.
static QStringList valores(const QString &texto)
{
    static const QRegularExpression dinheiro(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d"));
    QStringList lista;
    for (auto it = dinheiro.globalMatch(texto); it.hasNext();)
        lista << it.next().captured(0);
    return lista;
}

// The running balance of a month below zero keeps its sign in every output: the
// document, text, CSV, RTF, HTML and the companion's print.
TEST_F(CaixaDeDuasContas, SaldoNegativoComSinalEmTodasAsSaidas)
{
    const QString params = QStringLiteral("Conta_bancária=2;Período_inicio=01/05/2024;Período_fim=31/05/2024");
    const QStringList esperados{QStringLiteral("100,00"),  QStringLiteral("200,00"),  QStringLiteral("-100,00"),
                                QStringLiteral("15,00"),   QStringLiteral("-115,00"), QStringLiteral("300,00"),
                                QStringLiteral("-415,00"), QStringLiteral("100,00"),  QStringLiteral("0,00"),
                                QStringLiteral("515,00"),  QStringLiteral("-415,00")};
    EXPECT_EQ(valores(executar(QStringLiteral("118B"), params).join(QLatin1Char('\n'))), esperados);

    const auto relatorio = [&] {
        auto rel = std::make_unique<TKxRelatorio>(false, QString(), false);
        rel->AddById(QStringLiteral("118B"), params, Clock::today(), &sessao);
        return rel;
    };
    const QString txt = caminho(QStringLiteral("caixa.txt")), csv = caminho(QStringLiteral("caixa.csv")),
                  html = caminho(QStringLiteral("caixa.html")), rtf = caminho(QStringLiteral("caixa.rtf"));
    relatorio()->SaveTXT(100, txt);
    relatorio()->SaveCSV(csv);
    relatorio()->SaveRTF(rtf);
    relatorio()->SaveHTML(html);
    EXPECT_EQ(valores(Win1252::toUnicode(ler(txt))), esperados) << Win1252::toUnicode(ler(txt)).toStdString();
    EXPECT_EQ(valores(Win1252::toUnicode(ler(csv))), esperados);
    EXPECT_EQ(valores(Win1252::toUnicode(ler(rtf))), esperados);
    QTextDocument paginaHtml;
    paginaHtml.setHtml(Win1252::toUnicode(ler(html)));
    EXPECT_EQ(valores(paginaHtml.toPlainText()), esperados);

    // printed by the companion's preview, read back from the PDF
    const auto rel = relatorio();
    rel->Fechar();
    JanelaVisualizacao previa(rel->arquivo());
    const QString pdf = caminho(QStringLiteral("caixa.pdf"));
    {
        QPdfWriter escritor(pdf);
        previa.texto()->document()->print(&escritor);
    }
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(leitor.waitForFinished(-1));
    const QString lido = QString::fromUtf8(leitor.readAllStandardOutput());
    EXPECT_EQ(valores(lido), esperados) << lido.toStdString();
}
