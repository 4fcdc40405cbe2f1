#include "CobrancaClass.h"
#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "support/CobrancaFixture.h"
#include "support/ListasResultado.h"

#include <QTemporaryDir>

// Readable failures of texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace {

const QStringList Sucesso{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")};

class Reparos : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        idSacado = sacado(QStringLiteral("Ana"));
        idConta = conta();
        idProduto = QString::number(produto(QStringLiteral("Mensalidade")));
    }

    int linha(int idCobranca, const QString &produto, const QString &valor)
    {
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP) VALUES (%1, %2, %3, %4)")
                       .arg(idCobranca)
                       .arg(idSacado)
                       .arg(produto, valor));
        return ultimoId(QStringLiteral("COMPO_RECEBIMENTO"), QStringLiteral("ID_COMPOSICAO_COMP"));
    }

    // A centre of a tree (0 departments, 1 projects), the tree's default or not.
    int centro(const QString &nome, int tipo, bool padrao = false)
    {
        banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, FL_PADRAO_CC) "
                                  "VALUES ('%1', '%1', %2, %3)")
                       .arg(nome)
                       .arg(tipo)
                       .arg(padrao ? QStringLiteral("1") : QStringLiteral("NULL")));
        return ultimoId(QStringLiteral("CENTRO_CUSTO"), QStringLiteral("ID_CENTRO_CUSTO_CC"));
    }

    int produto(const QString &descricao)
    {
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (FL_SERVICO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                                  "VALUES (0, '%1', 10)")
                       .arg(descricao));
        return valor(QStringLiteral("SELECT MAX(ID_PRODUTO_PRD) FROM PRODUTOS WHERE ID_PRODUTO_PRD < 999999988"))
            .toInt();
    }

    void parte(int idProduto, int idCentro, const QString &percentual)
    {
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) "
                                  "VALUES (%1, %2, %3)")
                       .arg(idProduto)
                       .arg(idCentro)
                       .arg(percentual));
    }

    // The product's shares as "centre:percent" in centre order.
    QStringList partes(int idProduto)
    {
        return coluna(QStringLiteral("SELECT ID_CENTRO_CUSTO_CC || ':' || CAST(NM_PARTICIPACAO_MOVC AS NUMERIC(18,2)) "
                                     "FROM PRODUTO_CC WHERE ID_PRODUTO_PRD = %1 "
                                     "ORDER BY ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC")
                          .arg(idProduto));
    }

    // The charge's lines as "product:value:special".
    QStringList linhas(int idCobranca)
    {
        return coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ':' || ST_VALOR_COMP || ':' || FL_ESPECIAL_COMP "
                                     "FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1 ORDER BY ID_COMPOSICAO_COMP")
                          .arg(idCobranca));
    }

    QString contagem(const QString &tabela)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    }

    QStringList totais(const QString &inicio = QString(), const QString &fim = QString())
    {
        TKxParams p = cobrancas.corrigirTotaisComposicaoGp(&usuario);
        p.SetParam(QStringLiteral("DATA_INICIO"), inicio);
        p.SetParam(QStringLiteral("DATA_FIM"), fim);
        return cobrancas.corrigirTotaisComposicao(p.CheckParams());
    }

    QStringList datas(const QString &inicio, const QString &fim)
    {
        TKxParams p = cobrancas.corrigirDatasLiquidacaoGp(&usuario);
        p.SetParam(QStringLiteral("DATA_INICIO"), inicio);
        p.SetParam(QStringLiteral("DATA_FIM"), fim);
        return cobrancas.corrigirDatasLiquidacao(p.CheckParams());
    }

    QStringList rateio() { return cobrancas.corrigirRateioProdutos(cobrancas.corrigirRateioProdutosGp(&usuario)); }

    TCobranca cobrancas;
    int idSacado = 0;
    int idConta = 0;
    QString idProduto;
};

// Composition totals -----------------------------------------------------------

TEST_F(Reparos, TotaisGanhamLinhaDeEquilibrioUmaSoVez)
{
    struct Caso
    {
        const char *total, *emitido;
        QStringList linhas;
        QString esperada; // the balancing line, empty when none
    };
    const QList<Caso> casos = {
        {"100", "100", {"90.0000"}, "999999998:10.0000:0"},
        {"100", "95", {"90.0000"}, "999999989:10.0000:1"},
        {"100", "95", {"110.0000"}, "999999988:-10.0000:1"},
        {"50", "50", {}, "999999998:50.0000:0"},
        // A total with four decimals: the lines are compared as stored.
        {"100.1234", "100.1234", {"60.0000", "40.1200"}, "999999998:0.0034:0"},
        {"100", "100", {"60.0000", "40.0000"}, ""},
    };
    QList<int> ids;
    for (const Caso &c : casos) {
        const int id = cobranca(idSacado, idConta, 1, QStringLiteral("2024-03-10"), QLatin1String(c.total),
                                {QStringLiteral("VL_EMITIDO_RECB=") + QLatin1String(c.emitido)});
        for (const QString &v : c.linhas)
            linha(id, idProduto, v);
        ids << id;
    }
    // Lines whose product does not exist, or that have none.
    const int orfa = linha(ids.last(), QStringLiteral("424242"), QStringLiteral("0"));
    const int semProduto = linha(ids.last(), QStringLiteral("NULL"), QStringLiteral("0"));

    for (int rodada = 0; rodada < 2; ++rodada) {
        ASSERT_EQ(totais(), Sucesso);
        for (int i = 0; i < casos.size(); ++i) {
            QStringList esperadas;
            for (const QString &v : casos[i].linhas)
                esperadas << idProduto + QStringLiteral(":%1:0").arg(v);
            if (!casos[i].esperada.isEmpty())
                esperadas << casos[i].esperada;
            if (i == casos.size() - 1)
                esperadas << QStringLiteral("999999998:0.0000:0") << QStringLiteral("999999998:0.0000:0");
            EXPECT_EQ(lista(linhas(ids[i])), lista(esperadas)) << "caso " << i << " rodada " << rodada;
        }
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP=%1")
                        .arg(orfa)),
              QStringLiteral("999999998"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP=%1")
                        .arg(semProduto)),
              QStringLiteral("999999998"));
}

TEST_F(Reparos, TotaisDoPeriodoSoLiquidadasNoCreditoEAbertasNoVencimento)
{
    const int liquidadaNoPeriodo = cobranca(idSacado, idConta, 1, QStringLiteral("2024-01-10"), QStringLiteral("80"),
                                            {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-05'")});
    const int liquidadaAntes = cobranca(idSacado, idConta, 1, QStringLiteral("2024-03-10"), QStringLiteral("80"),
                                        {QStringLiteral("DT_RECEBIMENTO_RECB='2024-02-05'")});
    const int abertaNoPeriodo = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("70"));
    const int abertaDepois = cobranca(idSacado, idConta, 0, QStringLiteral("2024-04-20"), QStringLiteral("70"));
    const int cancelada = cobranca(idSacado, idConta, 2, QStringLiteral("2024-03-20"), QStringLiteral("70"));

    ASSERT_EQ(totais(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")), Sucesso);
    EXPECT_EQ(linhas(liquidadaNoPeriodo), QStringList{QStringLiteral("999999998:80.0000:0")});
    EXPECT_EQ(linhas(abertaNoPeriodo), QStringList{QStringLiteral("999999998:70.0000:0")});
    for (int id : {liquidadaAntes, abertaDepois, cancelada})
        EXPECT_TRUE(linhas(id).isEmpty()) << id;

    // A date that is none writes nothing.
    EXPECT_EQ(totais(QStringLiteral("32/03/2024"), QStringLiteral("31/03/2024")),
              TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir os lançantos de desconto e acréscimo.")));
    EXPECT_EQ(contagem(QStringLiteral("COMPO_RECEBIMENTO")), QStringLiteral("2"));
}

TEST_F(Reparos, TotaisQueFalhamNaoGravamNenhumaLinha)
{
    const int primeira = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-10"), QStringLiteral("5"));
    const int segunda = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-10"), QStringLiteral("7"));
    // The engine refuses the second charge's line.
    banco.exec(QStringLiteral("CREATE EXCEPTION RECUSADA 'recusada'"));
    banco.exec(QStringLiteral("CREATE TRIGGER RECUSA_SETE FOR COMPO_RECEBIMENTO BEFORE INSERT AS BEGIN "
                              "IF (NEW.ST_VALOR_COMP = 7) THEN EXCEPTION RECUSADA; END"));
    EXPECT_EQ(totais(),
              TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir os lançantos de desconto e acréscimo.")));
    EXPECT_TRUE(linhas(primeira).isEmpty());
    EXPECT_TRUE(linhas(segunda).isEmpty());
}

// Settlement dates ----------------------------------------------------------------

TEST_F(Reparos, DatasLiquidacaoRelatadasELimpas)
{
    auto gerada = [](const char *mais) {
        return QStringList{QStringLiteral("DT_GERACAO_RECB='2024-03-02'"), QLatin1String(mais)};
    };
    const int semCredito = cobranca(idSacado, idConta, 1, QStringLiteral("2024-03-10"), QStringLiteral("10"),
                                    gerada("DT_LIQUIDACAO_RECB='2024-03-09'"));
    const int abertaSemVencimento = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-10"), QStringLiteral("10"),
                                             gerada("DT_RECEBIMENTO_RECB='2024-03-09'"));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET DT_VENCIMENTO_RECB = NULL WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(abertaSemVencimento));
    // Open with a due date: not one of the statement's rows, its date stays.
    const int abertaComVencimento = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-10"),
                                             QStringLiteral("10"), gerada("DT_RECEBIMENTO_RECB='2024-03-09'"));
    const int foraDoPeriodo = cobranca(idSacado, idConta, 1, QStringLiteral("2024-03-10"), QStringLiteral("10"),
                                       {QStringLiteral("DT_GERACAO_RECB='2024-01-02'")});
    Q_UNUSED(foraDoPeriodo);
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV, "
                              "DT_LIQUIDACAO_MOV, FL_STATUS_MOV, VL_VALOR_MOV) VALUES "
                              "(71, '2024-03-03', '2024-03-10', NULL, 1, 5)"));
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV, "
                              "DT_LIQUIDACAO_MOV, FL_STATUS_MOV, VL_VALOR_MOV) VALUES "
                              "(72, '2024-03-03', NULL, '2024-03-04', 0, 5)"));

    const QStringList alerta{QStringLiteral("id_retorno=-1"),
                             QStringLiteral("alerta=Verifique as mensagens no visualizador de logs.")};
    EXPECT_EQ(datas(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")), alerta);
    const QStringList relatos{QStringLiteral("Teste: O boleto %1 está liquidado e não possui data de crédito.").arg(semCredito),
                              QStringLiteral("Teste: O lançamento 71 está liquidado e não possui data de crédito")};
    QStringList primeira = auditoria();
    primeira.sort();
    QStringList esperada = relatos;
    esperada << QStringLiteral("Teste: A data de crédito e liquidação do boleto %1 foi limpa.").arg(abertaSemVencimento)
             << QStringLiteral("Teste: A data de liquidação do lançamento 72 foi limpa.");
    esperada.sort();
    EXPECT_EQ(primeira, esperada);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1 AND "
                                   "DT_RECEBIMENTO_RECB IS NULL AND DT_LIQUIDACAO_RECB IS NULL")
                        .arg(abertaSemVencimento)),
              QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_LIQUIDACAO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV=72")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(abertaComVencimento)),
              QStringLiteral("09/03/2024"));
    // The settled charge keeps the date it has.
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || DT_LIQUIDACAO_RECB FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(semCredito)),
              QStringLiteral("1 2024-03-09 00:00:00.0000"));

    // Again: what was cleared is not found; the settled ones are reported again.
    banco.exec(QStringLiteral("DELETE FROM AUDITORIA"));
    EXPECT_EQ(datas(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")), alerta);
    QStringList segunda = auditoria();
    segunda.sort();
    EXPECT_EQ(segunda, relatos);

    EXPECT_EQ(datas(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024")), Sucesso);
    EXPECT_EQ(datas(QString(), QStringLiteral("30/04/2024")),
              TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir data de liquidação das cobranças.")));
}

// Product shares ---------------------------------------------------------------------

TEST_F(Reparos, RateioCompletaCadaArvoreNoCentroPadrao)
{
    const int dep = centro(QStringLiteral("1"), 0, true);
    const int proj = centro(QStringLiteral("1"), 1, true);
    const int outroDep = centro(QStringLiteral("2"), 0);
    const int outroProj = centro(QStringLiteral("2"), 1);

    const int faltaDep = produto(QStringLiteral("Falta departamento"));
    parte(faltaDep, dep, QStringLiteral("60"));
    parte(faltaDep, outroDep, QStringLiteral("30"));
    parte(faltaDep, outroProj, QStringLiteral("100"));
    const int soProjeto = produto(QStringLiteral("Só projeto"));
    parte(soProjeto, outroProj, QStringLiteral("100"));
    const int semPartes = produto(QStringLiteral("Sem partes"));
    // Two department shares and no project share.
    const int doisDep = produto(QStringLiteral("Dois departamentos"));
    parte(doisDep, outroDep, QStringLiteral("50"));
    parte(doisDep, outroDep, QStringLiteral("50"));
    const int terco = produto(QStringLiteral("Terços"));
    for (int i = 0; i < 3; ++i)
        parte(terco, outroDep, QStringLiteral("33.3333333333"));
    parte(terco, outroProj, QStringLiteral("100"));
    const int excesso = produto(QStringLiteral("Excesso"));
    parte(excesso, outroDep, QStringLiteral("160"));
    parte(excesso, outroProj, QStringLiteral("100"));

    for (int rodada = 0; rodada < 2; ++rodada) {
        ASSERT_EQ(rateio(), Sucesso);
        const auto s = [](int c, const char *v) { return QStringLiteral("%1:%2").arg(c).arg(QLatin1String(v)); };
        EXPECT_EQ(partes(faltaDep), QStringList({s(dep, "10.00"), s(dep, "60.00"), s(outroDep, "30.00"),
                                                 s(outroProj, "100.00")}));
        EXPECT_EQ(partes(soProjeto), QStringList({s(dep, "100.00"), s(outroProj, "100.00")}));
        EXPECT_EQ(partes(semPartes), QStringList({s(dep, "100.00"), s(proj, "100.00")}));
        EXPECT_EQ(partes(doisDep), QStringList({s(proj, "100.00"), s(outroDep, "50.00"), s(outroDep, "50.00")}));
        EXPECT_EQ(partes(terco).size(), 4);
        EXPECT_EQ(partes(excesso), QStringList({s(dep, "-60.00"), s(outroDep, "160.00"), s(outroProj, "100.00")}));
    }
}

TEST_F(Reparos, RateioSemCentroPadraoNaoGravaNada)
{
    centro(QStringLiteral("1"), 0, true);
    const int semPartes = produto(QStringLiteral("Sem partes"));
    const QString antes = contagem(QStringLiteral("PRODUTO_CC"));
    const QStringList r = rateio();
    EXPECT_EQ(resultado(r, QStringLiteral("id_erro")), QStringLiteral("1"));
    EXPECT_NE(resultado(r, QStringLiteral("msg_erro")), QString());
    EXPECT_EQ(contagem(QStringLiteral("PRODUTO_CC")), antes);
    EXPECT_TRUE(partes(semPartes).isEmpty());
}

// Migration to the treasury -----------------------------------------------------------

class Migracao : public Reparos
{
protected:
    void SetUp() override
    {
        Reparos::SetUp();
        Paths::setProgramDir(programa.path());
        IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), banco.dir());
        sessao = std::make_unique<TUsuario>();
        sessao->setVersao(TUsuario::VersaoPrograma);
        usuarioGlobal = sessao.get();
        dep = centro(QStringLiteral("1"), 0, true);
        proj = centro(QStringLiteral("1"), 1, true);
    }
    void TearDown() override
    {
        usuarioGlobal = nullptr;
        Paths::setProgramDir(QString());
        Reparos::TearDown();
    }

    QStringList migrar(const QString &centroDepartamento = QString())
    {
        TKxParams p = cobrancas.migrarProdutosEspeciaisGp(&usuario);
        p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC_PROJ"), QString::number(proj));
        p.SetParam(QStringLiteral("ID_CENTRO_CUSTO_CC_DEP"),
                   centroDepartamento.isEmpty() ? QString::number(dep) : centroDepartamento);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1"));
        for (const char *conta : {"CONTA_SEM_COMPOSICAO", "CONTA_JUROS", "CONTA_MULTA", "CONTA_ATUALIZACAO",
                                  "CONTA_HONORARIO", "CONTA_ACORDO", "CONTA_DESCONTO", "CONTA_OUTROS_CUSTOS",
                                  "CONTA_PAGAMENTO_MENOR", "CONTA_PAGAMENTO_MAIOR", "CONTA_CONSUMO_PAGAMENTO_MENOR",
                                  "CONTA_CONSUMO_PAGAMENTO_MAIOR"})
            p.SetParam(QLatin1String(conta), QStringLiteral("1.1.") + QString::number(qstrlen(conta) % 6 + 1));
        return cobrancas.migrarProdutosEspeciais(p.CheckParams());
    }

    bool temColuna(const char *coluna)
    {
        TcustomDados dados;
        return TUsuario::colunaExiste(dados, QStringLiteral("RECEBIMENTO"), QLatin1String(coluna));
    }

    QStringList chaves()
    {
        return coluna(QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                     "WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND RDB$CONSTRAINT_NAME IN "
                                     "('FK_COMPORECEBIMENTO_PRODUTO', 'FK_COMPORECEBIMENTO_RECB', "
                                     "'FK_PRODUTOS_CONTAS', 'FK_IMPOSTO_FAVORECIDO', 'FK_IMPOSTO_CONTAS', "
                                     "'PRODUTO_PRODUTOCC_FK', 'CENTROCUSTO_PRODUTO_CC_FK') ORDER BY 1"));
    }

    QTemporaryDir programa;
    std::unique_ptr<TUsuario> sessao;
    int dep = 0, proj = 0;
};

TEST_F(Migracao, PreparaProdutosLinhasColunasEChavesEPodeRodarDeNovo)
{
    // A reserved product with a share twice on the project centre.
    parte(999999997, proj, QStringLiteral("50"));
    parte(999999997, proj, QStringLiteral("50"));
    // An agreement: the charge it created has a line without product, the one it
    // replaced too, and a second created charge has no lines at all.
    const int criada = cobranca(idSacado, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("30"));
    const int substituida = cobranca(idSacado, idConta, 4, QStringLiteral("2024-02-10"), QStringLiteral("30"));
    const int criadaSemLinhas = cobranca(idSacado, idConta, 0, QStringLiteral("2024-05-10"), QStringLiteral("0"));
    banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC) VALUES (5, 1, %1)")
                   .arg(idSacado));
    for (const auto &[id, tipo] : {std::pair{criada, 1}, {substituida, 10}, {criadaSemLinhas, 1}})
        banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                  "VALUES (5, %1, %2)")
                       .arg(id)
                       .arg(tipo));
    const int linhaCriada = linha(criada, QStringLiteral("NULL"), QStringLiteral("30"));
    const int linhaSubstituida = linha(substituida, QStringLiteral("NULL"), QStringLiteral("30"));
    const int comMenosUm = cobranca(idSacado, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("12"));
    linha(comMenosUm, QStringLiteral("-1"), QStringLiteral("12"));

    QStringList depois;
    for (int rodada = 0; rodada < 2; ++rodada) {
        ASSERT_EQ(lista(migrar()), lista(Sucesso)) << "rodada " << rodada;

        for (int id = 999999988; id <= 999999999; ++id)
            EXPECT_EQ(partes(id), QStringList({QStringLiteral("%1:100.00").arg(dep), QStringLiteral("%1:100.00").arg(proj)}))
                << id;
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_CONTAS_CONT || '/' || ID_PLANOCONTA_PLC FROM PRODUTOS "
                                       "WHERE ID_PRODUTO_PRD = 999999997")),
                  QStringLiteral("1.1.6/1"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID_PRODUTO_PRD BETWEEN 999999988 AND "
                                       "999999999 AND ST_CONTAS_CONT IS NULL")),
                  QStringLiteral("0"));

        EXPECT_EQ(valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP=%1")
                            .arg(linhaCriada)),
                  QStringLiteral("999999999"));
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_PRODUTO_PRD FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP=%1")
                            .arg(linhaSubstituida)),
                  QStringLiteral("999999998"));
        EXPECT_EQ(linhas(comMenosUm), QStringList{QStringLiteral("999999998:12.0000:0")});
        EXPECT_TRUE(linhas(criadaSemLinhas).isEmpty());

        EXPECT_EQ(chaves(), QStringList({QStringLiteral("CENTROCUSTO_PRODUTO_CC_FK"),
                                         QStringLiteral("FK_COMPORECEBIMENTO_PRODUTO"),
                                         QStringLiteral("FK_COMPORECEBIMENTO_RECB"),
                                         QStringLiteral("FK_IMPOSTO_CONTAS"), QStringLiteral("FK_IMPOSTO_FAVORECIDO"),
                                         QStringLiteral("FK_PRODUTOS_CONTAS"), QStringLiteral("PRODUTO_PRODUTOCC_FK")}));
        EXPECT_EQ(sessao->lerIni(QStringLiteral("Migracao"), QStringLiteral("status")), QStringLiteral("1"));
        EXPECT_EQ(auditoria().last(), QStringLiteral("Migração executada"));

        const QStringList agora{contagem(QStringLiteral("PRODUTO_CC")), contagem(QStringLiteral("COMPO_RECEBIMENTO")),
                                contagem(QStringLiteral("RECEBIMENTO"))};
        if (rodada == 1)
            EXPECT_EQ(agora, depois) << "a second run changes nothing";
        depois = agora;
    }
}

TEST_F(Migracao, PassoQueFalhaEDitoEOsOutrosRodam)
{
    // No right 78 for the accounts; a line of a charge that no longer exists keeps
    // its key from being created.
    usuario.setRight(78, false);
    const int apagada = cobranca(idSacado, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("10"));
    linha(apagada, QStringLiteral("1"), QStringLiteral("10"));
    banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(apagada));

    const QString chave = QStringLiteral("Erro ao criar a FOREIGN KEY \"FK_COMPORECEBIMENTO_RECB\" na tabela "
                                         "\"COMPO_RECEBIMENTO\".");
    EXPECT_EQ(lista(migrar()), lista(TKxParams::ErrorResult(
                                   0, QStringLiteral("Erro ao lançar apropriação nos produtos padrão.\n") + chave)));
    // The line is still there, its product repaired; the other steps ran.
    EXPECT_EQ(contagem(QStringLiteral("COMPO_RECEBIMENTO")), QStringLiteral("1"));
    EXPECT_EQ(chaves().size(), 6);
    EXPECT_TRUE(auditoria().contains(chave));
    EXPECT_EQ(sessao->lerIni(QStringLiteral("Migracao"), QStringLiteral("status")), QStringLiteral("1"));
}

TEST_F(Migracao, ApropriacaoQueFalhaNaoApagaPartes)
{
    // Two shares on the project centre, and a department centre that does not
    // exist: the project shares are not deleted without their replacement.
    parte(999999996, proj, QStringLiteral("40"));
    parte(999999996, proj, QStringLiteral("60"));
    const QStringList r = migrar(QStringLiteral("987654"));
    EXPECT_EQ(resultado(r, QStringLiteral("id_erro")), QStringLiteral("0"));
    EXPECT_TRUE(resultado(r, QStringLiteral("msg_erro")).startsWith(QStringLiteral("Erro ao lançar apropriação")));
    const QStringList depois = partes(999999996);
    EXPECT_TRUE(depois.contains(QStringLiteral("%1:40.00").arg(proj))) << depois.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("%1:60.00").arg(proj)));
}

} // namespace
