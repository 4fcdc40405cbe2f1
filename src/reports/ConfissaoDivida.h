#pragma once

// The debt confession, variant "I" of the agreement reports: per customer its
// details, the letter text and the overdue open charges (or the charges given)
// with interest, fine, correction and fees at the position date.

#include <QStringList>

class TGenericoGlobalInfo;
class TKxRelatorio;

namespace ConfissaoDivida {

QStringList parametros();
void executar(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);

} // namespace ConfissaoDivida
