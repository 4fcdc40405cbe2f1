#pragma once

// The account fields of the bank-account register that the chosen bank's slips
// and remittance need: each shown under the bank's own name, marked "*" when the
// bank cannot do without it, and checked before the account is saved.

#include "CamposConta.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

class CamposBancoConta
{
public:
    struct Campo
    {
        CamposConta::Campo campo;
        QLineEdit *edit;
        QLabel *rotulo;
        QWidget *aba;
    };

    CamposBancoConta(QTabWidget *abas, QList<Campo> campos) : m_abas(abas), m_campos(std::move(campos)) {}

    // The fields' values for that bank.
    CamposConta::Dados dados(const QString &banco) const;
    // Captions as the bank names the fields.
    void renomear(const QString &banco);
    // False, after telling which field is missing and putting the focus on it, when
    // the bank needs a field left empty.
    bool conferir(const QString &banco);

private:
    QTabWidget *m_abas;
    QList<Campo> m_campos;
};
