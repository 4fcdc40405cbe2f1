/*
 * Builds the button row at a dialog's foot: a stretch, then the OK and Cancel buttons, added to
 * the given layout, with Cancel always bound to reject. criar and salvarFechar differ only in the
 * captions, in which button is default and in what OK is bound to. The add methods insert further
 * widgets relative to the stretch or to OK.
 */
#include "LinhaBotoes.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace {

LinhaBotoes montar(QDialog *janela, QBoxLayout *layout, const QString &textoOk, const QString &textoCancelar)
{
    LinhaBotoes linha{new QPushButton(textoOk, janela), new QPushButton(textoCancelar, janela), new QHBoxLayout};
    linha.linha->addStretch();
    linha.linha->addWidget(linha.ok);
    linha.linha->addWidget(linha.cancelar);
    layout->addLayout(linha.linha);
    QObject::connect(linha.cancelar, &QPushButton::clicked, janela, &QDialog::reject);
    return linha;
}

} // namespace

LinhaBotoes LinhaBotoes::criar(QDialog *janela, QBoxLayout *layout, const QString &textoOk,
                               const QString &textoCancelar)
{
    LinhaBotoes linha = montar(janela, layout, textoOk, textoCancelar);
    linha.ok->setDefault(true);
    // Without autoDefault, focusing Cancelar does not make Enter press it instead of OK.
    linha.cancelar->setAutoDefault(false);
    QObject::connect(linha.ok, &QPushButton::clicked, janela, &QDialog::accept);
    return linha;
}

LinhaBotoes LinhaBotoes::okCancelar(QDialog *janela, QBoxLayout *layout)
{
    return criar(janela, layout, QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
}

LinhaBotoes LinhaBotoes::salvarFechar(QDialog *janela, QBoxLayout *layout, const std::function<void()> &salvar)
{
    LinhaBotoes linha = montar(janela, layout, QStringLiteral("&Salvar"), QStringLiteral("&Fechar"));
    linha.ok->setAutoDefault(false);
    linha.cancelar->setAutoDefault(false);
    // Bound with the window as context, so the call is dropped when the window is destroyed;
    // nothing accepts, so the window stays open after saving.
    if (salvar)
        QObject::connect(linha.ok, &QPushButton::clicked, janela, salvar);
    return linha;
}

void LinhaBotoes::adicionarAEsquerda(QWidget *widget) const
{
    // The stretch is the first item until something is put at the left.
    int stretch = 0;
    // A row of [stretch, ok, cancelar] gives 0; after one widget is added it gives 1. With no
    // spacer at all, the widget goes last.
    while (stretch < linha->count() && !linha->itemAt(stretch)->spacerItem())
        ++stretch;
    linha->insertWidget(stretch, widget);
}

void LinhaBotoes::adicionarAntes(QWidget *widget) const
{
    linha->insertWidget(linha->indexOf(ok), widget);
}
