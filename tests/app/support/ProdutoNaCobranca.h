#pragma once

// One line of a product added to the charge editor's composition as the clerk adds
// it: "Adicionar", the product's code, quantity 1, "OK".

#include "AddProdServ.h"
#include "NaJanela.h"
#include "NovoBoleto.h"

#include <QLineEdit>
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
