// What the bank registered with a slip it holds (the rates, the customer as its
// payer, the amount) changes only with the bank: the main window's "Alterar taxa"
// and the charge editor keep it and say why, while charges the bank does not hold
// change. A new due date of a slip held by a bank the program writes no
// remittance for (Bradesco) is stored and named to the clerk with the date the
// bank keeps. Charges issued from "Nova cobrança", sent by the remittance window,
// confirmed by the bank's 02 in a return read by the return window; every row
// read back.

#include "support/BoletosNoBanco.h"

#include "AlteracaoVencimento.h"

namespace {

class RegistradoNoBanco : public BoletosNoBanco
{
protected:
    // The stored row: "customer/standing/due date/interest/fine/amount/complement".
    QString linha(int id)
    {
        return valor(QStringLiteral("SELECT S.ST_NOME_SAC || '/' || R.FL_REMESSASTATUS_RECB || '/' || "
                                    "CAST(R.DT_VENCIMENTO_RECB AS VARCHAR(10)) || '/' || "
                                    "COALESCE(CAST(CAST(R.VL_TXJUROS_RECB AS NUMERIC(18,2)) AS VARCHAR(20)), '-') || '/' || "
                                    "COALESCE(CAST(CAST(R.VL_TXMULTA_RECB AS NUMERIC(18,2)) AS VARCHAR(20)), '-') || '/' || "
                                    "CAST(R.VL_TOTAL_RECB AS NUMERIC(18,2)) || '/' || "
                                    "COALESCE(R.ST_COMPLEMENTO_RECB, '-') FROM RECEBIMENTO R JOIN SACADO S ON "
                                    "S.ID_SACADO_SAC = R.ID_SACADO_SAC WHERE R.ID_RECEBIMENTO_RECB = %1")
                         .arg(id));
    }

    struct Edicao
    {
        QString cliente;           // the customer's code typed, empty: kept
        QString juros, multa;      // typed with "Alterar taxas" ticked; empty: the box as loaded
        bool desmarcar = false;    // "Alterar taxas" unticked: the company's rates
        QString vencimento;        // empty: kept
        QString complemento = QStringLiteral("editada");
    };

    // The charge opened in the editor from the list's menu, changed so and saved;
    // `enquantoAberta` runs once the editor has loaded it. What the program said
    // when it refused (empty when it saved) and, in *avisos, everything it said.
    QString editar(int id, const Edicao &e, const std::function<void()> &enquantoAberta = {},
                   QStringList *avisos = nullptr)
    {
        carregarTodas();
        for (int l = 0; l < janela->dadosCobrancas().size(); ++l)
            if (janela->dadosCobrancas().at(l).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(l, 0));
        marcar({id});
        ScriptedDialogs::current().reset();
        QString recusa;
        AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *editor) {
                           if (enquantoAberta)
                               enquantoAberta();
                           ScriptedDialogs::current().reset();
                           if (!e.cliente.isEmpty()) {
                               editor->EdSacado->setText(e.cliente);
                               emit editor->EdSacado->returnPressed();
                           }
                           if (!e.juros.isEmpty()) {
                               editor->CheckBox1->setChecked(true);
                               editor->EdJuros->setText(e.juros);
                               editor->EdMulta->setText(e.multa);
                           }
                           if (e.desmarcar)
                               editor->CheckBox1->setChecked(false);
                           if (!e.vencimento.isEmpty())
                               editor->EdVencimento->setText(e.vencimento);
                           editor->EdComplemento->setText(e.complemento);
                           editor->BTSalvar->click();
                           if (editor->isVisible()) {
                               recusa = ScriptedDialogs::current().lastText();
                               editor->reject();
                           }
                       }));
        acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
        EXPECT_TRUE(aberto.visto);
        if (avisos)
            *avisos = ScriptedDialogs::current().texts();
        return recusa;
    }

    static QString comoFazer341()
    {
        return QStringLiteral("cancele esta cobrança (a baixa vai para o banco que tem o boleto) e gere uma nova "
                              "cobrança");
    }
    static QString comoFazer237()
    {
        return QStringLiteral("cancele esta cobrança, peça ao banco a baixa do boleto (o programa não gera a remessa "
                              "deste banco) e gere uma nova cobrança");
    }
    static QString recusaTaxa(const char *taxa, int id, const QString &de, const QString &para, const QString &banco,
                              const QString &comoFazer)
    {
        return QStringLiteral("A taxa de %1 da cobrança #%2 não pode passar de %3 para %4: %5. Alterada só aqui, o "
                              "banco continuaria cobrando a taxa registrada com o boleto, e o boleto impresso de novo e "
                              "o valor esperado do banco mostrariam outra.\r\nPara cobrar outra taxa, %6 com a nova "
                              "taxa.")
            .arg(QLatin1String(taxa))
            .arg(id)
            .arg(de, para, banco, comoFazer);
    }
    static QString recusaCliente(int id, const QString &banco, const QString &comoFazer)
    {
        return QStringLiteral("A cobrança #%1 não pode passar para outro cliente: %2. O banco registrou o boleto em "
                              "nome de Fulano: os avisos do banco, a lista de boletos do pagador e um protesto "
                              "continuariam em nome dele.\r\nPara cobrar outro cliente, %3 para o outro cliente.")
            .arg(id)
            .arg(banco, comoFazer);
    }
    static QString registrada(const char *banco, const char *conta)
    {
        return QStringLiteral("o banco %1 da conta \"%2\" tem o boleto (Registrada no banco)")
            .arg(QLatin1String(banco), QString::fromUtf8(conta));
    }

};

// "Alterar taxa" on a held and an unsent charge of each bank, marked together: the
// unsent ones take the rate, the held ones keep theirs and are listed with why; the
// same rate sent again passes.
TEST_F(RegistradoNoBanco, AlterarTaxaKeepsTheRatesTheBankRegisteredAndGoesOnWithTheOthers)
{
    const int itau = emitir(idConta), itauNova = emitir(idConta);
    const int doSicoob = emitir(sicoob), sicoobNova = emitir(sicoob);
    const int doBradesco = emitir(bradesco), bradescoNova = emitir(bradesco);
    ASSERT_NO_FATAL_FAILURE(naoBancoTem({itau}, {doSicoob}, {doBradesco}));
    const QList<int> todas{itau, itauNova, doSicoob, sicoobNova, doBradesco, bradescoNova};
    ASSERT_EQ(linha(itau), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-"));
    ASSERT_EQ(linha(doSicoob), QStringLiteral("Fulano/2/2024-04-10/1.00/2.00/100.00/-"));
    ASSERT_EQ(linha(doBradesco), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-"));

    const QString sicoobEnviada = QStringLiteral("o banco 756 da conta \"Sicoob\" tem o boleto (Entrada enviada ao "
                                                 "banco, sem resposta até agora)");
    using R = ScriptedDialogs::Answer;
    EXPECT_EQ(noMenu(todas, "Alterarmultadascobranasmarcadas1Click", {R(Dialogs::Yes), R(QStringLiteral("0"))}),
              QStringLiteral("Foram alterados a taxa de MULTA de 3 cobranças\r\n\r\nTaxa mantida:\r\n")
                  + QStringLiteral("Cobrança #%1: ").arg(itau)
                  + recusaTaxa("multa", itau, QStringLiteral("2,00%"), QStringLiteral("0,00%"),
                               registrada("341", "Itaú"), comoFazer341())
                  + QStringLiteral("\r\nCobrança #%1: ").arg(doSicoob)
                  + recusaTaxa("multa", doSicoob, QStringLiteral("2,00%"), QStringLiteral("0,00%"), sicoobEnviada,
                               comoFazer341())
                  + QStringLiteral("\r\nCobrança #%1: ").arg(doBradesco)
                  + recusaTaxa("multa", doBradesco, QStringLiteral("2,00%"), QStringLiteral("0,00%"),
                               registrada("237", "Bradesco"), comoFazer237()));
    // the company's rate for the interest: the same refusal, worded so
    const QString juros = noMenu(todas, "alterarJurosDasMarcadasClick", {R(Dialogs::No)});
    EXPECT_TRUE(juros.startsWith(QStringLiteral("Foram alterados a taxa de JUROS de 3 cobranças\r\n\r\nTaxa mantida:"
                                                "\r\nCobrança #%1: ")
                                     .arg(itau)
                                 + recusaTaxa("juros", itau, QStringLiteral("1,00%"),
                                              QStringLiteral("a taxa padrão da empresa"), registrada("341", "Itaú"),
                                              comoFazer341())))
        << juros.toStdString();
    for (int id : {itau, doBradesco})
        EXPECT_EQ(linha(id), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-")) << id;
    EXPECT_EQ(linha(doSicoob), QStringLiteral("Fulano/2/2024-04-10/1.00/2.00/100.00/-"));
    for (int id : {itauNova, sicoobNova, bradescoNova})
        EXPECT_EQ(linha(id), QStringLiteral("Fulano/0/2024-04-10/-/0.00/100.00/-")) << id;

    // the rate the bank registered, sent again, changes nothing and passes
    EXPECT_EQ(noMenu({itau, doBradesco}, "Alterarmultadascobranasmarcadas1Click",
                     {R(Dialogs::Yes), R(QStringLiteral("2"))}),
              QStringLiteral("Foram alterados a taxa de MULTA de 2 cobranças"));
    EXPECT_EQ(linha(itau), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-"));
}

// "Alterar vencimento" on a held and an unsent charge of each bank, marked
// together: Itaú's instruction is queued, Sicoob's held slip keeps its date, and
// Bradesco's takes the new date here while the clerk is told, by charge, that the
// bank still has the old one; the unsent ones change.
TEST_F(RegistradoNoBanco, ANewDueDateOfASlipHeldByABankWithNoRemittanceIsNamedWithTheDateTheBankKeeps)
{
    const int itau = emitir(idConta), itauNova = emitir(idConta);
    const int doSicoob = emitir(sicoob), sicoobNova = emitir(sicoob);
    const int doBradesco = emitir(bradesco), bradescoNova = emitir(bradesco);
    ASSERT_NO_FATAL_FAILURE(naoBancoTem({itau}, {doSicoob}, {doBradesco}));

    EXPECT_EQ(noMenu({itau, itauNova, doSicoob, sicoobNova, doBradesco, bradescoNova},
                     "Alterardatadevencimentodascobranas1Click", {ScriptedDialogs::Answer(QDate(2024, 4, 20))}),
              QStringLiteral("Cobranças com vencimento alterado: 5\r\nFalharam: 1\r\n\r\n")
                  + AlteracaoVencimento::avisoAoBanco({QString::number(itau)}) + QStringLiteral("\r\n\r\n")
                  + QStringLiteral("O vencimento foi alterado só no programa: o banco tem o boleto destas cobranças e "
                                   "não foi avisado, pois o programa não gera a remessa desse banco. Altere o "
                                   "vencimento no banco, senão ele continua cobrando pelo vencimento anterior (com a "
                                   "multa e o protesto contados dele):\r\nCobrança #%1 (banco 237): no banco, o boleto "
                                   "continua vencendo em 10/04/2024.")
                        .arg(doBradesco)
                  + QStringLiteral("\r\n\r\nVencimento mantido:\r\nCobrança #%1: ").arg(doSicoob)
                  + AlteracaoVencimento::recusaSemInstrucao());
    EXPECT_EQ(linha(itau), QStringLiteral("Fulano/10/2024-04-20/1.00/2.00/100.00/-"));
    EXPECT_EQ(linha(doSicoob), QStringLiteral("Fulano/2/2024-04-10/1.00/2.00/100.00/-"));
    EXPECT_EQ(linha(doBradesco), QStringLiteral("Fulano/3/2024-04-20/1.00/2.00/100.00/-"));
    for (int id : {itauNova, sicoobNova, bradescoNova})
        EXPECT_EQ(linha(id), QStringLiteral("Fulano/0/2024-04-20/1.00/2.00/100.00/-")) << id;

    // the charge editor tells the same of Bradesco's slip; its amount, rates and
    // customer stay as the bank registered them
    QStringList avisos;
    EXPECT_EQ(editar(doBradesco, {.juros = QStringLiteral("1,00"), .multa = QStringLiteral("2,00"),
                                  .vencimento = QStringLiteral("25/04/2024")},
                     {}, &avisos),
              QString());
    EXPECT_TRUE(avisos.join(QLatin1Char('|')).contains(
        QStringLiteral("Cobrança #%1 (banco 237): no banco, o boleto continua vencendo em 20/04/2024.").arg(doBradesco)))
        << avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linha(doBradesco), QStringLiteral("Fulano/3/2024-04-25/1.00/2.00/100.00/editada"));
    EXPECT_EQ(editar(doBradesco, {.juros = QStringLiteral("1,00"), .multa = QStringLiteral("0,00")}),
              recusaTaxa("multa", doBradesco, QStringLiteral("2,00%"), QStringLiteral("0,00%"),
                         registrada("237", "Bradesco"), comoFazer237()));
    EXPECT_EQ(editar(doBradesco, {.cliente = QString::number(beltrano), .juros = QStringLiteral("1,00"),
                                  .multa = QStringLiteral("2,00")}),
              recusaCliente(doBradesco, registrada("237", "Bradesco"), comoFazer237()));
    EXPECT_EQ(linha(doBradesco), QStringLiteral("Fulano/3/2024-04-25/1.00/2.00/100.00/editada"));
}

// The charge editor on Itaú's held slip: a new rate or customer is refused and the
// row stays; saved with the rates and customer it has, its other changes go; the
// unsent neighbour of the same account takes both.
TEST_F(RegistradoNoBanco, TheChargeEditorKeepsTheRatesAndCustomerOfAHeldSlip)
{
    const int itau = emitir(idConta), itauNova = emitir(idConta);
    const int comTaxasDaEmpresa = emitir(idConta, false);
    ASSERT_NO_FATAL_FAILURE(naoBancoTem({itau, comTaxasDaEmpresa}, {}, {}));

    const QString itauTem = registrada("341", "Itaú");
    const struct
    {
        const char *caso;
        Edicao edicao;
        QString recusa;
    } casos[] = {
        {"multa", {.juros = QStringLiteral("1,00"), .multa = QStringLiteral("5,00")},
         recusaTaxa("multa", itau, QStringLiteral("2,00%"), QStringLiteral("5,00%"), itauTem, comoFazer341())},
        {"juros", {.juros = QStringLiteral("3,00"), .multa = QStringLiteral("2,00")},
         recusaTaxa("juros", itau, QStringLiteral("1,00%"), QStringLiteral("3,00%"), itauTem, comoFazer341())},
        {"taxas da empresa (desmarcado)", {.desmarcar = true},
         recusaTaxa("juros", itau, QStringLiteral("1,00%"), QStringLiteral("a taxa padrão da empresa"), itauTem,
                    comoFazer341())},
        {"cliente", {.cliente = QString::number(beltrano), .juros = QStringLiteral("1,00"), .multa = QStringLiteral("2,00")},
         recusaCliente(itau, itauTem, comoFazer341())},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(editar(itau, c.edicao), c.recusa);
        EXPECT_EQ(linha(itau), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-"));
    }
    {
        SCOPED_TRACE("as taxas e o cliente que tem");
        EXPECT_EQ(editar(itau, {.juros = QStringLiteral("1,00"), .multa = QStringLiteral("2,00")}), QString());
        EXPECT_EQ(linha(itau), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/editada"));
        EXPECT_EQ(editar(comTaxasDaEmpresa, {}), QString());
        EXPECT_EQ(linha(comTaxasDaEmpresa), QStringLiteral("Fulano/3/2024-04-10/-/-/100.00/editada"));
    }
    {
        SCOPED_TRACE("nunca enviada");
        EXPECT_EQ(editar(itauNova, {.cliente = QString::number(beltrano), .juros = QStringLiteral("3,00"),
                                    .multa = QStringLiteral("5,00")}),
                  QString());
        EXPECT_EQ(linha(itauNova), QStringLiteral("Beltrano/0/2024-04-10/3.00/5.00/100.00/editada"));
    }
    // the entry that waited goes to the bank with its new rates and payer
    noMenu({itauNova}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> enviada = remessa(idConta);
    ASSERT_EQ(enviada.size(), 1);
    EXPECT_EQ(trecho(enviada.at(0), 235, 30).trimmed(), "BELTRANO");
    EXPECT_EQ(trecho(enviada.at(0), 38, 25).trimmed(), QByteArray::number(itauNova));
}

// In company: the entry is sent and confirmed by the bank while the editor has the
// charge open; the stored row at the save decides, and keeps what the bank got.
// A rejected one, the bank's answer read meanwhile, changes.
TEST_F(RegistradoNoBanco, TheStandingWhenSavingDecides)
{
    const int confirmadaDepois = emitir(idConta);
    const int rejeitadaDepois = emitir(idConta);
    noMenu({rejeitadaDepois}, "Marcarcobranaspararemessa1Click");
    const QList<QByteArray> primeira = remessa(idConta);
    ASSERT_EQ(primeira.size(), 1);
    noMenu({confirmadaDepois}, "Marcarcobranaspararemessa1Click");

    const Edicao outra{.cliente = QString::number(beltrano), .juros = QStringLiteral("1,00"),
                       .multa = QStringLiteral("0,00")};
    {
        SCOPED_TRACE("confirmada com o editor aberto");
        const QString recusa = editar(confirmadaDepois, outra, [&] {
            const QList<QByteArray> enviada = remessa(idConta);
            ASSERT_EQ(enviada.size(), 1);
            EXPECT_EQ(retorno(cabecalho341(), {confirmacao341(enviada.at(0))}), QStringList{QStringLiteral("Sucesso")});
        });
        EXPECT_EQ(recusa, recusaCliente(confirmadaDepois, registrada("341", "Itaú"), comoFazer341()));
        EXPECT_EQ(linha(confirmadaDepois), QStringLiteral("Fulano/3/2024-04-10/1.00/2.00/100.00/-"));
    }
    {
        SCOPED_TRACE("rejeitada com o editor aberto");
        QByteArray rejeicao = confirmacao341(primeira.at(0));
        rejeicao.replace(108, 2, "03");
        const QString recusa = editar(rejeitadaDepois, outra, [&] {
            EXPECT_EQ(retorno(cabecalho341(), {rejeicao}).size(), 1);
        });
        EXPECT_EQ(recusa, QString());
        EXPECT_EQ(linha(rejeitadaDepois), QStringLiteral("Beltrano/-1/2024-04-10/1.00/0.00/100.00/editada"));
    }
}

} // namespace
