// What each bank's occurrence codes mean to the return dialog. A code settles,
// confirms, rejects, writes off or reverses only where the bank's own layout says
// so; a code the table does not list moves nothing.

#include "RetornoLeitura.h"

#include <initializer_list>
#include <span>

namespace {

// The bank refused an instruction it was sent; the stored charge says which.
TOcorrenciaRetorno instrucaoRecusada()
{
    return {QStringLiteral("Instrução recusada: aguardando processamento"),
            int(OperacaoRetorno::InstrucaoRecusada)};
}

TOcorrenciaRetorno estornada()
{
    return {QStringLiteral("Baixa ou liquidação estornada: aguardando processamento"),
            int(OperacaoRetorno::BaixaOuLiquidacaoEstornada)};
}

// One code of a bank's own 400-column table.
struct Codigo
{
    int codigo;
    const char *mensagem; // UTF-8
    OperacaoRetorno operacao;
    bool recusaDeComando = false;
    bool porSaldo = false;
    // Moves nothing, but the clerk must look at it: it goes to the summary too.
    bool avisar = false;
};

constexpr const char *Aguardando = "Aguardando processamento";
constexpr const char *Confirmada = "Entrada de título confirmada.";
constexpr const char *Rejeitado = "Rejeitado: aguardando processamento";
constexpr const char *Parcial = "Liquidação parcial: aguardando processamento";
constexpr const char *PorSaldo = "Liquidação por saldo: aguardando processamento";
constexpr const char *Cartorio = "Liquidação em cartório: aguardando processamento";
constexpr const char *Baixa = "Baixa confirmada: aguardando processamento";
constexpr const char *Vencimento = "Vencimento alterado: aguardando processamento";
constexpr const char *InstrucaoRejeitada = "Instrução rejeitada: aguardando processamento";
constexpr const char *VencimentoRejeitado = "Alteração de vencimento rejeitada: aguardando processamento";

using Op = OperacaoRetorno;

// Banco do Brasil, as its 400-column return numbers the commands. Its 01 is no
// code of the return; 21 to 24 and 33 tell of changed payer data, the notary and
// discounts; a payment by cheque is settled only once the bank says it cleared.
const Codigo Tabela001[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    // "Comando recusado", whatever the command was
    {3, Rejeitado, Op::Rejeitado, true},
    {5, Aguardando, Op::Liquidar},
    {6, Aguardando, Op::Liquidar},
    {7, Parcial, Op::LiquidacaoParcial},
    {8, PorSaldo, Op::Liquidar, false, true},
    {9, Baixa, Op::BaixaConfirmada},
    // the write-off the company asked for, done
    {10, Baixa, Op::BaixaConfirmada},
    // "Alteração de vencimento": the new due date the company sent, taken
    {14, Vencimento, Op::VencimentoAlterado},
    {15, Cartorio, Op::Liquidar},
    {21, "21-Alteração do nome do sacado", Op::Nenhuma},
    {22, "22-Alteração do endereço do sacado", Op::Nenhuma},
    {23, "23-Encaminhado a cartório", Op::Nenhuma},
    {24, "24-Sustação de protesto", Op::Nenhuma},
    {33, "33-Desconto retificado", Op::Nenhuma},
    {44, "44-Título pago com cheque devolvido: confira a cobrança", Op::Nenhuma, false, false, true},
    {46, "46-Título pago com cheque aguardando compensação: nada foi liquidado", Op::Nenhuma, false, false, true},
};

// Santander. Its 03 names at 135-136 the command it refused: "01" the entry, "02"
// the write-off (below); its 26 is "Instrução rejeitada", a write-off among them
// ("Pedido de baixa não permitido", "Baixa não permitida"). Its 15 is sent to the
// notary or paid there, by portfolio family: the clerk reads the bank's words and
// decides.
const Codigo Tabela033[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    {3, Rejeitado, Op::Rejeitado},
    {6, Aguardando, Op::Liquidar},
    // pays part of the charge; its 08 pays what is left
    {7, Parcial, Op::LiquidacaoParcial},
    {8, PorSaldo, Op::Liquidar, false, true},
    {9, Baixa, Op::BaixaConfirmada},
    {10, Baixa, Op::BaixaConfirmada},
    {14, Vencimento, Op::VencimentoAlterado},
    {15, "15-Enviado a cartório ou liquidado em cartório, conforme a carteira: nada foi alterado", Op::Nenhuma,
     false, false, true},
    {16, "16-Título já baixado ou liquidado", Op::Nenhuma},
    {17, Cartorio, Op::Liquidar},
    {26, "Instrução rejeitada: aguardando processamento", Op::InstrucaoRecusada},
};

// A code whose meaning another field of the line decides.
struct Variante
{
    const char *banco;
    int codigo;
    int posicao;
    const char *valor;
    Codigo significado;
};

const Variante Variantes400[] = {
    // Santander's 03 with "02" at 135-136 (the command it answers): the write-off was refused.
    {"033", 3, 135, "02", {3, InstrucaoRejeitada, Op::InstrucaoRecusada}},
    // the same with "06": the new due date was refused
    {"033", 3, 135, "06", {3, VencimentoRejeitado, Op::VencimentoRecusado}},
};

// Itaú. Its 14 takes a new due date; 15 refuses a write-off; 16 and 17 refuse other
// instructions and data changes, of which the program sends only the new due date.
const Codigo Tabela341[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    {3, Rejeitado, Op::Rejeitado},
    {6, Aguardando, Op::Liquidar},
    {7, Parcial, Op::LiquidacaoParcial},
    {8, Cartorio, Op::Liquidar},
    {9, Baixa, Op::BaixaConfirmada},
    // "baixa por ter sido liquidado": the bank was paid, though this file may not
    // say how much; the clerk looks the payment up rather than enter the slip again
    {10, "10-Baixa por ter sido liquidado: confira o pagamento com o banco; nada foi alterado", Op::Nenhuma, false,
     false, true},
    {14, Vencimento, Op::VencimentoAlterado},
    {15, "Baixa rejeitada: aguardando processamento", Op::InstrucaoRecusada},
    {16, "16-Instruções rejeitadas: aguardando processamento", Op::VencimentoRecusado},
    {17, "17-Alteração de dados rejeitada: aguardando processamento", Op::VencimentoRecusado},
    {61, "Tarifa: Movimentação de titulo", Op::Nenhuma},
    // "Cheque devolvido": the cheque of a payment the bank had reported settled
    // (its 06) came back; the settlement is undone and the slip is the bank's again.
    {69, "Cheque devolvido: aguardando processamento", Op::BaixaOuLiquidacaoEstornada},
};

// Banco do Nordeste. Its 07 pays part of the charge ("liquidação por conta"); it
// rejects an entry with 51, the errors flagged in its table at 280-394.
const Codigo Tabela004[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    {6, Aguardando, Op::Liquidar},
    {7, Parcial, Op::LiquidacaoParcial},
    {8, Cartorio, Op::Liquidar},
    {9, Baixa, Op::BaixaConfirmada},
    {51, Rejeitado, Op::Rejeitado},
};

// Banrisul. Its 08 pays the balance a partial payment left; 30 and 31 tell of a
// payment whose money is still on its way to the bank: nothing is settled until
// the bank settles it, and the clerk hears of it.
const Codigo Tabela041[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    {3, Rejeitado, Op::Rejeitado},
    {6, Aguardando, Op::Liquidar},
    {7, Parcial, Op::LiquidacaoParcial},
    {8, PorSaldo, Op::Liquidar, false, true},
    {15, Cartorio, Op::Liquidar},
    {30, "30-Liquidação em trânsito: o valor ainda não chegou ao banco; nada foi liquidado; aguarde a liquidação do "
         "banco.",
     Op::Nenhuma, false, false, true},
    {31, "31-Liquidação em trânsito: o valor ainda não chegou ao banco; nada foi liquidado; aguarde a liquidação do "
         "banco.",
     Op::Nenhuma, false, false, true},
};

// Sicredi. Its 15 and 17 are payments (at the notary, after the write-off) and its
// 27 refuses a write-off. It names no reason of a rejection where the common table
// reads one, so a rejected entry only shows the bank's words.
const Codigo Tabela748[] = {
    {2, Confirmada, Op::EntradaConfirmada},
    {3, Rejeitado, Op::Rejeitado},
    {6, Aguardando, Op::Liquidar},
    {9, Baixa, Op::BaixaConfirmada},
    {10, Baixa, Op::BaixaConfirmada},
    {15, Cartorio, Op::Liquidar},
    {17, Aguardando, Op::Liquidar},
    {23, "23-Entrada de título em cartório", Op::Nenhuma},
    {24, Rejeitado, Op::Rejeitado},
    {27, "Baixa rejeitada: aguardando processamento", Op::InstrucaoRecusada},
    {32, "32-Instrução rejeitada", Op::Nenhuma},
};

// Sicoob numbers its own codes ("comando/movimento" at 109-110) on Banco do
// Brasil's positions: 02 confirms the entry; 05 (without registration) and 06 pay,
// 15 pays at the notary; 09 writes the slip off, 10 is the write-off asked for,
// done. Its 01 and 99 keep the meaning the program always gave them.
const Codigo Tabela756[] = {
    {1, "Confirmado: aguardando processamento", Op::EntradaConfirmada},
    {2, Confirmada, Op::EntradaConfirmada},
    {5, Aguardando, Op::Liquidar},
    {6, Aguardando, Op::Liquidar},
    {9, Baixa, Op::BaixaConfirmada},
    {10, Baixa, Op::BaixaConfirmada},
    // on Banco do Brasil's position: the new due date taken
    {14, Vencimento, Op::VencimentoAlterado},
    {15, Cartorio, Op::Liquidar},
    {99, Aguardando, Op::Liquidar},
};

std::span<const Codigo> tabelaDoBanco(const QString &banco)
{
    if (banco == QLatin1String("001"))
        return Tabela001;
    if (banco == QLatin1String("033"))
        return Tabela033;
    if (banco == QLatin1String("341"))
        return Tabela341;
    if (banco == QLatin1String("748"))
        return Tabela748;
    if (banco == QLatin1String("004"))
        return Tabela004;
    if (banco == QLatin1String("041"))
        return Tabela041;
    if (banco == QLatin1String("756"))
        return Tabela756;
    return {};
}

// The banks without a table of their own.
TOcorrenciaRetorno ocorrencia400Comum(int codigo, const QString &banco)
{
    const TOcorrenciaRetorno naoSuportada{QStringLiteral("Operação não suportada"), 0};
    const TOcorrenciaRetorno naoSuportadaPonto{QStringLiteral("Operação não suportada."), 0};
    const QString aguardando = QString::fromUtf8(Aguardando);
    const QString cheque = QStringLiteral("Liquidação(Ch.): aguardando processamento");
    const TOcorrenciaRetorno rejeitado{QString::fromUtf8(Rejeitado), 3};
    const TOcorrenciaRetorno cartorio{QString::fromUtf8(Cartorio), 1};
    const auto so = [&](std::initializer_list<const char *> bancos, TOcorrenciaRetorno sim,
                        TOcorrenciaRetorno nao) { return bancoEntre(banco, bancos) ? sim : nao; };
    const bool b104 = banco == QLatin1String("104");
    const TOcorrenciaRetorno baixa{QString::fromUtf8(Baixa), 4};
    // HSBC settles with 06, 15, 16, 31, 32, 36, 38 and 39, and pays part with 07 and 33.
    const bool b399 = banco == QLatin1String("399");
    const TOcorrenciaRetorno parcial{QString::fromUtf8(Parcial), int(OperacaoRetorno::LiquidacaoParcial)};
    // BRB: "liquidação regularizada", a payment credited after a rejection.
    const bool b070 = banco == QLatin1String("070");
    const TOcorrenciaRetorno regularizada{QStringLiteral("Liquidação regularizada: aguardando processamento"), 1};
    // Bradesco's return numbers no 01 and no 99.
    const bool b237 = banco == QLatin1String("237");
    switch (codigo) {
    case 1:
        if (b237)
            return naoSuportadaPonto;
        return {QStringLiteral("Confirmado: aguardando processamento"), 2};
    case 2:
        // Bank 104 confirms entries with 01; its 02 is the write-off.
        if (b104)
            return baixa;
        return so({"237", "356", "745"}, {QString::fromUtf8(Confirmada), 2}, naoSuportadaPonto);
    case 3:
        // Bank 104's 03 is a rebate granted; it rejects with 99.
        return so({"237", "356", "745"}, rejeitado, naoSuportadaPonto);
    case 5:
        // Caixa's "vencimento alterado", the answer to its 05
        if (b104)
            return {QString::fromUtf8(Vencimento), int(OperacaoRetorno::VencimentoAlterado)};
        return so({"070"}, {aguardando, 1}, naoSuportadaPonto);
    case 6:
        // Bank 104's 06 tells of a changed field, not of a payment.
        return b104 ? naoSuportadaPonto : TOcorrenciaRetorno{aguardando, 1};
    case 7:
        // HSBC: a payment of part of the charge.
        if (b399)
            return parcial;
        return so({"151"}, {cheque, 1}, naoSuportada);
    case 8:
        return so({"151"}, {cheque, 1}, naoSuportada);
    case 9:
        // Bradesco: "Baixado Automaticamente via Arquivo", the write-off the file asked for.
        if (b237)
            return baixa;
        return {};
    case 10:
        // Bradesco: "Baixado conforme instruções da Agência".
        if (b237)
            return baixa;
        return naoSuportadaPonto;
    case 15:
        // Bradesco: "Liquidação em Cartório".
        if (b237)
            return cartorio;
        if (b399)
            return {aguardando, 1};
        if (b070)
            return regularizada;
        return {};
    case 16:
        // Bradesco's 16 is a payment by a cheque not yet cleared: nothing is paid until it is.
        if (b237)
            return {QStringLiteral("16-Título pago em cheque vinculado: nada foi liquidado"), 0, false, false, true};
        if (b399)
            return {aguardando, 1};
        if (b070)
            return regularizada;
        return so({"047", "027"}, {aguardando, 1}, naoSuportada);
    case 17:
        return so({"237", "745"}, {aguardando, 1}, naoSuportada);
    case 21:
        return so({"104"}, {aguardando, 1}, naoSuportada);
    case 22:
        // Bradesco: "Título com pagamento cancelado": the slip is the bank's again.
        if (b237)
            return estornada();
        return so({"104"}, cartorio, {});
    case 23:
        return so({"104"}, baixa, {});
    case 24:
        if (b104)
            return baixa;
        return so({"237"}, {QStringLiteral("Entrada Rejeitada."), 3}, {});
    case 27:
        return so({"237"}, {QStringLiteral("Baixa Rejeitada."), int(OperacaoRetorno::InstrucaoRecusada)}, {});
    case 31:
    case 32:
    case 36:
    case 39:
        return b399 ? TOcorrenciaRetorno{aguardando, 1} : TOcorrenciaRetorno{};
    case 33:
        if (b399)
            return parcial;
        return b104 ? estornada() : TOcorrenciaRetorno{};
    case 38:
        return so({"399"}, {aguardando, 1}, {});
    case 40:
        // Bradesco: "Estorno de pagamento".
        return b237 ? estornada() : TOcorrenciaRetorno{};
    case 99:
        if (b237)
            return naoSuportadaPonto;
        // Caixa's "Rejeição do título" answers whatever it was sent: the entry, or the
        // write-off once it went out.
        if (b104)
            return {rejeitado.mensagem, rejeitado.operacao, true};
        return rejeitado;
    default:
        return {};
    }
}

} // namespace

TOcorrenciaRetorno TLeitorRetorno::ocorrencia400(int codigo, const QString &banco)
{
    const std::span<const Codigo> tabela = tabelaDoBanco(banco);
    if (tabela.empty())
        return ocorrencia400Comum(codigo, banco);
    for (const Codigo &c : tabela)
        if (c.codigo == codigo)
            return {QString::fromUtf8(c.mensagem), int(c.operacao), c.recusaDeComando, c.porSaldo, c.avisar};
    return {QStringLiteral("Operação não suportada."), 0};
}

TOcorrenciaRetorno TLeitorRetorno::ocorrencia400(int codigo, const QString &banco, const QByteArray &linha)
{
    for (const Variante &v : Variantes400) {
        const qsizetype tamanho = qsizetype(qstrlen(v.valor));
        if (v.codigo == codigo && banco == QLatin1String(v.banco) && linha.mid(v.posicao - 1, tamanho) == v.valor) {
            const Codigo &c = v.significado;
            return {QString::fromUtf8(c.mensagem), int(c.operacao), c.recusaDeComando, c.porSaldo, c.avisar};
        }
    }
    return ocorrencia400(codigo, banco);
}

// The codes of the 240-column layout are the common ones of all banks (02 entry
// confirmed, 03 rejected, 06 settled, 09 written off, 17 settled after the
// write-off, 26 instruction refused); a bank's own codes are marked by bank.
TOcorrenciaRetorno TLeitorRetorno::ocorrencia240(int codigo, const QString &banco, const QByteArray &linha)
{
    const TOcorrenciaRetorno naoSuportada{QStringLiteral("Operação não suportada"), 0};
    const QByteArray carteira = linha.mid(37, 3); // positions 38-40
    const bool carteira112 = carteira.trimmed() == "112" || carteira == "212";
    const bool b341 = banco == QLatin1String("341");
    const QString liquidacao = QStringLiteral("Liquidação: aguardando processamento");
    const QString cheque = QStringLiteral("Liquidação(Ch.): aguardando processamento");
    switch (codigo) {
    case 2: // entry confirmed, in every bank's 240 layout
        return {QStringLiteral("Confirmado: aguardando processamento "), 2};
    case 3:
        return {QStringLiteral("Rejeitado: aguardando processamento "), 3};
    case 4:
        if (banco == QLatin1String("041"))
            return {QStringLiteral("Reembolso e Transf. ou Tranf de carteira"), 0};
        return naoSuportada;
    case 6:
        return {liquidacao, 1};
    case 7:
        return banco == QLatin1String("151") ? TOcorrenciaRetorno{cheque, 1} : naoSuportada;
    case 8:
        if (banco == QLatin1String("151"))
            return {cheque, 1};
        if (b341)
            return {QStringLiteral("Pagto. em cartório: aguardando processamento"), 1};
        return naoSuportada;
    case 9:
        return {QStringLiteral("Baixa Confirmada: aguardando processamento "), 4};
    case 14:
        // "Confirmação do recebimento da instrução de alteração de vencimento";
        // Itaú's 14 says the same. Sicredi's table numbers it otherwise.
        if (banco == QLatin1String("748"))
            return naoSuportada;
        return {QString::fromUtf8(Vencimento), int(OperacaoRetorno::VencimentoAlterado)};
    case 17:
        // Bank 104 numbers its payments 06 and 17. Sicredi's 17 is its payment after
        // the write-off, at 240 columns as at 400.
        if (bancoEntre(banco, {"237", "033", "399", "041", "001", "104"}) || banco == QLatin1String("748"))
            return {liquidacao, 1};
        if (banco == QLatin1String("356"))
            return {QStringLiteral("Baixa de título não registrado: Liquide manualmente"), 0};
        return naoSuportada;
    case 19:
    case 25:
        return {QStringLiteral("Protesto confirmado: Aguardando processamento"), 5};
    case 20:
        if (banco == QLatin1String("104"))
            return {QStringLiteral("Protesto cancelado: Aguardando processamento"), 5};
        return naoSuportada;
    case 21:
        if (b341)
            return {QStringLiteral("Confirmado: aguardando processamento "), carteira112 ? 5 : 2};
        return naoSuportada;
    case 23:
        if (banco == QLatin1String("748"))
            return {QStringLiteral("Instrução rejeitada"), 0};
        if (banco == QLatin1String("104"))
            return {QStringLiteral("Remetido a cartório: aguardando processamento"), 5};
        return naoSuportada;
    case 26:
        // "Instrução rejeitada" in the common 240 layout: a refused write-off goes
        // out again. Itaú numbers its 240 codes as its 400 ones; for Sicredi the
        // bank-rules table reads 26 otherwise, so its clerk decides.
        if (banco == QLatin1String("748"))
            return {QStringLiteral("Remetido a cartório: aguardando processamento"), 0};
        if (b341)
            return naoSuportada;
        return instrucaoRecusada();
    case 30:
        // "Alteração de dados rejeitada": of the data changes, the program sends only
        // the new due date.
        if (b341 || banco == QLatin1String("748"))
            return naoSuportada;
        return {QString::fromUtf8(VencimentoRejeitado), int(OperacaoRetorno::VencimentoRecusado)};
    case 28:
        if (bancoEntre(banco, {"001", "041"}))
            return {QStringLiteral("Tarifa de manutenção de títulos venc."), 0};
        return naoSuportada;
    case 29:
        if (b341)
            return {QStringLiteral("Tarifa de manutenção de títulos venc."), 0};
        return naoSuportada;
    case 44:
        // "Título pago com cheque devolvido": the common layout reports the payment
        // (06) before the cheque clears and this code when it comes back; the
        // settlement is undone. Itaú numbers its 240 codes as its 400 ones.
        if (b341)
            return {QStringLiteral("Operação não suportada."), 0};
        return estornada();
    case 69:
        // Itaú's "cheque devolvido", as in its 400 layout.
        if (b341)
            return estornada();
        return {QStringLiteral("Operação não suportada."), 0};
    default:
        return {QStringLiteral("Operação não suportada."), 0};
    }
}

TOcorrenciaRetorno TLeitorRetorno::ocorrencia120(int codigo, const QString &banco)
{
    if (codigo == 6)
        return {QStringLiteral("Aguardando processamento"), 1};
    if (codigo == 17) {
        if (banco == QLatin1String("237"))
            return {QStringLiteral("Liquidação: aguardando processamento"), 1};
        return {QStringLiteral("Operação não suportada"), 0};
    }
    return {QStringLiteral("Rejeitado."), 0};
}
