#pragma once

// The remittance dialog opened from the main window. Kept apart from the main
// window's headers: both declare a bank-account record of their own.

#include <QStringList>

class QWidget;

// The main window's company selector without its "Adicionar nova empresa..."
// entry, with the parallel ids and CNPJ texts and the current index.
struct EmpresasRemessa
{
    QStringList nomes, ids, cnpjs;
    int atual = -1;
};

// "Gerar remessa": with right 28 the dialog, modally; without it the refusal.
void abrirGeracaoRemessa(const EmpresasRemessa &empresas, QWidget *parent);
