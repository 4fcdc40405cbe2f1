// Overdue charges at a position date: the oldest open charge per customer (101A),
// the unpaid charges per customer (101B) and every overdue charge with its late
// amounts (101C).

#include "CalendarioDaEmpresa.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "OperacaoDominio.h"
#include "RelatorioComum.h"
#include "SacadoClass.h"

using namespace RelatorioComum;

namespace {

const QString PosicaoEm = QStringLiteral("Posicão_Em");
const QString PosicaoPadrao = QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês");

// Customer ids for an IN (...) list; empty for all.
QString sacadosDados(const QStringList &params)
{
    const QString ids = valor(params, QStringLiteral("Apenas_Sacados"));
    return ids.trimmed().isEmpty() ? QString() : OperacaoDominio::listaDeChaves(ids);
}

} // namespace

// Registers three variants in the "Inadimplência" group. A and B share resumo(), which switches on
// the letter. C has its own per-charge listing with late amounts.
class TR101 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Inadimplência"); }
    QString tituloSeletor(const QString &letra) const override
    {
        // An unknown letter gets an empty title. resumo() and TS_ExecuteC also print this text as
        // the report heading, so changing an entry here changes the printed title too.
        return letra == QLatin1String("A")   ? QStringLiteral("Mais Antiga Cobrança Pendente")
               : letra == QLatin1String("B") ? QStringLiteral("Resumo da Inadimplência")
               : letra == QLatin1String("C") ? QStringLiteral("Inadimplência Horizontal")
                                             : QString();
    }

    // Only B and C declare "Apenas_Sacados", and only B declares "Apenas_Ativos". A's third
    // ordering option is days overdue, while B's and C's is the charge. Any other letter gets an
    // empty list, not an empty optional.
    std::optional<QStringList> parametros(const QString &letra) override
    {
        if (letra == QLatin1String("A"))
            return QStringList{PosicaoEm + QStringLiteral("=Data"), PosicaoPadrao,
                               QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente, 2. Dias em atraso")};
        if (letra == QLatin1String("B"))
            return QStringList{PosicaoEm + QStringLiteral("=Data"), PosicaoPadrao,
                               QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Cobrança"),
                               QStringLiteral("Apenas_Sacados=Sacados"), QStringLiteral("Apenas_Ativos=Não")};
        if (letra == QLatin1String("C"))
            return QStringList{PosicaoEm + QStringLiteral("=Data"), PosicaoPadrao,
                               QStringLiteral("Apenas_Sacados=Sacados"),
                               QStringLiteral("Com_Informações_Do_Sacado=Não"),
                               QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Cobrança")};
        return QStringList{};
    }

    // A and B differ only in the letter handed to resumo(). That letter picks the query, the
    // columns and the footer.
    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        resumo(sessao, rel, params, QLatin1Char('A'));
    }
    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        resumo(sessao, rel, params, QLatin1Char('B'));
    }
    void TS_ExecuteC(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);

private:
    void resumo(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params, QChar letra);
};

void TR101::resumo(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                   QChar letra)
{
    // The position date does two jobs: it is the cut-off passed to the query, and it is the end
    // point of A's day count.
    const QDate posicao = data(params, PosicaoEm);
    const int ordem = inteiro(params, QStringLiteral("Ordenar_Por"));
    const bool maisAntiga = letra == QLatin1Char('A');
    // A never reads the customer list, since its declaration offers none. For B, a blank list
    // yields an empty string and the query gets no customer restriction.
    const QString ids = maisAntiga ? QString() : sacadosDados(params);
    const Sessao sessao(sessaoGlobal);
    const QString nome = tituloSeletor(QString(letra));
    titulo(rel, sessao, nome, nome, QStringLiteral("101") + letra,
           QStringLiteral("Posição em ") + posicao.toString(QStringLiteral("dd/MM/yyyy")));

    // The columns add up to 100 in both variants: A has 10 + 60 + 30, and B has 10 + 60 + 10 + 20.
    coluna(rel, 10, QStringLiteral("Codigo "));
    coluna(rel, 60, QStringLiteral("Cliente"));
    if (maisAntiga) {
        coluna(rel, 30, QStringLiteral("Dias em Atraso"), TKxColuna::Direita);
    } else {
        coluna(rel, 10, QStringLiteral("Cobr."), TKxColuna::Direita);
        coluna(rel, 20, QStringLiteral("Saldo"), TKxColuna::Direita);
    }
    linha(rel, QStringLiteral("cabecalho"));

    TCobranca cobranca(sessao.conexao);
    if (maisAntiga)
        cobranca.listarPendenciaMaisAntiga(ordem, posicao);
    else
        cobranca.listarResumoInadimplencia(ordem, ids, sim(params, QStringLiteral("Apenas_Ativos")), posicao);
    Currency total;
    int clientes = 0;
    // The HasResult() test makes the loop print nothing when the query produced no result set, so
    // only the header and footer appear.
    for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
        coluna(rel, 10, codigoSacado(cobranca));
        coluna(rel, 60, cobranca.AsString(QStringLiteral("ST_NOME_SAC")));
        if (maisAntiga) {
            const QDate vencimento = cobranca.AsDateTime(QStringLiteral("DATA")).date();
            // Days overdue are counted from the row's DATA date to the position. For example, DATA
            // 01/03 with position 15/03 gives 14. A DATA later than the position prints a negative
            // number.
            coluna(rel, 30, QString::number(vencimento.daysTo(posicao)), TKxColuna::Direita);
        } else {
            // Only B accumulates. The total sums VALOR, and clientes counts B's rows; A leaves
            // both at zero.
            const Currency valor = cobranca.AsCurrency(QStringLiteral("VALOR"));
            coluna(rel, 10, cobranca.AsString(QStringLiteral("QUANTIDADE")), TKxColuna::Direita);
            dinheiro(rel, 20, valor);
            total += valor;
            ++clientes;
        }
        linha(rel);
    }

    if (maisAntiga) {
        // A has no totals. A single empty 100-wide cell still gives the "rodape" line something to
        // close the table with.
        coluna(rel, 100, QString());
    } else {
        coluna(rel, 20, QString::number(clientes) + QStringLiteral(" cliente(s)"), TKxColuna::Esquerda, true);
        coluna(rel, 10, QStringLiteral("Total"), TKxColuna::Direita, true);
        dinheiro(rel, 20, total, true);
    }
    linha(rel, QStringLiteral("rodape"));
}

void TR101::TS_ExecuteC(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params)
{
    const QDate posicao = data(params, PosicaoEm);
    const QString ids = sacadosDados(params);
    const bool comSacado = sim(params, QStringLiteral("Com_Informações_Do_Sacado"));
    const int ordem = inteiro(params, QStringLiteral("Ordenar_Por"));
    // Set before titulo() and before any row, so the compression applies to the whole report,
    // including each embedded 145C block.
    if (comSacado)
        rel.conf.compactacao = 3;
    const Sessao sessao(sessaoGlobal);
    const QString nome = tituloSeletor(QStringLiteral("C"));
    titulo(rel, sessao, nome, nome, QStringLiteral("101C"),
           QStringLiteral("Valores atualizados até ") + posicao.toString(QStringLiteral("dd/MM/yyyy")));
    // A position of 30/12/1899 stops right after the title: there is no query and no rows. It is
    // the same date passed to the embedded 145C report below.
    if (posicao == QDate(1899, 12, 30))
        return;

    TCobranca cobranca(sessao.conexao);
    // One instance is reused for every charge. Each row's calcularEncargos call runs on it rather
    // than on the listing's object.
    TCobranca encargosDe(sessao.conexao); // its queries would close the listing's rows
    // The whole condition is built from three parts: the optional customer list, status 0 or 3,
    // and sqlEmAtraso(posicao) for the position date. The filter is cleared once the listing is
    // open, so later queries on this object start unfiltered.
    cobranca.ClearFilter();
    if (!ids.isEmpty())
        cobranca.AddFilter(QStringLiteral("(SACADO.ID_SACADO_SAC IN(") + ids + QStringLiteral(")) "));
    cobranca.AddFilter(QStringLiteral("(FL_STATUS_RECB=0 or FL_STATUS_RECB=3) AND ")
                       + CalendarioDaEmpresa::sqlEmAtraso(posicao));
    cobranca.listarCobrancasPorFiltro(ordem);
    cobranca.ClearFilter();

    // principal, interest, fine, correction, fees, total
    using Somas = std::array<Currency, 6>;
    // doSacado holds one customer's sums and is reset whenever a new customer block opens. geral
    // accumulates across the whole report for the final footer.
    Somas doSacado{}, geral{};
    // Prints six money cells with widths 25, 20, 20, 20, 20, 25. These line up under the Principal
    // through Total header columns.
    auto somas = [&rel](const Somas &s) {
        dinheiro(rel, 25, s[0]);
        dinheiro(rel, 20, s[1]);
        dinheiro(rel, 20, s[2]);
        dinheiro(rel, 20, s[3]);
        dinheiro(rel, 20, s[4]);
        dinheiro(rel, 25, s[5]);
    };
    // Three blank cells of 20 + 20 + 10 fill the space under Código, Vencimento and Dias. The
    // customer's six sums follow, and a "rodape" line closes the block.
    auto subtotal = [&] {
        coluna(rel, 20, QStringLiteral(" "));
        coluna(rel, 20, QStringLiteral(" "));
        coluna(rel, 10, QStringLiteral(" "));
        somas(doSacado);
        linha(rel, QStringLiteral("rodape"));
    };

    int clientes = 0, cobrancas = 0;
    QString sacadoAnterior;
    bool blocoAberto = false;
    for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
        const QString idSacado = cobranca.AsString(QStringLiteral("ID_SACADO_SAC"));
        // Blocks break on any change of ID_SACADO_SAC between consecutive rows. A customer whose
        // charges are not adjacent in the listing gets more than one block and is counted again in
        // clientes.
        if (!blocoAberto || idSacado != sacadoAnterior) {
            if (blocoAberto)
                subtotal();
            blocoAberto = true;
            sacadoAnterior = idSacado;
            if (comSacado) {
                // The customer id is registered just before AddById and released just after, so
                // the selection exists only around the embedding of report 145C for this customer.
                TSacado::adicionarIdSelecionado(idSacado.toInt());
                rel.AddById(QStringLiteral("145C"), QStringLiteral("Posicão_Em=30/12/1899"), Clock::today(),
                            sessaoGlobal);
                TSacado::liberarListaIds(idsSelecionados);
            } else {
                const QString identificador = cobranca.AsString(QStringLiteral("ST_SINCRO_SAC"));
                // A non-empty ST_SINCRO_SAC is printed through KxUteis::ToInt. Without one, the
                // internal id is printed instead.
                const QString numero = identificador.isEmpty() ? idSacado
                                                               : QString::number(KxUteis::ToInt(identificador));
                coluna(rel, 100, numero + QStringLiteral(" / ") + cobranca.AsString(QStringLiteral("ST_NOME_SAC")),
                       TKxColuna::Esquerda, true);
                linha(rel);
            }
            coluna(rel, 20, QStringLiteral("Código"));
            coluna(rel, 20, QStringLiteral("Vencimento"));
            coluna(rel, 10, QStringLiteral("Dias"), TKxColuna::Centro);
            coluna(rel, 25, QStringLiteral("Principal"), TKxColuna::Direita);
            coluna(rel, 20, QStringLiteral("Juros"), TKxColuna::Direita);
            coluna(rel, 20, QStringLiteral("Multa"), TKxColuna::Direita);
            coluna(rel, 20, QStringLiteral("Atualização"), TKxColuna::Direita);
            coluna(rel, 20, QStringLiteral("Honorarios"), TKxColuna::Direita);
            coluna(rel, 25, QStringLiteral("Total"), TKxColuna::Direita);
            linha(rel, QStringLiteral("cabecalho"));
            ++clientes;
            // The reset comes after the header, so the new block sums only this customer's
            // charges.
            doSacado = {};
        }

        const int id = cobranca.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
        // Late amounts are computed at midnight of the position date. Each amount is then read by
        // its key with valor() and converted to currency.
        const QStringList encargos = encargosDe.calcularEncargos(id, QDateTime(posicao, QTime(0, 0)));
        const QDate vencimento = cobranca.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
        Somas valores;
        valores[0] = cobranca.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
        valores[1] = KxUteis::ToCurrency(valor(encargos, QStringLiteral("Juros")));
        valores[2] = KxUteis::ToCurrency(valor(encargos, QStringLiteral("Multa")));
        valores[3] = KxUteis::ToCurrency(valor(encargos, QStringLiteral("Atualizacao")));
        valores[4] = KxUteis::ToCurrency(valor(encargos, QStringLiteral("Honorarios")));
        // The row total is principal plus the four late amounts. For example, 100.00 + 2.00 + 1.00
        // + 0 + 0 gives 103.00.
        valores[5] = valores[0] + valores[1] + valores[2] + valores[3] + valores[4];
        // Each of the six values goes into both the customer's sums and the report's sums, index
        // by index.
        for (std::size_t i = 0; i < valores.size(); ++i) {
            doSacado[i] += valores[i];
            geral[i] += valores[i];
        }
        // cobrancas counts every row, while clientes counts only block openings.
        ++cobrancas;
        coluna(rel, 20, QString::number(id));
        coluna(rel, 20, vencimento.toString(QStringLiteral("dd/MM/yy")));
        coluna(rel, 10, QString::number(vencimento.daysTo(posicao)), TKxColuna::Centro);
        somas(valores);
        linha(rel);
    }
    // Closes the last block. It runs even when there were no rows; in that case it prints one
    // subtotal line of zeros with no block header above it.
    subtotal();
    // The grand footer uses 20 + 33 for its labels, then the six report-wide sums.
    coluna(rel, 20, QString::number(clientes) + QStringLiteral(" Itens"));
    coluna(rel, 33, QString::number(cobrancas) + QStringLiteral(" Cobrança(s)"));
    somas(geral);
    linha(rel, QStringLiteral("rodape"));
}

KX_REGISTRAR_RELATORIO(TR101, TS_ExecuteA, TS_ExecuteB, TS_ExecuteC)
