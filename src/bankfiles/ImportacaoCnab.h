#pragma once

// Customers from CNAB 240 and 400 remittance files that another slip program
// wrote: every payer of a file becomes a customer unless one with the same
// CPF/CNPJ is registered.

#include <QList>
#include <QString>
#include <QStringList>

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
    int linha = 0; // its line in the file, from 1
};

// One recognised file: its row in the result list.
struct TResultadoImportacaoCnab
{
    QString arquivo;     // name and " (240)" or " (400)"
    int registros = 0;   // payer records read
    int importados = 0;  // customers inserted
    // Records refused, each "Linha N: why"; none of them left anything behind.
    QStringList recusas;
};

class TImportacaoCnab
{
public:
    // The payers of a file; false when its layout is not CNAB 240 or 400. The file
    // is read as UTF-8 when it is valid UTF-8, else as Windows-1252, and positions
    // count characters. A payer record that is cut short or too long, has no name
    // or holds a character the database cannot keep is left out and its reason
    // goes to *recusas.
    static bool lerArquivo(const QString &nomeArquivo, QList<TDadosCNAB> &pagadores, QString &layout,
                           QStringList *recusas = nullptr);

    // Imports the payers of one file; false (and no result) when the layout is not
    // recognised. A payer the database refuses is refused alone.
    bool importarArquivo(const QString &nomeArquivo, TResultadoImportacaoCnab &resultado);

    // Inserts one customer unless the document number is already registered; true
    // when inserted.
    bool incluirSacado(const QString &documento, const QString &nome, const QString &estado,
                       const QString &cidade, const QString &cep, const QString &bairro,
                       const QString &endereco);
};
