#pragma once

// Fields of CNAB bank files and slips, shared by the bank classes: the fixed-width
// writers, the readers of amounts and six-digit dates, and the common codes.

#include "rkCobranca.h"

#include <QMutex>

namespace rkCnab {

// N(w): right-aligned, fill 0; a longer number keeps its low-order digits.
inline QByteArray N(const QByteArray &texto, int largura)
{
    return rkCobranca::Formatar(texto, largura, false, '0');
}
// A(w): left-aligned, fill blank; a longer text keeps its first characters.
inline QByteArray A(const QByteArray &texto, int largura)
{
    return rkCobranca::Formatar(texto, largura, true, ' ');
}
inline QByteArray Brancos(int largura) { return QByteArray(largura, ' '); }

// An amount as whole cents in `largura` digits. A negative amount or one too wide
// for the field would shift every later field of the record: both are refused.
QByteArray Centavos(Currency valor, int largura = 13);
// The amount a bank's file carries for `valor`: the whole cents Centavos writes.
// What the bank holds is read back through here, not rounded anew.
Currency NoArquivo(Currency valor);
// "ddmmyy" of a date; a date not set prints as the zero date 30/12/1899 ("301299").
QByteArray DDMMAA(const QDate &data);
// Inscription type of the cedente or payer: "01" person, "02" company, "03" other.
QByteArray CodigoInscricao(TTipoInscricao tipo);
// "01" person, "02" company, anything else other.
TTipoInscricao TipoInscricao(const QByteArray &codigo);

// A CNAB 400 remittance: clears the lines, writes the header of the batch (its first
// title must exist), one detail per title, each of the bank of `codigo`, and the trailer.
void Remessa400(TrkCobranca &cobranca, QByteArrayList &linhas, const QByteArray &codigo,
                const QByteArray &nome, QByteArray (*cabecalho)(const TrkCobranca &),
                QByteArray (*detalhe)(const TrkTitulo &titulo, qsizetype registro));
// Reads the details of a CNAB 400 return into the batch: every line from the second to
// the one before the last that starts with "1" fills the working title, a copy of which
// is added to the batch; what a line does not set stays from the lines before. The
// last line, the trailer, is never read.
void LerDetalhes400(TrkCobranca &cobranca, const QByteArrayList &linhas, TrkTitulo &titulo,
                    void (*lerDetalhe)(const QByteArray &linha, TrkTitulo &titulo));

// The discount date of a detail record: "000000" when there is none.
QByteArray DDMMAAOuZeros(const QDate &data);
// The trailer of a CNAB 400 remittance: "9", blanks and the record count.
QByteArray Trailer400(qsizetype titulos);
// A number the bank must read whole (nosso número, seu número): right-aligned with fill
// 0 in `largura` positions. One longer than the field is refused with a message that
// names the bank and the field (`campo`, UTF-8, "nosso número"): cut to its low digits
// it would be another title's number at the bank.
QByteArray NumeroInteiro(const QByteArray &valor, int largura, const char *campo, const QByteArray &codigo,
                         const QByteArray &nome);
// The same check alone, for a field written some other way.
void ConferirLargura(const QByteArray &valor, int largura, const char *campo, const QByteArray &codigo,
                     const QByteArray &nome);
// A whole number of up to 18 digits read strictly (leading blanks allowed); raises the
// conversion error for anything else.
qint64 LerInteiro64(const QByteArray &campo);

// Refuses a title whose cedente banks elsewhere: it does not belong in this bank's file.
void ConferirBanco(const TrkTitulo &titulo, const QByteArray &codigo, const QByteArray &nome);
// Refuses a command the bank has no code for: sent as another code it would do
// something else at the bank.
[[noreturn]] void OcorrenciaInvalida(const TrkTitulo &titulo);

// The refusals shared by the CNAB 400 return readers: no line at all, a first line
// that is no collection return (`sufixo` follows the file name in the message), or
// one of another bank.
[[noreturn]] void RetornoVazio();
void ConferirCabecalhoRetorno(const TrkCobranca &cobranca, const QByteArray &cabecalho,
                              const QByteArray &codigo, const QByteArray &nome, const QString &sufixo);

// Advice on an account: appends the text and trims the whole.
void Acrescentar(QByteArray &conselho, const char *utf8);

// Trimmed of blanks and control characters at both ends.
QByteArray Aparar(const QByteArray &texto);
// Windows-1252 bytes of a text written in the source as UTF-8.
QByteArray Texto(const char *utf8);

// The date of day, month and two-digit year of a return file: the century is 19
// when the year is above 69, else 20. Day and month 0 mean the field is not set
// (a null date); any other impossible date raises the conversion error.
QDate DataDDMMAA(int dia, int mes, int ano);
// The same, but a day or month 0 is no date either: it raises the conversion error too.
QDate CodificarDDMMAA(int dia, int mes, int ano);
// Six characters ddmmyy, each pair read strictly (a pair that is not a number
// raises the conversion error); blanks or zeros are a date not set.
QDate LerDDMMAA(const QByteArray &campo);
// Six characters ddmmyy that must form a date: blanks and zeros raise the error too.
QDate LerDDMMAAEstrita(const QByteArray &campo);
// An amount field of whole cents read strictly ("0000000012345" is 123,45); a text
// that is not a number, or one beyond the range of money, raises the conversion error.
Currency LerCentavos(const QByteArray &campo);
// A whole number read strictly (leading blanks allowed); raises the conversion error.
int LerInteiro(const QByteArray &campo);

// Money as the return-line values write it ("1.234,50"): read leniently, and written back.
Currency LerDinheiro(const QByteArray &texto);
QByteArray Dinheiro(Currency valor);

// One value a line parser carries from one line of a return file to the next. It
// belongs to the file: a call with another header line starts again from zero, so
// nothing leaks from one return file into the next.
class ValorDoArquivo
{
public:
    // The value kept for the file of this header line, 0 for a new file.
    Currency valor(const QByteArray &cabecalho);
    void guardar(const QByteArray &cabecalho, Currency valor);

private:
    QMutex m_trava;
    QByteArray m_cabecalho;
    Currency m_valor;
};

} // namespace rkCnab
