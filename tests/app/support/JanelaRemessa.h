#pragma once

// The remittance dialog as the whole-program tests drive it, from inside the
// scripted dialog layer's answer.

#include <QString>

class QDialog;

namespace JanelaRemessa {

// The company selector's entries and the accounts offered, "empresa|conta,...".
QString resumo(QDialog *janela);
// Generates the remittance into the folder and closes the dialog.
void gerar(QDialog *janela, const QString &pasta);
void fechar(QDialog *janela);
// "Desfazer remessa" for that number, its question (when it asks one) answered Yes;
// closes the dialog.
void desfazer(QDialog *janela, int numero, bool pergunta);

} // namespace JanelaRemessa
