#pragma once

// The parts of a slip that follow the banks' layout: the compensation form with
// the bar code, the payer's receipt above it and the payer's stub of a carnet.

#include "LayoutApoio.h"

namespace FichaBoleto {

struct Ficha
{
    double largura;      // whole form
    double direita;      // right column
    double linha;        // height of a field row
    double beneficiario; // height of the beneficiary row (name, CNPJ and address)
    double instrucoes;   // height of the instructions block
    double pagador;      // height of the payer block
    bool compacta;

    double esquerda() const { return largura - direita; }
    double y1() const { return 8; }
    double y2() const { return y1() + linha; }
    double y3() const { return y2() + beneficiario; }
    double y4() const { return y3() + linha; }
    double y5() const { return y4() + linha; }
    double y6() const { return y5() + instrucoes; }
    double y7() const { return y6() + pagador; }
    // The bar code starts below the caption of the mechanical authentication.
    double yBarras() const;
    double altura() const;
    // Column stops of rows 3 and 4, scaled to the left part.
    double c(double mm) const { return mm * esquerda() / 145.0; }
};

extern const Ficha FichaA4;
extern const Ficha FichaCarne;
// Two receipts a sheet: the A4 form with a shorter instructions block.
extern const Ficha FichaMeiaFolha;

// Height of the payer's receipt with its caption below.
constexpr double AlturaRecibo = 48;
// Width and height of a carnet's stub.
constexpr double LarguraCanhoto = 42;
double alturaCanhoto();

void ficha(Tela &t, double x, double y, const Ficha &f, const LayoutApoio::Dados &d);
// The payer's receipt, 190 mm wide.
void recibo(Tela &t, double x, double y, const LayoutApoio::Dados &d);
void canhoto(Tela &t, double x, double y, const LayoutApoio::Dados &d);

} // namespace FichaBoleto
