#pragma once

// What the slip-body text models window tells about a statement text: the slip
// variants it is measured against, their capacities and the alert. Kept apart
// from the window so that the rules run without widgets.

#include <QList>
#include <QString>

namespace PrestacaoBoleto {

// Lines of every layout that the slip's own lines take.
inline constexpr int LinhasReservadas = 15;
// The Itaú remittance file variant holds 111 lines.
inline constexpr int LinhasArquivoRemessa = 111 - LinhasReservadas;
inline constexpr int LimiteNormal = 70;
inline constexpr int LimiteMaisColunas = 87;

struct TBoleto
{
    QString nome;
    int modelo; // -1: the remittance file, measured by no layout
    bool duplex;
};

// The sixteen variants, in the order the window lists them.
const QList<TBoleto> &variantes();

// The lines shown for a variant: an empty text in the normal font, and a text
// that forces the reduced font.
int linhasNormal(const TBoleto &boleto);
int linhasReduzida(const TBoleto &boleto);
// The lines a variant holds for the editor's text (lines separated by "\n"),
// measured with the reserved lines appended.
int linhasPara(const TBoleto &boleto, const QString &texto);
// Lines of an editor text: a final line break opens no line.
int contarLinhas(const QString &texto);
// The variants that print a picture in the body.
bool aceitaImagem(const TBoleto &boleto);

struct Alerta
{
    enum Tipo { Nenhum, Aviso, NaoCabe } tipo = Nenhum;
    QString texto;
};
Alerta alerta(const TBoleto &boleto, const QString &texto, int normal, int reduzida);

// Every line longer than the limit split after the limit's last character.
QString quebrarLinhas(const QString &texto, int limite);

} // namespace PrestacaoBoleto
