/*
 * Builds typed values from a definition "type word,default" and binds static handlers as their
 * OnChangeIt and OnChangeOptions callbacks. Each handler reads the value's valor and opcoes, may
 * ask the user through Dialogs::instance(), and writes back through setValue, opcoes and
 * descricao. The handlers keep no state of their own; everything lives in the TKxDataTypes passed
 * in.
 */
#include "KxVclDataTypes.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxUteis.h"

namespace {

const QString Caption = QStringLiteral("Itens");
const QString Prompt = QStringLiteral("Digite um valor:");
// Integer defaults are clamped to nine digits, from -999999999 to 999999999.
constexpr qint64 LimiteInteiro = 999999999;

// A blank default is shown as "Padrão: Vazio".
QString padraoOuVazio(const QString &texto)
{
    const QString t = texto.trimmed();
    return QStringLiteral("Padrão: ") + (t.isEmpty() ? QStringLiteral("Vazio") : t);
}

template <typename T>
std::unique_ptr<TKxDataTypes> criar(const QString &definicao, TKxDataTypes::Evento it,
                                    TKxDataTypes::Evento opcoes)
{
    auto valor = std::make_unique<T>(definicao);
    valor->OnChangeIt = std::move(it);
    valor->OnChangeOptions = std::move(opcoes);
    return valor;
}

} // namespace

void TKxVclDataTypes::alternarBooleano(TKxDataTypes &valor)
{
    // Reads the trimmed value as a boolean and stores the text of its negation.
    valor.setValue(KxUteis::BoolToText(!KxUteis::ToBool(valor.valor.trimmed()), true));
}

void TKxVclDataTypes::proximaOpcao(TKxDataTypes &valor)
{
    // Blank items are dropped before the lookup, so cycling skips them. For example, options ["A",
    // " ", "B"] with value "B" move to "A". A value not among the options leaves everything
    // unchanged.
    QStringList itens;
    for (const QString &item : valor.opcoes)
        if (!item.trimmed().isEmpty())
            itens << item.trimmed();
    const int i = int(itens.indexOf(valor.valor.trimmed()));
    if (i < 0)
        return;
    valor.setValue(itens.at((i + 1) % itens.size()));
}

void TKxVclDataTypes::escolherData(TKxDataTypes &valor)
{
    const QDate hoje = Clock::today();
    const std::optional<QDate> escolhida = Dialogs::instance().date(QStringLiteral("Selecione a Data"), hoje);
    // A cancelled dialog sets today's date, unlike the other gestures, which leave the value
    // untouched on cancel.
    valor.setValue(escolhida.value_or(hoje).toString(QStringLiteral("dd/MM/yyyy")));
}

void TKxVclDataTypes::alternarPadraoData(TKxDataTypes &valor)
{
    // CapitalizeWords makes "HOJE" or " hoje " count as "Hoje". Any other default switches to
    // "Hoje". Only the options and description change, never the value.
    const bool hoje = KxUteis::CapitalizeWords(valor.textoOpcoes().trimmed()) == QLatin1String("Hoje");
    const QString nova = hoje ? QStringLiteral("Vazio") : QStringLiteral("Hoje");
    valor.opcoes = QStringList{nova};
    valor.descricao = QStringLiteral("Padrão: ") + nova;
}

// A cancelled box changes nothing: options and description keep the old default.
void TKxVclDataTypes::pedirTextoPadrao(TKxDataTypes &valor)
{
    const std::optional<QString> resposta =
        Dialogs::instance().input(Caption, Prompt, KxUteis::UnescapeTokens(valor.textoOpcoes()));
    if (!resposta)
        return;
    valor.opcoes = QStringList{*resposta};
    valor.descricao = padraoOuVazio(*resposta);
    valor.setValue(*resposta);
}

void TKxVclDataTypes::pedirInteiroPadrao(TKxDataTypes &valor)
{
    const std::optional<QString> resposta = Dialogs::instance().input(
        Caption, Prompt, QString::number(KxUteis::ToInt(valor.textoOpcoes())));
    if (!resposta)
        return;
    // The box takes numbers within its limits; a longer one stops at the limit.
    qint64 lido = 0;
    try {
        lido = KxUteis::ToInt64(*resposta);
    } catch (const KxError &) {
        // A text ToInt64 rejects becomes the limit: "abc" gives 999999999, and anything containing
        // '-' gives -999999999.
        lido = resposta->contains(QLatin1Char('-')) ? -LimiteInteiro : LimiteInteiro;
    }
    // For example, 1234567890 is stored as 999999999.
    const QString numero = QString::number(qBound(-LimiteInteiro, lido, LimiteInteiro));
    valor.opcoes = QStringList{numero};
    valor.descricao = QStringLiteral("Padrão: ") + numero;
    valor.setValue(numero);
}

void TKxVclDataTypes::pedirMoedaPadrao(TKxDataTypes &valor)
{
    const std::optional<QString> resposta =
        Dialogs::instance().input(Caption, Prompt, KxUteis::UnescapeTokens(valor.textoOpcoes()));
    if (!resposta)
        return;
    // Characters outside caracteresValidos are removed before the text becomes both the default
    // and the value.
    const QString texto = valor.caracteresValidos.filtrar(*resposta).trimmed();
    valor.opcoes = QStringList{texto};
    valor.descricao = QStringLiteral("Padrão: ") + texto;
    valor.setValue(texto);
}

std::unique_ptr<TKxDataTypes> KxVclDataTypes::criarValorTipado(const QString &definicao)
{
    using H = TKxVclDataTypes;
    const QString tipo =
        KxUteis::LowerCaseAccents(KxUteis::SplitFields(definicao, QStringLiteral(",")).value(0).trimmed());
    if (tipo == QStringLiteral("sim_ou_não"))
        return criar<TKxBoolean>(definicao, H::alternarBooleano, nullptr);
    if (tipo == QLatin1String("inteiro"))
        return criar<TKxInteger>(definicao, H::pedirInteiroPadrao, H::pedirInteiroPadrao);
    if (tipo == QStringLiteral("seleção"))
        return criar<TKxCombo>(definicao, H::proximaOpcao, H::proximaOpcao);
    if (tipo == QStringLiteral("alfanumérico"))
        return criar<TKxString>(definicao, H::pedirTextoPadrao, H::pedirTextoPadrao);
    if (tipo == QLatin1String("moeda"))
        return criar<TKxCurrency>(definicao, H::pedirMoedaPadrao, H::pedirMoedaPadrao);
    if (tipo == QLatin1String("data"))
        return criar<TKxDate>(definicao, H::escolherData, H::alternarPadraoData);
    return nullptr;
}
