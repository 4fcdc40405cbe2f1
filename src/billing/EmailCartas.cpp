#include "EmailCartas.h"

namespace EmailCartas {

namespace {
Servicos &instalados()
{
    static Servicos s;
    return s;
}
} // namespace

void instalar(Servicos servicos)
{
    instalados() = std::move(servicos);
}

const Servicos &servicos()
{
    return instalados();
}

bool temEndereco(const QString &enderecos)
{
    for (const QString &item : QString(enderecos).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';')))
        if (!item.trimmed().isEmpty())
            return true;
    return false;
}

bool enfileirar(const Mensagem &mensagem)
{
    // a message without a recipient would sit in the queue as if it had gone
    if (!temEndereco(mensagem.enderecos))
        return false;
    return instalados().enfileirar && instalados().enfileirar(mensagem);
}

void executarEnvio()
{
    if (instalados().executarEnvio)
        instalados().executarEnvio();
}

void abrirConfiguracao()
{
    if (instalados().abrirConfiguracao)
        instalados().abrirConfiguracao();
}

void abrirFila()
{
    if (instalados().abrirFila)
        instalados().abrirFila();
}

QString boletoPdf(int idCobranca)
{
    return instalados().boletoPdf ? instalados().boletoPdf(idCobranca) : QString();
}

} // namespace EmailCartas
