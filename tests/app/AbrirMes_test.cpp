// "Ferramentas" > "Abrir mês" of a logged-in main window on a company database,
// with the program's own date window: the clerk picks the day in the calendar.

#include "Calendario_vcl.h"
#include "DialogosJanelas.h"
#include "SelDate3.h"
#include "support/PrincipalAberto.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Clicks a day of the calendar's month with the mouse.
void clicarDia(TKxCalendarVCL *calendario, int dia)
{
    for (int linha = 1; linha < 7; ++linha)
        for (int coluna = 0; coluna < 7; ++coluna)
            if (calendario->diaDaCelula(coluna, linha) == dia) {
                const QRect celula = calendario->visualRect(calendario->model()->index(linha, coluna));
                QTest::mouseClick(calendario->viewport(), Qt::LeftButton, {}, celula.center());
                return;
            }
    ADD_FAILURE() << "no day " << dia;
}

class AbrirMes : public PrincipalAberto
{
protected:
    // The program's date window answers the date; the script every other question.
    DialogosJanelas janelas;
    ScriptedDialogs::DateGuard datas = ScriptedDialogs::current().datesThrough(
        [this](const QString &titulo, const QDate &inicial) { return janelas.date(titulo, inicial); });

    // The entry through the date window: acao runs on it once it shows.
    bool escolher(const QString &entrada, std::function<void(TFormSelData3 *)> acao)
    {
        AoAbrir janelaData("TFormSelData3", std::move(acao));
        acionar(entrada);
        return janelaData.visto;
    }
    QString fechamento()
    {
        return valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ID_EMPRESA_EMP = 1 "
                                    "AND ST_NOME_CONF = 'fecharmes.anterior.a'"));
    }
    QString ultimaAuditoria()
    {
        return valor(QStringLiteral("SELECT FIRST 1 ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD DESC"));
    }
};

TEST_F(AbrirMes, TheClerkPicksTheDayInTheDateWindowAndTheMonthOpens)
{
    auto &roteiro = ScriptedDialogs::current();
    // the month closed at 31/03/2024 first
    roteiro.answer(Dialogs::Ok);
    ASSERT_TRUE(escolher(QStringLiteral("FecharMes1Click"), [](TFormSelData3 *j) {
        j->KxCalendar1->setDay(31);
        j->BtSelecionar->click();
    }));
    ASSERT_EQ(fechamento(), QStringLiteral("31/03/2024")) << roteiro.texts().join(" | ").toStdString();

    // "Abrir mês": the window opens on today; back one month, day 29, "Selecionar"
    roteiro.reset();
    roteiro.answer(Dialogs::Ok);
    QDate aberta;
    QString titulo;
    ASSERT_TRUE(escolher(QStringLiteral("AbrirMes1Click"), [&](TFormSelData3 *j) {
        aberta = j->dataSelecionada();
        titulo = j->windowTitle();
        const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
        if (!pasta.isEmpty())
            j->grab().save(QDir(pasta).filePath(QStringLiteral("abrir-mes-data.png")));
        j->BtAnterior->click();
        clicarDia(j->KxCalendar1, 29);
        j->BtSelecionar->click();
    }));
    EXPECT_EQ(aberta, QDate(2024, 3, 15));
    EXPECT_EQ(titulo, QStringLiteral("Selecione a Data"));
    ASSERT_EQ(roteiro.asked().size(), 2) << roteiro.texts().join(" | ").toStdString();
    EXPECT_EQ(roteiro.asked().at(0).text, QStringLiteral("Deseja abrir o mês 29/02/2024 ?"));
    EXPECT_EQ(roteiro.asked().at(0).buttons, Dialogs::Buttons(Dialogs::Ok) | Dialogs::Cancel);
    EXPECT_EQ(roteiro.asked().at(1).text, QStringLiteral("Data de fechamento alterada para 29/02/2024."));
    EXPECT_EQ(fechamento(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(janela->PainelStatus[1]->text(), QStringLiteral("Fechamento: 29/02/2024"));
    EXPECT_EQ(ultimaAuditoria(), QStringLiteral("Mês aberto na data 29/02/2024"));

    // "Cancelar" in the question: nothing moves, the stored date is still logged
    roteiro.reset();
    roteiro.answer(Dialogs::Cancel);
    ASSERT_TRUE(escolher(QStringLiteral("AbrirMes1Click"), [](TFormSelData3 *j) {
        clicarDia(j->KxCalendar1, 1);
        j->BtSelecionar->click();
    }));
    EXPECT_EQ(roteiro.texts(), QStringList{QStringLiteral("Deseja abrir o mês 01/03/2024 ?")});
    EXPECT_EQ(fechamento(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(ultimaAuditoria(), QStringLiteral("Mês aberto na data 29/02/2024"));

    // "Cancelar" in the date window: the operation is cancelled, with its word
    roteiro.reset();
    ASSERT_TRUE(escolher(QStringLiteral("AbrirMes1Click"), [](TFormSelData3 *j) { j->BtCancelar->click(); }));
    EXPECT_EQ(roteiro.texts(), QStringList{QStringLiteral("Operação cancelada.")});
    EXPECT_EQ(fechamento(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(janela->PainelStatus[1]->text(), QStringLiteral("Fechamento: 29/02/2024"));
}

} // namespace
