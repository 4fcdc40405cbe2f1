#pragma once

// Customers from CNAB 240 and 400 remittance files that another slip program
// wrote: every payer of a file becomes a customer unless one with the same
// CPF/CNPJ is registered.

#include <QList>
#include <QString>

// One payer read from a file, each value trimmed.
struct TDadosCNAB
{
    QString documento; // CPF/CNPJ as in the file
    QString nome;
    QString endereco;
    QString bairro;
    QString cep;       // first five digits
    QString sufixoCep; // last three
    QString cidade;
    QString estado;
};

// One recognised file: its row in the result list.
struct TResultadoImportacaoCnab
{
    QString arquivo;     // name and " (240)" or " (400)"
    int registros = 0;   // payer records read
    int importados = 0;  // customers inserted
};

class TImportacaoCnab
{
public:
    // The payers of a file; false when its layout is not CNAB 240 or 400.
    static bool lerArquivo(const QString &nomeArquivo, QList<TDadosCNAB> &pagadores, QString &layout);

    // Imports the payers of one file; false (and no result) when the layout is not
    // recognised. Errors of the database are raised.
    bool importarArquivo(const QString &nomeArquivo, TResultadoImportacaoCnab &resultado);

    // Inserts one customer unless the document number is already registered; true
    // when inserted.
    bool incluirSacado(const QString &documento, const QString &nome, const QString &estado,
                       const QString &cidade, const QString &cep, const QString &bairro,
                       const QString &endereco);
};
