#pragma once

// A company database with company 1 loaded as the session's company, a user
// holding the bank-account rights, and helpers to write accounts straight into
// CONTA_BANCO. Modal windows are driven from a queued call once they show.

#include "Clock.h"
#include "ConsultaTeste.h"
#include "ContaBancoClass.h"
#include "EmpresaClass.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ContasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        // Settings and the database names go to the test's own folder.
        pastaAnterior = Paths::programDir();
        Paths::setProgramDir(banco.dir());
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        ScriptedDialogs::current().reset();
        // the rights as the login loads them, from ACESSOS
        usuario.setUsuario(QStringLiteral("TESTE"));
        for (int acesso : {3, 77})
            banco.exec(QStringLiteral("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES ('TESTE', %1)").arg(acesso));
        usuario.carregarAcessos();
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
        empresa = std::make_unique<TEmpresa>();
        empresa->carregarEmpresa(1);
        empresaAnterior = empresaGlobal;
        empresaGlobal = empresa.get();
        contaAnterior = contaBancoGlobal;
        contaBancoGlobal = nullptr;
    }
    void TearDown() override
    {
        empresaGlobal = empresaAnterior;
        Paths::setProgramDir(pastaAnterior);
        contaBancoGlobal = contaAnterior;
        Clock::release();
        EXPECT_FALSE(ScriptedDialogs::current().pending());
    }

    // An account of bank 237; columns may be overridden as "COLUMN=value" SQL pieces.
    int conta(const QString &descricao, const QString &numero, const QStringList &ajustes = {})
    {
        banco.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                                  "ST_CONTA_CB, ST_DESCRICAO_CB, DT_SALDOINICIAL_CB, NM_CNAB_CB, "
                                  "NM_TIPOPROTESTO_CB, NM_DIAPROTESTO_CB, ST_CARTEIRA_CB) VALUES "
                                  "(1, '237', '1234-5', '%1', '%2', '2024-01-01', 400, 1, 5, '09')")
                       .arg(numero, descricao));
        const int id = ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        if (!ajustes.isEmpty())
            banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET %1 WHERE ID_CONTA_CB=%2")
                           .arg(ajustes.join(QStringLiteral(", ")))
                           .arg(id));
        return id;
    }

    QString daConta(const char *coluna, int id)
    {
        return ConsultaTeste::valor(
            QStringLiteral("SELECT %1 FROM CONTA_BANCO WHERE ID_CONTA_CB=%2").arg(QLatin1String(coluna)).arg(id));
    }

    // Runs acao on the modal window of type T once it shows; fails the test when
    // none does.
    template <typename T>
    void quandoAbrir(std::function<void(T &)> acao)
    {
        QTimer::singleShot(0, [acao] {
            auto *janela = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!janela) {
                ADD_FAILURE() << "no modal window";
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            acao(*janela);
        });
    }

    TempDatabase banco;
    TDadosSeguranca usuario;
    std::unique_ptr<TEmpresa> empresa;
    TEmpresa *empresaAnterior = nullptr;
    QString pastaAnterior;
    TContaBanco *contaAnterior = nullptr;
};
