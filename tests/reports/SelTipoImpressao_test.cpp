// The print-type dialog's help link for the second-copy passwords: refused without
// the right, blocked by the company's privacy option (the one the privacy window
// writes), otherwise the second-copy-on-your-site window.

#include "OpcoesImpressao.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "SelTipoImpressao.h"
#include "support/RelatorioFixture.h"

#include <QLabel>

namespace {

// Each test runs as user TESTE, installed as the global user before any dialog is built; TearDown
// clears that global, the static window hook and the scripted answers, so no test sees state left
// by another.
class LinkSenhas : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        usuario.setUsuario(QStringLiteral("TESTE"));
        usuarioGlobal = &usuario;
    }
    void TearDown() override
    {
        // The hook captures a local of the test that set it, so it has to be cleared before that
        // local is gone.
        TFormSelTipoImpressao::abrirSegundaViaSeuSite = nullptr;
        usuarioGlobal = nullptr;
        ScriptedDialogs::current().reset();
        RelatorioFixture::TearDown();
    }

    TUsuario usuario;
};

// Compared exactly with the last shown text, so the \r\n breaks and the final sentence are part of
// the expectation.
const QString Bloqueado = QStringLiteral("Você bloqueou este recurso ao ativar o filtro de privacidade. \r\nPor favor, "
                                         "entre em On-line-> Privacidade, para mais detalhes. \r\nOperação cancelada!");

} // namespace

TEST_F(LinkSenhas, PrivacyOptionOfTheCompanyBlocksTheSecondCopyWindow)
{
    // Cases in order: without the right the click is refused even though privacy is "0"; with the
    // right and privacy "1" the block text is shown; with the right and privacy "0" nothing is
    // shown and the window opens.
    const struct
    {
        bool direito;
        const char *privacidade;
        QString aviso;
        bool aberta;
    } casos[] = {
        {false, "0", QStringLiteral("Acesso negado."), false},
        {true, "1", Bloqueado, false},
        {true, "0", QString(), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.privacidade) + (c.direito ? " com direito" : " sem direito"));
        // Cleared per case so that the third case's expected empty text is not left over from the
        // second.
        ScriptedDialogs::current().reset();
        usuario.setRight(37, c.direito);
        // The flag is written to the company row in the database, where the privacy window stores
        // it, not to any object in memory.
        banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRIVACIDADE_EMP='%1'").arg(QLatin1String(c.privacidade)));
        bool aberta = false;
        // The hook stands in for the second-copy window, so opening it only sets the flag.
        TFormSelTipoImpressao::abrirSegundaViaSeuSite = [&aberta] { aberta = true; };
        TOpcoesImpressao opcoes;
        TFormSelTipoImpressao dialogo(opcoes);
        QLabel *link = nullptr;
        // The link is found by its visible text; if several labels match, the last one wins.
        for (QLabel *l : dialogo.findChildren<QLabel *>())
            if (l->text().contains(QLatin1String("Saiba mais")))
                link = l;
        ASSERT_NE(link, nullptr);
        // Emitting the signal directly runs the connected slot at once, so the checks below see
        // its result.
        emit link->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(ScriptedDialogs::current().lastText(), c.aviso);
        EXPECT_EQ(aberta, c.aberta);
    }
}
