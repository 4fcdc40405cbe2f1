/*
 * Checks that every Dialogs call is recorded by ScriptedDialogs::current() with its text, caption,
 * icon and buttons. Each call is answered from a queue that answer() fills beforehand, taken in
 * the order queued. Input, date and file pickers take typed answers, and a Cancelled answer makes
 * them return a result that tests false. BusyCursor raises busyDepth for its scope. A question
 * with nothing queued reports a non-fatal test failure.
 */
#include "Dialogs.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Dialogs, ShortFormsAreRecordedAndAnsweredFromTheQueue)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    Dialogs::information(QStringLiteral("Pronto."));
    Dialogs::warning(QStringLiteral("Cuidado."), QStringLiteral("Aviso"));

    // Each answer has to be queued before the call it answers, and confirm maps No to false and
    // Yes to true.
    d.answer(Dialogs::No);
    EXPECT_FALSE(Dialogs::confirm(QStringLiteral("FECHAR?")));
    d.answer(Dialogs::Yes);
    EXPECT_TRUE(Dialogs::confirm(QStringLiteral("Excluir?")));
    d.answer(Dialogs::Cancel);
    EXPECT_EQ(Dialogs::ask(QStringLiteral("Salvar?")), Dialogs::Cancel);

    // Notices are recorded alongside questions, so two notices and three questions make five
    // entries.
    ASSERT_EQ(d.asked().size(), 5);
    EXPECT_EQ(d.texts(), (QStringList{QStringLiteral("Pronto."), QStringLiteral("Cuidado."),
                                      QStringLiteral("FECHAR?"), QStringLiteral("Excluir?"),
                                      QStringLiteral("Salvar?")}));
    // With no caption passed, information gets a default caption.
    EXPECT_EQ(d.asked()[0].caption, QStringLiteral("ReDararorara"));
    EXPECT_EQ(d.asked()[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(d.asked()[1].caption, QStringLiteral("Aviso"));
    EXPECT_EQ(d.asked()[2].icon, Dialogs::Icon::Question);
    EXPECT_EQ(d.asked()[2].buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No);
    EXPECT_TRUE(d.asked()[4].buttons.testFlag(Dialogs::Cancel));
    // pending() being false shows that every queued answer was consumed.
    EXPECT_FALSE(d.pending());
}

TEST(Dialogs, InputsAndPickersAnswerFromTheQueue)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    // Four answers of different types are queued up front and consumed one per call below, in this
    // order.
    d.answer(QStringLiteral("texto"));
    d.answer(ScriptedDialogs::Cancelled{});
    d.answer(QDate(2011, 3, 15));
    d.answer(QStringLiteral("/tmp/retorno.ret"));
    EXPECT_EQ(Dialogs::instance().input(QStringLiteral("Nome"), QStringLiteral("Digite"), QString()),
              QStringLiteral("texto"));
    // The Cancelled answer makes input return a result that tests false rather than an empty
    // string.
    EXPECT_FALSE(Dialogs::instance().input(QStringLiteral("Nome"), QStringLiteral("Digite"), QString()));
    EXPECT_EQ(Dialogs::instance().date(QStringLiteral("Data"), QDate()), QDate(2011, 3, 15));
    EXPECT_EQ(Dialogs::instance().openFileName(QStringLiteral("Abrir"), QString(), QString()),
              QStringLiteral("/tmp/retorno.ret"));
    {
        // busyDepth counts live BusyCursor objects and drops back when one is destroyed.
        BusyCursor busy;
        EXPECT_EQ(d.busyDepth(), 1);
    }
    EXPECT_EQ(d.busyDepth(), 0);
}

TEST(Dialogs, AQuestionWithNothingQueuedFailsTheTest)
{
    // The failure is non-fatal, so the call still returns, and its message contains the given
    // phrase.
    EXPECT_NONFATAL_FAILURE(Dialogs::confirm(QStringLiteral("Sem resposta?")),
                            "sem resposta roteirizada");
}
