#pragma once

#include "customDados.h"

#include <QDate>
#include <QHash>
#include <array>
#include <optional>

// What every domain operation consults of the logged-in user: the numbered access
// rights (1 to 81; 12, 23 and 31 carry none), the audit line written by each
// change, and the month closing that refuses changes dated in a closed period.
class TDadosSeguranca : public TcustomDados
{
public:
    static constexpr int NumeroDeAcessos = 81;

    using TcustomDados::TcustomDados;

    QString usuario() const { return m_usuario; }
    void setUsuario(const QString &usuario) { m_usuario = usuario; }
    // Why CheckMonthClosed refused the last date; operations answer it as their error.
    QString mensagemFechamento() const { return m_mensagemFechamento; }

    // False for a number outside 1 to 81.
    bool HasRight(int acesso) const;
    void setRight(int acesso, bool concedido);
    // Loads the rights granted in ACESSOS to the user named by usuario().
    void carregarAcessos();

    // One line of table AUDITORIA, its text cut to 150 characters; an empty text
    // writes nothing. A failure is only noted in the debug log.
    void WriteAudit(int empresa, const QString &texto);
    void registrarAuditoria(const QString &texto) { WriteAudit(1, texto); }

    // True when the date lies in a closed month of the company (the change is
    // refused); mensagemFechamento() then says why. A stored closing date that is
    // not a date throws ConversionError.
    bool CheckMonthClosed(int empresa, const QDate &data);
    // While a batch of changes runs (the rows of a return file), the closing date
    // is read once per company instead of once per change; false forgets it again.
    void lembrarFechamentos(bool lembrar);

private:
    QString fechamentoDe(int empresa);

    // The closing dates read while lembrarFechamentos is on, by company.
    std::optional<QHash<int, QString>> m_fechamentos;
    QString m_mensagemFechamento;
    QString m_usuario;
    std::array<bool, NumeroDeAcessos> m_acessos{};
};
