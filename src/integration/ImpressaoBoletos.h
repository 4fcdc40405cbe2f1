#pragma once

#include <QString>

// The main window's slip print job as other windows drive it. A silent run
// outputs nothing: passing a charge through it recomputes and stores the charge's
// nosso número, which is how a changed account reaches its charges.

class TImpressaoBoletos
{
public:
    virtual ~TImpressaoBoletos() = default;

    // False when the job could not start.
    virtual bool iniciarImpressao(bool semDialogo) = 0;
    virtual void adicionarBoleto(int idCobranca) = 0;
    // Adds the slip only while the charge is open as stored; otherwise adds nothing
    // and returns the line that tells the clerk why (empty when the slip went in).
    virtual QString adicionarBoletoEmAberto(int idCobranca) = 0;
    virtual void finalizarImpressao() = 0;

    // The main window's job; nullptr while there is none.
    static TImpressaoBoletos *instancia();
    // Takes no ownership.
    static void instalar(TImpressaoBoletos *impressao);
};
