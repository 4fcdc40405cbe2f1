// Recurring charges in force at a date, and active customers billed by none.

#include "CobrancaClass.h"
#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "MensalidadeClass.h"
#include "RelatorioApoio.h"

#include <cmath>

using namespace RelatorioApoio;

class TR157 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Mensalidades"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Mensalidades")
               : letra == QLatin1String("B") ? QStringLiteral("Clientes sem mensalidades cadastradas")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // Letter A can also be filtered by customers and by product/service. Letters other than A
        // and B get no parameters at all.
        if (letra == QLatin1String("A"))
            return QStringList{
                QStringLiteral("Posicão_Em=Data"),
                QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
                QStringLiteral("Apenas_Sacados=Sacados"),
                QStringLiteral("Produto/Serviço=Produtos"),
                QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Data_Reajuste,3. Produto/Serviço,"
                               "4. Identificador"),
            };
        if (letra == QLatin1String("B"))
            return QStringList{
                QStringLiteral("Posicão_Em=Data"),
                QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
                QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Identificador"),
            };
        return std::nullopt;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        const QDate posicao = data(params, QStringLiteral("Posicão_Em"));
        titulo(rel, sessao, QStringLiteral("Mensalidades"), QStringLiteral("157A"), posicao);
        celula(rel, QStringLiteral("Cod/Cliente"), 80);
        celula(rel, QStringLiteral("Produto/Serviço"), 52);
        celula(rel, QStringLiteral("Dia"), 8, TKxColuna::Direita);
        celula(rel, QStringLiteral("Reajuste em"), 25, TKxColuna::Centro);
        celula(rel, QStringLiteral("Quant."), 13, TKxColuna::Direita);
        celula(rel, QStringLiteral("V. Unit."), 20, TKxColuna::Direita);
        celula(rel, QStringLiteral("Total"), 20, TKxColuna::Direita);
        linha(rel, QStringLiteral("cabecalho"));

        // The order option number is passed as it stands to the query.
        const int ordem = KxUteis::ToInt(valor(params, QStringLiteral("Ordenar_Por")));
        const QString produtos = valor(params, QStringLiteral("Produto/Serviço"));
        const QString sacados = valor(params, QStringLiteral("Apenas_Sacados"));
        TCobranca cobranca;
        Currency soma;
        int itens = 0;
        // The false argument lists the charge rows. If the query fails, no rows are printed and
        // the item count and sum stay zero.
        if (cobranca.listarMensalidadesVigentes(ordem, produtos, false, posicao, sacados)) {
            for (; !cobranca.Eof(); cobranca.Next()) {
                celula(rel, codigoSacado(cobranca) + QStringLiteral(" / ")
                                + cobranca.AsString(QStringLiteral("ST_NOME_SAC")), 80);
                celula(rel, cobranca.AsString(QStringLiteral("ST_DESCRICAO_MENS")), 52);
                celula(rel, cobranca.AsString(QStringLiteral("ST_DIAVENCIMENTO_SAC")), 8, TKxColuna::Direita);
                celula(rel, dataCurta(cobranca.AsDateTime(QStringLiteral("DT_ATUALIZACAO_MENS")).date()), 25,
                       TKxColuna::Centro);
                // The quantity is rounded to the nearest whole number, halves away from zero, so
                // 2.5 shows as 3.
                celula(rel, QString::number(std::llround(cobranca.AsFloat(QStringLiteral("ST_QNTD_MENS")))), 13,
                       TKxColuna::Direita);
                celula(rel, KxUteis::CurrencyToText(cobranca.AsCurrency(QStringLiteral("ST_VALOR_MENS"))), 20,
                       TKxColuna::Direita);
                // The line total is read from the query's TOTAL column rather than computed here,
                // and it is added to the footer sum.
                const Currency total = cobranca.AsCurrency(QStringLiteral("TOTAL"));
                celula(rel, KxUteis::CurrencyToText(total), 20, TKxColuna::Direita);
                linha(rel);
                soma += total;
                ++itens;
            }
        }
        QString clientes = QStringLiteral("0");
        // The same query with true, under the same filters, gives the customer count in the
        // CLIENTES column of its first row. A failed or empty result leaves "0".
        if (cobranca.listarMensalidadesVigentes(ordem, produtos, true, posicao, sacados) && !cobranca.Eof())
            clientes = cobranca.AsString(QStringLiteral("CLIENTES"));
        celula(rel, clientes + QStringLiteral(" cliente(s)"), 30);
        celula(rel, QString::number(itens) + QStringLiteral(" itens"), 200, TKxColuna::Centro);
        celula(rel, KxUteis::CurrencyToText(soma), 30, TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
    }

    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        const QDate posicao = data(params, QStringLiteral("Posicão_Em"));
        titulo(rel, sessao, QStringLiteral("Clientes sem mensalidades cadastradas"), QStringLiteral("157B"),
               posicao);
        celula(rel, QStringLiteral("Código"), 20);
        celula(rel, QStringLiteral("Nome"), 80);
        linha(rel, QStringLiteral("cabecalho"));

        TMensalidadeClass mensalidades;
        // The order option number is sent as text, and the date as dd/MM/yyyy.
        TKxParams p = mensalidades.listarClientesSemMensalidadeGp(usuario(sessao));
        p.SetParam(QStringLiteral("POSICAO_EM"), posicao.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("ORDER_BY"), QString::number(KxUteis::ToInt(valor(params, QStringLiteral("Ordenar_Por")))));
        // Rows are read only when the call produced a result.
        mostrarErro(mensalidades.listarClientesSemMensalidade(p.CheckParams()));
        int clientes = 0;
        if (mensalidades.HasResult()) {
            for (; !mensalidades.Eof(); mensalidades.Next()) {
                celula(rel, codigoSacado(mensalidades), 20);
                celula(rel, mensalidades.AsString(QStringLiteral("ST_NOME_SAC")), 50);
                // A due day of 0 takes precedence as the reason. Otherwise an empty
                // ID_CLIENTE_MENS means the customer has no charge at all; a filled one means it
                // has charges, all of them ended.
                QString motivo = QStringLiteral("Cliente sem dia de vencimento");
                if (mensalidades.AsInteger(QStringLiteral("ST_DIAVENCIMENTO_SAC")) != 0)
                    motivo = mensalidades.AsString(QStringLiteral("ID_CLIENTE_MENS")).trimmed().isEmpty()
                                 ? QStringLiteral("Cliente sem mensalidade")
                                 : QStringLiteral("Cliente com mensalidades encerradas");
                celula(rel, motivo, 30);
                linha(rel);
                ++clientes;
            }
        }
        celula(rel, QString::number(clientes) + QStringLiteral(" cliente(s)"), 100, TKxColuna::Centro);
        linha(rel, QStringLiteral("rodape"));
    }

private:
    static void titulo(TKxRelatorio &rel, TGenericoGlobalInfo *sessao, const QString &texto,
                       const QString &codigo, const QDate &posicao)
    {
        // tituloC, tituloP and descricao are cleared so nothing left on rel from an earlier setup
        // shows in the heading.
        rel.conf.titulo = texto;
        rel.conf.tituloC.clear();
        rel.conf.tituloP.clear();
        rel.conf.descricao.clear();
        rel.conf.codigo = codigo;
        rel.conf.subtitulo = QStringLiteral("Posição em ") + dataCurta(posicao);
        tituloAdd(rel, sessao);
    }
};

KX_REGISTRAR_RELATORIO(TR157, TS_ExecuteA, TS_ExecuteB)
