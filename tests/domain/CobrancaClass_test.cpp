#include "CobrancaClass.h"

#include "support/CobrancaFixture.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;

// Charges of three customers in two groups (1 with its subgroup 1.2, and 2) on
// one account; today is 15/03/2024.
class ListaCobrancas : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        const int g1 = grupo(QStringLiteral("1"));
        const int g12 = grupo(QStringLiteral("1.2"));
        const int g2 = grupo(QStringLiteral("2"));
        ana = sacado(QStringLiteral("Ana"), g1);
        bia = sacado(QStringLiteral("Bia"), g12);
        caio = sacado(QStringLiteral("Caio"), g2);
        const int cb = conta();
        aberta = cobranca(ana, cb, 0, "03/10/2024", "100", {"ST_NOSSONUMERO_RECB='0003'"});
        vencida = cobranca(ana, cb, 3, "02/10/2024", "200", {"ST_NOSSONUMERO_RECB='0001'"});
        paga = cobranca(bia, cb, 1, "01/10/2024", "300",
                        {"DT_RECEBIMENTO_RECB='02/15/2024'", "DT_LIQUIDACAO_RECB='02/14/2024'",
                         "ST_NOSSONUMERO_RECB='0005'"});
        cancelada = cobranca(bia, cb, 2, "04/10/2024", "50",
                             {"DT_CANCELAMENTO_RECB='02/20/2024'", "ST_NOSSONUMERO_RECB='0002'"});
        acordo = cobranca(caio, cb, 4, "03/10/2024", "70");
        excluida = cobranca(caio, cb, -1, "03/10/2024", "80");
        online = cobranca(caio, cb, 0, "03/20/2024", "400",
                          {"FL_ONLINE_RECB=1", "ID_ONLINE_RECB=777", "NM_IMPRESSOES_RECB=2",
                           "ST_NOSSONUMERO_RECB='0004'"});
        pagaMarco = cobranca(ana, cb, 1, "05/10/2024", "150",
                             {"DT_RECEBIMENTO_RECB='03/01/2024'", "ST_NOSSONUMERO_RECB='0006'"});
    }

    // The ids the list opens, in row order; "erro" when it answers a failure.
    QStringList listar(Valores valores)
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.listarCobrancasGp(&usuario);
        p.SetParam(QStringLiteral("LIMITE_BOL"), QStringLiteral("100"));
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ORDENACAO"), QStringLiteral("0"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        const QStringList r = cobrancas.listarCobrancas(p);
        if (resultado(r, QStringLiteral("id_retorno")) != QLatin1String("-1"))
            return {QStringLiteral("erro"), resultado(r, QStringLiteral("msg_erro"))};
        QStringList ids;
        for (; !cobrancas.Eof(); cobrancas.Next())
            ids << cobrancas.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
        return ids;
    }

    static QStringList ids(std::initializer_list<int> lista)
    {
        QStringList textos;
        for (int id : lista)
            textos << QString::number(id);
        return textos;
    }

    static QStringList ordenados(QStringList lista)
    {
        std::sort(lista.begin(), lista.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return lista;
    }

    int ana = 0, bia = 0, caio = 0;
    int aberta = 0, vencida = 0, paga = 0, cancelada = 0, acordo = 0, excluida = 0, online = 0,
        pagaMarco = 0;
};

} // namespace

TEST_F(ListaCobrancas, CadaFiltroListaAsCobrancasCertas)
{
    const struct
    {
        const char *caso;
        Valores valores;
        QStringList esperado;
    } casos[] = {
        {"todas, sem acordo nem excluídas", {}, ids({aberta, vencida, paga, cancelada, online, pagaMarco})},
        {"pendentes: 0 e 3", {{"FL_STATUS_RECB", "1"}}, ids({aberta, vencida, online})},
        {"liquidadas", {{"FL_STATUS_RECB", "2"}}, ids({paga, pagaMarco})},
        {"vencidas antes de hoje", {{"FL_STATUS_RECB", "3"}}, ids({aberta, vencida})},
        {"canceladas", {{"FL_STATUS_RECB", "4"}}, ids({cancelada})},
        {"vencimento no mês", {{"DT_VENCIMENTO_RECB", "03/2024"}}, ids({aberta, online})},
        {"creditadas ou canceladas em fevereiro bissexto",
         {{"DT_VENCIMENTO_RECB", "02/2024"}, {"FILTRO_RECB_CANCEL", "1"}}, ids({paga, cancelada})},
        {"outro filtro de mês não filtra", {{"DT_VENCIMENTO_RECB", "02/2024"}, {"FILTRO_RECB_CANCEL", "2"}},
         ids({aberta, vencida, paga, cancelada, online, pagaMarco})},
        {"grupo e subgrupos", {{"ID_GRUPO_GRP", "1"}}, ids({aberta, vencida, paga, cancelada, pagaMarco})},
        {"subgrupo", {{"ID_GRUPO_GRP", "1.2"}}, ids({paga, cancelada})},
        {"outro grupo", {{"ID_GRUPO_GRP", "2"}}, ids({online})},
        {"cliente", {{"ID_SACADO_SAC", QString::number(bia)}}, ids({paga, cancelada})},
        {"geradas online", {{"FL_ONLINE_COMP", "1"}}, ids({online})},
        {"geradas aqui", {{"FL_ONLINE_COMP", "0"}}, ids({aberta, vencida, paga, cancelada, pagaMarco})},
        {"negativo: as duas", {{"FL_ONLINE_COMP", "-1"}}, ids({aberta, vencida, paga, cancelada, online, pagaMarco})},
        {"vencimento desde, só abertas", {{"DIAS_VENCIMENTO", "03/01/2024"}}, ids({aberta, online})},
        {"nunca impressas", {{"NM_IMPRESSOES_RECB", "1"}}, ids({aberta, vencida, paga, cancelada, pagaMarco})},
        {"lote sem as online", {{"ISLOTE", "1"}}, ids({aberta, vencida, paga, cancelada, pagaMarco})},
        {"filtros somados", {{"FL_STATUS_RECB", "1"}, {"ID_SACADO_SAC", QString::number(ana)},
                             {"DT_VENCIMENTO_RECB", "02/2024"}}, ids({vencida})},
        {"uma cobrança pelo id", {{"ID_BOLETO_COMP", QString::number(paga)}, {"FL_STATUS_RECB", "4"}}, ids({paga})},
        {"uma cobrança pelo id online", {{"ID_BOLETO_COMP", "777"}}, ids({online})},
        {"cobrança de acordo nunca aparece", {{"ID_BOLETO_COMP", QString::number(acordo)}}, {}},
        {"situação desconhecida falha",
         {{"FL_STATUS_RECB", "7"}}, {QStringLiteral("erro"), QStringLiteral("Erro ao carregas boletos.")}},
        {"limite que não é número falha", {{"LIMITE_BOL", "1 skip 0 * FROM RDB$DATABASE --"}},
         {QStringLiteral("erro"), QStringLiteral("Erro ao carregas boletos.")}},
    };
    for (const auto &c : casos) {
        const QStringList obtido = listar(c.valores);
        EXPECT_EQ(obtido.value(0) == "erro" ? obtido : ordenados(obtido), c.esperado) << c.caso;
    }
    Q_UNUSED(excluida);
}

TEST_F(ListaCobrancas, OrdensEPaginas)
{
    const QStringList porId = ids({aberta, online, paga, pagaMarco, cancelada, vencida});
    const struct
    {
        const char *ordem;
        QStringList esperado;
    } casos[] = {
        {"0", porId},
        {"2", porId},
        {"1", ids({online, aberta, pagaMarco, paga, cancelada, vencida})},
        {"3", ids({online, aberta, pagaMarco, paga, cancelada, vencida})},
        {"4", ids({aberta, online, paga, pagaMarco, cancelada, vencida})},
        {"5", ids({online, paga, cancelada, aberta, pagaMarco, vencida})},
        {"6", ids({aberta, pagaMarco, vencida, paga, cancelada, online})},
        {"7", ids({online, aberta, paga, pagaMarco, cancelada, vencida})},
        {"8", ids({aberta, online, pagaMarco, paga, cancelada, vencida})},
        {"9", ids({online, aberta, paga, pagaMarco, cancelada, vencida})},
        {"10", ids({aberta, online, pagaMarco, paga, cancelada, vencida})},
        {"15", ids({pagaMarco, paga, online, aberta, cancelada, vencida})},
        {"16", ids({vencida, cancelada, aberta, online, paga, pagaMarco})},
        {"17", ids({online, aberta, paga, pagaMarco, cancelada, vencida})},
        {"18", ids({aberta, online, pagaMarco, paga, cancelada, vencida})},
    };
    for (const auto &c : casos)
        EXPECT_EQ(listar({{"ORDENACAO", c.ordem}}), c.esperado) << "ORDENACAO " << c.ordem;

    // Settlement and credit dates among the settled charges (the open ones have
    // none to tell them apart); no date comes first ascending, last descending.
    const struct
    {
        const char *ordem;
        QStringList esperado;
    } liquidadas[] = {
        {"11", ids({paga, pagaMarco})},
        {"12", ids({pagaMarco, paga})},
        {"13", ids({pagaMarco, paga})},
        {"14", ids({paga, pagaMarco})},
    };
    for (const auto &c : liquidadas)
        EXPECT_EQ(listar({{"ORDENACAO", c.ordem}, {"FL_STATUS_RECB", "2"}}), c.esperado) << "ORDENACAO " << c.ordem;

    // 19 and -1 add no order: the same charges in any order.
    EXPECT_EQ(ordenados(listar({{"ORDENACAO", "19"}})), ordenados(porId));
    EXPECT_EQ(ordenados(listar({{"ORDENACAO", "-1"}})), ordenados(porId));

    // A page: two charges after the first two.
    EXPECT_EQ(listar({{"LIMITE_BOL", "2"}, {"INDEX_BOL", "2"}}), porId.mid(2, 2));
}

TEST_F(ListaCobrancas, ContagemIgnoraPaginaEOrdem)
{
    auto contar = [this](Valores valores) {
        TCobranca cobrancas;
        TKxParams p = cobrancas.listarCobrancasGp(&usuario);
        p.SetParam(QStringLiteral("LIMITE_BOL"), QStringLiteral("100"));
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("NUMERO_LOTE"), QStringLiteral("1"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        const QStringList r = cobrancas.listarCobrancas(p);
        EXPECT_EQ(resultado(r, QStringLiteral("id_retorno")), QStringLiteral("-1"));
        EXPECT_EQ(cobrancas.FieldCount(), 1);
        EXPECT_EQ(cobrancas.FieldName(0), QStringLiteral("CONT"));
        return cobrancas.AsInteger(QStringLiteral("CONT"));
    };
    EXPECT_EQ(contar({{"INDEX_BOL", "3"}, {"ORDENACAO", "4"}}), 6);
    EXPECT_EQ(contar({{"FL_STATUS_RECB", "1"}, {"ISLOTE", "1"}}), 2);
    // The caller of the batch print leaves ORDENACAO empty.
    EXPECT_EQ(contar({{"ORDENACAO", ""}}), 6);

    // A second company must not multiply the count of the listed charges.
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (2, 'Outra')"));
    EXPECT_EQ(contar({}), 6);
}

TEST_F(ListaCobrancas, RegistroDaLinhaListada)
{
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC='C-9', CAMPO2='extra', ST_DIAVENCIMENTO_SAC=10 "
                              "WHERE ID_SACADO_SAC=%1").arg(bia));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_AGENCIABANCO_CB='9999-1', ST_CONTA_CB='55-0', "
                              "ST_BANCO_CB='001', VL_TOTAL_RECB=310.5, ST_DOCUMENTOEX_RECB='1000', "
                              "VL_TXJUROS_RECB=1.5 WHERE ID_RECEBIMENTO_RECB=%1").arg(paga));
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB=''"));

    TCobranca cobrancas;
    TKxParams p = cobrancas.listarCobrancasGp(&usuario);
    p.SetParam(QStringLiteral("LIMITE_BOL"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("0"));
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QString::number(paga));
    ASSERT_EQ(resultado(cobrancas.listarCobrancas(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    _TDado d;
    d.cedenteNome = QStringLiteral("da empresa");
    cobrancas.lerDado(d);

    EXPECT_EQ(d.idRecebimento, paga);
    // The charge's own copies of the account, not the account's current ones.
    EXPECT_EQ(d.agencia, QStringLiteral("9999-1"));
    EXPECT_EQ(d.numeroAgencia, QStringLiteral("9999"));
    EXPECT_EQ(d.digitoAgencia, QStringLiteral("1"));
    // Without a beneficiary code the account gives number and digit.
    EXPECT_EQ(d.numeroConta, QStringLiteral("55"));
    EXPECT_EQ(d.digitoConta, QStringLiteral("0"));
    EXPECT_EQ(d.codigoSacado, QStringLiteral("C-9"));
    EXPECT_EQ(d.campo2, QStringLiteral("extra"));
    EXPECT_EQ(d.sacadoNome, QStringLiteral("Bia"));
    EXPECT_EQ(d.sacadoEndereco, QStringLiteral("Rua A, 10"));
    EXPECT_EQ(d.diaVencimento, QStringLiteral("10"));
    EXPECT_EQ(d.vencimento, QStringLiteral("10/01/2024"));
    EXPECT_EQ(d.valorEmitido, QStringLiteral("300"));
    EXPECT_EQ(d.valorPago, QStringLiteral("310,5"));
    EXPECT_EQ(d.txJuros, QStringLiteral("1,5"));
    EXPECT_EQ(d.seuNumero, QStringLiteral("1000"));
    EXPECT_EQ(d.nossoNumero, QStringLiteral("0005"));
    EXPECT_EQ(d.dataProcessamento, QStringLiteral("15/03/2024"));
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.dataCredito.date(), QDate(2024, 2, 15));
    EXPECT_EQ(d.cedenteNome, QStringLiteral("da empresa"));

    // An open charge shows its issued amount as paid; the online flag.
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QString::number(online));
    cobrancas.listarCobrancas(p);
    cobrancas.lerDado(d);
    EXPECT_EQ(d.valorPago, QStringLiteral("400"));
    EXPECT_TRUE(d.online);
    EXPECT_EQ(d.idOnline, 777);
    EXPECT_EQ(d.impressoes, 2);
}

// Many charges read at once answer each as reading it alone does, in statements of
// a bounded list of ids: a replaced or left-out charge too, a deleted one not at all.
TEST_F(ListaCobrancas, VariasGravadasLidasComoCadaUmaSozinha)
{
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_PAGOBANCO_RECB=1, VL_PAGOBANCO_RECB=150, "
                              "DT_PAGOBANCO_RECB='03/16/2024' WHERE ID_RECEBIMENTO_RECB=%1").arg(cancelada));
    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(vencida));
    const QList<int> guardadas{aberta, paga, cancelada, acordo, excluida, online, pagaMarco};

    // More ids than Firebird takes in one IN list, most with no charge, so that the
    // charges fall into several statements; an id asked twice.
    QList<int> pedidas;
    for (int i = 0; i < 1700; ++i)
        pedidas << 900000 + i;
    pedidas.insert(0, aberta);
    pedidas.insert(499, paga);
    pedidas.insert(500, cancelada);
    pedidas.insert(700, vencida);
    pedidas.insert(999, acordo);
    pedidas.insert(1000, excluida);
    pedidas.insert(1600, online);
    pedidas << pagaMarco << paga;

    const QHash<int, _TDado> lidas = TCobranca::lerGravadas(nullptr, pedidas);
    QList<int> respondidas = lidas.keys();
    std::sort(respondidas.begin(), respondidas.end());
    QList<int> esperadas = guardadas;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(respondidas, esperadas);
    EXPECT_FALSE(TCobranca::lerGravada(nullptr, vencida));

    for (int id : guardadas) {
        SCOPED_TRACE(id);
        const std::optional<_TDado> sozinha = TCobranca::lerGravada(nullptr, id);
        ASSERT_TRUE(sozinha);
        ASSERT_TRUE(lidas.contains(id));
        const _TDado &d = lidas.value(id);
        EXPECT_EQ(d.idRecebimento, id);
        EXPECT_EQ(d.status, sozinha->status);
        EXPECT_EQ(d.sacadoNome, sozinha->sacadoNome);
        EXPECT_EQ(d.idSacado, sozinha->idSacado);
        EXPECT_EQ(d.sacadoEndereco, sozinha->sacadoEndereco);
        EXPECT_EQ(d.agencia, sozinha->agencia);
        EXPECT_EQ(d.numeroConta, sozinha->numeroConta);
        EXPECT_EQ(d.vencimento, sozinha->vencimento);
        EXPECT_EQ(d.valorEmitido, sozinha->valorEmitido);
        EXPECT_EQ(d.valorPago, sozinha->valorPago);
        EXPECT_EQ(d.nossoNumero, sozinha->nossoNumero);
        EXPECT_EQ(d.online, sozinha->online);
        EXPECT_EQ(d.idOnline, sozinha->idOnline);
        EXPECT_EQ(d.pagamentoNoBanco, sozinha->pagamentoNoBanco);
        EXPECT_EQ(d.valorPagoNoBanco, sozinha->valorPagoNoBanco);
        EXPECT_EQ(d.dataPagoNoBanco, sozinha->dataPagoNoBanco);
        EXPECT_EQ(d.dataCredito, sozinha->dataCredito);
        EXPECT_EQ(d.dataCancelamento, sozinha->dataCancelamento);
    }
    EXPECT_EQ(lidas.value(paga).sacadoNome, QStringLiteral("Bia"));
    EXPECT_EQ(lidas.value(acordo).status, 4);
    EXPECT_EQ(lidas.value(excluida).status, -1);
    EXPECT_TRUE(lidas.value(cancelada).pagoEmDuplicidade());
    EXPECT_EQ(lidas.value(cancelada).dataPagoNoBanco, QDate(2024, 3, 16));
    EXPECT_TRUE(TCobranca::lerGravadas(nullptr, {}).isEmpty());
}

TEST_F(CobrancaFixture, ComposicaoAgrupadaDaCobrancaEPendentes)
{
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (1, 'Mensalidade')"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (2, 'Taxa')"));
    const int sac = sacado(QStringLiteral("Ana"));
    const int cob = cobranca(sac, conta(), 0, "03/10/2024", "35.5");
    auto linha = [&](const QString &boleto, int produto, const char *valor, const char *complemento) {
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ST_COMPLEMENTO_COMP) VALUES (%1, %2, %3, %4, '%5')")
                       .arg(boleto).arg(sac).arg(produto).arg(QLatin1String(valor), QLatin1String(complemento)));
    };
    for (int i = 0; i < 3; ++i)
        linha(QString::number(cob), 1, "10", "jan");
    linha(QString::number(cob), 2, "5.5", "boleto");
    linha(QStringLiteral("NULL"), 2, "7", "pendente");

    TCobranca cobrancas;
    TComposicao linhas;
    cobrancas.composicaoCobranca(QString::number(cob), linhas);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].texto, QStringLiteral("3x Mensalidade jan"));
    EXPECT_DOUBLE_EQ(linhas[0].valor, 10);
    EXPECT_EQ(linhas[1].texto, QStringLiteral("Taxa  boleto"));
    EXPECT_DOUBLE_EQ(linhas[1].valor, 5.5);
    EXPECT_TRUE(linhas[1].mostrar);

    // The empty id: the pending lines.
    cobrancas.composicaoCobranca(QString(), linhas);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].texto, QStringLiteral("Taxa  pendente"));

    // The operation pair opens the same groups on the object; blank is pending.
    TKxParams p = cobrancas.listarComposicaoAgrupadaGp(&usuario);
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QStringLiteral(" %1 ").arg(cob));
    EXPECT_EQ(resultado(cobrancas.listarComposicaoAgrupada(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    QStringList grupos;
    for (; !cobrancas.Eof(); cobrancas.Next())
        grupos << cobrancas.AsString(QStringLiteral("SOMA")) + QLatin1Char(' ')
                      + cobrancas.AsString(QStringLiteral("ST_DESCRICAO_COMP"));
    EXPECT_EQ(grupos, QStringList({QStringLiteral("3 Mensalidade"), QStringLiteral("1 Taxa")}));
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QStringLiteral("  "));
    cobrancas.listarComposicaoAgrupada(p);
    EXPECT_EQ(cobrancas.AsString(QStringLiteral("ST_COMPLEMENTO_COMP")), QStringLiteral("pendente"));

    // A query that fails leaves the lines as they were and answers the failure.
    linhas = {{QStringLiteral("antes"), 1, true}};
    cobrancas.composicaoCobranca(QStringLiteral("não é número"), linhas);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].texto, QStringLiteral("antes"));
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QStringLiteral("x"));
    EXPECT_EQ(resultado(cobrancas.listarComposicaoAgrupada(p), QStringLiteral("msg_erro")),
              QStringLiteral("Erro ao atualizar boletos."));
}
