#include "MarcacaoCobrancas.h"

#include "Clock.h"
#include "KxUteis.h"
#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"

namespace MarcacaoCobrancas {

namespace {

QDate dataDaLinha(const ModeloCobrancas &modelo, int linha, int coluna)
{
    return QDate::fromString(modelo.texto(linha, coluna).trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QList<int> linhas(const ModeloCobrancas &modelo, const QList<_TDado> &dados)
{
    QList<int> lista;
    for (int linha : modelo.linhasMarcadas())
        if (linha < dados.size())
            lista << linha;
    return lista;
}

QList<_TDado> marcadas(const ModeloCobrancas &modelo, const QList<_TDado> &dados)
{
    QList<_TDado> lista;
    for (int linha : linhas(modelo, dados))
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
        // settled here, also when the bank was paid for it too
        const int imagem = ListaCobrancas::imagem(dados.at(linha));
        modelo.marcar(linha, (imagem == 0 || imagem == ListaCobrancas::ImagemPagoEmDuplicidade) && d.isValid()
                                 && d >= inicio && d <= fim && dados.at(linha).status == 1);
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

} // namespace MarcacaoCobrancas
