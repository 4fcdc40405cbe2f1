// What the bank hears of an agreement: the registered charges it replaces go out as
// write-offs, undoing it keeps them registered, the write-offs of its cancelled
// instalments reach the bank before the agreement may be deleted; the remittance is
// made in its own window and read back at the positions of Itaú's CNAB 400.
#include "AcoesAcordo.h"
#include "EditarAcordos.h"
#include "EmpresaClass.h"
#include "GerarRemessa.h"
#include "NovoAcordo.h"
#include "Paths.h"

#include "support/PrincipalAberto.h"

#include "../billing/support/JanelasFixture.h"
#include "../domain/support/EmpresaDoAcordo.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// One title of the file: a detail record of Itaú's CNAB 400.
struct Titulo
{
    QByteArray movimento;   // 109-110: "01" entry, "02" write-off
    QByteArray nossoNumero; // 63-70
    QByteArray documento;   // 111-120, our charge id
    bool operator==(const Titulo &) const = default;
};

void PrintTo(const Titulo &t, std::ostream *os)
{
    *os << t.movimento.constData() << '/' << t.nossoNumero.constData() << '/' << t.documento.trimmed().constData();
}

class Principal : public IPrincipalRemessa
{
public:
    QStringList nomesEmpresas() const override { return {QStringLiteral("Empresa")}; }
    QStringList idsEmpresas() const override { return {QStringLiteral("1")}; }
    QStringList cnpjsEmpresas() const override { return {QStringLiteral("11.222.333/0001-81")}; }
    int empresaAtual() const override { return 0; }
    void remessaFechada() override {}
};

// Fulano owes three charges on an Itaú account: one the bank confirmed, one sent
// (both by remittance 5) and one never sent.
class AcordoRemessa : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        for (int direito : {38, 41, 50, 51, 52})
            usuario.setRight(direito, true);
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11.222.333/0001-81'"));
        empresa.carregarEmpresa(1);
        empresaGlobal = &empresa;
        Paths::setProgramDir(programa.path());
        prepararEmpresaDoAcordo(banco);
        const int itau = conta({QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"),
                                QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CODIGOACENTE_CB='12345-6'"),
                                QStringLiteral("ST_CARTEIRA_CB='109'"), QStringLiteral("ST_CAMPOEXTRA_CB='0'"),
                                QStringLiteral("NM_CNAB_CB='400'"), QStringLiteral("ST_DESCRICAO_CB='Conta Itaú'"),
                                QStringLiteral("FL_DESATIVAR_CB=0"), QStringLiteral("FL_FECHADA_CB=0"),
                                QStringLiteral("FL_GERARONLINE_CB=0")});
        fulano = sacado(QStringLiteral("Fulano"));
        const auto original = [&](const char *vencimento, const char *nn, int remessaStatus, int remessa) {
            return cobranca(fulano, itau, 0, QLatin1String(vencimento), QStringLiteral("100.00"),
                            {QStringLiteral("FL_REMESSASTATUS_RECB=%1").arg(remessaStatus),
                             QStringLiteral("NM_REMESSA_RECB=%1").arg(remessa),
                             QStringLiteral("ST_NOSSONUMERO_RECB='109/%1-0'").arg(QLatin1String(nn)),
                             QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"),
                             QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("DT_GERACAO_RECB='2024-01-02'")});
        };
        confirmada = original("2024-01-10", "00000101", 3, 5);
        enviada = original("2024-02-10", "00000102", 2, 5);
        nuncaEnviada = original("2024-03-01", "00000103", 0, 0);
        AcoesAcordo::definir({}, {});
        lista.idSacado = QString::number(fulano);
        lista.listarAcordos();
        lista.show();
    }
    void TearDown() override
    {
        empresaGlobal = nullptr;
        Paths::setProgramDir(QString());
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        JanelasFixture::TearDown();
    }

    // "Novo" in the agreements window: every open charge of Fulano in `parcelas`
    // instalments. The new agreement's id.
    int novoAcordo(int parcelas)
    {
        int id = 0;
        naJanela<TFormNovoAcordo>([&](TFormNovoAcordo &w) {
            w.CheckBox1->setChecked(true);
            w.Button2->click();
            w.btProximo->click();
            w.Button6->click();
            w.SpinEdit1->setValue(parcelas);
            w.Button11->click();
            w.Button14->click();
            EXPECT_EQ(w.KxWizardVCL1->currentIndex(), TFormNovoAcordo::Final) << dialogos().lastText().toStdString();
            id = w.idAcordo;
            w.Button17->click();
        });
        lista.TbNovo->click();
        return id;
    }

    void selecionar(int idAcordo)
    {
        for (int i = 0; i < lista.ListView1->topLevelItemCount(); ++i)
            if (lista.ListView1->topLevelItem(i)->text(1) == QString::number(idAcordo))
                lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(i));
        ASSERT_EQ(lista.ListView1->currentItem()->text(1), QString::number(idAcordo));
    }

    void desfazer(int idAcordo)
    {
        selecionar(idAcordo);
        dialogos().answer(Dialogs::Yes);
        lista.BTDesfazer->trigger();
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Acordo desfeito com sucesso."));
    }

    // "Excluir" in the agreements window, answered Yes; what the window said.
    QString excluir(int idAcordo)
    {
        selecionar(idAcordo);
        dialogos().answer(Dialogs::Yes);
        lista.TbExcluir->click();
        return dialogos().lastText();
    }

    // The remittance of the account from its window, as the clerk makes it: the
    // actions the window lists and the titles of the file it wrote.
    QList<Titulo> remessa(QStringList *acoes = nullptr)
    {
        const QString pasta = saida.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        TFormGerarRemessa janela(principal);
        janela.EdDir->setText(pasta + QLatin1Char('/'));
        janela.show();
        if (acoes)
            *acoes = coluna(janela.ListView1, 2);
        janela.BtGerar->click();
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        if (arquivos.isEmpty())
            return {};
        EXPECT_EQ(dialogos().lastText(), QStringLiteral("Remessa gerada com Sucesso !!!"));
        QFile f(QDir(pasta).filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<Titulo> titulos;
        for (QByteArray linha : f.readAll().split('\n')) {
            linha.replace('\r', QByteArray());
            if (linha.isEmpty())
                continue;
            EXPECT_EQ(linha.size(), 400);
            if (linha.at(0) == '1')
                titulos.append({linha.mid(108, 2), linha.mid(62, 8), linha.mid(110, 10)});
        }
        return titulos;
    }

    // The title a charge makes in the file with that movement.
    Titulo titulo(int id, const char *movimento)
    {
        const QString nn = valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        return {movimento, nn.mid(4, 8).toLatin1(), QString::number(id).leftJustified(10, QLatin1Char(' ')).toLatin1()};
    }

    // Status/remittance status of the charges.
    QStringList estados(const QList<int> &ids)
    {
        QStringList e;
        for (int id : ids)
            e << valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO "
                                      "WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        return e;
    }

    QList<int> parcelas(int idAcordo)
    {
        QList<int> ids;
        for (const QString &id : coluna(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1 "
                                                       "AND FL_TIPO_ACOI IN (11, 14) ORDER BY ID_RECEBIMENTO_RECB").arg(idAcordo)))
            ids << id.toInt();
        return ids;
    }

    QTemporaryDir programa, saida;
    TEmpresa empresa;
    Principal principal;
    TFormEditarAcordos lista{nullptr, &usuario};
    int fulano = 0, confirmada = 0, enviada = 0, nuncaEnviada = 0, remessas = 0;
};

TEST_F(AcordoRemessa, RegisteredOriginalsAreWrittenOffOnceAndUndoKeepsThemRegistered)
{
    const int primeiro = novoAcordo(2);
    ASSERT_GT(primeiro, 0);
    // replaced: the registered ones wait for their write-off, the other has nothing to undo at the bank
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"4/1", "4/1", "4/0"}));

    // undone before any remittance: registered as before, the bank hears nothing
    desfazer(primeiro);
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/2", "0/2", "0/0"}));
    QStringList acoes;
    EXPECT_TRUE(remessa(&acoes).isEmpty());
    EXPECT_TRUE(acoes.isEmpty());
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Nenhuma cobrança para gerar remessa."));

    // renegotiated again: each original now belongs to two agreements, and still is
    // one write-off in the file
    const int segundo = novoAcordo(3);
    ASSERT_GT(segundo, primeiro);
    const QList<Titulo> titulos = remessa(&acoes);
    EXPECT_EQ(acoes, (QStringList{"Baixa de título", "Baixa de título"}));
    EXPECT_EQ(titulos, (QList<Titulo>{titulo(confirmada, "02"), titulo(enviada, "02")}));
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"4/2", "4/2", "4/0"}));
    // the instalments are the customer's debt now, waiting to be registered by the clerk
    EXPECT_EQ(estados(parcelas(segundo)), (QStringList{"0/0", "0/0", "0/0"}));
}

TEST_F(AcordoRemessa, DeletingWaitsForTheInstalmentsWriteOff)
{
    const int id = novoAcordo(2);
    const QList<int> ids = parcelas(id);
    ASSERT_EQ(ids.size(), 2);
    ASSERT_EQ(remessa(), (QList<Titulo>{titulo(confirmada, "02"), titulo(enviada, "02")}));

    // the instalments ticked in the main window's charges list and marked for the
    // remittance from its menu, then registered; the window stays logged in to the end
    banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_NOMEREF_EMP='Empresa', FL_DESATIVAR_EMP=0"));
    instalarPrograma(programa, banco);
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    janela.CbFiltro->setCurrentIndex(0);
    janela.EdVencimento->clear();
    janela.carregarCobrancas();
    ModeloCobrancas *modelo = janela.modeloCobrancas;
    int marcadas = 0;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        if (ids.contains(janela.dadosCobrancas().at(linha).idRecebimento)) {
            modelo->setData(modelo->index(linha, 0), Qt::Checked, Qt::CheckStateRole);
            ++marcadas;
        }
    ASSERT_EQ(marcadas, 2);
    janela.acao(QStringLiteral("Marcarcobranaspararemessa1Click"))->trigger();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(estados(ids), (QStringList{"0/1", "0/1"}));
    EXPECT_EQ(remessa(), (QList<Titulo>{titulo(ids.at(0), "01"), titulo(ids.at(1), "01")}));

    desfazer(id);
    EXPECT_EQ(estados(ids), (QStringList{"2/1", "2/1"}));
    // the write-offs are still here: the agreement and its instalments stay
    EXPECT_EQ(excluir(id), QStringLiteral("Impossível excluir o acordo: a baixa da(s) parcela(s) %1, %2 ainda não foi "
                                          "enviada ao banco. Gere a remessa e exclua o acordo depois.")
                               .arg(ids.at(0))
                               .arg(ids.at(1)));
    EXPECT_EQ(estados(ids), (QStringList{"2/1", "2/1"}));
    EXPECT_EQ(lista.ListView1->topLevelItemCount(), 1);

    QStringList acoes;
    EXPECT_EQ(remessa(&acoes), (QList<Titulo>{titulo(ids.at(0), "02"), titulo(ids.at(1), "02")}));
    EXPECT_EQ(acoes, (QStringList{"Baixa de título", "Baixa de título"}));

    EXPECT_EQ(excluir(id), QStringLiteral("Acordo foi excluido com sucesso."));
    EXPECT_EQ(lista.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1, %2)")
                        .arg(ids.at(0))
                        .arg(ids.at(1))),
              QStringLiteral("0"));
    // the originals stay, open again
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/2", "0/2", "0/0"}));
}

// Another clerk's agreement written between ours and the reading of its id (an
// autonomous transaction of a trigger stands in for the other program): our items
// stay on our agreement.
TEST_F(AcordoRemessa, TheAgreementsIdIsTheOneItsInsertGot)
{
    const int beltrano = sacado(QStringLiteral("Beltrano"));
    banco.exec(QStringLiteral("CREATE TRIGGER T_OUTRO_BALCONISTA FOR ACORDO AFTER INSERT AS BEGIN "
                              "IF (NEW.ID_SACADO_SAC <> %1) THEN IN AUTONOMOUS TRANSACTION DO "
                              "INSERT INTO ACORDO (ID_EMPRESA_EMP, ID_SACADO_SAC, DT_ACORDO_ACO, NM_PARCELA_ACO) "
                              "VALUES (1, %1, '2024-03-15', 1); END")
                   .arg(beltrano));
    const int id = novoAcordo(2);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_SACADO_SAC FROM ACORDO WHERE ID_ACORDO_ACO=%1").arg(id)),
              QString::number(fulano));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1").arg(id)), QStringLiteral("5"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO_ITEM JOIN ACORDO ON ACORDO.ID_ACORDO_ACO = "
                                   "ACORDO_ITEM.ID_ACORDO_ACO WHERE ACORDO.ID_SACADO_SAC=%1").arg(beltrano)),
              QStringLiteral("0"));
    selecionar(id);
    EXPECT_EQ(coluna(lista.ListView2, 4), (QStringList{"Original", "Original", "Original", "Parcela", "Parcela"}));
}

} // namespace
