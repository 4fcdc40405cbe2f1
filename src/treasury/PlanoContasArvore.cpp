// The account tree of the balance reports and the cache of the default chart.

#include "PlanoContasClass.h"

#include "KxUteis.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

// The cache of the default chart's accounts, owned through renovarContasGlobal and
// liberarContasGlobal; while it is null, adicionarValor gives every ancestor node an empty
// description.
TContas *contasGlobal = nullptr;

// ---------------------------------------------------------------------------
// TGalhoArvorePlc

TGalhoArvorePlc::TGalhoArvorePlc(const QString &conta, const QString &ordenacao, bool raiz, Currency valor, int mes,
                                 int natureza, const QString &descricao)
    : conta(conta), descricao(descricao), natureza(natureza), raiz(raiz), ordenacao(ordenacao)
{
    // at() raises for an index past 12; adicionarValor has already refused any month outside 1 to
    // 12, so index 0 is never written through it.
    valores.at(std::size_t(mes)) = valor;
}

QString TGalhoArvorePlc::indentacao() const
{
    // One level per dot plus one: "2.1.9" has two dots, so 4 * 3 = 12 blanks.
    return QString(4 * (planoContasClass::contarPontos(conta) + 1), QLatin1Char(' '));
}

namespace {

// All the digits of the key as one number; "-" or "(" make it negative.
qint64 numeroOrdenacao(const QString &ordenacao)
{
    try {
        return KxUteis::ToInt64(ordenacao);
    } catch (const KxError &) {
        // More digits than 64 bits hold: no key of ours, it goes last.
        return ordenacao.contains(QLatin1Char('-')) || ordenacao.contains(QLatin1Char('(')) ? INT64_MIN : INT64_MAX;
    }
}

} // namespace

int planoContasClass::compararOrdenacao(const TGalhoArvorePlc &a, const TGalhoArvorePlc &b)
{
    const qint64 x = numeroOrdenacao(a.ordenacao);
    const qint64 y = numeroOrdenacao(b.ordenacao);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// ---------------------------------------------------------------------------
// TArvorePlc

TArvorePlc::TArvorePlc() : m_planoContas(std::make_unique<TPlanoContasClass>())
{
}

TArvorePlc::~TArvorePlc() = default;

QString TArvorePlc::contaPai(const QString &conta)
{
    // Strips a final dot and 1 to 10 digits, so "2.1.9" becomes "2.1". A code with no dot, or
    // whose last group is longer, comes back unchanged, which is what ends the recursion in
    // adicionarValor.
    static const QRegularExpression ultimoGrupo(QStringLiteral("\\.[0-9]{1,10}$"));
    QString pai = conta;
    return pai.remove(ultimoGrupo);
}

bool TArvorePlc::ehContaRaiz(const QString &conta)
{
    return !conta.contains(QLatin1Char('.'));
}

QString TArvorePlc::ordenacaoPai(const QString &ordenacao)
{
    const QStringList grupos = ordenacao.split(QLatin1Char('.'));
    const int m = int(grupos.size());
    if (m <= 1)
        return ordenacao;
    int zero = -1;
    for (int i = 0; i < m && zero < 0; ++i)
        if (KxUteis::ToInt(grupos.at(i)) == 0)
            zero = i;
    if (zero < 0)
        return QStringList(grupos.mid(0, m - 1)).join(QLatin1Char('.')) + QStringLiteral(".000");
    if (zero <= 1)
        return ordenacao;
    // The last group before the first zero becomes zero; the key keeps its length.
    return QStringList(grupos.mid(0, zero - 1)).join(QLatin1Char('.')) + QStringLiteral(".000").repeated(m - zero + 1);
}

void TArvorePlc::adicionarValor(const QString &conta, const QString &descricao, const QString &ordenacao,
                                Currency valor, int mes, int natureza)
{
    if (mes < 1 || mes > 12)
        throw KxError(QStringLiteral("Mês inválido: %1").arg(mes));
    const QString pai = contaPai(conta);
    // Ancestors are handled first, so each is pushed before its descendants. Adding 100 to "2.1.9"
    // in month 3 reaches "2", then "2.1", then "2.1.9". The recursion stops when contaPai gives
    // back the same code.
    if (pai.trimmed() != conta.trimmed()) {
        // The parent's description is looked up by its trimmed code; without contasGlobal, or when
        // no line matches, it is empty.
        const QString descricaoPai = contasGlobal ? contasGlobal->buscarValor(QStringLiteral("ST_CONTAS_CONT=") + pai.trimmed(),
                                                                              QStringLiteral("ST_DESCRICAO_CONT"))
                                                  : QString();
        adicionarValor(pai.trimmed(), descricaoPai, ordenacaoPai(ordenacao), valor, mes, 0);
    }
    // Nodes are matched on code and description together, so one code under two descriptions gives
    // two nodes, each rolled into the same ancestors.
    if (TGalhoArvorePlc *g = localizarGalho(conta, descricao)) {
        g->valores[std::size_t(mes)] += valor;
        return;
    }
    m_galhos.push_back(std::make_unique<TGalhoArvorePlc>(conta, ordenacao, ehContaRaiz(conta), valor, mes, natureza,
                                                         descricao));
}

void TArvorePlc::ordenar()
{
    // stable_sort keeps creation order among equal numbers.
    std::stable_sort(m_galhos.begin(), m_galhos.end(), [](const auto &a, const auto &b) {
        return planoContasClass::compararOrdenacao(*a, *b) < 0;
    });
}

TGalhoArvorePlc *TArvorePlc::localizarGalho(const QString &conta, const QString &descricao) const
{
    for (const auto &g : m_galhos)
        if (g->conta == conta && g->descricao == descricao)
            return g.get();
    return nullptr;
}

QString TArvorePlc::descricaoConta(const QString &conta) const
{
    for (const auto &g : m_galhos)
        if (g->conta == conta)
            return g->descricao;
    return {};
}

// ---------------------------------------------------------------------------
// TContas and contasGlobal

TContas::TContas(ConexaoDados *conexao, int idPlano)
    : m_conexao(conexao), m_planoContas(std::make_unique<TPlanoContasClass>(conexao))
{
    carregarContas(idPlano);
}

TContas::~TContas() = default;

void TContas::carregarContas(int idPlano)
{
    TPlanoContasClass &plano = *m_planoContas;
    TKxParams p = plano.listarPlanoContasGp(nullptr);
    p.SetParam(QStringLiteral("ID_PLANOCONTAS_PLC"), QString::number(idPlano));
    // Anything but the success answer, including a failed load, adds no line.
    if (plano.listarPlanoContas(p).value(0) != QLatin1String("id_retorno=-1"))
        return;
    // Rows come in ordering-key order, and each becomes one name=value line in the layout campo
    // and buscarValor read.
    for (; !plano.Eof(); plano.Next())
        append(QStringLiteral("ST_CONTAS_CONT=") + plano.AsString(QStringLiteral("ST_CONTAS_CONT"))
               + QStringLiteral(";ST_DESCRICAO_CONT=") + plano.AsString(QStringLiteral("ST_DESCRICAO_CONT"))
               + QStringLiteral(";ST_ORDENACAO_CONT=") + plano.AsString(QStringLiteral("ST_ORDENACAO_CONT"))
               + QStringLiteral(";FL_NATUREZA_CONT=") + plano.AsString(QStringLiteral("FL_NATUREZA_CONT")));
}

namespace {

// The value of one name in a line of name=value pairs separated by ";"; nothing
// when the line has no such name.
std::optional<QString> valorNaLinha(const QString &linha, const QString &nome)
{
    // The value is everything after the first "=" of a pair, and the first pair with the name
    // wins.
    for (const QString &par : linha.split(QLatin1Char(';'))) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual >= 0 && par.left(igual) == nome)
            return par.mid(igual + 1);
    }
    return std::nullopt;
}

} // namespace

QString TContas::campo(const QString &linha, const QString &campo)
{
    return valorNaLinha(linha, campo).value_or(QString());
}

QString TContas::buscarValor(const QString &par, const QString &campo) const
{
    // Without "=", left(-1) makes the whole text the key and the value empty, so the first line
    // whose field of that name is blank matches.
    const qsizetype igual = par.indexOf(QLatin1Char('='));
    const QString chave = par.left(igual);
    const QString valor = igual < 0 ? QString() : par.mid(igual + 1).trimmed();
    for (const QString &linha : *this) {
        const std::optional<QString> lido = valorNaLinha(linha, chave);
        if (lido && lido->trimmed() == valor)
            return valorNaLinha(linha, campo).value_or(QString());
    }
    return {};
}

void planoContasClass::renovarContasGlobal(ConexaoDados *conexao, int idPlano)
{
    // The new list is loaded before the old one is freed: if loading raises, contasGlobal keeps
    // the previous accounts.
    auto novas = std::make_unique<TContas>(conexao, idPlano);
    delete contasGlobal;
    contasGlobal = novas.release();
}

void planoContasClass::liberarContasGlobal()
{
    delete contasGlobal;
    contasGlobal = nullptr;
}
