#pragma once

// A company database loaded as the session's company (default chart 1, default
// account "1.1.5"), two department and two product/project cost centres (the
// first of each kind the default) and a user holding the products right.

#include "ConsultaTeste.h"
#include "EmpresaClass.h"
#include "PlanoContasClass.h"
#include "ScriptedDialogs.h"
#include "SelPlanoContas.h"
#include "TempDatabase.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("\", \"")).toStdString() << ']';
}

class ProdServFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        usuario.setUsuario(QStringLiteral("TESTE"));
        // products, and the cost-centre lists the register's combos read
        usuario.setRight(32, true);
        usuario.setRight(67, true);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        const struct { int id; const char *nome; int tipo; int padrao; } centros[] = {
            {1, "D1", 0, 1}, {2, "D2", 0, 0}, {3, "P1", 1, 1}, {4, "P2", 1, 0}};
        for (const auto &c : centros)
            banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                      "FL_TIPO_CC, FL_PADRAO_CC, ST_ORDENACAO_CC) VALUES (%1, '%2', 'Centro %2', %3, %4, "
                                      "'00%1.000.000')")
                           .arg(c.id)
                           .arg(QLatin1String(c.nome))
                           .arg(c.tipo)
                           .arg(c.padrao));
    }

    void TearDown() override
    {
        delete FormSelPlanoContas;
        FormSelPlanoContas = nullptr;
        empresaGlobal = nullptr;
        EXPECT_FALSE(ScriptedDialogs::current().pending());
    }

    // An item of PRODUTOS; its id.
    QString produto(const QString &descricao, int tipo = 0, int desativado = 0)
    {
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_SERVICO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES ('%1', 12.5, %2, %3)")
                       .arg(descricao)
                       .arg(tipo)
                       .arg(desativado));
        return ultimoId();
    }

    // The last id the products generator gave.
    QString ultimoId()
    {
        return valor(QStringLiteral("SELECT GEN_ID(GEN_PRODUTOS, 0) FROM RDB$DATABASE"));
    }

    QString valor(const QString &sql) { return ConsultaTeste::valor(sql); }
    QStringList coluna(const QString &sql) { return ConsultaTeste::coluna(sql); }
    QStringList auditoria()
    {
        return coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD"));
    }
    // "centre id:share" of a product (shares as stored), in centre order.
    QStringList partes(const QString &id)
    {
        return coluna(QStringLiteral("SELECT ID_CENTRO_CUSTO_CC || ':' || NM_PARTICIPACAO_MOVC "
                                     "FROM PRODUTO_CC WHERE ID_PRODUTO_PRD = %1 ORDER BY ID_CENTRO_CUSTO_CC")
                          .arg(id));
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

    TempDatabase banco;
    TDadosSeguranca usuario;
    TEmpresa empresa;
};
