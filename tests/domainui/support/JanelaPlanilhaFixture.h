#pragma once

// A company database with a fixed today and the scripted dialogs, for the sheet
// windows; helpers to reach a grid's cells through its view.

#include "Clock.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class JanelaPlanilhaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        ScriptedDialogs::current().reset();
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    void TearDown() override { Clock::release(); }

    int ultimoId(const QString &tabela, const QString &coluna)
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT MAX(%1) AS ID FROM %2").arg(coluna, tabela));
        return d.AsInteger(QStringLiteral("ID"));
    }
    QStringList coluna(const QString &sql)
    {
        TcustomDados d;
        d.OpenSql(sql);
        QStringList valores;
        for (; !d.Eof(); d.Next())
            valores << d.AsStringAt(0);
        return valores;
    }
    int sacado(const QString &nome)
    {
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('%1')").arg(nome));
        return ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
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
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                                  "ST_VALOR_PLD) VALUES (%1, %2, %3, %4, '%5')")
                       .arg(idPlanilha)
                       .arg(idColuna)
                       .arg(idSacado)
                       .arg(linha)
                       .arg(valor));
    }

    // Double-click on a cell of the view.
    static void duploClique(QAbstractItemView *visao, int linha, int coluna)
    {
        const QModelIndex i = visao->model()->index(linha, coluna);
        visao->setCurrentIndex(i);
        const QPoint centro = visao->visualRect(i).center();
        QTest::mouseClick(visao->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(visao->viewport(), Qt::LeftButton, {}, centro);
    }

    // Starts editing a cell as a typed key does and types the text; false when
    // the cell opened no editor. Enter ends the editing.
    static bool digitar(QAbstractItemView *visao, int linha, int coluna, const QString &texto)
    {
        const QModelIndex i = visao->model()->index(linha, coluna);
        visao->setCurrentIndex(i);
        QWidget *antes = QApplication::focusWidget();
        visao->edit(i);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor || editor == antes || !visao->isAncestorOf(editor))
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes through a queued call; let it go before the next one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    TempDatabase banco;
};
