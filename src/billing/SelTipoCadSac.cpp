#include "SelTipoCadSac.h"

#include "CadSacado.h"
#include "ImportarCNAB.h"
#include "ImportarClientes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormSelTipoCadSac::TFormSelTipoCadSac(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSelTipoCadSac"));
    setWindowTitle(QStringLiteral("ReDararorara"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("<b>Tipo de cadastro de cliente</b>"), this);
    layout->addWidget(titulo);
    auto *grupo = new QGroupBox(this);
    auto *opcoes = new QVBoxLayout(grupo);
    Manual = new QRadioButton(QStringLiteral("Cadastrar os clientes manualmente"), grupo);
    Cnab = new QRadioButton(QStringLiteral("Importar clientes usando arquivo remessa CNAB 240 ou 400"), grupo);
    Csv = new QRadioButton(QStringLiteral("Importar clientes usando arquivo CSV"), grupo);
    for (QRadioButton *r : {Manual, Cnab, Csv})
        opcoes->addWidget(r);
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtProximo = new QPushButton(QStringLiteral("&Próximo >>"), this);
    botoes->addWidget(BtProximo);
    layout->addLayout(botoes);
    connect(BtProximo, &QPushButton::clicked, this, &TFormSelTipoCadSac::BtProximoClick);
}

void TFormSelTipoCadSac::BtProximoClick()
{
    if (Manual->isChecked()) {
        // as created: the choice registers the first customers by hand
        TFormCadSacado editor(this);
        editor.exec();
    } else if (Cnab->isChecked()) {
        TFormImportarCNAB importar(this);
        importar.exec();
    } else if (Csv->isChecked()) {
        TFormImportarClientes importar(this);
        importar.exec();
    }
    accept();
}
