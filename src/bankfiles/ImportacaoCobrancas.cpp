#include "ImportacaoCobrancas.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "Conversion.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ServicosJanelaPrincipal.h"

using namespace ColunaImportacao;

namespace {

void resultado(TLinhaImportacaoCobranca &linha, int codigo, const QString &texto)
{
    linha.celulas[CodigoStatus] = QString::number(codigo);
    linha.celulas[Status] = texto;
}

} // namespace

QString TResultadoImportacaoCobrancas::mensagem() const
{
    return QString::number(sucessos) + QStringLiteral(" cobranças importadas com sucesso e ") + QString::number(falhas)
           + QStringLiteral(" não foram possivel importar.");
}

QList<int> TImportacaoCobrancas::colunasCabecalho(const QString &cabecalho, const QString &delimitador)
{
    static const std::pair<const char *, const char *> palavras[] = {
        {"CLIENTE", "1"}, {"VENCIMENTO", "2"}, {"VALOR", "3"},  {"COMPLEMENTO", "4"}, {"NOSSONUMERO", "5"},
        {"JUROS", "6"},   {"MULTA", "7"},      {"PRODUTO", "10"}, {"RECEBIMENTO", "11"},
    };
    QString texto = KxUteis::UpperCaseLatin(cabecalho);
    for (const auto &[palavra, numero] : palavras)
        texto.replace(QLatin1String(palavra), QLatin1String(numero));
    QList<int> colunas;
    for (const QString &item : KxUteis::SplitText(texto, delimitador)) {
        const QString t = item.trimmed();
        colunas << (t.isEmpty() ? -1 : KxUteis::ToInt(t));
    }
    return colunas;
}

QList<TLinhaImportacaoCobranca> TImportacaoCobrancas::carregar(const QStringList &linhas, const QString &delimitador)
{
    QList<TLinhaImportacaoCobranca> linhasLidas;
    if (linhas.isEmpty())
        return linhasLidas;
    const QList<int> colunas = colunasCabecalho(linhas.first(), delimitador);
    Principal::progresso().definirTotal(linhas.size() - 1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        TLinhaImportacaoCobranca linha;
        const QStringList campos = KxUteis::SplitText(linhas.at(i), delimitador);
        for (qsizetype j = 0; j < campos.size() && j < colunas.size(); ++j) {
            const int coluna = colunas.at(j);
            if (coluna < 0)
                continue; // skipped, or a number that names no column
            if (coluna == Desconhecidas)
                linha.celulas[Desconhecidas] += campos.at(j).trimmed();
            else if (coluna < Total)
                linha.celulas[coluna] += QLatin1Char(' ') + campos.at(j).trimmed();
        }
        linhasLidas << linha;
        Principal::atualizarProgresso(i);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    return linhasLidas;
}

TResultadoImportacaoCobrancas TImportacaoCobrancas::processar(QList<TLinhaImportacaoCobranca> &linhas,
                                                              const TContaImportacao &conta, const QString &status,
                                                              const QString &produtoPadrao, const QStringList &produtos,
                                                              TServicosJanelaPrincipal &principal,
                                                              TDadosSeguranca *usuario)
{
    TResultadoImportacaoCobrancas r;
    TCobranca cobrancas;
    Principal::progresso().definirTotal(linhas.size() - 1);
    int feitas = 0;
    for (TLinhaImportacaoCobranca &linha : linhas) {
        if (!linha.marcada)
            continue;
        const QString codigo = linha.celula(Cliente);
        if (codigo.trimmed().isEmpty()) {
            resultado(linha, 2, QStringLiteral("Cobrança sem cod. de cliente."));
            ++r.falhas;
            continue;
        }
        QString idSacado;
        if (!principal.buscarSacadoPorCodigo(codigo, idSacado)) {
            resultado(linha, 2, QStringLiteral("Cliente não encontrado."));
            Dialogs::error(codigo + QStringLiteral("Codigo de Cliente Não Encontrado"));
            Principal::registrarLog(QStringLiteral("Erro ao importar cobrança: Cliente não encontrado."));
            ++r.falhas;
            continue;
        }
        // Found: a second run does not create the charge again.
        linha.marcada = false;
        const std::optional<QDate> vencimento = Conversion::readDate(linha.celula(Vencimento).trimmed());
        if (!vencimento) {
            resultado(linha, 2, QStringLiteral("Data de vencimento inválida."));
            ++r.falhas;
            continue;
        }
        const Currency valor = KxUteis::ToCurrency(linha.celula(Valor));
        QString produto = linha.celula(Produto).trimmed();
        if (KxUteis::ToInt(produto) < 1) {
            if (produtoPadrao.isEmpty()) {
                Dialogs::error(QStringLiteral("Informe o produto/serviço para o boleto"));
                Principal::atualizarProgresso(0);
                r.interrompido = r.faltaProduto = true;
                return r;
            }
            produto = produtoPadrao;
        }
        if (!produtos.contains(produto)) {
            resultado(linha, 2, QStringLiteral("ID do produto não cadastrado."));
            ++r.falhas;
            continue;
        }

        // A number from the file is kept without the blank the loading put before it,
        // or a return file could never find the charge again.
        const QString nossoNumero = linha.celula(NossoNumero).trimmed();
        TKxParams params = cobrancas.gerarBoletoGp(usuario);
        params.SetParam(QStringLiteral("IdSacado"), idSacado);
        params.SetParam(QStringLiteral("flStatus"), status);
        params.SetParam(QStringLiteral("idFormaPagamento"), QStringLiteral("0"));
        params.SetParam(QStringLiteral("vlTxmulta"), linha.celula(Multa).trimmed());
        params.SetParam(QStringLiteral("vlTxjuros"), linha.celula(Juros).trimmed());
        params.SetParam(QStringLiteral("valor"), KxUteis::CurrencyToText(valor));
        params.SetParam(QStringLiteral("dtVencimento"), vencimento->toString(QStringLiteral("dd/MM/yyyy")));
        params.SetParam(QStringLiteral("banco"), conta.banco);
        params.SetParam(QStringLiteral("agenciaBanco"), conta.agencia);
        params.SetParam(QStringLiteral("contabanco"), conta.conta);
        params.SetParam(QStringLiteral("idContaBanco"), conta.id);
        params.SetParam(QStringLiteral("nossoNumero"), nossoNumero);
        params.SetParam(QStringLiteral("nossoNumeroFixo"), nossoNumero.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        params.SetParam(QStringLiteral("flImportacao"), QStringLiteral("1"));
        if (status == QLatin1String("1")) {
            params.SetParam(QStringLiteral("IS_LIQUIDADA"), QStringLiteral("1"));
            const QString recebimento = linha.celula(Recebimento).trimmed();
            params.SetParam(QStringLiteral("dtRecebimento"), recebimento.isEmpty()
                                                                 ? Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : recebimento);
        }
        QString erro;
        try {
            erro = Principal::valorDaLista(QStringLiteral("msg_erro"), cobrancas.gerarBoleto(params.CheckParams()));
        } catch (const KxError &e) {
            erro = e.message();
        }
        if (!erro.trimmed().isEmpty()) {
            Dialogs::warning(erro);
            Principal::atualizarProgresso(0);
            r.interrompido = true;
            return r;
        }

        TKxBDados gerador;
        gerador.OpenSimple(QStringLiteral("SELECT GEN_ID(GEN_RECEBIMENTO_ID,0) FROM rdb$database"));
        const QString idCobranca = gerador.AsStringAt(0);
        try {
            cobrancas.gravarComposicao(KxUteis::CurrencyToText(valor), idCobranca, idSacado, QString(), conta.banco,
                                       conta.agencia, conta.conta, produto, conta.id, *vencimento, 0,
                                       linha.celula(Complemento).trimmed(), false);
        } catch (const KxError &) {
            resultado(linha, 2, QStringLiteral("Cobrança inserida sem composição."));
            ++r.falhas;
            continue;
        }
        resultado(linha, 1, QStringLiteral("Cobrança Inserida com Sucesso."));
        Principal::registrarLog(QStringLiteral("Cobrança importada: #") + idCobranca + QStringLiteral(" NOSSO NÚMERO: ")
                                + linha.celula(NossoNumero));
        ++r.sucessos;
        Principal::atualizarProgresso(++feitas);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    return r;
}
