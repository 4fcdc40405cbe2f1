// Customers' logins and passwords for the second-copy web site: as a list
// (113A) or as one letter per customer from the text model (113B).

#include "Clock.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "ModeloTextoClass.h"
#include "RelatorioApoio.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "SqlTexto.h"

using namespace RelatorioApoio;

namespace {

// The text model for the letters is looked up by this application name.
const QString AplicacaoSenhas = QStringLiteral("senhas do site da empresa");

// The customers of the selection, only those active today with Apenas_Ativos.
void listarSacados(TSacado &sacados, const QStringList &params)
{
    // The filter is cleared first, so no condition from an earlier listing carries over.
    sacados.ClearFilter();
    // With Apenas_Ativos, a customer is kept when its deactivation date is today or later, or when
    // it has none. A customer deactivated today is still listed.
    if (KxUteis::ToBool(valor(params, QStringLiteral("Apenas_Ativos"))))
        sacados.AddFilter(QStringLiteral("(DT_DESATIVACAO_SAC >=") + SqlTexto::literal(KxUteis::SqlDate(Clock::today()))
                          + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)"));
    // The Ordenar_Por combo index is passed as is: 0 orders by code, 1 by customer.
    sacados.listarSacadosPorFiltro(KxUteis::ToInt(valor(params, QStringLiteral("Ordenar_Por"))));
}

} // namespace

class TR113 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Clientes"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Senhas do site da empresa")
               : letra == QLatin1String("B") ? QStringLiteral("Cartas com as senhas do site")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // Letters other than A and B get no parameter list.
        if (letra != QLatin1String("A") && letra != QLatin1String("B"))
            return std::nullopt;
        QStringList p{QStringLiteral("Apenas_Sacados=Sacados"), QStringLiteral("Apenas_Ativos=Sim"),
                      QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente")};
        if (letra == QLatin1String("A")) {
            // The site shown in the subtitle comes from the user's settings only when
            // usuarioGlobal is set. Otherwise the subtitle ends at "Site: ".
            const QString site = usuarioGlobal ? usuarioGlobal->lerIni(QStringLiteral("2viaseusite"), QStringLiteral("site"))
                                               : QString();
            p << QStringLiteral("Título=String,Senhas do site da empresa")
              << QStringLiteral("Subtítulo=String,Site: ") + site;
        }
        return p;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        // Title and subtitle come from the parameters, so the user can edit them. The other
        // heading fields are cleared before tituloAdd builds the heading.
        rel.conf.titulo = valor(params, QStringLiteral("Título"));
        rel.conf.tituloC = rel.conf.titulo;
        rel.conf.codigo = QStringLiteral("113A");
        rel.conf.subtitulo = KxUteis::UnescapeTokens(valor(params, QStringLiteral("Subtítulo")));
        rel.conf.tituloP.clear();
        rel.conf.descricao.clear();
        tituloAdd(rel, sessao);
        celula(rel, QStringLiteral("Sacado"), 50);
        celula(rel, QStringLiteral("Login"), 10);
        celula(rel, QStringLiteral("Senha"), 10);
        linha(rel, QStringLiteral("cabecalho"));

        TEmpresa empresas;
        empresas.listarEmpresas();
        // The code type is read from the current row after listarEmpresas and is used for every
        // customer's login and password.
        const int tipoCodigo = empresas.AsInteger(QStringLiteral("FL_TIPOCOD_EMP"));
        TSacado sacados;
        listarSacados(sacados, params);
        int itens = 0;
        for (; !sacados.Eof(); sacados.Next()) {
            const QString identificador = sacados.AsString(QStringLiteral("ST_SINCRO_SAC"));
            // Customers with an empty ST_SINCRO_SAC are skipped and not counted, so itens equals
            // the number of printed rows.
            if (identificador.isEmpty())
                continue;
            const QString id = sacados.AsString(QStringLiteral("ID_SACADO_SAC"));
            celula(rel, sacados.AsString(QStringLiteral("ST_NOME_SAC")), 50);
            // Login and password are both produced by TEmpresa from the customer id, the
            // synchronization identifier and the company's code type.
            celula(rel, TEmpresa::codigoSacado(id, identificador, tipoCodigo), 10);
            celula(rel, TEmpresa::senhaSacado(id, identificador, tipoCodigo), 10);
            linha(rel);
            ++itens;
        }
        celula(rel, QString::number(itens) + QStringLiteral(" Itens"), 100);
        linha(rel, QStringLiteral("rodape"));
    }

    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TModeloTexto modelos;
        // The model is fetched once and merged separately for each customer.
        const TDadosModelo modelo = modelos.modeloPorAplicacao(AplicacaoSenhas);
        TSacado sacados;
        listarSacados(sacados, params);
        for (; !sacados.Eof(); sacados.Next()) {
            if (sacados.AsString(QStringLiteral("ST_SINCRO_SAC")).isEmpty())
                continue;
            // The heading is set and added again for each customer, so every letter carries its
            // own heading.
            rel.conf.titulo = modelo.nome;
            rel.conf.tituloC = modelo.nome;
            rel.conf.codigo = QStringLiteral("113B");
            rel.conf.subtitulo = modelo.titulo;
            rel.conf.tituloP.clear();
            rel.conf.descricao.clear();
            tituloAdd(rel, sessao);
            // The letter as it prints on its own: its "%codigo%" and "%senha%" are
            // the customer's site access.
            const QString texto = TModeloTexto::mesclarCarta(
                modelo.texto, modelos.variaveisDaCarta(sacados.AsInteger(QStringLiteral("ID_SACADO_SAC")), modelo));
            celula(rel, texto, 100);
            // Auto-adjust lets the "grande" row grow to fit the merged letter.
            rel.linha.autoAjuste = true;
            linha(rel, QStringLiteral("grande"));
        }
    }
};

// Registers both letters, A for the list and B for the letters.
KX_REGISTRAR_RELATORIO(TR113, TS_ExecuteA, TS_ExecuteB)
