// What the bank hears of the charges: the registered charges an agreement replaces
// go out as write-offs, undoing it keeps them registered or, once written off, offers
// them for a new entry; the write-offs of its cancelled instalments the bank holds
// reach it before the agreement may be deleted; the main window's remittance marks
// decide on the stored charge, and so does a plug-in's settlement. The remittance is
// made in its own window and read back at the positions of Itaú's CNAB 400.
#include "AcoesAcordo.h"
#include "ConexaoDados.h"
#include "GravarJanela.h"
#include "EditarAcordos.h"
#include "EmpresaClass.h"
#include "GerarRemessa.h"
#include "NovoAcordo.h"
#include "Paths.h"
#include "ReDararoraraApi.h"
#include "ReDararoraraThread.h"
#include "SessaoDominio.h"

#include "support/NovoAcordoNaJanela.h"
#include "support/PrincipalAberto.h"

#include "../billing/support/JanelasFixture.h"
#include "../domain/support/EmpresaDoAcordo.h"

#include <QAction>
#include <memory>
#include <optional>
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
        for (int direito : {14, 28, 38, 41, 50, 51, 52})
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
    int novoAcordo(int parcelas) { return novoAcordoNaJanela(lista, parcelas); }

    void selecionar(int idAcordo)
    {
        for (int i = 0; i < lista.ListView1->topLevelItemCount(); ++i)
            if (lista.ListView1->topLevelItem(i)->text(1) == QString::number(idAcordo))
                lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(i));
        ASSERT_EQ(lista.ListView1->currentItem()->text(1), QString::number(idAcordo));
    }

    // "Desfazer" in the agreements window, answered Yes; what the window said after
    // the question.
    QStringList desfazer(int idAcordo)
    {
        selecionar(idAcordo);
        dialogos().reset();
        dialogos().answer(Dialogs::Yes);
        lista.BTDesfazer->trigger();
        const QStringList ditos = dialogos().texts().mid(1);
        EXPECT_EQ(ditos.value(0), QStringLiteral("Acordo desfeito com sucesso."));
        return ditos;
    }

    // The main window, made once the program is installed, logged in to the company,
    // its charges list loaded with every charge.
    void abrirPrincipal(std::unique_ptr<TFormPrincipal> &janela)
    {
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_NOMEREF_EMP='Empresa', FL_DESATIVAR_EMP=0"));
        instalarPrograma(programa, banco);
        janela = std::make_unique<TFormPrincipal>();
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(*janela));
        janela->CbFiltro->setCurrentIndex(0);
        janela->EdVencimento->clear();
        janela->carregarCobrancas();
    }

    // Ticks those charges in the main window's list and runs the menu action; what
    // the window said.
    QStringList acionar(TFormPrincipal &janela, const QList<int> &ids, const char *acao,
                        std::optional<Dialogs::Button> resposta = std::nullopt)
    {
        ModeloCobrancas *modelo = janela.modeloCobrancas;
        int marcadas = 0;
        for (int linha = 0; linha < modelo->rowCount(); ++linha)
            if (ids.contains(janela.dadosCobrancas().at(linha).idRecebimento)) {
                modelo->setData(modelo->index(linha, 0), Qt::Checked, Qt::CheckStateRole);
                ++marcadas;
            }
        EXPECT_EQ(marcadas, ids.size());
        dialogos().reset();
        if (resposta)
            dialogos().answer(*resposta);
        janela.acao(QLatin1String(acao))->trigger();
        return dialogos().texts();
    }

    // What "Marcar" (marcar) or "Desmarcar" says of the charges it left as they were,
    // in the list's order, each with its reason.
    static QStringList deixadas(bool marcar, const QList<QPair<int, QString>> &motivos)
    {
        QString texto = marcar ? QStringLiteral("Cobranças não marcadas para remessa:")
                               : QStringLiteral("Cobranças não desmarcadas da remessa:");
        for (const auto &[id, motivo] : motivos)
            texto += QStringLiteral("\r\n#%1 Fulano: %2").arg(id).arg(motivo);
        return {texto};
    }
    static QString enviadaPela(int remessa)
    {
        return QStringLiteral("enviada ao banco pela remessa %1, sem confirmação do banco até agora; se o arquivo dessa "
                              "remessa não chegou ao banco, desfaça a remessa %1 na geração de remessa")
            .arg(remessa);
    }
    static QString registradaPela(int remessa)
    {
        return QStringLiteral("registrada no banco pela remessa %1").arg(remessa);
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
        const QString pasta = saida.filePath(QString::number(++geradas));
        QDir().mkpath(pasta);
        TFormGerarRemessa janela(principal);
        janela.EdDir->setText(pasta + QLatin1Char('/'));
        janela.show();
        if (acoes)
            *acoes = coluna(janela.ListView1, 2);
        janela.BtGerar->click();
        return titulosDoArquivo(pasta);
    }

    // The titles of the one file the remittance window wrote in the folder.
    QList<Titulo> titulosDoArquivo(const QString &pasta)
    {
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

    // Remittance status/remittance number of the charges.
    QStringList remessas(const QList<int> &ids)
    {
        QStringList e;
        for (int id : ids)
            e << valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB FROM RECEBIMENTO "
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
    int fulano = 0, confirmada = 0, enviada = 0, nuncaEnviada = 0, geradas = 0;
};

TEST_F(AcordoRemessa, RegisteredOriginalsAreWrittenOffOnceAndUndoKeepsThemRegistered)
{
    const int primeiro = novoAcordo(2);
    ASSERT_GT(primeiro, 0);
    // replaced: the registered ones wait for their write-off, the other has nothing to undo at the bank
    // (the confirmed one known to be at the bank, the other waiting for the bank's answer)
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"4/6", "4/7", "4/0"}));

    // undone before any remittance: registered, or sent, as before; the bank hears nothing
    desfazer(primeiro);
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/3", "0/2", "0/0"}));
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
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"4/4", "4/9", "4/0"}));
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
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    EXPECT_TRUE(acionar(janela, ids, "Marcarcobranaspararemessa1Click").isEmpty());
    EXPECT_EQ(estados(ids), (QStringList{"0/1", "0/1"}));
    EXPECT_EQ(remessa(), (QList<Titulo>{titulo(ids.at(0), "01"), titulo(ids.at(1), "01")}));

    // the bank confirmed the originals' write-offs (as its return file leaves them):
    // they come back open, no longer held by it, and the clerk is told
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=5 WHERE ID_RECEBIMENTO_RECB IN (%1, %2)")
                   .arg(confirmada)
                   .arg(enviada));
    EXPECT_EQ(desfazer(id), (QStringList{QStringLiteral("Acordo desfeito com sucesso."),
                                         TCobranca::avisoBaixadasPeloBanco({QString::number(confirmada),
                                                                            QString::number(enviada)})}));
    // their entries were sent and not answered: the write-offs wait
    EXPECT_EQ(estados(ids), (QStringList{"2/7", "2/7"}));
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/0", "0/0", "0/0"}));
    // the write-offs are still here: the agreement and its instalments stay
    const QString esperar = QStringLiteral("Impossível excluir o acordo: o banco ainda tem o boleto da(s) parcela(s) "
                                           "%1, %2. Gere a remessa com a baixa, se ainda não foi gerada, e aguarde a "
                                           "confirmação da baixa pelo banco (no arquivo de retorno) para excluir o "
                                           "acordo.")
                                .arg(ids.at(0))
                                .arg(ids.at(1));
    EXPECT_EQ(excluir(id), esperar);
    EXPECT_EQ(estados(ids), (QStringList{"2/7", "2/7"}));
    EXPECT_EQ(lista.ListView1->topLevelItemCount(), 1);

    QStringList acoes;
    EXPECT_EQ(remessa(&acoes), (QList<Titulo>{titulo(ids.at(0), "02"), titulo(ids.at(1), "02")}));
    EXPECT_EQ(acoes, (QStringList{"Baixa de título", "Baixa de título"}));

    // sent and not answered: the bank still holds the slips, and may be paid them
    EXPECT_EQ(excluir(id), esperar);
    EXPECT_EQ(estados(ids), (QStringList{"2/9", "2/9"}));
    // the bank confirms the write-offs
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=5 WHERE ID_RECEBIMENTO_RECB IN (%1, %2)")
                   .arg(ids.at(0))
                   .arg(ids.at(1)));
    EXPECT_EQ(excluir(id), QStringLiteral("Acordo foi excluido com sucesso."));
    EXPECT_EQ(lista.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1, %2)")
                        .arg(ids.at(0))
                        .arg(ids.at(1))),
              QStringLiteral("0"));

    // the originals stay, open again; marking offers the written-off ones for a new
    // entry, with the nosso número their slips carry
    janela.carregarCobrancas();
    EXPECT_TRUE(acionar(janela, {confirmada, enviada, nuncaEnviada}, "Marcarcobranaspararemessa1Click").isEmpty());
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/1", "0/1", "0/1"}));
    EXPECT_EQ(remessa(&acoes), (QList<Titulo>{titulo(confirmada, "01"), titulo(enviada, "01"), titulo(nuncaEnviada, "01")}));
    EXPECT_EQ(titulo(confirmada, "01").nossoNumero, QByteArray("00000101"));
}

// The bank reported an instalment of the undone agreement paid (its slip paid after
// the undo cancelled it, as the return leaves the row; or settled by the bank alone;
// or marked so before the bank's amount was kept): that charge is the payment's only
// record, so the agreement is not deleted, nor any of its instalments.
TEST_F(AcordoRemessa, AnInstalmentTheBankPaidKeepsTheUndoneAgreement)
{
    const struct
    {
        const char *linha, *porque;
    } casos[] = {
        {"FL_REMESSASTATUS_RECB=8, VL_PAGOBANCO_RECB=50, DT_PAGOBANCO_RECB='2024-03-16', TX_REMESSAMSG_RECB="
         "'Pago no banco depois de encerrada no sistema: nenhuma baixa a enviar.'",
         "paid twice, as the return keeps it"},
        {"FL_REMESSASTATUS_RECB=8, TX_REMESSAMSG_RECB="
         "'Pago no banco depois de encerrada no sistema: nenhuma baixa a enviar.'",
         "marked before the amount was kept"},
        {"FL_REMESSASTATUS_RECB=8", "settled by the bank"},
        {"FL_REMESSASTATUS_RECB=0, VL_PAGOBANCO_RECB=50, DT_PAGOBANCO_RECB='2024-03-16'",
         "the bank's amount kept, whatever the standing says since"},
    };
    int acordos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        const int id = novoAcordo(2);
        ++acordos;
        const QList<int> ids = parcelas(id);
        ASSERT_EQ(ids.size(), 2);
        desfazer(id);
        ASSERT_EQ(estados(ids), (QStringList{"2/0", "2/0"}));
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                       .arg(QLatin1String(c.linha))
                       .arg(ids.at(0)));
        const QString itens = QStringLiteral("SELECT COUNT(*) FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1").arg(id);
        const QString itensAntes = valor(itens);
        ASSERT_NE(itensAntes, QStringLiteral("0"));
        EXPECT_EQ(excluir(id), QStringLiteral("Impossível excluir o acordo: o banco informou o pagamento da(s) "
                                              "parcela(s) %1. A cobrança guarda o único registro desse pagamento e "
                                              "não pode ser excluída; devolva ou credite o valor ao cliente.")
                                   .arg(ids.at(0)));
        // all or nothing: both instalments and the agreement stay
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB IN (%1, %2)")
                            .arg(ids.at(0))
                            .arg(ids.at(1))),
                  QStringLiteral("2"));
        EXPECT_EQ(valor(itens), itensAntes);
        EXPECT_EQ(lista.ListView1->topLevelItemCount(), acordos);
    }
}

// Instalments marked for the remittance but never sent: the bank never had them, so
// undoing takes the mark back and the agreement can be deleted at once, with no
// write-off for them.
TEST_F(AcordoRemessa, InstalmentsTheBankNeverHadAreUnmarkedByTheUndo)
{
    const int id = novoAcordo(2);
    const QList<int> ids = parcelas(id);
    ASSERT_EQ(ids.size(), 2);
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    EXPECT_TRUE(acionar(janela, ids, "Marcarcobranaspararemessa1Click").isEmpty());
    EXPECT_EQ(estados(ids), (QStringList{"0/1", "0/1"}));

    // the originals' write-offs are still only queued: undoing takes them back
    EXPECT_EQ(desfazer(id), QStringList{QStringLiteral("Acordo desfeito com sucesso.")});
    EXPECT_EQ(estados(ids), (QStringList{"2/0", "2/0"}));
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/3", "0/2", "0/0"}));
    EXPECT_EQ(excluir(id), QStringLiteral("Acordo foi excluido com sucesso."));
    QStringList acoes;
    EXPECT_TRUE(remessa(&acoes).isEmpty());
    EXPECT_TRUE(acoes.isEmpty());
}

// Cancelled from the main window and written off by the bank, then the cancellation
// undone: open again, no longer held by the bank, the clerk told, and a new entry
// when marked. A write-off still queued is simply taken back.
TEST_F(AcordoRemessa, UndoingACancellationKeepsAtTheBankWhatItNeverLetGo)
{
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    acionar(janela, {enviada}, "Cancelar1Click", Dialogs::Yes);
    EXPECT_EQ(remessa(), QList<Titulo>{titulo(enviada, "02")});
    acionar(janela, {confirmada}, "Cancelar1Click", Dialogs::Yes);
    EXPECT_EQ(estados({enviada, confirmada}), (QStringList{"2/9", "2/6"}));
    // the third one registered, cancelled and written off by the bank, as its return
    // file leaves it
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, FL_REMESSASTATUS_RECB=5, NM_REMESSA_RECB=6 "
                              "WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(nuncaEnviada));

    // the write-off sent is not answered yet: the bank may still hold the slip
    janela.carregarCobrancas();
    EXPECT_EQ(acionar(janela, {enviada, confirmada, nuncaEnviada}, "Desfazercancelamento1Click", Dialogs::Yes).value(1),
              QStringLiteral("Cancelamentos desfeitos com sucesso: 3\r\nFalharam: 0\r\n\r\n")
                  + TCobranca::avisoBaixadasPeloBanco({QString::number(nuncaEnviada)}));
    // the registered one stays registered: the bank confirmed it and never let it go
    EXPECT_EQ(estados({enviada, confirmada, nuncaEnviada}), (QStringList{"0/9", "0/3", "0/0"}));
    EXPECT_EQ(remessas({confirmada, nuncaEnviada}), (QStringList{"3/5", "0/0"}));

    // only the one the bank let go gets a new entry; the clerk hears why the others stayed
    const int baixaPela = remessas({enviada}).value(0).section(QLatin1Char('/'), 1).toInt();
    EXPECT_EQ(acionar(janela, {enviada, confirmada, nuncaEnviada}, "Marcarcobranaspararemessa1Click"),
              deixadas(true, {{confirmada, registradaPela(5)},
                              {enviada, QStringLiteral("baixa enviada ao banco pela remessa %1, sem confirmação do "
                                                       "banco até agora; se o arquivo dessa remessa não chegou ao "
                                                       "banco, desfaça a remessa %1 na geração de remessa")
                                            .arg(baixaPela)}}));
    EXPECT_EQ(estados({enviada, confirmada, nuncaEnviada}), (QStringList{"0/9", "0/3", "0/1"}));
    EXPECT_EQ(remessa(), QList<Titulo>{titulo(nuncaEnviada, "01")});

    // cancelled again, both the bank holds go out as write-offs
    janela.carregarCobrancas();
    acionar(janela, {enviada, confirmada}, "Cancelar1Click", Dialogs::Yes);
    EXPECT_EQ(estados({enviada, confirmada}), (QStringList{"2/7", "2/6"}));
    EXPECT_EQ(remessa(), (QList<Titulo>{titulo(confirmada, "02"), titulo(enviada, "02")}));
}

// The list was loaded before another clerk's remittance and a return file changed the
// charges: marking and unmarking follow the stored charge.
TEST_F(AcordoRemessa, MarksFromAStaleListFollowTheStoredCharge)
{
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    // the list shows: confirmed, sent, never sent
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=6 WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(nuncaEnviada));
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=-1 WHERE ID_RECEBIMENTO_RECB=%1").arg(enviada));
    EXPECT_EQ(acionar(janela, {confirmada, enviada, nuncaEnviada}, "Marcarcobranaspararemessa1Click"),
              deixadas(true, {{confirmada, registradaPela(5)}, {nuncaEnviada, enviadaPela(6)}}));
    // the rejected one waits for its entry; the one the bank registered meanwhile is not sent twice
    EXPECT_EQ(remessas({confirmada, enviada, nuncaEnviada}), (QStringList{"3/5", "1/0", "2/6"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Cobrança marcada%'")),
              QStringLiteral("1"));

    // the list shows the rejected one waiting; a remittance registers it before the clerk unmarks
    const QList<Titulo> titulos = remessa();
    EXPECT_EQ(titulos, QList<Titulo>{titulo(enviada, "01")});
    const int registro = valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                   .arg(enviada))
                             .toInt();
    EXPECT_EQ(acionar(janela, {confirmada, enviada, nuncaEnviada}, "Desmarcarcobranaspararemessa1Click"),
              deixadas(false, {{confirmada, registradaPela(5)}, {enviada, enviadaPela(registro)},
                               {nuncaEnviada, enviadaPela(6)}}));
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/3", "0/2", "0/2"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Cobrança desmarcada%'")),
              QStringLiteral("0"));
}

// Unmarking takes back only what the mark added: an entry still waiting; a charge the
// bank registered keeps its registration and the write-off queued for it.
TEST_F(AcordoRemessa, UnmarkingTakesBackOnlyAnEntryStillWaiting)
{
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    EXPECT_TRUE(acionar(janela, {nuncaEnviada}, "Marcarcobranaspararemessa1Click").isEmpty());
    acionar(janela, {enviada}, "Cancelar1Click", Dialogs::Yes);
    EXPECT_EQ(estados({confirmada, enviada, nuncaEnviada}), (QStringList{"0/3", "2/7", "0/1"}));

    EXPECT_EQ(acionar(janela, {confirmada, enviada, nuncaEnviada}, "Desmarcarcobranaspararemessa1Click"),
              deixadas(false, {{confirmada, registradaPela(5)},
                               {enviada, QStringLiteral("a baixa aguarda a próxima remessa: a entrada foi enviada "
                                                        "pela remessa 5 e o banco ainda não a confirmou")}}));
    EXPECT_EQ(remessas({confirmada, enviada, nuncaEnviada}), (QStringList{"3/5", "7/5", "0/0"}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Cobrança desmarcada%'")),
              QStringList{QStringLiteral("Cobrança desmarcada da remessa: %1, cliente: Fulano").arg(nuncaEnviada)});
    // the cancelled one still reaches the bank as a write-off; the other registered one
    // is not offered again as an entry
    EXPECT_EQ(remessa(), QList<Titulo>{titulo(enviada, "02")});
    EXPECT_EQ(acionar(janela, {confirmada}, "Marcarcobranaspararemessa1Click"),
              deixadas(true, {{confirmada, registradaPela(5)}}));
    EXPECT_EQ(remessas({confirmada}), QStringList{"3/5"});
}

// A plug-in settles through the string-command API, passing its own copy of the
// remittance status: the stored charge decides. The slip the bank holds goes out as a
// write-off; an entry still waiting is taken back and never reaches the bank.
TEST_F(AcordoRemessa, APlugInsSettlementFollowsTheStoredCharge)
{
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=1 WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(nuncaEnviada));
    TUsuario doPlugin;
    doPlugin.setUsuario(QStringLiteral("TESTE"));
    doPlugin.setRight(11, true);
    SessaoDominio::instalar();
    TGlobalInfo sessao;
    sessao.inicializar(nullptr, &empresa, &doPlugin);
    globalInfo = &sessao;
    TReDararoraraApi api;
    api.ExecuteAction(QStringLiteral("c:=TCobranca.create()"), QString());
    // the plug-in's copies: the sent one as never sent, the waiting one as waiting
    for (const auto &[id, copia] : {std::pair{enviada, 0}, std::pair{nuncaEnviada, 1}}) {
        const QString resposta =
            api.ExecuteAction(QStringLiteral("c.liquidarCobranca(100,%1,%2,0,0,,,,15/03/2024,1,0,,,,,,,15/03/2024)")
                                  .arg(id)
                                  .arg(copia),
                              QString());
        EXPECT_EQ(resposta, QStringLiteral("id_retorno=-1\r\nalerta=\r\n"));
    }
    globalInfo = nullptr;
    EXPECT_EQ(estados({enviada, nuncaEnviada}), (QStringList{"1/7", "1/0"}));

    QStringList acoes;
    EXPECT_EQ(remessa(&acoes), QList<Titulo>{titulo(enviada, "02")});
    EXPECT_EQ(acoes, QStringList{"Baixa de título"});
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

// A remittance whose file never reached the bank is taken back from the remittance
// window by its number, after a question that says what it does: its entries wait
// again and its write-offs are queued again; a charge another clerk cancelled while
// the question was open needs no write-off, for the bank never had it. The next
// remittance carries them, read back at Itaú's positions. Marking and unmarking name
// the charges they leave alone, and why.
TEST_F(AcordoRemessa, ARemittanceTheBankNeverReceivedIsTakenBack)
{
    const int itau = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
    const int outra = cobranca(fulano, itau, 0, QStringLiteral("2024-03-05"), QStringLiteral("100.00"),
                               {QStringLiteral("ST_NOSSONUMERO_RECB='109/00000104-0'"), QStringLiteral("ST_BANCO_CB='341'"),
                                QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"), QStringLiteral("ST_CONTA_CB='12345-6'"),
                                QStringLiteral("DT_GERACAO_RECB='2024-01-02'")});
    std::unique_ptr<TFormPrincipal> aberta;
    ASSERT_NO_FATAL_FAILURE(abrirPrincipal(aberta));
    TFormPrincipal &janela = *aberta;
    acionar(janela, {confirmada}, "Cancelar1Click", Dialogs::Yes);
    janela.carregarCobrancas();
    EXPECT_EQ(acionar(janela, {nuncaEnviada, outra, enviada}, "Marcarcobranaspararemessa1Click"),
              deixadas(true, {{enviada, enviadaPela(5)}}));
    EXPECT_EQ(remessas({confirmada, enviada, nuncaEnviada, outra}), (QStringList{"6/5", "2/5", "1/0", "1/0"}));

    const QString pasta = saida.filePath(QStringLiteral("perdida"));
    QDir().mkpath(pasta);
    TFormGerarRemessa remessaJanela(principal);
    remessaJanela.EdDir->setText(pasta + QLatin1Char('/'));
    remessaJanela.show();
    remessaJanela.BtGerar->click();
    EXPECT_EQ(titulosDoArquivo(pasta),
              (QList<Titulo>{titulo(confirmada, "02"), titulo(nuncaEnviada, "01"), titulo(outra, "01")}));
    const QString numero = valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                     .arg(nuncaEnviada));
    // a write-off sent is stored as 4, an entry sent as 2
    EXPECT_EQ(remessas({confirmada, nuncaEnviada, outra}), (QStringList{"4/" + numero, "2/" + numero, "2/" + numero}));

    // Unmarking cannot take them back, and says where that is done.
    janela.carregarCobrancas();
    const QString desfazerAqui =
        QStringLiteral(", sem confirmação do banco até agora; se o arquivo dessa remessa não chegou ao banco, desfaça a "
                       "remessa %1 na geração de remessa")
            .arg(numero);
    EXPECT_EQ(acionar(janela, {confirmada, nuncaEnviada}, "Desmarcarcobranaspararemessa1Click"),
              QStringList{QStringLiteral("Cobranças não desmarcadas da remessa:\r\n#%1 Fulano: baixa enviada ao banco "
                                         "pela remessa %2%3\r\n#%4 Fulano: enviada ao banco pela remessa %2%3")
                              .arg(confirmada)
                              .arg(numero, desfazerAqui)
                              .arg(nuncaEnviada)});

    // The clerk takes it back; another clerk cancels one of its charges while the
    // question is open.
    ConexaoDados outroBalconista;
    ASSERT_TRUE(outroBalconista.abrir(ConexaoDados::compartilhada().banco()));
    dialogos().reset();
    dialogos().answer(numero);
    dialogos().answer(Dialogs::Yes);
    dialogos().whileNextAsked([&] {
        dialogos().whileNextAsked([&] {
            TcustomDados outro(&outroBalconista);
            outro.ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=%1").arg(outra));
            outro.ExecSql(TCobranca::sqlBaixaAposCancelamento(outra));
        });
    });
    remessaJanela.BtDesfazer->click();
    gravarJanela(remessaJanela, QStringLiteral("desfazer-remessa"));
    const QStringList ditos = dialogos().texts();
    ASSERT_EQ(ditos.size(), 3) << ditos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ditos.at(0), QStringLiteral("Número da remessa cujo arquivo não chegou ao banco:"));
    EXPECT_EQ(ditos.at(1), QStringLiteral("Desfazer a remessa %1?\r\nFaça isto somente se o arquivo da remessa %1 não "
                                          "chegou ao banco. As cobranças que ela levou voltam ao que eram antes dela:\r\n"
                                          "- entradas de título voltam a aguardar a próxima remessa: #%2, #%3\r\n"
                                          "- baixas de título voltam a aguardar a próxima remessa: #%4\r\n"
                                          "O sistema só sabe o que o banco respondeu nos arquivos de retorno já "
                                          "processados: leia antes os retornos que ainda não leu. Se o banco confirmou "
                                          "alguma cobrança desta remessa, ele a recebeu, e ela não deve ser desfeita.\r\n"
                                          "Depois disso, o arquivo da remessa %1 não deve mais ser enviado ao banco.")
                               .arg(numero)
                               .arg(nuncaEnviada)
                               .arg(outra)
                               .arg(confirmada));
    EXPECT_EQ(ditos.at(2), QStringLiteral("Remessa %1 desfeita.\r\n"
                                          "- entradas de título que voltaram a aguardar a próxima remessa: #%2\r\n"
                                          "- baixas de título que voltaram a aguardar a próxima remessa: #%3\r\n"
                                          "- cobranças encerradas que o banco nunca registrou e saíram da remessa: #%4\r\n"
                                          "O arquivo da remessa %1 não deve mais ser enviado ao banco.")
                               .arg(numero)
                               .arg(nuncaEnviada)
                               .arg(confirmada)
                               .arg(outra));
    EXPECT_EQ(remessas({confirmada, enviada, nuncaEnviada, outra}), (QStringList{"6/" + numero, "2/5", "1/0", "0/0"}));
    EXPECT_EQ(coluna(remessaJanela.ListView1, 1), (QStringList{QString::number(confirmada), QString::number(nuncaEnviada)}));
    EXPECT_EQ(remessaJanela.edSequencial->text(), QString::number(numero.toInt() + 1));

    // Taken back once only; its number is not handed out again.
    dialogos().reset();
    dialogos().answer(numero);
    remessaJanela.BtDesfazer->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("A remessa %1 não existe ou já foi desfeita.").arg(numero));

    // The next remittance carries them again.
    const QString proxima = saida.filePath(QStringLiteral("seguinte"));
    QDir().mkpath(proxima);
    remessaJanela.EdDir->setText(proxima + QLatin1Char('/'));
    remessaJanela.BtGerar->click();
    EXPECT_EQ(titulosDoArquivo(proxima), (QList<Titulo>{titulo(confirmada, "02"), titulo(nuncaEnviada, "01")}));
    const QString seguinte = QString::number(numero.toInt() + 1);
    EXPECT_EQ(remessas({confirmada, nuncaEnviada, outra}), (QStringList{"4/" + seguinte, "2/" + seguinte, "0/0"}));

    // Once the bank answered for a remittance, it received it: not taken back.
    TcustomDados(&outroBalconista)
        .ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=3 WHERE ID_RECEBIMENTO_RECB=%1")
                     .arg(nuncaEnviada));
    dialogos().reset();
    dialogos().answer(seguinte);
    remessaJanela.BtDesfazer->click();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("O banco já respondeu pela remessa %1 (cobranças #%2): ele a recebeu, "
                                                    "e ela não pode ser desfeita.")
                                         .arg(seguinte)
                                         .arg(nuncaEnviada));
    EXPECT_EQ(remessas({confirmada, nuncaEnviada}), (QStringList{"4/" + seguinte, "3/" + seguinte}));
}

} // namespace
