#include "InadimplenciaClass.h"

#include "CobrancaEncargos.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "customDados.h"

namespace Inadimplencia {

namespace {

// Each amount as the charge's statement shows it: two decimals.
Currency emCentavos(Currency valor)
{
    return KxUteis::ToCurrency(KxUteis::CurrencyToText(valor));
}

} // namespace

QList<LinhaInadimplente> listar(TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado,
                                int ordem, const QDate &posicao, QString *erro)
{
    QList<LinhaInadimplente> linhas;
    TSacado sacados;
    TKxParams params = sacados.listarInadimplentesGp(usuario);
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
    params.SetParam(QStringLiteral("ID_EMPRESA_EMP"), idEmpresa);
    params.SetParam(QStringLiteral("ORDER"), QString::number(ordem));
    params.SetParam(QStringLiteral("INAD"), QStringLiteral("1"));
    params.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), posicao.toString(QStringLiteral("dd/MM/yyyy")));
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

    // The late-payment amounts of every listed charge, read at once.
    QHash<int, EncargosCobranca> encargos;
    try {
        TcustomDados dados;
        QString condicao = QStringLiteral("RECEBIMENTO.FL_STATUS_RECB=0 AND RECEBIMENTO.DT_VENCIMENTO_RECB < ")
                           + SqlTexto::literal(KxUteis::SqlDate(posicao))
                           + QStringLiteral(" AND RECEBIMENTO.ID_EMPRESA_EMP=") + SqlTexto::literal(idEmpresa);
        if (!idSacado.trimmed().isEmpty())
            condicao += QStringLiteral(" AND RECEBIMENTO.ID_SACADO_SAC=") + SqlTexto::literal(idSacado);
        encargos = encargosDasCobrancas(dados, condicao, QDateTime(posicao, QTime(0, 0)));
    } catch (const std::exception &) {
        if (erro)
            *erro = QStringLiteral("Erro ao calcular os encargos.");
        return linhas;
    }

    for (; !sacados.Eof(); sacados.Next()) {
        const QString id = sacados.AsString(QStringLiteral("ID_SACADO_SAC"));
        if (linhas.isEmpty() || linhas.last().idSacado != id) {
            QString codigo = sacados.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
            if (codigo.isEmpty())
                codigo = id;
            linhas.append({id, codigo + QLatin1Char('/') + sacados.AsString(QStringLiteral("ST_NOME_SAC")), 0, {}});
        }
        LinhaInadimplente &l = linhas.last();
        const EncargosCobranca e = encargos.value(sacados.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")));
        l.saldo += emCentavos(sacados.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))) + emCentavos(e.multa)
                   + emCentavos(e.juros) + emCentavos(e.atualizacao) + emCentavos(e.honorarios);
        ++l.cobrancas;
    }
    return linhas;
}

} // namespace Inadimplencia
