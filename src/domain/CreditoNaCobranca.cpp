#include "CreditoNaCobranca.h"

#include "ComandoPreparado.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "LiquidacaoPeloCredito.h"

namespace CreditoNaCobranca {

Resultado reequilibrar(ConexaoDados *conexao, qint64 idCobranca)
{
    const ValorSql id = ValorSql::inteiro(idCobranca);
    const ResultadoSql r = ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB, VL_EMITIDO_RECB FROM RECEBIMENTO "
                                                           "WHERE ID_RECEBIMENTO_RECB = ?"),
                                            conexao)
                               .consultar({id});
    Resultado resultado;
    if (r.vazio())
        return resultado;
    const int status = int(r.inteiro(0, QStringLiteral("FL_STATUS_RECB")));
    const Currency emitido = r.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"));
    resultado.valor = emitido;
    // open, settled by the credit alone (the caller knows), or cancelled with the
    // credits its cancellation undone would take again
    if (status != 0 && status != 1 && status != 2 && status != 3)
        return resultado;
    const bool cancelada = status == 2;
    if (emitido < Currency()) {
        const QList<LinhasAguardando::Linha> creditos = LinhasAguardando::creditosDa(conexao, idCobranca, cancelada);
        Currency credito;
        for (const LinhasAguardando::Linha &c : creditos)
            credito += c.valor;
        // as issued: the charge's own amount takes the credits, oldest first, down to zero
        const QList<LinhasAguardando::Parte> partes = LinhasAguardando::repartir(emitido - credito, creditos);
        for (const LinhasAguardando::Linha &c : creditos) {
            Currency fica;
            for (const LinhasAguardando::Parte &p : partes)
                if (p.linha.id == c.id)
                    fica = p.valor;
            if (fica == c.valor)
                continue;
            if (!LinhasAguardando::devolver(conexao, idCobranca, cancelada, c, fica)) {
                resultado.recusa = QStringLiteral("A cobrança #%1 foi alterada por outro usuário. Tente novamente.")
                                       .arg(idCobranca);
                return resultado;
            }
            resultado.devolvido += fica - c.valor;
        }
        resultado.valor = emitido + resultado.devolvido;
        if (resultado.valor < Currency()) {
            resultado.recusa = QStringLiteral("A cobrança #%1 ficaria com valor negativo (%2), sem crédito que o "
                                              "explique. Nada foi gravado.")
                                   .arg(idCobranca)
                                   .arg(KxUteis::CurrencyToText(resultado.valor));
            return resultado;
        }
        if (ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = VL_TOTAL_RECB + CAST(? AS NUMERIC(18,4)), "
                                            "VL_EMITIDO_RECB "
                                            "= ? WHERE ID_RECEBIMENTO_RECB = ? AND VL_EMITIDO_RECB = ?"),
                             conexao)
                .executar({ValorSql::dinheiro(resultado.devolvido), ValorSql::dinheiro(resultado.valor), id,
                           ValorSql::dinheiro(emitido)})
            != 1) {
            resultado.recusa =
                QStringLiteral("A cobrança #%1 foi alterada por outro usuário. Tente novamente.").arg(idCobranca);
            return resultado;
        }
        resultado.avisos << QStringLiteral("Cobrança #%1%2: o crédito de %3 que ela não usa mais volta a aguardar a "
                                           "próxima cobrança do cliente.")
                                .arg(idCobranca)
                                .arg(cancelada ? QStringLiteral(", cancelada") : QString())
                                .arg(KxUteis::CurrencyToText(resultado.devolvido));
        // still settled by the credits it keeps: its text names them
        if (status == 1)
            ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET TX_REMESSAMSG_RECB = ? WHERE ID_RECEBIMENTO_RECB = ? "
                                            "AND FL_STATUS_RECB = 1"),
                             conexao)
                .executar({ValorSql::texto(LiquidacaoPeloCredito::texto(conexao, idCobranca)), id});
    }
    // left at 0,00 by a credit it still takes: no slip to pay, the credit settles it
    if ((status == 0 || status == 3) && resultado.valor.isZero() && LiquidacaoPeloCredito::liquidar(conexao, idCobranca))
        resultado.liquidacao = LiquidacaoPeloCredito::aviso(conexao, idCobranca);
    return resultado;
}

QString recusaSemValor(ConexaoDados *conexao, qint64 idCobranca)
{
    if (ComandoPreparado(QStringLiteral("SELECT 1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ? AND FL_STATUS_RECB IN "
                                        "(0, 3) AND VL_EMITIDO_RECB = 0 AND VL_TOTAL_RECB = 0"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)})
            .vazio())
        return {};
    return QStringLiteral("A cobrança ficaria em aberto no valor de 0,00: não há nada a cobrar nem crédito do cliente "
                          "que a liquide, e o banco não registra boleto sem valor. Inclua na composição o que cobrar. "
                          "Nada foi gravado.");
}

} // namespace CreditoNaCobranca
