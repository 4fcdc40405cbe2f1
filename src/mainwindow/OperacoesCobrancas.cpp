#include "OperacoesCobrancas.h"

#include "AlteracaoVencimento.h"
#include "BaixaNoBanco.h"
#include "Errors.h"
#include "KxBDados.h"
#include "LinhasAguardando.h"
#include "CreditoNaCobranca.h"
#include "LiquidacaoPeloCredito.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "ErroServidor.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Of the statements of sqlEstorno, the one that writes the charge row.
constexpr int IndiceAtualizacaoEstorno = 1;

bool pendente(int status) { return status == 0 || status == 3; }

// Deleted only when the bank holds no slip of it, nor may hold one.
bool aceitaExclusao(int statusRemessa)
{
    return SituacaoBanco::depois(SituacaoBanco::estado(statusRemessa),
                                 SituacaoBanco::Evento::Excluir, true)
        .aceito;
}

// The bank reported it paid: the charge is that payment's only record.
bool pagaNoBanco(const _TDado &d)
{
    return SituacaoBanco::pagoNoBanco(SituacaoBanco::estado(d.statusRemessa), d.pagamentoNoBanco);
}

void recusarPagaNoBanco(int idCobranca, OperacoesCobrancas::Exclusao &r)
{
    r.recusas << QStringLiteral("Cobrança #%1: ").arg(idCobranca) + SituacaoBanco::recusaExclusaoPagoNoBanco();
}

QString q(const QString &valor) { return SqlTexto::literal(valor); }

QString erroDe(const QStringList &resultado)
{
    for (const QString &linha : resultado)
        if (linha.startsWith(QLatin1String("msg_erro=")))
            return linha.mid(9).trimmed();
    return {};
}

// One operation over the marked records: cada counts each charge it handles;
// progress is reported after every record.
template<typename Cada>
OperacoesCobrancas::Contagem paraCada(const QList<_TDado> &marcadas, const OperacoesCobrancas::Passo &passo,
                                      Cada cada)
{
    OperacoesCobrancas::Contagem c;
    int feitos = 0;
    for (const _TDado &d : marcadas) {
        cada(d, c);
        if (passo)
            passo(++feitos);
    }
    return c;
}

QString sqlStatus(const _TDado &d, const QString &status)
{
    return QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=") + q(status)
           + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB=") + q(QString::number(d.idRecebimento));
}

// Why a charge was no longer in the status the list showed.
QString motivoRecusa(ConexaoDados *conexao, const _TDado &d, std::optional<int> statusNovo)
{
    TcustomDados leitura(conexao);
    leitura.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                    + QString::number(d.idRecebimento));
    if (leitura.Eof())
        return QStringLiteral("Cobrança não encontrada.");
    const int atual = leitura.AsInteger(QStringLiteral("FL_STATUS_RECB"));
    // a reversed original whose agreement stands went back to replaced
    if (statusNovo && (atual == *statusNovo || (d.status == 1 && *statusNovo == 0 && atual == 4))) {
        if (atual == 2)
            return QStringLiteral("Cobrança já cancelada.");
        return d.status == 1 ? QStringLiteral("Cobrança já estornada.") : QStringLiteral("Cancelamento já desfeito.");
    }
    if (atual == 1)
        return d.status == 1 && statusNovo == 0 ? TCobranca::LiquidadaDeNovo : TCobranca::LiquidacaoJaFeita;
    if (atual == 2)
        return QStringLiteral("Cobrança já cancelada.");
    return QStringLiteral("A cobrança foi alterada por outro usuário.");
}

// Thrown by what follows a charge's update when the stored rows refuse the
// operation: the transaction is rolled back and the reason kept.
struct Recusada
{
    QString motivo;
};

void recusar(OperacoesCobrancas::Contagem &c, const _TDado &d, const QString &motivo)
{
    ++c.falhas;
    c.recusas << QStringLiteral("Cobrança #") + QString::number(d.idRecebimento) + QStringLiteral(": ") + motivo;
}

} // namespace

OperacoesCobrancas::OperacoesCobrancas(TDadosSeguranca *usuario, ConexaoDados *conexao, int idEmpresa)
    : m_usuario(usuario), m_conexao(conexao), m_idEmpresa(idEmpresa)
{
}

bool OperacoesCobrancas::executarTransacao(const QStringList &sqls)
{
    try {
        TKxBDados dados(m_conexao);
        TransacaoDados transacao(m_conexao);
        for (const QString &sql : sqls)
            dados.exe(sql);
        transacao.commit();
        return true;
    } catch (const KxError &) {
        return false;
    }
}

bool OperacoesCobrancas::executarNoStatus(const _TDado &d, const QString &atualizacao, const QStringList &depois,
                                          std::optional<int> statusNovo, Contagem &c)
{
    return executarNoStatusCom(
        d, atualizacao,
        [&depois](TKxBDados &dados) {
            for (const QString &sql : depois)
                dados.exe(sql);
        },
        statusNovo, c);
}

bool OperacoesCobrancas::executarNoStatusCom(const _TDado &d, const QString &atualizacao,
                                             const std::function<void(TKxBDados &)> &depois,
                                             std::optional<int> statusNovo, Contagem &c)
{
    QString motivo;
    try {
        TKxBDados dados(m_conexao);
        TransacaoDados transacao(m_conexao);
        // The charge row goes first and only from the status the clerk saw: a
        // charge settled or cancelled since the list was loaded stays as it is.
        if (dados.exe(atualizacao + QStringLiteral(" AND FL_STATUS_RECB=") + QString::number(d.status)) == 1) {
            depois(dados);
            transacao.commit();
            ++c.feitas;
            return true;
        }
        transacao.rollback();
        motivo = motivoRecusa(m_conexao, d, statusNovo);
    } catch (const Recusada &r) {
        motivo = r.motivo;
    } catch (const ErroDados &e) {
        if (!ErrosServidor::conflito(e)) {
            ++c.falhas;
            return false;
        }
        motivo = QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.");
    } catch (const KxError &) {
        ++c.falhas;
        return false;
    }
    recusar(c, d, motivo);
    return false;
}

QString OperacoesCobrancas::textoRecusas(const Contagem &c)
{
    return c.recusas.join(Crlf);
}

bool OperacoesCobrancas::cobrancaEmAcordo(int idCobranca, QString *erro)
{
    TCobranca cobranca(m_conexao);
    TKxParams params = cobranca.listarItensAcordoGp(m_usuario);
    params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(idCobranca));
    const QString falha = erroDe(cobranca.listarItensAcordo(params.CheckParams()));
    // Not knowing is not "no": an installment must not be deleted or cancelled alone.
    if (!falha.isEmpty()) {
        if (erro)
            *erro = falha;
        return true;
    }
    return cobranca.RecordCount() > 0;
}

// Deleting -------------------------------------------------------------------

OperacoesCobrancas::Exclusao OperacoesCobrancas::excluir(const QList<_TDado> &marcadas, const Passo &passo)
{
    Exclusao r;
    int feitos = 0;
    for (const _TDado &d : marcadas) {
        if ((pendente(d.status) || (d.status == 1 && LiquidacaoPeloCredito::liquidada(m_conexao, d.idRecebimento)))
            && !d.online) {
            QString erroAcordo;
            if (cobrancaEmAcordo(d.idRecebimento, &erroAcordo)) {
                // a failed lookup stops the run as a refusal does
                if (!erroAcordo.isEmpty()) {
                    r.recusa = erroAcordo;
                    break;
                }
                ++r.acordo;
            } else if (pagaNoBanco(d)) {
                recusarPagaNoBanco(d.idRecebimento, r);
            } else if (!aceitaExclusao(d.statusRemessa)) {
                ++r.remessa;
            } else {
                TCobranca cobranca(m_conexao);
                TKxParams params = cobranca.excluirCobrancaGp(m_usuario);
                params.SetParam(QStringLiteral("ID_BOLETO_COMP"), QString::number(d.idRecebimento));
                params.SetParam(QStringLiteral("FL_DELETE_COMP"), QStringLiteral("1"));
                params.SetParam(QStringLiteral("VL_VALOR_COMP"), d.valorEmitido);
                params.SetParam(QStringLiteral("ID_SACADO_SAC"), d.idSacado);
                const QStringList resposta = cobranca.excluirCobranca(params.CheckParams());
                const QString erro = erroDe(resposta);
                if (resposta.contains(QStringLiteral("id_erro=") + QString::number(TCobranca::ErroExclusaoRecusada))) {
                    contarPelaLinhaGravada(d, erro, r);
                } else if (!erro.isEmpty()) {
                    r.recusa = erro;
                    break;
                } else {
                    ++r.excluidas;
                }
            }
        } else if (d.online) {
            ++r.lojaVirtual;
        } else if (d.status == 1) {
            ++r.liquidadas;
        } else if (d.status == 2) {
            ++r.canceladas;
        }
        if (passo)
            passo(++feitos);
    }
    // temporary charges are always purged
    try {
        TKxBDados(m_conexao).exe(QStringLiteral("DELETE FROM RECEBIMENTO WHERE FL_STATUS_RECB=-2 AND NOT ")
                                 + SituacaoBanco::condicaoPagoNoBanco());
    } catch (const KxError &) {
    }
    return r;
}

// A charge the domain no longer deleted: counted under the reason its stored row
// gives now, as the list would have shown it had it been loaded later.
void OperacoesCobrancas::contarPelaLinhaGravada(const _TDado &d, const QString &erro, Exclusao &r)
{
    TcustomDados leitura(m_conexao);
    leitura.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB, FL_REMESSASTATUS_RECB, NM_REMESSA_RECB, CASE WHEN ")
                    + SituacaoBanco::condicaoPagoNoBanco()
                    + QStringLiteral(" THEN 1 ELSE 0 END AS PAGA FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                    + QString::number(d.idRecebimento));
    const QString cobranca = QStringLiteral("Cobrança #") + QString::number(d.idRecebimento) + QStringLiteral(": ");
    if (leitura.Eof()) {
        r.recusas << cobranca + QStringLiteral("Cobrança não encontrada.");
        return;
    }
    const int status = leitura.AsInteger(QStringLiteral("FL_STATUS_RECB"));
    if (status == 1)
        ++r.liquidadas;
    else if (status == 2)
        ++r.canceladas;
    else if (status == 4)
        ++r.acordo;
    else if (pendente(status) && leitura.AsInteger(QStringLiteral("PAGA")) == 1)
        recusarPagaNoBanco(d.idRecebimento, r);
    else if (pendente(status)
             && !aceitaExclusao(leitura.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB"))))
        ++r.remessa;
    else
        r.recusas << cobranca + erro; // being changed right now, or in a status of its own
}

QString OperacoesCobrancas::Exclusao::resumo() const
{
    QString texto = QStringLiteral("Excluídas com sucesso: ") + QString::number(excluidas) + Crlf;
    const int naoExcluidas = liquidadas + canceladas + acordo + remessa + lojaVirtual;
    if (naoExcluidas > 0) {
        texto += QString::number(naoExcluidas) + QStringLiteral(" não foram excluídas pelos motivos:");
        const auto motivo = [&](int n, const char *frase) {
            if (n > 0)
                texto += Crlf + QStringLiteral(" - ") + QString::number(n) + QString::fromUtf8(frase);
        };
        motivo(liquidadas, " cobranças não podem ser excluídas pois estão liquidadas.");
        motivo(canceladas, " cobranças não podem ser excluídas pois estão canceladas.");
        motivo(acordo, " cobranças não podem ser excluídas pois fazem parte de um acordo.");
        motivo(remessa, " cobranças não podem ser excluídas pois foram marcadas para remessa.");
        motivo(lojaVirtual, " cobranças não podem ser excluídas pois foram geradas na loja virtual.");
    }
    return texto;
}

// Cancelling and undoing ----------------------------------------------------------

OperacoesCobrancas::Contagem OperacoesCobrancas::cancelar(const QList<_TDado> &marcadas, const Passo &passo)
{
    return paraCada(marcadas, passo, [this](const _TDado &d, Contagem &c) {
        if (d.status != 0)
            return;
        // an agreement's installment is not cancelled by itself
        QString erroAcordo;
        if (cobrancaEmAcordo(d.idRecebimento, &erroAcordo)) {
            if (erroAcordo.isEmpty())
                ++c.falhas;
            else
                recusar(c, d, erroAcordo);
            return;
        }
        // a charge the bank registered goes out as a write-off in the next remittance,
        // or is named to the clerk where no remittance goes to its bank; a settlement's
        // difference it took waits again for the next charge
        QString aPedir;
        const auto baixa = [&](TKxBDados &dados) {
            dados.exe(TCobranca::sqlBaixaAposCancelamento(d.idRecebimento));
            dados.exe(LinhasAguardando::sqlDevolver(d.idRecebimento));
            aPedir = BaixaNoBanco::aPedir(dados.conexao(), d.idRecebimento);
        };
        if (executarNoStatusCom(d, sqlStatus(d, QStringLiteral("2")), baixa, 2, c) && !aPedir.isEmpty())
            c.baixasAPedir << aPedir;
    });
}

QString OperacoesCobrancas::resumoCancelamento(const Contagem &c, int liquidadasDesmarcadas)
{
    return BaixaNoBanco::juntar(
        {QStringLiteral("Canceladas com sucesso: %1\r\nFalharam: %2\r\nFalharam pois estão liquidadas: %3")
             .arg(c.feitas)
             .arg(c.falhas)
             .arg(liquidadasDesmarcadas),
         BaixaNoBanco::aviso(c.baixasAPedir)});
}

OperacoesCobrancas::Contagem OperacoesCobrancas::desfazerCancelamento(const QList<_TDado> &marcadas,
                                                                     const Passo &passo)
{
    return paraCada(marcadas, passo, [this](const _TDado &d, Contagem &c) {
        if (d.status != 2)
            return;
        bool baixada = false;
        QStringList alterada;
        const auto noBanco = [&](TKxBDados &dados) {
            if (const QString recusa = TCobranca::recusaReabertura(dados, d.idRecebimento); !recusa.isEmpty())
                throw Recusada{recusa};
            if (const QString recusa = LinhasAguardando::retomar(dados.conexao(), d.idRecebimento); !recusa.isEmpty())
                throw Recusada{recusa};
            baixada = TCobranca::reabrirNaRemessa(dados, d.idRecebimento);
            // The credits it took back are split again as its issue splits them: never
            // below zero (an earlier version could leave one so), settled by them at 0,00.
            const auto credito = CreditoNaCobranca::reequilibrar(dados.conexao(), d.idRecebimento);
            if (!credito.recusa.isEmpty())
                throw Recusada{credito.recusa};
            alterada = credito.avisos;
            if (!credito.liquidacao.isEmpty())
                alterada << credito.liquidacao;
        };
        if (!executarNoStatusCom(d, sqlStatus(d, QStringLiteral("0")), noBanco, 0, c))
            return;
        if (baixada)
            c.baixadasPeloBanco << QString::number(d.idRecebimento);
        c.valoresAlterados << alterada;
    });
}

QString OperacoesCobrancas::resumoDesfazer(const Contagem &c)
{
    QString texto = QStringLiteral("Cancelamentos desfeitos com sucesso: %1\r\nFalharam: %2").arg(c.feitas).arg(c.falhas);
    if (!c.baixadasPeloBanco.isEmpty())
        texto += Crlf + Crlf + TCobranca::avisoBaixadasPeloBanco(c.baixadasPeloBanco);
    // what the credits it took back did to each charge
    if (!c.valoresAlterados.isEmpty())
        texto += Crlf + Crlf + c.valoresAlterados.join(Crlf);
    return texto;
}

// Reversal -------------------------------------------------------------------------

QStringList OperacoesCobrancas::sqlEstorno(const _TDado &d)
{
    const QString id = q(QString::number(d.idRecebimento));
    // The remittance columns stay as stored: what the bank holds is decided on them
    // after the charge row (reabrirNaRemessa), never on the list's copy. So do the
    // issued amount, the due date, the slip's number and the date of the last edit:
    // the charge comes back for what it was issued for as stored, not for what the
    // list read before another clerk re-issued it; open again, or replaced again
    // while an agreement that stands holds it.
    QString update = QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=")
                     + TCobranca::sqlStatusAposEstorno(d.idRecebimento);
    update += QStringLiteral(", VL_TOTAL_RECB=VL_EMITIDO_RECB")
              + QStringLiteral(", DT_RECEBIMENTO_RECB=NULL, DT_LIQUIDACAO_RECB=NULL")
              + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB=") + id;
    // A settlement's difference the charge took when issued stays on it: open
    // again, the charge bills it with the amount it was issued for.
    return {QStringList{QStringLiteral("DELETE FROM COMPO_RECEBIMENTO"),
                        QStringLiteral("WHERE ID_PGMTINDEVIDO_COMP =") + id,
                        QStringLiteral("AND ID_BOLETO_COMP IS NULL")}
                .join(Crlf),
            update,
            QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=") + id
                + QStringLiteral(" AND Fl_ESPECIAL_COMP = 1 AND NOT ") + LinhasAguardando::condicaoTomada()};
}

OperacoesCobrancas::Contagem OperacoesCobrancas::estornar(const QList<_TDado> &marcadas, const Passo &passo)
{
    return paraCada(marcadas, passo, [this](const _TDado &d, Contagem &c) {
        try {
            // only a settled charge has a credit date
            const QDate credito = d.status == 1 ? d.dataCredito.date() : QDate();
            if (!credito.isValid())
                throw KxError(QStringLiteral("Sem data de crédito."));
            if (m_usuario && m_usuario->CheckMonthClosed(m_idEmpresa, credito))
                ++c.outras;
            else {
                QStringList sqls = sqlEstorno(d);
                // only the settlement the list showed: one made since stays
                const QString cobranca = sqls.takeAt(IndiceAtualizacaoEstorno) + QStringLiteral(" AND ")
                                         + TCobranca::condicaoLiquidacaoVista(TCobranca::liquidacaoDaLista(d));
                bool baixada = false;
                bool substituida = false;
                QString devolvido;
                QStringList aPedir;
                QStringList alterados;
                const auto depois = [&](TKxBDados &dados) {
                    alterados.clear();
                    // Settled here and then paid at the bank: the bank's payment stands
                    // whatever the clerk's settlement was.
                    if (TCobranca::pagaNoBancoDepoisDeEncerrada(dados, d.idRecebimento))
                        throw Recusada{QStringLiteral(
                            "O banco informou o pagamento do boleto depois que a cobrança foi liquidada aqui: "
                            "estornada, ela voltaria a cobrar uma dívida já paga. Confira o pagamento no retorno.")};
                    // the bank's own settlement reversed here (the statement above checked
                    // the stored one against the list's): its file read again is that payment
                    TCobranca::guardarPagamentoDoBanco(dados, d.idRecebimento,
                                                       SituacaoBanco::PagamentoGuardado::EstornadoAqui,
                                                       TCobranca::liquidacaoDaLista(d));
                    substituida = TCobranca::travarAcordosDoOriginal(dados, d.idRecebimento);
                    if (const QString recusa =
                            TCobranca::recolherCobrancaDaDiferenca(dados, d.idRecebimento, &aPedir, &alterados);
                        !recusa.isEmpty())
                        throw Recusada{recusa};
                    for (const QString &sql : sqls)
                        dados.exe(sql);
                    // settled by a credit: the credit waits again, the charge bills its own amount
                    devolvido = LiquidacaoPeloCredito::desfazer(dados.conexao(), d.idRecebimento);
                    baixada = TCobranca::reabrirNaRemessa(dados, d.idRecebimento, SituacaoBanco::Evento::Estorno);
                    TCobranca::voltarParaContaDoBoleto(dados, d.idRecebimento);
                };
                if (executarNoStatusCom(d, cobranca, depois, 0, c)) {
                    c.baixasAPedir << aPedir;
                    c.valoresAlterados << alterados;
                    if (!devolvido.isEmpty())
                        c.creditosDevolvidos << devolvido;
                    if (substituida)
                        c.substituidas << QString::number(d.idRecebimento);
                    else if (baixada)
                        c.baixadasPeloBanco << QString::number(d.idRecebimento);
                }
            }
        } catch (const KxError &) {
            ++c.falhas;
        }
    });
}

QString OperacoesCobrancas::resumoEstorno(const Contagem &c)
{
    QString texto = QStringLiteral("Estornados com sucesso: %1.\r\nFalharam: %2.\r\nFalharam pois o mês está fechado: %3.")
                        .arg(c.feitas)
                        .arg(c.falhas)
                        .arg(c.outras);
    if (!c.substituidas.isEmpty())
        texto += Crlf + Crlf
                 + QStringLiteral("Cobranças substituídas por acordo: %1.\r\nVoltaram a ser substituídas: as parcelas "
                                  "do acordo cobram a dívida.")
                       .arg(c.substituidas.join(QStringLiteral(", ")));
    if (!c.baixadasPeloBanco.isEmpty())
        texto += Crlf + Crlf + TCobranca::avisoBaixadasPeloBanco(c.baixadasPeloBanco);
    if (!c.valoresAlterados.isEmpty())
        texto += Crlf + Crlf + c.valoresAlterados.join(Crlf);
    if (!c.creditosDevolvidos.isEmpty())
        texto += Crlf + Crlf + c.creditosDevolvidos.join(Crlf);
    return BaixaNoBanco::juntar({texto, BaixaNoBanco::aviso(c.baixasAPedir)});
}

// Due date -----------------------------------------------------------------------

OperacoesCobrancas::Contagem OperacoesCobrancas::alterarVencimento(const QList<_TDado> &marcadas,
                                                                  const QDate &vencimento, const Passo &passo)
{
    return paraCada(marcadas, passo, [&](const _TDado &d, Contagem &c) {
        AlteracaoVencimento::Resultado r;
        // the row held from the status the list showed; the rest decided on it
        const bool feita = executarNoStatusCom(
            d,
            QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB WHERE ID_RECEBIMENTO_RECB=")
                + q(QString::number(d.idRecebimento)),
            [&](TKxBDados &dados) {
                r = AlteracaoVencimento::aplicar(dados, d.idRecebimento, vencimento);
                if (r.destino == AlteracaoVencimento::Destino::Recusada)
                    throw Recusada{r.motivo.isEmpty() ? QStringLiteral("A cobrança foi alterada por outro usuário.")
                                                      : r.motivo};
            },
            std::nullopt, c);
        if (feita && r.destino == AlteracaoVencimento::Destino::AoBanco)
            c.aoBanco << QString::number(d.idRecebimento);
        if (feita && r.destino == AlteracaoVencimento::Destino::SemRemessa)
            c.semRemessa << AlteracaoVencimento::semRemessa(QString::number(d.idRecebimento), r);
        // what the bank holds kept the date: told in the summary, not as a conflict
        if (!feita && !r.motivo.isEmpty() && !c.recusas.isEmpty())
            c.mantidasNoBanco << c.recusas.takeLast();
    });
}

QString OperacoesCobrancas::resumoVencimento(const Contagem &c)
{
    QString texto = QStringLiteral("Cobranças com vencimento alterado: ") + QString::number(c.feitas) + Crlf
                    + QStringLiteral("Falharam: ") + QString::number(c.falhas);
    if (!c.aoBanco.isEmpty())
        texto += Crlf + Crlf + AlteracaoVencimento::avisoAoBanco(c.aoBanco);
    if (!c.semRemessa.isEmpty())
        texto += Crlf + Crlf + AlteracaoVencimento::avisoSemRemessa(c.semRemessa);
    if (!c.mantidasNoBanco.isEmpty())
        texto += Crlf + Crlf + QStringLiteral("Vencimento mantido:") + Crlf + c.mantidasNoBanco.join(Crlf);
    return texto;
}

// Rates -------------------------------------------------------------------------

OperacoesCobrancas::Contagem OperacoesCobrancas::alterarTaxa(const QList<_TDado> &marcadas,
                                                            const QStringList &antigas, bool multa,
                                                            const QString &taxa, const Passo &passo)
{
    qsizetype i = 0;
    return paraCada(marcadas, passo, [&](const _TDado &d, Contagem &c) {
        const QString antiga = antigas.value(i++);
        if (d.idOnline != 0)
            return;
        TCobranca cobranca(m_conexao);
        TKxParams params = cobranca.alterarTaxaCobrancaGp(m_usuario);
        params.SetParam(QStringLiteral("ID_COBRANCA"), QString::number(d.idRecebimento));
        params.SetParam(QStringLiteral("TIPO"), multa ? QStringLiteral("MULTA") : QStringLiteral("JUROS"));
        params.SetParam(QStringLiteral("VALOR"), taxa);
        params.SetParam(QStringLiteral("VALOR_OLD"), antiga);
        const QStringList resposta = cobranca.alterarTaxaCobranca(params.CheckParams());
        const QString erro = erroDe(resposta);
        if (erro.isEmpty()) {
            ++c.feitas;
            return;
        }
        ++c.falhas;
        const QString linha = QStringLiteral("Cobrança #") + QString::number(d.idRecebimento) + QStringLiteral(": ") + erro;
        if (resposta.contains(QStringLiteral("id_erro=") + QString::number(TCobranca::ErroTaxaNoBanco)))
            c.mantidasNoBanco << linha;
        else
            c.recusas << linha;
    });
}

QString OperacoesCobrancas::resumoTaxa(const Contagem &c, bool multa)
{
    const QString tipo = multa ? QStringLiteral("MULTA") : QStringLiteral("JUROS");
    QString texto = QStringLiteral("Foram alterados a taxa de ") + tipo + QStringLiteral(" de ")
                    + QString::number(c.feitas) + QStringLiteral(" cobranças");
    if (!c.mantidasNoBanco.isEmpty())
        texto += Crlf + Crlf + QStringLiteral("Taxa mantida:") + Crlf + c.mantidasNoBanco.join(Crlf);
    return texto;
}
