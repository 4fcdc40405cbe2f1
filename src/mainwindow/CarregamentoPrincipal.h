#pragma once

#include "Carregando.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QString>

// The loading window over the main window for the length of one load; it is
// filled and closed on every way out, so that the main window is enabled again.
class Carregamento
{
public:
    Carregamento(QWidget *principal, const QString &legenda, const QString &texto, int maximo)
        : m_janela(TFormCarregando::criar(principal))
    {
        m_janela->setWindowTitle(legenda);
        m_janela->Label2->setText(texto);
        m_janela->barra.definirMaximo(maximo);
        m_janela->barra.definirPosicao(0);
        m_janela->show();
        QCoreApplication::processEvents();
    }
    ~Carregamento()
    {
        if (!m_janela)
            return;
        m_janela->barra.definirPosicao(m_janela->barra.maximo());
        m_janela->close();
    }
    Carregamento(const Carregamento &) = delete;
    Carregamento &operator=(const Carregamento &) = delete;

    void posicao(int valor)
    {
        if (!m_janela)
            return;
        m_janela->barra.definirPosicao(valor);
        QCoreApplication::processEvents();
    }

private:
    QPointer<TFormCarregando> m_janela;
};
