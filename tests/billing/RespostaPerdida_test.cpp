// The connection to the server lost while a new charge commits, through the
// new-charge window's save: when the server made the commit before the answer was
// lost, the save reports the charge written (and it is, once); when the request
// never reached the server, the save reports the failure and nothing was written.
// When the server cannot be asked at all, the clerk is told the charge may have been
// written, and once it answers again, which it was; the charge is never issued twice.

#include "AddProdServ.h"
#include "CampoData.h"
#include "ConexaoDados.h"
#include "Intermediario.h"
#include "NovoBoleto.h"
#include "NovoBoletoDados.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorFirebird.h"
#include "../domain/support/CobrancaFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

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

// The company's database on the test's own server, reached through a relay that
// can cut the connection at a chosen statement.
class PeloIntermediario : public CobrancaFixture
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

    // The new-charge window for the customer, with one line of product 1, as the
    // clerk fills it in.
    void preencher(TFormNovoBoleto &janela, int idSacado)
    {
        janela.idEmpresa = QStringLiteral("1");
        janela.novaCobranca();
        ASSERT_TRUE(janela.FormShow());
        janela.show();
        janela.EdSacado->setText(QString::number(idSacado));
        emit janela.EdSacado->returnPressed();
        QTimer::singleShot(0, [] {
            auto *linha = qobject_cast<TFormAddProdServ *>(QApplication::activeModalWidget());
            ASSERT_NE(linha, nullptr);
            linha->Edit1->setText(QStringLiteral("1"));
            linha->Edit1KeyDown();
            linha->Edit4->setText(QStringLiteral("1"));
            linha->Button1->click();
        });
        janela.BTAdicionarClick();
        ASSERT_EQ(janela.EdValor->text(), QStringLiteral("123,45"));
    }

    ServidorFirebird servidor;
    QString arquivo;
    std::unique_ptr<Intermediario> intermediario;
};

class RespostaPerdida : public PeloIntermediario, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(RespostaPerdida, ASalvarDizOQueOServidorFez)
{
    const int idSacado = sacado(QStringLiteral("Fulano"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Mensalidade', 10)"));
    const int idConta = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'", "ST_DESCRICAO_CB='Faixa'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '700', '799')")
                   .arg(idConta));
    ASSERT_NO_FATAL_FAILURE(ligar());

    NovoBoletoDados janela(&usuario);
    NovoBoletoDados::Dados dados;
    for (const NovoBoletoDados::ContaItem &c : janela.contas(1))
        if (c.conta.id == QString::number(idConta))
            dados.conta = c.conta;
    ASSERT_FALSE(dados.conta.id.isEmpty());
    dados.idSacado = QString::number(idSacado);
    dados.vencimento = QStringLiteral("15/04/2024");
    dados.valor = QStringLiteral("123,45");
    dados.linhas = {NovoBoletoDados::Linha{QStringLiteral("1"), QStringLiteral("Mensalidade"), dados.valor, QString(),
                                           QString()}};
    // the charge's line; its commit follows once the number is taken
    intermediario->armar(GetParam().corte, QByteArrayLiteral("COMPO_RECEBIMENTO"));
    QString falha;
    const QString id = janela.salvarParcelas(dados, {dados.vencimento}, &falha).value(0);
    EXPECT_TRUE(intermediario->cortou());

    ConexaoDados::compartilhada().fechar();
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    const QString daConta = QStringLiteral(" FROM RECEBIMENTO WHERE ID_CONTA_CB = %1").arg(idConta);
    if (GetParam().gravada) {
        EXPECT_FALSE(id.isEmpty()) << falha.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_RECEBIMENTO_RECB") + daConta), id);
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB") + daConta), QStringLiteral("700"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = ") + id),
                  QStringLiteral("1"));
    } else {
        EXPECT_TRUE(id.isEmpty());
        EXPECT_TRUE(falha.startsWith(QStringLiteral("Erro ao gerar cobrança."))) << falha.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta), QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("0"));
    }
    ConexaoDados::compartilhada().fechar();
}

// The answer to the commit lost and the server out of reach until the test lets it
// answer again: the clerk's window says what is known at each step.
TEST_P(RespostaPerdida, AJanelaDizQueACobrancaPodeTerSidoGravadaEDepoisSeFoi)
{
    const int idSacado = sacado(QStringLiteral("Fulano"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Mensalidade', 123.45)"));
    const int idConta = conta({"ST_DESCRICAO_CB='Principal'"});
    ASSERT_NO_FATAL_FAILURE(ligar());
    ScriptedDialogs &dialogos = ScriptedDialogs::current();
    dialogos.reset();

    TFormNovoBoleto janela(&usuario);
    ASSERT_NO_FATAL_FAILURE(preencher(janela, idSacado));
    janela.CbConta->setCurrentIndex(janela.CbConta->findText(QStringLiteral("Principal")));

    intermediario->armar(GetParam().corte, QByteArrayLiteral("COMPO_RECEBIMENTO"), true);
    janela.BTSalvar->click();
    ASSERT_TRUE(intermediario->cortou());
    const QString duvida = dialogos.lastText();
    EXPECT_TRUE(duvida.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida enquanto a cobrança "
                                                 "Cliente(%1) no valor de 123,45 com vencimento em ")
                                      .arg(idSacado)))
        << duvida.toStdString();
    EXPECT_TRUE(duvida.contains(QStringLiteral("A cobrança pode ter sido gravada: confira a lista de cobranças antes "
                                               "de emiti-la novamente.")))
        << duvida.toStdString();
    EXPECT_FALSE(duvida.contains(QStringLiteral("não foi concluída"))) << duvida.toStdString();
    EXPECT_TRUE(janela.isVisible());

    // The server answers again; the clerk, as told, tries the same charge once more.
    intermediario->reabrir();
    dialogos.reset();
    dialogos.answer(Dialogs::No); // no printing now
    janela.BTSalvar->click();
    const QStringList ditos = dialogos.texts();
    ASSERT_FALSE(ditos.isEmpty());
    const bool aberta = janela.isVisible();
    // what the server holds, read straight from it
    ConexaoDados::compartilhada().fechar();
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    const QString daConta = QStringLiteral(" FROM RECEBIMENTO WHERE ID_CONTA_CB = %1").arg(idConta);
    const QString primeira = valor(QStringLiteral("SELECT MIN(ID_RECEBIMENTO_RECB)") + daConta);
    if (GetParam().gravada) {
        EXPECT_EQ(ditos.first(), QStringLiteral("A cobrança #%1 Cliente(%2) no valor de 123,45 com vencimento em %3 "
                                                "foi gravada antes da queda da conexão com o banco de dados. Não é "
                                                "preciso emiti-la novamente.")
                                     .arg(primeira, QString::number(idSacado), janela.EdVencimento->text()))
            << ditos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(aberta); // nothing else issued
        janela.BTFechar->click();
        EXPECT_EQ(janela.idsGerados(), QStringList());
    } else {
        EXPECT_TRUE(ditos.first().startsWith(QStringLiteral("A cobrança Cliente(%1) no valor de 123,45 com vencimento "
                                                            "em ")
                                                 .arg(idSacado)))
            << ditos.first().toStdString();
        EXPECT_TRUE(ditos.first().endsWith(QStringLiteral(" não foi gravada: a queda da conexão com o banco de dados "
                                                          "a desfez. Ela pode ser emitida novamente.")))
            << ditos.first().toStdString();
        EXPECT_FALSE(aberta) << ditos.join(QStringLiteral(" | ")).toStdString(); // issued now, the window closed
    }
    // one charge in the end, with its line
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("1"));
    EXPECT_FALSE(dialogos.pending());
    ConexaoDados::compartilhada().fechar();
}

// A run of installments goes in one commit: its answer lost, the clerk is told all
// of them may have been written, and once the server answers, that all of them were;
// they are then offered for printing.
class RespostaPerdidaParcelas : public PeloIntermediario
{
};

TEST_F(RespostaPerdidaParcelas, AJanelaDizQueAsParcelasPodemTerSidoGravadasEDepoisQueForam)
{
    const int idSacado = sacado(QStringLiteral("Fulano"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Mensalidade', 123.45)"));
    conta({"ST_DESCRICAO_CB='Principal'"});
    ASSERT_NO_FATAL_FAILURE(ligar());
    ScriptedDialogs &dialogos = ScriptedDialogs::current();
    dialogos.reset();

    TFormNovoBoleto janela(&usuario);
    ASSERT_NO_FATAL_FAILURE(preencher(janela, idSacado));
    janela.EdParcelas->setValue(2);

    intermediario->armar(Intermediario::Corte::DepoisDaResposta, QByteArrayLiteral("COMPO_RECEBIMENTO"), true);
    janela.BTSalvar->click();
    ASSERT_TRUE(intermediario->cortou());
    EXPECT_EQ(dialogos.lastText().section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("A conexão com o banco de dados foi perdida enquanto as 2 cobranças Cliente(%1) no valor "
                             "de 123,45 com vencimentos de 15/04/2024 a 15/05/2024 eram gravadas, e ainda não é "
                             "possível saber se elas foram gravadas.")
                  .arg(idSacado));
    EXPECT_TRUE(janela.isVisible());

    // the server answers again; the clerk closes the window
    intermediario->reabrir();
    dialogos.reset();
    dialogos.answer(Dialogs::No); // no printing now
    janela.BTFechar->click();
    const QString ids = valor(QStringLiteral("SELECT LIST(ID_RECEBIMENTO_RECB, ', #') FROM "
                                             "(SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO ORDER BY 1)"));
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("As 2 cobranças #%1 Cliente(%2) no valor de 123,45 com vencimentos de "
                                          "15/04/2024 a 15/05/2024 foram gravadas antes da queda da conexão com o "
                                          "banco de dados. Não é preciso emiti-las novamente.")
                               .arg(ids)
                               .arg(idSacado),
                           QStringLiteral("Deseja imprimir os boletos agora?")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("2"));
    ConexaoDados::compartilhada().fechar();
}

INSTANTIATE_TEST_SUITE_P(Corte, RespostaPerdida,
                         ::testing::Values(Caso{"RespostaPerdida", Intermediario::Corte::DepoisDaResposta, true},
                                           Caso{"PedidoPerdido", Intermediario::Corte::AntesDoPedido, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
