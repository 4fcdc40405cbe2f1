#include "MarcacaoCobrancas.h"

#include "Clock.h"
#include "KxUteis.h"
#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"

namespace MarcacaoCobrancas {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QDate dataDaLinha(const ModeloCobrancas &modelo, int linha, int coluna)
{
    return QDate::fromString(modelo.texto(linha, coluna).trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString erroDe(const QStringList &resultado)
{
    for (const QString &linha : resultado)
        if (linha.startsWith(QLatin1String("msg_erro=")))
            return linha.mid(9).trimmed();
    return {};
}

QString moeda(const QString &valor) { return KxUteis::CurrencyToText(KxUteis::ToCurrency(valor)); }

} // namespace

QList<_TDado> marcadas(const ModeloCobrancas &modelo, const QList<_TDado> &dados)
{
    QList<_TDado> lista;
    for (int linha : modelo.linhasMarcadas())
        if (linha < dados.size())
            lista << dados.at(linha);
    return lista;
}

int contar(const ModeloCobrancas &modelo, QDate *inicio, QDate *fim)
{
    QDate menor, maior;
    const QList<int> linhas = modelo.linhasMarcadas();
    for (int linha : linhas) {
        const QDate d = dataDaLinha(modelo, linha, ListaCobrancas::ColVencimento);
        if (!d.isValid())
            continue;
        if (!menor.isValid() || d < menor)
            menor = d;
        if (!maior.isValid() || d > maior)
            maior = d;
    }
    if (inicio)
        *inicio = menor;
    if (fim)
        *fim = maior;
    return int(linhas.size());
}

void desmarcarLiquidadasCanceladas(ModeloCobrancas &modelo, const QList<_TDado> &dados, int *liquidadas, int *falhas)
{
    *liquidadas = 0;
    *falhas = 0;
    for (int linha : modelo.linhasMarcadas()) {
        const int status = linha < dados.size() ? dados.at(linha).status : -99;
        if (status == 0)
            continue;
        modelo.marcar(linha, false);
        if (status == 1)
            ++*liquidadas;
        else
            ++*falhas;
    }
}

bool marcarPorVencimento(ModeloCobrancas &modelo, const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return false;
    modelo.marcarTodos(false);
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        const QDate d = dataDaLinha(modelo, linha, ListaCobrancas::ColVencimento);
        modelo.marcar(linha, d.isValid() && d >= inicio && d <= fim);
    }
    return true;
}

bool marcarPorLiquidacao(ModeloCobrancas &modelo, const QList<_TDado> &dados, const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return false;
    modelo.marcarTodos(false);
    for (int linha = 0; linha < modelo.rowCount() && linha < dados.size(); ++linha) {
        if (modelo.texto(linha, ListaCobrancas::ColRecCanc).trimmed().toLower() == QLatin1String("pendente"))
            continue;
        const QDate d = dataDaLinha(modelo, linha, ListaCobrancas::ColRecCanc);
        modelo.marcar(linha, ListaCobrancas::imagem(dados.at(linha)) == 0 && d.isValid() && d >= inicio && d <= fim
                                 && dados.at(linha).status == 1);
    }
    return true;
}

bool marcarPorCodigo(ModeloCobrancas &modelo, const QString &primeiro, const QString &ultimo)
{
    bool ok1 = false, ok2 = false;
    const qint64 de = primeiro.trimmed().toLongLong(&ok1), ate = ultimo.trimmed().toLongLong(&ok2);
    if (!ok1 || !ok2)
        return false;
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        const qint64 codigo = modelo.texto(linha, ListaCobrancas::ColCod).toLongLong();
        modelo.marcar(linha, codigo >= de && codigo <= ate);
    }
    return true;
}

QString textoComposicao(TCobranca &cobranca, TDadosSeguranca *usuario, const QString &idCobranca, int tipoImpressao,
                        QString *erro)
{
    TKxParams params = cobranca.listarComposicaoAgrupadaGp(usuario);
    params.SetParam(QStringLiteral("ID_BOLETO_COMP"), idCobranca);
    const QString msg = erroDe(cobranca.listarComposicaoAgrupada(params.CheckParams()));
    if (!msg.isEmpty()) {
        if (erro)
            *erro = msg;
        return {};
    }
    if (cobranca.Eof())
        return {};
    const bool compacto = tipoImpressao == 2;
    QString texto = compacto ? QStringLiteral("Composição da cobrança: ")
                             : QString(66, QLatin1Char('_')) + Crlf + QStringLiteral("Composição da cobrança") + Crlf
                                   + Crlf;
    for (; !cobranca.Eof(); cobranca.Next()) {
        const int n = cobranca.AsInteger(QStringLiteral("SOMA"));
        const QString descricao = cobranca.AsString(QStringLiteral("ST_DESCRICAO_COMP"));
        const QString complemento = cobranca.AsString(QStringLiteral("ST_COMPLEMENTO_COMP"));
        const QString valor = moeda(cobranca.AsString(QStringLiteral("ST_VALOR_COMP")));
        const auto linhaLarga = [&](const QString &inicio) {
            return KxUteis::PadText(inicio, 50, true, QLatin1Char(' ')) + QStringLiteral("  ")
                   + KxUteis::PadText(valor, 14, false, QLatin1Char(' ')) + Crlf;
        };
        if (n >= 2)
            texto += linhaLarga(QString::number(n) + QStringLiteral("x ") + descricao + QLatin1Char(' ') + complemento);
        else if (compacto)
            texto += descricao + complemento + QStringLiteral(": ") + valor + Crlf;
        else
            texto += linhaLarga(descricao + QLatin1Char(' ') + complemento);
    }
    return texto;
}

bool textoPendencias(TCobranca &cobranca, TDadosSeguranca *usuario, int idCobranca, int idSacado, bool mostrar,
                     bool parabens, QString *texto, QString *erro)
{
    texto->clear();
    if (!mostrar && !parabens)
        return false;
    const QDate hoje = Clock::today();
    TKxParams params = cobranca.listarCobrancasPendentesGp(usuario);
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), QString::number(idSacado));
    params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(idCobranca));
    params.SetParam(QStringLiteral("DATA"), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    const QString msg = erroDe(cobranca.listarCobrancasPendentes(params.CheckParams()));
    if (!msg.isEmpty()) {
        if (erro)
            *erro = msg;
        return false;
    }
    int linhas = 0;
    Currency total, resto;
    QString corpo;
    for (; !cobranca.Eof(); cobranca.Next()) {
        ++linhas;
        const Currency valor = KxUteis::ToCurrency(cobranca.AsString(QStringLiteral("VL_EMITIDO_RECB")));
        total += valor;
        if (linhas <= 12) {
            const QDate venc = cobranca.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
            corpo += QStringLiteral("  ") + KxUteis::MonthName(venc.month(), true) + QLatin1Char('/')
                     + venc.toString(QStringLiteral("yy"))
                     + KxUteis::PadText(KxUteis::CurrencyToText(valor), 9, false, QLatin1Char(' ')) + Crlf;
        } else {
            resto += valor;
        }
    }
    if (linhas > 12)
        corpo += QStringLiteral("  +") + KxUteis::PadText(QString::number(linhas - 12), 6, true, QLatin1Char(' '))
                 + KxUteis::PadText(KxUteis::CurrencyToText(resto), 9, false, QLatin1Char(' ')) + Crlf;
    if (mostrar && total > Currency()) {
        *texto = (linhas == 1 ? QStringLiteral("Cobrança em aberto. Valores não atualizados (")
                              : QStringLiteral("Cobranças em aberto. Valores não atualizados ("))
                 + hoje.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')') + Crlf + corpo + QStringLiteral("  ")
                 + QString(15, QLatin1Char('-')) + Crlf + KxUteis::PadText(QStringLiteral("Total"), 7, false, QLatin1Char(' '))
                 + KxUteis::PadText(KxUteis::CurrencyToText(total), 10, false, QLatin1Char(' '));
        return true;
    }
    if (parabens && total == Currency())
        *texto = QStringLiteral("   *** Parabéns ***\r\nNão existe nenhuma pendência.");
    return false;
}

} // namespace MarcacaoCobrancas
