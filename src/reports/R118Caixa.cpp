// The cash book: the opening balance of the period, one row per movement with its
// direction, amount and running balance, and a summary.

#include "ContaBancoClass.h"
#include "Demonstrativo.h"
#include "Errors.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "RelatorioComum.h"
#include "TesourariaClass.h"

#include <QHash>

using namespace RelatorioComum;

namespace {

QString textoData(const QDate &d)
{
    // Used both for the printed dates and for the DT_INICIO and DT_FIM query parameters.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Bank-account descriptions by id, online-only accounts included.
QHash<int, QString> descricoesContas(const Sessao &sessao)
{
    // If loading fails, the map stays empty, so transfer descriptions end without account names.
    // value() on a missing id also gives an empty name.
    QHash<int, QString> nomes;
    TContaBanco contas(sessao.conexao);
    if (contas.carregarContas(1, true))
        for (; contas.HasResult() && !contas.Eof(); contas.Next())
            nomes.insert(contas.AsInteger(QStringLiteral("ID_CONTA_CB")),
                         contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
    return nomes;
}

struct Caixa
{
    QString titulo;
    QString codigo;
    // -1 asks for no particular bank account; letters A and L keep it.
    int conta = -1;
    bool abertos = false; // the cash flow takes the open entries too
};

} // namespace

class TR118 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Caixa e Tesouraria"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Livro caixa")
               : letra == QLatin1String("B") ? QStringLiteral("Movimentação da conta bancária")
               : letra == QLatin1String("L") ? QStringLiteral("Fluxo de caixa")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // Only letter B asks for a bank account.
        QStringList lista{QStringLiteral("Período=Periodo"), QStringLiteral("Período_Padrão=Inteiro, meses do atual.")};
        if (letra == QLatin1String("B"))
            lista << QStringLiteral("Conta_bancária=ContaBancaria");
        lista << QStringLiteral("Detalhado=Não");
        return lista;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        executar(sessao, rel, params, {QStringLiteral("Caixa"), QStringLiteral("118A")});
    }

    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        const QString texto = valor(params, QStringLiteral("Conta_bancária")).trimmed();
        // A blank account becomes -1. The title names the account only for a positive id;
        // otherwise it reads "Caixa".
        const int conta = texto.isEmpty() ? -1 : KxUteis::ToInt(texto);
        const QString nome = descricoesContas(Sessao(sessao)).value(conta);
        executar(sessao, rel, params,
                 {conta > 0 ? QStringLiteral("Movimentação \"") + nome + QLatin1Char('"') : QStringLiteral("Caixa"),
                  QStringLiteral("118B"), conta});
    }

    void TS_ExecuteL(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        // The cash flow is the only letter that includes open entries.
        executar(sessao, rel, params, {QStringLiteral("Fluxo de caixa"), QStringLiteral("118L"), -1, true});
    }

private:
    static void executar(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                         const Caixa &caixa);
};

void TR118::executar(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                     const Caixa &caixa)
{
    const QDate inicio = data(params, QStringLiteral("Período_inicio"));
    const QDate fim = data(params, QStringLiteral("Período_fim"));
    const bool detalhado = sim(params, QStringLiteral("Detalhado"));
    const Sessao sessao(sessaoGlobal);
    const QHash<int, QString> contas = descricoesContas(sessao);

    const QString periodo = QStringLiteral("De ") + textoData(inicio) + QStringLiteral(" até ") + textoData(fim);
    // The "Detalhado" prefix appears only on 118A, even when B or L run detailed.
    titulo(rel, sessao, caixa.titulo, caixa.titulo, caixa.codigo,
           detalhado && caixa.codigo == QLatin1String("118A") ? QStringLiteral("Detalhado ") + periodo : periodo);

    coluna(rel, 10, QStringLiteral("Data"));
    coluna(rel, 50, QStringLiteral("Descrição"));
    coluna(rel, 4, QStringLiteral("DC"), TKxColuna::Centro);
    coluna(rel, 18, QStringLiteral("Valor"), TKxColuna::Direita);
    coluna(rel, 18, QStringLiteral("Saldo"), TKxColuna::Direita);
    linha(rel, QStringLiteral("cabecalho"));

    // The same status drives both the opening balance and the movement query, so the opening
    // matches the rows that follow.
    const QString status = caixa.abertos ? QStringLiteral("0") : QStringLiteral("1");
    const QDate vespera = inicio.addDays(-1);
    const Currency inicial = Demonstrativo::saldoEm(sessaoGlobal, caixa.conta, vespera, status);
    coluna(rel, 10, textoData(vespera));
    coluna(rel, 50, QStringLiteral("Saldo anterior"));
    coluna(rel, 4, QStringLiteral(" "), TKxColuna::Centro);
    coluna(rel, 18, QStringLiteral(" "), TKxColuna::Direita);
    dinheiro(rel, 18, inicial);
    linha(rel);

    TTesourariaClass t;
    TKxParams p = t.movimentoCaixaGp(Demonstrativo::usuario(sessaoGlobal));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(caixa.conta));
    p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
    if (!caixa.abertos)
        p.SetParam(QStringLiteral("APENAS_LIQUIDADOS"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("DT_INICIO"), textoData(inicio));
    p.SetParam(QStringLiteral("DT_FIM"), textoData(fim));
    p.SetParam(QStringLiteral("DETALHADO"), detalhado ? QStringLiteral("1") : QStringLiteral("0"));
    // A refused or failed cash book must not read as a period without movements.
    const QString erro = valor(t.movimentoCaixa(p), QStringLiteral("msg_erro"));
    // Throwing stops the report instead of printing an empty book.
    if (!erro.isEmpty())
        throw KxError(erro);

    Currency corrente = inicial, creditos, debitos;
    // HasResult is checked before Eof on each pass.
    for (; t.HasResult() && !t.Eof(); t.Next()) {
        const int origem = t.AsInteger(QStringLiteral("origem"));
        const int destino = t.AsInteger(QStringLiteral("destino"));
        QString descricao = t.AsString(QStringLiteral("ST_HISTORICO_MOV"));
        // A row with an origin or destination account is a transfer, and its description is
        // rebuilt from this account's side. With conta -1 neither side matches, so both names are
        // shown.
        if (origem != 0 || destino != 0) {
            if (origem == caixa.conta)
                descricao = QStringLiteral("Transferência para conta ") + contas.value(destino);
            else if (destino == caixa.conta)
                descricao = QStringLiteral("Transferência da conta ") + contas.value(origem);
            else
                descricao = QStringLiteral("Transferência da conta ") + contas.value(origem)
                            + QStringLiteral(" para conta ") + contas.value(destino);
        }
        // TotalApro is signed: a negative value is a debit, and zero counts as a credit and prints
        // "C".
        const Currency a = t.AsCurrency(QStringLiteral("TotalApro"));
        corrente += a;
        if (a < Currency())
            debitos += a;
        else
            creditos += a;
        coluna(rel, 10, t.AsString(QStringLiteral("DT_LIQUIDACAO_MOV")).left(10));
        coluna(rel, 50, descricao);
        coluna(rel, 4, a >= Currency() ? QStringLiteral("C") : QStringLiteral("D"), TKxColuna::Centro);
        // The amount prints unsigned; its direction is shown in the DC column.
        dinheiro(rel, 18, a.abs());
        // signed, as the cash book window shows it: a balance below zero is money the company lacks
        dinheiro(rel, 18, corrente);
        linha(rel);
    }

    coluna(rel, 100, QStringLiteral("Resumo"));
    linha(rel, QStringLiteral("cabecalho"));
    coluna(rel, 50, QStringLiteral("Saldo Inicial"));
    dinheiro(rel, 50, inicial);
    linha(rel);
    coluna(rel, 5, QString());
    coluna(rel, 45, QStringLiteral("Créditos(+)"));
    dinheiro(rel, 50, creditos);
    linha(rel);
    coluna(rel, 5, QString());
    coluna(rel, 45, QStringLiteral("Débitos(-)"));
    // Debits are summed as negatives and shown unsigned. The final balance is the opening plus
    // credits plus debits: 100, +50 and -30 give 120.
    dinheiro(rel, 50, debitos.abs());
    linha(rel);
    coluna(rel, 50, QStringLiteral("Saldo Final"));
    dinheiro(rel, 50, corrente);
    linha(rel);
}

// Registers letters A, B and L.
KX_REGISTRAR_RELATORIO(TR118, TS_ExecuteA, TS_ExecuteB, TS_ExecuteL)
