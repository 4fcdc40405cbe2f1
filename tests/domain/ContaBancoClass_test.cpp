#include "ContaBancoClass.h"
#include "TransacaoDados.h"

#include "SqlTexto.h"
#include "support/CobrancaFixture.h"

#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;

class ContaBanco : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(3, true);
        usuario.setRight(77, true);
    }

    QStringList nova(Valores valores)
    {
        TKxParams p = contas.novaContaGp(&usuario);
        p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("237"));
        p.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), QStringLiteral("1234-5"));
        p.SetParam(QStringLiteral("ST_CONTA_CB"), QStringLiteral("98765-4"));
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
        p.SetParam(QStringLiteral("DT_SALDOINICIAL_CB"), QStringLiteral("01/01/2024"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        return contas.novaConta(p.CheckParams());
    }

    // The register's change of an account: new bank, agency and account, its copies
    // selected by the account's id.
    QStringList alterar(int id, const QString &md5, Valores valores)
    {
        TKxParams p = contas.alterarContaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(id));
        p.SetParam(QStringLiteral("BANCO"), QStringLiteral("001"));
        p.SetParam(QStringLiteral("AGENCIABANCO"), QStringLiteral("0123-4"));
        p.SetParam(QStringLiteral("CONTA"), QStringLiteral("12345-6"));
        p.SetParam(QStringLiteral("ST_DESCRICAO_CB"), QStringLiteral("Conta"));
        p.SetParam(QStringLiteral("MD5ContaBanco"), md5);
        p.SetParam(QStringLiteral("EditConta"), QStringLiteral("ID_CONTA_CB = '%1'").arg(id));
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
        p.SetParam(QStringLiteral("DT_SALDOINICIAL_CB"), QStringLiteral("01/01/2024"));
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        return contas.alterarConta(p.CheckParams());
    }

    QStringList excluir(int id)
    {
        TKxParams p = contas.excluirContaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(id));
        return contas.excluirConta(p.CheckParams());
    }

    QString daConta(const char *coluna, int id)
    {
        return valor(QStringLiteral("SELECT %1 FROM CONTA_BANCO WHERE ID_CONTA_CB=%2").arg(QLatin1String(coluna)).arg(id));
    }

    // The agency copies of one account: its charges, composition lines and
    // recurring charges, in that order.
    QStringList copias(int idConta)
    {
        QStringList agencias;
        for (const char *tabela : {"RECEBIMENTO", "COMPO_RECEBIMENTO", "MENSALIDADE"})
            agencias << valor(QStringLiteral("SELECT ST_AGENCIABANCO_CB FROM %1 WHERE ID_CONTA_CB=%2")
                                  .arg(QLatin1String(tabela))
                                  .arg(idConta));
        return agencias;
    }

    // A charge, a composition line and a recurring charge issued on the account.
    void emitirCopias(int idConta, const QString &agencia)
    {
        const int cliente = sacado(QStringLiteral("Ana"));
        cobranca(cliente, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("10"),
                 {QStringLiteral("ST_AGENCIABANCO_CB='%1'").arg(agencia)});
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_SACADO_COMP, ID_CONTA_CB, ST_AGENCIABANCO_CB) "
                                  "VALUES (%1, %2, '%3')").arg(cliente).arg(idConta).arg(agencia));
        banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_CONTA_CB, ST_AGENCIABANCO_CB) "
                                  "VALUES (%1, %2, '%3')").arg(cliente).arg(idConta).arg(agencia));
    }

    TContaBanco contas;
};

const QStringList Sucesso{QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")};

} // namespace

TEST_F(ContaBanco, NovaContaAtivaOuDesativadaPelaDataDeSaldoFinal)
{
    // What the register typed is stored exactly: apostrophes, accents, "%", "_"
    // and Windows-1252 punctuation.
    const QString digitado = QStringLiteral("D'Ávila – “Ltda” 50%_");
    EXPECT_EQ(nova({{"ST_DESCRICAO_CB", digitado}, {"ST_LOCALPAGAMENTO_CB", "Pagável em qualquer agência d'Ávila"},
                    {"VL_SALDOINICIAL_CB", "1.234,56"}, {"ID_EMPRESA_EMP", "9"}, {"ST_MD5_CB", "abc"},
                    {"NM_CNAB_CB", "240"}}),
              (QStringList{QStringLiteral("id_retorno=1"), QStringLiteral("alerta=")}));
    const int aberta = ultimoId(QStringLiteral("CONTA_BANCO"), QStringLiteral("ID_CONTA_CB"));
    EXPECT_EQ(daConta("ST_DESCRICAO_CB", aberta), digitado);
    EXPECT_EQ(daConta("ST_LOCALPAGAMENTO_CB", aberta), QStringLiteral("Pagável em qualquer agência d'Ávila"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CONTA_BANCO WHERE ST_DESCRICAO_CB=" + SqlTexto::literal(digitado)),
              QStringLiteral("1"));
    EXPECT_EQ(daConta("VL_SALDOINICIAL_CB", aberta), QStringLiteral("1234,56"));
    EXPECT_EQ(daConta("DT_SALDOINICIAL_CB", aberta), QStringLiteral("01/01/2024"));
    EXPECT_EQ(daConta("ID_EMPRESA_EMP || '|' || FL_DESATIVAR_CB || '|' || FL_FECHADA_CB || '|' || NM_CNAB_CB", aberta),
              QStringLiteral("1|0|0|240"));
    EXPECT_EQ(daConta("ST_MD5_CB", aberta), QString());
    EXPECT_EQ(daConta("DT_SALDOFINAL_CB", aberta), QString());

    // The answer is the id the database gave, whatever id was passed.
    EXPECT_EQ(nova({{"DT_SALDOFINAL_CB", "31/12/2024"}, {"ID_CONTA_CB", "9"}}),
              (QStringList{QStringLiteral("id_retorno=2"), QStringLiteral("alerta=")}));
    const int fechada = ultimoId(QStringLiteral("CONTA_BANCO"), QStringLiteral("ID_CONTA_CB"));
    EXPECT_EQ(daConta("FL_DESATIVAR_CB", fechada), QStringLiteral("1"));
    EXPECT_EQ(daConta("DT_SALDOFINAL_CB", fechada), QStringLiteral("31/12/2024"));
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Nova Conta bancária id:1 ."),
                                        QStringLiteral("Nova Conta bancária id:2 .")}));
}

TEST_F(ContaBanco, NovaContaRecusada)
{
    // A date that is not one writes nothing; neither does a user without the right.
    EXPECT_EQ(nova({{"ID_CONTA_CB", "7"}, {"DT_SALDOINICIAL_CB", "31/02/2024"}}),
              QStringList({QStringLiteral("id_erro=2"), QStringLiteral("msg_erro=Impossível Nova: Conta Bancária id 7")}));
    EXPECT_EQ(nova({{"ID_CONTA_CB", "7"}, {"DT_ALTERACAO_SINCRO", ""}})[0], QStringLiteral("id_erro=2"));
    usuario.setRight(3, false);
    EXPECT_EQ(nova({}), QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Acesso Negado.")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONTA_BANCO")), QStringLiteral("0"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ContaBanco, AlteracaoReescreveAsCopiasSoSemRegistroOnline)
{
    const int local = conta({"ST_AGENCIABANCO_CB='9999-9'"});
    const int registrada = conta({"ST_AGENCIABANCO_CB='8888-8'", "ST_MD5_CB='0123456789ABCDEF0123456789ABCDEF'"});
    emitirCopias(local, QStringLiteral("9999-9"));
    emitirCopias(registrada, QStringLiteral("8888-8"));

    EXPECT_EQ(alterar(local, QString(), {{"ST_DESCRICAO_CB", "Conta d'Ávila – “Sul”"}}), Sucesso);
    EXPECT_EQ(copias(local), QStringList({"0123-4", "0123-4", "0123-4"}));
    EXPECT_EQ(daConta("ST_AGENCIABANCO_CB", local), QStringLiteral("0123-4"));
    EXPECT_EQ(daConta("ST_DESCRICAO_CB", local), QStringLiteral("Conta d'Ávila – “Sul”"));

    // A registered account changes alone; the other account's copies stay as well.
    EXPECT_EQ(alterar(registrada, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), {}), Sucesso);
    EXPECT_EQ(daConta("ST_AGENCIABANCO_CB", registrada), QStringLiteral("0123-4"));
    EXPECT_EQ(copias(registrada), QStringList({"8888-8", "8888-8", "8888-8"}));
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Conta bancária alterada id:%1, nome: \"Conta d'Ávila – “Sul”\".")
                                            .arg(local),
                                        QStringLiteral("Conta bancária alterada id:%1, nome: \"Conta\".").arg(registrada)}));
}

TEST_F(ContaBanco, AlteracaoQueFalhaNaoDeixaCopiasTrocadas)
{
    const int id = conta({"ST_AGENCIABANCO_CB='9999-9'"});
    emitirCopias(id, QStringLiteral("9999-9"));
    const QStringList falha{QStringLiteral("id_erro=2"),
                            QStringLiteral("msg_erro=Impossível Alterar: Conta Bancária id %1").arg(id)};

    // The account's update fails after the copies were rewritten: all is undone.
    EXPECT_EQ(alterar(id, QString(), {{"NM_CNAB_CB", "quatrocentos"}}), falha);
    EXPECT_EQ(copias(id), QStringList({"9999-9", "9999-9", "9999-9"}));
    EXPECT_EQ(daConta("ST_AGENCIABANCO_CB", id), QStringLiteral("9999-9"));

    // A closing date that is not one, or a copy condition that would end the
    // statement, stops before anything is written.
    EXPECT_EQ(alterar(id, QString(), {{"DT_SALDOFINAL_CB", "32/01/2024"}}), falha);
    EXPECT_EQ(alterar(id, QString(), {{"EditConta", "1=1; DELETE FROM RECEBIMENTO"}}), falha);
    EXPECT_EQ(copias(id), QStringList({"9999-9", "9999-9", "9999-9"}));
    EXPECT_TRUE(auditoria().isEmpty());

    // Clearing the closing date reactivates the account.
    banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET FL_DESATIVAR_CB=1, DT_SALDOFINAL_CB='2024-01-31'"));
    EXPECT_EQ(alterar(id, QString(), {}), Sucesso);
    EXPECT_EQ(daConta("FL_DESATIVAR_CB || '|' || COALESCE(DT_SALDOFINAL_CB, 'null')", id), QStringLiteral("0|null"));
}

TEST_F(ContaBanco, ExclusaoRecusadaEnquantoHaCobrancas)
{
    const int comCobranca = conta();
    emitirCopias(comCobranca, QStringLiteral("0123-4"));
    EXPECT_EQ(excluir(comCobranca),
              QStringList({QStringLiteral("id_erro=1"),
                           QStringLiteral("msg_erro=Impossível excluir: a Conta Bancária id %1 possui cobranças. "
                                          "Informe a data de saldo final para desativá-la.")
                               .arg(comCobranca)}));
    EXPECT_EQ(daConta("COUNT(*)", comCobranca), QStringLiteral("1"));
    // Its charges are still listed with their account.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO, CONTA_BANCO "
                                   "WHERE CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB")),
              QStringLiteral("1"));
    EXPECT_TRUE(auditoria().isEmpty());

    const int semCobranca = conta();
    EXPECT_EQ(excluir(semCobranca), Sucesso);
    EXPECT_EQ(daConta("COUNT(*)", semCobranca), QStringLiteral("0"));
    // An id that is not stored is "deleted" all the same.
    EXPECT_EQ(excluir(999), Sucesso);
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Conta bancária excluída id %1.").arg(semCobranca),
                                        QStringLiteral("Conta bancária excluída id 999.")}));

    usuario.setRight(3, false);
    EXPECT_EQ(excluir(comCobranca), QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Acesso Negado.")}));
}

TEST_F(ContaBanco, ListasDeContas)
{
    const int comum = conta({"ST_DESCRICAO_CB='Comum'", "ID_TIPOCONTABANCO_CB=2"});
    const int online = conta({"ST_DESCRICAO_CB='Online'", "FL_GERARONLINE_CB=1", "ID_TIPOCONTABANCO_CB=1"});
    conta({"ST_DESCRICAO_CB='Desativada'", "FL_DESATIVAR_CB=1"});
    conta({"ST_DESCRICAO_CB='Fechada'", "FL_FECHADA_CB=1"});

    auto listadas = [this](const QString &flOnline) {
        TKxParams p = contas.listarContasGp(&usuario);
        p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("FL_GERARONLINE_CB"), flOnline);
        EXPECT_EQ(contas.listarContas(p.CheckParams()), Sucesso);
        QStringList nomes;
        for (; !contas.Eof(); contas.Next())
            nomes << contas.AsString(QStringLiteral("ST_DESCRICAO_CB"));
        return nomes;
    };
    EXPECT_EQ(listadas(QStringLiteral("1")), QStringList({"Online"}));
    for (const char *outro : {"", "0", "x", "2"})
        EXPECT_EQ(listadas(QLatin1String(outro)), QStringList({"Comum", "Desativada"})) << outro;

    auto ids = [this] {
        QStringList lidos;
        for (; !contas.Eof(); contas.Next())
            lidos << contas.AsString(QStringLiteral("ID_CONTA_CB"));
        return lidos;
    };
    ASSERT_TRUE(contas.carregarContas(1, true));
    EXPECT_EQ(ids(), QStringList({QString::number(online), QString::number(comum)}));
    EXPECT_EQ(contas.sqlContas().first(), QStringLiteral("SELECT * FROM CONTA_BANCO, BANCOS"));
    ASSERT_TRUE(contas.carregarContas(1, false));
    EXPECT_FALSE(contas.AsString(QStringLiteral("ST_NOMEBANCO_BAN")).isEmpty());
    EXPECT_EQ(ids(), QStringList({QString::number(comum)}));
    contas.AddFilter(QStringLiteral("ID_CONTA_CB <> %1").arg(comum));
    ASSERT_TRUE(contas.carregarContas(1, true));
    EXPECT_EQ(ids(), QStringList({QString::number(online)}));
    contas.ClearFilter();
    ASSERT_TRUE(contas.carregarContasResumo(1));
    EXPECT_EQ(ids(), QStringList({QString::number(comum)}));
    EXPECT_EQ(contas.sqlContas().size(), 5);

    ASSERT_TRUE(contas.carregarBancos());
    EXPECT_GT(contas.RecordCount(), 0);
}

TEST_F(ContaBanco, LocalizaEEditaAConta)
{
    const int id = conta({"ST_CONTA_CB='12''345-6'", "ST_PROXIMONN_CB='77'"});
    ASSERT_TRUE(contas.localizarConta(QStringLiteral("12'345-6"), QStringLiteral("001"), QStringLiteral("0123-4")));
    EXPECT_EQ(contas.AsInteger(QStringLiteral("ID_CONTA_CB")), id);
    EXPECT_EQ(contas.AsString(QStringLiteral("ST_PROXIMONN_CB")), QStringLiteral("77"));
    ASSERT_TRUE(contas.localizarConta(QStringLiteral("12'345-6' OR '1'='1"), QStringLiteral("001"),
                                      QStringLiteral("0123-4")));
    EXPECT_TRUE(contas.Eof());

    TKxParams p = contas.editarContaGp(&usuario);
    p.SetParamAt(QStringLiteral("CONTA_BANCO.ID_EMPRESA_EMP"), 1, QStringLiteral("1"));
    p.SetParamAt(QStringLiteral("CONTA_BANCO.ID_CONTA_CB"), 1, QString::number(id));
    EXPECT_EQ(contas.editarConta(p), Sucesso);
    EXPECT_EQ(contas.AsString(QStringLiteral("ST_CARTEIRA_CB")), QStringLiteral("18"));
    EXPECT_EQ(contas.AsString(QStringLiteral("FL_USARFAIXANN_CB")), QStringLiteral("0"));

    p.SetParamAt(QStringLiteral("CONTA_BANCO.ID_CONTA_CB"), 1, QStringLiteral("1 OR 1=1"));
    EXPECT_EQ(contas.editarConta(p), QStringList({QStringLiteral("id_erro=2"),
                                                  QStringLiteral("msg_erro=Impossível Editar: Conta Bancária id 1 OR 1=1")}));
    usuario.setRight(77, false);
    EXPECT_EQ(contas.editarConta(p)[1], QStringLiteral("msg_erro=Acesso Negado."));
}

TEST_F(ContaBanco, FaixasDeNossoNumero)
{
    const int id = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='500'"});
    // Texts stored as given, apostrophes included.
    ASSERT_TRUE(contas.inserirFaixa(id, QStringLiteral("1000"), QStringLiteral("1999")));
    ASSERT_TRUE(contas.inserirFaixa(id, QStringLiteral("100"), QStringLiteral("199")));
    ASSERT_TRUE(contas.inserirFaixa(id, QStringLiteral("7'0"), QStringLiteral("x")));
    ASSERT_TRUE(contas.carregarFaixas(id));
    QStringList faixas;
    QList<qint64> idsFaixas;
    for (; !contas.Eof(); contas.Next()) {
        faixas << contas.AsString(QStringLiteral("ST_INICIOFAIXA_FX")) + QLatin1Char('-')
                      + contas.AsString(QStringLiteral("ST_FIMFAIXA_FX"));
        idsFaixas << contas.AsInteger(QStringLiteral("ID_FAIXA_FX"));
    }
    EXPECT_EQ(faixas, QStringList({"100-199", "1000-1999", "7'0-x"}));
    ASSERT_TRUE(contas.excluirFaixa(id, idsFaixas.last()));

    // 500 lies below the range 1000..1999: the charge takes 1000, the account keeps 1001.
    qint64 numero = 0;
    {
        // taken inside a charge's transaction, as issuing takes it
        TransacaoDados transacao(nullptr, TransacaoDados::Tipo::Fila);
        ASSERT_TRUE(TContaBanco::reservarNossoNumero(nullptr, QString::number(id), 0, numero));
        transacao.commit();
    }
    EXPECT_EQ(numero, 1000);
    EXPECT_EQ(daConta("ST_PROXIMONN_CB", id), QStringLiteral("1001"));

    // Past every range: refused, the account's number untouched.
    ASSERT_TRUE(contas.gravarProximoNossoNumero(QStringLiteral("2000"), id));
    {
        TransacaoDados transacao(nullptr, TransacaoDados::Tipo::Fila);
        EXPECT_FALSE(TContaBanco::reservarNossoNumero(nullptr, QString::number(id), 0, numero));
    }
    EXPECT_EQ(daConta("ST_PROXIMONN_CB", id), QStringLiteral("2000"));

    // A charge on that account answers the refusal and is not issued.
    const int cliente = sacado(QStringLiteral("Ana"));
    TCobranca cobrancas;
    TKxParams p = cobrancas.gerarBoletoGp(&usuario);
    p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
    p.SetParam(QStringLiteral("idContaBanco"), QString::number(id));
    p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
    p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
    p.SetParam(QStringLiteral("valor"), QStringLiteral("10,00"));
    EXPECT_EQ(cobrancas.gerarBoleto(p.CheckParams()),
              QStringList({QStringLiteral("id_erro=2"), QStringLiteral("msg_erro=") + TContaBanco::FaixaExcedida}));
    EXPECT_EQ(TContaBanco::FaixaExcedida,
              QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("0"));
}

// The numbers a run of charges can still take, as the reservation would hand them
// out: from the next number on, gaps between ranges skipped, overlaps counted once.
TEST_F(ContaBanco, NumerosDisponiveisContamComoAReservaToma)
{
    struct Caso
    {
        QStringList faixas;
        const char *proximo;
        qint64 disponiveis;
    };
    const Caso casos[] = {
        {{"1000-1010"}, "1", 11},
        {{"700-700", "800-801"}, "1", 3},
        {{"700-710", "705-720"}, "1", 21},
        {{"700-710"}, "705", 6},
        {{"700-710"}, "711", 0},
        {{"500-999", "80-90"}, "", 511},
    };
    for (const Caso &caso : casos) {
        const int id = conta({QStringLiteral("FL_USARFAIXANN_CB=1"),
                              QStringLiteral("ST_PROXIMONN_CB='%1'").arg(QLatin1String(caso.proximo))});
        for (const QString &faixa : caso.faixas)
            ASSERT_TRUE(
                contas.inserirFaixa(id, faixa.section(QLatin1Char('-'), 0, 0), faixa.section(QLatin1Char('-'), 1)));
        EXPECT_EQ(TContaBanco::numerosDisponiveis(nullptr, QString::number(id)), caso.disponiveis)
            << caso.faixas.join(QLatin1Char(' ')).toStdString() << " / " << caso.proximo;
    }
    // an account that does not number from ranges
    EXPECT_EQ(TContaBanco::numerosDisponiveis(nullptr, QString::number(conta())), -1);
}
