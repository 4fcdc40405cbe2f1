#include "KxParams.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString missingOf(const QString &declaration, const std::function<void(TKxParams &)> &fill = {})
{
    TKxParams p(nullptr, declaration, nullptr);
    if (fill)
        fill(p);
    return p.MissingFieldsText();
}

template <typename F>
QString errorOf(F &&f)
{
    try {
        f();
    } catch (const EKxParams &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

const QColor lightYellow(255, 255, 198);

QColor baseOf(const QWidget &w)
{
    return w.palette().color(QPalette::Base);
}

} // namespace

TEST(KxParams, DeclarationParsesIntoItems)
{
    struct Row {
        const char *declaration;
        int index;
        const char *name, *prefix;
        bool multi, required;
        int maxLength;
        const char *type;
    };
    const Row rows[] = {
        {"A.X*(10);Y;", 0, "A.X", "A", true, true, 10, ""},
        {"A.X*(10);Y;", 1, "Y", "", false, false, 0, ""},
        {"CONTA_BANCO.ID_CONTA_CB", 0, "CONTA_BANCO.ID_CONTA_CB", "CONTA_BANCO", true, false, 0, ""},
        {"MOV.DT_VENCIMENTO_MOV*", 0, "MOV.DT_VENCIMENTO_MOV", "MOV", true, true, 0, ""},
        {"ST_NOME_PLAN", 0, "ST_NOME_PLAN", "", false, false, 0, "varchar"},
        {"ST_NOME_SAC*(60)", 0, "ST_NOME_SAC", "", false, true, 60, "varchar"},
        {"MN_VALOR(18,2)", 0, "MN_VALOR", "", false, false, 182, "currency"},
        {"ID_SACADO_SAC*", 0, "ID_SACADO_SAC", "", false, true, 0, "integer"},
        {"fl_status;DT_X;TX_OBS", 0, "fl_status", "", false, false, 0, "integer"},
        {"fl_status;DT_X;TX_OBS", 1, "DT_X", "", false, false, 0, "date"},
        {"fl_status;DT_X;TX_OBS", 2, "TX_OBS", "", false, false, 0, "varchar"},
        {"VALOR_JUROS", 0, "VALOR_JUROS", "", false, false, 0, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.declaration);
        TKxParams p(nullptr, QString::fromLatin1(r.declaration), nullptr);
        ASSERT_LT(r.index, p.Count());
        const TKxParamItem &item = p.Item(r.index);
        EXPECT_EQ(item.name, QLatin1String(r.name));
        EXPECT_EQ(p.ItemName(r.index), QLatin1String(r.name));
        EXPECT_EQ(item.tablePrefix, QLatin1String(r.prefix));
        EXPECT_EQ(item.multiValued, r.multi);
        EXPECT_EQ(item.required, r.required);
        EXPECT_EQ(item.maxLength, r.maxLength);
        EXPECT_EQ(item.columnType, QLatin1String(r.type));
    }
}

TEST(KxParams, CountsAndPrefixGroups)
{
    EXPECT_EQ(TKxParams(nullptr, "A.X*(10);Y;", nullptr).Count(), 2);
    EXPECT_EQ(TKxParams(nullptr, "", nullptr).Count(), 0);
    EXPECT_EQ(TKxParams(nullptr, ";;*;", nullptr).Count(), 0);

    TKxParams p(nullptr, "MOV.A;B;MOV.C;PRD.D", nullptr);
    EXPECT_EQ(p.TablePrefixes(), QStringList({"MOV", "PRD"}));
    p.SetParamAt("MOV.A", 1, "a1");
    p.SetParamAt("MOV.C", 1, "c1");
    p.SetParamAt("MOV.C", 2, "c2");
    p.SetParamAt("MOV.C", 3, "c3");
    EXPECT_EQ(p.MaxValueCount("MOV"), 3);
    EXPECT_EQ(p.MaxValueCount("PRD"), 0);
    EXPECT_EQ(p.MaxValueCount("mov"), 0);
}

TEST(KxParams, ValuesByNameAndIndex)
{
    TKxParams p(nullptr, "CONTA_BANCO.ID_CONTA_CB;ST_NOME_SAC", nullptr);
    p.SetParamAt("CONTA_BANCO.ID_CONTA_CB", 2, "7");
    EXPECT_EQ(p.GetParamAt("conta_banco.id_conta_cb", 2), "7");
    EXPECT_EQ(p.GetParamAt("CONTA_BANCO.ID_CONTA_CB", 1), "");
    EXPECT_EQ(p.IndexOfParam("st_nome_sac"), 1);
    EXPECT_EQ(p.IndexOfParam("ST_NOME"), -1);

    p.SetParam("ST_NOME_SAC", "José");
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "José");
    p.SetParam("ST_NOME_SAC", "");
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "");
    EXPECT_EQ(p.Item(1).storedCount(), 0);

    p.SetParam("ST_NOME_SAC", "x");
    p.ClearValues();
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "");
    EXPECT_EQ(p.MaxValueCount("CONTA_BANCO"), 0);
}

TEST(KxParams, UndeclaredNamesRaiseTheirMessages)
{
    TKxParams p(nullptr, "ST_NOME_SAC", nullptr);
    EXPECT_EQ(errorOf([&] { p.GetParam("ST_X"); }),
              "Parametro ST_X não declarado na função XXXXXGP().");
    EXPECT_EQ(errorOf([&] { p.SetParamAt("ST_X", 1, "v"); }), "Parametro ST_X não existe.");
    QLineEdit edit;
    EXPECT_EQ(errorOf([&] { p.BindControl("ST_X", &edit); }),
              "O Parâmetro ST_X, não foi cadastrado na função Gp");
}

TEST(KxParams, MissingFieldsMessage)
{
    const QString tail = ". São obrigatórios e não foram preenchidos.";
    struct Row {
        const char *declaration;
        std::function<void(TKxParams &)> fill;
        QString expected;
    };
    const Row rows[] = {
        {"NAME*", {}, "Os campos: NAME, " + tail},
        {"NAME*", [](TKxParams &p) { p.SetParam("NAME", "x"); }, ""},
        {"NAME", {}, ""},
        {"A*;B;C*", {}, "Os campos: A, C, " + tail},
        // A multi-valued item counts as filled once one of its rows 1..n holds a value.
        {"MOV.X*;MOV.Y", [](TKxParams &p) { p.SetParamAt("MOV.X", 1, "v"); }, ""},
        {"MOV.X*;MOV.Y", [](TKxParams &p) { p.SetParamAt("MOV.X", 0, "v"); },
         "Os campos: MOV.X[0] , " + tail},
        {"NOME*;MOV.Y;MOV.X*;PRD.Z*",
         [](TKxParams &p) { p.SetParamAt("MOV.Y", 1, "v"); },
         "Os campos: NOME, MOV.X[2] , PRD.Z[3] , " + tail},
        // Row 1 empty, row 2 filled: filled is counted over rows 1..stored count.
        {"MOV.X*", [](TKxParams &p) { p.SetParamAt("MOV.X", 2, "v"); }, "Os campos: MOV.X[0] , " + tail},
        {"MOV.X*", [](TKxParams &p) { p.SetParamAt("MOV.X", 1, "a"); p.SetParamAt("MOV.X", 2, "b"); }, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.declaration);
        EXPECT_EQ(missingOf(QString::fromLatin1(r.declaration), r.fill), r.expected);
    }
}

TEST(KxParams, CheckParamsRaisesTheMessageOrHandsTheSetOn)
{
    TKxParams p(nullptr, "NAME*", nullptr);
    EXPECT_EQ(errorOf([&] { p.CheckParams(); }),
              "Os campos: NAME, . São obrigatórios e não foram preenchidos.");
    p.SetParam("NAME", "x");
    EXPECT_EQ(&p.CheckParams(), &p);
}

TEST(KxParams, ValidValueChecksOnlyDates)
{
    struct Row { const char *value, *type; bool valid; };
    const Row rows[] = {
        {"", "date", true}, {"  ", "date", true}, {"31/01/2024", "date", true},
        {"31/02/2011", "date", true}, {"15/03/11", "date", true}, {"32/01/2024", "date", false},
        {"01/13/2024", "date", false}, {"1/1/2024", "date", false}, {"12a", "integer", true},
        {"abc", "currency", true}, {"x", "", true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TKxParams::ValidValue(r.value, r.type), r.valid) << r.value << " " << r.type;
}

TEST(KxParams, ResultLists)
{
    EXPECT_EQ(TKxParams::ErrorResult(1, "Acesso Negado."),
              QStringList({"id_erro=1", "msg_erro=Acesso Negado."}));
    EXPECT_EQ(TKxParams::ReturnResult(-1, ""), QStringList({"id_retorno=-1", "alerta="}));
    EXPECT_EQ(TKxParams::ReturnResult(42, "Atenção"), QStringList({"id_retorno=42", "alerta=Atenção"}));
}

// Binding takes values from real widgets and paints them.
TEST(KxParamsBinding, EditsStoreTheirTextAndPaintMissingOnes)
{
    struct Row {
        const char *declaration, *name, *text;
        int index;
        bool yellow;
        const char *stored;  // value read back at the index
    };
    const Row rows[] = {
        {"ST_NOME_SAC*", "ST_NOME_SAC", "Maria", 0, false, "Maria"},
        {"ST_NOME_SAC*", "ST_NOME_SAC", "   ", 0, true, "   "},
        {"ST_NOME_SAC", "ST_NOME_SAC", "", 0, false, ""},
        {"ID_SACADO_SAC*", "ID_SACADO_SAC", "12a", 0, false, "12a"},
        {"DT_VENCIMENTO_RECB", "DT_VENCIMENTO_RECB", "32/01/2024", 0, true, ""},
        {"DT_VENCIMENTO_RECB", "DT_VENCIMENTO_RECB", "31/01/2024", 0, false, "31/01/2024"},
        {"MOV.ST_HIST*", "MOV.ST_HIST", "linha 2", 2, false, "linha 2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.declaration) + " <- " + r.text);
        TKxParams p(nullptr, QString::fromLatin1(r.declaration), nullptr);
        QLineEdit edit;
        edit.setText(QString::fromLatin1(r.text));
        edit.setPalette(QPalette(Qt::red)); // must be repainted either way
        p.BindControlAt(QString::fromLatin1(r.name), r.index, &edit);
        EXPECT_EQ(baseOf(edit) == lightYellow, r.yellow);
        if (!r.yellow)
            EXPECT_EQ(baseOf(edit), QApplication::palette(&edit).color(QPalette::Base));
        EXPECT_EQ(p.GetParamAt(QString::fromLatin1(r.name), r.index), QString::fromLatin1(r.stored));
    }
}

TEST(KxParamsBinding, SingleValuedItemIgnoresTheIndex)
{
    TKxParams p(nullptr, "ST_NOME_SAC", nullptr);
    QLineEdit edit;
    edit.setText("Ana");
    p.BindControlAt("ST_NOME_SAC", 3, &edit);
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "Ana");
    EXPECT_EQ(p.GetParamAt("ST_NOME_SAC", 3), "");
}

TEST(KxParamsBinding, EditLengthMustMatchTheDeclaration)
{
    TKxParams p(nullptr, "ST_NOME_SAC*(60);ST_OBS", nullptr);
    QLineEdit edit;
    edit.setObjectName("EdNome");
    edit.setText("Maria");
    edit.setMaxLength(40);
    EXPECT_EQ(errorOf([&] { p.BindControl("ST_NOME_SAC", &edit); }),
              "Caro programador, o valor da propriedade \"maxlength\" no campo EdNome está "
              "setada com o valor 40, altere para 60");
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "");
    edit.setMaxLength(60);
    p.BindControl("ST_NOME_SAC", &edit);
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "Maria");

    // An edit without a limit fits an item declared without one.
    QLineEdit obs;
    obs.setText("nota");
    p.BindControl("ST_OBS", &obs);
    EXPECT_EQ(p.GetParam("ST_OBS"), "nota");
}

TEST(KxParamsBinding, ComboBoxStoresAllItems)
{
    TKxParams p(nullptr, "ST_BANCO_CB*", nullptr);
    QComboBox combo;
    combo.addItems({"001", "237"});
    combo.setCurrentIndex(-1);
    p.BindControl("ST_BANCO_CB", &combo);
    EXPECT_EQ(baseOf(combo), lightYellow);
    EXPECT_EQ(p.GetParam("ST_BANCO_CB"), "001\r\n237\r\n");

    combo.setCurrentIndex(1);
    p.BindControl("ST_BANCO_CB", &combo);
    EXPECT_NE(baseOf(combo), lightYellow);
}

TEST(KxParamsBinding, DateEdits)
{
    TKxParams p(nullptr, "DT_VENCIMENTO_RECB*;MOV.DT_PARCELA*", nullptr);

    // A typed date field.
    QLineEdit typed;
    typed.setProperty("kxDateEdit", true);
    typed.setMaxLength(10); // a date edit has no length check
    typed.setText("32/01/2024");
    p.BindControl("DT_VENCIMENTO_RECB", &typed);
    EXPECT_EQ(baseOf(typed), lightYellow);
    EXPECT_EQ(p.GetParam("DT_VENCIMENTO_RECB"), "");

    typed.setText("");
    p.BindControl("DT_VENCIMENTO_RECB", &typed);
    EXPECT_EQ(baseOf(typed), lightYellow);

    typed.setText("31/01/2024");
    p.BindControl("DT_VENCIMENTO_RECB", &typed);
    EXPECT_NE(baseOf(typed), lightYellow);
    EXPECT_EQ(p.GetParam("DT_VENCIMENTO_RECB"), "31/01/2024");

    // A Qt date editor shows dd/MM/yyyy.
    QDateEdit editor;
    editor.setDisplayFormat("dd/MM/yyyy");
    editor.setDate(QDate(2024, 2, 29));
    p.BindControlAt("MOV.DT_PARCELA", 1, &editor);
    EXPECT_EQ(p.GetParamAt("MOV.DT_PARCELA", 1), "29/02/2024");
    EXPECT_NE(baseOf(editor), lightYellow);
}

TEST(KxParamsBinding, OtherControlsAreIgnored)
{
    TKxParams p(nullptr, "ST_NOME_SAC*", nullptr);
    QWidget other;
    p.BindControl("ST_NOME_SAC", &other);
    p.BindControl("NOT_DECLARED", &other);
    p.BindControl("ST_NOME_SAC", nullptr);
    EXPECT_EQ(p.GetParam("ST_NOME_SAC"), "");
}
