/*
 * Integration tests for the bank-account list form and the account register form, driven through
 * their widgets against the test database that ContasFixture sets up. Each test seeds accounts
 * with conta(), opens a form, types into fields, clicks buttons and answers dialogs in advance
 * through ScriptedDialogs. It then checks both the widgets and the stored columns, read back with
 * daConta() or ConsultaTeste::valor(). Tests that touch slips, letters or exports install a
 * TKxXmlGravador through kxxml::Instalacao, so each library call is recorded and can be compared
 * by name, order and arguments. The fixture is aliased per group only to give the test names a
 * readable prefix.
 */
#include "CadContaBancaria.h"
#include "CobrancaClass.h"
#include "ContaBancaria.h"
#include "ContaBancoClass.h"
#include "GravarJanela.h"
#include "PrincipalUteis.h"

#include "KxXmlGravador.h"
#include "KxXmlPadrao.h"
#include "OutroBalconista.h"
#include "SelTipoImpressao.h"
#include "kxxml.h"
#include "support/ContasFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QApplication>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>

namespace {

using ListaContas = ContasFixture;
using CadastroConta = ContasFixture;

// Reads the NomeReferencia column of every row of the list's model, in row order, so tests can
// compare the listed accounts and their order at once; an empty model gives an empty list.
QStringList nomes(const TFormContaBancaria &lista)
{
    QStringList textos;
    // The model is fetched on every call, so the result reflects any relisting a save has
    // triggered since the last call.
    const QAbstractItemModel *m = lista.lvContas->model();
    for (int r = 0; r < m->rowCount(); ++r)
        textos << m->index(r, TFormContaBancaria::NomeReferencia).data().toString();
    return textos;
}

// The fields a new account needs, bank 237 chosen.
void preencher(TFormCadContaBancaria &cadastro, const QString &nome)
{
    // MatchStartsWith picks the first item whose text begins with the code; if none matches,
    // findText returns -1 and the combo is left with no bank.
    cadastro.cbBanco->setCurrentIndex(cadastro.cbBanco->findText(QStringLiteral("237"), Qt::MatchStartsWith));
    cadastro.edDescricao->setText(nome);
    cadastro.edAgencia->setText(QStringLiteral("1234-5"));
    cadastro.edConta->setText(QStringLiteral("98765-4"));
    cadastro.edCarteira->setText(QStringLiteral("09"));
    // The start date is typed in dd/MM/yyyy form, the same form LoadAccount shows a stored date
    // in.
    cadastro.edDataInicio->setText(QStringLiteral("01/02/2024"));
}

// Five accounts are seeded for company 1, but only two are expected in the list. One is
// deactivated without a final balance date, one is closed and one is flagged online, and all three
// stay out. The deactivated account that has a final balance date is listed after the plain one.
TEST_F(ListaContas, ListsLocalAccountsAndClosedDeactivatedOnes)
{
    conta(QStringLiteral("Principal"), QStringLiteral("300-1"));
    conta(QStringLiteral("Desativada"), QStringLiteral("400-1"), {QStringLiteral("FL_DESATIVAR_CB=1")});
    conta(QStringLiteral("Encerrada"), QStringLiteral("450-1"),
          {QStringLiteral("FL_DESATIVAR_CB=1"), QStringLiteral("DT_SALDOFINAL_CB='2024-02-01'")});
    conta(QStringLiteral("Fechada"), QStringLiteral("500-1"), {QStringLiteral("FL_FECHADA_CB=1")});
    conta(QStringLiteral("Online"), QStringLiteral("600-1"), {QStringLiteral("FL_GERARONLINE_CB=1")});

    TFormContaBancaria lista(&usuario);
    lista.listarContas(1);
    // Row 0 is "Principal" and row 1 is "Encerrada"; the checks below depend on that order.
    EXPECT_EQ(nomes(lista), (QStringList{QStringLiteral("Principal"), QStringLiteral("Encerrada")}));
    const QAbstractItemModel *m = lista.lvContas->model();
    // The deactivated listed account carries "1" in the Desativado column and an icon on its name,
    // while the active one has no icon.
    EXPECT_EQ(m->index(1, TFormContaBancaria::Desativado).data().toString(), QStringLiteral("1"));
    EXPECT_TRUE(m->index(1, TFormContaBancaria::NomeReferencia).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(m->index(0, TFormContaBancaria::NomeReferencia).data(Qt::DecorationRole).isValid());
    // The Desativado column stays in the model so the value can be read, but its width of 0 keeps
    // it off screen.
    EXPECT_EQ(lista.lvContas->columnWidth(TFormContaBancaria::Desativado), 0);
}

// Starts from a company with no accounts, so the list must be refreshed from empty after the
// register saves.
TEST_F(ListaContas, NewAccountOfACompanyWithoutAccountsIsListedAfterSaving)
{
    TFormContaBancaria lista(&usuario);
    lista.listarContas(1);
    EXPECT_TRUE(nomes(lista).isEmpty());
    // The hook runs once the register opens from btNova. It checks that the form is in new-account
    // mode and shows the default payment place, fills in the form and saves. If the form is still
    // visible, it rejects it so the modal call returns and the test cannot hang on a refused save.
    quandoAbrir<TFormCadContaBancaria>([](TFormCadContaBancaria &cadastro) {
        EXPECT_FALSE(cadastro.editando());
        EXPECT_EQ(cadastro.edLocalPagamento->text(), TFormCadContaBancaria::LocalPagamentoPadrao);
        preencher(cadastro, QStringLiteral("Nova conta"));
        cadastro.btSalvar->click();
        if (cadastro.isVisible())
            cadastro.reject();
    });
    lista.btNova->click();
    EXPECT_EQ(nomes(lista), QStringList{QStringLiteral("Nova conta")});
    // The bank is stored as its three-character code, not as the combo's full text.
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_BANCO_CB FROM CONTA_BANCO")), QStringLiteral("237"));
}

TEST_F(ListaContas, EditingTheSelectedAccountRefreshesTheList)
{
    conta(QStringLiteral("Antiga"), QStringLiteral("300-1"));
    TFormContaBancaria lista(&usuario);
    lista.listarContas(1);
    // Clicked before any row is selected and before the hook is installed, so this line checks
    // that editing needs a selection.
    lista.btEditar->click(); // nothing selected: nothing opens
    // Selecting the first cell of row 0 is enough for btEditar to find the account.
    lista.lvContas->setCurrentIndex(lista.lvContas->model()->index(0, 0));
    // The form must open in edit mode; renaming and saving must then show up in the list once the
    // modal call returns.
    quandoAbrir<TFormCadContaBancaria>([](TFormCadContaBancaria &cadastro) {
        EXPECT_TRUE(cadastro.editando());
        cadastro.edDescricao->setText(QStringLiteral("Renomeada"));
        cadastro.btSalvar->click();
        if (cadastro.isVisible())
            cadastro.reject();
    });
    lista.btEditar->click();
    EXPECT_EQ(nomes(lista), QStringList{QStringLiteral("Renomeada")});
}

TEST(FormatoAgencia, AcceptsNumberDashDigitOrTwoCharacters)
{
    // Accepted agencies are digits, a dash and a single character ("12-x" passes, so the check
    // digit may be a letter), or exactly two characters. Four digits with no dash, a leading dash,
    // more than one character after the dash, a trailing second dash and empty text are all
    // refused.
    const std::pair<const char *, bool> casos[] = {
        {"1234-5", true}, {"12-x", true}, {"12", true}, {"1234", false},
        {"-123", false},  {"12-345", false}, {"12-3-", false}, {"", false},
    };
    for (const auto &[texto, valido] : casos)
        EXPECT_EQ(TFormCadContaBancaria::CheckAgencyFormat(QString::fromLatin1(texto)), valido) << texto;
}

// The cases change one field at a time and always keep an earlier field valid. This checks that
// the name is checked before the agency and the agency before the account, and that the first bad
// one gives the message.
TEST_F(CadastroConta, ValidationNamesTheFirstBadField)
{
    const struct
    {
        const char *nome, *agencia, *conta, *mensagem;
    } casos[] = {
        {"", "1234-5", "12345-6", "Defina um nome de referência para a conta bancária."},
        {"C", "1234", "12345-6", "Formato da agência inválida."},
        {"C", "1234-5", "123456", "Formato do número da conta inválido."},
        {"C", "1234-5", "12345-X", ""},
        {"C", "1234-5", "12345-6", ""},
    };
    TFormCadContaBancaria cadastro(&usuario);
    for (const auto &c : casos) {
        // Cleared each round, so lastText can only come from this case's validation.
        ScriptedDialogs::current().reset();
        cadastro.edDescricao->setText(QString::fromUtf8(c.nome));
        cadastro.edAgencia->setText(QString::fromLatin1(c.agencia));
        cadastro.edConta->setText(QString::fromLatin1(c.conta));
        // An empty expected message marks a case that must pass validation without any dialog.
        const bool esperado = *c.mensagem == 0;
        // "12345-X" is expected to pass, so a letter is accepted as the account's check digit,
        // while "123456" with no dash is refused.
        EXPECT_EQ(cadastro.ValidateAccountFields(), esperado) << c.conta;
        if (!esperado)
            EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QString::fromUtf8(c.mensagem))) << c.conta;
    }
}

TEST_F(CadastroConta, NewAccountWithoutBankIsRefusedAsMissingFields)
{
    // NewAccount(1) puts the form in new-account mode for company 1 before the fields are filled.
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    preencher(cadastro, QStringLiteral("Sem banco"));
    // Index -1 leaves no bank chosen, while every other required field stays filled.
    cadastro.cbBanco->setCurrentIndex(-1);
    // The refusal must leave the form enabled and write no row; the count query proves nothing
    // reached CONTA_BANCO.
    EXPECT_FALSE(cadastro.SaveAccount());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Os campos em amarelo são obrigatórios."));
    EXPECT_TRUE(cadastro.isEnabled());
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM CONTA_BANCO")), QStringLiteral("0"));

    // Same refusal with the start date missing. The emptied field must be painted with the base
    // color (255, 255, 198), which the message calls yellow.
    ScriptedDialogs::current().reset();
    preencher(cadastro, QStringLiteral("Sem data"));
    cadastro.edDataInicio->clear();
    EXPECT_FALSE(cadastro.SaveAccount());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Os campos em amarelo são obrigatórios."));
    EXPECT_EQ(cadastro.edDataInicio->palette().color(QPalette::Base), QColor(255, 255, 198));
}

// The register knows a new account by the id the database gave it: not the
// highest id plus one, which an account deleted before or another clerk's new one
// made meanwhile turn into another number.
TEST_F(CadastroConta, ANewAccountIsKnownByItsOwnId)
{
    // Ids 1 and 2 are taken and 2 is then deleted, so MAX(id)+1 would give 2, while the database
    // hands out 3.
    conta(QStringLiteral("Antiga"), QStringLiteral("300-1"));
    banco.exec(QStringLiteral("DELETE FROM CONTA_BANCO WHERE ID_CONTA_CB = ")
               + QString::number(conta(QStringLiteral("Apagada"), QStringLiteral("301-1"))));
    // Makes another connection insert its own account on each insert into CONTA_BANCO, so after
    // this save the highest id is 4, not the new account's 3.
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("CONTA_BANCO"),
                       QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_DESCRICAO_CB) VALUES (1, 'Do outro')"));
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    preencher(cadastro, QStringLiteral("Nova"));
    ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
    // idConta() must be 3, and row 4 must hold the other clerk's account, not this one's data.
    EXPECT_EQ(cadastro.idConta(), 3);
    EXPECT_EQ(daConta("ST_DESCRICAO_CB", 3), QStringLiteral("Nova"));
    EXPECT_EQ(daConta("ST_DESCRICAO_CB", 4), QStringLiteral("Do outro"));
}

// A new account starts with the company issuing its slips, whatever the bank: the
// program numbers and prints them, and the remittance tells the bank so. Choosing
// the bank's emission says what it means, and where the program cannot learn the
// bank's number from this bank, says that too.
TEST_F(CadastroConta, ANewAccountStartsWithTheCompanyIssuingItsSlips)
{
    // One case per bank. The text fields carry the values that bank's slips need, so the save is
    // not refused for a missing field. The flags say what the emission label should add and
    // whether "1.Banco" can be chosen.
    const struct
    {
        const char *banco;
        const char *carteira, *cedente, *extra, *empresa; // what the bank's slips need
        bool bancoInformaNumero; // the program learns the bank's number from its confirmation
        bool remessaEscrita;     // the program writes the bank's remittance
    } casos[] = {{"033", "101", "1234567", "00", "", true, true},
                 {"001", "11-019", "", "1234567", "", true, true},
                 {"104", "RG", "123456", "SIGCB", "", false, true},
                 {"756", "1", "1234567-8", "01", "", false, true},
                 {"237", "09", "", "", "1234567", false, false}};
    // Counts cases to give each new account a distinct name and to mark the first case, which also
    // saves a picture of the tab.
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco);
        // A fresh form per case, so no state from the previous bank carries over.
        TFormCadContaBancaria cadastro(&usuario);
        cadastro.NewAccount(1);
        preencher(cadastro, QStringLiteral("Nova %1").arg(++n));
        cadastro.cbBanco->setCurrentIndex(cadastro.cbBanco->findText(QLatin1String(c.banco), Qt::MatchStartsWith));
        cadastro.edCarteira->setText(QLatin1String(c.carteira));
        cadastro.edCodigoCedente->setText(QLatin1String(c.cedente));
        cadastro.edCampoExtra->setText(QLatin1String(c.extra));
        cadastro.edCodEmpresa->setText(QLatin1String(c.empresa));
        // Both emission and distribution start at "2.Cliente / Cedente", whatever the bank.
        EXPECT_EQ(cadastro.cbEmissao->currentText(), QStringLiteral("2.Cliente / Cedente"));
        EXPECT_EQ(cadastro.cbDistribuicao->currentText(), QStringLiteral("2.Cliente / Cedente"));
        // Sentence that every emission label must end with, whichever option is chosen.
        const QString fixa = QStringLiteral(" A emissão não muda enquanto o banco tiver boletos desta conta: para "
                                            "emitir de outra forma, abra uma conta nova.");
        EXPECT_EQ(cadastro.lbEmissao->text(), QStringLiteral("A empresa emite os boletos: o ReDararorara numera e "
                                                             "imprime cada boleto, e a remessa informa ao banco o "
                                                             "número dele.")
                                                  + fixa);

        // "1.Banco" is offered where the program writes the bank's remittance.
        auto *modelo = qobject_cast<QStandardItemModel *>(cadastro.cbEmissao->model());
        ASSERT_NE(modelo, nullptr);
        // Item 0 is "1.Banco"; it is enabled only for the banks whose remittance is written, and
        // disabled for 237 in the last case.
        EXPECT_EQ(modelo->item(0)->isEnabled(), c.remessaEscrita);
        // setCurrentIndex selects the item even when it is disabled, so this reaches the
        // explanation and the refusal that SaveAccount itself makes.
        cadastro.cbEmissao->setCurrentIndex(0);
        if (!c.remessaEscrita) {
            EXPECT_EQ(cadastro.lbEmissao->text(),
                      QStringLiteral("O ReDararorara não escreve a remessa do banco %1: os boletos chegam ao banco "
                                     "pelo canal do próprio banco. Com a emissão \"1.Banco\" o banco não saberia "
                                     "dos boletos, e o ReDararorara não os imprimiria: escolha \"2.Cliente / "
                                     "Cedente\".")
                              .arg(QLatin1String(c.banco))
                          + fixa);
            // For 237 the save is refused with the explanation, and the form switches to the
            // remittance tab where the choice is made.
            EXPECT_FALSE(cadastro.SaveAccount());
            EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(
                QStringLiteral("O ReDararorara não escreve a remessa do banco %1").arg(QLatin1String(c.banco))));
            EXPECT_EQ(cadastro.PageControl1->currentWidget(), cadastro.tsRemessa);
            ScriptedDialogs::current().reset();
            // Back on "2.Cliente / Cedente", the same form saves and stores emission 2.
            cadastro.cbEmissao->setCurrentIndex(1);
            ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
            EXPECT_EQ(daConta("NM_EMISSAO_CB", cadastro.idConta()), QStringLiteral("2"));
            continue;
        }
        const QString banco = QStringLiteral("O banco numera, emite e envia o boleto ao cliente. O ReDararorara só "
                                             "imprime, envia por e-mail ou publica o boleto depois que o retorno do "
                                             "banco confirmar a entrada e informar o número que o banco deu a ele.");
        // Banks that do not report the slip number, 104 and 756 here, get an extra sentence
        // telling the user to keep the company's emission.
        EXPECT_EQ(cadastro.lbEmissao->text(),
                  (c.bancoInformaNumero ? banco
                                        : banco + QStringLiteral(" Com este banco e esta carteira o ReDararorara não "
                                                                 "recebe o número do banco: se é a empresa que "
                                                                 "imprime os boletos, escolha \"2.Cliente / "
                                                                 "Cedente\"."))
                      + fixa);
        // Only for the first case, bank 033, a picture of the remittance tab is written with
        // "1.Banco" chosen.
        if (n == 1) {
            cadastro.PageControl1->setCurrentWidget(cadastro.tsRemessa);
            gravarJanela(cadastro, QStringLiteral("ContaEmissaoPeloBanco"));
        }
        // Each case ends on index 1 so that the saved account has emission and distribution both
        // stored as 2.
        cadastro.cbEmissao->setCurrentIndex(1);
        ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
        EXPECT_EQ(daConta("NM_EMISSAO_CB", cadastro.idConta()), QStringLiteral("2"));
        EXPECT_EQ(daConta("NM_DISTRIBUICAO_CB", cadastro.idConta()), QStringLiteral("2"));
    }

    // an account written without either, as an import or a plug-in may write it
    TContaBanco contas;
    // novaContaGp prepares the parameters for a new account. Only bank, agency, account and dates
    // are set, so the stored emission and distribution can only come from defaults applied in
    // novaConta.
    TKxParams p = contas.novaContaGp(&usuario);
    p.SetParam(QStringLiteral("ST_BANCO_CB"), QStringLiteral("033"));
    p.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), QStringLiteral("0123-4"));
    p.SetParam(QStringLiteral("ST_CONTA_CB"), QStringLiteral("13001234-5"));
    p.SetParam(QStringLiteral("DT_SALDOINICIAL_CB"), QStringLiteral("01/02/2024"));
    p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("01/02/2024"));
    const QStringList r = contas.novaConta(p);
    // valorDaLista reads the "id_retorno" entry of the reply; if it is missing or not numeric,
    // toInt gives 0, which the assertion rejects while printing the whole reply joined by '|'.
    const int id = Principal::valorDaLista(QStringLiteral("id_retorno"), r).toInt();
    ASSERT_GT(id, 0) << r.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(daConta("NM_EMISSAO_CB", id), QStringLiteral("2"));
    EXPECT_EQ(daConta("NM_DISTRIBUICAO_CB", id), QStringLiteral("2"));
}

TEST_F(CadastroConta, LoadsTheAccountAndStoresNoProtestDaysWhenNotProtesting)
{
    // Values not set here come from conta()'s seeding; the extra settings check that loading maps
    // the stored codes onto the combos.
    const int id = conta(QStringLiteral("Principal"), QStringLiteral("300-1"),
                         {QStringLiteral("NM_REMESSACARTEIRA_CB=2"), QStringLiteral("ID_TIPOCONTABANCO_CB=3"),
                          QStringLiteral("VL_SALDOINICIAL_CB=1234.5")});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    EXPECT_EQ(cadastro.cbBanco->currentText().left(3), QStringLiteral("237"));
    EXPECT_EQ(cadastro.edConta->text(), QStringLiteral("300-1"));
    EXPECT_EQ(cadastro.edDataInicio->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(cadastro.edDataEncerramento->text(), QString());
    // 1234.5 is shown with a thousands point and a decimal comma, always with two decimals:
    // "1.234,50".
    EXPECT_EQ(cadastro.edSaldoInicial->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(cadastro.cbCnab->currentText(), QStringLiteral("400"));
    // Stored remittance carteira 2 shows as index 1, and account type 3 shows as index 2: each
    // combo's index is the stored value minus one.
    EXPECT_EQ(cadastro.cbCarteira->currentIndex(), 1);
    EXPECT_EQ(cadastro.cbTipo->currentIndex(), 2);
    // Five protest days are shown, and the range check box is enabled while the nosso número group
    // stays hidden.
    EXPECT_EQ(cadastro.edDiasProtesto->text(), QStringLiteral("5"));
    EXPECT_TRUE(cadastro.ckUsarFaixa->isEnabled());
    EXPECT_TRUE(cadastro.gbNossoNumero->isHidden());

    // Protest index 2 hides the days field; the save must store type 3 and leave NM_DIAPROTESTO_CB
    // empty, not keep the old 5.
    cadastro.cbProtestar->setCurrentIndex(2);
    EXPECT_TRUE(cadastro.edDiasProtesto->isHidden());
    ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(daConta("NM_TIPOPROTESTO_CB", id), QStringLiteral("3"));
    EXPECT_EQ(daConta("NM_DIAPROTESTO_CB", id), QString());
    // The codes loaded into the combos must be written back unchanged by a save that did not touch
    // them.
    EXPECT_EQ(daConta("NM_REMESSACARTEIRA_CB", id), QStringLiteral("2"));
    EXPECT_EQ(daConta("ID_TIPOCONTABANCO_CB", id), QStringLiteral("3"));
}

// An opening balance of trillions is shown with its thousands points and stored
// again whole: the field cuts no digit.
TEST_F(CadastroConta, AnOpeningBalanceOfTrillionsIsShownAndStoredWhole)
{
    const int id = conta(QStringLiteral("Principal"), QStringLiteral("300-1"),
                         {QStringLiteral("VL_SALDOINICIAL_CB=-9999999999999.99")});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    // Thirteen integer digits and two decimals are shown with every thousands point and the sign.
    EXPECT_EQ(cadastro.edSaldoInicial->text(), QStringLiteral("-9.999.999.999.999,99"));
    ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
    // Cast to text, the column shows four decimal places, so the comparison checks that every
    // digit survives the round trip through the field.
    EXPECT_EQ(daConta("CAST(VL_SALDOINICIAL_CB AS VARCHAR(30))", id), QStringLiteral("-9999999999999.9900"));
}

TEST_F(CadastroConta, EditingAnIdentityFieldDropsTheOnlineIdentifier)
{
    // The seeded account carries an online identifier that md5Conta() returns once the account is
    // loaded.
    const int id = conta(QStringLiteral("Principal"), QStringLiteral("300-1"), {QStringLiteral("ST_MD5_CB='abc'")});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    EXPECT_EQ(cadastro.md5Conta(), QStringLiteral("abc"));
    // setText does not emit textEdited in Qt, so the test emits it itself to act as the user's
    // typing.
    cadastro.edDescricao->setText(QStringLiteral("Outro nome"));
    emit cadastro.edDescricao->textEdited(QStringLiteral("Outro nome"));
    // Renaming keeps the identifier, while an edit to the agency clears it.
    EXPECT_EQ(cadastro.md5Conta(), QStringLiteral("abc"));
    emit cadastro.edAgencia->textEdited(QStringLiteral("1234-6"));
    EXPECT_EQ(cadastro.md5Conta(), QString());
}

// Saving an account gives its new bank data to the slips it issued, wherever
// their money was booked, and to no other: a slip another account's bank holds,
// settled by hand onto this one, keeps that bank's data, so its write-off still
// goes out in that bank's remittance.
TEST_F(CadastroConta, SavingGivesTheNewBankDataOnlyToTheSlipsTheAccountIssued)
{
    // Two accounts of bank 237 whose data differ only in agency and account, so each slip's copied
    // data tells which account issued it.
    const int principal = conta(QStringLiteral("Principal"), QStringLiteral("300-1"));
    const int outra = conta(QStringLiteral("Outra"), QStringLiteral("500-2"), {QStringLiteral("ST_AGENCIABANCO_CB='9999-9'")});
    banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Ana')"));
    // The payer id is read back with MAX right after the insert.
    const QString sacado = ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO"));
    const struct
    {
        const char *nome;
        int contaDoDinheiro;
        const char *copias; // bank, agency, account as the slip was issued
        // Status 1 goes with remittance status 6 and remittance 5 in the insert below; any other
        // status gets 0 and 0.
        int status;         // settled by hand, write-off queued for a slip the bank holds (6 / remittance 5), or open
        const char *depois; // the agency the charge then carries
    } casos[] = {
        {"issued here, open", principal, "'237', '1234-5', '300-1'", 0, "1234-6"},
        {"issued here, agency copy only", principal, "NULL, '1234-5', NULL", 0, "1234-6"},
        {"issued by the other, settled here", principal, "'237', '9999-9', '500-2'", 1, "9999-9"},
        {"issued here, settled on the other", outra, "'237', '1234-5', '300-1'", 1, "1234-6"},
        {"issued by the other", outra, "'237', '9999-9', '500-2'", 0, "9999-9"},
    };
    QList<int> ids;
    for (const auto &caso : casos) {
        // Chained arg calls fill %1 to %5 in order. %4 expands to three values (bank, agency,
        // account) and %5 to two (remittance status and number), so the VALUES list matches the
        // twelve columns.
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                                  "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                                  "ST_CONTA_CB, FL_REMESSASTATUS_RECB, NM_REMESSA_RECB) VALUES (%1, 1, %2, %3, "
                                  "'2024-04-10', 100, 100, %4, %5)")
                       .arg(sacado)
                       .arg(caso.contaDoDinheiro)
                       .arg(caso.status)
                       .arg(QLatin1String(caso.copias))
                       .arg(caso.status == 1 ? QStringLiteral("6, 5") : QStringLiteral("0, 0")));
        // Each slip's id is kept in case order, so ids.at(i) lines up with casos[i] in the checks
        // below.
        ids << ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, principal));
    cadastro.edAgencia->setText(QStringLiteral("1234-6"));
    // The edit signal is emitted so the form treats the agency as changed by the user before
    // saving.
    emit cadastro.edAgencia->textEdited(QStringLiteral("1234-6"));
    ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(daConta("ST_AGENCIABANCO_CB", principal), QStringLiteral("1234-6"));
    // Slips whose copied data is the principal account's old data take the new agency, even when
    // only the agency copy is present or the money was booked on the other account. Slips with the
    // other account's data keep 9999-9, even when their money was booked here.
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_AGENCIABANCO_CB FROM RECEBIMENTO WHERE "
                                                      "ID_RECEBIMENTO_RECB = %1")
                                           .arg(ids.at(i))),
                  QLatin1String(casos[i].depois))
            << casos[i].nome;

    // Each write-off goes out in the remittance of the bank that holds its slip.
    const auto naRemessa = [](int idConta) {
        TCobranca cobrancas;
        EXPECT_TRUE(cobrancas.listarRemessaConta(QStringLiteral("1"), idConta));
        QList<int> lista;
        for (; !cobrancas.Eof(); cobrancas.Next())
            lista << cobrancas.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
        return lista;
    };
    // The slip issued by the other account and settled on the principal one goes out only in the
    // other account's remittance. The reverse case goes out only in the principal one's, so the
    // write-off follows the slip's bank data, not ID_CONTA_CB.
    EXPECT_EQ(naRemessa(outra), QList<int>{ids.at(2)});
    EXPECT_EQ(naRemessa(principal), QList<int>{ids.at(3)});
}

TEST_F(CadastroConta, AnAccountThatCannotBeReadIsNotShown)
{
    TFormCadContaBancaria cadastro(&usuario);
    // No account has id 42, so loading fails and a dialog explains it.
    EXPECT_FALSE(cadastro.LoadAccount(1, 42));
    EXPECT_FALSE(ScriptedDialogs::current().lastText().isEmpty());
    ScriptedDialogs::current().reset();
    // With access row 77 removed for the test user and the access list reloaded, an account that
    // does exist must also be refused with a message.
    banco.exec(QStringLiteral("DELETE FROM ACESSOS WHERE USUARIO='TESTE' AND ACESSO=77"));
    usuario.carregarAcessos();
    const int id = conta(QStringLiteral("Principal"), QStringLiteral("300-1"));
    EXPECT_FALSE(cadastro.LoadAccount(1, id));
    EXPECT_FALSE(ScriptedDialogs::current().lastText().isEmpty());
}

TEST_F(CadastroConta, RangesNeedTheUsersConfirmation)
{
    const int id = conta(QStringLiteral("Principal"), QStringLiteral("300-1"));
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    // The form is shown before the check box is clicked, and each answer is queued before the
    // click that asks for it.
    cadastro.show();
    ScriptedDialogs::current().answer(Dialogs::No);
    // With the answer No, the box goes back to unchecked and the ranges button stays hidden; with
    // Yes, both change.
    cadastro.ckUsarFaixa->click();
    EXPECT_FALSE(cadastro.ckUsarFaixa->isChecked());
    EXPECT_TRUE(cadastro.btFaixas->isHidden());
    ScriptedDialogs::current().answer(Dialogs::Yes);
    cadastro.ckUsarFaixa->click();
    EXPECT_TRUE(cadastro.ckUsarFaixa->isChecked());
    EXPECT_FALSE(cadastro.btFaixas->isHidden());
}

// Each bank's slips and remittance need their own fields: the register names them
// as the bank does, marks them, says in its advice what is missing and refuses to
// save without them.
TEST_F(CadastroConta, AsksEachBanksOwnFieldsByTheirNames)
{
    const struct
    {
        const char *banco, *carteira, *extra, *cedente, *empresa;
        // An empty name marks a case that must save, and for those the caption checked is the
        // campo extra's.
        const char *falta;  // the name the refusal and the advice give first; "" saves
        const char *rotulo; // the caption of that field (or of the campo extra when saved)
    } casos[] = {
        // Itaú: agency and account make the beneficiary; the carteira is needed.
        {"341", "", "", "", "", "Carteira-variação", "Carteira-variação*"},
        {"341", "109", "", "", "", "", "Campo extra"},
        // ... and the client code only for the carteiras whose bar code carries it.
        {"341", "198", "", "", "", "Código do cliente", "Código do cliente*"},
        {"341", "198", "", "", "12345", "", "Campo extra"},
        {"104", "SR", "", "", "", "Operação (870, 0 ou SIGCB)", "Operação (870, 0 ou SIGCB)*"},
        {"104", "SR", "0", "", "", "Código do beneficiário", "Código do beneficiário*"},
        {"104", "SR", "0", "123456", "", "", "Operação (870, 0 ou SIGCB)*"},
        {"001", "18", "", "", "", "Convênio", "Convênio*"},
        {"001", "18", "1234567", "", "", "", "Convênio*"},
        // Banco do Brasil: an agreement of 8 digits numbers the slips after the company code.
        {"001", "17", "12345678", "", "", "Código da empresa", "Código da empresa*"},
        {"001", "17", "12345678", "", "000000", "", "Convênio*"},
        {"756", "1", "01", "", "", "Código do beneficiário", "Código do beneficiário*"},
    };
    // Case number, used only to keep picture names apart when two cases share bank and carteira.
    int linha = 0;
    for (const auto &c : casos) {
        ++linha;
        ScriptedDialogs::current().reset();
        TFormCadContaBancaria cadastro(&usuario);
        cadastro.NewAccount(1);
        preencher(cadastro, QStringLiteral("Conta %1").arg(QLatin1String(c.banco)));
        // The " |" suffix makes the match need the code followed by that separator, not just any
        // item beginning with those digits.
        cadastro.cbBanco->setCurrentIndex(
            cadastro.cbBanco->findText(QLatin1String(c.banco) + QStringLiteral(" |"), Qt::MatchStartsWith));
        cadastro.edCarteira->setText(QString::fromUtf8(c.carteira));
        cadastro.edCampoExtra->setText(QString::fromUtf8(c.extra));
        cadastro.edCodigoCedente->setText(QString::fromUtf8(c.cedente));
        cadastro.edCodEmpresa->setText(QString::fromUtf8(c.empresa));
        // Called directly so lbDica reflects the fields set above before the advice is read.
        cadastro.atualizarDica();
        // GRAVAR_JANELAS=<pasta> keeps a picture of the tab to look at, and of the
        // one a refusal shows.
        const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
        // The third placeholder takes the case number; with an empty carteira, as in the first
        // case, the name becomes "conta-341--1".
        const QString figura = QStringLiteral("conta-%1-%2-%3").arg(QLatin1String(c.banco), QString::fromUtf8(c.carteira)).arg(linha);
        if (!pasta.isEmpty()) {
            cadastro.PageControl1->setCurrentWidget(cadastro.tsCobranca);
            cadastro.adjustSize();
            cadastro.grab().save(QDir(pasta).filePath(figura + QStringLiteral(".png")));
        }
        const QString falta = QString::fromUtf8(c.falta);
        const QString caso = QLatin1String(c.banco) + QLatin1Char(' ') + QString::fromUtf8(c.carteira) + QLatin1Char(' ') + falta;
        // Finds the field the missing name belongs to. The client-code and company-code names must
        // be tested before the plain "Código" prefix, because all three start with it. Convênio,
        // Operação and the cases that save fall through to the campo extra.
        QLineEdit *campo = falta.startsWith(QStringLiteral("Carteira")) ? cadastro.edCarteira
                           : falta.startsWith(QStringLiteral("Código do cliente"))
                                   || falta.startsWith(QStringLiteral("Código da empresa"))
                               ? cadastro.edCodEmpresa
                           : falta.startsWith(QStringLiteral("Código")) ? cadastro.edCodigoCedente
                                                                          : cadastro.edCampoExtra;
        // The caption is found through the form layout of the tab page holding the field; a
        // required field's caption ends with "*".
        auto *form = campo->parentWidget()->findChild<QFormLayout *>();
        ASSERT_NE(form, nullptr);
        auto *rotulo = qobject_cast<QLabel *>(form->labelForField(campo));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.rotulo)) << caso.toStdString();
        // Cases that save must carry no "Preencha" advice, and SaveAccount must succeed.
        if (falta.isEmpty()) {
            EXPECT_FALSE(cadastro.lbDica->text().contains(QStringLiteral("Preencha"))) << caso.toStdString();
            EXPECT_TRUE(cadastro.SaveAccount()) << caso.toStdString() << ScriptedDialogs::current().lastText().toStdString();
            continue;
        }
        // The advice says what is missing, not that all looks right; the refusal the same.
        const QString nome = QLatin1Char('"') + falta + QLatin1Char('"');
        const QString aviso = cadastro.lbDica->text();
        // dicaDeErro() must mark the advice as an error whenever a field is missing.
        EXPECT_TRUE(cadastro.dicaDeErro()) << caso.toStdString();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("Preencha o"))) << caso.toStdString() << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(nome + QStringLiteral(": o banco ") + QLatin1String(c.banco))
                    || aviso.contains(nome + QStringLiteral(" e "))) << caso.toStdString() << aviso.toStdString();
        EXPECT_FALSE(cadastro.SaveAccount()) << caso.toStdString();
        if (!pasta.isEmpty())
            cadastro.grab().save(QDir(pasta).filePath(figura + QStringLiteral("-recusada.png")));
        // The refusal's dialog text must be the start of the advice, so both say the same thing.
        EXPECT_TRUE(aviso.startsWith(ScriptedDialogs::current().lastText())) << caso.toStdString();
        // After the refusal the form shows the tab page that holds the missing field.
        EXPECT_EQ(cadastro.PageControl1->currentWidget(), campo->parentWidget()) << caso.toStdString();
    }
    // Five cases leave nothing missing: 341/109, 341/198 with the client code, 104 with the
    // beneficiary code, 001/18 and 001/17 with the company code. Each of them writes a row.
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM CONTA_BANCO")), QStringLiteral("5"));
}

TEST_F(CadastroConta, AdviceFollowsTheDocumentLibrary)
{
    // Records every call the form makes into the document library, cleared at the start of each
    // round.
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    // An empty agency gives error advice and a filled one does not, so both branches are covered.
    for (const char *agencia : {"", "1234-5"}) {
        biblioteca.chamadas.clear();
        cadastro.edAgencia->setText(QString::fromLatin1(agencia));
        cadastro.atualizarDica();
        const QString dica = cadastro.lbDica->text();
        const bool correta = dica.startsWith(QStringLiteral("Configurações estão aparentemente corretas."));
        EXPECT_NE(cadastro.dicaDeErro(), correta) << agencia;
        const auto perguntas = biblioteca.de(QStringLiteral("HintParaHomologacao"));
        // HintParaHomologacao is asked once when the advice is correct and twice when it is an
        // error; the first call's first argument is "001" in both rounds.
        ASSERT_EQ(perguntas.size(), correta ? 1 : 2) << agencia;
        EXPECT_EQ(perguntas.at(0).argumentos.mid(0, 1), QStringList{QStringLiteral("001")});
    }
}

} // namespace

namespace {

using AcoesConta = ContasFixture;

TEST_F(AcoesConta, ExportWritesTheLayoutAndTheSampleSlip)
{
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    // Seeded as bank 756 with ranges on, carteira "1/01", cedente "98765-4" and agency "3069-0",
    // so the export has a split agency and a slashed carteira to work from.
    const int id = conta(QStringLiteral("Sicoob"), QStringLiteral("12345-6"),
                         {QStringLiteral("ST_BANCO_CB='756'"), QStringLiteral("FL_USARFAIXANN_CB=1"),
                          QStringLiteral("ST_CARTEIRA_CB='1/01'"), QStringLiteral("ST_CODIGOACENTE_CB='98765-4'"),
                          QStringLiteral("ST_AGENCIABANCO_CB='3069-0'")});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    const QString pasta = QDir(banco.dir()).filePath(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    // The file dialog is answered with a path in the output folder before the export button opens
    // it.
    ScriptedDialogs::current().answer(QDir(pasta).filePath(QStringLiteral("BANCOOB.ini")));
    cadastro.btExportar->click();

    // The files are written under a name built from the bank code, the chosen name and the
    // carteira without its slash, not under the chosen name.
    const QString stem = QDir(pasta).filePath(QStringLiteral("756BANCOOB101"));
    QFile ini(stem + QStringLiteral(".ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Lines end in CRLF, so the split leaves an empty last element. The agency and account are
    // split at the dash into number and digit, while the cedente keeps its dash.
    EXPECT_EQ(QString::fromLatin1(ini.readAll()).split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("[layout]"), QStringLiteral("756BANCOOB101.ini"), QStringLiteral("banco=756"),
                           QStringLiteral("carteira=101"), QStringLiteral("agencia=3069"),
                           QStringLiteral("digitoagencia=0"), QStringLiteral("conta=12345"),
                           QStringLiteral("digitoconta=6"), QStringLiteral("campoextra="),
                           QStringLiteral("cedente=98765-4"), QStringLiteral("nossonumero=1234567"), QString()}));
    // The export builds a document with one sample slip and asks the library for its XML.
    EXPECT_EQ(biblioteca.sequencia(), QStringLiteral("Nova,AdicionarBoleto,Adicionar,ObterXML"));
    ASSERT_EQ(biblioteca.de(QStringLiteral("AdicionarBoleto")).size(), 1);
    const QStringList boleto = biblioteca.de(QStringLiteral("AdicionarBoleto")).at(0).argumentos;
    // The sample slip gets bank, account, account digit, cedente, agency, agency digit and then
    // "100" as its first seven arguments.
    EXPECT_EQ(boleto.mid(0, 7), (QStringList{QStringLiteral("756"), QStringLiteral("12345"), QStringLiteral("6"),
                                             QStringLiteral("98765-4"), QStringLiteral("3069"), QStringLiteral("0"),
                                             QStringLiteral("100")}));
    // the sample slip as our document library wrote it
    QFile xml(stem + QStringLiteral(".xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray documento = xml.readAll();
    EXPECT_TRUE(documento.contains("<boleto banco=\"756\"")) << documento.left(400).toStdString();
    // Exactly one boleto element, matching the single AdicionarBoleto call.
    EXPECT_EQ(documento.count("<boleto "), 1);
}

// Answers the print-type dialog once it is showing.
void responderTipoImpressao(std::function<void(TFormSelTipoImpressao &)> acao)
{
    // The zero-delay timer fires once the event loop runs, which happens inside the modal dialog's
    // own loop, so the dialog is the active modal widget by then. If another widget is modal, the
    // action is skipped. It must be queued before the click that opens the dialog, since that
    // click blocks.
    QTimer::singleShot(0, [acao] {
        if (auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget()))
            acao(*d);
    });
}

TEST_F(AcoesConta, HomologationPrintsNothingWithoutACount)
{
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    // Neither a zero count nor a non-numeric answer prints anything, and neither does cancelling
    // the prompt: no library call is recorded.
    for (const char *resposta : {"0", "abc"}) {
        ScriptedDialogs::current().answer(QString::fromLatin1(resposta));
        cadastro.btHomologar->click();
    }
    ScriptedDialogs::current().answer(ScriptedDialogs::Cancelled{});
    cadastro.btHomologar->click();
    EXPECT_EQ(biblioteca.sequencia(), QString());

    // With a count of 3, only the letter is printed, because the test slips' print-type dialog is
    // cancelled; the shown texts still announce a letter and 3 slips.
    ScriptedDialogs::current().answer(QStringLiteral("3"));
    // The print-type dialog of the test slips is cancelled: only the letter comes out.
    responderTipoImpressao([](TFormSelTipoImpressao &d) { d.BtCancelar->click(); });
    cadastro.btHomologar->click();
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QString()).contains(QStringLiteral("uma carta e 3 boleto(s)")));
    EXPECT_EQ(biblioteca.sequencia(),
              QStringLiteral("Nova,SetGlobalVar,SetGlobalVar,SetGlobalVar,SetGlobalVar,SetVar,Adicionar,Visualizar"));
    // The third SetGlobalVar carries the letter's title as its second argument.
    EXPECT_EQ(biblioteca.de(QStringLiteral("SetGlobalVar")).at(2).argumentos.value(1),
              QStringLiteral("Pedido de homologação de boletos"));
}

TEST_F(AcoesConta, HomologationPrintsTheTestSlipsInTheChosenLayout)
{
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    cadastro.cbBanco->setCurrentIndex(cadastro.cbBanco->findText(QStringLiteral("341"), Qt::MatchStartsWith));
    cadastro.edAgencia->setText(QStringLiteral("0123-4"));
    cadastro.edConta->setText(QStringLiteral("12345-6"));
    cadastro.edCarteira->setText(QStringLiteral("109"));
    bool dataOculta = false;
    // Asks for two test slips; the dialog hook also records whether the date option and its label
    // are hidden.
    ScriptedDialogs::current().answer(QStringLiteral("2"));
    responderTipoImpressao([&dataOculta](TFormSelTipoImpressao &d) {
        dataOculta = d.ChNaoImprimirData->isHidden() && d.Label1->isHidden();
        d.layouts[4]->setChecked(true); // "Carnê 2 vias por folha"
        d.BTImprimir->click();
    });
    // The default output is set to PDF only around the click and reset afterwards, so later tests
    // print as before.
    TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
    cadastro.btHomologar->click();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    // the letter and the test slips as our library printed them, read back as text
    const QStringList pdfs = biblioteca.biblioteca().arquivosPdf();
    ASSERT_EQ(pdfs.size(), 2);
    // Reads a PDF back as text with pdftotext, waiting up to 60 seconds; a failed run gives an
    // empty string, which fails the checks.
    const auto texto = [](const QString &pdf) {
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        leitor.waitForFinished(60000);
        return QString::fromUtf8(leitor.readAllStandardOutput());
    };
    EXPECT_TRUE(texto(pdfs.at(0)).contains(QStringLiteral("Pedido de homologação de boletos"))) << texto(pdfs.at(0)).toStdString();
    // The slip PDF must contain the test payer's name four times for the two slips in the chosen
    // layout.
    EXPECT_EQ(texto(pdfs.at(1)).count(QStringLiteral("Sacado de teste")), 4) << texto(pdfs.at(1)).toStdString();
    EXPECT_TRUE(dataOculta);
    EXPECT_TRUE(ScriptedDialogs::current().texts().join(QString()).contains(QStringLiteral("Visualizar boletos.")));
    EXPECT_TRUE(biblioteca.sequencia().endsWith(QStringLiteral("AdicionarBoleto,Adicionar,Visualizar")));
    const auto novas = biblioteca.de(QStringLiteral("Nova"));
    ASSERT_EQ(novas.size(), 2);
    // The second document is created with "2" as its first argument; the first document is the
    // letter.
    EXPECT_EQ(novas.at(1).argumentos.value(0), QStringLiteral("2"));
    const auto boletos = biblioteca.de(QStringLiteral("AdicionarBoleto"));
    ASSERT_EQ(boletos.size(), 2);
    EXPECT_EQ(boletos.at(0).argumentos.value(0), QStringLiteral("341"));
    EXPECT_EQ(boletos.at(1).argumentos.value(9), QStringLiteral("2"));
    EXPECT_EQ(boletos.at(0).argumentos.value(13), QStringLiteral("Sacado de teste"));
    // The letter alone made one SetVar in the previous test; the rest is fifteen for each of the
    // two slips.
    EXPECT_EQ(biblioteca.de(QStringLiteral("SetVar")).size(), 1 + 2 * 15);
}

// The test slips carry the logo beside the program, wherever the program was
// started from.
TEST_F(AcoesConta, TestSlipsTakeTheLogoFromTheProgramFolder)
{
    QImage logo(160, 56, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The logo is written beside the program; the working directory is then moved to an empty
    // temporary folder, so a lookup relative to it would find nothing.
    ASSERT_TRUE(logo.save(QDir(Paths::programDir()).filePath(QStringLiteral("logo.png"))));
    QTemporaryDir outraPasta;
    const QString pastaAnterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outraPasta.path()));

    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    cadastro.cbBanco->setCurrentIndex(cadastro.cbBanco->findText(QStringLiteral("341"), Qt::MatchStartsWith));
    cadastro.edAgencia->setText(QStringLiteral("0123-4"));
    cadastro.edConta->setText(QStringLiteral("12345-6"));
    cadastro.edCarteira->setText(QStringLiteral("109"));
    ScriptedDialogs::current().answer(QStringLiteral("1"));
    responderTipoImpressao([](TFormSelTipoImpressao &d) {
        d.layouts[0]->setChecked(true); // "Boleto A"
        d.BTImprimir->click();
    });
    TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
    cadastro.btHomologar->click();
    TKxXmlPadrao::definirSaidaPadrao(QString());
    // The old working directory is restored before the PDFs are inspected, so later tests start
    // from it.
    QDir::setCurrent(pastaAnterior);

    const QStringList pdfs = biblioteca.biblioteca().arquivosPdf();
    ASSERT_EQ(pdfs.size(), 2);
    QProcess leitor;
    // pdfimages -list prints two header lines before one line per image, which mid(2) drops.
    leitor.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfs.at(1)});
    leitor.waitForFinished(60000);
    const QStringList imagens =
        QString::fromLatin1(leitor.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(imagens.size(), 1) << imagens.join(QLatin1Char('\n')).toStdString();
    // The single image must be listed with width 160 and height 56, the size of the logo written
    // above.
    EXPECT_TRUE(imagens.first().contains(QRegularExpression(QStringLiteral("\\b160\\s+56\\b"))))
        << imagens.first().toStdString();
}

TEST_F(AcoesConta, DataRequestLetterFollowsTheAdvice)
{
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao(&biblioteca);
    TFormCadContaBancaria cadastro(&usuario);
    cadastro.NewAccount(1);
    // Without filled fields, the request letter is printed and a dialog starting "Os dados para
    // preencher" is shown.
    cadastro.btNaoTenho->click();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Os dados para preencher")));
    EXPECT_EQ(biblioteca.de(QStringLiteral("SetGlobalVar")).at(2).argumentos.value(1),
              QStringLiteral("Solicitação de dados para emissão de boletos"));
    // The first SetGlobalVar's text names the cedente code among the data requested, following the
    // advice for a new account.
    EXPECT_TRUE(biblioteca.de(QStringLiteral("SetGlobalVar")).at(0).argumentos.value(1).contains(
        QStringLiteral("\"código do cedente\"")));
}

} // namespace

namespace {

using ContaOnline = ContasFixture;

TEST_F(ContaOnline, RegisteredOnlineAccountKeepsItsIdentity)
{
    // An account flagged online and holding an identifier is loaded to check which fields it keeps
    // locked.
    const int id = conta(QStringLiteral("Online"), QStringLiteral("300-1"),
                         {QStringLiteral("FL_GERARONLINE_CB=1"), QStringLiteral("ST_MD5_CB='abc'")});
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    // The bank, account, agency, cedente and campo extra are disabled, because editing them would
    // change the account's identity.
    for (QWidget *campo : std::initializer_list<QWidget *>{cadastro.cbBanco, cadastro.edConta, cadastro.edAgencia,
                                                           cadastro.edCodigoCedente, cadastro.edCampoExtra})
        EXPECT_FALSE(campo->isEnabled()) << campo->objectName().toStdString();
    // Slip generation shows index 1; the nosso número group is visible with "1" and is read-only
    // until btSequencia is clicked, which unlocks it and hides itself.
    EXPECT_EQ(cadastro.cbGerarBoletos->currentIndex(), 1);
    EXPECT_FALSE(cadastro.gbNossoNumero->isHidden());
    EXPECT_EQ(cadastro.edNossoNumero->text(), QStringLiteral("1"));
    EXPECT_FALSE(cadastro.edNossoNumero->isEnabled());
    cadastro.btSequencia->click();
    EXPECT_TRUE(cadastro.edNossoNumero->isEnabled());
    EXPECT_TRUE(cadastro.btSequencia->isHidden());
}

} // namespace
