#include "JanelasTesouraria.h"

#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"

#include <QComboBox>
#include <QKeyEvent>

void JanelasTesouraria::preencherContas(QComboBox *lista, int idEmpresa)
{
    lista->clear();
    if (!idEmpresa && empresaGlobal)
        idEmpresa = empresaGlobal->idEmpresa();
    try {
        TContaBanco contas;
        if (contas.carregarContas(idEmpresa, true))
            for (; !contas.Eof(); contas.Next())
                lista->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")),
                               contas.AsString(QStringLiteral("ID_CONTA_CB")));
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    lista->setCurrentIndex(-1);
}

bool JanelasTesouraria::teclaRecusada(QEvent *evento, const QString &permitidos)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const QString texto = static_cast<QKeyEvent *>(evento)->text();
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit() && !permitidos.contains(c))
            return true;
    return false;
}
