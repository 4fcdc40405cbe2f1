#include "Errors.h"
#include "ScriptedDialogs.h"
#include "support/RelatorioFixture.h"

#include <QDir>

namespace {

// Agreement 1 of Ana: two renegotiated charges (150,00) into two installments
// (160,00), the first paid. Agreement 2 of Bruno was undone. Agreement 3 of Ana
// was made after the position date.
class Acordos : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (1, 'Mensalidade')"));
        ana = sacado(QStringLiteral("Ana"), {QStringLiteral("ST_SINCRO_SAC='A-1'")});
        bruno = sacado(QStringLiteral("Bruno"));

        const int r1 = cobranca(ana, 4, QStringLiteral("2024-01-10"), QStringLiteral("100"));
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ST_COMPLEMENTO_COMP) VALUES (%1, %2, 1, 100, 'jan/24')")
                       .arg(r1)
                       .arg(ana));
        const int r2 = cobranca(ana, 4, QStringLiteral("2024-01-20"), QStringLiteral("50"));
        const int p1 = cobranca(ana, 1, QStringLiteral("2024-02-10"), QStringLiteral("80"),
                                {QStringLiteral("DT_RECEBIMENTO_RECB='2024-02-09'"), QStringLiteral("VL_TOTAL_RECB=81")});
        const int p2 = cobranca(ana, 0, QStringLiteral("2024-03-10"), QStringLiteral("80"));
        acordo(1, ana, QStringLiteral("2024-02-01"), QStringLiteral("NULL"), {{r1, 10}, {r2, 10}, {p1, 11}, {p2, 11}});

        const int r3 = cobranca(bruno, 0, QStringLiteral("2024-01-05"), QStringLiteral("60"));
        const int p3 = cobranca(bruno, 0, QStringLiteral("2024-02-05"), QStringLiteral("60"));
        acordo(2, bruno, QStringLiteral("2024-02-02"), QStringLiteral("'2024-02-20'"), {{r3, 13}, {p3, 14}});

        const int r4 = cobranca(ana, 4, QStringLiteral("2024-03-01"), QStringLiteral("80"));
        const int p4 = cobranca(ana, 0, QStringLiteral("2024-04-25"), QStringLiteral("70"));
        acordo(3, ana, QStringLiteral("2024-03-25"), QStringLiteral("NULL"), {{r4, 10}, {p4, 11}});
    }

    void acordo(int id, int sacado, const QString &data, const QString &desfeito,
                const QList<std::pair<int, int>> &itens)
    {
        banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC, DT_ACORDO_ACO, "
                                  "DT_DESFEITO_ACO, NM_PARCELA_ACO) VALUES (%1, 1, %2, '%3', %4, %5)")
                       .arg(id)
                       .arg(sacado)
                       .arg(data, desfeito)
                       .arg(std::count_if(itens.begin(), itens.end(), [](auto i) { return i.second % 2 == 0 ? false : true; })));
        for (const auto &[cobranca, tipo] : itens)
            banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                      "VALUES (%1, %2, %3)")
                           .arg(id)
                           .arg(cobranca)
                           .arg(tipo));
    }

    static QStringList titulos(const QStringList &linhas)
    {
        return linhas.filter(QRegularExpression(QStringLiteral("^titulo ")));
    }

    int ana = 0, bruno = 0;
};

} // namespace

TEST_F(Acordos, TermoComVariaveisEAnexos)
{
    ScriptedDialogs::current().answer(QStringLiteral("Maria"));
    conferir(executar(QStringLiteral("128C"),
                      QStringLiteral("id_acordo=1;Termo_de_Acordo=Eu{virgula} %SACADO%{virgula} devo %VL_TOTAL% a "
                                     "%cedente% desde %DATA_GERACAO%. %EXTRATO% %TESTEMUNHA% %TESTEMUNHA%;"
                                     "Confissão_de_Dívida=Sem variáveis")),
             QStringLiteral("128C.txt"));
    ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1);
    EXPECT_EQ(ScriptedDialogs::current().asked().first().text, QStringLiteral("Digite um valor para %TESTEMUNHA%:"));
}

TEST_F(Acordos, SemListaTodosOsAcordosNaoDesfeitos)
{
    const QStringList linhas = executar(QStringLiteral("128A"), QStringLiteral("Com_Composição=Não"));
    EXPECT_EQ(titulos(linhas),
              QStringList({QStringLiteral("titulo | <Acordo  000001[100]"), QStringLiteral("titulo | <Acordo  000003[100]")}));
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Anexo II")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("- | <[10] | <[25] | <*Acréscimos[35] | >*10,00[25]")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("- | <[10] | <[25] | <*Desconto[35] | >*-10,00[25]")));
    // The blank row between two agreements carries the page break.
    EXPECT_EQ(linhas.filter(QStringLiteral("(quebra)")), QStringList{QStringLiteral("vazia (quebra) | <[100]")});
    EXPECT_FALSE(linhas.last().contains(QStringLiteral("(quebra)")));
}

TEST_F(Acordos, ListaDadaEDesfeitoSemLinhas)
{
    const QStringList linhas = executar(QStringLiteral("128A"), QStringLiteral(",2,1;Um_Relatório_Por_Folha=Não")
                                                                    .prepend(QStringLiteral("Lista_Acordos=")));
    EXPECT_EQ(titulos(linhas),
              QStringList({QStringLiteral("titulo | <Acordo  000002[100]"), QStringLiteral("titulo | <Acordo  000001[100]")}));
    const qsizetype segundo = linhas.indexOf(QStringLiteral("titulo | <Acordo  000001[100]"));
    const QStringList desfeito = linhas.mid(0, segundo);
    EXPECT_TRUE(desfeito.contains(QStringLiteral("rodape | >*Total devido:[80] | >0,00[12]")));
    EXPECT_TRUE(desfeito.contains(QStringLiteral("rodape | >*Total:[69] | >0,00[19] | >0,00[12]")));
    EXPECT_TRUE(linhas.filter(QStringLiteral("(quebra)")).isEmpty());
}

TEST_F(Acordos, StatusPendentesEQuitados)
{
    EXPECT_TRUE(titulos(executar(QStringLiteral("128C"), QStringLiteral("id_acordo=1;Status_Acordo=1"))).isEmpty());
    const QStringList quitados = executar(QStringLiteral("128C"), QStringLiteral("id_acordo=1;Status_Acordo=2. Quitados"));
    EXPECT_EQ(titulos(quitados).size(), 1);
    // Only the credited installment counts.
    EXPECT_TRUE(quitados.contains(QStringLiteral("rodape | >*Total devido:[80] | >80,00[12]")));
}

TEST_F(Acordos, PorClienteAteAPosicao)
{
    // The customers' agreements are read under the user's right 38.
    QDir(pasta.path()).mkpath(QStringLiteral("db"));
    QFile(caminho(QStringLiteral("db/Empresa.GDB"))).open(QIODevice::WriteOnly);
    TUsuario usuario;
    usuario.setRight(38, true);
    sessao.inicializar(nullptr, &empresa, &usuario);
    EXPECT_EQ(titulos(executar(QStringLiteral("128B"), QStringLiteral("Posicão_Em=20/03/2024"))),
              QStringList{QStringLiteral("titulo | <Acordo  000001[100]")});
    EXPECT_EQ(titulos(executar(QStringLiteral("128B"), QStringLiteral("Posicão_Em=31/03/2024;Apenas_Sacados=%1").arg(ana)))
                  .size(),
              2);

    usuario.setRight(38, false);
    TKxRelatorio rel(false, QString(), false);
    EXPECT_THROW(rel.AddById(QStringLiteral("128B"), QString(), Clock::today(), &sessao), KxError);
    rel.Fim();
}

TEST_F(Acordos, CodigoDeAcordoInvalidoNaoChegaAoSql)
{
    TKxRelatorio rel(false, QString(), false);
    EXPECT_THROW(rel.AddById(QStringLiteral("128C"), QStringLiteral("id_acordo=1 OR 1=1"), Clock::today(), &sessao),
                 ConversionError);
    rel.Fim();
}
