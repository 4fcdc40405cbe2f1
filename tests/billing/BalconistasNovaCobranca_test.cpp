// Four clerks, each in a program of their own, issue charges through the new-charge
// window's save on one account numbered from a bank's range, on a company kept on a
// Firebird server: every save succeeds, no number is shared or skipped, and each
// charge carries its own composition line.

#include "ConexaoDados.h"
#include "NovoBoletoDados.h"
#include "ProgramasDoTeste.h"
#include "ReDararoraraThread.h"
#include "ServidorFirebird.h"
#include "../domain/support/CobrancaFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>


namespace {

const char *const VarBanco = "REDARARORARA_NOVACOBRANCA_BANCO";
const char *const VarConta = "REDARARORARA_NOVACOBRANCA_CONTA";
const char *const VarSacado = "REDARARORARA_NOVACOBRANCA_SACADO";
constexpr int Balconistas = 4;
constexpr int CobrancasPorBalconista = 200;
constexpr int InicioDaFaixa = 5000;

using ProgramasDoTeste::escrever;

// The clerk's program: saves its charges one by one as the window does, each with
// one composition line of its own amount. Runs only inside the processes the test
// below starts.
TEST(BalconistaNovaCobranca, Balconista)
{
    const QString banco = qEnvironmentVariable(VarBanco);
    if (banco.isEmpty())
        GTEST_SKIP() << "only as a process of BalconistasNovaCobranca";
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BALCAO"));
    usuario.setRight(10, true);

    NovoBoletoDados janela(&usuario);
    NovoBoletoDados::Dados dados;
    for (const NovoBoletoDados::ContaItem &c : janela.contas(1))
        if (c.conta.id == qEnvironmentVariable(VarConta))
            dados.conta = c.conta;
    ASSERT_FALSE(dados.conta.id.isEmpty());
    dados.idSacado = qEnvironmentVariable(VarSacado);
    dados.vencimento = QStringLiteral("15/04/2024");
    for (int i = 1; i <= CobrancasPorBalconista; ++i) {
        // each charge's amount tells its line apart from the others'
        const QString valor = QStringLiteral("%1,%2").arg(QCoreApplication::applicationPid() % 1000).arg(i % 100, 2, 10, QLatin1Char('0'));
        dados.valor = valor;
        dados.linhas = {NovoBoletoDados::Linha{QStringLiteral("1"), QStringLiteral("Mensalidade"), valor, QString(), QString()}};
        QString falha;
        const QString id = janela.salvarParcelas(dados, {dados.vencimento}, &falha).value(0);
        escrever(id.isEmpty() ? QStringLiteral("FALHOU ") + falha : QStringLiteral("EMITIDA ") + id);
    }
    ConexaoDados::compartilhada().fechar();
}

class BalconistasNovaCobranca : public CobrancaFixture
{
protected:
    ServidorFirebird servidor;
};

TEST_F(BalconistasNovaCobranca, QuatroProgramasSalvamNumaContaDeFaixaSemFalharRepetirNemPularNumeros)
{
    if (!qEnvironmentVariable(VarBanco).isEmpty())
        GTEST_SKIP();
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const int idSacado = sacado(QStringLiteral("Fulano"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Mensalidade', 10)"));
    const int idConta = conta({"FL_USARFAIXANN_CB=1", "ST_PROXIMONN_CB='1'", "ST_DESCRICAO_CB='Faixa'"});
    banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS (ID_CONTA_CB, ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX) "
                              "VALUES (%1, '%2', '99999')")
                   .arg(idConta)
                   .arg(InicioDaFaixa));
    ConexaoDados::compartilhada().fechar();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(banco.path(), arquivo));
    const QString nome = servidor.nome(arquivo);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(VarBanco), nome);
    env.insert(QLatin1String(VarConta), QString::number(idConta));
    env.insert(QLatin1String(VarSacado), QString::number(idSacado));
    QStringList emitidas;
    QStringList falhas;
    for (const auto &p : ProgramasDoTeste::rodar(QStringLiteral("BalconistaNovaCobranca.Balconista"), env, Balconistas)) {
        EXPECT_EQ(p.codigo, 0) << p.saida.toStdString();
        for (const QString &linha : p.saida.split(QLatin1Char('\n'))) {
            if (linha.startsWith(QLatin1String("EMITIDA ")))
                emitidas << linha.mid(8);
            else if (linha.startsWith(QLatin1String("FALHOU")))
                falhas << linha.mid(7);
        }
    }
    EXPECT_EQ(falhas, QStringList());
    constexpr int Total = Balconistas * CobrancasPorBalconista;
    ASSERT_EQ(emitidas.size(), Total);

    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(nome, &erro, QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao))
        << erro.toStdString();
    const QString daConta = QStringLiteral(" FROM RECEBIMENTO WHERE ID_CONTA_CB = %1").arg(idConta);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*)") + daConta), QString::number(Total));
    // the range used from its start, each number once, none skipped
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ST_DOCUMENTOEX_RECB)") + daConta), QString::number(Total));
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(CAST(ST_DOCUMENTOEX_RECB AS INTEGER))") + daConta),
              QString::number(InicioDaFaixa));
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CAST(ST_DOCUMENTOEX_RECB AS INTEGER))") + daConta),
              QString::number(InicioDaFaixa + Total - 1));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ST_NOSSONUMERO_RECB)") + daConta), QString::number(Total));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_PROXIMONN_CB FROM CONTA_BANCO WHERE ID_CONTA_CB = %1").arg(idConta)),
              QString::number(InicioDaFaixa + Total));
    // each id the save answered is its own charge, with one line of that charge's amount
    emitidas.removeDuplicates();
    EXPECT_EQ(emitidas.size(), Total);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO R JOIN COMPO_RECEBIMENTO C ON "
                                   "C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB AND C.ST_VALOR_COMP = R.VL_TOTAL_RECB "
                                   "WHERE R.ID_CONTA_CB = %1")
                        .arg(idConta)),
              QString::number(Total));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QString::number(Total));
    ConexaoDados::compartilhada().fechar();
}

} // namespace
