// A charge holding the customer's credit, once a line leaves it (the settlement that
// left the line reversed, the line taken out in the editor, the charge cancelled or
// moved to another customer), splits the credit again as its issue does: never
// below zero, settled by the credit at 0,00, the credit it no longer uses waiting
// for the customer's next charge with its origin. The editor saves no open charge
// of 0,00 that nothing covers. Everything from the main window's menu.

#include "support/DiferencaNaProximaCobranca.h"

#include "support/NaJanela.h"

#include <QTreeWidget>

#include <functional>

namespace {

class CreditoNaCobranca : public DiferencaNaProximaCobranca
{
protected:
    // "status|issued total sum-of-lines|settled on|message" of the charge.
    QString situacao(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_EMITIDO_RECB AS NUMERIC(18,2)) || ' ' || "
                                    "CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || COALESCE((SELECT "
                                    "CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO WHERE "
                                    "ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB), 0) || '|' || "
                                    "COALESCE(CAST(CAST(DT_LIQUIDACAO_RECB AS DATE) AS VARCHAR(10)), '-') || '|' || "
                                    "COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO R WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    // Settled by the credit of those charges on its issue day (today), at 0,00.
    static QString peloCredito(const QString &origens)
    {
        return QStringLiteral("1|0.00 0.00 0.00|%1|Liquidada pelo crédito %2")
            .arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd")), origens);
    }

    // Every line the settlement of the charge left, wherever it is now:
    // "amount/charge it is on (- waiting)/complement", in order.
    QStringList daOrigem(int origem)
    {
        return coluna(QStringLiteral("SELECT CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || '/' || COALESCE(ID_BOLETO_COMP, "
                                     "'-') || '/' || COALESCE(ST_COMPLEMENTO_COMP, '') FROM COMPO_RECEBIMENTO WHERE "
                                     "ID_PGMTINDEVIDO_COMP = %1 AND ID_BOLETO_COMP IS DISTINCT FROM %1 ORDER BY "
                                     "ID_COMPOSICAO_COMP")
                          .arg(origem));
    }

    // "Nova cobrança" of the customer with one "Cortesia", a product of 0,00, saved:
    // the refusal, empty when saved.
    QString novaComCortesia(int idSacado)
    {
        if (valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID_PRODUTO_PRD = 2")) == QLatin1String("0"))
            exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                "FL_DESATIVADO_PRD) VALUES (2, 'Cortesia', 0, 0)"));
        QString recusa;
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            d.EdSacado->setText(QString::number(idSacado));
            emit d.EdSacado->returnPressed();
            adicionarProduto(d, QStringLiteral("2"));
            d.CbConta->setCurrentIndex(d.CbConta->findText(QStringLiteral("Itaú")));
            d.EdVencimento->setData(QDate(2024, 4, 10));
            ScriptedDialogs::current().answer(Dialogs::No); // no print
            d.BTSalvar->click();
            if (d.isVisible()) {
                recusa = ScriptedDialogs::current().lastText();
                d.reject();
            }
        });
        acionar(QStringLiteral("Nova1Click"));
        ScriptedDialogs::current().reset();
        return recusa;
    }

    // The editor's row of that description taken out with "Remover".
    static void remover(TFormNovoBoleto &d, const QString &descricao)
    {
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
            if (d.ListView1->topLevelItem(i)->text(1) == descricao) {
                d.ListView1->setCurrentItem(d.ListView1->topLevelItem(i));
                d.BTRemover->click();
                return;
            }
        ADD_FAILURE() << "sem a linha " << descricao.toStdString();
    }

    // {P} the charge, {C} the short payment's charge, {A} and {B} the credits' charges.
    static QString com(QString texto, const QMap<QString, int> &ids)
    {
        for (auto i = ids.cbegin(); i != ids.cend(); ++i)
            texto.replace(QLatin1Char('{') + i.key() + QLatin1Char('}'), QString::number(i.value()));
        return texto;
    }
    static QStringList com(const QStringList &textos, const QMap<QString, int> &ids)
    {
        QStringList r;
        for (const QString &t : textos)
            r << com(t, ids);
        return r;
    }

    static inline const QString Resumo =
        QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.");
    static inline const QString Saiu =
        QStringLiteral("a diferença de 10,00 deixada pela liquidação da cobrança #{C} saiu dela com o estorno dessa "
                       "liquidação.");
    static inline const QString CobreTudo =
        QStringLiteral("O crédito cobre todo o valor: não há boleto a pagar nem entrada a enviar ao banco.");
    static inline const QString Credito = QStringLiteral("Crédito do pagamento a maior da cobrança #");
};

// Maria's credit (paid more at the counter, "2. Lançar diferença no próx. boleto")
// and a debt of 10,00 (paid 90,00 the same way) taken by her next charge; the 90,00
// settlement reversed, the debt leaves that charge, which never goes below zero: at
// 0,00 it is settled by the credit and the credit it no longer uses waits for the
// charge after, named by where it comes from; already settled by the credit, it stays
// so and gives back the credit the debt used. The charge after takes what waits.
TEST_F(CreditoNaCobranca, OEstornoDaDividaDevolveOCreditoQueACobrancaNaoUsa)
{
    const struct
    {
        const char *caso;
        QStringList creditos; // what paid each charge of 100,00 that left a credit
        QString emitida;      // the next charge as issued: "status|issued total lines"
        QString dito;         // the reversal's words after its summary
        QString depois;       // the next charge after the reversal
        QStringList tomadas;  // what it holds of the settlements then
        QStringList aguardando;
        QString seguinte; // the charge after: "status|issued total lines"
    } casos[] = {
        {"crédito de 105,00 e dívida de 10,00",
         {QStringLiteral("205,00")},
         QStringLiteral("0|5.00 5.00 5.00"),
         QStringLiteral("A cobrança #{P} passou de 5,00 para 0,00: ") + Saiu
             + QStringLiteral("\r\nCobrança #{P}: o crédito de 5,00 que ela não usa mais volta a aguardar a próxima "
                              "cobrança do cliente.\r\nCobrança #{P}: Liquidada pelo crédito da cobrança #{A}. ")
             + CobreTudo,
         peloCredito(QStringLiteral("da cobrança #{A}")),
         {QStringLiteral("-100.00/{A}")},
         {QStringLiteral("-5.00/{A}")},
         QStringLiteral("0|95.00 95.00 95.00")},
        {"crédito maior que a cobrança",
         {QStringLiteral("260,00")},
         peloCredito(QStringLiteral("da cobrança #{A}")).section(QLatin1Char('|'), 0, 1),
         QStringLiteral("A cobrança #{P} continua com 0,00: ") + Saiu
             + QStringLiteral("\r\nCobrança #{P}: o crédito de 10,00 que ela não usa mais volta a aguardar a próxima "
                              "cobrança do cliente."),
         peloCredito(QStringLiteral("da cobrança #{A}")),
         {QStringLiteral("-100.00/{A}")},
         {QStringLiteral("-50.00/{A}"), QStringLiteral("-10.00/{A}")},
         QStringLiteral("0|40.00 40.00 40.00")},
        {"dois créditos",
         {QStringLiteral("160,00"), QStringLiteral("145,00")},
         QStringLiteral("0|5.00 5.00 5.00"),
         QStringLiteral("A cobrança #{P} passou de 5,00 para 0,00: ") + Saiu
             + QStringLiteral("\r\nCobrança #{P}: o crédito de 5,00 que ela não usa mais volta a aguardar a próxima "
                              "cobrança do cliente.\r\nCobrança #{P}: Liquidada pelo crédito das cobranças #{A}, #{B}. ")
             + CobreTudo,
         peloCredito(QStringLiteral("das cobranças #{A}, #{B}")),
         {QStringLiteral("-60.00/{A}"), QStringLiteral("-40.00/{B}")},
         {QStringLiteral("-5.00/{B}")},
         QStringLiteral("0|95.00 95.00 95.00")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        QMap<QString, int> ids;
        QList<int> origens;
        for (const QString &pago : c.creditos)
            origens << liquidadaCom(maria, pago);
        ids.insert(QStringLiteral("A"), origens.value(0));
        ids.insert(QStringLiteral("B"), origens.value(1));
        ids.insert(QStringLiteral("C"), liquidadaCom(maria, QStringLiteral("90,00")));
        const int proxima = emitir(maria);
        ids.insert(QStringLiteral("P"), proxima);
        ASSERT_EQ(situacao(proxima).section(QLatin1Char('|'), 0, 1), com(c.emitida, ids));

        EXPECT_EQ(naLista({ids.value(QStringLiteral("C"))}, QStringLiteral("Desfazer1Click")),
                  QStringList{Resumo + QStringLiteral("\r\n\r\n") + com(c.dito, ids)});
        EXPECT_EQ(situacao(proxima), com(c.depois, ids));
        EXPECT_EQ(tomadas(proxima), com(c.tomadas, ids));
        EXPECT_EQ(aguardando(maria), com(c.aguardando, ids));
        // the debt is gone; every part of a credit keeps its origin's words
        EXPECT_EQ(daOrigem(ids.value(QStringLiteral("C"))), QStringList());
        for (const int origem : origens) {
            QStringList complementos;
            for (const QString &linha : daOrigem(origem))
                complementos << linha.section(QLatin1Char('/'), 2);
            complementos.removeDuplicates();
            ASSERT_EQ(complementos.size(), 1);
            EXPECT_TRUE(complementos.first().startsWith(Credito + QString::number(origem)))
                << complementos.first().toStdString();
        }

        // the next charge takes what waits, once
        const int seguinte = emitir(maria);
        EXPECT_EQ(situacao(seguinte).section(QLatin1Char('|'), 0, 1), com(c.seguinte, ids));
        EXPECT_EQ(aguardando(maria), QStringList());
        Currency credito;
        for (const int origem : origens)
            for (const QString &linha : daOrigem(origem))
                credito += KxUteis::ToCurrency(linha.section(QLatin1Char('/'), 0, 0).replace(QLatin1Char('.'),
                                                                                            QLatin1Char(',')));
        Currency pago;
        for (const QString &p : c.creditos)
            pago += KxUteis::ToCurrency(p) - Currency::fromUnits(100);
        EXPECT_EQ(credito, -pago);
    }
}

// The other ways a line leaves a charge holding Maria's credit of 105,00 and her
// debt of 10,00 (issued at 5,00): the debt or the month taken out in the editor, the
// charge cancelled and the debt's settlement reversed (the credit it would take back
// is split again, and its cancellation undone it is settled by it), the debt taken
// by another charge while it is cancelled, the charge moved to José.
TEST_F(CreditoNaCobranca, CadaLinhaQueSaiReparteOCreditoDeNovo)
{
    const QString menor = QStringLiteral("Consumo de pagamento a menor");
    const QString maior = QStringLiteral("Consumo de pagamento a maior");
    struct Caso
    {
        const char *caso;
        // what the clerk does to the charge {P}; what the program said, in order
        std::function<QStringList(QMap<QString, int> &)> fazer;
        QStringList ditos;
        QString depois; // the charge: situacao()
        QStringList tomadas, aguardando;
    };
    const QList<Caso> casos = {
        {"a dívida tirada no editor",
         [&](QMap<QString, int> &ids) {
             QString mostrado;
             QStringList ditos;
             EXPECT_EQ(editar(ids.value(QStringLiteral("P")), [&](TFormNovoBoleto &d) { remover(d, menor); },
                              &mostrado, &ditos),
                       QString());
             // the editor shows the credit split again before the save
             EXPECT_EQ(mostrado, QStringLiteral("0,00|") + maior + QStringLiteral(":-100,00:-105,00:-5,00,Mensalidade:100,00::"));
             return ditos;
         },
         {QStringLiteral("Cobrança #{P}: o crédito de 5,00 que ela não usa mais volta a aguardar a próxima cobrança do "
                         "cliente."),
          QStringLiteral("Cobrança #{P}: Liquidada pelo crédito da cobrança #{A}. ") + CobreTudo},
         peloCredito(QStringLiteral("da cobrança #{A}")),
         {QStringLiteral("-100.00/{A}")},
         {QStringLiteral("10.00/{C}"), QStringLiteral("-5.00/{A}")}},
        {"a mensalidade tirada no editor",
         [&](QMap<QString, int> &ids) {
             QString mostrado;
             QStringList ditos;
             EXPECT_EQ(editar(ids.value(QStringLiteral("P")),
                              [&](TFormNovoBoleto &d) { remover(d, QStringLiteral("Mensalidade")); }, &mostrado, &ditos),
                       QString());
             EXPECT_EQ(mostrado, QStringLiteral("0,00|") + maior + QStringLiteral(":-10,00:-105,00:-95,00,") + menor
                                     + QStringLiteral(":10,00:10,00:"));
             return ditos;
         },
         {QStringLiteral("Cobrança #{P}: o crédito de 95,00 que ela não usa mais volta a aguardar a próxima cobrança do "
                         "cliente."),
          QStringLiteral("Cobrança #{P}: Liquidada pelo crédito da cobrança #{A}. ") + CobreTudo},
         peloCredito(QStringLiteral("da cobrança #{A}")),
         {QStringLiteral("-10.00/{A}"), QStringLiteral("10.00/{C}")},
         {QStringLiteral("-95.00/{A}")}},
        {"cancelada e a dívida estornada",
         [&](QMap<QString, int> &ids) {
             const int p = ids.value(QStringLiteral("P"));
             QStringList ditos = naLista({p}, QStringLiteral("Cancelar1Click"));
             EXPECT_EQ(situacao(p), QStringLiteral("2|5.00 5.00 100.00|-|"));
             ditos << naLista({ids.value(QStringLiteral("C"))}, QStringLiteral("Desfazer1Click"));
             // cancelled, it would take back no more credit than it uses
             EXPECT_EQ(situacao(p), QStringLiteral("2|0.00 0.00 100.00|-|"));
             ditos << naLista({p}, QStringLiteral("Desfazercancelamento1Click"));
             return ditos;
         },
         {QStringLiteral("Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0"),
          Resumo + QStringLiteral("\r\n\r\nA cobrança #{P}, cancelada, passou de 5,00 para 0,00: ") + Saiu
              + QStringLiteral("\r\nCobrança #{P}, cancelada: o crédito de 5,00 que ela não usa mais volta a aguardar "
                               "a próxima cobrança do cliente."),
          // undone, the credit it takes back covers it whole: settled by it, and said so
          QStringLiteral("Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0\r\n\r\nCobrança #{P}: Liquidada pelo "
                         "crédito da cobrança #{A}. ")
              + CobreTudo},
         peloCredito(QStringLiteral("da cobrança #{A}")),
         {QStringLiteral("-100.00/{A}")},
         {QStringLiteral("-5.00/{A}")}},
        {"cancelada e a dívida levada por outra cobrança",
         [&](QMap<QString, int> &ids) {
             const int p = ids.value(QStringLiteral("P"));
             QStringList ditos = naLista({p}, QStringLiteral("Cancelar1Click"));
             // Maria's new charge takes the debt the cancelled one gave back, not the credit
             naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
                 d.EdSacado->setText(QString::number(maria));
                 emit d.EdSacado->returnPressed();
                 adicionarProduto(d, QStringLiteral("1"));
                 remover(d, maior);
                 d.CbConta->setCurrentIndex(d.CbConta->findText(QStringLiteral("Itaú")));
                 d.EdVencimento->setData(QDate(2024, 4, 10));
                 salvarCobranca(d);
             });
             acionar(QStringLiteral("Nova1Click"));
             ditos << ScriptedDialogs::current().texts().filter(QStringLiteral("cobrança #%1, cancelada").arg(p));
             ScriptedDialogs::current().reset();
             const int nova = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
             ids.insert(QStringLiteral("N"), nova);
             EXPECT_EQ(situacao(nova), QStringLiteral("0|110.00 110.00 110.00|-|"));
             EXPECT_EQ(tomadas(nova), com(QStringList{QStringLiteral("10.00/{C}")}, ids));
             return ditos;
         },
         {QStringLiteral("Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0"),
          QStringLiteral("A cobrança #{P}, cancelada, passou de 5,00 para 0,00: a diferença de 10,00 que ela devolveu "
                         "foi lançada na cobrança #{N}, e desfeito o cancelamento ela não a cobra mais.\r\nCobrança "
                         "#{P}, cancelada: o crédito de 5,00 que ela não usa mais volta a aguardar a próxima cobrança "
                         "do cliente.")},
         QStringLiteral("2|0.00 0.00 100.00|-|"),
         {},
         {QStringLiteral("-100.00/{A}"), QStringLiteral("-5.00/{A}")}},
        {"passada ao José",
         [&](QMap<QString, int> &ids) {
             QStringList ditos;
             EXPECT_EQ(editar(ids.value(QStringLiteral("P")),
                              [&](TFormNovoBoleto &d) {
                                  d.EdSacado->setText(QString::number(jose));
                                  emit d.EdSacado->returnPressed();
                              },
                              nullptr, &ditos),
                       QString());
             return ditos;
         },
         {},
         QStringLiteral("0|100.00 100.00 100.00|-|"),
         {},
         {QStringLiteral("-105.00/{A}"), QStringLiteral("10.00/{C}")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        QMap<QString, int> ids;
        ids.insert(QStringLiteral("A"), liquidadaCom(maria, QStringLiteral("205,00")));
        ids.insert(QStringLiteral("C"), liquidadaCom(maria, QStringLiteral("90,00")));
        const int p = emitir(maria);
        ids.insert(QStringLiteral("P"), p);
        ASSERT_EQ(situacao(p), QStringLiteral("0|5.00 5.00 5.00|-|"));

        const QStringList ditos = c.fazer(ids);
        EXPECT_EQ(ditos, com(c.ditos, ids));
        EXPECT_EQ(situacao(p), com(c.depois, ids));
        EXPECT_EQ(tomadas(p), com(c.tomadas, ids));
        EXPECT_EQ(aguardando(maria), com(c.aguardando, ids));
        // the credit of 105,00 is all there, once: held by a charge or waiting
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) || '' FROM COMPO_RECEBIMENTO WHERE "
                                       "ID_PGMTINDEVIDO_COMP = %1 AND ID_BOLETO_COMP IS DISTINCT FROM %1")
                            .arg(ids.value(QStringLiteral("A")))),
                  QStringLiteral("-105.00"));
    }
}

// The editor saves no open charge of 0,00 that nothing covers: a new one whose lines
// come to nothing is refused, nothing written. The charge "Liquidar" issued for
// Maria's shortfall ("3. Criar boleto com a diferença") moved to José, who has a
// credit waiting, is refused with what to do; taking its line out (which would lose
// the debt) leaves an open charge of 0,00 and is refused too. Nothing is written.
// A charge that billed only Maria's debt of 10,00 (its other line a courtesy of
// 0,00): the debt's settlement reversed, nothing is left to bill and nothing covers
// it. It is not left open at 0,00 (a slip of nothing, overdue in the lists): it is
// cancelled, and the clerk is told.
TEST_F(CreditoNaCobranca, OEstornoQueDeixaACobrancaSemValorACancela)
{
    const int divida = liquidadaCom(maria, QStringLiteral("90,00"));
    ASSERT_EQ(novaComCortesia(maria), QString());
    const int cobranca = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    ASSERT_EQ(situacao(cobranca), QStringLiteral("0|10.00 10.00 10.00|-|"));
    ASSERT_EQ(tomadas(cobranca), QStringList{QStringLiteral("10.00/%1").arg(divida)});

    EXPECT_EQ(naLista({divida}, QStringLiteral("Desfazer1Click")),
              QStringList{Resumo
                          + QStringLiteral("\r\n\r\nA cobrança #%1 passou de 10,00 para 0,00: a diferença de 10,00 "
                                           "deixada pela liquidação da cobrança #%2 saiu dela com o estorno dessa "
                                           "liquidação.\r\nA cobrança #%1 ficou sem valor a cobrar e foi cancelada: "
                                           "não há boleto a pagar.")
                                .arg(cobranca)
                                .arg(divida)});
    EXPECT_EQ(situacao(cobranca), QStringLiteral("2|0.00 0.00 0.00|-|"));
    EXPECT_EQ(tomadas(cobranca), QStringList());
    EXPECT_EQ(aguardando(maria), QStringList());
    // Maria's next charge bills its own amount
    EXPECT_EQ(situacao(emitir(maria)), QStringLiteral("0|100.00 100.00 100.00|-|"));
}

TEST_F(CreditoNaCobranca, OEditorNaoGravaCobrancaEmAbertoSemValor)
{
    const QString semValor = QStringLiteral("A cobrança ficaria em aberto no valor de 0,00: não há nada a cobrar nem "
                                            "crédito do cliente que a liquide, e o banco não registra boleto sem valor. "
                                            "Inclua na composição o que cobrar. Nada foi gravado.");
    const QString quantas = QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO");
    const QString antes = valor(quantas);
    EXPECT_EQ(novaComCortesia(maria), semValor);
    EXPECT_EQ(valor(quantas), antes);

    const int credito = liquidadaCom(jose, QStringLiteral("130,00"));
    const int daMaria = cobranca(maria, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    carregarTodas();
    marcar({daMaria});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(QDate(2024, 4, 20)); // the new charge's due date
    AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                       d->SpeedButton5->click();
                       d->EdValor->setText(QStringLiteral("80,00"));
                       d->opcoesTipo[2]->setChecked(true); // "3. Criar boleto com a diferença"
                       d->BTContinuar->click();
                       if (d->isVisible())
                           d->reject();
                   }));
    acionar(QStringLiteral("Liquidar1Click"));
    ASSERT_TRUE(aberto.visto);
    ScriptedDialogs::current().reset();
    const int daDiferenca = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    ASSERT_EQ(gravada(daDiferenca), QStringLiteral("20.00 20.00 20.00"));
    const QString linhas = QStringLiteral("SELECT ID_SACADO_COMP || '/' || ID_PGMTINDEVIDO_COMP || '/' || "
                                          "CAST(ST_VALOR_COMP AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO WHERE "
                                          "ID_BOLETO_COMP = %1")
                               .arg(daDiferenca);
    const QStringList dela{QStringLiteral("%1/%2/20.00").arg(maria).arg(daMaria)};
    ASSERT_EQ(coluna(linhas), dela);

    const auto paraJose = [&](TFormNovoBoleto &d) {
        d.EdSacado->setText(QString::number(jose));
        emit d.EdSacado->returnPressed();
    };
    EXPECT_EQ(editar(daDiferenca, paraJose),
              QStringLiteral("A cobrança #%1 cobra a diferença de 20,00 deixada pela liquidação da cobrança #%2, de "
                             "outro cliente, e continua com esse cliente: mantenha-a como está e emita uma nova "
                             "cobrança para o outro cliente. Nada foi gravado.")
                  .arg(daDiferenca)
                  .arg(daMaria));
    QString mostrado;
    EXPECT_EQ(editar(daDiferenca,
                     [&](TFormNovoBoleto &d) {
                         paraJose(d);
                         remover(d, QStringLiteral("Consumo de pagamento a menor"));
                     },
                     &mostrado),
              semValor);
    EXPECT_EQ(mostrado, QStringLiteral("0,00|Consumo de pagamento a maior::-30,00:-30,00"));
    // nothing written: Maria's charge bills her shortfall, José's credit waits whole
    EXPECT_EQ(situacao(daDiferenca), QStringLiteral("0|20.00 20.00 20.00|-|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(daDiferenca)),
              QString::number(maria));
    EXPECT_EQ(coluna(linhas), dela);
    EXPECT_EQ(aguardando(jose), QStringList{QStringLiteral("-30.00/%1").arg(credito)});
}

} // namespace
