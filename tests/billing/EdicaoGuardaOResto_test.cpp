// The charge editor saves what it shows and keeps what it does not touch: a charge
// opened with every column set and saved after one change is stored as before but
// for that change and the synchronisation's date.

#include "CadSacado.h"
#include "EmpresaClass.h"
#include "NovoBoleto.h"
#include "Paths.h"

#include "LinhaGuardada.h"
#include "support/JanelasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace {

class EdicaoGuardaOResto : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP = 3, VL_TXMULTA_EMP = 4 WHERE ID_EMPRESA_EMP = 1"));
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        outraConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        ana = sacado(QStringLiteral("Ana"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES (1, 'Aula', 100, 0)"));
    }
    void TearDown() override
    {
        empresaGlobal = nullptr;
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    // Ana's open charge of 100,00 with every column the editor does not show set,
    // its rates as given ("NULL": the company's).
    int cobrancaCompleta(const QString &juros, const QString &multa)
    {
        const int id = cobranca(
            ana, outraConta, 0, QStringLiteral("2024-03-20"), QStringLiteral("100"),
            {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
             QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"), QStringLiteral("ST_COMPLEMENTO_RECB='antes'"),
             QStringLiteral("VL_TXJUROS_RECB=%1").arg(juros), QStringLiteral("VL_TXMULTA_RECB=%1").arg(multa),
             QStringLiteral("FL_ONLINE_RECB=2"), QStringLiteral("ID_ONLINE_RECB=77"),
             QStringLiteral("ID_FORMAPAGAMENTO_RECB=2"), QStringLiteral("FL_IMPORTACAO_RECB=1"),
             QStringLiteral("FL_NOSSONUMEROFIXO_RECB=1"), QStringLiteral("ST_NOSSONUMERO_RECB='0000123'"),
             QStringLiteral("ST_DOCUMENTOEX_RECB='DOC-9'"), QStringLiteral("ST_INSTRUCOES_RECB='Não receber'"),
             QStringLiteral("FL_COMPOSICAO_RECB=1"), QStringLiteral("DT_GERACAO_RECB='2024-02-01'"),
             QStringLiteral("DT_IMPRESSAO_RECB='2024-02-02'"), QStringLiteral("NM_IMPRESSOES_RECB=2"),
             QStringLiteral("DT_ALTERACAO_SINCRO='2024-02-03'")});
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP, ST_MESANO_COMP) "
                                  "VALUES (%1, %2, 1, 100, %3, 0, '2024-03-01')")
                       .arg(id)
                       .arg(ana)
                       .arg(outraConta));
        return id;
    }

    // The editor as the main window opens it (the list preselects the first form).
    std::unique_ptr<TFormNovoBoleto> editar(int id)
    {
        auto janela = std::make_unique<TFormNovoBoleto>(&usuario);
        janela->idEmpresa = QStringLiteral("1");
        janela->CbFormaPagamento->setCurrentIndex(0);
        EXPECT_TRUE(janela->carregarCobranca(QString::number(id)));
        janela->show();
        return janela;
    }

    static QMap<QString, QString> linha(int id)
    {
        return LinhaGuardada::ler(
            QStringLiteral("SELECT * FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(id));
    }

    TEmpresa empresa;
    int idConta = 0, outraConta = 0, ana = 0;
};

} // namespace

// Changing the observation of charges with their own rates, with the company's, and
// with one of each keeps every other column; the rates show as the charge's own
// where it has them. Changing a rate changes that rate only; unticking the box
// gives the charge back to the company's rates.
TEST_F(EdicaoGuardaOResto, UmaEdicaoSoMudaOQueOBalconistaMudou)
{
    const struct
    {
        const char *caso;
        const char *juros, *multa;     // as stored
        bool marcada;                  // "Alterar taxas para juros e multa" as loaded
        const char *mostraJuros, *mostraMulta;
        std::function<void(TFormNovoBoleto &)> mudar;
        QStringList mudadas;           // columns the change writes, with their value after
    } casos[] = {
        {"taxas próprias, muda a observação", "1", "2", true, "1,00", "2,00",
         [](TFormNovoBoleto &j) { j.EdComplemento->setText(QStringLiteral("depois")); },
         {QStringLiteral("ST_COMPLEMENTO_RECB=depois")}},
        {"taxas da empresa, muda a observação", "NULL", "NULL", false, "3,00", "4,00",
         [](TFormNovoBoleto &j) { j.EdComplemento->setText(QStringLiteral("depois")); },
         {QStringLiteral("ST_COMPLEMENTO_RECB=depois")}},
        {"juros de quatro casas e multa da empresa", "0.0333", "NULL", true, "0,03", "4,00",
         [](TFormNovoBoleto &j) { j.EdComplemento->setText(QStringLiteral("depois")); },
         {QStringLiteral("ST_COMPLEMENTO_RECB=depois")}},
        {"taxas próprias, muda só os juros", "1", "2", true, "1,00", "2,00",
         [](TFormNovoBoleto &j) { j.EdJuros->setText(QStringLiteral("1,50")); },
         {QStringLiteral("VL_TXJUROS_RECB=1,5")}},
        {"taxas da empresa, marca e muda a multa", "NULL", "NULL", false, "3,00", "4,00",
         [](TFormNovoBoleto &j) {
             j.CheckBox1->setChecked(true);
             j.EdMulta->setText(QStringLiteral("2,50"));
         },
         {QStringLiteral("VL_TXMULTA_RECB=2,5")}},
        {"taxas próprias, desmarca: volta às da empresa", "1", "2", true, "1,00", "2,00",
         [](TFormNovoBoleto &j) { j.CheckBox1->setChecked(false); },
         {QStringLiteral("VL_TXJUROS_RECB=<nulo>"), QStringLiteral("VL_TXMULTA_RECB=<nulo>")}},
        {"muda a forma de cobrança", "1", "2", true, "1,00", "2,00",
         [](TFormNovoBoleto &j) { j.CbFormaPagamento->setCurrentIndex(1); },
         {QStringLiteral("ID_FORMAPAGAMENTO_RECB=1")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().reset();
        const int id = cobrancaCompleta(QLatin1String(c.juros), QLatin1String(c.multa));
        const auto antes = linha(id);
        auto janela = editar(id);
        EXPECT_EQ(janela->CheckBox1->isChecked(), c.marcada);
        EXPECT_EQ(janela->EdJuros->isEnabled(), c.marcada);
        EXPECT_EQ(janela->EdJuros->text(), QLatin1String(c.mostraJuros));
        EXPECT_EQ(janela->EdMulta->text(), QLatin1String(c.mostraMulta));
        // the form stored, not the list's guess
        EXPECT_EQ(janela->CbFormaPagamento->currentIndex(), 2);
        // the account by its id: two accounts share the description
        EXPECT_EQ(janela->CbConta->currentIndex(), 1);
        c.mudar(*janela);
        janela->BTSalvarClick();
        ASSERT_EQ(janela->result(), QDialog::Accepted) << dialogos().lastText().toStdString();
        const auto depois = linha(id);
        QStringList ignorar{QStringLiteral("DT_ALTERACAO_SINCRO")};
        for (const QString &m : c.mudadas) {
            const QString coluna = m.section(QLatin1Char('='), 0, 0);
            ignorar << coluna;
            EXPECT_EQ(coluna + QLatin1Char('=') + depois.value(coluna), m);
        }
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, ignorar), QStringList());
        // the synchronisation sees the change
        EXPECT_EQ(depois.value(QStringLiteral("DT_ALTERACAO_SINCRO")), QStringLiteral("15/03/2024"));
    }
}

namespace {

class CadastroGuardaOResto : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        usuario.setRight(2, true);
        Paths::setProgramDir(programa.path());
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        EXPECT_FALSE(dialogos().pending()) << dialogos().texts().join(QStringLiteral(" | ")).toStdString();
        JanelasFixture::TearDown();
    }

    // A customer with every column of the register set, its state as given.
    int clienteCompleto(const QString &estado)
    {
        banco.exec(QStringLiteral(
                       "INSERT INTO SACADO (ST_NOME_SAC, ST_NOMEREF_SAC, ST_CGC_SAC, ST_EMAIL_SAC, ST_TELEFONE_SAC, "
                       "ST_ENDERECO_SAC, ST_NUMERO_SAC, ST_COMPLEMENTO_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC, "
                       "ST_INSCRICAO_SAC, TX_OBSERVACAO_SAC, TX_CONTATOS_SAC, ST_DIAVENCIMENTO_SAC, ST_CONTRATO_SAC, "
                       "DT_CADASTRO_SAC, DT_ALTERACAO_SINCRO, ST_SINCRO_SAC, ST_SINCROORDER_SAC, CAMPO1, CAMPO2, "
                       "CAMPO3, CAMPO4, FL_STATUS_SAC, ID_GRUPO_GRP, ST_SACADORNOME_SAC, ST_SACADORCGC_SAC) VALUES "
                       "('Ana Lima', 'Ana', '123.456.789-09', 'ana@exemplo.com.br', '1133334444', 'Rua A', '10', "
                       "'ap 1', 'Campinas', %1, '13000-000', '123', 'Cliente antiga', 'Pedro', 10, 'C-77', "
                       "'2020-01-02', '2024-02-03', 'W1', 'O1', 'c1', 'c2', 'c3', 'c4', -1, NULL, 'Avalista', "
                       "'987.654.321-00')")
                       .arg(estado.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + estado + QLatin1Char('\'')));
        return ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    }

    QTemporaryDir programa;
};

} // namespace

// A state the list has no code for is shown as stored and kept; one of its codes
// is chosen; the contract and everything the register does not show stay.
TEST_F(CadastroGuardaOResto, UmaEdicaoSoMudaOQueOBalconistaMudou)
{
    const struct
    {
        const char *estado; // as stored; nullptr: none
        const char *mostrado;
    } casos[] = {{"SP", "SP"}, {"sp", "sp"}, {"São Paulo", "São Paulo"}, {nullptr, ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado ? c.estado : "nenhum");
        dialogos().reset();
        dialogos().setAutoOk(true);
        const int id = clienteCompleto(c.estado ? QString::fromUtf8(c.estado) : QString());
        const auto antes =
            LinhaGuardada::ler(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id));
        {
            TFormCadSacado editor(nullptr, &usuario);
            editor.carregarSacado(QString::number(id));
            EXPECT_EQ(editor.CbUF->currentText(), QString::fromUtf8(c.mostrado));
            editor.EdTelefone->setText(QStringLiteral("1144445555"));
            editor.BTSalvar->click();
            ASSERT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
        }
        const auto depois =
            LinhaGuardada::ler(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id));
        EXPECT_EQ(depois.value(QStringLiteral("ST_TELEFONE_SAC")), QStringLiteral("1144445555"));
        EXPECT_EQ(depois.value(QStringLiteral("DT_ALTERACAO_SINCRO")), QStringLiteral("15/03/2024"));
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois,
                                            {QStringLiteral("ST_TELEFONE_SAC"), QStringLiteral("DT_ALTERACAO_SINCRO")}),
                  QStringList());
    }
    // the state chosen from the list replaces the stored one
    const int id = clienteCompleto(QStringLiteral("sp"));
    {
        TFormCadSacado editor(nullptr, &usuario);
        editor.carregarSacado(QString::number(id));
        editor.CbUF->setCurrentIndex(editor.CbUF->findText(QStringLiteral("SP")));
        editor.BTSalvar->click();
        ASSERT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_ESTADO_SAC FROM SACADO WHERE ID_SACADO_SAC = %1").arg(id)),
              QStringLiteral("SP"));
}
