/*
 * Gives each charge test a temporary company database, a fixed clock and a user named TESTE
 * holding four rights, plus helpers that write customers, customer groups, bank accounts and
 * charges straight into their tables with SQL. Helpers whose key comes from a trigger read it back
 * through ultimoId, while grupo numbers its rows from its own counter. SetUp must run before any
 * helper, since it inserts company 1, which conta and cobranca write into their rows.
 */
#pragma once

// A company database with the rows charges need (company, accounts, customers),
// a user holding the charge rights, and a fixed today.

#include "Clock.h"
#include "CobrancaClass.h"
#include "ListasResultado.h"
#include "ConsultaTeste.h"
#include "TempDatabase.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QStringList>
#include <gtest/gtest.h>

class CobrancaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        // Fixed so anything reading the clock gives the same result on every run; TearDown
        // releases it so the next test does not inherit it.
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        usuario.setUsuario(QStringLiteral("TESTE"));
        for (int direito : {10, 13, 39, 78})
            usuario.setRight(direito, true);
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    }
    void TearDown() override { Clock::release(); }

    // The id the last insert into the table got from its trigger.
    int ultimoId(const QString &tabela, const QString &coluna)
    {
        TcustomDados d;
        // MAX of the key stands for the last insert only while keys grow and no other insert into
        // the same table comes in between.
        d.OpenSql(QStringLiteral("SELECT MAX(%1) AS ID FROM %2").arg(coluna, tabela));
        return d.AsInteger(QStringLiteral("ID"));
    }

    // One value of the first row of a query; empty without rows.
    QString valor(const QString &sql) { return ConsultaTeste::valor(sql); }
    QStringList coluna(const QString &sql) { return ConsultaTeste::coluna(sql); }

    int sacado(const QString &nome, int grupo = 0)
    {
        // A group of 0 is written as NULL, so the customer has no group; every customer gets the
        // same document number and address, so customers differ only by name.
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, "
                                  "ST_NUMERO_SAC, ID_GRUPO_GRP) VALUES ('%1', '123.456.789-09', "
                                  "'Rua A', '10', %2)")
                       .arg(nome, grupo ? QString::number(grupo) : QStringLiteral("NULL")));
        return ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    }

    int grupo(const QString &hierarquia)
    {
        // Keys come from m_grupos, not a trigger: the first call in a test inserts 1 and the next
        // 2, since each test builds a new fixture. The hierarchy also fills the name, so "1.2"
        // gives 'Grupo 1.2'.
        banco.exec(QStringLiteral("INSERT INTO GRUPO_CLIENTE (ID_GRUPO_GRP, ST_NOME_GRP, "
                                  "ST_HIERARQUIA_GRP) VALUES (%1, 'Grupo %2', '%2')")
                       .arg(++m_grupos)
                       .arg(hierarquia));
        return m_grupos;
    }

    // An account of bank 001 with a 7-digit agreement; its columns may be overridden
    // as "COLUMN=value" SQL pieces.
    int conta(const QStringList &ajustes = {})
    {
        banco.exec(QStringLiteral(
            "INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
            "ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, ST_CODEMPRESA_CB) VALUES "
            "(1, '001', '0123-4', '12345-6', '777-1', '18', '1234567', '')"));
        const int id = ultimoId(QStringLiteral("CONTA_BANCO"), QStringLiteral("ID_CONTA_CB"));
        // Adjustments go in a second UPDATE after the insert, so {"ST_CARTEIRA_CB='17'"} becomes
        // "SET ST_CARTEIRA_CB='17' WHERE ID_CONTA_CB=<new id>".
        if (!ajustes.isEmpty())
            banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET %1 WHERE ID_CONTA_CB=%2")
                           .arg(ajustes.join(QStringLiteral(", ")))
                           .arg(id));
        return id;
    }

    // A charge written straight into the table; extra columns as "COLUMN=value".
    int cobranca(int idSacado, int idConta, int status, const QString &vencimento,
                 const QString &valor, const QStringList &extras = {})
    {
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, "
                                  "FL_STATUS_RECB, DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                                  "VALUES (%1, 1, %2, %3, '%4', %5, %5)")
                       .arg(idSacado)
                       .arg(idConta)
                       .arg(status)
                       .arg(vencimento, valor));
        const int id = ultimoId(QStringLiteral("RECEBIMENTO"), QStringLiteral("ID_RECEBIMENTO_RECB"));
        if (!extras.isEmpty())
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                           .arg(extras.join(QStringLiteral(", ")))
                           .arg(id));
        return id;
    }

    QStringList auditoria()
    {
        return coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD"));
    }

    TempDatabase banco;
    TDadosSeguranca usuario;

private:
    int m_grupos = 0;
};

// "name=value" lines of a result list.
inline QString resultado(const QStringList &lista, const QString &nome)
{
    // The first line starting with the name and "=" wins: for {"total=10"}, "total" gives "10"
    // while "tot" finds nothing, since it needs "tot=".
    for (const QString &linha : lista)
        if (linha.startsWith(nome + QLatin1Char('=')))
            return linha.mid(nome.size() + 1);
    return QStringLiteral("<none>");
}


