#pragma once

// One line of a product added to the charge editor's composition as the clerk adds
// it: "Adicionar", the product's code, quantity 1, "OK".

#include "AddProdServ.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "NaJanela.h"
#include "NovoBoleto.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <QPushButton>

inline void adicionarProduto(TFormNovoBoleto &editor, const QString &produto)
{
    naJanela<TFormAddProdServ>([produto](TFormAddProdServ &linha) {
        linha.Edit1->setText(produto);
        linha.Edit1KeyDown();
        linha.Edit4->setText(QStringLiteral("1"));
        linha.Button1->click();
        if (linha.isVisible())
            linha.reject();
    });
    editor.BTAdicionar->click();
}

// "Salvar" in the charge editor, "Deseja imprimir os boletos agora?" answered as
// asked; a save the editor refused fails the test and closes it.
inline void salvarCobranca(TFormNovoBoleto &editor, Dialogs::Button imprimir = Dialogs::No)
{
    ScriptedDialogs::current().answer(imprimir);
    editor.BTSalvar->click();
    if (editor.isVisible()) {
        ADD_FAILURE() << ScriptedDialogs::current().lastText().toStdString();
        editor.reject();
    }
}
