// Split entries and a charge split by product, each in a month of its own: the
// expenses made through the cash book's entry editor with its apportionment
// editor and settled through the settle window, the charge issued by the billing
// side's own issuing and settlement. Statements 115A, 111A and 161A, the cash
// report 118, the "Balancete" window and its appropriation view show each item
// whole, to the cent, and close at the cash book's balance.

#include "Balancete.h"
#include "CadDespesas.h"
#include "CampoData.h"
#include "Clock.h"
#include "Caixa.h"
#include "CobrancaClass.h"
#include "LiquidarLancamento.h"
#include "MovRateio.h"
#include "ScriptedDialogs.h"
#include "SelPlanoContas.h"
#include "Win1252.h"
#include "support/TesourariaRelatorioFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// Lets gtest print QString values in failure messages.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

// Prints string lists joined by "; " in failure messages.
inline void PrintTo(const QStringList &textos, std::ostream *os)
{
    *os << '[' << textos.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace {

// The date format used for the windows' fields and the report parameters.
const QString Formato = QStringLiteral("dd/MM/yyyy");

class RateioNoDemonstrativo : public TesourariaRelatorioFixture
{
protected:
    // Leaves the fixture's sample-entry hook empty, so the months contain only what each case
    // adds.
    void lancamentosDeExemplo() override {}

    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        // The windows below are opened with this user, who gets each of these rights.
        for (int direito : {10, 11, 67, 69, 70, 71, 72})
            usuario.setRight(direito, true);
        // Set for the windows below and cleared again in TearDown.
        empresaGlobal = &empresa;
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        // Each row is id, description and the value for FL_TIPO_CC; the name is the id, and the
        // ordering is "00" plus the id.
        const char *centros[][3] = {{"3", "Comercial", "0"}, {"4", "Financeiro", "0"}, {"5", "Projeto B", "1"},
                                    {"6", "Projeto C", "1"}};
        for (const auto &c : centros)
            banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                      "FL_TIPO_CC, ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (%1, '%1', '%2', %3, '00%1', 0)")
                           .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2])));
        // "Mensalidade": Administrativo, and a third to each project
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD, ST_CONTAS_CONT, ID_PLANOCONTA_PLC) "
                                  "VALUES (1, 'Mensalidade', 100, 0, '1.1.5', 1)"));
        // All of Mensalidade goes to center 1, and a third goes to each of centers 2, 5 and 6, so
        // 100,00 splits into parts that do not sum evenly to the cent.
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                  "NM_PARTICIPACAO_MOVC) VALUES (1, 1, 1, 100)"));
        for (int projeto : {2, 5, 6})
            banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PROC, ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, "
                                      "NM_PARTICIPACAO_MOVC) VALUES (%1, 1, %1, 33.3333333333)")
                           .arg(projeto));
        fulano = sacado(QStringLiteral("Fulano"));
        // the account collects through Itaú
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_BANCO_CB='341', ST_AGENCIABANCO_CB='0057-1', "
                                  "ST_CONTA_CB='12345-7', ST_CARTEIRA_CB='109', ST_CODIGOACENTE_CB='12345', "
                                  "NM_CNAB_CB=400 WHERE ID_CONTA_CB=1"));
        // Payee 7 is the one despesa sets on every expense.
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) VALUES (7, 'Folha')"));
    }

    void TearDown() override
    {
        // Deleted and nulled so that the next test starts without this global form.
        delete FormSelPlanoContas;
        FormSelPlanoContas = nullptr;
        empresaGlobal = nullptr;
        Clock::release();
        // Every scripted answer queued by a test must have been used.
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        TesourariaRelatorioFixture::TearDown();
    }

    template<class Janela>
    static void naJanela(std::function<void(Janela &)> acao)
    {
        // Queued with a zero delay so it runs inside the modal loop of the next click; otherwise
        // it rejects whatever dialog is up so the click can return.
        QTimer::singleShot(0, [acao] {
            if (auto *janela = qobject_cast<Janela *>(QApplication::activeModalWidget())) {
                acao(*janela);
                return;
            }
            ADD_FAILURE() << "no modal window came up";
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
    }

    // The first column of the first row of the query, as text.
    QString valor(const QString &sql)
    {
        TcustomDados d;
        d.OpenSql(sql);
        return d.AsStringAt(0);
    }

    // An expense on "2.1.1" for Projeto A, its departments given through the
    // apportionment editor in percent, saved from the cash book's "Novo" and
    // settled today through the settle window.
    void despesa(const QString &valorTexto, const QString &historico, const QStringList &departamentos)
    {
        TFormCaixa caixa(nullptr, &usuario, 1);
        caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(Conta)));
        ASSERT_TRUE(caixa.carregarCaixa());
        naJanela<TFormCadDespesas>([&](TFormCadDespesas &editor) {
            editor.EdVencimento->setText(Clock::today().toString(Formato));
            editor.EdValor->setText(valorTexto);
            // Emitted by hand so that the editor reacts to the value as it would after typing.
            emit editor.EdValor->editingFinished();
            editor.EdConta->setText(QStringLiteral("2.1.1"));
            editor.EdHistorico->setText(historico);
            // The payee id is set directly, next to the text the field shows.
            editor.idFavorecido = QStringLiteral("7");
            editor.EdFavorecido->setText(QStringLiteral("Folha"));
            editor.CbContaBanco->setCurrentIndex(editor.CbContaBanco->findText(QStringLiteral("Conta Movimento")));
            editor.CbCCProduto->setCurrentIndex(editor.CbCCProduto->findText(QStringLiteral("Projeto A"),
                                                                             Qt::MatchContains));
            editor.CbCCDepartamento->setCurrentIndex(editor.CbCCDepartamento->findText(
                QStringLiteral("Administrativo"), Qt::MatchContains));
            // Queued before btCCDepartamento is clicked, so it runs in the apportionment window's
            // own modal loop, nested inside the editor's.
            naJanela<TFormMovRateio>([&](TFormMovRateio &rateio) {
                QTableWidget *dep = rateio.GridTableRateioDep;
                rateio.limparTabela(dep);
                const QStringList nomes{QStringLiteral("1 Administrativo"), QStringLiteral("3 Comercial"),
                                        QStringLiteral("4 Financeiro")};
                // Adds one zero-valued row per department, its code being the first word of the
                // name, for example "3" for "3 Comercial".
                for (int i = 0; i < departamentos.size(); ++i)
                    rateio.adicionarRateio(dep, nomes.at(i), QStringLiteral("0"), QStringLiteral("0"), QString(), true,
                                           nomes.at(i).section(QLatin1Char(' '), 0, 0));
                // Switches to percentages before the cells are filled, so the texts are read as
                // percents.
                rateio.cbPercentual[0]->setChecked(true);
                for (int i = 0; i < departamentos.size(); ++i)
                    dep->item(i, TFormMovRateio::ColPercentual)->setText(departamentos.at(i));
                rateio.btFechar->click();
            });
            editor.btCCDepartamento->click();
            editor.btSalvar->click();
            // An editor still open after Salvar means the save was refused; the last dialog text
            // is reported, and the editor is rejected so btNovo returns.
            if (editor.isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
                editor.reject();
            }
        });
        caixa.btNovo->click();
        ASSERT_TRUE(caixa.carregarCaixa());
        // The entry is found by its history, which the cases set to their names.
        int linha = -1;
        for (int i = 0; i < caixa.linhas() && linha < 0; ++i)
            if (caixa.celula(i, TFormCaixa::ColHistorico) == historico)
                linha = i;
        ASSERT_GE(linha, 0) << "the entry is not in the cash book";
        caixa.selecionarLinha(linha);
        // The settle window is queued before the click, and its own Liquidar settles the entry
        // dated today.
        naJanela<TFormLiquidarLancamento>([](TFormLiquidarLancamento &janela) { janela.btLiquidar->click(); });
        caixa.btLiquidar->click();
    }

    // One "Mensalidade" of 100,00 for Fulano due today, issued by the billing
    // side's issuing and settled today.
    void cobrancaRecebida()
    {
        TCobranca cobrancas;
        // The parameter set comes from gerarBoletoGp and is filled in; CheckParams is applied
        // before issuing.
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(fulano));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(Conta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), Clock::today().toString(Formato));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("100,00"));
        const QStringList emitida = cobrancas.gerarBoleto(p.CheckParams());
        ASSERT_TRUE(emitida.contains(QStringLiteral("id_retorno=-1"))) << emitida.join(QLatin1Char('|')).toStdString();
        // The id of the charge just issued, needed for the product line and for settlement.
        const qint64 id = cobrancas.ultimaEmitida().id;
        ASSERT_GT(id, 0);
        // The product line is inserted by hand: product 1 for the full 100, on the same bank
        // account.
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP, "
                                  "ST_COMPLEMENTO_COMP, ID_CONTA_CB) VALUES (%1, 1, 100, 'Mensalidade', %2)")
                       .arg(id)
                       .arg(Conta));
        TCobranca liquidacao;
        TKxParams q = liquidacao.liquidarCobrancaGp(&usuario);
        q.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(id));
        q.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("100,00"));
        q.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        q.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
        q.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("1"));
        q.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), Clock::today().toString(Formato));
        q.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), Clock::today().toString(Formato));
        const QStringList liquidada = liquidacao.liquidarCobranca(q.CheckParams());
        ASSERT_TRUE(liquidada.contains(QStringLiteral("id_retorno=-1"))) << liquidada.join(QLatin1Char('|')).toStdString();
        // The stored status must read "1", as it was set in the settlement parameters.
        ASSERT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("1"));
    }

    // The last balance of the month in the cash book's settled view.
    QString livroCaixa(const QDate &mes)
    {
        TFormCaixa caixa(nullptr, &usuario, 1);
        // The month is chosen before the account and the settled view, and carregarCaixa loads
        // with all three.
        caixa.mostrarMes(mes.toString(QStringLiteral("MM/yyyy")));
        caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(Conta)));
        caixa.CbLiquidacao->setCurrentIndex(1);
        EXPECT_TRUE(caixa.carregarCaixa());
        // Scans from the bottom for the last row with a balance.
        for (int i = caixa.linhas() - 1; i >= 0; --i)
            if (!caixa.celula(i, TFormCaixa::ColSaldo).isEmpty())
                return caixa.celula(i, TFormCaixa::ColSaldo);
        return QString();
    }

    // The lines of a report's text output, as a clerk saves it.
    QStringList texto(const QString &codigo, const QString &parametros)
    {
        TKxRelatorio rel(false, QString(), false);
        rel.AddById(codigo, parametros, Clock::today(), &sessao);
        // The counter gives every saved report a file of its own.
        const QString arquivo = caminho(codigo + QString::number(++relatorios) + QStringLiteral(".txt"));
        rel.SaveTXT(100, arquivo);
        // The text file is read as Windows-1252, and LF or CRLF both end a line.
        return Win1252::toUnicode(ler(arquivo)).split(QRegularExpression(QStringLiteral("\r?\n")));
    }

    // The amounts of the first line that begins with the label.
    static QStringList valores(const QStringList &linhas, const QString &rotulo)
    {
        // Matches amounts like 1.250,00 or -100,01: dot thousands, a comma and two decimals, not
        // followed by a digit, so dates such as 31/03/2024 never match.
        static const QRegularExpression dinheiro(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d(?!\\d)"));
        for (const QString &l : linhas)
            if (l.trimmed().startsWith(rotulo)) {
                QStringList r;
                // Only the text after the label is searched, so numbers inside the label are
                // skipped.
                for (auto it = dinheiro.globalMatch(l.mid(l.indexOf(rotulo) + rotulo.size())); it.hasNext();)
                    r << it.next().captured();
                return r;
            }
        // A missing line returns a one-item marker list, so the mismatch shows the label.
        return {QStringLiteral("no line ") + rotulo};
    }

    // "account value" of the trial-balance window's accounts with an amount, and
    // the totals of the appropriation view opened on the account.
    struct Balancete
    {
        QStringList contas;
        QString itens, apropriacao;
        int partes = 0;
    };
    // The bank account every expense, charge and report here uses.
    static constexpr int Conta = 1;

    Balancete janelaBalancete(const QString &conta)
    {
        Balancete b;
        TFormBalancete janela(nullptr, &usuario);
        janela.show();
        QTreeWidgetItem *escolhido = nullptr;
        for (int i = 0; i < janela.Lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = janela.Lista->topLevelItem(i);
            // Only rows whose code has a dot and whose column 3 has an amount are collected.
            if (item->text(0).contains(QLatin1Char('.')) && !item->text(3).isEmpty())
                b.contas << item->text(0) + QLatin1Char(' ') + item->text(3);
            if (item->text(0) == conta && !escolhido)
                escolhido = item;
        }
        if (!escolhido)
            return b;
        janela.Lista->setCurrentItem(escolhido);
        naJanela<TFormApropriacao>([&b](TFormApropriacao &a) {
            const int n = a.ListaItens->topLevelItemCount();
            // Fewer than two rows means no item above the last row.
            if (n < 2) {
                ADD_FAILURE() << "no item";
                a.reject();
                return;
            }
            b.itens = a.ListaItens->topLevelItem(n - 1)->text(4);
            QTreeWidgetItem *primeiro = a.ListaItens->topLevelItem(0);
            a.ListaItens->setCurrentItem(primeiro);
            // Emitted by hand so that the appropriation list fills for the first item.
            emit a.ListaItens->itemClicked(primeiro, 1);
            const int m = a.ListaApropriacao->topLevelItemCount();
            b.partes = m - 1;
            if (m > 0)
                b.apropriacao = a.ListaApropriacao->topLevelItem(m - 1)->text(4);
            a.reject();
        });
        emit janela.Lista->itemDoubleClicked(escolhido, 1);
        return b;
    }

    int fulano = 0, relatorios = 0;
};

// Halves of 100,01, thirds of 100,00 among departments and a charge of 100,00
// split by product in thirds: each shows whole in every statement and the month
// closes at the cash book's balance.
TEST_F(RateioNoDemonstrativo, CadaItemInteiroEOFechamentoDoLivroCaixa)
{
    struct Caso
    {
        const char *nome;
        QDate dia;
        QString valor; // of an expense; empty for the charge
        QStringList departamentos;
        QString conta, descricao, linha, fechamento;
        int partes;
    };
    // Trace of the closings from a 1.000,00 start: 1.000,00 - 100,01 = 899,99 in March, - 100,00 =
    // 799,99 in April, and + 100,00 = 899,99 in May. Each case sits in its own month so that the
    // month holds just that item.
    const QList<Caso> casos{
        {"100,01 em metades", QDate(2024, 3, 15), "100,01", {"50", "50"},
         "2.1.1", "Salário", "-100,01", "899,99", 2},
        {"100,00 em terços", QDate(2024, 4, 15), "100,00", {"33,33", "33,33", "33,33"},
         "2.1.1", "Salário", "-100,00", "799,99", 3},
        {"cobrança por produto em terços", QDate(2024, 5, 15), QString(), {},
         "1.1.5", "Mensalidade", "100,00", "899,99", 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // today() is fixed on the case's day, so the expense, the charge and the settlements are
        // dated inside that month.
        Clock::fix(QDateTime(c.dia, QTime(10, 0)));
        if (c.valor.isEmpty())
            ASSERT_NO_FATAL_FAILURE(cobrancaRecebida());
        else
            ASSERT_NO_FATAL_FAILURE(despesa(c.valor, QString::fromLatin1(c.nome), c.departamentos));
        // For 15/03/2024: inicio 01/03, fim 31/03 and anterior 01/02.
        const QDate inicio(c.dia.year(), c.dia.month(), 1), fim = inicio.addMonths(1).addDays(-1);
        const QDate anterior = inicio.addMonths(-1);
        EXPECT_EQ(livroCaixa(inicio), c.fechamento);

        const QString periodo = QStringLiteral("Período_inicio=%1;Período_fim=%2;Detalhado=Não;"
                                               "Com_porcentagem=Não;Conta_bancária=%3")
                                    .arg(inicio.toString(Formato), fim.toString(Formato))
                                    .arg(Conta);
        // The first amount on the Saldo Final line of the cash report.
        EXPECT_EQ(valores(texto(QStringLiteral("118B"), periodo), QStringLiteral("Saldo Final")).value(0),
                  c.fechamento);
        const QStringList r115 = texto(QStringLiteral("115A"), periodo);
        // The item's line must carry a single amount, the whole value.
        EXPECT_EQ(valores(r115, c.descricao), QStringList{c.linha});
        EXPECT_EQ(valores(r115, QStringLiteral("Saldo em ") + fim.toString(Formato)), QStringList{c.fechamento});

        const QStringList r111 = texto(QStringLiteral("111A"),
                                       QStringLiteral("Mês_inicial=%1;Quantidade_de_meses=2;Detalhado=Não;Com_média=Não")
                                           .arg(anterior.toString(Formato)));
        // Two months starting the month before, so value(1) is the case's month.
        EXPECT_EQ(valores(r111, c.descricao).value(1), c.linha);
        EXPECT_EQ(valores(r111, QStringLiteral("Saldo Final")).value(1), c.fechamento);

        const QStringList r161 = texto(QStringLiteral("161A"), QStringLiteral("Primeiro_Mês=%1;Segundo_Mês=%2;Detalhado=Não")
                                                                   .arg(anterior.toString(Formato), inicio.toString(Formato)));
        // The month before and the case's month, so value(1) is the case's month.
        EXPECT_EQ(valores(r161, c.descricao).value(1), c.linha);
        EXPECT_EQ(valores(r161, QStringLiteral("Saldo Final")).value(1), c.fechamento);

        const Balancete b = janelaBalancete(c.conta);
        // Only the case's account holds an amount in the window.
        EXPECT_EQ(b.contas, QStringList{c.conta + QLatin1Char(' ') + c.linha});
        EXPECT_EQ(b.itens, c.linha);
        EXPECT_EQ(b.apropriacao, c.linha);
        // 2 for halves and 3 for thirds, one appropriation row per part.
        EXPECT_EQ(b.partes, c.partes);
    }
}

} // namespace
