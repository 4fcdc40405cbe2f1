/*
 * Tests validation of CPF (11 digits) and CNPJ (14 digits, mode moCGC) numbers, both through a
 * TCheckDoc object and through its static valido, and the document type that
 * Principal::tipoDocumento reports. Either bare digits or the punctuated form with its exact
 * separators is accepted. Spaces, letters, moved separators, the wrong length and the other
 * document's numbers are all refused. The object's result is computed only when input is set, so a
 * change of mode leaves the old result until the input is set again. Mode, Input and Result are
 * also reached as properties by name.
 */
#include "CheckDoc.h"
#include "PrincipalUteis.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

struct Caso
{
    // One number and the verdict both checks must give for it.
    const char *numero;
    bool valido;
};

void conferir(TCheckDoc::TMode mode, std::initializer_list<Caso> casos)
{
    // One object serves every case in turn, so each verdict must come only from the latest
    // setInput.
    TCheckDoc doc;
    doc.setMode(mode);
    for (const Caso &c : casos) {
        doc.setInput(QString::fromUtf8(c.numero));
        EXPECT_EQ(doc.result(), c.valido) << c.numero;
        EXPECT_EQ(TCheckDoc::valido(QString::fromUtf8(c.numero), mode), c.valido) << c.numero;
    }
}

} // namespace

TEST(TCheckDoc, Cpf)
{
    // Changing either check digit (-35 to -36 or -45) or reordering the digits fails.
    conferir(TCheckDoc::moCPF, {
        {"111.444.777-35", true},  {"11144477735", true},
        {"529.982.247-25", true},  {"12345678909", true},   {"000.000.001-91", true},
        // one repeated digit passes: the check does not reject it
        {"00000000000", true},     {"11111111111", true},   {"999.999.999-99", true},
        {"111.444.777-36", false}, {"11144477745", false},  {"52998224752", false},
        {"111-444-777.35", false}, {"111.444.77735", false}, {"111444.777-35", false},
        {"1114447773", false},     {"111444777350", false}, {"", false},
        {"1114447773a", false},    {"111.444.777-3a", false}, {" 11144477735", false},
        {"11144477735 ", false},   {"111 444 777 35", false},
        {"11.222.333/0001-81", false}, {"11222333000181", false},
    });
}

TEST(TCheckDoc, Cnpj)
{
    // "11111111111180" passes and "11111111111111" fails, so the check digits are computed rather
    // than matched to a pattern.
    conferir(TCheckDoc::moCGC, {
        {"11.222.333/0001-81", true}, {"11222333000181", true},
        {"45.997.418/0001-53", true}, {"19131000000159", true},
        {"00000000000000", true},     {"11111111111180", true},
        {"11111111111111", false},    {"11222333000182", false},
        {"11.222.333/0001-82", false}, {"11222333000191", false},
        {"11.222.333.0001-81", false}, {"11.222.333/0001.81", false},
        {"11-222-333/0001-81", false}, {"1122233300018", false},
        {"112223330001811", false},   {"", false},
        {"1122233300018X", false},    {"11.222.333/0001-8 ", false},
        {"111.444.777-35", false},    {"11144477735", false},
    });
}

TEST(TCheckDoc, ModeChangeWaitsForTheNextInput)
{
    TCheckDoc doc;
    EXPECT_TRUE(doc.input().isEmpty());
    EXPECT_FALSE(doc.result());
    EXPECT_EQ(doc.mode(), TCheckDoc::moCPF);

    doc.setInput(QStringLiteral("11.222.333/0001-81"));
    // A CNPJ number in CPF mode is false, and it stays false right after the switch to moCGC.
    EXPECT_FALSE(doc.result());
    doc.setMode(TCheckDoc::moCGC);
    EXPECT_FALSE(doc.result());
    doc.setInput(doc.input());
    EXPECT_TRUE(doc.result());

    doc.setMode(TCheckDoc::moCPF);
    // Switching back to CPF keeps the true result until the next input.
    EXPECT_TRUE(doc.result());
    doc.setInput(QStringLiteral("11144477735"));
    EXPECT_TRUE(doc.result());
    doc.setInput(QStringLiteral("abc"));
    EXPECT_FALSE(doc.result());

    // the properties as a form's designer sees them
    doc.setProperty("Mode", TCheckDoc::moCGC);
    doc.setProperty("Input", QStringLiteral("11222333000181"));
    EXPECT_TRUE(doc.property("Result").toBool());
    // Result cannot be written: setProperty returns false and the value stays true.
    EXPECT_FALSE(doc.setProperty("Result", false));
    EXPECT_TRUE(doc.result());
}

TEST(Principal, TipoDocumento)
{
    const struct { const char *texto; const char *tipo; } casos[] = {
        {"", "0"}, {"111.444.777-35", "1"}, {"11144477735", "1"}, {"00000000000", "1"},
        {"11.222.333/0001-81", "2"}, {"11222333000181", "2"}, {"11222333000182", "0"},
        {"111.444.777-36", "0"}, {"abc", "0"},
    };
    // The type is "1" for a valid CPF, "2" for a valid CNPJ and "0" otherwise, including empty
    // text and wrong check digits.
    for (const auto &c : casos)
        EXPECT_EQ(Principal::tipoDocumento(QString::fromUtf8(c.texto)), QLatin1String(c.tipo))
            << c.texto;
}
