/*
 * Shared base for treasury tests. SetUp adds rights, four accounts in chart 1 and three cost
 * centres on top of CobrancaFixture, and the helpers then write and act on entries through
 * TTesourariaClass, each building its parameters from the matching Gp method. Most helpers return
 * the operation's raw response so a test can check errors, but lancamento expects success and
 * returns the new id. Rateio and definirRateio supply the account and cost-centre shares an insert
 * carries, while falhar plants failing triggers and fecharMes stores the "fecharmes.anterior.a"
 * setting.
 */
#pragma once

// A company database for the treasury: four accounts in the default chart (1), two departments
// and a project, a user holding the treasury rights and a fixed today (15/03/2024).

#include "../../domain/support/CobrancaFixture.h"
#include "TesourariaClass.h"

#include <QMap>

// Default shares for an insert: all of the value to account 2.01, and 100 to each of centres 1 and
// 3, which SetUp creates with type 0 and type 1 respectively.
struct Rateio
{
    QStringList contas{QStringLiteral("2.01")};
    QStringList participacoesContas{QStringLiteral("100")};
    QStringList centros{QStringLiteral("1"), QStringLiteral("3")};
    QStringList participacoesCentros{QStringLiteral("100"), QStringLiteral("100")};
};

class TesourariaFixture : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        for (int direito : {65, 71, 72, 73})
            usuario.setRight(direito, true);
        // Each tuple holds code, description, nature flag and ordering key; 1.01 has nature 0 and
        // the three 2.x accounts have nature 1.
        for (const auto &c : {std::tuple{"1.01", "Vendas", 0, "001.001"}, std::tuple{"2.01", "Aluguel", 1, "002.001"},
                              std::tuple{"2.02", "Energia", 1, "002.002"}, std::tuple{"2.03", "Outras", 1, "002.003"}})
            banco.exec(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, "
                                      "FL_NATUREZA_CONT, ST_ORDENACAO_CONT) VALUES (1, '%1', '%2', %3, '%4')")
                           .arg(QLatin1String(std::get<0>(c)), QLatin1String(std::get<1>(c)))
                           .arg(std::get<2>(c))
                           .arg(QLatin1String(std::get<3>(c))));
        // Centres 1 and 3 share the name "1" and differ only by their type flag (0 and 1); every
        // centre gets ordering key "001" and is not marked as default.
        for (const auto &c : {std::tuple{1, "1", "Administrativo", 0}, std::tuple{2, "2", "Comercial", 0},
                              std::tuple{3, "1", "Projeto A", 1}})
            banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                      "FL_TIPO_CC, ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (%1, '%2', '%3', %4, '001', 0)")
                           .arg(std::get<0>(c))
                           .arg(QLatin1String(std::get<1>(c)), QLatin1String(std::get<2>(c)))
                           .arg(std::get<3>(c)));
    }

    // An open bank account with its opening balance and date.
    int contaAberta(const QString &saldoInicial = QStringLiteral("0"),
                    const QString &dataInicial = QStringLiteral("01/01/2024"))
    {
        // The opening balance is spliced into the SQL as given, so it must already be an SQL
        // literal such as "1234.56".
        return conta({QStringLiteral("VL_SALDOINICIAL_CB=") + saldoInicial,
                      QStringLiteral("DT_SALDOINICIAL_CB='") + dataInicial + QStringLiteral("'")});
    }

    void fecharMes(const QString &data)
    {
        // Stores the date for company 1 under the "fecharmes.anterior.a" setting, exactly as
        // passed.
        banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                                  "VALUES (1, 'fecharmes.anterior.a', '%1')")
                       .arg(data));
    }

    // The next statement of that kind on the table fails when the condition holds.
    void falhar(const QString &tabela, const QString &evento, const QString &condicao = QStringLiteral("1=1"))
    {
        // The counter makes each call's exception and trigger names unique, so a test can plant
        // several failures.
        const QString n = QString::number(++m_falhas);
        banco.exec(QStringLiteral("CREATE EXCEPTION E_FALHA%1 'falha de teste'").arg(n));
        // The trigger fires before the given event (such as INSERT) on the table and raises the
        // exception whenever the condition holds; nothing in this method removes it.
        banco.exec(QStringLiteral("CREATE TRIGGER T_FALHA%1 FOR %2 BEFORE %3 AS BEGIN IF (%4) THEN EXCEPTION E_FALHA%1; END")
                       .arg(n, tabela, evento, condicao));
    }

    // The shares of a parameter set: cost centres and accounts, one value each.
    static void definirRateio(TKxParams &p, const Rateio &r)
    {
        // Parameter positions are 1-based, and a centre's id and share go at the same position;
        // with the default Rateio, position 1 is centre 1 at 100 and position 2 is centre 3 at
        // 100.
        for (int j = 0; j < r.centros.size(); ++j) {
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), j + 1, r.centros.at(j));
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), j + 1, r.participacoesCentros.at(j));
        }
        for (int j = 0; j < r.contas.size(); ++j) {
            p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), j + 1, r.contas.at(j));
            p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), j + 1, r.participacoesContas.at(j));
            // Every account share is placed in chart 1.
            p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), j + 1, QStringLiteral("1"));
        }
    }

    // One MOV value of an insert: its columns by name.
    using Valores = QMap<QString, QString>;

    // Builds an insert with one MOV row per map. Each row starts from defaults (due 20/03/2024,
    // value -100,00, history "Aluguel", status 0) and the caller's columns replace them by key.
    TKxParams insercao(TTesourariaClass &t, const QList<Valores> &linhas, const Rateio &r = {})
    {
        TKxParams p = t.inserirLancamentoGp(&usuario);
        for (int i = 0; i < linhas.size(); ++i) {
            Valores v{{QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("20/03/2024")},
                      {QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-100,00")},
                      {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel")},
                      {QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0")},
                      {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("20/03/2024")}};
            v.insert(linhas.at(i));
            // The original value follows the final value unless given, so {VL_VALOR_MOV: "-50,00"}
            // also yields VL_ORIGINAL_MOV "-50,00".
            if (!v.contains(QStringLiteral("VL_ORIGINAL_MOV")))
                v.insert(QStringLiteral("VL_ORIGINAL_MOV"), v.value(QStringLiteral("VL_VALOR_MOV")));
            for (auto it = v.cbegin(); it != v.cend(); ++it)
                p.SetParamAt(QStringLiteral("MOV.") + it.key(), i + 1, it.value());
        }
        definirRateio(p, r);
        // These three parameters are always set to "x", whatever the shares.
        for (const char *nome : {"APROPRIACAO", "CCPRODUTO", "CCDEPARTAMENTO"})
            p.SetParam(QLatin1String(nome), QStringLiteral("x"));
        return p;
    }

    // An entry written through the operation; its id.
    int lancamento(int idConta, const Valores &extras = {}, const Rateio &r = {})
    {
        TTesourariaClass t;
        Valores v = extras;
        // The account id is inserted after the extras, so it replaces any ID_CONTA_CB the caller
        // passed.
        v.insert(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
        const QStringList resposta = t.inserirLancamento(insercao(t, {v}, r));
        EXPECT_EQ(resultado(resposta, QStringLiteral("id_erro")), QStringLiteral("<none>")) << lista(resposta);
        // toInt gives 0 when id_retorno is missing or not numeric.
        return resultado(resposta, QStringLiteral("id_retorno")).toInt();
    }

    QStringList liquidar(int id, const QString &valor, int idConta, const QString &data,
                         const QString &vencimento = QStringLiteral("20/03/2024"))
    {
        TTesourariaClass t;
        TKxParams p = t.liquidarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        p.SetParam(QStringLiteral("VL_VALOR_MOV"), valor);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), data);
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento);
        // Returns the raw response with no expectation, so tests can assert either success or the
        // error.
        return t.liquidarLancamento(p);
    }

    QStringList estornar(int id)
    {
        TTesourariaClass t;
        TKxParams p = t.estornarLancamentoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        return t.estornarLancamento(p);
    }

    // Stores an occurrence of a template (or a copy); the new row's id and key stay
    // on *objeto when one is given.
    QStringList materializar(int id, const QString &vencimento, const QString &liquidacao, const QString &editar = {},
                             const QString &clonar = {}, TTesourariaClass *objeto = nullptr)
    {
        TTesourariaClass proprio;
        // With an object given, the call runs on it so the caller can read the new row's id and
        // key afterwards; otherwise a local instance is used and then discarded.
        TTesourariaClass &t = objeto ? *objeto : proprio;
        TKxParams p = t.materializarOcorrenciaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), QString::number(id));
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), vencimento);
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), liquidacao);
        // Empty strings are passed as they are when the caller leaves editar or clonar unset.
        p.SetParam(QStringLiteral("IS_EDITAR"), editar);
        p.SetParam(QStringLiteral("IS_CLONAR"), clonar);
        return t.materializarOcorrencia(p);
    }

    // "column=value" of one entry's row, for comparing in one expectation.
    QString linhaMov(int id, const QString &colunas)
    {
        TcustomDados d;
        // The column list is spliced in unchanged, so "A, B" gives a result like "A=x;B=y", with
        // names as the driver reports them.
        d.OpenSql(QStringLiteral("SELECT %1 FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %2").arg(colunas).arg(id));
        QStringList partes;
        for (int i = 0; i < d.FieldCount(); ++i)
            partes << d.FieldName(i) + QLatin1Char('=') + d.AsStringAt(i);
        return partes.join(QLatin1Char(';'));
    }

    int contar(const QString &tabelaECondicao)
    {
        // The argument follows FROM directly, for example "CONTABANCO_MOV WHERE FL_STATUS_MOV =
        // 1".
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaECondicao).toInt();
    }

private:
    // Only falhar increments this, once per call, starting from 1.
    int m_falhas = 0;
};
