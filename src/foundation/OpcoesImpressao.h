#pragma once

// The options of one slip print, as the print-type dialog leaves them for the
// main window's print job (and for the bank-account register's test slips).

#include <QString>
#include <functional>

struct TOpcoesImpressao
{
    // Document kind handed to the document library (19 model A, 2 carnet, ...).
    int modeloImpressao = 19;
    bool alertaPendentes = false;
    bool alertaAdimplentes = false;
    bool senhasSegundaVia = false;
    bool frenteVerso = false;
    bool jatoDeTinta = false;
    bool imprimirVencimento = true;
    bool exibirComposicao = true;
    // Item of the postage options, -1 for none.
    int opcaoPostagem = -1;
    // The advertisement image (image models) or the body text (text models).
    QString imagemCorpo;
    QString textoCorpo;
    // "Salvar em XML": export the slip document to this file.
    bool exportarXml = false;
    QString arquivoXml;
    // The synchronisation document of the online service, by file name; unset
    // while the program has none.
    std::function<void(const QString &)> gerarArquivoSegundaVia;
};
