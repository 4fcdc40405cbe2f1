// The new-charge window's save on an account that numbers from its ranges: the
// charge and its line go in first and the range's number last, so the slip, the
// audit line and the number all agree; a range used up leaves nothing behind.

#include "ContaBancoClass.h"
#include "NovoBoletoDados.h"
#include "../domain/support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

class NovaCobrancaFaixa : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                                  "VALUES (1, 'Mensalidade', 10)"));
        idSacado = sacado(QStringLiteral("Fulano"));
        idConta = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'", "ST_DESCRICAO_CB='Faixa'"});
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                                  "VALUES (%1, '700', '701')")
                       .arg(idConta));
    }

    QString salvar(QString *erro)
    {
        NovoBoletoDados janela(&usuario);
        NovoBoletoDados::Dados dados;
        for (const NovoBoletoDados::ContaItem &c : janela.contas(1))
            if (c.conta.id == QString::number(idConta))
                dados.conta = c.conta;
        dados.idSacado = QString::number(idSacado);
        dados.vencimento = QStringLiteral("15/04/2024");
        dados.valor = QStringLiteral("123,45");
        dados.linhas = {NovoBoletoDados::Linha{QStringLiteral("1"), QStringLiteral("Mensalidade"), dados.valor,
                                               QStringLiteral("abril"), QString()}};
        return janela.salvarParcelas(dados, {dados.vencimento}, erro).value(0);
    }

    int idSacado = 0;
    int idConta = 0;
};

TEST_F(NovaCobrancaFaixa, OsNumerosDaFaixaEntramPorUltimoEAcabamSemDeixarNada)
{
    for (const char *numero : {"700", "701"}) {
        QString erro;
        const QString id = salvar(&erro);
        ASSERT_FALSE(id.isEmpty()) << erro.toStdString();
        const QString daCobranca = QStringLiteral(" FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ") + id;
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB") + daCobranca), QLatin1String(numero));
        // the library numbered the slip from the range's number, not from the id
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB") + daCobranca),
                  QStringLiteral("12345670000000") + QLatin1String(numero));
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = ") + id),
                  QStringLiteral("abril"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING WITH 'Nova cobrança #")
                        + QLatin1String(numero) + QStringLiteral(" '")),
                  QStringLiteral("1"));
    }

    // The range is used up: the clerk is told, and neither the charge nor its line
    // written before the number stays.
    QString erro;
    EXPECT_TRUE(salvar(&erro).isEmpty());
    EXPECT_EQ(erro, QStringLiteral("Impossível continuar. Faixa de Nosso Número excedida, cadastre uma nova faixa"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB = %1").arg(idConta)),
              QStringLiteral("702"));

    // A new range of one number, which another clerk takes after this save counted
    // it (played by a trigger on the charge's line): the numbering that comes last
    // fails and takes the charge and its line with it.
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '702', '702')")
                   .arg(idConta));
    banco.exec(QStringLiteral("CREATE TRIGGER T_OUTRO_BALCONISTA FOR COMPO_RECEBIMENTO AFTER INSERT AS BEGIN "
                              "UPDATE CONTA_BANCO SET ST_PROXIMONN_CB = '703' WHERE ID_CONTA_CB = %1; END")
                   .arg(idConta));
    EXPECT_TRUE(salvar(&erro).isEmpty());
    EXPECT_EQ(erro, TContaBanco::FaixaExcedida);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB = %1").arg(idConta)),
              QStringLiteral("702"));
}

} // namespace
