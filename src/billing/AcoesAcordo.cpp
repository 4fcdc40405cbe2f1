/*
 * Keeps the two plugged-in actions in function-local statics, so they exist on first use. definir
 * replaces both together, and relatorio and imprimir show a notice instead when theirs is empty.
 */
#include "AcoesAcordo.h"

#include "Dialogs.h"
#include "ReDararoraraThread.h"

namespace AcoesAcordo {

namespace {

Relatorio &oRelatorio()
{
    static Relatorio r;
    return r;
}

Imprimir &aImpressao()
{
    static Imprimir i;
    return i;
}

const QString Indisponivel = QStringLiteral("Esta função ainda não está disponível.");

} // namespace

void definir(Relatorio relatorio, Imprimir imprimir)
{
    oRelatorio() = std::move(relatorio);
    aImpressao() = std::move(imprimir);
}

bool podeImprimir()
{
    return bool(aImpressao());
}

void relatorio(QWidget *pai, const QString &codigo, const QString &parametros)
{
    if (!oRelatorio()) {
        Dialogs::information(Indisponivel);
        return;
    }
    oRelatorio()(pai, codigo, parametros);
}

bool imprimir(QWidget *pai, const QStringList &ids, bool comDialogo)
{
    if (!aImpressao()) {
        Dialogs::information(Indisponivel);
        return false;
    }
    return aImpressao()(pai, ids, comDialogo);
}

QString texto(const QString &chave)
{
    // With no global user there is no settings reader, and the text comes back empty.
    return usuarioGlobal ? usuarioGlobal->lerIni(QStringLiteral("Acordo"), chave) : QString();
}

} // namespace AcoesAcordo
