#include "AlteracaoVencimento.h"

#include "ComandoPreparado.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "customDados.h"
#include "rkRemessaInstrucoes.h"

namespace AlteracaoVencimento {

namespace {

using SituacaoBanco::Evento;

QString dataSql(const QDate &data)
{
    return SqlTexto::literal(KxUteis::SqlDate(data));
}

QString daCobranca(qint64 id, const QString &condicao)
{
    return QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ") + QString::number(id)
           + (condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + condicao + QStringLiteral(")"));
}

// Read with prepared statements: the caller's transaction may be one of them.
rkRemessaInstrucoes::Remessa remessaDaConta(TKxBDados &dados, qint64 id, QString *banco = nullptr)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT COALESCE(NULLIF(TRIM(RECEBIMENTO.ST_BANCO_CB), ''), "
                                        "CONTA_BANCO.ST_BANCO_CB) AS BANCO, CAST(CONTA_BANCO.NM_CNAB_CB AS VARCHAR(10)) "
                                        "AS CNAB FROM RECEBIMENTO LEFT JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = "
                                        "RECEBIMENTO.ID_CONTA_CB WHERE RECEBIMENTO.ID_RECEBIMENTO_RECB = ?"),
                         dados.conexao())
            .consultar({ValorSql::inteiro(id)});
    if (r.vazio())
        return rkRemessaInstrucoes::Remessa::Nenhuma;
    if (banco)
        *banco = r.texto(0, QStringLiteral("BANCO")).trimmed();
    return rkRemessaInstrucoes::remessa(r.texto(0, QStringLiteral("BANCO")), r.texto(0, QStringLiteral("CNAB")));
}

} // namespace

Resultado aplicar(TKxBDados &dados, qint64 id, const QDate &vencimento, const QString &condicao)
{
    const QString novo = dataSql(vencimento);
    const QString onde = daCobranca(id, condicao);
    // the same date: nothing to tell anyone (the row is held until the commit)
    if (dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET DT_VENCIMENTO_RECB = DT_VENCIMENTO_RECB") + onde
                  + QStringLiteral(" AND DT_VENCIMENTO_RECB = ") + novo)
        == 1)
        return {Destino::Nenhum, {}};
    const QString data = QStringLiteral("UPDATE RECEBIMENTO SET DT_VENCIMENTO_RECB = ") + novo;
    QString banco;
    const rkRemessaInstrucoes::Remessa remessa = remessaDaConta(dados, id, &banco);
    if (remessa == rkRemessaInstrucoes::Remessa::Nenhuma) {
        // The slip reached the bank by the bank's own channel, and nothing the program
        // writes reaches it: the clerk changes the date there.
        const ResultadoSql antes =
            ComandoPreparado(QStringLiteral("SELECT COALESCE(DT_VENCIMENTOBANCO_RECB, DT_VENCIMENTO_RECB) AS DT "
                                            "FROM RECEBIMENTO")
                                 + onde,
                             dados.conexao())
                .consultar();
        if (dados.exe(data + onde + QStringLiteral(" AND ") + SituacaoBanco::condicao(SituacaoBanco::detidos())) == 1)
            return {Destino::SemRemessa, {}, banco, antes.data(0, QStringLiteral("DT"))};
        return dados.exe(data + onde) == 1 ? Resultado{Destino::SoAqui, {}} : Resultado{Destino::Recusada, {}};
    }
    if (remessa == rkRemessaInstrucoes::Remessa::ComNovoVencimento) {
        // The bank's date is kept from the first instruction on: moved again, the
        // slip at the bank still has that one until the bank answers.
        const QString guardado =
            QStringLiteral("CASE WHEN ") + SituacaoBanco::condicao(SituacaoBanco::comVencimentoNoBanco())
            + QStringLiteral(" THEN COALESCE(DT_VENCIMENTOBANCO_RECB, DT_VENCIMENTO_RECB) ELSE DT_VENCIMENTO_RECB END");
        if (dados.exe(data + QStringLiteral(", DT_VENCIMENTOBANCO_RECB = ") + guardado
                      + QStringLiteral(", FL_REMESSASTATUS_RECB = ") + SituacaoBanco::expressaoStatus(Evento::AlterarVencimento)
                      + QStringLiteral(", NM_REMESSA_RECB = ") + SituacaoBanco::expressaoNumero(Evento::AlterarVencimento)
                      + onde + QStringLiteral(" AND ") + SituacaoBanco::condicaoAceita(Evento::AlterarVencimento))
            == 1)
            return {Destino::AoBanco, {}};
    }
    // A slip the bank does not hold goes out, if ever, as an entry with the new date.
    if (dados.exe(data + onde + QStringLiteral(" AND NOT ") + SituacaoBanco::condicao(SituacaoBanco::detidos())) == 1)
        return {Destino::SoAqui, {}};
    // Left as it was: say why, from the row as stored now.
    const ResultadoSql r = ComandoPreparado(QStringLiteral("SELECT COALESCE(FL_REMESSASTATUS_RECB, 0) AS RS, "
                                                           "DT_VENCIMENTO_RECB FROM RECEBIMENTO")
                                                + onde,
                                            dados.conexao())
                               .consultar();
    if (r.vazio())
        return {Destino::Recusada, {}};
    const SituacaoBanco::Estado estado = SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("RS"))));
    if (!SituacaoBanco::bancoDetem(estado))
        return {Destino::Recusada, {}};
    if (estado == SituacaoBanco::Estado::VencimentoEnviado
        || estado == SituacaoBanco::Estado::VencimentoEnviadoSemResposta)
        return {Destino::Recusada, recusaVencimentoEnviado(r.data(0, QStringLiteral("DT_VENCIMENTO_RECB")))};
    return {Destino::Recusada, remessa == rkRemessaInstrucoes::Remessa::SemNovoVencimento ? recusaSemInstrucao()
                                                                                          : recusaBaixaEnviada()};
}

QString avisoAoBanco(const QStringList &ids)
{
    if (ids.isEmpty())
        return {};
    return QStringLiteral("O banco tem o boleto destas cobranças: a alteração de vencimento vai ao banco na próxima "
                          "remessa da conta (%1): %2.")
        .arg(ids.size())
        .arg(ids.join(QStringLiteral(", ")));
}

QString semRemessa(const QString &id, const Resultado &resultado)
{
    return QStringLiteral("Cobrança #%1 (banco %2): no banco, o boleto continua vencendo em %3.")
        .arg(id, resultado.banco, resultado.vencimentoNoBanco.toString(QStringLiteral("dd/MM/yyyy")));
}

QString avisoSemRemessa(const QStringList &linhas)
{
    if (linhas.isEmpty())
        return {};
    return QStringLiteral("O vencimento foi alterado só no programa: o banco tem o boleto destas cobranças e não foi "
                          "avisado, pois o programa não gera a remessa desse banco. Altere o vencimento no banco, "
                          "senão ele continua cobrando pelo vencimento anterior (com a multa e o protesto contados "
                          "dele):\r\n")
           + linhas.join(QStringLiteral("\r\n"));
}

QString recusaDaCobranca(const QString &id, const QString &motivo)
{
    return QStringLiteral("Cobrança #") + id + QStringLiteral(": ")
           + (motivo.isEmpty() ? QStringLiteral("a cobrança foi alterada por outro usuário.") : motivo);
}

QString recusaSemInstrucao()
{
    return QStringLiteral("o banco tem o boleto e a remessa deste banco não leva alteração de vencimento; o vencimento "
                          "foi mantido. Cancele a cobrança (a baixa vai ao banco na próxima remessa) e emita uma nova "
                          "com o novo vencimento.");
}

QString recusaBaixaEnviada()
{
    return QStringLiteral("uma baixa deste boleto foi enviada ao banco e ainda não teve resposta; o vencimento foi "
                          "mantido. Leia o retorno do banco antes de alterá-lo.");
}

QString recusaVencimentoEnviado(const QDate &enviado)
{
    return QStringLiteral("a alteração de vencimento anterior (para %1) foi enviada ao banco e aguarda a resposta: "
                          "leia o retorno do banco antes de alterar o vencimento de novo.")
        .arg(enviado.toString(QStringLiteral("dd/MM/yyyy")));
}

QString sqlReenviarAposReabertura(qint64 idCobranca)
{
    return SituacaoBanco::sqlAplicar(Evento::AlterarVencimento, idCobranca,
                                     {SituacaoBanco::Estado::Registrada, SituacaoBanco::Estado::EntradaEnviada}, 0,
                                     QStringLiteral(" AND DT_VENCIMENTOBANCO_RECB <> DT_VENCIMENTO_RECB"));
}

QString sqlEsquecerVencimentoDoBanco(qint64 idCobranca)
{
    return QStringLiteral("UPDATE RECEBIMENTO SET DT_VENCIMENTOBANCO_RECB = NULL WHERE ID_RECEBIMENTO_RECB = ")
           + QString::number(idCobranca)
           + QStringLiteral(" AND DT_VENCIMENTOBANCO_RECB = DT_VENCIMENTO_RECB");
}

QString sqlEntradaLevaOVencimento(qint64 idCobranca)
{
    return QStringLiteral("UPDATE RECEBIMENTO SET DT_VENCIMENTOBANCO_RECB = NULL WHERE ID_RECEBIMENTO_RECB = ")
           + QString::number(idCobranca) + QStringLiteral(" AND DT_VENCIMENTOBANCO_RECB IS NOT NULL AND ")
           + SituacaoBanco::condicao({SituacaoBanco::Estado::EntradaEnviada});
}

QString recusadaPeloBanco(const QDate &pedido, const QDate &mantido, const QString &motivo)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QString texto = QStringLiteral("Banco recusou a alteração de vencimento para ") + pedido.toString(formato);
    if (!motivo.trimmed().isEmpty())
        texto += QStringLiteral(" (") + motivo.trimmed() + QStringLiteral(")");
    return texto + QStringLiteral(": mantido o vencimento ") + mantido.toString(formato) + QStringLiteral(".");
}

} // namespace AlteracaoVencimento
