#pragma once

// The remittance dialog driven from tests that also see the main window, whose
// headers cannot meet the dialog's (each declares its own bank-account record).

#include <QString>

class QDialog;

namespace JanelaRemessa {

// The company selector's entries and the accounts offered, "empresa|conta,...".
QString resumo(QDialog *janela);
// Generates the remittance into the folder and closes the dialog.
void gerar(QDialog *janela, const QString &pasta);
void fechar(QDialog *janela);

} // namespace JanelaRemessa
