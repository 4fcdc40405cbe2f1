#pragma once

// The content of a remittance as the document library takes it: the document's
// global variables and, per charge waiting for remittance, one item of variables
// with the bank-specific codes and check digits. The library turns them into the
// bank's file. Names, order and values are the library's contract: change none
// without the library.

#include "Conta.h"

#include <QString>
#include <QStringList>

class TcustomDados;

// What the remittance dialog knows when it builds.
struct TOpcoesRemessa
{
    QString idEmpresa;
    TConta conta;                 // the chosen account
    QString cnpjEmpresa;          // the current company's CNPJ (main window's list)
    QString nomeEmpresa;          // the current company as the main window shows it
    bool usarCentralizador = false;
    QString cnpjCentralizador;
    QString nomeCentralizador;
    TConta contaCentralizador;
    QString diretorio;            // output folder, as typed
    int sequencial = 0;           // the remittance number the build took
    QString sequencialDigitado;   // the number as the dialog shows it
    bool ambienteTeste = false;
    bool enviarTextoAdicional = false;
    QString textoAdicional;
    QStringList valoresListados;  // the "Valor" texts of the charges the file carries (the build counts them)
};

class TConteudoRemessa
{
public:
    explicit TConteudoRemessa(const TOpcoesRemessa &opcoes);

    // The document's variables, in order; creates the output folder. Throws
    // KxError when the centralizer agency has no digit or the folder cannot be made.
    void definirGlobais();
    // The four variables that go with the first item.
    void definirItensIniciais();
    // The variables of the charge on the current row of `cobranca` (the remittance
    // query), closed by Adicionar. Composition lines are read on `dados`.
    void adicionarCobranca(TcustomDados &cobranca, TcustomDados &dados);

    // Check digits and codes of single banks.
    static QString digitoBradesco(const QString &carteira, const QString &numero);
    static QString digitoBradescoFormatado(const QString &carteira, const QString &numero);
    static QString digitoSicredi(const QString &numero, const QString &codigo, const QString &banco);
    static QString duploDigito021(const QString &numero);
    static QString duploDigito041(const QString &numero);
    // The espécie code a bank expects for the account's espécie text.
    static QString especie(const QString &banco, const QString &cnab, const QString &codigo);
    // "Composiçao da cobrança: ; " followed by the lines of the charge.
    static QString textoComposicao(TcustomDados &dados, const QString &idCobranca);

private:
    QString textoInstrucoes(const QString &acordo, const QString &complemento,
                            const QString &banco) const;

    TOpcoesRemessa m_opcoes;
    int m_linha = 2;
    int m_cobrancas = 0;
};
