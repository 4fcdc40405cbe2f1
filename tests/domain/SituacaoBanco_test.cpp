// What the bank holds for a charge: the table of transitions, as one table of
// cases, checked both as the program reads it and as the statements built from
// it move a stored charge.

#include "KxBDados.h"
#include "SituacaoBanco.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

using SituacaoBanco::Comando;
using SituacaoBanco::Estado;
using SituacaoBanco::Evento;

// Column order of the table below.
const QList<Estado> Estados = {Estado::NuncaEnviada, Estado::EntradaNaFila,    Estado::EntradaEnviada,
                               Estado::Registrada,   Estado::BaixaNaFila,      Estado::BaixaEnviada,
                               Estado::BaixadaPeloBanco, Estado::LiquidadaPeloBanco, Estado::Rejeitada};

// never sent, entry queued, entry sent, registered, write-off queued, write-off
// sent, written off by the bank, settled by the bank, rejected; "-" leaves the
// charge alone (the event is refused).
Estado sigla(const char *s)
{
    static const QHash<QString, Estado> siglas = {
        {"N", Estado::NuncaEnviada}, {"EF", Estado::EntradaNaFila},     {"EE", Estado::EntradaEnviada},
        {"R", Estado::Registrada},   {"BF", Estado::BaixaNaFila},        {"BE", Estado::BaixaEnviada},
        {"BB", Estado::BaixadaPeloBanco}, {"LB", Estado::LiquidadaPeloBanco}, {"X", Estado::Rejeitada}};
    return siglas.value(QLatin1String(s));
}

struct Linha
{
    Evento evento;
    bool aberta; // the charge's status when the event reaches its remittance columns
    std::array<const char *, 9> para;
};

// clang-format off
const QList<Linha> Tabela = {
    //                                     N     EF    EE    R     BF    BE    BB    LB    X
    {Evento::Marcar,               true,  {"EF", "EF", "-",  "-",  "-",  "-",  "EF", "-",  "EF"}},
    {Evento::Desmarcar,            true,  {"-",  "N",  "-",  "-",  "-",  "-",  "-",  "-",  "-" }},
    {Evento::RemessaGerada,        true,  {"-",  "EE", "-",  "-",  "BE", "-",  "-",  "-",  "-" }},
    {Evento::EntradaConfirmada,    true,  {"R",  "R",  "R",  "R",  "-",  "-",  "-",  "-",  "R" }},
    {Evento::EntradaRejeitada,     true,  {"X",  "-",  "X",  "-",  "-",  "-",  "-",  "-",  "X" }},
    {Evento::BaixaConfirmada,      false, {"-",  "-",  "BB", "BB", "BB", "BB", "BB", "-",  "-" }},
    {Evento::BaixaPeloBanco,       true,  {"-",  "-",  "BB", "BB", "BB", "BB", "BB", "-",  "-" }},
    {Evento::BaixaRecusada,        false, {"-",  "-",  "-",  "-",  "-",  "BF", "-",  "-",  "-" }},
    {Evento::BaixaRecusada,        true,  {"-",  "-",  "-",  "-",  "-",  "R",  "-",  "-",  "-" }},
    {Evento::Pagamento,            true,  {"N",  "N",  "LB", "LB", "LB", "LB", "LB", "LB", "LB"}},
    {Evento::EstornoNoBanco,       true,  {"-",  "R",  "R",  "R",  "BF", "R",  "R",  "R",  "-" }},
    {Evento::Cancelar,             false, {"N",  "N",  "BF", "BF", "BF", "BF", "BB", "LB", "X" }},
    {Evento::Acordo,               false, {"N",  "N",  "BF", "BF", "BF", "BF", "BB", "LB", "X" }},
    {Evento::LiquidacaoManual,     true,  {"N",  "N",  "BF", "BF", "BF", "BF", "BB", "LB", "X" }},
    {Evento::DesfazerCancelamento, true,  {"N",  "EF", "EE", "R",  "EE", "BE", "N",  "N",  "X" }},
    {Evento::DesfazerAcordo,       true,  {"N",  "EF", "EE", "R",  "EE", "BE", "N",  "N",  "X" }},
    {Evento::Estorno,              true,  {"N",  "EF", "EE", "R",  "EE", "BE", "N",  "N",  "X" }},
    {Evento::Excluir,              true,  {"N",  "-",  "-",  "-",  "-",  "-",  "BB", "LB", "-" }},
    {Evento::RemessaDevolvida,     true,  {"-",  "-",  "EF", "-",  "EF", "R",  "-",  "-",  "-" }},
    {Evento::RemessaDevolvida,     false, {"-",  "-",  "N",  "-",  "N",  "BF", "-",  "-",  "-" }},
};
// What the next remittance carries for a charge in each state.
const std::array<Comando, 9> Carrega = {Comando::Nenhum, Comando::Entrada, Comando::Nenhum,
                                        Comando::Nenhum, Comando::Baixa,   Comando::Nenhum,
                                        Comando::Nenhum, Comando::Nenhum,  Comando::Nenhum};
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
        const qint64 numero = c < 2 ? 0 : 7;
        EXPECT_EQ(SituacaoBanco::estado(SituacaoBanco::statusGravado(Estados.at(c)), numero), Estados.at(c));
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
            EXPECT_EQ(SituacaoBanco::nome(SituacaoBanco::estado(gravado[0].toInt(), gravado[1].toLongLong())),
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

} // namespace
