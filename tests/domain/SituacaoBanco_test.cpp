// What the bank holds for a charge: the table of transitions, as one table of
// cases, checked both as the program reads it and as the statements built from
// it move a stored charge.

#include "KxBDados.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using SituacaoBanco::Comando;
using SituacaoBanco::Estado;
using SituacaoBanco::Evento;

// Column order of the table below.
const QList<Estado> Estados = {Estado::NuncaEnviada,     Estado::EntradaNaFila,      Estado::EntradaEnviada,
                               Estado::Registrada,       Estado::BaixaNaFila,        Estado::BaixaNaFilaSemResposta,
                               Estado::BaixaEnviada,     Estado::BaixaEnviadaSemResposta,
                               Estado::BaixadaPeloBanco, Estado::LiquidadaPeloBanco, Estado::Rejeitada,
                               Estado::VencimentoNaFila, Estado::VencimentoEnviado,
                               Estado::VencimentoNaFilaSemResposta, Estado::VencimentoEnviadoSemResposta};

// never sent, entry queued, entry sent, registered, write-off queued (the bank
// holds the slip), write-off queued (entry not answered), write-off sent, write-off
// sent (entry not answered), written off by the bank, settled by the bank, rejected, new due date queued, new due
// date sent, and those two before the bank answered the entry; "-" leaves the charge alone (the event is refused).
Estado sigla(const char *s)
{
    static const QHash<QString, Estado> siglas = {
        {"N", Estado::NuncaEnviada}, {"EF", Estado::EntradaNaFila},     {"EE", Estado::EntradaEnviada},
        {"R", Estado::Registrada},   {"BF", Estado::BaixaNaFila},        {"BS", Estado::BaixaNaFilaSemResposta},
        {"BE", Estado::BaixaEnviada}, {"BT", Estado::BaixaEnviadaSemResposta},
        {"BB", Estado::BaixadaPeloBanco}, {"LB", Estado::LiquidadaPeloBanco},
        {"X", Estado::Rejeitada},    {"VF", Estado::VencimentoNaFila}, {"VE", Estado::VencimentoEnviado},
        {"VS", Estado::VencimentoNaFilaSemResposta}, {"VT", Estado::VencimentoEnviadoSemResposta}};
    return siglas.value(QLatin1String(s));
}

struct Linha
{
    Evento evento;
    bool aberta; // the charge's status when the event reaches its remittance columns
    std::array<const char *, 15> para;
};

// clang-format off
const QList<Linha> Tabela = {
    //                                     N     EF    EE    R     BF    BS    BE    BT    BB    LB    X     VF    VE    VS    VT
    {Evento::Marcar,               true,  {"EF", "EF", "-",  "-",  "-",  "-",  "-",  "-",  "EF", "-",  "EF", "-",  "-",  "-",  "-"}},
    {Evento::Desmarcar,            true,  {"-",  "N",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-", "-",  "-",  "-",  "-"}},
    {Evento::RemessaGerada,        true,  {"-",  "EE", "-",  "-",  "BE", "BT", "-",  "-",  "-",  "-",  "-", "VE", "-",  "-",  "-"}},
    {Evento::EntradaConfirmada,    true,  {"R",  "R",  "R",  "R",  "-",  "BF", "-",  "BE", "-",  "-",  "R", "-",  "-",  "VF", "VE"}},
    {Evento::EntradaConfirmada,    false, {"BF", "BF", "BF", "BF", "-",  "BF", "-",  "BE", "-",  "-",  "BF", "-",  "-",  "BF", "VE"}},
    {Evento::EntradaRejeitada,     true,  {"X",  "-",  "X",  "-",  "-",  "X",  "-",  "X",  "-",  "-",  "X", "-",  "-",  "X",  "X"}},
    {Evento::BaixaConfirmada,      false, {"-",  "-",  "BB", "BB", "BB", "BB", "BB", "BB", "BB", "-",  "-", "BB", "BB", "BB", "BB"}},
    {Evento::BaixaPeloBanco,       true,  {"-",  "-",  "BB", "BB", "BB", "BB", "BB", "BB", "BB", "-",  "-", "BB", "BB", "BB", "BB"}},
    {Evento::BaixaRecusada,        false, {"-",  "-",  "-",  "-",  "-",  "-",  "BF", "BS", "-",  "-",  "-", "-",  "-",  "-",  "-"}},
    {Evento::BaixaRecusada,        true,  {"-",  "-",  "-",  "-",  "-",  "-",  "R",  "EE", "-",  "-",  "-", "-",  "-",  "-",  "-"}},
    {Evento::Pagamento,            true,  {"LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB"}},
    {Evento::Pagamento,            false, {"LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB", "LB"}},
    {Evento::EstornoNoBanco,       true,  {"-",  "R",  "R",  "R",  "BF", "BF", "R",  "R",  "R",  "R",  "-", "VF", "VE", "VF", "VE"}},
    {Evento::Cancelar,             false, {"N",  "N",  "BS", "BF", "BF", "BS", "BF", "BS", "BB", "LB", "X", "BF", "BF", "BS", "BS"}},
    {Evento::Acordo,               false, {"N",  "N",  "BS", "BF", "BF", "BS", "BF", "BS", "BB", "LB", "X", "BF", "BF", "BS", "BS"}},
    {Evento::LiquidacaoManual,     true,  {"N",  "N",  "BS", "BF", "BF", "BS", "BF", "BS", "BB", "LB", "X", "BF", "BF", "BS", "BS"}},
    {Evento::DesfazerCancelamento, true,  {"N",  "EF", "EE", "R",  "R",  "EE", "BE", "BT", "N",  "N",  "X", "VF", "VE", "VS", "VT"}},
    {Evento::DesfazerAcordo,       true,  {"N",  "EF", "EE", "R",  "R",  "EE", "BE", "BT", "N",  "N",  "X", "VF", "VE", "VS", "VT"}},
    {Evento::Estorno,              true,  {"N",  "EF", "EE", "R",  "R",  "EE", "BE", "BT", "N",  "N",  "X", "VF", "VE", "VS", "VT"}},
    {Evento::Excluir,              true,  {"N",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "BB", "-",  "X", "-",  "-",  "-",  "-"}},
    {Evento::RemessaDevolvida,     true,  {"-",  "-",  "EF", "-",  "-",  "EF", "R",  "EE", "-",  "-",  "-", "-",  "VF", "EF", "VS"}},
    {Evento::RemessaDevolvida,     false, {"-",  "-",  "N",  "-",  "-",  "N",  "BF", "BS", "-",  "-",  "-", "-",  "BF", "N",  "BS"}},
    {Evento::AlterarVencimento,    true,  {"-",  "-",  "VS", "VF", "-",  "-",  "-",  "-",  "-",  "-",  "-", "VF", "-",  "VS", "-"}},
    {Evento::AlterarVencimento,    false, {"-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-", "-",  "-",  "-",  "-"}},
    {Evento::VencimentoConfirmado, true,  {"-",  "-",  "-",  "R",  "-",  "-",  "-",  "-",  "-",  "-",  "-", "-",  "R",  "-",  "R"}},
    {Evento::VencimentoRecusado,   true,  {"-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-",  "-", "-",  "R",  "-",  "EE"}},
};
// What the next remittance carries for a charge in each state.
const std::array<Comando, 15> Carrega = {Comando::Nenhum,     Comando::Entrada, Comando::Nenhum,     Comando::Nenhum,
                                         Comando::Baixa,      Comando::Baixa,   Comando::Nenhum,     Comando::Nenhum,
                                         Comando::Nenhum,     Comando::Nenhum,  Comando::Nenhum,     Comando::Vencimento,
                                         Comando::Nenhum,     Comando::Vencimento, Comando::Nenhum};
// clang-format on

QString caso(const Linha &l, int coluna)
{
    return SituacaoBanco::nome(l.evento) + (l.aberta ? QStringLiteral(" (aberta) em ") : QStringLiteral(" em "))
           + SituacaoBanco::nome(Estados.at(coluna));
}

TEST(SituacaoBanco, EveryStateAndEventHasItsNextStateAndWhatTheRemittanceCarries)
{
    for (const Linha &l : Tabela) {
        for (int c = 0; c < Estados.size(); ++c) {
            const bool recusa = QLatin1String(l.para[c]) == QLatin1String("-");
            const SituacaoBanco::Resultado r = SituacaoBanco::depois(Estados.at(c), l.evento, l.aberta);
            SCOPED_TRACE(caso(l, c).toStdString());
            EXPECT_EQ(r.aceito, !recusa);
            EXPECT_EQ(SituacaoBanco::nome(r.para), SituacaoBanco::nome(recusa ? Estados.at(c) : sigla(l.para[c])));
        }
    }
    for (int c = 0; c < Estados.size(); ++c) {
        EXPECT_EQ(SituacaoBanco::comando(Estados.at(c)), Carrega[c]) << SituacaoBanco::nome(Estados.at(c)).toStdString();
        // and each state reads back from what it stores
        EXPECT_EQ(SituacaoBanco::estado(SituacaoBanco::statusGravado(Estados.at(c))), Estados.at(c));
    }
}

// The statements built from the table move a stored charge as the table says,
// each deciding on the row as the database holds it.
class SituacaoBancoNaCobranca : public CobrancaFixture
{
};

TEST_F(SituacaoBancoNaCobranca, StatementsMoveTheStoredChargeAsTheTableSays)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("04/10/2024"),
                            QStringLiteral("10"));
    TKxBDados dados;
    for (const Linha &l : Tabela) {
        for (int c = 0; c < Estados.size(); ++c) {
            SCOPED_TRACE(caso(l, c).toStdString());
            const Estado de = Estados.at(c);
            const bool semNumero = de == Estado::NuncaEnviada || de == Estado::EntradaNaFila;
            dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=%1, FL_REMESSASTATUS_RECB=%2, "
                                     "NM_REMESSA_RECB=%3 WHERE ID_RECEBIMENTO_RECB=%4")
                          .arg(l.aberta ? 0 : 2)
                          .arg(SituacaoBanco::statusGravado(de))
                          .arg(semNumero ? 0 : 7)
                          .arg(id));
            const int linhas = dados.exe(SituacaoBanco::sqlAplicar(l.evento, id, {}, 9));
            const bool recusa = QLatin1String(l.para[c]) == QLatin1String("-");
            EXPECT_EQ(linhas, recusa ? 0 : 1);
            const QStringList gravado =
                valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB FROM RECEBIMENTO "
                                     "WHERE ID_RECEBIMENTO_RECB=%1")
                          .arg(id))
                    .split(QLatin1Char('/'));
            ASSERT_EQ(gravado.size(), 2);
            const Estado para = recusa ? de : sigla(l.para[c]);
            EXPECT_EQ(SituacaoBanco::nome(SituacaoBanco::estado(gravado[0].toInt())),
                      SituacaoBanco::nome(para));
            // the number of the remittance that carried it, until a new entry
            const qint64 numero = gravado[1].toLongLong();
            if (para == Estado::NuncaEnviada || para == Estado::EntradaNaFila)
                EXPECT_EQ(numero, 0);
            else if (!recusa && l.evento == Evento::RemessaGerada)
                EXPECT_EQ(numero, 9);
            else if (!semNumero)
                EXPECT_EQ(numero, 7);
        }
    }
}

// The charge's own status after each event: the clerk's acts change it first, and
// the remittance columns follow on the row they leave; the bank's answers find it
// as it is. Only open (0) or closed (2) matters to the table.
int statusDepois(Evento evento, int status)
{
    switch (evento) {
    case Evento::Cancelar:
    case Evento::Acordo:
    case Evento::LiquidacaoManual: return 2;
    case Evento::DesfazerCancelamento:
    case Evento::DesfazerAcordo:
    case Evento::Estorno: return 0;
    default: return status;
    }
}

// A model check on the real database: from every state, with and without a
// remittance number, on an open and on a closed charge, every sequence of events
// (the bank's answers late, twice, or after the remittance was taken back) until
// no new stored row comes up. Each step runs the table's statement on the stored
// row, reads the row back and finds the state the table gives, the number it must
// carry, and what the next remittance carries for it, read by the statements'
// own conditions. A stored row already checked is not explored again: what follows
// depends on the stored row alone.
TEST_F(SituacaoBancoNaCobranca, EverySequenceOfEventsStoredAndReadBackGivesTheTablesState)
{
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("04/10/2024"),
                            QStringLiteral("10"));
    TKxBDados dados;
    struct Linha
    {
        Estado estado;
        qint64 numero;
        int status;
        bool operator<(const Linha &o) const
        {
            return std::tie(estado, numero, status) < std::tie(o.estado, o.numero, o.status);
        }
    };
    std::set<Linha> vistas;
    QList<QPair<Linha, QStringList>> fila;
    for (Estado e : SituacaoBanco::estados())
        for (qint64 numero : {0, 7})
            for (int status : {0, 2})
                fila.append({{e, numero, status}, {SituacaoBanco::nome(e)}});
    const QList<Evento> eventos = {
        Evento::Marcar,         Evento::Desmarcar,      Evento::RemessaGerada,       Evento::EntradaConfirmada,
        Evento::EntradaRejeitada, Evento::BaixaConfirmada, Evento::BaixaRecusada,    Evento::BaixaPeloBanco,
        Evento::Pagamento,      Evento::EstornoNoBanco, Evento::Cancelar,            Evento::DesfazerCancelamento,
        Evento::Acordo,         Evento::DesfazerAcordo, Evento::LiquidacaoManual,    Evento::Estorno,
        Evento::Excluir,        Evento::RemessaDevolvida, Evento::AlterarVencimento, Evento::VencimentoConfirmado,
        Evento::VencimentoRecusado};
    // the row as stored, and whether the statements' own conditions take it as an
    // entry waiting, a write-off waiting, and each state
    QString leitura = QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB");
    const auto caso = [](const QList<Estado> &estados) {
        return QStringLiteral(" || '/' || CASE WHEN %1 THEN 1 ELSE 0 END").arg(SituacaoBanco::condicao(estados));
    };
    leitura += caso(SituacaoBanco::comComando(Comando::Entrada)) + caso(SituacaoBanco::comComando(Comando::Baixa))
               + caso(SituacaoBanco::comComando(Comando::Vencimento));
    for (Estado e : SituacaoBanco::estados())
        leitura += caso({e});
    leitura += QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id);
    int passos = 0;
    int maisLonga = 0;
    while (!fila.isEmpty()) {
        const auto [de, caminho] = fila.takeFirst();
        if (!vistas.insert(de).second)
            continue;
        maisLonga = std::max(maisLonga, int(caminho.size()));
        for (Evento ev : eventos) {
            const int status = statusDepois(ev, de.status);
            const bool aberta = status == 0 || status == 3;
            const QString trilha = caminho.join(QStringLiteral(" > ")) + QStringLiteral(" > ")
                                   + SituacaoBanco::nome(ev) + (aberta ? QStringLiteral(" (aberta)") : QString());
            SCOPED_TRACE(trilha.toStdString());
            dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=%1, FL_REMESSASTATUS_RECB=%2, "
                                     "NM_REMESSA_RECB=%3 WHERE ID_RECEBIMENTO_RECB=%4")
                          .arg(status)
                          .arg(SituacaoBanco::statusGravado(de.estado))
                          .arg(de.numero)
                          .arg(id));
            const SituacaoBanco::Resultado r = SituacaoBanco::depois(de.estado, ev, aberta);
            EXPECT_EQ(dados.exe(SituacaoBanco::sqlAplicar(ev, id, {}, 9)), r.aceito ? 1 : 0);
            ++passos;
            const QStringList gravado = valor(leitura).split(QLatin1Char('/'));
            ASSERT_EQ(gravado.size(), 5 + SituacaoBanco::estados().size());
            const Estado lido = SituacaoBanco::estado(gravado[0].toInt());
            EXPECT_EQ(SituacaoBanco::nome(lido), SituacaoBanco::nome(r.para));
            // the number: none without an entry sent, the new remittance's, or kept
            const qint64 numero = !r.aceito                                            ? de.numero
                                  : r.para == Estado::NuncaEnviada || r.para == Estado::EntradaNaFila ? 0
                                  : ev == Evento::RemessaGerada                        ? 9
                                                                                       : de.numero;
            EXPECT_EQ(gravado[1].toLongLong(), numero);
            // what the next remittance carries, as its statements read the row
            EXPECT_EQ(gravado[2] == QLatin1String("1"), SituacaoBanco::comando(r.para) == Comando::Entrada);
            EXPECT_EQ(gravado[3] == QLatin1String("1"), SituacaoBanco::comando(r.para) == Comando::Baixa);
            EXPECT_EQ(gravado[4] == QLatin1String("1"), SituacaoBanco::comando(r.para) == Comando::Vencimento);
            for (int i = 0; i < SituacaoBanco::estados().size(); ++i)
                EXPECT_EQ(gravado[5 + i] == QLatin1String("1"), SituacaoBanco::estados().at(i) == r.para)
                    << SituacaoBanco::nome(SituacaoBanco::estados().at(i)).toStdString();
            if (::testing::Test::HasFailure())
                return;
            fila.append({{lido, gravado[1].toLongLong(), status}, caminho + QStringList{SituacaoBanco::nome(ev)}});
        }
    }
    // every state met on an open and on a closed charge, sequences beyond one event
    EXPECT_GE(int(vistas.size()), 2 * SituacaoBanco::estados().size());
    EXPECT_GE(maisLonga, 3);
    EXPECT_GT(passos, 0);
}

// The bank's payment a charge keeps reads the same from the stored row and in SQL:
// its kind, whether it was paid after the charge was closed here, and whether the
// bank reported the charge paid (never deleted). Rows kept before the kind was
// stored (the amount alone, or the mark alone) read as paid twice.
TEST_F(SituacaoBancoNaCobranca, TheKeptPaymentReadsTheSameFromTheRowAndInSql)
{
    using SituacaoBanco::PagamentoGuardado;
    const QString marca = SituacaoBanco::marcaPagoDepoisDeEncerrada();
    const struct
    {
        int tipo; // -1: NULL
        bool comValor;
        QString mensagem;
        PagamentoGuardado esperado;
    } casos[] = {
        {-1, false, QString(), PagamentoGuardado::Nenhum},
        {-1, false, QStringLiteral("Entrada confirmada"), PagamentoGuardado::Nenhum},
        {-1, false, marca, PagamentoGuardado::EmDuplicidade},
        {-1, true, QString(), PagamentoGuardado::EmDuplicidade},
        {1, true, QStringLiteral("Entrada confirmada"), PagamentoGuardado::EmDuplicidade},
        {2, true, marca, PagamentoGuardado::EstornadoPeloBanco},
        {3, true, QString(), PagamentoGuardado::EstornadoAqui},
        {4, true, QString(), PagamentoGuardado::AConferir},
        {0, false, marca, PagamentoGuardado::Nenhum},
    };
    const int id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 1, QStringLiteral("04/10/2024"),
                            QStringLiteral("10"));
    TKxBDados dados;
    for (const auto &c : casos) {
        for (int situacao : {8, 6}) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.tipo).arg(c.comValor).arg(c.mensagem).arg(situacao).toStdString());
            dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_PAGOBANCO_RECB=%1, VL_PAGOBANCO_RECB=%2, "
                                     "TX_REMESSAMSG_RECB=%3, FL_REMESSASTATUS_RECB=%4 WHERE ID_RECEBIMENTO_RECB=%5")
                          .arg(c.tipo < 0 ? QStringLiteral("NULL") : QString::number(c.tipo))
                          .arg(c.comValor ? QStringLiteral("150") : QStringLiteral("NULL"))
                          .arg(c.mensagem.isNull() ? QStringLiteral("NULL") : SqlTexto::literal(c.mensagem))
                          .arg(situacao)
                          .arg(id));
            const PagamentoGuardado lido = SituacaoBanco::pagamentoGuardado(c.tipo, c.comValor, c.mensagem);
            EXPECT_EQ(lido, c.esperado);
            const auto consulta = [&](const QString &expressao) {
                return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                                 .arg(expressao)
                                 .arg(id));
            };
            const auto condicao = [&](const QString &c) {
                return consulta(QStringLiteral("CASE WHEN ") + c + QStringLiteral(" THEN 1 ELSE 0 END")) == "1";
            };
            EXPECT_EQ(consulta(SituacaoBanco::expressaoPagamentoGuardado()), QString::number(int(c.esperado)));
            EXPECT_EQ(condicao(SituacaoBanco::condicaoPagoDepoisDeEncerrada()),
                      SituacaoBanco::pagoDepoisDeEncerrada(lido));
            const bool pago = SituacaoBanco::pagoNoBanco(SituacaoBanco::estado(situacao), lido);
            EXPECT_EQ(condicao(SituacaoBanco::condicaoPagoNoBanco()), pago);
            EXPECT_EQ(pago, situacao == 8 || c.esperado == PagamentoGuardado::EmDuplicidade
                                || c.esperado == PagamentoGuardado::AConferir
                                || c.esperado == PagamentoGuardado::EstornadoAqui);
        }
    }
}

} // namespace
