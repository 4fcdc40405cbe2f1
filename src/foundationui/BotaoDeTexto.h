#pragma once

#include <QString>
#include <QToolBar>
#include <QToolButton>

// A tool-bar button that shows only its caption, with a name the tests find it by.
inline QToolButton *botaoDeTexto(QToolBar *barra, const QString &nome, const QString &texto, const QString &dica)
{
    auto *botao = new QToolButton(barra);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setToolTip(dica);
    barra->addWidget(botao);
    return botao;
}
