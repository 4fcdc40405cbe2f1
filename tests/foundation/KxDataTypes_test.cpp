#include "KxVclDataTypes.h"

#include "Clock.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

class ValorTipado : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    void TearDown() override { Clock::release(); }

    static std::unique_ptr<TKxDataTypes> criar(const QString &definicao)
    {
        auto v = KxVclDataTypes::criarValorTipado(definicao);
        EXPECT_TRUE(v) << definicao.toStdString();
        return v;
    }
};

TEST_F(ValorTipado, BuildsEveryTypeWordFromItsDefinition)
{
    const struct
    {
        QString definicao, valor, padrao, descricao, opcoes;
        bool digitar;
    } casos[] = {
        {"sim_ou_não", " Não", "Não", "Padrão: Não", "Não", false},
        {"Sim_ou_Não,1", " Sim", "Sim", "Padrão: Sim", "Sim", false},
        {"inteiro", " 0", "0", "Padrão: 0", "0", true},
        {"Inteiro,12", " 12", "12", "Padrão: 12", "12", true},
        {"Inteiro,Padrão{dois-pontos} 0", " 0", "0", "Padrão: Padrão: 0", "Padrão: 0", true},
        {"seleção,Mensal;Trimestral;Anual", " Mensal", "Mensal", "Itens", "Mensal\r\nTrimestral\r\nAnual", false},
        {"Seleção,a{ponto-e-virgula}b", " a", "a", "Itens", "a\r\nb", false},
        {"alfanumérico", "", "", "Padrão: Vazio", "", true},
        {"Alfanumérico, Rua A ", " Rua A", "Rua A", "Padrão: Rua A", "Rua A", true},
        {"moeda", " 0,00", "0,00", "Padrão: 0,00", "0", true},
        // An unescaped comma ends the default.
        {"moeda,1234,5", " 1.234,00", "1.234,00", "Padrão: 1.234,00", "1234", true},
        {"MOEDA,1234{virgula}5", " 1.234,50", "1.234,50", "Padrão: 1.234,50", "1234,5", true},
        {"data,Hoje", " 15/03/2024", "15/03/2024", "", "", false},
        {"data", "", "", "", "", false},
        {"Data,", "", "", "Padrão: Hoje", "Hoje", false},
        {"  Data ,Vazio", "", "", "", "", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.definicao.toStdString());
        auto v = criar(c.definicao);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->valor, c.valor);
        EXPECT_EQ(v->padrao, c.padrao);
        EXPECT_EQ(v->descricao, c.descricao);
        EXPECT_EQ(v->textoOpcoes(), c.opcoes);
        EXPECT_EQ(v->permiteDigitar, c.digitar);
        EXPECT_EQ(v->tipo, c.definicao.section(QLatin1Char(','), 0, 0));
    }
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(ValorTipado, UnknownTypeWordGivesNoValue)
{
    for (const char *definicao : {"texto", "", "numero,1", "sim ou não"})
        EXPECT_FALSE(KxVclDataTypes::criarValorTipado(QString::fromUtf8(definicao))) << definicao;
}

TEST_F(ValorTipado, TypedCharactersFollowTheType)
{
    const QChar backspace(8);
    const struct
    {
        const char *definicao;
        QString aceitos, recusados;
    } casos[] = {
        {"Inteiro", QStringLiteral("0123456789") + backspace, ",a-. "},
        {"Moeda", QStringLiteral("0123456789,") + backspace, "a-. R$"},
        {"Alfanumérico", "aZ ,;'\"ãç9", ""},
        {"Data", "", "0/1"},
        {"Seleção", "", "a1"},
        {"Sim_ou_Não", "", "Ss1"},
    };
    for (const auto &c : casos) {
        auto v = criar(QString::fromUtf8(c.definicao));
        for (QChar ch : c.aceitos)
            EXPECT_TRUE(v->caracteresValidos.contem(ch)) << c.definicao << " " << QString(ch).toStdString();
        for (QChar ch : c.recusados)
            EXPECT_FALSE(v->caracteresValidos.contem(ch)) << c.definicao << " " << QString(ch).toStdString();
    }
}

TEST_F(ValorTipado, SetValueKeepsBlankAndFallsBackToDefault)
{
    auto moeda = criar(QStringLiteral("Moeda,10"));
    moeda->setValue(QStringLiteral(" 1234,5 "));
    EXPECT_EQ(moeda->valor, QStringLiteral(" 1.234,50"));
    moeda->setValue(QStringLiteral("  "));
    EXPECT_EQ(moeda->valor, QStringLiteral(" 10,00"));

    // The integer keeps what was typed, not re-read as a number.
    auto inteiro = criar(QStringLiteral("Inteiro,3"));
    inteiro->setValue(QStringLiteral("007"));
    EXPECT_EQ(inteiro->valor, QStringLiteral(" 007"));

    auto texto = criar(QStringLiteral("Alfanumérico"));
    texto->setValue(QStringLiteral("x"));
    texto->setValue(QString());
    EXPECT_EQ(texto->valor, QString());
}

TEST_F(ValorTipado, ChangeItTogglesCyclesAndPicks)
{
    auto simNao = criar(QStringLiteral("sim_ou_não,1"));
    simNao->changeIt();
    EXPECT_EQ(simNao->valor, QStringLiteral(" Não"));
    simNao->changeIt();
    EXPECT_EQ(simNao->valor, QStringLiteral(" Sim"));

    auto selecao = criar(QStringLiteral("seleção,Mensal;Trimestral;;Anual"));
    QStringList vistos;
    for (int i = 0; i < 3; ++i) {
        selecao->changeIt();
        vistos << selecao->valor;
    }
    EXPECT_EQ(vistos, (QStringList{" Trimestral", " Anual", " Mensal"}));
    selecao->valor = QStringLiteral(" Outro");
    selecao->changeOptions();
    EXPECT_EQ(selecao->valor, QStringLiteral(" Outro"));

    auto &dialogos = ScriptedDialogs::current();
    auto data = criar(QStringLiteral("Data,"));
    dialogos.answer(QDate(2024, 1, 31));
    data->changeIt();
    EXPECT_EQ(data->valor, QStringLiteral(" 31/01/2024"));
    // A cancelled picker gives today.
    dialogos.answer(ScriptedDialogs::Cancelled{});
    data->changeIt();
    EXPECT_EQ(data->valor, QStringLiteral(" 15/03/2024"));
    EXPECT_EQ(dialogos.asked().last().caption, QStringLiteral("Selecione a Data"));

    // Its options switch the default between today and nothing.
    data->changeOptions();
    EXPECT_EQ(data->descricao, QStringLiteral("Padrão: Vazio"));
    data->changeOptions();
    EXPECT_EQ(data->descricao, QStringLiteral("Padrão: Hoje"));
    EXPECT_EQ(data->textoOpcoes(), QStringLiteral("Hoje"));
}

TEST_F(ValorTipado, DefaultDialogsAskAndCancelKeepsTheOldDefault)
{
    auto &dialogos = ScriptedDialogs::current();
    const struct
    {
        const char *definicao;
        QString resposta, opcoes, descricao, valor;
    } casos[] = {
        {"Alfanumérico,a", " Rua B ", " Rua B ", "Padrão: Rua B", " Rua B"},
        {"Alfanumérico,a", "  ", "  ", "Padrão: Vazio", " a"},
        {"Inteiro,1", "42", "42", "Padrão: 42", " 42"},
        {"Inteiro,1", "1234567890123", "999999999", "Padrão: 999999999", " 999999999"},
        {"Inteiro,1", "-5", "-5", "Padrão: -5", " -5"},
        {"Moeda,1", "R$ 12,5x", "12,5", "Padrão: 12,5", " 12,50"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.definicao);
        auto v = criar(QString::fromUtf8(c.definicao));
        dialogos.answer(c.resposta);
        v->changeOptions();
        EXPECT_EQ(dialogos.asked().last().caption, QStringLiteral("Itens"));
        EXPECT_EQ(dialogos.asked().last().text, QStringLiteral("Digite um valor:"));
        EXPECT_EQ(v->textoOpcoes(), c.opcoes);
        EXPECT_EQ(v->descricao, c.descricao);
        EXPECT_EQ(v->valor, c.valor);

        const QString descricao = v->descricao, valor = v->valor;
        dialogos.answer(ScriptedDialogs::Cancelled{});
        v->changeIt();
        EXPECT_EQ(v->descricao, descricao);
        EXPECT_EQ(v->valor, valor);
    }
}

TEST_F(ValorTipado, HandlerExceptionReachesTheCaller)
{
    auto v = criar(QStringLiteral("Inteiro"));
    v->OnChangeIt = [](TKxDataTypes &) { throw std::runtime_error("falhou"); };
    EXPECT_THROW(v->changeIt(), std::runtime_error);
    v->OnChangeOptions = nullptr;
    EXPECT_NO_THROW(v->changeOptions());
}

} // namespace

namespace {

// A typed value that overrides nothing: what a new type forgot to implement.
class SemTipo : public TKxDataTypes
{
};

TEST_F(ValorTipado, BaseOperationsSayWhatIsMissing)
{
    SemTipo valor;
    valor.setValue(QStringLiteral("x"));
    valor.setDefault(QStringLiteral("x"));
    EXPECT_EQ(valor.getValue(), QString());
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              (QStringList{"Abstract error. Não foi implementado a função setValue na classe.",
                           "Abstract error. Não foi implementado a função setDefault na classe.",
                           "Abstract error. Não foi implementado a função getValue na classe."}));
    EXPECT_EQ(valor.valor, QString());
}

} // namespace
