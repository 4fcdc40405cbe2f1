// A payable slip goes out only for a charge open as stored when its slip or its
// message is made: the charges list is loaded with two charges ticked, then
// another clerk, on a connection of their own, settles, cancels, renegotiates or
// deletes the first. "Notificar por e-mail", "Imprimir marcados" and a batch of
// pending charges leave it out and say so; the second goes out as before. The stored
// rows are read back.

#include "support/ImpressaoBoletosFixture.h"

#include "AcoesAcordo.h"
#include "EmailCartas.h"
#include "EnviarBoletos.h"
#include "FilaEmails.h"
#include "KxBDados.h"

#include <QTabWidget>

namespace {

struct Caso
{
    const char *nome;
    // The status the list shows the first charge in.
    int status;
    // The other clerk's change to the first charge; empty: none.
    const char *mudanca;
    // What the first charge is now, as the clerk is told; empty: it goes out.
    const char *situacao;
};

const Caso Casos[] = {
    {"NadaMudou", 0, "", ""},
    {"Liquidada", 0, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, DT_RECEBIMENTO_RECB='2024-03-14', "
                     "DT_LIQUIDACAO_RECB='2024-03-14' WHERE ID_RECEBIMENTO_RECB=%1",
     "liquidada"},
    {"Cancelada", 0, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=%1", "cancelada"},
    {"SubstituidaPorAcordo", 0, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=4 WHERE ID_RECEBIMENTO_RECB=%1",
     "substituída por um acordo"},
    {"Excluida", 0, "DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1", "excluída"},
    // (the list's print only: the e-mail window unchecks what the list shows settled,
    // a batch of pending charges does not read it)
    // open again since the list showed it settled: it goes out
    {"Reaberta", 1, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=0, DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL "
                    "WHERE ID_RECEBIMENTO_RECB=%1",
     ""},
    // shown settled, where a copy of the paid slip may be printed, then cancelled or
    // replaced by an agreement: no debt stands, no slip goes to be paid
    {"QuitadaNaListaCancelada", 1, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, DT_RECEBIMENTO_RECB=NULL, "
                                   "DT_LIQUIDACAO_RECB=NULL WHERE ID_RECEBIMENTO_RECB=%1",
     "cancelada"},
    {"QuitadaNaListaSubstituida", 1, "UPDATE RECEBIMENTO SET FL_STATUS_RECB=4, DT_RECEBIMENTO_RECB=NULL, "
                                     "DT_LIQUIDACAO_RECB=NULL WHERE ID_RECEBIMENTO_RECB=%1",
     "substituída por um acordo"},
};

// The first case whose list shows the first charge settled.
constexpr auto QuitadasNaLista = std::end(Casos) - 3;

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso> &info)
{
    return info.param.nome;
}

// The main window printing to PDF over a company whose customer has an e-mail, two
// charges of the month ticked in the list, the first as the case has it.
class BoletoDaCobrancaAberta : public ImpressaoTeste::ImpressaoBoletos, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        ImpressaoBoletos::SetUp();
        db.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='jose@exemplo.com.br'"));
        ids = cobrancas(2);
        if (GetParam().status == 1)
            db.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, DT_RECEBIMENTO_RECB='2024-03-12', "
                                   "DT_LIQUIDACAO_RECB='2024-03-12' WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(ids.first()));
        ASSERT_NO_FATAL_FAILURE(abrirPrincipal(QStringLiteral("pdf")));
        principal->CbFiltro->setCurrentIndex(0); // settled ones too
        principal->carregarCobrancas();
        ModeloCobrancas &modelo = *principal->modeloCobrancas;
        ASSERT_EQ(modelo.rowCount(), 2);
        for (int linha = 0; linha < 2; ++linha)
            modelo.setData(modelo.index(linha, 0), Qt::Checked, Qt::CheckStateRole);
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
        ScriptedDialogs::current().reset();
    }

    // The other clerk's change, committed on their connection.
    void mudar()
    {
        if (*GetParam().mudanca)
            TKxBDados(&outra).exe(QString::fromUtf8(GetParam().mudanca).arg(ids.first()));
    }

    // Both charges printed once when the first went out, else only the second.
    void conferirImpressoes()
    {
        ASSERT_EQ(biblioteca.arquivosPdf().size(), 1);
        EXPECT_EQ(ImpressaoTeste::paginas(biblioteca.arquivosPdf().first()), saiu() ? 2 : 1);
        if (GetParam().situacao != std::string("excluída"))
            EXPECT_EQ(impressoes(ids.first()), saiu() ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(impressoes(ids.last()), QStringLiteral("1"));
    }

    // What the print told of the first charge: nothing when it went out.
    void conferirAviso()
    {
        const QStringList ditos = ScriptedDialogs::current().texts();
        const QString cabecalho = QStringLiteral("Não foram impressas, pois as cobranças não estão mais em aberto:");
        if (saiu())
            EXPECT_FALSE(ditos.join(QLatin1Char('|')).contains(cabecalho)) << ditos.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(ditos.contains(aviso(cabecalho))) << ditos.join(QLatin1Char('|')).toStdString();
    }
    void TearDown() override
    {
        outra.fechar();
        ImpressaoBoletos::TearDown();
    }

    bool saiu() const { return !*GetParam().situacao; }
    // What the clerk is told of the first charge, after the header given.
    QString aviso(const QString &cabecalho) const
    {
        return cabecalho + QStringLiteral("\r\nCobrança #%1 (%2)").arg(ids.first()).arg(QString::fromUtf8(GetParam().situacao));
    }
    QString impressoes(int id)
    {
        return ImpressaoTeste::valor(
            QStringLiteral("SELECT NM_IMPRESSOES_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    }

    ConexaoDados outra;
    QList<int> ids;
};

using NotificarPorEmail = BoletoDaCobrancaAberta;
using ImprimirMarcados = BoletoDaCobrancaAberta;
using ImprimirEmLote = BoletoDaCobrancaAberta;
using ImprimirParcelas = BoletoDaCobrancaAberta;

TEST_P(NotificarPorEmail, AMensagemSaiSoDaCobrancaAindaEmAberto)
{
    const EmailCartas::Servicos anteriores = EmailCartas::servicos();
    EmailCartas::Servicos servicos = anteriores;
    servicos.executarEnvio = [] {}; // the queue stays for the test to read
    EmailCartas::instalar(servicos);
    mudar();
    AoAbrir janela("TFormEnviarBoletos", std::function<void(TFormEnviarBoletos *)>([](TFormEnviarBoletos *e) {
                       e->EdTitulo[e->cbCarta->currentIndex()]->setText(QStringLiteral("Boleto %id_cobranca%"));
                       e->Button2Click();
                       e->reject();
                   }));
    principal->acao(QStringLiteral("Notificarporemail1Click"))->trigger();
    EmailCartas::instalar(anteriores);
    ASSERT_TRUE(janela.visto);

    const int enviados = saiu() ? 2 : 1;
    QString resumo = QStringLiteral("%1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam.")
                         .arg(enviados);
    if (!saiu())
        resumo += QStringLiteral("\r\n\r\n")
                  + aviso(QStringLiteral("Não foram enviados, pois as cobranças não estão mais em aberto:"));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), resumo);
    EXPECT_EQ(FilaEmails::pendentes().size(), enviados);
    // no slip was made of the one left out
    if (GetParam().situacao != std::string("excluída"))
        EXPECT_EQ(impressoes(ids.first()), saiu() ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(impressoes(ids.last()), QStringLiteral("1"));
}

TEST_P(ImprimirMarcados, OBoletoSaiSoDaCobrancaAindaEmAberto)
{
    mudar();
    {
        RespostasTipoImpressao respostas({0});
        principal->acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    conferirAviso();
    conferirImpressoes();
}

// A batch of pending charges ("1. Todas as cobranças" where the list shows the
// first settled), changed once the batch was read and its slips are being made
// (the loading window is up).
TEST_P(ImprimirEmLote, OBoletoSaiSoDaCobrancaAindaEmAberto)
{
    TFormImprimirLote lote(*principal);
    lote.CbFiltro->setCurrentIndex(GetParam().status == 1 ? 0 : 1);
    AoAbrir carregando("TFormCarregando", std::function<void(QWidget *)>([this](QWidget *) { mudar(); }));
    EXPECT_EQ(ImpressaoTeste::imprimirLotes(lote, 2, 1), 1);
    EXPECT_TRUE(carregando.visto);
    TKxXmlPadrao::definirSaidaPadrao(QString());
    conferirAviso();
    conferirImpressoes();
}

// The agreement editor's print of its ticked instalments: the stored status decides.
TEST_P(ImprimirParcelas, OBoletoSaiSoDaParcelaAindaEmAberto)
{
    mudar();
    {
        RespostasTipoImpressao respostas({0});
        EXPECT_TRUE(AcoesAcordo::imprimir(nullptr, {QString::number(ids.first()), QString::number(ids.last())}, true));
    }
    TKxXmlPadrao::definirSaidaPadrao(QString());
    conferirAviso();
    conferirImpressoes();
}

INSTANTIATE_TEST_SUITE_P(Tabela, NotificarPorEmail, ::testing::ValuesIn(std::begin(Casos), QuitadasNaLista),
                         nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Tabela, ImprimirMarcados, ::testing::ValuesIn(Casos), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Tabela, ImprimirParcelas, ::testing::ValuesIn(Casos), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Tabela, ImprimirEmLote, ::testing::ValuesIn(Casos), nomeDoCaso);

} // namespace
