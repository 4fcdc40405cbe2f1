#pragma once

// The layout data of a bank account as the slip-layout tools read them: an INI
// file of the account's identity and a sample slip as XML.

#include <QString>
#include <QStringList>

namespace ExportacaoConta {

struct Dados
{
    QString banco;
    QString nomeBanco;
    QString agencia;
    QString campoExtra;
    QString carteira;
    QString cedente;
    QString conta;
    bool usarFaixa = false;
};

// The texts trimmed and the carteira reduced to letters and digits.
Dados normalizar(Dados dados);
// "12345678", or "1234567" for bank 756 numbering from ranges.
QString nossoNumeroExemplo(const Dados &dados);
// The number and the digit of "numero-d"; without "-", the whole text and no digit.
QStringList numeroEDigito(const QString &texto);
QStringList linhasLayout(const Dados &dados);
// Bank code, bank name and carteira without blanks: the stem of both files.
QString nomeArquivo(const Dados &dados);
// The document library's sample slip, without its processing-date line.
QString xmlExemplo(const Dados &dados);

} // namespace ExportacaoConta
