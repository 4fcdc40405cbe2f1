#include "MensalidadeClass.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "ComandoPreparado.h"
#include "ErroServidor.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "LiquidacaoPeloCredito.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <QSet>

namespace {

const char *const ColunasMes[12] = {"FL_JAN_MENS", "FL_FEV_MENS", "FL_MAR_MENS", "FL_ABR_MENS",
                                    "FL_MAI_MENS", "FL_JUN_MENS", "FL_JUL_MENS", "FL_AGO_MENS",
                                    "FL_SET_MENS", "FL_OUT_MENS", "FL_NOV_MENS", "FL_DEZ_MENS"};

struct Linha
{
    int id = 0;
    int idProduto = 0;
    Currency valor; // value times quantity
    QString descricao;
    QString complemento;
};

// A line's amount as the charge bills it: value times quantity, in cents, for the
// charge adds up the lines as they are printed.
Currency valorDaLinha(Currency valor, Currency quantidade)
{
    return (valor * quantidade.toLongDouble()).rounded(2);
}

// What makes a recurring line due in the month of [de, ate] (literals), on its own table.
QString condicaoDevida(const QString &alias, const QString &de, const QString &ate, int mes)
{
    return QStringLiteral("%1DT_INICIO_MENS <= %2 AND (%1DT_FIM_MENS IS NULL OR %1DT_FIM_MENS >= %3) "
                          "AND COALESCE(%1%4, 0) = 0")
        .arg(alias, ate, de, QLatin1String(ColunasMes[mes - 1]));
}

// One charge to issue: a customer's recurring charges on one account.
struct Grupo
{
    int idSacado = 0;
    int idConta = 0;
    int dia = 0;
    QList<Linha> linhas;
};

// The lines of a month a generation may still bill. Each line's row is taken for
// the transaction before the month's charges are asked for it: a clerk generating
// the same month at once waits for the other's charge and then finds it, instead of
// billing the customer again. The row taken is the one billed: a line another clerk
// ended or changed since the list was read is billed as stored, or not at all; one
// moved to another customer or account meanwhile is left for the next generation,
// which bills it where it is then (its month is not marked billed).
class GeracaoReservada
{
public:
    GeracaoReservada(ConexaoDados *conexao, const QDate &mes, const QString &condicao)
        : m_mes(mes),
          m_trava(QStringLiteral("SELECT ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ID_CONTA_CB, ID_PRODUTO_PRD, "
                                 "ST_VALOR_MENS, ST_QNTD_MENS, ST_DESCRICAO_MENS, ST_COMPLEMENTO_MENS "
                                 "FROM MENSALIDADE WHERE ID_MENSALIDADE_MENS = ? AND ")
                      + condicao + QStringLiteral(" WITH LOCK"),
                  conexao),
          m_gerada(QStringLiteral("SELECT FIRST 1 ID_COMPOSICAO_COMP FROM COMPO_RECEBIMENTO "
                                  "WHERE ID_MENSALIDADE_COMP = ? AND ST_MESANO_COMP = ?"),
                   conexao),
          m_sacado(QStringLiteral("SELECT ST_DIAVENCIMENTO_SAC FROM SACADO WHERE ID_SACADO_SAC = ? "
                                  "AND (DT_DESATIVACAO_SAC IS NULL OR DT_DESATIVACAO_SAC >= ?)"),
                   conexao)
    {
    }

    // The customer's due day as stored, 0 when the customer no longer takes the
    // month's charges (deactivated before it, or without a due day).
    int diaDoSacado(int idSacado)
    {
        const ResultadoSql r = m_sacado.consultar({ValorSql::inteiro(idSacado), ValorSql::data(m_mes)});
        return r.vazio() ? 0 : std::max(0, int(r.inteiro(0, QStringLiteral("ST_DIAVENCIMENTO_SAC"))));
    }

    // The group's lines to bill, as stored; geradas counts those already billed for
    // the month, mudadas those now on another customer or account.
    QList<Linha> aindaNaoGeradas(const Grupo &grupo, int &geradas, int &mudadas)
    {
        QList<Linha> livres;
        for (const Linha &lida : grupo.linhas) {
            const ResultadoSql guardada = travar(lida.id);
            if (guardada.vazio())
                continue; // no longer due this month
            if (!m_gerada.consultar({ValorSql::inteiro(lida.id), ValorSql::data(m_mes)}).vazio()) {
                ++geradas;
                continue;
            }
            if (guardada.inteiro(0, QStringLiteral("ID_CLIENTE_MENS")) != grupo.idSacado
                || guardada.inteiro(0, QStringLiteral("ID_CONTA_CB")) != grupo.idConta) {
                ++mudadas;
                continue;
            }
            Linha l = lida;
            l.idProduto = int(guardada.inteiro(0, QStringLiteral("ID_PRODUTO_PRD")));
            l.valor = valorDaLinha(guardada.dinheiro(0, QStringLiteral("ST_VALOR_MENS")),
                                   guardada.dinheiro(0, QStringLiteral("ST_QNTD_MENS")));
            l.descricao = guardada.texto(0, QStringLiteral("ST_DESCRICAO_MENS"));
            l.complemento = guardada.texto(0, QStringLiteral("ST_COMPLEMENTO_MENS"));
            livres << l;
        }
        return livres;
    }

private:
    ResultadoSql travar(int id)
    {
        // Read committed: the other clerk's commit this one waited for comes back
        // as a conflict; taken again, the row is free and the other's lines show.
        for (int tentativa = 1;; ++tentativa) {
            try {
                return m_trava.consultar({ValorSql::inteiro(id)});
            } catch (const ErroDados &e) {
                if (!ErrosServidor::conflito(e) || tentativa == 3)
                    throw;
            }
        }
    }

    QDate m_mes;
    ComandoPreparado m_trava;
    ComandoPreparado m_gerada;
    ComandoPreparado m_sacado;
};

// Issues the group's charge and writes its lines, in the caller's transaction;
// false, with the reason in resultado, when the charge was refused.
bool gerarCobranca(TCobranca &cobrancas, ComandoPreparado &linha, const Grupo &g, const QDate &primeiro,
                   const QString &mesAno, TDadosSeguranca *usuario, TMensalidadeClass::ResultadoGeracao &resultado)
{
    const auto falhou = [&](const QStringList &r) {
        const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), r);
        if (erro.trimmed().isEmpty() && Principal::valorDaLista(QStringLiteral("id_erro"), r).isEmpty())
            return false;
        resultado.erros << erro;
        return true;
    };
    const auto texto = [](const QString &v) { return v.isEmpty() ? ValorSql::nulo() : ValorSql::texto(v); };
    Currency total;
    for (const Linha &l : g.linhas)
        total += l.valor;
    // The customer's differences left by a settlement are billed with the month: the
    // charge is issued (and its audit line written) for the amount it is stored at.
    const QList<LinhasAguardando::Parte> partes =
        LinhasAguardando::paraCobranca(cobrancas.conexao(), g.idSacado, total);
    const QDate vencimento(primeiro.year(), primeiro.month(), std::min(g.dia, primeiro.daysInMonth()));
    TKxParams params = cobrancas.gerarBoletoGp(usuario);
    params.SetParam(QStringLiteral("IdSacado"), QString::number(g.idSacado));
    params.SetParam(QStringLiteral("idContaBanco"), QString::number(g.idConta));
    params.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
    params.SetParam(QStringLiteral("dtVencimento"), vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    params.SetParam(QStringLiteral("valor"), KxUteis::CurrencyToText(total + LinhasAguardando::soma(partes)));
    params.SetParam(QStringLiteral("complemento"), QStringLiteral("Mensalidade ") + mesAno);
    if (falhou(cobrancas.gerarBoleto(params.CheckParams())))
        return false;
    const TCobranca::CobrancaEmitida &emitida = cobrancas.ultimaEmitida();
    for (const Linha &l : g.linhas)
        linha.executar({ValorSql::inteiro(emitida.id), ValorSql::inteiro(g.idSacado), ValorSql::inteiro(l.id),
                        ValorSql::data(primeiro), ValorSql::dinheiro(l.valor), texto(l.descricao),
                        texto(l.complemento), l.idProduto ? ValorSql::inteiro(l.idProduto) : ValorSql::nulo(),
                        texto(emitida.banco), texto(emitida.agencia), texto(emitida.conta),
                        ValorSql::inteiro(g.idConta)});
    // taken as counted, or the whole month's work stops: another clerk took one meanwhile
    if (const QString recusa = LinhasAguardando::tomar(cobrancas.conexao(), emitida.id, partes, &resultado.avisos);
        !recusa.isEmpty())
        throw KxError(recusa);
    if (falhou(cobrancas.numerarEmitida()))
        return false;
    // covered whole by the customer's credit: settled by it, no slip to pay
    if (LiquidacaoPeloCredito::liquidar(cobrancas.conexao(), emitida.id))
        resultado.liquidadasPeloCredito << LiquidacaoPeloCredito::aviso(cobrancas.conexao(), emitida.id);
    return true;
}

} // namespace

TMensalidadeClass::ResultadoGeracao TMensalidadeClass::gerarCobrancasDoMes(const QDate &mes, TDadosSeguranca *usuario,
                                                                           const std::function<void(int, int)> &progresso)
{
    ResultadoGeracao resultado;
    if (!usuario || !usuario->HasRight(10)) {
        resultado.erros << QStringLiteral("Acesso negado.");
        return resultado;
    }
    const QDate primeiro(mes.year(), mes.month(), 1);
    const QDate ultimo(mes.year(), mes.month(), primeiro.daysInMonth());
    const QString de = SqlTexto::literal(KxUteis::SqlDate(primeiro));
    const QString ate = SqlTexto::literal(KxUteis::SqlDate(ultimo));

    QList<Grupo> grupos;
    try {
        // Lines already generated for the month, whatever charge holds them.
        QSet<int> geradas;
        for (OpenSql(QStringLiteral("SELECT ID_MENSALIDADE_COMP FROM COMPO_RECEBIMENTO WHERE ST_MESANO_COMP=") + de
                     + QStringLiteral(" AND ID_MENSALIDADE_COMP IS NOT NULL"));
             !Eof(); Next())
            geradas.insert(AsIntegerAt(0));

        OpenSql(QStringList{
            QStringLiteral("SELECT M.ID_MENSALIDADE_MENS, M.ID_CLIENTE_MENS, M.ID_CONTA_CB, M.ID_PRODUTO_PRD, M.ST_VALOR_MENS, "
                           "M.ST_QNTD_MENS, M.ST_DESCRICAO_MENS, M.ST_COMPLEMENTO_MENS, S.ST_DIAVENCIMENTO_SAC"),
            QStringLiteral("FROM MENSALIDADE M JOIN SACADO S ON (S.ID_SACADO_SAC = M.ID_CLIENTE_MENS)"),
            QStringLiteral("WHERE ") + condicaoDevida(QStringLiteral("M."), de, ate, mes.month()),
            QStringLiteral("AND (S.DT_DESATIVACAO_SAC IS NULL OR S.DT_DESATIVACAO_SAC >= ") + de + QStringLiteral(")"),
            QStringLiteral("AND S.ST_DIAVENCIMENTO_SAC > 0"),
            QStringLiteral("ORDER BY M.ID_CLIENTE_MENS, M.ID_CONTA_CB, M.ID_MENSALIDADE_MENS"),
        }.join(QLatin1Char('\n')));
        for (; !Eof(); Next()) {
            const int id = AsInteger(QStringLiteral("ID_MENSALIDADE_MENS"));
            if (geradas.contains(id)) {
                ++resultado.jaGeradas;
                continue;
            }
            const int sacado = AsInteger(QStringLiteral("ID_CLIENTE_MENS"));
            const int conta = AsInteger(QStringLiteral("ID_CONTA_CB"));
            if (grupos.isEmpty() || grupos.last().idSacado != sacado || grupos.last().idConta != conta)
                grupos.append({sacado, conta, AsInteger(QStringLiteral("ST_DIAVENCIMENTO_SAC")), {}});
            Linha l;
            l.id = id;
            l.idProduto = AsInteger(QStringLiteral("ID_PRODUTO_PRD"));
            l.valor = valorDaLinha(AsCurrency(QStringLiteral("ST_VALOR_MENS")), AsCurrency(QStringLiteral("ST_QNTD_MENS")));
            l.descricao = AsString(QStringLiteral("ST_DESCRICAO_MENS"));
            l.complemento = AsString(QStringLiteral("ST_COMPLEMENTO_MENS"));
            grupos.last().linhas.append(l);
        }
    } catch (const std::exception &) {
        resultado.erros << QStringLiteral("Erro ao listar as mensalidades.");
        return resultado;
    }

    TCobranca cobrancas(conexao());
    // One batch: each account is read once, the statements are prepared once.
    const TCobranca::LoteEmissao lote(cobrancas);
    // each charge's lines go in before a range account's number is taken
    cobrancas.adiarNumeracao(true);
    ComandoPreparado linha(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, "
                                          "ID_MENSALIDADE_COMP, ST_MESANO_COMP, ST_VALOR_COMP, ST_DESCRICAO_COMP, "
                                          "ST_COMPLEMENTO_COMP, ID_PRODUTO_PRD, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                                          "ST_CONTA_CB, ID_CONTA_CB, ID_EMPRESA_COMP) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                           conexao());
    GeracaoReservada reserva(conexao(), primeiro, condicaoDevida(QString(), de, ate, mes.month()));
    const QString mesAno = primeiro.toString(QStringLiteral("MM/yyyy"));
    int feitos = 0;
    int geradasPorOutro = 0;
    int mudadas = 0;
    for (const Grupo &grupo : grupos) {
        // what the group's charge changed elsewhere is told only once it is written
        const qsizetype avisosAntes = resultado.avisos.size();
        const qsizetype liquidadasAntes = resultado.liquidadasPeloCredito.size();
        const auto esquecerAvisos = [&] {
            resultado.avisos.resize(avisosAntes);
            resultado.liquidadasPeloCredito.resize(liquidadasAntes);
        };
        try {
            // The charge and its lines stand or fall together; clerks issuing on one
            // account take its next number in turn.
            TransacaoDados transacao(conexao(), TransacaoDados::Tipo::Fila);
            Grupo g = grupo;
            int geradas = 0;
            // the customer as stored now: deactivated meanwhile, it is not billed
            g.dia = reserva.diaDoSacado(g.idSacado);
            if (g.dia <= 0) {
                mudadas += g.linhas.size();
                g.linhas.clear();
            }
            g.linhas = reserva.aindaNaoGeradas(g, geradas, mudadas);
            geradasPorOutro += geradas;
            resultado.jaGeradas += geradas;
            if (!g.linhas.isEmpty() && gerarCobranca(cobrancas, linha, g, primeiro, mesAno, usuario, resultado)) {
                // a commit whose answer the lost connection took: the charge is looked for
                transacao.commitVerificando([&] { return TCobranca::gravada(conexao(), cobrancas.ultimaEmitida().id); });
                ++resultado.cobrancas;
                resultado.composicoes += g.linhas.size();
            } else {
                esquecerAvisos();
            }
        } catch (const std::exception &e) {
            esquecerAvisos();
            resultado.erros << (ErrosServidor::conflito(e)
                                    ? QStringLiteral("As mensalidades do cliente %1 estão sendo geradas por outro "
                                                     "usuário. Tente novamente.")
                                          .arg(grupo.idSacado)
                                    : QStringLiteral("Erro ao gerar a mensalidade do cliente %1: %2")
                                          .arg(grupo.idSacado)
                                          .arg(QString::fromUtf8(e.what())));
        }
        if (progresso)
            progresso(++feitos, grupos.size());
    }
    if (geradasPorOutro)
        resultado.erros << QStringLiteral("%1 mensalidades foram geradas por outro usuário enquanto esta geração "
                                          "corria; não foram cobradas de novo.")
                               .arg(geradasPorOutro);
    if (mudadas)
        resultado.erros << QStringLiteral("%1 mensalidades mudaram de cliente ou de conta, ou tiveram o cliente "
                                          "desativado, enquanto esta geração corria; não foram cobradas. Gere o mês "
                                          "de novo para cobrá-las como estão gravadas agora.")
                               .arg(mudadas);
    return resultado;
}

void TMensalidadeClass::listarProdutosAtivos()
{
    OpenSql(QStringLiteral("SELECT * FROM PRODUTOS WHERE FL_DESATIVADO_PRD=0 ORDER BY ST_DESCRICAO_PRD"));
}

void TMensalidadeClass::listarGrupos()
{
    OpenSql(QStringLiteral("SELECT * FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP"));
}

void TMensalidadeClass::carregarMensalidade(int idMensalidade)
{
    OpenSql(QStringLiteral("SELECT MENSALIDADE.*, SACADO.ST_NOME_SAC, SACADO.DT_DESATIVACAO_SAC FROM MENSALIDADE, SACADO "
                           "WHERE SACADO.ID_SACADO_SAC=MENSALIDADE.ID_CLIENTE_MENS AND ID_MENSALIDADE_MENS=")
            + QString::number(idMensalidade));
}

namespace {

QString ativoHoje()
{
    return QStringLiteral("(DT_DESATIVACAO_SAC >= ") + SqlTexto::literal(KxUteis::SqlDate(Clock::today()))
           + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)");
}

QList<int> ids(TKxBDados &dados, const QString &sql)
{
    QList<int> lista;
    for (dados.OpenSql(sql); !dados.Eof(); dados.Next())
        lista << dados.AsIntegerAt(0);
    return lista;
}

} // namespace

QList<int> TMensalidadeClass::clientesDoGrupo(const QString &hierarquia)
{
    return ids(*this, QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO LEFT JOIN GRUPO_CLIENTE ON "
                                     "(GRUPO_CLIENTE.ID_GRUPO_GRP = SACADO.ID_GRUPO_GRP) WHERE "
                                     "(ST_HIERARQUIA_GRP STARTING WITH ")
                          + SqlTexto::literal(hierarquia + QLatin1Char('.'))
                          + QStringLiteral(" OR ST_HIERARQUIA_GRP = ") + SqlTexto::literal(hierarquia)
                          + QStringLiteral(") AND ") + ativoHoje() + QStringLiteral(" ORDER BY ID_SACADO_SAC"));
}

QList<int> TMensalidadeClass::clientesDosIds(const QString &lista)
{
    QStringList limpos;
    for (const QString &id : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = id.trimmed().toInt(&ok);
        if (ok)
            limpos << QString::number(n);
    }
    if (limpos.isEmpty())
        return {};
    return ids(*this, QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ID_SACADO_SAC IN (") + limpos.join(QLatin1Char(','))
                          + QStringLiteral(") ORDER BY ID_SACADO_SAC"));
}

QList<int> TMensalidadeClass::clientesAtivos()
{
    return ids(*this, QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ") + ativoHoje()
                          + QStringLiteral(" ORDER BY ID_SACADO_SAC"));
}

GravacaoConferida::Desfecho TMensalidadeClass::encerrarMensalidade(int idMensalidade, const QDate &fim,
                                                                TDadosSeguranca *usuario, const ValoresCarregados &lido)
{
    const auto desfecho = GravacaoConferida(QStringLiteral("MENSALIDADE"),
                                            QStringLiteral("ID_MENSALIDADE_MENS = ") + QString::number(idMensalidade),
                                            lido, conexao())
                              .executar(QStringLiteral("UPDATE MENSALIDADE SET DT_FIM_MENS = ?"), {ValorSql::data(fim)});
    if (desfecho == GravacaoConferida::Desfecho::Gravada && usuario)
        usuario->registrarAuditoria(QStringLiteral("Data de encerramento da mensalidade \"%1\" alterada para %2")
                                        .arg(idMensalidade)
                                        .arg(fim.toString(QStringLiteral("dd/MM/yyyy"))));
    return desfecho;
}

ValoresCarregados TMensalidadeClass::datasLidas(const QDate &inicio, const QDate &fim)
{
    ValoresCarregados lido;
    lido.definir(QStringLiteral("DT_INICIO_MENS"), ValorSql::data(inicio));
    lido.definir(QStringLiteral("DT_FIM_MENS"), ValorSql::data(fim));
    return lido;
}
