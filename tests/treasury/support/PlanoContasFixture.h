#pragma once

// A company database as the program makes it (the model chart 1 with its 87
// accounts, the setting "idPlanodeContas" 1) and a user holding the treasury
// register rights.

#include "KxParams.h"
#include "ConsultaTeste.h"
#include "TempDatabase.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("\", \"")).prepend(QLatin1Char('"')).append(QLatin1Char('"')).toStdString() << ']';
}

class PlanoContasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        usuario.setUsuario(QStringLiteral("TESTE"));
        for (int direito : {65, 66, 69, 70})
            usuario.setRight(direito, true);
    }

    // One value of the first row of a query; empty without rows.
    QString valor(const QString &sql) { return ConsultaTeste::valor(sql); }
    QStringList coluna(const QString &sql) { return ConsultaTeste::coluna(sql); }

    QStringList auditoria()
    {
        return coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD"));
    }

    // A treasury entry, optionally paid to a payee and with a share in an account.
    void lancamento(int id, const QString &favorecido, const QString &conta = QString(), int plano = 1,
                    const QString &imposto = QStringLiteral("NULL"))
    {
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, ID_FAVORECIDO_FAV, ID_RET_COD_IMP, "
                                  "VL_VALOR_MOV) VALUES (%1, %2, %3, 10)")
                       .arg(id)
                       .arg(favorecido.isEmpty() ? QStringLiteral("NULL") : favorecido, imposto));
        if (!conta.isEmpty())
            banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_APROPRIACAO (ID_CONTABANCO_MOV, NM_PARTICIPACAO_MOVA, "
                                      "ST_CONTAS_CONT, ID_PLANOCONTA_PLC) VALUES (%1, 100, '%2', %3)")
                           .arg(id)
                           .arg(conta)
                           .arg(plano));
    }

    static QStringList sucesso() { return TKxParams::ReturnResult(-1); }
    static QStringList erro(int numero, const QString &texto) { return TKxParams::ErrorResult(numero, texto); }

    TempDatabase banco;
    TDadosSeguranca usuario;
};
