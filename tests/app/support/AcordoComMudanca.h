#pragma once

// The new-agreement wizard over a customer's open charges, all ticked, in one
// instalment; mudanca (another clerk's change) runs once it listed them with what
// each owes, before it is finished.

#include "AcoesAcordo.h"
#include "NovoAcordo.h"
#include "ReDararoraraThread.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

inline void acordoComMudanca(int idSacado, const std::function<void()> &mudanca)
{
    AcoesAcordo::definir({}, {});
    TFormNovoAcordo w(nullptr, usuarioGlobal);
    w.idSacado = QString::number(idSacado);
    w.carregarCobrancasAcordo();
    w.show();
    w.CheckBox1->setChecked(true);
    w.Button2->click();
    w.btProximo->click();
    mudanca();
    w.Button6->click();
    w.SpinEdit1->setValue(1);
    w.Button11->click();
    w.Button14->click();
    w.reject();
}
