#include "EscolhaClientes.h"

#include "PrincipalTipos.h"
#include "SelSacado.h"

#include <QStringList>

namespace EscolhaClientes {

namespace {

Escolher &atual()
{
    static Escolher escolher;
    return escolher;
}

// The customer picker: one customer, or several by their check boxes.
bool peloSeletor(QWidget *pai, bool varios, const QString &inicial, QString &ids, QString &nome)
{
    if (varios) {
        QString marcados = TFormSelSacado::selecionarSacados(pai);
        if (marcados.startsWith(QLatin1Char(',')))
            marcados.remove(0, 1);
        if (marcados.isEmpty())
            return false;
        ids = marcados;
        nome = marcados;
        return true;
    }
    TFormGeral escolha;
    if (!TFormSelSacado::selecionarSacado(escolha, pai, inicial, true) || escolha.idSacado.isEmpty())
        return false;
    ids = escolha.idSacado;
    nome = escolha.textoSacado;
    return true;
}

} // namespace

void definir(Escolher escolher)
{
    atual() = std::move(escolher);
}

bool escolher(QWidget *pai, bool varios, QString &ids, QString &nome)
{
    return atual() ? atual()(pai, varios, ids, nome) : peloSeletor(pai, varios, QString(), ids, nome);
}

bool porCodigo(const QString &codigo, QString &id, QString &nome)
{
    if (codigo.trimmed().isEmpty())
        return false;
    TFormGeral achado;
    if (!TFormSelSacado::buscarSacadoPorCodigo(codigo.trimmed(), achado))
        return false;
    id = achado.idSacado;
    nome = achado.textoSacado;
    return true;
}

} // namespace EscolhaClientes
