// The recurring-charge editor keeps what it does not show as stored: the online
// mark the customer synchronisation reads (without it the next run adds a second
// recurring charge and the customer is billed twice), a description of its own and
// days inside the start and end months.

#include "CadMensalidade.h"
#include "EmpresaClass.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "SincronizacaoOnline.h"

#include "LinhaGuardada.h"
#include "ServidorOnline.h"
#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

class MensalidadeEditadaGuarda : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        // the service's address goes to the settings beside this database
        pastaAnterior = Paths::programDir();
        Paths::setProgramDir(banco.dir());
        for (int direito : {9, 10})
            usuario.setRight(direito, true);
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_MD5_EMP='EMP-MD5', ST_APELIDO_EMP='loja', "
                                  "FL_DESATIVAR_EMP=0 WHERE ID_EMPRESA_EMP=1"));
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        idConta = conta({QStringLiteral("ST_DESCRICAO_CB='Conta principal'")});
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES (7, 'Plano mensal', 12.5, 0)"));
        Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), true,
                                   servidor.endereco());
        // one customer of the online shop with a recurring charge of 12,50
        servidor.responder(QStringLiteral("/boletoonline/sincro_clientesb.php"),
                           linha({"W1", "Ana Web", "123.456.789-09", "1133334444", "ana@web", "Rua A", "ap 1",
                                  "Campinas", "SP", "13000-000", "", "10", "7", "12.50", "c1", "c2", "c3", "c4",
                                  QString::number(idConta)}));
        servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"), QByteArray());
        servidor.responder(QStringLiteral("/boletoonline/sincro_visa.php"), QByteArray());
    }
    void TearDown() override
    {
        empresaGlobal = nullptr;
        Paths::setProgramDir(pastaAnterior);
        EXPECT_FALSE(dialogos().pending());
        JanelasFixture::TearDown();
    }

    static QByteArray linha(const QStringList &campos)
    {
        QByteArray l;
        for (const QString &c : campos)
            l += '"' + c.toLatin1() + "\";";
        return l + "\r\n";
    }

    static QMap<QString, QString> guardada(int id)
    {
        return LinhaGuardada::ler(
            QStringLiteral("SELECT * FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS = %1").arg(id));
    }

    TEmpresa empresa;
    ServidorOnline servidor;
    QString pastaAnterior;
    int idConta = 0;
};

} // namespace

TEST_F(MensalidadeEditadaGuarda, UmaEdicaoSoMudaOQueOBalconistaMudouEASincronizacaoNaoDuplica)
{
    ASSERT_EQ(SincronizacaoOnline::sincronizarOnline(false, &usuario).mensalidades, 1);
    const int id = valor(QStringLiteral("SELECT ID_MENSALIDADE_MENS FROM MENSALIDADE")).toInt();
    ASSERT_EQ(valor(QStringLiteral("SELECT FL_ONLINE_MENS FROM MENSALIDADE")), QStringLiteral("1"));
    // the rest of the row set as an import or another version leaves it
    banco.exec(QStringLiteral("UPDATE MENSALIDADE SET ST_DESCRICAO_MENS='Plano da loja', ST_QNTD_MENS=2, "
                              "DT_INICIO_MENS='2024-01-15', DT_FIM_MENS='2024-12-20', DT_ATUALIZACAO_MENS='2024-01-02', "
                              "ST_COMPLEMENTO_MENS='antes'"));
    const struct
    {
        const char *caso;
        std::function<void(TFormCadMensalidade &)> mudar;
        QStringList mudadas; // columns the change writes, with their value after
    } casos[] = {
        {"complemento", [](TFormCadMensalidade &e) { e.EdComplemento->setText(QStringLiteral("depois")); },
         {QStringLiteral("ST_COMPLEMENTO_MENS=depois")}},
        {"quantidade", [](TFormCadMensalidade &e) { e.EdQuantidade->setText(QStringLiteral("3")); },
         {QStringLiteral("ST_QNTD_MENS=3")}},
        {"mês final", [](TFormCadMensalidade &e) { e.DtFinal->setText(QStringLiteral("11/2024")); },
         {QStringLiteral("DT_FIM_MENS=30/11/2024")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos().reset();
        dialogos().setAutoOk(true);
        const auto antes = guardada(id);
        {
            TFormCadMensalidade editor(nullptr, &usuario);
            editor.carregarMensalidade(id);
            editor.show();
            c.mudar(editor);
            editor.BTSalvar->click();
            ASSERT_EQ(editor.result(), QDialog::Accepted) << dialogos().lastText().toStdString();
        }
        const auto depois = guardada(id);
        QStringList ignorar;
        for (const QString &m : c.mudadas) {
            const QString coluna = m.section(QLatin1Char('='), 0, 0);
            ignorar << coluna;
            EXPECT_EQ(coluna + QLatin1Char('=') + depois.value(coluna), m);
        }
        EXPECT_EQ(LinhaGuardada::diferencas(antes, depois, ignorar), QStringList());
    }

    // the next run still sees the customer's online recurring charge
    EXPECT_EQ(SincronizacaoOnline::sincronizarOnline(false, &usuario).mensalidades, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MENSALIDADE")), QStringLiteral("1"));
}
