// A settlement's difference stays its customer's and says where it comes from: the
// charge that took it, moved to another customer in the editor, leaves it to wait for
// the first customer's next charge and takes the new customer's; the slip, the editor
// and the charge's composition name the charge and the day of the payment that left
// it and its kind; another charge whose amount a difference changed is named to the
// clerk. Everything from the main window's menu over Itaú's CNAB 400.

#include "support/DiferencaNaProximaCobranca.h"

#include "support/EncargosNoBanco.h"

#include "CobrancaClass.h"
#include "EmpresaClass.h"
#include "PrincipalUteis.h"


namespace {

class DiferencaDoCliente : public DiferencaNaProximaCobranca
{
protected:
    // The charge opened with "Editar cobrança selecionada", its customer changed and
    // saved: what the editor showed once the customer changed ("total|rows") in
    // *mostrado; the refusal (empty when saved).
    QString trocarCliente(int id, int outro, QString *mostrado, QStringList *ditos = nullptr)
    {
        return editar(
            id,
            [&](TFormNovoBoleto &d) {
                d.EdSacado->setText(QString::number(outro));
                emit d.EdSacado->returnPressed();
            },
            mostrado, ditos);
    }

    // "Nova cobrança" for the customer, not saved: its rows as linhasDoEditor, before
    // and after one "Mensalidade" is added, and each row's complement.
    struct Mostrado
    {
        QString antes, depois;
        QStringList complementos;
    };
    Mostrado mostrar(int idSacado)
    {
        Mostrado m;
        naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
            d.EdSacado->setText(QString::number(idSacado));
            emit d.EdSacado->returnPressed();
            m.antes = d.EdValor->text() + QLatin1Char('|') + linhasDoEditor(d).join(QLatin1Char(','));
            adicionarProduto(d, QStringLiteral("1"));
            m.depois = d.EdValor->text() + QLatin1Char('|') + linhasDoEditor(d).join(QLatin1Char(','));
            for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
                m.complementos << d.ListView1->topLevelItem(i)->text(3);
            d.reject();
        });
        acionar(QStringLiteral("Nova1Click"));
        ScriptedDialogs::current().reset();
        return m;
    }

    // The day the charge was settled, as the texts write it.
    QString liquidadaEm(int id)
    {
        return QDate::fromString(valor(QStringLiteral("SELECT CAST(CAST(DT_LIQUIDACAO_RECB AS DATE) AS VARCHAR(10)) "
                                                      "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                                           .arg(id)),
                                 Qt::ISODate)
            .toString(QStringLiteral("dd/MM/yyyy"));
    }
};

// Maria's next charge took her difference; moved to José before it is sent, it
// leaves it (and its amount) to wait for Maria's next charge and takes José's own,
// as the editor showed before the save. Maria's next charge bills hers again.
TEST_F(DiferencaDoCliente, ACobrancaPassadaAOutroClienteDeixaADiferencaDoPrimeiro)
{
    const struct
    {
        const char *caso;
        const char *mariaPagou;
        QString daMaria;     // her difference, as stored
        QString gravadaAntes; // her next charge, before the change
    } casos[] = {
        {"pagamento a menor", "80,00", "20.00", "120.00 120.00 120.00"},
        {"crédito", "130,00", "-30.00", "70.00 70.00 70.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        const int daMaria = liquidadaCom(maria, QString::fromUtf8(c.mariaPagou));
        const int doJose = liquidadaCom(jose, QStringLiteral("90,00"));
        const int proxima = emitir(maria);
        ASSERT_EQ(gravada(proxima), c.gravadaAntes);
        const QStringList deMaria{QStringLiteral("%1/%2").arg(c.daMaria).arg(daMaria)};
        ASSERT_EQ(tomadas(proxima), deMaria);

        QString mostrado;
        EXPECT_EQ(trocarCliente(proxima, jose, &mostrado), QString());
        EXPECT_EQ(mostrado, QStringLiteral("110,00|Mensalidade:100,00::,Consumo de pagamento a menor:10,00:10,00:"));
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(proxima)),
                  QString::number(jose));
        EXPECT_EQ(gravada(proxima), QStringLiteral("110.00 110.00 110.00"));
        EXPECT_EQ(tomadas(proxima), QStringList{QStringLiteral("10.00/%1").arg(doJose)});
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1 AND "
                                       "ID_SACADO_COMP <> %2")
                            .arg(proxima)
                            .arg(jose)),
                  QStringLiteral("0"));
        EXPECT_EQ(aguardando(maria), deMaria);
        EXPECT_EQ(aguardando(jose), QStringList());

        // Maria's next charge bills her difference, once
        const int outra = emitir(maria);
        EXPECT_EQ(tomadas(outra), deMaria);
        EXPECT_EQ(gravada(outra), c.gravadaAntes);
        EXPECT_EQ(aguardando(maria), QStringList());
        // and the charge moved back to Maria shows what she owes again
        EXPECT_EQ(trocarCliente(proxima, maria, &mostrado), QString());
        EXPECT_EQ(mostrado, QStringLiteral("100,00|Mensalidade:100,00::"));
        EXPECT_EQ(aguardando(jose), QStringList{QStringLiteral("10.00/%1").arg(doJose)});
        naLista({outra, proxima}, QStringLiteral("Excluir1Click"));
    }
}

// The bank holds the charge's slip: its customer does not change, nothing is
// written, and the difference stays where it was.
TEST_F(DiferencaDoCliente, ACobrancaQueOBancoTemNaoMudaDeCliente)
{
    const int daMaria = liquidadaCom(maria, QStringLiteral("80,00"));
    const int doJose = liquidadaCom(jose, QStringLiteral("90,00"));
    const int proxima = emitir(maria);
    marcarParaRemessa({proxima});
    ASSERT_EQ(remessa().size(), 1);
    doBanco(proxima, "02", 12000);
    QString mostrado;
    const QString recusa = trocarCliente(proxima, jose, &mostrado);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A cobrança #%1 não pode passar para outro cliente:").arg(proxima)))
        << recusa.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(proxima)),
              QString::number(maria));
    EXPECT_EQ(gravada(proxima), QStringLiteral("120.00 120.00 120.00"));
    EXPECT_EQ(tomadas(proxima), QStringList{QStringLiteral("20.00/%1").arg(daMaria)});
    EXPECT_EQ(aguardando(jose), QStringList{QStringLiteral("10.00/%1").arg(doJose)});
}

// José's charge, never sent or with its entry only queued (the bank holds nothing),
// moved to Maria whose credit covers it: settled by the credit, its queued entry
// out of the queue, and the remittance sends nothing for it.
TEST_F(DiferencaDoCliente, ACobrancaPassadaAQuemTemCreditoELiquidadaPorEle)
{
    const struct
    {
        const char *caso;
        bool naFila;
    } casos[] = {{"nunca enviada", false}, {"entrada na fila", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const int origem = liquidadaCom(maria, QStringLiteral("200,00"));
        const int doJose = emitir(jose);
        if (c.naFila)
            marcarParaRemessa({doJose});
        ASSERT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(doJose)),
                  c.naFila ? QStringLiteral("1") : QStringLiteral("0"));
        QString mostrado;
        EXPECT_EQ(trocarCliente(doJose, maria, &mostrado), QString());
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || FL_REMESSASTATUS_RECB || '|' || "
                                       "NM_REMESSA_RECB || '|' || TX_REMESSAMSG_RECB FROM RECEBIMENTO WHERE "
                                       "ID_RECEBIMENTO_RECB = %1")
                            .arg(doJose)),
                  QStringLiteral("1|0|0|Liquidada pelo crédito da cobrança #%1").arg(origem));
        EXPECT_EQ(gravada(doJose), QStringLiteral("0.00 0.00 0.00"));
        EXPECT_EQ(aguardando(maria), QStringList());
        EXPECT_EQ(remessa(), QStringList());
    }
}

// "Liquidar" with "Criar boleto com a diferença" issues Maria a charge of what she
// did not pay: it bills her shortfall, so it does not go to José. The editor says so
// when José is chosen and the save is refused, nothing written.
TEST_F(DiferencaDoCliente, ACobrancaDaDiferencaCriadaAoLiquidarNaoMudaDeCliente)
{
    const int daMaria = cobranca(maria, 0, QStringLiteral("2024-03-10"), QStringLiteral("100"));
    carregarTodas();
    marcar({daMaria});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(QDate(2024, 4, 20)); // the new charge's due date
    AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                       d->SpeedButton5->click();
                       d->EdValor->setText(QStringLiteral("80,00"));
                       d->opcoesTipo[2]->setChecked(true);
                       d->BTContinuar->click();
                       if (d->isVisible())
                           d->reject();
                   }));
    acionar(QStringLiteral("Liquidar1Click"));
    ASSERT_TRUE(aberto.visto);
    const int daDiferenca = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    ASSERT_NE(daDiferenca, daMaria);
    ASSERT_EQ(gravada(daDiferenca), QStringLiteral("20.00 20.00 20.00"));
    const QString linhas = QStringLiteral("SELECT ID_SACADO_COMP || '/' || ID_PGMTINDEVIDO_COMP || '/' || ST_VALOR_COMP "
                                          "FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1")
                               .arg(daDiferenca);
    const QStringList antes = coluna(linhas);
    ASSERT_EQ(antes.size(), 1);
    ASSERT_TRUE(antes.first().startsWith(QStringLiteral("%1/%2/").arg(maria).arg(daMaria))) << antes.first().toStdString();

    const QString motivo = QStringLiteral("A cobrança #%1 cobra a diferença de 20,00 deixada pela liquidação da "
                                          "cobrança #%2, de outro cliente")
                               .arg(daDiferenca)
                               .arg(daMaria);
    QString mostrado;
    QStringList ditos;
    const QString recusa = trocarCliente(daDiferenca, jose, &mostrado, &ditos);
    EXPECT_TRUE(recusa.startsWith(motivo)) << recusa.toStdString();
    ASSERT_FALSE(ditos.isEmpty());
    EXPECT_EQ(ditos.first(), QStringLiteral("A cobrança #%1 foi emitida para cobrar a diferença de 20,00 deixada pela "
                                            "liquidação da cobrança #%2, de outro cliente: ela não pode passar para "
                                            "este cliente. Mantenha-a com o cliente dela e emita uma nova cobrança "
                                            "para este cliente.")
                                 .arg(daDiferenca)
                                 .arg(daMaria));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_SACADO_SAC FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(daDiferenca)),
              QString::number(maria));
    EXPECT_EQ(gravada(daDiferenca), QStringLiteral("20.00 20.00 20.00"));
    EXPECT_EQ(coluna(linhas), antes);
    // back to Maria, hers again: nothing said, saved
    EXPECT_EQ(trocarCliente(daDiferenca, maria, &mostrado, &ditos), QString());
    EXPECT_EQ(ditos.filter(QStringLiteral("não pode passar")), QStringList());
    EXPECT_EQ(coluna(linhas), antes);
}

// A waiting credit shows its whole amount and what stays for the charge after,
// before any line is added and after.
TEST_F(DiferencaDoCliente, OEditorMostraOCreditoInteiroEOQueFica)
{
    liquidadaCom(maria, QStringLiteral("250,00"));
    const Mostrado m = mostrar(maria);
    EXPECT_EQ(m.antes, QStringLiteral("0,00|Consumo de pagamento a maior::-150,00:-150,00"));
    EXPECT_EQ(m.depois,
              QStringLiteral("0,00|Consumo de pagamento a maior:-100,00:-150,00:-50,00,Mensalidade:100,00::"));
}

// Each difference left for the customer's next charge names the kind its settlement
// knew, not one guessed from its amount: the fine the bank did not collect only
// where the bank was paid what it asked for a slip it held whose entry carried no
// fine; a counter payment ("Liquidar") or a bank's payment short by anything else is
// a short payment, even within the fine; an overpayment is a credit. Itaú's CNAB 400
// slips of 100,00 at the company's 2 % fine and 1 % a month, sent and confirmed by
// the bank's 02, paid as Itaú writes its 06. The return's row and its summary say
// what waits, with its amount and kind; the slip, the letter's statement and the
// editor name each line; a line an earlier version stored without the words reads
// as what its settlement lets one know, a short payment unless the bank was paid
// exactly what it asked.
TEST_F(DiferencaDoCliente, ADiferencaDizOTipoQueALiquidacaoConhece)
{
    exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2, FL_PRORATADIA_EMP=1"));
    ASSERT_TRUE(empresaGlobal && empresaGlobal->carregarEmpresa(1));
    const QString multa = QStringLiteral("Multa não cobrada pelo banco na cobrança #%1 em %2");
    const QString aMenor = QStringLiteral("Pagamento a menor da cobrança #%1 em %2");
    const QString credito = QStringLiteral("Crédito do pagamento a maior da cobrança #%1 em %2");
    const QDate atraso(2024, 5, 10); // 30 days late: the bank asks 100,90, the fine is 2,00 more
    const QDate emDia(2024, 4, 10);
    struct Caso
    {
        const char *caso;
        const char *pago;
        QDate dia;
        enum Onde { Balcao, Nunca, Sempre } onde; // "Liquidar", or the bank's return under "Confiar..."
        // "status|total|the settlement's lines|what waits" ("product:amount:origin", %1 the charge, %2 the day)
        QString lancamentos;
        QString retorno; // what the return's row adds to "Liquidado"
        QStringList antigas; // each waiting line's origin as stored by an earlier version
    };
    const QString consumo = QStringLiteral("Consumo de pagamento a menor:%1:");
    const Caso casos[] = {
        {"no balcão, sem a multa", "101,00", atraso, Caso::Balcao,
         QStringLiteral("1|101.00|Juros:1.00,Multa:2.00,Pagamento a menor:-2.00|")
             + consumo.arg(QStringLiteral("2.00")) + aMenor,
         {}, {aMenor}},
        {"no balcão, a maior", "110,00", atraso, Caso::Balcao,
         QStringLiteral("1|110.00|Juros:1.00,Multa:2.00,Pagamento a maior:7.00|Consumo de pagamento a maior:-7.00:")
             + credito,
         {}, {credito}},
        {"no banco, o que ele pede", "100,90", atraso, Caso::Nunca,
         QStringLiteral("1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|")
             + consumo.arg(QStringLiteral("2.00")) + multa,
         QStringLiteral("multa não cobrada pelo banco de 2,00"), {multa}},
        {"no banco, com a multa e sem os juros", "102,00", atraso, Caso::Nunca,
         QStringLiteral("1|102.00|Juros:0.90,Multa:2.00,Pagamento a menor:-0.90|")
             + consumo.arg(QStringLiteral("0.90")) + aMenor,
         QStringLiteral("pagamento a menor de 0,90"), {aMenor}},
        {"no banco, em dia a menor", "99,00", emDia, Caso::Nunca,
         QStringLiteral("1|99.00|Pagamento a menor:-1.00|")
             + consumo.arg(QStringLiteral("1.00")) + aMenor,
         QStringLiteral("pagamento a menor de 1,00"), {aMenor}},
        {"no banco, menos do que ele pede", "95,00", atraso, Caso::Nunca,
         QStringLiteral("1|95.00|Juros:0.90,Multa:2.00,Pagamento a menor:-7.90|")
             + consumo.arg(QStringLiteral("2.00")) + multa
             + QLatin1Char(',') + consumo.arg(QStringLiteral("5.90")) + aMenor,
         QStringLiteral("multa não cobrada pelo banco de 2,00 e pagamento a menor de 5,90"), {aMenor, aMenor}},
        {"no banco, o que ele pede, confiando nele", "100,90", atraso, Caso::Sempre,
         QStringLiteral("1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|")
             + consumo.arg(QStringLiteral("2.00")) + multa,
         QStringLiteral("multa não cobrada pelo banco de 2,00"), {multa}},
    };

    // every charge issued before any difference waits
    QList<int> ids, noBanco;
    for (const Caso &c : casos) {
        ids << emitir(maria);
        if (c.onde != Caso::Balcao)
            noBanco << ids.last();
    }
    marcarParaRemessa(noBanco);
    ASSERT_EQ(remessa().size(), noBanco.size());
    QList<QByteArray> enviada;
    const QDir pasta(programa.filePath(QStringLiteral("remessa%1").arg(remessas)));
    for (const QString &arquivo : pasta.entryList(QDir::Files)) {
        QFile f(pasta.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (QByteArray l : f.readAll().split('\n'))
            if (l.startsWith('1'))
                enviada << l.left(400);
    }
    QList<QByteArray> confirmacao{EncargosNoBancoTeste::cabecalho341()};
    for (const int id : noBanco)
        confirmacao << EncargosNoBancoTeste::resposta341(EncargosNoBancoTeste::detalheDe(enviada, id), "02",
                                                         std::nullopt, int(confirmacao.size()) + 1);
    ASSERT_EQ(lerRetorno(QStringLiteral("entradas.ret"), confirmacao << Cnab400::fim()),
              QStringList(noBanco.size(), QStringLiteral("Sucesso")));
    ScriptedDialogs::current().reset();
    // the charge keeps the interest a day its entry sent, and no fine
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_JUROSBANCO_RECB AS VARCHAR(20)) || '/' || "
                                   "COALESCE(CAST(VL_MULTABANCO_RECB AS VARCHAR(20)), '-') FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(noBanco.first())),
              QStringLiteral("0.0300/-"));
    Clock::fix(QDateTime(atraso, QTime(10, 0)));

    // at the counter: "Liquidar" with "2. Lançar diferença no próx. boleto"
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (casos[i].onde != Caso::Balcao)
            continue;
        carregarTodas();
        marcar({ids.at(i)});
        QString devido;
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           devido = d->EdValor->text();
                           d->SpeedButton5->click();
                           d->EdValor->setText(QLatin1String(casos[i].pago));
                           d->opcoesTipo[1]->setChecked(true);
                           d->BTContinuar->click();
                           if (d->isVisible())
                               d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        ASSERT_TRUE(aberto.visto);
        EXPECT_EQ(devido, QStringLiteral("103,00")) << casos[i].caso;
        ScriptedDialogs::current().reset();
    }

    // at the bank: one return under each setting, its rows and its summary
    for (const Caso::Onde onde : {Caso::Nunca, Caso::Sempre}) {
        exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = 'retorno.confiarbanco'"));
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) VALUES (1, "
                            "'retorno.confiarbanco', '%1')")
                 .arg(onde == Caso::Nunca ? QStringLiteral("nunca") : QStringLiteral("sempre")));
        QList<QByteArray> pagamentos{EncargosNoBancoTeste::cabecalho341()};
        QStringList linhas, avisos;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const Caso &c = casos[i];
            if (c.onde != onde)
                continue;
            const Currency pago = KxUteis::ToCurrency(QLatin1String(c.pago));
            const Currency face = Currency::fromUnits(100);
            // what the bank took over the face
            pagamentos << EncargosNoBancoTeste::resposta341(
                EncargosNoBancoTeste::detalheDe(enviada, ids.at(i)), "06",
                PagoNoBanco{c.dia, pago, pago > face ? pago - face : Currency()}, int(pagamentos.size()) + 1);
            linhas << QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: ") + c.retorno;
            avisos << QStringLiteral("Cobrança #%1 (MARIA SOUZA): liquidada; fica para a próxima cobrança do "
                                     "cliente: %2.")
                          .arg(ids.at(i))
                          .arg(c.retorno);
        }
        EXPECT_EQ(lerRetorno(QStringLiteral("pagos%1.ret").arg(int(onde)), pagamentos << Cnab400::fim()), linhas);
        EXPECT_TRUE(ScriptedDialogs::current().texts().contains(
            QStringLiteral("%1 itens processados com sucesso.\r\n0 itens falharam.\r\n0 itens ja estavam "
                           "liquidados.\r\n0 itens cancelados.\r\n%1 itens liquidados deixaram diferença para a "
                           "próxima cobrança do cliente: veja abaixo.\r\n\r\n")
                    .arg(linhas.size())
                + avisos.join(QStringLiteral("\r\n"))))
            << ScriptedDialogs::current().texts().join(QLatin1Char('\n')).toStdString();
        ScriptedDialogs::current().reset();
    }
    Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));

    // each settlement as stored, what waits naming its kind
    const auto lancamentos = [&](int id) {
        const auto linhas = [&](const QString &onde, const QString &mais) {
            return coluna(QStringLiteral("SELECT P.ST_DESCRICAO_PRD || ':' || CAST(C.ST_VALOR_COMP AS NUMERIC(18,2))%1 "
                                         "FROM COMPO_RECEBIMENTO C JOIN PRODUTOS P ON P.ID_PRODUTO_PRD = "
                                         "C.ID_PRODUTO_PRD WHERE %2 ORDER BY C.ID_COMPOSICAO_COMP")
                              .arg(mais, onde))
                .join(QLatin1Char(','));
        };
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) FROM "
                                    "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                         .arg(id))
               + QLatin1Char('|')
               + linhas(QStringLiteral("C.ID_BOLETO_COMP = %1 AND C.FL_ESPECIAL_COMP = 1").arg(id), QString())
               + QLatin1Char('|')
               + linhas(QStringLiteral("C.ID_PGMTINDEVIDO_COMP = %1 AND C.ID_BOLETO_COMP IS NULL").arg(id),
                        QStringLiteral(" || ':' || C.ST_COMPLEMENTO_COMP"));
    };
    // the letter's statement: "origin amount" after its heading
    const auto extrato = [&] {
        TCobranca cobrancas;
        const QString texto = KxUteis::UnescapeTokens(
            Principal::valorDaLista(QStringLiteral("extrato"), cobrancas.extratoInadimplencia(maria)));
        const QString titulo = QStringLiteral("Diferenças de pagamento para a próxima cobrança\r\n");
        EXPECT_TRUE(texto.contains(titulo)) << texto.toStdString();
        QStringList linhas;
        for (const QString &l : texto.mid(texto.indexOf(titulo) + titulo.size()).split(QStringLiteral("\r\n")))
            linhas << l.simplified();
        return linhas;
    };
    QStringList textos, antigos, doExtrato, doExtratoAntigo;
    Currency aguarda;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.caso);
        const QString dia = c.dia.toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(lancamentos(ids.at(i)), c.lancamentos.arg(ids.at(i)).arg(dia));
        const QStringList valores = coluna(QStringLiteral("SELECT CAST(ST_VALOR_COMP AS NUMERIC(18,2)) FROM "
                                                          "COMPO_RECEBIMENTO WHERE ID_PGMTINDEVIDO_COMP = %1 AND "
                                                          "ID_BOLETO_COMP IS NULL ORDER BY ID_COMPOSICAO_COMP")
                                               .arg(ids.at(i)));
        ASSERT_EQ(valores.size(), c.antigas.size());
        const QStringList complementos = coluna(QStringLiteral("SELECT ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO "
                                                               "WHERE ID_PGMTINDEVIDO_COMP = %1 AND ID_BOLETO_COMP IS "
                                                               "NULL ORDER BY ID_COMPOSICAO_COMP")
                                                    .arg(ids.at(i)));
        for (qsizetype l = 0; l < valores.size(); ++l) {
            const Currency v = KxUteis::SqlDecimalToCurrency(valores.at(l));
            aguarda += v;
            textos << complementos.at(l);
            antigos << c.antigas.at(l).arg(ids.at(i)).arg(dia);
            doExtrato << textos.last() + QLatin1Char(' ') + KxUteis::CurrencyToText(v);
            doExtratoAntigo << antigos.last() + QLatin1Char(' ') + KxUteis::CurrencyToText(v);
        }
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(aguarda.toDecimalText(2), QStringLiteral("8.80"));
    EXPECT_EQ(mostrar(maria).complementos.filter(QStringLiteral("cobrança #")), textos);
    EXPECT_EQ(extrato().mid(0, doExtrato.size()), doExtrato);

    // as an earlier version stored them: without the words
    const QStringList guardadas = coluna(QStringLiteral("SELECT ID_COMPOSICAO_COMP || '|' || ST_COMPLEMENTO_COMP FROM "
                                                        "COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL"));
    exec(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_COMPLEMENTO_COMP = NULL WHERE ID_BOLETO_COMP IS NULL"));
    EXPECT_EQ(mostrar(maria).complementos.filter(QStringLiteral("cobrança #")), antigos);
    EXPECT_EQ(extrato().mid(0, doExtratoAntigo.size()), doExtratoAntigo);
    for (const QString &g : guardadas)
        exec(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_COMPLEMENTO_COMP = '%1' WHERE ID_COMPOSICAO_COMP = %2")
                 .arg(g.section(QLatin1Char('|'), 1), g.section(QLatin1Char('|'), 0, 0)));

    // the next charge takes every line, its slip naming each
    const int proxima = emitir(maria);
    EXPECT_EQ(gravada(proxima), QStringLiteral("108.80 108.80 108.80"));
    EXPECT_EQ(aguardando(maria), QStringList());
    EXPECT_EQ(tomadas(proxima).size(), textos.size());
    const QString boleto = this->boleto(proxima);
    for (const QString &texto : textos)
        EXPECT_TRUE(boleto.contains(texto)) << texto.toStdString() << "\n" << boleto.toStdString();
}

// The settlement reversed takes its difference off the charge that billed it, and
// the clerk is told which charge and its new amount; so is the clerk whose new
// charge takes a difference a cancelled charge gave back (that one's amount drops).
TEST_F(DiferencaDoCliente, OOutroValorAlteradoEDito)
{
    const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
    const int cancelada = emitir(maria);
    naLista({cancelada}, QStringLiteral("Cancelar1Click"));
    QStringList ditos;
    const int proxima = emitir(maria, nullptr, &ditos);
    EXPECT_TRUE(ditos.contains(QStringLiteral("A cobrança #%1, cancelada, passou de 120,00 para 100,00: a diferença de "
                                              "20,00 que ela devolveu foi lançada na cobrança #%2, e desfeito o "
                                              "cancelamento ela não a cobra mais.")
                                   .arg(cancelada)
                                   .arg(proxima)))
        << ditos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
              QStringList{QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está "
                                         "fechado: 0.\r\n\r\nA cobrança #%1 passou de 120,00 para 100,00: a diferença "
                                         "de 20,00 deixada pela liquidação da cobrança #%2 saiu dela com o estorno "
                                         "dessa liquidação.")
                              .arg(proxima)
                              .arg(origem)});
    EXPECT_EQ(gravada(proxima), QStringLiteral("100.00 100.00 100.00"));
}

} // namespace
