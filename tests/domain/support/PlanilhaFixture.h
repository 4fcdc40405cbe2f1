/*
 * Extends the charge fixture for sheet tests: SetUp runs the parent's first, so the database,
 * clock, user and company exist, then clears the scripted dialogs so no answer or message of an
 * earlier test carries over. The helpers write a sheet, its columns and single cells with SQL, and
 * celulas reads the cells back as one comparable list.
 */
#pragma once

// A company database with the scripted dialogs reset and helpers that write sheets,
// columns and cells straight into their tables.

#include "CobrancaFixture.h"
#include "ScriptedDialogs.h"

class PlanilhaFixture : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ScriptedDialogs::current().reset();
    }

    int planilha(const QString &nome)
    {
        banco.exec(QStringLiteral("INSERT INTO PLANILHA (ST_NOME_PLAN, ST_TABELA_PLAN) VALUES ('%1', 'sacado')").arg(nome));
        return ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
    }
    int colunaPlanilha(int idPlanilha, const QString &nome, const QString &tipo)
    {
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                  "VALUES (%1, '%2', '%3')")
                       .arg(idPlanilha)
                       .arg(nome, tipo));
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }
    void celula(int idPlanilha, int idColuna, int idSacado, int linha, const QString &valor)
    {
        // ID_FK_PLD takes the customer and ID_PK_PLD the row number inside the sheet.
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                                  "ST_VALOR_PLD) VALUES (%1, %2, %3, %4, '%5')")
                       .arg(idPlanilha)
                       .arg(idColuna)
                       .arg(idSacado)
                       .arg(linha)
                       .arg(valor));
    }
    // "row:column=value" of a customer's cells in a sheet, "#null" for no value.
    QStringList celulas(int idPlanilha, int idSacado)
    {
        // Ordered by row, then column, so "0:3=a" comes before "1:2=b"; COALESCE keeps a NULL
        // value from turning the whole concatenated line into NULL.
        return coluna(QStringLiteral("SELECT ID_PK_PLD || ':' || ID_COLUNA_PLC || '=' || COALESCE(ST_VALOR_PLD, '#null') "
                                     "FROM PLANILHA_DADOS WHERE ID_PLANILHA_PLAN=%1 AND ID_FK_PLD=%2 "
                                     "ORDER BY ID_PK_PLD, ID_COLUNA_PLC")
                          .arg(idPlanilha)
                          .arg(idSacado));
    }
};
