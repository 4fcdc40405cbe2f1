#pragma once

// The chart-of-accounts windows on a company database: the company loaded as the
// session's one (default chart 1), the shared picker and account cache dropped
// after each test.

#include "EmpresaClass.h"
#include "PlanoContasClass.h"
#include "ScriptedDialogs.h"
#include "SelPlanoContas.h"
#include "support/PlanoContasFixture.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <functional>

class JanelasPlanoContasFixture : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        recarregarEmpresa();
        empresaGlobal = &empresa;
    }

    void TearDown() override
    {
        delete FormSelPlanoContas;
        FormSelPlanoContas = nullptr;
        planoContasClass::liberarContasGlobal();
        empresaGlobal = nullptr;
        EXPECT_FALSE(ScriptedDialogs::current().pending());
    }

    // The database has no company row; the settings load all the same.
    void recarregarEmpresa() { empresa.carregarEmpresa(1); }

    void definirPlanoPadrao(int id)
    {
        banco.exec(QStringLiteral("UPDATE EMPRESA_CONF SET ST_VALOR_CONF = '%1' WHERE ST_NOME_CONF = 'idPlanodeContas'").arg(id));
        recarregarEmpresa();
    }

    void conta(int plano, const QString &codigo, const QString &descricao, int natureza)
    {
        banco.exec(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, "
                                  "FL_NATUREZA_CONT, ST_ORDENACAO_CONT) VALUES (%1, '%2', '%3', %4, '%5')")
                       .arg(plano)
                       .arg(codigo, descricao)
                       .arg(natureza)
                       .arg(TPlanoContasClass::ordenacaoConta(codigo)));
    }

    // Runs acao on the modal window of that kind once its loop runs; without one,
    // closes whatever dialog is up so the test fails instead of hanging.
    template<class Janela>
    static void aoAbrir(std::function<void(Janela &)> acao)
    {
        QTimer::singleShot(0, [acao] {
            if (auto *janela = qobject_cast<Janela *>(QApplication::activeModalWidget())) {
                acao(*janela);
                return;
            }
            ADD_FAILURE() << "no modal window came up";
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
    }

    static QStringList coluna(const QTableWidget *grade, int c = 0)
    {
        QStringList valores;
        for (int i = 0; i < grade->rowCount(); ++i)
            valores << grade->item(i, c)->text();
        return valores;
    }
    using PlanoContasFixture::coluna;

    TEmpresa empresa;
};
