#include "PlanoContasClass.h"

#include "EmpresaClass.h"
#include "SqlTexto.h"
#include "Win1252.h"
#include "support/PlanoContasFixture.h"

#include <QDir>
#include <QFile>

namespace {

const QString Negado = QStringLiteral("Acesso negado.");
const QString NegadoN = QStringLiteral("Acesso Negado.");
const QString EmUso = QStringLiteral("Impossível excluir está conta categoria.\r\nEla já está sendo usada.");

class PlanoContas : public PlanoContasFixture
{
protected:
    void TearDown() override { planoContasClass::liberarContasGlobal(); }

    QStringList nova(const QString &conta, int plano = 1, const QString &natureza = QStringLiteral("3"))
    {
        TKxParams p = plano_.novaContaGp(&usuario);
        p.SetParam(QStringLiteral("CONTA"), conta);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(plano));
        p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), natureza);
        return plano_.novaConta(p.CheckParams());
    }

    QStringList alterar(const QString &chave, const QString &conta, int plano = 1)
    {
        TKxParams p = plano_.alterarContaGp(&usuario);
        p.SetParam(QStringLiteral("ST_CONTAS_CONT"), chave);
        p.SetParam(QStringLiteral("CONTA"), conta);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(plano));
        p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QStringLiteral("3"));
        return plano_.alterarConta(p.CheckParams());
    }

    QStringList excluir(const QString &chave, const QString &descricao, const QString &plano = QStringLiteral("1"))
    {
        TKxParams p = plano_.excluirContaGp(&usuario);
        p.SetParam(QStringLiteral("ST_ORDENACAO_CONT"), chave);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), plano);
        p.SetParam(QStringLiteral("ST_DESCRICAO_CONT"), descricao);
        return plano_.excluirConta(p.CheckParams());
    }

    QStringList gravarPlano(const QString &nome, const QString &id = QString())
    {
        TKxParams p = plano_.gravarPlanoContasGp(&usuario);
        p.SetParam(QStringLiteral("NOME"), nome);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), id);
        p.SetParam(QStringLiteral("EDITAR"), id.isEmpty() ? QString() : QStringLiteral("1"));
        return plano_.gravarPlanoContas(p.CheckParams());
    }

    QStringList excluirPlano(const QString &id, const QString &padrao, bool limpar = false)
    {
        TKxParams p = limpar ? plano_.limparPlanoContasGp(&usuario) : plano_.excluirPlanoContasGp(&usuario);
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), id);
        p.SetParam(QStringLiteral("ST_NOME_PLC"), QStringLiteral("Plano d'Obra"));
        p.SetParam(QStringLiteral("PLANOPADRAO"), padrao);
        p.CheckParams();
        return limpar ? plano_.limparPlanoContas(p) : plano_.excluirPlanoContas(p);
    }

    // "code|description|key|nature" of a chart's accounts, in the listing's order.
    QStringList listar(const QString &plano, const QString &busca = QString(), const QString &natureza = QString())
    {
        TKxParams p = plano_.listarPlanoContasGp(&usuario);
        p.SetParam(QStringLiteral("ID_PLANOCONTAS_PLC"), plano);
        p.SetParam(QStringLiteral("ST_DESCRICAO_CONT"), busca);
        p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), natureza);
        EXPECT_EQ(plano_.listarPlanoContas(p), sucesso());
        QStringList linhas;
        for (; !plano_.Eof(); plano_.Next())
            linhas << plano_.AsString(QStringLiteral("ST_CONTAS_CONT")) + QLatin1Char('|')
                          + plano_.AsString(QStringLiteral("ST_DESCRICAO_CONT")) + QLatin1Char('|')
                          + plano_.AsString(QStringLiteral("ST_ORDENACAO_CONT")) + QLatin1Char('|')
                          + plano_.AsString(QStringLiteral("FL_NATUREZA_CONT"));
        return linhas;
    }

    // "description|key|nature" of one account; empty when there is none.
    QString descricao(const char *codigo, int plano = 1)
    {
        return valor(QStringLiteral("SELECT ST_DESCRICAO_CONT || '|' || ST_ORDENACAO_CONT || '|' || FL_NATUREZA_CONT "
                                    "FROM CONTAS WHERE ID_PLANOCONTA_PLC = %1 AND ST_CONTAS_CONT = '%2'")
                         .arg(plano)
                         .arg(QLatin1String(codigo)));
    }

    QString contas(int plano = 1)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE ID_PLANOCONTA_PLC = %1").arg(plano));
    }

    void segundoPlano()
    {
        banco.exec(QStringLiteral("INSERT INTO PLANOCONTAS (ID_PLANOCONTA_PLC, ST_NOME_PLC) VALUES (5, 'Outro')"));
        for (const char *conta : {"1 Receitas", "1.1 INSS", "2 Despesas", "2.1 Pessoal", "2.1.1 Salário 2.1"})
            ASSERT_EQ(nova(QString::fromUtf8(conta), 5), sucesso());
    }

    TPlanoContasClass plano_;
};

} // namespace

TEST_F(PlanoContas, ModeloInicialCarregaNaArvoreComCodigosEChaves)
{
    TEmpresa empresa;
    empresa.carregarEmpresa(1);
    ASSERT_EQ(empresa.idPlanoContas, 1);
    planoContasClass::renovarContasGlobal(nullptr, empresa.idPlanoContas);
    ASSERT_NE(contasGlobal, nullptr);
    const TContas &c = *contasGlobal;
    ASSERT_EQ(c.size(), 87);
    EXPECT_EQ(c.first(), QStringLiteral("ST_CONTAS_CONT=1;ST_DESCRICAO_CONT=Receitas;ST_ORDENACAO_CONT=001.000.000.000;"
                                        "FL_NATUREZA_CONT=0"));
    EXPECT_EQ(c.last(), QStringLiteral("ST_CONTAS_CONT=3.4;ST_DESCRICAO_CONT=Pagamento a menor;"
                                       "ST_ORDENACAO_CONT=003.004.000.000;FL_NATUREZA_CONT=3"));
    // Every key is the one its code makes, and the lines follow the keys: 2.1.10
    // after 2.1.9, 2.11 after 2.9.
    QStringList chaves, titulos;
    for (const QString &linha : c) {
        const QString codigo = c.buscarValor(linha.section(QLatin1Char(';'), 0, 0), QStringLiteral("ST_CONTAS_CONT"));
        const QString chave = c.buscarValor(QStringLiteral("ST_CONTAS_CONT=") + codigo, QStringLiteral("ST_ORDENACAO_CONT"));
        EXPECT_EQ(chave, TPlanoContasClass::ordenacaoConta(codigo)) << codigo.toStdString();
        chaves << chave;
        if (c.buscarValor(QStringLiteral("ST_CONTAS_CONT=") + codigo, QStringLiteral("FL_NATUREZA_CONT")) == QLatin1String("0"))
            titulos << codigo;
    }
    QStringList ordenadas = chaves;
    ordenadas.sort();
    EXPECT_EQ(chaves, ordenadas);
    EXPECT_EQ(titulos, QStringList({"1", "1.1", "1.2", "2", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.9",
                                    "2.11", "2.12", "2.13", "3"}));
    EXPECT_EQ(c.buscarValor(QStringLiteral("ST_CONTAS_CONT= 2.1.10 "), QStringLiteral("ST_DESCRICAO_CONT")),
              QStringLiteral("Sindical"));
    EXPECT_EQ(c.buscarValor(QStringLiteral("ST_ORDENACAO_CONT=002.011.004.000"), QStringLiteral("ST_CONTAS_CONT")),
              QStringLiteral("2.11.4"));
    EXPECT_EQ(c.buscarValor(QStringLiteral("ST_CONTAS_CONT=9.9"), QStringLiteral("ST_DESCRICAO_CONT")), QString());

    // Amounts roll up to every ancestor, which takes its description from the cache.
    TArvorePlc arvore;
    arvore.adicionarValor(QStringLiteral("2.1.9"), QStringLiteral("INSS"), QStringLiteral("002.001.009.000"),
                          Currency::fromUnits(100), 3, 3);
    arvore.adicionarValor(QStringLiteral("2.1.8"), QStringLiteral("FGTS"), QStringLiteral("002.001.008.000"),
                          Currency::fromUnits(50), 3, 3);
    arvore.adicionarValor(QStringLiteral("1.1.5"), QStringLiteral("Mensalidade"), QStringLiteral("001.001.005.000"),
                          Currency::fromCents(1), 12, 3);
    QStringList nos;
    for (int i = 0; i < arvore.count(); ++i) {
        const TGalhoArvorePlc *g = arvore.galho(i);
        nos << g->indentacao() + g->conta + QLatin1Char('|') + g->descricao + QLatin1Char('|') + g->ordenacao
                   + QLatin1Char('|') + QString::number(g->natureza) + QLatin1Char('|')
                   + (g->raiz ? QStringLiteral("raiz") : QString()) + QLatin1Char('|')
                   + g->valores[3].toDecimalText(2) + QLatin1Char('|') + g->valores[12].toDecimalText(2);
    }
    EXPECT_EQ(nos, QStringList({"    2|Custeio|002.000.000.000|0|raiz|150.00|0.00",
                                "        2.1|Pessoal|002.001.000.000|0||150.00|0.00",
                                "            2.1.9|INSS|002.001.009.000|3||100.00|0.00",
                                "            2.1.8|FGTS|002.001.008.000|3||50.00|0.00",
                                "    1|Receitas|001.000.000.000|0|raiz|0.00|0.01",
                                "        1.1|Produtos e Serviços|001.001.000.000|0||0.00|0.01",
                                "            1.1.5|Mensalidade|001.001.005.000|3||0.00|0.01"}));
    arvore.ordenar();
    QStringList ordem;
    for (int i = 0; i < arvore.count(); ++i)
        ordem << arvore.galho(i)->conta;
    EXPECT_EQ(ordem, QStringList({"1", "1.1", "1.1.5", "2", "2.1", "2.1.8", "2.1.9"}));
    EXPECT_EQ(arvore.descricaoConta(QStringLiteral("2.1")), QStringLiteral("Pessoal"));
    EXPECT_EQ(arvore.localizarGalho(QStringLiteral("2.1.9"), QStringLiteral("inss")), nullptr);
    ASSERT_NE(arvore.localizarGalho(QStringLiteral("2.1.9"), QStringLiteral("INSS")), nullptr);
    EXPECT_THROW(arvore.adicionarValor(QStringLiteral("2"), QStringLiteral("Custeio"), QString(), Currency(), 13, 0),
                 KxError);
    EXPECT_THROW(arvore.adicionarValor(QStringLiteral("2"), QStringLiteral("Custeio"), QString(), Currency(), 0, 0),
                 KxError);
}

TEST_F(PlanoContas, ArvoreSemCacheDaPaisSemDescricao)
{
    // The trial balance passes no key: parents get none either, and without the
    // cache no description. A different description is a different node.
    TArvorePlc arvore;
    arvore.adicionarValor(QStringLiteral("3.1"), QStringLiteral("Retenção"), QString(), Currency::fromUnits(7), 1, 3);
    arvore.adicionarValor(QStringLiteral("3.1"), QStringLiteral("Retenção outra"), QString(), Currency::fromUnits(2), 1, 3);
    ASSERT_EQ(arvore.count(), 3);
    EXPECT_EQ(arvore.galho(0)->conta, QStringLiteral("3"));
    EXPECT_EQ(arvore.galho(0)->descricao, QString());
    EXPECT_EQ(arvore.galho(0)->ordenacao, QString());
    EXPECT_EQ(arvore.galho(0)->valores[1], Currency::fromUnits(9));
    EXPECT_EQ(arvore.galho(2)->descricao, QStringLiteral("Retenção outra"));
}

TEST_F(PlanoContas, CodigosChavesENiveis)
{
    const struct
    {
        const char *codigo, *chave, *pai, *nivel0, *nivel1;
    } casos[] = {
        {"1", "001.000.000.000", "1", "1", "1"},
        {"1.2", "001.002.000.000", "1", "1", "1.2"},
        {"2.1.10", "002.001.010.000", "2.1", "2", "2.1"},
        {"1234.5", "123.004.005.000", "1234", "1234", "1234.5"},
        {"1.2.3.4", "001.002.003.004", "1.2.3", "1", "1.2"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QLatin1String(c.codigo);
        EXPECT_EQ(TPlanoContasClass::ordenacaoConta(codigo), QLatin1String(c.chave));
        EXPECT_EQ(TArvorePlc::contaPai(codigo), QLatin1String(c.pai));
        EXPECT_EQ(TPlanoContasClass::contaAteNivel(codigo, 0), QLatin1String(c.nivel0));
        EXPECT_EQ(TPlanoContasClass::contaAteNivel(codigo, 1), QLatin1String(c.nivel1));
        EXPECT_EQ(TArvorePlc::ehContaRaiz(codigo), !codigo.contains(QLatin1Char('.')));
    }
    EXPECT_EQ(planoContasClass::contarPontos(QStringLiteral("2.1.9")), 2);
    EXPECT_EQ(TPlanoContasClass::contaAteNivel(QStringLiteral("1.2.3"), 2), QStringLiteral("1.2.3"));

    const struct
    {
        const char *chave, *pai;
    } pais[] = {
        {"001.002.003.000", "001.002.000.000"}, {"001.002.000.000", "001.000.000.000"},
        {"001.002.003.004", "001.002.003.000"}, {"001.000.000.000", "001.000.000.000"},
        {"", ""},                               {"001", "001"},
    };
    for (const auto &c : pais)
        EXPECT_EQ(TArvorePlc::ordenacaoPai(QLatin1String(c.chave)), QLatin1String(c.pai)) << c.chave;

    const auto no = [](const char *chave) {
        return TGalhoArvorePlc(QString(), QLatin1String(chave), false, Currency(), 1, 0, QString());
    };
    EXPECT_LT(planoContasClass::compararOrdenacao(no("001.002.000.000"), no("003.000.000.000")), 0);
    EXPECT_GT(planoContasClass::compararOrdenacao(no("004.000.000.000"), no("001.000.000.000")), 0);
    EXPECT_EQ(planoContasClass::compararOrdenacao(no(""), no("000.000")), 0);
    EXPECT_LT(planoContasClass::compararOrdenacao(no("-5"), no("")), 0);
}

TEST_F(PlanoContas, NovaContaFormatosEMensagens)
{
    segundoPlano();
    const QStringList antes = auditoria();
    EXPECT_EQ(nova(QStringLiteral("1.8 INSS")), sucesso());
    EXPECT_EQ(descricao("1.8"), QStringLiteral("INSS|001.008.000.000|3"));
    EXPECT_EQ(nova(QStringLiteral("1.1.1.1 X"), 1, QStringLiteral("0")), sucesso());
    EXPECT_EQ(descricao("1.1.1.1"), QStringLiteral("X|001.001.001.001|0"));
    EXPECT_EQ(nova(QStringLiteral("1.2.9 Juros/Multa")), sucesso());
    EXPECT_EQ(descricao("1.2.9"), QStringLiteral("Juros|001.002.009.000|3"));
    // An apostrophe is part of the name, stored as typed.
    EXPECT_EQ(nova(QStringLiteral("2.5.4 Conta d'Água")), sucesso());
    EXPECT_EQ(descricao("2.5.4"), QStringLiteral("Conta d'Água|002.005.004.000|3"));
    // The same code in another chart is another account.
    EXPECT_EQ(nova(QStringLiteral("1.8 INSS"), 5), sucesso());

    const QString longo = QString(16, QLatin1Char('9'));
    const struct
    {
        QString conta;
        QStringList esperado;
    } recusas[] = {
        {QStringLiteral("1.1.1.1.1 X"),
         erro(6, QStringLiteral("Não é permitido cadastrar contas com mais de 3 niveis. Conta ''1.1.1.1.1 X'' com mais "
                                "de 3 niveis."))},
        {QStringLiteral("1.1"), erro(3, QStringLiteral("Formato inválido."))},
        {QStringLiteral("Receitas"), erro(3, QStringLiteral("Formato inválido."))},
        {QStringLiteral("1.1 Outra"),
         erro(7, QStringLiteral("Já existe uma conta com o mesmo código. Conta 1.1 Outra já existe."))},
        {QStringLiteral("   "), {}},
        // Another code with the key of 1.8 (001.008.000.000) would be deleted with it.
        {QStringLiteral("1.008 Outra"),
         erro(7, QStringLiteral("Já existe uma conta com o mesmo código. Conta 1.008 Outra já existe."))},
        // A code longer than the column: refused, and said so.
        {longo + QStringLiteral(" X"),
         erro(8, QStringLiteral("Não possível cadastrar esta conta. Conta ") + longo
                     + QStringLiteral(" X não foi cadastrada."))},
    };
    for (const auto &c : recusas)
        EXPECT_EQ(nova(c.conta), c.esperado) << c.conta.toStdString();
    EXPECT_EQ(nova(QStringLiteral("4 Nada"), -1), erro(2, QStringLiteral("Você ainda não cadastrou um plano de contas.")));
    EXPECT_EQ(contas(), QStringLiteral("91"));
    EXPECT_EQ(descricao("1.1"), QStringLiteral("Produtos e Serviços|001.001.000.000|0"));

    // A chart or nature that would change the statement is refused as a failure.
    TKxParams p = plano_.novaContaGp(&usuario);
    p.SetParam(QStringLiteral("CONTA"), QStringLiteral("4 Invasor"));
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1 OR 1=1"));
    p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QStringLiteral("3"));
    EXPECT_EQ(plano_.novaConta(p), erro(8, QStringLiteral("Não possível cadastrar esta conta. Conta 4 Invasor não foi cadastrada.")));
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("FL_NATUREZA_CONT"), QStringLiteral("3'); DELETE FROM CONTAS; --"));
    EXPECT_EQ(plano_.novaConta(p).value(0), QStringLiteral("id_erro=8"));
    EXPECT_EQ(contas(), QStringLiteral("91"));

    EXPECT_EQ(auditoria().mid(antes.size()),
              QStringList({"Conta 1.8 INSS foi cadastrada.", "Conta 1.1.1.1 X foi cadastrada.",
                           "Conta 1.2.9 Juros foi cadastrada.", "Conta 2.5.4 Conta d'Água foi cadastrada.",
                           "Conta 1.8 INSS foi cadastrada.", "Não possível cadastrar esta conta " + longo + " X",
                           "Não possível cadastrar esta conta 4 Invasor", "Não possível cadastrar esta conta 4 Invasor"}));
}

TEST_F(PlanoContas, AlterarContaNoPlanoESemPerderUsadas)
{
    segundoPlano();
    ASSERT_EQ(nova(QStringLiteral("1.8 INSS")), sucesso());
    EXPECT_EQ(alterar(QStringLiteral("001.008.000.000"), QStringLiteral("1.8 Previdência d'Ouro")), sucesso());
    EXPECT_EQ(descricao("1.8"), QStringLiteral("Previdência d'Ouro|001.008.000.000|3"));
    // The other chart's 1.1 stays.
    EXPECT_EQ(alterar(QStringLiteral("001.001.000.000"), QStringLiteral("1.1 Previdência")), sucesso());
    EXPECT_EQ(descricao("1.1", 5), QStringLiteral("INSS|001.001.000.000|3"));
    // A new code.
    EXPECT_EQ(alterar(QStringLiteral("001.008.000.000"), QStringLiteral("1.9 Previdência")), sucesso());
    EXPECT_EQ(listar(QStringLiteral("1"), QStringLiteral("PREVID")),
              QStringList({"1.1|Previdência|001.001.000.000|3", "1.9|Previdência|001.009.000.000|3"}));
    // Onto another account's code: nothing changes.
    EXPECT_EQ(alterar(QStringLiteral("001.009.000.000"), QStringLiteral("1.2 Financeiras")),
              erro(7, QStringLiteral("Já existe uma conta com o mesmo código. Conta 1.2 Financeiras já existe.")));
    EXPECT_EQ(alterar(QStringLiteral("001.009.000.000"), QStringLiteral("1.9.1.1.1 Fundo")).value(0),
              QStringLiteral("id_erro=6"));
    // A failing insert keeps the old account.
    EXPECT_EQ(alterar(QStringLiteral("001.009.000.000"), QString(16, QLatin1Char('1')) + QStringLiteral(" Fundo")).value(0),
              QStringLiteral("id_erro=8"));
    EXPECT_EQ(descricao("1.9"), QStringLiteral("Previdência|001.009.000.000|3"));

    // An account in use may change its description, not its code.
    lancamento(1, QString(), QStringLiteral("2.1.9"));
    EXPECT_EQ(alterar(QStringLiteral("002.001.009.000"), QStringLiteral("2.1.19 INSS")),
              erro(9, QStringLiteral("Impossíve Alterar, pois esta sendo usada.")));
    EXPECT_EQ(alterar(QStringLiteral("002.001.009.000"), QStringLiteral("2.1.9 INSS patronal")), sucesso());
    EXPECT_EQ(descricao("2.1.9"), QStringLiteral("INSS patronal|002.001.009.000|3"));
    EXPECT_EQ(descricao("2.1.19"), QString());
    EXPECT_EQ(contas(), QStringLiteral("88"));
}

TEST_F(PlanoContas, ContaEmUsoNaoEExcluida)
{
    segundoPlano();
    lancamento(1, QString(), QStringLiteral("2.1.9"));
    banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('Receita Federal')"));
    banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ST_NOME_IMP, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, ID_FAVORECIDO_FAV) "
                              "VALUES ('IRRF', '3.1', 1, 1)"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, ST_CONTAS_CONT, ID_PLANOCONTA_PLC) "
                              "VALUES ('Aula', '1.1.5', 1)"));
    const QStringList antes = auditoria();
    for (const char *chave : {"002.001.009.000", "003.001.000.000", "001.001.005.000"})
        EXPECT_EQ(excluir(QLatin1String(chave), QStringLiteral("Usada")), erro(2, EmUso)) << chave;
    // The same codes in another chart are free.
    EXPECT_EQ(excluir(QStringLiteral("002.001.001.000"), QStringLiteral("Salário 2.1"), QStringLiteral("5")), sucesso());
    // A key that would widen the statement matches nothing.
    EXPECT_EQ(excluir(QStringLiteral("x' OR '1'='1"), QStringLiteral("Todas")), sucesso());
    EXPECT_EQ(excluir(QStringLiteral("001.000.000.000"), QStringLiteral("Receitas"), QStringLiteral("1 OR 1=1")),
              erro(2, EmUso));
    EXPECT_EQ(contas(), QStringLiteral("87"));
    // A title goes alone: the accounts below it stay.
    EXPECT_EQ(excluir(QStringLiteral("002.005.000.000"), QStringLiteral("Consumo d'Água")), sucesso());
    EXPECT_EQ(plano_.sqlAtual(), QStringLiteral("DELETE FROM CONTAS WHERE ST_ORDENACAO_CONT = '002.005.000.000'\r\n"
                                                "AND ID_PLANOCONTA_PLC = 1"));
    EXPECT_EQ(contas(), QStringLiteral("86"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE ST_CONTAS_CONT LIKE '2.5.%'")), QStringLiteral("3"));
    EXPECT_EQ(auditoria().mid(antes.size()),
              QStringList({"Conta \"Salário 2.1\" foi excluida", "Conta \"Todas\" foi excluida",
                           "Conta \"Consumo d'Água\" foi excluida"}));
}

TEST_F(PlanoContas, SemDireitoNadaMuda)
{
    usuario.setRight(66, false);
    const QStringList antes = auditoria();
    EXPECT_EQ(nova(QStringLiteral("4 Nova")), erro(1, Negado));
    EXPECT_EQ(alterar(QStringLiteral("001.000.000.000"), QStringLiteral("1 Outra")), erro(1, Negado));
    EXPECT_EQ(excluir(QStringLiteral("003.004.000.000"), QStringLiteral("Pagamento a menor")), erro(1, Negado));
    EXPECT_EQ(gravarPlano(QStringLiteral("Novo")), erro(1, Negado));
    EXPECT_EQ(gravarPlano(QStringLiteral("Novo"), QStringLiteral("1")), erro(1, Negado));
    EXPECT_EQ(excluirPlano(QStringLiteral("1"), QStringLiteral("2")), erro(1, NegadoN));
    EXPECT_EQ(excluirPlano(QStringLiteral("1"), QStringLiteral("2"), true), erro(1, NegadoN));
    EXPECT_EQ(contas(), QStringLiteral("87"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ST_NOME_PLC FROM PLANOCONTAS GROUP BY ST_NOME_PLC")),
              QStringLiteral("1Plano de contas modelo"));
    EXPECT_EQ(auditoria(), antes);
    // Reading needs no right.
    EXPECT_EQ(listar(QStringLiteral("1")).size(), 87);
}

TEST_F(PlanoContas, ListagemPorPlanoBuscaENatureza)
{
    segundoPlano();
    EXPECT_EQ(listar(QStringLiteral("5"), QStringLiteral("2.1")),
              QStringList({"2.1|Pessoal|002.001.000.000|3", "2.1.1|Salário 2.1|002.001.001.000|3"}));
    EXPECT_EQ(listar(QStringLiteral("1"), QStringLiteral("água")),
              QStringList({"2.5.1|Água|002.005.001.000|3", "2.5.2|Água mineral|002.005.002.000|3"}));
    // A quote is searched for, not a broken statement.
    EXPECT_EQ(listar(QStringLiteral("1"), QStringLiteral("d'Á")), QStringList());
    banco.exec(QStringLiteral("UPDATE CONTAS SET FL_NATUREZA_CONT = 1 WHERE ST_CONTAS_CONT = '1' AND ID_PLANOCONTA_PLC = 5"));
    banco.exec(QStringLiteral("UPDATE CONTAS SET FL_NATUREZA_CONT = 2 WHERE ST_CONTAS_CONT = '2' AND ID_PLANOCONTA_PLC = 5"));
    EXPECT_EQ(listar(QStringLiteral("5"), QString(), QStringLiteral("1")).size(), 4);
    EXPECT_FALSE(listar(QStringLiteral("5"), QString(), QStringLiteral("1")).join(QString()).contains(QStringLiteral("Despesas")));
    EXPECT_FALSE(listar(QStringLiteral("5"), QString(), QStringLiteral("2")).join(QString()).contains(QStringLiteral("Receitas")));
    EXPECT_EQ(listar(QStringLiteral("5"), QString(), QStringLiteral("3")).size(), 5);

    TKxParams todos = plano_.listarPlanoContasGp(&usuario);
    ASSERT_EQ(plano_.listarPlanoContas(todos), sucesso());
    EXPECT_EQ(plano_.sqlAtual(), QStringLiteral("SELECT * FROM PLANOCONTAS \r\nORDER BY ID_PLANOCONTA_PLC"));
    TKxParams invalido = plano_.listarPlanoContasGp(&usuario);
    invalido.SetParam(QStringLiteral("ID_PLANOCONTAS_PLC"), QStringLiteral("1 OR 1=1"));
    EXPECT_EQ(plano_.listarPlanoContas(invalido), erro(2, QStringLiteral("Impossível carregar os planos de contas.")));

    TKxParams d = plano_.descricaoContaGp(&usuario);
    d.SetParam(QStringLiteral("ST_CONTAS_CONT"), QStringLiteral("2.1"));
    d.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QStringLiteral("5"));
    EXPECT_EQ(plano_.descricaoConta(d.CheckParams()), sucesso());
    EXPECT_EQ(plano_.AsString(QStringLiteral("ST_DESCRICAO_CONT")), QStringLiteral("Pessoal"));
    d.SetParam(QStringLiteral("ST_CONTAS_CONT"), QStringLiteral("2' OR '1'='1"));
    EXPECT_EQ(plano_.descricaoConta(d), sucesso());
    EXPECT_TRUE(plano_.Eof());
    d.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString());
    EXPECT_EQ(plano_.descricaoConta(d), QStringList());
}

TEST_F(PlanoContas, PlanosGravarExcluirLimpar)
{
    const QStringList antes = auditoria();
    EXPECT_EQ(gravarPlano(QStringLiteral("Plano d'Obra ")), sucesso());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PLANOCONTA_PLC || '|' || ST_NOME_PLC FROM PLANOCONTAS WHERE ID_PLANOCONTA_PLC > 1")),
              QStringLiteral("2|Plano d'Obra "));
    EXPECT_EQ(gravarPlano(QStringLiteral("Obra nova"), QStringLiteral("2")), sucesso());
    EXPECT_EQ(gravarPlano(QStringLiteral("   ")), QStringList());
    EXPECT_EQ(gravarPlano(QString(51, QLatin1Char('x'))),
              erro(2, QStringLiteral("Não foi possível fazer cadastro. Plano de Contas  não foi cadastrado.")));
    EXPECT_EQ(gravarPlano(QStringLiteral("Todos"), QStringLiteral("2 OR 1=1")),
              erro(2, QStringLiteral("Não foi possível fazer a alteração. Plano de Contas 2 OR 1=1 não foi alterado.")));

    TKxParams n = plano_.nomePlanoContasGp(&usuario);
    n.SetParam(QStringLiteral("ID_PLANO_CONTA"), QStringLiteral("2"));
    EXPECT_EQ(plano_.nomePlanoContas(n.CheckParams()), QStringList());
    EXPECT_EQ(plano_.AsString(QStringLiteral("ST_NOME_PLC")), QStringLiteral("Obra nova"));
    TKxParams i = plano_.idPlanoContasGp(&usuario);
    i.SetParam(QStringLiteral("ST_DESCRICAO_CONTA"), QStringLiteral("Obra nova"));
    EXPECT_EQ(plano_.idPlanoContas(i.CheckParams()), QStringList());
    EXPECT_EQ(plano_.AsInteger(QStringLiteral("ID_PLANOCONTA_PLC")), 2);

    ASSERT_EQ(nova(QStringLiteral("1 Receitas"), 2), sucesso());
    ASSERT_EQ(nova(QStringLiteral("1.1 Venda"), 2), sucesso());
    const QString padrao = QStringLiteral("Impossível excluir este plano de contas. Motivo: \r\nEste plano de contas está "
                                          "definido como padrão.");
    EXPECT_EQ(excluirPlano(QStringLiteral("1"), QStringLiteral("1")), erro(2, padrao));
    EXPECT_EQ(excluirPlano(QStringLiteral("1"), QStringLiteral(" 1")), erro(2, padrao));
    EXPECT_EQ(contas(1), QStringLiteral("87"));

    // A chart whose account is in use keeps everything.
    lancamento(1, QString(), QStringLiteral("1.1"), 2);
    const QString usado = QStringLiteral("Motivo: \r\nEste plano de contas já esta sendo utilizado.");
    EXPECT_EQ(excluirPlano(QStringLiteral("2"), QStringLiteral("1")),
              erro(3, QStringLiteral("Impossível excluir este plano de contas. ") + usado));
    EXPECT_EQ(excluirPlano(QStringLiteral("2"), QStringLiteral("1"), true),
              erro(1, QStringLiteral("Impossível importar um novo plano de contas. ") + usado));
    EXPECT_EQ(contas(2), QStringLiteral("2"));
    banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_APROPRIACAO"));
    EXPECT_EQ(excluirPlano(QStringLiteral("2"), QStringLiteral("1"), true), sucesso());
    EXPECT_EQ(contas(2), QStringLiteral("0"));
    ASSERT_EQ(nova(QStringLiteral("1 Receitas"), 2), sucesso());
    EXPECT_EQ(excluirPlano(QStringLiteral("2"), QStringLiteral("1")), sucesso());
    EXPECT_EQ(contas(2), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANOCONTAS")), QStringLiteral("1"));
    EXPECT_EQ(auditoria().mid(antes.size()),
              QStringList({"Novo Plano de Contas Plano d'Obra ", "Novo Plano de Contas Obra nova",
                           "Plano de Contas  não foi cadastrado.", "Plano de Contas 2 OR 1=1 não foi alterado.",
                           "Conta 1 Receitas foi cadastrada.", "Conta 1.1 Venda foi cadastrada.",
                           "Conta 1 Receitas foi cadastrada.", "Plano de contas excluido: Nome: Plano d'Obra"}));
}

TEST_F(PlanoContas, ExportaOArquivoQueAImportacaoLe)
{
    banco.exec(QStringLiteral("INSERT INTO PLANOCONTAS (ID_PLANOCONTA_PLC, ST_NOME_PLC) VALUES (7, 'Exportado')"));
    ASSERT_EQ(nova(QStringLiteral("1 Receitas"), 7, QStringLiteral("0")), sucesso());
    ASSERT_EQ(nova(QStringLiteral("1.1 Venda d'Água"), 7), sucesso());
    const QString arquivo = banco.dir() + QStringLiteral("/plano");
    QFile velho(arquivo + QStringLiteral(".txt"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("conteúdo antigo que não pode sobrar\r\n1\r\n2\r\n3\r\n");
    velho.close();
    EXPECT_EQ(plano_.exportarPlanoContas(7, arquivo), QStringLiteral("Arquivo salvo com sucesso."));
    QFile f(arquivo + QStringLiteral(".txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Win1252::toUnicode(f.readAll()), QStringLiteral("1 Receitas*\r\n1.1 Venda d'Água\r\n"));
    EXPECT_EQ(plano_.exportarPlanoContas(7, banco.dir() + QStringLiteral("/nao/existe/plano")),
              QStringLiteral("Erro ao salvar"));
}
