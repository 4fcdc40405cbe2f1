#pragma once

// The rows of the trial-balance window: the accounts of the period as a tree with
// a header and a total per top-level group.

#include <QList>
#include <QString>

class TArvorePlc;
class TTesourariaClass;

struct LinhaBalancete
{
    // "1" a group header or total, "2" a parent account or the last total, else the
    // code of an account that carried movements.
    QString tipo;
    QString conta;
    QString rotulo;
    QString valor;

    bool destaque() const { return tipo == QLatin1String("1") || tipo == QLatin1String("2"); }
    bool operator==(const LinhaBalancete &) const = default;
};

namespace BalanceteLinhas {

// The rows the balancete operation left on tesouraria added to arvore; accounts
// described only "outras"/"outros" are split by the share's complement.
void acumular(TTesourariaClass &tesouraria, TArvorePlc &arvore);

QList<LinhaBalancete> linhas(const TArvorePlc &arvore);

} // namespace BalanceteLinhas
