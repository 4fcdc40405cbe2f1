#include "GravacaoIncerta.h"

#include "Dialogs.h"
#include "Errors.h"

#include <utility>

namespace {

QString maiuscula(const QString &texto)
{
    return texto.isEmpty() ? texto : texto.left(1).toUpper() + texto.mid(1);
}

} // namespace

GravacaoIncerta::GravacaoIncerta(QString oque, bool feminino, std::function<bool()> gravada)
    : m_oque(std::move(oque)), m_feminino(feminino), m_gravada(std::move(gravada))
{
}

GravacaoIncerta &GravacaoIncerta::parcial(std::function<void(bool)> aoResponder)
{
    m_parcial = true;
    m_aoResponder = std::move(aoResponder);
    return *this;
}

QString GravacaoIncerta::duvida() const
{
    const QString o = sufixo();
    return QStringLiteral("A conexão com o banco de dados foi perdida enquanto ") + m_oque + QStringLiteral(" era gravad")
           + o + QStringLiteral(", e ainda não é possível saber se ") + pronome() + QStringLiteral(" foi gravad") + o
           + QStringLiteral(".\r\n") + maiuscula(pronome()) + QStringLiteral(" pode ter sido gravad") + o
           + QStringLiteral(": confira o caixa antes de gravá-l") + o
           + QStringLiteral(" novamente. Com a conexão de volta, o sistema informa se ") + pronome()
           + QStringLiteral(" foi gravad") + o + QStringLiteral(" ao gravar de novo ou ao fechar esta janela.");
}

QString GravacaoIncerta::pendente() const
{
    return duvida().section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\nConfira o caixa antes de gravá-l")
           + sufixo() + QStringLiteral(" novamente.");
}

std::optional<bool> GravacaoIncerta::conferir() const
{
    try {
        return m_gravada();
    } catch (const KxError &) {
        return std::nullopt; // the server is still out of reach: asked again next time
    }
}

QString GravacaoIncerta::resposta(bool gravada) const
{
    const QString o = sufixo();
    if (gravada)
        return maiuscula(m_oque) + QStringLiteral(" foi gravad") + o
               + QStringLiteral(" antes da queda da conexão com o banco de dados. Não é preciso gravá-l") + o
               + QStringLiteral(" novamente.");
    return maiuscula(m_oque) + QStringLiteral(" não foi gravad") + o
           + QStringLiteral(": a queda da conexão com o banco de dados ") + o + QStringLiteral(" desfez. ")
           + maiuscula(pronome()) + QStringLiteral(" pode ser gravad") + o + QStringLiteral(" novamente.");
}

bool GravacoesIncertas::conferir(QStringList *textos)
{
    bool alguma = false;
    while (!m_itens.isEmpty()) {
        const std::optional<bool> gravada = m_itens.constFirst().conferir();
        if (!gravada)
            break;
        const GravacaoIncerta incerta = m_itens.takeFirst();
        if (textos)
            *textos << incerta.resposta(*gravada);
        incerta.responder(*gravada);
        alguma = alguma || (*gravada && incerta.encerra());
    }
    return alguma;
}

void GravacoesIncertas::avisarAoSair()
{
    QStringList textos;
    conferir(&textos);
    for (const QString &texto : textos)
        Dialogs::information(texto);
    for (const GravacaoIncerta &incerta : m_itens)
        Dialogs::warning(incerta.pendente());
}
