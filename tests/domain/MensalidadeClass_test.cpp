#include "MensalidadeClass.h"

#include "KxUteis.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

// A company database with an account, a product and two customers; today 15/03/2024.
class MensalidadeTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        idConta = conta();
        ana = sacado(QStringLiteral("Ana"));
        beto = sacado(QStringLiteral("Beto"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (1, 'Aula')"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (2, 'Livro')"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (3, 'Taxa')"));
    }

    int inserir(int cliente, const QString &descricao, const QDate &inicio, const QDate &fim = QDate(),
                int periodicidade = 0, int mes = 1, int produto = 1)
    {
        TMensalidadeClass m;
        m.inserirMensalidade(cliente, idConta, produto, 0, periodicidade, descricao, QStringLiteral("12345-6"),
                             QStringLiteral("0123-4"), QStringLiteral("001"), QStringLiteral("2"),
                             QStringLiteral("compl."), Currency::fromRaw(12345678), QDate(2024, 1, 1), inicio,
                             fim, TMensalidadeClass::mesesPorPeriodicidade(periodicidade, mes));
        return ultimoId(QStringLiteral("MENSALIDADE"), QStringLiteral("ID_MENSALIDADE_MENS"));
    }

    QString meses(int id)
    {
        return valor(QStringLiteral("SELECT FL_JAN_MENS||FL_FEV_MENS||FL_MAR_MENS||FL_ABR_MENS||FL_MAI_MENS||"
                                    "FL_JUN_MENS||FL_JUL_MENS||FL_AGO_MENS||FL_SET_MENS||FL_OUT_MENS||"
                                    "FL_NOV_MENS||FL_DEZ_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1")
                         .arg(id));
    }

    int idConta = 0;
    int ana = 0;
    int beto = 0;
};

TEST(MensalidadePeriodicidade, PadraoDeDezembroAJaneiro)
{
    struct Caso
    {
        int periodicidade, mes;
        const char *padrao;
    } casos[] = {
        {0, 5, ";;;;;;;;;;;;"},
        {1, 2, "0;-1;0;-1;0;-1;0;-1;0;-1;0;-1;"},   // even months
        {1, 3, "-1;0;-1;0;-1;0;-1;0;-1;0;-1;0;"},   // odd months
        {2, 11, "-1;0;-1;-1;0;-1;-1;0;-1;-1;0;-1;"}, // Nov, Aug, May, Feb
        {2, 6, "0;-1;-1;0;-1;-1;0;-1;-1;0;-1;-1;"},  // Dec, Sep, Jun, Mar
        {3, 9, "-1;-1;-1;0;-1;-1;-1;-1;-1;0;-1;-1;"}, // Sep and Mar
        {3, 2, "-1;-1;-1;-1;0;-1;-1;-1;-1;-1;0;-1;"}, // Aug and Feb
        {4, 3, "-1;-1;-1;-1;-1;-1;-1;-1;-1;0;-1;-1;"},
        {5, 3, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TMensalidadeClass::mesesPorPeriodicidade(c.periodicidade, c.mes), QLatin1String(c.padrao))
            << c.periodicidade << "/" << c.mes;
}

TEST_F(MensalidadeTest, InsercaoGravaFlagsDoPadraoTextoExatoENuloSemFim)
{
    const QString descricao = QStringLiteral("Mensalidade d'Ávila – ação");
    const int anual = inserir(ana, descricao, QDate(2024, 3, 1), QDate(), 4, 3);
    EXPECT_EQ(meses(anual), QStringLiteral("-1-10-1-1-1-1-1-1-1-1-1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_DESCRICAO_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1")
                        .arg(anual)),
              descricao);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1")
                        .arg(anual)),
              QStringLiteral("1234,5678"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(DT_FIM_MENS, 'nulo') FROM MENSALIDADE WHERE "
                                   "ID_MENSALIDADE_MENS=%1")
                        .arg(anual)),
              QStringLiteral("nulo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_EMPRESA_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1")
                        .arg(anual)),
              QStringLiteral("1"));

    const int semestral = inserir(ana, QStringLiteral("S"), QDate(2024, 9, 1), QDate(2025, 8, 31), 3, 9);
    EXPECT_EQ(meses(semestral), QStringLiteral("-1-10-1-1-1-1-10-1-1-1"));
    const int mensal = inserir(beto, QStringLiteral("M"), QDate(2024, 1, 1));
    EXPECT_EQ(meses(mensal), QStringLiteral("000000000000"));
}

TEST_F(MensalidadeTest, AlteracaoParaMensalDevolveTodosOsMeses)
{
    const int id = inserir(ana, QStringLiteral("Trimestral"), QDate(2024, 2, 1), QDate(), 2, 11);
    EXPECT_EQ(meses(id), QStringLiteral("-10-1-10-1-10-1-10-1"));
    TMensalidadeClass m;
    m.alterarMensalidade(id, beto, idConta, 2, 0, 0, QStringLiteral("Joana d'Arc"), QStringLiteral("1"),
                         QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("3"), QString(),
                         Currency::fromUnits(10), QDate(2024, 3, 1), QDate(2024, 4, 1), QDate(2024, 12, 31),
                         QString());
    EXPECT_EQ(meses(id), QStringLiteral("000000000000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CLIENTE_MENS||'/'||ID_PRODUTO_PRD||'/'||ST_DESCRICAO_MENS||'/'||"
                                   "DT_FIM_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1")
                        .arg(id)),
              QStringLiteral("%1/2/Joana d'Arc/2024-12-31").arg(beto));
    m.alterarMensalidade(id, beto, idConta, 2, 0, 4, QStringLiteral("Anual"), QString(), QString(), QString(),
                         QStringLiteral("1"), QString(), Currency::fromUnits(10), QDate(2024, 3, 1),
                         QDate(2024, 4, 1), QDate(), TMensalidadeClass::mesesPorPeriodicidade(4, 4));
    EXPECT_EQ(meses(id), QStringLiteral("-1-1-10-1-1-1-1-1-1-1-1"));
}

// The month flags go into the statement unquoted: anything but 0 / -1 is refused
// before a statement runs.
TEST_F(MensalidadeTest, PadraoDeMesesEstranhoNaoEntraNaInstrucao)
{
    TMensalidadeClass m;
    const QString padrao = QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0) ; DELETE FROM SACADO;--");
    EXPECT_THROW(m.inserirMensalidade(ana, idConta, 1, 0, 4, QStringLiteral("x"), {}, {}, {}, QStringLiteral("1"),
                                      {}, Currency(), QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(),
                                      QStringLiteral("0;-1;x;")),
                 KxError);
    EXPECT_THROW(m.alterarMensalidade(1, ana, idConta, 1, 0, 4, QStringLiteral("x"), {}, {}, {},
                                      QStringLiteral("1"), {}, Currency(), QDate(2024, 1, 1), QDate(2024, 1, 1),
                                      QDate(), padrao),
                 KxError);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MENSALIDADE")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SACADO")), QStringLiteral("2"));
}

TEST_F(MensalidadeTest, DesativarProdutosRecusasEContagens)
{
    TMensalidadeClass m;
    TDadosSeguranca semDireito;
    TKxParams p = m.desativarProdutosGp(&semDireito);
    p.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("TIPO"), QStringLiteral("1"));
    EXPECT_EQ(m.desativarProdutos(p), (QStringList{QStringLiteral("id_erro=0"), QStringLiteral("msg_erro=Acesso Negado.")}));

    usuario.setRight(32, true);
    TKxParams vazio = m.desativarProdutosGp(&usuario);
    vazio.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("  "));
    vazio.SetParam(QStringLiteral("TIPO"), QStringLiteral("1"));
    EXPECT_EQ(m.desativarProdutos(vazio),
              (QStringList{QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Nenhum produto ou serviço marcado")}));

    // An ended recurring charge still blocks its product.
    inserir(ana, QStringLiteral("Aula"), QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 1, 1);
    TKxParams bloqueado = m.desativarProdutosGp(&usuario);
    bloqueado.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("1"));
    bloqueado.SetParam(QStringLiteral("TIPO"), QStringLiteral("1"));
    const QStringList r1 = m.desativarProdutos(bloqueado);
    EXPECT_EQ(r1, (QStringList{QStringLiteral("id_retorno=-1"),
                               QStringLiteral("alerta=0 Produto(s) desativado(s) com sucesso. \r\n1 Produto(s) não "
                                              "puderam ser desativado(s) pois possuem vínculos com mensalidades\r\n0 "
                                              "Produto(s) com erro."),
                               QStringLiteral("desativado=1")}))
        << lista(r1);

    TKxParams dois = m.desativarProdutosGp(&usuario);
    dois.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("1,2,,3"));
    dois.SetParam(QStringLiteral("TIPO"), QStringLiteral("1"));
    const QStringList r2 = m.desativarProdutos(dois);
    EXPECT_EQ(resultado(r2, QStringLiteral("alerta")),
              QStringLiteral("2 Produto(s) desativado(s) com sucesso. \r\n1 Produto(s) não puderam ser "
                             "desativado(s) pois possuem vínculos com mensalidades\r\n0 Produto(s) com erro."));
    EXPECT_EQ(resultado(r2, QStringLiteral("desativado")), QStringLiteral("<none>"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_DESATIVADO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD <= 3 ORDER BY ID_PRODUTO_PRD")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")}));

    TKxParams ativar = m.desativarProdutosGp(&usuario);
    ativar.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("2"));
    ativar.SetParam(QStringLiteral("TIPO"), QStringLiteral("0"));
    EXPECT_EQ(m.desativarProdutos(ativar),
              (QStringList{QStringLiteral("id_retorno=-1"),
                           QStringLiteral("alerta=1 Produto(s) ativados(s) com sucesso. \r\n0 Produto(s) com erro.")}));

    // A flag that is not a number never reaches the statement: counted as an error.
    TKxParams estranho = m.desativarProdutosGp(&usuario);
    estranho.SetParam(QStringLiteral("LISTA_PRODUTOS"), QStringLiteral("3"));
    estranho.SetParam(QStringLiteral("TIPO"), QStringLiteral("0 WHERE 1=1 --"));
    EXPECT_EQ(resultado(m.desativarProdutos(estranho), QStringLiteral("alerta")),
              QStringLiteral("0 Produto(s) ativados(s) com sucesso. \r\n1 Produto(s) com erro."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_DESATIVADO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD <= 3 ORDER BY ID_PRODUTO_PRD")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
}

TEST_F(MensalidadeTest, ListagemEscondeEncerradasEClientesDesativados)
{
    inserir(ana, QStringLiteral("Aula de violão"), QDate(2024, 1, 1));
    inserir(ana, QStringLiteral("Encerrada"), QDate(2023, 1, 1), QDate(2024, 3, 14));
    inserir(beto, QStringLiteral("Aula de canto"), QDate(2024, 1, 1), QDate(2024, 3, 15));
    const int caio = sacado(QStringLiteral("Caio"));
    inserir(caio, QStringLiteral("Aula"), QDate(2024, 1, 1));
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='2024-03-14' WHERE ID_SACADO_SAC=%1").arg(caio));

    TMensalidadeClass m;
    TKxParams p = m.listarMensalidadesGp(nullptr);
    EXPECT_EQ(resultado(m.listarMensalidades(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(p.GetParam(QStringLiteral("ORDENACAO")), QStringLiteral("ID_CLIENTE_MENS"));
    EXPECT_EQ(linhas(m, "ST_DESCRICAO_MENS"),
              (QStringList{QStringLiteral("Aula de violão"), QStringLiteral("Aula de canto")}));

    p.SetParam(QStringLiteral("MOSTRAR_INATIVOS"), QStringLiteral("sim"));
    m.listarMensalidades(p);
    EXPECT_EQ(linhas(m, "ST_DESCRICAO_MENS").size(), 4);

    // The product pattern is upper-cased, accents included.
    p.SetParam(QStringLiteral("PRODUTO"), QStringLiteral("violão"));
    p.SetParam(QStringLiteral("ID_CLIENTE_MENS"), QString::number(ana));
    m.listarMensalidades(p);
    EXPECT_EQ(linhas(m, "ST_NOME_SAC"), QStringList{QStringLiteral("Ana")});
}

TEST_F(MensalidadeTest, ListagemRecusaTextoQueMudariaAInstrucao)
{
    inserir(ana, QStringLiteral("Aula"), QDate(2024, 1, 1));
    const QStringList falha{QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao listar as mensalidades.")};
    const char *const casos[][2] = {
        {"ID_CLIENTE_MENS", "1 OR 1=1"},
        {"ID_CONTA_CB", "1) --"},
        {"DIA_VENCIMENTO", "0 OR 1=1"},
        {"ORDENACAO", "ST_NOME_SAC; DELETE FROM SACADO"},
    };
    for (const auto &c : casos) {
        TMensalidadeClass m;
        TKxParams p = m.listarMensalidadesGp(nullptr);
        p.SetParam(QLatin1String(c[0]), QLatin1String(c[1]));
        EXPECT_EQ(m.listarMensalidades(p), falha) << c[0];
    }
    // An apostrophe in the product pattern is text, not the end of a literal.
    TMensalidadeClass m;
    TKxParams p = m.listarMensalidadesGp(nullptr);
    p.SetParam(QStringLiteral("PRODUTO"), QStringLiteral("d'a"));
    EXPECT_EQ(resultado(m.listarMensalidades(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_TRUE(m.Eof());
}

TEST_F(MensalidadeTest, RelatoriosDeConquistadasEDesativadas)
{
    inserir(ana, QStringLiteral("Ganha"), QDate(2024, 2, 1));
    inserir(beto, QStringLiteral("Antiga"), QDate(2023, 1, 1), QDate(2024, 2, 10));
    inserir(beto, QStringLiteral("Fora"), QDate(2023, 1, 1), QDate(2023, 5, 10));
    const int caio = sacado(QStringLiteral("Caio"));
    inserir(caio, QStringLiteral("Do desativado"), QDate(2023, 6, 1));
    banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='2024-02-20' WHERE ID_SACADO_SAC=%1").arg(caio));

    TMensalidadeClass m;
    TDadosSeguranca semDireito;
    const QStringList negado{QStringLiteral("id_erro=0"), QStringLiteral("msg_erro=Acesso Negado.")};
    TKxParams n1 = m.listarMensalidadesConquistadasGp(&semDireito);
    EXPECT_EQ(m.listarMensalidadesConquistadas(n1), negado);
    EXPECT_EQ(m.listarMensalidadesDesativadas(n1), negado);
    EXPECT_EQ(m.listarClientesSemMensalidade(n1), negado);

    usuario.setRight(80, true);
    TKxParams p = m.listarMensalidadesConquistadasGp(&usuario);
    p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/02/2024"));
    p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("29/02/2024"));
    EXPECT_EQ(resultado(m.listarMensalidadesConquistadas(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(linhas(m, "ST_DESCRICAO_MENS"), QStringList{QStringLiteral("Ganha")});

    m.listarMensalidadesDesativadas(p);
    EXPECT_EQ(linhas(m, "ST_DESCRICAO_MENS"),
              (QStringList{QStringLiteral("Antiga"), QStringLiteral("Do desativado")}));
    p.SetParam(QStringLiteral("SACADOS"), QString::number(caio));
    m.listarMensalidadesDesativadas(p);
    EXPECT_EQ(linhas(m, "ST_DESCRICAO_MENS"), QStringList{QStringLiteral("Do desativado")});

    p.SetParam(QStringLiteral("SACADOS"), QStringLiteral("1) OR (1=1"));
    EXPECT_EQ(m.listarMensalidadesDesativadas(p),
              (QStringList{QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao listar as mensalidades.")}));
    p.SetParam(QStringLiteral("SACADOS"), QString());
    p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/02/2024"));
    EXPECT_EQ(m.listarMensalidadesConquistadas(p),
              (QStringList{QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao listar as mensalidades.")}));
}

TEST_F(MensalidadeTest, ClientesSemMensalidadeEmCurso)
{
    inserir(ana, QStringLiteral("Em curso"), QDate(2024, 1, 1));
    inserir(beto, QStringLiteral("Encerrada"), QDate(2023, 1, 1), QDate(2024, 1, 31));
    const int caio = sacado(QStringLiteral("Caio"));
    usuario.setRight(80, true);
    TMensalidadeClass m;
    TKxParams p = m.listarClientesSemMensalidadeGp(&usuario);
    p.SetParam(QStringLiteral("POSICAO_EM"), QStringLiteral("15/03/2024"));
    p.SetParam(QStringLiteral("ORDER_BY"), QStringLiteral("1"));
    EXPECT_EQ(resultado(m.listarClientesSemMensalidade(p), QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(linhas(m, "ST_NOME_SAC"), (QStringList{QStringLiteral("Beto"), QStringLiteral("Caio")}));
    Q_UNUSED(caio);

    p.SetParam(QStringLiteral("POSICAO_EM"), QStringLiteral("amanhã"));
    EXPECT_EQ(m.listarClientesSemMensalidade(p),
              (QStringList{QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao carregar clientes.")}));
}

TEST_F(MensalidadeTest, AlterarInicioSemDireitoGravaAuditoria)
{
    const int id = inserir(ana, QStringLiteral("Aula"), QDate(2024, 1, 1));
    TDadosSeguranca semDireito;
    semDireito.setUsuario(QStringLiteral("TESTE"));
    TMensalidadeClass m;
    TKxParams p = m.alterarInicioMensalidadeGp(&semDireito);
    p.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), QString::number(id));
    p.SetParam(QStringLiteral("DT_INICIO_MENS"), QStringLiteral("01/04/2024"));
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), QString::number(ana));
    EXPECT_EQ(m.alterarInicioMensalidade(p), (QStringList{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_INICIO_MENS FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS=%1").arg(id)),
              QStringLiteral("01/04/2024"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Data de início da mensalidade \"%1\" cliente \"%2\" alterada "
                                                      "para \"01/04/2024\"")
                                           .arg(id)
                                           .arg(ana)});

    const QStringList falha{QStringLiteral("id_erro=1"),
                            QStringLiteral("msg_erro=Erro ao alterar a data inicial das mensalidades.")};
    p.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), QStringLiteral("0 OR 1=1"));
    EXPECT_EQ(m.alterarInicioMensalidade(p), falha);
    p.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), QString::number(id));
    p.SetParam(QStringLiteral("DT_INICIO_MENS"), QStringLiteral("32/01/2024"));
    EXPECT_EQ(m.alterarInicioMensalidade(p), falha);
    EXPECT_EQ(auditoria().size(), 1);
}

// The month's run bills each customer in turn, one transaction each. A line another
// clerk moves to another customer or account, or whose customer is deactivated,
// while the run has not reached it yet is not billed where the run's list had it:
// the clerk is told, and the next run bills it where it is stored then.
TEST_F(MensalidadeTest, GeracaoCobraCadaLinhaOndeEstaGravadaQuandoChegaSuaVez)
{
    const int caio = sacado(QStringLiteral("Caio"));
    const int dora = sacado(QStringLiteral("Dora"));
    const int eva = sacado(QStringLiteral("Eva"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 10"));
    const int outraConta = conta();
    inserir(ana, QStringLiteral("Aula de Ana"), QDate(2024, 1, 1));
    const int deBeto = inserir(beto, QStringLiteral("Aula de Beto"), QDate(2024, 1, 1));
    inserir(caio, QStringLiteral("Aula de Caio"), QDate(2024, 1, 1));
    const int deDora = inserir(dora, QStringLiteral("Aula de Dora"), QDate(2024, 1, 1));
    inserir(eva, QStringLiteral("Aula de Eva"), QDate(2024, 1, 1));

    TDadosSeguranca usuario;
    usuario.setRight(10, true);
    TMensalidadeClass m;
    bool mudou = false;
    // after Ana's charge, before the run reaches the others
    const auto outroBalconista = [&](int feitos, int) {
        if (feitos != 1 || mudou)
            return;
        mudou = true;
        banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ID_CLIENTE_MENS=%1 WHERE ID_MENSALIDADE_MENS=%2")
                       .arg(caio)
                       .arg(deBeto));
        banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ID_CONTA_CB=%1 WHERE ID_MENSALIDADE_MENS=%2")
                       .arg(outraConta)
                       .arg(deDora));
        banco.exec(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC='2024-03-31' WHERE ID_SACADO_SAC=%1").arg(eva));
    };
    const auto cobradas = [this] {
        return coluna(QStringLiteral("SELECT S.ST_NOME_SAC || '|' || R.ID_CONTA_CB || '|' || C.ST_DESCRICAO_COMP "
                                     "FROM COMPO_RECEBIMENTO C JOIN RECEBIMENTO R ON "
                                     "R.ID_RECEBIMENTO_RECB = C.ID_BOLETO_COMP JOIN SACADO S ON "
                                     "S.ID_SACADO_SAC = R.ID_SACADO_SAC WHERE C.ST_MESANO_COMP = '2024-04-01' "
                                     "ORDER BY 1"));
    };
    const QString conta1 = QString::number(idConta), conta2 = QString::number(outraConta);

    TMensalidadeClass::ResultadoGeracao g = m.gerarCobrancasDoMes(QDate(2024, 4, 1), &usuario, outroBalconista);
    ASSERT_TRUE(mudou);
    EXPECT_EQ(cobradas(), (QStringList{"Ana|" + conta1 + "|Aula de Ana", "Caio|" + conta1 + "|Aula de Caio"}));
    EXPECT_EQ(g.cobrancas, 2);
    EXPECT_EQ(g.erros, QStringList{QStringLiteral(
                           "3 mensalidades mudaram de cliente ou de conta, ou tiveram o cliente desativado, enquanto "
                           "esta geração corria; não foram cobradas. Gere o mês de novo para cobrá-las como estão "
                           "gravadas agora.")});

    // the next run: Beto's former line to Caio, Dora's on her new account, Eva not at all
    g = m.gerarCobrancasDoMes(QDate(2024, 4, 1), &usuario);
    EXPECT_TRUE(g.erros.isEmpty()) << g.erros.join(' ').toStdString();
    EXPECT_EQ(g.cobrancas, 2);
    EXPECT_EQ(g.jaGeradas, 2);
    EXPECT_EQ(cobradas(), (QStringList{"Ana|" + conta1 + "|Aula de Ana", "Caio|" + conta1 + "|Aula de Beto",
                                       "Caio|" + conta1 + "|Aula de Caio", "Dora|" + conta2 + "|Aula de Dora"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_SACADO_SAC IN (%1, %2)").arg(beto).arg(eva)),
              QStringLiteral("0"));
}

} // namespace
