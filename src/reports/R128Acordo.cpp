// Agreement reports: per agreement its details, the letter texts with the
// agreement's values merged in, the renegotiated charges ("Anexo I") and, with
// composition, the installments ("Anexo II").

#include "CobrancaClass.h"
#include "ConfissaoDivida.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "KxUteisTexto.h"
#include "OperacaoDominio.h"
#include "ReDararoraraThread.h"
#include "RelatorioComum.h"
#include "SacadoClass.h"
#include "SqlTexto.h"

using namespace RelatorioComum;

namespace {

// Restricts agreement items to FL_TIPO_ACOI 11 or 14. escolher and acordos reuse it in three
// queries, combined with an agreement id where needed.
const QString Parcelas = QStringLiteral("(ACORDO_ITEM.FL_TIPO_ACOI = 11 or ACORDO_ITEM.FL_TIPO_ACOI = 14)");

// Agreement or customer ids of a comma-separated text (a leading comma is
// dropped); each one a whole number, since it goes into a statement.
QStringList chaves(const QString &texto)
{
    // For ",12, 7" the leading comma goes and the text splits into "12" and " 7", each passed
    // through chaveInteira. A blank text gives an empty list.
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char(',')))
        t.remove(0, 1);
    QStringList lista;
    if (t.trimmed().isEmpty())
        return lista;
    for (const QString &parte : t.split(QLatin1Char(',')))
        lista << OperacaoDominio::chaveInteira(parte);
    return lista;
}

// Past the last row this gives an empty string, so letter variables read at Eof come out blank.
QString campo(TcustomDados &dados, const char *nome)
{
    return dados.Eof() ? QString() : dados.AsString(QLatin1String(nome));
}

// The value of a known variable of the letter texts, from the open row; nullopt
// for a name the user is asked for.
std::optional<QString> variavel(const QString &nome, TcustomDados &d, const Sessao &sessao, Currency total)
{
    // Names arrive upper-cased from mesclar. CEDENTE comes from the session; all others come from
    // the current row of d or from total.
    if (nome == QLatin1String("CEDENTE"))
        return sessao.nomeRef();
    if (nome == QLatin1String("SACADO"))
        return campo(d, "ST_NOME_SAC");
    if (nome == QLatin1String("ENDERECO_CEDENTE"))
        return campo(d, "ST_ENDERECO_EMP") + QLatin1Char(' ') + campo(d, "ST_COMPLEMENTO_EMP") + QStringLiteral("\r\n")
               + campo(d, "ST_CEP_EMP") + QLatin1Char(' ') + campo(d, "ST_CIDADE_EMP") + QLatin1Char('/')
               + campo(d, "ST_ESTADO_EMP");
    // The number is joined with ", " only when present, so "Rua A", "10", "ap 2" gives "Rua A, 10
    // ap 2". CRLF follows, then postal code, then city and state as "city/state".
    if (nome == QLatin1String("ENDERECO_SACADO")) {
        const QString numero = campo(d, "ST_NUMERO_SAC");
        return campo(d, "ST_ENDERECO_SAC") + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero)
               + QLatin1Char(' ') + campo(d, "ST_COMPLEMENTO_SAC") + QStringLiteral("\r\n") + campo(d, "ST_CEP_SAC")
               + QLatin1Char(' ') + campo(d, "ST_CIDADE_SAC") + QLatin1Char('/') + campo(d, "ST_ESTADO_SAC");
    }
    if (nome == QLatin1String("VL_TOTAL"))
        return KxUteis::CurrencyToText(total);
    // DATA_GERACAO uses the two-digit-year form dd/MM/yy.
    if (nome == QLatin1String("DATA_GERACAO"))
        return d.Eof() ? QString() : textoData(d, QStringLiteral("DT_ACORDO_ACO"), QStringLiteral("dd/MM/yy"));
    if (nome == QLatin1String("CGC_CEDENTE"))
        return campo(d, "ST_CGC_EMP");
    if (nome == QLatin1String("CGC_SACADO"))
        return campo(d, "ST_CGC_SAC");
    // Any other name makes mesclar ask the user for a value.
    return std::nullopt;
}

// The letter text with the agreement's values in place of its %NAMES%.
QString mesclar(const QString &modelo, TcustomDados &d, const Sessao &sessao, Currency total)
{
    // Each name from extrairVariaveis is matched in the case written in the template but looked up
    // upper-cased. A mark already replaced by an earlier pass is skipped, and %EXTRATO% is left in
    // the text untouched.
    QString texto = modelo;
    for (const QString &nome : TCobranca::extrairVariaveis(modelo)) {
        const QString marca = QLatin1Char('%') + nome + QLatin1Char('%');
        if (!texto.contains(marca))
            continue;
        const QString chave = KxUteis::UpperCaseLatin(nome);
        if (chave == QLatin1String("EXTRATO"))
            continue;
        std::optional<QString> v = variavel(chave, d, sessao, total);
        // A cancelled dialog yields an empty string. Since mesclar runs once per agreement and
        // letter, the user is asked again for each one.
        if (!v)
            v = Dialogs::instance()
                    .input(QString(), QStringLiteral("Digite um valor para %") + nome + QStringLiteral("%:"), QString())
                    .value_or(QString());
        // ReplaceAll replaces every occurrence, so a repeated mark is asked for only once per
        // text.
        texto = KxUteis::ReplaceAll(texto, marca, *v);
    }
    return texto;
}

// Writes two blank rows, then the text indented 10 with 80 of width and autoAjuste set before its
// row, then one blank row.
void carta(TKxRelatorio &rel, const QString &texto)
{
    linhaVazia(rel, QStringLiteral("vazia"));
    linhaVazia(rel, QStringLiteral("vazia"));
    rel.linha.autoAjuste = true;
    coluna(rel, 10, QString());
    coluna(rel, 80, KxUteis::UnescapeTokens(texto));
    coluna(rel, 10, QString());
    linha(rel, QStringLiteral("texto"));
    linhaVazia(rel, QStringLiteral("vazia"));
}

} // namespace

class TR128 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Acordos"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Acordos Detalhados")
               : letra == QLatin1String("B") ? QStringLiteral("Acordos Detalhados por sacado")
               : letra == QLatin1String("C") ? QStringLiteral("Termo de acordo e Confissão de dívida")
               : letra == QLatin1String("I") ? QStringLiteral("Confissão de Dívida")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        if (letra == QLatin1String("I"))
            return ConfissaoDivida::parametros();
        const bool a = letra == QLatin1String("A"), c = letra == QLatin1String("C");
        if (!a && !c && letra != QLatin1String("B"))
            return QStringList{};
        // A, B and C all take the position date, customers, confession model, one-per-sheet and
        // composition options. Only C adds the status, A and C add the agreement term, and only A
        // adds the ordering.
        QStringList lista{QStringLiteral("Posicão_Em=Data"),
                          QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
                          QStringLiteral("Apenas_Sacados=Sacados"), QStringLiteral("Confissão_de_Dívida=Modelos")};
        if (c)
            lista << QStringLiteral("Status_Acordo=Combo,0. Todos,1. Pendentes,2. Quitados");
        if (a || c)
            lista << QStringLiteral("Termo_de_Acordo=Modelos");
        lista << QStringLiteral("Um_Relatório_Por_Folha=Sim") << QStringLiteral("Com_Composição=Sim");
        if (a)
            lista << QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Cobrança");
        return lista;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { acordos(s, rel, p, 'A'); }
    void TS_ExecuteB(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { acordos(s, rel, p, 'B'); }
    void TS_ExecuteC(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { acordos(s, rel, p, 'C'); }
    void TS_ExecuteI(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p)
    {
        ConfissaoDivida::executar(s, rel, p);
    }

private:
    void acordos(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params, char letra);
    QStringList escolher(const Sessao &sessao, TGenericoGlobalInfo *sessaoGlobal, const QStringList &params,
                         char letra, int ordem, const QDate &posicao);
};

// Returns the agreement ids to print, in print order. A and C first take an explicit id list when
// one is given; every other path goes customer by customer.
QStringList TR128::escolher(const Sessao &sessao, TGenericoGlobalInfo *sessaoGlobal, const QStringList &params,
                            char letra, int ordem, const QDate &posicao)
{
    TCobranca cobranca(sessao.conexao);
    if (letra == 'A') {
        // Ids in Lista_Acordos replace the query entirely.
        QStringList ids = chaves(valor(params, QStringLiteral("Lista_Acordos")));
        if (!ids.isEmpty())
            return ids;
        cobranca.ClearFilter();
        cobranca.AddFilter(Parcelas);
        // Without a list, A walks all installment rows in the chosen order and keeps an id when it
        // differs from the row before, so only neighbouring repeats are dropped.
        cobranca.listarCobrancasAcordos(true, ordem, 0);
        cobranca.ClearFilter();
        QString anterior;
        for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
            const QString id = cobranca.AsString(QStringLiteral("ID_ACORDO_ACO"));
            if (id != anterior)
                ids << id;
            anterior = id;
        }
        return ids;
    }
    if (letra == 'C') {
        const QStringList ids = chaves(valor(params, QStringLiteral("id_acordo")));
        if (!ids.isEmpty())
            return ids;
    }
    // An empty customer list means every customer listarIdsSacados returns for the user's groups.
    // The user is null when the session is not a TGlobalInfo.
    QStringList sacados = chaves(valor(params, QStringLiteral("Apenas_Sacados")));
    auto *global = dynamic_cast<TGlobalInfo *>(sessaoGlobal);
    TDadosSeguranca *usuario = global ? global->usuario() : nullptr;
    if (sacados.isEmpty()) {
        TSacado sacado(sessao.conexao);
        sacado.listarIdsSacados(sacado.listarIdsSacadosGp(usuario));
        for (; sacado.HasResult() && !sacado.Eof(); sacado.Next())
            sacados << sacado.AsString(QStringLiteral("ID_SACADO_SAC"));
    }
    QStringList ids;
    for (const QString &sacado : std::as_const(sacados)) {
        // Each customer is queried with the session's company, NAO_DESFEITO set to "1" and the
        // position date as DT_ACORDO_ACO, and every id found is appended.
        TKxParams p = cobranca.listarAcordosGp(usuario);
        p.SetParam(QStringLiteral("ID_SACADO_SAC"), sacado);
        p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QString::number(sessao.idEmpresa()));
        p.SetParam(QStringLiteral("NAO_DESFEITO"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_ACORDO_ACO"), KxUteis::SqlDate(posicao));
        const QStringList resultado = cobranca.listarAcordos(p);
        // A refusal (no right 38) must not read as an empty report.
        const QString erro = valor(resultado, QStringLiteral("msg_erro"));
        // The thrown KxError ends the whole report, not just this customer.
        if (!erro.isEmpty())
            throw KxError(erro);
        for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next())
            ids << cobranca.AsString(QStringLiteral("ID_ACORDO_ACO"));
    }
    return ids;
}

void TR128::acordos(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params, char letra)
{
    const QDate posicao = data(params, QStringLiteral("Posicão_Em"));
    const int ordem = inteiro(params, QStringLiteral("Ordenar_Por"));
    // Only C filters by status; the 0 used for the other letters lets every agreement through.
    const int status = letra == 'C' ? inteiro(params, QStringLiteral("Status_Acordo")) : 0;
    const bool porFolha = sim(params, QStringLiteral("Um_Relatório_Por_Folha"));
    const bool composicao = sim(params, QStringLiteral("Com_Composição"));
    const QString confissao = valor(params, QStringLiteral("Confissão_de_Dívida"));
    const QString termo = valor(params, QStringLiteral("Termo_de_Acordo"));
    // A puts the confession first and the term second; B and C put them the other way round.
    const QString primeiraCarta = letra == 'A' ? confissao : termo;
    const QString segundaCarta = letra == 'A' ? termo : confissao;

    const Sessao sessao(sessaoGlobal);
    titulo(rel, sessao,
           letra == 'C' ? QStringLiteral("Termo de acordo e Confissão de dívida") : QStringLiteral("Acordos Detalhados"),
           QString(), QStringLiteral("128") + QLatin1Char(letra), QString());
    const QStringList acordos = escolher(sessao, sessaoGlobal, params, letra, ordem, posicao);

    TCobranca cobranca(sessao.conexao);
    TCobranca composicoes(sessao.conexao);
    TcustomDados aux(sessao.conexao);
    TcustomDados valores(sessao.conexao);
    for (qsizetype n = 0; n < acordos.size(); ++n) {
        const QString &id = acordos.at(n);
        // Cleared at the start of every agreement, so a page break requested at the end of the
        // previous one applies only to the rows added in between.
        rel.linha.quebraPagina = false;

        cobranca.ClearFilter();
        // The id goes into the filter as text; it comes either from chaves or from query results.
        cobranca.AddFilter(Parcelas + QStringLiteral(" AND ACORDO_ITEM.ID_ACORDO_ACO=") + id);
        cobranca.listarCobrancasAcordos(false, ordem, status);
        // The Total column of the first installment row is the agreement total; with no rows it is
        // zero.
        const Currency total = cobranca.Eof() ? Currency() : cobranca.AsCurrency(QStringLiteral("Total"));

        // Status 1 keeps agreements whose first type-11 item has FL_STATUS_RECB 0, and status 2
        // those with 1. An agreement without such an item gives -1 and is always skipped.
        if (status == 1 || status == 2) {
            aux.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB FROM ACORDO_ITEM LEFT JOIN RECEBIMENTO ON "
                                       "RECEBIMENTO.ID_RECEBIMENTO_RECB = ACORDO_ITEM.ID_RECEBIMENTO_RECB "
                                       "WHERE FL_TIPO_ACOI=11 AND ID_ACORDO_ACO=")
                        + SqlTexto::literal(id));
            const int primeira = aux.Eof() ? -1 : aux.AsInteger(QStringLiteral("FL_STATUS_RECB"));
            if (primeira != status - 1)
                continue;
        }

        // renegociado sums VL_EMITIDO_RECB of the receipts behind type-10 items. Each lookup is
        // one query into valores, so aux's cursor keeps its place.
        Currency renegociado;
        aux.OpenSql(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM ACORDO_ITEM WHERE FL_TIPO_ACOI=10 AND ID_ACORDO_ACO=")
                    + SqlTexto::literal(id));
        for (; !aux.Eof(); aux.Next()) {
            valores.OpenSql(QStringLiteral("SELECT VL_EMITIDO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=")
                            + QString::number(aux.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"))));
            if (!valores.Eof())
                renegociado += valores.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
        }

        cobranca.ClearFilter();
        cobranca.AddFilter(QStringLiteral("(ACORDO_ITEM.FL_TIPO_ACOI = 13 or ACORDO_ITEM.FL_TIPO_ACOI = 10) AND "
                                          "ACORDO_ITEM.ID_ACORDO_ACO=")
                           + id);
        cobranca.listarCobrancasAcordos(true, ordem, status);
        const bool temLinhas = cobranca.HasResult() && !cobranca.Eof();
        // The id is padded to six characters with '0' for display.
        const QString numero = KxUteis::PadText(id, 6, false, QLatin1Char('0'));

        coluna(rel, 100, QStringLiteral("Acordo  ") + numero);
        linha(rel, QStringLiteral("titulo"));
        coluna(rel, 100, QStringLiteral("Detalhes"));
        linha(rel, QStringLiteral("cabecalhofixo"));
        coluna(rel, 20, QStringLiteral("Cliente:"));
        coluna(rel, 80, temLinhas ? codigoSacado(cobranca) + QStringLiteral(" / ") + campo(cobranca, "ST_NOME_SAC")
                                  : QStringLiteral(" / "),
               TKxColuna::Esquerda, true);
        linha(rel, QStringLiteral("texto"));
        coluna(rel, 20, QStringLiteral("Cód. Acordo:"));
        coluna(rel, 80, numero, TKxColuna::Esquerda, true);
        linha(rel, QStringLiteral("texto"));
        coluna(rel, 20, QStringLiteral("Efetuado em:"));
        coluna(rel, 80, temLinhas ? textoData(cobranca, QStringLiteral("DT_ACORDO_ACO")) : QString(),
               TKxColuna::Esquerda, true);
        linha(rel, QStringLiteral("texto"));
        linhaVazia(rel, QStringLiteral("vazia"));
        linhaVazia(rel, QStringLiteral("rodape"));

        if (!primeiraCarta.isEmpty())
            carta(rel, mesclar(primeiraCarta, cobranca, sessao, total));

        coluna(rel, 100, QStringLiteral("Anexo I: Cobranças originais"));
        linha(rel, QStringLiteral("cabecalho"));
        coluna(rel, 10, QStringLiteral("Número"));
        coluna(rel, 25, QStringLiteral("Vencimento"), TKxColuna::Centro);
        if (composicao) {
            coluna(rel, 35, QStringLiteral("Descrição"));
            coluna(rel, 25, QStringLiteral("Valor"), TKxColuna::Direita);
        } else {
            coluna(rel, 70, QStringLiteral("Valor"), TKxColuna::Direita);
        }
        linha(rel, QStringLiteral("cabecalho"));

        for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
            const QString idCobranca = cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
            const QString vencimento = textoData(cobranca, QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("dd/MM/yy"));
            const Currency emitido = cobranca.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
            // With composition, each composition line repeats the charge number and due date. A
            // "Valor da cobrança" row follows in the "total" style, built by setting rel.coluna's
            // fields directly and calling ColunaAdd.
            if (composicao) {
                TComposicao linhas;
                composicoes.composicaoCobranca(idCobranca, linhas);
                for (const _TComposicao &l : std::as_const(linhas)) {
                    coluna(rel, 10, idCobranca);
                    coluna(rel, 25, vencimento, TKxColuna::Centro);
                    coluna(rel, 35, l.texto);
                    dinheiro(rel, 25, Currency::fromDouble(l.valor));
                    linha(rel);
                }
                coluna(rel, 80, QStringLiteral("Valor da cobrança:"), TKxColuna::Direita, true);
                rel.coluna.estilo = QStringLiteral("total");
                rel.coluna.largura = 20;
                rel.coluna.setValor(emitido);
                rel.ColunaAdd();
                linha(rel);
            } else {
                coluna(rel, 15, idCobranca);
                coluna(rel, 15, vencimento, TKxColuna::Centro);
                dinheiro(rel, 70, emitido);
                linha(rel);
            }
        }

        // A total of 1100 against 1000 renegotiated prints "Acréscimos" 100, and a negative
        // difference prints "Desconto". A zero difference prints nothing.
        const Currency diferenca = total - renegociado;
        if (diferenca != Currency()) {
            coluna(rel, 10, QString());
            coluna(rel, 25, QString());
            coluna(rel, 35, diferenca > Currency() ? QStringLiteral("Acréscimos") : QStringLiteral("Desconto"),
                   TKxColuna::Esquerda, !composicao);
            dinheiro(rel, 25, diferenca, !composicao);
            linha(rel);
        }
        coluna(rel, 80, QStringLiteral("Total devido:"), TKxColuna::Direita, true);
        dinheiro(rel, 12, total);
        linha(rel, QStringLiteral("rodape"));

        cobranca.ClearFilter();
        // The installments are queried again by ACORDO.ID_ACORDO_ACO, and the filter is cleared
        // straight after the query.
        cobranca.AddFilter(Parcelas + QStringLiteral(" AND ACORDO.ID_ACORDO_ACO=") + id);
        cobranca.listarCobrancasAcordos(true, ordem, status);
        cobranca.ClearFilter();

        // Merged from the first installment row, before the Anexo II loop moves past it.
        if (!segundaCarta.isEmpty())
            carta(rel, mesclar(segundaCarta, cobranca, sessao, total));

        if (composicao) {
            coluna(rel, 100, QStringLiteral("Anexo II: Parcelas do acordo"));
            linha(rel, QStringLiteral("cabecalho"));
            coluna(rel, 12, QStringLiteral("Número"));
            coluna(rel, 13, QStringLiteral("Vencimento"), TKxColuna::Centro);
            coluna(rel, 13, QStringLiteral("Liquidação"));
            coluna(rel, 24, QStringLiteral("Observação"));
            coluna(rel, 19, QStringLiteral("Vl. Emitido"), TKxColuna::Direita);
            coluna(rel, 12, QStringLiteral("Vl. Pago"), TKxColuna::Direita);
            linha(rel, QStringLiteral("cabecalho"));
            Currency emitidas, pagas;
            int parcela = 0;
            for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
                // An installment counts as paid only with status 1. Unpaid rows show no settlement
                // date or paid value and use the "texto" style.
                const bool paga = cobranca.AsInteger(QStringLiteral("FL_STATUS_RECB")) == 1;
                const Currency emitido = cobranca.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
                const Currency pago = cobranca.AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
                coluna(rel, 12, cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")));
                coluna(rel, 13, textoData(cobranca, QStringLiteral("DT_VENCIMENTO_RECB")), TKxColuna::Centro);
                coluna(rel, 13,
                       paga ? textoData(cobranca, QStringLiteral("DT_RECEBIMENTO_RECB"), QStringLiteral("dd/MM/yy"))
                            : QString());
                // The counter numbers rows from 1, while NM_PARCELA_ACO gives the count, as in
                // "Parcela 2 de 6".
                coluna(rel, 24, QStringLiteral("Parcela ") + QString::number(++parcela) + QStringLiteral(" de ")
                                    + cobranca.AsString(QStringLiteral("NM_PARCELA_ACO")));
                dinheiro(rel, 19, emitido);
                if (paga)
                    dinheiro(rel, 12, pago);
                else
                    coluna(rel, 12, QString(), TKxColuna::Direita);
                linha(rel, paga ? QString() : QStringLiteral("texto"));
                // The emitted sum takes every installment, the paid sum only the paid ones.
                emitidas += emitido;
                if (paga)
                    pagas += pago;
            }
            coluna(rel, 69, QStringLiteral("Total:"), TKxColuna::Direita, true);
            dinheiro(rel, 19, emitidas);
            dinheiro(rel, 12, pagas);
            linha(rel, QStringLiteral("rodape"));
            linhaVazia(rel, QStringLiteral("vazia"));
            linhaVazia(rel, QStringLiteral("vazia"));
        }

        if (porFolha)
            rel.linha.quebraPagina = true;
        // The blank separator goes only between agreements, never after the last.
        if (n + 1 < acordos.size())
            linhaVazia(rel, QStringLiteral("vazia"));
    }
}

// Registers the four execute methods under this class.
KX_REGISTRAR_RELATORIO(TR128, TS_ExecuteA, TS_ExecuteB, TS_ExecuteC, TS_ExecuteI)
