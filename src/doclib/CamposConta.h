#pragma once

// The fields of a bank account that a bank's slips and remittance files cannot do
// without, beyond agency and account, and the names the bank gives them. The
// bank-account register asks for them by these names and refuses to save an
// account that leaves one empty; the library's advice names what is missing.

#include <QList>
#include <QString>

namespace CamposConta {

enum class Campo { CodigoCedente, CampoExtra, Carteira, CodigoEmpresa };

struct Dados
{
    QString banco;
    QString codigoCedente;
    QString campoExtra;
    QString carteira;
    QString codigoEmpresa;
};

// The name the bank gives the field ("Convênio" for the campo extra of bank 001).
QString Nome(const QString &banco, Campo campo);
// Whether the bank's slips or remittance need the field, for this account (bank
// 341 needs the client code only for the carteiras whose bar code carries it, bank
// 001 the company code only for an agreement of 8 digits).
bool Exigido(const Dados &dados, Campo campo);
// The needed fields that are empty, in the order of the register's tabs.
QList<Campo> Faltando(const Dados &dados);
// "Preencha ..." naming the missing fields among those considered, or empty when
// none of them is missing.
QString Aviso(const Dados &dados,
              const QList<Campo> &considerados = {Campo::Carteira, Campo::CampoExtra, Campo::CodigoCedente,
                                                  Campo::CodigoEmpresa});

} // namespace CamposConta
