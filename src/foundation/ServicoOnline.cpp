#include "ServicoOnline.h"

#include "PrincipalUteis.h"

QString ServicoOnline::endereco()
{
    QString valor = Principal::lerIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco")).trimmed();
    while (valor.endsWith(QLatin1Char('/')))
        valor.chop(1);
    return valor.isEmpty() ? EnderecoPadrao : valor;
}

QString ServicoOnline::url(const QString &caminho)
{
    return endereco() + caminho;
}
