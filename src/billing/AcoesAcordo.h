#pragma once

// What the agreement windows ask of the program around them: running a report by
// its code and printing slips through the main window's print job. The program
// plugs both in; without them the commands say the function is not available.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace AcoesAcordo {

using Relatorio = std::function<void(QWidget *pai, const QString &codigo, const QString &parametros)>;
// The slips of the charges, in order; comDialogo shows the print dialog. False when
// the job did not start (the dialog cancelled).
using Imprimir = std::function<bool(QWidget *pai, const QStringList &ids, bool comDialogo)>;

void definir(Relatorio relatorio, Imprimir imprimir);
bool podeImprimir();
void relatorio(QWidget *pai, const QString &codigo, const QString &parametros);
bool imprimir(QWidget *pai, const QStringList &ids, bool comDialogo);

// The agreement texts of the settings ("Acordo", "texto1" and "texto2").
QString texto(const QString &chave);

} // namespace AcoesAcordo
