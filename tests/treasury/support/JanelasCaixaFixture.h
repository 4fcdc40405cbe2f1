/*
 * Test fixtures for the treasury windows. JanelasCaixaTest extends the treasury database with a
 * loaded company published through empresaGlobal, two payees, a tax and two named bank accounts, a
 * and b, and EditorLancamentoTest adds a new-entry editor already filled with valid values. The
 * helpers read balances and the March trial balance through TTesourariaClass, find rows in the
 * cash book grid, and drive modal windows through aoAbrir, which must be armed before the window's
 * loop starts. Windows held in globals are deleted in TearDown before the base fixture tears down,
 * and by then no scripted dialog may still be pending.
 */
#pragma once

// Fixtures of the treasury window tests, shared by their files.

#include "CadDespesas.h"
#include "Caixa.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "ScriptedDialogs.h"
#include "SelPlanoContas.h"
#include "TesourariaFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <functional>

// The treasury windows on a company with its default chart loaded as the session's.
class JanelasCaixaTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first so the database and user exist before rights, company and
        // rows are added on top.
        TesourariaFixture::SetUp();
        for (int direito : {67, 69, 70})
            usuario.setRight(direito, true);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        // Windows under test read the company through the global, so it is loaded here and the
        // pointer is set to this fixture's member.
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        // Payee 7 is the one the editor helper picks by id and name, and payee 8 is the payee that
        // tax 1 points to.
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) VALUES (7, 'Imobiliária')"));
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) VALUES (8, 'Receita Federal')"));
        banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ID_COD_IMP, ST_NOME_IMP, NM_ALIQUOTA_IMP, ID_FAVORECIDO_FAV) "
                                  "VALUES (1, 'IRRF', 1.5, 8)"));
        // The opening balance is written in Brazilian notation and converted to SQL decimal in
        // contaNomeada, so account a starts at 1234.56 and account b at zero.
        a = contaNomeada(QStringLiteral("Caixa"), QStringLiteral("1.234,56"));
        b = contaNomeada(QStringLiteral("Banco do Brasil"), QStringLiteral("0"));
    }

    void TearDown() override
    {
        // The picker is a global window, so deleting it and nulling the pointer keeps the next
        // test from reusing a window that belongs to this test.
        delete FormSelPlanoContas;
        FormSelPlanoContas = nullptr;
        // The company is a member that dies with the fixture, so the global must not keep pointing
        // at it.
        empresaGlobal = nullptr;
        // Checked before the base teardown so that a scripted answer left unused counts as a
        // failure of this test.
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        TesourariaFixture::TearDown();
    }

    int contaNomeada(const QString &nome, const QString &saldo)
    {
        // contaAberta takes an SQL decimal, so "1.234,56" must go through ToSqlDecimal first; the
        // description is set afterwards on the row it created.
        const int id = contaAberta(KxUteis::ToSqlDecimal(saldo));
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='%1' WHERE ID_CONTA_CB=%2").arg(nome).arg(id));
        return id;
    }

    // Runs acao on the modal window of that kind once its loop runs.
    template<class Janela>
    static void aoAbrir(std::function<void(Janela &)> acao)
    {
        // A zero-delay timer fires only once an event loop runs, which for a modal window is its
        // own exec loop, so the call must come before the window opens.
        QTimer::singleShot(0, [acao] {
            if (auto *janela = qobject_cast<Janela *>(QApplication::activeModalWidget())) {
                acao(*janela);
                return;
            }
            // With no matching window up, the failure is recorded and any open dialog is rejected
            // so that its exec returns instead of hanging the test.
            ADD_FAILURE() << "no modal window came up";
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
    }

    // Balance of one account on a date for the given status (default "0"), taken from the SALDO
    // field of the saldo operation's response.
    QString saldoEm(int conta, const QString &data, const QString &status = QStringLiteral("0"))
    {
        TTesourariaClass t;
        TKxParams p = t.saldoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("DT_SALDO"), data);
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
        return resultado(t.saldo(p), QStringLiteral("SALDO"));
    }

    // "account value" of the March trial balance of one bank account, sorted.
    QStringList balancete(int conta = 0)
    {
        TTesourariaClass t;
        TKxParams p = t.balanceteGp(&usuario);
        p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
        p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
        if (conta)
            p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        // The trial balance must report no error before its rows are read.
        EXPECT_EQ(resultado(t.balancete(p), QStringLiteral("id_erro")), QStringLiteral("<none>"));
        QStringList linhas;
        for (; !t.Eof(); t.Next())
            linhas << t.AsString(QStringLiteral("CONTA")).trimmed() + QLatin1Char(' ')
                          + KxUteis::CurrencyToText(t.AsCurrency(QStringLiteral("VALOR")));
        // Sorting makes the result independent of the order the query returns rows in.
        linhas.sort();
        return linhas;
    }

    // Adds up the text after the first space of each trial-balance line, so "2.01 X" contributes
    // the value X.
    Currency somaBalancete(int conta)
    {
        Currency s;
        for (const QString &l : balancete(conta))
            s += KxUteis::ToCurrency(l.section(QLatin1Char(' '), 1));
        return s;
    }

    // Row index of the first grid row whose history cell matches exactly; -1 when none does.
    static int linhaDe(TFormCaixa &caixa, const QString &historico)
    {
        for (int i = 0; i < caixa.linhas(); ++i)
            if (caixa.celula(i, TFormCaixa::ColHistorico) == historico)
                return i;
        return -1;
    }

    // The last balance the grid shows.
    static QString ultimoSaldo(TFormCaixa &caixa)
    {
        // Scans from the bottom up and skips rows with an empty balance cell; returns an empty
        // string when no row shows a balance.
        for (int i = caixa.linhas() - 1; i >= 0; --i)
            if (!caixa.celula(i, TFormCaixa::ColSaldo).isEmpty())
                return caixa.celula(i, TFormCaixa::ColSaldo);
        return QString();
    }

    static void guardarImagem(QWidget *janela, const QString &nome)
    {
        // Images are saved only when GRAVAR_JANELAS names a folder; otherwise nothing is written.
        const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
        if (!pasta.isEmpty())
            janela->grab().save(QDir(pasta).filePath(nome));
    }

    TEmpresa empresa;
    int a = 0, b = 0;
};

// The entry editor on its own, as the cash book opens it for a new entry.
class EditorLancamentoTest : public JanelasCaixaTest
{
protected:
    void TearDown() override
    {
        // The editor is a global window, so it is removed before the shared teardown runs.
        delete FormCadDespesas;
        JanelasCaixaTest::TearDown();
    }

    TFormCadDespesas *novo()
    {
        // Creates the editor as the global FormCadDespesas so that TearDown can delete it.
        FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
        EXPECT_TRUE(FormCadDespesas->abrir(QStringLiteral("0")));
        TFormCadDespesas *e = FormCadDespesas;
        e->EdValor->setText(QStringLiteral("100"));
        // setText does not emit editingFinished, so the signal is sent by hand to make the editor
        // react as it would after typing.
        emit e->EdValor->editingFinished();
        e->EdConta->setText(QStringLiteral("2.01"));
        e->idFavorecido = QStringLiteral("7");
        e->EdFavorecido->setText(QStringLiteral("Imobiliária"));
        // findText returns -1 if no account is named "Caixa", which leaves the combo box with no
        // selection.
        e->CbContaBanco->setCurrentIndex(e->CbContaBanco->findText(QStringLiteral("Caixa")));
        return e;
    }
};
