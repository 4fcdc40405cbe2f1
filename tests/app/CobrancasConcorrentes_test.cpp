// One table of what happens to a charge when a clerk starts an operation on it from
// the charges list or an editor, and another clerk, on a connection of their own,
// changes that charge after this clerk's list or editor loaded it: the operation is
// refused with a message and the other clerk's change stands, or it is applied on
// the charge as stored. The other clerk settles it (with interest), cancels it,
// re-issues it for another amount, sends it to the bank, or replaces it by an
// agreement.
//
// A change that cannot reach a charge in the state an operation starts from has no
// row: undoing a cancellation or reversing a settlement meets a charge that is
// cancelled or settled, which the other clerk cannot cancel, send or renegotiate,
// nor settle again, without first bringing it back open; the price readjustment
// works on recurring lines, which only the other clerk's new price reaches.

#include "support/PrincipalAberto.h"
#include "support/AcordoComMudanca.h"

#include "AcoesAcordo.h"
#include "GravarJanela.h"
#include "KxBDados.h"
#include "LiquidarBoletos.h"
#include "NovoAcordo.h"
#include "NovoBoleto.h"
#include "ReajusteMens.h"
#include "CampoData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QTreeWidget>

namespace {

enum class Operacao {
    Editar,       // "Editar cobrança" from the list, after the change
    SalvarEdicao, // "Salvar" in an editor opened before the change
    Excluir,
    Cancelar,
    DesfazerCancelamento,
    Liquidar, // by hand, through the settlement dialog
    Estornar,
    Marcar, // for the next remittance
    Desmarcar,
    Reajustar, // the recurring line's price
    Acordo,    // the new-agreement wizard, finished after the change
};

enum class Mudanca { Liquidar, Cancelar, AlterarValor, EnviarAoBanco, SubstituirPorAcordo };

struct Caso
{
    Operacao operacao;
    Mudanca mudanca;
    // What the clerk is told ("%1" the charge); empty: no message is looked for.
    const char *mensagem;
    // The charge afterwards: status/remittance status/issued/total/complement, or
    // "excluída"; for the readjustment the recurring line's price as read.
    const char *estado;
};

const char *nome(Operacao o)
{
    switch (o) {
    case Operacao::Editar: return "Editar";
    case Operacao::SalvarEdicao: return "SalvarEdicao";
    case Operacao::Excluir: return "Excluir";
    case Operacao::Cancelar: return "Cancelar";
    case Operacao::DesfazerCancelamento: return "DesfazerCancelamento";
    case Operacao::Liquidar: return "Liquidar";
    case Operacao::Estornar: return "Estornar";
    case Operacao::Marcar: return "Marcar";
    case Operacao::Desmarcar: return "Desmarcar";
    case Operacao::Reajustar: return "Reajustar";
    case Operacao::Acordo: return "Acordo";
    }
    return "";
}

const char *nome(Mudanca m)
{
    switch (m) {
    case Mudanca::Liquidar: return "Liquidada";
    case Mudanca::Cancelar: return "Cancelada";
    case Mudanca::AlterarValor: return "ValorAlterado";
    case Mudanca::EnviarAoBanco: return "EnviadaAoBanco";
    case Mudanca::SubstituirPorAcordo: return "SubstituidaPorAcordo";
    }
    return "";
}

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << nome(c.operacao) << " x " << nome(c.mudanca);
}

using O = Operacao;
using M = Mudanca;

const char *const Aberta = "0/0/100.00/100.00/";
const char *const Liquidada = "1/0/100.00/103.00/";
const char *const Cancelada = "2/0/100.00/100.00/";
const char *const Alterada = "0/0/120.00/120.00/";
const char *const Enviada = "0/2/100.00/100.00/";
const char *const Substituida = "4/0/100.00/100.00/";
const char *const Excluida = "excluída";
const char *const EdicaoRecusada = "A cobrança #%1 foi %2 por outro usuário depois de aberta para edição. As "
                                   "alterações não foram salvas.";
const char *const ValorAlterado = "O valor da cobrança #%1 foi alterado por outro usuário depois que a lista foi "
                                  "carregada. Atualize a lista e liquide a cobrança novamente.";
const char *const AcordoFechado = "A cobrança %1 não está mais em aberto.";

const Caso Casos[] = {
    // the editor opens on the stored charge: one no longer open is not opened
    {O::Editar, M::Liquidar, "Cobrança liquidada. Estorne para fazer a edição.", Liquidada},
    {O::Editar, M::Cancelar, "Cobrança cancelada. Altere para fazer a edição.", Cancelada},
    {O::Editar, M::AlterarValor, "", "0/0/120.00/120.00/editada"},
    {O::Editar, M::EnviarAoBanco, "", "0/2/100.00/100.00/editada"},
    {O::Editar, M::SubstituirPorAcordo, "Cobrança substituída por um acordo. Desfaça o acordo para fazer a edição.",
     Substituida},
    // an editor already open writes only over the row it loaded
    {O::SalvarEdicao, M::Liquidar, "", Liquidada},
    {O::SalvarEdicao, M::Cancelar, "", Cancelada},
    {O::SalvarEdicao, M::AlterarValor, "", Alterada},
    {O::SalvarEdicao, M::EnviarAoBanco, "", "0/2/100.00/100.00/editada"},
    {O::SalvarEdicao, M::SubstituirPorAcordo, "", Substituida},

    {O::Excluir, M::Liquidar,
     "Excluídas com sucesso: 0\r\n1 não foram excluídas pelos motivos:\r\n"
     " - 1 cobranças não podem ser excluídas pois estão liquidadas.",
     Liquidada},
    {O::Excluir, M::Cancelar,
     "Excluídas com sucesso: 0\r\n1 não foram excluídas pelos motivos:\r\n"
     " - 1 cobranças não podem ser excluídas pois estão canceladas.",
     Cancelada},
    {O::Excluir, M::AlterarValor, "Excluídas com sucesso: 1\r\n", Excluida},
    {O::Excluir, M::EnviarAoBanco,
     "Excluídas com sucesso: 0\r\n1 não foram excluídas pelos motivos:\r\n"
     " - 1 cobranças não podem ser excluídas pois foram marcadas para remessa.",
     Enviada},
    {O::Excluir, M::SubstituirPorAcordo,
     "Excluídas com sucesso: 0\r\n1 não foram excluídas pelos motivos:\r\n"
     " - 1 cobranças não podem ser excluídas pois fazem parte de um acordo.",
     Substituida},

    {O::Cancelar, M::Liquidar, "Cobrança #%1: Cobrança já liquidada.", Liquidada},
    {O::Cancelar, M::Cancelar, "Cobrança #%1: Cobrança já cancelada.", Cancelada},
    {O::Cancelar, M::AlterarValor, "Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0",
     "2/0/120.00/120.00/"},
    // the slip the bank may hold (entry sent, unanswered) gets its write-off queued
    {O::Cancelar, M::EnviarAoBanco, "Canceladas com sucesso: 1\r\nFalharam: 0\r\nFalharam pois estão liquidadas: 0",
     "2/7/100.00/100.00/"},
    {O::Cancelar, M::SubstituirPorAcordo,
     "Canceladas com sucesso: 0\r\nFalharam: 1\r\nFalharam pois estão liquidadas: 0", Substituida},

    {O::DesfazerCancelamento, M::Liquidar, "Cobrança #%1: Cobrança já liquidada.", Liquidada},
    {O::DesfazerCancelamento, M::AlterarValor, "Cancelamentos desfeitos com sucesso: 1\r\nFalharam: 0", Alterada},

    {O::Liquidar, M::Liquidar, "Cobrança já liquidada.", Liquidada},
    {O::Liquidar, M::Cancelar, "A cobrança não está em aberto.", Cancelada},
    {O::Liquidar, M::AlterarValor, ValorAlterado, Alterada},
    // settled on the stored charge: the slip the bank holds waits for its write-off
    {O::Liquidar, M::EnviarAoBanco,
     "1 itens liquidados com sucesso.\r\n0 itens falharam.\r\n0 item(s) falhou(ram) pois o mês está fechado.",
     "1/7/100.00/100.00/"},
    // money received for a replaced original is taken, and the clerk hears of the agreement
    {O::Liquidar, M::SubstituirPorAcordo,
     "A cobrança #%1 foi substituída pelo acordo #1 e foi liquidada: as parcelas do acordo continuam em aberto e "
     "precisam ser revistas.",
     "1/0/100.00/100.00/"},

    // (the list shows it settled for 103,00)
    {O::Estornar, M::Cancelar, "Cobrança #%1: Cobrança já cancelada.", Cancelada},
    // re-issued and settled again for 120,00: not the settlement the list showed
    {O::Estornar, M::AlterarValor,
     "Cobrança #%1: A cobrança foi liquidada de novo depois que a lista foi carregada: esta liquidação não foi "
     "estornada. Atualize a lista.",
     "1/0/120.00/120.00/"},
    // reversed by the other clerk and replaced since: to the list it was already reversed
    {O::Estornar, M::SubstituirPorAcordo, "Cobrança #%1: Cobrança já estornada.", Substituida},

    // marks pass over a charge no longer open, and never send one the bank holds twice
    {O::Marcar, M::Liquidar, "", Liquidada},
    {O::Marcar, M::Cancelar, "", Cancelada},
    {O::Marcar, M::AlterarValor, "", "0/1/120.00/120.00/"},
    {O::Marcar, M::EnviarAoBanco, "", Enviada},
    {O::Marcar, M::SubstituirPorAcordo, "", Substituida},

    // (the list shows it marked, its entry waiting) an entry that only waited is taken
    // back whatever became of the charge; one the bank registered stays registered
    {O::Desmarcar, M::Liquidar, "", Liquidada},
    {O::Desmarcar, M::Cancelar, "", Cancelada},
    {O::Desmarcar, M::AlterarValor, "", Alterada},
    {O::Desmarcar, M::EnviarAoBanco, "", Enviada},
    {O::Desmarcar, M::SubstituirPorAcordo, "", Substituida},

    {O::Reajustar, M::AlterarValor,
     "Mensalidades reajustadas com sucesso.\r\n1 mensalidades não foram reajustadas pois foram alteradas por outro "
     "usuário depois que a lista foi carregada.",
     "130"},

    {O::Acordo, M::Liquidar, AcordoFechado, Liquidada},
    {O::Acordo, M::Cancelar, AcordoFechado, Cancelada},
    {O::Acordo, M::AlterarValor,
     "O valor da cobrança %1 foi alterado por outro usuário depois que a lista foi carregada. Carregue as cobranças "
     "de novo para fazer o acordo.",
     Alterada},
    // replaced on the stored charge: the slip the bank holds gets its write-off queued
    {O::Acordo, M::EnviarAoBanco, "", "4/7/100.00/100.00/"},
    {O::Acordo, M::SubstituirPorAcordo, AcordoFechado, Substituida},
};

class CobrancasConcorrentes : public PrincipalAberto, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                            "FL_DESATIVADO_PRD) VALUES (1, 'Aula', 100, 0)"));
        idSacado = sacado(QStringLiteral("Ana"));
        exec(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = 20"));
        ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    }
    void TearDown() override
    {
        outra.fechar();
        PrincipalAberto::TearDown();
    }

    // The charge as the list shows it when the operation starts: open, due after
    // today, one line of 100,00.
    void prepararCobranca(Operacao o)
    {
        QStringList extras;
        int status = 0;
        if (o == O::Desmarcar)
            extras << QStringLiteral("FL_REMESSASTATUS_RECB=1");
        if (o == O::DesfazerCancelamento)
            status = 2;
        if (o == O::Estornar) {
            status = 1;
            extras << QStringLiteral("VL_TOTAL_RECB=103") << QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")
                   << QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-12'");
        }
        id = cobranca(idSacado, status, QStringLiteral("2024-03-20"), QStringLiteral("100"), extras);
        exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                            "ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP, ST_MESANO_COMP) "
                            "VALUES (%1, %2, 1, 100, %3, 0, '2024-03-01')")
                 .arg(id)
                 .arg(idSacado)
                 .arg(idConta));
        if (o == O::Estornar)
            linhaDeJuros(nullptr);
    }

    void linhaDeJuros(TKxBDados *dados)
    {
        const QString sql = QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, "
                                           "ID_PRODUTO_PRD, ST_VALOR_COMP, ID_CONTA_CB, FL_ESPECIAL_COMP) "
                                           "VALUES (%1, %2, 999999997, 3, %3, 1)")
                                .arg(id)
                                .arg(idSacado)
                                .arg(idConta);
        if (dados)
            dados->exe(sql);
        else
            exec(sql);
    }

    // The other clerk's change, committed on their connection.
    void mudar(Mudanca m)
    {
        TKxBDados outroCaixa(&outra);
        const QString onde = QStringLiteral(" WHERE ID_RECEBIMENTO_RECB=%1").arg(id);
        // a settled charge is reversed first: its interest line goes
        const auto semJuros = [&] {
            outroCaixa.exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE FL_ESPECIAL_COMP=1 AND "
                                          "ID_BOLETO_COMP=%1")
                               .arg(id));
        };
        switch (m) {
        case M::Liquidar:
            outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=103, "
                                          "DT_RECEBIMENTO_RECB='2024-03-14', DT_LIQUIDACAO_RECB='2024-03-14'")
                           + onde);
            linhaDeJuros(&outroCaixa);
            break;
        case M::Cancelar:
            semJuros();
            outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2, VL_TOTAL_RECB=VL_EMITIDO_RECB, "
                                          "DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL")
                           + onde);
            break;
        case M::AlterarValor:
            // a settled one was reversed, re-issued and settled again in full
            semJuros();
            outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET VL_EMITIDO_RECB=120, VL_TOTAL_RECB=120") + onde);
            outroCaixa.exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_VALOR_COMP=120 WHERE ID_BOLETO_COMP=%1")
                               .arg(id));
            outroCaixa.exe(QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=130"));
            break;
        case M::EnviarAoBanco:
            outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2, NM_REMESSA_RECB=7") + onde);
            break;
        case M::SubstituirPorAcordo:
            semJuros();
            outroCaixa.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=4, VL_TOTAL_RECB=VL_EMITIDO_RECB, "
                                          "DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL")
                           + onde);
            outroCaixa.exe(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC, "
                                          "DT_ACORDO_ACO, NM_PARCELA_ACO) VALUES (1, 1, %1, '2024-03-14', 1)")
                               .arg(idSacado));
            outroCaixa.exe(
                QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                               "VALUES (1, %1, %2)")
                    .arg(id)
                    .arg(int(TAcordoClass::ItemOriginal)));
            break;
        }
    }

    QString estado(Operacao o)
    {
        if (o == O::Reajustar)
            return valor(QStringLiteral("SELECT ST_VALOR_MENS FROM MENSALIDADE"));
        const QString e = valor(QStringLiteral(
            "SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || CAST(VL_EMITIDO_RECB AS NUMERIC(18,2)) "
            "|| '/' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || '/' || COALESCE(ST_COMPLEMENTO_RECB, '') "
            "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                                    .arg(id));
        return e.isEmpty() ? QString::fromUtf8(Excluida) : e;
    }

    // The list, loaded before the change, with the charge ticked and selected.
    void carregarLista()
    {
        carregarTodas();
        marcar({id});
        for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
            if (janela->dadosCobrancas().at(linha).idRecebimento == id)
                janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(linha, 0));
    }

    // The editor from the list's menu, its complement changed and saved; the change
    // comes first, or once the editor loaded the charge. Whether it showed.
    bool editar(Mudanca m, bool comEditorAberto)
    {
        carregarLista();
        if (!comEditorAberto)
            mudar(m);
        AoAbrir aberto("TFormNovoBoleto", std::function<void(TFormNovoBoleto *)>([&](TFormNovoBoleto *editor) {
                           if (comEditorAberto)
                               mudar(m);
                           editor->EdComplemento->setText(QStringLiteral("editada"));
                           // the rates it has, sent back: a slip at the bank keeps them
                           editor->CheckBox1->setChecked(true);
                           if (editor->CbConta->currentIndex() < 0)
                               editor->CbConta->setCurrentIndex(0);
                           editor->BTSalvar->click();
                           if (editor->isVisible()) {
                               gravarJanela(*editor, QStringLiteral("EdicaoRecusada-%1").arg(QLatin1String(nome(m))));
                               editor->reject();
                           }
                       }));
        acionar(QStringLiteral("Editarcobranasmarcadas1Click"));
        return aberto.visto;
    }

    void acionarComSim(const char *acao, Mudanca m)
    {
        carregarLista();
        mudar(m);
        ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QLatin1String(acao));
    }

    void liquidar(Mudanca m)
    {
        carregarLista();
        mudar(m);
        EXPECT_TRUE(liquidarComoProposto());
    }

    void reajustar(Mudanca m)
    {
        exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ID_EMPRESA_MENS, "
                            "ST_DESCRICAO_MENS, ST_VALOR_MENS, ST_QNTD_MENS, ID_PRODUTO_PRD, ID_CONTA_CB, "
                            "DT_INICIO_MENS, DT_ATUALIZACAO_MENS, FL_PERIODICIDADE_MENS) VALUES (-1, %1, 1, 'Aula', "
                            "100, '1', 1, %2, '2024-01-01', '2024-01-01', 0)")
                 .arg(idSacado)
                 .arg(idConta));
        TFormReajusteMens r(nullptr, usuarioGlobal);
        r.EdDtInicio->setData(QDate(2024, 1, 1));
        r.EdDtFim->setData(QDate(2024, 12, 31));
        r.EdTaxa->setText(QStringLiteral("5"));
        r.EdDataReajuste->setData(QDate(2024, 3, 20));
        r.BTCarregar->click();
        ASSERT_EQ(r.ListViewMens->topLevelItemCount(), 1);
        mudar(m);
        r.BTProcessar->click();
    }

    void acordo(Mudanca m)
    {
        acordoComMudanca(idSacado, [&] { mudar(m); });
    }

    ConexaoDados outra;
    int idSacado = 0;
    int id = 0;
};

TEST_P(CobrancasConcorrentes, TheStoredChargeDecides)
{
    const Caso &caso = GetParam();
    prepararCobranca(caso.operacao);
    ScriptedDialogs::current().reset();
    switch (caso.operacao) {
    case O::Editar:
        EXPECT_EQ(editar(caso.mudanca, false), QLatin1String(caso.estado).endsWith(QLatin1String("editada")));
        break;
    case O::SalvarEdicao:
        ASSERT_TRUE(editar(caso.mudanca, true));
        break;
    case O::Excluir:
        acionarComSim("Excluir1Click", caso.mudanca);
        break;
    case O::Cancelar:
        acionarComSim("Cancelar1Click", caso.mudanca);
        break;
    case O::DesfazerCancelamento:
        acionarComSim("Desfazercancelamento1Click", caso.mudanca);
        break;
    case O::Estornar:
        acionarComSim("Desfazer1Click", caso.mudanca);
        break;
    case O::Liquidar:
        liquidar(caso.mudanca);
        break;
    case O::Marcar:
        acionarComSim("Marcarcobranaspararemessa1Click", caso.mudanca);
        break;
    case O::Desmarcar:
        acionarComSim("Desmarcarcobranaspararemessa1Click", caso.mudanca);
        break;
    case O::Reajustar:
        reajustar(caso.mudanca);
        break;
    case O::Acordo:
        acordo(caso.mudanca);
        break;
    }
    const QStringList ditos = ScriptedDialogs::current().texts();
    if (caso.operacao == O::SalvarEdicao) {
        const QString estadoTexto = QLatin1String(caso.estado);
        if (!estadoTexto.endsWith(QLatin1String("editada"))) {
            const char *oQue = caso.mudanca == M::Liquidar         ? "liquidada"
                               : caso.mudanca == M::Cancelar       ? "cancelada"
                               : caso.mudanca == M::AlterarValor   ? "alterada"
                                                                   : "substituída por um acordo";
            EXPECT_TRUE(ditos.contains(QString::fromUtf8(EdicaoRecusada).arg(id).arg(QString::fromUtf8(oQue))))
                << ditos.join(QLatin1Char('|')).toStdString();
        }
    }
    if (*caso.mensagem) {
        QString mensagem = QString::fromUtf8(caso.mensagem);
        if (mensagem.contains(QLatin1String("%1")))
            mensagem = mensagem.arg(id);
        EXPECT_TRUE(ditos.contains(mensagem)) << ditos.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(estado(caso.operacao), QString::fromUtf8(caso.estado)) << ditos.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabela, CobrancasConcorrentes, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso> &info) {
                             return std::string(nome(info.param.operacao)) + "_" + nome(info.param.mudanca);
                         });

} // namespace
