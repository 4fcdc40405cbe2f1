#pragma once

// One build of a remittance: takes a remittance number (the one the dialog showed or
// the clerk typed, or the next free one when another build took it meanwhile),
// hands the account's charges waiting for remittance to the document library
// (kind 12) and, unless it is an export, marks them sent under that number. The
// marking is all or nothing and is kept only when the library produced the file: a
// failure anywhere leaves every charge waiting, so none is taken for sent without
// having reached the bank.

#include "ConteudoRemessa.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>

class ConexaoDados;
class TDadosSeguranca;

struct TResultadoRemessa
{
    bool ok = false;
    int numero = 0;       // the remittance number taken (0 when none was)
    int cobrancas = 0;    // charges handed over
    QString arquivoXml;   // export only
    QString erro;         // why the build failed
    // The library wrote the remittance file: a failure after it (the marks' commit)
    // leaves a file whose charges may still be waiting, and erro says so.
    bool arquivoGravado = false;
    // ... and the server could not be asked since whether the marks were made.
    bool marcasIncertas = false;
    // Charges left waiting: the write-off of a slip the bank numbers, whose number
    // the bank has not confirmed yet (ids).
    QStringList baixasAguardando;
    // Those of them whose confirmed number cannot be used (ids).
    QStringList numerosInuteis;
    // New due dates waiting for the bank's answer to the entry (ids).
    QStringList vencimentosAguardando;
    // Entries of no amount left out: a bank registers no slip without a value (ids).
    QStringList semValor;

    // What the clerk reads of the write-offs left waiting, one text per reason.
    QString motivoDasEsperas() const;
    // ... and of the entries of no amount left out.
    QString motivoSemValor() const;
};

class TGeracaoRemessa
{
public:
    // nullptr: the shared connection. The user writes the audit lines (none without).
    TGeracaoRemessa(const TOpcoesRemessa &opcoes, TDadosSeguranca *usuario,
                    ConexaoDados *conexao = nullptr);

    // False when the company's interest is not pro rata day while the account writes
    // CNAB 240: the remittance is then refused.
    bool jurosAceitos() const;

    // A normal build: the library writes the file and the charges are marked.
    TResultadoRemessa gerar();
    // The same content saved as XML in the output folder; nothing is marked.
    TResultadoRemessa exportar();

    // "e" + day of the month (two digits) + "000" + the number as shown + ".xml".
    static QString nomeArquivoXml(const QDate &dia, const QString &sequencial);

private:
    TResultadoRemessa construir(bool exportacao);
    // What the clerk is told when the marks of a written file did not, or may not,
    // reach the database.
    QString arquivoSemMarcas(int numero, const std::exception &erro) const;

    TOpcoesRemessa m_opcoes;
    TDadosSeguranca *m_usuario;
    ConexaoDados *m_conexao;
};
