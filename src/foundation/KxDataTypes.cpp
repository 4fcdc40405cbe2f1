#include "KxDataTypes.h"

#include "Clock.h"
#include "Dialogs.h"
#include "KxUteis.h"

namespace {

const QChar Backspace(8);
const QString Virgula = QStringLiteral(",");

QString padraoDe(const QString &texto, const QString &vazio)
{
    return QStringLiteral("Padrão: ") + (texto.isEmpty() ? vazio : texto);
}

} // namespace

TKxConjuntoCaracteres TKxConjuntoCaracteres::todos()
{
    TKxConjuntoCaracteres c;
    c.m_todos = true;
    return c;
}

TKxConjuntoCaracteres TKxConjuntoCaracteres::de(const QString &caracteres)
{
    TKxConjuntoCaracteres c;
    c.m_lista = caracteres;
    return c;
}

QString TKxConjuntoCaracteres::filtrar(const QString &texto) const
{
    if (m_todos)
        return texto;
    QString r;
    for (QChar c : texto)
        if (contem(c))
            r += c;
    return r;
}

TKxDataTypes::~TKxDataTypes() = default;

void TKxDataTypes::erroAbstrato(const char *operacao)
{
    Dialogs::error(QStringLiteral("Abstract error. Não foi implementado a função ") + QLatin1String(operacao)
                   + QStringLiteral(" na classe."));
}

void TKxDataTypes::setValue(const QString &)
{
    erroAbstrato("setValue");
}

void TKxDataTypes::setDefault(const QString &)
{
    erroAbstrato("setDefault");
}

void TKxDataTypes::changeIt()
{
    if (OnChangeIt)
        OnChangeIt(*this);
}

void TKxDataTypes::changeOptions()
{
    if (OnChangeOptions)
        OnChangeOptions(*this);
}

QString TKxDataTypes::getValue()
{
    erroAbstrato("getValue");
    return QString();
}

void TKxDataTypes::iniciar(const QString &definicao, const QString &sufixo)
{
    tipo = KxUteis::SplitFields(definicao, Virgula).value(0);
    opcoes.clear();
    padrao.clear();
    valor.clear();
    const QString completa = definicao.contains(Virgula) ? definicao : definicao + sufixo;
    setDefault(KxUteis::UnescapeTokens(KxUteis::SplitFields(completa, Virgula).value(1).trimmed()));
    if (valor.trimmed().isEmpty())
        setValue(padrao);
}

void TKxDataTypes::definirValorComum(const QString &texto)
{
    const QString t = texto.trimmed();
    valor = QLatin1Char(' ') + (t.isEmpty() ? padrao.trimmed() : t);
    if (valor.trimmed().isEmpty())
        valor.clear();
}

// Yes/no ------------------------------------------------------------------------

TKxBoolean::TKxBoolean(const QString &definicao)
{
    iniciar(definicao, QStringLiteral(",não"));
}

void TKxBoolean::setValue(const QString &texto)
{
    definirValorComum(texto);
}

void TKxBoolean::setDefault(const QString &texto)
{
    padrao = KxUteis::BoolToText(KxUteis::ToBool(texto.trimmed()), true);
    opcoes = QStringList{padrao};
    descricao = padraoDe(padrao, QString());
}

// Integer -----------------------------------------------------------------------

TKxInteger::TKxInteger(const QString &definicao)
{
    permiteDigitar = true;
    caracteresValidos = TKxConjuntoCaracteres::de(QString(Backspace) + QStringLiteral("0123456789"));
    iniciar(definicao, QStringLiteral(",0"));
}

void TKxInteger::setValue(const QString &texto)
{
    definirValorComum(texto);
}

void TKxInteger::setDefault(const QString &texto)
{
    const QString t = texto.trimmed();
    opcoes = QStringList{t};
    padrao = QString::number(KxUteis::ToInt(t));
    descricao = padraoDe(t, QStringLiteral("0"));
}

// Selection ---------------------------------------------------------------------

TKxCombo::TKxCombo(const QString &definicao)
{
    iniciar(definicao, Virgula);
}

void TKxCombo::setValue(const QString &texto)
{
    definirValorComum(texto);
}

void TKxCombo::setDefault(const QString &texto)
{
    opcoes = KxUteis::SplitText(texto, QStringLiteral(";"));
    descricao = QStringLiteral("Itens");
    padrao = opcoes.value(0);
}

// Text --------------------------------------------------------------------------

TKxString::TKxString(const QString &definicao)
{
    permiteDigitar = true;
    caracteresValidos = TKxConjuntoCaracteres::todos();
    iniciar(definicao, Virgula);
}

void TKxString::setValue(const QString &texto)
{
    definirValorComum(texto);
}

void TKxString::setDefault(const QString &texto)
{
    const QString t = texto.trimmed();
    opcoes = QStringList{t};
    padrao = t;
    descricao = padraoDe(t, QStringLiteral("Vazio"));
}

// Money -------------------------------------------------------------------------

TKxCurrency::TKxCurrency(const QString &definicao)
{
    permiteDigitar = true;
    caracteresValidos = TKxConjuntoCaracteres::de(QString(Backspace) + QStringLiteral(",0123456789"));
    iniciar(definicao, QStringLiteral(",0"));
}

void TKxCurrency::setValue(const QString &texto)
{
    const QString t = texto.trimmed();
    definirValorComum(t.isEmpty() ? t : KxUteis::CurrencyToText(KxUteis::ToCurrency(t)));
}

void TKxCurrency::setDefault(const QString &texto)
{
    const QString t = texto.trimmed();
    opcoes = QStringList{t};
    padrao = KxUteis::CurrencyToText(KxUteis::ToCurrency(t));
    descricao = padraoDe(padrao, QString());
}

// Date --------------------------------------------------------------------------

TKxDate::TKxDate(const QString &definicao)
{
    iniciar(definicao, Virgula + Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
}

void TKxDate::setValue(const QString &texto)
{
    definirValorComum(texto);
}

void TKxDate::setDefault(const QString &texto)
{
    if (texto.isEmpty()) {
        opcoes = QStringList{QStringLiteral("Hoje")};
        descricao = QStringLiteral("Padrão: Hoje");
    }
    padrao = texto == QLatin1String("Hoje") ? Clock::today().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
