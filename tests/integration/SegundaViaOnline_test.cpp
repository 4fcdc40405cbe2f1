#include "SegundaViaOnline.h"

#include "CadContaBancaria.h"
#include "ConfProxy.h"
#include "IniFile.h"
#include "Privacidade.h"
#include "Segundaviaseusite.h"
#include "ReDararoraraApi.h"
#include "ReDararoraraThread.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "Win1252.h"
#include "support/OnlineFixture.h"
#include "../bankfiles/support/ArquivosRetorno.h"

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class Online : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        sessao.setUsuario(QStringLiteral("TESTE"));
        for (int direito : {1, 19, 37})
            sessao.setRight(direito, true);
        usuarioGlobal = &sessao;
        apontar(servidor.endereco());
        idConta = conta(QStringLiteral("Web"), QStringLiteral("98765-4"),
                        {QStringLiteral("ST_MD5_CB='CB-MD5'"), QStringLiteral("FL_GERARONLINE_CB=1"),
                         QStringLiteral("ST_CODIGOACENTE_CB='4321'"), QStringLiteral("ST_CARTEIRA_CB='09'")});
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_SENHA_EMP='segredo', ST_TELEFONE_EMP='1133334444', "
                                  "FL_TIPOCOD_EMP=0, FL_MSGJUROSMULTA_EMP=0, FL_PRORATADIA_EMP=0"));
        banco.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC) VALUES (-1, 'Ana', 'W1')"));
        idSacado = ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO"));
    }
    void TearDown() override
    {
        usuarioGlobal = nullptr;
        OnlineFixture::TearDown();
    }

    void cobranca(const QString &valor, int status = 0)
    {
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_RECEBIMENTO_RECB, ID_EMPRESA_EMP, ID_SACADO_SAC, "
                                  "ID_CONTA_CB, VL_EMITIDO_RECB, VL_TOTAL_RECB, VL_TXMULTA_RECB, VL_TXJUROS_RECB, "
                                  "DT_VENCIMENTO_RECB, FL_STATUS_RECB, FL_ONLINE_RECB, FL_NOSSONUMEROFIXO_RECB, "
                                  "FL_IMPORTACAO_RECB, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB) VALUES (-1, 1, %1, "
                                  "%2, %3, %3, 2, 1, '2024-04-10', %4, 0, 0, 0, '237', '1234-5', '98765-4')")
                       .arg(idSacado)
                       .arg(idConta)
                       .arg(valor)
                       .arg(status));
    }

    // The lines of the data file the stand-in received, gunzipped.
    QStringList linhasEnviadas() const
    {
        for (const ServidorOnline::Pedido &p : servidor.pedidos())
            if (p.caminho == QLatin1String("/download.php"))
                return Win1252::toUnicode(ServidorOnline::descompactar(p.arquivo)).split(QStringLiteral("\r\n"));
        return {};
    }

    TUsuario sessao;
    int idConta = 0;
    QString idSacado;
};

TEST_F(Online, UploadSendsTheOpenChargesAndAsksTheServiceToReadThem)
{
    servidor.responder(QStringLiteral("/download.php"), QByteArray("ERRO=0\r\nMSG=\r\n"));
    servidor.responder(QStringLiteral("/leitura_boletos.php"), QByteArray("ok"));
    cobranca(QStringLiteral("100"));
    cobranca(QStringLiteral("50.5"));
    cobranca(QStringLiteral("70"), 1); // settled: not sent

    SegundaViaOnline::Sincronizacaodeboletos();
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList{QStringLiteral("Sincronização concluída com sucesso! 2 boletos disponíveis para 2. via.")});
    ASSERT_EQ(servidor.caminhos(), (QStringList{QStringLiteral("/download.php"), QStringLiteral("/leitura_boletos.php")}));
    for (const ServidorOnline::Pedido &p : servidor.pedidos()) {
        EXPECT_EQ(p.campos.value(QStringLiteral("CNPJ")), QStringLiteral("LOJA"));
        EXPECT_EQ(p.campos.value(QStringLiteral("MD5")), QStringLiteral("EMP-MD5"));
    }
    const QStringList linhas = linhasEnviadas();
    ASSERT_EQ(linhas.size(), 4) << linhas.join(QLatin1Char('\n')).toStdString(); // and the closing line break
    EXPECT_EQ(linhas.at(0), QStringLiteral("segredo||||1133334444||||||||||0||||||-1||-1||0||"));
    const QStringList itens = linhas.at(1).split(QStringLiteral("||"));
    ASSERT_GE(itens.size(), 20);
    EXPECT_EQ(itens.at(1), idSacado + QStringLiteral("=W1=0"));
    EXPECT_EQ(itens.at(2), QStringLiteral("Ana"));
    EXPECT_EQ(itens.at(3), QStringLiteral("237"));
    EXPECT_EQ(itens.at(4), QStringLiteral("98765-4"));
    EXPECT_EQ(itens.at(5), QStringLiteral("1234-5"));
    EXPECT_EQ(itens.at(9), QStringLiteral("10/04/2024"));
    EXPECT_EQ(itens.at(10), QStringLiteral("4321"));
    EXPECT_EQ(itens.at(12), QStringLiteral("09"));
    EXPECT_TRUE(itens.at(14).startsWith(QStringLiteral("Multa(2%)= 2,00.  Juros(1%)= 1,00/mês.|#{13}#|#{10}#")))
        << itens.at(14).toStdString();
    EXPECT_EQ(itens.at(18), QStringLiteral("0"));
    EXPECT_TRUE(linhas.at(3).isEmpty());
    // the data file and its gzip copy are gone
    EXPECT_TRUE(QDir(Paths::programDir()).entryList({QStringLiteral("$*")}).isEmpty());
}

// The bank's confirmation of the entries, read and processed as the return window
// does, leaves the second copy each slip's own number: the program's, and a range
// account's number, not the bank's.
TEST_F(Online, TheBanksConfirmationLeavesTheSecondCopyItsOwnNumber)
{
    servidor.responder(QStringLiteral("/download.php"), QByteArray("ERRO=0\r\nMSG=\r\n"));
    servidor.responder(QStringLiteral("/leitura_boletos.php"), QByteArray("ok"));
    cobranca(QStringLiteral("100"));
    cobranca(QStringLiteral("100"));
    const QString ids = ConsultaTeste::valor(QStringLiteral("SELECT LIST(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO"));
    const QStringList id = ids.split(QLatin1Char(','));
    ASSERT_EQ(id.size(), 2);
    // printed as Bradesco's carteira 09 slips, the second numbered 700 from the range;
    // both entries sent by remittance 5
    for (int i = 0; i < 2; ++i)
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB='009/1230000000%1-5', "
                                  "FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=5%2 WHERE ID_RECEBIMENTO_RECB=%3")
                       .arg(i + 1)
                       .arg(i == 1 ? QStringLiteral(", ST_DOCUMENTOEX_RECB='700'") : QString())
                       .arg(id.at(i)));
    // Bradesco's "02": carteira 22-24, number 71-81, digit 82; nothing paid
    QList<QByteArray> retorno{LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, "237").em(95, "010424")};
    for (int i = 0; i < 2; ++i)
        retorno << LinhaFixa(400).em(1, "1").em(22, "009").em(71, "1230000000" + QByteArray::number(i + 1))
                       .em(82, "5").em(109, "02").em(111, "000000").valor(153, 13, 10000).valor(176, 13, 0)
                       .valor(254, 13, 0).em(296, "000000");
    retorno << LinhaFixa(400).em(1, "9");
    QTemporaryDir pasta;
    QList<TLinhaRetorno> lidas;
    TLeitorRetorno(0, {}).lerArquivoRetorno(gravarArquivo(pasta.path(), QStringLiteral("bradesco.ret"), retorno),
                                            lidas);
    TProcessadorRetorno(&sessao, {}).liquidar(lidas);
    ASSERT_EQ(lidas.size(), 2);
    for (const TLinhaRetorno &l : lidas)
        EXPECT_EQ(l.mensagem, QStringLiteral("Sucesso"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT LIST(FL_REMESSASTATUS_RECB || '/' || "
                                                  "COALESCE(ST_DOCUMENTOEX_RECB, '')) FROM RECEBIMENTO")),
              QStringLiteral("3/,3/700"));

    SegundaViaOnline::Sincronizacaodeboletos();
    const QStringList linhas = linhasEnviadas();
    ASSERT_EQ(linhas.size(), 4) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(linhas.at(1).contains(QStringLiteral("12300000001"))) << linhas.at(1).toStdString();
    EXPECT_TRUE(linhas.at(2).endsWith(QStringLiteral("||0||700||"))) << linhas.at(2).toStdString();
}

// A refusal, a failed transfer and a reply of another format each say so, offer
// to send again and never report a success.
TEST_F(Online, AFailedUploadShowsItsMessageAndIsNotReportedAsASuccess)
{
    cobranca(QStringLiteral("100"));
    enum class Caso { Recusado, SemServidor, Erro500, Cortada, FormatoErrado };
    for (Caso caso : {Caso::Recusado, Caso::SemServidor, Caso::Erro500, Caso::Cortada, Caso::FormatoErrado}) {
        ScriptedDialogs::current().reset();
        QString esperado = TFormUpload::ErroConexao;
        switch (caso) {
        case Caso::Recusado:
            servidor.responder(QStringLiteral("/download.php"), QByteArray("ERRO=3\r\nMSG=Empresa bloqueada\r\n"));
            esperado = QStringLiteral("Empresa bloqueada");
            break;
        case Caso::SemServidor:
            apontar(ServidorOnline::enderecoSemServidor());
            break;
        case Caso::Erro500:
            servidor.responder(QStringLiteral("/download.php"), ServidorOnline::Resposta{500, "ERRO=0"});
            break;
        case Caso::Cortada:
            servidor.responder(QStringLiteral("/download.php"),
                               ServidorOnline::Resposta{200, "ERRO=0\r\nMSG=texto longo", ServidorOnline::Modo::Cortada});
            break;
        case Caso::FormatoErrado:
            servidor.responder(QStringLiteral("/download.php"), QByteArray("<html>ok</html>"));
            esperado = SegundaViaOnline::RespostaInesperada;
            break;
        }
        ScriptedDialogs::current().answer(Dialogs::Yes); // once more
        ScriptedDialogs::current().answer(Dialogs::No);
        SegundaViaOnline::Sincronizacaodeboletos();
        apontar(servidor.endereco());
        const QStringList textos = ScriptedDialogs::current().texts();
        EXPECT_EQ(textos, (QStringList{esperado, SegundaViaOnline::PerguntaReenvio, esperado,
                                       SegundaViaOnline::PerguntaReenvio, SegundaViaOnline::NaoConcluida}))
            << int(caso) << ": " << textos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(servidor.caminhos().contains(QStringLiteral("/leitura_boletos.php"))) << int(caso);
        EXPECT_TRUE(QDir(Paths::programDir()).entryList({QStringLiteral("$*")}).isEmpty()) << int(caso);
    }
}

TEST_F(Online, WithPrivacyOnTheOnlineActionsSendNothing)
{
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRIVACIDADE_EMP=1"));
    SegundaViaOnline::Sincronizacaodeboletos();
    SegundaViaOnline::AcessoAdministrativo({});
    EXPECT_EQ(ScriptedDialogs::current().texts(), (QStringList{Principal::TextoPrivacidade, Principal::TextoPrivacidade}));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Online, AdministrativeAccessWithoutPasswordOffersTheSettings)
{
    banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_SENHA_EMP=NULL"));
    int aberturas = 0;
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::No);
    SegundaViaOnline::AcessoAdministrativo([&] { ++aberturas; });
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Online, PrivacyOnClearsTheSecondCopiesAndOffSendsNothing)
{
    servidor.responder(QStringLiteral("/limpar_2via.php"), QByteArray(""));
    {
        TFormPrivacidade janela;
        janela.show();
        EXPECT_FALSE(janela.ckDesativar->isChecked());
        janela.ckDesativar->setChecked(true);
        fotografar(janela, "privacidade");
        janela.btFechar->click();
    }
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_PRIVACIDADE_EMP FROM EMPRESA")), QStringLiteral("1"));
    ASSERT_EQ(servidor.caminhos(), QStringList{QStringLiteral("/limpar_2via.php")});
    EXPECT_EQ(servidor.pedidos().first().campos.value(QStringLiteral("CNPJ")), QStringLiteral("LOJA"));
    EXPECT_EQ(servidor.pedidos().first().campos.value(QStringLiteral("MD5")), QStringLiteral("EMP-MD5"));
    {
        TFormPrivacidade janela;
        janela.show();
        EXPECT_TRUE(janela.ckDesativar->isChecked());
        janela.ckDesativar->setChecked(false);
        janela.btFechar->click();
    }
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_PRIVACIDADE_EMP FROM EMPRESA")), QStringLiteral("0"));
    EXPECT_EQ(servidor.pedidos().size(), 1);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(Online, ProxyWindowKeepsTheFourValuesForUsAndTheCompanion)
{
    TFormConfProxy janela;
    janela.edServidor->setText(QStringLiteral("proxy.local"));
    janela.edPorta->setText(QStringLiteral("3128"));
    janela.edUsuario->setText(QStringLiteral("ana"));
    janela.edSenha->setText(QStringLiteral("s3nha"));
    janela.show();
    fotografar(janela, "proxy");
    janela.btSalvar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Configurações salvas."));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("proxy"), QStringLiteral("port")), QStringLiteral("3128"));
    const IniFile companheiro(Paths::resolve(QStringLiteral("deruvuzova.ini")));
    EXPECT_EQ(companheiro.readString(QStringLiteral("proxy"), QStringLiteral("password"), QString()),
              QStringLiteral("s3nha"));
    // the companion's copy keeps the password: nobody but the owner reads it
    EXPECT_EQ(QFile::permissions(companheiro.path())
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    TFormUpload transferencia;
    transferencia.LoadProxy();
    EXPECT_EQ(transferencia.proxy.hostName(), QStringLiteral("proxy.local"));
    EXPECT_EQ(transferencia.proxy.user(), QStringLiteral("ana"));
    TFormConfProxy outra;
    EXPECT_EQ(outra.edUsuario->text(), QStringLiteral("ana"));
    Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("server"), true, QString());
}

TEST_F(Online, ApiTransfersAndServerDate)
{
    servidor.responder(QStringLiteral("/eco.php"), QByteArray("a=1\r\nb=2"));
    servidor.responder(QStringLiteral("/hpserver/data.php"), QByteArray("data=01/03/2025"));
    QTemporaryDir pasta;
    TReDararoraraApi api(pasta.filePath(QStringLiteral("debug-api.txt")));
    EXPECT_EQ(api.ExecuteAction(QStringLiteral("upload"), QString()), QString());
    api.ExecuteAction(QStringLiteral("uploadAdd"), QStringLiteral("nome=MD5;valor=x=y"));
    EXPECT_EQ(api.ExecuteAction(QStringLiteral("uploadSend"),
                                QStringLiteral("background=1;dialogconnect=0;url=") + servidor.endereco()
                                    + QStringLiteral("/eco.php")),
              QStringLiteral("a=1\r\nb=2\r\n"));
    EXPECT_EQ(servidor.pedidos().last().campos.value(QStringLiteral("MD5")), QStringLiteral("x=y"));
    api.ExecuteAction(QStringLiteral("uploadFree"), QString());
    EXPECT_EQ(TFormUpload::atual(), nullptr);
    EXPECT_EQ(api.ExecuteAction(QStringLiteral("GetTelmaruneDate"), QString()), QStringLiteral("01/03/2025"));
    servidor.responder(QStringLiteral("/hpserver/data.php"), ServidorOnline::Resposta{500, "data=01/03/2025"});
    EXPECT_EQ(api.ExecuteAction(QStringLiteral("GetTelmaruneDate"), QString()), QStringLiteral("30/12/1899"));
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{TFormUpload::ErroConexao});
}

TEST_F(Online, SavingAnOnlineAccountSendsItAndAFailureStillSavesIt)
{
    servidor.responder(QStringLiteral("/boletoonline/sincro_contab.php"), QByteArray("ok"));
    {
        TFormCadContaBancaria cadastro(&usuario);
        ASSERT_TRUE(cadastro.LoadAccount(1, idConta));
        cadastro.edDescricao->setText(QStringLiteral("Conta web"));
        ASSERT_TRUE(cadastro.SaveAccount());
    }
    ASSERT_EQ(servidor.caminhos(), QStringList{QStringLiteral("/boletoonline/sincro_contab.php")});
    const ServidorOnline::Pedido &p = servidor.pedidos().first();
    EXPECT_EQ(p.campos.value(QStringLiteral("DESCRICAO")), QStringLiteral("Conta web"));
    EXPECT_EQ(p.campos.value(QStringLiteral("BANCO")), QStringLiteral("237"));
    EXPECT_EQ(p.campos.value(QStringLiteral("CONTA")), QStringLiteral("98765-4"));
    EXPECT_EQ(p.campos.value(QStringLiteral("MD5Conta")), QStringLiteral("CB-MD5"));
    EXPECT_EQ(p.campos.value(QStringLiteral("MD5Empresa")), QStringLiteral("EMP-MD5"));

    servidor.responder(QStringLiteral("/boletoonline/sincro_contab.php"), ServidorOnline::Resposta{500, ""});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, idConta));
    cadastro.edDescricao->setText(QStringLiteral("Renomeada"));
    EXPECT_TRUE(cadastro.SaveAccount());
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{TFormUpload::ErroConexao});
    EXPECT_EQ(daConta("ST_DESCRICAO_CB", idConta), QStringLiteral("Renomeada"));
}

TEST_F(Online, TheNextNumberComesFromTheServiceOrStaysAsTyped)
{
    servidor.responder(QStringLiteral("/boletoonline/conta_info.php"), QByteArray("NM_NOSSONUMERO_EMP=42\r\n"));
    {
        TFormCadContaBancaria cadastro(&usuario);
        ASSERT_TRUE(cadastro.LoadAccount(1, idConta));
        cadastro.btSequencia->click();
        EXPECT_EQ(cadastro.edNossoNumero->text(), QStringLiteral("42"));
        EXPECT_TRUE(cadastro.edNossoNumero->isEnabled());
        EXPECT_EQ(servidor.pedidos().first().campos.value(QStringLiteral("MD5Conta")), QStringLiteral("CB-MD5"));
    }
    servidor.responder(QStringLiteral("/boletoonline/conta_info.php"), QByteArray("<html>erro</html>"));
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, idConta));
    const QString antes = cadastro.edNossoNumero->text();
    cadastro.btSequencia->click();
    EXPECT_EQ(cadastro.edNossoNumero->text(), antes);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), TFormCadContaBancaria::ProximoNumeroAusente);
}

TEST_F(Online, SecondCopyWindowKeepsTheAddressesAndChangesTheLoginCodeOnlyWhenConfirmed)
{
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_TIPOCOD_EMP=0, ST_SEGURANCA_EMP='1234567890', FL_CRIPT_EMP=0"));
    {
        TFormSegundaviaseusite janela;
        EXPECT_TRUE(janela.mmScriptLogin->toPlainText().contains(servidor.endereco()
                                                                 + QStringLiteral("/js/boletos_v3.php?getjs=LOJA\"")));
        EXPECT_TRUE(janela.rbTipo[0]->isChecked());
        // only the administrator sees the key
        EXPECT_TRUE(janela.btVer->isHidden());
        janela.edSite->setText(QStringLiteral("www.loja.com.br"));
        ScriptedDialogs::current().answer(Dialogs::No);
        janela.rbTipo[1]->click();
        EXPECT_TRUE(janela.rbTipo[0]->isChecked());
        janela.show();
        fotografar(janela, "segundaviaseusite");
        janela.btFechar->click();
    }
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("site")),
              QStringLiteral("www.loja.com.br"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_TIPOCOD_EMP FROM EMPRESA")), QStringLiteral("0"));

    sessao.setUsuario(QStringLiteral("sysdba "));
    TFormSegundaviaseusite janela;
    EXPECT_FALSE(janela.btVer->isHidden());
    janela.btVer->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Chave de segurança: 123456"));
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.rbTipo[2]->click();
    janela.btFechar->click();
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_TIPOCOD_EMP FROM EMPRESA")), QStringLiteral("2"));
    EXPECT_EQ(ScriptedDialogs::current().texts().count(TFormSegundaviaseusite::PerguntaTipoCodigo), 2);
}

} // namespace
