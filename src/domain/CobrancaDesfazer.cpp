// Undoing one step of a charge's history while another step still bills its debt:
// a reversed settlement of an original an agreement replaced, the charge issued for
// the difference of a settlement, the cancellation of an undone agreement's
// instalment. Each check runs in the caller's transaction, on the stored rows.

#include "CobrancaClass.h"
#include "BaixaNoBanco.h"
#include "LinhasAguardando.h"
#include "SituacaoBanco.h"

#include "ComandoPreparado.h"
#include "KxUteis.h"
#include "SqlTexto.h"

namespace {

// The line a charge issued for the difference of a settlement was issued with: the
// settled charge's "Consumo de pagamento a menor" (an ordinary line, not one of the
// settlement's special lines) on another charge.
const QString LinhaDaDiferenca = QStringLiteral(
    "COMPO_RECEBIMENTO.ID_PRODUTO_PRD = 999999990 AND COALESCE(COMPO_RECEBIMENTO.FL_ESPECIAL_COMP, 0) = 0 "
    "AND COMPO_RECEBIMENTO.ID_BOLETO_COMP IS NOT NULL "
    "AND COMPO_RECEBIMENTO.ID_BOLETO_COMP <> COMPO_RECEBIMENTO.ID_PGMTINDEVIDO_COMP");

// The agreements that stand and hold the charge as an original.
QString acordosEmVigorDoOriginal(const QString &idCobranca)
{
    return QStringLiteral("SELECT ACORDO_ITEM.ID_ACORDO_ACO FROM ACORDO_ITEM JOIN ACORDO ON ACORDO.ID_ACORDO_ACO = "
                          "ACORDO_ITEM.ID_ACORDO_ACO WHERE ACORDO_ITEM.ID_RECEBIMENTO_RECB = %1 AND "
                          "ACORDO_ITEM.FL_TIPO_ACOI = 10 AND ACORDO.DT_DESFEITO_ACO IS NULL")
        .arg(idCobranca);
}

} // namespace

QString TCobranca::condicaoLinhaDaDiferenca()
{
    return LinhaDaDiferenca;
}

QString TCobranca::sqlStatusAposEstorno(int idCobranca)
{
    return QStringLiteral("CASE WHEN EXISTS (") + acordosEmVigorDoOriginal(QString::number(idCobranca))
           + QStringLiteral(") THEN 4 ELSE 0 END");
}

QString TCobranca::condicaoLiquidacaoVista(const LiquidacaoVista &vista)
{
    const auto dia = [](const QDate &d) {
        return d.isValid() ? QStringLiteral(" = ") + SqlTexto::literal(KxUteis::SqlDate(d)) : QStringLiteral(" IS NULL");
    };
    QStringList partes{QStringLiteral("FL_STATUS_RECB = 1"),
                       QStringLiteral("CAST(DT_LIQUIDACAO_RECB AS DATE)") + dia(vista.liquidacao),
                       QStringLiteral("DT_RECEBIMENTO_RECB") + dia(vista.credito),
                       QStringLiteral("VL_TOTAL_RECB = ") + KxUteis::CurrencyToDecimalText(vista.total),
                       QStringLiteral("COALESCE(ID_FORMAPAGAMENTO_RECB, 0) = ") + QString::number(vista.formaPagamento)};
    if (vista.conta)
        partes << QStringLiteral("ID_CONTA_CB = ") + QString::number(*vista.conta);
    return QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

TCobranca::LiquidacaoVista TCobranca::liquidacaoDaLista(const _TDado &dado)
{
    LiquidacaoVista vista;
    vista.liquidacao = dado.dataLiquidacao.date();
    vista.credito = dado.dataCredito.date();
    vista.total = KxUteis::ToCurrency(dado.valorPago);
    vista.formaPagamento = dado.formaPagamento.trimmed().toInt();
    if (!dado.idConta.trimmed().isEmpty())
        vista.conta = dado.idConta.trimmed().toInt();
    return vista;
}

bool TCobranca::travarAcordosDoOriginal(TKxBDados &dados, int idCobranca)
{
    // Written, not only read: an undo of one of them committed since this
    // transaction began makes this statement fail, and one that comes later fails
    // on this row, instead of either leaving the charge replaced by an undone
    // agreement.
    return dados.exe(QStringLiteral("UPDATE ACORDO SET DT_DESFEITO_ACO = DT_DESFEITO_ACO WHERE DT_DESFEITO_ACO IS NULL AND "
                             "ID_ACORDO_ACO IN (SELECT ID_ACORDO_ACO FROM ACORDO_ITEM WHERE ID_RECEBIMENTO_RECB = %1 "
                             "AND FL_TIPO_ACOI = 10)")
                  .arg(idCobranca))
           > 0;
}

QString TCobranca::recolherCobrancaDaDiferenca(TKxBDados &dados, int idCobranca, QStringList *aPedir,
                                              QStringList *valoresAlterados)
{
    const ResultadoSql diferencas =
        ComandoPreparado(QStringLiteral("SELECT DISTINCT RECEBIMENTO.ID_RECEBIMENTO_RECB, RECEBIMENTO.FL_STATUS_RECB "
                                        "FROM COMPO_RECEBIMENTO JOIN RECEBIMENTO ON RECEBIMENTO.ID_RECEBIMENTO_RECB = "
                                        "COMPO_RECEBIMENTO.ID_BOLETO_COMP WHERE COMPO_RECEBIMENTO.ID_PGMTINDEVIDO_COMP = ? "
                                        "AND ")
                             + LinhaDaDiferenca + QStringLiteral(" ORDER BY 1"),
                         dados.conexao())
            .consultar({ValorSql::inteiro(idCobranca)});
    for (int i = 0; i < diferencas.linhas(); ++i) {
        const int id = int(diferencas.inteiro(i, QStringLiteral("ID_RECEBIMENTO_RECB")));
        const QString cobranca = QStringLiteral("A cobrança #%1, emitida com a diferença desta liquidação, ").arg(id);
        const int status = int(diferencas.inteiro(i, QStringLiteral("FL_STATUS_RECB")));
        if (const QString recusa = LinhasAguardando::recusaPelaSituacao(cobranca, status); !recusa.isEmpty())
            return recusa;
        switch (status) {
        case 0:
        case 3:
            // cancelled as the list cancels: the bank that registered it hears of a write-off
            if (dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=%1 AND "
                                         "FL_STATUS_RECB IN (0, 3)")
                              .arg(id))
                != 1)
                return cobranca + QStringLiteral("foi alterada por outro usuário. Tente novamente.");
            dados.exe(sqlBaixaAposCancelamento(id));
            // as any cancellation: a difference it took waits again
            dados.exe(LinhasAguardando::sqlDevolver(id));
            if (aPedir)
                *aPedir << BaixaNoBanco::aPedir(dados.conexao(), QList<qint64>{id});
            break;
        default:
            // cancelled already, or out of the lists: it bills nothing
            break;
        }
    }
    // the difference the settlement left for the customer's next charge leaves it
    return LinhasAguardando::recolher(dados.conexao(), idCobranca, valoresAlterados);
}

bool TCobranca::pagaNoBancoDepoisDeEncerrada(TKxBDados &dados, int idCobranca)
{
    return !ComandoPreparado(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ? "
                                            "AND ")
                                 + SituacaoBanco::condicaoPagoDepoisDeEncerrada(),
                             dados.conexao())
                .consultar({ValorSql::inteiro(idCobranca)})
                .vazio();
}

void TCobranca::guardarPagamentoDoBanco(TKxBDados &dados, int idCobranca, SituacaoBanco::PagamentoGuardado tipo,
                                        const std::optional<LiquidacaoVista> &vista)
{
    // only the bank's own settlement: a payment after the charge was closed keeps its own
    const QString condicao = QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ? AND ")
                             + SituacaoBanco::condicao({SituacaoBanco::Estado::LiquidadaPeloBanco})
                             + QStringLiteral(" AND NOT ") + SituacaoBanco::condicaoPagoDepoisDeEncerrada();
    if (vista) {
        ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_PAGOBANCO_RECB = ?, VL_PAGOBANCO_RECB = ?, "
                                        "DT_PAGOBANCO_RECB = ?")
                             + condicao,
                         dados.conexao())
            .executar({ValorSql::inteiro(int(tipo)), ValorSql::dinheiro(vista->total),
                       ValorSql::data(vista->liquidacao), ValorSql::inteiro(idCobranca)});
        return;
    }
    ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_PAGOBANCO_RECB = ?, VL_PAGOBANCO_RECB = VL_TOTAL_RECB, "
                                    "DT_PAGOBANCO_RECB = CAST(DT_LIQUIDACAO_RECB AS DATE)")
                         + condicao + QStringLiteral(" AND FL_STATUS_RECB = 1"),
                     dados.conexao())
        .executar({ValorSql::inteiro(int(tipo)), ValorSql::inteiro(idCobranca)});
}

QString TCobranca::recusaReabertura(TKxBDados &dados, int idCobranca)
{
    ConexaoDados *conexao = dados.conexao();
    // The bank paid its slip after the charge was closed here: reopened, the debt
    // would be billed again for money already received.
    const ResultadoSql paga =
        ComandoPreparado(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ? "
                                        "AND ")
                             + SituacaoBanco::condicao({SituacaoBanco::Estado::LiquidadaPeloBanco}),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (!paga.vazio())
        return QStringLiteral("O banco informou o pagamento do boleto depois que a cobrança foi encerrada: confira o "
                              "pagamento no retorno; a cobrança não volta a ser cobrada.");
    const ResultadoSql acordo =
        ComandoPreparado(QStringLiteral("SELECT FIRST 1 ID_ACORDO_ACO FROM ACORDO_ITEM WHERE ID_RECEBIMENTO_RECB = ? "
                                        "AND FL_TIPO_ACOI = 14 ORDER BY ID_ACORDO_ACO DESC"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (!acordo.vazio())
        return QStringLiteral("Parcela do acordo #%1, que foi desfeito: as cobranças que ele substituiu voltaram a "
                              "ser cobradas.")
            .arg(acordo.texto(0, QStringLiteral("ID_ACORDO_ACO")));

    // A charge issued for the difference of a settlement comes back only while that
    // settlement stands and is the last one of its charge that issued one.
    const ResultadoSql origem =
        ComandoPreparado(QStringLiteral("SELECT COMPO_RECEBIMENTO.ID_PGMTINDEVIDO_COMP AS ORIGEM, "
                                        "RECEBIMENTO.FL_STATUS_RECB, (SELECT MAX(D.ID_BOLETO_COMP) FROM "
                                        "COMPO_RECEBIMENTO D WHERE D.ID_PGMTINDEVIDO_COMP = "
                                        "COMPO_RECEBIMENTO.ID_PGMTINDEVIDO_COMP AND D.ID_PRODUTO_PRD = 999999990 AND "
                                        "COALESCE(D.FL_ESPECIAL_COMP, 0) = 0) AS ULTIMA FROM COMPO_RECEBIMENTO "
                                        "JOIN RECEBIMENTO ON RECEBIMENTO.ID_RECEBIMENTO_RECB = "
                                        "COMPO_RECEBIMENTO.ID_PGMTINDEVIDO_COMP WHERE COMPO_RECEBIMENTO.ID_BOLETO_COMP = ? "
                                        "AND ")
                             + LinhaDaDiferenca,
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    for (int i = 0; i < origem.linhas(); ++i) {
        if (origem.inteiro(i, QStringLiteral("FL_STATUS_RECB")) != 1
            || origem.inteiro(i, QStringLiteral("ULTIMA")) != idCobranca)
            return QStringLiteral("Emitida com a diferença da liquidação da cobrança #%1, que foi estornada: a "
                                  "cobrança #%1 voltou a cobrar a diferença.")
                .arg(origem.texto(i, QStringLiteral("ORIGEM")));
    }
    return {};
}
