#include "EmpresaClass.h"
#include "ImpressaoEmPdf.h"
#include "KxUteis.h"
#include "MensalidadeClass.h"
#include "ModeloTextoClass.h"
#include "NotificarCliente.h"
#include "Paths.h"
#include "ReajusteMens.h"

#include "support/CorpoCarta.h"
#include "support/FilaDoPrograma.h"
#include "support/JanelasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "CampoData.h"

namespace {

// Zeca owes a charge past due and pays a recurring charge of 100,00 that goes
// up 10%; the readjustment window writes his letters.
class ReajusteCartas : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        for (int direito : {9, 10})
            usuario.setRight(direito, true);
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        const int cb = conta();
        zeca = sacado(QStringLiteral("Zeca"));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='zeca@exemplo.com.br', ST_DIAVENCIMENTO_SAC=10 "
                                  "WHERE ID_SACADO_SAC=%1").arg(zeca));
        devida = cobranca(zeca, cb, 0, QStringLiteral("2024-02-10"), QStringLiteral("80"),
                          {QStringLiteral("VL_TXMULTA_RECB=2")});
        TMensalidadeClass m;
        m.inserirMensalidade(zeca, cb, 0, 0, 0, QStringLiteral("Aula"), QString(), QString(), QStringLiteral("001"),
                             QStringLiteral("1"), QString(), KxUteis::ToCurrency(QStringLiteral("100")),
                             QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(), QStringLiteral(";;;;;;;;;;;;"));
        instalarFilaDoPrograma();
        esvaziarFila();
    }
    void TearDown() override
    {
        esvaziarFila();
        EmailCartas::instalar({});
        empresaGlobal = nullptr;
        Paths::setProgramDir(QString());
        JanelasFixture::TearDown();
    }
    // The letters of the model through the letter dialog, printed or e-mailed.
    void cartas(TFormReajusteMens &r, int modelo, bool imprimir)
    {
        naJanela<TFormNotificarCliente>([&, imprimir](TFormNotificarCliente &d) {
            const int indice = d.cbModelos->findData(modelo);
            d.cbModelos->setCurrentIndex(indice);
            emit d.cbModelos->activated(indice);
            (imprimir ? d.BTImprimir : d.Button1)->click();
        });
        r.BTGerarCarta->click();
    }
    void carregar(TFormReajusteMens &r)
    {
        r.EdDtInicio->setData(QDate(2024, 1, 1));
        r.EdDtFim->setData(QDate(2024, 12, 31));
        r.EdTaxa->setText(QStringLiteral("10"));
        r.EdDataReajuste->setData(QDate(2024, 3, 20));
        r.BTCarregar->click();
    }

    QTemporaryDir programa;
    TEmpresa empresa;
    int zeca = 0;
    int devida = 0;
};

} // namespace

// A readjustment letter that also names what is owed reads the same on paper and
// by e-mail: the new value and the overdue statement with its total.
TEST_F(ReajusteCartas, ALetterNamingTheStatementReadsAlikePrintedAndEmailed)
{
    TModeloTexto modelos;
    const int modelo = modelos.inserirModelo(
        QStringLiteral("Reajuste"), QStringLiteral("Aviso de reajuste"), QString(),
        KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %nome%, de %vl.antigo% para %valor.atual%. Em aberto: "
                            "%pendencia%\\par %extrato%\\par Atenciosamente}"));
    TFormReajusteMens r(nullptr, &usuario);
    carregar(r);
    ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 1);
    cartas(r, modelo, false);
    const QList<MensagemLida> fila = filaLida();
    ASSERT_EQ(fila.size(), 1);
    const QString email = corpoDaCarta(fila.first().texto());
    const ImpressaoEmPdf pdf(programa.filePath(QStringLiteral("cartas.pdf")));
    cartas(r, modelo, true);

    for (const QString &esperado : {QStringLiteral("Prezado Zeca, de 100,00 para 110,00. Em aberto: 81,60"),
                                    QStringLiteral("%1 10/02/24 80,00 1,60").arg(devida),
                                    QStringLiteral("Total inadimplente 81,60")})
        EXPECT_TRUE(email.contains(esperado)) << esperado.toStdString() << "\n" << email.toStdString();
    EXPECT_EQ(corpoDaCarta(pdf.texto()), email);
}

// A readjustment e-mail left with a placeholder the program fills elsewhere (the
// composition of a charge) is not queued; the clerk is told which row and name.
TEST_F(ReajusteCartas, AMessageLeftWithAKnownPlaceholderIsNotQueued)
{
    TModeloTexto modelos;
    const int modelo = modelos.inserirModelo(
        QStringLiteral("Reajuste"), QStringLiteral("Aviso de reajuste"), QString(),
        KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %nome%, novo valor %valor.atual%.\\par %composicao%}"));
    TFormReajusteMens r(nullptr, &usuario);
    carregar(r);
    ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 1);
    cartas(r, modelo, false);
    EXPECT_TRUE(filaLida().isEmpty());
    EXPECT_EQ(dialogos().lastText(),
              QStringLiteral("Nem todos os e-mails foram adicionados na fila de envio.\r\n\r\n"
                             "Não foram enviados, pois o texto ficaria com variáveis sem valor:\r\n"
                             "Mensalidade #%1 (Zeca): %composicao%")
                  .arg(r.ListViewMens->topLevelItem(0)->text(9)));
}
