#pragma once

// "Novo" in the agreements window: every open charge of the list's customer in
// `parcelas` instalments, through the new-agreement wizard. The new agreement's id.

#include "EditarAcordos.h"
#include "NovoAcordo.h"
#include "ScriptedDialogs.h"
#include "support/NaJanela.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

inline int novoAcordoNaJanela(TFormEditarAcordos &lista, int parcelas)
{
    int id = 0;
    naJanela<TFormNovoAcordo>([&](TFormNovoAcordo &w) {
        w.CheckBox1->setChecked(true);
        w.Button2->click();
        w.btProximo->click();
        w.Button6->click();
        w.SpinEdit1->setValue(parcelas);
        w.Button11->click();
        w.Button14->click();
        EXPECT_EQ(w.KxWizardVCL1->currentIndex(), TFormNovoAcordo::Final)
            << ScriptedDialogs::current().lastText().toStdString();
        id = w.idAcordo;
        w.Button17->click();
    });
    lista.TbNovo->click();
    return id;
}
