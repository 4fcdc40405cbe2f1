// The payee and tax registers save what they show and keep what they do not
// touch: a stored state that is none of the list's codes, a rate finer than a
// hundredth.

#include "CadFornecedor.h"
#include "CadImposto.h"

#include "LinhaGuardada.h"
#include "PlanoContasClass.h"
#include "ScriptedDialogs.h"
#include "support/PlanoContasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CadastrosGuardam : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
    }
};

} // namespace

// A state the list has no code for is shown as stored and saved back; every other
// column stays but the one changed.
TEST_F(CadastrosGuardam, UmFavorecidoEditadoSoMudaOQueOBalconistaMudou)
{
    for (const char *estado : {"SC", "sc", "--", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(estado ? estado : "nenhum");
        banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV, ST_FANTASIA_FAV, ST_CNPJ_FAV, ST_IE_FAV, "
                                  "ST_RG_FAV, ST_ORGAO_FAV, ST_INSS_FAV, ST_ENDERECO_FAV, ST_NUMERO_FAV, ST_BAIRRO_FAV, "
                                  "ST_CIDADE_FAV, ST_ESTADO_FAV, ST_CEP_FAV, ST_TELEFONE_FAV, ST_FAX_FAV, ST_EMAIL_FAV, "
                                  "ST_RPA_FAV) VALUES ('Padaria', 'Pão Bom', '12.345.678/0001-95', '123', '456', 'SSP', "
                                  "'789', 'Rua B', '20', 'Centro', 'Joinville', %1, '89200-000', '4733334444', "
                                  "'4733335555', 'pao@exemplo.com.br', 'R-1')")
                       .arg(estado ? QStringLiteral("'%1'").arg(QLatin1String(estado)) : QStringLiteral("NULL")));
        const QString id = valor(QStringLiteral("SELECT MAX(ID_FAVORECIDO_FAV) FROM FAVORECIDO"));
        const QString sql = QStringLiteral("SELECT * FROM FAVORECIDO WHERE ID_FAVORECIDO_FAV = ") + id;
        const auto antes = LinhaGuardada::ler(sql);
        {
            TFormCadFornecedor editor(nullptr, &usuario);
            ASSERT_TRUE(editor.carregar(id));
            editor.show();
            EXPECT_EQ(editor.CbUF->currentText(), QLatin1String(estado ? estado : ""));
            editor.EdTelefone->setText(QStringLiteral("4799998888"));
            editor.btGravar->click();
            ASSERT_EQ(editor.result(), int(QDialog::Accepted)) << ScriptedDialogs::current().lastText().toStdString();
        }
        const auto depois = LinhaGuardada::ler(sql);
        EXPECT_EQ(depois.value(QStringLiteral("ST_TELEFONE_FAV")), QStringLiteral("4799998888"));
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, {QStringLiteral("ST_TELEFONE_FAV")}), QStringList());
    }
}

// A rate of four decimals is shown whole and kept by a save that changes the name.
TEST_F(CadastrosGuardam, UmImpostoEditadoGuardaAAliquotaInteira)
{
    planoContasClass::renovarContasGlobal(nullptr, 1);
    banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('Receita Federal')"));
    const QString favorecido = valor(QStringLiteral("SELECT MAX(ID_FAVORECIDO_FAV) FROM FAVORECIDO"));
    for (const char *aliquota : {"1.5", "0.0065"}) {
        SCOPED_TRACE(aliquota);
        banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ST_CODRETECAO_IMP, ST_NOME_IMP, ST_CONTAS_CONT, "
                                  "ID_PLANOCONTA_PLC, ID_FAVORECIDO_FAV, NM_ALIQUOTA_IMP) VALUES ('5952', 'PIS', "
                                  "'3.1', 1, %1, %2)")
                       .arg(favorecido, QLatin1String(aliquota)));
        const QString id = valor(QStringLiteral("SELECT MAX(ID_COD_IMP) FROM IMPOSTO"));
        const QString sql = QStringLiteral("SELECT * FROM IMPOSTO WHERE ID_COD_IMP = ") + id;
        const auto antes = LinhaGuardada::ler(sql);
        {
            TFormCadImposto editor(nullptr, &usuario);
            editor.editando = true;
            editor.idPlanoPadrao = 1;
            ASSERT_TRUE(editor.carregarImposto(id));
            editor.show();
            editor.EdImposto->setText(QStringLiteral("PIS/PASEP"));
            editor.btGravar->click();
            ASSERT_EQ(editor.result(), int(QDialog::Accepted)) << ScriptedDialogs::current().lastText().toStdString();
        }
        const auto depois = LinhaGuardada::ler(sql);
        EXPECT_EQ(depois.value(QStringLiteral("ST_NOME_IMP")), QStringLiteral("PIS/PASEP"));
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, {QStringLiteral("ST_NOME_IMP")}), QStringList());
    }
    planoContasClass::liberarContasGlobal();
}
