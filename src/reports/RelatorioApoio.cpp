/*
 * Helpers for the report classes: reading name=value parameters, finding the session's user,
 * writing the title block with the company name and footer, and adding single cells and rows on
 * the builder. celula only queues a cell and linha closes the row, so all cells of a row are added
 * before its linha.
 */
#include "RelatorioApoio.h"

#include "Conversion.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "ReDararoraraThread.h"
#include "customDados.h"
#include "ResultadoJanela.h"

namespace RelatorioApoio {

QString valor(const QStringList &params, const QString &nome)
{
    // Matches the name plus '=' as a case-insensitive prefix: for "Orientação", the line
    // "orientação=1" answers "1".
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &l : params)
        if (l.startsWith(prefixo, Qt::CaseInsensitive))
            return l.mid(prefixo.size());
    return QString();
}

QDate data(const QStringList &params, const QString &nome)
{
    // An empty or unreadable value gives 30/12/1899 rather than an invalid QDate.
    return Conversion::readDate(valor(params, nome).trimmed()).value_or(QDate(1899, 12, 30));
}

TDadosSeguranca *usuario(TGenericoGlobalInfo *sessao)
{
    auto *g = dynamic_cast<TGlobalInfo *>(sessao);
    // Null when the session is not a TGlobalInfo.
    return g ? g->usuario() : nullptr;
}

void tituloAdd(TKxRelatorio &rel, TGenericoGlobalInfo *sessao, bool nomeCompleto)
{
    auto *g = dynamic_cast<TGlobalInfo *>(sessao);
    const TEmpresa *empresa = g ? g->empresa() : nullptr;
    // Without a company, the name is left empty.
    rel.conf.condominio = !empresa ? QString() : nomeCompleto ? empresa->nome : empresa->nomeref.trimmed();
    TcustomDados dados;
    rel.conf.rodape = TUsuario::rodapeEmpresa(dados);
    rel.Add();
}

void celula(TKxRelatorio &rel, const QString &texto, int largura, int alinhamento, const QString &estilo)
{
    rel.coluna.setTxt(texto);
    rel.coluna.largura = largura;
    rel.coluna.alinhamento = alinhamento;
    rel.coluna.estilo = estilo;
    rel.ColunaAdd();
}

void linha(TKxRelatorio &rel, const QString &estilo)
{
    rel.linha.estilo = estilo;
    rel.LinhaAdd();
}

bool mostrarErro(const QStringList &resultado)
{
    // True when ResultadoJanela::ok reports a failure; the error box is shown inside that call.
    return !ResultadoJanela::ok(resultado, ResultadoJanela::Caixa::Erro);
}

QString codigoSacado(TcustomDados &d, const QString &colunaId)
{
    const QString identificador = d.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
    return identificador.isEmpty() ? d.AsString(colunaId) : identificador;
}

QString dataCurta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace RelatorioApoio
