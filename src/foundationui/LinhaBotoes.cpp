#include "LinhaBotoes.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

LinhaBotoes LinhaBotoes::criar(QDialog *janela, QBoxLayout *layout, const QString &textoOk,
                               const QString &textoCancelar)
{
    LinhaBotoes linha{new QPushButton(textoOk, janela), new QPushButton(textoCancelar, janela)};
    linha.ok->setDefault(true);
    linha.cancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(linha.ok);
    botoes->addWidget(linha.cancelar);
    layout->addLayout(botoes);
    QObject::connect(linha.ok, &QPushButton::clicked, janela, &QDialog::accept);
    QObject::connect(linha.cancelar, &QPushButton::clicked, janela, &QDialog::reject);
    return linha;
}
