// What a settlement leaves for the customer's next charge ("2. Lançar diferença no
// próx. boleto"): the next charge issued for that customer, from "Nova cobrança" or
// the month's recurring charges, bills it once; a credit never takes a charge below
// zero; deleted or cancelled, that charge gives it back; the settlement reversed
// takes it off the charge, unless the bank holds the charge. Everything from the
// main window's menu, Itaú's CNAB 400 remittance and return read at the layout's
// positions.

#include "support/DiferencaNaProximaCobranca.h"

#include "KxBDados.h"
#include "KxUteis.h"
#include "LiquidarBoletos.h"
#include "Mensalidade.h"
#include "MensalidadeClass.h"
#include "NovoBoleto.h"

#include <QTreeWidget>

namespace {

// Short, over and a credit larger than the charge: the editor shows the difference
// in the composition and the total it saves; the charge and its entry to the bank
// bill it; another customer's charge and the difference of another company are left
// alone; the charge after bills nothing more, or what the credit left.
TEST_F(DiferencaNaProximaCobranca, OEditorCobraADiferencaUmaVez)
{
    const struct
    {
        const char *caso;
        const char *pago;
        bool peloBanco;    // paid at the bank, read from its return; otherwise "Liquidar"
        QString mostrado;  // what the editor showed of Maria's next charge
        QString gravada;   // that charge as stored
        qint64 centavos;   // its entry to the bank
        QStringList resto; // what still waits after it, %1 the settled charge
        QString depois;    // what the editor shows of the charge after
    } casos[] = {
        {"pago a menor", "80,00", false, "120,00|Consumo de pagamento a menor:20,00,Mensalidade:100,00", "120.00 120.00 120.00",
         12000, {}, "100,00|Mensalidade:100,00"},
        {"pago a menor no banco", "80,00", true, "120,00|Consumo de pagamento a menor:20,00,Mensalidade:100,00",
         "120.00 120.00 120.00", 12000, {}, "100,00|Mensalidade:100,00"},
        {"pago a maior", "120,00", false, "80,00|Consumo de pagamento a maior:-20,00,Mensalidade:100,00", "80.00 80.00 80.00",
         8000, {}, "100,00|Mensalidade:100,00"},
        {"crédito maior que a cobrança", "250,00", false, "0,00|Consumo de pagamento a maior:-100,00,Mensalidade:100,00",
         "0.00 0.00 0.00", 0, {"-50.00/%1"}, "50,00|Consumo de pagamento a maior:-50,00,Mensalidade:100,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        const QString pago = QString::fromUtf8(c.pago);
        const int origem = c.peloBanco ? pagaNoBanco(maria, KxUteis::ToCurrency(pago).toCents())
                                       : liquidadaCom(maria, pago);
        // a difference of another company, and one the online service knows
        const int outra = liquidadaCom(maria, QStringLiteral("90,00"));
        exec(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_EMPRESA_COMP = 2 WHERE ID_PGMTINDEVIDO_COMP = %1").arg(outra));
        const int online = liquidadaCom(maria, QStringLiteral("95,00"));
        exec(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_SINCRO_COMP = 'abc' WHERE ID_PGMTINDEVIDO_COMP = %1")
                 .arg(online));
        const QStringList alheias{QStringLiteral("10.00/%1").arg(outra), QStringLiteral("5.00/%1").arg(online)};

        QString mostrado;
        const int doJose = emitir(jose, &mostrado);
        EXPECT_EQ(mostrado, QStringLiteral("100,00|Mensalidade:100,00"));
        EXPECT_EQ(gravada(doJose), QStringLiteral("100.00 100.00 100.00"));

        const int proxima = emitir(maria, &mostrado);
        EXPECT_EQ(mostrado, c.mostrado);
        EXPECT_EQ(gravada(proxima), c.gravada);
        QStringList resto;
        for (const QString &r : c.resto)
            resto << r.arg(origem);
        EXPECT_EQ(aguardando(maria), QStringList(alheias) << resto);
        // the whole difference, split or not, is what the settlement left
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(SUM(ST_VALOR_COMP) AS NUMERIC(18,2)) FROM COMPO_RECEBIMENTO WHERE "
                                       "ID_PGMTINDEVIDO_COMP = %1 AND FL_ESPECIAL_COMP = 1")
                            .arg(origem)),
                  valor(QStringLiteral("SELECT CAST(%1 - VL_TOTAL_RECB AS NUMERIC(18,2)) FROM RECEBIMENTO WHERE "
                                       "ID_RECEBIMENTO_RECB = %2")
                            .arg(QStringLiteral("100"))
                            .arg(origem)));

        if (c.centavos > 0) {
            // the slip the customer pays reads the amount the bank is sent
            const QString texto = boleto(proxima);
            EXPECT_TRUE(texto.contains(KxUteis::CurrencyToText(Currency::fromCents(c.centavos))))
                << texto.toStdString();
            // and so does its bar code (the amount at 10-19 of the 44 digits)
            const QStringList codigos = lerCodigos(biblioteca.arquivosPdf().last());
            ASSERT_EQ(codigos.size(), 1);
            EXPECT_EQ(codigos.first().mid(9, 10), QStringLiteral("%1").arg(c.centavos, 10, 10, QLatin1Char('0')));
            marcarParaRemessa({proxima});
            const QStringList entradas = remessa();
            ASSERT_EQ(entradas.size(), 1);
            EXPECT_TRUE(entradas.first().endsWith(QStringLiteral("/%1").arg(c.centavos))) << entradas.first().toStdString();
        }

        emitir(maria, &mostrado);
        EXPECT_EQ(mostrado, c.depois);
        EXPECT_EQ(aguardando(maria), alheias);
    }
}

// The month's recurring charges bill the difference with the month, once; a second
// customer's month takes nothing.
TEST_F(DiferencaNaProximaCobranca, AsMensalidadesCobramADiferencaUmaVez)
{
    exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
    for (const int idSacado : {maria, jose}) {
        TMensalidadeClass m;
        m.inserirMensalidade(idSacado, idConta, 1, 0, 0, QStringLiteral("Aula"), QStringLiteral("12345-7"),
                             QStringLiteral("0057-1"), QStringLiteral("341"), QStringLiteral("1"), QString(),
                             Currency::fromUnits(100), QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(),
                             TMensalidadeClass::mesesPorPeriodicidade(0, 1));
    }
    const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
    const auto gerar = [&](const QDate &mes) {
        TFormMensalidade janela(nullptr, usuarioGlobal);
        janela.show();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(mes);
        janela.gerarCobrancas();
        return ScriptedDialogs::current().lastText();
    };
    EXPECT_EQ(gerar(QDate(2024, 4, 1)), QStringLiteral("2 cobranças geradas com 2 mensalidades."));
    const auto doMes = [&](int idSacado, const QString &mes) {
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO WHERE ID_SACADO_SAC = %1 AND "
                                    "ST_COMPLEMENTO_RECB = 'Mensalidade %2'")
                         .arg(idSacado)
                         .arg(mes))
            .toInt();
    };
    const int abril = doMes(maria, QStringLiteral("04/2024"));
    EXPECT_EQ(gravada(abril), QStringLiteral("120.00 120.00 120.00"));
    // its audit line names the amount stored
    const QStringList auditadas = coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE "
                                                        "'Nova cobrança #%% Cliente(%1) no valor de %%'")
                                             .arg(maria));
    ASSERT_EQ(auditadas.size(), 1);
    EXPECT_TRUE(auditadas.first().contains(QStringLiteral(" no valor de 120,00 "))) << auditadas.first().toStdString();
    EXPECT_EQ(tomadas(abril), QStringList{QStringLiteral("20.00/%1").arg(origem)});
    EXPECT_EQ(gravada(doMes(jose, QStringLiteral("04/2024"))), QStringLiteral("100.00 100.00 100.00"));
    EXPECT_EQ(aguardando(maria), QStringList());

    EXPECT_EQ(gerar(QDate(2024, 5, 1)), QStringLiteral("2 cobranças geradas com 2 mensalidades."));
    EXPECT_EQ(gravada(doMes(maria, QStringLiteral("05/2024"))), QStringLiteral("100.00 100.00 100.00"));
}

// The charge that took the difference, deleted or cancelled, gives it back for the
// next one; one whose entry went to the bank is not deleted and keeps it, and
// cancelled, its slip still at the bank, it keeps the difference from the next
// charge until the bank confirms the write-off.
TEST_F(DiferencaNaProximaCobranca, ACobrancaDesfeitaDevolveADiferenca)
{
    const struct
    {
        const char *caso;
        const char *acao;
        bool enviada;
        const char *status; // of the charge that took it, afterwards
        bool devolvida;
        bool livre; // the next charge takes it
    } casos[] = {
        {"excluída", "Excluir1Click", false, nullptr, true, true},
        {"cancelada", "Cancelar1Click", false, "2", true, true},
        {"cancelada com a entrada enviada", "Cancelar1Click", true, "2", true, false},
        {"excluída com a entrada enviada", "Excluir1Click", true, "0", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"));
        const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
        const int proxima = emitir(maria);
        ASSERT_EQ(gravada(proxima), QStringLiteral("120.00 120.00 120.00"));
        if (c.enviada) {
            marcarParaRemessa({proxima});
            ASSERT_FALSE(remessa().isEmpty());
        }
        naLista({proxima}, QString::fromLatin1(c.acao));
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(proxima)),
                  c.status ? QString::fromLatin1(c.status) : QString());
        const QStringList vinte{QStringLiteral("20.00/%1").arg(origem)};
        EXPECT_EQ(aguardando(maria), c.devolvida ? vinte : QStringList());
        EXPECT_EQ(tomadas(proxima), c.devolvida ? QStringList() : vinte);
        if (!c.devolvida)
            continue;
        QString mostrado;
        const int outra = emitir(maria, &mostrado);
        EXPECT_EQ(mostrado, c.livre ? QStringLiteral("120,00|Consumo de pagamento a menor:20,00,Mensalidade:100,00")
                                    : QStringLiteral("100,00|Mensalidade:100,00"));
        EXPECT_EQ(tomadas(outra), c.livre ? vinte : QStringList());
        naLista({outra}, QStringLiteral("Excluir1Click"));
    }
}

// Another clerk's charge takes the difference while this clerk's editor shows it:
// the save is refused, nothing written, and the difference is billed once.
TEST_F(DiferencaNaProximaCobranca, ADiferencaQueOutroBalconistaLevouNaoEntraDeNovo)
{
    const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
    const int outra = cobranca(maria, 0, QStringLiteral("2024-04-10"), QStringLiteral("100"));
    const QString cobrancas = valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO"));
    QString recusa;
    naJanela<TFormNovoBoleto>([&](TFormNovoBoleto &d) {
        d.EdSacado->setText(QString::number(maria));
        emit d.EdSacado->returnPressed();
        adicionarProduto(d, QStringLiteral("1"));
        d.CbConta->setCurrentIndex(d.CbConta->findText(QStringLiteral("Itaú")));
        EXPECT_EQ(d.EdValor->text(), QStringLiteral("120,00"));
        {
            ConexaoDados outroCaixa;
            ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
            TKxBDados(&outroCaixa)
                .exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP = %1 WHERE ID_PGMTINDEVIDO_COMP = %2 "
                                    "AND ID_BOLETO_COMP IS NULL")
                         .arg(outra)
                         .arg(origem));
        }
        ScriptedDialogs::current().answer(Dialogs::No);
        d.BTSalvar->click();
        recusa = ScriptedDialogs::current().lastText();
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
    acionar(QStringLiteral("Nova1Click"));
    EXPECT_EQ(recusa, QStringLiteral("A diferença \"Consumo de pagamento a menor\" de 20,00 foi lançada em outra "
                                     "cobrança por outro usuário enquanto esta era gerada. Nada foi gravado: gere a "
                                     "cobrança novamente."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), cobrancas);
    EXPECT_EQ(tomadas(outra), QStringList{QStringLiteral("20.00/%1").arg(origem)});
}

// The cancellation undone: the difference the charge gave back comes back to it;
// once another charge took it, the charge comes back without it.
TEST_F(DiferencaNaProximaCobranca, OCancelamentoDesfeitoRetomaADiferenca)
{
    const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
    const int cancelada = emitir(maria);
    const QStringList vinte{QStringLiteral("20.00/%1").arg(origem)};
    naLista({cancelada}, QStringLiteral("Cancelar1Click"));
    ASSERT_EQ(aguardando(maria), vinte);
    EXPECT_EQ(naLista({cancelada}, QStringLiteral("Desfazercancelamento1Click")),
              QStringList{QStringLiteral("Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0")});
    EXPECT_EQ(tomadas(cancelada), vinte);
    EXPECT_EQ(gravada(cancelada), QStringLiteral("120.00 120.00 120.00"));
    EXPECT_EQ(aguardando(maria), QStringList());

    naLista({cancelada}, QStringLiteral("Cancelar1Click"));
    const int outra = emitir(maria);
    ASSERT_EQ(tomadas(outra), vinte);
    // taken by another charge, the difference left the cancelled one: undone, it
    // bills what it was issued for without it
    EXPECT_EQ(naLista({cancelada}, QStringLiteral("Desfazercancelamento1Click")),
              QStringList{QStringLiteral("Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0")});
    EXPECT_EQ(gravada(cancelada), QStringLiteral("100.00 100.00 100.00"));
    EXPECT_EQ(tomadas(outra), vinte);
}

// A difference a cancelled charge gave back, taken by the next charge: it leaves the
// cancelled one's amount, so neither its cancellation undone nor the origin's
// settlement reversed bills it twice. While the bank still holds the cancelled
// charge's slip the difference waits for the bank's write-off.
TEST_F(DiferencaNaProximaCobranca, ADiferencaDevolvidaPorUmaCanceladaSaiDela)
{
    const QString sucesso =
        QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.");
    {
        SCOPED_TRACE("cancelada sem ir ao banco");
        const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
        const int cancelada = emitir(maria);
        naLista({cancelada}, QStringLiteral("Cancelar1Click"));
        const int outra = emitir(maria);
        EXPECT_EQ(gravada(outra), QStringLiteral("120.00 120.00 120.00"));
        EXPECT_EQ(gravada(cancelada), QStringLiteral("100.00 100.00 100.00"));
        EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
                  QStringList{sucesso + saiuPeloEstorno(outra, false, origem)});
        EXPECT_EQ(gravada(outra), QStringLiteral("100.00 100.00 100.00"));
        naLista({cancelada}, QStringLiteral("Desfazercancelamento1Click"));
        EXPECT_EQ(gravada(cancelada), QStringLiteral("100.00 100.00 100.00"));
        EXPECT_EQ(aguardando(maria), QStringList());
    }
    {
        SCOPED_TRACE("cancelada com o boleto no banco");
        const int origem = liquidadaCom(jose, QStringLiteral("80,00"));
        const int cancelada = emitir(jose);
        marcarParaRemessa({cancelada});
        ASSERT_EQ(remessa().size(), 1);
        doBanco(cancelada, "02", 12000);
        naLista({cancelada}, QStringLiteral("Cancelar1Click"));
        const QStringList vinte{QStringLiteral("20.00/%1").arg(origem)};
        const int outra = emitir(jose);
        EXPECT_EQ(gravada(outra), QStringLiteral("100.00 100.00 100.00"));
        EXPECT_EQ(aguardando(jose), vinte);
        naLista({cancelada}, QStringLiteral("Desfazercancelamento1Click"));
        EXPECT_EQ(gravada(cancelada), QStringLiteral("120.00 120.00 120.00"));
        EXPECT_EQ(tomadas(cancelada), vinte);
    }
}

// The settlement that left the difference reversed: a charge the bank does not hold
// loses the line and its amount; one the bank registered keeps both and the reversal
// is refused, the clerk told why and what to do.
TEST_F(DiferencaNaProximaCobranca, OEstornoTiraADiferencaDaCobrancaQueOBancoNaoTem)
{
    const QString sucesso =
        QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.");
    const QString falha =
        QStringLiteral("Estornados com sucesso: 0.\r\nFalharam: 1.\r\nFalharam pois o mês está fechado: 0.");
    {
        SCOPED_TRACE("nunca enviada");
        const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
        const int proxima = emitir(maria);
        EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
                  QStringList{sucesso + saiuPeloEstorno(proxima, false, origem)});
        EXPECT_EQ(gravada(proxima), QStringLiteral("100.00 100.00 100.00"));
        EXPECT_EQ(tomadas(proxima), QStringList());
        EXPECT_EQ(aguardando(maria), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '|' || CAST(VL_TOTAL_RECB AS INTEGER) FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(origem)),
                  QStringLiteral("0|100"));
        naLista({proxima}, QStringLiteral("Excluir1Click"));
    }
    {
        SCOPED_TRACE("registrada pelo banco");
        const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
        const int proxima = emitir(maria);
        marcarParaRemessa({proxima});
        ASSERT_EQ(remessa().size(), 1);
        doBanco(proxima, "02", 12000);
        const QStringList ditos = naLista({origem}, QStringLiteral("Desfazer1Click"));
        ASSERT_EQ(ditos.size(), 2);
        EXPECT_EQ(ditos.at(0),
                  QStringLiteral("Cobrança #%1: A liquidação não pode ser estornada: a diferença de 20,00 que ela "
                                 "deixou está na cobrança #%2, e estornada a liquidação, a diferença sai dessa "
                                 "cobrança. O valor da cobrança #%2 não pode passar de 120,00 para 100,00: o banco 341 "
                                 "da conta \"Itaú\" tem o boleto (Registrada no banco). Alterado só aqui, o banco "
                                 "continuaria cobrando 120,00 e o boleto impresso de novo mostraria um valor que o "
                                 "banco não conhece.\r\nPara cobrar outro valor, cancele esta cobrança (a baixa vai "
                                 "para o banco que tem o boleto) e gere uma nova cobrança com o novo valor.\r\nPara "
                                 "estornar a liquidação, cancele antes a cobrança #%2 e espere o banco confirmar a "
                                 "baixa do boleto: a diferença sai com o estorno.")
                      .arg(origem)
                      .arg(proxima));
        EXPECT_EQ(ditos.at(1), falha);
        EXPECT_EQ(gravada(proxima), QStringLiteral("120.00 120.00 120.00"));
        EXPECT_EQ(tomadas(proxima), QStringList{QStringLiteral("20.00/%1").arg(origem)});
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(origem)),
                  QStringLiteral("1"));

        // Cancelled, the charge's slip stays at the bank until it confirms the
        // write-off: undoing the cancellation then would bill the difference again
        // beside the origin reopened, so the reversal waits for the bank.
        naLista({proxima}, QStringLiteral("Cancelar1Click"));
        const QStringList espera = naLista({origem}, QStringLiteral("Desfazer1Click"));
        ASSERT_EQ(espera.size(), 2);
        EXPECT_EQ(espera.at(0),
                  QStringLiteral("Cobrança #%1: A liquidação não pode ser estornada: a diferença de 20,00 que ela "
                                 "deixou foi cobrada na cobrança #%2, cancelada, cujo boleto de 120,00 o banco ainda "
                                 "tem. Estornada a liquidação agora, desfeito o cancelamento a cobrança #%2 cobraria a "
                                 "diferença de novo.\r\nEstorne a liquidação depois que o banco confirmar a baixa do "
                                 "boleto da cobrança #%2.")
                      .arg(origem)
                      .arg(proxima));
        EXPECT_EQ(espera.at(1), falha);
        ASSERT_EQ(remessa().size(), 1); // the write-off
        doBanco(proxima, "09", 12000);
        EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
                  QStringList{sucesso + saiuPeloEstorno(proxima, true, origem)});
        EXPECT_EQ(aguardando(maria), QStringList());
        // the cancellation undone bills the charge without the difference
        naLista({proxima}, QStringLiteral("Desfazercancelamento1Click"));
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1")
                            .arg(proxima)),
                  QStringLiteral("0"));
        EXPECT_EQ(gravada(proxima), QStringLiteral("100.00 100.00 100.00"));
    }
    {
        SCOPED_TRACE("cancelada sem ir ao banco");
        const int origem = liquidadaCom(jose, QStringLiteral("80,00"));
        const int proxima = emitir(jose);
        naLista({proxima}, QStringLiteral("Cancelar1Click"));
        EXPECT_EQ(naLista({origem}, QStringLiteral("Desfazer1Click")),
                  QStringList{sucesso + saiuPeloEstorno(proxima, true, origem)});
        naLista({proxima}, QStringLiteral("Desfazercancelamento1Click"));
        EXPECT_EQ(gravada(proxima), QStringLiteral("100.00 100.00 100.00"));
        EXPECT_EQ(aguardando(jose), QStringList());
    }
}

// The charge that took a difference settled and its settlement reversed: the
// difference stays on it, billed with it again, and goes back to wait when it is
// cancelled.
TEST_F(DiferencaNaProximaCobranca, OEstornoDaCobrancaQueTomouADiferencaAMantem)
{
    const int origem = liquidadaCom(maria, QStringLiteral("80,00"));
    const int proxima = emitir(maria);
    const QStringList vinte{QStringLiteral("20.00/%1").arg(origem)};
    carregarTodas();
    marcar({proxima});
    AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                       d->SpeedButton5->click();
                       d->EdValor->setText(QStringLiteral("120,00"));
                       d->BTContinuar->click();
                       if (d->isVisible())
                           d->reject();
                   }));
    acionar(QStringLiteral("Liquidar1Click"));
    ScriptedDialogs::current().reset();
    ASSERT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(proxima)),
              QStringLiteral("1"));
    naLista({proxima}, QStringLiteral("Desfazer1Click"));
    EXPECT_EQ(gravada(proxima), QStringLiteral("120.00 120.00 120.00"));
    EXPECT_EQ(tomadas(proxima), vinte);
    naLista({proxima}, QStringLiteral("Cancelar1Click"));
    EXPECT_EQ(aguardando(maria), vinte);
}

} // namespace
