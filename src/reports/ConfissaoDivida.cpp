/*
 * Writes one debt-confession block per customer. The customers come from "Apenas_Sacados" or, when
 * that is blank, from every customer the session's user may list. For each one it opens either the
 * open overdue receivables not already in an agreement, or the receivables listed in
 * "Codigo_Cobranças". Only customers with rows get a block: title, customer details, the optional
 * letter text, one row per receivable, and a totals row. The row shows principal, then juros,
 * multa, atualização and honorários at the position date, then the row total. A single TCobranca
 * computes the charges for all customers.
 */
#include "ConfissaoDivida.h"

#include "CalendarioDaEmpresa.h"
#include "CobrancaClass.h"
#include "KxRelatorio.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "KxUteisTexto.h"
#include "OperacaoDominio.h"
#include "RelatorioApoio.h"
#include "SacadoClass.h"
#include "SqlTexto.h"

using namespace RelatorioApoio;

namespace ConfissaoDivida {

namespace {

// Juros, Multa, Atualizacao and Honorarios, in that order.
QList<Currency> encargos(TCobranca &cobranca, int idCobranca, const QDate &posicao)
{
    // The position date at midnight is the moment the charges are computed for.
    const QStringList linhas = cobranca.calcularEncargos(idCobranca, QDateTime(posicao, QTime(0, 0)));
    QList<Currency> valores;
    // This order must match the header columns that follow "Principal" in executar; a missing name
    // in the returned lines converts through ToCurrency.
    for (const char *nome : {"Juros", "Multa", "Atualizacao", "Honorarios"})
        valores << KxUteis::ToCurrency(valor(linhas, QString::fromLatin1(nome)));
    return valores;
}

void detalhesCliente(TKxRelatorio &rel, TGenericoGlobalInfo *sessao, const QString &idSacado)
{
    TSacado sacado;
    TKxParams p = sacado.lerSacadoGp(usuario(sessao));
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
    sacado.lerSacado(p.CheckParams());
    auto campo = [&](const char *coluna) { return sacado.AsString(QLatin1String(coluna)); };
    // Each customer line is a 20-wide label cell and an 80-wide bold value cell.
    auto linhaCliente = [&](const QString &rotulo, const QString &texto) {
        celula(rel, rotulo, 20);
        celula(rel, texto, 80, TKxColuna::Esquerda, QStringLiteral("negrito"));
        linha(rel);
    };
    linhaCliente(QStringLiteral("Cliente:"), campo("ID_SACADO_SAC") + QLatin1Char('/') + campo("ST_NOME_SAC"));
    // Blank parts are skipped, and the separators ride on the part before them: street "Rua A",
    // number "10" and no complement give "Rua A,10-".
    QString endereco;
    if (!campo("ST_ENDERECO_SAC").trimmed().isEmpty())
        endereco += campo("ST_ENDERECO_SAC") + QLatin1Char(',');
    if (!campo("ST_NUMERO_SAC").trimmed().isEmpty())
        endereco += campo("ST_NUMERO_SAC") + QLatin1Char('-');
    if (!campo("ST_COMPLEMENTO_SAC").trimmed().isEmpty())
        endereco += campo("ST_COMPLEMENTO_SAC");
    linhaCliente(QStringLiteral("Endereço:"), endereco);
    linhaCliente(QString(), campo("ST_CIDADE_SAC") + QStringLiteral("    ") + campo("ST_ESTADO_SAC"));
    linhaCliente(QStringLiteral("Telefone: "), campo("ST_TELEFONE_SAC"));
    // The CPF/CNPJ line appears only when the customer has a document number.
    if (!campo("ST_CGC_SAC").trimmed().isEmpty())
        linhaCliente(QString(), QStringLiteral("CPF/CNPJ:") + KxUteis::FormatCpfCnpj(campo("ST_CGC_SAC")));
}

// A single blank 100-wide cell whose style decides the spacing.
void linhaVazia(TKxRelatorio &rel, const QString &estilo)
{
    celula(rel, QString(), 100);
    linha(rel, estilo);
}

} // namespace

// executar reads these parameters back through valor and data by the same names, accents included,
// so renaming one here means renaming it there too.
QStringList parametros()
{
    return {
        QStringLiteral("Posicão_Em=Data"),
        QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
        QStringLiteral("Apenas_Sacados=Sacados"),
        QStringLiteral("Confissão_de_Dívida=Modelos"),
        QStringLiteral("Data_Competência=Sim"),
        QStringLiteral("Título=String,"),
    };
}

void executar(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
{
    const QDate posicao = data(params, QStringLiteral("Posicão_Em"));
    // The title is cut to 45 characters; when it is blank, each block falls back to "Confissão de
    // Dívida".
    const QString titulo = valor(params, QStringLiteral("Título")).left(45);
    const bool competencia = KxUteis::ToBool(valor(params, QStringLiteral("Data_Competência")));
    const QString carta = valor(params, QStringLiteral("Confissão_de_Dívida"));
    QString cobrancas = valor(params, QStringLiteral("Codigo_Cobranças")).trimmed();
    // A leading comma, as in ",12,15", is dropped before the text becomes the key list "12,15".
    if (cobrancas.startsWith(QLatin1Char(',')))
        cobrancas.remove(0, 1);

    QStringList clientes;
    const QString apenas = valor(params, QStringLiteral("Apenas_Sacados")).trimmed();
    if (!apenas.isEmpty()) {
        // SkipEmptyParts drops the empty item in "1,,2", so only "1" and "2" are processed.
        clientes = apenas.split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else {
        TSacado todos;
        todos.listarIdsSacados(todos.listarIdsSacadosGp(usuario(sessao)));
        for (; !todos.Eof(); todos.Next())
            clientes << todos.AsString(QStringLiteral("ID_SACADO_SAC"));
    }

    TCobranca cobranca;
    for (const QString &cliente : clientes) {
        TcustomDados lista;
        // The query without explicit charges depends on the customer. The query with explicit
        // charges does not, so every customer in the list gets a block with those same
        // receivables.
        if (cobrancas.isEmpty())
            lista.OpenSql(QStringLiteral("SELECT * FROM RECEBIMENTO WHERE FL_STATUS_RECB=0 and ID_SACADO_SAC = ")
                          + SqlTexto::literal(OperacaoDominio::chaveInteira(cliente))
                          + QStringLiteral(" and ") + CalendarioDaEmpresa::sqlEmAtraso(posicao)
                          + QStringLiteral(" and ID_RECEBIMENTO_RECB not in (select ACORDO_ITEM.ID_RECEBIMENTO_RECB "
                                           "from ACORDO_ITEM )"));
        else
            lista.OpenSql(QStringLiteral("SELECT * FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB in (")
                          + OperacaoDominio::listaDeChaves(cobrancas) + QLatin1Char(')'));
        // A customer with no rows produces nothing, not even a title.
        if (lista.Eof())
            continue;

        // The header settings are set again for every block, right before tituloAdd writes the
        // title.
        rel.conf.titulo = titulo.isEmpty() ? QStringLiteral("Confissão de Dívida") : titulo;
        rel.conf.tituloC = QStringLiteral("Confissão de Dívida");
        rel.conf.codigo = QStringLiteral("128I");
        rel.conf.subtitulo.clear();
        rel.conf.descricao.clear();
        tituloAdd(rel, sessao, true);
        celula(rel, QStringLiteral("Detalhes"), 100);
        linha(rel, QStringLiteral("cabecalhofixo"));
        detalhesCliente(rel, sessao, cliente.trimmed());

        // The letter is printed only when the chosen model's text is not blank. autoAjuste is set
        // on the line before it is closed.
        if (!carta.trimmed().isEmpty()) {
            linhaVazia(rel, QStringLiteral("rodape"));
            linhaVazia(rel, QStringLiteral("vazia"));
            celula(rel, KxUteis::UnescapeTokens(carta), 70);
            rel.linha.autoAjuste = true;
            linha(rel, QStringLiteral("texto"));
            linhaVazia(rel, QStringLiteral("vazia"));
        }

        // Widths: 14 for the due date, 8 for the optional competência, 8 for the delay, then seven
        // columns of 10. That adds up to 100 with competência and 92 without it.
        celula(rel, QStringLiteral("Vencimento"), 14, TKxColuna::Direita);
        if (competencia)
            celula(rel, QStringLiteral("Compet."), 8, TKxColuna::Direita);
        celula(rel, QStringLiteral("Atraso"), 8, TKxColuna::Direita);
        for (const char *titulo : {"Código", "Principal", "Juros", "Multa", "Atualização", "Honorários", "Total"})
            celula(rel, QString::fromUtf8(titulo), 10, TKxColuna::Direita);
        linha(rel, QStringLiteral("cabecalhofixo"));

        // Five sums, indexed like valores: principal first, then the four charges.
        QList<Currency> somas(5);
        for (; !lista.Eof(); lista.Next()) {
            const int id = lista.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
            const QDate vencimento = lista.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
            QList<Currency> valores{lista.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))};
            valores << encargos(cobranca, id, posicao);
            // none while the business days allow paying it without charges
            const int atraso = CalendarioDaEmpresa::diasEmAtraso(
                *CalendarioDaEmpresa::daEmpresa(lista.AsInteger(QStringLiteral("ID_EMPRESA_EMP"))), vencimento, posicao);
            celula(rel, KxUteis::NormalizeDateText(lista.AsString(QStringLiteral("DT_VENCIMENTO_RECB"))), 14,
                   TKxColuna::Direita);
            if (competencia)
                celula(rel, lista.AsString(QStringLiteral("DT_GERACAO_RECB")).mid(3), 8, TKxColuna::Direita);
            celula(rel, QString::number(atraso), 8, TKxColuna::Direita);
            celula(rel, QString::number(id), 10, TKxColuna::Direita);
            // For example, principal 100,00 with juros 2,00, multa 2,00 and no correction or fees
            // gives a row total of 104,00.
            Currency total;
            for (qsizetype i = 0; i < valores.size(); ++i) {
                celula(rel, KxUteis::CurrencyToText(valores.at(i)), 10, TKxColuna::Direita);
                somas[i] += valores.at(i);
                total += valores.at(i);
            }
            celula(rel, KxUteis::CurrencyToText(total), 10, TKxColuna::Direita);
            linha(rel);
        }
        // The blank cells keep the totals row aligned with the header widths, competência included
        // only when it is shown.
        celula(rel, QString(), 14);
        if (competencia)
            celula(rel, QString(), 8);
        celula(rel, QString(), 8);
        celula(rel, QStringLiteral("Total"), 10, TKxColuna::Direita);
        Currency geral;
        for (const Currency &s : somas) {
            celula(rel, KxUteis::CurrencyToText(s), 10, TKxColuna::Direita);
            geral += s;
        }
        celula(rel, KxUteis::CurrencyToText(geral), 10, TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
    }
    // This blank line is written once after all blocks, even when no customer produced one.
    linhaVazia(rel, QStringLiteral("vazia"));
}

} // namespace ConfissaoDivida
