#pragma once

// Which of the company's accounts a return file is for, as the bank names it in the
// file's header: its agency and the codes it knows the beneficiary by (account,
// beneficiary code, company code). A header that gives none leaves it open.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ContaDoArquivo
{
    QString agencia;           // digits, empty where the header gives none
    QStringList identificacao; // digits of each code the header gives

    bool aberta() const { return agencia.isEmpty() && identificacao.isEmpty(); }
    bool operator==(const ContaDoArquivo &o) const
    {
        return agencia == o.agencia && identificacao == o.identificacao;
    }

    // The fields of the header of bank `banco` (its first line: 240 or 400 columns).
    static ContaDoArquivo doCabecalho(const QString &banco, const QByteArray &cabecalho);

    // Whether an account registered with these texts is the one the header names:
    // the agency where the header gives it, and one of its codes where it gives any.
    // Digits are compared without leading zeros, with or without the check digit.
    bool confere(const QString &agenciaConta, const QString &numeroConta, const QStringList &codigos) const;
};
