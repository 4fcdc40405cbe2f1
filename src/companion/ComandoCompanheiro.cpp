#include "ComandoCompanheiro.h"

#include "Deruvuzova.h"

#include <QFileInfo>

ComandoCompanheiro ComandoCompanheiro::interpretar(const QStringList &argumentos)
{
    ComandoCompanheiro c;
    if (argumentos.size() == 1) {
        const QString modo = argumentos.first().trimmed().toUpper();
        if (modo == QLatin1String("ENVIAREMAILS"))
            c.tipo = EnviarEmails;
        else if (modo == QLatin1String("CONFIGEMAILS"))
            c.tipo = ConfigurarEmails;
        else if (modo == QLatin1String("FILAEMAILS"))
            c.tipo = FilaEmails;
        return c;
    }
    if (argumentos.size() < 2)
        return c;
    c.documento = argumentos.mid(0, argumentos.size() - 1).join(QLatin1Char(' '));
    if (c.documento.size() >= 2 && c.documento.startsWith(QLatin1Char('"'))
        && c.documento.endsWith(QLatin1Char('"')))
        c.documento = c.documento.mid(1, c.documento.size() - 2);
    c.token = argumentos.last().trimmed().toUpper();
    c.tipo = c.documento.isEmpty() ? Invalido : Imprimir;
    return c;
}

bool ComandoCompanheiro::tokenConfere() const
{
    return QFileInfo(documento).isFile() && token == Deruvuzova::tokenImpressao(documento);
}
