#include "EscolhaClientes.h"

#include "Dialogs.h"
#include "SacadoClass.h"

#include <QStringList>

namespace EscolhaClientes {

namespace {

Escolher &atual()
{
    static Escolher escolher;
    return escolher;
}

bool porCodigos(QWidget *, bool varios, QString &ids, QString &nome)
{
    const std::optional<QString> texto =
        Dialogs::instance().input(QStringLiteral("Selecionar cliente"),
                                  varios ? QStringLiteral("Códigos dos clientes (separados por vírgula):")
                                         : QStringLiteral("Código do cliente:"),
                                  QString());
    if (!texto)
        return false;
    QStringList achados, nomes;
    for (const QString &codigo : texto->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString id, n;
        if (porCodigo(codigo.trimmed(), id, n)) {
            achados << id;
            nomes << n;
        }
        if (!varios)
            break;
    }
    if (achados.isEmpty())
        return false;
    ids = achados.join(QLatin1Char(','));
    nome = achados.size() == 1 ? nomes.first() : ids;
    return true;
}

} // namespace

void definir(Escolher escolher)
{
    atual() = std::move(escolher);
}

bool escolher(QWidget *pai, bool varios, QString &ids, QString &nome)
{
    return atual() ? atual()(pai, varios, ids, nome) : porCodigos(pai, varios, ids, nome);
}

bool porCodigo(const QString &codigo, QString &id, QString &nome)
{
    if (codigo.trimmed().isEmpty())
        return false;
    TSacado sacados;
    if (!sacados.buscarSacadoPorCodigo(codigo.trimmed(), id))
        return false;
    if (sacados.carregarSacadoEmpresa(id.toInt()) && !sacados.Eof())
        nome = sacados.AsString(QStringLiteral("ST_NOME_SAC"));
    return true;
}

} // namespace EscolhaClientes
