// Transfers between the company's bank accounts: one row each, not two entries.

#include "TesourariaClass.h"

#include "TesourariaComum.h"
#include "TransacaoDados.h"

using namespace Tesouraria;
using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

// Names the five parameters registrarTransferencia reads, in one semicolon-separated string; all
// of them except ST_OBSERVACAO_TRANS carry a trailing asterisk.
TKxParams TTesourariaClass::registrarTransferenciaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("VL_VALOR_TRANS*;ID_CONTABANCOORIGEM_CB*;ID_CONTABANCODESTINO_CB*;DT_DATA_TRANS*;"
                                    "ST_OBSERVACAO_TRANS"),
                     usuario);
}

QStringList TTesourariaClass::registrarTransferencia(const TKxParams &params)
{
    // Right 65 is checked before any parameter is read. The error codes then follow one scheme: 1
    // for access, 2 for a refused request, 3 for an exception.
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString valor = param(params, "VL_VALOR_TRANS");
    const QString origem = param(params, "ID_CONTABANCOORIGEM_CB");
    const QString destino = param(params, "ID_CONTABANCODESTINO_CB");
    // Built from the raw parameter text before any check. It serves both as the audit text and as
    // the failure message in the catch.
    const QString texto = QStringLiteral("Transferencia no valor ") + valor + QStringLiteral(" , conta origem ") + origem
                          + QStringLiteral(" conta destino ") + destino;
    try {
        QString mensagem;
        // The closed month is checked on the date as typed, before the accounts or the amount. A
        // date in a closed month returns code 2 with the message mesFechado wrote.
        if (mesFechado(params, param(params, "DT_DATA_TRANS"), &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        // The two accounts are compared as the raw parameter text, before either is turned into a
        // key.
        if (origem == destino)
            return TKxParams::ErrorResult(
                2, QStringLiteral("Impossível registrar transferencia para a mesma conta bancária."));

        // The amount comes as a plain decimal with a point; it must be one.
        bool numero = false;
        // Text that fromDecimalText cannot read throws ConversionError. The catch below turns it
        // into code 3 with texto, not into a code 2 message.
        const Currency quantia = Currency::fromDecimalText(valor.trimmed(), &numero);
        if (!numero)
            throw ConversionError(QStringLiteral("Valor inválido: ") + valor);
        // The direction is the two accounts': a negative amount would leave the cash
        // book and the balances reading the same transfer each its own way.
        if (quantia <= Currency())
            return TKxParams::ErrorResult(2, QStringLiteral("O valor da transferência deve ser maior que zero."));
        // The transaction is opened before the insert and is only handed to confirmar after the
        // audit call.
        TransacaoDados transacao(conexao());
        BeginFields();
        // The amount is written back from the parsed Currency, not from the text received, so the
        // stored text is always the normalised form.
        AddField(QStringLiteral("VL_VALOR_TRANS"), quantia.toDecimalText(), true);
        AddField(QStringLiteral("ID_CONTABANCOORIGEM_CB"), OperacaoDominio::chaveInteira(origem));
        AddField(QStringLiteral("ID_CONTABANCODESTINO_CB"), OperacaoDominio::chaveInteira(destino));
        AddField(QStringLiteral("DT_DATA_TRANS"), dataCampo(param(params, "DT_DATA_TRANS")));
        AddTextField(QStringLiteral("ST_OBSERVACAO_TRANS"), param(params, "ST_OBSERVACAO_TRANS"));
        m_sql.clear();
        // The returned key of the new row is what the check below looks up if the commit's outcome
        // is unknown.
        const QString id = InsertFieldsReturning(QStringLiteral("TRANSFERENCIA"), QStringLiteral("ID_TRANSFERENCIA_TRANS"));
        auditar(params, texto);
        QStringList incerta;
        // confirmar gets the transaction, a check and the in-doubt text. When it returns false,
        // incerta is returned as is. The client recognises that reply with
        // TTesourariaClass::incerta and keeps the transfer as one in doubt.
        if (!confirmar(transacao,
                       [c = conexao(), id] {
                           // The check uses its own TKxBDados on the captured connection, so it
                           // does not reuse this object's open result. It answers true when the
                           // row with the new key exists.
                           TKxBDados linha(c);
                           linha.OpenSql(QStringLiteral("SELECT ID_TRANSFERENCIA_TRANS FROM TRANSFERENCIA "
                                                        "WHERE ID_TRANSFERENCIA_TRANS = ")
                                         + id);
                           return !linha.Eof();
                       },
                       QStringLiteral("A transferência pode ter sido gravada."), &incerta))
            return incerta;
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Impossível fazer a transferencia. ") + texto);
    }
    // Success is ReturnResult(-1), with no key of the new row in the reply.
    return TKxParams::ReturnResult(-1);
}

TKxParams TTesourariaClass::desfazerTransferenciaGp(TDadosSeguranca *usuario)
{
    // Both parameters are starred. VL_VALOR_TRANS is used only in the audit text and is never
    // compared with the stored row.
    return TKxParams(this, QStringLiteral("ID_TRANSFERENCIA_TRANS*;VL_VALOR_TRANS*"), usuario);
}

QStringList TTesourariaClass::desfazerTransferencia(const TKxParams &params)
{
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        // The key goes through chaveInteira before it is concatenated into both SQL statements.
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_TRANSFERENCIA_TRANS"));
        TransacaoDados transacao(conexao());
        // The stored row is read first. An unknown key returns code 2, with the same text as a
        // failure in the catch.
        abrir(QStringLiteral("SELECT DT_DATA_TRANS FROM TRANSFERENCIA WHERE ID_TRANSFERENCIA_TRANS=") + id);
        if (Eof())
            return TKxParams::ErrorResult(2, QStringLiteral("Impossível desfazer esta transferência."));
        QString mensagem;
        // The month check uses the date stored in the row, not one sent by the caller.
        if (mesFechado(params, AsString(QStringLiteral("DT_DATA_TRANS")), &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        executar(QStringLiteral("DELETE FROM TRANSFERENCIA WHERE 1=1 ") + QStringLiteral(" AND ID_TRANSFERENCIA_TRANS = ")
                 + id);
        auditar(params, QStringLiteral("Transferencia desfeita. Valor: ") + param(params, "VL_VALOR_TRANS"));
        // The commit comes after the delete and the audit. An exception in any of them skips it
        // and returns code 2.
        transacao.commit();
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível desfazer esta transferência."));
    }
    return TKxParams::ReturnResult(-1);
}

// The money leaves the origin whatever the sign it was typed with, and enters the
// destination as typed.
TTesourariaClass::TotaisTransferencias TTesourariaClass::somarTransferencias(int conta, const QDate &desde,
                                                                             const QDate &ate)
{
    // Dates are written as quoted SQL date literals from KxUteis::SqlDate.
    const auto dataSql = [](const QDate &d) { return QLatin1Char('\'') + KxUteis::SqlDate(d) + QLatin1Char('\''); };
    // The end date is always bound. The start date adds a lower bound only when it is valid, so an
    // invalid QDate sums from the first transfer.
    QString sql = QStringLiteral("SELECT VL_VALOR_TRANS, ID_CONTABANCOORIGEM_CB, ID_CONTABANCODESTINO_CB") + Crlf
                  + QStringLiteral("FROM TRANSFERENCIA") + Crlf + QStringLiteral("WHERE DT_DATA_TRANS <= ")
                  + dataSql(ate) + Crlf;
    if (desde.isValid())
        sql += QStringLiteral("AND DT_DATA_TRANS >= ") + dataSql(desde) + Crlf;
    abrir(sql + transferenciasDaConta(conta));
    TotaisTransferencias totais;
    for (; !Eof(); Next()) {
        const Currency valor = AsCurrency(QStringLiteral("VL_VALOR_TRANS"));
        // Example: a row of -50,00 whose origin is conta adds 50,00 to enviadas. The same row seen
        // from its destination account adds -50,00 to recebidas.
        if (AsInteger(QStringLiteral("ID_CONTABANCOORIGEM_CB")) == conta)
            totais.enviadas += valor.abs();
        else
            totais.recebidas += valor;
    }
    return totais;
}

TKxParams TTesourariaClass::totalTransferenciasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTA_CB*;DT_INICIO;DT_FIM*"), usuario);
}

QStringList TTesourariaClass::totalTransferencias(const TKxParams &params)
{
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    TotaisTransferencias totais;
    try {
        const int conta = KxUteis::ToInt(param(params, "ID_CONTA_CB"));
        // Any value below 1 is refused with code 2 before a query runs.
        if (conta < 1)
            return TKxParams::ErrorResult(2, QStringLiteral("Informe a conta bancária das transferências."));
        const QString inicio = param(params, "DT_INICIO").trimmed();
        // An empty DT_INICIO becomes an invalid QDate, so there is no lower bound. DT_FIM is
        // always converted.
        totais = somarTransferencias(conta, inicio.isEmpty() ? QDate() : Conversion::toDate(inicio),
                                     Conversion::toDate(param(params, "DT_FIM").trimmed()));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Impossível carregar as transferências"));
    }
    // Both totals follow the success line as NAME=value lines, formatted by CurrencyToText.
    return TKxParams::ReturnResult(-1) << QStringLiteral("RECEBIDAS=") + KxUteis::CurrencyToText(totais.recebidas)
                                       << QStringLiteral("ENVIADAS=") + KxUteis::CurrencyToText(totais.enviadas);
}
