#pragma once

// Numbering of one slip by its bank's rules: the texts the slip prints for the
// agency and beneficiary code, nosso número and carteira, the free field of the bar
// code, and from them the bar code and the digitable line.

#include "Currency.h"
#include "kxxml.h"

#include <QByteArray>
#include <QDate>

struct TBoletoNumerado
{
    QByteArray banco;          // three digits
    QByteArray digitoBanco;
    QByteArray nomeBanco;
    QByteArray agenciaCodigo;  // "agência/código do cedente" as printed
    QByteArray nossoNumero;    // as printed, check digit included where the bank prints it
    QByteArray digitoNossoNumero;
    QByteArray carteira;       // as printed
    QByteArray especie;        // document kind as printed; empty for banks that print none
    QByteArray seuNumero;
    QByteArray campoLivre;
    QByteArray codigoBarras;
    QByteArray linhaDigitavel;
    QDate vencimento;          // null: no due date
    QDate processamento;
    Currency valor;
};

namespace NumeracaoBoleto {

// Throws KxError (rkCobranca::Erro for the registry's refusals, ConversionError for
// a date that is not dd/mm/yyyy) when the slip cannot be numbered.
TBoletoNumerado Numerar(const TKxBoleto &boleto);

// Why the bank's rules number no slip of the account the boleto carries (bank,
// agency, account, code, campo extra, carteira, company code): a field in a form
// the bank does not take, or the rules' own refusal of a trial slip. Empty when
// they number it; a bank without rules here is not judged.
QString ContaRecusada(const TKxBoleto &conta);

// The beneficiary's advice from the bank; the registry's refusal as the advice
// when the bank's rules are missing.
QString Homologacao(const QString &banco, const QString &conta, const QString &digitoConta,
                    const QString &codigoCedente, const QString &agencia,
                    const QString &digitoAgencia, const QString &campoExtra,
                    const QString &carteira);

} // namespace NumeracaoBoleto
