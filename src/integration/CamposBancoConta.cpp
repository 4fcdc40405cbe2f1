/*
 * Reads the bank-dependent account fields from their edits into a CamposConta::Dados, and uses the
 * CamposConta rules to caption each field with the bank's own name and "*" when required, and to
 * stop the save at the first missing field, switching to its tab and focusing it.
 */
#include "CamposBancoConta.h"

#include "Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Each entry's text goes to the Dados member of its field kind. When a kind is listed twice, the
// later entry's text wins.
CamposConta::Dados CamposBancoConta::dados(const QString &banco) const
{
    CamposConta::Dados d;
    d.banco = banco;
    for (const Campo &c : m_campos) {
        const QString texto = c.edit->text();
        switch (c.campo) {
        case CamposConta::Campo::CodigoCedente: d.codigoCedente = texto; break;
        case CamposConta::Campo::CampoExtra: d.campoExtra = texto; break;
        case CamposConta::Campo::Carteira: d.carteira = texto; break;
        case CamposConta::Campo::CodigoEmpresa: d.codigoEmpresa = texto; break;
        }
    }
    return d;
}

void CamposBancoConta::renomear(const QString &banco)
{
    const CamposConta::Dados d = dados(banco);
    for (const Campo &c : m_campos) {
        // Fields without a caption label keep no name and no tooltip.
        if (!c.rotulo)
            continue;
        const bool exigido = CamposConta::Exigido(d, c.campo);
        const QString nome = CamposConta::Nome(banco, c.campo) + (exigido ? QStringLiteral("*") : QString());
        // The label is only set when its text differs, which avoids needless relayouts.
        if (c.rotulo->text() != nome)
            c.rotulo->setText(nome);
        c.edit->setToolTip(exigido ? QStringLiteral("O banco %1 precisa deste campo para os boletos e a remessa.")
                                         .arg(banco.trimmed())
                                   : QString());
    }
}

bool CamposBancoConta::conferir(const QString &banco)
{
    const CamposConta::Dados d = dados(banco);
    const QList<CamposConta::Campo> faltando = CamposConta::Faltando(d);
    if (faltando.isEmpty())
        return true;
    for (const Campo &c : m_campos) {
        // Faltando's first entry picks the field. The first entry of m_campos with that kind gets
        // its tab shown and the focus.
        if (c.campo != faltando.first())
            continue;
        m_abas->setCurrentWidget(c.aba);
        c.edit->setFocus();
        break;
    }
    Dialogs::warning(CamposConta::Aviso(d));
    return false;
}
