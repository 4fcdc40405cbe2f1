// A settlement's difference stays its customer's and says where it comes from: the
// charge that took it, moved to another customer in the editor, leaves it to wait for
// the first customer's next charge and takes the new customer's; the slip, the editor
// and the charge's composition name the charge and the day of the payment that left
// it and its kind; another charge whose amount a difference changed is named to the
// clerk. Everything from the main window's menu over Itaú's CNAB 400.

#include "support/DiferencaNaProximaCobranca.h"

#include "CobrancaClass.h"
#include "PrincipalUteis.h"

namespace {

class DiferencaDoCliente : public DiferencaNaProximaCobranca
{
protected:
    // The editor's rows: "description:amount taken:whole difference:what stays".
    static QStringList linhasDoEditor(const TFormNovoBoleto &d)
    {
        QStringList linhas;
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = d.ListView1->topLevelItem(i);
            linhas << QStringList{item->text(1), item->text(2), item->text(5), item->text(6)}.join(QLatin1Char(':'));
        }
        return linhas;
    }

    // The charge opened with "Editar cobrança selecionada", its customer changed and
    // saved: what the editor showed once the customer changed ("total|rows") in
    // *mostrado; the refusal (empty when saved).
    QString trocarCliente(int id, int outro, QString *mostrado, QStringList *ditos = nullptr)
    {
        carregarTodas();
        for (int l = 0; l < janela->dadosCobrancas().size(); ++l)
            if (janela->dadosCobrancas().at(l).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(l, 0));
        marcar({id});
        ScriptedDialogs::current().reset();
        QString recusa;
        AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *d) {
                           d->EdSacado->setText(QString::number(outro));
                           emit d->EdSacado->returnPressed();
                           *mostrado = d->EdValor->text() + QLatin1Char('|')
                                       + linhasDoEditor(*d).join(QLatin1Char(','));
                           d->BTSalvar->click();
                           if (d->isVisible()) {
                               recusa = ScriptedDialogs::current().lastText();
                               d->reject();
                           }
                       }));
        acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
        EXPECT_TRUE(aberto.visto);
        if (ditos)
            *ditos = ScriptedDialogs::current().texts();
        ScriptedDialogs::current().reset();
        return recusa;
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

// What the next slip says of each kind of difference, with the charge and the day of
// the payment that left it; the editor says the same. A line stored by an earlier
// version, without the words, reads the same, derived from the settled charge.
TEST_F(DiferencaDoCliente, OBoletoDizDeOndeVemADiferenca)
{
    // a fine of 2% and no interest: paid late 1,00 short is the fine the bank did not collect
    exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP = 0, VL_TXMULTA_EMP = 2"));
    const auto pagaComAtraso = [&](qint64 pago) {
        const int id = emitir(maria);
        marcarParaRemessa({id});
        EXPECT_EQ(remessa().size(), 1);
        doBanco(id, "06", 10000, pago, "200424", "220424");
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("1"));
        return id;
    };
    const struct
    {
        const char *caso;
        std::function<int()> liquidar;
        QString texto; // %1 the settled charge, %2 the day it was paid
    } casos[] = {
        {"pagamento a menor", [&] { return liquidadaCom(maria, QStringLiteral("80,00")); },
         QStringLiteral("Pagamento a menor da cobrança #%1 em %2")},
        {"crédito", [&] { return liquidadaCom(maria, QStringLiteral("130,00")); },
         QStringLiteral("Crédito do pagamento a maior da cobrança #%1 em %2")},
        {"multa não cobrada pelo banco", [&] { return pagaComAtraso(10100); },
         QStringLiteral("Multa não cobrada pelo banco na cobrança #%1 em %2")},
        {"pagamento a menor no banco", [&] { return pagaComAtraso(9000); },
         QStringLiteral("Pagamento a menor da cobrança #%1 em %2")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL"));
        const int origem = c.liquidar();
        const QString texto = c.texto.arg(origem).arg(liquidadaEm(origem));
        EXPECT_EQ(coluna(QStringLiteral("SELECT ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO WHERE "
                                        "ID_PGMTINDEVIDO_COMP = %1 AND ID_BOLETO_COMP IS NULL")
                             .arg(origem)),
                  QStringList{texto});
        EXPECT_EQ(mostrar(maria).complementos.value(0), texto);

        // as an earlier version stored it
        exec(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_COMPLEMENTO_COMP = NULL WHERE ID_PGMTINDEVIDO_COMP = %1")
                 .arg(origem));
        EXPECT_EQ(mostrar(maria).complementos.value(0), texto);
        // the customer's statement in the letters
        TCobranca cobrancas;
        const QString extrato = KxUteis::UnescapeTokens(
            Principal::valorDaLista(QStringLiteral("extrato"), cobrancas.extratoInadimplencia(maria)));
        EXPECT_TRUE(extrato.contains(QStringLiteral("Diferenças de pagamento para a próxima cobrança\r\n") + texto))
            << extrato.toStdString();
        const int proxima = emitir(maria);
        const QString boleto = this->boleto(proxima);
        EXPECT_TRUE(boleto.contains(texto)) << boleto.toStdString();
    }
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
