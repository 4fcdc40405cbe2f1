#pragma once

// What each bank's rules take of an account: the fields its slips and remittance
// files cannot do without, beyond agency and account, the names the bank gives
// them and the forms its numbering reads them in, and the remittance layouts the
// program writes for it. The bank-account register asks for the fields by these
// names, shows the layouts and emissions written, and refuses to save an account
// the rules could not number or send; the remittance refuses a layout not written
// in the same words.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace CamposConta {

enum class Campo { CodigoCedente, CampoExtra, Carteira, CodigoEmpresa };

struct Dados
{
    QString banco;
    QString codigoCedente;
    QString campoExtra;
    QString carteira;
    QString codigoEmpresa;
    QString cnab; // "240" or "400"
};

// Why the bank's rules number no slip from a field as filled, naming what the bank needs.
struct Recusa
{
    Campo campo;
    QString texto;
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

// The bank is one of those whose slips the program numbers.
bool Conhecido(const QString &banco);

// The first field, in the order of the register's tabs, whose form the bank's
// numbering cannot take (a Caixa code of 5 digits, a Safra agreement that is not 6
// digits); empty fields are Faltando's.
std::optional<Recusa> FormaRecusada(const Dados &dados);

// The remittance layouts the program writes for the bank ("240", "400"); empty when
// it writes none and the slips reach the bank by the bank's own channel.
QStringList LayoutsDaRemessa(const QString &banco);
bool RemessaEscrita(const QString &banco);
// The codes of the banks whose remittance the program writes.
QStringList BancosComRemessa();
// The layout a new account of the bank starts on.
QString LayoutInicial(const QString &banco);
// Why the remittance of an account of the bank in that layout is not written, and
// what to change; empty when it is (or the program writes none for the bank).
QString LayoutRecusado(const QString &banco, const QString &cnab);
// Why the bank cannot number the slips itself here ("1.Banco"): the program writes
// no remittance for it, so the bank would never hear of them. Empty when it can.
QString EmissaoPeloBancoRecusada(const QString &banco);
// What the clerk reads when the program writes no remittance for the bank.
QString SemRemessa(const QString &banco);

} // namespace CamposConta
