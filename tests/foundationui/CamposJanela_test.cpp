/*
 * Exercises the form input widgets and two form helpers under the HojeFixo fixture. CampoMoeda
 * holds money, CampoData dates, and CampoCpfCnpj Brazilian CPF and CNPJ numbers; ResultadoJanela
 * and LinhaBotoes are the helpers. Fields are driven with QTest keystrokes ending in Enter, and
 * each is checked on its shown text, its parsed value and pintado(), which flags a field painted
 * as invalid or as required and empty. ScriptedDialogs answers the calendar picker and records
 * every message box, so result handling is judged by what was shown. TKxParams binds fields to
 * parameter names and builds the id_erro/msg_erro and id_retorno/alerta lists that ResultadoJanela
 * reads.
 */
#include "CampoCpfCnpj.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "KxParams.h"
#include "LinhaBotoes.h"
#include "ResultadoJanela.h"
#include "support/HojeFixo.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class CamposJanela : public HojeFixo
{
};

// Types into the field as a clerk does and leaves it with Enter.
void digitar(QLineEdit &campo, const QString &texto)
{
    // Cleared first so each case types into an empty field instead of appending to the last one.
    campo.clear();
    QTest::keyClicks(&campo, texto);
    // Enter is the key that makes the field read what was typed and reformat it.
    QTest::keyClick(&campo, Qt::Key_Return);
}

} // namespace

TEST_F(CamposJanela, MoneyIsReadLenientlyAndShownWithTwoDecimals)
{
    struct Caso
    {
        QString digitado;
        QString mostrado;
        // The kept amount in ten-thousandths: "1.234,56" gives 12345600, which is four decimals.
        qint64 raw;
        bool pintado;
    };
    // A dot groups thousands and a comma marks decimals; parentheses mean negative. Letters are
    // dropped as they are typed, so "12a3,4" becomes 123,4, shown as 123,40 and kept as 1234000.
    const QList<Caso> casos{
        {QStringLiteral("1.234,56"), QStringLiteral("1.234,56"), 12345600, false},
        {QStringLiteral("-10"), QStringLiteral("-10,00"), -100000, false},
        {QStringLiteral("(10,5)"), QStringLiteral("-10,50"), -105000, false},
        {QStringLiteral(""), QStringLiteral(""), 0, false},
        // Letters never reach the field.
        {QStringLiteral("abc"), QStringLiteral(""), 0, false},
        {QStringLiteral("12a3,4"), QStringLiteral("123,40"), 1234000, false},
        // Fifteen digits and four decimals: shown with two, kept with four.
        {QStringLiteral("123456789012345,6789"), QStringLiteral("123.456.789.012.345,68"), 1234567890123456789, false},
        // Beyond the range of money, and two commas: left as typed, painted.
        {QStringLiteral("9999999999999999"), QStringLiteral("9999999999999999"), INT64_MAX, true},
        {QStringLiteral("1,2,3"), QStringLiteral("1,2,3"), 12300, true},
    };
    // One field serves every case, so each case also checks that the previous text, value and
    // paint are replaced.
    CampoMoeda campo;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        digitar(campo, c.digitado);
        EXPECT_EQ(campo.text(), c.mostrado);
        EXPECT_EQ(campo.valor().raw(), c.raw);
        EXPECT_EQ(campo.pintado(), c.pintado);
    }
}

TEST_F(CamposJanela, MoneySetKeepsEveryDecimalUntilEdited)
{
    CampoMoeda campo;
    // fromDecimalText takes a dot decimal. This amount has four decimals, two more than the field
    // shows.
    const Currency exato = Currency::fromDecimalText(QStringLiteral("-123456789012345.6789"));
    campo.setValor(exato);
    EXPECT_EQ(campo.text(), QStringLiteral("-123.456.789.012.345,68"));
    EXPECT_EQ(campo.valor(), exato);
    // Leaving the field untouched keeps the amount.
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(campo.valor(), exato);
    // An edit replaces it by what is typed.
    QTest::keyClick(&campo, Qt::Key_Backspace);
    EXPECT_EQ(campo.valor(), Currency::fromDecimalText(QStringLiteral("-123456789012345.6")));

    // limpar empties the text and the value and removes the paint. Marking the field required
    // paints it while empty; a value, here one cent shown as 0,01, removes the paint again.
    campo.limpar();
    EXPECT_TRUE(campo.text().isEmpty());
    EXPECT_TRUE(campo.valor().isZero());
    EXPECT_FALSE(campo.pintado());
    campo.setObrigatorio(true);
    EXPECT_TRUE(campo.pintado());
    campo.setValor(Currency::fromCents(1));
    EXPECT_EQ(campo.text(), QStringLiteral("0,01"));
    EXPECT_FALSE(campo.pintado());
}

TEST_F(CamposJanela, DateTypedInSeveralForms)
{
    struct Caso
    {
        QString digitado;
        QString mostrado;
        QDate data;
    };
    // Slashes with one or two digits, a two-digit year, and runs of eight or six digits all read
    // as 5 March 2012; the leap day is valid.
    const QList<Caso> casos{
        {QStringLiteral("05/03/2012"), QStringLiteral("05/03/2012"), QDate(2012, 3, 5)},
        {QStringLiteral("5/3/12"), QStringLiteral("05/03/2012"), QDate(2012, 3, 5)},
        {QStringLiteral("05032012"), QStringLiteral("05/03/2012"), QDate(2012, 3, 5)},
        {QStringLiteral("050312"), QStringLiteral("05/03/2012"), QDate(2012, 3, 5)},
        {QStringLiteral("29/02/2012"), QStringLiteral("29/02/2012"), QDate(2012, 2, 29)},
        {QStringLiteral(""), QStringLiteral(""), QDate()},
        // No such day, or no date at all: kept as typed and painted.
        {QStringLiteral("31/02/2012"), QStringLiteral("31/02/2012"), QDate()},
        {QStringLiteral("5/13"), QStringLiteral("5/13"), QDate()},
        {QStringLiteral("123"), QStringLiteral("123"), QDate()},
    };
    CampoData campo;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        digitar(campo, c.digitado);
        EXPECT_EQ(campo.text(), c.mostrado);
        EXPECT_EQ(campo.data(), c.data);
        // Painted exactly when something was typed that is not a valid date; an empty field is not
        // painted unless it is required.
        EXPECT_EQ(campo.pintado(), !c.digitado.isEmpty() && !c.data.isValid());
    }
    campo.setData(QDate(2011, 12, 1));
    EXPECT_EQ(campo.text(), QStringLiteral("01/12/2011"));
    // An invalid QDate empties the text.
    campo.setData(QDate());
    EXPECT_TRUE(campo.text().isEmpty());
    campo.setObrigatorio(true);
    EXPECT_TRUE(campo.pintado());
}

TEST_F(CamposJanela, DateFromTheCalendar)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    CampoData campo;
    QSignalSpy escolhida(&campo, &CampoData::dataEscolhida);
    // The field starts with a non-existent date, to show that a pick replaces invalid text.
    campo.setText(QStringLiteral("31/02/2012"));

    // The queued date is what the picker returns. It replaces the text, removes the paint and
    // emits dataEscolhida once.
    d.answer(QDate(2013, 1, 2));
    campo.botaoCalendario()->click();
    EXPECT_EQ(campo.text(), QStringLiteral("02/01/2013"));
    EXPECT_EQ(campo.data(), QDate(2013, 1, 2));
    EXPECT_FALSE(campo.pintado());
    ASSERT_EQ(escolhida.count(), 1);
    EXPECT_EQ(d.asked().last().caption, QStringLiteral("Selecione a Data"));

    // Cancelling leaves the field alone; F4 opens the calendar as well.
    d.answer(ScriptedDialogs::Cancelled{});
    QTest::keyClick(&campo, Qt::Key_F4);
    EXPECT_EQ(campo.text(), QStringLiteral("02/01/2013"));
    EXPECT_EQ(escolhida.count(), 1);
    // Two questions in all: F4 opened the picker, and the cancel left the text and the signal
    // count unchanged.
    EXPECT_EQ(d.asked().size(), 2);

    // A read-only field does not open it.
    campo.setReadOnly(true);
    EXPECT_FALSE(campo.botaoCalendario()->isEnabled());
    // A read-only field disables its calendar button, and click() on a disabled button does
    // nothing, so no third picker opens.
    campo.botaoCalendario()->click();
    EXPECT_EQ(d.asked().size(), 2);
}

// A field whose date is chosen on the calendar only takes no typing, yet its
// button and F4 still open the calendar.
TEST_F(CamposJanela, CalendarOnlyFieldTakesTheDayPicked)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    CampoData campo;
    // Calendar-only makes the text read-only but keeps the calendar button enabled.
    campo.setSoCalendario(true);
    campo.setData(QDate(2024, 3, 15));
    QSignalSpy escolhida(&campo, &CampoData::dataEscolhida);
    EXPECT_TRUE(campo.isReadOnly());
    EXPECT_TRUE(campo.botaoCalendario()->isEnabled());

    // Typed digits are ignored and the shown date stays.
    QTest::keyClicks(&campo, QStringLiteral("01012020"));
    EXPECT_EQ(campo.text(), QStringLiteral("15/03/2024"));

    d.answer(QDate(2024, 3, 5));
    campo.botaoCalendario()->click();
    EXPECT_EQ(campo.data(), QDate(2024, 3, 5));
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked().last().caption, QStringLiteral("Selecione a Data"));
    d.answer(QDate(2024, 2, 29));
    QTest::keyClick(&campo, Qt::Key_F4);
    EXPECT_EQ(campo.data(), QDate(2024, 2, 29));
    // One dataEscolhida per pick: one from the button and one from F4.
    EXPECT_EQ(escolhida.count(), 2);

    // Disabled, it opens nothing.
    campo.setEnabled(false);
    campo.botaoCalendario()->click();
    EXPECT_EQ(d.asked().size(), 2);
}

TEST_F(CamposJanela, ParameterSetsTakeTheFieldsAsTheirControls)
{
    // Both names carry the * mark that CheckParams treats as required, as the result test below
    // shows.
    TKxParams p(nullptr, QStringLiteral("DT_VENCIMENTO_RECB*;VL_TOTAL_RECB*;"), nullptr);
    CampoData data;
    CampoMoeda valor;
    data.setData(QDate(2012, 6, 30));
    valor.setValor(Currency::fromCents(123456));
    p.BindControl(QStringLiteral("DT_VENCIMENTO_RECB"), &data);
    p.BindControl(QStringLiteral("VL_TOTAL_RECB"), &valor);
    // A bound parameter reads the field's display text: the date as dd/MM/yyyy and 123456 cents as
    // 1.234,56. Both fields hold values, so nothing is reported missing.
    EXPECT_EQ(p.GetParam(QStringLiteral("DT_VENCIMENTO_RECB")), QStringLiteral("30/06/2012"));
    EXPECT_EQ(p.GetParam(QStringLiteral("VL_TOTAL_RECB")), QStringLiteral("1.234,56"));
    EXPECT_TRUE(p.MissingFieldsText().isEmpty());
}

TEST_F(CamposJanela, CpfCnpjCheckedAsTyped)
{
    struct Caso
    {
        CampoCpfCnpj::Tipo tipo;
        QString digitado;
        // The kind of number recognised, or 0 when none; the field's tipo limits which kinds may
        // count.
        int valido;
    };
    // The same numbers are accepted with or without punctuation. A wrong last digit fails the
    // check digit, and ten digits fit neither length. A CPF-only field rejects a valid CNPJ, and a
    // CNPJ-only field rejects a valid CPF.
    const QList<Caso> casos{
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("123.456.789-09"), CampoCpfCnpj::Cpf},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("12345678909"), CampoCpfCnpj::Cpf},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("11.222.333/0001-81"), CampoCpfCnpj::Cnpj},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("11222333000181"), CampoCpfCnpj::Cnpj},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("123.456.789-00"), 0},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("11222333000182"), 0},
        {CampoCpfCnpj::CpfOuCnpj, QStringLiteral("1234567890"), 0},
        {CampoCpfCnpj::Cpf, QStringLiteral("11222333000181"), 0},
        {CampoCpfCnpj::Cnpj, QStringLiteral("12345678909"), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        CampoCpfCnpj campo(nullptr, c.tipo);
        QTest::keyClicks(&campo, c.digitado);
        EXPECT_EQ(campo.tipoValido(), c.valido);
        EXPECT_EQ(campo.pintado(), c.valido == 0);
        // The painted state is the yellow Base colour in the palette.
        EXPECT_EQ(campo.palette().color(QPalette::Base) == QColor(0xff, 0xff, 0xc6), c.valido == 0);
    }

    // Yellow from the first digit until the last one makes it valid.
    CampoCpfCnpj campo;
    // A single digit is an incomplete number and is painted at once; clearing removes the paint.
    QTest::keyClick(&campo, Qt::Key_1);
    EXPECT_TRUE(campo.pintado());
    campo.clear();
    EXPECT_FALSE(campo.pintado());
    campo.setObrigatorio(true);
    EXPECT_TRUE(campo.pintado());
    // Thirteen digits are still painted; the fourteenth completes a valid CNPJ.
    QTest::keyClicks(&campo, QStringLiteral("1122233300018"));
    EXPECT_TRUE(campo.pintado());
    QTest::keyClicks(&campo, QStringLiteral("1"));
    EXPECT_FALSE(campo.pintado());
    EXPECT_EQ(campo.digitos(), QStringLiteral("11222333000181"));
    EXPECT_EQ(campo.formatado(), QStringLiteral("11.222.333/0001-81"));
    // Letters never reach it; punctuation on leaving only when asked.
    QTest::keyClicks(&campo, QStringLiteral("x"));
    QTest::keyClick(&campo, Qt::Key_Return);
    // The letter never entered, and on leaving the digits stay bare until setPontuarAoSair asks
    // for punctuation.
    EXPECT_EQ(campo.text(), QStringLiteral("11222333000181"));
    campo.setPontuarAoSair(true);
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(campo.text(), QStringLiteral("11.222.333/0001-81"));
}

TEST_F(CamposJanela, ResultShowsItsErrorAndAnswersSuccess)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    // Success lists, with or without an alert, and an empty list all answer true and show nothing.
    EXPECT_TRUE(ResultadoJanela::ok(TKxParams::ReturnResult(-1)));
    EXPECT_TRUE(ResultadoJanela::ok(TKxParams::ReturnResult(42, QStringLiteral("Conta sem saldo."))));
    EXPECT_TRUE(ResultadoJanela::ok({}));
    EXPECT_TRUE(d.asked().isEmpty());

    // By default a failure shows its msg_erro with a warning icon; Caixa::Erro switches the box to
    // the error icon.
    EXPECT_FALSE(ResultadoJanela::ok(TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."))));
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked().last().text, QStringLiteral("Acesso Negado."));
    EXPECT_EQ(d.asked().last().icon, Dialogs::Icon::Warning);

    EXPECT_FALSE(ResultadoJanela::ok(TKxParams::ErrorResult(3, QStringLiteral("Falhou.")), ResultadoJanela::Caixa::Erro));
    EXPECT_EQ(d.asked().last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(d.asked().size(), 2);

    // A failure is a failure even without a text, and shows no empty box.
    EXPECT_FALSE(ResultadoJanela::ok({QStringLiteral("id_erro=0")}));
    EXPECT_FALSE(ResultadoJanela::ok({QStringLiteral("msg_erro=Sem id.")}));
    // Of the two failures, only the one with a text showed a box, so the count goes from 2 to 3.
    EXPECT_EQ(d.asked().size(), 3);
    // Keys match regardless of case. The message is everything after the first '=', so "a=b"
    // survives whole.
    EXPECT_TRUE(ResultadoJanela::falhou({QStringLiteral("ID_ERRO=2"), QStringLiteral("MSG_ERRO=x")}));
    EXPECT_EQ(ResultadoJanela::mensagemErro({QStringLiteral("id_erro=2"), QStringLiteral("msg_erro=a=b")}),
              QStringLiteral("a=b"));
    // "msg_erro_extra" is not "msg_erro".
    EXPECT_FALSE(ResultadoJanela::falhou({QStringLiteral("msg_erro_extra=x")}));

    // A required parameter left empty stops the operation before it runs.
    d.reset();
    TKxParams p(nullptr, QStringLiteral("ST_NOME_CC*;"), nullptr);
    int rodou = 0;
    auto operacao = [&] {
        // CheckParams stops the operation before the counter moves. executar turns that into a box
        // holding MissingFieldsText and answers false.
        p.CheckParams();
        ++rodou;
        return TKxParams::ReturnResult(-1);
    };
    EXPECT_FALSE(ResultadoJanela::executar(operacao));
    EXPECT_EQ(rodou, 0);
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked().last().text, p.MissingFieldsText());
    // Once the required parameter has a value, the operation runs and succeeds.
    p.SetParam(QStringLiteral("ST_NOME_CC"), QStringLiteral("Vendas"));
    EXPECT_TRUE(ResultadoJanela::executar(operacao));
    EXPECT_EQ(rodou, 1);
    EXPECT_FALSE(ResultadoJanela::executar([] { return TKxParams::ErrorResult(5, QStringLiteral("Duplicado.")); },
                                           ResultadoJanela::Caixa::Erro));
    EXPECT_EQ(d.asked().last().text, QStringLiteral("Duplicado."));
    EXPECT_EQ(d.asked().last().icon, Dialogs::Icon::Error);

    // mostrarAlerta answers whether it showed a box: an empty alert shows none, and a non-empty
    // one is shown as information.
    EXPECT_FALSE(ResultadoJanela::mostrarAlerta(TKxParams::ReturnResult(-1)));
    EXPECT_TRUE(ResultadoJanela::mostrarAlerta(TKxParams::ReturnResult(-1, QStringLiteral("Gravado com avisos."))));
    EXPECT_EQ(d.asked().last().text, QStringLiteral("Gravado com avisos."));
    EXPECT_EQ(d.asked().last().icon, Dialogs::Icon::Information);
}

TEST_F(CamposJanela, ButtonRows)
{
    QDialog janela;
    auto *layout = new QVBoxLayout(&janela);
    const LinhaBotoes ok = LinhaBotoes::okCancelar(&janela, layout);
    EXPECT_EQ(ok.ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok.cancelar->text(), QStringLiteral("&Cancelar"));
    // OK is the default button, so Enter accepts the dialog, and clicking it sets Accepted.
    EXPECT_TRUE(ok.ok->isDefault());
    janela.show();
    ok.ok->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);

    QDialog cadastro;
    auto *layout2 = new QVBoxLayout(&cadastro);
    int salvos = 0;
    // Salvar runs the callback and leaves the dialog open. It is neither default nor auto-default,
    // so Enter does not save. Fechar rejects and hides the dialog.
    const LinhaBotoes sf = LinhaBotoes::salvarFechar(&cadastro, layout2, [&] { ++salvos; });
    auto *excluir = new QPushButton(QStringLiteral("&Excluir"), &cadastro);
    auto *outro = new QPushButton(QStringLiteral("Outro"), &cadastro);
    // adicionarAntes puts the widget just before Salvar; adicionarAEsquerda puts it first in the
    // row.
    sf.adicionarAntes(excluir);
    sf.adicionarAEsquerda(outro);
    EXPECT_EQ(sf.ok->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(sf.cancelar->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(sf.ok->isDefault() || sf.ok->autoDefault());
    EXPECT_EQ(sf.linha->indexOf(outro), 0);
    EXPECT_EQ(sf.linha->indexOf(excluir) + 1, sf.linha->indexOf(sf.ok));
    // Shown so the visibility checks after each click mean something.
    cadastro.show();
    sf.ok->click();
    EXPECT_EQ(salvos, 1);
    EXPECT_TRUE(cadastro.isVisible());
    sf.cancelar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Rejected);
    EXPECT_FALSE(cadastro.isVisible());
}
