// Settlement and reversal of entries, and storing an occurrence of a recurring
// template (or a copy of an entry) as a row of its own.

#include "TesourariaClass.h"

#include "OcorrenciasGuardadas.h"
#include "Recorrencia.h"
#include "TesourariaComum.h"
#include "TransacaoDados.h"

using namespace Tesouraria;
using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// Settlement refuses an entry whose account shares (tipo 0) or cost-centre shares
// (tipo 1) are wrong.
QString sqlRateioErrado(const QString &id)
{
    const QString condicao = QStringLiteral("WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ") + id;
    const QString grupo = QStringLiteral("CONTABANCO_MOV.ID_CONTABANCO_MOV");
    return Tesouraria::sqlRateioErrado(grupo + QStringLiteral(", CAST(0 AS INTEGER) AS tipo"),
                                       QStringLiteral("CONTABANCO_MOV_APROPRIACAO"),
                                       QStringLiteral("NM_PARTICIPACAO_MOVA"), 100, condicao, grupo)
           + Crlf + QStringLiteral("UNION") + Crlf
           + Tesouraria::sqlRateioErrado(grupo + QStringLiteral(", CAST(1 AS INTEGER) AS tipo"),
                                         QStringLiteral("CONTABANCO_MOV_CC"), QStringLiteral("NM_PARTICIPACAO_MOVC"), 200,
                                         condicao, grupo);
}

// The settlement a reversal's caller saw, as conditions on the entry's row; empty
// when it gave none.
QString condicaoLiquidacaoVista(const TKxParams &params)
{
    QString condicao;
    if (const QString dia = param(params, "DT_LIQUIDACAO_MOV").trimmed(); !dia.isEmpty())
        condicao += QStringLiteral(" AND DT_LIQUIDACAO_MOV = ") + data(dia);
    if (const QString valor = param(params, "VL_VALOR_MOV").trimmed(); !valor.isEmpty())
        condicao += QStringLiteral(" AND VL_VALOR_MOV = ") + KxUteis::CurrencyToDecimalText(KxUteis::ToCurrency(valor));
    if (const QString conta = param(params, "ID_CONTA_CB").trimmed(); !conta.isEmpty())
        condicao += QStringLiteral(" AND ID_CONTA_CB = ") + OperacaoDominio::chaveInteira(conta);
    return condicao;
}

} // namespace

TKxParams TTesourariaClass::liquidarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CONTABANCO_MOV*;VL_VALOR_MOV*;ID_CONTA_CB*;DT_LIQUIDACAO_MOV*;DT_VENCIMENTO_MOV"),
                     usuario);
}

QStringList TTesourariaClass::liquidarLancamento(const TKxParams &params, const ValoresCarregados &carregado)
{
    if (!permitido(params, 72))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString falhou = QStringLiteral("Erro ao liquidar lançamento.");
    try {
        QString mensagem;
        if (mesFechado(params, param(params, "DT_LIQUIDACAO_MOV"), &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));
        const Currency pago = KxUteis::ToCurrency(param(params, "VL_VALOR_MOV"));
        if (foraDoLimite(pago))
            return TKxParams::ErrorResult(4, valorForaDoLimite(param(params, "VL_VALOR_MOV")));

        QStringList recusa;
        // A clerk who met another's settlement of the same row starts again and
        // then reads it as stored.
        TransacaoDados::repetirEmConflito(conexao(), [&] {
            recusa.clear();
            TransacaoDados transacao(conexao());
            abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV, FL_STATUS_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ")
                  + id);
            if (Eof()) {
                recusa = TKxParams::ErrorResult(3, falhou);
                return;
            }
            if (AsInteger(QStringLiteral("FL_STATUS_MOV")) == 1) {
                recusa = TKxParams::ErrorResult(7, LancamentoJaLiquidado);
                return;
            }
            // The amount paid and the account were decided on the amount and account
            // the window showed: another clerk's correction of either is not overwritten.
            if (!carregado.vazio()
                && !GravacaoConferida(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV = ") + id,
                                      carregado, conexao())
                        .conferir()) {
                recusa = TKxParams::ErrorResult(8, GravacaoConferida::mensagem(GravacaoConferida::Desfecho::Alterada));
                return;
            }
            abrir(sqlRateioErrado(id));
            bool contas = false, centros = false;
            for (; !Eof(); Next())
                (AsInteger(QStringLiteral("tipo")) == 0 ? contas : centros) = true;
            if (contas) {
                recusa = TKxParams::ErrorResult(
                    5, QStringLiteral("Erro na participação da apropriação das contas(categoria)."));
                return;
            }
            if (centros) {
                recusa =
                    TKxParams::ErrorResult(6, QStringLiteral("Erro na participação da apropriação do centro de custo."));
                return;
            }

            const QString valor = param(params, "VL_VALOR_MOV");
            const QString vencimento = param(params, "DT_VENCIMENTO_MOV");
            BeginFields();
            AddField(QStringLiteral("VL_VALOR_MOV"), KxUteis::CurrencyToDecimalText(pago), true);
            AddField(QStringLiteral("ID_CONTA_CB"), OperacaoDominio::chaveInteira(param(params, "ID_CONTA_CB")));
            AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), dataCampo(param(params, "DT_LIQUIDACAO_MOV")));
            AddField(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
            // The due date as stored, not the cash book's copy of it, which another clerk
            // may have moved since; a stored occurrence keeps the month of the template it
            // stands for (the date given is only checked).
            (void)dataCampo(vencimento);
            AddField(QStringLiteral("DT_VENCIMENTOORIGINAL_MOV"),
                     QStringLiteral("CASE WHEN ID_ORIGEMVIRTUAL_MOV IS NULL THEN DT_VENCIMENTO_MOV "
                                    "ELSE COALESCE(DT_VENCIMENTOORIGINAL_MOV, DT_VENCIMENTO_MOV) END"),
                     true);
            m_sql.clear();
            // Only from open: a second settlement would replace the first one's amount,
            // account and day.
            UpdateFields(QStringLiteral("CONTABANCO_MOV"),
                         QStringLiteral("ID_CONTABANCO_MOV = ") + id
                             + QStringLiteral(" AND FL_STATUS_MOV IS DISTINCT FROM 1"),
                         &m_sql);
            if (linhasAfetadas() != 1) {
                recusa = TKxParams::ErrorResult(7, LancamentoJaLiquidado);
                return;
            }
            auditar(params, QStringLiteral("Liquidação de lançamento. ID: ") + id + QStringLiteral("; Valor: ") + valor
                                + QStringLiteral("; Venc.:") + vencimento);
            transacao.commit();
        });
        if (!recusa.isEmpty())
            return recusa;
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, falhou);
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TTesourariaClass::estornarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV*;DT_LIQUIDACAO_MOV;VL_VALOR_MOV;ID_CONTA_CB"), usuario);
}

QStringList TTesourariaClass::estornarLancamento(const TKxParams &params)
{
    if (!permitido(params, 72))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString falhou = QStringLiteral("Erro ao estornar lançamento.");
    QString original;
    try {
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));

        TransacaoDados transacao(conexao());
        abrir(QStringLiteral("SELECT CONTABANCO_MOV.VL_ORIGINAL_MOV, CONTABANCO_MOV.VL_VALOR_MOV, "
                             "CONTABANCO_MOV.DT_LIQUIDACAO_MOV FROM CONTABANCO_MOV "
                             "WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ")
              + id);
        if (Eof())
            return TKxParams::ErrorResult(3, falhou);
        // The closing guards the day the money moved, as stored, whoever asks; an
        // entry without that day has nothing to reverse.
        const QDate liquidacao = AsDate(QStringLiteral("DT_LIQUIDACAO_MOV"));
        if (!liquidacao.isValid())
            return TKxParams::ErrorResult(3, falhou);
        QString mensagem;
        if (mesFechado(params, liquidacao, &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        // A copy of an entry keeps no value as entered; its amount then stays.
        const QString coluna = AsString(QStringLiteral("VL_ORIGINAL_MOV")).isEmpty() ? QStringLiteral("VL_VALOR_MOV")
                                                                                      : QStringLiteral("VL_ORIGINAL_MOV");
        const Currency valor = AsCurrency(coluna);
        original = KxUteis::CurrencyToText(valor);
        BeginFields();
        AddField(QStringLiteral("VL_VALOR_MOV"), KxUteis::CurrencyToDecimalText(valor), true);
        AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), QString());
        AddField(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        m_sql.clear();
        // only what is still settled, as the caller saw it: a reversal made meanwhile
        // is not made twice, a settlement made since is not undone
        const QString vista = condicaoLiquidacaoVista(params);
        UpdateFields(QStringLiteral("CONTABANCO_MOV"),
                     QStringLiteral("ID_CONTABANCO_MOV = ") + id + QStringLiteral(" AND DT_LIQUIDACAO_MOV IS NOT NULL")
                         + vista,
                     &m_sql);
        if (linhasAfetadas() != 1) {
            transacao.rollback();
            if (!vista.isEmpty() && statusGuardado(id) == 1)
                return TKxParams::ErrorResult(4, LancamentoLiquidadoDeNovo);
            return TKxParams::ErrorResult(3, falhou);
        }
        auditar(params, QStringLiteral("Estorno de lançamento. ID: ") + id + QStringLiteral("; Valor: ") + original);
        transacao.commit();
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, falhou);
    }
    return TKxParams::ReturnResult(-1) << QStringLiteral("ValorOriginal=") + original;
}

TKxParams TTesourariaClass::materializarOcorrenciaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV*;DT_VENCIMENTO_MOV*;DT_LIQUIDACAO_MOV;IS_EDITAR;IS_CLONAR"),
                     usuario);
}

QStringList TTesourariaClass::materializarOcorrencia(const TKxParams &params)
{
    if (!permitido(params, 71))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        if (param(params, "IS_EDITAR").trimmed() != QLatin1String("1")) {
            const QString liquidacao = param(params, "DT_LIQUIDACAO_MOV");
            if (liquidacao.trimmed().isEmpty())
                return TKxParams::ErrorResult(2, QStringLiteral("Data de liquidação não foi informada."));
            QString mensagem;
            if (mesFechado(params, liquidacao, &mensagem))
                return TKxParams::ErrorResult(3, mensagem);
        }
        const QString origem = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));
        const QString vencimento = data(param(params, "DT_VENCIMENTO_MOV"));
        const bool clone = param(params, "IS_CLONAR").trimmed() == QLatin1String("1");
        const bool liquidar = param(params, "IS_EDITAR").trimmed() != QLatin1String("1");

        QString novo;
        Ocorrencia achada = Ocorrencia::Nova;
        // Two clerks storing the same occurrence queue on the template's row; the one
        // who waited starts again and finds the other's row.
        TransacaoDados::repetirEmConflito(conexao(), [&] {
            achada = Ocorrencia::Nova;
            novo.clear();
            // The row without its shares could not be settled: all or nothing.
            TransacaoDados transacao(conexao());
            if (!clone) {
                achada = ocorrenciaGuardada(origem, Conversion::toDate(param(params, "DT_VENCIMENTO_MOV").trimmed()),
                                            &novo);
                if (achada != Ocorrencia::Nova)
                    return;
            }
            novo = copiarLancamento(origem, vencimento, clone);
            transacao.commit();
        });
        // nor handed to the editor: what it saved would reopen it
        if (achada == Ocorrencia::Liquidada)
            return TKxParams::ErrorResult(5, liquidar ? OcorrenciaJaLiquidada : OcorrenciaLiquidadaNaoEditada);
        if (achada == Ocorrencia::ForaDoModelo)
            return TKxParams::ErrorResult(6, OcorrenciaForaDoModelo);
        abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV, ST_MD5PARCELA_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ")
              + novo);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(4, QStringLiteral("Erro ao carregar os itens."));
    }
    return TKxParams::ReturnResult(-1);
}

// What stands for the template's occurrence of the month of vencimento (the cash
// book and the balance match occurrences by month): its stored row (*id), settled
// or not; or nothing yet, when the template as stored still gives that month; or
// ForaDoModelo, when another clerk ended, deleted or changed the template since the
// caller's list was loaded. The template's row is locked first, so that no other
// clerk stores the same occurrence, nor ends or changes the template, until this
// transaction ends.
TTesourariaClass::Ocorrencia TTesourariaClass::ocorrenciaGuardada(const QString &origem, const QDate &vencimento,
                                                                  QString *id)
{
    abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV, FL_PERIODICIDADE_MOV, DT_VENCIMENTO_MOV, "
                         "DT_PERIODICIDADEINICIO_MOV, DT_PERIODICIDADEFIM_MOV FROM CONTABANCO_MOV")
          + Crlf + QStringLiteral("WHERE ID_CONTABANCO_MOV = ") + origem + QStringLiteral(" WITH LOCK"));
    if (Eof())
        return Ocorrencia::ForaDoModelo;
    Recorrencia::Modelo modelo;
    modelo.id = AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    modelo.periodicidade = AsInteger(QStringLiteral("FL_PERIODICIDADE_MOV"));
    modelo.vencimento = AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date();
    modelo.inicio = AsDateTime(QStringLiteral("DT_PERIODICIDADEINICIO_MOV")).date();
    modelo.fim = AsDateTime(QStringLiteral("DT_PERIODICIDADEFIM_MOV")).date();

    // A row already stored for the month is answered whatever the template became:
    // it is an entry of its own, which the cash book shows as such.
    abrir(QStringLiteral("SELECT FIRST 1 ID_CONTABANCO_MOV, FL_STATUS_MOV FROM CONTABANCO_MOV") + Crlf
          + QStringLiteral("WHERE ") + OcorrenciasGuardadas::condicaoDoMes(origem, vencimento) + Crlf
          + QStringLiteral("ORDER BY FL_STATUS_MOV DESC, ID_CONTABANCO_MOV"));
    if (!Eof()) {
        *id = AsString(QStringLiteral("ID_CONTABANCO_MOV"));
        return AsInteger(QStringLiteral("FL_STATUS_MOV")) == 1 ? Ocorrencia::Liquidada : Ocorrencia::Guardada;
    }
    if (!vencimento.isValid())
        return Ocorrencia::ForaDoModelo;
    const QDate primeiro(vencimento.year(), vencimento.month(), 1);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    if (Recorrencia::ocorrencias(modelo, primeiro, ultimo, {}).isEmpty())
        return Ocorrencia::ForaDoModelo;
    return Ocorrencia::Nova;
}

// Copies the entry origem, with its shares, as a new row due on vencimento (a
// quoted SQL date): a plain copy, or the template's occurrence linked to it.
QString TTesourariaClass::copiarLancamento(const QString &origem, const QString &vencimento, bool clone)
{
    const QString chave = novaChaveGrupo();
    QString colunas = QStringLiteral("ST_DOCUMENTO_MOV, ID_FAVORECIDO_FAV, DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV,")
                      + Crlf
                      + QStringLiteral("ID_CONTA_CB, VL_VALOR_MOV, FL_STATUS_MOV, ID_RET_COD_IMP, "
                                       "VL_RET_VALORRETIDO_MOV, VL_RET_SUBEMPREITADA_MOV, VL_RET_MATERIAL_MOV, "
                                       "VL_RET_MAODEOBRA_MOV, VL_RET_TOTALNF_MOV, ST_HISTORICO_MOV, "
                                       "ST_RET_ORIGEMMD5PARCELA_MOV, ST_MD5PARCELA_MOV");
    QString valores = QStringLiteral("SELECT ST_DOCUMENTO_MOV, ID_FAVORECIDO_FAV, DT_LANCAMENTO_MOV, ") + vencimento
                      + QStringLiteral(",") + Crlf
                      + QStringLiteral("ID_CONTA_CB, VL_VALOR_MOV, 0, ID_RET_COD_IMP, VL_RET_VALORRETIDO_MOV, "
                                       "VL_RET_SUBEMPREITADA_MOV, VL_RET_MATERIAL_MOV, VL_RET_MAODEOBRA_MOV, "
                                       "VL_RET_TOTALNF_MOV, ST_HISTORICO_MOV, ST_RET_ORIGEMMD5PARCELA_MOV, '")
                      + chave + QStringLiteral("'");
    if (!clone) {
        colunas += QStringLiteral(", DT_LIQUIDACAO_MOV, VL_ORIGINAL_MOV, ID_ORIGEMVIRTUAL_MOV, "
                                  "DT_VENCIMENTOORIGINAL_MOV");
        valores += QStringLiteral(", DT_LIQUIDACAO_MOV, VL_ORIGINAL_MOV, ") + origem + QStringLiteral(", ")
                   + vencimento;
    }
    m_sql = QStringLiteral("INSERT INTO CONTABANCO_MOV(") + colunas + QStringLiteral(")") + Crlf + valores + Crlf
            + QStringLiteral("FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + origem;
    const QString novo = InsertReturning(m_sql, QStringLiteral("ID_CONTABANCO_MOV"));
    if (novo.isEmpty())
        throw ErroDados(QStringLiteral("Lançamento de origem não encontrado."));
    executar(QStringLiteral("INSERT INTO CONTABANCO_MOV_APROPRIACAO(NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, "
                            "ID_PLANOCONTA_PLC, ID_CONTABANCO_MOV, ST_COMPLEMENTO_MOV)")
             + Crlf + QStringLiteral("SELECT NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, ") + novo
             + QStringLiteral(", ST_COMPLEMENTO_MOV FROM CONTABANCO_MOV_APROPRIACAO") + Crlf
             + QStringLiteral("WHERE ID_CONTABANCO_MOV = ") + origem);
    executar(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC(NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, "
                            "ID_CONTABANCO_MOV)")
             + Crlf + QStringLiteral("SELECT NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ") + novo
             + QStringLiteral(" FROM CONTABANCO_MOV_CC") + Crlf + QStringLiteral("WHERE ID_CONTABANCO_MOV = ")
             + origem);
    return novo;
}
