#pragma once

// Pieces of the main window's slip printing that need no window: the texts a slip
// carries beside the bank's fields, and the adjustment of the nosso número the
// document library answers.

#include "Currency.h"

#include <QString>

namespace ImpressaoPrincipal {

// The nosso número as the charge keeps it, from the library's answer.
QString ajustarNossoNumero(const QString &nossoNumero, const QString &banco, const QString &carteira);

// The interest and fine amounts of a charge (money rounded half to even) and the
// message that starts the slip's instructions. proRata: 1 daily interest, 0 monthly,
// other values none.
struct JurosMulta
{
    Currency multa;
    Currency juros;
    QString mensagem;
};
JurosMulta jurosMulta(Currency valor, const QString &taxaJuros, const QString &taxaMulta, int proRata,
                      bool semMensagem);

// The composition of a charge as the slip prints it (resumido: the compact form of
// the carnet); empty without lines. A failing query shows its message.
QString textoComposicao(const QString &idCobranca, bool resumido);
// The statement of a customer's pending charges for the slip; answers whether one
// was built, and leaves the text (also the congratulation) in texto.
bool textoPendencias(int idCobranca, int idSacado, bool mostrar, bool parabens, QString &texto);
// Tells the clerk of the charges left out of a print because they are no longer
// open (TCobranca::avisoSemBoleto lines); nothing for none.
void avisarNaoImpressas(const QStringList &linhas);

} // namespace ImpressaoPrincipal
