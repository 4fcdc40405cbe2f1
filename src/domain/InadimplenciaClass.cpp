#include "InadimplenciaClass.h"

#include "CobrancaEncargos.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "customDados.h"

#include <optional>

namespace Inadimplencia {

namespace {

// Each amount as the charge's statement shows it: two decimals (the rounding of
// KxUteis::CurrencyToText, without the text).
Currency emCentavos(Currency valor)
{
    return valor.rounded(2);
}

// One row per overdue charge, with what the late-payment amounts read.
TKxParams parametros(TSacado &sacados, TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado,
                     int ordem, const QDate &posicao)
{
    TKxParams params = sacados.listarInadimplentesGp(usuario);
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
    params.SetParam(QStringLiteral("ID_EMPRESA_EMP"), idEmpresa);
    params.SetParam(QStringLiteral("ORDER"), QString::number(ordem));
    params.SetParam(QStringLiteral("INAD"), QStringLiteral("1"));
    params.SetParam(QStringLiteral("COM_ENCARGOS"), QStringLiteral("1"));
    params.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), posicao.toString(QStringLiteral("dd/MM/yyyy")));
    return params;
}

} // namespace

QString sqlListar(TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado, int ordem,
                  const QDate &posicao)
{
    TSacado sacados;
    TKxParams params = parametros(sacados, usuario, idEmpresa, idSacado, ordem, posicao);
    return TSacado::sqlListarInadimplentes(params.CheckParams());
}

QList<LinhaInadimplente> listar(TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado,
                                int ordem, const QDate &posicao, QString *erro)
{
    QList<LinhaInadimplente> linhas;
    TSacado sacados;
    TKxParams params = parametros(sacados, usuario, idEmpresa, idSacado, ordem, posicao);
    QStringList r;
    try {
        r = sacados.listarInadimplentes(params.CheckParams());
    } catch (const std::exception &e) {
        r = TKxParams::ErrorResult(1, QString::fromUtf8(e.what()));
    }
    const QString mensagem = Principal::valorDaLista(QStringLiteral("msg_erro"), r);
    if (!mensagem.trimmed().isEmpty()) {
        if (erro)
            *erro = mensagem;
        return linhas;
    }

    std::optional<EncargosEmLote> lote;
    try {
        lote.emplace(QDateTime(posicao, QTime(0, 0)));
    } catch (const std::exception &) {
        if (erro)
            *erro = QStringLiteral("Erro ao calcular os encargos.");
        return linhas;
    }

    // the listing's columns: id, identifier, name, charge, amount, then due date,
    // interest and fine rates, company, and what the bank holds
    for (; !sacados.Eof(); sacados.Next()) {
        const QString id = sacados.AsStringAt(0);
        if (linhas.isEmpty() || linhas.last().idSacado != id) {
            QString codigo = sacados.AsStringAt(1).trimmed();
            if (codigo.isEmpty())
                codigo = id;
            linhas.append({id, codigo + QLatin1Char('/') + sacados.AsStringAt(2), 0, {}});
        }
        LinhaInadimplente &l = linhas.last();
        const Currency valor = sacados.AsCurrencyAt(4);
        const EncargosCobranca e = lote->calcular(
            sacados.AsIntegerAt(8), valor, sacados.AsDateAt(5), sacados.AsStringAt(6), sacados.AsStringAt(7),
            EncargosNoBanco::doBanco(sacados.AsIntegerAt(9), sacados.AsStringAt(10), sacados.AsStringAt(11),
                                     sacados.AsDateAt(12)));
        l.saldo += emCentavos(valor) + emCentavos(e.multa) + emCentavos(e.juros)
                   + emCentavos(e.atualizacao) + emCentavos(e.honorarios);
        ++l.cobrancas;
    }
    return linhas;
}

} // namespace Inadimplencia
