// Who issues and who numbers an account's slips stays as it is while the bank has
// slips of the account: the bank finds each of them by the number it was sent with,
// and the program reads the account's current setting to know whose number a slip
// carries. The account editor says so and keeps the stored setting.

#include "CadContaBancaria.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "KxBDados.h"

#include "support/ContasFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using EmissaoDaConta = ContasFixture;

// Stored FL_REMESSASTATUS_RECB values and whether the bank has (or is about to
// have) the slip: queued, sent, registered, write-off queued or sent.
const std::pair<int, bool> Estados[] = {{0, false}, {1, true},  {2, true},  {3, true},  {6, true}, {7, true},
                                        {4, true},  {9, true},  {5, false}, {8, false}, {-1, false}};

class Cobrancas
{
public:
    explicit Cobrancas(TempDatabase &banco) : m_banco(banco)
    {
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Ana')"));
        m_sacado = ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO"));
    }
    int nova(int idConta, int statusRemessa, int status = 0)
    {
        m_banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, "
                                    "FL_STATUS_RECB, DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, "
                                    "FL_REMESSASTATUS_RECB, NM_REMESSA_RECB) VALUES (%1, 1, %2, %3, '2024-04-10', "
                                    "100, 100, %4, %5)")
                         .arg(m_sacado)
                         .arg(idConta)
                         .arg(status)
                         .arg(statusRemessa)
                         .arg(statusRemessa > 1 ? 5 : 0));
        return ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

private:
    TempDatabase &m_banco;
    QString m_sacado;
};

const QStringList Santander = {QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_CARTEIRA_CB='101'"),
                               QStringLiteral("ST_CODIGOACENTE_CB='1234567'"), QStringLiteral("ST_CAMPOEXTRA_CB='00'"),
                               QStringLiteral("NM_CNAB_CB=400")};
// Stored before the editor offered Santander only the layout its remittance is
// written in.
const QStringList SantanderEm240 = {QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_CARTEIRA_CB='101'"),
                                    QStringLiteral("ST_CODIGOACENTE_CB='1234567'"),
                                    QStringLiteral("ST_CAMPOEXTRA_CB='00'"), QStringLiteral("NM_CNAB_CB=240")};

QStringList com(QStringList ajustes, const QString &mais)
{
    ajustes << mais;
    return ajustes;
}

} // namespace

// Each standing of a single charge at the bank, both ways: 1 to 2 (the bank's
// numbered slips would then go out with the program's number) and 2 to 1 (the
// program's numbered slips would be refused and their write-offs wait forever).
TEST_F(EmissaoDaConta, IsKeptWhileTheBankHasSlipsOfTheAccount)
{
    Cobrancas cobrancas(banco);
    for (const int de : {1, 2}) {
        for (const auto &[statusRemessa, detida] : Estados) {
            SCOPED_TRACE(QStringLiteral("emissão %1, remessa %2").arg(de).arg(statusRemessa).toStdString());
            const int id = conta(QStringLiteral("Santander %1 %2").arg(de).arg(statusRemessa), QStringLiteral("300-1"),
                                 com(Santander, QStringLiteral("NM_EMISSAO_CB=%1").arg(de)));
            // a neighbour of the same bank with slips at the bank changes nothing here
            cobrancas.nova(conta(QStringLiteral("Vizinha"), QStringLiteral("500-2"), Santander), 3);
            cobrancas.nova(id, statusRemessa);
            ScriptedDialogs::current().reset();
            TFormCadContaBancaria cadastro(&usuario);
            ASSERT_TRUE(cadastro.LoadAccount(1, id));
            ASSERT_EQ(cadastro.cbEmissao->currentIndex(), de - 1);
            cadastro.cbEmissao->setCurrentIndex(2 - de);
            EXPECT_EQ(cadastro.SaveAccount(), !detida);
            EXPECT_EQ(daConta("NM_EMISSAO_CB", id), QString::number(detida ? de : 3 - de));
            if (detida)
                EXPECT_EQ(ScriptedDialogs::current().lastText(),
                          QStringLiteral("A emissão desta conta não foi alterada: o banco tem 1 boleto(s) desta "
                                         "conta, enviados na remessa e numerados %1. Mudar a emissão, a carteira ou "
                                         "o CNAB mudaria quem numera esses boletos, e o banco não os encontraria "
                                         "mais pelo número. Conclua ou dê baixa nesses boletos antes, ou abra uma "
                                         "conta nova para emitir da outra forma.")
                              .arg(de == 1 ? QStringLiteral("pelo banco") : QStringLiteral("pelo ReDararorara")));
            ScriptedDialogs::current().reset();
        }
    }
}

// What else decides who numbers the slips (Itaú's carteira) is kept
// the same way; a change that leaves the numbering alone (a name, a carteira of the
// same kind) is saved with slips at the bank; and the slips are counted as stored
// when the clerk saves, not as they were when the editor opened.
TEST_F(EmissaoDaConta, WhatDecidesTheNumberingIsReadAtSaving)
{
    Cobrancas cobrancas(banco);
    const struct
    {
        const char *nome;
        QStringList conta;
        std::function<void(TFormCadContaBancaria &)> mudar;
        const char *coluna, *antes;
        bool aceita;
    } casos[] = {
        {"Itaú 109 to 112",
         {QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_CARTEIRA_CB='109'"), QStringLiteral("NM_EMISSAO_CB=2")},
         [](TFormCadContaBancaria &c) { c.edCarteira->setText(QStringLiteral("112")); },
         "ST_CARTEIRA_CB",
         "109",
         false},
        {"Itaú 109 to 110",
         {QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_CARTEIRA_CB='109'"), QStringLiteral("NM_EMISSAO_CB=2")},
         [](TFormCadContaBancaria &c) { c.edCarteira->setText(QStringLiteral("110")); },
         "ST_CARTEIRA_CB",
         "110",
         true},
        {"Santander renamed", com(Santander, QStringLiteral("NM_EMISSAO_CB=1")),
         [](TFormCadContaBancaria &c) { c.edDescricao->setText(QStringLiteral("Renomeada")); },
         "ST_DESCRICAO_CB",
         "Renomeada",
         true},
        {"Santander 240 to 400", com(SantanderEm240, QStringLiteral("NM_EMISSAO_CB=1")),
         [](TFormCadContaBancaria &c) { c.cbCnab->setCurrentText(QStringLiteral("400")); },
         "NM_CNAB_CB",
         "400",
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedDialogs::current().reset();
        const int id = conta(QLatin1String(c.nome), QStringLiteral("300-1"), c.conta);
        cobrancas.nova(id, 3);
        TFormCadContaBancaria cadastro(&usuario);
        ASSERT_TRUE(cadastro.LoadAccount(1, id));
        c.mudar(cadastro);
        EXPECT_EQ(cadastro.SaveAccount(), c.aceita) << ScriptedDialogs::current().lastText().toStdString();
        EXPECT_EQ(daConta(c.coluna, id), QLatin1String(c.antes));
        ScriptedDialogs::current().reset();
    }

    // Opened with nothing at the bank; another clerk queues the slip's entry before
    // this one saves.
    const int id =
        conta(QStringLiteral("Santander"), QStringLiteral("300-1"), com(Santander, QStringLiteral("NM_EMISSAO_CB=1")));
    const int cobranca = cobrancas.nova(id, 0);
    TFormCadContaBancaria cadastro(&usuario);
    ASSERT_TRUE(cadastro.LoadAccount(1, id));
    cadastro.cbEmissao->setCurrentIndex(1);
    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    TKxBDados(&outra).exe(
        QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = 1 WHERE ID_RECEBIMENTO_RECB = %1").arg(cobranca));
    outra.fechar();
    EXPECT_FALSE(cadastro.SaveAccount());
    EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(QStringLiteral("o banco tem 1 boleto(s)")));
    EXPECT_EQ(daConta("NM_EMISSAO_CB", id), QStringLiteral("1"));
    ScriptedDialogs::current().reset();
}
