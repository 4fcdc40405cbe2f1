#pragma once

// The return dialog on a company database of its own: files written into the
// program's folder, opened and processed through the dialog's buttons, and the
// stored charge read back.

#include "ArqRetorno.h"

#include "CobrancaClass.h"
#include "GravarJanela.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServicosJanelaPrincipal.h"
#include "../../domain/support/CobrancaFixture.h"
#include "ArquivosRetorno.h"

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

    QTemporaryDir programa;
    std::unique_ptr<TUsuario> sessao;
    Principal1 principal;
};

} // namespace arqretorno
