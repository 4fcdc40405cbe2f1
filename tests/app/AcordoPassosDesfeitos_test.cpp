// One step of an agreement's history undone while another step still bills the same
// debt: a reversed settlement of an original whose agreement stands, an agreement
// whose instalment a second agreement replaced, the cancellation of an undone
// agreement's instalment. Through the agreements window and the main window's list,
// as the clerk does it.
#include "AcoesAcordo.h"
#include "EditarAcordos.h"
#include "EmpresaClass.h"
#include "NovoAcordo.h"
#include "Paths.h"

#include "support/NovoAcordoNaJanela.h"
#include "support/PrincipalAberto.h"

#include "../billing/support/JanelasFixture.h"
#include "../domain/support/EmpresaDoAcordo.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <optional>

namespace {

// Fulano owes three charges of 100,00 on a bank 001 account.
class AcordoPassosDesfeitos : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        for (int direito : {14, 18, 38, 41, 50, 51, 52})
            usuario.setRight(direito, true);
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11.222.333/0001-81', ST_NOMEREF_EMP='Empresa', "
                                  "FL_DESATIVAR_EMP=0"));
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        Paths::setProgramDir(programa.path());
        prepararEmpresaDoAcordo(banco);
        cb = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        fulano = sacado(QStringLiteral("Fulano"));
        for (const char *vencimento : {"2024-01-10", "2024-02-10", "2024-03-01"})
            originais << cobranca(fulano, cb, 0, QLatin1String(vencimento), QStringLiteral("100.00"));
        AcoesAcordo::definir({}, {});
        lista.idSacado = QString::number(fulano);
        lista.listarAcordos();
        lista.show();
    }
    void TearDown() override
    {
        principal.reset();
        empresaGlobal = nullptr;
        Paths::setProgramDir(QString());
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        JanelasFixture::TearDown();
    }

    // "Novo" in the agreements window: every open charge of Fulano in `parcelas`
    // instalments. The new agreement's id.
    int novoAcordo(int parcelas) { return novoAcordoNaJanela(lista, parcelas); }

    // "Desfazer" in the agreements window for that agreement, answered Yes; what the
    // window said after the question.
    QStringList desfazer(int idAcordo)
    {
        for (int i = 0; i < lista.ListView1->topLevelItemCount(); ++i)
            if (lista.ListView1->topLevelItem(i)->text(1) == QString::number(idAcordo))
                lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(i));
        EXPECT_EQ(lista.ListView1->currentItem()->text(1), QString::number(idAcordo));
        dialogos().reset();
        dialogos().answer(Dialogs::Yes);
        lista.BTDesfazer->trigger();
        return dialogos().texts().mid(1);
    }

    // The main window logged in to the company, its list holding every charge; the
    // charges ticked and the menu action run, answered Yes. What the window said
    // after the question.
    QStringList acionar(const QList<int> &ids, const char *acao)
    {
        if (!principal) {
            instalarPrograma(programa, banco);
            principal = std::make_unique<TFormPrincipal>();
            entrarNoPrincipal(*principal);
        }
        principal->CbFiltro->setCurrentIndex(0);
        principal->EdVencimento->clear();
        principal->carregarCobrancas();
        ModeloCobrancas *modelo = principal->modeloCobrancas;
        int marcadas = 0;
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const bool marcar = ids.contains(principal->dadosCobrancas().at(linha).idRecebimento);
            modelo->setData(modelo->index(linha, 0), marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            marcadas += marcar;
        }
        EXPECT_EQ(marcadas, ids.size());
        dialogos().reset();
        dialogos().answer(Dialogs::Yes);
        principal->acao(QLatin1String(acao))->trigger();
        return dialogos().texts().mid(1);
    }

    QList<int> parcelas(int idAcordo)
    {
        QList<int> ids;
        for (const QString &id : coluna(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1 "
                                                       "AND FL_TIPO_ACOI IN (11, 14) ORDER BY ID_RECEBIMENTO_RECB").arg(idAcordo)))
            ids << id.toInt();
        return ids;
    }

    QStringList status(const QList<int> &ids)
    {
        QStringList s;
        for (int id : ids)
            s << valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        return s;
    }

    // The original paid at the bank after its agreement, as a return file settles it.
    void pagaNoBanco(int id)
    {
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=100, "
                                  "DT_LIQUIDACAO_RECB='2024-03-12', DT_RECEBIMENTO_RECB='2024-03-14' "
                                  "WHERE ID_RECEBIMENTO_RECB=%1")
                       .arg(id));
    }

    QTemporaryDir programa;
    TEmpresa empresa;
    TFormEditarAcordos lista{nullptr, &usuario};
    std::unique_ptr<TFormPrincipal> principal;
    int cb = 0, fulano = 0;
    QList<int> originais;
};

const QString UmEstornado =
    QStringLiteral("Estornados com sucesso: 1.\r\nFalharam: 0.\r\nFalharam pois o mês está fechado: 0.");

// Reversed from the list while its agreement stands, a paid original goes back to
// replaced: the agreement's instalments bill its debt. Undoing the agreement then
// reopens it. One paid after the agreement was undone comes back open.
TEST_F(AcordoPassosDesfeitos, AReversedOriginalGoesBackToReplacedWhileItsAgreementStands)
{
    const int acordo = novoAcordo(2);
    ASSERT_GT(acordo, 0);
    ASSERT_EQ(status(originais), (QStringList{"4", "4", "4"}));
    pagaNoBanco(originais.at(0));

    EXPECT_EQ(acionar({originais.at(0)}, "Desfazer1Click"),
              QStringList{UmEstornado
                          + QStringLiteral("\r\n\r\nCobranças substituídas por acordo: %1.\r\nVoltaram a ser "
                                           "substituídas: as parcelas do acordo cobram a dívida.")
                                .arg(originais.at(0))});
    EXPECT_EQ(status(originais), (QStringList{"4", "4", "4"}));
    EXPECT_EQ(status(parcelas(acordo)), (QStringList{"0", "0"}));

    pagaNoBanco(originais.at(1));
    EXPECT_EQ(desfazer(acordo).value(0), QStringLiteral("Acordo desfeito com sucesso."));
    EXPECT_EQ(status(originais), (QStringList{"0", "1", "0"}));
    EXPECT_EQ(acionar({originais.at(1)}, "Desfazer1Click"), QStringList{UmEstornado});
    EXPECT_EQ(status(originais), (QStringList{"0", "0", "0"}));
}

// Another clerk undoes the agreement while this clerk's reversal is under way (an
// autonomous transaction of a trigger stands in for the other program): the reversal
// is refused rather than leaving the original replaced by an undone agreement, and
// done again it reopens the original.
TEST_F(AcordoPassosDesfeitos, AnAgreementUndoneDuringTheReversalLeavesTheOriginalOpen)
{
    const int acordo = novoAcordo(2);
    ASSERT_GT(acordo, 0);
    pagaNoBanco(originais.at(0));
    banco.exec(QStringLiteral("CREATE TRIGGER T_OUTRO_BALCONISTA FOR RECEBIMENTO AFTER UPDATE AS BEGIN "
                              "IF (NEW.ID_RECEBIMENTO_RECB = %1 AND OLD.FL_STATUS_RECB = 1 AND NEW.FL_STATUS_RECB <> 1 "
                              "AND EXISTS (SELECT 1 FROM ACORDO WHERE ID_ACORDO_ACO = %2 AND DT_DESFEITO_ACO IS NULL)) "
                              "THEN IN AUTONOMOUS TRANSACTION DO "
                              "UPDATE ACORDO SET DT_DESFEITO_ACO = '2024-03-15' WHERE ID_ACORDO_ACO = %2; END")
                   .arg(originais.at(0))
                   .arg(acordo));

    EXPECT_EQ(acionar({originais.at(0)}, "Desfazer1Click"),
              (QStringList{QStringLiteral("Cobrança #%1: A cobrança está sendo alterada por outro usuário. Tente "
                                          "novamente.")
                               .arg(originais.at(0)),
                           QStringLiteral("Estornados com sucesso: 0.\r\nFalharam: 1.\r\nFalharam pois o mês está "
                                          "fechado: 0.")}));
    EXPECT_EQ(status({originais.at(0)}), QStringList{"1"});

    // the other clerk's undo stands: now the reversal reopens it
    EXPECT_EQ(acionar({originais.at(0)}, "Desfazer1Click"), QStringList{UmEstornado});
    EXPECT_EQ(status({originais.at(0)}), QStringList{"0"});
}

// A second agreement replaced the first one's instalments: the first cannot be
// undone while the second stands, which is named; once the second is undone, the
// first is.
TEST_F(AcordoPassosDesfeitos, AnAgreementWhoseInstalmentAnotherReplacedIsNotUndone)
{
    const int primeiro = novoAcordo(2);
    ASSERT_GT(primeiro, 0);
    const QList<int> doPrimeiro = parcelas(primeiro);
    const int segundo = novoAcordo(1);
    ASSERT_GT(segundo, primeiro);
    ASSERT_EQ(status(doPrimeiro), (QStringList{"4", "4"}));

    EXPECT_EQ(desfazer(primeiro),
              QStringList{QStringLiteral("Impossível desfazer o acordo: a parcela %1 foi substituída pelo acordo %2, "
                                         "que está em vigor. Desfaça o acordo %2 antes.")
                              .arg(doPrimeiro.at(0))
                              .arg(segundo)});
    EXPECT_EQ(status(originais), (QStringList{"4", "4", "4"}));
    EXPECT_EQ(status(doPrimeiro), (QStringList{"4", "4"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(DT_DESFEITO_ACO, '-') FROM ACORDO WHERE ID_ACORDO_ACO=%1")
                        .arg(primeiro)),
              QStringLiteral("-"));

    EXPECT_EQ(desfazer(segundo).value(0), QStringLiteral("Acordo desfeito com sucesso."));
    EXPECT_EQ(status(doPrimeiro), (QStringList{"0", "0"}));
    EXPECT_EQ(desfazer(primeiro).value(0), QStringLiteral("Acordo desfeito com sucesso."));
    EXPECT_EQ(status(doPrimeiro), (QStringList{"2", "2"}));
    EXPECT_EQ(status(originais), (QStringList{"0", "0", "0"}));
}

// The instalments an undone agreement cancelled stay cancelled: its originals bill
// the debt again. A charge cancelled from the list comes back.
TEST_F(AcordoPassosDesfeitos, AnUndoneAgreementsInstalmentsStayCancelled)
{
    const int acordo = novoAcordo(2);
    ASSERT_GT(acordo, 0);
    const QList<int> ids = parcelas(acordo);
    EXPECT_EQ(desfazer(acordo).value(0), QStringLiteral("Acordo desfeito com sucesso."));
    ASSERT_EQ(status(ids), (QStringList{"2", "2"}));
    const int avulsa = cobranca(fulano, cb, 0, QStringLiteral("2024-04-10"), QStringLiteral("50.00"));
    acionar({avulsa}, "Cancelar1Click");
    ASSERT_EQ(status({avulsa}), QStringList{"2"});

    const QString recusa = QStringLiteral("Cobrança #%1: Parcela do acordo #%2, que foi desfeito: as cobranças que ele "
                                          "substituiu voltaram a ser cobradas.");
    EXPECT_EQ(acionar({ids.at(0), ids.at(1), avulsa}, "Desfazercancelamento1Click"),
              (QStringList{recusa.arg(ids.at(0)).arg(acordo) + QStringLiteral("\r\n") + recusa.arg(ids.at(1)).arg(acordo),
                           QStringLiteral("Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 2")}));
    EXPECT_EQ(status(ids), (QStringList{"2", "2"}));
    EXPECT_EQ(status({avulsa}), QStringList{"0"});
    EXPECT_EQ(status(originais), (QStringList{"0", "0", "0"}));
}

} // namespace
