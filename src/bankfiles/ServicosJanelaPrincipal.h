#pragma once

// What the bank-file windows need of the main window that only the main window
// knows: its company selector and the customer picker's look-up by code. The
// main window implements it and hands itself to the windows it opens.

#include <QString>

class TServicosJanelaPrincipal
{
public:
    virtual ~TServicosJanelaPrincipal() = default;

    // The selected company's id and CNPJ text; empty when none is selected.
    virtual QString idEmpresaSelecionada() const = 0;
    virtual QString cnpjEmpresaSelecionada() const = 0;
    // Looks a typed customer code up without showing the picker; true and the
    // customer's id when found.
    virtual bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado) = 0;
};
