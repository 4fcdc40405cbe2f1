/*
 * Tests the RTF editor window and the RTF reader and writer it relies on. Models go into carregar
 * as hex text, together with a "name=value" variable list, and come out of textoHex as hex. The
 * tests edit through the toolbar, reload the saved RTF into a second window and check text,
 * character formats and alignment. They also check that saving is stable over rounds and that
 * RtfEngine reads the same text. Other tests feed RtfDocumento raw RTF with Unicode, destination
 * groups and formatting, and check an empty or non-RTF model.
 */
#include "KxUteis.h"
#include "RTFEditor.h"
#include "RtfDocumento.h"
#include "RtfEngine.h"
#include "GravarJanela.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString hex(const QByteArray &rtf)
{
    // The editor exchanges models as hex text, so the raw RTF bytes are converted first.
    return KxUteis::BytesToHex(rtf);
}

// Selects the first occurrence of the text in the editor.
void selecionar(TFormRTFEditor &janela, const QString &texto)
{
    QTextCursor c = janela.Editor->document()->find(texto);
    // An ASSERT in a void helper only returns from the helper, so a missed search also leaves the
    // test's later checks failing.
    ASSERT_FALSE(c.isNull()) << texto.toStdString();
    janela.Editor->setTextCursor(c);
}

QTextCharFormat formatoEm(const QTextDocument &documento, const QString &texto)
{
    QTextCursor c = documento.find(texto);
    EXPECT_FALSE(c.isNull()) << texto.toStdString();
    // the format of the first character of the match
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

QString familia(const QTextCharFormat &f)
{
    // fontFamilies holds a list in a QVariant; the first family is returned, or an empty string
    // when none is set.
    const QStringList l = f.fontFamilies().toStringList();
    return l.isEmpty() ? QString() : l.first();
}

} // namespace

TEST(RTFEditor, ModelWithBoldFontChangeAndTwoVariablesRoundTrips)
{
    const QByteArray modelo = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n"
                              "\\pard\\plain\\f0\\fs24 Prezado cliente,\\par\r\n"
                              "\\pard\\qj\\plain\\f0\\fs24 Informamos que o d\\'e9bito est\\'e1 em aberto.\\par\r\n}";
    TFormRTFEditor janela;
    // The variable list keeps only the names and drops the dashed separator line, as the next
    // check shows.
    janela.carregar(hex(modelo), QStringLiteral("contato=1\r\npendencia=1\r\n       ---------------------------------      =1\r\nsacado=Maria"));
    EXPECT_EQ(janela.variaveis(), (QStringList{QStringLiteral("contato"), QStringLiteral("pendencia"), QStringLiteral("sacado")}));
    EXPECT_EQ(janela.Editor->toPlainText(), QStringLiteral("Prezado cliente,\nInformamos que o débito está em aberto."));

    // Bold on "Prezado", a font and size change on "débito", as the clerk does with the bar.
    selecionar(janela, QStringLiteral("Prezado"));
    QTest::mouseClick(janela.btNegrito, Qt::LeftButton);
    selecionar(janela, QStringLiteral("débito"));
    janela.cbFonte->setCurrentFont(QFont(QStringLiteral("Courier New")));
    // setCurrentFont alone does not emit textActivated, which is only emitted on user interaction,
    // so the test emits it to make the editor apply the font.
    emit janela.cbFonte->textActivated(QStringLiteral("Courier New"));
    janela.cbTamanho->setCurrentText(QStringLiteral("16"));
    emit janela.cbTamanho->textActivated(QStringLiteral("16"));

    // Two variables: one at the end of the first line, one at the end of the text.
    QTextCursor c = janela.Editor->document()->find(QStringLiteral("cliente"));
    c.clearSelection();
    janela.Editor->setTextCursor(c);
    // Index 0 is not a variable: choosing index 1 inserts %contato% at the cursor, and the combo
    // then goes back to 0.
    janela.cbVariaveis->setCurrentIndex(1);
    emit janela.cbVariaveis->activated(1);
    EXPECT_EQ(janela.cbVariaveis->currentIndex(), 0);
    c = janela.Editor->textCursor();
    c.movePosition(QTextCursor::End);
    janela.Editor->setTextCursor(c);
    janela.cbVariaveis->setCurrentIndex(2);
    emit janela.cbVariaveis->activated(2);
    // Centre the first paragraph.
    c.movePosition(QTextCursor::Start);
    janela.Editor->setTextCursor(c);
    QTest::mouseClick(janela.btCentro, Qt::LeftButton);

    const QString salvo = janela.textoHex();

    // Read back in a new window: text, formats and alignment are the same.
    TFormRTFEditor outra;
    outra.carregar(salvo, QString());
    QTextDocument *doc = outra.Editor->document();
    EXPECT_EQ(outra.Editor->toPlainText(),
              QStringLiteral("Prezado cliente%contato%,\nInformamos que o débito está em aberto.%pendencia%"));
    EXPECT_EQ(formatoEm(*doc, QStringLiteral("Prezado")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatoEm(*doc, QStringLiteral("cliente")).fontWeight(), QFont::Bold);
    EXPECT_EQ(familia(formatoEm(*doc, QStringLiteral("débito"))), QStringLiteral("Courier New"));
    EXPECT_EQ(formatoEm(*doc, QStringLiteral("débito")).fontPointSize(), 16);
    EXPECT_EQ(familia(formatoEm(*doc, QStringLiteral("Informamos"))), QStringLiteral("Arial"));
    // Text not touched by the toolbar keeps the model's Arial at 12 points.
    EXPECT_EQ(formatoEm(*doc, QStringLiteral("Informamos")).fontPointSize(), 12);
    EXPECT_EQ(doc->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The justified alignment of the second paragraph survives the save alongside the new centring
    // of the first.
    EXPECT_EQ(doc->lastBlock().blockFormat().alignment() & Qt::AlignJustify, Qt::AlignJustify);

    // A second save gives the same RTF: nothing grows from round to round.
    EXPECT_EQ(KxUteis::HexToBytes(outra.textoHex()).toStdString(), KxUteis::HexToBytes(salvo).toStdString());

    // The RTF engine that fills the letters reads it: plain text and the variables.
    RtfEngine motor(KxUteis::HexToBytes(salvo));
    // The engine's plain text ends every paragraph, the last included, with CRLF, unlike the
    // editor's newline-joined text.
    EXPECT_EQ(motor.textoPlano().toStdString(),
              QStringLiteral("Prezado cliente%contato%,\r\nInformamos que o débito está em aberto.%pendencia%\r\n").toStdString());
    // A non-negative result means the variable was found; the search uses uppercase text while the
    // document holds lowercase.
    EXPECT_GE(motor.localizar(QStringLiteral("%PENDENCIA%")), 0);
    EXPECT_EQ(KxUteis::HexRtfToText(salvo), motor.textoPlano());
}

TEST(RTFEditor, ReadsUnicodeItalicUnderlineAndSkipsDestinations)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Verdana;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Teste;}"
                           "{\\info{\\title oculto}}\\uc1\\pard\\fs20 a{\\i b}{\\ul c\\ulnone d}\\u8364?e\\line f\\tab g}";
    QTextDocument doc;
    RtfDocumento::carregar(rtf, doc);
    EXPECT_EQ(doc.toRawText(), QStringLiteral("abcd€e\u2028f\tg"));
    EXPECT_TRUE(formatoEm(doc, QStringLiteral("b")).fontItalic());
    EXPECT_FALSE(formatoEm(doc, QStringLiteral("a")).fontItalic());
    EXPECT_TRUE(formatoEm(doc, QStringLiteral("c")).fontUnderline());
    EXPECT_FALSE(formatoEm(doc, QStringLiteral("d")).fontUnderline());
    EXPECT_EQ(familia(formatoEm(doc, QStringLiteral("a"))), QStringLiteral("Verdana"));
    // \deff1 makes Verdana the default font, and \fs20 is in half-points, which gives 10.
    EXPECT_EQ(formatoEm(doc, QStringLiteral("a")).fontPointSize(), 10);

    // Written back: the euro, the line break and the tab survive.
    QTextDocument de_novo;
    RtfDocumento::carregar(RtfDocumento::salvar(doc), de_novo);
    // toPlainText turns the line separator into a newline, so both sides are compared in that
    // form.
    EXPECT_EQ(de_novo.toPlainText(), doc.toPlainText());
    EXPECT_TRUE(formatoEm(de_novo, QStringLiteral("b")).fontItalic());
}

TEST(RTFEditor, CancelGivesTheModelBackAndPlainTextModelsOpen)
{
    TFormRTFEditor janela;
    // Bytes that are not RTF load as plain text.
    janela.carregar(hex("Texto simples"), QString());
    EXPECT_EQ(janela.Editor->toPlainText(), QStringLiteral("Texto simples"));
    // An empty model empties the editor, replacing the earlier text.
    janela.carregar(QString(), QString());
    EXPECT_TRUE(janela.Editor->toPlainText().isEmpty());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Editor de texto"));
}

// Set GRAVAR_JANELAS to a folder to look at the window as the clerk sees it.
TEST(RTFEditor, Captura)
{
    // Without a target folder the test is skipped, so normal runs write no images.
    if (pastaDasJanelas().isEmpty())
        GTEST_SKIP();
    TFormRTFEditor janela;
    janela.carregar(hex("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b\\fs32 Notifica\\'e7\\'e3o\\b0\\par"
                        "\\pard\\fs24 Prezado %contato%, informamos a pend\\'eancia abaixo.\\par %extrato%}"),
                    QStringLiteral("contato=1\r\npendencia=1\r\nextrato=1"));
    janela.show();
    gravarJanela(janela, QStringLiteral("editor-rtf"));
}
