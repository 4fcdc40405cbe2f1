// Two bank accounts with a transfer each way in April and May, made from the cash
// book's "Transferência" window. The statement of one account closes at that
// account's balance as its cash book shows it, with the transfers on their own
// lines; the statement of all accounts has none, as they cancel out.

#include "Caixa.h"
#include "ScriptedDialogs.h"
#include "TesourariaClass.h"
#include "Transferencia.h"
#include "Win1252.h"
#include "support/TesourariaRelatorioFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

// Amounts read in a failure message.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

const QString Formato = QStringLiteral("dd/MM/yyyy");
const QDate Abril(2024, 4, 1), Maio(2024, 5, 1);
const int Movimento = 1, Filial = 2, Todas = -1;

// "Conta Movimento" (1.000,00) and "Conta Filial" (500,00), both opened on
// 01/01/2024. April: rent of 450,00 paid from Movimento on 10/04, 900,00 of fees
// received on Filial on 12/04, 300,00 moved from Filial to Movimento on 20/04.
// May: 100,00 of interest received on Movimento on 08/05, 200,00 moved from
// Movimento to Filial on 15/05.
class DemonstrativoDeUmaConta : public TesourariaRelatorioFixture
{
protected:
    void lancamentosDeExemplo() override {}

    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        for (int direito : {71, 72})
            usuario.setRight(direito, true);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        contaBancaria(Filial, QStringLiteral("Conta Filial"), QStringLiteral("500"));

        lancarLiquidado(Movimento, QStringLiteral("2.2.1"), QStringLiteral("-450,00"), QStringLiteral("10/04/2024"));
        lancarLiquidado(Filial, QStringLiteral("1.1.5"), QStringLiteral("900,00"), QStringLiteral("12/04/2024"));
        lancarLiquidado(Movimento, QStringLiteral("1.2.2"), QStringLiteral("100,00"), QStringLiteral("08/05/2024"));
        transferir(QStringLiteral("Conta Filial"), QStringLiteral("Conta Movimento"), QStringLiteral("300,00"),
                   QStringLiteral("20/04/2024"));
        transferir(QStringLiteral("Conta Movimento"), QStringLiteral("Conta Filial"), QStringLiteral("200,00"),
                   QStringLiteral("15/05/2024"));
        ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIA")), QStringLiteral("2"));
    }

    void TearDown() override
    {
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        TesourariaRelatorioFixture::TearDown();
    }

    QString valor(const QString &sql)
    {
        TcustomDados d;
        d.OpenSql(sql);
        return d.AsStringAt(0);
    }

    static QString resposta(const QStringList &resultado, const QString &nome)
    {
        for (const QString &l : resultado)
            if (l.startsWith(nome + QLatin1Char('=')))
                return l.mid(nome.size() + 1);
        return QString();
    }

    // An entry of one chart account written and settled through the treasury's operations.
    void lancarLiquidado(int contaBanco, const QString &contaPlano, const QString &quantia, const QString &dia)
    {
        TTesourariaClass t;
        TKxParams p = t.inserirLancamentoGp(&usuario);
        const QMap<QString, QString> mov{{QStringLiteral("ID_CONTA_CB"), QString::number(contaBanco)},
                                         {QStringLiteral("DT_VENCIMENTO_MOV"), dia},
                                         {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), dia},
                                         {QStringLiteral("VL_VALOR_MOV"), quantia},
                                         {QStringLiteral("VL_ORIGINAL_MOV"), quantia},
                                         {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Lançamento ") + contaPlano},
                                         {QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0")}};
        for (auto it = mov.cbegin(); it != mov.cend(); ++it)
            p.SetParamAt(QStringLiteral("MOV.") + it.key(), 1, it.value());
        for (int centro : {1, 2}) {
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), centro, QString::number(centro));
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), centro, QStringLiteral("100"));
        }
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), 1, contaPlano);
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), 1, QStringLiteral("100"));
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), 1, QStringLiteral("1"));
        for (const char *nome : {"APROPRIACAO", "CCPRODUTO", "CCDEPARTAMENTO"})
            p.SetParam(QLatin1String(nome), QStringLiteral("x"));
        QStringList r = t.inserirLancamento(p);
        ASSERT_EQ(resposta(r, QStringLiteral("id_erro")), QString()) << r.join(QLatin1Char(' ')).toStdString();

        TTesourariaClass l;
        TKxParams q = l.liquidarLancamentoGp(&usuario);
        q.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), resposta(r, QStringLiteral("id_retorno")));
        q.SetParam(QStringLiteral("VL_VALOR_MOV"), quantia);
        q.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(contaBanco));
        q.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), dia);
        q.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), dia);
        r = l.liquidarLancamento(q);
        ASSERT_EQ(resposta(r, QStringLiteral("id_erro")), QString()) << r.join(QLatin1Char(' ')).toStdString();
    }

    // The cash book's "Transferência" button, its window filled in and confirmed.
    void transferir(const QString &origem, const QString &destino, const QString &quantia, const QString &dia)
    {
        TFormCaixa caixa(nullptr, &usuario, 1);
        QTimer::singleShot(0, [&] {
            auto *janela = qobject_cast<TFormTransferencia *>(QApplication::activeModalWidget());
            if (!janela) {
                ADD_FAILURE() << "the transfer window did not come up";
                return;
            }
            janela->CbOrigem->setCurrentIndex(janela->CbOrigem->findText(origem));
            janela->CbDestino->setCurrentIndex(janela->CbDestino->findText(destino));
            janela->EdValor->setText(quantia);
            janela->EdData->setText(dia);
            janela->btTransferir->click();
            if (janela->isVisible()) {
                ADD_FAILURE() << "transfer refused: " << ScriptedDialogs::current().lastText().toStdString();
                janela->reject();
            }
        });
        caixa.btTransferencia->click();
    }

    static QString params(int conta, const QDate &inicio)
    {
        QString p = QStringLiteral("Período_inicio=") + inicio.toString(Formato) + QStringLiteral(";Período_fim=")
                    + inicio.addMonths(1).addDays(-1).toString(Formato)
                    + QStringLiteral(";Detalhado=Não;Com_porcentagem=Não");
        if (conta > 0)
            p += QStringLiteral(";Conta_bancária=") + QString::number(conta);
        return p;
    }

    // The lines of the report's text output, as a clerk saves it.
    QStringList texto(const QString &codigo, int conta, const QDate &inicio)
    {
        TKxRelatorio rel(false, QString(), false);
        rel.AddById(codigo, params(conta, inicio), Clock::today(), &sessao);
        const QString arquivo = caminho(codigo + QStringLiteral("-%1-%2.txt").arg(conta).arg(inicio.month()));
        rel.SaveTXT(100, arquivo);
        return Win1252::toUnicode(ler(arquivo)).split(QRegularExpression(QStringLiteral("\r?\n")));
    }

    // The text before the last amount of a line and that amount; an empty amount
    // when the line has none.
    static QPair<QString, QString> rotuloEValor(const QString &linha)
    {
        static const QRegularExpression dinheiro(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d\\s*$"));
        const QRegularExpressionMatch m = dinheiro.match(linha);
        if (!m.hasMatch())
            return {linha.trimmed(), QString()};
        return {linha.left(m.capturedStart()).trimmed(), m.captured().trimmed()};
    }

    // What statement 115 says of one month: its balances and its transfer lines.
    struct Mes115
    {
        QString abertura, fechamento;
        QMap<QString, QString> transferencias;
    };

    Mes115 demonstrativo(const QString &codigo, int conta, const QDate &inicio)
    {
        const QString vespera = QStringLiteral("Saldo em ") + inicio.addDays(-1).toString(Formato);
        const QString fim = QStringLiteral("Saldo em ") + inicio.addMonths(1).addDays(-1).toString(Formato);
        Mes115 d;
        for (const QString &l : texto(codigo, conta, inicio)) {
            const auto [rotulo, quantia] = rotuloEValor(l);
            if (rotulo == vespera)
                d.abertura = quantia;
            else if (rotulo == fim)
                d.fechamento = quantia;
            else if (rotulo.startsWith(QStringLiteral("Transferência")))
                d.transferencias.insert(rotulo, quantia);
        }
        return d;
    }

    // "Saldo Final" of the cash report 118 (118B for one account, 118A for all).
    QString saldoFinal118(int conta, const QDate &inicio)
    {
        for (const QString &l : texto(conta > 0 ? QStringLiteral("118B") : QStringLiteral("118A"), conta, inicio)) {
            const auto [rotulo, quantia] = rotuloEValor(l);
            if (rotulo == QLatin1String("Saldo Final"))
                return quantia;
        }
        return QString();
    }

    // The cash book window's settled view of the month: "Saldo anterior" and the
    // last balance shown.
    static QPair<QString, QString> livroCaixa(TFormCaixa &caixa, int conta, const QDate &inicio)
    {
        caixa.mostrarMes(inicio.toString(QStringLiteral("MM/yyyy")));
        caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(conta)));
        caixa.CbLiquidacao->setCurrentIndex(1);
        EXPECT_TRUE(caixa.carregarCaixa());
        EXPECT_EQ(caixa.celula(0, TFormCaixa::ColHistorico), QStringLiteral("Saldo anterior"));
        QString ultimo;
        for (int i = caixa.linhas() - 1; i >= 0 && ultimo.isEmpty(); --i)
            ultimo = caixa.celula(i, TFormCaixa::ColSaldo);
        return {caixa.celula(0, TFormCaixa::ColSaldo), ultimo};
    }
};

using Linhas = QMap<QString, QString>;

} // namespace

// 115A of each account and of all, April then May: the opening, the transfer
// lines and the closing, which is the cash book's balance, report 118's, and the
// next month's opening.
TEST_F(DemonstrativoDeUmaConta, FechaNoSaldoDoLivroCaixaComAsTransferenciasEmLinhasProprias)
{
    struct Caso
    {
        const char *nome;
        int conta;
        QDate mes;
        QString abertura;
        Linhas transferencias;
        QString fechamento;
    };
    const QList<Caso> casos{
        {"Movimento abril", Movimento, Abril, "1.000,00", {{"Transferências recebidas", "300,00"}}, "850,00"},
        {"Movimento maio", Movimento, Maio, "850,00", {{"Transferências enviadas", "-200,00"}}, "750,00"},
        {"Filial abril", Filial, Abril, "500,00", {{"Transferências enviadas", "-300,00"}}, "1.100,00"},
        {"Filial maio", Filial, Maio, "1.100,00", {{"Transferências recebidas", "200,00"}}, "1.300,00"},
        {"todas abril", Todas, Abril, "1.500,00", {}, "1.950,00"},
        {"todas maio", Todas, Maio, "1.950,00", {}, "2.050,00"},
    };
    TFormCaixa caixa(nullptr, &usuario, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Mes115 d = demonstrativo(QStringLiteral("115A"), c.conta, c.mes);
        EXPECT_EQ(d.abertura, c.abertura);
        EXPECT_EQ(d.transferencias, c.transferencias);
        EXPECT_EQ(d.fechamento, c.fechamento);
        const auto [anterior, ultimo] = livroCaixa(caixa, c.conta, c.mes);
        EXPECT_EQ(anterior, c.abertura);
        EXPECT_EQ(ultimo, c.fechamento);
        EXPECT_EQ(saldoFinal118(c.conta, c.mes), c.fechamento);
        if (c.mes == Abril)
            EXPECT_EQ(demonstrativo(QStringLiteral("115A"), c.conta, Maio).abertura, d.fechamento);
    }
}

// Income takes the transfers that came in, expenses those that left; all
// accounts take none.
TEST_F(DemonstrativoDeUmaConta, ReceitasComAsRecebidasDespesasComAsEnviadas)
{
    struct Caso
    {
        const char *codigo;
        int conta;
        QDate mes;
        Linhas transferencias;
        QString fechamento;
    };
    const QList<Caso> casos{
        {"115C", Movimento, Abril, {{"Transferências recebidas", "300,00"}}, "1.300,00"},
        {"115D", Movimento, Abril, {}, "550,00"},
        {"115C", Movimento, Maio, {}, "950,00"},
        {"115D", Movimento, Maio, {{"Transferências enviadas", "-200,00"}}, "650,00"},
        {"115C", Filial, Abril, {}, "1.400,00"},
        {"115D", Filial, Abril, {{"Transferências enviadas", "-300,00"}}, "200,00"},
        {"115C", Todas, Abril, {}, "2.400,00"},
        {"115D", Todas, Maio, {}, "1.950,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.conta) + " "
                     + c.mes.toString(Formato).toStdString());
        const Mes115 d = demonstrativo(QString::fromLatin1(c.codigo), c.conta, c.mes);
        EXPECT_EQ(d.transferencias, c.transferencias);
        EXPECT_EQ(d.fechamento, c.fechamento);
    }
}
