#pragma once

// The return dialog on a company database of its own: files written into the
// program's folder, opened and processed through the dialog's buttons, and the
// stored charge read back.

#include "ArqRetorno.h"

#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "GeracaoRemessa.h"
#include "OperacoesCobrancas.h"
#include "PrincipalUteis.h"
#include "GravarJanela.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServicosJanelaPrincipal.h"
#include "../../domain/support/CobrancaFixture.h"
#include "ArquivosRetorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

// Readable failures.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace arqretorno {

// The main window's company selector, standing where the main window will.
class Principal1 : public TServicosJanelaPrincipal
{
public:
    QString idEmpresaSelecionada() const override { return QStringLiteral("1"); }
    QString cnpjEmpresaSelecionada() const override { return QStringLiteral("12345678000199"); }
    bool buscarSacadoPorCodigo(const QString &, QString &) override { return false; }
};

class ArqRetornoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        sessao = std::make_unique<TUsuario>();
        sessao->setUsuario(QStringLiteral("TESTE"));
        sessao->setRight(11, true);
        usuarioGlobal = sessao.get();
        ScriptedDialogs::current().reset();
        QDir(programa.path()).mkpath(QStringLiteral("entrada"));
    }
    void TearDown() override
    {
        usuarioGlobal = nullptr;
        Paths::setProgramDir(QString());
        CobrancaFixture::TearDown();
    }

    QString arquivo(const QString &nome, const QList<QByteArray> &linhas)
    {
        return gravarArquivo(programa.filePath(QStringLiteral("entrada")), nome, linhas);
    }

    // The file opened in the return dialog and the chosen button pressed; the
    // message of each row afterwards.
    QStringList processar(const QString &ret, QPushButton *TFormArqRetorno::*botao, QString *resumo = nullptr)
    {
        auto &dialogos = ScriptedDialogs::current();
        TFormArqRetorno janela(principal);
        dialogos.answer(ret);
        janela.Button1->click();
        (janela.*botao)->click();
        gravarJanela(janela, QStringLiteral("arq-retorno-%1-%2")
                                 .arg(QFileInfo(ret).baseName(), botao == &TFormArqRetorno::Button2
                                                                     ? QStringLiteral("liquidar")
                                                                     : QStringLiteral("estornar")));
        if (resumo)
            *resumo = dialogos.lastText();
        QStringList mensagens;
        for (int i = 0; i < janela.ListView1->topLevelItemCount(); ++i)
            mensagens << janela.ListView1->topLevelItem(i)->text(3);
        return mensagens;
    }

    // A charge the bank has: sent by remittance 5.
    int registrada(const QString &nossoNumero)
    {
        return cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("2024-03-30"),
                        QStringLiteral("100"),
                        {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(nossoNumero),
                         QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=5")});
    }

    // "status/remittance status/bank's message" of the charge.
    QString estado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || "
                                    "COALESCE(TX_REMESSAMSG_RECB, '') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    // A charge the bank holds cancelled here: its write-off waits for the remittance.
    void cancelarEnviada(int id)
    {
        _TDado dado;
        dado.idRecebimento = id;
        dado.statusRemessa = 2;
        OperacoesCobrancas operacoes(&usuario, &ConexaoDados::compartilhada(), 1);
        ASSERT_EQ(operacoes.cancelar({dado}).feitas, 1);
    }

    // The remittance of the account (its one charge of 150,00).
    static TOpcoesRemessa opcoesRemessa(int idConta, const char *banco, const char *agencia, const char *numeroConta,
                                        const char *codigoCedente, const char *campoExtra)
    {
        TOpcoesRemessa opcoes;
        opcoes.idEmpresa = QStringLiteral("1");
        opcoes.conta.id = QString::number(idConta);
        opcoes.conta.banco = QString::fromLatin1(banco);
        opcoes.conta.agencia = QString::fromLatin1(agencia);
        opcoes.conta.numeroConta = QString::fromLatin1(numeroConta);
        opcoes.conta.codigoCedente = QString::fromLatin1(codigoCedente);
        opcoes.conta.campoExtra = QString::fromLatin1(campoExtra);
        opcoes.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        opcoes.nomeEmpresa = QStringLiteral("Empresa");
        opcoes.valoresListados = QStringList{QStringLiteral("150,00")};
        return opcoes;
    }

    // The remittance generated into the program's folder `pasta`: its first detail line.
    QByteArray primeiroDetalheDaRemessa(TOpcoesRemessa &opcoes, const QString &pasta, const char *sequencial)
    {
        opcoes.diretorio = programa.filePath(pasta);
        opcoes.sequencialDigitado = QString::fromLatin1(sequencial);
        const TResultadoRemessa remessa = TGeracaoRemessa(opcoes, &usuario).gerar();
        EXPECT_TRUE(remessa.ok) << remessa.erro.toStdString();
        QFile f(QDir(opcoes.diretorio).filePath(QDir(opcoes.diretorio).entryList(QDir::Files).value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().split('\n').value(1);
    }

    // Issued as the charge editor issues it (the library numbers the slip): 150,00 due
    // 30/03/2024.
    int emitir(int idConta)
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(sacado(QStringLiteral("Fulano"))));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("30/03/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("150,00"));
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(resultado(r, QStringLiteral("msg_erro")), QStringLiteral("<none>")) << r.join(' ').toStdString();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    // "Marcar" (status 1) queues it for the remittance; status 2 marks it sent.
    void marcar(int id, const char *status)
    {
        TCobranca cobrancas;
        TKxParams m = cobrancas.marcarRemessaGp(&usuario);
        m.SetParam(QStringLiteral("ID_BOLETO"), QString::number(id));
        m.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QLatin1String(status));
        EXPECT_EQ(Principal::valorDaLista(QStringLiteral("id_retorno"), cobrancas.marcarRemessa(m.CheckParams())),
                  QStringLiteral("1"));
    }

    // The account's remittance, as the remittance window generates it into the
    // program's folder `pasta`: every line.
    QList<QByteArray> remessaDaConta(int idConta, int colunas, const QString &pasta, const char *sequencial = "5")
    {
        const auto daConta = [&](const char *coluna) {
            return valor(QStringLiteral("SELECT %1 FROM CONTA_BANCO WHERE ID_CONTA_CB=%2")
                             .arg(QLatin1String(coluna))
                             .arg(idConta));
        };
        TOpcoesRemessa opcoes;
        opcoes.idEmpresa = daConta("ID_EMPRESA_EMP");
        opcoes.conta.id = QString::number(idConta);
        opcoes.conta.banco = daConta("ST_BANCO_CB");
        opcoes.conta.agencia = daConta("ST_AGENCIABANCO_CB");
        opcoes.conta.numeroConta = daConta("ST_CONTA_CB");
        opcoes.conta.codigoCedente = daConta("ST_CODIGOACENTE_CB");
        opcoes.conta.campoExtra = daConta("ST_CAMPOEXTRA_CB");
        opcoes.conta.carteira = daConta("ST_CARTEIRA_CB");
        opcoes.conta.cnab = QString::number(colunas);
        opcoes.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        opcoes.nomeEmpresa = QStringLiteral("Empresa");
        opcoes.valoresListados = QStringList{QStringLiteral("150,00")};
        opcoes.diretorio = programa.filePath(pasta);
        opcoes.sequencialDigitado = QString::fromLatin1(sequencial);
        const TResultadoRemessa r = TGeracaoRemessa(opcoes, &usuario).gerar();
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        QFile f(QDir(opcoes.diretorio).filePath(QDir(opcoes.diretorio).entryList(QDir::Files).value(0)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (!l.isEmpty())
                linhas << l;
        }
        return linhas;
    }

    QTemporaryDir programa;
    std::unique_ptr<TUsuario> sessao;
    Principal1 principal;
};

} // namespace arqretorno
