/*
 * Turns a QTabWidget into a step-by-step wizard driven by outside "next" and "back" buttons.
 * avancar and voltar move the current page past disabled pages, and mostrarTextos copies the
 * page's line of HeaderCaption and InfoCaption into the labels. The signals tell the owner about
 * each click. Buttons and labels are held through QPointer, so a deleted one reads as null and is
 * skipped.
 */
#include "WizardVCL.h"

#include <QAbstractButton>
#include <QLabel>

TKxWizardVCL::TKxWizardVCL(QWidget *parent) : QTabWidget(parent)
{
}

void TKxWizardVCL::setNotGoNext(bool valor)
{
    m_naoAvancar = valor;
    if (m_proximo)
        m_proximo->setEnabled(!valor);
}

void TKxWizardVCL::setBtnNext(QAbstractButton *botao)
{
    // The previous button is cut off so it no longer runs this wizard's steps.
    if (m_proximo)
        disconnect(m_proximo, nullptr, this, nullptr);
    m_proximo = botao;
    if (!botao)
        return;
    connect(botao, &QAbstractButton::clicked, this, &TKxWizardVCL::avancar);
    botao->setEnabled(!m_naoAvancar);
    // A one-page wizard shows the finish text from the start.
    if (count() == 1)
        botao->setText(TextoFinalizar);
}

void TKxWizardVCL::setBtnBack(QAbstractButton *botao)
{
    if (m_voltar)
        disconnect(m_voltar, nullptr, this, nullptr);
    m_voltar = botao;
    if (!botao)
        return;
    connect(botao, &QAbstractButton::clicked, this, &TKxWizardVCL::voltar);
    botao->hide();
}

void TKxWizardVCL::setLblHeader(QLabel *rotulo)
{
    m_cabecalho = rotulo;
    mostrarTextos();
}

void TKxWizardVCL::setLblInfo(QLabel *rotulo)
{
    m_info = rotulo;
    mostrarTextos();
}

void TKxWizardVCL::avancar()
{
    if (m_naoAvancar)
        return;
    int pagina = currentIndex();
    const int ultima = count() - 1;
    // Steps over disabled pages: from page 0 with page 1 disabled and page 2 enabled, this stops
    // at 1 and the increment below lands on 2.
    while (pagina < ultima && !isTabEnabled(pagina + 1))
        ++pagina;
    // finalState stays true when there is no page after; on the last page "next" moves nowhere and
    // only reports the finish.
    bool finalState = true;
    if (count() > 1 && pagina < ultima) {
        ++pagina;
        finalState = false;
    }
    setCurrentIndex(pagina);
    if (!finalState) {
        mostrarTextos();
        mostrarVoltar(true);
    }
    // Reaching the last page turns "next" into the finish button.
    if (currentIndex() == ultima && m_proximo)
        m_proximo->setText(TextoFinalizar);
    emit OnButtonNextClick(finalState);
}

void TKxWizardVCL::voltar()
{
    int pagina = currentIndex();
    // Same skip backward: from page 2 with page 1 disabled, this stops at 1 and the else branch
    // shows page 0.
    while (pagina > 0 && !isTabEnabled(pagina - 1))
        --pagina;
    if (pagina == 0 || count() == 1) {
        setCurrentIndex(pagina);
        mostrarVoltar(false);
    } else {
        setCurrentIndex(pagina - 1);
        mostrarTextos();
        if (m_proximo)
            m_proximo->setText(TextoProximo);
    }
    // Back is hidden whenever the first page of a multi-page wizard is reached.
    if (currentIndex() == 0 && count() > 1)
        mostrarVoltar(false);
    emit OnButtonBackClick();
}

void TKxWizardVCL::mostrarTextos()
{
    const int pagina = currentIndex();
    // The bounds checks let caption lists be shorter than the page count; a page without a line
    // leaves the label's text as it was.
    if (m_cabecalho && pagina >= 0 && pagina < HeaderCaption.size())
        m_cabecalho->setText(HeaderCaption.at(pagina));
    if (m_info && pagina >= 0 && pagina < InfoCaption.size())
        m_info->setText(InfoCaption.at(pagina));
}

void TKxWizardVCL::mostrarVoltar(bool visivel)
{
    if (m_voltar)
        m_voltar->setVisible(visivel);
}
