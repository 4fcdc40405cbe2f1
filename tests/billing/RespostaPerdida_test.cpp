// The connection to the server lost while a new charge commits, through the
// new-charge window's save: when the server made the commit before the answer was
// lost, the save reports the charge written (and it is, once); when the request
// never reached the server, the save reports the failure and nothing was written.

#include "ConexaoDados.h"
#include "Intermediario.h"
#include "NovoBoletoDados.h"
#include "ReDararoraraThread.h"
#include "ServidorFirebird.h"
#include "../domain/support/CobrancaFixture.h"

#include <QFile>
#include <gtest/gtest.h>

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

class RespostaPerdida : public CobrancaFixture, public ::testing::WithParamInterface<Caso>
{
protected:
    ServidorFirebird servidor;
};

TEST_P(RespostaPerdida, ASalvarDizOQueOServidorFez)
{
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const int idSacado = sacado(QStringLiteral("Fulano"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Mensalidade', 10)"));
    const int idConta = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'", "ST_DESCRICAO_CB='Faixa'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '700', '799')")
                   .arg(idConta));
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));

    Intermediario intermediario(servidor.porta());
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(
        QStringLiteral("127.0.0.1/%1:%2").arg(intermediario.porta()).arg(arquivo), &erro, QStringLiteral("SYSDBA"),
        TUsuario::SenhaPadrao))
        << erro.toStdString();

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
    intermediario.armar(GetParam().corte, QByteArrayLiteral("COMPO_RECEBIMENTO"));
    QString falha;
    const QString id = janela.salvar(dados, &falha);
    EXPECT_TRUE(intermediario.cortou());

    ConexaoDados::compartilhada().fechar();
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

INSTANTIATE_TEST_SUITE_P(Corte, RespostaPerdida,
                         ::testing::Values(Caso{"RespostaPerdida", Intermediario::Corte::DepoisDaResposta, true},
                                           Caso{"PedidoPerdido", Intermediario::Corte::AntesDoPedido, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
