#pragma once

// "Impressão de cobranças em lote": filters that select charges without checking
// rows in the list, printed in batches of a fixed size through the main window's
// print session. The choices are remembered in section "ImpressaoEmLote".

#include "PrincipalTipos.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormPrincipal;

class TFormImprimirLote : public QDialog, public TFormGeral
{
    Q_OBJECT

public:
    explicit TFormImprimirLote(TFormPrincipal &principal);

    // The customer picker, where the program has one: writes its choice into the
    // dialog; false when cancelled.
    static inline std::function<bool(TFormGeral &)> seletorSacado;

    QComboBox *CbFiltro = nullptr;
    QLineEdit *EdFiltro = nullptr;
    QLineEdit *Edit1 = nullptr;
    QComboBox *CbGrupos = nullptr;
    QLineEdit *EdVencimento = nullptr;
    QComboBox *cbFiltroVencCanc = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *EDDias = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *EdSacado = nullptr;
    QPushButton *Button1 = nullptr; // "&Imprimir"
    QPushButton *BtFechar = nullptr;

    // "&Imprimir": saves the choices, then prints the next batch.
    void Button1Click();
    void gravarConfiguracoes();
    // Set by the main window when the last batch was printed.
    bool fecharAoTerminar = false;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void lerConfiguracoes();
    void sacadoDigitado();
    void escolherSacado();
    void mudarMes(int delta);

    TFormPrincipal &m_principal;
    bool m_gruposCarregados = false;
};
