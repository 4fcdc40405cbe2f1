#include "ConexaoDados.h"
#include "KxUteisConversoes.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A customer, two bank accounts and one open charge of 100,00 with one ordinary
// composition line.
class LiquidacaoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(11, true);
        idSacado = sacado(QStringLiteral("Fulano"));
        const int primeira = CobrancaFixture::conta();
        const int segunda = CobrancaFixture::conta({QStringLiteral("ST_BANCO_CB='341'"),
                                                     QStringLiteral("ST_CONTA_CB='777-7'")});
        conta = QString::number(primeira);
        outraConta = QString::number(segunda);
        id = novaCobranca();
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP) VALUES (%1, %2, 999999998, 100, %3, 0)")
                       .arg(id).arg(idSacado).arg(conta));
    }

    QString novaCobranca()
    {
        return QString::number(cobranca(idSacado, conta.toInt(), 0, QStringLiteral("03/10/2024"),
                                        QStringLiteral("100"),
                                        {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
                                         QStringLiteral("FL_REMESSASTATUS_RECB=2"),
                                         QStringLiteral("ST_NOSSONUMERO_RECB='1234567-8'")}));
    }

    QString daCobranca(const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %2")
                         .arg(QLatin1String(coluna), id));
    }

    // "product:value:charge:undue" of every special line, in the order written.
    QStringList especiais()
    {
        return coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ':' || CAST(ST_VALOR_COMP AS NUMERIC(18,2)) || ':' || "
                                     "COALESCE(ID_BOLETO_COMP, '') || ':' || COALESCE(ID_PGMTINDEVIDO_COMP, '') "
                                     "FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP = 1 ORDER BY ID_COMPOSICAO_COMP"));
    }

    TKxParams liquidacao(TCobranca &c, const QString &credito = QStringLiteral("20/03/2024"),
                         const QString &pagamento = QStringLiteral("20/03/2024"))
    {
        TKxParams p = c.liquidarCobrancaGp(&usuario);
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), id);
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("100,50"));
        p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), credito);
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), pagamento);
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), conta);
        return p;
    }


    int idSacado = 0;
    QString conta, outraConta, id;
};

TEST_F(LiquidacaoTest, SettlementWritesTheSpecialLinesAndReversalRemovesExactlyThem)
{
    TCobranca c;
    TKxParams p = liquidacao(c, QStringLiteral("21/03/2024"));
    p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
    p.SetParam(QStringLiteral("VALOR_MULTA"), QStringLiteral("1,00"));
    p.SetParam(QStringLiteral("VALOR_DESCONTO"), QStringLiteral("5,00"));
    p.SetParam(QStringLiteral("VALOR_PAGAMENTO_MAIOR"), QStringLiteral("0"));
    p.SetParam(QStringLiteral("VALOR_PAGAMENTO_MENOR"), QStringLiteral("-3,50"));
    p.SetParam(QStringLiteral("VALOR_CONSUMO_MENOR"), QStringLiteral("1,50"));
    p.SetParam(QStringLiteral("VALOR_TAXA"), QStringLiteral("0,80"));
    EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");

    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("1"));
    EXPECT_EQ(daCobranca("VL_TOTAL_RECB"), QStringLiteral("100,5"));
    EXPECT_EQ(daCobranca("DT_RECEBIMENTO_RECB"), QStringLiteral("21/03/2024"));
    EXPECT_EQ(daCobranca("DT_LIQUIDACAO_RECB"), QStringLiteral("20/03/2024"));
    // settled without a write-off: the bank's own settlement of the slip it had
    EXPECT_EQ(daCobranca("FL_REMESSASTATUS_RECB"), QStringLiteral("8"));
    EXPECT_EQ(especiais(), (QStringList{
                               "999999997:2.00:" + id + ":",
                               "999999996:1.00:" + id + ":",
                               "999999993:-5.00:" + id + ":",
                               "999999988:-3.50:" + id + ":",
                               "999999990:1.50::" + id,
                           }));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA")),
              QStringLiteral("Liquidação de cobrança: #") + id + QStringLiteral(" no valor de 100,50 na conta ") + conta);

    // Another charge's special line and the ordinary line stay.
    const QString outra = novaCobranca();
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_COMPOSICAO_COMP, ID_BOLETO_COMP, ID_PRODUTO_PRD, "
                           "ST_VALOR_COMP, FL_ESPECIAL_COMP) VALUES (0, %1, 999999997, 9, 1)").arg(outra));
    EXPECT_TRUE(c.estornarCobranca(id.toInt(), 0, KxUteis::ToCurrency(QStringLiteral("100"))));
    EXPECT_EQ(especiais(), QStringList{"999999997:9.00:" + outra + ":"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = ") + id),
              QStringLiteral("1"));
    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca("VL_TOTAL_RECB"), QStringLiteral("100"));
    EXPECT_EQ(daCobranca("DT_RECEBIMENTO_RECB"), QString());
    EXPECT_EQ(daCobranca("DT_LIQUIDACAO_RECB"), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD = 'Cobrança estornada por "
                                   "arquivo retorno: #%1 no valor de 100,00'").arg(id)),
              QStringLiteral("1"));
}

// The observation is the charge's own: a settlement that brings none (the bank's
// return, the API) keeps it, and one that brings the clerk's text writes it only
// over the observation the clerk saw.
TEST_F(LiquidacaoTest, TheObservationIsReplacedOnlyOverTheOneRead)
{
    const struct {
        const char *nome;
        const char *alterado; // COMPLEMENTO_ALTERADO; nullptr not given
        const char *lido;     // ST_COMPLEMENTO_LIDO
        const char *status;
        const char *observacao;
    } casos[] = {
        {"none brought", nullptr, nullptr, "1", "NOTA DE B"},
        {"a text without the flag", "0", "NOTA DE B", "1", "NOTA DE B"},
        {"typed over the one read", "1", "NOTA DE B", "1", "PAGO NO CAIXA"},
        {"typed over one changed since", "1", "NOTA DE A", "0", "NOTA DE B"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        id = novaCobranca();
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_COMPLEMENTO_RECB='NOTA DE B' WHERE ID_RECEBIMENTO_RECB=")
                   + id);
        TCobranca c;
        TKxParams p = liquidacao(c);
        p.SetParam(QStringLiteral("ST_COMPLEMENTO_RECB"), QStringLiteral("PAGO NO CAIXA"));
        if (caso.alterado) {
            p.SetParam(QStringLiteral("COMPLEMENTO_ALTERADO"), QLatin1String(caso.alterado));
            p.SetParam(QStringLiteral("ST_COMPLEMENTO_LIDO"), QLatin1String(caso.lido));
        }
        const std::string resposta = lista(c.liquidarCobranca(p));
        EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QLatin1String(caso.status)) << resposta;
        EXPECT_EQ(daCobranca("ST_COMPLEMENTO_RECB"), QLatin1String(caso.observacao));
        if (QLatin1String(caso.status) == QLatin1String("0"))
            EXPECT_EQ(resposta, (QStringLiteral("id_erro=%1|msg_erro=").arg(TCobranca::ErroValorAlterado)
                                 + TCobranca::encargosAlterados(id.toLongLong()))
                                    .toStdString());
    }
}

TEST_F(LiquidacaoTest, RefusalsWriteNothing)
{
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                           "VALUES (1, 'fecharmes.anterior.a', '29/02/2024')"));
    struct Caso
    {
        const char *credito;
        const char *pagamento;
        bool direito;
        const char *esperado;
    };
    const Caso casos[] = {
        {"20/03/2024", "20/03/2024", false, "id_erro=1|msg_erro=Acesso Negado."},
        {"29/02/2024", "28/02/2024", true,
         "id_erro=2|msg_erro= Mês fechado: 29/02/2024 é menor \r\nque a data de fechamento 29/02/2024"},
        {"19/03/2024", "20/03/2024", true,
         "id_erro=5|msg_erro=A data de crédito não pode ser menor que a data de liquidação."},
    };
    for (const Caso &caso : casos) {
        usuario.setRight(11, caso.direito);
        TCobranca c;
        TKxParams p = liquidacao(c, QLatin1String(caso.credito), QLatin1String(caso.pagamento));
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
        EXPECT_EQ(lista(c.liquidarCobranca(p)), caso.esperado) << caso.credito;
    }
    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_TRUE(especiais().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA")), QStringLiteral("0"));

    // Equal dates are accepted; without amounts no special line is written.
    TCobranca c;
    EXPECT_EQ(lista(c.liquidarCobranca(liquidacao(c))), "id_retorno=-1|alerta=");
    EXPECT_TRUE(especiais().isEmpty());
}

TEST_F(LiquidacaoTest, SettlementWhoseLastStatementFailsLeavesTheChargeAsItWas)
{
    // The last special line of the table is refused by the database.
    banco.exec(QStringLiteral("ALTER TABLE COMPO_RECEBIMENTO ADD CONSTRAINT SEM_CONSUMO CHECK (ID_PRODUTO_PRD <> 999999990)"));
    TCobranca c;
    TKxParams p = liquidacao(c);
    p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
    p.SetParam(QStringLiteral("VALOR_CONSUMO_MENOR"), QStringLiteral("1,00"));
    p.SetParam(QStringLiteral("CONTA_DIFERENTE"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), outraConta);
    p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("341"));
    EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_erro=2|msg_erro=Erro a liquidar boleto");

    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca("VL_TOTAL_RECB"), QStringLiteral("100"));
    EXPECT_EQ(daCobranca("DT_RECEBIMENTO_RECB"), QString());
    EXPECT_EQ(daCobranca("ID_CONTA_CB"), conta);
    EXPECT_EQ(daCobranca("FL_REMESSASTATUS_RECB"), QStringLiteral("2"));
    EXPECT_TRUE(especiais().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CONTA_CB FROM COMPO_RECEBIMENTO")), conta);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA")), QStringLiteral("0"));

    // The connection is back to committing statement by statement.
    banco.exec(QStringLiteral("ALTER TABLE COMPO_RECEBIMENTO DROP CONSTRAINT SEM_CONSUMO"));
    EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");
    EXPECT_EQ(especiais().size(), 2);
}

// The amount goes into the charge exact to its fourth decimal, whether the settlement
// has its own transaction or runs inside a caller's (the manual settlement's).
TEST_F(LiquidacaoTest, SettlementKeepsALargeAmountExact)
{
    for (const bool externa : {false, true}) {
        SCOPED_TRACE(externa);
        TCobranca c;
        TKxParams p = liquidacao(c);
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("12345678901234,5678"));
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("0,0001"));
        {
            std::optional<TransacaoDados> transacao;
            if (externa)
                transacao.emplace();
            EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");
            if (transacao)
                transacao->commit();
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_TOTAL_RECB AS VARCHAR(30)) FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB = ") + id),
                  QStringLiteral("12345678901234.5678"));
        EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ST_VALOR_COMP AS VARCHAR(30)) FROM COMPO_RECEBIMENTO "
                                       "WHERE FL_ESPECIAL_COMP = 1")),
                  QStringLiteral("0.0001"));
        EXPECT_TRUE(c.estornarCobranca(id.toInt(), 0, KxUteis::ToCurrency(QStringLiteral("100"))));
    }
}

TEST_F(LiquidacaoTest, RemittanceConfirmationMovesTheChargeToTheNewAccount)
{
    TCobranca c;
    TKxParams p = liquidacao(c);
    p.SetParam(QStringLiteral("CONFIRMACAO_REMESSA"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("3"));
    p.SetParam(QStringLiteral("TX_REMESSAMSG_RECB"), QStringLiteral("Entrada confirmada"));
    p.SetParam(QStringLiteral("ST_DOCUMENTOEX_RECB"), QStringLiteral("D'77"));
    p.SetParam(QStringLiteral("CONTA_DIFERENTE"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), outraConta);
    p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("341"));
    p.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), QStringLiteral("4321-0"));
    p.SetParam(QStringLiteral("ST_CONTA_CB"), QStringLiteral("777-7"));
    EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");

    EXPECT_EQ(daCobranca("FL_REMESSASTATUS_RECB"), QStringLiteral("3"));
    EXPECT_EQ(daCobranca("TX_REMESSAMSG_RECB"), QStringLiteral("Entrada confirmada"));
    EXPECT_EQ(daCobranca("ST_DOCUMENTOEX_RECB"), QStringLiteral("D'77"));
    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("0"));
    EXPECT_EQ(daCobranca("VL_TOTAL_RECB"), QStringLiteral("100"));
    EXPECT_EQ(daCobranca("DT_LIQUIDACAO_RECB"), QString());
    EXPECT_EQ(daCobranca("ID_CONTA_CB") + daCobranca("ST_BANCO_CB"), outraConta + QStringLiteral("341"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CONTA_CB || ST_BANCO_CB || ST_CONTA_CB FROM COMPO_RECEBIMENTO")),
              outraConta + QStringLiteral("341777-7"));
}

// A settlement books the money on the stored charge's account unless it is asked to
// book it on a given one, and then moves only a charge (and its lines) not already
// there. The audit line names the account the money is booked on, whatever account
// the caller's copy named.
TEST_F(LiquidacaoTest, TheAuditNamesTheAccountTheMoneyIsBookedOn)
{
    const struct {
        const char *dada; // "conta", "outra" or "" (none given)
        bool mover;       // CONTA_DIFERENTE
        const char *gravada;
        const char *bancoGravado; // the charge's copy of the bank code afterwards
    } casos[] = {
        {"", false, "conta", "001"},       // a bank's return file
        {"outra", false, "conta", "001"},  // a stale copy naming another account
        {"outra", true, "outra", "001"},   // moved to the account given; the slip's bank stays
        {"conta", true, "conta", "001"},   // already there: its copies stay
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.dada) + (caso.mover ? " movida" : ""));
        id = novaCobranca();
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=0 WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP) VALUES (%1, %2, 999999998, 100, %3, 0)")
                       .arg(id).arg(idSacado).arg(conta));
        const auto qual = [&](const char *nome) {
            return QLatin1String(nome) == QLatin1String("conta")   ? conta
                   : QLatin1String(nome) == QLatin1String("outra") ? outraConta
                                                                   : QString();
        };
        TCobranca c;
        TKxParams p = liquidacao(c);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), qual(caso.dada));
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
        if (caso.mover) {
            p.SetParam(QStringLiteral("CONTA_DIFERENTE"), QStringLiteral("1"));
            p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("341"));
            p.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), QStringLiteral("4321-0"));
            p.SetParam(QStringLiteral("ST_CONTA_CB"), QStringLiteral("777-7"));
        }
        EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");
        const QString gravada = qual(caso.gravada);
        EXPECT_EQ(daCobranca("ID_CONTA_CB"), gravada);
        EXPECT_EQ(daCobranca("ST_BANCO_CB"), QLatin1String(caso.bancoGravado));
        // the charge's line and the interest's, where the money is
        EXPECT_EQ(coluna(QStringLiteral("SELECT ID_CONTA_CB FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1").arg(id)),
                  (QStringList{gravada, gravada}));
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING WITH "
                                       "'Liquidação de cobrança: #%1 '")
                            .arg(id)),
                  QStringLiteral("Liquidação de cobrança: #%1 no valor de 100,50 na conta %2").arg(id, gravada));
    }
}

// The plug-in API's confirmation writes the message it is given: a payment the
// bank reported after the charge was closed stays known, also on a row stored
// before the kind was (its mark the only sign).
TEST_F(LiquidacaoTest, ARemittanceConfirmationKeepsAPaymentAfterClosing)
{
    for (const QString &gravado : {QStringLiteral("FL_PAGOBANCO_RECB=1, VL_PAGOBANCO_RECB=150, "
                                                  "TX_REMESSAMSG_RECB='x'"),
                                   QStringLiteral("FL_PAGOBANCO_RECB=NULL, VL_PAGOBANCO_RECB=NULL, "
                                                  "TX_REMESSAMSG_RECB=")
                                       + SqlTexto::literal(SituacaoBanco::marcaPagoDepoisDeEncerrada())}) {
        SCOPED_TRACE(gravado.toStdString());
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, FL_REMESSASTATUS_RECB=8, %1 WHERE "
                                  "ID_RECEBIMENTO_RECB=%2")
                       .arg(gravado, id));
        TCobranca c;
        TKxParams p = liquidacao(c);
        p.SetParam(QStringLiteral("CONFIRMACAO_REMESSA"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("TX_REMESSAMSG_RECB"), QStringLiteral("Entrada confirmada"));
        EXPECT_EQ(lista(c.liquidarCobranca(p)), "id_retorno=-1|alerta=");
        EXPECT_EQ(daCobranca("TX_REMESSAMSG_RECB"), QStringLiteral("Entrada confirmada"));
        EXPECT_EQ(daCobranca("FL_PAGOBANCO_RECB"), QStringLiteral("1"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id
                        + QStringLiteral(" AND ") + SituacaoBanco::condicaoPagoDepoisDeEncerrada()),
                  QStringLiteral("1"));
    }
}

TEST_F(LiquidacaoTest, NossoNumeroSearchKeepsBlanksHyphensAndSlashes)
{
    EXPECT_EQ(TCobranca::filtrarNossoNumero(QStringLiteral("a1.2 3-4/5x")), QStringLiteral("12 3-4/5"));
    TCobranca c;
    ASSERT_TRUE(c.buscarPorNossoNumero(QStringLiteral("12345")));
    EXPECT_EQ(c.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")), id);
    EXPECT_EQ(c.AsString(QStringLiteral("ST_BANCO_CB")), QStringLiteral("001"));
    ASSERT_TRUE(c.buscarPorNossoNumero(QStringLiteral("1234567.8")));
    EXPECT_TRUE(c.Eof()); // the stored number has a hyphen where this has a dot
    ASSERT_TRUE(c.buscarPorNossoNumero(QStringLiteral("1234567-8")));
    EXPECT_FALSE(c.Eof());
}

} // namespace

namespace {

// Two users on one database: each with a connection of its own.
TEST_F(LiquidacaoTest, TwoUsersWhoBothSawTheChargeOpenSettleAndReverseItOnce)
{
    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(banco.path()));
    TCobranca primeiro;
    TCobranca segundo(&outra);
    for (TCobranca *c : {&primeiro, &segundo}) {
        ASSERT_TRUE(c->buscarPorNossoNumero(QStringLiteral("1234567-8")));
        EXPECT_EQ(c->AsInteger(QStringLiteral("FL_STATUS_RECB")), 0);
    }
    const auto comJuros = [&](TCobranca &c) {
        TKxParams p = liquidacao(c);
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("2,00"));
        return c.liquidarCobranca(p);
    };
    EXPECT_EQ(lista(comJuros(segundo)), "id_retorno=-1|alerta=");
    // The first user still thinks it open; the statement knows better.
    EXPECT_EQ(lista(comJuros(primeiro)), "id_erro=6|msg_erro=Cobrança já liquidada.");
    EXPECT_EQ(lista(comJuros(segundo)), "id_erro=6|msg_erro=Cobrança já liquidada.");
    EXPECT_EQ(especiais(), QStringList{"999999997:2.00:" + id + ":"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA")), QStringLiteral("1"));

    // Both read it settled; one reversal happens.
    const Currency cem = KxUteis::ToCurrency(QStringLiteral("100"));
    QString recusa;
    EXPECT_TRUE(segundo.estornarCobranca(id.toInt(), 0, cem, 1, &recusa));
    EXPECT_FALSE(primeiro.estornarCobranca(id.toInt(), 0, cem, 1, &recusa));
    EXPECT_EQ(recusa, QStringLiteral("Cobrança já estornada."));
    EXPECT_TRUE(especiais().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Cobrança estornada%'")),
              QStringLiteral("1"));

    // A charge cancelled meanwhile is neither settled nor reversed as if open.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 2 WHERE ID_RECEBIMENTO_RECB = ") + id);
    EXPECT_EQ(lista(comJuros(primeiro)), "id_erro=7|msg_erro=A cobrança não está em aberto.");
    EXPECT_FALSE(primeiro.estornarCobranca(id.toInt(), 0, cem, 0, &recusa));
    EXPECT_EQ(recusa, QStringLiteral("A cobrança foi alterada por outro usuário."));
    EXPECT_FALSE(primeiro.estornarCobranca(id.toInt(), 0, cem));
    EXPECT_EQ(daCobranca("FL_STATUS_RECB"), QStringLiteral("2"));
    EXPECT_TRUE(especiais().isEmpty());
}

} // namespace
