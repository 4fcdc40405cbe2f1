// The connection to the server lost while a treasury write commits (a new entry, an
// edited entry with a new retention, a transfer), through the window's own save,
// with the server out of reach until the test lets it answer again: the clerk is
// told the write may have been made, and saving again first asks the server. A
// write that was made is said so and not made again; one that was not is made then.
// Either way the company ends with it once.

#include "CampoData.h"
#include "ConexaoDados.h"
#include "Intermediario.h"
#include "MovRateio.h"
#include "ReDararoraraThread.h"
#include "ServidorFirebird.h"
#include "Transferencia.h"
#include "support/JanelasCaixaFixture.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <ostream>

namespace {

struct Caso
{
    const char *nome;
    Intermediario::Corte corte;
    bool gravada;
};

void PrintTo(const Caso &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

class TesourariaRespostaPerdida : public EditorLancamentoTest, public ::testing::WithParamInterface<Caso>
{
protected:
    // Moves the test's database to the server and opens the shared connection
    // through the relay.
    void ligar()
    {
        ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
        ConexaoDados::compartilhada().fechar();
        arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
        ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
        intermediario = std::make_unique<Intermediario>(servidor.porta());
        QString erro;
        ASSERT_TRUE(ConexaoDados::compartilhada().abrir(
            QStringLiteral("127.0.0.1/%1:%2").arg(intermediario->porta()).arg(arquivo), &erro,
            QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
            << erro.toStdString();
    }

    // What the server holds, read straight from it.
    QString noServidor(const QString &sql)
    {
        ConexaoDados::compartilhada().fechar();
        QString erro;
        EXPECT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                        TUsuario::SenhaPadrao))
            << erro.toStdString();
        return valor(sql);
    }

    // The cut made at the commit after a statement holding depoisDe, while the
    // clerk clicks botao: the clerk is told it may have been written.
    void cortarAoClicar(QPushButton *botao, const QByteArray &depoisDe, const QString &duvida)
    {
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        intermediario->armar(GetParam().corte, depoisDe, true);
        botao->click();
        ASSERT_TRUE(intermediario->cortou());
        const QString dito = ScriptedDialogs::current().lastText();
        EXPECT_TRUE(dito.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida enquanto ") + duvida))
            << dito.toStdString();
        EXPECT_TRUE(dito.contains(QStringLiteral("pode ter sido gravad"))) << dito.toStdString();
    }

    // The server answers again and the clerk clicks once more: told which, and the
    // window closes with the write made once.
    void clicarDeNovo(QDialog *janela, QPushButton *botao, const QString &oque, bool feminino)
    {
        intermediario->reabrir();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        botao->click();
        const QString o = feminino ? QStringLiteral("a") : QStringLiteral("o");
        const QString dito = ScriptedDialogs::current().texts().value(0);
        if (GetParam().gravada)
            EXPECT_EQ(dito, oque + QStringLiteral(" foi gravad") + o
                                + QStringLiteral(" antes da queda da conexão com o banco de dados. Não é preciso "
                                                 "gravá-l")
                                + o + QStringLiteral(" novamente."));
        else
            EXPECT_EQ(dito, oque + QStringLiteral(" não foi gravad") + o
                                + QStringLiteral(": a queda da conexão com o banco de dados ") + o
                                + QStringLiteral(" desfez. ") + (feminino ? QStringLiteral("Ela") : QStringLiteral("Ele"))
                                + QStringLiteral(" pode ser gravad") + o + QStringLiteral(" novamente."));
        EXPECT_EQ(janela->result(), QDialog::Accepted);
    }

    // An entry of -1.000,00 on the server, open in its editor with a new IRRF
    // retention of 15,00 due 20/04/2024 typed in the grid's last row.
    void editarComRetencaoNova(TFormCadDespesas *&e, int &linha, int *idLancamento = nullptr)
    {
        const int id = lancamento(a, {{QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Serviço")},
                                      {QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-1000,00")},
                                      {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
        if (idLancamento)
            *idLancamento = id;
        ASSERT_NO_FATAL_FAILURE(ligar());
        FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
        e = FormCadDespesas;
        e->editando = true;
        e->dataOcorrencia = QDate(2024, 3, 20);
        ASSERT_TRUE(e->abrir(QString::number(id)));
        e->show();
        e->paginas->setCurrentWidget(e->TabRetencao);
        linha = e->GradeRetencao->rowCount() - 1;
        ASSERT_GE(linha, 0);
        auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(linha, TFormCadDespesas::RetImposto));
        ASSERT_NE(imposto, nullptr);
        imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
        e->GradeRetencao->item(linha, TFormCadDespesas::RetVencimento)->setText(QStringLiteral("20/04/2024"));
        e->GradeRetencao->setCurrentCell(linha, TFormCadDespesas::RetValorRetido);
        e->GradeRetencao->item(linha, TFormCadDespesas::RetValorRetido)->setText(QStringLiteral("15,00"));
    }

    ServidorFirebird servidor;
    QString arquivo;
    std::unique_ptr<Intermediario> intermediario;
};

TEST_P(TesourariaRespostaPerdida, UmLancamentoNovo)
{
    ASSERT_NO_FATAL_FAILURE(ligar());
    TFormCadDespesas *e = novo();
    e->EdVencimento->setText(QStringLiteral("20/03/2024"));
    e->EdHistorico->setText(QStringLiteral("Aluguel"));
    e->show();
    ASSERT_NO_FATAL_FAILURE(cortarAoClicar(e->btSalvar, QByteArrayLiteral("NM_PARTICIPACAO_MOVA"),
                                           QStringLiteral("o lançamento \"Aluguel\" no valor de -100,00 com "
                                                          "vencimento em 20/03/2024 era gravado")));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->incertas().itens().size(), 1);

    clicarDeNovo(e, e->btSalvar,
                 QStringLiteral("O lançamento \"Aluguel\" no valor de -100,00 com vencimento em 20/03/2024"), false);
    EXPECT_EQ(noServidor(QStringLiteral("SELECT COUNT(*) FROM CONTABANCO_MOV WHERE ST_HISTORICO_MOV = 'Aluguel'")),
              QStringLiteral("1"));
    ConexaoDados::compartilhada().fechar();
}

TEST_P(TesourariaRespostaPerdida, UmaRetencaoNovaDeUmLancamentoEditado)
{
    TFormCadDespesas *e = nullptr;
    int linha = -1;
    ASSERT_NO_FATAL_FAILURE(editarComRetencaoNova(e, linha));

    ASSERT_NO_FATAL_FAILURE(cortarAoClicar(e->btSalvar, QByteArrayLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"),
                                           QStringLiteral("o lançamento \"Serviço\" no valor de -1.000,00 com "
                                                          "vencimento em 20/03/2024 era gravado")));
    EXPECT_TRUE(e->isVisible());

    clicarDeNovo(e, e->btSalvar,
                 QStringLiteral("O lançamento \"Serviço\" no valor de -1.000,00 com vencimento em 20/03/2024"), false);
    EXPECT_EQ(noServidor(QStringLiteral("SELECT COUNT(*) FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL")),
              QStringLiteral("1"));
    ConexaoDados::compartilhada().fechar();
}

// A new retention saved from its row's "...": pressing it again first asks the
// server, so the retention is stored once, and "Salvar" then stores the entry's own
// edits and closes.
TEST_P(TesourariaRespostaPerdida, UmaRetencaoSalvaPeloBotaoDaSuaLinha)
{
    TFormCadDespesas *e = nullptr;
    int linha = -1;
    int id = 0;
    ASSERT_NO_FATAL_FAILURE(editarComRetencaoNova(e, linha, &id));
    auto *reticencias = qobject_cast<QPushButton *>(e->GradeRetencao->cellWidget(linha, TFormCadDespesas::RetBotao));
    ASSERT_NE(reticencias, nullptr);
    const auto fecharRateio = [] {
        aoAbrir<TFormMovRateio>([](TFormMovRateio &rateio) { rateio.btFechar->click(); });
    };

    fecharRateio();
    ASSERT_NO_FATAL_FAILURE(cortarAoClicar(reticencias, QByteArrayLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"),
                                           QStringLiteral("a retenção de -15,00 com vencimento em 20/04/2024 era "
                                                          "gravada")));

    // the server answers again: the next press is told which, and stores it once
    intermediario->reabrir();
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().setAutoOk(true);
    fecharRateio();
    reticencias->click();
    EXPECT_TRUE(ScriptedDialogs::current().texts().value(0).startsWith(
        QStringLiteral("A retenção de -15,00 com vencimento em 20/04/2024 ")
        + (GetParam().gravada ? QStringLiteral("foi gravada") : QStringLiteral("não foi gravada"))))
        << ScriptedDialogs::current().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(e->isVisible());

    // the entry's own edit is saved with it
    ScriptedDialogs::current().reset();
    e->EdHistorico->setText(QStringLiteral("Serviço de abril"));
    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(noServidor(QStringLiteral("SELECT COUNT(*) || ';' || MAX(ST_HISTORICO_MOV) FROM CONTABANCO_MOV "
                                        "WHERE ID_RET_COD_IMP IS NOT NULL")),
              QStringLiteral("1;Serviço de abril"));
    EXPECT_EQ(noServidor(QStringLiteral("SELECT ST_HISTORICO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = %1")
                             .arg(id)),
              QStringLiteral("Serviço de abril"));
    ConexaoDados::compartilhada().fechar();
}

TEST_P(TesourariaRespostaPerdida, UmaTransferencia)
{
    ASSERT_NO_FATAL_FAILURE(ligar());
    TFormTransferencia janela(nullptr, &usuario, 1);
    janela.show();
    janela.CbOrigem->setCurrentIndex(janela.CbOrigem->findText(QStringLiteral("Caixa")));
    janela.CbDestino->setCurrentIndex(janela.CbDestino->findText(QStringLiteral("Banco do Brasil")));
    janela.EdValor->setText(QStringLiteral("250,00"));
    janela.EdData->setText(QStringLiteral("15/03/2024"));
    ASSERT_NO_FATAL_FAILURE(cortarAoClicar(janela.btTransferir, QByteArrayLiteral("ST_OBSERVACAO_TRANS"),
                                           QStringLiteral("a transferência de 250,00 de \"Caixa\" para \"Banco do "
                                                          "Brasil\" em 15/03/2024 era gravada")));
    EXPECT_TRUE(janela.isVisible());

    clicarDeNovo(&janela, janela.btTransferir,
                 QStringLiteral("A transferência de 250,00 de \"Caixa\" para \"Banco do Brasil\" em 15/03/2024"), true);
    EXPECT_EQ(noServidor(QStringLiteral("SELECT COUNT(*) || ';' || MAX(VL_VALOR_TRANS) FROM TRANSFERENCIA")),
              QStringLiteral("1;250.0000"));
    ConexaoDados::compartilhada().fechar();
}

INSTANTIATE_TEST_SUITE_P(Corte, TesourariaRespostaPerdida,
                         ::testing::Values(Caso{"RespostaPerdida", Intermediario::Corte::DepoisDaResposta, true},
                                           Caso{"PedidoPerdido", Intermediario::Corte::AntesDoPedido, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
