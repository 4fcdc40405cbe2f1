#include "AcordoClass.h"
#include "ContaBancoClass.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "CobrancaEncargos.h"
#include "InadimplenciaClass.h"
#include "KxUteisConversoes.h"
#include "MensalidadeClass.h"
#include "support/CobrancaFixture.h"
#include "support/EmpresaDoAcordo.h"

#include <gtest/gtest.h>

namespace {

Currency dinheiro(const char *texto)
{
    return KxUteis::ToCurrency(QString::fromLatin1(texto));
}

// A customer with three overdue charges at 25/03/2024 on a company charging a 2 %
// fine, 1 % interest a month and monetary correction (indexes Jan 1,0000, Feb
// 1,0100, Mar 1,0234), no fees; a second customer with one charge.
class Acordos : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        for (int direito : {38, 50, 51, 52})
            usuario.setRight(direito, true);
        prepararEmpresaDoAcordo(banco);
        cb = conta();
        fulano = sacado(QStringLiteral("Fulano"));
        originais = {cobranca(fulano, cb, 0, QStringLiteral("01/10/2024"), QStringLiteral("100.00")),
                     cobranca(fulano, cb, 0, QStringLiteral("02/10/2024"), QStringLiteral("200.00")),
                     cobranca(fulano, cb, 0, QStringLiteral("03/01/2024"), QStringLiteral("50.00"))};
        cobranca(sacado(QStringLiteral("Beltrano")), cb, 0, QStringLiteral("01/10/2024"), QStringLiteral("10.00"));
    }

    QStringList linhasCobrancas(const QList<int> &ids)
    {
        QStringList linhas;
        for (int id : ids) {
            TcustomDados d;
            d.OpenSql(QStringLiteral("SELECT * FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
            QStringList campos;
            for (int c = 0; c < d.FieldCount(); ++c)
                campos << d.AsStringAt(c);
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }

    TAcordoClass::NovoAcordo acordo(Currency total, int parcelas, int conta)
    {
        TAcordoClass::NovoAcordo a;
        a.idSacado = fulano;
        a.data = QDate(2024, 3, 15);
        a.numeroParcelas = parcelas;
        a.itens = TAcordoClass::textoItens({{total, QStringLiteral("Acordo")}});
        a.originais = originais;
        a.parcelas = TAcordoClass::dividir(total, parcelas, 10, 4, 2024);
        a.idConta = conta;
        return a;
    }

    int cb = 0;
    int fulano = 0;
    QList<int> originais;
};

TEST_F(Acordos, SaldoDoClienteConfereComOCalculoAMao)
{
    // 100,00 due 10/01, 75 days: 2 whole months 2,00; fine 2,00; correction 1,0234/1,0000 2,34 = 106,34
    // 200,00 due 10/02, 44 days: 1 month 2,00; fine 4,00; correction 1,0234/1,0100 2,65 = 208,65
    // 50,00 due 01/03, 24 days: no whole month; fine 1,00; same index, no correction = 51,00
    QString erro;
    QList<LinhaInadimplente> linhas =
        Inadimplencia::listar(&usuario, QStringLiteral("1"), QString(), 0, QDate(2024, 3, 25), &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).rotulo, QStringLiteral("%1/Fulano").arg(fulano));
    EXPECT_EQ(linhas.at(0).cobrancas, 3);
    EXPECT_EQ(linhas.at(0).saldo, dinheiro("365,99"));
    EXPECT_EQ(linhas.at(1).cobrancas, 1);

    // pro rata: 2,50 (75 days), 2,93 (200 x 1 % x 44/30), 0,40 (50 x 1 % x 24/30)
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP = 1"));
    linhas = Inadimplencia::listar(&usuario, QStringLiteral("1"), QString::number(fulano), 0, QDate(2024, 3, 25), &erro);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).saldo, dinheiro("367,82"));

    // the same as the per-charge computation
    Currency soma;
    TCobranca c;
    for (int id : originais) {
        soma += KxUteis::ToCurrency(valor(QStringLiteral("SELECT VL_EMITIDO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)));
        for (const QString &l : c.calcularEncargos(id, QDateTime(QDate(2024, 3, 25), QTime(0, 0))))
            if (!l.startsWith(QStringLiteral("Desconto")))
                soma += KxUteis::ToCurrency(l.section(QLatin1Char('='), 1));
    }
    EXPECT_EQ(soma, dinheiro("367,82"));
}

TEST_F(Acordos, EncargosEmLoteIguaisAosDeCadaCobranca)
{
    // odd amounts, indexes with four decimals, a charge with its own rates, months
    // without an index and a charge due after the reference
    banco.exec(QStringLiteral("UPDATE EMPRESA SET NM_TXHONORARIO_EMP = 10, FL_JUROSATUALIZAR_VL_BASE_EMP = 1"));
    for (auto [mes, indice] : {std::pair{4, "1.0377"}, {5, "0.9913"}, {7, "1.1111"}})
        banco.exec(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, "
                                  "NM_INDICE_ATM) VALUES (1, 2024, %1, %2)")
                       .arg(mes)
                       .arg(QLatin1String(indice)));
    const int beltrano = sacado(QStringLiteral("Sicrano"));
    for (int i = 0; i < 40; ++i)
        cobranca(beltrano, 1, 0, QStringLiteral("%1/%2/2024").arg(1 + i % 7).arg(1 + (i * 7) % 28),
                 QStringLiteral("%1.%2").arg(13 + i * 97 % 2000).arg(i * 37 % 10000, 4, 10, QLatin1Char('0')),
                 i % 5 == 0 ? QStringList{"VL_TXJUROS_RECB=3.5", "VL_TXMULTA_RECB=0"} : QStringList{});
    TCobranca c;
    for (const QDate &referencia : {QDate(2024, 5, 20), QDate(2024, 7, 31), QDate(2024, 8, 2)}) {
        const QDateTime ref(referencia, QTime(0, 0));
        TcustomDados dados;
        const QHash<int, EncargosCobranca> lote = encargosDasCobrancas(dados, QStringLiteral("1=1"), ref);
        const QStringList ids = coluna(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO"));
        ASSERT_EQ(lote.size(), ids.size());
        for (const QString &id : ids)
            EXPECT_EQ(lote.value(id.toInt()).linhas(), c.calcularEncargos(id.toInt(), ref))
                << "cobrança " << id.toStdString() << " em " << referencia.toString().toStdString();
    }
}

TEST_F(Acordos, ParcelasDivididasComORestoNaPrimeira)
{
    auto valores = [](const QList<TAcordoClass::Parcela> &ps) {
        QStringList v;
        for (const auto &p : ps)
            v << KxUteis::CurrencyToText(p.valor) + QLatin1Char(' ') + p.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
        return v;
    };
    EXPECT_EQ(valores(TAcordoClass::dividir(dinheiro("1000"), 3, 31, 2, 2025)),
              (QStringList{"333,34 28/02/2025", "333,33 31/03/2025", "333,33 30/04/2025"}));
    EXPECT_EQ(valores(TAcordoClass::dividir(dinheiro("200"), 3, 5, 12, 2024)),
              (QStringList{"66,66 05/12/2024", "66,67 05/01/2025", "66,67 05/02/2025"}));
    EXPECT_EQ(TAcordoClass::textoItens({{dinheiro("1500"), "Acordo"}, {dinheiro("50"), "Taxa"}}),
              QStringLiteral("1.500,00=Acordo||50,00=Taxa||"));
}

TEST_F(Acordos, AcordoDesfeitoEExcluidoRestauraAsCobrancas)
{
    const QStringList antes = linhasCobrancas(originais);
    TAcordoClass acordos;
    const QStringList r = acordos.gerarAcordo(acordo(dinheiro("365,99"), 4, cb), &usuario);
    ASSERT_EQ(resultado(r, QStringLiteral("msg_erro")), QStringLiteral("<none>")) << r.join(' ').toStdString();
    const QString id = resultado(r, QStringLiteral("id_retorno"));
    const QStringList parcelas = resultado(r, QStringLiteral("alerta")).split(QLatin1Char(','));
    ASSERT_EQ(parcelas.size(), 4);
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_SACADO_SAC=%1 AND "
                                    "ID_RECEBIMENTO_RECB<=%2").arg(fulano).arg(originais.last())),
              QStringList{"4"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT VL_EMITIDO_RECB || ' ' || DT_VENCIMENTO_RECB || ' ' || FL_STATUS_RECB FROM "
                                    "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1) ORDER BY 1").arg(parcelas.join(','))),
              (QStringList{"91.4900 2024-04-10 0", "91.5000 2024-05-10 0", "91.5000 2024-06-10 0",
                           "91.5000 2024-07-10 0"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IN (%1)").arg(parcelas.join(','))),
              QStringLiteral("4"));
    // each installment's line is of the "Acordo" product, dated the day the agreement was made
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT ID_PRODUTO_PRD || ' ' || ST_MESANO_COMP FROM COMPO_RECEBIMENTO "
                                    "WHERE ID_BOLETO_COMP IN (%1)").arg(parcelas.join(','))),
              QStringList{QStringLiteral("999999999 ") + Clock::today().toString(QStringLiteral("yyyy-MM-dd"))});
    {
        // what a slip or a receipt prints of the first installment
        TComposicao linhas;
        TCobranca().composicaoCobranca(parcelas.first(), linhas);
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas.first().texto, QStringLiteral("Acordo  "));
        EXPECT_DOUBLE_EQ(linhas.first().valor, 91.49);
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_TIPO_ACOI FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1 ORDER BY 1").arg(id)),
              (QStringList{"10", "10", "10", "11", "11", "11", "11"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_PARCELA_ACO || ' ' || TX_ITENS_ACO FROM ACORDO WHERE ID_ACORDO_ACO=%1").arg(id)),
              QStringLiteral("4 365,99=Acordo||"));
    // a deleted agreement must first be undone
    EXPECT_EQ(resultado(acordos.excluirAcordo(id.toInt(), &usuario), QStringLiteral("msg_erro")),
              QStringLiteral("Para excluir um acordo, é necessário desfaze-lo antes."));
    // a charge in an agreement is not renegotiated twice
    EXPECT_EQ(resultado(acordos.gerarAcordo(acordo(dinheiro("100"), 1, cb), &usuario), QStringLiteral("msg_erro")),
              QStringLiteral("A cobrança %1 não está mais em aberto.").arg(originais.first()));

    // a settled instalment blocks the undo and nothing changes
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1 WHERE ID_RECEBIMENTO_RECB=%1").arg(parcelas.first()));
    EXPECT_EQ(resultado(acordos.desfazerAcordo(id.toInt(), &usuario), QStringLiteral("msg_erro")),
              QStringLiteral("O acordo só pode ser desfeito se nenhuma das parcelas estiverem liquidadas."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE FL_STATUS_RECB=4")), QStringLiteral("3"));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0 WHERE ID_RECEBIMENTO_RECB=%1").arg(parcelas.first()));

    ASSERT_EQ(resultado(acordos.desfazerAcordo(id.toInt(), &usuario), QStringLiteral("msg_erro")), QStringLiteral("<none>"));
    EXPECT_EQ(linhasCobrancas(originais), antes);
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1)")
                         .arg(parcelas.join(','))),
              QStringList{"2"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_TIPO_ACOI FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1 ORDER BY 1").arg(id)),
              (QStringList{"13", "13", "13", "14", "14", "14", "14"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_DESFEITO_ACO FROM ACORDO WHERE ID_ACORDO_ACO=%1").arg(id)),
              QStringLiteral("15/03/2024"));
    EXPECT_EQ(resultado(acordos.desfazerAcordo(id.toInt(), &usuario), QStringLiteral("msg_erro")),
              QStringLiteral("Acordo já desfeito."));

    ASSERT_EQ(resultado(acordos.excluirAcordo(id.toInt(), &usuario), QStringLiteral("msg_erro")), QStringLiteral("<none>"));
    EXPECT_EQ(linhasCobrancas(originais), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1)").arg(parcelas.join(','))),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO_ITEM")), QStringLiteral("0"));
}

TEST_F(Acordos, FalhaEmUmaParcelaNaoDeixaMeioAcordo)
{
    // a number range with room for two slips: four instalments are refused before
    // anything is written
    const int faixa = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1000'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '1000', '1001')").arg(faixa));
    const QStringList antes = linhasCobrancas(originais);
    const QString cobrancas = valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO"));
    TAcordoClass acordos;
    const QStringList r = acordos.gerarAcordo(acordo(dinheiro("365,99"), 4, faixa), &usuario);
    EXPECT_EQ(resultado(r, QStringLiteral("msg_erro")), TContaBanco::FaixaInsuficiente);
    EXPECT_EQ(linhasCobrancas(originais), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), cobrancas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO_ITEM")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("0"));
}

TEST_F(Acordos, MesDeMensalidadesGeradoUmaVezSo)
{
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 31"));
    TMensalidadeClass m;
    const QList<int> clientes = {fulano, sacado(QStringLiteral("Ciclano"))};
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 31"));
    for (int c : clientes) {
        m.inserirMensalidade(c, cb, 0, 0, 0, QStringLiteral("Aula"), QStringLiteral("12345-6"), QStringLiteral("0123-4"),
                             QStringLiteral("001"), QStringLiteral("2"), QString(), dinheiro("75,5"), QDate(2024, 1, 1),
                             QDate(2024, 1, 1), QDate(), QStringLiteral(";;;;;;;;;;;;"));
        m.inserirMensalidade(c, cb, 0, 0, 4, QStringLiteral("Anuidade"), QStringLiteral("12345-6"), QStringLiteral("0123-4"),
                             QStringLiteral("001"), QStringLiteral("1"), QString(), dinheiro("300"), QDate(2024, 1, 1),
                             QDate(2024, 2, 1), QDate(), TMensalidadeClass::mesesPorPeriodicidade(4, 2));
    }
    // ended before February: not generated
    m.inserirMensalidade(fulano, cb, 0, 0, 0, QStringLiteral("Velha"), QStringLiteral("12345-6"), QStringLiteral("0123-4"),
                         QStringLiteral("001"), QStringLiteral("1"), QString(), dinheiro("9"), QDate(2024, 1, 1),
                         QDate(2023, 1, 1), QDate(2024, 1, 31), QStringLiteral(";;;;;;;;;;;;"));

    TMensalidadeClass::ResultadoGeracao g = m.gerarCobrancasDoMes(QDate(2024, 2, 1), &usuario);
    EXPECT_TRUE(g.erros.isEmpty()) << g.erros.join(' ').toStdString();
    EXPECT_EQ(g.cobrancas, 2);
    EXPECT_EQ(g.composicoes, 4);
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT VL_EMITIDO_RECB || ' ' || DT_VENCIMENTO_RECB FROM RECEBIMENTO "
                                    "WHERE ST_COMPLEMENTO_RECB = 'Mensalidade 02/2024'")),
              QStringList{"451.0000 2024-02-29"});

    g = m.gerarCobrancasDoMes(QDate(2024, 2, 1), &usuario);
    EXPECT_EQ(g.cobrancas, 0);
    EXPECT_EQ(g.jaGeradas, 4);
    // March: the yearly one is not due
    g = m.gerarCobrancasDoMes(QDate(2024, 3, 1), &usuario);
    EXPECT_EQ(g.cobrancas, 2);
    EXPECT_EQ(g.composicoes, 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_MENSALIDADE_COMP IS NOT NULL")),
              QStringLiteral("6"));
}

} // namespace
