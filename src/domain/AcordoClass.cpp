#include "AcordoClass.h"
#include "BaixaNoBanco.h"

#include "Clock.h"
#include "ComandoPreparado.h"
#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "Errors.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

namespace {

const QString AcessoNegado = QStringLiteral("Acesso negado.");
// The reserved product of an agreement's installments.
const QString ProdutoAcordo = QStringLiteral("999999999");

QString data(const QDate &d)
{
    return SqlTexto::literal(KxUteis::SqlDate(d));
}

// A refusal found while the transaction is open: it is rolled back on the way out.
struct Recusa
{
    QString mensagem;
};

// The agreement's customer, once the agreement is there and is undone (or not)
// as the operation needs; otherwise the refusal.
QString clienteDoAcordo(TAcordoClass &dados, int idAcordo, bool desfeito, const QString &recusa)
{
    dados.OpenSql(QStringLiteral("SELECT ACORDO.DT_DESFEITO_ACO, SACADO.ST_NOME_SAC FROM ACORDO LEFT JOIN SACADO ON "
                                 "(SACADO.ID_SACADO_SAC = ACORDO.ID_SACADO_SAC) WHERE ID_ACORDO_ACO=")
                  + QString::number(idAcordo));
    if (dados.Eof())
        throw Recusa{QStringLiteral("Selecione um acordo.")};
    if (dados.AsString(QStringLiteral("DT_DESFEITO_ACO")).trimmed().isEmpty() == desfeito)
        throw Recusa{recusa};
    return dados.AsString(QStringLiteral("ST_NOME_SAC"));
}

// Only what the bank never had or wrote off, and never reported paid, may be deleted.
QString podeExcluir()
{
    return SituacaoBanco::condicaoExcluivel(QStringLiteral("RECEBIMENTO."));
}

// The cancelled instalments of the agreement whose stored row meets the condition.
QStringList parcelasCanceladas(TAcordoClass &dados, int idAcordo, const QString &condicao)
{
    QStringList ids;
    for (dados.OpenSql(QStringLiteral("SELECT ACORDO_ITEM.ID_RECEBIMENTO_RECB FROM ACORDO_ITEM JOIN RECEBIMENTO ON "
                                      "RECEBIMENTO.ID_RECEBIMENTO_RECB = ACORDO_ITEM.ID_RECEBIMENTO_RECB "
                                      "WHERE ACORDO_ITEM.ID_ACORDO_ACO=%1 AND ACORDO_ITEM.FL_TIPO_ACOI=%2 "
                                      "AND %3 ORDER BY ACORDO_ITEM.ID_RECEBIMENTO_RECB")
                           .arg(idAcordo)
                           .arg(TAcordoClass::ItemParcelaCancelada)
                           .arg(condicao));
         !dados.Eof(); dados.Next())
        ids << dados.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
    return ids;
}

// The bank reported them paid: the payment's only record, whatever became of the
// agreement. The money is the customer's, to give back or credit.
Recusa recusaPagas(const QStringList &ids)
{
    return Recusa{QStringLiteral("Impossível excluir o acordo: o banco informou o pagamento da(s) parcela(s) %1. "
                                 "A cobrança guarda o único registro desse pagamento e não pode ser excluída; "
                                 "devolva ou credite o valor ao cliente.")
                      .arg(ids.join(QStringLiteral(", ")))};
}

// A deleted instalment the bank may still hold would stay payable there until its
// write-off is confirmed, and its payment or the bank's refusal of the write-off
// would come back for a charge that is not here.
Recusa recusaNoBanco(const QStringList &ids)
{
    return Recusa{QStringLiteral("Impossível excluir o acordo: o banco ainda tem o boleto da(s) parcela(s) %1. "
                                 "Gere a remessa com a baixa, se ainda não foi gerada, e aguarde a "
                                 "confirmação da baixa pelo banco (no arquivo de retorno) para excluir o "
                                 "acordo.")
                      .arg(ids.join(QStringLiteral(", ")))};
}

} // namespace

TAcordoClass::TAcordoClass(ConexaoDados *conexao) : TKxBDados(conexao) {}

const QStringList &TAcordoClass::colunasDosEncargos()
{
    static const QStringList colunas{QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("VL_TXJUROS_RECB"),
                                     QStringLiteral("VL_TXMULTA_RECB")};
    return colunas;
}

QString TAcordoClass::textoItens(const QList<QPair<Currency, QString>> &linhas)
{
    QString texto;
    for (const auto &[valor, descricao] : linhas)
        texto += KxUteis::CurrencyToText(valor) + QLatin1Char('=') + descricao + QStringLiteral("||");
    return texto;
}

QList<TAcordoClass::Parcela> TAcordoClass::dividir(Currency total, int n, int dia, int mes, int ano)
{
    QList<Parcela> parcelas;
    if (n < 1)
        return parcelas;
    const Currency parcela = (total / static_cast<long double>(n)).rounded(2);
    const Currency resto = total - parcela * static_cast<long double>(n);
    for (int i = 0; i < n; ++i) {
        if (mes > 12) {
            mes = 1;
            ++ano;
        }
        const QDate primeiro(ano, mes, 1);
        const QDate vencimento(ano, mes, std::min(dia, primeiro.daysInMonth()));
        parcelas.append({vencimento, i == 0 ? parcela + resto : parcela});
        ++mes;
    }
    return parcelas;
}

QStringList TAcordoClass::gerarAcordo(const NovoAcordo &acordo, TDadosSeguranca *usuario)
{
    if (!usuario || !usuario->HasRight(50))
        return TKxParams::ErrorResult(1, AcessoNegado);
    if (acordo.originais.isEmpty())
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível continuar: nenhum item marcado."));
    if (acordo.parcelas.isEmpty())
        return TKxParams::ErrorResult(2, QStringLiteral("Número de parcelas inválido."));
    for (const Parcela &p : acordo.parcelas)
        if (!p.vencimento.isValid())
            return TKxParams::ErrorResult(2, QStringLiteral("Vencimento de parcela inválido."));

    QStringList idsParcelas;
    QStringList aPedir;
    int idAcordo = 0;
    try {
        // On a range account the instalments take the account's next numbers: work
        // that met another clerk's number starts again on a fresh view.
        TransacaoDados::repetirEmConflito(conexao(), [&] {
            idsParcelas.clear();
            aPedir.clear();
            idAcordo = 0;
            TransacaoDados transacao(conexao());
            const QString sacado = QString::number(acordo.idSacado);
            // A range account must hold a number for every instalment before anything
            // is written.
            const qint64 disponiveis = TContaBanco::numerosDisponiveis(conexao(), QString::number(acordo.idConta));
            if (disponiveis >= 0 && disponiveis < acordo.parcelas.size())
                throw Recusa{TContaBanco::FaixaInsuficiente};

            // The originals must still be open charges of the customer: a charge settled
            // or renegotiated meanwhile is not renegotiated again, and one re-issued
            // for another amount is not replaced by instalments of the old one.
            for (qsizetype i = 0; i < acordo.originais.size(); ++i) {
                const int id = acordo.originais.at(i);
                OpenSql(QStringLiteral("SELECT FL_STATUS_RECB, ID_SACADO_SAC, VL_EMITIDO_RECB FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=")
                        + QString::number(id));
                if (Eof() || AsInteger(QStringLiteral("FL_STATUS_RECB")) != 0
                    || AsInteger(QStringLiteral("ID_SACADO_SAC")) != acordo.idSacado)
                    throw Recusa{QStringLiteral("A cobrança %1 não está mais em aberto.").arg(id)};
                if (i < acordo.emitidos.size() && AsCurrency(QStringLiteral("VL_EMITIDO_RECB")) != acordo.emitidos.at(i))
                    throw Recusa{QStringLiteral("O valor da cobrança %1 foi alterado por outro usuário depois que a "
                                                "lista foi carregada. Carregue as cobranças de novo para fazer o "
                                                "acordo.")
                                     .arg(id)};
                // nor one moved or given other rates, whose interest and fine are others
                if (i < acordo.encargos.size() && !acordo.encargos.at(i).vazio()
                    && !GravacaoConferida(QStringLiteral("RECEBIMENTO"),
                                          QStringLiteral("ID_RECEBIMENTO_RECB = ") + QString::number(id),
                                          acordo.encargos.at(i), conexao())
                            .conferir())
                    throw Recusa{QStringLiteral("A cobrança %1 foi alterada por outro usuário depois que a lista foi "
                                                "carregada. Carregue as cobranças de novo para fazer o acordo.")
                                     .arg(id)};
                exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=4 WHERE ID_RECEBIMENTO_RECB=") + QString::number(id));
                // replaced, it must not stay payable (nor be protested) at the bank
                exe(TCobranca::sqlBaixaAposSubstituicao(id));
                aPedir << BaixaNoBanco::aPedir(conexao(), QList<qint64>{id});
            }

            BeginFields();
            AddField(QStringLiteral("ID_EMPRESA_EMP"), QString::number(acordo.idEmpresa));
            AddField(QStringLiteral("ID_SACADO_SAC"), sacado);
            AddField(QStringLiteral("DT_ACORDO_ACO"), KxUteis::SqlDate(acordo.data));
            AddField(QStringLiteral("NM_PARCELA_ACO"), QString::number(acordo.numeroParcelas));
            AddField(QStringLiteral("TX_ITENS_ACO"), acordo.itens);
            // the id comes back from the insert itself: the generator's current value may
            // already be another clerk's agreement
            idAcordo = KxUteis::ToInt(InsertFieldsReturning(QStringLiteral("ACORDO"), QStringLiteral("ID_ACORDO_ACO")));
            if (idAcordo <= 0)
                throw KxError(QStringLiteral("O acordo gravado não devolveu seu código."));

            auto item = [&](int idCobranca, int tipo) {
                exe(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) values(%1, %2, %3)")
                        .arg(idAcordo)
                        .arg(idCobranca)
                        .arg(tipo));
            };
            for (int id : acordo.originais)
                item(id, ItemOriginal);

            TCobranca cobrancas(conexao());
            const int n = acordo.parcelas.size();
            for (int i = 0; i < n; ++i) {
                const Parcela &p = acordo.parcelas.at(i);
                const QString valor = KxUteis::CurrencyToText(p.valor);
                TKxParams params = cobrancas.gerarBoletoGp(usuario);
                params.SetParam(QStringLiteral("IdSacado"), sacado);
                params.SetParam(QStringLiteral("idContaBanco"), QString::number(acordo.idConta));
                params.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
                params.SetParam(QStringLiteral("dtVencimento"), p.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
                params.SetParam(QStringLiteral("valor"), valor);
                params.SetParam(QStringLiteral("idFormaPagamento"), acordo.idFormaPagamento);
                params.SetParam(QStringLiteral("complemento"),
                                QStringLiteral("Acordo Parcela %1 de %2").arg(i + 1).arg(n));
                const QStringList r = cobrancas.gerarBoleto(params.CheckParams());
                const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), r);
                if (!erro.trimmed().isEmpty() || !Principal::valorDaLista(QStringLiteral("id_erro"), r).isEmpty())
                    throw Recusa{erro};
                const int idParcela = cobrancas.idEmitido().toInt();
                OpenSql(QStringLiteral("SELECT ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB FROM RECEBIMENTO "
                                       "WHERE ID_RECEBIMENTO_RECB=")
                        + QString::number(idParcela));
                const QString banco = AsString(QStringLiteral("ST_BANCO_CB"));
                const QString agencia = AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
                const QString conta = AsString(QStringLiteral("ST_CONTA_CB"));
                BeginFields();
                AddField(QStringLiteral("ID_BOLETO_COMP"), QString::number(idParcela));
                AddField(QStringLiteral("ID_SACADO_COMP"), sacado);
                // the line of the "Acordo" product, dated the day it was made, as every
                // composition line: slips, receipts and the treasury read both
                AddField(QStringLiteral("ID_PRODUTO_PRD"), ProdutoAcordo);
                AddField(QStringLiteral("ST_MESANO_COMP"), KxUteis::SqlDate(Clock::today()));
                AddField(QStringLiteral("ST_VALOR_COMP"), KxUteis::ToSqlDecimal(valor), true);
                AddField(QStringLiteral("ST_DESCRICAO_COMP"), QStringLiteral("ACORDO %1 de %2").arg(i + 1).arg(n));
                AddField(QStringLiteral("ST_COMPLEMENTO_COMP"), acordo.complemento);
                AddField(QStringLiteral("ST_BANCO_CB"), banco);
                AddField(QStringLiteral("ST_AGENCIABANCO_CB"), agencia);
                AddField(QStringLiteral("ST_CONTA_CB"), conta);
                AddField(QStringLiteral("ID_CONTA_CB"), QString::number(acordo.idConta));
                AddField(QStringLiteral("ID_EMPRESA_COMP"), QStringLiteral("1"));
                InsertFields(QStringLiteral("COMPO_RECEBIMENTO"));
                idsParcelas << QString::number(idParcela);
            }
            for (const QString &id : idsParcelas)
                item(id.toInt(), ItemParcela);
            transacao.commit();
        });
    } catch (const Recusa &r) {
        return TKxParams::ErrorResult(2, r.mensagem);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao gravar o acordo. Nenhuma cobrança foi alterada."));
    }
    usuario->registrarAuditoria(QStringLiteral("Novo acordo: \"%1\" cliente: \"%2\" .").arg(idAcordo).arg(acordo.idSacado));
    return BaixaNoBanco::comLinhas(TKxParams::ReturnResult(idAcordo, idsParcelas.join(QLatin1Char(','))), aPedir);
}

void TAcordoClass::listarCobrancasAbertas(int idSacado)
{
    OpenSql(QStringLiteral("SELECT * FROM RECEBIMENTO WHERE FL_STATUS_RECB=0 and ID_SACADO_SAC = ")
            + SqlTexto::literal(QString::number(idSacado)) + QStringLiteral(" ORDER BY ID_RECEBIMENTO_RECB"));
}

void TAcordoClass::listarFormasPagamento()
{
    OpenSql(QStringLiteral("select * from TIPO_FORMA_PAGAMENTO "));
}

void TAcordoClass::listarItens(int idAcordo)
{
    OpenSql(QStringLiteral("SELECT * FROM ACORDO_ITEM, RECEBIMENTO WHERE ACORDO_ITEM.ID_ACORDO_ACO=")
            + QString::number(idAcordo)
            + QStringLiteral(" and RECEBIMENTO.ID_RECEBIMENTO_RECB = ACORDO_ITEM.ID_RECEBIMENTO_RECB"));
}

QStringList TAcordoClass::desfazerAcordo(int idAcordo, TDadosSeguranca *usuario)
{
    if (!usuario || !usuario->HasRight(51))
        return TKxParams::ErrorResult(1, AcessoNegado);
    QString cliente;
    QStringList baixadas;
    QStringList aPedir;
    try {
        TransacaoDados transacao(conexao());
        cliente = clienteDoAcordo(*this, idAcordo, false, QStringLiteral("Acordo já desfeito."));

        QList<QPair<int, int>> itens; // charge, type
        for (listarItens(idAcordo); !Eof(); Next()) {
            const int tipo = AsInteger(QStringLiteral("FL_TIPO_ACOI"));
            if (tipo == ItemParcela && AsInteger(QStringLiteral("FL_STATUS_RECB")) == 1)
                throw Recusa{QStringLiteral("O acordo só pode ser desfeito se nenhuma das parcelas estiverem liquidadas.")};
            itens.append({AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")), tipo});
        }
        // An instalment another agreement replaced is that agreement's debt now: its
        // instalments bill it, and reopening these originals would bill it twice.
        OpenSql(QStringLiteral("SELECT FIRST 1 OUTRO.ID_RECEBIMENTO_RECB, OUTRO.ID_ACORDO_ACO FROM ACORDO_ITEM OUTRO "
                               "JOIN ACORDO ON ACORDO.ID_ACORDO_ACO = OUTRO.ID_ACORDO_ACO "
                               "JOIN ACORDO_ITEM PARCELA ON PARCELA.ID_RECEBIMENTO_RECB = OUTRO.ID_RECEBIMENTO_RECB "
                               "WHERE PARCELA.ID_ACORDO_ACO = %1 AND PARCELA.FL_TIPO_ACOI = %2 "
                               "AND OUTRO.ID_ACORDO_ACO <> %1 AND OUTRO.FL_TIPO_ACOI = %3 "
                               "AND ACORDO.DT_DESFEITO_ACO IS NULL ORDER BY OUTRO.ID_RECEBIMENTO_RECB")
                    .arg(idAcordo)
                    .arg(ItemParcela)
                    .arg(ItemOriginal));
        if (!Eof())
            throw Recusa{QStringLiteral("Impossível desfazer o acordo: a parcela %1 foi substituída pelo acordo %2, "
                                        "que está em vigor. Desfaça o acordo %2 antes.")
                             .arg(AsString(QStringLiteral("ID_RECEBIMENTO_RECB")),
                                  AsString(QStringLiteral("ID_ACORDO_ACO")))};
        const QString onde = QStringLiteral(" WHERE ID_ACORDO_ACO=%1 AND ID_RECEBIMENTO_RECB=").arg(idAcordo);
        for (const auto &[id, tipo] : itens) {
            const QString cobranca = QString::number(id);
            if (tipo == ItemParcela) {
                exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=2 WHERE ID_RECEBIMENTO_RECB=") + cobranca);
                // registered: its write-off waits; never sent: no longer marked
                exe(TCobranca::sqlBaixaAposCancelamento(id));
                aPedir << BaixaNoBanco::aPedir(conexao(), QList<qint64>{id});
                exe(QStringLiteral("UPDATE ACORDO_ITEM SET FL_TIPO_ACOI=14") + onde + cobranca);
            } else if (tipo == ItemOriginal) {
                // An original the customer paid meanwhile stays settled: that payment is
                // what the cancelled instalments stood for.
                if (exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=0 WHERE FL_STATUS_RECB=4 AND "
                                       "ID_RECEBIMENTO_RECB=")
                        + cobranca)
                        == 1
                    && TCobranca::reabrirNaRemessa(*this, id, SituacaoBanco::Evento::DesfazerAcordo))
                    baixadas << cobranca;
                exe(QStringLiteral("UPDATE ACORDO_ITEM SET FL_TIPO_ACOI=13") + onde + cobranca);
            }
        }
        exe(QStringLiteral("UPDATE ACORDO SET DT_DESFEITO_ACO=") + data(Clock::today())
            + QStringLiteral(" WHERE ID_ACORDO_ACO=") + QString::number(idAcordo));
        transacao.commit();
    } catch (const Recusa &r) {
        return TKxParams::ErrorResult(2, r.mensagem);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao desfazer o acordo. Nada foi alterado."));
    }
    usuario->registrarAuditoria(QStringLiteral("Desfeito o acordo: \" %1\" cliente: \"%2\" .").arg(idAcordo).arg(cliente));
    return TKxParams::ReturnResult(
        idAcordo, BaixaNoBanco::juntar({TCobranca::avisoBaixadasPeloBanco(baixadas), BaixaNoBanco::aviso(aPedir)}));
}

QStringList TAcordoClass::excluirAcordo(int idAcordo, TDadosSeguranca *usuario)
{
    if (!usuario || !usuario->HasRight(52))
        return TKxParams::ErrorResult(1, AcessoNegado);
    QString cliente;
    try {
        TransacaoDados transacao(conexao());
        cliente = clienteDoAcordo(*this, idAcordo, true,
                                  QStringLiteral("Para excluir um acordo, é necessário desfaze-lo antes."));
        // Only the cancelled instalments go with the agreement: the originals are the
        // customer's debts again and stay.
        QStringList parcelas;
        for (OpenSql(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=%1 AND FL_TIPO_ACOI=14")
                         .arg(idAcordo));
             !Eof(); Next())
            parcelas << AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
        if (const QStringList pagas = parcelasCanceladas(*this, idAcordo, SituacaoBanco::condicaoPagoNoBanco(
                                                                              QStringLiteral("RECEBIMENTO.")));
            !pagas.isEmpty())
            throw recusaPagas(pagas);
        if (const QStringList noBanco =
                parcelasCanceladas(*this, idAcordo, QStringLiteral("NOT ") + podeExcluir());
            !noBanco.isEmpty())
            throw recusaNoBanco(noBanco);
        exe(QStringLiteral("DELETE FROM ACORDO_ITEM WHERE ID_ACORDO_ACO=") + QString::number(idAcordo));
        for (const QString &id : parcelas) {
            exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=") + id);
            // decided again on the stored row: a remittance or a return may have
            // touched it since
            if (exe(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id
                    + QStringLiteral(" AND ") + podeExcluir())
                != 1) {
                const bool paga = !ComandoPreparado(QStringLiteral("SELECT 1 FROM RECEBIMENTO WHERE "
                                                                   "ID_RECEBIMENTO_RECB = ? AND ")
                                                        + SituacaoBanco::condicaoPagoNoBanco(),
                                                    conexao())
                                       .consultar({ValorSql::inteiro(id.toLongLong())})
                                       .vazio();
                throw paga ? recusaPagas({id}) : recusaNoBanco({id});
            }
        }
        exe(QStringLiteral("DELETE FROM ACORDO WHERE ID_ACORDO_ACO=") + QString::number(idAcordo));
        transacao.commit();
    } catch (const Recusa &r) {
        return TKxParams::ErrorResult(2, r.mensagem);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao excluir o acordo. Nada foi alterado."));
    }
    usuario->registrarAuditoria(QStringLiteral("Excluído acordo: \"%1\" cliente: \"%2\" .").arg(idAcordo).arg(cliente));
    return TKxParams::ReturnResult(idAcordo);
}
