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

bool enfileirar(const Mensagem &mensagem)
{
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
